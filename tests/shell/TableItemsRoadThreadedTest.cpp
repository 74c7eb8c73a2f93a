// A table's items end to end against the game hall program, two players at one table: a throw
// the signed-in player sends comes back to both and flies from the thrower's seat to the
// target's, the other player's throw flies the other way, and the jackpot icon's winners request
// waits for the hall's answer, which the overlay shows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Sprite.h"
#include "lobby/IcoGame.h"
#include "lobby/MainScene.h"
#include "lobby/RoomScene.h"
#include "mplib/MpViews.h"
#include "overlay/BoxDialog.h"
#include "overlay/BoxHuInGame.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "shell/support/HubRoad.h"
#include "state/UserInfo.h"
#include "tables/betting/LiengScene.h"
#include "tables/common/IconHuInGame.h"
#include "tables/common/LayerThrowItem.h"
#include "testserver/support/HallProcess.h"
#include "testserver/support/WirePeer.h"

namespace {

constexpr const char* kKey = "table-items-key";
constexpr int kWait = 800;
constexpr int kLieng = 9;

class TableItemsRoad : public hub_road::HallRoad {
public:
    TableItemsRoad() : HallRoad(kKey, {"--bots", "0"}) {}

    void SetUp() override {
        HallRoad::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        hub->progressLogin("demo_player", demoPassword);
        ASSERT_TRUE(quietUntil([this] { return screen() == kSceneMain; }, kWait)) << message();
        // Lieng's icon on the home screen's strip.
        IcoGame* lieng = nullptr;
        ASSERT_TRUE(quietUntil(
            [&] {
                auto* home = shown<MainScene>();
                for (IcoGame* icon : home ? home->getListIcon() : std::vector<IcoGame*>{})
                    lieng = icon->getType() == kLieng ? icon : lieng;
                return lieng != nullptr;
            },
            kWait));
        ASSERT_TRUE(rig.tap(lieng));
        auto* room = shown<RoomScene>();
        ASSERT_NE(room, nullptr);
        // The rooms take taps once they have faded in.
        ASSERT_TRUE(quietUntil(
            [&] {
                return !room->getRoomButtons().empty() && room->getRoomButtons().back()->getOpacity() == 255;
            },
            kWait))
            << message();
        TopLayer::getInstance()->dialogHidden(-1);
        ASSERT_TRUE(rig.tap(room->getRoomButtons().front()));
        ASSERT_TRUE(quietUntil([this] { return table() != nullptr; }, kWait)) << message();
    }
    LiengScene* table() { return dynamic_cast<LiengScene*>(rig.scene()); }
    // The flying item on the table, if one flies.
    engine::Sprite* flying(int item) {
        for (engine::Node* child : table()->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite && child->getZOrder() == BaseGameScene::kThrowLayerZ &&
                sprite->getFrameName() == ThrowItemAnimTable::picture(item))
                return sprite;
        }
        return nullptr;
    }
    // Waits for the item's flight; checks it starts near `from` and lands on `to`.
    void expectFlight(int item, const engine::Vec2& from, const engine::Vec2& to) {
        engine::Sprite* sprite = nullptr;
        ASSERT_TRUE(quietUntil([&] { return (sprite = flying(item)) != nullptr; }, kWait));
        const engine::Vec2 first = sprite->getPosition();
        EXPECT_LT(std::hypot(first.x - from.x, first.y - from.y), 60.0f);
        EXPECT_TRUE(quietUntil([&] { return sprite->getPosition() == to; }, 100));
    }
};

}  // namespace

TEST_F(TableItemsRoad, ThrowsComeBackToEveryoneAtTheTableAndFlyFromThrowerToTarget) {
    const uint32_t tableId = static_cast<uint32_t>(UserInfo::getInstance()->getTableID());
    using testing_hall::WirePeer;
    WirePeer lobbyGuest(hall->lobbyPort());
    const std::string guestToken = lobbyGuest.registerAndSignIn("seated_guest", "secret1", kKey);
    ASSERT_FALSE(guestToken.empty());
    WirePeer guest(hall->gamePort());
    ASSERT_TRUE(guest.send(testserver::Packet(30).text(0, guestToken).u32(32, tableId)));
    ASSERT_TRUE(quietUntil([this] { return table()->getPlayers().size() == 2; }, kWait));
    const engine::Vec2 own = table()->getPositionByUserName("demo_player");
    const engine::Vec2 other = table()->getPositionByUserName("seated_guest");
    ASSERT_NE(own, other);
    ASSERT_NE(table()->getLayerThrowItem(), nullptr);
    EXPECT_EQ(table()->getLayerThrowItem()->getParent(), table());
    EXPECT_EQ(table()->getLayerThrowItem()->getZOrder(), BaseGameScene::kThrowLayerZ);

    table()->processThrowItem(1, "seated_guest");
    expectFlight(1, own, other);
    const testserver::Packet seen = guest.nextOfType(166);
    EXPECT_EQ(WirePeer::number(seen, 34), 1u);
    EXPECT_EQ(WirePeer::value(seen, 4), "demo_player");
    EXPECT_EQ(WirePeer::value(seen, 113), "seated_guest");

    // The other player's throw, whatever name it claims, flies from that player's seat.
    ASSERT_TRUE(guest.send(testserver::Packet(166)
                               .text(0, guestToken)
                               .u8(34, 4)
                               .text(4, "demo_player")
                               .text(113, "demo_player")));
    expectFlight(4, other, own);
    EXPECT_EQ(WirePeer::value(guest.nextOfType(166), 4), "seated_guest");
}

TEST_F(TableItemsRoad, TheJackpotWinnersWaitForTheHallsAnswerWhichTheOverlayShows) {
    IconHuInGame* icon = table()->jackpotIcon();
    ASSERT_NE(icon, nullptr);
    icon->loadArchievement();
    EXPECT_TRUE(box()->isVisible() && box()->isEnableProcess());
    ASSERT_TRUE(quietUntil([this] { return rig.findByText("quang_le") != nullptr; }, kWait)) << message();
    EXPECT_FALSE(box()->isVisible() && box()->isEnableProcess());
    EXPECT_TRUE(rig.findByText("minh_tran"));
    const std::string log = hallLog();
    for (const char* line : {"<- 213 (jackpot winners)", "-> 214 (jackpot winners reply)"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}
