// The client's game catalogue and the hall's own agree on every game the hall serves: the same
// table games on both sides, the same join reply type, the same seats at every room level. The
// two never share code, so this is where a row changed on one side only shows. The hall's list
// order, a column of its rows, is pinned here too.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "state/Config.h"
#include "state/GameCatalogue.h"
#include "tools/testserver/HallCatalogue.h"

using testserver::HallCatalogue;

namespace {

TEST(CatalogueAgreement, BothSidesServeTheSameTableGames) {
    std::set<int> client, hall;
    for (const games::GameInfo& game : games::kGames) {
        if (game.joinReply != 0)
            client.insert(game.id);
    }
    for (const testserver::GameInfo& game : HallCatalogue::games())
        hall.insert(game.id);
    EXPECT_EQ(client, hall);
}

TEST(CatalogueAgreement, EveryServedGameHasOneJoinReplyAndOneSeatCountPerLevel) {
    for (const testserver::GameInfo& served : HallCatalogue::games()) {
        SCOPED_TRACE(int(served.id));
        const games::GameInfo* known = games::find(served.id);
        ASSERT_NE(known, nullptr);
        EXPECT_EQ(known->joinReply, served.joinReply);
        EXPECT_EQ(games::gameOfJoinReply(served.joinReply), served.id);
        // The Tom Cua Ca table seats six players in arrival order, and the Xi Dzach and Mau Binh
        // tables have their six and four fixed seats, whatever the client's seat count.
        for (int level = 1; level <= 5; ++level) {
            EXPECT_EQ(served.id == 2 || served.id == 19 ? 6
                      : served.id == 10
                          ? 4
                          : configuration::Config::getMaxCounterForGameIdAndLevel(served.id, level),
                      HallCatalogue::seats(served.id, level))
                << "level " << level;
        }
    }
}

TEST(CatalogueAgreement, TheHallsGameListKeepsItsOwnOrder) {
    EXPECT_EQ(HallCatalogue::gameOrder(),
              (std::vector<uint8_t>{12, 16, 15, 20, 22, 9, 1, 11, 17, 19, 10, 13, 14, 2, 21}));
}

}  // namespace
