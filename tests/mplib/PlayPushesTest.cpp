// The play pushes (deals, takes, eats, picks and plays) read from and built as messages written
// by hand, and the pushes whose getters or lists behave specially.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mplib/views/PlayPushes.h"
#include "support/ViewFixture.h"

using namespace mp::views;
using namespace view_fixture;

namespace {

// Each CHECK_VIEW call pairs a view class with its message number and a lambda that lists the
// expected fields: name, C++ type, tag, raw bytes and decoded value. Fields that several pushes
// share sit in the generic lambdas card and down, which some of the per-message lambdas call first
// and then extend. A tag has no fixed meaning across messages: 46 holds flat cards in 261, flat
// cards or melds in 264 and card holders in 268, so type and bytes have to be changed together.
TEST(PlayPushes, HandWrittenPushesReadAndBuildThroughTheirViews) {
    auto card = [](auto& p) {
        FIELD(p, Username, std::string, 4, "ann", "ann");
        FIELD(p, CardNumber, uint8_t, 50, x("0C"), 12);
        FIELD(p, CardFormat, uint8_t, 51, x("03"), 3);
    };
    CHECK_VIEW(MpPutCardNotifyMessage, 261, [=](auto& p) {
        card(p);
        FIELD(p, LstCard, Cards, 46, kCards, kCardValues);
        FIELD(p, NextUser, std::string, 52, "bob", "bob");
        FIELD(p, Time, uint32_t, 47, x("00 00 00 14"), 20);
        FIELD(p, MessageId, uint32_t, 119, x("00 00 00 2A"), 42);
        FIELD(p, LstPlayerResult, Results, 49, kResults, kResultValues);
    });
    CHECK_VIEW(MpGetCardNotifyMessage, 262, card);
    CHECK_VIEW(MpEatCardNotifyMessage, 263, [=](auto& p) {
        card(p);
        FIELD(p, Type, uint8_t, 54, x("02"), 2);
        FIELD(p, LstPlayerResult, Results, 49, kResults, kResultValues);
    });
    CHECK_VIEW(MpPickCardNotifyMessage, 270, card);

    // The down-card push as Poker and Ba Cay read it (flat cards) and as Ta La reads it (melds);
    // tag 39 holds the cards per player in both.
    const std::string holders = str("ann") + x("02") + kCards + str("bob") + x("00");
    // A holder is a name, a count byte and that many three-byte cards. The count 02 has to match
    // the number of cards in kCards, and bob's 00 gives a player with an empty list, not a missing
    // player.
    const std::vector<StructTaLaPlayer> holderValues = {holding("ann", 0, kCardValues),
                                                        holding("bob", 0, {})};
    auto down = [=](auto& p) {
        FIELD(p, Username, std::string, 4, "ann", "ann");
        FIELD(p, NextUsername, std::string, 52, "bob", "bob");
        FIELD(p, Time, uint32_t, 47, x("00 00 00 0A"), 10);
        FIELD(p, IsNewTurn, uint8_t, 54, x("01"), 1);
    };
    CHECK_VIEW(MpDownCardNotifyMessage, 264, [=](auto& p) {
        down(p);
        FIELD(p, LstDownCard, Cards, 46, kCards, kCardValues);
        FIELD(p, LstDownCard, std::vector<StructTaLaPlayer>, 39, holders, holderValues);
    });
    CHECK_VIEW(MpDownCardNotifyMessage, 264, [=](auto& p) {
        down(p);
        // Each meld starts with its own count byte: 03 is followed by cards 1, 2 and 3 of suit 2,
        // then 01 by card 13 of suit 4 with flag 1. Read as flat cards, the same bytes would start
        // with card 3 of suit 1, so the type asked for has to fit the game.
        FIELD(p, LstDownCard, std::vector<Cards>, 46, x("03 01 02 00 02 02 00 03 02 00 01 0D 04 01"),
              {{StructCard(1, 2), StructCard(2, 2), StructCard(3, 2)}, {StructCard(13, 4, 1)}});
        FIELD(p, LstDownCard, std::vector<StructTaLaPlayer>, 39, holders, holderValues);
    });

    CHECK_VIEW(MpSentCardNotifyMessage, 268, [=](auto& p) {
        FIELD(p, Username, std::string, 4, "ann", "ann");
        FIELD(p, NextUsername, std::string, 52, "bob", "bob");
        FIELD(p, Time, uint32_t, 47, x("00 00 00 0A"), 10);
        FIELD(p, LstCardSent, std::vector<StructTaLaPlayer>, 46, holders, holderValues);
    });
    CHECK_VIEW(MpDearCardNotifyMessage, 271, [](auto& p) {
        FIELD(p, LstUsername, std::vector<std::string>, 39, str("ann") + str("bob"), {"ann", "bob"});
        FIELD(p, LstCard, Cards, 46, kCards, kCardValues);
    });
    CHECK_VIEW(MpNoticeSamNotifyMessage, 273, [](auto& p) {
        FIELD(p, Username, std::string, 4, "ann", "ann");
        FIELD(p, Type, uint8_t, 54, x("01"), 1);
    });
    CHECK_VIEW(MpNoticeOneCardNotifyMessage, 274,
               [](auto& p) { FIELD(p, Username, std::string, 4, "bob", "bob"); });
    CHECK_VIEW(MpChangeStateNotifyMessage, 280, [](auto& p) {
        // One byte per entry, widened to int; zeros count as entries, so four bytes give four
        // results.
        FIELD(p, ListResult, std::vector<int>, 117, x("00 01 01 00"), {0, 1, 1, 0});
        FIELD(p, Time, uint32_t, 47, x("00 00 00 1E"), 30);
        FIELD(p, State, uint8_t, 105, x("02"), 2);
    });
}

}  // namespace
