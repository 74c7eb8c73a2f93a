// The outline test over the engine's rectangle intersection.
#include "kit/WCover.h"

bool WCover::intersectsRect(const std::vector<engine::Rect>& rects) const {
    // An empty outline or an empty list runs no test and gives false.
    for (const engine::Rect& own : getListRect()) {
        for (const engine::Rect& rect : rects) {
            if (own.intersects(rect))
                return true;
        }
    }
    return false;
}

// A list of one, so both overloads share the same test.
bool WCover::intersectsRect(const engine::Rect& rect) const {
    return intersectsRect(std::vector<engine::Rect>{rect});
}
