// What the connection tests share: the test rig, the loopback test server whose lobby port a
// fake resolver names "lobby.test" (and "other.test"), the configuration pointing at it, and
// frames stepped only while every worker thread rests in its pacer wait, so that whatever a
// worker posted runs in the next frame and the frame counts do not depend on thread timing.
// The rig's reset takes down what a test made (the connection manager and its worker, the
// configuration and its resolver, the hooks, the queue), before the server and the names go.
#pragma once

#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Pacer.h"
#include "engine/TestRig.h"
#include "mplib/MpMessage.h"
#include "mplib/connection/MpManager.h"
#include "state/Config.h"
#include "tools/testserver/TestServer.h"

namespace testing_net {

// Names the fake resolver knows; any other name fails. "slow.test" holds its worker in the
// lookup until release() (or until the names go). The lookup shares the names' state, so it
// stays safe to call for as long as the resolver keeps it.
class FakeNames {
public:
    ~FakeNames();

    configuration::HostResolver::Lookup lookup();
    // Waits (bounded) until the worker sits in the lookup of "slow.test".
    bool awaitSlowLookup();
    void release();

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool slowAsked = false;
        bool released = false;
        std::map<std::string, std::string> answers{
            {"lobby.test", "127.0.0.1"}, {"other.test", "127.0.0.1"}, {"slow.test", "127.0.0.1"}};
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

class ConnectionFixture : public ::testing::Test {
public:
    // `workers`: the threads that wait on the pacer once the fixture is set up.
    explicit ConnectionFixture(int workers) : m_workers(workers) {}
    ~ConnectionFixture() override;

    void SetUp() override;
    void TearDown() override;

    // One frame, stepped once every worker rests.
    void quietFrame();
    void quietFrames(int n);
    void quietSeconds(double seconds) { quietFrames(static_cast<int>(seconds * 40 + 0.5)); }
    // Quiet frames until pred() holds (checked before each); whether it did.
    template <class Pred>
    bool quietUntil(Pred pred, int maxFrames = 200) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred())
                return true;
            quietFrame();
            if (HasFatalFailure())
                return false;
        }
        return pred();
    }

    // The types of the messages waiting in the incoming queue, taken out oldest first.
    static std::vector<uint32_t> drainIncoming();

    // The types the client sent on one connection (numbered from 0 in order of acceptance).
    std::vector<uint32_t> typesOn(int connection) const;
    size_t messagesReceived() const { return server.received().size(); }
    // Ends the newest connection of the lobby port, or sends something on it.
    void endNewest(testserver::Ending ending);
    void pushNewest(std::vector<testserver::Packet> packets);

    // Before the rig, so that they outlive its reset.
    testserver::TestServer server;
    FakeNames names;
    engine::TestRig rig;

private:
    int m_workers;
};

}  // namespace testing_net
