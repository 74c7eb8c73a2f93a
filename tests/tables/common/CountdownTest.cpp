// The countdown on the engine clock: the seconds shown, one step a second with its callback, the
// end, a stand-still while the table says so, and a start from 0 that shows and runs nothing.
#include "tables/common/Countdown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/TestRig.h"

namespace {

// Runs a Countdown on the rig's clock alone: a test starts it, advances engine time and reads the
// label, the frame and what the callbacks noted. SetUp wires the display and both callbacks before
// any start, so even the first step is recorded. Each test gets a fresh fixture, so ticks and ends
// begin empty.
class CountdownTest : public ::testing::Test {
protected:
    void SetUp() override {
        number = engine::Label::createWithBMFont("font.fnt", "");
        frame = engine::Node::create();
        frame->setVisible(false);
        rig.scene()->addChild(number);
        rig.scene()->addChild(frame);
        clock.setDisplay(number, frame, [](int s) { return "0:" + std::to_string(s); });
        clock.setOnTick([this](int left) { ticks.push_back(left); });
        clock.setOnEnd([this] { ++ends; });
    }

    engine::TestRig rig;
    engine::Label* number = nullptr;
    engine::Node* frame = nullptr;
    // Must stay below rig: members are built in declaration order, and rig.scene() needs a
    // finished rig.
    Countdown clock{rig.scene(), "clock"};
    std::vector<int> ticks;
    int ends = 0;
};

TEST_F(CountdownTest, ShowsTheSecondsStepsEachSecondAndEnds) {
    clock.start(3);
    EXPECT_EQ(number->getString(), "0:3");
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(rig.scene()->isScheduled("clock"));
    rig.advance(1.01);
    EXPECT_EQ(number->getString(), "0:2");
    // 1.01 + 2.0 = 3.01 s, just past the third step, so both remaining steps and the end fall
    // inside this advance.
    rig.advance(2.0);
    EXPECT_EQ(ticks, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_FALSE(clock.running());
    rig.advance(3.0);
    EXPECT_EQ(ticks.size(), 3u);
}

TEST_F(CountdownTest, StandsStillWhileTheTableSaysSoAndAStartAgainBeginsAfresh) {
    bool steps = false;
    // Captured by reference, so flipping steps later takes effect without setting the condition
    // again.
    clock.setStepsWhile([&] { return steps; });
    clock.start(5);
    rig.advance(2.01);
    EXPECT_EQ(clock.left(), 5);
    steps = true;
    // One second gives one step, 5 to 4: the seconds spent standing still are not caught up.
    rig.advance(1.0);
    EXPECT_EQ(clock.left(), 4);
    clock.setLeft(2);
    rig.advance(1.0);
    EXPECT_EQ(number->getString(), "0:1");
    clock.start(9);
    EXPECT_EQ(number->getString(), "0:9");
    clock.stop();
    rig.advance(3.0);
    EXPECT_EQ(clock.left(), 9);
    EXPECT_EQ(ends, 0);
}

TEST_F(CountdownTest, AStartFromZeroOrBelowShowsNothingAndRunsNothing) {
    for (int seconds : {0, -4}) {
        // Shown beforehand, so the check below proves that start itself hides the frame.
        frame->setVisible(true);
        number->setString("kept");
        clock.start(seconds);
        EXPECT_FALSE(frame->isVisible());
        EXPECT_FALSE(clock.running());
        EXPECT_EQ(number->getString(), "kept");
        rig.advance(2.0);
        EXPECT_TRUE(ticks.empty());
        EXPECT_EQ(ends, 0);
    }
}

}  // namespace
