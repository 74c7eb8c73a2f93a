// The blur and ripple pictures: their program state and their arithmetic at chosen points, the
// ripple grid, its frame-by-frame push, the mirrored ripples at the edges, touches and the
// automatic ripples.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Scene.h"
#include "engine/Stage.h"
#include "kit/BlurSprite.h"
#include "kit/RippleSprite.h"
#include "kit/WTexture2D.h"
#include "support/KitFixture.h"

using engine::Vec2;
using Ripple = RippleSprite::Ripple;

namespace {
// Tests the blur and ripple pictures at two levels: their static arithmetic is called directly at
// chosen points, and real sprites are stepped frame by frame and compared with it. For a ripple,
// displacement() gives the push at a distance from the centre and pushed() applies it to a texture
// coordinate. Creating a ripple picture starts a ripple at once, so tests that need a known state
// take their sprite from quietRipple(). A frame works with the ripples as they stood before it, so
// a ripple is copied first and the frame stepped afterwards.
class EffectsTest : public kittest::KitTest {
protected:
    EffectsTest() {
        // Writing replaces the whole file, so the rows of kManifest are written again in front of
        // the two new ones.
        testsupport::writeText(folder() + "pictures.manifest",
                               std::string(kittest::kManifest) + "water.png 600 400\nglass.png 64 32\n");
    }
    // A ripple picture whose automatic ripples are stopped and whose first one has run out.
    RippleSprite* quietRipple() {
        RippleSprite* sprite = RippleSprite::create("water.png");
        scene()->addChild(sprite);
        // Without this new ripples would keep starting and the list might not run empty.
        sprite->unschedule(RippleSprite::kAutoRippleKey);
        // The limit of 200 frames, 5 s, keeps a ripple that does not end from hanging the test;
        // the check below then reports it.
        for (int i = 0; i < 200 && !sprite->getRipples().empty(); ++i)
            m_rig.frame();
        EXPECT_TRUE(sprite->getRipples().empty());
        return sprite;
    }
    // The grid vertex nearest to the point.
    static int vertexAt(const RippleSprite& sprite, const Vec2& point) {
        int best = 0;
        for (int i = 0; i < RippleSprite::kVertexCount; ++i) {
            // The strict comparison keeps the lowest index when two vertices are equally near, as
            // happens where neighbouring strips share a line.
            if (std::hypot(sprite.getVertices()[i].x - point.x, sprite.getVertices()[i].y - point.y) <
                std::hypot(sprite.getVertices()[best].x - point.x, sprite.getVertices()[best].y - point.y))
                best = i;
        }
        return best;
    }
};

// A ripple a quarter through its life: 0.35 of 1.4 s gives a current radius of 200 / 4 = 50. The
// centre is left unset, because wave() and displacement() take the distance from it.
Ripple sampleRipple(int type) {
    Ripple ripple;
    ripple.rippleType = type;
    ripple.radius = 200;
    ripple.strength = 2;
    ripple.runtime = 0.35f;
    ripple.currentRadius = 50;
    return ripple;
}
}  // namespace

TEST_F(EffectsTest, BlurUniformsAndTheSharedValues) {
    BlurSprite* sprite = BlurSprite::create("glass.png");
    ASSERT_TRUE(sprite);
    // Unlike a plain engine sprite, which is made empty, a blur picture that cannot be found gives
    // null.
    EXPECT_EQ(BlurSprite::create("missing.png"), nullptr);
    engine::ShaderProgram* program = sprite->getShaderProgram();
    ASSERT_TRUE(program);
    // The resolution is the picture's own size, 64 x 32 from the manifest.
    EXPECT_EQ(program->getUniform("resolution")->values[0], 64);
    EXPECT_EQ(program->getUniform("resolution")->values[1], 32);
    // Holds only while the shared radius is still 0 when the sprite is made, since new sprites
    // start from that value.
    EXPECT_EQ(program->getUniform("blurRadius")->values[0], 0);
    EXPECT_EQ(program->getUniform("sampleNum")->values[0], 7);
    sprite->setBlurRadius(3);
    sprite->setBlurSampleNum(5);
    EXPECT_EQ(program->getUniform("blurRadius")->values[0], 3);
    EXPECT_EQ(program->getUniform("sampleNum")->values[0], 5);
    // A later sprite takes the shared radius; its sample count starts at 7 all the same.
    BlurSprite* next = BlurSprite::create("glass.png");
    EXPECT_EQ(next->getShaderProgram()->getUniform("blurRadius")->values[0], 3);
    EXPECT_EQ(next->getShaderProgram()->getUniform("sampleNum")->values[0], 7);
    // The shared count is the 5 set above even though the newest program starts with 7, so the
    // getter does not tell what a given sprite uses.
    EXPECT_EQ(BlurSprite::getSharedSampleNum(), 5);
}

TEST_F(EffectsTest, BlurArithmeticAtChosenPoints) {
    // Red right of x = 0.5, black left of it; alpha 1 everywhere.
    const BlurSprite::Sampler edge = [](const Vec2& p) {
        return BlurSprite::Colour{p.x >= 0.5f ? 1.0f : 0.0f, 0, 0, 1};
    };
    // Ten pixels across make one pixel 0.1 in texture coordinates.
    const engine::Size resolution(10, 10);
    struct Case {
        const char* name;
        Vec2 point;
        float radius;
        float samples;
        float red;
    };
    // The far points see one colour only, as a reach of one pixel from 0.9 or 0.1 does not cross
    // 0.5. With one sample the radius of 2 pixels has no effect: from 0.45 it would reach 0.65,
    // well into the red, yet the result is black.
    const Case cases[] = {
        // Offsets -1, -0.5, 0, 0.5 pixels weigh 0, 0.5, 1, 0.5: the two right ones carry 1.5 of 2.
        {"on the edge", Vec2(0.5f, 0.5f), 1, 2, 0.75f},
        {"far right", Vec2(0.9f, 0.5f), 1, 2, 1},
        {"far left", Vec2(0.1f, 0.5f), 1, 2, 0},
        {"no radius: the plain sample", Vec2(0.5f, 0.5f), 0, 7, 1},
        {"one sample: the plain sample", Vec2(0.45f, 0.5f), 2, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BlurSprite::Colour colour = BlurSprite::blurAt(edge, c.point, resolution, c.radius, c.samples);
        EXPECT_FLOAT_EQ(colour[0], c.red);
        EXPECT_FLOAT_EQ(colour[3], 1);
    }
    // The tint multiplies the blurred colour channel by channel: 0.75 x 0.5 = 0.375 for red and 1
    // x 0.5 for alpha.
    const BlurSprite::Colour tinted =
        BlurSprite::blurAt(edge, Vec2(0.5f, 0.5f), resolution, 1, 2, BlurSprite::Colour{0.5f, 1, 1, 0.5f});
    EXPECT_FLOAT_EQ(tinted[0], 0.375f);
    EXPECT_FLOAT_EQ(tinted[3], 0.5f);
}

TEST_F(EffectsTest, RippleWaveAndPushAtChosenPoints) {
    struct Case {
        int type;
        float distance;
        // For type 0 the wave is the same at both distances: 0.35 / 0.15 is 2 1/3 cycles, and the
        // sine of a third of a turn is 0.866. Types 1 and 2 change with the distance.
        float wave;
        // In each row this is the wave times 0.15 times (1 - distance / 50). For type 0 at
        // distance 10 that is 0.866025 x 0.15 x 0.8 = 0.103923. It falls to 0 at the current
        // radius.
        float k;
    };
    // Radius 200, strength 2, run time 0.35 s, current radius 50, cycle 0.15, life span 1.4.
    const Case cases[] = {
        {0, 10, 0.866025f, 0.103923f},
        {0, 25, 0.866025f, 0.064952f},
        {1, 10, -0.743145f, -0.089177f},
        {1, 25, 0.866025f, 0.064952f},
        {2, 10, -0.213275f, -0.025593f},
        {2, 25, 0.636264f, 0.047720f},
        {2, 50, 0.0f, 0.0f},
        {2, 51, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", distance " << c.distance);
        const Ripple ripple = sampleRipple(c.type);
        // The wave is asked for only within the current radius. displacement() is called beyond it
        // too and must give 0 there, as at distance 51.
        if (c.distance <= ripple.currentRadius) {
            EXPECT_NEAR(RippleSprite::wave(ripple, c.distance), c.wave, 1e-5);
        }
        EXPECT_NEAR(RippleSprite::displacement(ripple, c.distance), c.k, 1e-5);
    }
    // While the radius is 0 nothing moves, not even the centre.
    Ripple fresh = sampleRipple(2);
    // Distance over radius would be 0 / 0 here, so this pins down a plain 0 as the result.
    fresh.currentRadius = 0;
    fresh.runtime = 0;
    EXPECT_EQ(RippleSprite::displacement(fresh, 0), 0);

    const Vec2 max(1, 1);
    // The point moves along the line from the centre by the given amount: 0.6 + 0.05 = 0.65, with
    // y untouched. A negative amount, as below, draws it towards the centre: 0.8 - 0.1 = 0.7.
    const Vec2 outward = RippleSprite::pushed(Vec2(0.6f, 0.5f), Vec2(0.5f, 0.5f), 0.05f, max);
    EXPECT_NEAR(outward.x, 0.65f, 1e-6);
    EXPECT_EQ(outward.y, 0.5f);
    const Vec2 inward = RippleSprite::pushed(Vec2(0.5f, 0.8f), Vec2(0.5f, 0.5f), -0.1f, max);
    EXPECT_NEAR(inward.y, 0.7f, 1e-6);
    // A point on the centre has no direction to be pushed in and stays where it is.
    EXPECT_EQ(RippleSprite::pushed(Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), 0.05f, max), Vec2(0.5f, 0.5f));
    // The push would carry the point to about (1.35, -0.33); each axis is cut to the range from 0
    // to max.
    EXPECT_EQ(RippleSprite::pushed(Vec2(0.99f, 0.02f), Vec2(0.5f, 0.5f), 0.5f, max).x, 1.0f);
    EXPECT_EQ(RippleSprite::pushed(Vec2(0.99f, 0.02f), Vec2(0.5f, 0.5f), 0.5f, max).y, 0.0f);
}

TEST_F(EffectsTest, RippleGridSpansTheTextureFlippedWithFixedEdges) {
    RippleSprite* sprite = RippleSprite::create("water.png");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(RippleSprite::create("missing.png"), nullptr);
    EXPECT_EQ(sprite->getContentSize(), engine::Size(600, 400));
    ASSERT_EQ(sprite->getVertices().size(), static_cast<size_t>(RippleSprite::kVertexCount));
    // 40 strips of 122 vertices, which is 61 pairs across each strip.
    EXPECT_EQ(RippleSprite::kVertexCount, 122 * 40);
    int edges = 0;
    for (int i = 0; i < RippleSprite::kVertexCount; ++i) {
        const Vec2& point = sprite->getVertices()[i];
        const Vec2& coordinate = sprite->getTexCoordinates()[i];
        EXPECT_FLOAT_EQ(coordinate.x, point.x / 600);
        EXPECT_FLOAT_EQ(coordinate.y, 1 - point.y / 400);
        // Compared exactly, so the outermost vertices must lie on 0, 600 and 400 without rounding.
        const bool border = point.x == 0 || point.x == 600 || point.y == 0 || point.y == 400;
        EXPECT_EQ(sprite->isEdgeVertex(i), border) << i;
        // A vertex counts once for each strip that holds it. The bottom and top lines have 61
        // each, but their two corners are already among the side vertices, so each line adds 59:
        // 160 + 118 = 278.
        edges += border;
    }
    // Per strip 4 of the side columns, plus 61 on the bottom line of the first and the top of the last.
    EXPECT_EQ(edges, 40 * 4 + 2 * 59);
    // Creation starts the first automatic ripple.
    EXPECT_EQ(sprite->getRipples().size(), 1u);
}

TEST_F(EffectsTest, EachFramePushesTheCoordinatesWithTheRipplesStateBeforeTheFrame) {
    RippleSprite* sprite = quietRipple();
    const Vec2 centre(300, 200);
    sprite->addRipple(centre, 2, 2);
    // A vertex near the centre but not on it, because one on the centre would not move.
    const int probe = vertexAt(*sprite, Vec2(320, 210));
    // Measured from the vertex found, which need not lie exactly on the point asked for.
    const float distance =
        std::hypot(sprite->getVertices()[probe].x - 300, sprite->getVertices()[probe].y - 200);
    bool moved = false;
    // Forty frames are 1 s, short of the 1.4 s life span, so front() has a ripple to return. The
    // radius reaches about 143 by then, less than the 200 to the nearest edge, so no mirrored
    // ripple joins it.
    for (int frame = 0; frame < 40; ++frame) {
        // A copy, because the frame changes the ripple in place.
        const Ripple before = sprite->getRipples().front();
        m_rig.frame();
        const Ripple& after = sprite->getRipples().front();
        // The radius follows the run time from before the frame, and only then does the run time
        // grow. The first frame therefore leaves the radius at 0.
        EXPECT_FLOAT_EQ(after.currentRadius, before.runtime * before.radius / before.lifespan);
        EXPECT_FLOAT_EQ(after.runtime, before.runtime + static_cast<float>(engine::TestRig::kFrame));
        const Vec2 expected =
            RippleSprite::pushed(sprite->getTexCoordinates()[probe], before.centerCoordinate,
                                 RippleSprite::displacement(before, distance), Vec2(1, 1));
        EXPECT_EQ(sprite->getRippleCoordinates()[probe], expected) << "frame " << frame;
        // Without this the comparison above would also pass if no coordinate ever changed.
        moved = moved || expected != sprite->getTexCoordinates()[probe];
    }
    EXPECT_TRUE(moved);
    for (int i = 0; i < RippleSprite::kVertexCount; ++i) {
        const Vec2& coordinate = sprite->getRippleCoordinates()[i];
        ASSERT_TRUE(std::isfinite(coordinate.x) && std::isfinite(coordinate.y)) << i;
        // Vertices on the border keep their plain coordinates whatever the ripple does.
        if (sprite->isEdgeVertex(i)) {
            EXPECT_EQ(coordinate, sprite->getTexCoordinates()[i]);
        }
    }
    // The ripple runs out with its life span.
    m_rig.frames(20);
    // The 40 and 20 frames together make 1.5 s, past the 1.4 s life span.
    EXPECT_TRUE(sprite->getRipples().empty());
}

TEST_F(EffectsTest, RippleThatReachesAnEdgeMirrorsOnceAtIt) {
    RippleSprite* sprite = quietRipple();
    sprite->addRipple(Vec2(20, 390), 2, 2);
    // Radius 200 over 1.4 s: it passes the top (10 away) before the left (20 away).
    std::vector<Ripple> children;
    // Thirty frames are 0.75 s, in which the radius grows to about 107. The right edge is 580 away
    // and the bottom 390, so neither is reached.
    for (int frame = 0; frame < 30; ++frame) {
        m_rig.frame();
        for (const Ripple& ripple : sprite->getRipples()) {
            // Mirrored ripples are the ones whose parent flag is off. They stay in the list over
            // many frames, so the centre serves to take each one once, in the order in which they
            // appear.
            if (!ripple.parent && std::none_of(children.begin(), children.end(), [&](const Ripple& known) {
                    return known.center == ripple.center;
                }))
                children.push_back(ripple);
        }
    }
    ASSERT_EQ(children.size(), 2u);
    // The centre is reflected at the edge: 10 below the top at 400 becomes 10 above it, and 20
    // right of the left edge becomes -20.
    EXPECT_EQ(children[0].center, Vec2(20, 410));
    EXPECT_EQ(children[1].center, Vec2(-20, 390));
    for (const Ripple& child : children) {
        // A quarter of the parent's strength of 2.
        EXPECT_FLOAT_EQ(child.strength, 0.5f);
        EXPECT_FLOAT_EQ(child.radius, 200);  // the parent's, from its own strength
    }
    // New ripples go to the front of the list, so the original one is the last.
    const Ripple& parent = sprite->getRipples().back();
    ASSERT_TRUE(parent.parent);
    EXPECT_TRUE(parent.childCreated[RippleSprite::Top]);
    EXPECT_TRUE(parent.childCreated[RippleSprite::Left]);
    EXPECT_FALSE(parent.childCreated[RippleSprite::Right]);
    EXPECT_FALSE(parent.childCreated[RippleSprite::Bottom]);
    // The original and its two mirrors; the mirrors start no further ones at the edges.
    EXPECT_EQ(sprite->getRipples().size(), 3u);
}

TEST_F(EffectsTest, TouchesInsideStartRipplesAtMostEveryTenthOfASecond) {
    RippleSprite* sprite = quietRipple();
    sprite->setPosition(Vec2(400, 240));  // its centre: the picture spans (100, 40) to (700, 440)
    EXPECT_EQ(sprite->getPosition(), Vec2(400, 240));
    // The sprite's own position is the lower left corner: (400, 240) less half of 600 x 400.
    EXPECT_EQ(sprite->engine::Sprite::getPosition(), Vec2(100, 40));

    m_rig.touchDown(Vec2(50, 240));  // outside: not taken
    m_rig.touchUp(Vec2(50, 240));
    EXPECT_TRUE(sprite->getRipples().empty());

    m_rig.touchDown(Vec2(150, 140));
    m_rig.touchMove(Vec2(160, 140));  // too soon
    // Longer than the tenth of a second between ripples, so the next move counts again.
    m_rig.advance(0.15);
    m_rig.touchMove(Vec2(170, 150));
    m_rig.touchUp(Vec2(170, 150));
    std::vector<Vec2> centres;
    for (const Ripple& ripple : sprite->getRipples()) {
        centres.push_back(ripple.center);
        EXPECT_EQ(ripple.rippleType, 2);
        EXPECT_FLOAT_EQ(ripple.strength, 2);
    }
    // Newest first, in the picture's own coordinates: (170, 150) less (100, 40) is (70, 110), and
    // the press at (150, 140) gives (50, 100). The release adds none.
    EXPECT_EQ(centres, (std::vector<Vec2>{Vec2(70, 110), Vec2(50, 100)}));
}

TEST_F(EffectsTest, AutomaticRipplesFollowAtRandomPointsAndDelays) {
    RippleSprite* sprite = RippleSprite::create("water.png");
    scene()->addChild(sprite);
    // The ripple from creation is taken here, since the loop looks only after a frame, when its
    // run time has already moved on from 0.
    std::vector<Ripple> started{sprite->getRipples().front()};
    for (int frame = 0; frame < 200; ++frame) {
        m_rig.frame();
        for (const Ripple& ripple : sprite->getRipples()) {
            // A run time of 0 marks a ripple started in this very frame, so each is taken once,
            // and the parent flag leaves the mirrored ones out.
            if (ripple.parent && ripple.runtime == 0)
                started.push_back(ripple);
        }
    }
    // One to ten a second: over five seconds at least five.
    EXPECT_GE(started.size(), 5u);
    for (const Ripple& ripple : started) {
        EXPECT_EQ(ripple.center.x, std::floor(ripple.center.x));
        EXPECT_GE(ripple.center.x, 0);
        EXPECT_LE(ripple.center.x, 599);
        // The heights come in steps of a tenth, while the x values above are whole numbers from 0
        // to 599.
        EXPECT_NEAR(ripple.center.y * 10, std::round(ripple.center.y * 10), 1e-3);
        EXPECT_GE(ripple.strength, 1.1f - 1e-6);
        EXPECT_LE(ripple.strength, 2.0f + 1e-6);
    }
}

TEST_F(EffectsTest, RippleOfASceneIsASmoothSnapshotOfTheVisibleSize) {
    scene()->addChild(engine::Sprite::create("panel.png"));
    RippleSprite* sprite = RippleSprite::create(scene());
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getContentSize(), engine::Size(800, 480));
    ASSERT_TRUE(sprite->getSnapshot());
    // The scene is drawn into the snapshot once, when the sprite is made.
    EXPECT_EQ(sprite->getSnapshot()->getCaptureCount(), 1u);
    auto* texture = dynamic_cast<WTexture2D*>(sprite->getTexture());
    ASSERT_TRUE(texture);
    const WTexture2D::TexParams smooth{0x2601, 0x2601, 0x812F, 0x812F};
    // Checked before the pointer is followed on the next line.
    ASSERT_TRUE(texture->getTexParameters());
    EXPECT_EQ(*texture->getTexParameters(), smooth);
}
