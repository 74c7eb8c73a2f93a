// The notice strip and the toasts on the manual clock: where notices start and how long they
// travel, and how long each toast stays and fades.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "overlay/NotificationLayer.h"
#include "overlay/ToastLayer.h"

namespace {

// Content size leaves out the scale, so the scale is multiplied in: a label 200 points wide at
// scale 0.4 gives 40.
float halfWidth(const engine::Label* label) {
    return label->getContentSize().width * label->getScaleX() / 2;
}

// Puts the shared strip into a fresh rig's scene for each test. Label positions are relative to
// the strip's centre, so on its 800 points the right edge is x = 400 and the left edge x = -400.
class NoticeTest : public ::testing::Test {
public:
    NoticeTest() {
        strip = NotificationLayer::getInstance();
        strip->setPosition(400, 395);
        rig.scene()->addChild(strip);
    }
    engine::TestRig rig;
    NotificationLayer* strip = nullptr;
};

class ToastTest : public ::testing::Test {
public:
    ToastTest() {
        toast = ToastLayer::getInstance();
        rig.scene()->addChild(toast);
    }
    uint8_t opacity() const { return toast->getBox()->getOpacity(); }
    // Steps until the toast shows `text` fully; the time it began.
    double shownAt(const std::string& text) {
        // Both conditions are needed: opacity 200, the box's full value, may still belong to the
        // toast before. When the limit of 400 runs out the check fails, but the caller carries on.
        EXPECT_TRUE(
            rig.runUntil([&] { return opacity() == 200 && toast->getLabel()->getString() == text; }, 400));
        return rig.stage().getTime();
    }
    // Seconds from the start of a toast until its box begins to fade.
    double stayOf(const std::string& text) {
        const double start = shownAt(text);
        // The clock is read at whole steps, so callers compare with a small tolerance.
        EXPECT_TRUE(rig.runUntil([&] { return opacity() < 200; }, 400));
        return rig.stage().getTime() - start;
    }
    engine::TestRig rig;
    ToastLayer* toast = nullptr;
};

}  // namespace

TEST_F(NoticeTest, NoticesQueueUp30PointsApartAndEnterAtTheRightEdge) {
    EXPECT_FALSE(strip->isVisible());
    EXPECT_EQ(strip->getContentSize(), engine::Size(800, 30));
    strip->push_back("first notice", engine::Color3(255, 0, 0));
    strip->push_back("second", engine::Color3(0, 255, 0));
    ASSERT_EQ(strip->getRunning().size(), 2u);
    const engine::Label* first = strip->getRunning()[0].get();
    const engine::Label* second = strip->getRunning()[1].get();
    EXPECT_TRUE(strip->isVisible());
    EXPECT_FLOAT_EQ(first->getPositionX(), 400 + halfWidth(first));
    // The 30 points lie between the facing sides. With half widths 40 and 20 the first centre is
    // 440 and the second 530, which leaves 480 to 510 free.
    EXPECT_FLOAT_EQ(second->getPositionX(),
                    first->getPositionX() + halfWidth(first) + halfWidth(second) + 30);
    EXPECT_FLOAT_EQ(first->getScale(), 20.0f / 50);
    EXPECT_EQ(first->getColor(), engine::Color3(255, 0, 0));

    // Once the last one has fully entered, a new notice starts at the right edge again.
    rig.runUntil([&] { return second->getPositionX() + halfWidth(second) <= 400; }, 4000);
    // No gap is added now: the second's right side has reached 400, so the third starts with its
    // left side there.
    strip->push_back("third", engine::Color3(0, 0, 255));
    const engine::Label* third = strip->getRunning().back().get();
    EXPECT_FLOAT_EQ(third->getPositionX(), 400 + halfWidth(third));
}

TEST_F(NoticeTest, ANoticeCrossesTheStripAt100PointsASecondAndItsLabelIsReused) {
    strip->push_back("a notice of some width", engine::Color3(255, 255, 255));
    engine::Label* label = strip->getRunning().front().get();
    // The centre travels from 400 plus half a width to -400 minus half a width. A label drawn 200
    // wide covers 1000 points in 10 seconds.
    const float distance = 800 + 2 * halfWidth(label);
    const double seconds = distance / 100;
    // Stops about 5 points short of the end; the next 0.1 s carries the label past it.
    rig.advance(seconds - 0.05);
    EXPECT_EQ(strip->getRunning().size(), 1u);
    EXPECT_GT(label->getPositionX(), -400 - halfWidth(label));
    rig.advance(0.1);
    EXPECT_TRUE(strip->getRunning().empty());
    EXPECT_FALSE(label->isVisible());
    EXPECT_EQ(label->getString(), "");
    EXPECT_FALSE(strip->isVisible());
    // The strip keeps the finished label and offers it again, which is why the raw pointer can
    // still be read after the running list has emptied.
    EXPECT_EQ(strip->getLabel(), label);
}

TEST_F(NoticeTest, ClearEndsEveryNoticeAtOnceAndTheStripHides) {
    strip->push_back("first notice", engine::Color3(255, 0, 0));
    strip->push_back("second", engine::Color3(0, 255, 0));
    engine::Label* first = strip->getRunning().front().get();
    strip->clear();
    EXPECT_TRUE(strip->getRunning().empty());
    EXPECT_FALSE(strip->isVisible());
    EXPECT_FALSE(first->isVisible());
    // A scroll still running would move the label 100 points in the second that follows.
    const float x = first->getPositionX();
    rig.advance(1.0);
    EXPECT_FLOAT_EQ(first->getPositionX(), x);  // its scroll ended with it
}

TEST_F(ToastTest, ARepeatedTextIsShownOnceUnlessAnotherComesBetween) {
    toast->push_back("saved");
    toast->push_back("saved");
    EXPECT_EQ(toast->getQueue().size(), 1u);
    toast->push_back("sent");
    toast->push_back("saved");
    EXPECT_EQ(toast->getQueue(), (std::deque<std::string>{"saved", "sent", "saved"}));
}

TEST_F(ToastTest, AToastStaysLessTheMoreAreWaitingThenFades) {
    // The values fit 2.0 - 0.2 for each toast in the queue, with a floor of 1.0: 4 gives 1.2, and
    // 9 would give 0.2 but stays at 1.0.
    EXPECT_DOUBLE_EQ(ToastLayer::stayFor(1), 1.8);
    EXPECT_DOUBLE_EQ(ToastLayer::stayFor(4), 1.2);
    EXPECT_DOUBLE_EQ(ToastLayer::stayFor(5), 1.0);
    EXPECT_DOUBLE_EQ(ToastLayer::stayFor(9), 1.0);

    toast->push_back("alone");
    EXPECT_NEAR(stayOf("alone"), 1.8, 0.03);
    // stayOf returns as the fade begins, so the queue has to drain and the layer hide before the
    // next batch is pushed.
    EXPECT_TRUE(rig.runUntil([&] { return toast->getQueue().empty(); }, 400));
    rig.advance(0.2);
    EXPECT_FALSE(toast->isVisible());

    for (const char* text : {"a", "b", "c", "d", "e"})
        toast->push_back(text);
    // The toast on show counts too: "a" has five in the queue and stays 1.0 s, then "b" has four
    // and stays 1.2 s.
    EXPECT_NEAR(stayOf("a"), 1.0, 0.03);
    // The fade takes 0.7 s and the next toast starts at the next tick.
    const double fadeFrom = rig.stage().getTime();
    const double next = shownAt("b");
    EXPECT_NEAR(next - fadeFrom, 0.75, 0.08);
    EXPECT_NEAR(stayOf("b"), 1.2, 0.03);
}

TEST_F(ToastTest, ALongToastWrapsAndTheBoxFollowsTheLabel) {
    // The single space is the place to break, giving two lines of 15 digits.
    toast->push_back(std::string(15, '0') + " " + std::string(15, '0'));
    rig.advance(0.25);
    const engine::Label* label = toast->getLabel();
    EXPECT_EQ(label->getStringNumLines(), 2u);
    const engine::Size box = toast->getBox()->getContentSize();
    // A label 100 points high needs a box of 65.
    EXPECT_FLOAT_EQ(box.height, label->getContentSize().height / 2 + 15);
    EXPECT_LE(box.width, 800.0f * 2 / 3);
    EXPECT_EQ(toast->getBox()->getPosition(), engine::Vec2(400, 75));
    EXPECT_TRUE(toast->isVisible());
}
