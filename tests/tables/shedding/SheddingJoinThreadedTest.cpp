// The shedding tables end to end against the game hall served in the test: the demo player sits
// at each of the five tables through the hub, with the hall's bots.
#include <gtest/gtest.h>

#include "support/TableRoad.h"

using namespace table_road;

namespace {

class SheddingJoinRoad : public TableRoad, public ::testing::WithParamInterface<Game> {};

}  // namespace

TEST_P(SheddingJoinRoad, ThePlayerSitsWithTheBotsAndTheTableRuns) {
    openHall(2);
    ASSERT_FALSE(HasFatalFailure());
    SheddingScene* at = sitAt(GetParam().id);
    ASSERT_NE(at, nullptr) << message();
    EXPECT_EQ(at->allPlayers().size(), 3u);
    EXPECT_EQ(BaseScene::existing(), nullptr);
    // A second player of the test's own takes a seat at the same table.
    auto second = guest("guest_one");
    const testserver::Packet reply =
        second->sit(static_cast<uint32_t>(UserInfo::getInstance()->getTableID()));
    EXPECT_EQ(reply.type(), testserver::HallCatalogue::game(GetParam().id)->joinReply);
    EXPECT_EQ(testing_hall::WirePeer::number(reply, 1), 0u);
}

INSTANTIATE_TEST_SUITE_P(Tables, SheddingJoinRoad, ::testing::ValuesIn(kGames), gameName);
