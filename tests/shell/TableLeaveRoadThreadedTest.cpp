// A table against a scripted server's game port: the leave-game request at construction, the
// keep-alive on the manual clock, and leaving after the penalty question, whose leave request
// reaches the game port before the table's hand-back reconnects to the lobby port and asks
// there for the room's table list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Pacer.h"
#include "engine/Stage.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/BoxDialog.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "shell/support/HubRoad.h"
#include "state/UserInfo.h"
#include "tables/betting/LiengScene.h"

namespace {

using testserver::Listener;
using testserver::Output;
using testserver::Packet;

class TableLeaveRoad : public hub_road::HubRoad {
public:
    TableLeaveRoad() : HubRoad("table-leave-key") {}

    void SetUp() override {
        HubRoad::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        user = UserInfo::getInstance();
        user->setUserName("lan_pham");
        user->setTokenId("token-7");
        user->setGameId(9);
        user->setRoomId(901);
        user->setRoomLevel(1);
        user->setBalanceGold(50000);
        user->setGameIp("other.test");
        user->setGamePort(std::to_string(server.port(Listener::Game)));
        MpClientManager::getInstance()->connect(user->getGameIp(), user->getGamePort(), false);
        table = LiengScene::scene();
        rig.stage().replaceScene(table);
        quietFrame();
    }
    // The types the server got on one of its ports, in order of arrival.
    std::vector<uint32_t> typesAt(Listener listener) const {
        std::vector<uint32_t> types;
        for (const testserver::Received& message : server.received()) {
            if (message.listener == listener)
                types.push_back(message.type);
        }
        return types;
    }
    void longFrame(double seconds) {
        ASSERT_TRUE(engine::Pacer::awaitWaiting(2));
        rig.frame(seconds);
    }
    size_t countAt(Listener listener, uint32_t type) const {
        const std::vector<uint32_t> types = typesAt(listener);
        return static_cast<size_t>(std::count(types.begin(), types.end(), type));
    }

    UserInfo* user = nullptr;
    LiengScene* table = nullptr;
};

// Whether the hub that replaced the table runs and shows that screen.
bool landedOn(engine::TestRig& rig, int screen) {
    BaseScene* hub = BaseScene::existing();
    return hub && rig.scene() == hub && hub->getCurrentScene() && hub->getCurrentScene()->getTag() == screen;
}

TEST_F(TableLeaveRoad, TheTableSaysItLeftTheLobbyAndKeepsTheConnectionAlive) {
    // Long frames of the manual clock, each stepped once the workers rest: none before 10 s,
    // one just after, and so on.
    double clock = 0.025;  // the set-up's frame
    auto stepTo = [&](double at) {
        longFrame(at - clock);
        clock = at;
    };
    for (size_t sent = 1; sent <= 3; ++sent) {
        SCOPED_TRACE(sent);
        stepTo(sent * 10.0 - 0.1);
        EXPECT_EQ(countAt(Listener::Game, 32), sent - 1);
        stepTo(sent * 10.0 + 0.1);
        for (int i = 0; i < 40 && countAt(Listener::Game, 32) < sent; ++i) {
            quietFrame();
            clock += 0.025;
        }
        EXPECT_EQ(countAt(Listener::Game, 32), sent);
    }
    // The leave-game request went at the table's construction, before the first keep-alive.
    const std::vector<uint32_t> game = typesAt(Listener::Game);
    ASSERT_FALSE(game.empty());
    EXPECT_EQ(game.front(), 94u);
    EXPECT_EQ(server.received().front().value(0), "token-7");
    // The hall lets the player go: the room list, then no keep-alive from the table any more.
    server.respond(134, {Output::message(Packet(135).u32(1, 0))});
    table->btnBackClick();
    ASSERT_TRUE(quietUntil([this] { return landedOn(rig, kSceneRoom); }, 400));
    const testserver::Received tableList = awaitType(14);
    EXPECT_EQ(tableList.listener, Listener::Lobby);
    for (int i = 0; i < 3; ++i)
        longFrame(10);
    quietFrames(10);
    EXPECT_EQ(countAt(Listener::Game, 32) + countAt(Listener::Lobby, 32), 3u);
}

TEST_F(TableLeaveRoad, ThePaidPenaltysLeaveRequestReachesTheGameServerBeforeTheLobbyReconnect) {
    awaitType(94);
    server.respond(134, {Output::message(Packet(135).u32(1, 44).u32(18, 12000))});
    table->btnBackClick();
    TopLayer* top = TopLayer::getInstance();
    ASSERT_TRUE(quietUntil([top] { return top->getErrorCode() == 34; }, 400));
    EXPECT_NE(top->getBoxDialog()->getMessageLabel()->getString().find("12.000"), std::string::npos);
    const size_t before = server.received().size();
    ASSERT_TRUE(rig.tap(top->getBoxDialog()->getButton(1)));
    EXPECT_EQ(user->getBalanceGold(), 38000u);
    ASSERT_TRUE(quietUntil([this] { return landedOn(rig, kSceneRoom); }, 400));
    const testserver::Received tableList = awaitType(14);
    EXPECT_EQ(tableList.listener, Listener::Lobby);
    EXPECT_EQ(tableList.value(0), "token-7");
    // In order of arrival: 42 on the game port, and only after it anything on the lobby port.
    const std::vector<testserver::Received> seen = server.received();
    size_t leave = seen.size();
    size_t firstLobby = seen.size();
    for (size_t i = before; i < seen.size(); ++i) {
        if (seen[i].type == 42 && seen[i].listener == Listener::Game && leave == seen.size())
            leave = i;
        if (seen[i].listener == Listener::Lobby && firstLobby == seen.size())
            firstLobby = i;
    }
    ASSERT_LT(leave, seen.size()) << "no leave request on the game port";
    EXPECT_LT(leave, firstLobby);
}

}  // namespace
