// The bet pushes read through both bet views and the Tai Xiu view, and their 64-bit totals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mplib/views/PlayPushes.h"
#include "support/ViewFixture.h"

using namespace mp::views;
using namespace view_fixture;

namespace {

// Both bet views share the tags of type 269: one bet of a named player, or (without tag 4) the
// little-endian list of bets with the counter and the 64-bit total.
TEST(PlayPushes, BothBetViewsReadEveryTagOfTheBetPush) {
    auto head = [](auto& p) {
        FIELD(p, UserName, std::string, 4, "ann", "ann");
        FIELD(p, NextUser, std::string, 52, "bob", "bob");
        FIELD(p, Type, uint8_t, 54, x("02"), 2);
        FIELD(p, Index, uint8_t, 34, x("01"), 1);
    };
    auto one = [](auto& p) { FIELD(p, Balance, uint32_t, 18, x("00 00 03 E8"), 1000); };
    auto many = [](auto& p) {
        FIELD(p, Balance, std::vector<int>, 18, x("01 00 00 00 E8 03 00 00"), {1, 1000});
    };
    // The bet view's total always succeeds; the Tai Xiu view's returns the number.
    auto always = [](auto& p) {
        FIELD_ALWAYS(p, TotalBalance, uint64_t, 71, x("00 00 00 00 00 0F 42 40"), 1000000);
    };
    auto value = [](auto& p) { VALUE(p, TotalBalance, uint64_t, 71, x("00 00 00 00 00 0F 42 40"), 1000000); };
    auto bet = [=](auto balance, auto total) {
        return [=](auto& p) {
            head(p);
            balance(p);
            total(p);
            FIELD(p, Time, uint32_t, 47, x("00 00 00 0F"), 15);
            FIELD(p, CounterPlayer, uint32_t, 92, x("00 00 00 03"), 3);
        };
    };
    CHECK_VIEW(MpBetMoneyNotifyMessage, 269, bet(one, always));
    CHECK_VIEW(MpBetMoneyNotifyMessage, 269, bet(many, always));
    CHECK_VIEW(MpBetMoneyTaiXiuNotifyMessage, 269, bet(one, value));
    CHECK_VIEW(MpBetMoneyTaiXiuNotifyMessage, 269, bet(many, value));
}

// The totals of the bet push: the bet view always succeeds and stores 0 when tag 71 is missing
// or not 1, 2, 4 or 8 bytes long; the Tai Xiu view returns the same number.
TEST(PlayPushes, BetTotalsReadAsSixtyFourBitNumbers) {
    struct Case {
        const char* name;
        Params params;
        uint64_t total;
    };
    const Case cases[] = {
        {"missing", {}, 0},
        {"empty", {{71, ""}}, 0},
        {"one byte", {{71, x("07")}}, 7},
        {"two bytes", {{71, x("01 00")}}, 256},
        {"three bytes", {{71, x("01 00 00")}}, 0},
        {"four bytes", {{71, x("FF FF FF FF")}}, 0xFFFFFFFFu},
        {"eight bytes", {{71, x("00 00 00 01 00 00 00 00")}}, 0x100000000ull},
        {"first copy only", {{71, x("05")}, {71, x("06")}}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = byHand(269, c.params);
        uint64_t total = 99;
        EXPECT_TRUE(MpBetMoneyNotifyMessage::Reader(*m).getTotalBalance(total));
        EXPECT_EQ(total, c.total);
        EXPECT_EQ(MpBetMoneyTaiXiuNotifyMessage::Reader(*m).getTotalBalance(), c.total);
    }
}

// How the Tai Xiu table reads a bet push: with tag 4, one bet of that player; without it, the
// list of tag 18 in little-endian order with the counter of players.
TEST(PlayPushes, TaiXiuBetPushWithAndWithoutAPlayer) {
    struct Case {
        const char* name;
        Params params;
        bool named;
        uint32_t single;
        std::vector<int> list;
    };
    const Case cases[] = {
        {"own bet",
         {{4, "ann"}, {54, x("01")}, {34, x("02")}, {18, x("00 00 01 F4")}},
         true,
         500,
         {int(0xF4010000u)}},
        {"everybody's bets",
         {{18, x("E9 03 00 00 F4 01 00 00 2A")}, {92, x("00 00 00 02")}},
         false,
         0xE9030000u,
         {1001, 500}},
        {"empty name", {{4, ""}, {18, x("01 00 00 00")}}, false, 0x01000000u, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = byHand(269, c.params);
        const MpBetMoneyTaiXiuNotifyMessage::Reader bet(*m);
        std::string name = "kept";
        EXPECT_EQ(bet.getUserName(name), c.named);
        EXPECT_EQ(name, c.named ? "ann" : "kept");
        uint32_t single = 0;
        std::vector<int> list;
        EXPECT_TRUE(bet.getBalance(single));
        EXPECT_TRUE(bet.getBalance(list));
        EXPECT_EQ(single, c.single);
        EXPECT_EQ(list, c.list);
    }
}

}  // namespace
