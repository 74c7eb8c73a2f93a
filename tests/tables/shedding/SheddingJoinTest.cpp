// Joining and readiness on the rig, from join replies and notifies built by the test: the ready
// button and the auto-ready countdown a join leaves, the match countdown's start (never from a
// wrapped byte), arrivals listed once, departures removed by name, the new host's toast through
// the safe formatter, a refused ready, a refused sit, and the turn countdown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/TextFormat.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/BoxDialog.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "support/SheddingTables.h"
#include "tools/testserver/HallCatalogue.h"

using namespace shedding_test;
using Message = mp::protocol::MpMessage;

namespace {

// reply() indexes this list with a Table value, so its order has to follow that enum; an entry out
// of place would build the join reply of a different game.
constexpr int kGameIds[] = {12, 16, 20, 15, 22};

// The expected wording is looked up by key in the same text source, so rewording a text does not
// break the tests.
std::string textOf(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

// The newest toast is the last one waiting; once the queue is empty the label holds the latest
// text.
std::string lastToast() {
    const auto& queue = ToastLayer::getInstance()->getQueue();
    return queue.empty() ? ToastLayer::getInstance()->getLabel()->getString() : queue.back();
}

// Counts over the whole queue, not from a mark, so a test that expects an exact number has to
// start with none of that type queued. Each comparison adds 0 or 1.
size_t queuedOfType(unsigned type) {
    size_t n = 0;
    for (const auto& message : MpClientManager::getInstance()->getQueuedMessages())
        n += message->getType() == type;
    return n;
}

// Drives the scene without a server: reply() and arrival() build the messages, join() and the
// tests hand them straight to the scene's handlers, and what the scene sends back is read from the
// client's queue.
class SheddingJoinTest : public SheddingTables {
public:
    void SetUp() override {
        SheddingTables::SetUp();
        // Comes after the base set-up. From here on the tests look for requests in the client's
        // queue, not at a server.
        MpClientManager::getInstance()->disconnect(false);
    }
    // A join reply of the table's type: the players (user name, seat, host), room state 1.
    static std::unique_ptr<Message> reply(Table table, const std::vector<StructTaLaPlayer>& players,
                                          uint8_t roomState = 1) {
        // One catalogue entry supplies both the packing form of the players and the type of the
        // reply, so the two match for the game.
        const testserver::GameInfo* info = testserver::HallCatalogue::game(kGameIds[table]);
        std::string packed;
        // The records are joined without a separator, in the order given, and travel as the single
        // string of tag 39. Only a roomMaster of exactly 1 makes a host, while a ready of any
        // value but 0 counts as ready.
        for (const StructTaLaPlayer& p : players) {
            testserver::SeatedPlayer seated;
            seated.userName = p.userName;
            seated.fullName = p.fullName;
            seated.seat = p.position;
            seated.host = p.roomMaster == 1;
            seated.ready = p.ready != 0;
            packed += testserver::HallCatalogue::packPlayer(seated, info->form);
        }
        // Tag 1 = 0 marks the reply as accepted (the refused sit below carries 900), and tag 32 is
        // the table number shown as "#17". The tournament, match time, sit permission and jackpot
        // tags are left out; a test that needs one adds it before join().
        auto message = std::make_unique<Message>(info->joinReply);
        message->addUInt32(1, 0);
        message->addUInt8(37, roomState);
        message->addUInt32(18, 500);
        message->addUInt32(55, 100);
        message->addString(39, packed);
        message->addUInt32(32, 17);
        return message;
    }
    // Opens the table afresh and calls the join handler directly. The one frame afterwards
    // matters: the frame loop also decides whether the ready button shows, so checks made before
    // it could see an unsettled screen.
    SheddingScene* join(Table table, const Message& message) {
        SheddingScene* scene = open(table);
        scene->_executeJoinTable(message);
        rig.frame();
        return scene;
    }
    // The same name serves as user name (tag 4) and full name (tag 15). Tag 105 is the host flag
    // in this notify, whereas in a join reply the tests use it to mark a tournament.
    static std::unique_ptr<Message> arrival(const std::string& name, uint8_t seat, uint8_t host = 0) {
        auto message = std::make_unique<Message>(256);
        message->addString(4, name);
        message->addString(15, name);
        message->addUInt8(19, 3);
        message->addUInt8(44, seat);
        message->addUInt8(105, host);
        return message;
    }
    // Counts the records instead of stopping at the first, so a player listed twice gives 2 and a
    // removed one 0.
    static size_t listed(SheddingScene* table, const std::string& name) {
        size_t n = 0;
        for (const StructTaLaPlayer& p : table->allPlayers())
            n += p.userName == name;
        return n;
    }
};

}  // namespace

TEST_F(SheddingJoinTest, ASeatedPlayerWithAnotherCountsDownFromFifteenAndDeclaresReadyAlone) {
    for (Table t : kTables) {
        SCOPED_TRACE(kNames[t]);
        // The counts of type 40 below are absolute, so each table has to begin without the ready
        // request that the table before it left behind.
        MpClientManager::getInstance()->disconnect(false);
        SheddingScene* table = join(t, *reply(t, {player("lan_pham", 0, true), player("minh_tran", 1)}));
        EXPECT_TRUE(table->isSeated());
        EXPECT_EQ(table->screen().tableNumber->getString(), "#17");
        EXPECT_TRUE(table->screen().readyClock->isVisible());
        EXPECT_EQ(table->screen().readyNumber->getString(), "15");
        rig.advance(1.0);
        EXPECT_EQ(table->screen().readyNumber->getString(), "14");
        // 14 - 13 = 1: the check falls one second before the end, to show that nothing is sent
        // early. The fifteenth second then hides the clock, stops the timer and queues exactly one
        // request.
        rig.advance(13.0);
        EXPECT_EQ(table->screen().readyNumber->getString(), "1");
        EXPECT_EQ(queuedOfType(40), 0u);
        rig.advance(1.0);
        EXPECT_FALSE(table->screen().readyClock->isVisible());
        EXPECT_FALSE(table->isScheduled(SheddingScene::kAutoReadyTimer));
        EXPECT_EQ(queuedOfType(40), 1u);
    }
}

TEST_F(SheddingJoinTest, TheReadyButtonAndTheClockAfterTheJoinByTableAndCompany) {
    // The own player is lan_pham, so a list without him makes the client a watcher. The two flags
    // are what must be visible after the join and its one frame.
    const struct {
        Table table;
        std::vector<StructTaLaPlayer> players;
        bool ready;
        bool clock;
    } kCases[] = {
        // Alone: no countdown, and the frame loop keeps the host's button for two players.
        {kSam, {player("lan_pham", 0, true)}, false, false},
        {kTala, {player("lan_pham", 2, true)}, false, false},
        // Two at a waiting table: the button and the clock.
        {kTlmn123, {player("lan_pham", 0, true), player("hoa_le", 1)}, true, true},
        // A watcher: neither, at every table with a sit button.
        {kSam, {player("minh_tran", 0, true), player("hoa_le", 1)}, false, false},
        {kTlmn123, {player("minh_tran", 0, true), player("hoa_le", 1)}, false, false},
        {kTala, {player("minh_tran", 0, true), player("hoa_le", 1)}, false, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(kNames[c.table]);
        SheddingScene* table = join(c.table, *reply(c.table, c.players));
        EXPECT_EQ(table->screen().ready->isVisible(), c.ready);
        EXPECT_EQ(table->screen().readyClock->isVisible(), c.clock);
        EXPECT_EQ(table->isScheduled(SheddingScene::kAutoReadyTimer), c.clock);
        // Not every table has a sit button, so the pointer is tested first. Where there is one,
        // these cases leave a seat free, and being seated alone decides whether it shows.
        if (table->screen().sit) {
            EXPECT_EQ(table->screen().sit->isVisible(), !table->isSeated());
        }
    }
}

// Only the low byte of tag 107 counts; from 0 (absent, 0, 256) there is no clock and no timer,
// where a first step would wrap the byte to 255 ("04:15").
TEST_F(SheddingJoinTest, TheMatchCountdownStartsFromTheLowByteAndNeverFromZero) {
    // A null shown means that neither clock nor timer may start. 125 is 2 * 60 + 5, hence "02:05";
    // 300 is 256 + 44, so only 44 seconds remain. hasTag tells a missing tag 107 from one that is
    // present with 0.
    const struct {
        Table table;
        bool hasTag;
        uint32_t seconds;
        const char* shown;
    } kCases[] = {
        {kSam, true, 125, "02:05"}, {kTlmn, true, 300, "00:44"}, {kTlmn123, true, 61, "01:01"},
        {kTala, true, 0, nullptr},  {kSam, true, 256, nullptr},  {kTlmn, false, 0, nullptr},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(kNames[c.table]) + " " + std::to_string(c.seconds));
        auto message = reply(c.table, {player("lan_pham", 0, true), player("minh_tran", 1)});
        // This flag turns the plain reply into that of a tournament table, where tag 107 is read.
        message->addUInt8(105, 1);
        if (c.hasTag)
            message->addUInt32(107, c.seconds);
        SheddingScene* table = join(c.table, *message);
        EXPECT_TRUE(table->isTournament());
        // The auto-ready countdown never runs on a tournament table.
        EXPECT_FALSE(table->isScheduled(SheddingScene::kAutoReadyTimer));
        EXPECT_EQ(table->isScheduled(SheddingScene::kMatchTimer), c.shown != nullptr);
        EXPECT_EQ(table->screen().readyClock->isVisible(), c.shown != nullptr);
        if (c.shown) {
            EXPECT_EQ(table->screen().readyNumber->getString(), c.shown);
        }
        // One step is enough to reveal a start that wrapped. The shortest running clock goes from
        // 44 to 43, so no case reaches its end here.
        rig.advance(1.0);
        EXPECT_NE(table->screen().readyNumber->getString(), "04:15");
        EXPECT_EQ(queuedOfType(40), 0u);
    }
}

TEST_F(SheddingJoinTest, AnArrivalIsListedOnceAndTheSecondPlayerRestartsTheCountdown) {
    SheddingScene* table = join(kTlmn, *reply(kTlmn, {player("lan_pham", 1, true)}));
    EXPECT_FALSE(table->screen().readyClock->isVisible());
    table->excuteJoinTableNotify(*arrival("minh_tran", 2));
    EXPECT_EQ(table->allPlayers().size(), 2u);
    EXPECT_TRUE(table->screen().readyClock->isVisible());
    EXPECT_EQ(table->screen().readyNumber->getString(), "15");
    // Seats are counted from the own one: lan_pham has server seat 1, so server seat 2 appears at
    // place 1 and server seat 3, after the change below, at place 2.
    EXPECT_EQ(table->seatAt(1)->avatar->getName(), "minh_tran");
    // Moves the countdown off 15, so that a restart (15) can be told from a countdown left alone
    // (12) in the checks that follow.
    rig.advance(3.0);
    EXPECT_EQ(table->screen().readyNumber->getString(), "12");
    // An exact repeat changes nothing: the countdown runs on.
    table->excuteJoinTableNotify(*arrival("minh_tran", 2));
    EXPECT_EQ(table->allPlayers().size(), 2u);
    EXPECT_EQ(table->screen().readyNumber->getString(), "12");
    // The same player with another seat and the host flag replaces his record in place.
    table->excuteJoinTableNotify(*arrival("minh_tran", 3, 1));
    EXPECT_EQ(listed(table, "minh_tran"), 1u);
    EXPECT_EQ(table->allPlayers().size(), 2u);
    EXPECT_EQ(table->allPlayers()[1].position, 3);
    EXPECT_EQ(table->allPlayers()[1].roomMaster, 1);
    EXPECT_EQ(table->seatAt(2)->avatar->getName(), "minh_tran");
    // Two listed again: the countdown starts over.
    EXPECT_EQ(table->screen().readyNumber->getString(), "15");
}

// The leaver's record goes by name, whatever his seat (here one the four-seat layout has not);
// the player left alone loses the clock, and a watcher gets the sit button back.
TEST_F(SheddingJoinTest, ADepartureRemovesTheLeaverByNameWhateverHisSeat) {
    SheddingScene* table = join(kTala, *reply(kTala, {player("lan_pham", 0, true), player("minh_tran", 7)}));
    ASSERT_EQ(table->allPlayers().size(), 2u);
    // Seat 7 has no place in the layout, so a removal that went through the seat views would miss
    // this player. The clock runs all the same, because it depends on the two listed records and
    // not on the places shown.
    EXPECT_EQ(table->seatAt(table->_getPlayer("minh_tran")), nullptr);
    EXPECT_TRUE(table->screen().readyClock->isVisible());
    auto leave = std::make_unique<Message>(257);
    leave->addString(4, "minh_tran");
    table->excuteLeaveTableNotify(*leave);
    EXPECT_EQ(listed(table, "minh_tran"), 0u);
    EXPECT_FALSE(table->screen().readyClock->isVisible());
    EXPECT_FALSE(table->isScheduled(SheddingScene::kAutoReadyTimer));

    SheddingScene* full = join(kTlmn, *reply(kTlmn, {player("a_player", 0, true), player("b_player", 1),
                                                     player("c_player", 2), player("d_player", 3)}));
    // The own player is not among the four, so this is a watcher at a full table. For a watcher
    // place and server seat agree, which is why c_player's departure is checked at place 2.
    EXPECT_FALSE(full->screen().sit->isVisible());
    auto other = std::make_unique<Message>(257);
    other->addString(4, "c_player");
    full->excuteLeaveTableNotify(*other);
    EXPECT_EQ(full->allPlayers().size(), 3u);
    EXPECT_FALSE(full->seatAt(2)->avatar->isVisible());
    EXPECT_TRUE(full->screen().sit->isVisible());
}

// The new host's full name goes into the text as it stands, a stray "%" and all.
TEST_F(SheddingJoinTest, TheNewHostsToastTakesHisNameAsItStands) {
    SheddingScene* table = join(kSam, *reply(kSam, {player("lan_pham", 0), player("minh_tran", 1, true)}));
    EXPECT_FALSE(table->ownSeatIsHost());
    auto host = std::make_unique<Message>(258);
    host->addString(4, "lan_pham");
    host->addString(15, "Lan 100% %s %n");
    // Any value other than 15 would do: the 15 expected at the end can then only come from the
    // handler's restart.
    table->state().readyCountdownStart = 9;
    table->excuteNewHostNotify(*host);
    EXPECT_EQ(lastToast(), TextFormat::fill(textOf("txt_gaming_new_host"), "Lan 100% %s %n"));
    // The comparison above uses the same formatter on both sides and would still pass if it
    // garbled the name, so the name is also searched for unchanged.
    EXPECT_NE(lastToast().find("Lan 100% %s %n"), std::string::npos);
    EXPECT_TRUE(table->ownSeatIsHost());
    // The host mark has to leave the old host's seat as well as reach the new one.
    EXPECT_FALSE(table->seatAt(1)->avatar->getRoomMaster());
    EXPECT_TRUE(table->screen().ready->isVisible());
    EXPECT_EQ(table->state().readyCountdownStart, 15);
}

TEST_F(SheddingJoinTest, AReadyWithoutANameIsTheOwnRefusedAndAReadyWithOneMarksTheSeat) {
    SheddingScene* table = join(kSam, *reply(kSam, {player("lan_pham", 0, true), player("minh_tran", 1)}));
    // Declaring ready hides the button at once and queues the request, before any answer. The
    // notify without tag 4 must therefore bring the button back, or the player could not try
    // again.
    table->processReady();
    EXPECT_FALSE(table->screen().ready->isVisible());
    EXPECT_EQ(queuedOfType(40), 1u);
    table->excuteReadyNotify(Message(259));
    EXPECT_EQ(lastToast(), textOf("txt_gaming_user_havent_bets"));
    EXPECT_TRUE(table->screen().ready->isVisible());
    auto ready = std::make_unique<Message>(259);
    ready->addString(4, "minh_tran");
    table->excuteReadyNotify(*ready);
    EXPECT_TRUE(table->seatAt(1)->readyMark->isVisible());
    // Another player's ready marks his seat but leaves the own countdown running; only the own
    // ready, below, ends the clock and its timer.
    EXPECT_TRUE(table->screen().readyClock->isVisible());
    auto own = std::make_unique<Message>(259);
    own->addString(4, "lan_pham");
    table->excuteReadyNotify(*own);
    EXPECT_TRUE(table->seatAt(0)->readyMark->isVisible());
    EXPECT_FALSE(table->screen().readyClock->isVisible());
    EXPECT_FALSE(table->isScheduled(SheddingScene::kAutoReadyTimer));
}

TEST_F(SheddingJoinTest, ARefusedSitShowsTheServersTextAndChangesNothing) {
    SheddingScene* table = join(kTlmn, *reply(kTlmn, {player("minh_tran", 0, true), player("hoa_le", 1)}));
    ASSERT_TRUE(table->screen().sit->isVisible());
    // A tag 1 other than 0 makes this a refusal, and tag 2 is the text for the dialog. The handler
    // must stop there: the list, the watcher's state and the sit button stay as the join left
    // them.
    Message refusal(52);
    refusal.addUInt32(1, 900);
    refusal.addString(2, "No seat for you just now.");
    table->executeSitAndPlay(refusal);
    BoxDialog* box = TopLayer::getInstance()->getBoxDialog();
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->getMessageLabel()->getString(), "No seat for you just now.");
    EXPECT_FALSE(table->isSeated());
    EXPECT_TRUE(table->screen().sit->isVisible());
    EXPECT_EQ(table->allPlayers().size(), 2u);
    // The top layer is a single shared instance, so the dialog is closed here to keep it from
    // staying open for a later test.
    TopLayer::getInstance()->dialogHidden(-1);
}

// At Sam, while the own player plays, the one-second timer counts the turn down and passes.
TEST_F(SheddingJoinTest, TheTurnCountdownShowsFiveToOneAndThenPasses) {
    SheddingScene* table = join(kSam, *reply(kSam, {player("lan_pham", 0, true), player("minh_tran", 1)}));
    // The running round is set up by hand instead of by a deal. The timer handler takes its turn
    // branch only while the own player is playing, hence the assertion on isPlaying() before the
    // first step.
    table->state().roomState = static_cast<RoomState>(RoomState::Running);
    table->state().ownState = static_cast<OwnState>(static_cast<OwnState>(0));
    ASSERT_TRUE(table->isPlaying());
    table->state().turnCountdown = 5;
    table->screen().turnNumber->setVisible(true);
    table->screen().passHint->setVisible(true);
    for (const char* shown : {"4", "3", "2", "1"}) {
        // Called directly, so one call is one step. From 5 the first call shows "4" and the fourth
        // "1"; the fifth reaches 0, hides the number and the hint and stops the timer.
        table->autoReadyCountDown(1);
        EXPECT_EQ(table->screen().turnNumber->getString(), shown);
        EXPECT_TRUE(table->screen().turnNumber->isVisible());
    }
    table->autoReadyCountDown(1);
    EXPECT_FALSE(table->screen().turnNumber->isVisible());
    EXPECT_FALSE(table->screen().passHint->isVisible());
    EXPECT_FALSE(table->isScheduled(SheddingScene::kAutoReadyTimer));
    EXPECT_EQ(table->state().turnCountdown, 0);
}

// The sit button of a watcher at a four-seat table with three players: tag 54 = 1 forbids it on
// a tournament table only.
TEST_F(SheddingJoinTest, AWatchersSitButtonFollowsTheSitPermissionOfATournament) {
    // Three of the four seats are taken, so a seat is free in every case and a hidden button can
    // only come from the permission.
    const struct {
        bool tournament;
        uint8_t permission;
        bool sit;
    } kCases[] = {{true, 1, false}, {false, 1, true}, {true, 0, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.tournament) + " " + std::to_string(c.permission));
        auto message =
            reply(kTlmn, {player("a_player", 0, true), player("b_player", 1), player("c_player", 2)});
        // Both tags are sent in each case, so the ordinary table does receive permission 1 and has
        // to ignore it.
        message->addUInt8(54, c.permission);
        message->addUInt8(105, c.tournament ? 1 : 0);
        SheddingScene* table = join(kTlmn, *message);
        EXPECT_FALSE(table->isSeated());
        EXPECT_EQ(table->maySit(), c.sit);
        EXPECT_EQ(table->screen().sit->isVisible(), c.sit);
    }
}

TEST_F(SheddingJoinTest, OnlyAJackpotTagMakesTheJackpotIconAndItsPoll) {
    for (bool jackpot : {true, false}) {
        SCOPED_TRACE(jackpot);
        auto message = reply(kSam, {player("lan_pham", 0, true)});
        // The second case leaves tag 53 out altogether instead of sending 0: what is tested is the
        // presence of the tag.
        if (jackpot)
            message->addUInt32(53, 250000);
        SheddingScene* table = join(kSam, *message);
        // Without the tag the icon is not created at all, rather than created and hidden. The poll
        // is found by its name, so the string has to match the key the scene schedules it under.
        EXPECT_EQ(table->jackpotIcon() != nullptr, jackpot);
        EXPECT_EQ(table->isScheduled("progressGetHuBalance"), jackpot);
    }
}
