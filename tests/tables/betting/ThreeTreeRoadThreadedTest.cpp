// The Ba Cay table end to end: the demo player comes through the hub to a table of the hall served
// in the test, beside a guest who hosts and the hall's bots, with a deck the test gives: his own
// stake through the stake button, the chicken joined and refused, ready, the deal, turning by
// touch and by the button, the hands with their points, the result with the chicken's winner and
// the balances the hall keeps; the host's stake changes clamping the stakes; a watcher; a rejoin
// after a dropped connection in the middle of a game, played on to the result.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "kit/WXmlReader.h"
#include "overlay/BoxDialog.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"
#include "tables/betting/BettingScene.h"
#include "tables/betting/ThreeTreeScene.h"
#include "tables/common/support/TableRoad.h"

using namespace table_road;
using testing_hall::WirePeer;
using testserver::games::Card;

namespace {

constexpr int kBaCay = 1;

std::string textOf(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

class ThreeTreeRoad : public TableRoad {
public:
    ThreeTreeScene* at() { return tableAs<ThreeTreeScene>(); }
    static std::string own() { return UserInfo::getInstance()->getUserName(); }

    void quickHall(int bots) {
        openHall(bots, [](testserver::HallSettings& s) {
            s.games.turnSeconds = 20;
            s.games.botThink = std::chrono::milliseconds(600);
        });
    }

    // The next deal gives each player, in seat order, his hand of `hands` (by user name).
    void dealHands(const std::map<std::string, std::vector<Card>>& hands) {
        std::vector<StructTaLaPlayer> players = at()->getPlayers();
        std::sort(players.begin(), players.end(), [](const StructTaLaPlayer& a, const StructTaLaPlayer& b) {
            return a.position < b.position;
        });
        std::vector<Card> deck;
        for (const StructTaLaPlayer& p : players) {
            const auto hand = hands.find(p.userName);
            ASSERT_NE(hand, hands.end()) << p.userName;
            deck.insert(deck.end(), hand->second.begin(), hand->second.end());
        }
        fixNextDeal(deck);
    }

    std::string pointsOf(const std::string& name) {
        const ThreeTreeSeat* seat = at()->seatOf(name);
        return seat && seat->points->isVisible() ? seat->points->getFrameName() : std::string();
    }

    // The seats' money and the own balance hold what the hall's accounts hold (the bots keep
    // their money at the table, not in an account).
    void balancesAgree() {
        size_t accounts = 0;
        for (const StructTaLaPlayer& p : at()->getPlayers()) {
            const ThreeTreeSeat* seat = at()->seatOf(p.userName);
            ASSERT_NE(seat, nullptr) << p.userName;
            const testserver::Account account = served->hall->accountNamed(p.userName);
            if (account.name.empty())
                continue;
            ++accounts;
            EXPECT_EQ(seat->avatar->getMoney(), account.goldBalance) << p.userName;
        }
        EXPECT_GE(accounts, 2u);
        EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), served->hall->accountNamed(own()).goldBalance);
    }
};

// Everything of one game: stake, chicken, ready, deal, turning, hands, result, chicken winner.
TEST_F(ThreeTreeRoad, AGameFromTheOwnStakeToTheResultWithTheChickensWinner) {
    quickHall(1);
    ASSERT_FALSE(HasFatalFailure());
    std::unique_ptr<Guest> host = guest("host_one");
    ASSERT_EQ(WirePeer::number(host->sit(tableId(kBaCay)), 1), 0u);
    ThreeTreeScene* table = sitAt<ThreeTreeScene>(kBaCay);
    ASSERT_NE(table, nullptr) << message();
    ASSERT_EQ(table->getPlayers().size(), 3u);
    EXPECT_EQ(table->seatAt(0)->userName, own());
    const uint32_t stake = table->state().stake;
    const ThreeTreeSeat* hostSeat = table->seatOf("host_one");
    ASSERT_NE(hostSeat, nullptr);
    EXPECT_FALSE(hostSeat->avatar->getStakeLabel()->isVisible());
    EXPECT_TRUE(table->seatAt(0)->avatar->getStakeLabel()->isVisible());

    // The own stake: the bet box in its five-fold range, 48, then the hall's 267 on the seat.
    size_t before = hallSeen();
    ASSERT_TRUE(rig.tap(table->screen().stake));
    ASSERT_TRUE(table->getBetBox()->isVisible());
    EXPECT_EQ(table->getBetBox()->getBoxId(), 1);
    EXPECT_EQ(table->getBetBox()->getMode(), 2);
    table->getBetBox()->valueChange(2, 0);
    table->getBetBox()->btnAgreeClicked();
    EXPECT_EQ(awaitOn(48, before).value(18), testserver::bigEndian(3 * stake, 4));
    ASSERT_TRUE(runUntil([&] { return table->seatAt(0)->avatar->getBetsMoney() == 3ull * stake; }));

    // The chicken: 516 with 105 = 1, the hall's 291, the chicken jumps in and the button turns.
    before = hallSeen();
    ASSERT_TRUE(rig.tap(table->screen().chicken));
    EXPECT_EQ(awaitOn(516, before).value(105), std::string(1, '\1'));
    ASSERT_TRUE(runUntil([&] { return table->state().inChicken; })) << message();
    EXPECT_EQ(table->screen().chickenCaption->getString(), textOf("txt_bacay_boga"));
    EXPECT_EQ(table->seatAt(0)->avatar->getChickenState(), ThreeTreeAvatar::kChickenMember);
    host->send(516, [](testserver::Packet& p) { p.u8(105, 1); });
    ASSERT_TRUE(
        runUntil([&] { return hostSeat->avatar->getChickenState() == ThreeTreeAvatar::kChickenMember; }));

    // The own hand 4-5-9 (8 points), the host's 3-3-4 (10), the bot's 7-7-7 (three alike).
    std::string bot;
    for (const StructTaLaPlayer& p : table->getPlayers()) {
        if (p.userName != own() && p.userName != "host_one")
            bot = p.userName;
    }
    dealHands({{own(), {{4, 1}, {5, 3}, {9, 2}}},
               {"host_one", {{3, 1}, {3, 3}, {4, 2}}},
               {bot, {{7, 1}, {7, 2}, {7, 3}}}});
    ASSERT_FALSE(HasFatalFailure());
    host->ready();
    ASSERT_TRUE(rig.tap(table->screen().ready));
    ASSERT_TRUE(runUntil([&] { return table->state().dealFinished; })) << message();
    EXPECT_FALSE(table->screen().chicken->isVisible());
    ASSERT_EQ(table->ownCards().size(), 3u);
    // The third card lies nearest the seat.
    EXPECT_EQ(table->ownCards()[0]->getCardNumber(), 9);
    EXPECT_TRUE(table->screen().turnCards->isVisible());

    // A change of the chicken during the game is refused with the hall's text.
    table->progressJoinChicken();
    BoxDialog* box = TopLayer::getInstance()->getBoxDialog();
    ASSERT_TRUE(runUntil([&] { return box->isVisible(); })) << message();
    EXPECT_EQ(box->getMessageLabel()->getString(), "The chicken changes between games only.");
    EXPECT_TRUE(table->state().inChicken);
    TopLayer::getInstance()->dialogHidden(-1);

    // One card by touch, the rest with the button: 41 once.
    before = hallSeen();
    ASSERT_TRUE(rig.tap(table->ownCards()[0]));
    run(0.4);
    EXPECT_FALSE(table->ownCards()[0]->isFaceDown());
    EXPECT_EQ(countOn(41, before), 0u);
    ASSERT_TRUE(rig.tap(table->screen().turnCards));
    awaitOn(41, before);
    run(0.2);
    EXPECT_EQ(countOn(41, before), 1u);
    host->send(41);
    ASSERT_TRUE(runUntil([&] {
        return !pointsOf(own()).empty() && !pointsOf("host_one").empty() && !pointsOf(bot).empty();
    })) << message();
    EXPECT_EQ(pointsOf(own()), "img_8diem.png");
    EXPECT_EQ(pointsOf("host_one"), "img_10diem.png");
    EXPECT_EQ(pointsOf(bot), "img_sap.png");
    EXPECT_EQ(table->seatAt(0)->avatar->getMarkLabel()->getString(), ThreeTreeAvatar::markText(8));
    for (CardItem* card : table->ownCards())
        EXPECT_FALSE(card->isFaceDown());

    // The result: the chicken goes to the host (10 beats 8); the labels from 2.0 s, rising 2.0 s.
    ASSERT_TRUE(runUntil([&] {
        return hostSeat->avatar->getChickenState() == ThreeTreeAvatar::kChickenWinner;
    })) << message();
    EXPECT_FALSE(table->seatAt(0)->score->isVisible());
    run(2.1);
    EXPECT_TRUE(table->seatAt(0)->score->isVisible());
    EXPECT_EQ(table->seatAt(0)->score->getString().substr(0, 1), "-");
    ASSERT_TRUE(runUntil([&] { return table->screen().next->isVisible(); }, 40 * 3)) << message();
    EXPECT_TRUE(table->screen().chicken->isVisible());
    EXPECT_EQ(table->chrome().countdownNumber->getString(), "15");
    EXPECT_FALSE(table->isPlaying());
    balancesAgree();
    // The winner flaps until the continue step.
    EXPECT_GT(hostSeat->avatar->getChicken()->getNumberOfRunningActions(), 0u);
    before = hallSeen();
    ASSERT_TRUE(rig.tap(table->screen().next));
    EXPECT_EQ(hostSeat->avatar->getChicken()->getNumberOfRunningActions(), 0u);
    awaitOn(40, before);
}

// The guest who hosts changes the table stake twice (47, then 266 to all): a stake of seven
// times the new stake shows five times it, one of half of it shows it, the marks clear and the
// countdown restarts.
TEST_F(ThreeTreeRoad, TheHostsStakeChangesClampTheStakesAndRestartTheCountdown) {
    quickHall(0);
    ASSERT_FALSE(HasFatalFailure());
    std::unique_ptr<Guest> host = guest("host_one");
    ASSERT_EQ(WirePeer::number(host->sit(tableId(kBaCay)), 1), 0u);
    std::unique_ptr<Guest> second = guest("second_one");
    ASSERT_EQ(WirePeer::number(second->sit(tableId(kBaCay)), 1), 0u);
    ThreeTreeScene* table = sitAt<ThreeTreeScene>(kBaCay);
    ASSERT_NE(table, nullptr) << message();
    const uint32_t stake = table->state().stake;
    ASSERT_EQ(stake % 2, 0u);
    const uint32_t half = stake / 2;
    second->send(48, [&](testserver::Packet& p) { p.u32(18, 7 * half); });
    const ThreeTreeSeat* seat = table->seatOf("second_one");
    ASSERT_NE(seat, nullptr);
    ASSERT_TRUE(runUntil([&] { return seat->avatar->getBetsMoney() == 7ull * half; })) << message();
    second->ready();
    ASSERT_TRUE(runUntil([&] { return seat->readyMark->isVisible(); }));
    run(3.0);

    host->send(47, [&](testserver::Packet& p) { p.u32(18, half); });
    ASSERT_TRUE(runUntil([&] { return table->state().stake == half; })) << message();
    EXPECT_EQ(seat->avatar->getBetsMoney(), 5ull * half);
    EXPECT_EQ(table->seatAt(0)->avatar->getBetsMoney(), stake);
    EXPECT_FALSE(seat->readyMark->isVisible());
    EXPECT_EQ(table->chrome().countdownNumber->getString(), "15");
    EXPECT_TRUE(table->screen().next->isVisible());

    host->send(47, [&](testserver::Packet& p) { p.u32(18, 2 * stake); });
    ASSERT_TRUE(runUntil([&] { return table->state().stake == 2 * stake; })) << message();
    // The own stake was half the new one: it shows the new one.
    EXPECT_EQ(table->seatAt(0)->avatar->getBetsMoney(), 2ull * stake);
    EXPECT_EQ(seat->avatar->getBetsMoney(), 5ull * half);
}

// A watcher of a running game sees server seat 3 at the bottom and can sit between games.
TEST_F(ThreeTreeRoad, AWatcherSeesServerSeatThreeAtTheBottom) {
    quickHall(1);
    ASSERT_FALSE(HasFatalFailure());
    std::unique_ptr<Guest> player = guest("player_one");
    ASSERT_EQ(WirePeer::number(player->sit(tableId(kBaCay)), 1), 0u);
    player->ready();
    ASSERT_EQ(player->nextOfType(260).type(), 260);
    ThreeTreeScene* table = joinTable<ThreeTreeScene>(tableId(kBaCay));
    ASSERT_NE(table, nullptr) << message();
    EXPECT_FALSE(table->state().seated);
    EXPECT_EQ(table->state().referenceSeat, 3);
    EXPECT_TRUE(table->screen().sit->isVisible());
    EXPECT_FALSE(table->screen().stake->isVisible());
    for (const StructTaLaPlayer& p : table->getPlayers()) {
        const ThreeTreeSeat* at = table->seatOf(p.userName);
        ASSERT_NE(at, nullptr) << p.userName;
        EXPECT_EQ(at - table->seatSlots().data(), BettingScene::screenSeatOf(p.position, 3, 6));
        // The running game's cards lie by each player.
        size_t cards = 0;
        for (CardItem* card : table->cards())
            cards += card->getTag() == at - table->seatSlots().data() && card->isVisible();
        EXPECT_EQ(cards, 3u) << p.userName;
    }
}

// The connection drops after the deal; signed in again, the own unturned cards are touchable and
// the turned hands show their pictures; then the game is played on to the result.
TEST_F(ThreeTreeRoad, ARejoinMidGameKeepsTheOwnCardsTouchableAndPlaysOn) {
    quickHall(0);
    ASSERT_FALSE(HasFatalFailure());
    std::unique_ptr<Guest> other = guest("other_one");
    ASSERT_EQ(WirePeer::number(other->sit(tableId(kBaCay)), 1), 0u);
    ThreeTreeScene* table = sitAt<ThreeTreeScene>(kBaCay);
    ASSERT_NE(table, nullptr) << message();
    dealHands({{own(), {{1, 2}, {4, 3}, {5, 1}}}, {"other_one", {{10, 1}, {10, 2}, {10, 3}}}});
    ASSERT_FALSE(HasFatalFailure());
    other->ready();
    ASSERT_TRUE(rig.tap(table->screen().ready));
    ASSERT_TRUE(runUntil([&] { return table->state().dealFinished; })) << message();
    other->send(41);
    ASSERT_TRUE(runUntil([&] { return !pointsOf("other_one").empty(); })) << message();
    // Turned live, 10-10-10 shows the 10-point picture; laid out again, three alike.
    EXPECT_EQ(pointsOf("other_one"), "img_10diem.png");

    table = signInAgain<ThreeTreeScene>(tableId(kBaCay));
    ASSERT_NE(table, nullptr) << message();
    EXPECT_TRUE(table->isPlaying());
    EXPECT_EQ(pointsOf("other_one"), "img_sap.png");
    EXPECT_EQ(table->seatOf("other_one")->avatar->getMarkLabel()->getString(), ThreeTreeAvatar::markText(11));
    ASSERT_EQ(table->ownCards().size(), 3u);
    for (CardItem* card : table->ownCards()) {
        EXPECT_TRUE(card->isFaceDown());
        EXPECT_TRUE(card->isTouchEnabled());
    }
    EXPECT_TRUE(table->screen().turnCards->isVisible());
    const size_t before = hallSeen();
    for (CardItem* card : table->ownCards()) {
        ASSERT_TRUE(rig.tap(card));
        run(0.4);
    }
    awaitOn(41, before);
    ASSERT_TRUE(runUntil([&] { return !pointsOf(own()).empty(); })) << message();
    // The ace of suit 2 with 10 points, turned live.
    EXPECT_EQ(pointsOf(own()), "img_10atcu.png");
    ASSERT_TRUE(runUntil([&] { return table->screen().next->isVisible(); }, 40 * 8)) << message();
    balancesAgree();
}

}  // namespace
