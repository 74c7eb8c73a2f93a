// The overlay's watchdog with the real connection manager against the loopback test server: a
// box left waiting for 30 s without a break gives the connection up with client message 1, an
// unanswered request ends in message 1, and every received message marks the client ready.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Pacer.h"
#include "engine/Scene.h"
#include "engine/Stage.h"
#include "kit/WButtonSprite.h"
#include "kit/WXmlReader.h"
#include "mplib/connection/MpClientManager.h"
#include "mplib/connection/MpManager.h"
#include "mplib/support/ConnectionFixture.h"
#include "overlay/BoxDialog.h"
#include "overlay/TopLayer.h"
#include "tables/dice/minigames/MiniHomeIcon.h"

using testserver::Ending;
using testserver::Output;
using testserver::Packet;

namespace {

class WatchdogTest : public testing_net::ConnectionFixture {
public:
    // The resolver and the connection worker.
    WatchdogTest() : ConnectionFixture(2) {}

    void SetUp() override {
        ConnectionFixture::SetUp();
        WXmlReader::getInstance()->preload("strings.xml");
        top = TopLayer::getInstance();
        rig.scene()->addChild(top);
        box = top->getBoxDialog();
        // The launcher shows with the Poker icon lit, as after a join.
        top->getMiniHomeIcon()->setVisible(true);
        top->getMiniHomeIcon()->joinGameSuccess(MINI_POKER);
        // The hub installs one back-to-login action in both places.
        auto backToLogin = [this] { ++loginReturns; };
        top->setBackToLogin(backToLogin);
        MpClientManager::setBackToLogin(backToLogin);
        manager = MpClientManager::getInstance();
        ASSERT_TRUE(engine::Pacer::awaitWaiting(2));
    }
    void connect() {
        manager->connect("lobby.test", server.port(), true);
        ASSERT_TRUE(
            quietUntil([this] { return manager->getClientStatus() == MpClientStatus::Connected; }, 120));
        ASSERT_TRUE(server.waitForConnections(1));
    }
    // The server ends this connection and every later one at once, so no poll waits on a live,
    // silent connection and the manager keeps reconnecting after its pauses.
    void goQuiet() {
        server.greet({Output::close()});
        endNewest(Ending::Orderly);
    }
    bool waiting() const { return box->isVisible() && box->isEnableProcess(); }
    // The lost-connection message is on screen, filled once, and the mini games are closed.
    void expectLostConnectionOnce() {
        EXPECT_TRUE(box->isVisible());
        EXPECT_FALSE(box->isEnableProcess());
        EXPECT_EQ(top->getErrorCode(), 1);
        EXPECT_EQ(box->getMessageLabel()->getString(),
                  WXmlReader::getInstance()->getNodeTextByTagName("txt_cannot_connect"));
        EXPECT_FALSE(top->getMiniHomeIcon()->isVisible());
        EXPECT_EQ(top->getMiniHomeIcon()->getGameIcons()[1]->getimageNameNow(), "icon_mini_2_0.png");
    }
    void pressOk() { ASSERT_TRUE(rig.tap(box->getButton(1))); }

    int loginReturns = 0;
    TopLayer* top = nullptr;
    BoxDialog* box = nullptr;
    MpClientManager* manager = nullptr;
};

}  // namespace

TEST_F(WatchdogTest, ThirtySecondsOfUnbrokenWaitingGiveTheConnectionUp) {
    connect();
    goQuiet();
    top->showProcess();
    quietSeconds(20);
    // A new request restarts the request clock but not the connection clock.
    top->showProcess();
    quietSeconds(9.9);
    EXPECT_TRUE(waiting());
    EXPECT_EQ(top->getErrorCode(), -1);
    quietSeconds(0.2);
    expectLostConnectionOnce();
    // Given up: the manager stops reconnecting.
    EXPECT_EQ(manager->getClientStatus(), MpClientStatus::Idle);
    const int connections = server.connections();
    quietSeconds(40);
    EXPECT_EQ(server.connections(), connections);
    EXPECT_EQ(loginReturns, 0);
    pressOk();
    EXPECT_EQ(loginReturns, 1);
    EXPECT_FALSE(box->isVisible());
}

TEST_F(WatchdogTest, AnUnansweredRequestEndsInMessageOneAfter30Seconds) {
    connect();
    top->showProcess();
    manager->sendMessage(new mp::protocol::MpMessage(100), true);
    quietFrame();
    ASSERT_TRUE(server.waitForMessages(1));
    goQuiet();
    quietSeconds(29.5);
    EXPECT_TRUE(waiting());
    quietSeconds(1);
    expectLostConnectionOnce();
    pressOk();
    EXPECT_EQ(loginReturns, 1);
}

TEST_F(WatchdogTest, EveryReceivedMessageMarksTheClientReady) {
    connect();
    top->showProcess();
    pushNewest({Packet(300)});
    quietFrames(2);
    goQuiet();
    quietSeconds(20);
    // The mark the message set waits for the server mark; together they restart both clocks.
    top->resetServer();
    quietSeconds(10.5);
    EXPECT_TRUE(waiting());
    quietSeconds(20);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(top->getErrorCode(), -1);
    EXPECT_EQ(drainIncoming(), std::vector<uint32_t>{300});
}
