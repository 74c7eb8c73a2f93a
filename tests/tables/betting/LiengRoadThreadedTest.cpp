// Lieng played end to end: the demo player at a table of the hall served in the test with its
// bots and a deck the test fixes, from the Ready button through his own turns (raise through the
// bet box, call, fold and all-in after their questions) to the result with its marks, the pot's
// chips and the balances the hall keeps; a watcher of a running game, a player sitting down while
// it runs and a rejoin in the middle of a hand; and from the scripted server an all-in above 2^31
// and a tournament game.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "engine/Audio.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "overlay/BoxDialog.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "state/UserInfo.h"
#include "tables/betting/BettingScene.h"
#include "tables/betting/support/BettingHallRoad.h"
#include "tables/common/TableChrome.h"
#include "tables/common/support/TableRoad.h"
#include "tools/testserver/Accounts.h"
#include "tools/testserver/HallCatalogue.h"

using namespace table_road;
using testing_hall::WirePeer;
using testserver::games::Card;
using testserver::games::Cards;

namespace {

constexpr int kLieng = 9;

std::string textOf(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

bool toasted(const std::string& shown) {
    const auto& queue = ToastLayer::getInstance()->getQueue();
    return std::find(queue.begin(), queue.end(), shown) != queue.end() ||
           ToastLayer::getInstance()->getLabel()->getString() == shown;
}

// A Lieng table's join reply of the scripted server: bot_1 hosting at seat 0, the demo player at
// seat 1, both holding 4,000,000,000, the stake 100, between games.
testserver::Packet scriptedReply() {
    const testserver::GameInfo* info = testserver::HallCatalogue::game(kLieng);
    std::string players;
    const std::string names[] = {"bot_1", testserver::Accounts::kDemoName};
    for (uint8_t i = 0; i < 2; ++i) {
        testserver::SeatedPlayer player;
        player.userName = names[i];
        player.fullName = names[i];
        player.seat = i;
        player.host = i == 0;
        player.balance = 4000000000u;
        players += testserver::HallCatalogue::packPlayer(player, info->form);
    }
    return testserver::Packet(info->joinReply)
        .u32(1, 0)
        .u8(37, 1)
        .u32(18, 100)
        .u32(55, 100)
        .bytes(39, players)
        .u32(32, 1);
}

// What the demo player does on a turn.
enum class Move { RaiseOrCall, Fold, AllIn };

class LiengRoad : public betting_hall::BettingHallRoad {
public:
    // Raise through the bet box by one step of the stake; the hall hears 51 with 54 = 2.
    void raise(BettingScene* t) {
        const size_t before = hallSeen();
        ASSERT_TRUE(rig.tap(t->screen().raise));
        BoxBets* box = t->getBetBox();
        ASSERT_TRUE(box->isVisible());
        box->valueChange(1, 0);
        ASSERT_TRUE(rig.tap(box->getBtnOk()));
        const testserver::Received sent = awaitOn(51, before);
        EXPECT_EQ(sent.value(54), testserver::bigEndian(2, 1));
        EXPECT_EQ(sent.value(18), testserver::bigEndian(2 * t->state().stake, 4));
        raised = true;
    }

    // A question first: cancel sends nothing, OK sends the move.
    void asked(WButtonSprite* button, uint8_t action) {
        BoxDialog* dialog = TopLayer::getInstance()->getBoxDialog();
        ASSERT_TRUE(rig.tap(button));
        ASSERT_TRUE(dialog->isVisible());
        const size_t before = hallSeen();
        ASSERT_TRUE(rig.tap(dialog->getButton(2)));
        run(0.3);
        EXPECT_EQ(countOn(51, before), 0u) << "cancel sends nothing";
        ASSERT_TRUE(rig.tap(button));
        const uint32_t gold = UserInfo::getInstance()->getBalanceGold();
        ASSERT_TRUE(rig.tap(dialog->getButton(1)));
        const testserver::Received sent = awaitOn(51, before);
        EXPECT_EQ(sent.value(54), testserver::bigEndian(action, 1));
        if (action == 3) {
            // The whole gold balance at this gold table.
            EXPECT_EQ(sent.value(18), testserver::bigEndian(gold, 4));
        }
    }

    // Steps until the result; each own turn the move is made once.
    bool playToResult(BettingScene* t, Move move) {
        bool turn = false;
        for (int i = 0; i < 40 * 90; ++i) {
            if (t->state().gameOver)
                return true;
            const bool now = t->screen().fold->isVisible();
            if (now && !turn) {
                ++turns;
                step();
                if (!t->state().raised) {
                    callWasDim = t->screen().call->getOpacity() == 100 && !t->screen().call->isTouchEnabled();
                    EXPECT_TRUE(callWasDim) << "call dim before a raise";
                }
                if (move == Move::Fold) {
                    asked(t->screen().fold, 0);
                } else if (move == Move::AllIn) {
                    asked(t->screen().allIn, 3);
                } else if (!t->state().raised) {
                    raise(t);
                } else {
                    const size_t before = hallSeen();
                    EXPECT_TRUE(rig.tap(t->screen().call));
                    EXPECT_EQ(awaitOn(51, before).value(54), testserver::bigEndian(1, 1));
                }
                if (HasFatalFailure())
                    return false;
            }
            turn = now;
            step();
        }
        return t->state().gameOver;
    }

    int turns = 0;
    bool raised = false;
    bool callWasDim = false;
};

// Ready, the deal of the fixed deck on its timeline, the ante, a raise through the bet box, the
// bots' calls, the result: every hand turned with its mark, the pot's chips to the winner, the
// score labels and the win sound, the balances equal to the hall's; at 3.0 s the countdown again.
TEST_F(LiengRoad, AGameFromTheReadyButtonToTheResult) {
    openHall(2, [](testserver::HallSettings& s) { s.games.botThink = std::chrono::milliseconds(300); });
    ASSERT_FALSE(HasFatalFailure());
    BettingScene* t = sitAt<BettingScene>(kLieng);
    ASSERT_NE(t, nullptr) << message();
    // Three aces for the demo player; the bots hold fair hands (8 and 7 points) and call a raise.
    fixNextDeal(deckFor(t, {{own(), {{1, 1, 0}, {1, 2, 0}, {1, 3, 0}}},
                            {"bot_2", {{2, 4, 0}, {7, 4, 0}, {9, 1, 0}}},
                            {"bot_3", {{8, 2, 0}, {9, 3, 0}, {11, 4, 0}}}}));
    const uint32_t gold = UserInfo::getInstance()->getBalanceGold();
    ASSERT_TRUE(readyAndDeal(t)) << message();
    const double n = static_cast<double>(t->getPlayers().size());
    // The own cards land outwards while face down, then turn face up after the deal.
    run(3 * n * 0.2 + 0.2);
    const std::vector<CardItem*> mine = t->cardsOf(0);
    ASSERT_EQ(mine.size(), 3u);
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(mine[static_cast<size_t>(r - 1)]->getPosition(), t->cardPlace(0, r)) << r;
        EXPECT_TRUE(mine[static_cast<size_t>(r - 1)]->isFaceDown());
    }
    run(0.5);
    for (CardItem* card : mine) {
        EXPECT_FALSE(card->isFaceDown());
        EXPECT_EQ(card->getCardNumber(), 1);
    }
    // The ante's labels in flight, then its chips in the pot.
    EXPECT_FALSE(t->pools().flyingLabels.empty());
    EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), gold - t->state().stake);
    ASSERT_TRUE(playToResult(t, Move::RaiseOrCall)) << message();
    EXPECT_GE(turns, 1);
    EXPECT_TRUE(raised);
    // Three aces beat both; every hand turned and marked.
    EXPECT_EQ(t->seatAt(0)->handMark->getFrameName(), "img_sap.png");
    EXPECT_EQ(t->seatOf("bot_2")->handMark->getFrameName(), "img_8diem.png");
    EXPECT_EQ(t->seatOf("bot_3")->handMark->getFrameName(), "img_7diem.png");
    EXPECT_EQ(t->seatAt(0)->avatar->getStateLabel()->getString(), textOf("txt_three_tree_sap"));
    for (const char* bot : {"bot_2", "bot_3"}) {
        for (CardItem* card : t->cardsOf(static_cast<int>(t->seatOf(bot) - t->seatSlots().data())))
            EXPECT_FALSE(card->isFaceDown()) << bot;
    }
    EXPECT_EQ(t->seatAt(0)->score->getString().substr(0, 1), "+");
    EXPECT_EQ(t->seatOf("bot_2")->score->getString().substr(0, 1), "-");
    EXPECT_EQ(plays("snd_win.mp3"), 1u);
    EXPECT_EQ(plays("snd_deal_card.mp3"), 1u);
    const uint64_t pot = t->state().pot;
    EXPECT_EQ(pot, t->state().stake * 3 + 2 * t->state().stake * 3);
    run(2.0);
    for (const MoneyFlight& chip : t->pools().tableChips)
        EXPECT_EQ(chip.node->getPosition(), t->seatAt(0)->avatar->getPosition());
    EXPECT_TRUE(t->seatAt(0)->score->isVisible());
    balancesAreTheHalls(t);
    EXPECT_EQ(account(own()).goldBalance, gold + 2 * pot / 3);
    run(1.1);
    EXPECT_TRUE(t->screen().next->isVisible());
    EXPECT_TRUE(t->chrome().countdown->isVisible());
    EXPECT_EQ(t->chrome().countdownNumber->getString(), "15");
}

// Fold after its question, then the next game all in after its question: the bots fold to it and
// the game is won without a showdown.
TEST_F(LiengRoad, FoldAndAllInAfterTheirQuestionsAndAGameWonWhenAllOthersFold) {
    openHall(2, [](testserver::HallSettings& s) { s.games.botThink = std::chrono::milliseconds(300); });
    ASSERT_FALSE(HasFatalFailure());
    BettingScene* t = sitAt<BettingScene>(kLieng);
    ASSERT_NE(t, nullptr) << message();
    // A bot with three kings raises; the demo player folds.
    fixNextDeal(deckFor(t, {{own(), {{2, 1, 0}, {3, 2, 0}, {5, 3, 0}}},
                            {"bot_2", {{13, 4, 0}, {13, 1, 0}, {13, 2, 0}}},
                            {"bot_3", {{8, 2, 0}, {9, 3, 0}, {11, 4, 0}}}}));
    ASSERT_TRUE(readyAndDeal(t)) << message();
    ASSERT_TRUE(playToResult(t, Move::Fold)) << message();
    EXPECT_EQ(t->seatAt(0)->score->getString().substr(0, 1), "-");
    balancesAreTheHalls(t);
    run(3.2);

    // The demo player goes all in with three aces; the bots' nothing folds.
    fixNextDeal(deckFor(t, {{own(), {{1, 1, 0}, {1, 2, 0}, {1, 3, 0}}},
                            {"bot_2", {{2, 4, 0}, {3, 4, 0}, {5, 1, 0}}},
                            {"bot_3", {{10, 2, 0}, {11, 3, 0}, {13, 4, 0}}}}));
    turns = 0;
    ASSERT_TRUE(readyAndDeal(t)) << message();
    ASSERT_TRUE(playToResult(t, Move::AllIn)) << message();
    ASSERT_EQ(turns, 1);
    EXPECT_EQ(t->seatAt(0)->score->getString().substr(0, 1), "+");
    // No showdown: no hand is marked.
    for (const BettingSeat& seat : t->seatSlots()) {
        if (seat.handMark) {
            EXPECT_FALSE(seat.handMark->isVisible());
        }
    }
    balancesAreTheHalls(t);
}

// Equal hands at the demo player's and a bot's seats split the pot: both score "+", the chips fly
// to the first winner of the result only.
TEST_F(LiengRoad, TwoWinnersShareThePotAndTheFirstTakesTheChips) {
    openHall(2, [](testserver::HallSettings& s) { s.games.botThink = std::chrono::milliseconds(300); });
    ASSERT_FALSE(HasFatalFailure());
    BettingScene* t = sitAt<BettingScene>(kLieng);
    ASSERT_NE(t, nullptr) << message();
    fixNextDeal(deckFor(t, {{own(), {{2, 1, 0}, {7, 2, 0}, {9, 3, 0}}},
                            {"bot_2", {{2, 2, 0}, {7, 3, 0}, {9, 4, 0}}},
                            {"bot_3", {{10, 1, 0}, {11, 3, 0}, {13, 4, 0}}}}));
    ASSERT_TRUE(readyAndDeal(t)) << message();
    ASSERT_TRUE(playToResult(t, Move::RaiseOrCall)) << message();
    EXPECT_EQ(t->seatAt(0)->score->getString().substr(0, 1), "+");
    EXPECT_EQ(t->seatOf("bot_2")->score->getString().substr(0, 1), "+");
    EXPECT_EQ(t->seatAt(0)->handMark->getFrameName(), "img_8diem.png");
    run(2.0);
    // All chips at one winner's seat.
    const engine::Vec2 first = t->pools().tableChips.front().node->getPosition();
    for (const MoneyFlight& chip : t->pools().tableChips)
        EXPECT_EQ(chip.node->getPosition(), first);
    EXPECT_TRUE(first == t->seatAt(0)->avatar->getPosition() ||
                first == t->seatOf("bot_2")->avatar->getPosition());
    balancesAreTheHalls(t);
}

// A watcher of a running game: the pot is the sum of the bets and every seat in the game shows
// its backs; he sits while it runs (told so, not playing) and is dealt the next game.
TEST_F(LiengRoad, AWatcherSeesTheRunningGameSitsAndIsDealtTheNext) {
    openHall(2, [](testserver::HallSettings& s) {
        s.games.turnSeconds = 2;
        s.games.botThink = std::chrono::milliseconds(1500);
    });
    ASSERT_FALSE(HasFatalFailure());
    std::unique_ptr<Guest> player = guest("player_one");
    ASSERT_EQ(WirePeer::number(player->sit(tableId(kLieng)), 1), 0u);
    player->ready();
    ASSERT_EQ(player->nextOfType(260).type(), 260);
    BettingScene* t = joinTable<BettingScene>(tableId(kLieng));
    ASSERT_NE(t, nullptr) << message();
    ASSERT_FALSE(t->state().seated);
    uint64_t bets = 0;
    for (const StructTaLaPlayer& p : t->getPlayers()) {
        bets += p.stake;
        const int s = static_cast<int>(t->seatOf(p.userName) - t->seatSlots().data());
        const std::vector<CardItem*> backs = t->cardsOf(s);
        ASSERT_EQ(backs.size(), 3u) << p.userName;
        for (CardItem* card : backs)
            EXPECT_TRUE(card->isVisible() && card->isFaceDown()) << p.userName;
    }
    EXPECT_GE(bets, 3u * t->state().stake);
    EXPECT_EQ(t->state().pot, bets);
    EXPECT_EQ(t->screen().potLabel->getString(), WSupport::convertMoneyAndAddDot64(bets));

    // He sits while it runs.
    ASSERT_TRUE(t->screen().sit->isVisible());
    ASSERT_TRUE(rig.tap(t->screen().sit));
    ASSERT_TRUE(runUntil([&] { return t->state().seated; })) << message();
    EXPECT_FALSE(t->state().playing);
    EXPECT_TRUE(toasted(textOf("txt_gaming_playing")));
    EXPECT_TRUE(t->cardsOf(0).empty());
    // The game runs to its result without him.
    ASSERT_TRUE(runUntil([&] { return t->state().gameOver; }, 40 * 60)) << message();
    run(3.2);
    player->ready();
    ASSERT_TRUE(readyAndDeal(t)) << message();
    run(3.0);
    EXPECT_EQ(t->cardsOf(0).size(), 3u);
    for (CardItem* card : t->cardsOf(0))
        EXPECT_FALSE(card->isFaceDown());
    ASSERT_TRUE(playToResult(t, Move::RaiseOrCall)) << message();
}

// The connection drops in the middle of a hand; signed in again he is back at the table with his
// own cards face up, the others' face down, and his turn's buttons; he plays to the result.
TEST_F(LiengRoad, ARejoinInTheMiddleOfAHandRestoresItAndPlaysOn) {
    openHall(2, [](testserver::HallSettings& s) {
        s.games.turnSeconds = 20;
        s.games.botThink = std::chrono::milliseconds(2500);
    });
    ASSERT_FALSE(HasFatalFailure());
    BettingScene* t = sitAt<BettingScene>(kLieng);
    ASSERT_NE(t, nullptr) << message();
    fixNextDeal(deckFor(t, {{own(), {{4, 1, 0}, {12, 2, 0}, {6, 3, 0}}},
                            {"bot_2", {{2, 4, 0}, {7, 4, 0}, {9, 1, 0}}},
                            {"bot_3", {{8, 2, 0}, {9, 3, 0}, {11, 4, 0}}}}));
    ASSERT_TRUE(readyAndDeal(t)) << message();
    run(0.5);
    const uint32_t id = static_cast<uint32_t>(UserInfo::getInstance()->getTableID());
    t = signInAgain<BettingScene>(id);
    ASSERT_NE(t, nullptr) << message();
    ASSERT_TRUE(t->state().seated);
    const std::vector<CardItem*> mine = t->cardsOf(0);
    ASSERT_EQ(mine.size(), 3u);
    EXPECT_EQ(mine[0]->getCardNumber(), 4);
    for (CardItem* card : mine)
        EXPECT_FALSE(card->isFaceDown());
    for (const char* bot : {"bot_2", "bot_3"}) {
        const std::vector<CardItem*> backs =
            t->cardsOf(static_cast<int>(t->seatOf(bot) - t->seatSlots().data()));
        ASSERT_EQ(backs.size(), 3u) << bot;
        for (CardItem* card : backs)
            EXPECT_TRUE(card->isFaceDown()) << bot;
    }
    EXPECT_GT(t->state().pot, 0u);
    ASSERT_TRUE(runUntil([&] { return t->screen().fold->isVisible() || t->state().gameOver; }, 40 * 30));
    ASSERT_TRUE(t->screen().fold->isVisible()) << "his turn's buttons";
    ASSERT_TRUE(playToResult(t, Move::RaiseOrCall)) << message();
    balancesAreTheHalls(t);
}

// The scripted server: two all-ins of 3,000,000,000 make a pot beyond 32 bits.
TEST_F(LiengRoad, TwoAllInsAboveTwoToTheThirtyOneFromTheScriptedServer) {
    const uint32_t id = kLieng * 1000000 + 300001;
    const std::string demo = testserver::Accounts::kDemoName;
    testserver::Packet start(260);
    start.bytes(39, demo + '\0' + '\0' + std::string("bot_1") + '\0' + '\0')
        .bytes(46, std::string("\x01\x01\x00\x01\x02\x00\x01\x03\x00", 9))
        .u32(47, 20)
        .u32(32, 1);
    testserver::Packet open(269);
    open.text(52, demo).u32(18, 0).u32(47, 20);
    server.respond(40, std::vector<testserver::Output>{testserver::Output::message(start),
                                                       testserver::Output::message(open)});
    UserInfo::getInstance()->setRoomLevel(3);
    BettingScene* t = scriptedTable<BettingScene>(id, scriptedReply());
    ASSERT_NE(t, nullptr) << message();
    ASSERT_TRUE(t->state().seated);
    UserInfo::getInstance()->setBalanceGold(3000000000u);
    ASSERT_TRUE(rig.tap(t->screen().ready));
    ASSERT_TRUE(quietUntil([&] { return t->screen().allIn->isVisible(); }, 40 * 10)) << message();
    // The ante has gone in.
    quietSeconds(2.0);
    testserver::Packet own(269);
    own.text(4, demo).text(52, "bot_1").u8(54, 3).u32(18, 3000000000u).u32(47, 20);
    testserver::Packet bot(269);
    bot.text(4, "bot_1").u8(54, 3).u32(18, 3000000000u).u32(47, 20);
    // The changes travel as signed 32 bits: two thousand million each way here.
    const std::string lines = demo + '\0' + std::string("\x00\x00\x00\x00\x88\xCA\x6C\x00", 8) + "bot_1" +
                              '\0' + std::string("\xEE\x6B\x28\x00\x77\x35\x94\x00", 8);
    testserver::Packet result(265);
    result.u8(48, 0).bytes(49, lines).bytes(39, "");
    server.respond(51, std::vector<testserver::Output>{testserver::Output::message(own),
                                                       testserver::Output::message(bot),
                                                       testserver::Output::message(result)});
    const size_t before = server.received().size();
    BoxDialog* dialog = TopLayer::getInstance()->getBoxDialog();
    ASSERT_TRUE(rig.tap(t->screen().allIn));
    ASSERT_TRUE(rig.tap(dialog->getButton(1)));
    ASSERT_TRUE(quietUntil([&] { return t->state().gameOver; }, 40 * 10)) << message();
    bool asked = false;
    for (size_t i = before; i < server.received().size(); ++i) {
        if (server.received()[i].type == 51) {
            // The gold left after the ante.
            EXPECT_EQ(server.received()[i].value(18),
                      testserver::bigEndian(3000000000u - t->state().stake, 4));
            asked = true;
        }
    }
    EXPECT_TRUE(asked);
    // The ante (two stakes) and both all-ins.
    EXPECT_EQ(t->state().pot, 2ull * t->state().stake + 6000000000ull);
    EXPECT_EQ(t->screen().potLabel->getString(), WSupport::convertMoneyAndAddDot64(t->state().pot));
    EXPECT_EQ(t->seatOf("bot_1")->score->getString(), "+2.000.000.000");
    EXPECT_EQ(t->seatOf("bot_1")->avatar->getMoney(), 4000000000u);
}

// A tournament game from the scripted server: the start with 178 = 0 shows the final's picture,
// the result's tag 107 starts the match countdown, and UserInfo's balances are left alone.
TEST_F(LiengRoad, ATournamentGameFromTheScriptedServer) {
    const uint32_t id = kLieng * 1000000 + 5001;
    const std::string demo = testserver::Accounts::kDemoName;
    UserInfo::getInstance()->setRoomLevel(3);
    testserver::Packet start(260);
    start.bytes(39, demo + '\0' + '\0' + std::string("bot_1") + '\0' + '\0')
        .bytes(46, std::string("\x02\x01\x00\x07\x02\x00\x09\x03\x00", 9))
        .u32(47, 20)
        .u32(32, 1)
        .u32(178, 0);
    testserver::Packet opening(269);
    opening.text(52, demo).u32(18, 0).u32(47, 20);
    const std::string lines = demo + '\0' + std::string("\x00\x00\x03\xE8\xFF\xFF\xFE\x0C", 8) + "bot_1" +
                              '\0' + std::string("\x00\x00\x07\xD0\x00\x00\x01\xF4", 8);
    const std::string hands = demo + '\0' + '\x01' + '\x03' +
                              std::string("\x02\x01\x00\x07\x02\x00\x09\x03\x00", 9) + "bot_1" + '\0' +
                              '\x01' + '\x03' + std::string("\x01\x01\x00\x01\x02\x00\x01\x03\x00", 9);
    testserver::Packet result(265);
    result.u8(48, 0).bytes(49, lines).bytes(39, hands).u32(107, 90);
    server.respond(30, std::vector<testserver::Output>{
                           testserver::Output::message(tournamentReply(kLieng, 0, 4, true, 0)),
                           testserver::Output::message(start), testserver::Output::message(opening)});
    server.respond(51, std::vector<testserver::Output>{testserver::Output::message(result)});
    hub->replaceScene(kSceneMain, 0, "");
    UserInfo::getInstance()->setTokenId("token-9");
    UserInfo::getInstance()->setUserName(demo);
    UserInfo::getInstance()->setGameIp("lobby.test");
    UserInfo::getInstance()->setGamePort(std::to_string(server.port(testserver::Listener::Game)));
    hub->progressJoinTable(static_cast<int>(id), false, 0);
    ASSERT_TRUE(quietUntil([&] { return tableAs<BettingScene>() != nullptr; }, kWait)) << message();
    BettingScene* t = tableAs<BettingScene>();
    ASSERT_TRUE(t->state().tournament);
    UserInfo::getInstance()->setBalanceGold(5555);
    UserInfo::getInstance()->setBalanceFree(77);
    ASSERT_TRUE(quietUntil([&] { return t->state().playing; }, kWait)) << message();
    EXPECT_FALSE(t->chrome().matchesLeftNumber->isVisible());
    EXPECT_EQ(t->chrome().matchesLeft->getFrameName(), TableChrome::kFinalPicture);
    ASSERT_TRUE(quietUntil([&] { return t->screen().raise->isVisible(); }, kWait)) << message();
    quietSeconds(2.5);
    ASSERT_TRUE(rig.tap(t->screen().raise));
    t->getBetBox()->valueChange(1, 0);
    ASSERT_TRUE(rig.tap(t->getBetBox()->getBtnOk()));
    ASSERT_TRUE(quietUntil([&] { return t->state().gameOver; }, kWait)) << message();
    EXPECT_EQ(t->chrome().countdownNumber->getString(), "01:30");
    EXPECT_EQ(t->seatOf("bot_1")->handMark->getFrameName(), "img_sap.png");
    quietSeconds(3.2);
    EXPECT_TRUE(t->chrome().countdown->isVisible());
    EXPECT_FALSE(t->screen().next->isVisible());
    EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), 5555u);
    EXPECT_EQ(UserInfo::getInstance()->getBalanceFree(), 77u);
}

}  // namespace
