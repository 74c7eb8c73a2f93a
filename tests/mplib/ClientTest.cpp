// The TCP client and the polled protocol client against a real listener on 127.0.0.1.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "mplib/MpClient.h"
#include "mplib/MpEnvelope.h"
#include "mplib/TcpClient.h"
#include "support/Bytes.h"
#include "support/PlainListener.h"

using mp::network::TcpClient;
using mp::protocol::MpClient;
using mp::protocol::MpMessage;
using testing_bytes::encode;
using testing_net::PlainListener;

namespace {

// A message of type `type` whose one text parameter makes its encoding exactly `total` bytes.
std::string messageOfSize(unsigned type, size_t total) {
    // The value starts 30 bytes short of the goal and grows by one until the encoding has the
    // wanted size, because the tags and length fields around it change size with the value. For
    // type 300 and a total of 20240 the overhead is 23 bytes, so the search starts at 20210 and
    // ends with a value of 20217.
    for (size_t value = total > 30 ? total - 30 : 0; value <= total; ++value) {
        MpMessage message(type);
        message.addString(1, std::string(value, 'v'));
        std::string bytes = encode(message);
        if (bytes.size() == total)
            return bytes;
    }
    // Some totals cannot be reached: going from 127 to 128 value bytes also lengthens the length
    // field, so the encoding jumps over a size. The failure is recorded here and the caller goes
    // on with an empty string.
    ADD_FAILURE() << "no message encodes in " << total << " bytes";
    return std::string();
}

// Tag 7 carries three times the type, so a reader can tell that a body belongs to its header: type
// 256 travels with the value 768.
std::string smallMessage(unsigned type) {
    MpMessage message(type);
    message.addUInt32(7, type * 3);
    return encode(message);
}

// Bytes written by the peer may take several polls to show up, so a null poll is retried. The
// limit counts polls, not time, and null after the last one means that nothing came. The raw
// pointer from getMessage is owned here at once.
std::unique_ptr<MpMessage> pollFor(MpClient& client, int maxPolls = 50) {
    for (int i = 0; i < maxPolls; ++i) {
        std::unique_ptr<MpMessage> message(client.getMessage());
        if (message)
            return message;
    }
    return nullptr;
}

// A client connected to the listener, whose peer is accepted.
struct Connected {
    // Members are destroyed in reverse order, so the client goes away before the listener it is
    // connected to.
    PlainListener listener;
    MpClient client;

    explicit Connected(int receiveBuffer = 0) : listener(receiveBuffer) {
        EXPECT_NE(listener.port(), 0);
        // A result of 0 says only that the connect was started. The loop below asks isReady until
        // the connection stands, and only then is the peer accepted, so a test body begins with
        // both ends open.
        EXPECT_EQ(client.connect("127.0.0.1", listener.port()), 0);
        bool ready = false;
        for (int i = 0; i < 20 && !ready; ++i)
            ready = client.isReady();
        EXPECT_TRUE(ready);
        EXPECT_TRUE(listener.accept());
    }
};

TEST(MpClient, ConstructorPrintsItsLineAndStartsInErrorState) {
    // The capture has to run before the client is built, since the line is printed by the
    // constructor itself.
    engine::Log::startCapture();
    MpClient client;
    EXPECT_EQ(engine::Log::stopCapture(), "[mp::protocol::MpClient::MpClient()] :0\r\n");
    EXPECT_EQ(client.getState(), 1);
    // Polling a client that was never connected yields nothing and leaves the error state, 1, as
    // it was.
    EXPECT_FALSE(client.getMessage());
    EXPECT_EQ(client.getState(), 1);
    MpMessage message(1);
    EXPECT_FALSE(client.sendMessage(&message));
    MpClient* made = MpClient::create();
    // The pointer is cleared through the call: made is null afterwards although the test never
    // assigns it.
    MpClient::destroy(made);
    EXPECT_EQ(made, nullptr);
}

TEST(TcpClient, CallsOnAClientThatIsNotConnectedAreRefused) {
    TcpClient tcp;
    char buffer[4];
    EXPECT_EQ(tcp.send("ab", 2), -1);
    // The -1 here marks a call refused for want of a connection; a failure reported by the system
    // gives an errno value instead, as in the closed peer test below.
    EXPECT_EQ(tcp.getLastError(), -1);
    EXPECT_EQ(tcp.recv(buffer, sizeof(buffer)), -1);
    EXPECT_EQ(tcp.getLastError(), -1);
    EXPECT_EQ(tcp.waitForEvent(0), -1);
    EXPECT_FALSE(tcp.isConnected());
}

TEST(MpClient, ConnectToANonAddressOrAClosedPortNeverBecomesReady) {
    PlainListener closed;
    // The port number is read while the listener still holds it. Once closed, it is a port on
    // which this test no longer listens, which gives the refused connect among the cases.
    unsigned short closedPort = closed.port();
    closed.closeListener();
    struct Case {
        const char* host;
        unsigned short port;
    };
    const Case cases[] = {
        {"not-an-address", 8886}, {"localhost", 8886}, {"1.2.3.4.5", 8886}, {"127.0.0.1", closedPort}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        MpClient client;
        // Even text that is no address gets 0 from connect, so a caller learns of the failure only
        // from isReady and connectFailed. Host names count as such text too: "localhost" is not
        // resolved.
        EXPECT_EQ(client.connect(c.host, c.port), 0);
        // The second wait must not mistake a refused connect, whose error the first wait read, for success.
        EXPECT_FALSE(client.isReady());
        EXPECT_FALSE(client.isReady());
        // The failure stays told, so that the caller can give the connect up at once.
        EXPECT_TRUE(client.connectFailed());
        MpMessage message(1);
        EXPECT_FALSE(client.sendMessage(&message));
        // Closing forgets the failure, so connectFailed speaks of the latest connect attempt and
        // not of one already given up.
        client.close();
        EXPECT_FALSE(client.connectFailed());
    }
}

// Reads the options of the client's own socket.
struct ProbedClient : TcpClient {
    // A failing getsockopt gives -1, which none of the expected option values equals, so an option
    // that cannot be read fails the test.
    int option(int level, int name) const {
        int value = -1;
        socklen_t size = sizeof(value);
        return ::getsockopt(m_descriptor, level, name, &value, &size) == 0 ? value : -1;
    }
};

TEST(TcpClient, EverySocketProbesAnIdlePeerAndGivesUpWithinFiveSeconds) {
    PlainListener listener;
    ProbedClient tcp;
    ASSERT_NE(tcp.connect("127.0.0.1", listener.port()), -1);
    EXPECT_FALSE(tcp.hasFailed());
    EXPECT_EQ(tcp.option(SOL_SOCKET, SO_KEEPALIVE), 1);
    const int idle = tcp.option(IPPROTO_TCP, TCP_KEEPIDLE);
    const int interval = tcp.option(IPPROTO_TCP, TCP_KEEPINTVL);
    const int probes = tcp.option(IPPROTO_TCP, TCP_KEEPCNT);
    EXPECT_EQ(idle, TcpClient::kKeepAliveIdleSeconds);
    EXPECT_EQ(interval, TcpClient::kKeepAliveIntervalSeconds);
    EXPECT_EQ(probes, TcpClient::kKeepAliveProbes);
    // A silent peer is given up after the idle time plus one interval for each unanswered probe.
    // An idle time of 2 seconds with three probes 1 second apart would just meet the bound;
    // raising any of the three constants has to keep this sum at 5 or less.
    EXPECT_LE(idle + interval * probes, 5);
    // Keepalive probes cover only a connection with nothing in flight. Sent data that stays
    // unacknowledged is bounded by this separate timeout, in milliseconds, so both limits are
    // needed.
    EXPECT_EQ(tcp.option(IPPROTO_TCP, TCP_USER_TIMEOUT), static_cast<int>(TcpClient::kUnacknowledgedMs));
    EXPECT_LE(TcpClient::kUnacknowledgedMs, 5000u);
}

TEST(MpClient, PollCompletesAConnectInProgress) {
    PlainListener listener;
    MpClient client;
    ASSERT_EQ(client.connect("127.0.0.1", listener.port()), 0);
    MpMessage message(12);
    message.addString(4, "abc");
    bool sent = false;
    // isReady is left out on purpose of the test: the polls alone must carry the connect through.
    // Until then sendMessage returns false and the state stays 0, so a pending connect is not
    // taken for an error.
    for (int i = 0; i < 50 && !sent; ++i) {
        EXPECT_FALSE(client.getMessage());
        EXPECT_EQ(client.getState(), 0);
        sent = client.sendMessage(&message);
    }
    EXPECT_TRUE(sent);
    ASSERT_TRUE(listener.accept());
    std::string received;
    // Polling goes on after the send because a poll also sends bytes that are still waiting in the
    // client.
    for (int i = 0; i < 50 && received.size() < encode(message).size(); ++i) {
        client.getMessage();
        received += listener.readAvailable();
    }
    EXPECT_EQ(received, encode(message));
}

TEST(MpClient, DeliversOneMessagePerPollInOrder) {
    Connected c;
    // All three messages go out in one write and may arrive together, so the order and the
    // one-per-poll rule rest on the client's buffer and not on the timing of the peer.
    ASSERT_TRUE(c.listener.write(smallMessage(256) + smallMessage(257) + smallMessage(258)));
    for (unsigned type : {256u, 257u, 258u}) {
        SCOPED_TRACE(type);
        auto message = pollFor(c.client);
        ASSERT_TRUE(message);
        EXPECT_EQ(message->getType(), type);
        EXPECT_EQ(message->getInt(7), type * 3);
    }
    // An empty buffer on an open connection is no error: the poll gives null and the state remains
    // 0, unlike after a close.
    EXPECT_FALSE(c.client.getMessage());
    EXPECT_EQ(c.client.getState(), 0);
}

TEST(MpClient, APeerCloseOrResetPutsTheClientInErrorAndItStaysThere) {
    for (bool reset : {false, true}) {
        SCOPED_TRACE(reset);
        Connected c;
        c.listener.closePeer(reset);
        int state = 0;
        // How many polls pass before the close is noticed is not fixed, so the loop runs until the
        // state changes. No poll on the way may hand out a message.
        for (int i = 0; i < 20 && state == 0; ++i) {
            EXPECT_FALSE(c.client.getMessage());
            state = c.client.getState();
        }
        EXPECT_EQ(state, 1);
        EXPECT_FALSE(c.client.getMessage());
        EXPECT_EQ(c.client.getState(), 1);
    }
}

TEST(MpClient, ReconnectKeepsCompleteMessagesAndDropsTheIncompleteTail) {
    Connected c;
    std::string third = smallMessage(3);
    // Each of these messages takes 18 bytes, so the third is cut with 13 bytes missing. Those can
    // never come over the new connection.
    ASSERT_TRUE(c.listener.write(smallMessage(1) + smallMessage(2) + third.substr(0, 5)));
    auto first = pollFor(c.client);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getType(), 1u);

    PlainListener second;
    EXPECT_EQ(c.client.connect("127.0.0.1", second.port()), 0);
    ASSERT_TRUE(second.accept());
    ASSERT_TRUE(second.write(smallMessage(4)));
    engine::Log::startCapture();
    auto held = pollFor(c.client);
    auto fresh = pollFor(c.client);
    // Had the five stray bytes been kept, message 4 would have been appended to them and the
    // splitter would have met invalid bytes and logged them. The empty log shows that the tail was
    // dropped at the reconnect.
    EXPECT_EQ(engine::Log::stopCapture(), "");
    ASSERT_TRUE(held);
    EXPECT_EQ(held->getType(), 2u);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->getType(), 4u);
    EXPECT_EQ(fresh->getInt(7), 12);
}

TEST(MpClient, MessageAtTheReadLimitArrivesOneBeyondItClosesTheConnection) {
    struct Case {
        size_t size;
        bool delivered;
    };
    const Case cases[] = {{MpClient::kReadLimit, true}, {MpClient::kReadLimit + 1, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.size);
        Connected c;
        std::string big = messageOfSize(300, k.size);
        // The small message behind the big one shows that the bytes after a message of the largest
        // size are still split correctly.
        ASSERT_TRUE(c.listener.write(big + smallMessage(301)));
        engine::Log::startCapture();
        std::unique_ptr<MpMessage> message;
        // The loop ends on a message, on the error state or after 100 polls, so one loop serves
        // both cases.
        for (int i = 0; i < 100 && !message && c.client.getState() == 0; ++i) {
            message.reset(c.client.getMessage());
        }
        std::string log = engine::Log::stopCapture();
        if (k.delivered) {
            ASSERT_TRUE(message);
            EXPECT_EQ(message->getType(), 300u);
            EXPECT_EQ(log, "");
            auto next = pollFor(c.client);
            ASSERT_TRUE(next);
            EXPECT_EQ(next->getType(), 301u);
        } else {
            // One byte over the limit leaves a full buffer with a message that can never be
            // completed. Waiting would stall forever, so the connection is closed and the reason
            // logged.
            EXPECT_FALSE(message);
            EXPECT_EQ(c.client.getState(), 1);
            EXPECT_EQ(
                log,
                "[mp::protocol::MpClient::getMessage()] incomplete message fills the 20240-byte receive "
                "buffer, connection closed\n");
            EXPECT_FALSE(c.client.getMessage());
            EXPECT_EQ(c.client.getState(), 1);
        }
    }
}

TEST(TcpClient, SendToAClosedPeerReportsAnErrorInsteadOfRaisingASignal) {
    PlainListener listener;
    TcpClient tcp;
    tcp.connect("127.0.0.1", listener.port());
    for (int i = 0; i < 20 && !tcp.isConnected(); ++i)
        tcp.waitForEvent(100);
    ASSERT_TRUE(tcp.isConnected());
    ASSERT_TRUE(listener.accept());
    listener.closePeer();
    int result = 0;
    // A first send after the peer's close can still succeed, because the kernel takes the byte
    // before the peer's reset arrives. Sending repeats, with a short wait in between, until the
    // error shows; an unhandled SIGPIPE would end the test process instead.
    for (int i = 0; i < 100 && result >= 0; ++i) {
        result = tcp.send("x", 1);
        tcp.waitForEvent(10);
    }
    EXPECT_EQ(result, -1);
    // Which of the two errors is reported depends on whether the reset is noticed by this send or
    // was recorded before it.
    EXPECT_TRUE(tcp.getLastError() == EPIPE || tcp.getLastError() == ECONNRESET) << tcp.getLastError();
}

TEST(MpClient, PartlyTakenSendsKeepTheirTailAndFlushItOnPolls) {
    Connected c(4096);
    const int count = 300;
    std::vector<std::string> sent;
    for (int i = 0; i < count; ++i) {
        MpMessage message(static_cast<unsigned>(400 + i));
        // The fill character changes with each message and the types run from 400 to 699, so a
        // lost, doubled or swapped piece shows in the comparison. The character repeats after 256
        // messages, but the type still differs.
        message.addString(1, std::string(20000, static_cast<char>('a' + i)));
        // True means that the client has taken charge of the message, not that the kernel has
        // accepted all of its bytes.
        EXPECT_TRUE(c.client.sendMessage(&message));
        sent.push_back(encode(message));
    }
    std::string expected;
    for (const auto& s : sent)
        expected += s;
    std::string received = c.listener.readAvailable();
    // Six megabytes are more than the loopback sockets take in while the peer does not read, so
    // some send is taken only in part; what the kernel refused waits in the client until its polls
    // send it.
    EXPECT_LT(received.size(), expected.size());
    // Reading and polling must alternate: each read makes room in the sockets, and the next poll
    // uses it to send more of the waiting tail.
    for (int i = 0; i < 1000 && received.size() < expected.size(); ++i) {
        EXPECT_FALSE(c.client.getMessage());
        received += c.listener.readAvailable();
    }
    ASSERT_EQ(received.size(), expected.size());
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both strings of six megabytes.
    EXPECT_TRUE(received == expected);
}

}  // namespace
