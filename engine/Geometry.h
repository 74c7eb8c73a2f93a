// Plain value types of the engine: points, sizes, rectangles, colours and the 2D affine transform.
#pragma once

#include <cstdint>

namespace engine {

// Holds positions, extents, colours and transforms as small values with public fields that own
// nothing and can be copied freely. Default values are ready to use: vectors, sizes and rectangles
// are zero, colours are white and the transform changes nothing. Rect combines a Vec2 corner with
// a Size, and AffineTransform maps both points and rectangles. Equality is exact on floats, so
// values reached by different computations may compare unequal.
struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}

    Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    // A zero divisor is not checked; with IEEE floats it gives infinity or NaN, not an error.
    Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(const Vec2& o);
    Vec2& operator-=(const Vec2& o);
    bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const;
    float distance(const Vec2& o) const;
    // Zero for perpendicular vectors; a vector with itself gives its squared length, so (3, 4)
    // gives 25.
    float dot(const Vec2& o) const { return x * o.x + y * o.y; }
};

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float px, float py, float pz) : x(px), y(py), z(pz) {}

    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    bool operator==(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const Vec3& o) const { return !(*this == o); }
};

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    Size operator*(float s) const { return {width * s, height * s}; }
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }
};

// The origin is the corner with the smallest x and y. Sizes are not checked: with x 10 and width
// -5, maxX() is 5, below minX(), and contains() is false for any point.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    float minX() const { return origin.x; }
    float midX() const { return origin.x + size.width / 2; }
    // contains() includes this edge too, so two rectangles side by side both contain a point on
    // their shared border.
    float maxX() const { return origin.x + size.width; }
    float minY() const { return origin.y; }
    float midY() const { return origin.y + size.height / 2; }
    float maxY() const { return origin.y + size.height; }

    // Edges count as inside, so a touch exactly on a border hits.
    bool contains(const Vec2& p) const;
    // Rectangles that only share an edge intersect.
    bool intersects(const Rect& o) const;
    // The smallest rectangle holding both.
    Rect unionWith(const Rect& o) const;
    // Needs the origin to be zero as well as the size: (5, 5, 0, 0) is empty but not zero.
    bool isZero() const { return *this == Rect(); }

    bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    bool operator!=(const Rect& o) const { return !(*this == o); }
};

struct Color3 {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;

    constexpr Color3() = default;
    constexpr Color3(uint8_t pr, uint8_t pg, uint8_t pb) : r(pr), g(pg), b(pb) {}
    bool operator==(const Color3& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Color3& o) const { return !(*this == o); }

    static constexpr Color3 white() { return {255, 255, 255}; }
    static constexpr Color3 black() { return {0, 0, 0}; }
};

// Color3 with an alpha, where 255 is opaque. There is no implicit step from Color3: the caller has
// to state the alpha.
struct Color4 {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;

    constexpr Color4() = default;
    constexpr Color4(uint8_t pr, uint8_t pg, uint8_t pb, uint8_t pa) : r(pr), g(pg), b(pb), a(pa) {}
    constexpr Color4(const Color3& c, uint8_t pa) : r(c.r), g(c.g), b(c.b), a(pa) {}
    // Drops the alpha; Color4(c.rgb(), c.a) gives c back.
    Color3 rgb() const { return {r, g, b}; }
    bool operator==(const Color4& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color4& o) const { return !(*this == o); }
};

// x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    // The defaults form the identity, which `{}` in identity() relies on. (a, b) is where the x
    // unit vector goes and (c, d) where the y unit vector goes.
    float a = 1;
    float b = 0;
    float c = 0;
    float d = 1;
    // Added after the linear part, so a transform's own scale or turn does not affect its offset.
    float tx = 0;
    float ty = 0;

    static AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y);
    // Scales about (0, 0), so positions move too: (3, 4) scaled by (2, 0.5) goes to (6, 2).
    static AffineTransform scaling(float sx, float sy);
    // Positive degrees turn clockwise on screen (y grows upwards).
    static AffineTransform rotation(float degrees);

    Vec2 apply(const Vec2& p) const;
    // The axis-aligned bounds of the transformed rectangle.
    Rect apply(const Rect& r) const;
    // this applied after `first`: result(p) == this->apply(first.apply(p)).
    AffineTransform after(const AffineTransform& first) const;
    // Takes a transformed point back, up to rounding. When the determinant is zero, as with a
    // scale of 0, the result is all zeros.
    AffineTransform inverse() const;

    bool operator==(const AffineTransform& o) const;
};

}  // namespace engine
