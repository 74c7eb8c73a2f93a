// The hub's own requests against the loopback test server, with the connection worker and the
// resolver running: the bet-room join goes to the stored game server, the lobby requests to the
// configured lobby server, and the exchange confirmation's PIN goes out in request 239 without
// reaching the log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Pacer.h"
#include "engine/Stage.h"
#include "kit/WXmlReader.h"
#include "mplib/connection/MpClientManager.h"
#include "mplib/support/Bytes.h"
#include "mplib/support/ConnectionFixture.h"
#include "overlay/BoxDialog.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "state/UserInfo.h"

using testserver::Listener;
using testserver::Received;

namespace {

std::vector<int32_t> tagsOf(const Received& message) {
    std::vector<int32_t> tags;
    for (const auto& param : message.params)
        tags.push_back(param.tag);
    return tags;
}

using testing_bytes::be32;

class HubRequestsTest : public testing_net::ConnectionFixture {
public:
    HubRequestsTest() : ConnectionFixture(2) {}

    void SetUp() override {
        ConnectionFixture::SetUp();
        WXmlReader::getInstance()->preload("strings.xml");
        hub = BaseScene::getInstance();
        rig.stage().replaceScene(hub);
        MpClientManager::getInstance();
        ASSERT_TRUE(engine::Pacer::awaitWaiting(2));
        rig.frame();
        UserInfo::getInstance()->setTokenId("token-1");
    }
    // Steps until the server has seen a message of the type; that message.
    Received awaitType(uint32_t type) {
        Received found;
        EXPECT_TRUE(quietUntil(
            [&] {
                for (const Received& message : server.received()) {
                    if (message.type == type) {
                        found = message;
                        return true;
                    }
                }
                return false;
            },
            400));
        return found;
    }

    BaseScene* hub = nullptr;
};

}  // namespace

TEST_F(HubRequestsTest, TheBetRoomJoinGoesToTheStoredGameServer) {
    UserInfo::getInstance()->setGameIp("other.test");
    UserInfo::getInstance()->setGamePort(std::to_string(server.port(Listener::Game)));
    hub->progressJoinRoom(204);
    EXPECT_TRUE(TopLayer::getInstance()->getBoxDialog()->isEnableProcess());
    const Received join = awaitType(186);
    EXPECT_EQ(join.listener, Listener::Game);
    EXPECT_EQ(tagsOf(join), (std::vector<int32_t>{12, 0}));
    EXPECT_EQ(join.value(12), be32(204));
    EXPECT_EQ(join.value(0), "token-1");
}

TEST_F(HubRequestsTest, LobbyRequestsGoToTheConfiguredLobbyServer) {
    auto* request = new mp::protocol::MpMessage(10);
    request->addString(0, "token-1");
    hub->sendRequest(request, false);
    const Received sent = awaitType(10);
    EXPECT_EQ(sent.listener, Listener::Lobby);
    EXPECT_EQ(sent.value(0), "token-1");
}

TEST_F(HubRequestsTest, TheExchangeConfirmationSendsItsPinIn239AndLogsNone) {
    MpClientManager::getInstance()->connect("lobby.test", server.port(), false);
    StructListXMoney offer;
    offer.kind = 3;
    offer.firstAmount = 1000;
    offer.secondAmount = 50000;
    TopLayer* top = TopLayer::getInstance();
    top->insertPINConfirm(0, offer);
    rig.frame();
    rig.typeText(top->getBoxDialog()->getEditField(), "975310");
    ASSERT_TRUE(rig.tap(top->getBoxDialog()->getButton(1)));
    // The request waits for no reply; the waiting indicator shows until the answer push.
    EXPECT_TRUE(top->getBoxDialog()->isEnableProcess());
    const Received confirm = awaitType(239);
    EXPECT_EQ(tagsOf(confirm), (std::vector<int32_t>{0, 54, 5, 34}));
    EXPECT_EQ(confirm.value(0), "token-1");
    EXPECT_EQ(confirm.value(54), std::string(1, '\0'));
    EXPECT_EQ(confirm.value(5), "975310");
    EXPECT_EQ(confirm.value(34), std::string(1, '\3'));
    EXPECT_EQ(rig.logText().find("975310"), std::string::npos);
}
