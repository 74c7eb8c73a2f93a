// The smaller widgets: colour layer, nine-slice picture, clipping rectangle, progress timer,
// slider, rich text, particle system, motion streak, render texture and shader uniforms.
#include <gtest/gtest.h>

#include "engine/ActionInterval.h"
#include "engine/ClippingRect.h"
#include "engine/Files.h"
#include "engine/LayerColor.h"
#include "engine/MotionStreak.h"
#include "engine/ParticleSystem.h"
#include "engine/ProgressTimer.h"
#include "engine/RenderTexture.h"
#include "engine/RichText.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/Slider.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "support/Pictures.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {
// Drives the smaller widgets through a test rig and checks their sizes, their draw items and how
// they react to touches and time. The fixture writes a manifest that gives each picture a size and
// points Files at its folder. A test builds its widgets, adds them to the rig's scene where
// drawing, touch or time matter, steps frames or sends touches, and then reads the widget or the
// draw list. Draw items are read after a frame has been stepped, since that is what fills the
// list.
class WidgetsTest : public ::testing::Test {
protected:
    WidgetsTest() {
        // No picture files are written, so the sizes expected below, such as 60 x 60 for the ring,
        // come from these rows alone.
        testsupport::writeText(m_folder.path() + "pictures.manifest",
                               "ring.png 60 60\npanel.png 30 30\ntrack.png 200 20\nbar.png 200 20\n"
                               "thumb.png 20 20\nicon.png 24 24\n");
        Files::instance().setSearchPaths({m_folder.path()});
    }
    // Declared before the rig, so it is destroyed after it and the folder is still there while the
    // rig is torn down.
    testsupport::TempFolder m_folder;
    TestRig m_rig;
};

// A node that claims every touch and counts them.
Node* touchCounter(int* count) {
    Node* node = Node::create();
    node->setContentSize(Size(800, 480));
    auto* listener = TouchListener::create();
    // The pointer is copied into the handler, so the counted integer must live for as long as
    // touches may arrive. The handler looks at no position, which leaves it to the clipping to
    // hold a touch back.
    listener->onTouchBegan = [count](Touch*, Event*) {
        ++*count;
        return true;
    };
    Stage::instance().input().addListener(listener, node);
    return node;
}
}  // namespace

TEST_F(WidgetsTest, ColourLayerAndNineSlicePicture) {
    LayerColor* layer = LayerColor::create(Color4(10, 20, 30, 128));
    // Without a size the layer covers the visible size of the stage, 800 x 480.
    EXPECT_EQ(layer->getContentSize(), Size(800, 480));
    EXPECT_EQ(layer->getColor4(), Color4(10, 20, 30, 128));
    EXPECT_EQ(LayerColor::create(Color4(), 50, 60)->getContentSize(), Size(50, 60));

    Scale9Sprite* panel = Scale9Sprite::create("panel.png");
    EXPECT_FALSE(panel->isEmpty());
    EXPECT_EQ(panel->getContentSize(), Size(30, 30));
    panel->setInsetLeft(15);
    // Stretching changes the content size only: the original size stays 30 x 30 and the left inset
    // stays 15, not scaled along.
    panel->setPreferredSize(Size(250, 211));
    EXPECT_EQ(panel->getContentSize(), Size(250, 211));
    EXPECT_EQ(panel->getOriginalSize(), Size(30, 30));
    EXPECT_FLOAT_EQ(panel->getInsetLeft(), 15);
    // A missing picture gives an empty widget of size zero instead of null, so callers test
    // isEmpty().
    Scale9Sprite* missing = Scale9Sprite::create("none.png");
    EXPECT_TRUE(missing->isEmpty());
    EXPECT_EQ(missing->getContentSize(), Size());
}

TEST_F(WidgetsTest, ClippingRectangleKeepsOutsideTouchesFromItsChildren) {
    int touches = 0;
    ClippingRect* clip = ClippingRect::create(Rect(0, 0, 100, 100));
    clip->setPosition(Vec2(50, 50));
    clip->addChild(touchCounter(&touches));
    m_rig.scene()->addChild(clip);
    struct Case {
        Vec2 at;
        int reached;
    };
    // The clip spans (50, 50) to (150, 150), edges included: the corner (150, 150) still reaches
    // the child, and one point further right, at 151, does not.
    const Case cases[] = {{{100, 100}, 1}, {{150, 150}, 1}, {{151, 100}, 0}, {{40, 60}, 0}, {{500, 400}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        // Reset for each case, so the count belongs to one tap.
        touches = 0;
        m_rig.tap(c.at);
        EXPECT_EQ(touches, c.reached);
    }
    // With clipping off, the point (500, 400), held back in the table above, reaches the child.
    clip->setClippingEnabled(false);
    touches = 0;
    m_rig.tap(Vec2(500, 400));
    EXPECT_EQ(touches, 1);

    clip->setClippingEnabled(true);
    // Clipping must be on again before this frame, as the list then brackets the children: "clip"
    // is its first item and "unclip" its last. The rectangle is in scene coordinates, with the
    // clip's position added.
    m_rig.frame();
    ASSERT_EQ(m_rig.draws().count("clip"), 1u);
    EXPECT_EQ(m_rig.draws()[0].rect, Rect(50, 50, 100, 100));
    EXPECT_EQ(m_rig.draws()[m_rig.draws().size() - 1].kind, "unclip");
}

TEST_F(WidgetsTest, NestedClipsCarryTheirCommonRectangle) {
    ClippingRect* outer = ClippingRect::create(Rect(0, 0, 100, 100));
    outer->setPosition(Vec2(100, 100));
    ScrollView* inner = ScrollView::create(Size(100, 100));
    // The inner view lies at (160, 80) to (260, 180) in the scene and the outer clip at (100, 100)
    // to (200, 200). They share x from 160 to 200 and y from 100 to 180, hence Rect(160, 100, 40,
    // 80).
    inner->setPosition(Vec2(60, -20));
    outer->addChild(inner);
    ClippingRect* away = ClippingRect::create(Rect(0, 0, 10, 10));
    // In the scene this is (300, 100), wholly to the right of the outer clip, so the two share no
    // area.
    away->setPosition(Vec2(200, 0));
    away->addChild(Sprite::create("icon.png"));
    outer->addChild(away);
    m_rig.scene()->addChild(outer);
    m_rig.frame();
    std::vector<Rect> clips;
    for (const DrawItem& item : m_rig.draws()) {
        if (item.kind == "clip")
            clips.push_back(item.rect);
    }
    // The scroll view's clip keeps to the outer one; the one beside it draws nothing at all.
    EXPECT_EQ(clips, (std::vector<Rect>{Rect(100, 100, 100, 100), Rect(160, 100, 40, 80)}));
    // The icon inside the far clip is the only sprite here, so a count of 0 shows that its whole
    // branch was left out.
    EXPECT_EQ(m_rig.draws().count("sprite"), 0u);
    // One "unclip" for each of the two clips, so the pairs stay balanced.
    EXPECT_EQ(m_rig.draws().count("unclip"), 2u);
}

TEST_F(WidgetsTest, RadialProgressTimerRunsFrom100To0OverItsDuration) {
    ProgressTimer* ring = ProgressTimer::create(Sprite::create("ring.png"));
    ring->setType(ProgressTimer::Type::Radial);
    ring->setReverseDirection(true);
    EXPECT_EQ(ring->getContentSize(), Size(60, 60));
    EXPECT_FLOAT_EQ(ring->getPercentage(), 0);
    m_rig.scene()->addChild(ring);
    // From 100 to 0 in 2 s is 50 a second, so 50 is left after the first second.
    ring->runAction(ProgressFromTo::create(2.0, 100, 0));
    m_rig.advance(1.0);
    EXPECT_NEAR(ring->getPercentage(), 50, 0.01);
    EXPECT_NE(m_rig.draws().find(ring), nullptr);
    m_rig.advance(1.0);
    EXPECT_FLOAT_EQ(ring->getPercentage(), 0);
    EXPECT_EQ(m_rig.draws().find(ring), nullptr);  // nothing left to show
    // Values above 100 are cut to 100.
    ring->setPercentage(140);
    EXPECT_FLOAT_EQ(ring->getPercentage(), 100);
}

TEST_F(WidgetsTest, SliderFollowsTouchesAndReportsEveryValueSet) {
    Slider* slider =
        Slider::create(Sprite::create("track.png"), Sprite::create("bar.png"), Sprite::create("thumb.png"));
    // The track is 200 wide, so one point of it is worth 0.5.
    slider->setMaximumValue(100);
    std::vector<float> reported;
    slider->setValueChangedCallback([&](Slider*, float v) { reported.push_back(v); });
    // With the anchor at the lower left corner the track starts at x = 100. The touch at x = 150
    // is then 50 points along it: 50 / 200 x 100 = 25.
    slider->setAnchorPoint(Vec2());
    slider->setPosition(Vec2(100, 100));
    m_rig.scene()->addChild(slider);
    EXPECT_EQ(slider->getContentSize(), Size(200, 20));

    m_rig.touchDown(Vec2(150, 110));
    EXPECT_TRUE(slider->isSelected());
    m_rig.touchMove(Vec2(400, 110));  // beyond the end: the largest value
    m_rig.touchUp(Vec2(400, 110));
    EXPECT_FALSE(slider->isSelected());
    // One report each for the press, the move and the release; the release reports 100 again
    // although the value has not changed.
    EXPECT_EQ(reported, (std::vector<float>{25, 100, 100}));
    // Setting the same value twice reports twice, which takes the count from 3 to 5.
    slider->setValue(50);
    slider->setValue(50);
    EXPECT_EQ(reported.size(), 5u);
    // Half of the range puts the thumb at half of the 200 wide track, and the progress picture is
    // cut to the same 100.
    EXPECT_FLOAT_EQ(slider->getThumbSprite()->getPositionX(), 100);
    EXPECT_FLOAT_EQ(slider->getProgressSprite()->getContentSize().width, 100);
    // A disabled slider ignores the tap, so the count stays at 5.
    slider->setEnabled(false);
    m_rig.tap(Vec2(150, 110));
    EXPECT_EQ(reported.size(), 5u);
}

TEST_F(WidgetsTest, RichTextLaysOutRowsAndWraps) {
    RichText* text = RichText::create();
    // System font of size 10: 6 points a character, rows 12 high.
    text->pushBackElement(RichElementText::create(1, Color3(255, 0, 0), 255, "[VIP1] ", "Arial", 10));
    text->pushBackElement(RichElementText::create(2, Color3(), 255, "hello world", "Arial", 10));
    text->pushBackElement(RichElementImage::create(3, Color3(), 255, "icon.png"));
    text->pushBackElement(RichElementNewLine::create(4, Color3(), 255));
    text->pushBackElement(RichElementText::create(5, Color3(), 255, "end", "Arial", 10));
    text->formatText();
    ASSERT_EQ(text->getRowCount(), 2u);
    EXPECT_EQ(text->getRow(0).size(), 3u);
    // The first row is 7 x 6 = 42, 11 x 6 = 66 and the icon's 24 wide, and as high as the icon,
    // 24, not the text's 12. The second row adds 12.
    EXPECT_EQ(text->getContentSize(), Size(42 + 66 + 24, 24 + 12));
    // Rows run from the top down while y counts from the bottom, so the last row sits at y = 0 and
    // the first one above it at y = 12.
    EXPECT_EQ(text->getRow(1)[0]->getPosition(), Vec2(0, 0));
    EXPECT_EQ(text->getRow(0)[2]->getPosition(), Vec2(108, 12));

    // Not adapting: wraps at the width it was given; words move whole where they can.
    text->setAdaptsToContent(false);
    // "[VIP1] hello " takes 42 + 36 = 78 of the 90; "world" would bring it to 108, so it moves to
    // the next row, where the icon still fits beside it: 30 + 24 = 54.
    text->setContentSize(Size(90, 20));
    text->formatText();
    ASSERT_EQ(text->getRowCount(), 3u);  // "[VIP1] " "hello " | "world" icon | "end"
    EXPECT_EQ(text->getRow(1).size(), 2u);
    // "hello world" is now two pieces, which makes five. The children of the first layout were
    // replaced, not added to.
    EXPECT_EQ(text->getChildrenCount(), 5u);
    // The given size stays, although the three rows together are 12 + 24 + 12 = 48 high.
    EXPECT_EQ(text->getContentSize(), Size(90, 20));
}

TEST_F(WidgetsTest, OneShotParticleSystemRemovesItself) {
    ParticleSystem* burst = ParticleSystem::createWithTotalParticles(30);
    burst->setPicture("icon.png");
    burst->setDuration(0.1f);
    burst->setLife(0.5f);
    // Lives spread from 0 to 1 s around 0.5, so the system must outlast its emission by up to a
    // second.
    burst->setLifeVar(0.5f);
    burst->setGravity(Vec2(0, -200));
    burst->setSpeed(140);
    // 300 a second for 0.1 s is just the 30 particles of the total.
    burst->setEmissionRate(300);
    burst->setAutoRemoveOnFinish(true);
    m_rig.scene()->addChild(burst);
    m_rig.frame();
    EXPECT_TRUE(burst->isActive());
    EXPECT_GT(burst->getParticleCount(), 0);
    // The system removes itself below; this reference keeps it alive so that it can still be asked
    // afterwards.
    RefPtr<ParticleSystem> keep(burst);
    m_rig.advance(0.1);
    EXPECT_FALSE(burst->isActive());
    EXPECT_EQ(burst->getEmittedCount(), 30);
    m_rig.advance(0.9);  // the longest life (1 s) of the last particles is not over yet
    EXPECT_EQ(burst->getParent(), m_rig.scene());
    // The clock now stands at 0.025 + 0.1 + 0.9 + 0.2 = 1.225 s, past the 1.1 s at which the last
    // particle can die.
    m_rig.advance(0.2);
    EXPECT_EQ(burst->getParent(), nullptr);
    EXPECT_EQ(burst->getGravity(), Vec2(0, -200));
}

TEST_F(WidgetsTest, StreakRenderTextureAndShaderUniforms) {
    MotionStreak* streak = MotionStreak::create(0.5f, 10, 4, Color3(255, 255, 0), "icon.png");
    m_rig.scene()->addChild(streak);
    streak->setPosition(Vec2(0, 0));
    streak->setPosition(Vec2(5, 0));  // too short a step
    streak->setPosition(Vec2(20, 0));
    // The points at x = 0 and x = 20 are kept; the one at 5 lay too near the first.
    EXPECT_EQ(streak->getPointCount(), 2u);
    m_rig.advance(0.5);
    EXPECT_EQ(streak->getPointCount(), 0u);

    RenderTexture* target = RenderTexture::create(800, 480);
    Sprite* sprite = Sprite::create("icon.png");
    target->begin();
    // Capturing belongs between begin() and end(). The sprite need not be in the scene for it.
    target->capture(sprite);
    target->end();
    ASSERT_EQ(target->getCapture().size(), 1u);
    EXPECT_EQ(target->getCapture()[0].picture(), "icon.png");

    // Neither shader file is in the fixture's folder; the program still records the uniforms set
    // on it.
    ShaderProgram* program = ShaderProgram::create("blur.vsh", "blur.fsh");
    sprite->setShaderProgram(program);
    program->setUniformVec2("resolution", Vec2(24, 24));
    program->setUniformFloat("sampleNum", 7);
    // A second set replaces the value and is counted as well: 8 remains, with two sets.
    program->setUniformFloat("sampleNum", 8);
    ASSERT_NE(program->getUniform("sampleNum"), nullptr);
    EXPECT_FLOAT_EQ(program->getUniform("sampleNum")->values[0], 8);
    EXPECT_EQ(program->getUniform("sampleNum")->sets, 2u);
    EXPECT_EQ(program->getUniform("resolution")->kind, ShaderProgram::Uniform::Kind::Vec2);
    // A uniform that was not set gives null, so callers must check before they read its values.
    EXPECT_EQ(program->getUniform("blurRadius"), nullptr);
    EXPECT_EQ(sprite->getShaderProgram(), program);
}
