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
#include "mplib/connection/MpClientManager.h"
#include "support/ConnectionFixture.h"
#include "support/FullListener.h"

using mp::protocol::MpClient;
using mp::protocol::MpMessage;
using testserver::Ending;
using testserver::Output;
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

TEST_F(ClientManagerTest, AConnectThatCannotBeMadeIsGivenUpAndSaysTheServerCannotBeReached) {
    const unsigned short closedPort = testing_net::closedPort();
    ASSERT_NE(closedPort, 0);
    testing_net::FullListener full;
    ASSERT_NE(full.port(), 0);
    struct Case {
        const char* name;
        std::string host;
        unsigned short port;
        double earliest;  // seconds after the request
        double latest;
    };
    const Case cases[] = {
        // The resolver's one lookup a second comes first.
        {"a host without an address", "nowhere.test", server.port(), 0, 2.0},
        {"nothing listens on the port", "lobby.test", closedPort, 0, 2.0},
        {"the handshake is never answered", "lobby.test", full.port(),
         MpClientManager::kConnectSeconds - 0.05, MpClientManager::kConnectSeconds + 0.5},
    };
    int connection = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notices.clear();
        connection = connectTo("lobby.test", true);
        const size_t before = messagesReceived();
        manager->connect(c.host, c.port, false);
        send(8);
        send(9, true);
        const double askedAt = rig.stage().getTime();
        ASSERT_TRUE(quietUntil([this] { return !notices.empty(); }, 12 * 40));
        const double waited = rig.stage().getTime() - askedAt;
        EXPECT_GE(waited, c.earliest);
        EXPECT_LE(waited, c.latest);
        // Its own text, not the lost connection's; and the wait is over.
        EXPECT_EQ(notices, std::vector<int>{MpClientManager::kUnreachableNotice});
        EXPECT_EQ(status(), MpClientStatus::Idle);
        EXPECT_FALSE(manager->getWaittingResponse());
        // The old connection was given up and nothing queued went anywhere.
        EXPECT_TRUE(server.waitForDisconnects(connection + 1));
        EXPECT_EQ(messagesReceived(), before);
        quietSeconds(31);
        EXPECT_EQ(notices.size(), 1u);
    }
    // The next request reaches a server that is there at once; the dropped queue stays dropped.
    const size_t before = messagesReceived();
    EXPECT_EQ(connectTo(), connection + 1);
    quietFrames(3);
    EXPECT_EQ(messagesReceived(), before);
}

TEST_F(ClientManagerTest, AServerThatGoesAwayIsToldWithinSecondsAndReachedAgainWhenItComesBack) {
    auto hall = std::make_unique<testserver::TestServer>();
    ASSERT_TRUE(hall->ok());
    const uint16_t port = hall->port();
    manager->connect("lobby.test", port, false);
    ASSERT_TRUE(quietUntil([this] { return status() == MpClientStatus::Connected; }, 120));
    ASSERT_TRUE(hall->waitForConnections(1));
    ASSERT_TRUE(hall->push(Output::message(Packet(300))));
    ASSERT_TRUE(quietUntil([this] { return resets == 1; }));
    quietSeconds(3);
    EXPECT_TRUE(notices.empty());
    // Nothing is awaited: the poll alone finds the connection closed, the reconnect is refused,
    // and the lost-connection road runs with notice 1.
    hall.reset();
    const double goneAt = rig.stage().getTime();
    ASSERT_TRUE(quietUntil([this] { return !notices.empty(); }, 5 * 40));
    EXPECT_LE(rig.stage().getTime() - goneAt, 5.0);
    EXPECT_EQ(notices, std::vector<int>{1});
    EXPECT_EQ(countLines(rig.logLines(), "start connect 2"), 1);
    EXPECT_EQ(status(), MpClientStatus::Idle);
    ASSERT_TRUE(noticeOk);
    noticeOk();
    EXPECT_EQ(loginReturns, 1);
    quietSeconds(5);
    EXPECT_EQ(notices.size(), 1u);

    // Back on the same port: the next connect is a new socket that reaches it at once.
    hall = std::make_unique<testserver::TestServer>(port);
    ASSERT_TRUE(hall->ok());
    manager->connect("lobby.test", port, true);
    send(7, true);
    ASSERT_TRUE(quietUntil([this] { return status() == MpClientStatus::Connected; }, 2 * 40));
    quietFrame();
    ASSERT_TRUE(hall->waitForMessages(1));
    EXPECT_EQ(hall->received().front().type, 7u);
    EXPECT_EQ(notices.size(), 1u);
}

TEST_F(ClientManagerTest, AKeepAliveLeftUnansweredForFiveSecondsEndsTheConnection) {
    const int connection = connectTo();
    // Answered, the keep-alive leaves the connection be; its answer reaches no screen.
    send(MpClientManager::kKeepAliveType);
    ASSERT_TRUE(quietUntil([this] { return resets == 1; }));
    EXPECT_TRUE(drainIncoming().empty());
    quietSeconds(MpClientManager::kKeepAliveAnswerSeconds + 1);
    EXPECT_TRUE(notices.empty());
    // The server hangs with the connection open: the next keep-alive finds it out.
    server.silence(true);
    send(MpClientManager::kKeepAliveType);
    quietFrame();
    ASSERT_TRUE(server.waitForMessages(2));
    const double sentAt = rig.stage().getTime();
    // A second keep-alive meanwhile does not put the wait off.
    quietSeconds(2);
    send(MpClientManager::kKeepAliveType);
    quietUntil(
        [&] { return rig.stage().getTime() >= sentAt + MpClientManager::kKeepAliveAnswerSeconds - 0.1; },
        300);
    EXPECT_TRUE(notices.empty());
    ASSERT_TRUE(quietUntil([this] { return !notices.empty(); }, 10));
    EXPECT_LE(rig.stage().getTime() - sentAt, MpClientManager::kKeepAliveAnswerSeconds + 0.1);
    EXPECT_EQ(notices, std::vector<int>{1});
    EXPECT_EQ(status(), MpClientStatus::Idle);
    // The client closed its side; no reconnect went to the silent server.
    EXPECT_TRUE(server.waitForDisconnects(connection + 1));
    quietSeconds(2);
    EXPECT_EQ(server.connections(), connection + 1);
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
        server.greet({});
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
        // The server ends this connection and every later one at once: the manager keeps
        // reconnecting after its pauses, and no poll waits on a live, silent connection.
        server.greet({Output::close()});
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
    server.greet({Output::close()});
    endNewest(Ending::Orderly);
    quietFrames(1198);
    EXPECT_TRUE(notices.empty());
    quietFrames(2);
    EXPECT_EQ(notices, std::vector<int>{1});
    EXPECT_EQ(status(), MpClientStatus::Idle);
}

TEST_F(ClientManagerTest, AFailedSendGoesFirstAgainAndAfter31TriesTheOneShotSenderTakesIt) {
    connectTo();
    // A message whose encoding does not fit the send buffer fails every send, on a sound
    // connection.
    auto* tooLong = new MpMessage(1);
    tooLong->addString(4, std::string(MpClient::kBufferSize, 'x'));
    manager->sendMessage(tooLong, false);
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
    // The sender (the third connection) cannot send it either and ends silently within its 15 s.
    // With its connection ended by the server and the manager's given up, no step waits on a
    // live socket.
    endNewest(Ending::Orderly);
    manager->disconnect(false);
    quietSeconds(15.5);
    EXPECT_TRUE(server.waitForDisconnects(2));
    EXPECT_EQ(messagesReceived(), 1u);
    EXPECT_TRUE(notices.empty());
}

TEST_F(ClientManagerTest, AClientErrorOrAnOrderlyCloseReconnectsToTheSameAddressAtOnce) {
    for (Ending ending : {Ending::Reset, Ending::Orderly}) {
        SCOPED_TRACE(ending == Ending::Reset ? "reset" : "orderly close");
        rig.clearLog();
        const int connection = connectTo("lobby.test", true);
        endNewest(ending);
        // The next poll sees the connection gone.
        quietFrame();
        EXPECT_EQ(countLines(rig.logLines(), "start connect 2"), 1);
        ASSERT_TRUE(server.waitForConnections(connection + 2));
        EXPECT_EQ(status(), MpClientStatus::Connected);
        const size_t before = messagesReceived();
        send(4);
        quietFrame();
        ASSERT_TRUE(server.waitForMessages(before + 1));
        EXPECT_EQ(typesOn(connection + 1), Types{4});
    }
    EXPECT_TRUE(notices.empty());
}

TEST_F(ClientManagerTest, ReconnectsToAServerThatFailsEveryConnectionPauseLongerEachTime) {
    // Every connection begins with a message too long for the receive buffer, which makes the
    // client give that connection up.
    server.greet({Output::message(Packet(303).text(1, std::string(MpClient::kReadLimit, 'o')))});
    manager->connect("lobby.test", server.port(), false);
    const double begin = rig.stage().getTime();
    // The times at which the manager saw a connection lost, and its status at every frame.
    std::vector<double> losses;
    std::vector<std::pair<double, MpClientStatus>> statuses;
    auto runUntil = [&](double seconds) {
        while (rig.stage().getTime() < begin + seconds && !HasFatalFailure()) {
            quietFrame();
            statuses.emplace_back(rig.stage().getTime(), status());
            const int seen = countLines(rig.logLines(), "start connect 2");
            while (static_cast<int>(losses.size()) < seen)
                losses.push_back(rig.stage().getTime());
        }
    };
    auto statusAt = [&](double time) {
        for (const auto& sample : statuses) {
            if (sample.first >= time)
                return sample.second;
        }
        return MpClientStatus::Idle;
    };
    runUntil(60);
    // A minute: the first connection, an immediate reconnect, then pauses of 1, 2, 4, 8 and 16 s.
    EXPECT_EQ(server.connections(), 7);
    runUntil(100);
    // The pause stops growing at 30 s.
    const std::vector<double> pauses = {0, 1, 2, 4, 8, 16, 30, 30};
    ASSERT_EQ(losses.size(), pauses.size() + 1);
    for (size_t i = 0; i < pauses.size(); ++i) {
        SCOPED_TRACE(i);
        // Each new connection is given up within a few polls.
        EXPECT_GE(losses[i + 1] - losses[i], pauses[i] - 0.01);
        EXPECT_LE(losses[i + 1] - losses[i], pauses[i] + 0.3);
        // Waiting out a pause, the manager reports that it is connecting.
        if (pauses[i] > 0) {
            EXPECT_EQ(statusAt(losses[i] + pauses[i] / 2), MpClientStatus::Connecting);
        }
    }
    EXPECT_EQ(server.connections(), 9);

    // A connection that delivers a message sets the pauses back: after its loss the manager
    // reconnects at once, and after the next failure it waits the shortest pause again.
    server.greet({Output::message(Packet(300))});
    ASSERT_TRUE(quietUntil([this] { return resets == 1; }, 32 * 40));
    EXPECT_EQ(drainIncoming(), Types{300});
    server.greet({Output::close()});
    endNewest(Ending::Orderly);
    const size_t before = losses.size();
    runUntil(rig.stage().getTime() - begin + 3);
    ASSERT_EQ(losses.size(), before + 3);
    EXPECT_LE(losses[before + 1] - losses[before], 0.3);
    EXPECT_GE(losses[before + 2] - losses[before + 1], 0.99);
    EXPECT_LE(losses[before + 2] - losses[before + 1], 1.3);
    EXPECT_TRUE(notices.empty());
}

TEST_F(ClientManagerTest, QueuedMessagesWaitOutAReconnectPauseAndThenGoOutInOrder) {
    connectTo();
    // The server ends this connection and the next one: the second loss starts a pause.
    server.greet({Output::close()});
    endNewest(Ending::Orderly);
    ASSERT_TRUE(quietUntil([&] { return countLines(rig.logLines(), "start connect 2") == 2; }, 40));
    EXPECT_EQ(status(), MpClientStatus::Connecting);
    send(5);
    send(6, true);
    server.greet({});
    quietSeconds(0.9);
    EXPECT_EQ(server.connections(), 2);
    EXPECT_EQ(messagesReceived(), 0u);
    // The pause ends: a sound connection, and the queue goes out on it one message a frame.
    ASSERT_TRUE(quietUntil([&] { return messagesReceived() == 2; }, 20));
    EXPECT_EQ(typesOn(2), (Types{5, 6}));
    EXPECT_EQ(status(), MpClientStatus::Connected);
    EXPECT_TRUE(manager->getWaittingResponse());
    EXPECT_TRUE(notices.empty());
}

TEST_F(ClientManagerTest, TwoThousandBytesOfGarbageDelayTheMessageBehindThemByNoFrame) {
    connectTo();
    std::string garbage;
    for (int i = 0; i < 2000; ++i)
        garbage += static_cast<char>(i % 7 == 0 ? 0xFF : 0x05);
    rig.clearLog();
    ASSERT_TRUE(server.push(Output::garbageThen(garbage, Packet(302).u8(1, 4))));
    quietFrame();
    EXPECT_EQ(drainIncoming(), Types{302});
    EXPECT_EQ(countLines(rig.logLines(), "RC_FAIL"), 1);
    EXPECT_EQ(status(), MpClientStatus::Connected);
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
    EXPECT_EQ(MpManager::getInstance()->takeMessenger(), nullptr);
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
