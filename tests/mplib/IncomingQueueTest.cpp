// The incoming queue: first in, first out, owned messages, and clear().
#include <gtest/gtest.h>

#include <memory>

#include "mplib/connection/MpManager.h"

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
