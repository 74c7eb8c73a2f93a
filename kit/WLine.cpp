// The segment test.
#include "kit/WLine.h"

namespace {
float cross(const engine::Vec2& a, const engine::Vec2& b) {
    return a.x * b.y - a.y * b.x;
}
}  // namespace

bool WLine::intersects(const WLine& other) const {
    const engine::Vec2 r = getPosB() - getPosA();
    const engine::Vec2 s = other.getPosB() - other.getPosA();
    const float denominator = cross(r, s);
    // Also zero for a single-point segment or overlapping collinear ones, which therefore answer
    // false.
    if (denominator == 0)
        return false;
    const engine::Vec2 start = other.getPosA() - getPosA();
    // Solves posA + t * r = other.posA + u * s; crossing with s cancels u, crossing with r cancels
    // t.
    const float t = cross(start, s) / denominator;
    const float u = cross(start, r) / denominator;
    return t >= 0 && t <= 1 && u >= 0 && u <= 1;
}
