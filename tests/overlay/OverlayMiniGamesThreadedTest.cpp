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
#include "tables/dice/minigames/BaCayMini.h"
#include "tables/dice/minigames/BoxHistoryTaiXiuMini.h"
#include "tables/dice/minigames/BoxTopMiniGame.h"
#include "tables/dice/minigames/MiniHomeIcon.h"
#include "tables/dice/minigames/PokerMini.h"
#include "tables/dice/minigames/TaiXiuMini.h"

using overlay_test::Calls;
using overlay_test::OverlayPackets;
using overlay_test::text;
using testserver::Packet;

// The tests hand packets to the overlay with arrive() and read the windows and popups right after.
// A join answer (197, 199 or 205) creates its window or shows it again, and it sets the global
// pointer that the later checks use, so it has to come before the game's other messages. Windows
// and popups slide or fold over several frames, which is why the positions, scales and visibility
// at the end of a move are read only after quietSeconds. Popups differ in how long they last: a
// closed top list is removed, while the turn details are hidden and kept.
TEST_F(OverlayPackets, MiniGameMessagesReachOnlyAVisibleWindow) {
    arrive(Packet(193));  // no Poker window yet: dropped
    arrive(Packet(199).u32(1, 0));
    ASSERT_NE(miniGamePoker, nullptr);
    EXPECT_EQ(miniGamePoker->getParent(), top);
    EXPECT_EQ(miniGamePoker->getZOrder(), 15);
    // The window starts above the screen at y 1000 and slides down to 240, which the 0.9 seconds
    // below leave time for.
    EXPECT_EQ(miniGamePoker->getPosition(), engine::Vec2(400, 1000));
    quietSeconds(0.9);
    // The card spins stand at the centre.
    EXPECT_EQ(miniGamePoker->getPosition(), engine::Vec2(400, 240));
    EXPECT_EQ(top->getMiniHomeIcon()->getGameIcons()[1]->getimageNameNow(), "icon_mini_2_1.png");

    miniGamePoker->getFuncClose()(MINI_POKER);
    quietSeconds(0.8);
    // The next message must find the window already hidden, so the test stops here if the close
    // has not finished.
    ASSERT_FALSE(miniGamePoker->isVisible());
    arrive(Packet(193).u32(18, 111));
    // The 111 was dropped, so the label still shows 0.
    EXPECT_EQ(miniGamePoker->getJackpotLabel()->getString(), text("txt_minigame_poker_quy") + "0");
    arrive(Packet(199).u32(1, 0).u32(18, 222));
    // The join answer carries a jackpot of its own in tag 18 and is taken although the window was
    // hidden. Once it shows again, the plain 193 with 333 gets through too.
    EXPECT_EQ(miniGamePoker->getJackpotLabel()->getString(), text("txt_minigame_poker_quy") + "222");
    arrive(Packet(193).u32(18, 333));
    EXPECT_EQ(miniGamePoker->getJackpotLabel()->getString(), text("txt_minigame_poker_quy") + "333");
    // A result that refuses the spin frees the lever it locked.
    miniGamePoker->btnGatClicked();
    arrive(Packet(195).u32(1, 26));
    EXPECT_TRUE(miniGamePoker->isLeverReady());

    // Each window takes its own types: the Tai Xiu game's reach the Tai Xiu window (a gold one).
    arrive(Packet(197).u32(1, 0));
    arrive(Packet(205).u32(1, 0));
    // The Ba Cay join closes the Tai Xiu window, so it is made visible by hand to go on taking its
    // messages.
    miniGameTaiXiu->setVisible(true);
    // Tag 47 holds the seconds left and tag 175 the game number: 9 becomes "00:09" and 31 becomes
    // "#31".
    arrive(Packet(282).u8(47, 9).u32(175, 31));
    EXPECT_EQ(miniGameTaiXiu->getGameNumberLabel()->getString(), "#31");
    EXPECT_EQ(miniGameTaiXiu->getCountdownLabel()->getString(), "00:09");
    arrive(Packet(189).u32(127, 444).u32(128, 555).u32(129, 3).u32(130, 4));
    // The four values all differ, so a mixed-up tag would show: Xiu's total is the 555 of tag 128.
    EXPECT_EQ(miniGameTaiXiu->getSideTotal(TaiXiuMini::kXiu)->getString(), "555");
    arrive(Packet(191).u32(1, 79));
    EXPECT_EQ(miniGameTaiXiu->getToastLabel()->getString(), text("txt_minigame_taixiu_one_gate"));
    arrive(Packet(285));
    // Message 285 ends the betting, so the side boxes take no more touches.
    EXPECT_FALSE(miniGameTaiXiu->getSideBox(TaiXiuMini::kTai)->isTouchEnabled());
    arrive(Packet(283).u8(131, 1).u8(132, 2).u8(133, 3));  // the Xu players' dice
    EXPECT_TRUE(miniGameTaiXiu->isCountingDown());
    arrive(Packet(284).u8(131, 1).u8(132, 2).u8(133, 3));
    // The dice are the same in both messages and only the type differs: the gold window goes on
    // counting down through 283 and stops at 284.
    EXPECT_FALSE(miniGameTaiXiu->isCountingDown());
    arrive(Packet(286).u8(54, 1).u32(97, 700));
    EXPECT_EQ(miniGameTaiXiu->getWinLabel()->getString(), "+700");
    arrive(Packet(201).u32(18, 444));
    EXPECT_EQ(miniGameBaCay->getJackpotLabel()->getString(), text("txt_minigame_poker_quy") + "444");
}

TEST_F(OverlayPackets, AJoinClosesTheOtherOpenWindowsInOrderOfId) {
    arrive(Packet(197).u32(1, 0));
    arrive(Packet(205).u32(1, 0));
    quietSeconds(1);
    // Both windows open at once.
    miniGameTaiXiu->setVisible(true);
    MiniHomeIcon* launcher = top->getMiniHomeIcon();
    // The launcher is told of both games by hand, so two icons are marked as open when the third
    // join comes.
    launcher->joinGameSuccess(MINI_TAI_XIU);
    launcher->joinGameSuccess(MINI_BA_CAY);
    // The wait is shown first so that the check below can see the join take it away.
    top->showProcess();
    arrive(Packet(199).u32(1, 0));
    std::vector<std::string> icons;
    for (WButtonSprite* icon : launcher->getGameIcons())
        icons.push_back(icon->getimageNameNow());
    // The picture's last digit tells whether the game is open: only the middle icon, Poker, ends
    // in 1, and the other two are back at 0.
    EXPECT_EQ(icons, (Calls{"icon_mini_1_0.png", "icon_mini_2_1.png", "icon_mini_3_0.png"}));
    EXPECT_FALSE(waiting());
    quietSeconds(1);
    EXPECT_FALSE(miniGameTaiXiu->isVisible());
    EXPECT_FALSE(miniGameBaCay->isVisible());
    EXPECT_EQ(miniGamePoker->getPosition(), engine::Vec2(400, 240));
    EXPECT_FLOAT_EQ(miniGamePoker->getScale(), 1.0f);
}

TEST_F(OverlayPackets, ASecondJoinReusesTheWindowAndItsWiring) {
    arrive(Packet(197).u32(1, 0));
    TaiXiuMini* window = miniGameTaiXiu;
    int closes = 0;
    // A counter takes the place of the close callback. If the second join wired the window anew,
    // the counter would be lost and closes would stay 0.
    window->setFuncClose([&closes](unsigned char) { ++closes; });
    quietSeconds(1);
    arrive(Packet(197).u32(1, 0));
    EXPECT_EQ(miniGameTaiXiu, window);
    size_t windows = 0;
    // The pointer alone would not reveal a second window left on the layer, so the children are
    // counted by type.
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
    // A record's fields are divided by "|": the time, the name and the amount, so "5000!" ends up
    // in column 2 as "5.000".
    arrive(Packet(209).text(64, "1700000000|ann|5000!"));  // no currency tag: xu
    BoxTopMiniGame* topList = top->getBoxTopMiniGame();
    ASSERT_NE(topList, nullptr);
    EXPECT_FALSE(waiting());
    EXPECT_EQ(topList->getHeader()->getimageNameNow(), "img_btntopxumini.png");
    EXPECT_EQ(topList->getLabel(0, 1)->getString(), "ann");
    EXPECT_EQ(topList->getLabel(0, 2)->getString(), "5.000");
    arrive(Packet(207).u8(54, 1).text(64, "1|t"));
    EXPECT_EQ(topList->getimageNameNow(), "spr_box_top_minigame_taixiu.png");
    // Tag 54 set to 1 changes the header from the xu picture to the rub one.
    EXPECT_EQ(topList->getHeader()->getimageNameNow(), "img_btntoprubmini.png");
    EXPECT_EQ(topList->getLabel(0, 1)->getString(), "t");
    arrive(Packet(211).u8(54, 1).text(64, "1|b|0|0|7"));
    // One box serves all three games: the Ba Cay list comes into the box made for Poker and only
    // changes its picture and rows.
    EXPECT_EQ(top->getBoxTopMiniGame(), topList);
    EXPECT_EQ(topList->getimageNameNow(), "spr_box_top_minigame.png");
    EXPECT_EQ(topList->getLabel(0, 1)->getString(), "b");
    // The fifth field, 7, is shown as the jackpot text and not as a number.
    EXPECT_EQ(topList->getLabel(0, 4)->getString(), text("txt_minigame_no_hu"));
    EXPECT_TRUE(topList->isVisible());
    EXPECT_EQ(topList->getZOrder(), 18);
    quietSeconds(0.6);
    EXPECT_FLOAT_EQ(topList->getScaleY(), 1.0f);
    // Closed, it folds away and goes; the next list makes a new one.
    topList->getFuncClose()();
    quietSeconds(0.6);
    EXPECT_EQ(top->getBoxTopMiniGame(), nullptr);
    arrive(Packet(209).u8(54, 1).text(64, "1|again"));
    ASSERT_NE(top->getBoxTopMiniGame(), nullptr);
    EXPECT_EQ(top->getBoxTopMiniGame()->getLabel(0, 1)->getString(), "again");
    // A list that comes while it folds away takes it back.
    BoxTopMiniGame* again = top->getBoxTopMiniGame();
    again->getFuncClose()();
    // Folding away takes up to 0.6 seconds, so after 0.2 the box is still on the layer but on its
    // way out.
    quietSeconds(0.2);
    arrive(Packet(209).u8(54, 1).text(64, "back"));
    quietSeconds(1);
    // After a full second the old fold would have ended. The same box, still on the layer and at
    // full size, shows that its removal was called off.
    EXPECT_EQ(top->getBoxTopMiniGame(), again);
    EXPECT_EQ(again->getParent(), top);
    EXPECT_FLOAT_EQ(again->getScaleX(), 1.0f);

    arrive(Packet(214).text(64, "ann|1234567|11"));
    ASSERT_NE(top->getBoxHuInGame(), nullptr);
    // Unlike the top list's amounts, the winner's is shown without dots.
    EXPECT_EQ(top->getBoxHuInGame()->getWinnerLabel(0, 1)->getString(), "1234567");
    EXPECT_EQ(top->getBoxHuInGame()->getWinnerLabel(0, 2)->getString(), "11");
    EXPECT_TRUE(top->getBoxHuInGame()->isVisible());

    arrive(
        Packet(532).u32(1, 0).text(127, "a,100").text(128, "b,200").text(117, "1;2;6").u32(27, 77).u8(48, 1));
    BoxHistoryTaiXiuMini* history = top->getBoxHistoryTaiXiuMini();
    ASSERT_NE(history, nullptr);
    // Records of fewer than four fields are not shown; the winning side (tag 48) is Xiu.
    EXPECT_EQ(history->getGameNumberLabel()->getString(), "#77");
    // Tag 117 lists the dice, so "1;2;6" gives the third die the picture for 6.
    EXPECT_EQ(history->getDice()[2]->getimageNameNow(), "img_sicbo_mat6.png");
    // The winning side is marked by a running action: tag 48 is 1, so picture 1 has one and
    // picture 0 has none.
    EXPECT_EQ(history->getSidePicture(1)->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(history->getSidePicture(0)->getNumberOfRunningActions(), 0u);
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
    // The first two rows send the same code, 123, with and without its text; without it the dialog
    // falls back to the general error text with 69, not with the code received. The third row's
    // "%s" must come out unchanged, which shows that the server's text is not used as a format.
    const Case kCases[] = {
        {"unknown turn", Packet(532).u32(1, 123), false, text("txt_taixiumini_not_have_this_id")},
        {"unknown turn, no text for it", Packet(532).u32(1, 123), true, text("txt_error_code") + ": 69"},
        {"another code", Packet(532).u32(1, 5000).text(2, "Turn %s is gone"), false, "Turn %s is gone"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // The text stays blank for the rest of the loop, as nothing here restores it. The row that
        // needs the real text therefore comes first.
        if (c.blankKey)
            overlay_test::blankKey(rig, "txt_taixiumini_not_have_this_id");
        // The dialog of the row before is ended first, so each row starts without it.
        top->dialogHidden(-1);
        arrive(c.packet);
        EXPECT_EQ(message(), c.shown);
        EXPECT_EQ(top->getBoxHistoryTaiXiuMini(), nullptr);
    }
}
