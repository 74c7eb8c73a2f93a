// The buttons: the image button's frames, press effects (exact values at the end of their
// durations), one-click mode and press callbacks; the label button's weaker gate; the nine-slice
// sprite.
#include <gtest/gtest.h>

#include "engine/Stage.h"
#include "kit/WButtonSprite.h"
#include "kit/WScale9Sprite.h"
#include "kit/WTextButton.h"
#include "support/KitFixture.h"

using engine::Color3;
using engine::Vec2;
using engine::Vec3;

namespace {
// The counters belong to the fixture, not to a button, so a test that makes several buttons keeps
// adding to the same three numbers.
class WButtonSpriteTest : public kittest::KitTest {
protected:
    // A 100 x 60 button centred on (400, 240), counting taps and presses.
    WButtonSprite* makeButton(const std::string& pressed = "btn_pressed.png") {
        // An empty name for the pressed picture gives a button that shows its normal picture all
        // the time.
        WButtonSprite* button = WButtonSprite::create("btn.png", pressed);
        // With the anchor in the middle the button covers x 350 to 450 and y 210 to 270, and it
        // stays centred on (400, 240) while an effect scales it, so touches there keep hitting it.
        button->setAnchorPoint(Vec2(0.5f, 0.5f));
        button->setPosition(Vec2(400, 240));
        button->setOnTouchFunc([this] { ++m_taps; });
        button->funcPressDown = [this] { ++m_downs; };
        button->funcPressUp = [this] { ++m_ups; };
        scene()->addChild(button);
        return button;
    }

    int m_taps = 0;
    int m_downs = 0;
    int m_ups = 0;
};

// What an effect shows: scale, y, colour and 3D rotation.
struct Look {
    float scale;
    float y;
    Color3 color;
    Vec3 rotation;
};

// One expected scale is held against both axes, so an effect that stretched the button in one
// direction would fail.
void expectLook(const WButtonSprite& button, const Look& look) {
    EXPECT_FLOAT_EQ(button.getScaleX(), look.scale);
    EXPECT_FLOAT_EQ(button.getScaleY(), look.scale);
    EXPECT_FLOAT_EQ(button.getPositionY(), look.y);
    EXPECT_EQ(button.getColor(), look.color);
    EXPECT_EQ(button.getRotation3D(), look.rotation);
}

const Color3 kWhite(255, 255, 255);
const Color3 kGrey(166, 166, 166);
const Vec3 kFlat(0, 0, 0);
}  // namespace

TEST_F(WButtonSpriteTest, EffectKindsAtTheEndOfTheirDurations) {
    struct Case {
        int kind;
        float value;
        Look pressed;   // 0.1 s after the press
        // Eleven frames make 0.275 s, so a frame lasts 0.025 s and four frames make 0.1 s.
        int endFrames;  // 0.1 s, or 0.275 s for the four-step sequences
        Look released;
    };
    // A value of 1 selects the kind's own strength, not a factor of one: kind 2 shrinks to 0.95
    // with 1 but to 0.9 with 0.9. For kind 5 the value is a share of the height of 60: 0.5 lifts
    // the button by 30, from 240 to 270, while 1 lifts it by 6. Kinds 0 and 9 show no change.
    const Case kCases[] = {
        {0, 1, {1, 240, kWhite, kFlat}, 4, {1, 240, kWhite, kFlat}},
        {1, 1, {1.05f, 240, kWhite, kFlat}, 4, {1, 240, kWhite, kFlat}},
        {2, 1, {0.95f, 240, kWhite, kFlat}, 4, {1, 240, kWhite, kFlat}},
        {2, 0.9f, {0.9f, 240, kWhite, kFlat}, 4, {1, 240, kWhite, kFlat}},
        {3, 1, {1.05f, 240, kWhite, kFlat}, 11, {1, 240, kWhite, kFlat}},
        {4, 1, {0.95f, 240, kWhite, kFlat}, 11, {1, 240, kWhite, kFlat}},
        {5, 1, {1, 246, kWhite, kFlat}, 4, {1, 240, kWhite, kFlat}},
        {5, 0.5f, {1, 270, kWhite, kFlat}, 4, {1, 240, kWhite, kFlat}},
        {6, 1, {1, 234, kWhite, kFlat}, 4, {1, 240, kWhite, kFlat}},
        {7, 1, {1, 240, kGrey, kFlat}, 4, {1, 240, kWhite, kFlat}},
        {8, 1, {1, 240, kWhite, Vec3(0, 180, 0)}, 4, {1, 240, kWhite, kFlat}},
        {9, 1, {1, 240, kWhite, kFlat}, 4, {1, 240, kWhite, kFlat}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " value " << c.value);
        // Each row gets a new button and removes it at the end; otherwise the buttons would pile
        // up on the same spot and compete for the touch.
        WButtonSprite* button = makeButton();
        button->setEffect(c.kind, c.value);
        m_rig.touchDown(Vec2(400, 240));
        m_rig.frames(4);
        expectLook(*button, c.pressed);
        m_rig.touchUp(Vec2(400, 240));
        m_rig.frames(c.endFrames);
        expectLook(*button, c.released);
        button->removeFromParent();
    }
}

TEST_F(WButtonSpriteTest, BounceSequencesPassTheirSteps) {
    struct Case {
        int kind;
        float firstStep;  // after 0.1 s of the end sequence
    };
    // The end sequence first overshoots to the other side of the base scale. Kind 3, which grows
    // when pressed, drops to 0.8075, and kind 4, which shrinks, rises to 1.2075.
    const Case kCases[] = {{3, 0.85f * 0.95f}, {4, 1.15f * 1.05f}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.kind);
        WButtonSprite* button = makeButton();
        button->setEffect(c.kind, 1);
        m_rig.touchDown(Vec2(400, 240));
        // No frame runs between press and release, so the frames counted below belong to the end
        // sequence alone.
        m_rig.touchUp(Vec2(400, 240));
        m_rig.frames(4);
        EXPECT_FLOAT_EQ(button->getScale(), c.firstStep);
        m_rig.frames(7);  // 0.275 s: past the 0.27 s of the four steps
        EXPECT_FLOAT_EQ(button->getScale(), 1);
        // Tells a finished sequence from one that merely passes through scale 1 at this moment.
        EXPECT_EQ(button->getNumberOfRunningActions(), 0u);
        button->removeFromParent();
    }
}

TEST_F(WButtonSpriteTest, BaseScaleAndAQuickRelease) {
    WButtonSprite* button = makeButton();
    button->setEffect(2, 1);
    // The scale is set after the effect and still becomes its base: pressed, the button shows 0.8
    // * 0.95 = 0.76.
    button->setScale(0.8f);
    m_rig.touchDown(Vec2(400, 240));
    m_rig.frames(4);
    EXPECT_FLOAT_EQ(button->getScale(), 0.8f * 0.95f);
    // The base must not follow the pressed scale, or the release would return to 0.76 and every
    // tap would shrink the button further.
    EXPECT_FLOAT_EQ(button->getBaseScale(), 0.8f);
    m_rig.touchUp(Vec2(400, 240));
    m_rig.frames(4);
    EXPECT_FLOAT_EQ(button->getScale(), 0.8f);

    // Released within 0.1 s: the end effect stops the press effect and returns to the base.
    m_rig.touchDown(Vec2(400, 240));
    // Two of the four frames have run, so the press effect is still under way when the finger
    // lifts.
    m_rig.frames(2);
    EXPECT_LT(button->getScale(), 0.8f);
    m_rig.touchUp(Vec2(400, 240));
    m_rig.frames(4);
    EXPECT_FLOAT_EQ(button->getScale(), 0.8f);
    EXPECT_EQ(button->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(m_taps, 2);
}

TEST_F(WButtonSpriteTest, FramesFollowTheTouchAndSlidingOffFiresNothing) {
    WButtonSprite* button = makeButton();
    button->setEffect(2, 1);
    m_rig.touchDown(Vec2(400, 240));
    EXPECT_EQ(button->getShownPicture(), "btn_pressed.png");
    EXPECT_EQ(m_downs, 1);
    // x 600 is 150 points past the right edge. The release out there still calls funcPressUp and
    // restores picture and scale, but it does not count as a tap.
    m_rig.touchMove(Vec2(600, 240));
    m_rig.frames(4);
    m_rig.touchUp(Vec2(600, 240));
    m_rig.frames(4);
    EXPECT_EQ(button->getShownPicture(), "btn.png");
    EXPECT_FLOAT_EQ(button->getScale(), 1);
    EXPECT_EQ(m_taps, 0);
    EXPECT_EQ(m_ups, 1);

    // A touch that begins beside the button presses nothing.
    m_rig.tap(Vec2(600, 240));
    EXPECT_EQ(m_downs, 1);

    button->removeFromParent();
    WButtonSprite* single = makeButton("");
    m_rig.touchDown(Vec2(400, 240));
    EXPECT_EQ(single->getShownPicture(), "btn.png");
    m_rig.touchUp(Vec2(400, 240));
    EXPECT_EQ(m_taps, 1);
}

TEST_F(WButtonSpriteTest, OneClickFiresAtTheStartOnly) {
    WButtonSprite* button = makeButton();
    button->setEffect(2, 1);
    // The order matters: switching to one click resets the effect kind from 2 to 0, which is why
    // the scale stays at 1 below.
    button->enableOneClick(true);
    EXPECT_EQ(button->getEffectKind(), 0);
    m_rig.touchDown(Vec2(400, 240));
    // The tap counts on touch down, and the release must not add another. The two press callbacks
    // still run once each.
    EXPECT_EQ(m_taps, 1);
    EXPECT_EQ(button->getShownPicture(), "btn.png");
    m_rig.frames(4);
    EXPECT_FLOAT_EQ(button->getScale(), 1);
    m_rig.touchUp(Vec2(400, 240));
    EXPECT_EQ(m_taps, 1);
    EXPECT_EQ(m_downs, 1);
    EXPECT_EQ(m_ups, 1);
}

TEST_F(WButtonSpriteTest, GateAndTwentyPointRuleAsForSprites) {
    WButtonSprite* button = makeButton();
    // An opacity of 253 already closes the button to touches: not even funcPressDown is called.
    button->setOpacity(253);
    m_rig.tap(Vec2(400, 240));
    EXPECT_EQ(m_taps, 0);
    EXPECT_EQ(m_downs, 0);
    button->setOpacity(255);
    EXPECT_TRUE(m_rig.tap(m_rig.findByPicture("btn.png")));
    EXPECT_EQ(m_taps, 1);
    // Without swallowing, the distance between down and up decides. From 380 to 401 is 21 points
    // and gives no tap; from 380 to 400 is 20 and does. All these points lie on the button, so
    // leaving it plays no part.
    button->enableSwallow(false);
    m_rig.touchDown(Vec2(380, 240));
    m_rig.touchUp(Vec2(401, 240));
    EXPECT_EQ(m_taps, 1);
    m_rig.touchDown(Vec2(380, 240));
    m_rig.touchUp(Vec2(400, 240));
    EXPECT_EQ(m_taps, 2);
}

TEST_F(WButtonSpriteTest, ToggleModeFlipsTheFrames) {
    WButtonSprite* button = makeButton();
    // With the change of frame on press switched off, a completed tap flips the picture and it
    // stays flipped until the next one. reverseFrame does the same flip without a touch.
    button->enableChangeFrame(false);
    EXPECT_TRUE(button->isFrameFirst());
    m_rig.tap(Vec2(400, 240));
    EXPECT_EQ(button->getShownPicture(), "btn_pressed.png");
    EXPECT_FALSE(button->isFrameFirst());
    m_rig.tap(Vec2(400, 240));
    EXPECT_EQ(button->getShownPicture(), "btn.png");
    button->reverseFrame();
    EXPECT_EQ(button->getShownPicture(), "btn_pressed.png");
}

TEST_F(WButtonSpriteTest, LabelButtonInAnInvisibleParentTakesTouches) {
    engine::Node* parent = engine::Node::create();
    scene()->addChild(parent);
    WTextButton* link = WTextButton::createWithBMFont("font.fnt", "Forgot password");
    ASSERT_NE(link, nullptr);
    link->setPosition(Vec2(300, 100));
    link->setOnTouchFunc([this] { ++m_taps; });
    parent->addChild(link);
    parent->setVisible(false);
    // Taken from the label's own size and converted to world coordinates, so the point stays right
    // whatever the anchor, the position or the text's width.
    const Vec2 centre =
        link->convertToWorldSpace(Vec2(link->getContentSize().width / 2, link->getContentSize().height / 2));
    m_rig.tap(centre);
    EXPECT_EQ(m_taps, 1);
    // The label's own visibility does count, unlike its parent's. It is restored before touch is
    // disabled, so each of the two conditions is tested alone.
    link->setVisible(false);
    m_rig.tap(centre);
    EXPECT_EQ(m_taps, 1);
    link->setVisible(true);
    link->enableTouch(false);
    m_rig.tap(centre);
    EXPECT_EQ(m_taps, 1);

    link->enableTouch(true);
    link->setEffect(1, 1);
    m_rig.touchDown(centre);
    m_rig.frames(4);
    // The same kind and value give 1.1 here, where the image button grows to 1.05.
    EXPECT_FLOAT_EQ(link->getScale(), 1.1f);
    m_rig.touchUp(centre);
    m_rig.frames(4);
    EXPECT_FLOAT_EQ(link->getScale(), 1);
    EXPECT_EQ(m_taps, 2);
}

TEST_F(WButtonSpriteTest, LabelButtonCreationForms) {
    // A font that cannot be loaded yields null instead of an empty button, so callers have to
    // check the result.
    EXPECT_EQ(WTextButton::createWithBMFont("no-such-font.fnt", "x"), nullptr);
    EXPECT_EQ(WTextButton::createWithTTF("x", "no-such-font.ttf", 12), nullptr);
    WTextButton* system = WTextButton::create("Rules", "Arial", 20);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getFontKind(), engine::Label::FontKind::System);
    WTextButton* digits = WTextButton::createWithCharMap("digits.png", 12, 20, '0');
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(digits->getFontKind(), engine::Label::FontKind::CharMap);
    m_rig.clearLog();
    EXPECT_EQ(WTextButton::createWithCharMap("digits.plist"), nullptr);
    EXPECT_NE(m_rig.logText().find("digits.plist"), std::string::npos);
    // Three of the five creations failed and must leave no listener behind. The two that succeeded
    // listen from creation on, without having been added to the scene.
    EXPECT_EQ(m_rig.stage().input().listenerCount(), 2u);  // one each for the two buttons made
}

TEST_F(WButtonSpriteTest, NineSliceSpriteFromAFrameName) {
    WScale9Sprite* panel = WScale9Sprite::create("panel.png");
    EXPECT_FALSE(panel->isEmpty());
    EXPECT_EQ(panel->getContentSize(), engine::Size(30, 30));
    m_rig.clearLog();
    // A missing picture still yields a sprite, empty and with a log entry, in contrast to the
    // label button's null.
    EXPECT_TRUE(WScale9Sprite::create("missing.png")->isEmpty());
    EXPECT_NE(m_rig.logText().find("Error 'checkTextureCache': missing.png"), std::string::npos);
    EXPECT_TRUE(WScale9Sprite::create()->isEmpty());
}
