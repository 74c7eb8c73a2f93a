// The corner rectangle.
#include "kit/WRect.h"

// Compares two rectangles segment against segment, up to 36 pairs, and stops at the first that
// crosses. The corners are copied from the engine rectangle once, and getMultiLine() reads them
// through the virtual getters, so corners changed by a setter or an override count in the test.
WRect::WRect(const engine::Rect& rect)
    : m_posA(rect.minX(), rect.minY()),
      m_posB(rect.minX(), rect.maxY()),
      m_posC(rect.maxX(), rect.minY()),
      m_posD(rect.maxX(), rect.maxY()) {}

std::vector<WLine> WRect::getMultiLine() const {
    const engine::Vec2 a = getPosA();
    const engine::Vec2 b = getPosB();
    const engine::Vec2 c = getPosC();
    const engine::Vec2 d = getPosD();
    return {WLine(a, b), WLine(a, c), WLine(a, d), WLine(b, c), WLine(b, d), WLine(c, d)};
}

bool WRect::intersectsRect(const WRect& other) const {
    const std::vector<WLine> mine = getMultiLine();
    const std::vector<WLine> theirs = other.getMultiLine();
    for (const WLine& line : mine) {
        for (const WLine& segment : theirs) {
            if (line.intersects(segment))
                return true;
        }
    }
    return false;
}
