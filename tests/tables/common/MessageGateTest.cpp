// The message gate: held in order while the table holds it, one a release, a message that must
// pass at once passes even while held, and a handler that pushes again.
#include "tables/common/MessageGate.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Message = mp::protocol::MpMessage;

// Wires a gate to two members: the tests flip holding to hold or free the queue, and handled keeps
// the types in the order the handler saw them.
class MessageGateTest : public ::testing::Test {
protected:
    // The lambdas capture this and read holding and handled when called, so a later change of
    // holding counts at once. Type 265 is the one that passes at once here.
    MessageGate gate{[this] { return holding; }, [](const Message& m) { return m.getType() == 265; },
                     [this](const Message& m) { handled.push_back(m.getType()); }};
    void push(unsigned int type) { gate.push(std::make_unique<Message>(type)); }

    bool holding = false;
    std::vector<unsigned int> handled;
};

TEST_F(MessageGateTest, HoldsInOrderAndLetsOneThroughARelease) {
    holding = true;
    push(260);
    push(261);
    EXPECT_FALSE(gate.release());
    EXPECT_TRUE(handled.empty());
    EXPECT_EQ(gate.size(), 2u);
    holding = false;
    EXPECT_TRUE(gate.release());
    EXPECT_EQ(handled, (std::vector<unsigned int>{260}));
    EXPECT_TRUE(gate.release());
    // False again, this time because the queue is empty and not because it is held.
    EXPECT_FALSE(gate.release());
    EXPECT_EQ(handled, (std::vector<unsigned int>{260, 261}));
    EXPECT_TRUE(gate.empty());
}

TEST_F(MessageGateTest, AMessageThatMustPassAtOncePassesWhileHeld) {
    holding = true;
    push(261);
    push(265);
    // 265 was handled inside push, without a release, and overtook the waiting 261.
    EXPECT_EQ(handled, (std::vector<unsigned int>{265}));
    EXPECT_EQ(gate.size(), 1u);
}

TEST(MessageGate, AHandlerMayPushAndTheMessageIsOutOfTheQueueWhileItRuns) {
    std::vector<unsigned int> handled;
    MessageGate* self = nullptr;
    // With null for the first two functions nothing is held and nothing passes at once: a push
    // waits for release.
    MessageGate gate(nullptr, nullptr, [&](const Message& m) {
        handled.push_back(m.getType());
        EXPECT_EQ(self->size(), 0u);
        if (m.getType() == 1)
            self->push(std::make_unique<Message>(2));
    });
    // The handler reaches the gate through self, so this must be set before the first release.
    self = &gate;
    gate.push(std::make_unique<Message>(1));
    EXPECT_TRUE(gate.release());
    EXPECT_EQ(gate.size(), 1u);
    EXPECT_TRUE(gate.release());
    EXPECT_EQ(handled, (std::vector<unsigned int>{1, 2}));
}

}  // namespace
