// The seats and table settings end to end against the game hall served in the test: the host
// changes the stake through the bet box and every player at the table hears it; the Sam and Tien
// len tables poll the jackpot and show the hall's answer.
#include <gtest/gtest.h>

#include <string>

#include "kit/WSupport.h"
#include "overlay/ToastLayer.h"
#include "state/UserInfo.h"
#include "tables/common/IconHuInGame.h"
#include "tables/common/support/TableRoad.h"
#include "tables/shedding/SheddingScene.h"

using namespace table_road;

namespace {

class SheddingSeatsRoad : public TableRoad, public ::testing::WithParamInterface<Game> {};

}  // namespace

TEST_P(SheddingSeatsRoad, TheHostsNewStakeReachesEveryPlayerAtTheTable) {
    openHall(1);
    ASSERT_FALSE(HasFatalFailure());
    SheddingScene* at = sitAt<SheddingScene>(GetParam().id);
    ASSERT_NE(at, nullptr) << message();
    ASSERT_EQ(at->allPlayers().size(), 2u);
    ASSERT_TRUE(runUntil([&] { return at->ownSeatIsHost(); })) << "the first to sit hosts the table";
    auto second = guest("guest_one");
    const uint32_t tableId = static_cast<uint32_t>(UserInfo::getInstance()->getTableID());
    ASSERT_EQ(testing_hall::WirePeer::number(second->sit(tableId), 1), 0u);
    run(0.5);

    const uint32_t stake = 2500;
    const size_t before = hallSeen();
    at->getBetBox()->getFunChangeTableInfo()(stake);
    const testserver::Received asked = awaitOn(47, before);
    EXPECT_EQ(asked.value(0), UserInfo::getInstance()->getTokenId());
    EXPECT_EQ(testing_hall::WirePeer::number(second->nextOfType(266), 18), stake);

    const std::string dotted = WSupport::convertMoneyAndAddDot(stake);
    ASSERT_TRUE(runUntil([&] { return at->screen().stakeLabel->getString() == dotted; }));
    EXPECT_EQ(at->getBetBox()->getBetsByHost(), stake);
    const auto& toasts = ToastLayer::getInstance()->getQueue();
    EXPECT_NE(std::find(toasts.begin(), toasts.end(), "The stake of this table is now " + dotted + "."),
              toasts.end());
    // The table's players agree to the stake anew: the countdown starts again from 15.
    EXPECT_TRUE(at->screen().readyClock->isVisible());
    EXPECT_EQ(at->screen().readyNumber->getString(), "15");
}

INSTANTIATE_TEST_SUITE_P(Tables, SheddingSeatsRoad, ::testing::ValuesIn(kGames), gameName);

namespace {

class SheddingJackpotRoad : public TableRoad, public ::testing::WithParamInterface<Game> {};

constexpr Game kJackpotGames[] = {{"Sam", 12}, {"TienLen", 16}};

}  // namespace

TEST_P(SheddingJackpotRoad, TheTablePollsTheJackpotEveryTenSecondsAndShowsTheAnswer) {
    openHall(1);
    ASSERT_FALSE(HasFatalFailure());
    SheddingScene* at = sitAt<SheddingScene>(GetParam().id);
    ASSERT_NE(at, nullptr) << message();
    IconHuInGame* icon = at->jackpotIcon();
    ASSERT_NE(icon, nullptr);
    const std::string shown = icon->getAmountLabel()->getString();
    icon->reloadBalance(0);
    const size_t before = hallSeen();
    run(9.5);
    EXPECT_EQ(countOn(212, before), 0u);
    run(1);
    EXPECT_EQ(countOn(212, before), 1u);
    // The hall's answer puts its amount back on the icon.
    EXPECT_TRUE(runUntil([&] { return icon->getAmountLabel()->getString() == shown; }));
    run(10);
    EXPECT_EQ(countOn(212, before), 2u);
}

INSTANTIATE_TEST_SUITE_P(Tables, SheddingJackpotRoad, ::testing::ValuesIn(kJackpotGames), gameName);
