// The betting tables on the rig, from join replies and notifies built by the test: the screen's
// elements by game, room level and money kind, the seat mapping and its checks, the seat widget's
// texts, money, names, VIP and regency, the host test, the chat notice, the stake label, the match
// countdown, readiness and the stake change.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/TextFormat.h"
#include "kit/WXmlReader.h"
#include "lobby/BoxChat.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/BoxDialog.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"
#include "tables/betting/LiengScene.h"
#include "tables/betting/PokerScene.h"
#include "tables/betting/XiToScene.h"
#include "tables/betting/support/BettingRig.h"
#include "tools/testserver/HallCatalogue.h"

namespace {

using namespace betting_rig;

class BettingTableTest : public BettingRig {};

// The scene's elements by game, room level and money kind: the felt (Lieng on the game backdrop),
// the centre picture, the balance panel and the seat count.
TEST_F(BettingTableTest, TheScreenTakesItsPicturesByRoomLevelAndMoneyKind) {
    const struct {
        int game;
        int level;
        const char* backdrop;
        const char* felt;
        const char* plate;
        int seats;
    } kCases[] = {
        {9, 1, "background_game.png", "img_table_bg_1.png", "img_balance_chip_bg.png", 2},
        {9, 2, "background_game.png", "img_table_bg_3.png", "img_balance_xu_bg.png", 6},
        {9, 3, "background_game.png", "img_table_bg_3.png", "img_balance_chip_bg.png", 6},
        {9, 5, "background_game.png", "img_table_bg_1.png", "img_balance_xu_bg.png", 2},
        {11, 1, "img_table_bg_1.png", "img_table_bg_1.png", "img_balance_chip_bg.png", 2},
        {11, 2, "img_table_bg_1.png", "img_table_bg_2.png", "img_balance_xu_bg.png", 6},
        {11, 4, "img_table_bg_1.png", "img_table_bg_3.png", "img_balance_chip_bg.png", 6},
        {17, 5, "img_table_bg_1.png", "img_table_bg_1.png", "img_balance_xu_bg.png", 2},
        {17, 3, "img_table_bg_1.png", "img_table_bg_3.png", "img_balance_chip_bg.png", 6},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "game " << c.game << " level " << c.level);
        UserInfo::getInstance()->setRoomLevel(c.level);
        BettingScene* table = join(c.game, {{kOwn, 0}});
        EXPECT_STREQ(table->variant().chrome.backdrop, c.backdrop);
        EXPECT_EQ(table->chrome().background->getFrameName(), c.felt);
        EXPECT_EQ(table->chrome().centre->getFrameName(), TextFormat::fill("img_bg_center_%d.png", c.game));
        EXPECT_EQ(table->chrome().stakePlate->getFrameName(), c.plate);
        EXPECT_EQ(table->state().seatCount, c.seats);
        int widgets = 0;
        for (const BettingSeat& seat : table->seatSlots())
            widgets += seat.avatar != nullptr;
        EXPECT_EQ(widgets, c.seats);
        EXPECT_EQ(table->chrome().tableNumber->getString(), "#17");
        EXPECT_EQ(table->chrome().stakeLabel->getString(), "500");
        // Only Lieng and Xi To poll the jackpot; this reply carries none.
        EXPECT_EQ(table->chrome().jackpot, nullptr);
    }
}

TEST_F(BettingTableTest, AServerSeatIsDrawnTurnedToTheReferenceSeatAndNeverOutsideTheTable) {
    const struct {
        int serverSeat;
        int reference;
        int count;
        int screen;
    } kCases[] = {
        // Own seat 2 of 6: his seat at the bottom, the others counter-clockwise.
        {2, 2, 6, 0},
        {3, 2, 6, 1},
        {5, 2, 6, 3},
        {0, 2, 6, 4},
        {1, 2, 6, 5},
        // A watcher sees server seat 3 at the bottom.
        {3, 3, 6, 0},
        {0, 3, 6, 3},
        {2, 3, 6, 5},
        // At two seats the turn by 3 still gives screen seats 0 and 1.
        {0, 3, 2, 1},
        {1, 3, 2, 0},
        // A seat byte past the table is no seat.
        {7, 0, 6, -1},
        {6, 0, 6, -1},
        {2, 0, 2, -1},
        {255, 3, 6, -1},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(BettingScene::screenSeatOf(c.serverSeat, c.reference, c.count), c.screen)
            << c.serverSeat << " from " << c.reference << " of " << c.count;
}

TEST_F(BettingTableTest, AWatcherSeesServerSeatThreeAtTheBottomAndTheJoinToPlayButton) {
    BettingScene* table = join(9, {{"ann", 3, true}, {"binh", 0}});
    EXPECT_FALSE(table->state().seated);
    EXPECT_EQ(table->state().referenceSeat, 3);
    EXPECT_EQ(table->seatAt(0)->userName, "ann");
    EXPECT_EQ(table->seatAt(3)->userName, "binh");
    EXPECT_TRUE(table->screen().sit->isVisible());
    EXPECT_FALSE(table->screen().ready->isVisible());
    EXPECT_FALSE(table->chrome().countdown->isVisible());
    EXPECT_EQ(table->getPositionByUserName("binh"), table->seatAt(3)->avatar->getPosition());
    EXPECT_EQ(table->getPositionByUserName("nobody"), engine::Vec2(-400, -100));
}

// The own join reply with an error code: the server's text, and the watcher's table as it was.
TEST_F(BettingTableTest, ARefusedSitShowsTheServersTextAndChangesNothing) {
    BettingScene* table = join(11, {{"ann", 3, true}, {"binh", 0}});
    ASSERT_TRUE(table->screen().sit->isVisible());
    auto refusal = std::make_unique<Message>(75);
    refusal->addUInt32(1, 900);
    refusal->addString(2, "No seat for you just now.");
    table->executePacket(std::move(refusal));
    BoxDialog* box = TopLayer::getInstance()->getBoxDialog();
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->getMessageLabel()->getString(), "No seat for you just now.");
    EXPECT_FALSE(table->state().seated);
    EXPECT_TRUE(table->screen().sit->isVisible());
    EXPECT_EQ(table->getPlayers().size(), 2u);
    EXPECT_EQ(table->seatAt(0)->userName, "ann");
    TopLayer::getInstance()->dialogHidden(-1);
}

// A seventh player, or a second one on a taken seat, is listed but not drawn; nothing else moves.
TEST_F(BettingTableTest, APlayerWithoutAFreeSeatIsListedButNotDrawn) {
    BettingScene* table = join(9, {{kOwn, 0}, {"ann", 1}, {"binh", 1}, {"chi", 7}});
    EXPECT_EQ(table->getPlayers().size(), 4u);
    EXPECT_EQ(table->seatAt(1)->userName, "ann");
    EXPECT_EQ(table->seatOf("binh"), nullptr);
    EXPECT_EQ(table->seatOf("chi"), nullptr);
    EXPECT_EQ(table->getPositionByUserName("chi"), engine::Vec2(-400, -100));
    int shown = 0;
    for (const BettingSeat& seat : table->seatSlots())
        shown += seat.avatar && seat.avatar->isVisible();
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(table->seatAt(6), nullptr);
    EXPECT_EQ(table->seatAt(-1), nullptr);
    // An arrival on a taken seat is listed too, and drawn nowhere.
    table->executePacket(arrival("dung", 1));
    EXPECT_EQ(table->getPlayers().size(), 5u);
    EXPECT_EQ(table->seatOf("dung"), nullptr);
    EXPECT_EQ(table->seatAt(1)->userName, "ann");
}

TEST_F(BettingTableTest, TheStateLabelWritesBetActionsAndHandMarksByKind) {
    const struct {
        BettingAvatar::Kind kind;
        int type;
        int value;
        std::string shown;
    } kCases[] = {
        {BettingAvatar::Kind::Lieng, 1, 0, textOf("txt_lieng_ignore")},
        {BettingAvatar::Kind::Lieng, 1, 1, textOf("txt_lieng_follow")},
        {BettingAvatar::Kind::Lieng, 1, 2, textOf("txt_lieng_increase_bet")},
        {BettingAvatar::Kind::Lieng, 1, 3, textOf("txt_lieng_increase_all_bet")},
        {BettingAvatar::Kind::Lieng, 1, 4, ""},
        {BettingAvatar::Kind::Lieng, 1, 5, textOf("txt_lieng_give_increase")},
        {BettingAvatar::Kind::Lieng, 1, 7, ""},
        {BettingAvatar::Kind::Lieng, 2, 0, "0 " + textOf("txt_three_tree_mark_text")},
        {BettingAvatar::Kind::Lieng, 2, 9, "9 " + textOf("txt_three_tree_mark_text")},
        {BettingAvatar::Kind::Lieng, 2, 10, textOf("txt_lieng_di")},
        {BettingAvatar::Kind::Lieng, 2, 11, textOf("txt_lieng_lieng")},
        {BettingAvatar::Kind::Lieng, 2, 12, textOf("txt_three_tree_sap")},
        {BettingAvatar::Kind::Lieng, 3, 1, ""},
        {BettingAvatar::Kind::Poker, 2, 5, textOf("txt_maubinh_group5")},
        {BettingAvatar::Kind::XiTo, 2, 9, textOf("txt_maubinh_group9")},
        {BettingAvatar::Kind::XiTo, 1, 1, textOf("txt_lieng_follow")},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(BettingAvatar::stateText(c.kind, c.type, c.value), c.shown) << c.type << "," << c.value;
        EXPECT_FALSE(c.shown.empty() && c.type == 2) << "every hand mark has a text";
    }
    auto* avatar = engine::makeNode<LiengAvatar>();
    avatar->initAvatar();
    avatar->setState(2, 0);
    EXPECT_EQ(avatar->getStateLabel()->getString(), "0 " + textOf("txt_three_tree_mark_text"));
    avatar->setState(1, 7);
    EXPECT_EQ(avatar->getStateLabel()->getString(), "");
}

TEST_F(BettingTableTest, TheSeatWidgetsMoneyNameVipAndRegency) {
    auto* avatar = engine::makeNode<PokerAvatar>();
    avatar->initAvatar();
    // Bets add up; 0 clears the total and hides label and icon; the next bet starts again.
    avatar->setBetsMoney(500);
    avatar->setBetsMoney(1500);
    EXPECT_EQ(avatar->getBetLabel()->getString(), "2.000");
    avatar->setBetsMoney(0);
    EXPECT_EQ(avatar->getBetsMoney(), 0u);
    EXPECT_FALSE(avatar->getBetLabel()->isVisible());
    EXPECT_FALSE(avatar->getBetIcon()->isVisible());
    avatar->setBetsMoney(700);
    EXPECT_EQ(avatar->getBetLabel()->getString(), "700");
    EXPECT_TRUE(avatar->getBetIcon()->isVisible());
    // Money in 64 bits: a balance above 2^31 shows as it is; a deduction never goes below 0.
    avatar->setMoney(3000000000u);
    EXPECT_EQ(avatar->getMoneyLabel()->getString(), "3.000.000.000");
    avatar->takeMoney(1000000000u);
    EXPECT_EQ(avatar->getMoneyLabel()->getString(), "2.000.000.000");
    avatar->takeMoney(5000000000u);
    EXPECT_EQ(avatar->getMoneyLabel()->getString(), "0");
    avatar->setMoney(12345678901234u);
    EXPECT_EQ(avatar->getMoneyLabel()->getString(), "12.345.678.901.234");
    avatar->setMoney(800);
    EXPECT_EQ(avatar->getMoneyLabel()->getString(), "800");
    // Names: a long one fits 95 units, a short one keeps the label's scale.
    for (const char* name : {"Nguyen Thi Minh Khai Phuong Hoang Anh Tuan Kiet", "An"}) {
        avatar->setFullName(name);
        engine::Label* label = avatar->getNameLabel();
        const float drawn = label->getContentSize().width * label->getScale();
        EXPECT_LE(drawn, BettingAvatar::kNameWidth + 0.01f) << name;
        if (label->getContentSize().width * BettingAvatar::kLabelScale <= BettingAvatar::kNameWidth)
            EXPECT_FLOAT_EQ(label->getScale(), BettingAvatar::kLabelScale) << name;
        else
            EXPECT_FLOAT_EQ(drawn, BettingAvatar::kNameWidth) << name;
    }
    avatar->setVipLevel(3);
    EXPECT_TRUE(avatar->getVipIcon()->isVisible());
    EXPECT_EQ(avatar->getVipIcon()->getFrameName(), "ico_vip3.png");
    avatar->setVipLevel(0);
    EXPECT_FALSE(avatar->getVipIcon()->isVisible());
    const struct {
        uint8_t regency;
        const char* picture;
    } kRegencies[] = {{0, nullptr},
                      {1, "img_poker_regency_1.png"},
                      {3, "img_poker_regency_3.png"},
                      {4, "img_poker_regency_1.png"},
                      {5, nullptr}};
    for (const auto& r : kRegencies) {
        avatar->setRegency(r.regency);
        ASSERT_NE(avatar->getRegencyBadge(), nullptr);
        EXPECT_EQ(avatar->getRegencyBadge()->isVisible(), r.picture != nullptr) << int(r.regency);
        if (r.picture) {
            EXPECT_EQ(avatar->getRegencyBadge()->getFrameName(), r.picture);
        }
    }
    avatar->setIsSameIp(1);
    EXPECT_TRUE(avatar->getSameAddressMark()->isVisible());
    avatar->setIsSameIp(7);
    EXPECT_TRUE(avatar->getSameAddressMark()->isVisible());
    avatar->setIsSameIp(0);
    EXPECT_FALSE(avatar->getSameAddressMark()->isVisible());
}

// Seated, not a tournament, hosting, no game running: only then does the own player host.
TEST_F(BettingTableTest, TheHostTestHoldsOnlyForASeatedHostBetweenGamesAtAnOrdinaryTable) {
    const struct {
        bool seated;
        bool tournament;
        bool host;
        uint8_t roomState;
        bool isHost;
    } kCases[] = {
        {true, false, true, 1, true},   {false, false, true, 1, false}, {true, true, true, 1, false},
        {true, false, false, 1, false}, {true, false, true, 2, false},
    };
    for (const auto& c : kCases) {
        const std::string own = c.seated ? kOwn : "watched";
        // At a running game the ready flag says the player is in it.
        const bool running = c.roomState == 2;
        auto message = reply(9, {{own, 0, c.host, running}, {"ann", 1, !c.host, running}}, c.roomState);
        if (c.tournament)
            message->addUInt8(105, 1);
        BettingScene* table = open(9);
        enter(table, *message);
        EXPECT_EQ(table->isHost(), c.isHost)
            << c.seated << c.tournament << c.host << static_cast<int>(c.roomState);
    }
}

TEST_F(BettingTableTest, TheChatNoticeCountsOnlyStrangersLinesWhileThePanelIsClosed) {
    BettingScene* table = join(9, {{kOwn, 0}, {"ann", 1}});
    BoxChat* chat = TopLayer::getInstance()->getBoxChat();
    chat->setVisible(false, false);
    table->newMessageEffect(kOwn);
    table->newMessageEffect("ann");
    EXPECT_EQ(table->getUnreadChatCount(), 0u);
    EXPECT_FALSE(table->chrome().chatBadge->isVisible());
    for (int i = 1; i <= 100; ++i) {
        table->newMessageEffect("stranger");
        if (i == 99) {
            EXPECT_EQ(table->chrome().chatCount->getString(), "99");
        }
    }
    EXPECT_EQ(table->getUnreadChatCount(), 100u);
    EXPECT_EQ(table->chrome().chatCount->getString(), "99+");
    EXPECT_TRUE(table->chrome().chatBadge->isVisible());
    ASSERT_TRUE(rig.tap(table->getChatButton()));
    EXPECT_EQ(table->getUnreadChatCount(), 0u);
    EXPECT_FALSE(table->chrome().chatBadge->isVisible());
    // With the panel open a stranger's line only keeps the notice hidden.
    chat->setVisible(true, false);
    table->newMessageEffect("stranger");
    EXPECT_EQ(table->getUnreadChatCount(), 0u);
    EXPECT_FALSE(table->chrome().chatBadge->isVisible());
}

TEST_F(BettingTableTest, TheStakeLabelNeverGrowsWiderThanItsPlace) {
    BettingScene* table = join(17, {{kOwn, 0}});
    for (uint32_t stake : {500u, 4294967295u}) {
        table->_setBalanceMoney(stake);
        engine::Label* label = table->chrome().stakeLabel;
        const float width = label->getContentSize().width;
        EXPECT_FLOAT_EQ(label->getScale(), TableChrome::stakeScale(width)) << stake;
        EXPECT_LE(width * label->getScale(), 225 * 0.425f + 0.01f) << stake;
    }
}

// Tag 107 in one byte: 0, absent or a multiple of 256 shows no clock and schedules nothing.
TEST_F(BettingTableTest, TheMatchCountdownStartsOnlyFromAWholeByteAndNeverWraps) {
    const struct {
        std::optional<uint32_t> tag;
        bool runs;
        const char* shown;
    } kCases[] = {{std::nullopt, false, ""}, {0, false, ""},       {256, false, ""},
                  {512, false, ""},          {125, true, "02:05"}, {381, true, "02:05"}};
    for (const auto& c : kCases) {
        auto message = reply(9, {{kOwn, 0}, {"ann", 1, true}});
        message->addUInt8(105, 1);
        if (c.tag)
            message->addUInt32(107, *c.tag);
        BettingScene* table = open(9);
        enter(table, *message);
        EXPECT_EQ(table->chrome().countdown->isVisible(), c.runs) << (c.tag ? *c.tag : -1);
        EXPECT_EQ(table->isScheduled(BettingScene::kMatchTimer), c.runs);
        EXPECT_FALSE(table->isScheduled(BettingScene::kAutoReadyTimer));
        if (c.runs) {
            EXPECT_EQ(table->chrome().countdownNumber->getString(), c.shown);
        }
    }
}

TEST_F(BettingTableTest, ReadyMarksTheSeatAndStopsTheOwnCountdownAndAloneThereIsNothingToSend) {
    BettingScene* table = join(9, {{kOwn, 0}});
    EXPECT_FALSE(table->chrome().countdown->isVisible());
    table->sendReadyMessage();
    EXPECT_EQ(queuedOfType(40), 0u);
    EXPECT_EQ(lastToast(), textOf("txt_wait_player"));
    table->executePacket(arrival("ann", 1));
    EXPECT_TRUE(table->chrome().countdown->isVisible());
    EXPECT_EQ(table->chrome().countdownNumber->getString(), "15");
    rig.advance(3.0);
    EXPECT_EQ(table->chrome().countdownNumber->getString(), "12");
    table->executePacket(notify(259, "ann"));
    EXPECT_TRUE(table->seatOf("ann")->readyMark->isVisible());
    EXPECT_TRUE(table->chrome().countdown->isVisible());
    table->executePacket(notify(259, "nobody"));
    table->executePacket(notify(259, kOwn));
    EXPECT_TRUE(table->seatOf(kOwn)->readyMark->isVisible());
    EXPECT_FALSE(table->chrome().countdown->isVisible());
    EXPECT_FALSE(table->isScheduled(BettingScene::kAutoReadyTimer));
    // A ready notify without a name: the continue button and the toast.
    table->executePacket(notify(259));
    EXPECT_TRUE(table->screen().next->isVisible());
    EXPECT_EQ(lastToast(), textOf("txt_gaming_user_havent_bets"));
    // The other player leaves: the lone player gets the continue button, no countdown.
    table->executePacket(notify(257, "ann"));
    EXPECT_EQ(table->seatOf("ann"), nullptr);
    EXPECT_TRUE(table->screen().next->isVisible());
    EXPECT_FALSE(table->screen().ready->isVisible());
    EXPECT_FALSE(table->seatOf(kOwn)->readyMark->isVisible());
}

// The stake's toast reads the text table's pattern through the safe formatter: a pattern with
// more placeholders than the one stake takes none from elsewhere.
TEST_F(BettingTableTest, AStakeChangeClearsTheMarksRestartsTheCountdownAndToastsTheDottedStake) {
    BettingScene* table = join(9, {{kOwn, 0, true}, {"ann", 1, false, true}});
    EXPECT_TRUE(table->seatOf("ann")->readyMark->isVisible());
    auto change = std::make_unique<Message>(266);
    change->addUInt32(18, 25000);
    table->executePacket(std::move(change));
    EXPECT_FALSE(table->seatOf("ann")->readyMark->isVisible());
    EXPECT_EQ(table->chrome().stakeLabel->getString(), "25.000");
    EXPECT_EQ(table->state().stake, 25000u);
    EXPECT_EQ(table->getBetBox()->getBetByHost(), 25000u);
    EXPECT_TRUE(table->screen().next->isVisible());
    EXPECT_TRUE(table->chrome().countdown->isVisible());
    EXPECT_EQ(table->chrome().countdownNumber->getString(), "15");
    EXPECT_EQ(lastToast(), TextFormat::fill(textOf("txt_gaming_change_bets"), "25.000"));
    // The hidden change-stake button's handler opens the bet box for the host.
    EXPECT_FALSE(table->screen().changeStake->isVisible());
    table->btnChangeStakeClicked();
    EXPECT_TRUE(table->getBetBox()->isVisible());
}

}  // namespace
