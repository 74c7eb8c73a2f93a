// An outline made of rectangles, tested against other rectangles. Its subclasses say which
// rectangles make it up.
#pragma once

#include <vector>

#include "engine/Geometry.h"

class WCover {
public:
    virtual ~WCover() = default;

    // The rectangles of the outline.
    virtual std::vector<engine::Rect> getListRect() const = 0;
    virtual void setListRect(const std::vector<engine::Rect>& rects) = 0;

    // Whether any of the outline's rectangles intersects any of the list's.
    bool intersectsRect(const std::vector<engine::Rect>& rects) const;
    bool intersectsRect(const engine::Rect& rect) const;
};
