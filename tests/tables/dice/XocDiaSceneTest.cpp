// The Xoc Dia table on the rig: the queue, the shake, the jiggle, betting, the bowl's drag, the
// result, the automatic ready, the join restore and its edge cases, the seats.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Random.h"
#include "engine/Stage.h"
#include "kit/TextFormat.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "mplib/MpViews.h"
#include "overlay/ToastLayer.h"
#include "state/UserInfo.h"
#include "tables/dice/support/XocDiaRig.h"

namespace xocdia_test {
namespace {

using XocDiaTable = XocDiaRig;

// Me with two others; "host" hosts unless told otherwise.
Join threeAtTable(bool ownHost = false) {
    // Own seat is slot 0 and the others follow by seat byte relative to it. With "me" at byte 2,
    // "ann" at 4 lands in slot 4 - 2 = 2, and "host" at 0 in slot 0 - 2 + 6 = 4.
    Join join;
    // The flag goes to "host" or to "me", never to both, so the table has exactly one host
    // whichever way the helper is called.
    join.players = {player("host", 0, !ownHost), player("me", 2, ownHost), player("ann", 4)};
    return join;
}

// A running game as the start leaves it: shaking.
void started(XocDiaRig& rig) {
    rig.push(XocDiaRig::start({"host", "me", "ann"}));
}

// A message that counts its frees.
struct Counted : mp::protocol::MpMessage {
    // The vector is held by reference and written from the destructor, so it must outlive the
    // message, including the time the message spends in the table's queue.
    Counted(unsigned int type, int number, std::vector<int>& freed)
        : MpMessage(type), number(number), freed(freed) {}
    ~Counted() override { freed.push_back(number); }
    int number;
    std::vector<int>& freed;
};

// executePacket alone changes no state for an ordinary message: it waits in the queue, and a frame
// takes one from the front. The type 1 result skips that queue and is handled inside the call
// itself.
TEST_F(XocDiaTable, TheQueueHandsOneMessageAFrameOldestFirstAndAResultOfTypeOneOvertakesIt) {
    enter(threeAtTable());
    table->executePacket(start({"host", "me", "ann"}));
    table->executePacket(shaken(15));
    table->executePacket(bet("ann", 500, 0));
    // No frame has run yet, so the start has not been handled and the table still waits with all
    // three messages queued.
    EXPECT_EQ(table->queuedCount(), 3u);
    EXPECT_EQ(table->state(), XocDiaState::Waiting);
    // The result of type 1 is handled before the three queued ones.
    table->executePacket(result({{"me", 101000, 1000}}, 1));
    // Settled is reached without a frame in between, which shows that the result was handled at
    // once and not merely put at the front of the queue.
    EXPECT_EQ(table->state(), XocDiaState::Settled);
    EXPECT_TRUE(table->resultSeen());
    rig.frame();
    // Overtaking does not drop the older messages. The start queued earlier is still handled next
    // and takes the table from Settled back to Shaking.
    EXPECT_EQ(table->state(), XocDiaState::Shaking);
    EXPECT_EQ(table->queuedCount(), 2u);
    rig.frame();
    EXPECT_EQ(table->state(), XocDiaState::Betting);
    // The bet is third in the queue, so door 0 stays at 0 through the second frame and gets its
    // 500 in the third.
    EXPECT_EQ(table->door(0).total, 0u);
    rig.frame();
    EXPECT_EQ(table->door(0).total, 500u);
    EXPECT_EQ(table->queuedCount(), 0u);
}

// The numbers are pushed by the destructors, so the vector shows both that a message is freed once
// and in which order. A double free would show as a repeated number, a leak as a missing one.
TEST_F(XocDiaTable, EveryMessageIsFreedOnceAndThoseStillQueuedWhenTheTableIsLeft) {
    std::vector<int> freed;
    enter(threeAtTable());
    table->executePacket(std::make_unique<Counted>(269, 1, freed));
    table->executePacket(std::make_unique<Counted>(999, 2, freed));
    table->executePacket(std::make_unique<Counted>(257, 3, freed));
    table->executePacket(std::make_unique<Counted>(256, 4, freed));
    // Two frames handle two of the four messages and free them right after. Numbers 3 and 4 stay
    // queued, so what frees them later is the table's own end.
    rig.frames(2);
    EXPECT_EQ(freed, (std::vector<int>{1, 2}));
    rig.stage().replaceScene(engine::Scene::create());
    // The new scene takes over during a frame, so the old table and its queue are gone only after
    // this one. The fixture's pointer is then cleared because it would dangle.
    rig.frame();
    table = nullptr;
    EXPECT_EQ(freed, (std::vector<int>{1, 2, 3, 4}));
}

// The shake: samples with the clock time they come at, and what the table then shows.
TEST_F(XocDiaTable, TheShakeDetectorDebouncesWaitsForCalmAndClampsTheBowl) {
    struct Sample {
        double at;  // seconds after the start
        double x;
        double y;
        // Stays true from a strong sample until a calm one, so it can be true for a sample that
        // starts no new shake.
        bool shaking;
        int sounds;   // shake sounds so far (the host sees no jiggle)
        float bowlX;  // the bowl's offset from the dish centre
    };
    struct Case {
        const char* what;
        std::vector<Sample> samples;
        // A new shake puts the request off. One begun at 0.5 gives 0.5 + 1.8 = 2.3, a second begun
        // at 1.0 gives 2.8, and without a shake the 1.8 s count from the start.
        double requestAt;  // seconds after the start when 145 leaves
    } const cases[] = {
        {"one shake", {{0.5, 1, 0, true, 1, 28}, {0.6, 0.2, 0.1, false, 1, 8}}, 2.3},
        {"a strong sample within 0.2 s changes nothing",
         {{0.5, 1, 0, true, 1, 28}, {0.55, 0.2, 0, false, 1, 8}, {0.65, -0.9, 0, false, 1, -28}},
         2.3},
        {"no second shake without calm",
         {{0.5, 1, 0, true, 1, 28},
          {0.8, -1, 0, true, 1, -28},
          {1.2, 0.8, 0, true, 1, 28},
          {1.6, -0.75, 0, true, 1, -28}},
         2.3},
        {"calm between two shakes",
         {{0.5, 1, 0, true, 1, 28}, {0.6, 0.1, 0.1, false, 1, 4}, {1.0, 0.71, 0, true, 2, 28}},
         2.8},
        {"between the thresholds the shake goes on",
         {{0.5, 1, 0, true, 1, 28}, {0.8, 0.6, 0, true, 1, 24}},
         2.3},
        {"no shake at all", {{0.5, 0.3, 0.3, false, 0, 12}}, 1.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The own seat hosts, since a tilt shakes the bowl for the host alone. Entering anew for
        // each case keeps the last shake's time and the calm state from leaking into the next one.
        enter(threeAtTable(true));
        started(*this);
        // Sounds and messages from entering and starting are dropped here, so the counts below
        // belong to the samples.
        rig.audio().clear();
        forgetSent();
        double now = 0;
        for (const Sample& s : c.samples) {
            // Sample times count from the start while advance takes a duration, so the clock moves
            // by the difference to the previous sample.
            rig.advance(s.at - now);
            now = s.at;
            rig.tilt(s.x, s.y, 0);
            EXPECT_EQ(table->shaking(), s.shaking) << s.at;
            EXPECT_EQ(playsOf(XocDiaScene::kShakeSound), static_cast<size_t>(s.sounds)) << s.at;
            // The offset is 40 times the tilt, held within 28 on either side: 0.2 gives 8 and 0.6
            // gives 24, while 0.71 would give 28.4 and is cut to 28. It follows the tilt even when
            // the sample counts as no shake.
            EXPECT_NEAR(table->bowl()->getPositionX() - table->dishCentre().x, s.bowlX, 0.01) << s.at;
        }
        // The request leaves once, within a frame of 1.8 s after the last shake began.
        while (sentOf(145) == 0 && now < 5) {
            // Going frame by frame finds the moment the request leaves. The limit of 5 s ends the
            // loop if none is sent, and the time check below then fails instead of the test
            // hanging.
            rig.frame();
            now += engine::TestRig::kFrame;
        }
        EXPECT_NEAR(now, c.requestAt, 0.03);
        // Two more seconds are longer than the 1.8 s delay, so a timer that was left running would
        // send a second request by now.
        rig.advance(2);
        EXPECT_EQ(sentOf(145), 1u);
    }
}

TEST_F(XocDiaTable, EveryClientSendsTheShakeRequestAndOnlyTheHostShakesTheBowl) {
    enter(threeAtTable(false));
    started(*this);
    // The same strength of tilt starts a shake when the own seat hosts. Here another player hosts,
    // so it must start none, while the request still leaves by its timer.
    rig.tilt(1, 1, 0);
    EXPECT_FALSE(table->shaking()) << "the accelerometer counts for everyone in state 3";
    rig.advance(1.9);
    EXPECT_EQ(sentOf(145), 1u);
}

TEST_F(XocDiaTable, ANonHostSeesTheBowlJiggleOnTheSeededRandom) {
    // The bowl's path over the first half second of a game, and the shake sounds it played.
    auto path = [this] {
        enter(threeAtTable(false));
        // The reset comes after entering and before the start, so random numbers drawn while the
        // table is built cannot shift the path, and both runs begin from the same point of the
        // sequence.
        engine::Random::reset();
        rig.audio().clear();
        started(*this);
        std::vector<engine::Vec2> points;
        // Twenty frames make the half second, so a frame is 0.025 s and index 9 below is the bowl
        // after 0.25 s, still within the quiet 0.3 s.
        for (int i = 0; i < 20; ++i) {
            rig.frame();
            points.push_back(table->bowl()->getPosition());
        }
        return points;
    };
    const std::vector<engine::Vec2> first = path();
    const size_t sounds = playsOf(XocDiaScene::kShakeSound);
    // The lambda clears the sounds on entry, so after this second run the count is that run's own
    // and can be compared with the first.
    EXPECT_EQ(path(), first);
    EXPECT_EQ(playsOf(XocDiaScene::kShakeSound), sounds);
    const engine::Vec2 centre = table->dishCentre();
    // Still for 0.3 s, then a step a sound, each to a point 10 to 14 from the centre.
    EXPECT_EQ(first[9], centre);
    EXPECT_GE(sounds, 5u);
    // The distance limit also holds for a bowl that never leaves the centre, so this flag
    // separately proves that it moved.
    bool moved = false;
    for (const engine::Vec2& p : first) {
        EXPECT_LE(WSupport::countDistance(p, centre), 14.01f);
        moved = moved || p != centre;
    }
    EXPECT_TRUE(moved);
    // The jiggle stops with the shake notify, the bowl back at the centre.
    push(shaken(15));
    // Comparing with the count taken after the notify, rather than with 0, allows for the sounds
    // already played while the bowl jiggled.
    const size_t before = playsOf(XocDiaScene::kShakeSound);
    rig.advance(0.5);
    EXPECT_EQ(playsOf(XocDiaScene::kShakeSound), before);
    EXPECT_EQ(table->bowl()->getPosition(), centre);
    // The host's bowl never jiggles.
    enter(threeAtTable(true));
    rig.audio().clear();
    started(*this);
    rig.advance(0.5);
    EXPECT_EQ(playsOf(XocDiaScene::kShakeSound), 0u);
}

TEST_F(XocDiaTable, ABetGoesThroughTheBetBoxAndItsNotifyRaisesTheDoorAndLowersTheMoney) {
    enter(threeAtTable());
    started(*this);
    push(shaken(15));
    ASSERT_EQ(table->state(), XocDiaState::Betting);
    EXPECT_TRUE(table->countdownRing()->isVisible());
    // Picking a door only opens the bet box. The request goes out when the box hands back an
    // amount, and it carries the door picked here.
    table->processSendBetMoneyByType(3);
    ASSERT_TRUE(table->getBetBox()->isVisible());
    EXPECT_EQ(table->getBetBox()->getMode(), 2);
    // Calls the box's callback directly, as confirming an amount of 2000 would, so the test needs
    // no touch on the box.
    table->getBetBox()->getFunChangeBets()(2000);
    const Message* sent = lastSent(51);
    ASSERT_NE(sent, nullptr);
    const MpBetMoneyRequestMessage::Reader request(*sent);
    uint8_t door = 0;
    uint32_t amount = 0;
    request.getType(door);
    request.getBalance(amount);
    EXPECT_EQ(door, 3);
    EXPECT_EQ(amount, 2000u);
    EXPECT_EQ(playsOf("snd_alert_bets.mp3"), 1u);

    // The rows run in order on one table, so the door columns are running totals: door 5 has 500
    // after ann's bet and 500 + 200000 = 200500 after mine.
    struct Case {
        const char* who;
        uint32_t amount;
        uint8_t door;
        unsigned door3;
        unsigned door5;
        // Starts from 100000: 2000 leaves 98000 and 3000 leaves 95000. The bet of 200000 exceeds
        // that, and subtracting it from an unsigned amount would wrap, so the shown money stays.
        unsigned myMoney;
    } const cases[] = {
        {"me", 2000, 3, 2000, 0, 98000},           {"ann", 500, 5, 2000, 500, 98000},
        {"me", 3000, 6, 2000, 500, 95000},       // no door: only the money
        {"me", 200000, 5, 2000, 200500, 95000},  // more than shown: the money stays
        {"stranger", 100, 3, 2100, 200500, 95000},
    };
    for (const Case& c : cases) {
        // A name without a seat still raises the door, as the stranger's 100 does, but lowers
        // nobody's shown money here.
        push(bet(c.who, c.amount, c.door));
        EXPECT_EQ(table->door(3).total, c.door3) << c.who << c.amount;
        EXPECT_EQ(table->door(5).total, c.door5) << c.who << c.amount;
        EXPECT_EQ(table->seatSlots()[0].avatar->getMoneyHaved(), c.myMoney) << c.who << c.amount;
    }
    EXPECT_EQ(table->door(3).label->getString(), WSupport::convertMoneyAndAddText(2100));
    // The rising labels: green on the even-money doors, orange on the others, reused once hidden.
    push(bet("ann", 100, 0));
    // Four of the rows name a door and so make a label each, and the bet on door 0 adds the fifth.
    // The bet on door 6 made none.
    const size_t made = table->doorLabels().size();
    EXPECT_EQ(made, 5u);
    // Labels are kept in the order they were made: the last belongs to the bet on door 0, the
    // first to my 2000 on door 3.
    EXPECT_EQ(table->doorLabels().back()->getColor(), engine::Color3(140, 250, 160));
    EXPECT_EQ(table->doorLabels().front()->getColor(), engine::Color3(255, 220, 130));
    EXPECT_EQ(table->doorLabels().front()->getString(), "+2000");
    // After 3.1 s the earlier labels have finished rising and are hidden, so the next bet takes
    // one of them and the count stays the same.
    rig.advance(3.1);
    push(bet("ann", 100, 1));
    EXPECT_EQ(table->doorLabels().size(), made);
}

TEST_F(XocDiaTable, OnlyASeatedNonHostBetsAndOnlyWhileBetting) {
    struct Case {
        const char* what;
        bool ownHost;
        bool shaken;
        bool shows;
    } const cases[] = {
        {"a player while betting", false, true, true},
        {"a player while shaking", false, false, false},
        {"the host while betting", true, true, false},
    };
    for (const Case& c : cases) {
        enter(threeAtTable(c.ownHost));
        started(*this);
        // Without this notify the table stays in Shaking, which is how the second case gets a
        // player who may bet but at the wrong time.
        if (c.shaken)
            push(shaken(15));
        table->processSendBetMoneyByType(0);
        EXPECT_EQ(table->getBetBox()->isVisible(), c.shows) << c.what;
    }
}

TEST_F(XocDiaTable, TheHostsDragOfMoreThanThirtyOpensTheBowl) {
    struct Case {
        float drag;
        bool host;
        size_t sent;
    } const cases[] = {{30, true, 0}, {30.01f, true, 1}, {80, false, 0}};
    for (const Case& c : cases) {
        enter(threeAtTable(c.host));
        started(*this);
        push(shaken(15));
        // The coins move the table from Betting to Opening, the state in which the drag is tried.
        push(coins({1, 0, 1, 1}));
        ASSERT_EQ(table->state(), XocDiaState::Opening);
        rig.advance(0.4);
        forgetSent();
        const engine::Vec2 from(300, 200);
        rig.touchDown(from);
        rig.touchMove(from + engine::Vec2(c.drag, 0));
        rig.touchUp(from + engine::Vec2(c.drag, 0));
        EXPECT_EQ(sentOf(147), c.sent) << c.drag;
        // The lock is set together with the sent request and stays off after a drag that sent
        // nothing, so a drag that was too short can be tried again.
        EXPECT_EQ(table->dragLock(), c.sent == 1) << c.drag;
        if (c.sent) {
            rig.advance(1.1);
            // The bowl slid 80 to the right of the dish centre and faded.
            EXPECT_NEAR(table->bowl()->getPositionX() - table->dishCentre().x, 80, 0.01);
            EXPECT_EQ(table->bowl()->getOpacity(), 0);
        }
    }
}

TEST_F(XocDiaTable, TheResultShowsEachSeatsChangeAndPlaysTheOwnSound) {
    struct Case {
        int change;
        const char* sound;
        const char* text;
        const char* font;
    } const cases[] = {
        {3000, "snd_win.mp3", "+3.000", "font_score_1.fnt"},
        {-2000, "snd_lose.mp3", "-2.000", "font_score_2.fnt"},
        {0, nullptr, "+0", "font_score_1.fnt"},
    };
    for (const Case& c : cases) {
        enter(threeAtTable());
        started(*this);
        push(shaken(15));
        push(coins({1, 1, 0, 0}));
        rig.audio().clear();
        // An entry holds the name, the balance after the game and the change. The balance is shown
        // as it comes: for the first case 100000 + 3000 = 103000.
        push(
            result({{"me", static_cast<uint32_t>(100000 + c.change), c.change}, {"host", 50000, -c.change}}));
        EXPECT_EQ(table->state(), XocDiaState::Settled);
        EXPECT_EQ(table->seatSlots()[0].avatar->getMoneyHaved(), static_cast<unsigned>(100000 + c.change));
        EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), static_cast<unsigned>(100000 + c.change));
        // A change of 0 plays neither sound, though its label still appears as "+0" in the
        // winners' font.
        EXPECT_EQ(playsOf("snd_win.mp3"), c.sound && std::string(c.sound) == "snd_win.mp3" ? 1u : 0u);
        EXPECT_EQ(playsOf("snd_lose.mp3"), c.sound && std::string(c.sound) == "snd_lose.mp3" ? 1u : 0u);
        // Both entries get a label, in the order of the result. "me" comes first there, so the
        // front label is the own one.
        ASSERT_EQ(table->resultLabels().used.size(), 2u);
        engine::Label* own = table->resultLabels().used.front();
        EXPECT_EQ(own->getString(), c.text);
        EXPECT_EQ(own->getFontName(), c.font);
        // The label pops up to just above the own seat's frame.
        rig.advance(0.6);
        XocDiaAvatar* avatar = table->seatSlots()[0].avatar;
        EXPECT_FLOAT_EQ(own->getPositionX(), avatar->getPositionX());
        // The label stands at scale 0.8, so half its height is 0.4 of its content height. Its
        // lower edge must therefore lie 3 above the upper edge of the seat widget.
        EXPECT_NEAR(own->getPositionY() - own->getContentSize().height * 0.4f,
                    avatar->getPositionY() + avatar->getContentSize().height / 2 + 3, 0.01);
        EXPECT_NEAR(own->getScale(), 0.8f, 0.001);
    }
}

TEST_F(XocDiaTable, TheAutomaticReadySendsTheReadyAfterFiveSecondsOrTenForTheHost) {
    struct Case {
        bool host;
        double seconds;
    } const cases[] = {{false, 5}, {true, 10}};
    for (const Case& c : cases) {
        enter(threeAtTable(c.host));
        forgetSent();
        // The two steps lie on either side of the deadline: 4.9 and 5.1 s for a player, 9.9 and
        // 10.1 s for the host.
        rig.advance(c.seconds - 0.1);
        EXPECT_EQ(sentOf(40), 0u) << c.host;
        rig.advance(0.2);
        EXPECT_EQ(sentOf(40), 1u) << c.host;
        // After a result it runs again.
        started(*this);
        push(result({{"me", 100000, 0}}));
        // Forgets the first ready, so the single message counted below can only come from the
        // timer that the result started.
        forgetSent();
        rig.advance(c.seconds + 0.1);
        EXPECT_EQ(sentOf(40), 1u) << c.host;
    }
}

TEST_F(XocDiaTable, ALoneHostRunsNoAutomaticReadyAndHisReadyNotifyChangesNothing) {
    Join join;
    join.players = {player("me", 0, true)};
    enter(join);
    // Eleven seconds exceed the host's ten, so a timer running for a lone host would have sent the
    // ready by now.
    rig.advance(11);
    EXPECT_EQ(sentOf(40), 0u);
    push(ready("me"));
    EXPECT_FALSE(table->seatSlots()[0].readyMark->isVisible());
    EXPECT_EQ(playsOf("snd_ready.mp3"), 0u);
    // A second player's arrival starts it (the host's ten seconds).
    push(arrival(player("ann", 3)));
    rig.advance(10.1);
    EXPECT_EQ(sentOf(40), 1u);
}

TEST_F(XocDiaTable, AnArrivalAlreadyListedChangesNothingAndKeepsTheHostMark) {
    enter(threeAtTable());
    const int s = table->_getPlayer("host");
    ASSERT_GE(s, 0);
    ASSERT_TRUE(table->seatSlots()[static_cast<size_t>(s)].avatar->getRoomMaster());
    // This entry carries no host flag, unlike the one listed at the join. Were it taken over, the
    // seat would lose its host mark, so the check below would fail.
    push(arrival(player("host", 0)));
    EXPECT_EQ(table->players().size(), 3u);
    EXPECT_TRUE(table->seatSlots()[static_cast<size_t>(s)].avatar->getRoomMaster());
}

TEST_F(XocDiaTable, SeatBytesOutOfTheLayoutShowNoSeat) {
    Join join;
    // The own byte is the base the others are measured from, so bytes far beyond the layout still
    // give usable slots when they lie close to it.
    join.players = {player("me", 253, false), player("far", 254), player("low", 7, true)};
    enter(join);
    // me 253 -> 0, far 254 -> 1, low 7 + 6 = 13 -> -240: no seat.
    EXPECT_EQ(table->_getPlayer("me"), 0);
    EXPECT_EQ(table->_getPlayer("far"), 1);
    // A negative slot means that the player has no seat. Callers must check for it before they use
    // the slot as an index.
    EXPECT_LT(table->_getPlayer("low"), 0);
    EXPECT_TRUE(table->seatSlots()[1].avatar->isVisible());
    // A player without a seat still gets a position, one left of and below the screen, so whatever
    // is placed there is not seen.
    EXPECT_EQ(table->getPositionByUserName("low"), engine::Vec2(-400, -100));
    int shown = 0;
    for (const XocDiaSeat& seat : table->seatSlots())
        shown += seat.avatar && seat.avatar->isVisible();
    EXPECT_EQ(shown, 2);
}

TEST_F(XocDiaTable, TheJoinRestoreShowsEachRoomState) {
    struct Case {
        uint8_t roomState;
        XocDiaState state;
        bool dishCentred;
        bool ring;
        bool jiggles;
    } const cases[] = {
        {0, XocDiaState::Waiting, false, false, false}, {1, XocDiaState::Settled, false, false, false},
        {2, XocDiaState::Shaking, true, false, true},   {3, XocDiaState::Betting, false, true, false},
        {4, XocDiaState::Opening, true, false, false},
    };
    for (const Case& c : cases) {
        Join join = threeAtTable();
        join.players[1].state = 1;
        join.roomState = c.roomState;
        // Door i holds (i + 1) * 100, so every door has its own total: door 3 shows 400 and door 5
        // shows 600, and a mix-up of doors would be noticed.
        join.doors = {100, 200, 300, 400, 500, 600};
        join.coins = {0, 1, 0, 2};
        enter(join);
        rig.advance(0.5);
        EXPECT_EQ(table->state(), c.state) << int(c.roomState);
        EXPECT_EQ(table->dish()->getScale() == 1.0f, c.dishCentred) << int(c.roomState);
        EXPECT_EQ(table->countdownRing()->isVisible(), c.ring) << int(c.roomState);
        EXPECT_FALSE(table->viewer()) << int(c.roomState);
        const bool between = c.roomState <= 2;
        // Between games and while shaking the doors start from 0; later they show the reply's
        // totals.
        EXPECT_EQ(table->door(3).total, between ? 0u : 400u) << int(c.roomState);
        EXPECT_EQ(table->door(5).total, between ? 0u : 600u) << int(c.roomState);
        EXPECT_EQ(table->door(5).label->getString(), between ? "0" : WSupport::convertMoneyAndAddText(600));
        // The timer for the shake request is armed on a join in room state 2 alone, since in the
        // other states there is no shake to ask for.
        EXPECT_EQ(table->shakeArmed(), c.roomState == 2) << int(c.roomState);
        (void)c.jiggles;
    }
}

TEST_F(XocDiaTable, AJoinWhileOpeningShowsTheCoinsAndTheBowlSlidesOffForAPlayer) {
    Join join = threeAtTable();
    join.roomState = 4;
    join.coins = {0, 1, 0, 2};
    enter(join);
    // A coin value of 0 is black, and both 1 and 2 show as white.
    const char* expected[] = {"img_xd_coin_black.png", "img_xd_coin_white.png", "img_xd_coin_black.png",
                              "img_xd_coin_white.png"};
    for (int i = 0; i < XocDiaScene::kCoins; ++i)
        EXPECT_EQ(table->coin(i)->getimageNameNow(), expected[i]) << i;
    // No message and no drag comes in this time: for a player who does not host, the bowl leaves
    // by itself after the join.
    rig.advance(2.5);
    EXPECT_EQ(table->bowl()->getOpacity(), 0);
    // Only the distance is checked, so the bowl may leave in any direction.
    EXPECT_NEAR(WSupport::countDistance(table->bowl()->getPosition(), table->dishCentre()), 80, 0.01);
}

TEST_F(XocDiaTable, TheSeatLayoutsStandAtTheirPointsForSixAndTwoSeats) {
    const engine::Size screen(800, 480);
    const engine::Vec2 six[] = {{75, 132}, {725, 132}, {725, 282}, {500, 415}, {300, 415}, {75, 282}};
    for (int s = 0; s < 6; ++s)
        EXPECT_EQ(XocDiaScene::seatPoint(6, s, screen), six[s]) << s;
    EXPECT_EQ(XocDiaScene::seatPoint(2, 0, screen), engine::Vec2(405, 62));
    EXPECT_EQ(XocDiaScene::seatPoint(2, 1, screen), engine::Vec2(405, 428));
    // On the table: six seats at room level 3, two at level 1, the widgets beside the invite
    // buttons there, every widget inside the screen.
    struct Case {
        int level;
        int seats;
    } const cases[] = {{3, 6}, {1, 2}};
    for (const Case& c : cases) {
        Join join;
        join.players = {player("me", 0), player("ann", 1, true)};
        // The room level decides the seat count: the same two players get six seats at level 3 and
        // two at level 1.
        enter(join, c.level);
        EXPECT_EQ(table->seatCount(), c.seats);
        for (int s = 0; s < c.seats; ++s) {
            const XocDiaSeat& seat = table->seatSlots()[static_cast<size_t>(s)];
            const engine::Size size = seat.avatar->getContentSize();
            EXPECT_EQ(size, engine::Size(110, 130));
            const engine::Vec2 at = seat.avatar->getPosition();
            EXPECT_GE(at.x - size.width / 2, 0) << s;
            EXPECT_LE(at.x + size.width / 2, 800) << s;
            EXPECT_GE(at.y - size.height / 2, 0) << s;
            EXPECT_LE(at.y + size.height / 2, 480) << s;
        }
    }
    const XocDiaSeat& own = table->seatSlots()[0];
    // The loop ended with the two-seat table. With a widget of 110 by 130, x = 55 puts its left
    // edge at 0, and y = 415 for the other seat puts its upper edge at 415 + 65 = 480, both just
    // inside the screen.
    EXPECT_EQ(own.avatar->getPosition(), engine::Vec2(55, 102));
    EXPECT_EQ(table->seatSlots()[1].avatar->getPosition(), engine::Vec2(405, 415));
}

TEST_F(XocDiaTable, TheStakeChangeAndTheNewHostToastTheirTextsAndRestartTheAutomaticReady) {
    enter(threeAtTable());
    auto lastToast = [] {
        const auto& queue = ToastLayer::getInstance()->getQueue();
        // An empty queue gives an empty string, since back() on it is undefined. The comparison
        // then fails in the normal way.
        return queue.empty() ? std::string() : queue.back();
    };
    auto text = [](const char* key) { return WXmlReader::getInstance()->getNodeTextByTagName(key); };
    push(stake(12345000));
    EXPECT_EQ(table->stakeLabel()->getString(), "12.345.000");
    // The stake reaches the bet box as well as the label, so bets opened after the change work
    // with the new amount.
    EXPECT_EQ(table->getBetBox()->getBetsByHost(), 12345000u);
    // The dotted stake and the full name go in only as the texts' arguments: a "%" in a name
    // stays as it is.
    EXPECT_EQ(lastToast(), TextFormat::fill(text("txt_gaming_change_bets"), "12.345.000"));
    push(newHost("me"));
    EXPECT_EQ(lastToast(), TextFormat::fill(text("txt_gaming_new_host"), "me"));
    // Built by hand because the full name must differ from the user name: the user name finds the
    // seat, the full name goes into the toast.
    auto odd = std::make_unique<MpNewhostNotifyMessage>();
    odd->setUsername("me");
    odd->setFullname("Me %s 100%d");
    push(std::move(odd));
    EXPECT_EQ(lastToast(), TextFormat::fill(text("txt_gaming_new_host"), "Me %s 100%d"));
    // The expected text above is made by the same fill function, so this search checks
    // independently that the name came through unchanged.
    EXPECT_NE(lastToast().find("Me %s 100%d"), std::string::npos);
    EXPECT_TRUE(table->seatSlots()[0].avatar->getRoomMaster());
    EXPECT_EQ(table->autoReadyDelay(), 10);
    forgetSent();
    // The silence up to 9.9 s also shows that the five-second timer from the join was dropped when
    // the own seat became host.
    rig.advance(9.9);
    EXPECT_EQ(sentOf(40), 0u);
    rig.advance(0.2);
    EXPECT_EQ(sentOf(40), 1u);
}

TEST_F(XocDiaTable, ALeaveHidesTheSeatAndTheLastPlayerStopsTheAutomaticReady) {
    Join join;
    join.players = {player("me", 0), player("ann", 1, true)};
    enter(join);
    // The slot is looked up before the leave, while the name is still listed. The widget stays in
    // its slot afterwards and is merely hidden.
    const int s = table->_getPlayer("ann");
    push(leave("ann"));
    EXPECT_FALSE(table->seatSlots()[static_cast<size_t>(s)].avatar->isVisible());
    EXPECT_EQ(playsOf("snd_leaveboard.mp3"), 1u);
    // Six seconds pass the five-second deadline set at the join, so the timer must have been
    // stopped and not just left to run out.
    rig.advance(6);
    EXPECT_EQ(sentOf(40), 0u);
}

TEST_F(XocDiaTable, AReadyNotifyWithoutANameIsTheHallsRefusal) {
    enter(threeAtTable());
    // Hidden as it is once a ready is under way, so that seeing it again can only be the effect of
    // the nameless notify.
    table->readyButton()->setVisible(false);
    push(ready(""));
    EXPECT_TRUE(table->readyButton()->isVisible());
}

}  // namespace
}  // namespace xocdia_test
