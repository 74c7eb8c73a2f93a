// Ta La 8's U and seat swap end to end against the game hall served in the test, with its bots and
// the decks the tests give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TableRoad.h"

using namespace table_road;

namespace {

class Tala8URoad : public TableRoad {
public:
    // The demo player at an eight-card table with `bots` bots, the seats laid out.
    SheddingScene* seated(int bots) {
        openHall(bots);
        if (HasFatalFailure())
            return nullptr;
        SheddingScene* at = sitAt(22);
        if (at && at->state().seatCount == 0) {
            // Until the join lays the seats out itself.
            at->_setMaxCounter(4);
            at->_setPlayerInfo(at->allPlayers());
        }
        return at;
    }
    static int positionOf(SheddingScene* at, const std::string& name) {
        for (const StructTaLaPlayer& p : at->allPlayers()) {
            if (p.userName == name)
                return p.position;
        }
        return -1;
    }
};

}  // namespace

TEST_F(Tala8URoad, TheHallsSwapTradesTheTwoSeatsAndTheSeatsFollowAtTheNextSort) {
    SheddingScene* at = seated(2);
    ASSERT_NE(at, nullptr) << message();
    ASSERT_EQ(at->allPlayers().size(), 3u);
    std::vector<std::string> bySeat(4);
    for (const StructTaLaPlayer& p : at->allPlayers())
        bySeat[p.position] = p.userName;
    ASSERT_EQ(positionOf(at, testserver::Accounts::kDemoName), 0);
    ASSERT_FALSE(bySeat[1].empty());
    ASSERT_FALSE(bySeat[2].empty());
    // Old seat 1, new seat 3.
    const uint32_t id = static_cast<uint32_t>(UserInfo::getInstance()->getTableID());
    served->server.post(served->hall->swapSeats(id, 1, 3));
    ASSERT_TRUE(runUntil([&] { return positionOf(at, bySeat[1]) == 3; })) << message();
    EXPECT_EQ(positionOf(at, bySeat[2]), 2);
    EXPECT_EQ(positionOf(at, testserver::Accounts::kDemoName), 0);
    EXPECT_EQ(at->_getPlayer(bySeat[1]), 1);
    at->_sortPlayer();
    EXPECT_EQ(at->_getPlayer(bySeat[1]), 3);
    EXPECT_EQ(at->_getPlayer(bySeat[2]), 2);
}
