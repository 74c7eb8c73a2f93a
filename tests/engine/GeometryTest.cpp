// Geometry: rectangle tests and the transform arithmetic the node conversions stand on.
#include <gtest/gtest.h>

#include "engine/Geometry.h"

using namespace engine;

// Checks rectangles with their borders counted as inside, and transforms that are chained,
// inverted and applied to a whole rectangle. Transformed results are compared within 1e-5, because
// a rotation brings in rounding, while the rectangle results are exact.
TEST(Geometry, RectangleEdgesCount) {
    struct Case {
        const char* name;
        Vec2 point;
        bool inside;
    };
    // Reaches from x 10 to 40 and from y 20 to 60.
    const Rect r(10, 20, 30, 40);
    static const Case kCases[] = {
        {"inside", {20, 30}, true},           {"left edge", {10, 30}, true},
        {"top-right corner", {40, 60}, true}, {"just left", {9.99f, 30}, false},
        {"above", {20, 60.01f}, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(r.contains(c.point), c.inside);
    }
    EXPECT_TRUE(r.intersects(Rect(40, 60, 5, 5)));  // touching corners
    EXPECT_FALSE(r.intersects(Rect(41, 20, 5, 5)));
    EXPECT_EQ(r.unionWith(Rect(0, 0, 1, 1)), Rect(0, 0, 40, 60));
}

TEST(Geometry, TransformsComposeAndInvert) {
    // Read from the bottom up: the part given to `after` is applied first, so the scaling acts
    // before the turn and the move.
    AffineTransform t = AffineTransform::translation(5, 7)
                            .after(AffineTransform::rotation(90))
                            .after(AffineTransform::scaling(2, 3));
    // Scale (1, 0) to (2, 0), turn it clockwise to (0, -2), move it by (5, 7).
    Vec2 p = t.apply(Vec2(1, 0));
    EXPECT_NEAR(p.x, 5, 1e-5);
    EXPECT_NEAR(p.y, 5, 1e-5);
    Vec2 back = t.inverse().apply(p);
    EXPECT_NEAR(back.x, 1, 1e-5);
    EXPECT_NEAR(back.y, 0, 1e-5);
    // A quarter turn swaps the sides, so the box around the turned 4 by 2 rectangle is 2 by 4.
    Rect bounds = AffineTransform::rotation(90).apply(Rect(0, 0, 4, 2));
    EXPECT_NEAR(bounds.size.width, 2, 1e-5);
    EXPECT_NEAR(bounds.size.height, 4, 1e-5);
}
