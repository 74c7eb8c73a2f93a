// The Tom Cua Ca table end to end against the game hall served in the test, through the hub: as
// a player at a table a bot hosts, bets on two doors with two multipliers, the dice of 280, the
// hall's result, the dice landing and the money; as the host (the hall's setting), the shake by
// tilt samples, a guest's bet, the host's own taps refused, the drag that sends nothing and the
// hall's result. Balances end as the hall's accounts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Audio.h"
#include "kit/WSupport.h"
#include "state/UserInfo.h"
#include "tables/common/support/TableRoad.h"
#include "tables/dice/TomCuaCaScene.h"
#include "tools/testserver/Accounts.h"
#include "tools/testserver/HallCatalogue.h"
#include "tools/testserver/games/DiceWire.h"

using namespace table_road;

namespace {

constexpr int kTomCuaCa = 2;

class TomCuaCaRoad : public TableRoad {
public:
    void open(int bots, bool botHosts) {
        openHall(bots, [botHosts](testserver::HallSettings& s) {
            s.games.dice.botHosts = botHosts;
            s.games.botThink = std::chrono::milliseconds(1500);
            s.games.dice.shakeSeconds = 8;
            s.games.dice.betSeconds = 6;
            s.games.dice.diceShowSeconds = 2;
            s.games.dice.resultPause = std::chrono::milliseconds(500);
        });
    }
    testserver::Account account(const std::string& name) {
        testserver::Accounts accounts(served->folder.path() + "data");
        const testserver::Account* found = accounts.find(name);
        return found ? *found : testserver::Account();
    }
    // Every seated person's balance, and the own player's, as the hall stored them (room 1 plays
    // gold).
    void balancesAreTheHalls(TomCuaCaScene* at) {
        const testserver::Account own = account(testserver::Accounts::kDemoName);
        EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), own.goldBalance);
        for (int s = 0; s < TomCuaCaScene::kSeats; ++s) {
            const StructTaLaPlayer* record = at->recordAt(s);
            if (!record)
                continue;
            const testserver::Account held = account(record->userName);
            if (held.name.empty())
                continue;  // a bot holds no account
            EXPECT_EQ(record->balance, held.goldBalance) << record->userName;
            EXPECT_EQ(at->seat(s)->getMoneyLabel()->getString(),
                      WSupport::convertMoneyAndAddDot(held.goldBalance));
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

TEST_F(TomCuaCaRoad, APlayerBetsOnTwoDoorsWithTwoMultipliersAndIsSettledAsTheHall) {
    open(2, true);
    TomCuaCaScene* at = sitAt<TomCuaCaScene>(kTomCuaCa);
    ASSERT_NE(at, nullptr) << message();
    EXPECT_EQ(at->seatedCount(), 3u);
    EXPECT_EQ(at->recordAt(0)->userName, UserInfo::getInstance()->getUserName());
    EXPECT_FALSE(at->ownIsHost());
    EXPECT_EQ(at->maxFactor(), 100u);
    served->hall->fixNextDice(static_cast<uint32_t>(UserInfo::getInstance()->getTableID()), {2, 2, 5});
    // The auto-ready countdown readies the player after 15 s; the bots are ready.
    EXPECT_TRUE(at->autoReady().running());
    const size_t entered = hallSeen();
    ASSERT_TRUE(runUntil([&] { return at->state() == TomCuaCaState::Shaking; }, kLong)) << message();
    EXPECT_EQ(countOn(40, entered), 1u);
    EXPECT_NE(at->matchLabel()->getString(), "#0");
    // The bot host shakes.
    ASSERT_TRUE(runUntil([&] { return at->state() == TomCuaCaState::Betting; }, kLong)) << message();
    EXPECT_TRUE(at->timeRing()->isVisible());
    EXPECT_TRUE(at->multiplierBar()->isVisible());
    run(0.6);
    const uint32_t stake = at->getBetBox()->getBetsByHost();
    const uint32_t before = at->recordAt(0)->balance;
    const size_t betting = hallSeen();
    ASSERT_TRUE(rig.tap(at->multiplierButton(1)));
    ASSERT_TRUE(rig.tap(at->door(2).button));
    const testserver::Received first = awaitOn(51, betting);
    EXPECT_EQ(first.value(54), std::string(1, '\2'));
    EXPECT_EQ(first.value(18), testserver::bigEndian(2 * stake, 4));
    ASSERT_TRUE(rig.tap(at->multiplierButton(0)));
    ASSERT_TRUE(rig.tap(at->door(5).button));
    ASSERT_TRUE(runUntil([&] { return at->door(5).total == stake; }, 200)) << message();
    EXPECT_EQ(at->door(2).total, 2 * stake);
    EXPECT_EQ(at->door(2).label->getString(), WSupport::convertMoneyAndAddDot(2 * stake));
    EXPECT_EQ(at->recordAt(0)->balance, before - 3 * stake);
    // The dice, then the hall's result a few seconds on.
    ASSERT_TRUE(runUntil([&] { return at->state() == TomCuaCaState::Opening; }, kLong)) << message();
    EXPECT_EQ(at->dishDie(0)->getFrameName(), "img_dice3.png");
    EXPECT_EQ(at->dishDie(2)->getFrameName(), "img_dice6.png");
    rig.audio().clear();
    ASSERT_TRUE(runUntil([&] { return at->state() == TomCuaCaState::Settled; }, kLong)) << message();
    ASSERT_TRUE(runUntil([&] { return at->winLabel(0)->isVisible(); }, 200)) << message();
    // Door 2 wins two bets for its two dice, door 5 one: 2 x 2 + 1 stakes.
    EXPECT_EQ(at->winLabel(0)->getString(), "+" + WSupport::convertMoneyAndAddDot(5 * stake));
    EXPECT_EQ(at->door(2).landed, 2);
    EXPECT_EQ(at->door(5).landed, 1);
    EXPECT_TRUE(at->door(2).badge && at->door(2).badge->isVisible());
    EXPECT_EQ(playsOf("snd_win.mp3"), 1u);
    balancesAreTheHalls(at);
    EXPECT_EQ(at->recordAt(0)->balance, before + 5 * stake);
}

TEST_F(TomCuaCaRoad, TheHostShakesByTiltsRefusesItsOwnTapsAndItsDragSendsNothing) {
    open(0, false);
    TomCuaCaScene* at = sitAt<TomCuaCaScene>(kTomCuaCa);
    ASSERT_NE(at, nullptr) << message();
    const uint32_t id = static_cast<uint32_t>(UserInfo::getInstance()->getTableID());
    std::unique_ptr<Guest> guest = this->guest("guest_tcc");
    ASSERT_EQ(guest->sit(id).type(), 146);
    ASSERT_TRUE(runUntil([&] { return at->seatedCount() == 2; })) << message();
    EXPECT_TRUE(at->ownIsHost());
    EXPECT_TRUE(at->autoReady().running());
    served->hall->fixNextDice(id, {0, 0, 3});
    guest->ready();
    ASSERT_TRUE(runUntil([&] { return at->state() == TomCuaCaState::Shaking; }, kLong)) << message();
    // The shake hint after 2 s; samples of plus and minus one send the shake once.
    run(2.1);
    ASSERT_NE(at->shakeHint(), nullptr);
    EXPECT_TRUE(at->shakeHint()->isVisible());
    const size_t started = hallSeen();
    for (int i = 0; i < 8; ++i) {
        rig.tilt(i % 2 ? 1 : -1, i % 2 ? 1 : -1, 0);
        rig.frame();
    }
    awaitOn(145, started);
    ASSERT_TRUE(runUntil([&] { return at->state() == TomCuaCaState::Betting; }, kLong)) << message();
    EXPECT_EQ(countOn(145, started), 1u);
    EXPECT_FALSE(at->multiplierBar()->isVisible());
    // The host's own tap sends nothing; the guest bets 3 stakes on door 0.
    const size_t betting = hallSeen();
    rig.tap(at->door(0).button);
    const uint32_t stake = at->getBetBox()->getBetsByHost();
    guest->send(51, [&](testserver::Packet& p) { p.u8(54, 0).u32(18, 3 * stake); });
    ASSERT_TRUE(runUntil([&] { return at->door(0).total == 3 * stake; }, kLong)) << message();
    EXPECT_EQ(countOn(51, betting), 1u) << "the guest's bet alone";
    ASSERT_TRUE(runUntil([&] { return at->state() == TomCuaCaState::Opening; }, kLong)) << message();
    run(0.6);
    const size_t opening = hallSeen();
    const engine::Vec2 from(400, 240);
    rig.drag(from, from + engine::Vec2(0, 60));
    EXPECT_TRUE(at->bowlOpened());
    rig.audio().clear();
    ASSERT_TRUE(runUntil([&] { return at->state() == TomCuaCaState::Settled; }, kLong)) << message();
    EXPECT_EQ(countOn(147, opening), 0u);
    EXPECT_EQ(countOn(51, opening), 0u);
    ASSERT_TRUE(runUntil([&] { return at->lossLabel(0)->isVisible(); }, 200)) << message();
    // Two dice of face 0: the guest wins 2 x 3 stakes from the host.
    EXPECT_EQ(at->lossLabel(0)->getString(), "-" + WSupport::convertMoneyAndAddDot(6 * stake));
    EXPECT_EQ(playsOf("snd_lose.mp3"), 1u);
    balancesAreTheHalls(at);
}

// The scripted server's table: the player joins a game in its betting with a door total of
// 50,000,000 under a cap of 100,000,000; then dice with a face of 6, the result, and a start notify
// 3 s after the result that none of the last game's timers sends back.
TEST_F(TomCuaCaRoad, AScriptedGameOfAFaceOfSixAndAQuickNextStart) {
    auto seatOf = [](const std::string& name, bool host) {
        testserver::SeatedPlayer p;
        p.fullName = name;
        p.userName = name;
        p.balance = 500000000;
        p.host = host;
        p.playState = 1;
        return testserver::HallCatalogue::packPlayer(p, testserver::PlayerForm::Dice);
    };
    std::string totals;
    for (uint32_t total : {0u, 50000000u, 0u, 0u, 0u, 0u})
        totals += testserver::games::dicewire::littleEndian(total);
    const uint32_t id = 2201001;
    testserver::Packet reply(146);
    reply.u32(1, 0).u32(18, 1000000).u32(55, 1000).u32(118, 100).u32(32, 41).u8(37, 3).u32(47, 12);
    reply.bytes(53, totals)
        .bytes(39, seatOf("bot_host", true) + seatOf(testserver::Accounts::kDemoName, false));
    TomCuaCaScene* at = scriptedTable<TomCuaCaScene>(id, reply);
    ASSERT_NE(at, nullptr) << message();
    EXPECT_EQ(at->state(), TomCuaCaState::Betting);
    EXPECT_EQ(at->doorCap(), 100000000u);
    EXPECT_FLOAT_EQ(at->door(1).bar->getPercentage(), 50);
    EXPECT_EQ(at->door(1).label->getString(), "50.000.000");
    EXPECT_EQ(at->matchLabel()->getString(), "#41");
    auto push = [&](const testserver::Packet& p) {
        server.push(testserver::Output::message(p), testserver::Listener::Game);
    };
    push(testserver::Packet(280).bytes(117, std::string("\x06\x01\x02", 3)));
    ASSERT_TRUE(quietUntil([&] { return at->state() == TomCuaCaState::Opening; }, kWait)) << message();
    EXPECT_FALSE(at->dishDie(0)->isVisible());
    EXPECT_EQ(at->dishDie(1)->getFrameName(), "img_dice2.png");
    const std::string record = std::string(testserver::Accounts::kDemoName) + '\0' +
                               testserver::bigEndian(499000000, 4) +
                               testserver::bigEndian(static_cast<uint32_t>(-1000000), 4);
    push(testserver::Packet(265).u8(48, 0).bytes(49, record));
    ASSERT_TRUE(quietUntil([&] { return at->bowlOpened(); }, kWait)) << message();
    quietSeconds(2.6);
    // Two dice fly (the face of 6 is neither shown nor flown).
    EXPECT_EQ(at->flyingDice().size(), 2u);
    quietSeconds(0.4);
    push(testserver::Packet(260).u32(32, 42));
    ASSERT_TRUE(quietUntil([&] { return at->state() == TomCuaCaState::Shaking; }, kWait)) << message();
    quietSeconds(6);
    EXPECT_EQ(at->state(), TomCuaCaState::Shaking);
    EXPECT_TRUE(at->flyingDice().empty());
    for (int d = 0; d < TomCuaCaScene::kDoors; ++d)
        EXPECT_FALSE(at->door(d).light->isVisible()) << d;
    EXPECT_EQ(at->matchLabel()->getString(), "#42");
}

}  // namespace
