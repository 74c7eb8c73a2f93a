// The door-selling Xoc Dia table as the window paints it: waiting with the ready countdown, a
// player's view of the selling with a door on sale, the buying with the door he bought and one
// still on sale, the result; and the host's view of the selling with the box of shares open.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "desktop/Snapshot.h"
#include "engine/Files.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/WXmlReader.h"
#include "mplib/MpViews.h"
#include "state/UserInfo.h"
#include "tables/dice/Xocdia2Scene.h"

namespace {

using Message = mp::protocol::MpMessage;
using Kind = Xocdia2Scene::BetKind;

// The common balance of 250000 is the base for the result message further down, where each new
// balance is 250000 plus the seat's change.
StructTaLaPlayer seated(const std::string& userName, const std::string& fullName, uint8_t seat,
                        bool host = false) {
    StructTaLaPlayer p;
    p.userName = userName;
    p.fullName = fullName;
    p.position = seat;
    p.balance = 250000;
    p.roomMaster = host ? 1 : 0;
    p.vipLevel = seat % 3;
    return p;
}

// The same user names as in sixSeats, in seat order. The start message is built from this list, so
// a name changed in one place has to change in the other.
const std::vector<std::string> kNames = {"demo_player", "ann", "binh", "chi", "dung", "em"};

// Exactly one seat is host: demo_player when ownHost is true, otherwise ann. This flag alone
// decides whose view of the table a test gets.
std::vector<StructTaLaPlayer> sixSeats(bool ownHost) {
    return {seated("demo_player", "Demo Player", 0, ownHost),
            seated("ann", "Ann Tran", 1, !ownHost),
            seated("binh", "Binh Le Hoang Phuong Nam", 2),
            seated("chi", "Chi Vo", 3),
            seated("dung", "Dung Pham", 4),
            seated("em", "Em Nguyen", 5)};
}

// The user's name has to match a name in the player list before the reply is applied, since the
// tests treat that seat as their own.
Xocdia2Scene* openTable(engine::TestRig& rig, std::vector<StructTaLaPlayer> players) {
    engine::Files::instance().addSearchPath(TABLORA_PICTURES_DIR);
    WXmlReader::getInstance()->preload("strings.xml");
    UserInfo::getInstance()->setUserName("demo_player");
    UserInfo::getInstance()->setRoomLevel(3);
    MpJoinTableXocDia2ResponseMessage reply;
    reply.setLstPlayer(players);
    reply.setStateRoom(0);
    reply.setBalance(5000);
    reply.setOriginBalance(1000);
    // Field 32 carries the game number. 3000000000 is above 2147483647, the largest signed 32-bit
    // value, so the label reads correctly only if the number stays unsigned all the way.
    reply.addUInt32(32, 3000000000u);
    Xocdia2Scene* table = Xocdia2Scene::scene();
    table->executeJoinTable(Xocdia2Scene::JoinReply(reply));
    rig.stage().replaceScene(table);
    rig.frame();
    return table;
}

void handle(engine::TestRig& rig, Xocdia2Scene* table, std::unique_ptr<Message> message) {
    table->executePacket(std::move(message));
    rig.frame();
}

// One message type serves bets, sales and purchases, and the index field tells them apart.
std::unique_ptr<Message> doorBet(const std::string& who, uint32_t amount, uint8_t door, Kind kind) {
    auto m = std::make_unique<MpBetMoneyNotifyMessage>();
    m->setUserName(who);
    // A purchase names only the door and the buyer. The amount is left unset, so whatever the
    // caller passes for it is ignored.
    if (kind != Kind::Purchase)
        m->setBalance(amount);
    m->setType(door);
    m->setIndex(static_cast<uint8_t>(kind));
    return m;
}

// In these tests state 4 is the selling, 5 the buying and 6 the opening. The result field is set
// only when coins are given, so the earlier stages carry none.
std::unique_ptr<Message> stage(uint8_t state, uint32_t seconds, std::vector<int> coins = {}) {
    auto m = std::make_unique<MpChangeStateNotifyMessage>();
    m->setState(state);
    m->setTime(seconds);
    if (!coins.empty())
        m->setListResult(coins);
    return m;
}

// The own ready, the start, the shake and a bet on every door.
void toSelling(engine::TestRig& rig, Xocdia2Scene* table) {
    // Follows the game's order of messages up to the selling: ready, start, shake, bets, then
    // state 4. Sales can be sent once this returns.
    auto ready = std::make_unique<MpReadyNotifyMessage>();
    ready->setUsername("demo_player");
    handle(rig, table, std::move(ready));
    auto start = std::make_unique<MpXocDiaStartGameNotifyMessage>();
    std::vector<StructPlayerGaming> playing;
    for (const std::string& name : kNames)
        playing.push_back({name, 0});
    start->setLstPlayer(playing);
    // One more than the number in the join reply, as this is the next game.
    start->addUInt32(32, 3000000001u);
    handle(rig, table, std::move(start));
    auto shaken = std::make_unique<MpShakeRequestMessage>();
    shaken->setTime(15);
    handle(rig, table, std::move(shaken));
    // One bet on each door, so that every door has a stake of which a share can be sold. Later
    // sale amounts are parts of these stakes.
    const struct {
        const char* who;
        uint32_t amount;
        uint8_t door;
    } bets[] = {{"demo_player", 5000, 0}, {"binh", 20000, 1}, {"chi", 8000, 2},
                {"dung", 10000, 3},       {"em", 15000, 4},   {"binh", 5000, 5}};
    for (const auto& b : bets)
        handle(rig, table, doorBet(b.who, b.amount, b.door, Kind::Bet));
    // The 3.5 s are well short of the 15 given with the shake, so it is the message for state 4
    // that ends the betting here.
    rig.advance(3.5);
    handle(rig, table, stage(4, 8));
}

void shot(desktop::Snapshot& snapshot, engine::TestRig& rig, const char* name) {
    snapshot.paint(rig.draws());
    snapshot.writePng(std::string(TABLORA_SNAPSHOT_DIR "/") + name);
}

}  // namespace

TEST(Xocdia2Snapshot, APlayerSeesTheSaleBuysADoorAndSeesTheResult) {
    engine::TestRig rig;
    desktop::Snapshot snapshot;
    ASSERT_TRUE(snapshot.isValid());
    Xocdia2Scene* table = openTable(rig, sixSeats(false));
    // The own seat isn't ready yet, so the countdown is still running when the picture is taken.
    // toSelling sends the ready message only afterwards.
    rig.advance(2.2);
    shot(snapshot, rig, "xocdia2-waiting.png");
    EXPECT_TRUE(table->countdownBadge()->isVisible());
    EXPECT_EQ(table->gameNumber()->getString(), "#3000000000");

    toSelling(rig, table);
    // The host offers half of two stakes: 4000 of chi's 8000 on door 2 and 10000 of binh's 20000
    // on door 1.
    handle(rig, table, doorBet("ann", 4000, 2, Kind::Sale));
    handle(rig, table, doorBet("ann", 10000, 1, Kind::Sale));
    rig.advance(1.5);
    shot(snapshot, rig, "xocdia2-selling.png");
    EXPECT_TRUE(table->_doorOnSale(2));

    handle(rig, table, stage(5, 8));
    // Only door 2 is bought, which leaves door 1 on sale in the same picture. The 0 is a filler
    // that doorBet doesn't send for a purchase.
    handle(rig, table, doorBet("demo_player", 0, 2, Kind::Purchase));
    rig.advance(1.5);
    shot(snapshot, rig, "xocdia2-buying.png");
    EXPECT_EQ(table->door(2).button->getimageNameNow(), "img_xocdia_center_bg_2_0.png");

    handle(rig, table, stage(6, 0, {1, 0, 1, 1}));
    rig.advance(0.4);
    // Moves the bowl by a direct call, since no host drags it in this test.
    table->_slideBowl(120, 0);
    rig.advance(1.2);
    auto result = std::make_unique<MpResultGameNotifyMessage>();
    result->setResultType(0);
    result->setLstPlayerResult({{"demo_player", 249000, -1000},
                                {"ann", 241000, -9000},
                                {"binh", 225000, -25000},
                                {"chi", 245000, -5000},
                                {"dung", 270000, 20000},
                                {"em", 265000, 15000}});
    handle(rig, table, std::move(result));
    rig.advance(1.0);
    shot(snapshot, rig, "xocdia2-result.png");
    EXPECT_EQ(table->resultLabels().used.size(), 6u);
}

TEST(Xocdia2Snapshot, TheHostChoosesTheShareOfADoorToSell) {
    engine::TestRig rig;
    desktop::Snapshot snapshot;
    ASSERT_TRUE(snapshot.isValid());
    Xocdia2Scene* table = openTable(rig, sixSeats(true));
    toSelling(rig, table);
    // A third of em's 15000 on door 4 is already on sale when the box opens for another door.
    handle(rig, table, doorBet("demo_player", 5000, 4, Kind::Sale));
    rig.advance(1.0);
    // The argument is the door, here the one with dung's 10000. The table is still in state 4 and
    // the own seat is host, so the call opens the box of shares.
    table->processSendBetMoneyByType(3);
    rig.frame();
    shot(snapshot, rig, "xocdia2-host-selling.png");
    EXPECT_EQ(table->getBetBox()->getMode(), 3);
}
