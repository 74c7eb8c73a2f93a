// The lost connection against the game hall program: killed while the player sits on the home
// screen, at a Sam table or on the login screen, the loss shows within 5 s with nothing touched;
// started again on the same ports and data, the next sign-in reaches it and the player is back
// on the home screen with his balances. And sign-ins that never get a connection: nothing
// listening, and a handshake that is never answered.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/Stage.h"
#include "lobby/MainScene.h"
#include "lobby/RoomScene.h"
#include "mplib/connection/MpClientManager.h"
#include "mplib/support/FullListener.h"
#include "overlay/BoxDialog.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "state/UserInfo.h"
#include "support/HubRoad.h"
#include "tables/shedding/SamScene.h"
#include "testserver/support/HallProcess.h"

namespace {

constexpr const char* kKey = "connection-loss-key";
constexpr const char* kDemo = "demo_player";
constexpr int kSam = 12;
constexpr int kWait = 800;

class ConnectionLoss : public hub_road::HallRoad {
public:
    ConnectionLoss() : HallRoad(kKey, {"--bots", "0"}) {}

    BaseScene* lobby() const { return BaseScene::existing(); }
    int shownScreen() const {
        return lobby() && lobby()->getCurrentScene() ? lobby()->getCurrentScene()->getTag() : -1;
    }
    bool waitingGone() const { return !box()->isVisible() || !box()->isEnableProcess(); }
    void signIn(const std::string& password) {
        ASSERT_NE(lobby(), nullptr);
        lobby()->progressLogin(kDemo, password);
    }
    bool onHome() {
        return quietUntil([this] { return shownScreen() == kSceneMain && waitingGone(); }, kWait);
    }
    // Kills the hall (SIGKILL); the seconds of frame time until the lost-connection message showed.
    double killAndAwaitTheMessage() {
        EXPECT_TRUE(hall->crash());
        const double killedAt = rig.stage().getTime();
        EXPECT_TRUE(quietUntil([this] { return message() == text("txt_cannot_connect"); }, 8 * 40))
            << message();
        return rig.stage().getTime() - killedAt;
    }
    // The hall again, on the ports it had and over its data.
    void restart(uint16_t lobbyPort, uint16_t gamePort) {
        startHall("hall", {"--port", std::to_string(lobbyPort), "--game-port", std::to_string(gamePort)});
        ASSERT_EQ(hall->lobbyPort(), lobbyPort);
        ASSERT_EQ(hall->gamePort(), gamePort);
    }
    void pressOk() { ASSERT_TRUE(rig.tap(box()->getButton(1))); }
    // The home screen's icon of the game; null when the strip has none.
    IcoGame* iconOf(int gameId) {
        auto* main = lobby() ? dynamic_cast<MainScene*>(lobby()->getCurrentScene()) : nullptr;
        for (IcoGame* icon : main ? main->getListIcon() : std::vector<IcoGame*>{}) {
            if (icon->getType() == gameId)
                return icon;
        }
        return nullptr;
    }
};

struct Balances {
    uint32_t free = 0;
    uint32_t gold = 0;
    bool operator==(const Balances& o) const { return free == o.free && gold == o.gold; }
};

Balances balances() {
    return {UserInfo::getInstance()->getBalanceFree(), UserInfo::getInstance()->getBalanceGold()};
}

}  // namespace

TEST_F(ConnectionLoss, TheHallKilledOnAnyScreenIsToldWithinFiveSecondsAndTheNextSignInFindsItAgain) {
    struct Case {
        const char* where;
        // Brings the signed-in player from the home screen to the place.
        std::function<void(ConnectionLoss&)> go;
    };
    const Case cases[] = {
        {"the home screen, idle", [](ConnectionLoss& t) { t.quietSeconds(2); }},
        {"a Sam table",
         [](ConnectionLoss& t) {
             ASSERT_TRUE(t.quietUntil([&] { return t.iconOf(kSam) != nullptr; }, kWait));
             ASSERT_TRUE(t.rig.tap(t.iconOf(kSam)));
             auto* room = dynamic_cast<RoomScene*>(t.lobby()->getCurrentScene());
             ASSERT_NE(room, nullptr);
             ASSERT_TRUE(
                 t.quietUntil([&] { return !room->getRoomButtons().empty() && t.waitingGone(); }, kWait));
             ASSERT_TRUE(t.rig.tap(room->getQuickplayButton()));
             ASSERT_TRUE(
                 t.quietUntil([&] { return dynamic_cast<SamScene*>(t.rig.scene()) != nullptr; }, kWait))
                 << t.message();
             t.quietSeconds(2);
         }},
        {"the login screen, after a wrong password",
         [](ConnectionLoss& t) {
             // Signed out by the home screen's log-out, then a sign-in the hall refuses: the
             // connection stays open on the login screen.
             t.lobby()->progressLogout();
             t.lobby()->replaceScene(kSceneLogin, 0, "");
             t.signIn("not-the-password");
             ASSERT_TRUE(t.quietUntil([&] { return t.box()->isVisible() && t.waitingGone(); }, kWait));
             EXPECT_NE(t.message(), text("txt_cannot_connect"));
             TopLayer::getInstance()->dialogHidden(-1);
             t.quietSeconds(2);
         }},
    };
    const uint16_t lobbyPort = hall->lobbyPort();
    const uint16_t gamePort = hall->gamePort();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        signIn(demoPassword);
        ASSERT_TRUE(onHome()) << message();
        const Balances before = balances();
        c.go(*this);
        ASSERT_FALSE(HasFatalFailure());
        const double shownAfter = killAndAwaitTheMessage();
        EXPECT_LE(shownAfter, 5.0);
        std::printf("[ figures  ] %s: the loss shown %.2f s after the kill\n", c.where, shownAfter);
        // Nothing more comes while the hall is away: the client tries no further connection.
        quietSeconds(3);
        EXPECT_EQ(message(), text("txt_cannot_connect"));
        EXPECT_EQ(MpClientManager::getInstance()->getClientStatus(), MpClientStatus::Idle);

        restart(lobbyPort, gamePort);
        ASSERT_FALSE(HasFatalFailure());
        pressOk();
        ASSERT_TRUE(
            quietUntil([this] { return shownScreen() == kSceneLogin && rig.scene() == lobby(); }, kWait));
        // Not a table any more, and the new hall sees the sign-in at once.
        EXPECT_EQ(dynamic_cast<SamScene*>(rig.scene()), nullptr);
        signIn(demoPassword);
        ASSERT_TRUE(onHome()) << message();
        EXPECT_TRUE(balances() == before);
        // The strip's jackpot states come with the answer to the home screen's game list request
        // (10); on a busy machine that request may still be on its way when the screen first shows.
        EXPECT_TRUE(quietUntil(
            [this] {
                auto* main = dynamic_cast<MainScene*>(lobby()->getCurrentScene());
                return main && !main->getLstStateHuOfGame().empty();
            },
            kWait));
        // Signed out, so that the hall's stop ends no connection the client still wants.
        lobby()->progressLogout();
        lobby()->replaceScene(kSceneLogin, 0, "");
        quietFrames(2);
        const std::string log = hallLog();
        for (const char* line : {"<- 0 (sign-in)", "<- 10 ("})
            EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
        // The next case's hall, over the same data.
        restart(lobbyPort, gamePort);
        ASSERT_FALSE(HasFatalFailure());
    }
}

TEST_F(ConnectionLoss, ASignInThatCannotConnectSaysTheServerCannotBeReached) {
    const uint16_t closedPort = testing_net::closedPort();
    ASSERT_NE(closedPort, 0);
    testing_net::FullListener full;
    ASSERT_NE(full.port(), 0);
    struct Case {
        const char* what;
        uint16_t port;
        double earliest;
        double latest;
    };
    const Case cases[] = {
        {"nothing listens on the port", closedPort, 0, 2.0},
        {"the handshake is never answered", full.port(), MpClientManager::kConnectSeconds - 0.05,
         MpClientManager::kConnectSeconds + 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        serveOn(c.port);
        signIn(demoPassword);
        EXPECT_FALSE(waitingGone());
        const double tappedAt = rig.stage().getTime();
        ASSERT_TRUE(quietUntil([this] { return message() == text("txt_server_unreachable"); }, 12 * 40))
            << message();
        const double waited = rig.stage().getTime() - tappedAt;
        EXPECT_GE(waited, c.earliest);
        EXPECT_LE(waited, c.latest);
        std::printf("[ figures  ] %s: the message %.2f s after the sign-in\n", c.what, waited);
        EXPECT_EQ(shownScreen(), kSceneLogin);
        // The message stays, alone: no lost-connection text comes after it.
        quietSeconds(31);
        EXPECT_EQ(message(), text("txt_server_unreachable"));
        pressOk();
        EXPECT_FALSE(box()->isVisible());
    }
    // The hall's own port again: the next sign-in goes through at once.
    serveOn(hall->lobbyPort());
    signIn(demoPassword);
    ASSERT_TRUE(onHome()) << message();
}
