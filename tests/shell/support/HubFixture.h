// What the hub tests share: the rig with the text table loaded and the hub running on its login
// screen, a tick of the hub's poll, the log lines of the hub's builders and handlers and of the
// overlay's share of the messages, and a message that reports when it is freed.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/TestRig.h"
#include "mplib/MpMessage.h"
#include "shell/BaseScene.h"
#include "tests/support/UnansweredNames.h"

namespace hub_test {

// A received message that sets a flag when it is freed, so a test sees who freed it and when.
class WatchedMessage : public mp::protocol::MpMessage {
public:
    WatchedMessage(unsigned int type, bool& freed) : MpMessage(type), m_freed(freed) { m_freed = false; }
    ~WatchedMessage() override { m_freed = true; }

private:
    bool& m_freed;
};

class HubFixture : public ::testing::Test {
public:
    void SetUp() override;

    // One tick of the poll: 0.1 s of frames.
    void tick();
    // The lines of the hub's builders and handlers not built yet ("BaseScene::name") and of the
    // overlay's packets ("TopLayer::executePacket N"), in order, since the last clear.
    std::vector<std::string> calls() const;
    bool called(const std::string& line) const;
    int count(const std::string& line) const;
    // The hub's current screen as the class it must be (a test failure when it is not).
    template <class Screen>
    Screen* current() const {
        auto* screen = dynamic_cast<Screen*>(hub->getCurrentScene());
        EXPECT_NE(screen, nullptr) << "the current screen is of another class";
        return screen;
    }
    int currentTag() const { return hub->getCurrentScene() ? hub->getCurrentScene()->getTag() : -1; }
    // The types of the requests waiting in the connection manager's queue, oldest first, and the
    // newest of a type (null when none); forgetSent() empties the queue.
    static std::vector<unsigned int> sentTypes();
    static const mp::protocol::MpMessage* lastSent(unsigned int type);
    static void forgetSent();

    engine::TestRig rig;
    // No server: requests stay queued for the tests to read.
    testing_net::UnansweredNames names;
    BaseScene* hub = nullptr;
};

}  // namespace hub_test
