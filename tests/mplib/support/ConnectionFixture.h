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
    ~FakeNames() { release(); }

    configuration::HostResolver::Lookup lookup() {
        return [state = m_state](const std::string& host, std::string& address, std::string& error) {
            std::unique_lock<std::mutex> lock(state->mutex);
            if (host == "slow.test") {
                state->slowAsked = true;
                state->changed.notify_all();
                state->changed.wait(lock, [&] { return state->released; });
            }
            auto it = state->answers.find(host);
            if (it == state->answers.end()) {
                error = "Name or service not known";
                return false;
            }
            address = it->second;
            return true;
        };
    }
    // Waits (bounded) until the worker sits in the lookup of "slow.test".
    bool awaitSlowLookup() {
        std::unique_lock<std::mutex> lock(m_state->mutex);
        return m_state->changed.wait_for(lock, std::chrono::seconds(10),
                                         [this] { return m_state->slowAsked; });
    }
    void release() {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->released = true;
        m_state->changed.notify_all();
    }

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

    void SetUp() override {
        ASSERT_TRUE(server.ok());
        configuration::Config::setLookup(names.lookup());
        configuration::Config::setDeploymentValue("host", "lobby.test");
        configuration::Config::setDeploymentValue("port", std::to_string(server.port()));
        configuration::Config::getInstance();
    }
    void TearDown() override {
        EXPECT_TRUE(server.problems().empty());  // everything the client sent decoded
    }

    // One frame, stepped once every worker rests.
    void quietFrame() {
        ASSERT_TRUE(engine::Pacer::awaitWaiting(m_workers));
        rig.frame();
    }
    void quietFrames(int n) {
        for (int i = 0; i < n && !HasFatalFailure(); ++i)
            quietFrame();
    }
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
    static std::vector<uint32_t> drainIncoming() {
        std::vector<uint32_t> types;
        while (std::unique_ptr<mp::protocol::MpMessage> message = MpManager::getInstance()->takeMessenger())
            types.push_back(message->getType());
        return types;
    }

    // The types the client sent on one connection (numbered from 0 in order of acceptance).
    std::vector<uint32_t> typesOn(int connection) const {
        std::vector<uint32_t> types;
        for (const auto& message : server.received()) {
            if (message.connection == connection)
                types.push_back(message.type);
        }
        return types;
    }
    size_t messagesReceived() const { return server.received().size(); }
    // Ends the newest connection of the lobby port, or sends something on it.
    void endNewest(testserver::Ending ending) { ASSERT_TRUE(server.push(testserver::Output::close(ending))); }
    void pushNewest(std::vector<testserver::Packet> packets) {
        ASSERT_TRUE(server.push(testserver::Output::batch(packets)));
    }

    // Before the rig, so that they outlive its reset.
    testserver::TestServer server;
    FakeNames names;
    engine::TestRig rig;

private:
    int m_workers;
};

}  // namespace testing_net
