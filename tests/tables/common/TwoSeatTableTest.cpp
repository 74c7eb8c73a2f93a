// A two-seat table built on the table kit alone (the base's poll, the message gate, checked seat
// slots, a node pool and a countdown) plays a scripted join, deal and result: a new table starts
// from the kit, not from the shedding tables.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Label.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "mplib/MpViews.h"
#include "mplib/connection/MpClientManager.h"
#include "mplib/connection/MpManager.h"
#include "shell/BaseScene.h"
#include "state/UserInfo.h"
#include "tables/common/BaseGameScene.h"
#include "tables/common/Countdown.h"
#include "tables/common/MessageGate.h"
#include "tables/common/NodePool.h"
#include "tables/common/SeatSlots.h"
#include "tables/common/support/QueuedTypes.h"

namespace {

using Message = mp::protocol::MpMessage;
constexpr unsigned int kJoin = 256, kStart = 260, kResult = 265;
constexpr int kNameTag = 4, kSeatTag = 21, kWinTag = 22;
constexpr double kDealSeconds = 1.0;

class DuelTable : public BaseGameScene {
public:
    struct Seat {
        engine::Label* name = nullptr;
    };

    void initScene() override {
        BaseGameScene::initScene();
        for (int s = 0; s < 2; ++s)
            seats[static_cast<size_t>(s)].name = label(engine::Vec2(400, 100 + 280.0f * s));
        for (int i = 0; i < 2; ++i)
            money.add(label(engine::Vec2(0, 0)));
        readyNumber = label(engine::Vec2(400, 240));
        clock.setDisplay(readyNumber, readyNumber);
        clock.setOnEnd(
            [] { MpClientManager::getInstance()->sendMessage(new MpReadyRequestMessage(), false); });
        schedule(
            "gate", [this](float) { gate.release(); }, 0);
    }
    void executePacket(std::unique_ptr<Message> message) override { gate.push(std::move(message)); }

    SeatSlots<Seat, 2> seats;
    NodePool<engine::Label> money;
    engine::Label* readyNumber = nullptr;
    bool dealing = false;

private:
    engine::Label* label(const engine::Vec2& at) {
        engine::Label* made = engine::Label::createWithBMFont("font.fnt", "");
        made->setPosition(at);
        addChild(made);
        return made;
    }
    void handle(const Message& message) {
        uint8_t seat = 0;
        message.getUInt8(kSeatTag, seat);
        Seat* at = seats.at(seat, 2);
        if (message.getType() == kJoin && at) {
            at->name->setString(message.getString(kNameTag, ""));
        } else if (message.getType() == kStart) {
            dealing = true;
            clock.stop();
            scheduleOnce(
                "dealt", [this](float) { dealing = false; }, kDealSeconds);
        } else if (message.getType() == kResult && at) {
            uint32_t won = 0;
            message.getUInt32(kWinTag, won);
            if (engine::Label* shown = money.take(seat, "DuelTable", "money label")) {
                shown->setString("+" + std::to_string(won));
                shown->setPosition(at->name->getPosition());
                shown->setVisible(true);
            }
            clock.start(3);
        }
    }

    MessageGate gate{[this] { return dealing; }, nullptr, [this](const Message& m) { handle(m); }};
    Countdown clock{this, "ready"};
};

class TwoSeatTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        UserInfo::getInstance()->setUserName("lan");
        UserInfo::getInstance()->setGameId(99);
        rig.stage().replaceScene(BaseScene::getInstance());
        rig.frame();
        table = engine::makeNode<DuelTable>();
        rig.stage().replaceScene(table);
        rig.frame();
        MpClientManager::getInstance()->disconnect(false);
    }
    // One message of the script into the incoming queue, polled on the next frames.
    void deliver(unsigned int type, uint8_t seat, const std::string& name = "", uint32_t won = 0) {
        auto* message = new Message(type);
        message->addUInt8(kSeatTag, seat);
        message->addString(kNameTag, name);
        message->addUInt32(kWinTag, won);
        MpManager::getInstance()->push_back(message);
        rig.frames(2);
    }

    engine::TestRig rig;
    DuelTable* table = nullptr;
};

TEST_F(TwoSeatTableTest, PlaysAJoinADealAndAResultThroughTheKit) {
    // The join: two seats filled; a server seat outside the layout is logged and left out.
    deliver(kJoin, 0, "lan");
    deliver(kJoin, 1, "ann");
    rig.clearLog();
    deliver(kJoin, 5, "bob");
    EXPECT_EQ(table->seats[0].name->getString(), "lan");
    EXPECT_EQ(table->seats[1].name->getString(), "ann");
    EXPECT_EQ(rig.logLines().size(), 1u);

    // The deal holds the result behind the gate until it ends.
    deliver(kStart, 0);
    ASSERT_TRUE(table->dealing);
    deliver(kResult, 1, "ann", 500);
    EXPECT_TRUE(table->money.used.empty());
    rig.advance(kDealSeconds + 0.1);
    ASSERT_FALSE(table->dealing);
    ASSERT_EQ(table->money.used.size(), 1u);
    engine::Label* won = table->money.used[0];
    EXPECT_EQ(won->getString(), "+500");
    EXPECT_EQ(won->getTag(), 1);
    EXPECT_EQ(won->getPosition(), table->seats[1].name->getPosition());

    // The ready countdown runs on the engine clock and asks for the next game at its end.
    EXPECT_EQ(table->readyNumber->getString(), "3");
    EXPECT_TRUE(table->readyNumber->isVisible());
    rig.advance(1.05);
    EXPECT_EQ(table->readyNumber->getString(), "2");
    EXPECT_EQ(table_support::queuedCount(MpReadyRequestMessage().getType()), 0u);
    rig.advance(2.05);
    EXPECT_FALSE(table->readyNumber->isVisible());
    EXPECT_EQ(table_support::queuedCount(MpReadyRequestMessage().getType()), 1u);

    // A second result finds one label left; a third finds the pool dry and shows nothing.
    deliver(kResult, 0, "lan", 100);
    rig.clearLog();
    deliver(kResult, 1, "ann", 100);
    EXPECT_EQ(table->money.used.size(), 2u);
    EXPECT_EQ(rig.logLines(), std::vector<std::string>{"[DuelTable] no free money label for seat 1"});
}

}  // namespace
