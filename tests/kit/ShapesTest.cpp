// The number sprite, the scrolling background and the shape tests.
#include <gtest/gtest.h>

#include <algorithm>

#include "kit/WCover.h"
#include "kit/WLine.h"
#include "kit/WNumberSprite.h"
#include "kit/WParallax.h"
#include "kit/WRect.h"
#include "support/KitFixture.h"

using engine::Rect;
using engine::Vec2;

namespace {
// Digits of 10 x 20 points but the narrow 1 (6 x 20); a set with its 9 missing; background tiles.
const char kPictures[] =
    "num_0.png 10 20\nnum_1.png 6 20\nnum_2.png 10 20\nnum_3.png 10 20\nnum_4.png 10 20\nnum_5.png 10 20\n"
    "num_6.png 10 20\nnum_7.png 10 20\nnum_8.png 10 20\nnum_9.png 10 20\n"
    "gap_0.png 8 8\ngap_1.png 8 8\ngap_2.png 8 8\ngap_3.png 8 8\ngap_4.png 8 8\ngap_5.png 8 8\n"
    "gap_6.png 8 8\ngap_7.png 8 8\ngap_8.png 8 8\n"
    "sky.png 300 100\nhill.png 200 150\nbush.png 100 50\n";

// Adds the pictures these tests need to the kit's fixture, so sprites can be created by file name
// with known sizes.
class ShapesTest : public kittest::KitTest {
protected:
    ShapesTest() {
        // The base class is built first, so its folder exists by now. The file is written as a
        // whole, hence the kit's own entries go in front; they must end with a line break for the
        // first new entry to stand on its own line.
        testsupport::writeText(folder() + "pictures.manifest", std::string(kittest::kManifest) + kPictures);
    }

    // The tiles' centres along the axis, in ascending order.
    static std::vector<float> centres(const WParallax& parallax) {
        std::vector<float> out;
        for (const engine::Sprite* tile : parallax.getTiles())
            out.push_back(parallax.isHorizontal() ? tile->getPositionX() : tile->getPositionY());
        // The parallax reorders its tiles as they wrap, so their order in the list is not always
        // their order on the axis.
        std::sort(out.begin(), out.end());
        return out;
    }
    // Whether the tiles of one size stand edge to edge.
    static bool touching(const WParallax& parallax, float size) {
        // Tiles of equal size touch when neighbouring centres are exactly one size apart. With
        // fewer than two tiles there is nothing to compare and the answer is true.
        const std::vector<float> at = centres(parallax);
        for (size_t i = 1; i < at.size(); ++i) {
            // The tolerance absorbs float rounding in the positions; a real gap or overlap of a
            // whole step is far larger.
            if (std::abs(at[i] - at[i - 1] - size) > 1e-3)
                return false;
        }
        return true;
    }
};

// The least a WCover needs: it stores the rectangles and hands them back, while the intersection
// tests come from the base class.
struct Shape : WCover {
    std::vector<Rect> rects;
    std::vector<Rect> getListRect() const override { return rects; }
    void setListRect(const std::vector<Rect>& list) override { rects = list; }
};
}  // namespace

// All ten pictures are checked at creation, whatever the number: 1 needs only gap_1.png, yet the
// missing gap_9.png makes create() return null and logs its name.
TEST_F(ShapesTest, NumberSpriteNeedsAllTenDigitPictures) {
    EXPECT_EQ(WNumberSprite::create("gap_%d.png", 1), nullptr);
    EXPECT_NE(m_rig.logText().find("Error 'checkTextureCache': gap_9.png"), std::string::npos);
    WNumberSprite* number = WNumberSprite::create("num_%d.png", 0);
    ASSERT_TRUE(number);
    EXPECT_EQ(number->getDigits().size(), 1u);  // 0 is shown too
    EXPECT_EQ(number->getTextureName(), "num_%d.png");
}

TEST_F(ShapesTest, NumberSpriteAddsAndRemovesDigitsAndCentresThem) {
    WNumberSprite* number = WNumberSprite::create("num_%d.png", 7);
    scene()->addChild(number);
    ASSERT_EQ(number->getDigits().size(), 1u);
    EXPECT_EQ(number->getContentSize(), engine::Size(10, 20));
    // Colour and visibility are set while there is one digit, so the three digits added next can
    // only have them by taking them over from the number.
    number->setColor(engine::Color3(255, 0, 0));
    number->setVisible(false);

    number->setNumber(1205);
    // A copy of the list, kept so that the sprites taken out by the later setNumber(7) can still
    // be looked at.
    const std::vector<engine::Sprite*> digits = number->getDigits();
    ASSERT_EQ(digits.size(), 4u);
    EXPECT_EQ(number->getChildren().size(), 4u);
    EXPECT_EQ(number->getNumber(), 1205);
    // Widths 6, 10, 10, 10 side by side around x = 0.
    const float xs[] = {-15, -7, 3, 13};
    const char* const frames[] = {"num_1.png", "num_2.png", "num_0.png", "num_5.png"};
    for (size_t i = 0; i < digits.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(digits[i]->getPosition(), Vec2(xs[i], 0));
        EXPECT_EQ(digits[i]->getFrameName(), frames[i]);
        EXPECT_EQ(digits[i]->getColor(), engine::Color3(255, 0, 0));  // new digits take both
        EXPECT_FALSE(digits[i]->isVisible());
    }
    EXPECT_EQ(number->getContentSize(), engine::Size(36, 20));

    number->setNumber(7);
    EXPECT_EQ(number->getDigits().size(), 1u);
    EXPECT_EQ(number->getChildren().size(), 1u);
    // Starts at 1 because one digit is still in use; the three surplus ones must have left the
    // number's children.
    for (size_t i = 1; i < digits.size(); ++i)
        EXPECT_EQ(digits[i]->getParent(), nullptr);

    // A minus sign shows the 0 picture.
    number->setNumber(-3);
    // The sign takes a place of its own, so -3 has two digits.
    ASSERT_EQ(number->getDigits().size(), 2u);
    EXPECT_EQ(number->getDigits()[0]->getFrameName(), "num_0.png");
    EXPECT_EQ(number->getDigits()[1]->getFrameName(), "num_3.png");
    // A change of visibility also reaches the digits that already exist, not just those added
    // later.
    number->setVisible(true);
    EXPECT_TRUE(number->getDigits()[0]->isVisible());
}

// Repeating goes on until the tiles cover the 800 points across, then adds one more to fill the
// gap while another leaves. Tiles of 300 reach 900 with three, so there are four. The list of 300,
// 200 and 100 gives 600, a second 300 makes 900, and the next 200 is the spare one. A tile of
// width 0 could never cover anything, so it is laid once.
TEST_F(ShapesTest, ParallaxTilesCoverTheVisibleWidthAndOneTileMore) {
    struct Case {
        const char* name;
        std::vector<const char*> pictures;
        bool repeat;
        std::vector<float> widths;
    };
    const Case cases[] = {
        {"one picture repeated", {"sky.png"}, true, {300, 300, 300, 300}},
        {"one picture once", {"sky.png"}, false, {300}},
        {"a list repeated", {"sky.png", "hill.png", "bush.png"}, true, {300, 200, 100, 300, 200}},
        {"a list once", {"sky.png", "hill.png", "bush.png"}, false, {300, 200, 100}},
        {"a tile without width", {"flat_track.png"}, true, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<engine::Sprite*> sprites;
        for (const char* picture : c.pictures)
            sprites.push_back(engine::Sprite::create(picture));
        // A single sprite and a list have separate create() overloads, and both are tried here.
        WParallax* parallax = sprites.size() == 1 ? WParallax::create(sprites[0], c.repeat)
                                                  : WParallax::create(sprites, c.repeat);
        ASSERT_TRUE(parallax);
        std::vector<float> widths;
        for (const engine::Sprite* tile : parallax->getTiles())
            widths.push_back(tile->getContentSize().width);
        EXPECT_EQ(widths, c.widths);
    }
    WParallax* mixed =
        WParallax::create({engine::Sprite::create("sky.png"), engine::Sprite::create("hill.png")});
    // The size takes the largest value on each axis, not the sum: width 300 from the sky, height
    // 150 from the hill.
    EXPECT_EQ(mixed->getContentSize(), engine::Size(300, 150));
    EXPECT_TRUE(WParallax::create()->getTiles().empty());
}

// Runs long enough for tiles to wrap many times in each direction and checks after every step that
// the row has no gap or overlap.
TEST_F(ShapesTest, ParallaxRowNeverEndsInAnyDirection) {
    struct Case {
        const char* name;
        int direction;
        float speed;
    };
    const Case cases[] = {{"left", WParallax::Left, 7},
                          {"right", WParallax::Right, 7},
                          {"up", WParallax::Up, -3},
                          {"down", WParallax::Down, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WParallax* parallax = WParallax::create(engine::Sprite::create("sky.png"), true);
        scene()->addChild(parallax);
        parallax->setDirection(c.direction);
        parallax->setSpeed(c.speed);
        // The tile's size along the axis of movement: the sky picture is 300 wide and 100 high.
        // The view's size below follows the same choice.
        const float size = parallax->isHorizontal() ? 300 : 100;
        const float visible = parallax->isHorizontal() ? 800 : 480;
        for (int frame = 0; frame < 400; ++frame) {
            parallax->update(engine::TestRig::kFrame);
            // Checked in every frame, since a wrong wrap could be hidden again by a later one.
            ASSERT_TRUE(touching(*parallax, size)) << "frame " << frame;
        }
        // The speed is points per update, not per second, and keeps its sign: 400 frames give 2800
        // at speed 7 and -1200 at speed -3.
        EXPECT_FLOAT_EQ(parallax->getPositionMove(), 400 * c.speed);
        // Four tiles of 300 always cover the 800 points across.
        if (parallax->isHorizontal()) {
            const std::vector<float> at = centres(*parallax);
            // Centres are half a tile from the edges, so the row must begin at or before 0 and end
            // at or after 800.
            EXPECT_LE(at.front() - size / 2, 0);
            EXPECT_GE(at.back() + size / 2, visible);
        }
        // Takes the row out of the scene, so the next direction starts without it.
        parallax->removeFromParent();
    }
}

TEST_F(ShapesTest, ParallaxWrapsTheTileThatLeftBehindTheLastOne) {
    WParallax* parallax = WParallax::create(engine::Sprite::create("sky.png"), true);
    scene()->addChild(parallax);
    parallax->setSpeed(10);
    engine::Sprite* first = parallax->getTiles().front();
    // Tiles start at the origin, so the first centre is at half the picture's size, 300 / 2 and
    // 100 / 2.
    EXPECT_EQ(first->getPosition(), Vec2(150, 50));
    for (int frame = 0; frame < 30; ++frame)
        parallax->update(engine::TestRig::kFrame);
    // The first tile's right edge is at 300 - 30 * 10 = 0. A tile wraps only once it is past the
    // edge, so it is still the front one.
    EXPECT_EQ(parallax->getTiles().front(), first);  // its right edge is at 0: still in view
    parallax->update(engine::TestRig::kFrame);
    // The 31st step puts that edge at -10, and the tile goes to the end of the list as well as to
    // the end of the row.
    EXPECT_EQ(parallax->getTiles().back(), first);
    // Behind the last tile, whose centre is at 1050 - 310.
    EXPECT_EQ(first->getPosition(), Vec2(1040, 50));

    // Hidden, nothing moves; a new direction starts over from the first lay-out.
    parallax->setVisible(false);
    parallax->update(engine::TestRig::kFrame);
    // The movement stays at 310 as after the last visible step, so a hidden row does not jump when
    // it is shown again.
    EXPECT_FLOAT_EQ(parallax->getPositionMove(), 310);
    EXPECT_FALSE(first->isVisible());
    // The change of direction works on the hidden row too: movement goes back to 0 and the tiles
    // return to their starting places.
    parallax->setDirection(WParallax::Right);
    EXPECT_EQ(parallax->getPositionMove(), 0);
    EXPECT_EQ(first->getPosition(), Vec2(150, 50));
    EXPECT_EQ(parallax->getTiles().back(), first);  // moving right, the far end leaves first

    // A lone tile comes back on the other side of the view.
    WParallax* lone = WParallax::create(engine::Sprite::create("bush.png"), false);
    scene()->addChild(lone);
    lone->setSpeed(20);
    for (int frame = 0; frame < 6; ++frame)
        lone->update(engine::TestRig::kFrame);
    // The 100 wide tile starts with its centre at 50. Five steps of 20 bring its right edge to 0
    // and the sixth takes it out of view. It returns with its left edge at 800, so its centre is
    // at 850; the 20 points of overshoot are not carried over.
    EXPECT_EQ(lone->getTiles().front()->getPosition(), Vec2(850, 25));
}

// Two segments cross when the meeting point of their lines lies within both, ends included. In the
// short case the lines meet at (5, 5), halfway along the second segment but at 5 / 4 = 1.25 of the
// first, so they do not cross. Lines of equal direction have no single meeting point and never
// count, even when they overlap from 5 to 10.
TEST_F(ShapesTest, SegmentsCrossWithinBothParameters) {
    struct Case {
        const char* name;
        WLine a, b;
        bool crosses;
    };
    const Case cases[] = {
        {"crossing", WLine({0, 0}, {10, 10}), WLine({0, 10}, {10, 0}), true},
        {"touching at an end", WLine({0, 0}, {10, 0}), WLine({10, 0}, {10, 10}), true},
        {"an end on the other's middle", WLine({0, 0}, {10, 0}), WLine({5, 0}, {5, 10}), true},
        {"short of each other", WLine({0, 0}, {4, 4}), WLine({0, 10}, {10, 0}), false},
        {"parallel", WLine({0, 0}, {10, 0}), WLine({0, 1}, {10, 1}), false},
        {"on one line", WLine({0, 0}, {10, 0}), WLine({5, 0}, {15, 0}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a.intersects(c.b), c.crosses);
        // The answer must not depend on which segment is asked.
        EXPECT_EQ(c.b.intersects(c.a), c.crosses);
    }
}

TEST_F(ShapesTest, RectanglesCrossThroughTheirSidesAndDiagonals) {
    const WRect big(Rect(0, 0, 100, 100));
    // The corners go up the left side first, then up the right one: B shares its x with A, C
    // shares its y with A.
    EXPECT_EQ(big.getPosA(), Vec2(0, 0));
    EXPECT_EQ(big.getPosB(), Vec2(0, 100));
    EXPECT_EQ(big.getPosC(), Vec2(100, 0));
    EXPECT_EQ(big.getPosD(), Vec2(100, 100));
    const std::vector<WLine> lines = big.getMultiLine();
    ASSERT_EQ(lines.size(), 6u);
    // Each pair of corners gives one line, in the order AB, AC, AD, BC, BD, CD: four sides, with
    // the diagonals AD and BC among them.
    const std::pair<Vec2, Vec2> expected[] = {{{0, 0}, {0, 100}},     {{0, 0}, {100, 0}},
                                              {{0, 0}, {100, 100}},   {{0, 100}, {100, 0}},
                                              {{0, 100}, {100, 100}}, {{100, 0}, {100, 100}}};
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].getPosA(), expected[i].first) << i;
        EXPECT_EQ(lines[i].getPosB(), expected[i].second) << i;
    }
    struct Case {
        const char* name;
        Rect other;
        bool crosses;
    };
    // Lines are compared, not areas, so lying inside is not enough. The rectangle from (60, 10) to
    // (70, 20) stays below y = x, and its x + y reaches only 90, short of the other diagonal's
    // 100. The one around (50, 50) is cut by both diagonals. For the shared side, the two sides on
    // x = 100 do not count, being on one line, but the neighbour's bottom side touches that side
    // at (100, 0).
    const Case cases[] = {
        {"overlapping a corner", Rect(80, 80, 40, 40), true},
        {"apart", Rect(200, 0, 10, 10), false},
        {"inside, off both diagonals", Rect(60, 10, 10, 10), false},
        {"inside, across a diagonal", Rect(45, 45, 10, 10), true},
        {"sharing a side", Rect(100, 0, 50, 100), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(big.intersectsRect(WRect(c.other)), c.crosses);
    }
}

// One hit between any pair is enough, for a single rectangle as well as for a list.
TEST_F(ShapesTest, CoverIntersectsWhenAnyOfItsRectanglesDoes) {
    Shape shape;
    shape.setListRect({Rect(0, 0, 10, 10), Rect(50, 50, 10, 10)});
    // The first rectangle ends at 10 and cannot reach this one; the hit comes from the second,
    // which spans 50 to 60.
    EXPECT_TRUE(shape.intersectsRect(Rect(55, 55, 100, 100)));
    EXPECT_TRUE(shape.intersectsRect(Rect(10, 0, 5, 5)));  // a shared edge counts
    // It spans 20 to 30 and so lies in the gap between the two rectangles, which are not merged
    // into one outline.
    EXPECT_FALSE(shape.intersectsRect(Rect(20, 20, 10, 10)));
    // The first entry misses both rectangles and the second lies in the first one, so the search
    // must go past a miss.
    EXPECT_TRUE(shape.intersectsRect(std::vector<Rect>{Rect(20, 20, 1, 1), Rect(5, 5, 1, 1)}));
    // An empty list holds nothing to hit, so the answer is false.
    EXPECT_FALSE(shape.intersectsRect(std::vector<Rect>{}));
}
