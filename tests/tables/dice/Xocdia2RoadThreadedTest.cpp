// The door-selling Xoc Dia table end to end against the game hall served in the test, through the
// hub: as a player at a table a bot hosts, the ready countdown, a bet, the bot host's sale, the
// player's purchase of the door on sale and his share at the settlement; as the host (the hall's
// setting) with a second player of the test's own, the host's sale of a share through the bet
// box and the guest's purchase. The stage pictures with their times, the coins and the result on
// the way; the balances end as the hall's accounts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Audio.h"
#include "kit/WSupport.h"
#include "state/UserInfo.h"
#include "tables/common/support/TableRoad.h"
#include "tables/dice/Xocdia2Scene.h"
#include "tools/testserver/Accounts.h"

using namespace table_road;

namespace {

constexpr int kDoorSelling = 21;

std::string littleEndian(uint32_t value) {
    std::string out;
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>(value >> (8 * i) & 0xFF);
    return out;
}

class Xocdia2Road : public TableRoad {
public:
    // The hall with its stages short.
    void open(int bots, bool botHosts, int thinkMillis = 2500, int sellSeconds = 7) {
        openHall(bots, [=](testserver::HallSettings& s) {
            s.games.dice.botHosts = botHosts;
            s.games.botThink = std::chrono::milliseconds(thinkMillis);
            s.games.dice.shakeSeconds = 6;
            s.games.dice.betSeconds = 5;
            s.games.dice.sellSeconds = sellSeconds;
            s.games.dice.buySeconds = 8;
            s.games.dice.openSeconds = 6;
            s.games.dice.resultPause = std::chrono::milliseconds(500);
        });
    }
    testserver::Account account(const std::string& name) {
        testserver::Accounts accounts(served->folder.path() + "data");
        const testserver::Account* found = accounts.find(name);
        return found ? *found : testserver::Account();
    }
    void balancesAreTheHalls(Xocdia2Scene* at) {
        EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(),
                  account(testserver::Accounts::kDemoName).goldBalance);
        for (const XocDiaSeat& seat : at->seatSlots()) {
            if (!seat.avatar || !seat.avatar->isVisible())
                continue;
            const testserver::Account held = account(seat.avatar->getName());
            if (!held.name.empty()) {
                EXPECT_EQ(seat.avatar->getMoneyHaved(), held.goldBalance) << seat.avatar->getName();
            }
        }
    }
    // The door the host put on sale, -1 while none.
    static int doorOnSale(const Xocdia2Scene* at) {
        for (int d = 0; d < XocDiaScene::kDoors; ++d) {
            if (at->doorParts(d).sellLabel->isVisible())
                return d;
        }
        return -1;
    }
    static constexpr int kLong = 40 * 40;
};

TEST_F(Xocdia2Road, APlayerBuysTheDoorABotHostSellsAndIsSettledForHisShare) {
    open(2, true);
    Xocdia2Scene* at = sitAt<Xocdia2Scene>(kDoorSelling);
    ASSERT_NE(at, nullptr) << message();
    EXPECT_EQ(at->players().size(), 3u);
    EXPECT_FALSE(at->ownSeatIsHost());
    const uint32_t id = static_cast<uint32_t>(UserInfo::getInstance()->getTableID());
    // Two white: the even door wins.
    served->hall->fixNextDice(id, {1, 0, 1, 0});
    // The ready countdown from 15 readies the player; the bots' ready and the start follow.
    EXPECT_TRUE(at->countdownBadge()->isVisible());
    const size_t entered = hallSeen();
    run(14.8);
    EXPECT_EQ(countOn(40, entered), 0u);
    ASSERT_TRUE(runUntil([&] { return at->doorState() == Xocdia2State::Shaking; }, kLong)) << message();
    EXPECT_EQ(countOn(40, entered), 1u);
    EXPECT_NE(at->gameNumber()->getString(), "#123") << "the start's game number";
    ASSERT_TRUE(runUntil([&] { return at->doorState() == Xocdia2State::Betting; }, kLong)) << message();
    EXPECT_EQ(at->stagePicture()->getimageNameNow(), "img_xocdia_stage1.png");
    // A bet on the even door through the bet box: 51 with tag 34 = 0 at the hall.
    run(0.4);
    const size_t betting = hallSeen();
    ASSERT_TRUE(rig.tap(at->door(0).button));
    BoxBets* box = at->getBetBox();
    ASSERT_TRUE(box->isVisible());
    const unsigned amount = box->getValue();
    ASSERT_TRUE(rig.tap(box->getBtnOk()));
    const testserver::Received bet = awaitOn(51, betting);
    EXPECT_EQ(bet.value(34), std::string(1, '\0'));
    EXPECT_EQ(bet.value(18), testserver::bigEndian(amount, 4));
    ASSERT_TRUE(runUntil([&] { return at->door(0).total >= amount; }, 200)) << message();
    // The selling: its stage picture and ring over the hall's seconds; the bot host sells one
    // door, which every player sees.
    ASSERT_TRUE(runUntil([&] { return at->doorState() == Xocdia2State::Selling; }, kLong)) << message();
    EXPECT_EQ(at->stagePicture()->getimageNameNow(), "img_xocdia_stage2.png");
    EXPECT_EQ(at->ringPicture(), "img_xocdia_bowl_bg_3.png");
    EXPECT_TRUE(at->countdownRing()->isVisible());
    ASSERT_TRUE(runUntil([&] { return doorOnSale(at) >= 0; }, kLong)) << message();
    const int door = doorOnSale(at);
    EXPECT_TRUE(at->_doorOnSale(door));
    EXPECT_TRUE(at->doorParts(door).badge->isVisible());
    // The buying: the door on sale shows its buy badge; the player buys it at once, before the
    // bots' half of the stage: 51 with tag 34 = 2 and no amount.
    ASSERT_TRUE(runUntil([&] { return at->doorState() == Xocdia2State::Buying; }, kLong)) << message();
    EXPECT_EQ(at->stagePicture()->getimageNameNow(), "img_xocdia_stage3.png");
    EXPECT_EQ(at->ringPicture(), "img_xocdia_bowl_bg_4.png");
    EXPECT_TRUE(at->doorParts(door).badge->isVisible());
    run(0.4);
    const size_t buying = hallSeen();
    ASSERT_TRUE(rig.tap(at->door(door).button));
    const testserver::Received purchase = awaitOn(51, buying);
    EXPECT_EQ(purchase.value(34), std::string(1, '\2'));
    EXPECT_EQ(purchase.value(54), std::string(1, static_cast<char>(door)));
    EXPECT_TRUE(purchase.value(18).empty());
    ASSERT_TRUE(runUntil(
        [&] { return at->door(door).button->getimageNameNow().find("_0.png") != std::string::npos; }, 200))
        << message();
    EXPECT_TRUE(at->_doorOnSale(door)) << "a bought door's badge at the on-sale opacity";
    EXPECT_EQ(at->doorParts(door).badge->getimageNameNow(), Xocdia2Scene::kBuyBadge);
    // The opening: the coins, the bot host's opening, the result.
    ASSERT_TRUE(runUntil([&] { return at->doorState() == Xocdia2State::Opening; }, kLong)) << message();
    EXPECT_FALSE(at->stagePicture()->isVisible());
    EXPECT_EQ(at->coin(0)->getimageNameNow(), "img_xocdia_coin_white.png");
    EXPECT_EQ(at->coin(1)->getimageNameNow(), "img_xocdia_coin_black.png");
    ASSERT_TRUE(runUntil([&] { return at->doorState() == Xocdia2State::AfterResult; }, kLong)) << message();
    EXPECT_FALSE(at->resultLabels().used.empty());
    balancesAreTheHalls(at);
    // The bought picture stays until the next start; the countdown runs again.
    EXPECT_NE(at->door(door).button->getimageNameNow().find("_0.png"), std::string::npos);
    EXPECT_TRUE(at->countdownBadge()->isVisible());
}

TEST_F(Xocdia2Road, TheHostSellsAShareThroughTheBetBoxAndAGuestBuysIt) {
    open(0, false);
    Xocdia2Scene* at = sitAt<Xocdia2Scene>(kDoorSelling);
    ASSERT_NE(at, nullptr) << message();
    const uint32_t id = static_cast<uint32_t>(UserInfo::getInstance()->getTableID());
    std::unique_ptr<Guest> guest = this->guest("guest_xd2");
    ASSERT_EQ(guest->sit(id).type(), 179);
    ASSERT_TRUE(runUntil([&] { return at->players().size() == 2; })) << message();
    EXPECT_TRUE(at->ownSeatIsHost());
    EXPECT_TRUE(at->countdownBadge()->isVisible()) << "the second arrival starts the countdown";
    // Four black: door 3 wins twelve to one.
    served->hall->fixNextDice(id, {0, 0, 0, 0});
    guest->ready();
    ASSERT_TRUE(runUntil([&] { return at->doorState() == Xocdia2State::Shaking; }, kLong)) << message();
    ASSERT_TRUE(runUntil([&] { return at->doorState() == Xocdia2State::Betting; }, kLong)) << message();
    const uint32_t stake = testserver::HallCatalogue::bet(1);
    guest->send(51, [&](testserver::Packet& p) { p.u8(54, 3).u8(34, 0).u32(18, 4 * stake); });
    ASSERT_TRUE(runUntil([&] { return at->door(3).total == 4 * stake; }, kLong)) << message();
    ASSERT_TRUE(runUntil([&] { return at->doorState() == Xocdia2State::Selling; }, kLong)) << message();
    // The host's sell badge on the door with bets only.
    EXPECT_TRUE(at->doorParts(3).badge->isVisible());
    EXPECT_FALSE(at->doorParts(0).badge->isVisible());
    run(0.4);
    // A door without bets opens nothing; door 3 opens the box of a quarter, a half or all.
    at->processSendBetMoneyByType(0);
    EXPECT_FALSE(at->getBetBox()->isVisible());
    const size_t selling = hallSeen();
    ASSERT_TRUE(rig.tap(at->door(3).button));
    BoxBets* box = at->getBetBox();
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->getMode(), 3);
    ASSERT_TRUE(rig.tap(box->getRadio(1)));
    ASSERT_TRUE(rig.tap(box->getBtnOk()));
    const testserver::Received sale = awaitOn(51, selling);
    EXPECT_EQ(sale.value(34), std::string(1, '\1'));
    EXPECT_EQ(sale.value(54), std::string(1, '\3'));
    EXPECT_EQ(sale.value(18), testserver::bigEndian(2 * stake, 4));
    ASSERT_TRUE(runUntil([&] { return at->doorParts(3).sellLabel->isVisible(); }, 200)) << message();
    EXPECT_EQ(at->doorParts(3).sellLabel->getString(), WSupport::convertMoneyAndAddDot(2 * stake));
    EXPECT_TRUE(at->_doorOnSale(3));
    // The guest buys it while buying; the host sees the badge turn.
    ASSERT_TRUE(runUntil([&] { return at->doorState() == Xocdia2State::Buying; }, kLong)) << message();
    EXPECT_TRUE(at->doorParts(3).badge->isVisible());
    EXPECT_FALSE(at->_doorOnSale(3));
    guest->send(51, [&](testserver::Packet& p) { p.u8(54, 3).u8(34, 2); });
    ASSERT_TRUE(runUntil([&] { return at->_doorOnSale(3); }, kLong)) << message();
    EXPECT_EQ(at->doorParts(3).badge->getimageNameNow(), Xocdia2Scene::kBuyBadge);
    EXPECT_EQ(at->door(3).button->getimageNameNow(), "img_xocdia_center_bg_3.png")
        << "not the host's purchase";
    // The host opens the bowl by a drag.
    ASSERT_TRUE(runUntil([&] { return at->doorState() == Xocdia2State::Opening; }, kLong)) << message();
    run(0.4);
    const size_t opening = hallSeen();
    const engine::Vec2 from(400, 240);
    rig.touchDown(from);
    rig.touchMove(from + engine::Vec2(0, 40));
    rig.touchUp(from + engine::Vec2(0, 40));
    awaitOn(147, opening);
    ASSERT_TRUE(runUntil([&] { return at->doorState() == Xocdia2State::AfterResult; }, kLong)) << message();
    balancesAreTheHalls(at);
    const int guestSeat = at->_getPlayer("guest_xd2");
    ASSERT_GE(guestSeat, 0);
    EXPECT_EQ(at->seatSlots()[static_cast<size_t>(guestSeat)].avatar->getMoneyHaved(),
              account("guest_xd2").goldBalance);
}

// The player's connection drops in each stage of a running game; signed in again, the hall's
// join reply restores the stage: its pictures and ring, the door totals with his bet, the door on
// sale, his purchase, the coins.
TEST_F(Xocdia2Road, ARunningGamesJoinReplyRestoresEachStage) {
    open(2, true, 4000, 10);
    Xocdia2Scene* at = sitAt<Xocdia2Scene>(kDoorSelling);
    ASSERT_NE(at, nullptr) << message();
    const uint32_t id = static_cast<uint32_t>(UserInfo::getInstance()->getTableID());
    served->hall->fixNextDice(id, {0, 0, 0, 0});
    at->processReady();
    auto again = [&] {
        at = signInAgain<Xocdia2Scene>(id);
        return at != nullptr;
    };
    // Shaking: the dish in the centre, the shake armed, the betting's stage picture (as the
    // restore has it), the ring's plain picture, the doors taking touches.
    ASSERT_TRUE(runUntil([&] { return at->doorState() == Xocdia2State::Shaking; }, kLong)) << message();
    ASSERT_TRUE(again()) << message();
    EXPECT_EQ(at->doorState(), Xocdia2State::Shaking);
    EXPECT_TRUE(at->shakeArmed());
    EXPECT_EQ(at->dish()->getScale(), 1.0f);
    EXPECT_EQ(at->ringPicture(), "img_xocdia_bowl_bg_2.png");
    EXPECT_TRUE(at->door(0).button->isTouchEnabled());
    // Betting: the own bet on door 0, then the restore shows its total and the running ring.
    ASSERT_TRUE(runUntil([&] { return at->doorState() == Xocdia2State::Betting; }, kLong)) << message();
    run(0.4);
    at->processSendBetMoneyByType(0);
    ASSERT_TRUE(at->getBetBox()->isVisible());
    at->getBetBox()->getFunChangeBets()(300);
    ASSERT_TRUE(runUntil([&] { return at->door(0).total >= 300; }, 200)) << message();
    const unsigned door0 = at->door(0).total;
    ASSERT_TRUE(again()) << message();
    EXPECT_EQ(at->doorState(), Xocdia2State::Betting);
    EXPECT_EQ(at->door(0).total, door0);
    EXPECT_TRUE(at->countdownRing()->isVisible());
    EXPECT_TRUE(at->stagePicture()->isVisible());
    EXPECT_FALSE(at->viewer());
    // Selling: the bot host's sale, then the restore shows it to the player.
    ASSERT_TRUE(runUntil([&] { return at->doorState() == Xocdia2State::Selling; }, kLong)) << message();
    ASSERT_TRUE(runUntil([&] { return doorOnSale(at) >= 0; }, kLong)) << message();
    const int door = doorOnSale(at);
    const std::string price = at->doorParts(door).sellLabel->getString();
    ASSERT_TRUE(again()) << message();
    EXPECT_EQ(at->doorState(), Xocdia2State::Selling);
    EXPECT_EQ(at->stagePicture()->getimageNameNow(), "img_xocdia_stage2.png");
    EXPECT_EQ(at->ringPicture(), "img_xocdia_bowl_bg_3.png");
    EXPECT_EQ(doorOnSale(at), door);
    EXPECT_EQ(at->doorParts(door).sellLabel->getString(), price);
    EXPECT_TRUE(at->_doorOnSale(door));
    EXPECT_TRUE(at->doorParts(door).badge->isVisible());
    // Buying: the player buys the door; the restore shows his bought picture and the badge.
    ASSERT_TRUE(runUntil([&] { return at->doorState() == Xocdia2State::Buying; }, kLong)) << message();
    run(0.2);
    at->processSendBetMoneyByType(door);
    const std::string bought = at->doorParts(door).bought;
    ASSERT_TRUE(runUntil([&] { return at->door(door).button->getimageNameNow() == bought; }, 200))
        << message();
    ASSERT_TRUE(again()) << message();
    EXPECT_EQ(at->doorState(), Xocdia2State::Buying);
    EXPECT_EQ(at->stagePicture()->getimageNameNow(), "img_xocdia_stage3.png");
    EXPECT_EQ(at->door(door).button->getimageNameNow(), bought);
    EXPECT_TRUE(at->doorParts(door).badge->isVisible());
    EXPECT_EQ(at->doorParts(door).badge->getimageNameNow(), Xocdia2Scene::kBuyBadge);
    EXPECT_TRUE(at->_doorOnSale(door)) << "bought: the on-sale opacity";
    // Opening: the coins, the bought picture still, the badges hidden.
    ASSERT_TRUE(runUntil([&] { return at->doorState() == Xocdia2State::Opening; }, kLong)) << message();
    ASSERT_TRUE(again()) << message();
    EXPECT_EQ(at->doorState(), Xocdia2State::Opening);
    EXPECT_EQ(at->coin(0)->getimageNameNow(), "img_xocdia_coin_black.png");
    EXPECT_EQ(at->door(door).button->getimageNameNow(), bought);
    EXPECT_FALSE(at->doorParts(door).badge->isVisible());
    EXPECT_FALSE(at->door(0).button->isTouchEnabled());
    ASSERT_TRUE(runUntil([&] { return at->doorState() == Xocdia2State::AfterResult; }, kLong)) << message();
    balancesAreTheHalls(at);
}

// A join reply of the scripted server at a running game in the buying: five amounts on sale
// change no sell label, the own name among the buyers shows his bought picture and a buyer's door
// byte above 5 is skipped, the game number of 3,000,000,000 shows as it is.
TEST_F(Xocdia2Road, TheScriptedServersJoinReplyKeepsTheRestoresGuards) {
    const std::string players =
        seatedPlayers(kDoorSelling, {"bot_1", testserver::Accounts::kDemoName, "bot_2"}, 1);
    std::string totals, onSale;
    for (uint32_t total : {100u, 0u, 4000u, 0u, 0u, 0u})
        totals += littleEndian(total);
    for (uint32_t amount : {0u, 0u, 2000u, 0u, 0u})
        onSale += littleEndian(amount);
    const std::string buyers =
        std::string(testserver::Accounts::kDemoName) + '\0' + '\2' + "bot_2" + '\0' + '\7';
    const testserver::Packet reply = testserver::Packet(179)
                                         .u32(1, 0)
                                         .u32(32, 3000000000u)
                                         .u8(37, 5)
                                         .u32(47, 6)
                                         .u32(18, 100)
                                         .u32(55, 100)
                                         .bytes(39, players)
                                         .bytes(53, totals)
                                         .bytes(94, onSale)
                                         .bytes(19, buyers);
    Xocdia2Scene* at = scriptedTable<Xocdia2Scene>(21301001, reply);
    ASSERT_NE(at, nullptr) << message();
    EXPECT_EQ(at->doorState(), Xocdia2State::Buying);
    EXPECT_EQ(at->gameNumber()->getString(), "#3000000000");
    EXPECT_EQ(at->door(2).total, 4000u);
    for (int d = 0; d < XocDiaScene::kDoors; ++d) {
        EXPECT_FALSE(at->doorParts(d).sellLabel->isVisible()) << d;
        EXPECT_EQ(at->doorParts(d).sellLabel->getString(), "0") << d;
    }
    EXPECT_EQ(at->door(2).button->getimageNameNow(), "img_xocdia_center_bg_2_0.png");
    EXPECT_TRUE(at->doorParts(2).badge->isVisible());
    EXPECT_EQ(at->doorParts(2).badge->getimageNameNow(), Xocdia2Scene::kBuyBadge);
}

}  // namespace
