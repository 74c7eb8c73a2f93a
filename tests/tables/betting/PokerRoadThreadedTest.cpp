// Poker played end to end: the demo player at a table of the hall served in the test with its
// bots, a second player of the test's own and a deck the test fixes, from the Ready button through
// the rounds before the flop, after it, at the turn and at the river, calling or checking on his
// own turns, to the showdown with the shown hands, their categories, the chips to the winner and
// the balances the hall keeps; a hand won by folds before the flop with the folds seen from the
// own seat and another's; a watcher who comes at the turn, sees a fold, sits while the hand runs
// and is dealt the next; and a rejoin in the middle of a hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "overlay/BoxDialog.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"
#include "tables/betting/PokerScene.h"
#include "tables/betting/support/BettingHallRoad.h"

namespace {

using betting_hall::Cards;
using table_road::Guest;
using testing_hall::WirePeer;

constexpr int kPoker = 11;
const engine::Color3 kGrey(192, 192, 192);

std::string textOf(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

bool toasted(const std::string& shown) {
    const auto& queue = ToastLayer::getInstance()->getQueue();
    return std::find(queue.begin(), queue.end(), shown) != queue.end() ||
           ToastLayer::getInstance()->getLabel()->getString() == shown;
}

// Whether a seat's cards lie closed up face down: one place, both backs showing.
bool closedUp(const std::vector<CardItem*>& hand) {
    return hand.size() == 2 && hand[0]->isVisible() && hand[0]->isFaceDown() && hand[1]->isFaceDown() &&
           hand[0]->getPosition() == hand[1]->getPosition();
}

// The second player's side of the game: what he has heard of the board, and his move on each turn
// the hall gives him (by how many community notifies he has heard).
struct OtherPlayer {
    Guest* guest = nullptr;
    int boards = 0;
    int moves = 0;
    std::function<uint8_t(int boards)> move = [](int) -> uint8_t { return 1; };

    void hear() {
        for (const testserver::Packet& packet : guest->arrived()) {
            if (packet.type() == 271)
                ++boards;
            if (packet.type() == 269 && WirePeer::value(packet, 52) == guest->name()) {
                const uint8_t action = move(boards);
                guest->send(51, [action](testserver::Packet& p) { p.u8(54, action); });
                ++moves;
            }
        }
    }
};

class PokerRoad : public betting_hall::BettingHallRoad {
public:
    // Steps until the result, calling (or checking) on every own turn; `each` runs every frame.
    bool callToResult(PokerScene* t, const std::function<void()>& each = {}) {
        bool turn = false;
        for (int i = 0; i < 40 * 120; ++i) {
            if (each)
                each();
            if (t->state().gameOver)
                return true;
            const bool now = t->screen().call->isVisible();
            if (now && !turn) {
                step();
                ++turns;
                // Poker's call button is never dim.
                EXPECT_EQ(t->screen().call->getOpacity(), 255);
                const size_t before = hallSeen();
                EXPECT_TRUE(rig.tap(t->screen().call));
                EXPECT_EQ(awaitOn(51, before).value(54), testserver::bigEndian(1, 1));
            }
            turn = now;
            step();
        }
        return t->state().gameOver;
    }

    // The own fold: its question, OK, and the hall hears 51 with 54 = 0.
    void fold(PokerScene* t) {
        BoxDialog* dialog = TopLayer::getInstance()->getBoxDialog();
        ASSERT_TRUE(rig.tap(t->screen().fold));
        ASSERT_TRUE(dialog->isVisible());
        const size_t before = hallSeen();
        ASSERT_TRUE(rig.tap(dialog->getButton(1)));
        EXPECT_EQ(awaitOn(51, before).value(54), testserver::bigEndian(0, 1));
    }

    // A second player seated at the demo player's table.
    std::unique_ptr<Guest> seatOther(const std::string& name) {
        std::unique_ptr<Guest> g = guest(name);
        const uint32_t id = static_cast<uint32_t>(UserInfo::getInstance()->getTableID());
        EXPECT_EQ(WirePeer::number(g->sit(id), 1), 0u);
        return g;
    }

    // Every hand at a showdown turned with its category's picture and text.
    void categoriesShown(PokerScene* t, const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            const int s = t->screenSeatOfUser(name);
            const BettingSeat* seat = t->seatAt(s);
            ASSERT_NE(seat, nullptr);
            for (CardItem* card : t->holesOf(s))
                EXPECT_FALSE(card->isFaceDown());
            EXPECT_TRUE(seat->handMark->isVisible());
            const std::string label = seat->avatar->getStateLabel()->getString();
            bool category = false;
            for (int k = 1; k <= 9; ++k)
                category = category || label == textOf(("txt_maubinh_group" + std::to_string(k)).c_str());
            EXPECT_TRUE(category) << label;
        }
    }

    int turns = 0;
};

TEST_F(PokerRoad, AGameThroughEveryRoundToTheShowdown) {
    openHall(2, [](testserver::HallSettings& s) { s.games.botThink = std::chrono::milliseconds(300); });
    ASSERT_FALSE(HasFatalFailure());
    auto* t = sitAt<PokerScene>(11);
    ASSERT_NE(t, nullptr) << message();
    // Two aces for the demo player and an ace on the board; the bots hold a king each and call.
    fixNextDeal(deckFor(t,
                        {{own(), {{1, 4, 0}, {1, 1, 0}}},
                         {"bot_2", {{13, 1, 0}, {6, 2, 0}}},
                         {"bot_3", {{13, 2, 0}, {5, 3, 0}}}},
                        {{1, 2, 0}, {7, 3, 0}, {2, 1, 0}, {9, 4, 0}, {12, 3, 0}}));
    ASSERT_TRUE(readyAndDeal(t)) << message();
    run(3.0);
    ASSERT_EQ(t->holesOf(0).size(), 2u);
    for (CardItem* card : t->holesOf(0)) {
        EXPECT_FALSE(card->isFaceDown());
        EXPECT_EQ(card->getCardNumber(), 1);
    }
    ASSERT_TRUE(callToResult(t)) << message();
    EXPECT_GE(turns, 2);
    EXPECT_EQ(t->communityCount(), 5);
    run(0.5);
    // Three aces at the demo player's seat; every hand shown turned.
    EXPECT_EQ(t->seatAt(0)->handMark->getFrameName(), "img_samco.png");
    for (const char* bot : {"bot_2", "bot_3"}) {
        const BettingSeat* seat = t->seatOf(bot);
        ASSERT_NE(seat, nullptr);
        for (CardItem* card : t->holesOf(t->screenSeatOfUser(bot)))
            EXPECT_FALSE(card->isFaceDown()) << bot;
        EXPECT_TRUE(seat->handMark->isVisible()) << bot;
    }
    EXPECT_EQ(t->seatAt(0)->score->getString().substr(0, 1), "+");
    run(1.5);
    for (const MoneyFlight& chip : t->pools().tableChips)
        EXPECT_EQ(chip.node->getPosition(), t->seatAt(0)->avatar->getPosition());
    balancesAreTheHalls(t);
    EXPECT_EQ(plays("snd_win.mp3"), 1u);
}

// The demo player and the second player fold before the flop; the bot's kings win without a
// showdown. The own folded cards stay face up, greyed; the other's close up face down; the
// result turns the winner's cards and shows no category (no board).
TEST_F(PokerRoad, AHandWonByFoldsBeforeTheFlopShowsTheWinnersCardsWithoutACategory) {
    openHall(1, [](testserver::HallSettings& s) { s.games.botThink = std::chrono::milliseconds(300); });
    ASSERT_FALSE(HasFatalFailure());
    auto* t = sitAt<PokerScene>(kPoker);
    ASSERT_NE(t, nullptr) << message();
    std::unique_ptr<Guest> g = seatOther("player_one");
    ASSERT_TRUE(runUntil([&] { return t->seatOf("player_one") != nullptr; })) << message();
    std::string bot;
    for (const StructTaLaPlayer& p : t->getPlayers())
        bot = p.userName != own() && p.userName != "player_one" ? p.userName : bot;
    ASSERT_FALSE(bot.empty());
    fixNextDeal(deckFor(t,
                        {{own(), {{2, 1, 0}, {7, 2, 0}}},
                         {"player_one", {{3, 3, 0}, {8, 4, 0}}},
                         {bot, {{13, 1, 0}, {13, 2, 0}}}},
                        {{1, 2, 0}, {7, 3, 0}, {2, 4, 0}, {9, 4, 0}, {12, 3, 0}}));
    OtherPlayer other{g.get()};
    other.move = [](int) -> uint8_t { return 0; };
    g->ready();
    ASSERT_TRUE(readyAndDeal(t)) << message();
    bool folded = false;
    ASSERT_TRUE(runUntil(
        [&] {
            other.hear();
            if (!folded && t->screen().fold->isVisible()) {
                fold(t);
                folded = true;
            }
            return t->state().gameOver;
        },
        40 * 60))
        << message();
    ASSERT_TRUE(folded);
    EXPECT_EQ(other.moves, 1);
    // Past the own cards' turn, which a fold before it does not stop.
    run(2.5);
    EXPECT_EQ(t->communityCount(), 0);
    const std::vector<CardItem*> mine = t->holesOf(0);
    ASSERT_EQ(mine.size(), 2u);
    for (CardItem* card : mine) {
        EXPECT_FALSE(card->isFaceDown());
        EXPECT_EQ(card->getColor(), kGrey);
    }
    EXPECT_TRUE(closedUp(t->holesOf(t->screenSeatOfUser("player_one"))));
    const std::vector<CardItem*> kings = t->holesOf(t->screenSeatOfUser(bot));
    ASSERT_EQ(kings.size(), 2u);
    for (CardItem* card : kings) {
        EXPECT_FALSE(card->isFaceDown());
        EXPECT_EQ(card->getCardNumber(), 13);
    }
    for (const BettingSeat& seat : t->seatSlots()) {
        if (seat.handMark) {
            EXPECT_FALSE(seat.handMark->isVisible());
        }
    }
    EXPECT_EQ(t->seatOf(bot)->score->getString().substr(0, 1), "+");
    EXPECT_EQ(t->seatOf("player_one")->score->getString().substr(0, 1), "-");
    balancesAreTheHalls(t);
}

// A watcher comes at the turn: four community cards 50 below their home row, two backs a seat in
// the hand, the pot the sum of the bets. He sees the second player's fold closed up face down,
// sits while the hand runs (told so, not in the game, no cards of his own), sees the showdown with
// its categories and is dealt the next game, which he plays to its result.
TEST_F(PokerRoad, AWatcherComesAtTheTurnSeesAFoldSitsAndIsDealtTheNext) {
    openHall(2, [](testserver::HallSettings& s) {
        s.games.botThink = std::chrono::milliseconds(2000);
        s.games.bettingBotsCall = true;
    });
    ASSERT_FALSE(HasFatalFailure());
    std::unique_ptr<Guest> g = guest("player_one");
    const uint32_t id = tableId(kPoker);
    ASSERT_EQ(WirePeer::number(g->sit(id), 1), 0u);
    OtherPlayer other{g.get()};
    // He calls to the turn, then folds.
    other.move = [](int boards) -> uint8_t { return boards >= 2 ? 0 : 1; };
    g->ready();
    ASSERT_TRUE(runUntil(
        [&] {
            other.hear();
            return other.boards >= 2;
        },
        40 * 60));
    auto* t = joinTable<PokerScene>(id);
    ASSERT_NE(t, nullptr) << message();
    ASSERT_FALSE(t->state().seated);
    EXPECT_TRUE(t->state().playing);
    EXPECT_EQ(t->communityCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const CardItem* card = t->communityCards()[static_cast<size_t>(i)];
        EXPECT_TRUE(card->isVisible() && !card->isFaceDown()) << i;
        EXPECT_FLOAT_EQ(card->getPositionY(), t->communityHome(i).y - 50) << i;
    }
    uint64_t bets = 0;
    for (const StructTaLaPlayer& p : t->getPlayers()) {
        bets += p.stake;
        const std::vector<CardItem*> backs = t->holesOf(t->screenSeatOfUser(p.userName));
        ASSERT_EQ(backs.size(), 2u) << p.userName;
        for (CardItem* card : backs)
            EXPECT_TRUE(card->isVisible() && card->isFaceDown()) << p.userName;
    }
    EXPECT_GE(bets, 3u * t->state().stake);
    EXPECT_EQ(t->state().pot, bets);
    EXPECT_EQ(t->screen().potLabel->getString(), WSupport::convertMoneyAndAddDot64(bets));

    // The second player's fold, seen by the watcher.
    ASSERT_TRUE(runUntil(
        [&] {
            other.hear();
            return other.moves > 0 && other.move(other.boards) == 0 &&
                   closedUp(t->holesOf(t->screenSeatOfUser("player_one")));
        },
        40 * 30))
        << message();

    // He sits while the hand runs.
    ASSERT_TRUE(t->screen().sit->isVisible());
    ASSERT_TRUE(rig.tap(t->screen().sit));
    ASSERT_TRUE(runUntil([&] { return t->state().seated; })) << message();
    EXPECT_FALSE(t->state().playing);
    EXPECT_TRUE(toasted(textOf("txt_gaming_playing")));
    EXPECT_TRUE(t->holesOf(0).empty());
    EXPECT_GE(t->communityCount(), 4);
    ASSERT_TRUE(runUntil([&] { return t->state().gameOver; }, 40 * 60)) << message();
    EXPECT_EQ(t->communityCount(), 5);
    run(0.5);
    std::vector<std::string> bots;
    for (const StructTaLaPlayer& p : t->getPlayers()) {
        if (p.userName != own() && p.userName != "player_one")
            bots.push_back(p.userName);
    }
    categoriesShown(t, bots);

    // The next game deals him in; he calls it to its result.
    run(3.2);
    other.move = [](int) -> uint8_t { return 1; };
    g->ready();
    ASSERT_TRUE(readyAndDeal(t)) << message();
    run(3.0);
    ASSERT_EQ(t->holesOf(0).size(), 2u);
    for (CardItem* card : t->holesOf(0))
        EXPECT_FALSE(card->isFaceDown());
    ASSERT_TRUE(callToResult(t, [&] { other.hear(); })) << message();
    run(0.5);
    bots.push_back("player_one");
    bots.push_back(own());
    categoriesShown(t, bots);
    balancesAreTheHalls(t);
}

// The connection drops in the middle of a hand; signed in again he is back at the table with his
// own cards face up, the others' face down, the pot of the blinds and his turn's buttons; he calls
// to the showdown.
TEST_F(PokerRoad, ARejoinInTheMiddleOfAHandRestoresItAndPlaysOn) {
    openHall(2, [](testserver::HallSettings& s) {
        s.games.turnSeconds = 20;
        s.games.botThink = std::chrono::milliseconds(2500);
        s.games.bettingBotsCall = true;
    });
    ASSERT_FALSE(HasFatalFailure());
    auto* t = sitAt<PokerScene>(kPoker);
    ASSERT_NE(t, nullptr) << message();
    fixNextDeal(deckFor(t,
                        {{own(), {{4, 1, 0}, {12, 2, 0}}},
                         {"bot_2", {{2, 4, 0}, {7, 4, 0}}},
                         {"bot_3", {{8, 2, 0}, {9, 3, 0}}}},
                        {{4, 2, 0}, {12, 3, 0}, {5, 1, 0}, {10, 4, 0}, {6, 3, 0}}));
    ASSERT_TRUE(readyAndDeal(t)) << message();
    run(0.5);
    const uint32_t id = static_cast<uint32_t>(UserInfo::getInstance()->getTableID());
    t = signInAgain<PokerScene>(id);
    ASSERT_NE(t, nullptr) << message();
    ASSERT_TRUE(t->state().seated);
    EXPECT_TRUE(t->state().playing);
    const std::vector<CardItem*> mine = t->holesOf(0);
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_EQ(mine[0]->getCardNumber(), 4);
    EXPECT_EQ(mine[1]->getCardNumber(), 12);
    for (CardItem* card : mine)
        EXPECT_FALSE(card->isFaceDown());
    for (const char* bot : {"bot_2", "bot_3"}) {
        const std::vector<CardItem*> backs = t->holesOf(t->screenSeatOfUser(bot));
        ASSERT_EQ(backs.size(), 2u) << bot;
        for (CardItem* card : backs)
            EXPECT_TRUE(card->isFaceDown()) << bot;
    }
    // The blinds: half the stake and the stake.
    EXPECT_EQ(t->state().pot, t->state().stake + t->state().stake / 2);
    ASSERT_TRUE(runUntil([&] { return t->screen().fold->isVisible() || t->state().gameOver; }, 40 * 30));
    ASSERT_TRUE(t->screen().fold->isVisible()) << "his turn's buttons";
    ASSERT_TRUE(callToResult(t)) << message();
    run(0.5);
    // Two pairs, queens and fours, at his seat.
    EXPECT_EQ(t->seatAt(0)->handMark->getFrameName(), "img_thu.png");
    balancesAreTheHalls(t);
}

}  // namespace
