// A segment between two points, with the parametric test of whether two segments cross.
#pragma once

#include "engine/Geometry.h"

class WLine {
public:
    WLine() = default;
    WLine(const engine::Vec2& a, const engine::Vec2& b) : m_posA(a), m_posB(b) {}
    virtual ~WLine() = default;

    virtual engine::Vec2 getPosA() const { return m_posA; }
    virtual void setPosA(const engine::Vec2& point) { m_posA = point; }
    virtual engine::Vec2 getPosB() const { return m_posB; }
    virtual void setPosB(const engine::Vec2& point) { m_posB = point; }

    // Both segments' parameters of the crossing within [0, 1], ends included; parallel segments
    // never cross.
    bool intersects(const WLine& other) const;

private:
    engine::Vec2 m_posA;
    engine::Vec2 m_posB;
};
