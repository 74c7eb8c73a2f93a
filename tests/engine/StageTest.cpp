// The stage: frame order, scene replacement (deferred, faded, immediate) and the view mapping.
#include <gtest/gtest.h>

#include "engine/ActionInstant.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "support/Probe.h"

using namespace engine;
using enginetest::Journal;
using enginetest::Probe;
using enginetest::ProbeScene;

TEST(Stage, FrameOrder) {
    Journal journal;  // outlives the rig, whose teardown still writes to it
    TestRig rig;
    ProbeScene* next = ProbeScene::create("scene", &journal);
    Probe* node = Probe::create("node", &journal);
    next->addChild(node);
    node->scheduleUpdate();
    node->schedule(
        "timer", [&](float) { journal.push_back("timer"); }, 0);
    node->runAction(CallFunc::create([&] { journal.push_back("action"); }));
    Probe::create("pooled", &journal);  // released by the frame-end pool
    rig.stage().replaceScene(next);
    rig.stage().post([&] { journal.push_back("posted"); });
    rig.frame();
    // The probes note their entry after the base hook, which enters the children first.
    EXPECT_EQ(journal, Journal({"node enter", "scene enter", "posted", "node update", "timer", "action",
                                "node draw", "pooled destroyed"}));
}

TEST(Stage, ReplacementWaitsForTheNextFrameAndKeepsTheOldSceneUntilThen) {
    Journal journal;  // outlives the rig, whose teardown still writes to it
    TestRig rig;
    ProbeScene* first = ProbeScene::create("first", &journal);
    rig.stage().replaceSceneNow(first);
    rig.frame();
    journal.clear();

    // A handler of the old scene asks for the replacement and goes on using its scene.
    Weak<ProbeScene> weakFirst = first;
    auto handler = [&] {
        rig.stage().replaceScene(ProbeScene::create("second", &journal));
        EXPECT_EQ(rig.stage().getRunningScene(), first);
        first->setTag(1);
        journal.push_back("handler returns");
    };
    first->runAction(CallFunc::create(handler));
    rig.frame();
    EXPECT_EQ(journal, Journal({"handler returns"}));
    rig.frame();
    EXPECT_EQ(journal, Journal({"handler returns", "second enter", "first exit", "first destroyed"}));
    EXPECT_FALSE(weakFirst);
    EXPECT_EQ(rig.scene()->getName(), "second");
}

TEST(Stage, ImmediateReplacementStillDefersTheRelease) {
    Journal journal;  // outlives the rig, whose teardown still writes to it
    TestRig rig;
    rig.stage().replaceSceneNow(ProbeScene::create("table", &journal));
    rig.frame();
    journal.clear();
    rig.stage().replaceSceneNow(ProbeScene::create("hub", &journal));
    EXPECT_EQ(journal, Journal({"hub enter", "table exit"}));
    EXPECT_EQ(rig.scene()->getName(), "hub");
    rig.frame();
    EXPECT_EQ(journal.back(), "table destroyed");
}

TEST(Stage, FadeShowsTheOldSceneThenTheNewOne) {
    Journal journal;  // outlives the rig, whose teardown still writes to it
    TestRig rig;
    ProbeScene* splash = ProbeScene::create("splash", &journal);
    splash->addChild(Probe::create("splashNode", nullptr));
    rig.stage().replaceSceneNow(splash);
    rig.frame();
    ProbeScene* hub = ProbeScene::create("hub", &journal);
    hub->addChild(Probe::create("hubNode", nullptr));
    rig.stage().replaceScene(hub, 1.0, Color3(0, 0, 0));

    struct Sample {
        int frame;  // frames stepped since the replacement was asked for
        const char* shown;
        int fadeOpacity;  // -1: no fade item
    };
    static const Sample kSamples[] = {{1, "splashNode", 13}, {10, "splashNode", 128}, {20, "hubNode", 255},
                                      {30, "hubNode", 128},  {39, "hubNode", 13},     {40, "hubNode", -1}};
    int stepped = 0;
    for (const auto& s : kSamples) {
        SCOPED_TRACE(s.frame);
        rig.frames(s.frame - stepped);
        stepped = s.frame;
        ASSERT_FALSE(rig.draws().empty());
        EXPECT_EQ(rig.draws()[0].node->getName(), s.shown);
        const DrawItem& last = rig.draws()[rig.draws().size() - 1];
        if (s.fadeOpacity < 0) {
            EXPECT_NE(last.kind, "fade");
        } else {
            EXPECT_EQ(last.kind, "fade");
            EXPECT_NEAR(last.opacity, s.fadeOpacity, 1);
        }
    }
    EXPECT_EQ(rig.scene(), hub);
    EXPECT_EQ(journal, Journal({"splash enter", "hub enter", "splash exit", "splash destroyed"}));
}

TEST(Stage, ViewMapsWindowPixelsToTheDesign) {
    TestRig rig;
    Stage& stage = rig.stage();
    EXPECT_EQ(stage.getVisibleSize(), Size(800, 480));
    EXPECT_DOUBLE_EQ(stage.getFrameInterval(), 0.025);
    stage.setFrameSize(Size(1600, 960));
    EXPECT_EQ(stage.getVisibleSize(), Size(800, 480));
    EXPECT_EQ(stage.viewToDesign(Vec2(1600, 0)), Vec2(800, 480));
    EXPECT_EQ(stage.designToView(Vec2(100, 100)), Vec2(200, 760));
    // Another shape: scaled evenly to fit, centred between plain margins, both ways the same.
    stage.setFrameSize(Size(1000, 400));
    EXPECT_FLOAT_EQ(stage.getViewScaleX(), 400.0f / 480);
    EXPECT_FLOAT_EQ(stage.getViewScaleY(), stage.getViewScaleX());
    EXPECT_EQ(stage.designToView(Vec2(0, 480)), Vec2(166, 0));
    const Vec2 middle = stage.viewToDesign(Vec2(166 + 200 * 1000.0f / 600, 200));
    EXPECT_NEAR(middle.x, 400, 1e-3);
    EXPECT_NEAR(middle.y, 240, 1e-3);
    stage.setFrameSize(Size(800, 600));
    EXPECT_EQ(stage.designToView(Vec2(0, 0)), Vec2(0, 540));
    EXPECT_EQ(stage.viewToDesign(Vec2(400, 300)), Vec2(400, 240));
    const ViewFit none = fitDesign(Size(800, 480), Size(0, 0));
    EXPECT_EQ(none.scale, 1);
}
