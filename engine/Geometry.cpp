// Geometry helpers: the few computations on points, rectangles and transforms.
#include "engine/Geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Measures vectors, tests and joins rectangles, and builds, combines and inverts affine
// transforms, with no shared state. The rectangle code works from the minimum and maximum edges,
// so it expects sizes that are not negative. after() and inverse() are worked out from the formula
// in apply(const Vec2&), so the three must keep the same layout of a, b, c and d.
Vec2& Vec2::operator+=(const Vec2& o) {
    x += o.x;
    y += o.y;
    return *this;
}

Vec2& Vec2::operator-=(const Vec2& o) {
    x -= o.x;
    y -= o.y;
    return *this;
}

float Vec2::length() const {
    return std::sqrt(x * x + y * y);
}
float Vec2::distance(const Vec2& o) const {
    return (*this - o).length();
}

bool Rect::contains(const Vec2& p) const {
    return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
}

bool Rect::intersects(const Rect& o) const {
    // Two rectangles are apart when one ends before the other starts on either axis; the result is
    // the opposite of that.
    return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
}

Rect Rect::unionWith(const Rect& o) const {
    // An empty rectangle still counts as a place: Rect() joined with (5, 5, 2, 2) gives (0, 0, 7,
    // 7).
    float x0 = std::min(minX(), o.minX());
    float y0 = std::min(minY(), o.minY());
    float x1 = std::max(maxX(), o.maxX());
    float y1 = std::max(maxY(), o.maxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

AffineTransform AffineTransform::translation(float x, float y) {
    return {1, 0, 0, 1, x, y};
}
AffineTransform AffineTransform::scaling(float sx, float sy) {
    return {sx, 0, 0, sy, 0, 0};
}

AffineTransform AffineTransform::rotation(float degrees) {
    if (degrees == 0)
        return {};
    double radians = degrees * M_PI / 180.0;
    auto cosine = static_cast<float>(std::cos(radians));
    auto sine = static_cast<float>(std::sin(radians));
    // Clockwise: (1, 0) goes to (cos, -sin).
    return {cosine, -sine, sine, cosine, 0, 0};
}

Vec2 AffineTransform::apply(const Vec2& p) const {
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
}

Rect AffineTransform::apply(const Rect& r) const {
    // A turn can make any corner the outermost, so all four are mapped. A 2 by 1 rectangle at the
    // origin turned by 90 degrees becomes (0, -2, 1, 2), up to rounding.
    Vec2 corners[4] = {apply(Vec2(r.minX(), r.minY())), apply(Vec2(r.maxX(), r.minY())),
                       apply(Vec2(r.minX(), r.maxY())), apply(Vec2(r.maxX(), r.maxY()))};
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Vec2& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

AffineTransform AffineTransform::after(const AffineTransform& f) const {
    // The order matters: scaling(2, 2).after(translation(3, 0)) has tx = 2 * 3 = 6, while the
    // other way round tx stays 3.
    return {a * f.a + c * f.b, b * f.a + d * f.b,        a * f.c + c * f.d,
            b * f.c + d * f.d, a * f.tx + c * f.ty + tx, b * f.tx + d * f.ty + ty};
}

AffineTransform AffineTransform::inverse() const {
    float det = a * d - b * c;
    // A transform that flattens the plane cannot be undone; the all-zero result sends each point
    // to (0, 0) instead of dividing by zero.
    if (det == 0)
        return {0, 0, 0, 0, 0, 0};
    float inv = 1.0f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

bool AffineTransform::operator==(const AffineTransform& o) const {
    return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
}

}  // namespace engine
