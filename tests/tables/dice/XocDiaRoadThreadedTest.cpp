// The Xoc Dia table end to end against the game hall served in the test, through the hub: as a
// player at a table a bot hosts, the start, the shake request from this client too, the betting
// ring, a bet through the bet box, the coins, the bot's opening, the result and the automatic
// ready; as the host (the hall's setting), with a second player of the test's own betting, the
// bowl shaken by tilt samples and opened by a drag. Balances end as the hall's accounts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Audio.h"
#include "kit/WSupport.h"
#include "state/UserInfo.h"
#include "tables/common/support/TableRoad.h"
#include "tables/dice/XocDiaScene.h"
#include "tools/testserver/Accounts.h"

using namespace table_road;

namespace {

constexpr int kXocDia = 13;

class XocDiaRoad : public TableRoad {
public:
    // The hall with its stages short, and the coins of the next game fixed.
    void open(int bots, bool botHosts) {
        openHall(bots, [botHosts](testserver::HallSettings& s) {
            s.games.dice.botHosts = botHosts;
            // A bot host shakes after the clients' own request has left.
            s.games.botThink = std::chrono::milliseconds(2500);
            s.games.dice.shakeSeconds = 6;
            s.games.dice.betSeconds = 4;
            s.games.dice.openSeconds = 6;
            s.games.dice.resultPause = std::chrono::milliseconds(500);
        });
    }
    testserver::Account account(const std::string& name) {
        testserver::Accounts accounts(served->folder.path() + "data");
        const testserver::Account* found = accounts.find(name);
        return found ? *found : testserver::Account();
    }
    void balancesAreTheHalls(XocDiaScene* at) {
        const testserver::Account own = account(testserver::Accounts::kDemoName);
        EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), own.goldBalance);
        for (const XocDiaSeat& seat : at->seatSlots()) {
            if (!seat.avatar || !seat.avatar->isVisible())
                continue;
            const testserver::Account held = account(seat.avatar->getName());
            if (held.name.empty())
                continue;  // a bot holds no account
            EXPECT_EQ(seat.avatar->getMoneyHaved(), held.goldBalance) << seat.avatar->getName();
        }
    }
    size_t playsOf(const std::string& file) const {
        size_t n = 0;
        for (const engine::AudioCall& call : rig.audio().calls())
            n += call.what == "play" && call.file == file;
        return n;
    }
    static constexpr int kLong = 40 * 40;
};

TEST_F(XocDiaRoad, APlayerBetsOnADoorAtATableABotHostsAndIsSettledAsTheHall) {
    open(2, true);
    XocDiaScene* at = sitAt<XocDiaScene>(kXocDia);
    ASSERT_NE(at, nullptr) << message();
    EXPECT_EQ(at->seatCount(), 6);
    EXPECT_EQ(at->players().size(), 3u);
    EXPECT_FALSE(at->ownSeatIsHost());
    served->hall->fixNextDice(static_cast<uint32_t>(UserInfo::getInstance()->getTableID()), {1, 0, 1, 1});
    // The automatic ready (five seconds) and the bots' start the game.
    const size_t entered = hallSeen();
    ASSERT_TRUE(runUntil([&] { return at->state() == XocDiaState::Shaking; }, kLong)) << message();
    EXPECT_EQ(countOn(40, entered), 1u);
    const size_t started = hallSeen();
    // A tilt changes nothing for a player who is not the host but the bowl; the request still
    // leaves 1.8 s after the start, once.
    rig.tilt(0.2, 0.1, 0);
    run(1.7);
    EXPECT_EQ(countOn(145, started), 0u);
    run(0.2);
    EXPECT_EQ(countOn(145, started), 1u);
    ASSERT_TRUE(runUntil([&] { return at->state() == XocDiaState::Betting; }, kLong)) << message();
    EXPECT_TRUE(at->countdownRing()->isVisible());
    EXPECT_EQ(countOn(145, started), 1u);
    // A bet through the bet box on door 2 once the dish is down (the dark layer over the doors
    // takes touches until it has faded): 51 at the hall, 269 back.
    run(0.4);
    const unsigned before = at->seatSlots()[0].avatar->getMoneyHaved();
    const size_t betting = hallSeen();
    ASSERT_TRUE(rig.tap(at->door(2).button));
    BoxBets* box = at->getBetBox();
    ASSERT_TRUE(box->isVisible());
    const unsigned amount = box->getValue();
    ASSERT_GT(amount, 0u);
    ASSERT_TRUE(rig.tap(box->getBtnOk()));
    const testserver::Received bet = awaitOn(51, betting);
    EXPECT_EQ(bet.value(54), std::string(1, '\2'));
    EXPECT_EQ(bet.value(18), testserver::bigEndian(amount, 4));
    ASSERT_TRUE(runUntil([&] { return at->door(2).total == amount; }, 200)) << message();
    EXPECT_EQ(at->seatSlots()[0].avatar->getMoneyHaved(), before - amount);
    // The coins, the bot host's opening and the result.
    ASSERT_TRUE(runUntil([&] { return at->state() == XocDiaState::Opening; }, kLong)) << message();
    EXPECT_EQ(at->coin(0)->getimageNameNow(), "img_xd_coin_white.png");
    EXPECT_EQ(at->coin(1)->getimageNameNow(), "img_xd_coin_black.png");
    rig.audio().clear();
    ASSERT_TRUE(runUntil([&] { return at->state() == XocDiaState::Settled; }, kLong)) << message();
    // Three white coins: door 2 (four white) loses.
    EXPECT_EQ(playsOf("snd_lose.mp3"), 1u);
    EXPECT_FALSE(at->resultLabels().used.empty());
    EXPECT_EQ(at->resultLabels().used.front()->getString(), "-" + WSupport::convertMoneyAndAddDot(amount));
    balancesAreTheHalls(at);
    // The automatic ready five seconds after the result.
    const size_t settled = hallSeen();
    run(4.8);
    EXPECT_EQ(countOn(40, settled), 0u);
    run(0.4);
    EXPECT_EQ(countOn(40, settled), 1u);
}

TEST_F(XocDiaRoad, TheHostShakesWithTiltsOpensByADragAndAGuestsBetIsSettled) {
    open(0, false);
    XocDiaScene* at = sitAt<XocDiaScene>(kXocDia);
    ASSERT_NE(at, nullptr) << message();
    const uint32_t id = static_cast<uint32_t>(UserInfo::getInstance()->getTableID());
    std::unique_ptr<Guest> guest = this->guest("guest_xd");
    ASSERT_EQ(guest->sit(id).type(), 150);
    ASSERT_TRUE(runUntil([&] { return at->players().size() == 2; })) << message();
    EXPECT_TRUE(at->ownSeatIsHost());
    EXPECT_EQ(at->autoReadyDelay(), 10);
    served->hall->fixNextDice(id, {0, 0, 0, 0});
    const size_t entered = hallSeen();
    guest->ready();
    run(9.8);
    EXPECT_EQ(countOn(40, entered), 1u) << "the guest's ready alone: the host readies after ten seconds";
    ASSERT_TRUE(runUntil([&] { return at->state() == XocDiaState::Shaking; }, kLong)) << message();
    EXPECT_EQ(countOn(40, entered), 2u);
    // The host's shake: strong samples 0.3 s apart without calm, the sound and the bowl's offset;
    // the request 1.8 s after the shake began.
    const size_t started = hallSeen();
    rig.audio().clear();
    run(0.5);
    rig.tilt(1, 0, 0);
    EXPECT_TRUE(at->shaking());
    EXPECT_EQ(playsOf(XocDiaScene::kShakeSound), 1u);
    EXPECT_NEAR(at->bowl()->getPositionX() - at->dishCentre().x, 28, 0.01);
    run(0.3);
    rig.tilt(-1, 0, 0);
    run(1.4);
    EXPECT_EQ(countOn(145, started), 0u);
    run(0.2);
    EXPECT_EQ(countOn(145, started), 1u);
    EXPECT_EQ(playsOf(XocDiaScene::kShakeSound), 1u);
    ASSERT_TRUE(runUntil([&] { return at->state() == XocDiaState::Betting; }, kLong)) << message();
    // The host bets nothing; the guest bets 2 stakes on door 3 (four black).
    at->processSendBetMoneyByType(3);
    EXPECT_FALSE(at->getBetBox()->isVisible());
    const uint32_t stake = testserver::HallCatalogue::bet(1);
    guest->send(51, [&](testserver::Packet& p) { p.u8(54, 3).u32(18, 2 * stake); });
    ASSERT_TRUE(runUntil([&] { return at->door(3).total == 2 * stake; }, kLong)) << message();
    ASSERT_TRUE(runUntil([&] { return at->state() == XocDiaState::Opening; }, kLong)) << message();
    run(0.4);
    // A drag of 30 opens nothing, 30.01 sends 147.
    const size_t opening = hallSeen();
    const engine::Vec2 from(400, 240);
    rig.touchDown(from);
    rig.touchMove(from + engine::Vec2(30, 0));
    rig.touchUp(from + engine::Vec2(30, 0));
    run(0.2);
    EXPECT_EQ(countOn(147, opening), 0u);
    rig.touchDown(from);
    rig.touchMove(from + engine::Vec2(0, 30.01f));
    rig.touchUp(from + engine::Vec2(0, 30.01f));
    awaitOn(147, opening);
    EXPECT_TRUE(at->dragLock());
    rig.audio().clear();
    ASSERT_TRUE(runUntil([&] { return at->state() == XocDiaState::Settled; }, kLong)) << message();
    // Four black: the guest wins twelve to one, paid by the host.
    EXPECT_EQ(playsOf("snd_lose.mp3"), 1u);
    balancesAreTheHalls(at);
    const int guestSeat = at->_getPlayer("guest_xd");
    ASSERT_GE(guestSeat, 0);
    EXPECT_EQ(at->seatSlots()[static_cast<size_t>(guestSeat)].avatar->getMoneyHaved(),
              account("guest_xd").goldBalance);
}

}  // namespace
