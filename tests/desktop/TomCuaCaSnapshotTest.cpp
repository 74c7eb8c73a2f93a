// The Tom Cua Ca table as the window paints it: six seats waiting with the auto-ready countdown,
// the bowl shaking on the dark layer, bets on the doors with their totals and fill bars, and the
// result: the doors lit by their dice with their badges and every seat's change.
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
#include "tables/dice/TomCuaCaScene.h"

namespace {

// Everyone starts with 250000, which the balances in the result build on: ann's 236000 is that
// less 14000. The level comes from the length of the full name, so it varies without another
// argument: "Ann Tran" has 8 characters and gets 2, "Chi Vo" has 6 and gets 0.
StructTaLaPlayer seated(const std::string& userName, const std::string& fullName, bool host = false) {
    StructTaLaPlayer p;
    p.userName = userName;
    p.fullName = fullName;
    p.balance = 250000;
    p.roomMaster = host ? 1 : 0;
    p.vipLevel = fullName.size() % 3;
    return p;
}

// The message is moved into the table, so the caller's pointer is empty afterwards. The frame
// after each packet lets the table act on it before the next one comes.
void handle(engine::TestRig& rig, TomCuaCaScene* table, std::unique_ptr<mp::protocol::MpMessage> message) {
    table->executePacket(std::move(message));
    rig.frame();
}

// Paints the rig's current draws without running a frame first, so callers advance the rig to the
// moment they want to see.
void shot(desktop::Snapshot& snapshot, engine::TestRig& rig, const char* name) {
    snapshot.paint(rig.draws());
    snapshot.writePng(std::string(TABLORA_SNAPSHOT_DIR "/") + name);
}

}  // namespace

TEST(TomCuaCaSnapshot, AGameFromTheShakeToTheLitDoors) {
    engine::TestRig rig;
    desktop::Snapshot snapshot;
    ASSERT_TRUE(snapshot.isValid());
    engine::Files::instance().addSearchPath(TABLORA_PICTURES_DIR);
    WXmlReader::getInstance()->preload("strings.xml");
    UserInfo::getInstance()->setUserName("demo_player");
    UserInfo::getInstance()->setRoomLevel(3);
    MpJoinTableBauCuaResponseMessage reply;
    reply.setLstPlayer({seated("ann", "Ann Tran", true), seated("demo_player", "Demo Player"),
                        seated("binh", "Binh Le Hoang Phuong Nam"), seated("chi", "Chi Vo"),
                        seated("dung", "Dung Pham"), seated("em", "Em Nguyen")});
    reply.setStateRoom(0);
    reply.setBalance(5000);
    reply.setOriginBalance(1000);
    reply.setMaxBalance(100);
    reply.setMatchNumber(41);
    TomCuaCaScene* table = TomCuaCaScene::scene();
    // The reply is handled before the scene goes on the stage, so the seats are already filled
    // when its first frame runs.
    table->executeJoinTable(TomCuaCaScene::JoinReply(reply));
    rig.stage().replaceScene(table);
    rig.frame();
    rig.advance(2.5);
    shot(snapshot, rig, "tomcuaca-waiting.png");

    auto start = std::make_unique<MpBauCuaStartNotifyMessage>();
    start->setMatchNumber(42);
    handle(rig, table, std::move(start));
    rig.advance(0.7);
    shot(snapshot, rig, "tomcuaca-shaking.png");

    // Betting is opened for 15 seconds, and the bets and the 1.5 seconds after them stay well
    // inside that time.
    auto shaken = std::make_unique<MpShakeRequestMessage>();
    shaken->setTime(15);
    handle(rig, table, std::move(shaken));
    table->chooseBetIndex(2);
    // Each of the doors 0 to 5 gets exactly one bet, so a door's total equals a single amount and
    // door 0 must show 45000. The player holds three of them, 75000 in all, and chi and the host
    // ann place none.
    const struct {
        const char* who;
        uint32_t amount;
        uint8_t door;
    } bets[] = {{"demo_player", 25000, 2}, {"binh", 20000, 1}, {"demo_player", 5000, 5},
                {"dung", 10000, 3},        {"em", 15000, 4},   {"demo_player", 45000, 0}};
    for (const auto& b : bets) {
        auto m = std::make_unique<MpBetMoneyNotifyMessage>();
        m->setUserName(b.who);
        m->setBalance(b.amount);
        m->setType(b.door);
        handle(rig, table, std::move(m));
    }
    rig.advance(1.5);
    shot(snapshot, rig, "tomcuaca-betting.png");
    EXPECT_EQ(table->door(0).total, 45000u);

    auto dice = std::make_unique<MpChangeStateNotifyMessage>();
    // Two dice show 2 and one shows 5, so door 2 has landed twice, door 5 once and the other four
    // not at all. This message comes before the result, which brings only the money.
    dice->setListResult({2, 2, 5});
    handle(rig, table, std::move(dice));
    rig.advance(1.0);
    auto result = std::make_unique<MpResultGameNotifyMessage>();
    result->setResultType(0);
    // The changes of the other bettors follow from the dice: binh, dung and em bet on doors 1, 3
    // and 4, which did not land, and lose exactly their stakes of 20000, 10000 and 15000. Chi did
    // not bet, so a change of zero is covered too.
    result->setLstPlayerResult({{"demo_player", 255000, 35000},
                                {"ann", 236000, -14000},
                                {"binh", 230000, -20000},
                                {"chi", 250000, 0},
                                {"dung", 240000, -10000},
                                {"em", 235000, -15000}});
    handle(rig, table, std::move(result));
    rig.advance(5.5);
    shot(snapshot, rig, "tomcuaca-result.png");
    EXPECT_EQ(table->door(2).landed, 2);
    EXPECT_TRUE(table->winLabel(0)->isVisible());
}
