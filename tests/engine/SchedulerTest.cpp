// The scheduler: interval timers, replacement, safe removal, pausing and the posted tasks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ActionCompose.h"
#include "engine/ActionInstant.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "support/Probe.h"

using namespace engine;
using enginetest::Probe;

// Runs one timer per table row for twelve frames and records the frame number at each firing, so a
// number listed twice means two firings in one frame. At 0.02 s, frame 3 ends at 0.075 s with
// three firings done and frame 4 at 0.1 s with five, hence the double 4.
TEST(Scheduler, IntervalsRepeatsAndDelays) {
    struct Case {
        const char* name;
        double interval;
        unsigned times;
        double delay;
        std::vector<int> firingFrames;  // within the first 12 frames of 0.025 s
    };
    // A delay takes the place of the first interval: 0.05 s then every 0.1 s fires at 0.05, 0.15
    // and 0.25 s, which are frames 2, 6 and 10.
    static const Case kCases[] = {
        {"every frame", 0, Scheduler::kForever, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"every 0.1 s", 0.1, Scheduler::kForever, 0, {4, 8, 12}},
        {"three times every 0.05 s", 0.05, 3, 0, {2, 4, 6}},
        {"once after 0.125 s", 0.125, 1, 0, {5}},
        {"delay 0.05 then every 0.1 s", 0.1, Scheduler::kForever, 0.05, {2, 6, 10}},
        {"every 0.02 s catches up",
         0.02,
         Scheduler::kForever,
         0,
         {1, 2, 3, 4, 4, 5, 6, 7, 8, 8, 9, 10, 11, 12, 12}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        TestRig rig;
        std::vector<int> fired;
        int frame = 0;
        Node* node = Node::create();
        rig.scene()->addChild(node);
        node->schedule(
            "t", [&](float) { fired.push_back(frame); }, c.interval, c.times, c.delay);
        // Reuses the outer `frame`, which the callback captured by reference; a loop variable of
        // its own would leave the callback recording 0.
        for (frame = 1; frame <= 12; ++frame)
            rig.frame();
        EXPECT_EQ(fired, c.firingFrames);
    }
}

TEST(Scheduler, SchedulingAKeyAgainReplacesIt) {
    TestRig rig;
    Node* node = Node::create();
    rig.scene()->addChild(node);
    std::string fired;
    node->schedule(
        "poll", [&](float) { fired += "a"; }, 0.05);
    // One frame is half of the 0.05 s interval, so "a" is replaced before it ever fires. Both new
    // timers then fire two and four frames later.
    rig.frames(1);
    node->schedule(
        "poll", [&](float) { fired += "b"; }, 0.05);
    node->schedule(
        "other", [&](float) { fired += "o"; }, 0.05);
    rig.frames(4);
    // One timer per key; the replacement counts its interval from when it was scheduled.
    EXPECT_EQ(fired, "bobo");
}

TEST(Scheduler, UnscheduleInsideTheCallbackAndTargetsThatReleaseThemselves) {
    TestRig rig;
    // An object that is not a node schedules itself and gives up its own last reference from
    // its callback, as a one-shot sender does.
    class Sender : public Ref {
    public:
        explicit Sender(int* steps) : m_steps(steps) {
            Stage::instance().scheduler().schedule(
                this, "update", [this](float) { step(); }, 0);
        }
        // Runs while the scheduler is still inside this object's own callback, so the scheduler
        // has to cope with losing the timer it is running. Without this call the timer would keep
        // a lambda holding a dangling `this`.
        ~Sender() override { Stage::instance().scheduler().unscheduleAll(this); }

    private:
        void step() {
            if (++*m_steps == 3)
                release();  // destroys this; nothing touches it afterwards
        }
        int* m_steps;
    };
    int steps = 0;
    // Nothing keeps this pointer: the reference the object is born with lasts until step()
    // releases it on the third frame. The count lives in the test, so it can still be read
    // afterwards.
    new Sender(&steps);
    Node* node = Node::create();
    rig.scene()->addChild(node);
    int once = 0;
    node->schedule(
        "once",
        [&](float) {
            ++once;
            node->unschedule("once");
        },
        0);
    rig.frames(6);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(node->isScheduled("once"));
}

TEST(Scheduler, NodeTimersAndActionsPauseOffTheRunningSceneAndVanishWithTheNode) {
    TestRig rig;
    struct Counter {
        int ticks = 0;
    };
    Counter inScene, offScene, started, notNode;
    Node* member = Node::create();
    rig.scene()->addChild(member);
    Node* loose = Node::create();  // belongs to no scene
    // Without this handle the frame-end pool would destroy the node, since no parent retains it.
    RefPtr<Node> keepLoose = loose;
    RefPtr<Node> timerNode = Node::create();  // belongs to no scene but is started explicitly
    timerNode->onEnter();
    // Only the address matters: it serves as the target. It has no scene state to pause it, so it
    // ticks until the scheduler is told to pause or unschedule it.
    int notNodeTarget = 0;
    member->schedule(
        "t", [&](float) { ++inScene.ticks; }, 0);
    loose->schedule(
        "t", [&](float) { ++offScene.ticks; }, 0);
    timerNode->schedule(
        "t", [&](float) { ++started.ticks; }, 0);
    rig.stage().scheduler().schedule(
        &notNodeTarget, "t", [&](float) { ++notNode.ticks; }, 0);
    int startedActed = 0;
    int looseActed = 0;
    timerNode->runAction(RepeatForever::create(CallFunc::create([&] { ++startedActed; })));
    loose->runAction(RepeatForever::create(CallFunc::create([&] { ++looseActed; })));
    rig.frames(3);
    EXPECT_EQ(inScene.ticks, 3);
    EXPECT_EQ(offScene.ticks, 0);
    EXPECT_EQ(started.ticks, 3);
    EXPECT_EQ(notNode.ticks, 3);
    EXPECT_EQ(startedActed, 3);
    EXPECT_EQ(looseActed, 0);

    member->pause();
    rig.stage().scheduler().pauseTarget(&notNodeTarget);
    rig.frames(2);
    member->resume();
    rig.stage().scheduler().resumeTarget(&notNodeTarget);
    rig.frames(1);
    EXPECT_EQ(inScene.ticks, 4);
    EXPECT_EQ(notNode.ticks, 4);

    Weak<Node> weak = member;
    // The parent's reference goes to the pool, so the node lives on until the frame ends. It does
    // not tick in that frame, because it has already left the running scene.
    member->removeFromParent(Cleanup::No);
    rig.frame();
    EXPECT_FALSE(weak);
    rig.frames(2);
    EXPECT_EQ(inScene.ticks, 4);
    timerNode->onExit();
    rig.stage().scheduler().unscheduleAll(&notNodeTarget);
}

// Node b is scheduled first although a joined the scene first, so the expected strings show that
// scheduling order counts. "Late" belongs to b yet comes after "Ta", so timers are not grouped by
// target.
TEST(Scheduler, PerFrameCallbacksRunBeforeTimersInTheOrderScheduled) {
    TestRig rig;
    std::string order;
    bool lateScheduled = false;
    Node* a = Node::create();
    Node* b = Node::create();
    rig.scene()->addChild(a);
    rig.scene()->addChild(b);
    b->schedule(
        "t", [&](float) { order += "Tb "; }, 0);
    a->schedule(
        "t",
        [&](float) {
            order += "Ta ";
            // Scheduled during the tick: first runs in the next frame.
            if (!lateScheduled)
                b->schedule(
                    "late", [&](float) { order += "Late "; }, 0);
            lateScheduled = true;
        },
        0);
    rig.stage().scheduler().scheduleUpdate(b, [&](float) { order += "Ub "; });
    rig.stage().scheduler().scheduleUpdate(a, [&](float) { order += "Ua "; });
    rig.frame();
    EXPECT_EQ(order, "Ub Ua Tb Ta ");
    order.clear();
    rig.frame();
    EXPECT_EQ(order, "Ub Ua Tb Ta Late ");
}

TEST(Scheduler, PostedTasksRunAtTheNextFrameInArrivalOrder) {
    TestRig rig;
    std::string ran;
    Stage& stage = rig.stage();
    stage.post([&] {
        ran += "1";
        stage.post([&] { ran += "3"; });  // queued during the drain: the frame after
    });
    stage.post([&] { ran += "2"; });
    // post() only queues, even when called on the main thread.
    EXPECT_EQ(ran, "");
    rig.frame();
    EXPECT_EQ(ran, "12");
    rig.frame();
    EXPECT_EQ(ran, "123");
}
