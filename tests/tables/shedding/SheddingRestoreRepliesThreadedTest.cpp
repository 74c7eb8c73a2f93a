// The running games that the join reply and the sit answer put back, as one table of replies the
// scripted server gives: the hub comes to the table through its own join, the reply goes over the
// wire, and what the table shows is checked once its frames have run (the buttons as the frame
// loop leaves them), with what it sent back at once.
#include <gtest/gtest.h>

#include "support/RestoreReplies.h"

using namespace table_road;

TEST_P(RestoreReplies, TheTableShowsTheRunningGameOfTheReply) {
    SheddingScene* at = enter();
    ASSERT_NE(at, nullptr) << message();
    ASSERT_FALSE(HasFatalFailure());
    GetParam().check(*this, at);
    EXPECT_TRUE(at->checkCardPool());
}

INSTANTIATE_TEST_SUITE_P(Replies, RestoreReplies, ::testing::ValuesIn(restoreReplyCases()), caseName);
