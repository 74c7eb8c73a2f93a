// The seat widget: its parts at their points for the frame's size, the name's width rule, the VIP
// icon, the turn ring, the host mark and the Sam badge.
#include <gtest/gtest.h>

#include <string>

#include "engine/Audio.h"
#include "engine/Scene.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "state/UserInfo.h"
#include "tables/shedding/SamAvatar.h"
#include "tables/shedding/TLMNAvatar.h"
#include "tables/shedding/TalaAvatar.h"

namespace {

// Checks the seat widget of the Sam, TLMN and Tala tables through its getters, on a test rig that
// gtest builds anew for each test. The layout, name and player record tests read a widget straight
// after setting it. The turn ring and alarm tests first put the widget into a running scene, start
// it with runTime and let the rig's clock move it, so their order of frames and advances decides
// what is seen.
class SheddingAvatarTest : public ::testing::Test {
public:
    engine::TestRig rig;
};

}  // namespace

TEST_F(SheddingAvatarTest, ThePartsStandAtTheirPointsForTheFramesSize) {
    // The frame is 110 x 130 and the host mark 18 x 18 (the picture manifest).
    SheddingAvatar* widgets[] = {SamAvatar::create(), TLMNAvatar::create(), TalaAvatar::create()};
    // The three kinds share one layout; the Sam badge is the one part that exists for a single
    // kind, and its getter gives null for the others.
    for (SheddingAvatar* avatar : widgets) {
        SCOPED_TRACE(static_cast<int>(avatar->getKind()));
        EXPECT_EQ(avatar->getContentSize(), engine::Size(110, 130));
        EXPECT_EQ(avatar->getShownPicture(), "img_game_avatar_bg.png");
        EXPECT_EQ(avatar->getAvatarPicture()->getPosition(), engine::Vec2(55, 66));
        EXPECT_FLOAT_EQ(avatar->getAvatarPicture()->getScale(), 0.75f);
        EXPECT_EQ(avatar->getVipIcon()->getPosition(), engine::Vec2(85, 65));
        EXPECT_FALSE(avatar->getVipIcon()->isVisible());
        EXPECT_EQ(avatar->getTurnRing()->getPosition(), engine::Vec2(55, 65));
        EXPECT_FLOAT_EQ(avatar->getTurnRing()->getPercentage(), 0);
        EXPECT_EQ(avatar->getNameLabel()->getPosition(), engine::Vec2(55, 105));
        EXPECT_EQ(avatar->getMoneyLabel()->getPosition(), engine::Vec2(55, 25));
        EXPECT_EQ(avatar->getMoneyLabel()->getColor(), engine::Color3(255, 255, 0));
        EXPECT_EQ(avatar->getHostMark()->getPosition(), engine::Vec2(14, 121));
        EXPECT_FALSE(avatar->getHostMark()->isVisible());
        EXPECT_EQ(avatar->getSamBadge() != nullptr, avatar->getKind() == SheddingAvatar::Kind::Sam);
        // Becoming the main seat swaps the frame picture, and the name is checked again because
        // that swap must not shift the parts inside.
        avatar->setMain(true);
        EXPECT_EQ(avatar->getShownPicture(), "img_game_avatarmain_bg.png");
        EXPECT_EQ(avatar->getNameLabel()->getPosition(), engine::Vec2(55, 105));
    }
    EXPECT_EQ(widgets[0]->getSamBadge()->getPosition(), engine::Vec2(97, 120));
}

// The scale is the smaller of 16/45 and 95 divided by the name's width. At 400 wide, 95/400 =
// 0.2375 wins; at 200 wide, 95/200 = 0.475 is above 16/45, about 0.356, so the normal scale stays.
TEST_F(SheddingAvatarTest, ALongNameIsDrawnNoWiderThanTheFrame) {
    // "i" is 10 wide in the table font: 40 of them are 400, 20 are 200.
    SheddingAvatar* avatar = TalaAvatar::create();
    avatar->setFullName(std::string(40, 'i'));
    EXPECT_FLOAT_EQ(avatar->getNameLabel()->getScale(), 95.0f / 400.0f);
    avatar->setFullName(std::string(20, 'i'));
    EXPECT_FLOAT_EQ(avatar->getNameLabel()->getScale(), 16.0f / 45.0f);
    // The long name is set again so the current scale is not the normal one; an empty name, with
    // no width to divide by, must then leave 0.2375 as it was.
    avatar->setFullName(std::string(40, 'i'));
    avatar->setFullName("");
    EXPECT_FLOAT_EQ(avatar->getNameLabel()->getScale(), 95.0f / 400.0f);
}

// A roomMaster of 2 counts as host just as 1 does, so the mark goes by non-zero.
TEST_F(SheddingAvatarTest, APlayerRecordFillsTheWidget) {
    struct Case {
        uint8_t roomMaster;
        uint32_t vip;
        bool host;
        bool vipShown;
    };
    for (const Case& c : {Case{0, 0, false, false}, Case{1, 3, true, true}, Case{2, 0, true, false}}) {
        SCOPED_TRACE(std::to_string(c.roomMaster) + " " + std::to_string(c.vip));
        SamAvatar* avatar = SamAvatar::create();
        // The badge is switched on beforehand to prove that filling in a player record clears the
        // previous player's declaration.
        avatar->setSamState(true);
        StructTaLaPlayer player;
        player.userName = "ann";
        player.fullName = "Ann Tran";
        player.balance = 1234567;
        player.roomMaster = c.roomMaster;
        player.vipLevel = c.vip;
        avatar->setStructTaLaPlayer(player);
        EXPECT_EQ(avatar->getName(), "ann");
        EXPECT_EQ(avatar->getNameLabel()->getString(), "Ann Tran");
        EXPECT_EQ(avatar->getMoneyLabel()->getString(), "1.234.567");
        EXPECT_EQ(avatar->getRoomMaster(), c.host);
        EXPECT_EQ(avatar->getVipIcon()->isVisible(), c.vipShown);
        EXPECT_FALSE(avatar->getSamState());
        EXPECT_EQ(avatar->getPlayer().userName, "ann");
    }
    // Level 0 or below hides the icon and keeps its picture.
    TLMNAvatar* avatar = TLMNAvatar::create();
    // A real level first gives the icon a picture, so the loop can show that 0 and -2 hide it
    // without changing that picture.
    avatar->setVipLevel(4);
    for (int level : {0, -2}) {
        avatar->setVipLevel(level);
        EXPECT_FALSE(avatar->getVipIcon()->isVisible());
        EXPECT_EQ(avatar->getVipIcon()->getShownPicture(), "ico_vip4.png");
    }
}

// Six of fifteen seconds leave 9/15, or 60 percent. Starting again midway must refill the ring
// instead of continuing from there.
TEST_F(SheddingAvatarTest, TheTurnRingRunsDownAndRestartsFromFull) {
    rig.stage().replaceScene(engine::Scene::create());
    rig.frame();
    SheddingAvatar* avatar = TLMNAvatar::create();
    rig.scene()->addChild(avatar);
    avatar->runTime(15);
    rig.advance(6);
    EXPECT_NEAR(avatar->getTurnRing()->getPercentage(), 60, 1);
    avatar->runTime(15);
    rig.frame();
    EXPECT_NEAR(avatar->getTurnRing()->getPercentage(), 100, 1);
    rig.advance(15);
    EXPECT_FLOAT_EQ(avatar->getTurnRing()->getPercentage(), 0);
    avatar->runTime(15);
    rig.advance(1);
    // Fourteen seconds are still left here, so the 0 can come only from stopTime emptying the
    // ring, and it must hold a second later.
    avatar->stopTime();
    rig.advance(1);
    EXPECT_FLOAT_EQ(avatar->getTurnRing()->getPercentage(), 0);
}

// The waits add up: after 10.5 seconds 9.5 of 20 are left, just under half, and after 15.5 seconds
// 4.5 are left, just under a quarter. The colours are tested by ranges that exclude one another,
// so exactly one may hold at each step.
TEST_F(SheddingAvatarTest, TheTurnRingTurnsFromGreenToYellowToRedAsTheTimeRunsLow) {
    rig.stage().replaceScene(engine::Scene::create());
    rig.frame();
    SheddingAvatar* avatar = TLMNAvatar::create();
    rig.scene()->addChild(avatar);
    engine::ProgressTimer* ring = avatar->getTurnRing();
    struct Step {
        double after;  // seconds since the last step
        bool green, yellow, red;
    };
    avatar->runTime(20);
    rig.frame();
    for (const Step& step :
         {Step{0, true, false, false}, Step{10.5, false, true, false}, Step{5, false, false, true}}) {
        rig.advance(step.after);
        SCOPED_TRACE(step.after);
        const engine::Color3 c = ring->getColor();
        EXPECT_EQ(c.g > 150 && c.r < 150, step.green);
        EXPECT_EQ(c.r > 200 && c.g > 150, step.yellow);
        EXPECT_EQ(c.r > 200 && c.g < 100, step.red);
    }
    // A new turn starts green again.
    avatar->runTime(20);
    rig.frame();
    EXPECT_GT(ring->getColor().g, 150);
    EXPECT_LT(ring->getColor().r, 150);
}

// The own turn clock ticks its last five seconds aloud, once a second, until the turn ends; the
// clocks of the other players stay silent.
TEST_F(SheddingAvatarTest, TheOwnTurnClockTicksItsLastSecondsAloud) {
    // The widget tells the own player by comparing names, so the user state must hold "me" before
    // the clocks run.
    UserInfo::getInstance()->setUserName("me");
    rig.stage().replaceScene(engine::Scene::create());
    rig.frame();
    // Counts over the whole audio log, which is not cleared in between, so the expected numbers
    // below are running totals.
    auto ticks = [this] {
        int count = 0;
        for (const std::string& line : rig.audio().lines())
            count +=
                line.rfind("play", 0) == 0 && line.find(SheddingAvatar::kAlarmSound) != std::string::npos;
        return count;
    };
    SheddingAvatar* mine = SamAvatar::create();
    SheddingAvatar* theirs = SamAvatar::create();
    StructTaLaPlayer me, other;
    me.userName = "me";
    other.userName = "other";
    mine->setStructTaLaPlayer(me);
    theirs->setStructTaLaPlayer(other);
    rig.scene()->addChild(mine);
    rig.scene()->addChild(theirs);
    // Both clocks run the same eight seconds; if the other player's one sounded too, the counts
    // would double.
    theirs->runTime(8);
    mine->runTime(8);
    rig.advance(2.9);
    EXPECT_EQ(ticks(), 0);
    rig.advance(0.2);  // 5 s left
    EXPECT_EQ(ticks(), 1);
    // Now 8.1 seconds have passed. The ticks came with 5, 4, 3, 2 and 1 seconds left, and none
    // comes at 0.
    rig.advance(5);
    EXPECT_EQ(ticks(), 5);
    rig.advance(3);
    EXPECT_EQ(ticks(), 5);
    // The turn ends early: no more ticks; a turn shorter than five seconds ticks each of them.
    mine->runTime(20);
    // With 4.5 of 20 seconds left one more tick has sounded, the sixth; stopping must silence the
    // remaining four.
    rig.advance(15.5);
    mine->stopTime();
    rig.advance(5);
    EXPECT_EQ(ticks(), 6);
    // Starting below five seconds skips the marks already behind: with 2.5 seconds the ticks fall
    // at 2 and 1 left, taking the total from 6 to 8.
    mine->runTime(2.5f);
    rig.advance(3);
    EXPECT_EQ(ticks(), 8);
}
