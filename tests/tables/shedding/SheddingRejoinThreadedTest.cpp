// Through the hub, at the Sam and Tien len tables: the demo player comes back to his game after
// his connection drops and plays it on to the result.
#include <gtest/gtest.h>

#include <string>

#include "mplib/MpViews.h"
#include "mplib/connection/MpClientManager.h"
#include "state/UserInfo.h"
#include "tables/common/support/TableRoad.h"
#include "tables/shedding/SheddingScene.h"

using namespace table_road;

namespace {

// Through the hub: the demo player plays, his connection drops, he signs in again and the sign-in
// reply takes him back to his table, which shows his game; he plays a card there and the game
// runs on to its result (the hall moves for nobody but the absent).
class SheddingRejoinRoad : public TableRoad, public ::testing::WithParamInterface<int> {};

}  // namespace

TEST_P(SheddingRejoinRoad, TheHubSitsAReturningPlayerBackAndHePlaysOnToTheResult) {
    openHall(1, [](testserver::HallSettings& s) { s.games.turnSeconds = 3; });
    ASSERT_FALSE(HasFatalFailure());
    SheddingScene* at = sitAt<SheddingScene>(GetParam());
    ASSERT_NE(at, nullptr) << message();
    const uint32_t tableId = static_cast<uint32_t>(UserInfo::getInstance()->getTableID());
    auto* ready = new MpReadyRequestMessage();
    ready->setTokenId(UserInfo::getInstance()->getTokenId());
    MpClientManager::getInstance()->sendMessage(ready, false);
    ASSERT_TRUE(runUntil([&] { return at->dealNumber() > 0 && !at->state().dealing; })) << message();
    const size_t dealt = at->ownHand().size();
    run(2.0);

    at = signInAgain<SheddingScene>(tableId);
    ASSERT_NE(at, nullptr) << message();
    EXPECT_FALSE(at->state().watching);
    EXPECT_EQ(at->_getPlayer(testserver::Accounts::kDemoName), 0);
    EXPECT_GT(at->ownHand().size(), 0u);
    EXPECT_LE(at->ownHand().size(), dealt);
    EXPECT_GT(at->seatAt(1)->cards.size() + at->seatAt(1)->hand.size(), 0u);
    EXPECT_TRUE(at->checkCardPool());

    // Back in Sam's declaration window: he declines, then plays.
    if (at->variant().bit == kBitSam) {
        EXPECT_EQ(at->state().ownState, static_cast<OwnState>(4));
        step();
        EXPECT_TRUE(rig.tap(at->screen().right));
    }
    // His own turn: a card played from the restored hand goes to the hall.
    ASSERT_TRUE(runUntil([&] { return at->state().currentSeat == 0 || at->state().afterResult; }, 40 * 20));
    if (!at->state().afterResult) {
        step();
        const size_t seen = hallSeen();
        EXPECT_TRUE(rig.tap(at->screen().quickPlay));
        EXPECT_TRUE(rig.tap(at->variant().bit == kBitSam ? at->screen().left : at->screen().right));
        EXPECT_TRUE(runUntil([&] { return countOn(43, seen) == 1 || countOn(41, seen) == 1; }, 200));
    }
    EXPECT_TRUE(runUntil([&] { return at->state().afterResult; }, 40 * 240)) << message();
    EXPECT_TRUE(at->checkCardPool());
}

INSTANTIATE_TEST_SUITE_P(Tables, SheddingRejoinRoad, ::testing::Values(12, 16, 20));
