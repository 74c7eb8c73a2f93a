// The Tom Cua Ca table on the rig: the states, the shake, the multipliers and the door taps, the
// bet notify and the fill, the dice and the host's drag, the result with its flying dice, lights
// and money, the timers of one game, the join restore, the auto-ready countdown and the seats.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Stage.h"
#include "kit/TextFormat.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "mplib/MpViews.h"
#include "platform/ScriptedHost.h"
#include "state/UserInfo.h"
#include "tables/dice/support/TomCuaCaRig.h"

namespace tomcuaca_test {
namespace {

using TomCuaCaTable = TomCuaCaRig;

// Expected toast texts are looked up by key, so the tests compare with the resource the table uses
// and hold no copy of the wording.
std::string text(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

// Me with a bot host and another player; or me hosting.
Join threeAtTable(bool ownHost = false) {
    // The own player is moved to seat 0 on entering, so this list of host, me, ann ends in seats
    // 1, 0 and 2. With ownHost the player named "host" is a plain guest, which matters wherever a
    // test bets or settles under that name.
    Join join;
    join.players = {player("host", !ownHost), player("me", ownHost), player("ann")};
    return join;
}

// A game started and shaken: betting.
void toBetting(TomCuaCaRig& rig) {
    // The order matters: the start takes the table to shaking, and the shaken notify takes it on
    // from there to betting.
    rig.push(TomCuaCaRig::start());
    rig.push(TomCuaCaRig::shaken());
}

uint32_t sentAmount(const Message* m) {
    // The amount stays 0 when there is no message or its field can't be read, so an expectation of
    // a real stake fails in place of a crash.
    uint32_t amount = 0;
    if (m)
        mp::views::readAs<MpBetMoneyRequestMessage>(*m).getBalance(amount);
    return amount;
}

// Sets each state directly, without its notify, and checks which parts the role may see. A watcher
// is made by leaving "me" out of the player list; the host differs from a player in the two hints
// and the multipliers.
TEST_F(TomCuaCaTable, EachStateShowsItsPartsByRole) {
    enum Role { Host, Player, Watcher };
    struct Case {
        int state;
        Role role;
        bool dish, dark, shakeHint, openHint, multipliers, ready;
    } const cases[] = {
        {1, Host, false, false, false, false, false, true},
        {1, Player, false, false, false, false, false, true},
        {1, Watcher, false, false, false, false, false, false},
        {2, Host, true, false, false, false, false, false},
        {2, Player, true, false, false, false, false, false},
        {3, Host, true, true, true, false, false, false},
        {3, Player, true, true, false, false, false, false},
        {3, Watcher, true, true, false, false, false, false},
        {4, Host, true, false, false, false, false, false},
        {4, Player, true, false, false, false, true, false},
        {4, Watcher, true, false, false, false, false, false},
        {5, Host, true, true, false, true, false, false},
        {5, Player, true, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("state " + std::to_string(c.state) + " role " + std::to_string(c.role));
        Join join;
        join.players = {player("host", c.role != Host), player("ann")};
        if (c.role != Watcher)
            join.players.push_back(player("me", c.role == Host));
        enter(join);
        // In the game, as a start leaves the players (the waiting state clears the flag).
        if (c.role != Watcher)
            table->ownRecord()->state = 1;
        table->setStateGame(c.state);
        // The shake hint waits 2 s before it shows, so the check has to come just after that.
        rig.advance(2.1);
        EXPECT_EQ(table->dish()->isVisible(), c.dish);
        EXPECT_EQ(table->darkLayer()->isVisible(), c.dark);
        // The hint may not have been built in this state or role, so the pointer is tested before
        // its visibility; no hint and a hidden hint count the same.
        EXPECT_EQ(table->shakeHint() && table->shakeHint()->isVisible(), c.shakeHint);
        EXPECT_EQ(table->openHint() && table->openHint()->isVisible(), c.openHint);
        // The shown shake hint leaves its trail every 0.1 s.
        EXPECT_EQ(!table->hints().trailCopies().empty(), c.shakeHint);
        EXPECT_EQ(table->multiplierBar()->isVisible(), c.multipliers);
        for (int i = 0; i < TomCuaCaScene::kMultipliers; ++i)
            EXPECT_EQ(table->multiplierButton(i)->isVisible(), c.multipliers);
        EXPECT_EQ(table->readyButton()->isVisible(), c.ready);
        // Setting a state does not by itself bring up the ring, not even for betting.
        EXPECT_FALSE(table->timeRing()->isVisible());
        EXPECT_EQ(static_cast<int>(table->state()), c.state);
    }
}

// Two things hang on a full shake: the message, which goes out once a game, and the vibration,
// which comes again with each full shake.
TEST_F(TomCuaCaTable, TheHostsTiltsSendTheShakeOnceAGameAndVibrateEachTime) {
    platform::ScriptedHost& host = platform::ScriptedHost::install();
    enter(threeAtTable(true));
    push(start());
    host.clearCalls();
    forgetSent();
    // Alternating samples of plus and minus one add 4 a sample once a previous one is there.
    const double xs[] = {1, -1, 1, -1};
    // A swing from 1 to -1 differs by 2 on x and 2 on y, hence 4. The first sample has nothing to
    // differ from and adds 0. The fourth would make 12, which completes the shake and puts the sum
    // back to 0; 8 was not yet enough.
    const float sums[] = {0, 4, 8, 0};
    for (size_t i = 0; i < 4; ++i) {
        rig.tilt(xs[i], xs[i], 0);
        EXPECT_FLOAT_EQ(table->shakeSum(), sums[i]);
    }
    EXPECT_EQ(sentOf(145), 1u);
    EXPECT_TRUE(table->shaken());
    ASSERT_EQ(host.callsOf("vibrator").size(), 1u);
    EXPECT_EQ(host.callsOf("vibrator")[0].args, (engine::PlatformArgs{500, 0}));
    // The first sample here equals the last one above, so it adds 0 and the next three add 4 each:
    // again 12 at the fourth. The phone vibrates a second time, but the shaken flag holds back a
    // second message.
    for (int i = 0; i < 4; ++i)
        rig.tilt(i % 2 ? 1 : -1, i % 2 ? 1 : -1, 0);
    EXPECT_EQ(sentOf(145), 1u);
    EXPECT_EQ(host.callsOf("vibrator").size(), 2u);
    // The host's bowl jiggles once the shake is sent.
    EXPECT_GT(playsOf(TomCuaCaScene::kShakeSound), 0u);
    // The next game shakes again.
    push(shaken());
    // The start is what clears the shaken flag; without it the tilts below would send nothing.
    push(start());
    forgetSent();
    for (int i = 0; i < 4; ++i)
        rig.tilt(i % 2 ? 1 : -1, i % 2 ? 1 : -1, 0);
    EXPECT_EQ(sentOf(145), 1u);
}

TEST_F(TomCuaCaTable, NoShakeIsSentByAPlayerNorOutsideTheShakingNorFromAZeroSample) {
    struct Case {
        const char* what;
        bool ownHost;
        bool shake;  // the game is in its shaking state
        double x;
    } const cases[] = {
        {"a player", false, true, 1},
        {"the host while betting", true, false, 1},
        {"samples on a zero axis", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enter(threeAtTable(c.ownHost));
        push(start());
        // The shaken notify moves the table on to betting, where the host's tilts no longer count.
        if (!c.shake)
            push(shaken());
        forgetSent();
        // In the third case x is 0 in all eight samples while y still goes 1, 0, 1, 0.
        for (int i = 0; i < 8; ++i)
            rig.tilt(i % 2 ? c.x : -c.x, i % 2 ? 0 : 1, 0);
        EXPECT_EQ(sentOf(145), 0u);
    }
}

// The stake is 1000, so indexes 0 to 4 bet 1, 2, 5, 10 and 20 times that. Index 5 has no factor:
// it bets all the player has in the money of the room, 100000 at level 2 and 70000 at level 3.
TEST_F(TomCuaCaTable, EachMultiplierBetsItsFactorOfTheStakeOrTheWholeBalanceOfTheRoomsMoney) {
    struct Case {
        int roomLevel;
        int index;
        uint32_t amount;
    } const cases[] = {
        {2, 0, 1000}, {2, 1, 2000}, {2, 2, 5000}, {2, 3, 10000}, {2, 4, 20000}, {2, 5, 100000}, {3, 5, 70000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        enter(threeAtTable(), c.roomLevel);
        toBetting(*this);
        table->chooseBetIndex(c.index);
        forgetSent();
        // A real tap at the door's centre, so the way from the button to the message is covered
        // too; other tests call sendBetMoney directly.
        rig.tap(table->doorCentre(4));
        ASSERT_EQ(sentOf(51), 1u);
        EXPECT_EQ(sentAmount(lastSent(51)), c.amount);
        // The doors run from 0 to 5, so 9 can't pass for one if the field is not read.
        uint8_t door = 9;
        mp::views::readAs<MpBetMoneyRequestMessage>(*lastSent(51)).getType(door);
        EXPECT_EQ(door, 4);
        // The choice is exclusive: the chosen button wears the second frame and the other ones go
        // back to the first.
        for (int i = 0; i < TomCuaCaScene::kMultipliers; ++i)
            EXPECT_EQ(table->multiplierButton(i)->getFrameName(),
                      i == c.index ? "btn_bet_tcc2.png" : "btn_bet_tcc1.png");
    }
}

TEST_F(TomCuaCaTable, DoorTapsOutsideBettingByTheHostOrAWatcherSoundAndSendNothing) {
    struct Case {
        const char* what;
        bool ownHost;
        bool seated;
        bool shaken;
    } const cases[] = {
        {"while shaking", false, true, false},
        {"by the host", true, true, true},
        {"by a watcher", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Join join = threeAtTable(c.ownHost);
        // The second in the list is "me"; without that record the table has no seat for the own
        // player, who then only watches.
        if (!c.seated)
            join.players.erase(join.players.begin() + 1);
        enter(join);
        push(start());
        if (c.shaken)
            push(shaken());
        forgetSent();
        // Entering does not empty the audio log, so the count before the tap is kept and compared.
        // The bet sound answers the tap itself, even when the bet is refused.
        const size_t sounds = playsOf(TomCuaCaScene::kBetSound);
        table->sendBetMoney(1);
        EXPECT_EQ(sentOf(51), 0u);
        EXPECT_EQ(playsOf(TomCuaCaScene::kBetSound), sounds + 1);
    }
    // A player seated after the start watches that game.
    enter(threeAtTable());
    push(start());
    // The arrival must come between the start and the betting: the start marks those seated as
    // playing, and this player was not there yet.
    push(arrival("late"));
    push(shaken());
    // The table finds the own player by user name, so renaming the user makes the late arrival's
    // seat the own one.
    UserInfo::getInstance()->setUserName("late");
    forgetSent();
    table->sendBetMoney(1);
    EXPECT_EQ(sentOf(51), 0u);
}

TEST_F(TomCuaCaTable, TheMultiplierStaysChosenFromOneGameToTheNext) {
    enter(threeAtTable());
    toBetting(*this);
    table->chooseBetIndex(3);
    push(result({}));
    // The table settles 2 s after the result and waits again 5 s later, at 7 s, so 8 s carry it
    // through the whole end of the game.
    rig.advance(8);
    toBetting(*this);
    EXPECT_EQ(table->multiplierIndex(), 3);
    forgetSent();
    // Index 3 is ten times the stake of 1000, with no new choice made in this game.
    table->sendBetMoney(0);
    EXPECT_EQ(sentAmount(lastSent(51)), 10000u);
}

// A door shows a player that player's own bets, but shows the host the sum of everyone's. The
// rising labels and the bettors' balances follow each bet in both cases.
TEST_F(TomCuaCaTable, ABetRisesAtItsDoorAndTheOwnOrTheHostsDoorTotalsAndBarsFollow) {
    enter(threeAtTable());
    toBetting(*this);
    push(bet("me", 5000, 2));
    push(bet("ann", 3000, 2));
    const TomCuaCaDoor& door = table->door(2);
    // Ann's 3000 on the same door is left out of the own total.
    EXPECT_EQ(door.total, 5000u);
    EXPECT_EQ(door.label->getString(), "5.000");
    EXPECT_TRUE(door.label->isVisible() && door.bar->isVisible() && door.barBack->isVisible());
    // The cap is the stake times the largest factor, 1000 x 100 = 100000, so 5000 fills 5 percent.
    EXPECT_FLOAT_EQ(door.bar->getPercentage(), 5.0f);
    // Seat 2 is ann: her bet is taken from her shown money at once, 100000 - 3000.
    EXPECT_EQ(table->seat(2)->getMoneyLabel()->getString(), WSupport::convertMoneyAndAddDot(97000));
    EXPECT_EQ(table->betLabels().size(), 2u);
    EXPECT_EQ(table->betLabels()[1]->getString(), "+3000");
    rig.advance(3.1);
    EXPECT_FALSE(table->betLabels()[0]->isVisible());
    // The host sees every bet on its door.
    enter(threeAtTable(true));
    toBetting(*this);
    push(bet("ann", 3000, 5));
    push(bet("host", 2000, 5));
    // 3000 and 2000 from two guests add up; here "host" is only a name, since "me" holds the role.
    EXPECT_EQ(table->door(5).total, 5000u);
}

// The fill is total x 100 / cap in whole numbers. 50000000 x 100 is 5000000000, more than 32 bits
// hold. 42949673 x 100 is 4294967300, just past 2^32, and would wrap to 4 and give 0 where 42 is
// right. A total over the cap stops at 100, and a cap of 0 gives 0 with no division.
TEST_F(TomCuaCaTable, ADoorsFillIsWorkedInSixtyFourBitsAndHeldAtAHundred) {
    struct Case {
        uint32_t total, cap;
        float fill;
    } const cases[] = {
        {0, 100000, 0},
        {50000, 100000, 50},
        {50000000, 100000000, 50},
        {42949673, 100000000, 42},
        {150000, 100000, 100},
        {UINT32_MAX, 1000, 100},
        {5000, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(TomCuaCaScene::fillOf(c.total, c.cap), c.fill) << c.total << " of " << c.cap;
    Join join = threeAtTable();
    join.stake = 1000000;
    // Room state 3 is betting, the state in which a join takes over the door totals.
    join.roomState = 3;
    join.doors = {0, 50000000, 0, 0, 0, 0};
    enter(join);
    EXPECT_EQ(table->doorCap(), 100000000u);
    EXPECT_FLOAT_EQ(table->door(1).bar->getPercentage(), 50);
    EXPECT_EQ(table->door(1).label->getString(), "50.000.000");
}

// The dice of 280 on the dish, the result's flights and the doors they light.
TEST_F(TomCuaCaTable, DiceTwoTwoFiveLightDoorTwoYellowWithItsBadgeAndDoorFiveGreen) {
    enter(threeAtTable());
    toBetting(*this);
    push(dice({2, 2, 5}));
    EXPECT_EQ(table->state(), TomCuaCaState::Opening);
    // Faces count from 0 and the picture names from 1, so face 2 is img_dice3.png.
    EXPECT_EQ(table->dishDie(0)->getFrameName(), "img_dice3.png");
    EXPECT_EQ(table->dishDie(2)->getFrameName(), "img_dice6.png");
    // Each entry is a name, the balance after the game and the change. The list order is free: the
    // money goes to the seat of the name.
    push(result({{"me", 101000, 1000}, {"ann", 99000, -1000}, {"host", 100000, 0}}));
    rig.advance(2.0);
    EXPECT_EQ(table->state(), TomCuaCaState::Settled);
    const engine::Vec2 from = engine::Vec2(table->getVisibleSize().width - 80, 40);
    // Seconds from the settled state to a die's landing: 0.5 before the first die leaves, 0.5 more
    // for each die after it, then the distance to the door over the speed. Die 2 thus leaves at
    // 1.5.
    auto landing = [&](int die, int door) {
        return 0.5 + 0.5 * die +
               WSupport::countDistance(from, table->doorCentre(door)) / TomCuaCaScene::kDiceSpeed;
    };
    // The rig advances by spans while the checks are written as absolute times since the result,
    // so the calls to until must go forward in time.
    double now = 2.0;
    auto until = [&](double at) {
        rig.advance(at - now);
        now = at;
    };
    until(2.0 + 0.5 + 0.05);
    // All three are counted already, though at this moment only the first has left.
    EXPECT_EQ(table->flyingDice().size(), 3u);
    until(2.0 + landing(0, 2) + 0.05);
    EXPECT_TRUE(table->door(2).light->isVisible());
    EXPECT_EQ(table->door(2).light->streaks()[0]->getColor(), engine::Color3(0, 255, 0));
    // The badge is built when a door first needs it, so before a second die lands it may be null
    // or merely hidden.
    EXPECT_TRUE(!table->door(2).badge || !table->door(2).badge->isVisible());
    until(2.0 + landing(1, 2) + 0.05);
    EXPECT_EQ(table->door(2).landed, 2);
    EXPECT_EQ(table->door(2).light->streaks()[0]->getColor(), engine::Color3(255, 255, 0));
    ASSERT_NE(table->door(2).badge, nullptr);
    EXPECT_TRUE(table->door(2).badge->isVisible());
    // A search from the end limited to position 0 tests for a prefix; the rest of the frame name
    // is left open.
    EXPECT_EQ(table->door(2).badge->getFrameName().rfind("img_tcc_result_2_", 0), 0u);
    // The third die leaves 1.0 s after showResult began; the money shows when it lands.
    until(2.0 + landing(2, 5) - 0.05);
    // The money waits for the last die, not for the first one at a winning door.
    EXPECT_FALSE(table->winLabel(0)->isVisible());
    EXPECT_EQ(table->door(5).landed, 0);
    until(2.0 + landing(2, 5) + 0.05);
    EXPECT_EQ(table->door(5).landed, 1);
    EXPECT_EQ(table->door(5).light->streaks()[0]->getColor(), engine::Color3(0, 255, 0));
    EXPECT_FALSE(table->door(5).light->spark(0)->isVisible());
    EXPECT_TRUE(table->winLabel(0)->isVisible());
    EXPECT_EQ(table->winLabel(0)->getString(), "+1.000");
    // The host's change of 0 goes to the win label; only a negative change uses the loss label.
    EXPECT_EQ(table->winLabel(1)->getString(), "+0");
    EXPECT_EQ(table->lossLabel(2)->getString(), "-1.000");
    EXPECT_EQ(table->seat(0)->getMoneyLabel()->getString(), WSupport::convertMoneyAndAddDot(101000));
    EXPECT_EQ(UserInfo::getInstance()->getBalanceFree(), 101000u);
    EXPECT_EQ(playsOf("snd_win.mp3"), 1u);
    EXPECT_TRUE(table->flyingDice().empty());
    // Five seconds after the settled state the table waits again.
    until(2.0 + 5.1);
    EXPECT_EQ(table->state(), TomCuaCaState::Waiting);
}

TEST_F(TomCuaCaTable, DiceOfNoFaceAreNeitherShownNorFlownNorCountedAndAShortListShowsWhatItHolds) {
    // Faces from 0 to 5 have a door; the others hide their die and send nothing flying. With two
    // faces given, the third die stays visible on the dish but does not fly, so shown and flights
    // differ in that row.
    struct Case {
        std::vector<int> faces;
        std::vector<bool> shown;
        int flights;
    } const cases[] = {
        {{1, 6, 3}, {true, false, true}, 2},
        {{-1, 4, 4}, {false, true, true}, 2},
        {{0, 5}, {true, true, true}, 2},
        {{9, 9, 9}, {false, false, false}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faces.size());
        enter(threeAtTable());
        toBetting(*this);
        push(dice(c.faces));
        for (int i = 0; i < TomCuaCaScene::kDice; ++i)
            EXPECT_EQ(table->dishDie(i)->isVisible(), c.shown[static_cast<size_t>(i)]) << i;
        push(result({{"me", 99000, 0}}));
        // The table settles at 2.0 s and the dice appear 0.5 s later; the last 0.05 s is a margin.
        rig.advance(2.55);
        EXPECT_EQ(static_cast<int>(table->flyingDice().size()), c.flights);
        // At 5.55 s in all, the last die has landed and the return to waiting at 7 s is still
        // ahead.
        rig.advance(3);
        // Summed over the doors because two dice may share one: faces 4 and 4 give door 4 a count
        // of 2.
        int landed = 0;
        for (int d = 0; d < TomCuaCaScene::kDoors; ++d)
            landed += table->door(d).landed;
        EXPECT_EQ(landed, c.flights);
        // A change of 0 shows "+0" and sounds the loss.
        EXPECT_TRUE(table->winLabel(0)->isVisible());
        EXPECT_EQ(table->winLabel(0)->getString(), "+0");
        EXPECT_EQ(playsOf("snd_lose.mp3"), 1u);
        // The next case expects exactly one loss sound, so this one's must go.
        rig.audio().clear();
    }
    // The lowest change prints its whole magnitude; a wide amount is drawn no wider than 150.
    table->showTextNumResult(0, INT32_MIN);
    // The magnitude 2147483648 is one more than a signed 32-bit number holds, so it can't be had
    // by negating the value in that type.
    EXPECT_EQ(table->lossLabel(0)->getString(), "-2.147.483.648");
    rig.advance(0.3);
    // The drawn width is the content width times the scale, and the label is shrunk by its scale;
    // the 0.01 allows for float rounding.
    EXPECT_LE(table->lossLabel(0)->getContentSize().width * table->lossLabel(0)->getScale(), 150.01f);
}

TEST_F(TomCuaCaTable, AHostWhoDraggedSeesNoSecondOpeningAndTheOthersBowlsOpenUpwards) {
    for (bool ownHost : {true, false}) {
        SCOPED_TRACE(ownHost);
        enter(threeAtTable(ownHost));
        toBetting(*this);
        push(dice({0, 1, 2}));
        rig.advance(0.6);
        forgetSent();
        const engine::Vec2 centre = table->dish()->getPosition();
        // 30 units are not enough; 40 to the left are.
        rig.drag(centre, centre - engine::Vec2(30, 0));
        EXPECT_FALSE(table->bowlOpened());
        // The same drag is made in both roles: it opens the bowl for the host and does nothing for
        // a player. In neither role is a message sent.
        rig.drag(centre, centre - engine::Vec2(40, 0));
        EXPECT_EQ(table->bowlOpened(), ownHost);
        EXPECT_TRUE(sentTypes().empty());
        // Let the bowl finish moving before its place is noted, or the comparison after the result
        // would catch it on its way.
        rig.advance(1.1);
        const engine::Vec2 dragged = table->bowl()->getPosition();
        push(result({{"me", 100000, 0}}));
        rig.advance(1.1);
        // The place of the automatic opening: 80 units from the dish's centre at 90 degrees,
        // straight up.
        const engine::Vec2 up = WSupport::getPointInCircle(table->dishCentre(), 80, 90);
        if (ownHost) {
            EXPECT_EQ(table->bowl()->getPosition(), dragged);
            // The drag went left, so its end differs from the automatic place; this shows that the
            // check above can tell the two apart.
            EXPECT_NE(dragged, up);
        } else {
            EXPECT_NEAR(table->bowl()->getPosition().x, up.x, 0.01);
            EXPECT_NEAR(table->bowl()->getPosition().y, up.y, 0.01);
        }
    }
}

// The result leaves timers for the dice, the lights, the money and the return to waiting. A new
// start raises the game number, and none of them may act on the new game.
TEST_F(TomCuaCaTable, AStartNotifyStopsWhatTheLastResultLeftPending) {
    enter(threeAtTable());
    toBetting(*this);
    push(dice({3, 3, 3}));
    push(result({{"me", 99000, -1000}}));
    EXPECT_EQ(table->gameNumber(), 1u);
    rig.advance(2.6);
    EXPECT_FALSE(table->flyingDice().empty());
    rig.advance(0.4);
    push(start());
    EXPECT_EQ(table->gameNumber(), 2u);
    EXPECT_TRUE(table->flyingDice().empty());
    // This reaches 9 s after the result, past the landings and past the return to waiting due at 7
    // s, so a surviving timer would have shown itself in the checks below.
    rig.advance(6);
    EXPECT_EQ(table->state(), TomCuaCaState::Shaking);
    EXPECT_EQ(table->door(3).landed, 0);
    EXPECT_FALSE(table->door(3).light->isVisible());
    EXPECT_FALSE(table->lossLabel(1)->isVisible());
    EXPECT_FALSE(table->autoReady().running());
    EXPECT_EQ(table->matchLabel()->getString(), "#8");
}

// Door totals and dice are sent in all the cases, but the totals are used in betting alone. Room
// states 0 and 1 both mean waiting, and from 2 on a game is running, which brings the toast and
// keeps the countdown off.
TEST_F(TomCuaCaTable, TheJoinRestoresTheTableByItsState) {
    struct Case {
        uint8_t roomState;
        TomCuaCaState state;
        bool totalsShown;
        bool playingToast;
        bool autoReady;
    } const cases[] = {
        {0, TomCuaCaState::Waiting, false, false, true}, {1, TomCuaCaState::Waiting, false, false, true},
        {2, TomCuaCaState::Shaking, false, true, false}, {3, TomCuaCaState::Betting, true, true, false},
        {4, TomCuaCaState::Opening, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.roomState));
        Join join = threeAtTable();
        join.roomState = c.roomState;
        join.doors = {1000, 0, 0, 2000, 0, 0};
        join.dice = {4, 1};
        join.players[0].ready = 1;
        // The toasts of earlier cases stay in the list, so the count before entering tells whether
        // this join added one.
        const size_t toasts = this->toasts().size();
        enter(join);
        EXPECT_EQ(table->state(), c.state);
        EXPECT_EQ(table->door(3).total, c.totalsShown ? 2000u : 0u);
        EXPECT_EQ(table->door(3).label->isVisible(), c.totalsShown);
        // The same text twice in a row is queued once.
        if (c.playingToast)
            EXPECT_EQ(this->toasts().back(), text("txt_gaming_playing"));
        else
            EXPECT_EQ(this->toasts().size(), toasts);
        EXPECT_EQ(table->autoReady().running(), c.autoReady);
        EXPECT_EQ(table->autoReadyBox()->isVisible(), c.autoReady);
        // The own record sits first, the ready flags stay only while waiting.
        EXPECT_EQ(table->recordAt(0)->userName, "me");
        // Seat 1 is the host, first in the join's list and sent as ready; a running game drops the
        // flag.
        EXPECT_EQ(table->recordAt(1)->ready, c.state == TomCuaCaState::Waiting ? 1 : 0);
        // The join gave faces 4 and 1, and die 1 shows face 1 as picture 2 whatever the state.
        EXPECT_EQ(table->dishDie(1)->getFrameName(), "img_dice2.png");
        EXPECT_EQ(table->dice()[0], 4);
        EXPECT_EQ(table->matchLabel()->getString(), "#7");
    }
}

// The countdown needs an own seat that is not ready, a second player and no running game. Each
// step below changes one of these and looks at the clock, which begins at 15 whenever it starts
// again.
TEST_F(TomCuaCaTable, TheAutoReadyCountdownStartsAndStopsAsTheSeatsAndGamesGo) {
    Join join;
    join.players = {player("me", true)};
    enter(join);
    EXPECT_FALSE(table->autoReady().running());
    push(arrival("ann"));
    EXPECT_TRUE(table->autoReady().running());
    EXPECT_EQ(table->autoReadyLabel()->getString(), "15");
    rig.advance(3.05);
    EXPECT_EQ(table->autoReadyLabel()->getString(), "12");
    push(leave("ann"));
    EXPECT_FALSE(table->autoReady().running());
    EXPECT_FALSE(table->autoReadyBox()->isVisible());
    push(arrival("ann"));
    // The name differs in case from the seated "me" and still finds the own seat, whose readiness
    // ends the countdown.
    push(ready("ME"));
    EXPECT_FALSE(table->autoReady().running());
    EXPECT_EQ(table->recordAt(0)->ready, 1);
    // A new stake asks for readiness anew, so the countdown starts again although the player had
    // been ready.
    push(stake(2000));
    EXPECT_TRUE(table->autoReady().running());
    EXPECT_EQ(table->autoReadyLabel()->getString(), "15");
    forgetSent();
    // At zero the table sends the ready message itself, once, and takes away both the box and the
    // button.
    rig.advance(15.05);
    EXPECT_EQ(sentOf(40), 1u);
    EXPECT_FALSE(table->autoReadyBox()->isVisible());
    EXPECT_FALSE(table->readyButton()->isVisible());
    push(start());
    EXPECT_FALSE(table->autoReady().running());
    push(shaken());
    push(result({}));
    // The countdown comes back with the settled state 2 s after the result, so it is looked at
    // just before and just after.
    rig.advance(1.9);
    EXPECT_FALSE(table->autoReady().running());
    rig.advance(0.2);
    EXPECT_TRUE(table->autoReady().running());
    EXPECT_EQ(table->autoReadyLabel()->getString(), "15");
    // A watcher has no seat to ready.
    Join watching;
    watching.players = {player("host", true), player("ann")};
    enter(watching);
    EXPECT_FALSE(table->autoReady().running());
    EXPECT_FALSE(table->autoReadyBox()->isVisible());
}

TEST_F(TomCuaCaTable, SeatsFollowArrivalASeventhPlayerGetsNoneAndNamesMatchWithoutCase) {
    Join join;
    join.players = {player("bo"), player("me"), player("cy")};
    enter(join);
    EXPECT_EQ(table->recordAt(0)->userName, "me");
    EXPECT_EQ(table->recordAt(1)->userName, "bo");
    // Seats 0 to 2 are taken by me, bo and cy; dan, eve and fay fill 3 to 5, and gus finds the
    // table full.
    for (const char* name : {"dan", "eve", "fay", "gus"})
        push(arrival(name));
    EXPECT_EQ(table->seatedCount(), 6u);
    EXPECT_EQ(table->seatOf("gus"), -1);
    EXPECT_EQ(table->recordAt(5)->userName, "fay");
    EXPECT_EQ(table->recordAt(5)->position, 5);
    // A second arrival of a seated name, in other letters, takes no seat.
    push(arrival("DAN"));
    EXPECT_EQ(table->seatedCount(), 6u);
    // Leaving empties seat 1 without moving the others up, and the next arrival takes the gap.
    push(leave("BO"));
    EXPECT_EQ(table->recordAt(1), nullptr);
    EXPECT_TRUE(table->seat(1)->getAddPlayer()->isVisible());
    push(arrival("gus"));
    EXPECT_EQ(table->recordAt(1)->userName, "gus");
    EXPECT_EQ(table->getPositionByUserName("GUS"), TomCuaCaScene::seatPoint(1));
    // An unknown name gives a point off the screen, not a seat's place.
    EXPECT_EQ(table->getPositionByUserName("nobody"), engine::Vec2(-400, -100));
    // The seats' places.
    EXPECT_EQ(TomCuaCaScene::seatPoint(0), engine::Vec2(74, 140));
    EXPECT_EQ(TomCuaCaScene::seatPoint(3), engine::Vec2(724, 285));
    // The top pair stands clear of the top edge.
    EXPECT_EQ(TomCuaCaScene::seatPoint(5), engine::Vec2(480, 415));
}

TEST_F(TomCuaCaTable, TheNewHostAndTheStakeChangeToastTheirTextsWithTheirArguments) {
    Join join = threeAtTable();
    // The percent sign and "%s" in the name must come out as they are: an argument may not be read
    // as a format of its own.
    join.players[2].fullName = "Ann 100%s";
    enter(join);
    // The notify carries the user name, while the toast shows the full name.
    push(newHost("ann"));
    EXPECT_EQ(toasts().back(), TextFormat::fill(text("txt_maubinh_new_host"), "Ann 100%s"));
    EXPECT_EQ(table->recordAt(2)->roomMaster, 1);
    EXPECT_EQ(table->recordAt(1)->roomMaster, 0);
    // Named again while host: no second toast.
    const size_t count = toasts().size();
    push(newHost("ann"));
    EXPECT_EQ(toasts().size(), count);
    push(stake(12345000));
    EXPECT_EQ(toasts().back(), TextFormat::fill(text("txt_gaming_change_bets"), "12.345.000"));
    EXPECT_EQ(table->chrome().stakeLabel->getString(), "12.345.000");
    // The cap follows the new stake at once: 12345000 x 100, which still fits in 32 bits.
    EXPECT_EQ(table->doorCap(), 1234500000u);
    // A ready notify without a name is the hall's refusal.
    push(ready(""));
    EXPECT_EQ(toasts().back(), text("txt_gaming_user_havent_bets"));
    // After a refusal the button stays, so the player can ask again.
    EXPECT_TRUE(table->readyButton()->isVisible());
}

}  // namespace
}  // namespace tomcuaca_test
