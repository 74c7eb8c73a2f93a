// The connection manager against a real loopback server under the test rig's manual clock, with
// its connection worker and the configuration's resolver running: connect requests, the
// outgoing queue (one message a frame, oldest first), retries and the hand-over to the one-shot
// sender, the reply time-out, the log-out flush, reconnects and the incoming queue.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Stage.h"
#include "mplib/MpClientManager.h"
#include "support/ConnectionFixture.h"

using mp::protocol::MpMessage;
using testserver::Ending;
using testserver::Packet;
using Types = std::vector<uint32_t>;

namespace {

int countLines(const std::vector<std::string>& lines, const std::string& text) {
    int count = 0;
    for (const auto& line : lines)
        count += line == text;
    return count;
}

class ClientManagerTest : public testing_net::ConnectionFixture {
public:
    // The resolver and the connection worker.
    ClientManagerTest() : ConnectionFixture(2) {}

    void SetUp() override {
        ConnectionFixture::SetUp();
        configuration::Config::setDeploymentValue("main_server_1", "127.0.0.1");
        configuration::Config::setDeploymentValue("main_server_2", "10.20.30.40");
        MpClientManager::setNotificationInClient(
            [this](int code, std::function<void()> ok, std::function<void()>) {
                notices.push_back(code);
                noticeOk = std::move(ok);
            });
        MpClientManager::setResetClient([this] { ++resets; });
        MpClientManager::setBackToLogin([this] { ++loginReturns; });
        manager = MpClientManager::getInstance();
        // Both workers rest before the test asks anything of them.
        ASSERT_TRUE(engine::Pacer::awaitWaiting(2));
    }
    void TearDown() override {
        MpClientManager::detroyInstance();
        MpClientManager::stopWorker();
        MpClientManager::setNotificationInClient(nullptr);
        MpClientManager::setResetClient(nullptr);
        MpClientManager::setBackToLogin(nullptr);
        ConnectionFixture::TearDown();
    }

    MpClientStatus status() { return manager->getClientStatus(); }
    // Asks for host:port, steps until the manager is connected and waits for the server to see
    // the new connection; the number of the connection.
    int connectTo(const std::string& host = "lobby.test", bool force = false) {
        const int before = server.connections();
        manager->connect(host, server.port(), force);
        EXPECT_TRUE(quietUntil([this] { return status() == MpClientStatus::Connected; }, 120));
        EXPECT_TRUE(server.waitForConnections(before + 1));
        return server.connections() - 1;
    }
    void send(uint32_t type, bool awaitReply = false) {
        manager->sendMessage(new MpMessage(type), awaitReply);
    }

    MpClientManager* manager = nullptr;
    std::vector<int> notices;
    std::function<void()> noticeOk;
    int resets = 0;
    int loginReturns = 0;
};

}  // namespace

TEST_F(ClientManagerTest, ConnectRequestsStartOverOnlyForAnotherServer) {
    const std::string port = std::to_string(server.port());
    const std::string otherPort = std::to_string(server.port(testserver::Listener::Game));
    const std::string wrappedPort = std::to_string(server.port() + 65536);
    struct Case {
        const char* name;
        std::string host;
        std::string port;
        bool force;
        bool disconnectFirst;
        bool startsOver;
    };
    const Case cases[] = {
        {"empty host", "", port, false, false, false},
        {"port 0", "lobby.test", "0", false, false, false},
        {"port without digits", "lobby.test", "x", false, false, false},
        {"same host and port", "lobby.test", port, false, false, false},
        {"port text past 16 bits", "lobby.test", wrappedPort, false, false, false},
        {"the resolved address itself", "127.0.0.1", port, false, false, false},
        {"second address of the main pair", "10.20.30.40", port, false, false, false},
        {"forced", "lobby.test", port, true, false, true},
        {"another port", "lobby.test", otherPort, false, false, true},
        {"another host name", "other.test", port, false, false, true},
        {"after a disconnect", "lobby.test", port, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // After the first round the resolver has the name stored and answers inside connect().
        const int connection = connectTo("lobby.test", true);
        if (c.disconnectFirst)
            manager->disconnect(false);
        send(7);
        const size_t before = messagesReceived();
        manager->connect(c.host, c.port, c.force);
        if (!c.startsOver) {
            EXPECT_EQ(status(), MpClientStatus::Connected);
            quietFrame();
            ASSERT_TRUE(server.waitForMessages(before + 1));
            EXPECT_EQ(typesOn(connection), Types{7});
            continue;
        }
        // A fresh connection: the queue is dropped, so the message never goes out.
        quietFrames(3);
        EXPECT_EQ(messagesReceived(), before);
    }
    EXPECT_TRUE(notices.empty());
}

TEST_F(ClientManagerTest, NothingIsSentWhileIdleThenOneMessageAFrameOldestFirst) {
    manager->connect("lobby.test", server.port(), false);
    send(1);
    send(2);
    send(3);
    // Idle while the name is resolved: no connection, nothing sent.
    int idleFrames = 0;
    ASSERT_TRUE(quietUntil(
        [&] {
            if (status() != MpClientStatus::Idle)
                return true;
            EXPECT_EQ(server.connections(), 0);
            return ++idleFrames == 0;
        },
        120));
    EXPECT_GT(idleFrames, 1);
    EXPECT_EQ(status(), MpClientStatus::Connected);
    EXPECT_EQ(countLines(rig.logLines(), "start connect 1"), 1);
    // The answer's frame already runs the first step, which sends the oldest message.
    for (size_t sent = 1; sent <= 3; ++sent) {
        SCOPED_TRACE(sent);
        if (sent > 1)
            quietFrame();
        ASSERT_TRUE(server.waitForMessages(sent));
        EXPECT_EQ(messagesReceived(), sent);
    }
    EXPECT_EQ(typesOn(0), (Types{1, 2, 3}));
}

TEST_F(ClientManagerTest, WhileConnectingNothingIsSentUntilTheWorkerCompletesTheConnect) {
    connectTo();
    // As after a connect whose readiness check came too early.
    manager->setClientStatus(MpClientStatus::Connecting);
    manager->setReady(false);
    send(5);
    int framesConnecting = 0;
    while (status() == MpClientStatus::Connecting && framesConnecting < 120) {
        EXPECT_EQ(messagesReceived(), 0u);
        quietFrame();
        ++framesConnecting;
    }
    // The worker looks once a second.
    EXPECT_EQ(status(), MpClientStatus::Connected);
    EXPECT_TRUE(manager->getReady());
    EXPECT_LE(framesConnecting, 41);
    quietFrame();
    ASSERT_TRUE(server.waitForMessages(1));
    EXPECT_EQ(typesOn(0), Types{5});
}

TEST_F(ClientManagerTest, AHostWithoutAddressConnectsNowhereAndTheTimeOutEndsTheWait) {
    connectTo();
    manager->connect("nowhere.test", server.port(), false);
    send(8);
    send(9, true);
    ASSERT_TRUE(quietUntil([this] { return status() != MpClientStatus::Idle; }, 120));
    EXPECT_EQ(status(), MpClientStatus::Connecting);
    quietSeconds(5);
    EXPECT_EQ(status(), MpClientStatus::Connecting);
    // No connection was made anywhere, and the old one was given up.
    EXPECT_EQ(server.connections(), 1);
    EXPECT_TRUE(server.waitForDisconnects(1));
    EXPECT_EQ(messagesReceived(), 0u);
    quietSeconds(26);
    EXPECT_EQ(notices, std::vector<int>{1});
    EXPECT_EQ(status(), MpClientStatus::Idle);
    // The queue went with the time-out: a new connection sends nothing of it.
    connectTo();
    quietFrames(3);
    EXPECT_EQ(messagesReceived(), 0u);
}

TEST_F(ClientManagerTest, ReplyTimeOut) {
    struct Case {
        const char* name;
        // Runs once the first message (type 1, awaiting a reply) has reached the server.
        std::function<void(ClientManagerTest&)> then;
        // Seconds after the first send at which notice 1 appears; 0: never.
        double firesAfter;
    };
    const Case cases[] = {
        {"silent server", [](ClientManagerTest&) {}, 30},
        {"a send without awaited reply cancels it", [](ClientManagerTest& t) { t.send(2); }, 0},
        {"a later send awaiting a reply restarts it",
         [](ClientManagerTest& t) {
             t.quietSeconds(5);
             t.send(2, true);
         },
         35},
        {"any received message cancels it", [](ClientManagerTest& t) { t.pushNewest({Packet(300)}); }, 0},
        {"a deliberate disconnect cancels it", [](ClientManagerTest& t) { t.manager->disconnect(false); }, 0},
        {"the log-out flush cancels it", [](ClientManagerTest& t) { t.manager->close(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notices.clear();
        loginReturns = 0;
        connectTo("lobby.test", true);
        const size_t before = messagesReceived();
        send(1, true);
        quietFrame();
        ASSERT_TRUE(server.waitForMessages(before + 1));
        const double sentAt = rig.stage().getTime();
        auto until = [&](double seconds) {
            quietUntil([&] { return rig.stage().getTime() >= sentAt + seconds; }, 2200);
        };
        c.then(*this);
        quietFrame();
        // Once the server has closed its side, it stays silent and every poll returns at once.
        endNewest(Ending::Orderly);
        until(c.firesAfter > 0 ? c.firesAfter - 0.5 : 55);
        EXPECT_TRUE(notices.empty());
        if (c.firesAfter == 0)
            continue;
        until(c.firesAfter + 0.5);
        ASSERT_EQ(notices, std::vector<int>{1});
        EXPECT_EQ(status(), MpClientStatus::Idle);
        EXPECT_FALSE(manager->getReady());
        EXPECT_FALSE(manager->getWaittingResponse());
        ASSERT_TRUE(noticeOk);
        noticeOk();
        EXPECT_EQ(loginReturns, 1);
    }
    EXPECT_EQ(drainIncoming(), Types{300});
}

TEST_F(ClientManagerTest, TheTimeOutFiresThirtySecondsAfterTheSend) {
    connectTo();
    send(1, true);
    quietFrame();
    ASSERT_TRUE(server.waitForMessages(1));
    endNewest(Ending::Orderly);
    quietFrames(1198);
    EXPECT_TRUE(notices.empty());
    quietFrames(2);
    EXPECT_EQ(notices, std::vector<int>{1});
    EXPECT_EQ(status(), MpClientStatus::Idle);
}

TEST_F(ClientManagerTest, AFailedSendGoesFirstAgainAndAfter31TriesTheOneShotSenderTakesIt) {
    connectTo();
    // The server aborts; sends on the dead connection fail from now on.
    endNewest(Ending::Reset);
    send(1);
    send(2);
    for (int attempt = 1; attempt <= 30; ++attempt) {
        SCOPED_TRACE(attempt);
        quietFrame();
        ASSERT_EQ(countLines(rig.logLines(), "send by mptcp"), 0);
    }
    EXPECT_EQ(server.connections(), 1);
    // The 31st failure: the manager reconnects and hands the message to a sender of its own.
    quietFrame();
    EXPECT_EQ(countLines(rig.logLines(), "send by mptcp"), 1);
    ASSERT_TRUE(server.waitForConnections(3));
    EXPECT_EQ(status(), MpClientStatus::Connected);
    // Nothing went out behind the failing message; the next one follows on the new connection.
    EXPECT_EQ(messagesReceived(), 0u);
    quietFrame();
    ASSERT_TRUE(server.waitForMessages(1));
    EXPECT_EQ(typesOn(1), Types{2});
    // The sender (the third connection) steps every 0.2 s and ends once it has sent.
    ASSERT_TRUE(quietUntil([&] { return !typesOn(2).empty(); }, 120));
    EXPECT_EQ(typesOn(2), Types{1});
    EXPECT_TRUE(notices.empty());
}

TEST_F(ClientManagerTest, AClientErrorReconnectsToTheSameAddress) {
    connectTo();
    endNewest(Ending::Reset);
    quietFrame();
    EXPECT_EQ(countLines(rig.logLines(), "start connect 2"), 1);
    ASSERT_TRUE(server.waitForConnections(2));
    EXPECT_EQ(status(), MpClientStatus::Connected);
    send(4);
    quietFrame();
    ASSERT_TRUE(server.waitForMessages(1));
    EXPECT_EQ(typesOn(1), Types{4});
}

TEST_F(ClientManagerTest, CloseSendsTheQueueNewestFirstAndDisconnectsWithoutNotice) {
    connectTo();
    send(1);
    send(2);
    send(3);
    manager->close();
    ASSERT_TRUE(server.waitForMessages(3));
    EXPECT_EQ(typesOn(0), (Types{3, 2, 1}));
    EXPECT_EQ(status(), MpClientStatus::Idle);
    quietFrames(3);
    EXPECT_TRUE(notices.empty());
    // The target was dropped: asking for the same server starts over.
    EXPECT_EQ(connectTo(), 1);
}

TEST_F(ClientManagerTest, DisconnectShowsNoticeOneOnlyWhenAsked) {
    for (bool show : {false, true}) {
        SCOPED_TRACE(show);
        notices.clear();
        connectTo("lobby.test", true);
        send(1);
        manager->disconnect(show);
        EXPECT_EQ(status(), MpClientStatus::Idle);
        EXPECT_EQ(notices, show ? std::vector<int>{1} : std::vector<int>{});
        quietFrames(2);
        EXPECT_EQ(messagesReceived(), 0u);
    }
}

TEST_F(ClientManagerTest, ReceivedMessagesReachTheIncomingQueueOneAFrameInOrder) {
    connectTo();
    send(1, true);
    pushNewest({Packet(301), Packet(302), Packet(303)});
    quietFrame();
    EXPECT_EQ(drainIncoming(), Types{301});
    EXPECT_FALSE(manager->getWaittingResponse());
    quietFrames(2);
    EXPECT_EQ(drainIncoming(), (Types{302, 303}));
    EXPECT_EQ(resets, 3);
    // clear() empties the queue.
    pushNewest({Packet(304)});
    quietFrame();
    MpManager::getInstance()->clear();
    EXPECT_EQ(MpManager::getInstance()->getMessenger(), nullptr);
}

TEST_F(ClientManagerTest, AFreshManagerAfterDestroyConnectsAgain) {
    connectTo();
    MpClientManager::detroyInstance();
    manager = MpClientManager::getInstance();
    EXPECT_EQ(status(), MpClientStatus::Idle);
    EXPECT_EQ(connectTo(), 1);
    send(6);
    quietFrame();
    ASSERT_TRUE(server.waitForMessages(1));
    EXPECT_EQ(typesOn(1), Types{6});
}
