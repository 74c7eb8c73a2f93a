// The incoming queue: first in, first out, owned messages, clear(), and messages delivered by
// tests without a server.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "mplib/connection/MpManager.h"
#include "support/Deliver.h"

using mp::protocol::MpMessage;

TEST(IncomingQueue, TakesMessagesOutInArrivalOrderAndClearEmptiesIt) {
    MpManager* queue = MpManager::getInstance();
    EXPECT_EQ(queue, MpManager::getInstance());
    queue->clear();
    EXPECT_EQ(queue->takeMessenger(), nullptr);
    EXPECT_EQ(queue->getMessenger(), nullptr);
    queue->push_back(nullptr);
    for (unsigned type : {10u, 11u, 12u})
        queue->push_back(new MpMessage(type));
    for (unsigned type : {10u, 11u}) {
        std::unique_ptr<MpMessage> taken = queue->takeMessenger();
        ASSERT_TRUE(taken);
        EXPECT_EQ(taken->getType(), type);
    }
    queue->push_back(new MpMessage(13));
    queue->clear();
    EXPECT_EQ(queue->takeMessenger(), nullptr);
    queue->push_back(new MpMessage(14));
    std::unique_ptr<MpMessage> after = queue->takeMessenger();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->getType(), 14u);
    EXPECT_EQ(queue->takeMessenger(), nullptr);
}

// A delivered message waits in the queue as a received one would, with the bytes it was given.
TEST(IncomingQueue, DeliverQueuesAServerMessageWithoutAServer) {
    using view_fixture::x;
    MpManager* queue = MpManager::getInstance();
    queue->clear();
    const MpMessage* first = view_fixture::deliver(76, {{37, x("02")}, {4, "ann"}, {4, "bob"}});
    ASSERT_NE(first, nullptr);
    view_fixture::deliver(257, {});

    std::unique_ptr<MpMessage> join = queue->takeMessenger();
    ASSERT_EQ(join.get(), first);
    EXPECT_EQ(join->getType(), 76u);
    EXPECT_EQ(testing_bytes::toHex(testing_bytes::encode(*join)),
              testing_bytes::toHex(
                  testing_bytes::encode(*view_fixture::byHand(76, {{37, x("02")}, {4, "ann"}, {4, "bob"}}))));
    std::unique_ptr<MpMessage> leave = queue->takeMessenger();
    ASSERT_NE(leave, nullptr);
    EXPECT_EQ(leave->getType(), 257u);
    EXPECT_EQ(queue->takeMessenger(), nullptr);

    // A message too long to send cannot be delivered either.
    EXPECT_NONFATAL_FAILURE(view_fixture::deliver(80, {{6, std::string(30000, 'a')}}), "cannot be sent");
    EXPECT_EQ(queue->takeMessenger(), nullptr);
}
