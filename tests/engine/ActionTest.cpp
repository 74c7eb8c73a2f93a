// Actions: first step in the next frame, exact end values, compositions, tags, stopping, easing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/ActionCompose.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Scene.h"
#include "engine/TestRig.h"

using namespace engine;

namespace {
// A node that is both a progress bar and an animated picture, to watch those actions.
class Gauge : public Node, public ProgressTarget, public FrameTarget {
public:
    void setPercentage(float p) override { percent = p; }
    float getPercentage() const override { return percent; }
    // Appends each shown name to `shown`, so a test can compare the whole sequence of pictures in
    // order; `frame` keeps just the latest one.
    void showFrame(const std::string& name) override {
        frame = name;
        shown += name + " ";
    }
    std::string shownFrame() const override { return frame; }
    float percent = 0;
    std::string frame = "idle";
    std::string shown;
};

// A rig with one Gauge in its scene. The rig is declared first because the constructor needs its
// scene, and `node` is a plain pointer that is good only while the Gauge stays in the scene. The
// expected values below count on the start values: position (10, 20) makes a move by (0.1, -0.2)
// end at 10.1 and 19.8, and opacity 0 leaves the fades a distance to cover.
struct Fixture {
    TestRig rig;
    Gauge* node = nullptr;
    Fixture() {
        node = makeNode<Gauge>();
        node->setPosition(10, 20);
        node->setOpacity(0);
        rig.scene()->addChild(node);
    }
};
}  // namespace

// Runs each action for 1.0 s on a node of its own. A frame is 0.025 s, so the end falls on frame
// 40: the end check must still fail after frame 39 and hold after frame 40.
TEST(Action, EveryActionReachesItsExactEndValueAtItsDuration) {
    struct Case {
        const char* name;
        std::function<Action*(Gauge&)> make;  // may set the node up first
        // Compares with ==, since values such as 0.3f and 0.7f would expose an end reached by
        // adding up steps instead of being set at the end. The "repeat" case alone allows a
        // tolerance, because four additions of 0.1f to 10 gather rounding.
        std::function<bool(const Gauge&)> atEnd;
    };
    const Case kCases[] = {
        {"move to", [](Gauge&) { return MoveTo::create(1.0, Vec2(0.3f, 0.7f)); },
         [](const Gauge& n) { return n.getPosition() == Vec2(0.3f, 0.7f); }},
        {"move by", [](Gauge&) { return MoveBy::create(1.0, Vec2(0.1f, -0.2f)); },
         [](const Gauge& n) { return n.getPosition() == Vec2(10 + 0.1f, 20 - 0.2f); }},
        {"jump to", [](Gauge&) { return JumpTo::create(1.0, Vec2(50, 20), 30, 3); },
         [](const Gauge& n) { return n.getPosition() == Vec2(50, 20); }},
        {"jump by", [](Gauge&) { return JumpBy::create(1.0, Vec2(5, 5), 30, 2); },
         [](const Gauge& n) { return n.getPosition() == Vec2(15, 25); }},
        {"scale to x/y", [](Gauge&) { return ScaleTo::create(1.0, 0.15f, 0.35f); },
         [](const Gauge& n) { return n.getScaleX() == 0.15f && n.getScaleY() == 0.35f; }},
        {"scale by", [](Gauge&) { return ScaleBy::create(1.0, 0.7f); },
         [](const Gauge& n) { return n.getScaleX() == 0.7f && n.getScaleY() == 0.7f; }},
        {"rotate to", [](Gauge&) { return RotateTo::create(1.0, 210.0f); },
         [](const Gauge& n) { return n.getRotation() == 210.0f; }},
        {"rotate by", [](Gauge&) { return RotateBy::create(1.0, 45.0f); },
         [](const Gauge& n) { return n.getRotation() == 45.0f; }},
        {"rotate to about the vertical axis", [](Gauge&) { return RotateTo::create(1.0, Vec3(0, 180, 0)); },
         [](const Gauge& n) { return n.getRotation3D() == Vec3(0, 180, 0); }},
        {"spin by a full turn", [](Gauge&) { return RotateBy::create(1.0, Vec3(0, 360, 0)); },
         [](const Gauge& n) { return n.getRotation3D() == Vec3(0, 360, 0); }},
        {"fade in", [](Gauge&) { return FadeIn::create(1.0); },
         [](const Gauge& n) { return n.getOpacity() == 255; }},
        {"fade to 254", [](Gauge&) { return FadeTo::create(1.0, 254); },
         [](const Gauge& n) { return n.getOpacity() == 254; }},
        {"tint to", [](Gauge&) { return TintTo::create(1.0, Color3(1, 2, 3)); },
         [](const Gauge& n) { return n.getColor() == Color3(1, 2, 3); }},
        {"blink ends as it began",
         [](Gauge& n) {
             // Hidden first, so a blink that simply left the node visible at its end would fail.
             // The check after frame 39 also needs the node to be visible at that moment.
             n.setVisible(false);
             return Blink::create(1.0, 3);
         },
         [](const Gauge& n) { return !n.isVisible(); }},
        {"progress to", [](Gauge&) { return ProgressTo::create(1.0, 33.3f); },
         [](const Gauge& n) { return n.percent == 33.3f; }},
        {"progress from to", [](Gauge&) { return ProgressFromTo::create(1.0, 100, 0.1f); },
         [](const Gauge& n) { return n.percent == 0.1f; }},
        {"eased move overshooting",
         [](Gauge&) { return Ease::create(MoveTo::create(1.0, Vec2(0.3f, 0.1f)), Easing::BackOut); },
         [](const Gauge& n) { return n.getPosition() == Vec2(0.3f, 0.1f); }},
        {"sequence of moves",
         [](Gauge&) {
             // The parts last 0.3 + 0.2 + 0.5 = 1.0 s, or 12, 8 and 20 frames. The closing MoveTo
             // is absolute, so the earlier shift by (1, 0) does not show in the end position.
             return Sequence::create({MoveBy::create(0.3, Vec2(1, 0)), DelayTime::create(0.2),
                                      MoveTo::create(0.5, Vec2(0.7f, 0.9f))});
         },
         [](const Gauge& n) { return n.getPosition() == Vec2(0.7f, 0.9f); }},
        {"spawn",
         [](Gauge&) {
             // A spawn lasts as long as its longest part. The scale is done after 0.4 s (frame
             // 16), and the fade holds the end back until frame 40.
             return Spawn::create({FadeTo::create(1.0, 200), ScaleTo::create(0.4, 3)});
         },
         [](const Gauge& n) { return n.getOpacity() == 200 && n.getScale() == 3; }},
        {"repeat", [](Gauge&) { return Repeat::create(MoveBy::create(0.25, Vec2(0.1f, 0)), 4); },
         [](const Gauge& n) { return std::fabs(n.getPositionX() - 10.4f) < 1e-4; }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, so no position, opacity or running action carries over to
        // the next.
        Fixture f;
        f.node->runAction(c.make(*f.node));
        f.rig.frames(39);
        EXPECT_FALSE(c.atEnd(*f.node));
        f.rig.frame();
        EXPECT_TRUE(c.atEnd(*f.node));
        // A finished action leaves the node in the same frame that sets its end value, not one
        // frame later.
        EXPECT_EQ(f.node->getNumberOfRunningActions(), 0u);
    }
}

TEST(Action, FirstStepComesInTheNextFrame) {
    Fixture f;
    f.node->runAction(MoveTo::create(0.1, Vec2(50, 20)));
    // runAction only registers the action; nothing moves until a frame steps it.
    EXPECT_EQ(f.node->getPosition(), Vec2(10, 20));
    f.rig.frame();
    // The move takes four frames for 40 units, so the first frame adds 10 to the starting 10.
    EXPECT_FLOAT_EQ(f.node->getPositionX(), 20);  // a quarter of the way
    // Started from inside a frame (a timer), it also waits for the frame after.
    f.node->scheduleOnce(
        "later", [&](float) { f.node->runAction(Hide::create()); }, 0.025);
    // The timer fires in this frame and starts Hide, which must wait although it takes no time
    // itself; the node disappears in the next frame.
    f.rig.frame();
    EXPECT_TRUE(f.node->isVisible());
    f.rig.frame();
    EXPECT_FALSE(f.node->isVisible());
}

TEST(Action, CompositionsFireTheirPartsOnTime) {
    Fixture f;
    std::string fired;
    int frame = 0;
    // Builds a callback that notes its letter and the frame it fired in. `what` is copied because
    // the parameter is gone when the callback runs, while `frame` is taken by reference so that
    // the number is read at firing time.
    auto mark = [&](const char* what) {
        return CallFunc::create([&, what] { fired += what + std::to_string(frame) + " "; });
    };
    // "a" takes no time, so the delay of 0.1 s covers frames 1 to 4 and "b" and "c" fire together
    // in frame 4. The spawn starts in that same frame and fires "d" at once, but "e" waits for the
    // spawn's longer part, 0.05 s, and comes in frame 6.
    f.node->runAction(Sequence::create({mark("a"), DelayTime::create(0.1), mark("b"), mark("c"),
                                        Spawn::create({DelayTime::create(0.05), mark("d")}), mark("e")}));
    // Each round is two frames long, so "r" fires in frames 2 and 4. In frame 4 it follows "d",
    // because this action was started after the sequence.
    f.node->runAction(Repeat::create(Sequence::create({DelayTime::create(0.05), mark("r")}), 2));
    // Counts in the outer `frame`, which the callbacks read. Going on to frame 8 would reveal a
    // third "r" in frame 6 or a second "e".
    for (frame = 1; frame <= 8; ++frame)
        f.rig.frame();
    EXPECT_EQ(fired, "a1 r2 b4 c4 d4 r4 e6 ");
}

TEST(Action, RepeatForeverKeepsGoingAndHiddenNodesKeepTheirActions) {
    Fixture f;
    int ticks = 0;
    f.node->setVisible(false);
    f.node->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.1), CallFunc::create([&] { ++ticks; })})));
    // 40 frames hold exactly ten rounds of four frames. If each round lost a frame on restarting,
    // only 40 / 5 = 8 ticks would fit.
    f.rig.advance(1.0);
    EXPECT_EQ(ticks, 10);
    EXPECT_EQ(f.node->getNumberOfRunningActions(), 1u);
}

TEST(Action, TagsStopAndStoppedActionsKeepTheirValues) {
    Fixture f;
    Action* move = MoveBy::create(1.0, Vec2(40, 0));
    move->setTag(99);
    f.node->runAction(move);
    f.node->runAction(FadeIn::create(1.0));
    // The action is found by its tag while it runs, and it is the same object that was started,
    // not a copy.
    EXPECT_EQ(f.node->getActionByTag(99), move);
    f.rig.frames(10);
    f.node->stopActionByTag(99);
    EXPECT_EQ(f.node->getActionByTag(99), nullptr);
    // Had the move gone on, these ten frames would bring x to 30.
    f.rig.frames(10);
    EXPECT_FLOAT_EQ(f.node->getPositionX(), 20);  // a quarter of 40, then left there
    // Only the tagged move was stopped; the fade still runs.
    EXPECT_EQ(f.node->getNumberOfRunningActions(), 1u);
    f.node->stopAllActions();
    // The fade is about halfway here, so a stop that jumped to the end value or back to the start
    // would show in the later comparison.
    uint8_t opacity = f.node->getOpacity();
    f.rig.frames(5);
    EXPECT_EQ(f.node->getOpacity(), opacity);
}

TEST(Action, ActionsMayStopOrRemoveTheirOwnNode) {
    Fixture f;
    std::string order;
    f.node->runAction(Sequence::create({CallFunc::create([&] {
                                            order += "stop ";
                                            // Stops the sequence from within its own callback. The
                                            // next part takes no time and would otherwise run in
                                            // this same frame, so the sequence has to notice the
                                            // stop before going on.
                                            f.node->stopAllActions();
                                        }),
                                        CallFunc::create([&] { order += "never "; })}));
    f.rig.frame();
    EXPECT_EQ(order, "stop ");
    // Watches the node without keeping it alive, so it turns empty once the node is released.
    // `f.node` must not be used after the removal.
    Weak<Gauge> weak = f.node;
    f.node->runAction(Sequence::create(
        {DelayTime::create(0.05), RemoveSelf::create(), CallFunc::create([&] { order += "after "; })}));
    f.rig.frames(2);
    EXPECT_FALSE(weak);  // removed and released at the frame's end, after its action returned
    EXPECT_EQ(order, "stop ");
}

TEST(Action, ScaleActionsLeaveAnOverriddenUniformSetterAlone) {
    class Doubling : public Node {
    public:
        // Doubles its argument and counts its calls, so a ScaleTo that went through the uniform
        // setter would end at 1.0 instead of 0.5. The action has to set the x and y scales
        // directly.
        void setScale(float s) override {
            ++uniformCalls;
            Node::setScale(s * 2);
        }
        int uniformCalls = 0;
    };
    TestRig rig;
    auto* node = makeNode<Doubling>();
    rig.scene()->addChild(node);
    node->runAction(ScaleTo::create(0.1, 0.5f));
    rig.frames(4);
    EXPECT_EQ(node->uniformCalls, 0);
    EXPECT_EQ(node->getScaleX(), 0.5f);
}

TEST(Action, FrameAnimationShowsEachFrameInTurn) {
    Fixture f;
    Animation walk;
    walk.frames = {"w1", "w2", "w3"};
    walk.delayPerFrame = 0.05;
    walk.loops = 2;
    // The picture shown before the start, "idle", comes back through showFrame and so closes the
    // recorded list.
    walk.restoreOriginalFrame = true;
    f.node->runAction(Animate::create(walk));
    // Three pictures of 0.05 s, played twice, take 0.3 s, which is 12 frames; the restoring call
    // falls in the last of them.
    f.rig.frames(12);
    EXPECT_EQ(f.node->shown, "w1 w2 w3 w1 w2 w3 idle ");
}

TEST(Easing, CurvesAtChosenPoints) {
    struct Case {
        Easing curve;
        // The exponent for In, Out and InOut: 0.5 to the power 2 gives 0.25, and Out takes the
        // root, so 0.25 gives 0.5. For the elastic curves it is the period: ElasticOut at 0.1 with
        // 0.3 gives 0.5 * sin(30 degrees) + 1 = 1.25. The other rows pass 0.
        float parameter;
        float t;
        float expected;
    };
    static const Case kCases[] = {
        {Easing::In, 2, 0.5f, 0.25f},
        {Easing::Out, 2, 0.25f, 0.5f},
        {Easing::InOut, 2, 0.25f, 0.125f},
        {Easing::InOut, 2, 0.75f, 0.875f},
        {Easing::SineIn, 0, 0.5f, 0.29289f},
        {Easing::SineOut, 0, 0.5f, 0.70711f},
        {Easing::SineInOut, 0, 0.25f, 0.14645f},
        {Easing::ExponentialIn, 0, 0.5f, 0.03125f},
        {Easing::ExponentialOut, 0, 0.5f, 0.96875f},
        {Easing::ExponentialInOut, 0, 0.25f, 0.015625f},
        {Easing::ElasticOut, 0.3f, 0.1f, 1.25f},
        {Easing::ElasticIn, 0.3f, 0.9f, -0.25f},
        {Easing::ElasticInOut, 0.3f, 0.5f, 0.5f},
        {Easing::BounceOut, 0, 0.5f, 0.765625f},
        {Easing::BounceIn, 0, 0.5f, 0.234375f},
        {Easing::BounceInOut, 0, 0.25f, 0.1171875f},
        {Easing::BackIn, 0, 0.5f, -0.0876975f},
        {Easing::BackOut, 0, 0.5f, 1.0876975f},
        {Easing::BackInOut, 0, 0.5f, 0.5f},
        {Easing::QuadraticIn, 0, 0.5f, 0.25f},
        {Easing::QuadraticOut, 0, 0.5f, 0.75f},
        {Easing::QuadraticInOut, 0, 0.75f, 0.875f},
        {Easing::CubicIn, 0, 0.5f, 0.125f},
        {Easing::CubicOut, 0, 0.5f, 0.875f},
        {Easing::CubicInOut, 0, 0.25f, 0.0625f},
        {Easing::QuarticIn, 0, 0.5f, 0.0625f},
        {Easing::QuarticOut, 0, 0.5f, 0.9375f},
        {Easing::QuarticInOut, 0, 0.75f, 0.96875f},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "curve " << static_cast<int>(c.curve) << " at " << c.t);
        EXPECT_NEAR(ease(c.curve, c.t, c.parameter), c.expected, 1e-4);
        // The ends must be exact, not merely near. The plain formula of ExponentialIn, 2^(10(t -
        // 1)), gives about 0.001 at t = 0, so such a curve needs its ends handled apart.
        EXPECT_EQ(ease(c.curve, 0, c.parameter), 0.0f);
        EXPECT_EQ(ease(c.curve, 1, c.parameter), 1.0f);
    }
}
