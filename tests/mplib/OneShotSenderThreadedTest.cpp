// The one-shot sender against a real loopback server, with the configuration's resolver running
// under the manual clock: it connects to the configured server, steps every 0.2 s, ends once its
// queue is sent (or once one message has arrived, when it awaits one, or after 15 s at the
// latest), and an answer of the resolver that comes after its end reaches nobody.
#include <gtest/gtest.h>

#include "engine/Stage.h"
#include "mplib/connection/MpTcpManager.h"
#include "support/ConnectionFixture.h"

using mp::protocol::MpMessage;
using testserver::Packet;
using Types = std::vector<uint32_t>;

namespace {

class OneShotSenderTest : public testing_net::ConnectionFixture {
public:
    // The resolver.
    OneShotSenderTest() : ConnectionFixture(1) {}

    void SetUp() override {
        ConnectionFixture::SetUp();
        ASSERT_TRUE(engine::Pacer::awaitWaiting(1));
    }

    // Whether the sender still takes its steps; it is gone once it does not.
    bool stepping(const MpTcpManager* sender) { return rig.stage().scheduler().hasUpdate(sender); }
    // Steps until the sender has ended; the seconds of frame time that took.
    double secondsUntilEnded(const MpTcpManager* sender, int maxFrames = 800) {
        const double start = rig.stage().getTime();
        EXPECT_TRUE(quietUntil([&] { return !stepping(sender); }, maxFrames));
        return rig.stage().getTime() - start;
    }
};

}  // namespace

TEST_F(OneShotSenderTest, WithoutAwaitedReplyItEndsInTheStepThatSendsItsQueue) {
    // As the purchase reporter sends its store receipt.
    MpTcpManager* sender = MpTcpManager::create();
    sender->sendMessage(new MpMessage(144), false);
    sender->sendMessage(new MpMessage(145), false);
    while (stepping(sender) && !HasFatalFailure()) {
        EXPECT_EQ(messagesReceived(), 0u);
        quietFrame();
    }
    ASSERT_TRUE(server.waitForMessages(2));
    EXPECT_EQ(typesOn(0), (Types{144, 145}));
    EXPECT_EQ(server.connections(), 1);
}

TEST_F(OneShotSenderTest, AwaitingAReplyItEndsWithTheFirstMessageReceived) {
    MpTcpManager* sender = MpTcpManager::create();
    sender->sendMessage(new MpMessage(20), true);
    ASSERT_TRUE(quietUntil([&] { return messagesReceived() == 1; }));
    quietSeconds(2);
    EXPECT_TRUE(stepping(sender));
    pushNewest({Packet(21), Packet(22)});
    // The next step reads one message, and the sender ends.
    EXPECT_LE(secondsUntilEnded(sender), MpTcpManager::kStepSeconds + 0.05);
    EXPECT_EQ(drainIncoming(), Types{21});
}

TEST_F(OneShotSenderTest, ItEndsSilentlyFifteenSecondsAfterItWasMade) {
    struct Case {
        const char* name;
        const char* host;
        bool reachesServer;
    };
    const Case cases[] = {
        {"the server never answers", "lobby.test", true},
        {"the host has no address", "nowhere.test", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        configuration::Config::setDeploymentValue("host", c.host);
        const size_t before = messagesReceived();
        const double made = rig.stage().getTime();
        MpTcpManager* sender = MpTcpManager::create();
        sender->sendMessage(new MpMessage(30), true);
        quietUntil([&] { return rig.stage().getTime() >= made + MpTcpManager::kLifeSeconds - 0.3; }, 700);
        EXPECT_TRUE(stepping(sender));
        EXPECT_LE(secondsUntilEnded(sender, 40), 0.6);
        EXPECT_EQ(messagesReceived(), before + (c.reachesServer ? 1 : 0));
        EXPECT_TRUE(drainIncoming().empty());
    }
    EXPECT_EQ(server.connections(), 1);
}

TEST_F(OneShotSenderTest, AnAnswerOfTheResolverAfterTheSenderEndedReachesNobody) {
    configuration::Config::setDeploymentValue("host", "slow.test");
    MpTcpManager* sender = MpTcpManager::create();
    sender->sendMessage(new MpMessage(40), false);
    // The resolver's worker takes the name and is held in its lookup meanwhile.
    rig.advance(1.0);
    ASSERT_TRUE(names.awaitSlowLookup());
    rig.advance(MpTcpManager::kLifeSeconds);
    EXPECT_FALSE(stepping(sender));  // ended unsent, and destroyed
    names.release();
    ASSERT_TRUE(rig.waitPosted(1));
    rig.frame();  // the answer runs here and finds nobody waiting for it
    EXPECT_EQ(server.connections(), 0);
}
