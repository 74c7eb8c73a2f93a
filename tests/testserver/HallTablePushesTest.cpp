// The hall's test pushes of the table-wide notices: a removal with the reason the test chooses,
// and a balance change with exactly the tags the test sets, to the signed-in player only.
#include <gtest/gtest.h>

#include "testserver/support/GameDesk.h"
#include "tools/testserver/BerWriter.h"

namespace {

using testing_hall::GameDesk;
using testserver::Packet;

TEST(HallTablePushes, ARemovalAndABalanceChangeReachTheNamedPlayer) {
    GameDesk desk{testserver::games::GameSettings()};
    const auto ann = desk.player("ann_player");
    const auto bob = desk.player("bob_player");
    desk.take(ann);
    desk.take(bob);

    ASSERT_TRUE(desk.pushRemoval("ann_player", 6));
    const auto removals = GameDesk::ofType(desk.take(ann), 257);
    ASSERT_EQ(removals.size(), 1u);
    EXPECT_EQ(GameDesk::value(removals[0], 4), "ann_player");
    EXPECT_EQ(GameDesk::value(removals[0], 45), std::string(1, '\x06'));

    ASSERT_TRUE(desk.pushBalanceChange("ann_player", Packet(0).u32(80, 7000).u32(88, 3)));
    const auto changes = GameDesk::ofType(desk.take(ann), 275);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(GameDesk::value(changes[0], 4), "ann_player");
    EXPECT_EQ(GameDesk::number(changes[0], 80), 7000u);
    EXPECT_EQ(GameDesk::number(changes[0], 88), 3u);
    EXPECT_FALSE(GameDesk::has(changes[0], 18));
    EXPECT_FALSE(GameDesk::has(changes[0], 87));
    EXPECT_TRUE(desk.take(bob).empty());

    EXPECT_FALSE(desk.pushRemoval("nobody_here", 1));
}

}  // namespace
