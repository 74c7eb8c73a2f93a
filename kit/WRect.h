// A rectangle as its four corners (left-bottom, left-top, right-bottom, right-top), tested for
// crossing outlines through the six segments between its corners.
#pragma once

#include <vector>

#include "engine/Geometry.h"
#include "kit/WLine.h"

class WRect {
public:
    explicit WRect(const engine::Rect& rect);
    virtual ~WRect() = default;

    virtual engine::Vec2 getPosA() const { return m_posA; }
    virtual void setPosA(const engine::Vec2& point) { m_posA = point; }
    virtual engine::Vec2 getPosB() const { return m_posB; }
    virtual void setPosB(const engine::Vec2& point) { m_posB = point; }
    virtual engine::Vec2 getPosC() const { return m_posC; }
    virtual void setPosC(const engine::Vec2& point) { m_posC = point; }
    virtual engine::Vec2 getPosD() const { return m_posD; }
    virtual void setPosD(const engine::Vec2& point) { m_posD = point; }

    // The four sides and both diagonals: AB, AC, AD, BC, BD, CD.
    std::vector<WLine> getMultiLine() const;
    // Whether any of these segments crosses any of the other's: a rectangle wholly inside
    // another, off its diagonals, does not.
    bool intersectsRect(const WRect& other) const;

private:
    engine::Vec2 m_posA;
    engine::Vec2 m_posB;
    engine::Vec2 m_posC;
    engine::Vec2 m_posD;
};
