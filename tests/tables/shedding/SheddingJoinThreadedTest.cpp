// The shedding tables end to end against the game hall served in the test, at each of the five
// tables: the demo player sits through the hub with the hall's bots and the auto-ready clock runs
// 15 to 0 on the manual clock, the ready request goes by itself, the ready marks and the start
// follow; alone no countdown starts; a watcher sits when a seat frees (and a refusal changes
// nothing); arrivals, departures and host changes. The tournament tables the hall has none of
// come from the scripted server: the match countdown, the matches-left sign, the tournament sit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/TextFormat.h"
#include "kit/WXmlReader.h"
#include "overlay/BoxDialog.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "state/UserInfo.h"
#include "tables/common/support/TableRoad.h"
#include "tables/shedding/SheddingScene.h"
#include "tables/shedding/SheddingVariant.h"

using namespace table_road;
using testserver::Packet;
using testserver::Received;

namespace {

std::string lastToast() {
    const auto& queue = ToastLayer::getInstance()->getQueue();
    return queue.empty() ? ToastLayer::getInstance()->getLabel()->getString() : queue.back();
}

std::string textOf(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

class SheddingJoinRoad : public TableRoad, public ::testing::WithParamInterface<Game> {
public:
    int game() const { return GetParam().id; }
    uint32_t tableHere() const { return static_cast<uint32_t>(UserInfo::getInstance()->getTableID()); }
    bool clockShows(const std::string& shown) {
        const SheddingScene* at = tableAs<SheddingScene>();
        return at->screen().readyClock->isVisible() && at->screen().readyNumber->getString() == shown;
    }
    bool readyMarkOf(const std::string& name) {
        SheddingScene* at = tableAs<SheddingScene>();
        const SheddingSeat* seat = at->seatAt(at->_getPlayer(name));
        return seat && seat->readyMark && seat->readyMark->isVisible();
    }
    bool seatShows(const std::string& name) {
        SheddingScene* at = tableAs<SheddingScene>();
        const SheddingSeat* seat = at->seatAt(at->_getPlayer(name));
        return seat && seat->avatar && seat->avatar->isVisible() && seat->avatar->getName() == name;
    }
};

const std::string kDemo = testserver::Accounts::kDemoName;

}  // namespace

TEST_P(SheddingJoinRoad, WithBotsTheClockRunsFromFifteenAndTheReadyRequestGoesByItself) {
    openHall(1);
    ASSERT_FALSE(HasFatalFailure());
    SheddingScene* at = sitAt<SheddingScene>(game());
    ASSERT_NE(at, nullptr) << message();
    EXPECT_EQ(BaseScene::existing(), nullptr);
    ASSERT_EQ(at->allPlayers().size(), 2u);
    EXPECT_TRUE(clockShows("15"));
    // A second player sits and is ready at once; the bot was ready from the start.
    auto second = guest("guest_one");
    ASSERT_EQ(second->sit(tableHere()).type(), testserver::HallCatalogue::game(game())->joinReply);
    second->ready();
    const std::string bot =
        at->allPlayers()[0].userName == kDemo ? at->allPlayers()[1].userName : at->allPlayers()[0].userName;
    EXPECT_TRUE(readyMarkOf(bot));
    EXPECT_TRUE(runUntil([&] { return readyMarkOf("guest_one") && seatShows("guest_one"); }, 20));
    const size_t before = hallSeen();
    run(0.5);
    for (int shown = 15; shown >= 1; --shown) {
        SCOPED_TRACE(shown);
        EXPECT_TRUE(clockShows(std::to_string(shown)));
        EXPECT_FALSE(readyMarkOf(kDemo));
        EXPECT_EQ(countOn(40, before), 0u);
        if (shown > 1)
            run(1.0);
    }
    // Half a second on the clock reaches 0 and the table declares ready; the hall's ready notify
    // marks the own seat, then its start reaches the start handler, which deals the own hand.
    EXPECT_TRUE(runUntil([&] { return readyMarkOf(kDemo); }, 80));
    EXPECT_FALSE(at->screen().readyClock->isVisible());
    const Received ready = awaitOn(40, before);
    EXPECT_EQ(hub_road::tagsOf(ready), (std::vector<int32_t>{0}));
    EXPECT_EQ(second->nextOfType(260).type(), 260);
    EXPECT_TRUE(runUntil([&] { return !at->ownHand().empty(); }, 80));
    EXPECT_EQ(countOn(40, before), 1u);
}

TEST_P(SheddingJoinRoad, AloneNoCountdownStarts) {
    openHall(0);
    ASSERT_FALSE(HasFatalFailure());
    SheddingScene* at = sitAt<SheddingScene>(game());
    ASSERT_NE(at, nullptr) << message();
    ASSERT_EQ(at->allPlayers().size(), 1u);
    EXPECT_TRUE(at->isSeated());
    const size_t before = hallSeen();
    run(16);
    EXPECT_FALSE(at->screen().readyClock->isVisible());
    EXPECT_FALSE(at->isScheduled(SheddingScene::kAutoReadyTimer));
    EXPECT_EQ(countOn(40, before), 0u);
}

// The first player hosts; the demo player joins him, he leaves (the demo player is the new host,
// alone), a second one arrives: the seats, the clock and the host follow.
TEST_P(SheddingJoinRoad, ArrivalsDeparturesAndTheNewHostMoveTheSeatsAndTheCountdown) {
    openHall(0);
    ASSERT_FALSE(HasFatalFailure());
    auto first = guest("guest_one");
    ASSERT_EQ(testing_hall::WirePeer::number(first->sit(tableId(game())), 1), 0u);
    SheddingScene* at = joinTable<SheddingScene>(tableId(game()));
    ASSERT_NE(at, nullptr) << message();
    ASSERT_EQ(at->allPlayers().size(), 2u);
    EXPECT_TRUE(at->isSeated());
    EXPECT_TRUE(seatShows("guest_one"));
    EXPECT_TRUE(seatShows(kDemo));
    EXPECT_FALSE(at->ownSeatIsHost());
    EXPECT_TRUE(clockShows("15"));
    run(3.5);
    EXPECT_TRUE(clockShows("12"));
    // At Ta La 8 a next-game reset had put the resume text into the ready caption.
    at->texts().ready = at->texts().resume;

    first->leave();
    const std::string newHost = textOf("txt_gaming_new_host");
    ASSERT_TRUE(runUntil([&] { return at->allPlayers().size() == 1 && at->ownSeatIsHost(); }, 80));
    EXPECT_FALSE(seatShows("guest_one"));
    EXPECT_FALSE(at->screen().readyClock->isVisible());
    EXPECT_FALSE(at->isScheduled(SheddingScene::kAutoReadyTimer));
    EXPECT_EQ(lastToast(), TextFormat::fill(newHost, UserInfo::getInstance()->getFullName()));
    EXPECT_TRUE(at->screen().ready->isVisible());
    if (game() == 22) {
        EXPECT_EQ(at->texts().ready, at->texts().savedReady);
    }
    run(2);
    EXPECT_FALSE(at->screen().readyClock->isVisible());

    auto second = guest("guest_two");
    ASSERT_EQ(testing_hall::WirePeer::number(second->sit(tableHere()), 1), 0u);
    ASSERT_TRUE(runUntil([&] { return seatShows("guest_two"); }, 80));
    EXPECT_TRUE(clockShows("15"));
    run(1.5);
    EXPECT_TRUE(clockShows("14"));
    if (at->screen().sit) {
        EXPECT_FALSE(at->screen().sit->isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, SheddingJoinRoad, ::testing::ValuesIn(kGames), gameName);

// The four tables with a sit button: a watcher of a full table sees none; asking anyway is
// refused with the hall's text and changes nothing; when a seat frees the button shows and the
// tap seats him: the table cleared and rebuilt from the answer, the countdown running.
class SheddingSitRoad : public SheddingJoinRoad {};

TEST_P(SheddingSitRoad, AWatcherSitsWhenASeatFrees) {
    const int seats = testserver::HallCatalogue::seats(game(), kLevel);
    openHall(seats - 1);
    ASSERT_FALSE(HasFatalFailure());
    auto first = guest("guest_one");
    ASSERT_EQ(testing_hall::WirePeer::number(first->sit(tableId(game())), 1), 0u);
    SheddingScene* at = joinTable<SheddingScene>(tableId(game()));
    ASSERT_NE(at, nullptr) << message();
    ASSERT_EQ(at->allPlayers().size(), static_cast<size_t>(seats));
    EXPECT_FALSE(at->isSeated());
    EXPECT_TRUE(at->maySit());
    EXPECT_FALSE(at->screen().sit->isVisible());
    EXPECT_FALSE(at->screen().readyClock->isVisible());
    // A watcher sees server seat 0 at the bottom.
    EXPECT_TRUE(seatShows(at->sortedPlayers().front().userName));

    const size_t before = hallSeen();
    at->progressSitAndPlay();
    EXPECT_EQ(awaitOn(30, before).value(54), testserver::bigEndian(1, 4));
    ASSERT_TRUE(runUntil([&] { return box()->isVisible(); }, 80));
    EXPECT_FALSE(message().empty());
    EXPECT_FALSE(at->isSeated());
    EXPECT_EQ(at->allPlayers().size(), static_cast<size_t>(seats));
    EXPECT_FALSE(at->screen().sit->isVisible());
    TopLayer::getInstance()->dialogHidden(-1);

    first->leave();
    ASSERT_TRUE(runUntil([&] { return at->screen().sit->isVisible(); }, 80));
    EXPECT_EQ(at->allPlayers().size(), static_cast<size_t>(seats - 1));
    const size_t sitting = hallSeen();
    ASSERT_TRUE(rig.tap(at->screen().sit));
    EXPECT_EQ(awaitOn(30, sitting).value(32), testserver::bigEndian(tableHere(), 4));
    ASSERT_TRUE(runUntil([&] { return at->isSeated(); }, 80)) << message();
    EXPECT_FALSE(at->screen().sit->isVisible());
    EXPECT_EQ(at->allPlayers().size(), static_cast<size_t>(seats));
    EXPECT_EQ(at->sortedPlayers().front().userName, kDemo);
    EXPECT_TRUE(seatShows(kDemo));
    EXPECT_TRUE(at->ownSeatIsHost());
    EXPECT_TRUE(clockShows("15"));
    run(1.5);
    EXPECT_TRUE(clockShows("14"));
}

INSTANTIATE_TEST_SUITE_P(Tables, SheddingSitRoad, ::testing::ValuesIn(kGames, kGames + 4), gameName);

namespace {

class TournamentTables : public TableRoad {};

}  // namespace

TEST_F(TournamentTables, TheMatchClockRunsFromTagOneHundredSevenAndSendsNothing) {
    SheddingScene* at = scriptedTable<SheddingScene>(12005001, tournamentReply(12, 125, 3, true, 0));
    ASSERT_NE(at, nullptr) << message();
    EXPECT_TRUE(at->isTournament());
    EXPECT_EQ(at->screen().readyClock->getFrameName(), "img_autoready_ingame_for_match.png");
    EXPECT_EQ(at->screen().readyNumber->getString(), "02:05");
    EXPECT_TRUE(at->screen().readyClock->isVisible());
    EXPECT_FALSE(at->isScheduled(SheddingScene::kAutoReadyTimer));
    ASSERT_NE(at->matchesLeftNumber(), nullptr);
    EXPECT_EQ(at->matchesLeftNumber()->getString(), "3");
    const size_t before = messagesReceived();
    quietSeconds(0.5);
    EXPECT_EQ(at->screen().readyNumber->getString(), "02:05");
    quietSeconds(1.0);
    EXPECT_EQ(at->screen().readyNumber->getString(), "02:04");
    // Two minutes on: the counter as it stands then (each frame costs the client's poll).
    at->matchCountdown().setLeft(2);
    quietSeconds(1.0);
    EXPECT_EQ(at->screen().readyNumber->getString(), "00:01");
    EXPECT_TRUE(at->screen().readyClock->isVisible());
    quietSeconds(1.0);
    EXPECT_EQ(at->screen().readyNumber->getString(), "00:00");
    EXPECT_FALSE(at->screen().readyClock->isVisible());
    EXPECT_FALSE(at->isScheduled(SheddingScene::kMatchTimer));
    quietSeconds(2.0);
    for (size_t i = before; i < server.received().size(); ++i)
        EXPECT_EQ(server.received()[i].type, 32u) << "only keep-alives";
}

TEST_F(TournamentTables, TheFinalShowsItsPictureAtSamAndTienLenAndTheNumberAtTheOtherTienLen) {
    const struct {
        int game;
        uint32_t table;
        bool finalPicture;
    } kCases[] = {{12, 12005001, true}, {16, 16005001, true}, {20, 20005001, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.game);
        // Leaving the last table made a new hub.
        hub = BaseScene::getInstance();
        SheddingScene* at = scriptedTable<SheddingScene>(c.table, tournamentReply(c.game, 0, 0, true, 0));
        ASSERT_NE(at, nullptr) << message();
        ASSERT_NE(at->matchesLeftSign(), nullptr);
        EXPECT_EQ(at->matchesLeftSign()->getFrameName(),
                  c.finalPicture ? "img_match_new_chungket.png" : "img_match_number_left.png");
        EXPECT_EQ(at->matchesLeftNumber()->isVisible(), !c.finalPicture);
        EXPECT_EQ(at->matchesLeftNumber()->getString(), "0");
        // Tag 107 = 0: no match clock and no timer.
        EXPECT_FALSE(at->screen().readyClock->isVisible());
        EXPECT_FALSE(at->isScheduled(SheddingScene::kMatchTimer));
        quietSeconds(1.5);
        EXPECT_FALSE(at->screen().readyClock->isVisible());
        at->progressQuitTable();
        quietFrames(5);
    }
}

TEST_F(TournamentTables, AWatcherSitsThroughTheTournamentRequest) {
    SheddingScene* at = scriptedTable<SheddingScene>(15005001, tournamentReply(15, 30, 2, false, 0));
    ASSERT_NE(at, nullptr) << message();
    EXPECT_FALSE(at->isSeated());
    ASSERT_TRUE(at->screen().sit->isVisible());
    const size_t before = messagesReceived();
    ASSERT_TRUE(rig.tap(at->screen().sit));
    const Received sit = awaitType(527, before);
    EXPECT_EQ(hub_road::tagsOf(sit), (std::vector<int32_t>{0, 32, 54}));
    EXPECT_EQ(sit.value(32), testserver::bigEndian(15005001, 4));
    EXPECT_EQ(sit.value(54), testserver::bigEndian(1, 4));
    EXPECT_FALSE(at->screen().sit->isVisible());
}

TEST_F(TournamentTables, TheEightCardTableReadsNoTournamentTags) {
    SheddingScene* at = scriptedTable<SheddingScene>(22005001, tournamentReply(22, 125, 0, false, 0));
    ASSERT_NE(at, nullptr) << message();
    EXPECT_FALSE(at->isTournament());
    EXPECT_EQ(at->screen().sit, nullptr);
    EXPECT_EQ(at->matchesLeftSign(), nullptr);
    EXPECT_FALSE(at->isScheduled(SheddingScene::kMatchTimer));
    EXPECT_EQ(at->screen().readyClock->getFrameName(), "img_autoready_ingame.png");
}
