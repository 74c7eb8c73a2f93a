// WSprite: the kit's touch rule, the 20-point tap rule of sprites that let touches through, the
// touch rectangle, listener registration and pictures by name.
#include <gtest/gtest.h>

#include <functional>

#include "engine/Stage.h"
#include "kit/WSprite.h"
#include "support/KitFixture.h"

using engine::Vec2;

namespace {
// Drives one sprite with simulated touches and checks when its touch callback fires, how its touch
// rectangle and listeners behave, and which picture it shows. The fixture builds a new parent and
// sprite for each test, so taps and listeners do not carry over between tests. The callback only
// adds to m_taps; a test registers the sprite, resets the counter where it needs to, plays touches
// through m_rig and compares the count. The constructor does not register the sprite, so a test
// that expects taps has to do that itself first.
class WSpriteTest : public kittest::KitTest {
protected:
    // A 100 x 60 sprite centred on (400, 240) under a plain parent, counting its taps.
    WSpriteTest() {
        m_parent = engine::Node::create();
        scene()->addChild(m_parent);
        m_sprite = WSprite::create("btn.png");
        m_sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
        // With the anchor in the middle, the sprite covers x 350 to 450 and y 210 to 270; the
        // touch points in the tests are chosen against these edges.
        m_sprite->setPosition(Vec2(400, 240));
        m_sprite->setOnTouchFunc([this] { ++m_taps; });
        m_parent->addChild(m_sprite);
    }

    engine::Node* m_parent = nullptr;
    WSprite* m_sprite = nullptr;
    int m_taps = 0;
};
}  // namespace

TEST_F(WSpriteTest, TouchGate) {
    struct Case {
        const char* name;
        std::function<void(engine::Node& parent, WSprite& sprite)> setUp;
        int taps;
    };
    // The opacity rows pin the limit from both sides: 253 blocks the touch and 254 lets it
    // through, while enableOpacity(true) accepts it even at 0.
    const Case kCases[] = {
        {"plain", [](engine::Node&, WSprite&) {}, 1},
        {"invisible ancestor", [](engine::Node& p, WSprite&) { p.setVisible(false); }, 0},
        {"invisible itself", [](engine::Node&, WSprite& s) { s.setVisible(false); }, 0},
        {"touch disabled", [](engine::Node&, WSprite& s) { s.enableTouch(false); }, 0},
        {"opacity 253", [](engine::Node&, WSprite& s) { s.setOpacity(253); }, 0},
        {"opacity 254", [](engine::Node&, WSprite& s) { s.setOpacity(254); }, 1},
        {"transparent with enableOpacity",
         [](engine::Node&, WSprite& s) {
             s.setOpacity(0);
             s.enableOpacity(true);
         },
         1},
    };
    // Registered once for all rows, so the sprite has to check its state when the touch arrives
    // and not when it registers.
    m_sprite->registerTouch();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The rows share one sprite, so whatever a row may have changed is put back first.
        // Otherwise the hidden parent of the second row would make the later rows read 0 taps.
        m_parent->setVisible(true);
        m_sprite->setVisible(true);
        m_sprite->enableTouch(true);
        m_sprite->setOpacity(255);
        m_sprite->enableOpacity(false);
        c.setUp(*m_parent, *m_sprite);
        m_taps = 0;
        m_rig.tap(Vec2(400, 240));
        EXPECT_EQ(m_taps, c.taps);
    }
}

TEST_F(WSpriteTest, SwallowingAgainstTheTwentyPointRule) {
    struct Case {
        const char* name;
        bool swallowOffBeforeRegistering;
        bool swallowOff;
        float travel;
        int taps;
    };
    // A travel of 20 points still counts as a tap and 21 does not. The longest travel, 80 points,
    // ends at x 440, inside the right edge at 450, so no row fails merely by leaving the sprite.
    const Case kCases[] = {
        {"swallowing, 21 points", false, false, 21, 1},
        {"swallowing, 80 points", false, false, 80, 1},
        {"passing through, 20 points", false, true, 20, 1},
        {"passing through, 21 points", false, true, 21, 0},
        {"swallow off before registering does nothing", true, false, 21, 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each row needs a new registration, because registering turns swallowing back on: the
        // last row switches it off while unregistered and still gets its tap after 21 points.
        m_sprite->unregisterTouch();
        if (c.swallowOffBeforeRegistering)
            m_sprite->enableSwallow(false);
        m_sprite->registerTouch();
        if (c.swallowOff)
            m_sprite->enableSwallow(false);
        m_taps = 0;
        m_rig.touchDown(Vec2(360, 240));
        // The travel comes in two halves, so for 21 points each step is only 10.5. The row can
        // give 0 taps only if the sprite looks at the whole distance and not at single steps.
        m_rig.touchMove(Vec2(360 + c.travel / 2, 240));
        m_rig.touchUp(Vec2(360 + c.travel, 240));
        EXPECT_EQ(m_taps, c.taps);
    }
}

TEST_F(WSpriteTest, CancelFiresLikeAnEndAndSlidingOffFiresNothing) {
    m_sprite->registerTouch();
    m_rig.touchDown(Vec2(400, 240));
    m_rig.touchCancel();
    EXPECT_EQ(m_taps, 1);
    // The end point is where the touch last was, here the place it went down.
    EXPECT_EQ(m_sprite->getEndPoint(), Vec2(400, 240));

    m_rig.touchDown(Vec2(400, 240));
    // x 600 lies beyond the right edge at 450, so this touch ends off the sprite and the count
    // stays at 1.
    m_rig.touchUp(Vec2(600, 240));
    EXPECT_EQ(m_taps, 1);

    // One-click mode fires when the touch begins, and its end fires nothing more.
    m_sprite->enableOneClick(true);
    m_rig.touchDown(Vec2(400, 240));
    EXPECT_EQ(m_taps, 2);
    m_rig.touchUp(Vec2(400, 240));
    EXPECT_EQ(m_taps, 2);
}

TEST_F(WSpriteTest, TouchRectangleIsRelativeToTheAnchor) {
    m_sprite->registerTouch();
    // The default rectangle is the picture's area measured from the anchor: half of 100 to the
    // left gives -50, half of 60 down gives -30.
    EXPECT_EQ(m_sprite->getRect(), engine::Rect(-50, -30, 100, 60));
    // Measured from the anchor at (400, 240), this rectangle covers x 400 to 410 and y 240 to 250
    // on the stage.
    m_sprite->setRect(engine::Rect(0, 0, 10, 10));
    struct Case {
        Vec2 at;
        int taps;
    };
    // Both corners, (400, 240) and (410, 250), count as inside. (395, 235) is on the picture but
    // outside the rectangle, and 411 is one point past its edge.
    const Case kCases[] = {
        {{405, 245}, 1}, {{400, 240}, 1}, {{410, 250}, 1}, {{395, 235}, 0}, {{411, 245}, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        m_taps = 0;
        m_rig.tap(c.at);
        EXPECT_EQ(m_taps, c.taps);
    }
    // An empty rectangle brings back the picture's own area: (355, 215) is far outside the 10 x 10
    // one but within the sprite.
    m_sprite->setRect(engine::Rect());
    m_taps = 0;
    m_rig.tap(Vec2(355, 215));
    EXPECT_EQ(m_taps, 1);
}

TEST_F(WSpriteTest, ListenersReplaceEachOtherAndRegisterOnce) {
    engine::Input& input = m_rig.stage().input();
    // The stage may already have listeners of its own, so the counts below are compared with this
    // starting number.
    const size_t before = input.listenerCount();
    EXPECT_FALSE(m_sprite->isRegisteredTouch());
    m_sprite->registerTouch();
    m_sprite->registerTouch();
    EXPECT_EQ(input.listenerCount(), before + 1);
    // The new kind of listener takes the place of the old one; if both stayed, the count would be
    // two above the start and one tap could fire twice.
    m_sprite->registerMultiTouch();
    EXPECT_EQ(input.listenerCount(), before + 1);
    EXPECT_TRUE(m_sprite->isRegisteredTouch());
    m_rig.tap(Vec2(400, 240));
    EXPECT_EQ(m_taps, 1);  // the all-at-once listener hands its first touch to the same handlers
    m_sprite->unregisterTouch();
    EXPECT_EQ(input.listenerCount(), before);
    EXPECT_FALSE(m_sprite->isRegisteredTouch());
    m_rig.tap(Vec2(400, 240));
    EXPECT_EQ(m_taps, 1);
}

TEST_F(WSpriteTest, PicturesByNameAndEdges) {
    EXPECT_EQ(m_sprite->getShownPicture(), "btn.png");
    m_sprite->setFrame("", true);
    EXPECT_EQ(m_sprite->getimageNameNow(), "btn.png");

    m_rig.clearLog();
    // A failed load keeps the old picture on show but still records the name asked for, so the two
    // getters differ from here on.
    m_sprite->setFrame("missing.png", true);
    EXPECT_EQ(m_sprite->getShownPicture(), "btn.png");
    EXPECT_EQ(m_sprite->getimageNameNow(), "missing.png");
    EXPECT_NE(m_rig.logText().find("Error 'checkTextureCache': missing.png\n"), std::string::npos);
    // The flag picks the look-up, which shows in the log: true reports from checkTextureCache,
    // false from checkTextureFile.
    m_sprite->setFrame("missing.png", false);
    EXPECT_NE(m_rig.logText().find("Error 'checkTextureFile': missing.png\n"), std::string::npos);

    m_sprite->setFrame("panel.png", false);
    EXPECT_EQ(m_sprite->getShownPicture(), "panel.png");
    EXPECT_EQ(m_sprite->getContentSize(), engine::Size(30, 30));
    // The sprite takes the new picture's size, so its edges lie 15 points either side of (400,
    // 240).
    EXPECT_FLOAT_EQ(m_sprite->getPositionX1(), 385);
    EXPECT_FLOAT_EQ(m_sprite->getPositionX2(), 415);
    EXPECT_FLOAT_EQ(m_sprite->getPositionY1(), 225);
    EXPECT_FLOAT_EQ(m_sprite->getPositionY2(), 255);

    m_sprite->clearTexture();
    EXPECT_EQ(m_sprite->getContentSize(), engine::Size());
    EXPECT_EQ(m_sprite->getimageNameNow(), "");
    EXPECT_EQ(WSprite::create()->getContentSize(), engine::Size());
}

TEST_F(WSpriteTest, AutomaticRotationFacesTheDirectionOfTravel) {
    m_sprite->setPosition(Vec2(500, 240));
    EXPECT_FLOAT_EQ(m_sprite->getRotation(), 0);
    // Moves made before this call leave the rotation alone. After it, a move straight up gives 0
    // and a move to the right gives 90.
    m_sprite->setAutomaticRotate(true);
    m_sprite->setPosition(Vec2(500, 340));
    EXPECT_FLOAT_EQ(m_sprite->getRotation(), 0);
    m_sprite->setPosition(Vec2(600, 340));
    EXPECT_FLOAT_EQ(m_sprite->getRotation(), 90);
    EXPECT_EQ(m_sprite->getPosition(), Vec2(600, 340));
}
