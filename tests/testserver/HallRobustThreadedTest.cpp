// The game hall against hostile clients over loopback, with raw sockets: bursts and garbage
// worked through while others are served, a reader too slow for the chat, an over-long chat line,
// requests sent while a password is hashed, and the descriptor limit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/RawClient.h"
#include "support/ServedHall.h"
#include "support/WirePeer.h"
#include "tools/testserver/Hall.h"
#include "tools/testserver/TestServer.h"

using testing_hall::ServedHall;
using testing_hall::WirePeer;
using testserver::Accounts;
using testserver::Hall;
using testserver::Packet;
using testserver::TestServer;
using testserver::writeBer;

namespace {

const char kKey[] = "robust-hall-key";
const uint32_t kBaCayTable = 1202001;  // six seats; its join reply is type 46

// Whether the server reported a problem that says this.
bool anyProblem(const TestServer& server, const std::string& part) {
    const std::vector<std::string> problems = server.problems();
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& p) { return p.find(part) != std::string::npos; });
}

Packet registration(const std::string& name, const std::string& password) {
    return WirePeer::registration(name, password, kKey);
}

Packet chat(const std::string& token, const std::string& line) {
    return Packet(80).text(0, token).text(64, line);
}

// The demo player and a second one, both seated at one table.
struct SeatedPair : ServedHall {
    WirePeer first{server.port()};
    WirePeer second{server.port()};
    std::string firstToken, secondToken;

    explicit SeatedPair(std::function<void(testserver::HallSettings&)> adjust = {})
        : ServedHall(kKey, std::move(adjust)) {
        firstToken = first.signIn(Accounts::kDemoName, demoPassword, kKey);
        secondToken = second.registerAndSignIn("second_player", "pass_2", kKey);
        EXPECT_FALSE(firstToken.empty());
        EXPECT_FALSE(secondToken.empty());
        for (auto [peer, token] : {std::pair{&first, firstToken}, std::pair{&second, secondToken}}) {
            peer->send(Packet(30).text(0, token).u32(32, kBaCayTable));
            EXPECT_EQ(WirePeer::number(peer->nextOfType(46), 1), 0u);
        }
        EXPECT_EQ(WirePeer::value(first.nextOfType(256), 4), "second_player");
    }
};

}  // namespace

TEST(HallUnderLoad, BurstsAndGarbageAreWorkedThroughWhileOthersAreServed) {
    ServedHall h(kKey);
    const std::string keepAlive = writeBer(Packet(32).text(0, "0123456789abcdef0123456789abcdef"));
    std::string burst;
    burst.reserve(keepAlive.size() * 100000);
    for (int i = 0; i < 100000; ++i)
        burst += keepAlive;
    struct Case {
        const char* name;
        std::string bytes;
        const char* problem;  // what the server reports, if anything
    };
    const Case cases[] = {
        {"100,000 keep-alives in one write", burst, nullptr},
        {"2 MiB of garbage, one problem for the run", std::string(2 * 1024 * 1024, '\xA5'),
         "sent 2097152 bytes that are no message"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t problemsBefore = h.server.problems().size();
        WirePeer flooder(h.server.port());
        WirePeer other(h.server.port());
        // The game list behind the flood is answered only once the hall worked through it all.
        bool sent = false;
        std::thread writer([&] { sent = flooder.sendBytes(c.bytes + writeBer(Packet(10))); });
        other.send(Packet(10));
        EXPECT_EQ(other.next().type(), 11);
        writer.join();
        EXPECT_TRUE(sent);
        // Each keep-alive has its answer before it.
        EXPECT_EQ(flooder.nextOfType(11, 100001).type(), 11);
        const std::vector<std::string> problems = h.server.problems();
        ASSERT_EQ(problems.size(), problemsBefore + (c.problem ? 1 : 0));
        if (c.problem) {
            EXPECT_NE(problems.back().find(c.problem), std::string::npos) << problems.back();
        }
    }
}

TEST(HallUnderLoad, AnOverlongChatLineIsRefusedAndTheOtherPlayerStaysSeated) {
    SeatedPair p;
    p.second.send(chat(p.secondToken, std::string(21000, 'x')));
    const Packet refusal = p.second.next();
    EXPECT_EQ(refusal.type(), Hall::kNotice);
    EXPECT_EQ(WirePeer::number(refusal, 1), Hall::kContentInvalid);
    EXPECT_EQ(WirePeer::value(refusal, 64), "The chat line is too long: 21000 bytes, at most 500.");

    // The next thing the first player hears is the next line, and both are still at the table.
    p.second.send(chat(p.secondToken, "still here"));
    const Packet heard = p.first.next();
    EXPECT_EQ(heard.type(), 80);
    EXPECT_EQ(WirePeer::value(heard, 64), "still here");
    EXPECT_EQ(WirePeer::value(p.second.next(), 64), "still here");
    EXPECT_EQ(p.server.disconnects(), 0);
}

TEST(HallUnderLoad, AReaderTooSlowForTheChatLosesOldLinesAndStaysSeated) {
    // The chat rate is raised so that one sender can flood.
    SeatedPair p([](testserver::HallSettings& settings) { settings.chatLines = 1000000; });
    // The second player chats in batches and reads its own lines back; the first reads nothing,
    // for far more than the sockets' buffers and the hall's outgoing bound together hold.
    const std::string line(400, 'c');
    std::string batch;
    for (int i = 0; i < 100; ++i)
        batch += writeBer(chat(p.secondToken, line));
    for (int round = 0; round < 150; ++round) {
        ASSERT_TRUE(p.second.sendBytes(batch));
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(p.second.next().type(), 80);
    }
    EXPECT_EQ(p.server.disconnects(), 0);
    EXPECT_FALSE(anyProblem(p.server, "reads too slowly"));

    // The first player lost older lines, not his seat: he hears the newest line, and what is not
    // chat.
    p.second.send(chat(p.secondToken, "the newest line"));
    EXPECT_EQ(WirePeer::value(p.second.next(), 64), "the newest line");
    size_t heard = 0;
    for (;;) {
        const Packet packet = p.first.next();
        ASSERT_EQ(packet.type(), 80);
        ++heard;
        if (WirePeer::value(packet, 64) == "the newest line")
            break;
    }
    EXPECT_LT(heard, 15001u);
    p.first.send(Packet(10).text(0, p.firstToken));
    EXPECT_EQ(WirePeer::number(p.first.nextOfType(11), 1), 0u);
    EXPECT_EQ(p.server.disconnects(), 0);
}

TEST(HallUnderLoad, RequestsSentDuringAHashAreAnsweredInOrder) {
    ServedHall h(kKey);
    WirePeer peer(h.server.port());
    WirePeer other(h.server.port());
    // Registration and sign-in in one write: the sign-in waits for the new account's hash.
    peer.sendBytes(writeBer(registration("eager_player", "pass_e")) +
                   writeBer(registration("eager_player", "x")) +
                   writeBer(WirePeer::signInRequest("eager_player", "pass_e", kKey)));
    other.send(Packet(10));
    EXPECT_EQ(other.next().type(), 11);
    const Packet registered = peer.next();
    EXPECT_EQ(registered.type(), 5);
    EXPECT_EQ(WirePeer::number(registered, 1), 0u);
    const Packet taken = peer.next();
    EXPECT_EQ(WirePeer::number(taken, 1), Hall::kRegisterFailed);
    EXPECT_EQ(WirePeer::value(taken, 2), "That user name is taken.");
    const Packet signedIn = peer.next();
    EXPECT_EQ(signedIn.type(), 1);
    EXPECT_EQ(WirePeer::number(signedIn, 1), 0u);
}

namespace {

// The highest descriptor number open in this process.
int highestDescriptor() {
    int highest = -1;
    for (int fd = 0; fd < 4096; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1)
            highest = fd;
    }
    return highest;
}

// Lowers the descriptor limit of this process so that exactly one more descriptor can be opened,
// and puts everything back when it goes.
class OneDescriptorLeft {
public:
    OneDescriptorLeft() {
        ::getrlimit(RLIMIT_NOFILE, &m_saved);
        rlimit lowered = m_saved;
        lowered.rlim_cur = static_cast<rlim_t>(highestDescriptor() + 1);
        m_ok = ::setrlimit(RLIMIT_NOFILE, &lowered) == 0;
        // Every free number below the limit is filled, then one is given back; with none to
        // fill, the limit rises by one.
        for (int fd; m_ok && (fd = ::dup(0)) >= 0;)
            m_fillers.push_back(fd);
        if (!m_fillers.empty()) {
            ::close(m_fillers.back());
            m_fillers.pop_back();
        } else if (m_ok) {
            lowered.rlim_cur += 1;
            m_ok = ::setrlimit(RLIMIT_NOFILE, &lowered) == 0;
        }
    }
    ~OneDescriptorLeft() {
        for (int fd : m_fillers)
            ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &m_saved);
    }
    OneDescriptorLeft(const OneDescriptorLeft&) = delete;
    OneDescriptorLeft& operator=(const OneDescriptorLeft&) = delete;

    bool ok() const { return m_ok; }

private:
    rlimit m_saved{};
    bool m_ok = false;
    std::vector<int> m_fillers;
};

}  // namespace

TEST(HallUnderLoad, AtTheDescriptorLimitTheServerWaitsInsteadOfSpinning) {
    TestServer server;
    server.respond(10, {testserver::Output::message(Packet(11).u32(1, 0))});
    auto first = std::make_unique<testing_net::RawClient>(server.port());
    ASSERT_TRUE(server.waitForConnections(1));
    const std::string request = writeBer(Packet(10));
    const std::string reply = writeBer(Packet(11).u32(1, 0));

    // The second client's socket takes the one descriptor left, and the server's accept finds none.
    // Served connections go on, and the waiting connect costs no rounds of their own: the one
    // round that found the limit at most. (The checks come after the limit is back, so that a
    // failure can be reported.)
    std::unique_ptr<testing_net::RawClient> second;
    uint64_t idle = 0;
    int accepted = 0;
    {
        OneDescriptorLeft limit;
        ASSERT_TRUE(limit.ok());
        second = std::make_unique<testing_net::RawClient>(server.port());
        ASSERT_TRUE(second->connected());
        const uint64_t before = server.idleRounds();
        for (int i = 0; i < 50; ++i) {
            ASSERT_TRUE(first->send(request));
            ASSERT_EQ(first->read(reply.size()), reply);
        }
        idle = server.idleRounds() - before;
        accepted = server.connections();
    }
    EXPECT_LE(idle, 1u);
    EXPECT_EQ(accepted, 1);

    // A connection that ends frees a descriptor: the waiting one is taken and served.
    first.reset();
    EXPECT_TRUE(server.waitForConnections(2));
    ASSERT_TRUE(second->send(request));
    EXPECT_EQ(second->read(reply.size()), reply);
}
