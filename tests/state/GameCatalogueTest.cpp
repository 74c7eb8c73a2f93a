// The client's game catalogue: one row per game id, in the order the game list relies on, and each
// join reply naming one game.
#include <gtest/gtest.h>

#include <set>

#include "mplib/views/JoinReplies.h"
#include "state/GameCatalogue.h"

namespace {

TEST(GameCatalogue, RowsRunByAscendingIdAndEachJoinReplyNamesOneGame) {
    int previous = 0;
    std::set<unsigned int> replies;
    for (const games::GameInfo& game : games::kGames) {
        SCOPED_TRACE(game.id);
        EXPECT_GT(game.id, previous);  // Config::getLstGame lists them in this order
        previous = game.id;
        if (game.joinReply != 0) {
            EXPECT_TRUE(replies.insert(game.joinReply).second);
            EXPECT_EQ(games::gameOfJoinReply(game.joinReply), game.id);
        }
    }
    EXPECT_EQ(replies.size(), 15u);
}

TEST(GameCatalogue, FindsRowsByIdAndJoinReplyByItsWireType) {
    EXPECT_EQ(games::find(games::kTienLen)->id, 16);
    EXPECT_EQ(games::find(13)->enabled, false);
    EXPECT_EQ(games::find(0), nullptr);
    EXPECT_EQ(games::find(56), nullptr);
    // The second Tien len's reply is read for 177, though its view builds type 52.
    EXPECT_EQ(games::gameOfJoinReply(MpJoinTableTLMN1234ResponseMessage::kWireType), 20);
    EXPECT_EQ(games::gameOfJoinReply(MpJoinTableTLMNResponseMessage::kType), 16);
    EXPECT_EQ(games::gameOfJoinReply(0), 0);
    EXPECT_EQ(games::gameOfJoinReply(30), 0);
}

}  // namespace
