// The lottery's payouts by kind against given prize endings, its days on the hall's calendar, and a win
// held to the largest balance the protocol carries.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/support/TempFolder.h"
#include "tools/testserver/Accounts.h"
#include "tools/testserver/HallLottery.h"

using testserver::HallLottery;

// The endings are handed to payout directly, so the expected amounts rest on the table below and
// not on what any day draws.
TEST(HallLotteryRules, EachKindPaysItsMultipleOfTheStake) {
    // The first prize ends in 42; 42 ends two prizes, 7 one, 99 none.
    std::vector<uint8_t> endings(HallLottery::kPrizes, 50);
    // The first slot alone decides kind 1. With 42 here and again at index 13, a 2,000 stake of
    // kind 0 pays 2 * 3 * 2,000 = 12,000, while kind 1 pays 70 * 2,000 = 140,000 once. The slots
    // left at 50 count as endings too, which the winning cases of kinds 3 and 4 use.
    endings[0] = 42;
    endings[13] = 42;
    endings[20] = 7;
    endings[26] = 11;
    const struct {
        const char* what;
        uint8_t kind;
        std::vector<uint8_t> numbers;
        uint64_t paid;
    } cases[] = {
        {"kind 0 for each prize ending in it", 0, {42}, 2 * 3 * 2000},
        {"kind 0 once", 0, {7}, 3 * 2000},
        {"kind 0 lost", 0, {99}, 0},
        {"kind 1 the first prize", 1, {42}, 70 * 2000},
        {"kind 1 another prize only", 1, {7}, 0},
        {"kind 2 both", 2, {7, 42}, 12 * 2000},
        {"kind 2 one of two", 2, {7, 99}, 0},
        {"kind 3 all three", 3, {7, 42, 50}, 50 * 2000},
        {"kind 4 all four", 4, {11, 7, 42, 50}, 200 * 2000},
        {"kind 4 three of four", 4, {11, 7, 42, 99}, 0},
        {"too few numbers for the kind", 3, {7, 42}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(HallLottery::payout({"a", 1, c.kind, c.numbers, 2000}, endings), c.paid);
    }
    // The largest stake at the largest multiple stays exact in 64 bits.
    EXPECT_EQ(
        HallLottery::payout({"a", 1, 4, {11, 7, 42, 50}, std::numeric_limits<uint32_t>::max()}, endings),
        uint64_t{std::numeric_limits<uint32_t>::max()} * 200);
}

TEST(HallLotteryRules, TheDrawAndTheOpenDayFollowTheHallsClock) {
    testsupport::TempFolder folder;
    testserver::Accounts accounts(folder.path() + "data");
    ASSERT_TRUE(accounts.ok()) << accounts.error();
    int64_t now = 0;
    testserver::LotterySettings times;
    times.closing = std::chrono::hours(17);
    times.draw = std::chrono::hours(19);
    // The clock lambda holds a reference to now, so assigning now moves the lottery's time without
    // building it again.
    const HallLottery lottery(accounts, times, [&now] { return now; });
    // Day 20,000 begins at 17:00 UTC of the day before.
    const int64_t midnight = 20000LL * 86400 - 7 * 3600;
    EXPECT_EQ(lottery.drawAt(20000), midnight + 19 * 3600);
    const struct {
        // Each boundary second belongs to the state it begins: at 17:00:00 betting is already
        // closed, and at 19:00:00 the next day is already open. The listed day changes only at the
        // draw, so between the two times there is a day to list but none to bet on.
        int64_t now;
        int64_t openDay;  // -1: closed
        uint32_t listed;
    } cases[] = {
        {midnight, 20000, 20000},
        {midnight + 17 * 3600 - 1, 20000, 20000},
        {midnight + 17 * 3600, -1, 20000},
        {midnight + 19 * 3600 - 1, -1, 20000},
        {midnight + 19 * 3600, 20001, 20001},
        {midnight + 86400 - 1, 20001, 20001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now - midnight);
        now = c.now;
        const auto open = lottery.openDay();
        // Widened to a signed 64-bit value so that -1 can stand for closed beside the day numbers.
        EXPECT_EQ(open ? int64_t{*open} : -1, c.openDay);
        EXPECT_EQ(lottery.listedDay(), c.listed);
    }
}

TEST(HallLotteryRules, AWinStopsAtTheLargestBalanceAndIsPaidOnce) {
    testsupport::TempFolder folder;
    testserver::Accounts accounts(folder.path() + "data");
    ASSERT_TRUE(accounts.ok()) << accounts.error();
    ASSERT_EQ(accounts.addHashed("rich_player", "not-a-hash", ""), testserver::Accounts::Added::Ok);
    constexpr int64_t kMost = std::numeric_limits<uint32_t>::max();
    // Fills the gold to 4,294,967,295, so that after the stake is taken the win cannot fit whole.
    ASSERT_EQ(accounts.move({{"rich_player", 0, kMost}}), testserver::Accounts::Moved::Ok);
    int64_t now = 20000LL * 86400 - 7 * 3600 + 10 * 3600;  // ten in the morning of day 20,000
    HallLottery lottery(accounts, {}, [&now] { return now; });
    const uint8_t first = HallLottery::endings(20000)[0];
    constexpr uint32_t kStake = 4000000000u;
    // The bet carries day 0, but place files it under the day open by the clock, 20,000, whose
    // first ending it names. It leaves 294,967,295 gold, too little for the same stake again.
    ASSERT_EQ(lottery.place({"rich_player", 0, 1, {first}, kStake}), HallLottery::Placed::Ok);
    EXPECT_EQ(accounts.find("rich_player")->goldBalance, kMost - kStake);
    // More than the gold left is refused, and nothing is taken.
    EXPECT_EQ(lottery.place({"rich_player", 0, 1, {first}, kStake}), HallLottery::Placed::TooLow);
    EXPECT_EQ(accounts.find("rich_player")->goldBalance, kMost - kStake);

    // From ten to 19:00, past the default draw time, so the day falls due.
    now += 9 * 3600;
    const std::vector<HallLottery::Win> wins = lottery.payDue();
    ASSERT_EQ(wins.size(), 1u);
    // The win reports the full 280,000,000,000, though the balance below takes only what fits
    // under its maximum.
    EXPECT_EQ(wins[0].amount, uint64_t{kStake} * 70);
    EXPECT_EQ(accounts.find("rich_player")->goldBalance, kMost);
    // The clock has not moved, so the empty result shows that the day is remembered as paid.
    EXPECT_TRUE(lottery.payDue().empty());
}
