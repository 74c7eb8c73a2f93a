// The Xoc Dia table as the window paints it: six seats waiting, the bowl shaking, bets on the
// doors, the bowl opened on the coins, and the result with every seat's change; and the two-seat
// table of room level 1 betting.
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
#include "tables/dice/XocDiaScene.h"

namespace {

// Every seat starts with 250000, and the VIP level cycles with the seat number: seats 0 to 5 get
// 0, 1, 2, 0, 1, 2, so a six-seat table shows each level twice. A seat is a plain player unless
// the last argument makes it the host.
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

// The picture folder, the strings, the user's name and the room level live in shared instances,
// not in the reply, so they are set before the scene is made. They outlast a single test, which is
// why each test passes its own room level. The join reply is applied before the scene goes on the
// stage, and the frame after it produces the first draws. The tests use the returned pointer but
// never delete it.
XocDiaScene* openTable(engine::TestRig& rig, int roomLevel, std::vector<StructTaLaPlayer> players) {
    engine::Files::instance().addSearchPath(TABLORA_PICTURES_DIR);
    WXmlReader::getInstance()->preload("strings.xml");
    UserInfo::getInstance()->setUserName("demo_player");
    UserInfo::getInstance()->setRoomLevel(roomLevel);
    MpJoinTableXocDiaResponseMessage reply;
    reply.setLstPlayer(players);
    reply.setStateRoom(0);
    reply.setBalance(5000);
    reply.setOriginBalance(1000);
    XocDiaScene* table = XocDiaScene::scene();
    table->executeJoinTable(XocDiaScene::JoinReply(reply));
    rig.stage().replaceScene(table);
    rig.frame();
    return table;
}

// Takes the message over, leaving the caller's pointer empty, and runs one frame so that the
// table's answer is in the draws before the next step.
void handle(engine::TestRig& rig, XocDiaScene* table, std::unique_ptr<mp::protocol::MpMessage> message) {
    table->executePacket(std::move(message));
    rig.frame();
}

// The stake travels in the message's balance field and the door number in its type field.
std::unique_ptr<mp::protocol::MpMessage> bet(const std::string& who, uint32_t amount, uint8_t door) {
    auto m = std::make_unique<MpBetMoneyNotifyMessage>();
    m->setUserName(who);
    m->setBalance(amount);
    m->setType(door);
    return m;
}

// Paints the draws of the last frame without running a new one, so a caller that changes the table
// directly has to run a frame first.
void shot(desktop::Snapshot& snapshot, engine::TestRig& rig, const char* name) {
    snapshot.paint(rig.draws());
    snapshot.writePng(std::string(TABLORA_SNAPSHOT_DIR "/") + name);
}

}  // namespace

// One table goes through the whole game, so each message builds on the state the earlier ones left
// and the steps can't be reordered.
TEST(XocDiaSnapshot, AGameFromTheShakeToTheResult) {
    engine::TestRig rig;
    desktop::Snapshot snapshot;
    ASSERT_TRUE(snapshot.isValid());
    const std::vector<StructTaLaPlayer> players = {seated("demo_player", "Demo Player", 0),
                                                   seated("ann", "Ann Tran", 1, true),
                                                   seated("binh", "Binh Le Hoang Phuong Nam", 2),
                                                   seated("chi", "Chi Vo", 3),
                                                   seated("dung", "Dung Pham", 4),
                                                   seated("em", "Em Nguyen", 5)};
    XocDiaScene* table = openTable(rig, 3, players);
    rig.advance(0.5);
    shot(snapshot, rig, "xocdia-waiting.png");

    auto start = std::make_unique<MpXocDiaStartGameNotifyMessage>();
    start->setLstPlayer({{"demo_player", 0}, {"ann", 0}, {"binh", 0}, {"chi", 0}, {"dung", 0}, {"em", 0}});
    handle(rig, table, std::move(start));
    rig.advance(0.45);
    shot(snapshot, rig, "xocdia-shaking.png");
    EXPECT_EQ(table->dish()->getScale(), 1.0f);

    auto shaken = std::make_unique<MpShakeRequestMessage>();
    shaken->setTime(15);
    handle(rig, table, std::move(shaken));
    // Each of the six doors gets a bet, and ann, the host, places none. Door 3 is bet on twice, by
    // two players, to show that stakes on one door add up.
    const struct {
        const char* who;
        uint32_t amount;
        uint8_t door;
    } bets[] = {{"demo_player", 5000, 0}, {"binh", 20000, 1}, {"chi", 5000, 2},           {"dung", 10000, 3},
                {"em", 15000, 4},         {"binh", 5000, 5},  {"demo_player", 1500000, 3}};
    for (const auto& b : bets)
        handle(rig, table, bet(b.who, b.amount, b.door));
    rig.advance(1.2);
    // Opens the box for door 0 by a direct call instead of a message, hence the separate frame
    // before the picture.
    table->processSendBetMoneyByType(0);
    rig.frame();
    shot(snapshot, rig, "xocdia-betting-box.png");
    // The box is hidden again so that the next picture shows the doors uncovered.
    table->getBetBox()->setVisible(false);
    rig.advance(3);
    shot(snapshot, rig, "xocdia-betting.png");
    // The door's total covers all players: 10000 from dung and 1500000 from demo_player make
    // 1510000.
    EXPECT_EQ(table->door(3).total, 1510000u);

    auto coins = std::make_unique<MpChangeStateNotifyMessage>();
    coins->setListResult({1, 0, 1, 1});
    handle(rig, table, std::move(coins));
    // The bowl on its way off the dish, as the host's drag sends it.
    rig.advance(0.4);
    table->_slideBowl(120, 0);
    rig.advance(0.5);
    shot(snapshot, rig, "xocdia-opening.png");

    auto result = std::make_unique<MpResultGameNotifyMessage>();
    result->setResultType(0);
    // Each entry is a name, the new balance and the change. For binh, the stakes of 20000 and 5000
    // are both lost: 250000 - 25000 = 225000.
    result->setLstPlayerResult({{"demo_player", 253500, 5000},
                                {"ann", 241000, -9000},
                                {"binh", 225000, -25000},
                                {"chi", 245000, -5000},
                                {"dung", 270000, 20000},
                                {"em", 265000, 15000}});
    handle(rig, table, std::move(result));
    rig.advance(1.0);
    shot(snapshot, rig, "xocdia-result.png");
    // One label for each entry of the result, the host's included.
    EXPECT_EQ(table->resultLabels().used.size(), 6u);
}

TEST(XocDiaSnapshot, TheTwoSeatTableBetting) {
    engine::TestRig rig;
    desktop::Snapshot snapshot;
    ASSERT_TRUE(snapshot.isValid());
    // Room level 1 replaces the level 3 of the other test, and the list fills both seats of the
    // smaller table.
    XocDiaScene* table =
        openTable(rig, 1, {seated("demo_player", "Demo Player", 0), seated("ann", "Ann Tran", 1, true)});
    auto start = std::make_unique<MpXocDiaStartGameNotifyMessage>();
    start->setLstPlayer({{"demo_player", 0}, {"ann", 0}});
    handle(rig, table, std::move(start));
    auto shaken = std::make_unique<MpShakeRequestMessage>();
    shaken->setTime(15);
    handle(rig, table, std::move(shaken));
    handle(rig, table, bet("demo_player", 2000, 4));
    rig.advance(1.5);
    shot(snapshot, rig, "xocdia-two-seats.png");
    EXPECT_EQ(table->seatCount(), 2);
}
