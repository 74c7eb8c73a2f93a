// The mini-game windows' traffic against the loopback test server: the messages each window
// takes while it shows, the joins that close or reuse windows, the top lists, jackpot winners and
// turn details that open their popups, and the turn details refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Label.h"
#include "overlay/BoxHuInGame.h"
#include "overlay/TopLayer.h"
#include "overlay/support/OverlayFixture.h"
#include "overlay/support/OverlayPackets.h"
#include "tables/dice/BaCayMini.h"
#include "tables/dice/BoxHistoryTaiXiuMini.h"
#include "tables/dice/BoxTopMiniGame.h"
#include "tables/dice/MiniHomeIcon.h"
#include "tables/dice/PokerMini.h"
#include "tables/dice/TaiXiuMini.h"

using overlay_test::Calls;
using overlay_test::OverlayPackets;
using overlay_test::text;
using testserver::Packet;

TEST_F(OverlayPackets, MiniGameMessagesReachOnlyAVisibleWindow) {
    arrive(Packet(193));  // no Poker window yet: dropped
    arrive(Packet(199).u32(1, 0));
    ASSERT_NE(miniGamePoker, nullptr);
    EXPECT_EQ(miniGamePoker->getParent(), top);
    EXPECT_EQ(miniGamePoker->getZOrder(), 15);
    EXPECT_EQ(miniGamePoker->getPosition(), engine::Vec2(400, 1000));
    quietSeconds(0.9);
    EXPECT_EQ(miniGamePoker->getPosition(), engine::Vec2(400, 290));
    EXPECT_EQ(top->getMiniHomeIcon()->calls().back(), "joinGameSuccess(2)");

    miniGamePoker->getFuncClose()(MINI_POKER);
    quietSeconds(0.8);
    ASSERT_FALSE(miniGamePoker->isVisible());
    miniGamePoker->clearCalls();
    arrive(Packet(193));
    EXPECT_TRUE(miniGamePoker->calls().empty());
    arrive(Packet(199).u32(1, 0));
    arrive(Packet(193));
    arrive(Packet(195));
    EXPECT_EQ(miniGamePoker->calls(),
              (Calls{"executeJoinGame(199)", "executePacket(193)", "executePacket(195)"}));

    // Each window takes its own types.
    arrive(Packet(197).u32(1, 0));
    arrive(Packet(205).u32(1, 0));
    miniGameTaiXiu->setVisible(true);
    miniGameTaiXiu->clearCalls();
    miniGameBaCay->clearCalls();
    for (unsigned int type : {189u, 191u, 282u, 283u, 284u, 285u, 286u, 201u, 203u})
        arrive(Packet(type));
    EXPECT_EQ(miniGameTaiXiu->calls(),
              (Calls{"executePacket(189)", "executePacket(191)", "executePacket(282)", "executePacket(283)",
                     "executePacket(284)", "executePacket(285)", "executePacket(286)"}));
    EXPECT_EQ(miniGameBaCay->calls(), (Calls{"executePacket(201)", "executePacket(203)"}));
}

TEST_F(OverlayPackets, AJoinClosesTheOtherOpenWindowsInOrderOfId) {
    arrive(Packet(197).u32(1, 0));
    arrive(Packet(205).u32(1, 0));
    quietSeconds(1);
    // Both windows open at once.
    miniGameTaiXiu->setVisible(true);
    MiniHomeIcon* launcher = top->getMiniHomeIcon();
    launcher->clearCalls();
    top->showProcess();
    arrive(Packet(199).u32(1, 0));
    EXPECT_EQ(launcher->calls(), (Calls{"resetState(1)", "resetState(3)", "joinGameSuccess(2)"}));
    EXPECT_FALSE(waiting());
    quietSeconds(1);
    EXPECT_FALSE(miniGameTaiXiu->isVisible());
    EXPECT_FALSE(miniGameBaCay->isVisible());
    EXPECT_EQ(miniGamePoker->getPosition(), engine::Vec2(400, 290));
    EXPECT_FLOAT_EQ(miniGamePoker->getScale(), 1.0f);
}

TEST_F(OverlayPackets, ASecondJoinReusesTheWindowAndItsWiring) {
    arrive(Packet(197).u32(1, 0));
    TaiXiuMini* window = miniGameTaiXiu;
    int closes = 0;
    window->setFuncClose([&closes](unsigned char) { ++closes; });
    quietSeconds(1);
    arrive(Packet(197).u32(1, 0));
    EXPECT_EQ(miniGameTaiXiu, window);
    size_t windows = 0;
    for (const engine::Node* child : top->getChildren())
        windows += dynamic_cast<const TaiXiuMini*>(child) ? 1 : 0;
    EXPECT_EQ(windows, 1u);
    // It slides in from above again, with the callbacks it had.
    EXPECT_EQ(window->getPosition(), engine::Vec2(400, 1000));
    window->getFuncClose()(MINI_TAI_XIU);
    EXPECT_EQ(closes, 1);
}

TEST_F(OverlayPackets, TopListsJackpotWinnersAndTurnDetailsOpenTheirPopups) {
    top->showProcess();
    arrive(Packet(209).text(64, "1700000000|ann|5000!"));  // no currency tag: xu
    BoxTopMiniGame* topList = top->getBoxTopMiniGame();
    ASSERT_NE(topList, nullptr);
    EXPECT_FALSE(waiting());
    arrive(Packet(207).u8(54, 1).text(64, "t"));
    arrive(Packet(211).u8(54, 1).text(64, "b"));
    EXPECT_EQ(top->getBoxTopMiniGame(), topList);
    EXPECT_EQ(topList->calls(),
              (Calls{"showTop(1700000000|ann|5000!,0,2)", "showTopTaiXiu(t,1)", "showTop(b,1,3)"}));
    EXPECT_TRUE(topList->isVisible());
    EXPECT_EQ(topList->getZOrder(), 18);
    quietSeconds(0.6);
    EXPECT_FLOAT_EQ(topList->getScaleY(), 1.0f);
    // Closed, it folds away and goes; the next list makes a new one.
    topList->getFuncClose()();
    quietSeconds(0.6);
    EXPECT_EQ(top->getBoxTopMiniGame(), nullptr);
    arrive(Packet(209).u8(54, 1).text(64, "again"));
    ASSERT_NE(top->getBoxTopMiniGame(), nullptr);
    EXPECT_EQ(top->getBoxTopMiniGame()->calls(), Calls{"showTop(again,1,2)"});
    // A list that comes while it folds away takes it back.
    BoxTopMiniGame* again = top->getBoxTopMiniGame();
    again->getFuncClose()();
    quietSeconds(0.2);
    arrive(Packet(209).u8(54, 1).text(64, "back"));
    quietSeconds(1);
    EXPECT_EQ(top->getBoxTopMiniGame(), again);
    EXPECT_EQ(again->getParent(), top);
    EXPECT_FLOAT_EQ(again->getScaleX(), 1.0f);

    arrive(Packet(214).text(64, "ann|1234567|11"));
    ASSERT_NE(top->getBoxHuInGame(), nullptr);
    EXPECT_EQ(top->getBoxHuInGame()->getWinnerLabel(0, 1)->getString(), "1234567");
    EXPECT_EQ(top->getBoxHuInGame()->getWinnerLabel(0, 2)->getString(), "11");
    EXPECT_TRUE(top->getBoxHuInGame()->isVisible());

    arrive(
        Packet(532).u32(1, 0).text(127, "a,100").text(128, "b,200").text(117, "1;2;6").u32(27, 77).u8(48, 1));
    BoxHistoryTaiXiuMini* history = top->getBoxHistoryTaiXiuMini();
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->calls(), Calls{"showHistory(77,1;2;6,1,a,100,b,200)"});
    EXPECT_EQ(history->getPosition(), engine::Vec2(400, 840));
    quietSeconds(0.6);
    EXPECT_EQ(history->getPosition(), centre());
    // Its close moves it back down and hides it; it is kept.
    history->getFuncClose()();
    quietSeconds(0.3);
    EXPECT_FALSE(history->isVisible());
    EXPECT_EQ(history->getPosition(), engine::Vec2(400, 840));
    EXPECT_EQ(top->getBoxHistoryTaiXiuMini(), history);
}

TEST_F(OverlayPackets, TurnDetailRefusals) {
    struct Case {
        const char* what;
        Packet packet;
        bool blankKey;
        std::string shown;
    };
    const Case kCases[] = {
        {"unknown turn", Packet(532).u32(1, 123), false, text("txt_taixiumini_not_have_this_id")},
        {"unknown turn, no text for it", Packet(532).u32(1, 123), true, text("txt_error_code") + ": 69"},
        {"another code", Packet(532).u32(1, 5000).text(2, "Turn %s is gone"), false, "Turn %s is gone"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        if (c.blankKey)
            overlay_test::blankKey(rig, "txt_taixiumini_not_have_this_id");
        top->dialogHidden(-1);
        arrive(c.packet);
        EXPECT_EQ(message(), c.shown);
        EXPECT_EQ(top->getBoxHistoryTaiXiuMini(), nullptr);
    }
}
