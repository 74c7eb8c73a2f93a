// The betting tables end to end: the demo player comes through the hub to a Lieng, Poker or Xi To
// table of the hall served in the test with its bots, and the table's life between games runs
// against the hall on the test's clock: the screen, the countdown and the ready request it sends,
// the ready marks, the start, arrivals and departures, the host's stake change, the jackpot poll,
// a watcher sitting down between games, and a tournament table of the scripted server.
#include <gtest/gtest.h>

#include <string>

#include "kit/TextFormat.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "overlay/ToastLayer.h"
#include "state/UserInfo.h"
#include "tables/betting/BettingScene.h"
#include "tables/common/IconHuInGame.h"
#include "tables/common/support/TableRoad.h"

using namespace table_road;
using testing_hall::WirePeer;

namespace {

constexpr Game kBettingGames[] = {{"Lieng", 9}, {"Poker", 11}, {"XiTo", 17}};

bool toasted(const std::string& shown) {
    const auto& queue = ToastLayer::getInstance()->getQueue();
    return std::find(queue.begin(), queue.end(), shown) != queue.end() ||
           ToastLayer::getInstance()->getLabel()->getString() == shown;
}

class BettingRoad : public TableRoad, public ::testing::WithParamInterface<Game> {
public:
    int game() const { return GetParam().id; }
    BettingScene* at() { return tableAs<BettingScene>(); }
    bool readyMarked(const std::string& name) {
        const BettingSeat* seat = at()->seatOf(name);
        return seat && seat->readyMark->isVisible();
    }
    std::string own() const { return UserInfo::getInstance()->getUserName(); }
};

// Seated at level 3 (chips, six seats) with the hall's bots: the element table of the screen, the
// bots ready from the join, the countdown from 15 to 0 on the clock and the ready request sent by
// itself, the hall's start reaching the start handler.
TEST_P(BettingRoad, WithBotsTheCountdownRunsOutReadiesThePlayerAndTheHallStarts) {
    openHall(2);
    ASSERT_FALSE(HasFatalFailure());
    BettingScene* table = sitAt<BettingScene>(game());
    ASSERT_NE(table, nullptr) << message();
    EXPECT_EQ(table->chrome().background->getFrameName(), "img_table_bg_3.png");
    EXPECT_EQ(table->chrome().centre->getFrameName(), TextFormat::fill("img_bg_center_%d.png", game()));
    EXPECT_EQ(table->chrome().stakePlate->getFrameName(), "img_balance_chip_bg.png");
    EXPECT_EQ(table->state().seatCount, 6);
    EXPECT_TRUE(table->state().seated);
    EXPECT_EQ(table->seatAt(0)->userName, own());
    EXPECT_EQ(table->getPlayers().size(), 3u);
    EXPECT_TRUE(readyMarked("bot_2"));
    EXPECT_TRUE(readyMarked("bot_3"));
    EXPECT_FALSE(readyMarked(own()));
    EXPECT_TRUE(table->screen().ready->isVisible());
    // Lieng and Xi To poll the jackpot every 10 s; Poker has none.
    EXPECT_EQ(table->chrome().jackpot != nullptr, game() != 11);
    ASSERT_TRUE(table->chrome().countdown->isVisible());
    EXPECT_EQ(table->chrome().countdownNumber->getString(), "15");
    const size_t before = hallSeen();
    run(10.5);
    EXPECT_EQ(table->chrome().countdownNumber->getString(), "5");
    EXPECT_EQ(countOn(212, before), game() != 11 ? 1u : 0u);
    EXPECT_EQ(countOn(40, before), 0u);
    run(4.6);
    EXPECT_EQ(countOn(40, before), 1u);
    EXPECT_FALSE(table->chrome().countdown->isVisible());
    ASSERT_TRUE(runUntil([&] { return table->state().playing; })) << message();
    EXPECT_FALSE(table->screen().ready->isVisible());
    EXPECT_FALSE(readyMarked("bot_2"));
    if (game() != 11) {
        ASSERT_TRUE(runUntil([&] { return countOn(212, before) >= 2; }));
        // The hall's 287 lands on the icon.
        EXPECT_FALSE(table->chrome().jackpot->getAmountLabel()->getString().empty());
    }
}

// Alone, then a second player: his arrival starts the countdown again; he leaves and the lone
// player gets the continue button; the host's stake change reaches both players.
TEST_P(BettingRoad, ArrivalsDeparturesAndTheHostsStakeChange) {
    openHall(0);
    ASSERT_FALSE(HasFatalFailure());
    BettingScene* table = sitAt<BettingScene>(game());
    ASSERT_NE(table, nullptr) << message();
    EXPECT_FALSE(table->chrome().countdown->isVisible());
    EXPECT_TRUE(table->seatAt(0)->avatar->isRoomMaster());
    std::unique_ptr<Guest> second = guest("second_one");
    ASSERT_EQ(WirePeer::number(second->sit(tableId(game())), 1), 0u);
    ASSERT_TRUE(runUntil([&] { return table->seatOf("second_one") != nullptr; }));
    EXPECT_TRUE(table->chrome().countdown->isVisible());
    run(4.0);
    EXPECT_EQ(table->chrome().countdownNumber->getString(), "11");
    second->ready();
    ASSERT_TRUE(runUntil([&] { return readyMarked("second_one"); }));

    // The host changes the stake through the change-stake handler and the bet box.
    const size_t before = hallSeen();
    table->btnChangeStakeClicked();
    ASSERT_TRUE(table->getBetBox()->isVisible());
    // One level up on the host's slider.
    const size_t level = BetLevelTable::indexOf(table->state().stake) + 1;
    const unsigned wanted = BetLevelTable::kLevels[level];
    table->getBetBox()->valueChangeForHost(static_cast<float>(level), 0);
    table->getBetBox()->btnAgreeClicked();
    const testserver::Received change = awaitOn(47, before);
    EXPECT_EQ(change.value(18), testserver::bigEndian(wanted, 4));
    ASSERT_TRUE(runUntil([&] { return table->state().stake == wanted; }));
    EXPECT_EQ(second->nextOfType(266).type(), 266);
    EXPECT_FALSE(readyMarked("second_one"));
    const std::string dotted = WSupport::convertMoneyAndAddDot(wanted);
    EXPECT_EQ(table->chrome().stakeLabel->getString(), dotted);
    EXPECT_EQ(table->chrome().countdownNumber->getString(), "15");
    EXPECT_TRUE(table->screen().next->isVisible());
    const std::string pattern = WXmlReader::getInstance()->getNodeTextByTagName("txt_gaming_change_bets");
    EXPECT_TRUE(toasted(TextFormat::fill(pattern, dotted)));

    // The second player leaves: the lone player's continue button, no countdown.
    second->leave();
    ASSERT_TRUE(runUntil([&] { return table->getPlayers().size() == 1; }));
    EXPECT_TRUE(table->screen().next->isVisible());
    EXPECT_FALSE(table->screen().ready->isVisible());
    EXPECT_FALSE(table->chrome().countdown->isVisible());
    EXPECT_EQ(table->seatOf("second_one"), nullptr);
}

// The host leaves: the hall names the next host and his mark runs its arrival effect.
TEST_P(BettingRoad, ANewHostsMarkRunsItsArrival) {
    openHall(0);
    ASSERT_FALSE(HasFatalFailure());
    std::unique_ptr<Guest> host = guest("first_one");
    ASSERT_EQ(WirePeer::number(host->sit(tableId(game())), 1), 0u);
    BettingScene* table = sitAt<BettingScene>(game());
    ASSERT_NE(table, nullptr) << message();
    ASSERT_NE(table->seatOf("first_one"), nullptr);
    EXPECT_TRUE(table->seatOf("first_one")->avatar->isRoomMaster());
    EXPECT_FALSE(table->seatAt(0)->avatar->isRoomMaster());
    host->leave();
    ASSERT_TRUE(runUntil([&] { return table->seatAt(0)->avatar->isRoomMaster(); }));
    // The mark comes in: it drops into its place while it fades in.
    EXPECT_LT(table->seatAt(0)->avatar->getHostMark()->getOpacity(), 255);
    EXPECT_TRUE(table->isHost());
}

// A watcher of a running game: server seat 3 at the bottom of his view, the join-to-play button
// while a seat is free; between games he sits (30, the game's reply) and the table is rebuilt
// with him at the bottom.
TEST_P(BettingRoad, AWatcherSitsDownBetweenGames) {
    openHall(1, [](testserver::HallSettings& s) {
        s.games.turnSeconds = 1;
        s.games.botThink = std::chrono::milliseconds(200);
        s.games.showSeconds = 1;
    });
    ASSERT_FALSE(HasFatalFailure());
    std::unique_ptr<Guest> player = guest("player_one");
    ASSERT_EQ(WirePeer::number(player->sit(tableId(game())), 1), 0u);
    player->ready();
    ASSERT_EQ(player->nextOfType(260).type(), 260);
    BettingScene* table = joinTable<BettingScene>(tableId(game()));
    ASSERT_NE(table, nullptr) << message();
    EXPECT_FALSE(table->state().seated);
    EXPECT_EQ(table->state().referenceSeat, 3);
    EXPECT_TRUE(table->screen().sit->isVisible());
    EXPECT_FALSE(table->screen().ready->isVisible());
    for (const StructTaLaPlayer& p : table->getPlayers()) {
        const BettingSeat* seat = table->seatOf(p.userName);
        ASSERT_NE(seat, nullptr) << p.userName;
        EXPECT_EQ(seat - table->seatSlots().data(), BettingScene::screenSeatOf(p.position, 3, 6));
    }
    // The game ends (the guest's turns time out), then he sits.
    ASSERT_TRUE(runUntil([&] { return !table->state().playing; }, 40 * 120)) << message();
    const size_t before = hallSeen();
    ASSERT_TRUE(rig.tap(table->screen().sit));
    awaitOn(30, before);
    ASSERT_TRUE(runUntil([&] { return table->state().seated; })) << message();
    EXPECT_FALSE(table->screen().sit->isVisible());
    EXPECT_EQ(table->seatAt(0)->userName, own());
    EXPECT_EQ(table->getPlayers().size(), 3u);
}

// A tournament table of the scripted server: no join-to-play with 54 = 1, 527 to sit, ready
// notifies ignored, the match countdown from 125 s to 00:00 sending nothing, the badge.
TEST_P(BettingRoad, ATournamentTableRunsItsMatchCountdownAndIgnoresReadiness) {
    const uint32_t id = static_cast<uint32_t>(game()) * 1000000 + 5001;
    BettingScene* table = scriptedTable<BettingScene>(id, tournamentReply(game(), 125, 3, false, 1));
    ASSERT_NE(table, nullptr) << message();
    EXPECT_TRUE(table->state().tournament);
    EXPECT_FALSE(table->screen().sit->isVisible());
    ASSERT_NE(table->chrome().matchesLeftNumber, nullptr);
    EXPECT_EQ(table->chrome().matchesLeftNumber->getString(), "3");
    EXPECT_EQ(table->chrome().countdown->getFrameName(), "img_autoready_ingame_for_match.png");
    EXPECT_EQ(table->chrome().countdownNumber->getString(), "02:05");
    auto ready = std::make_unique<mp::protocol::MpMessage>(259);
    ready->addString(4, "bot_1");
    table->executePacket(std::move(ready));
    EXPECT_FALSE(table->seatOf("bot_1")->readyMark->isVisible());
    const size_t sent = server.received().size();
    // Whole seconds at a time: the clock's one step each.
    for (int i = 0; i < 60; ++i)
        rig.frame(1.0);
    EXPECT_EQ(table->chrome().countdownNumber->getString(), "01:05");
    for (int i = 0; i < 66; ++i)
        rig.frame(1.0);
    quietSeconds(0.5);
    EXPECT_EQ(table->chrome().countdownNumber->getString(), "00:00");
    EXPECT_FALSE(table->chrome().countdown->isVisible());
    EXPECT_FALSE(table->isScheduled(BettingScene::kMatchTimer));
    // Only the keep-alives went out meanwhile.
    for (size_t i = sent; i < server.received().size(); ++i)
        EXPECT_EQ(server.received()[i].type, 32u);
}

// With the sit allowed a tournament's watcher sits by 527; a match countdown from 0 shows nothing.
TEST_P(BettingRoad, ATournamentsWatcherSitsBy527) {
    const uint32_t id = static_cast<uint32_t>(game()) * 1000000 + 5001;
    BettingScene* open = scriptedTable<BettingScene>(id, tournamentReply(game(), 0, 0, false, 0));
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(open->screen().sit->isVisible());
    EXPECT_FALSE(open->chrome().countdown->isVisible());
    const size_t before = server.received().size();
    open->progressSitAndPlay();
    quietSeconds(0.5);
    EXPECT_EQ(awaitType(server, 527, before).value(32), testserver::bigEndian(id, 4));
    EXPECT_FALSE(open->screen().sit->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Games, BettingRoad, ::testing::ValuesIn(kBettingGames), gameName);

}  // namespace
