// The pushes that end a hand, the result push with every list and the down-card push read both
// ways, read from and built as messages written by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mplib/views/PlayPushes.h"
#include "support/ViewFixture.h"

using namespace mp::views;
using namespace view_fixture;

namespace {

// The result push: every list on a tag of its own and with records of its own, so a list read
// from the wrong tag shows.
TEST(PlayPushes, HandWrittenResultPushReadsAndBuildsEveryList) {
    const std::string hands = str("ann") + x("01 02") + kCards + str("bob") + x("FF 00");
    const std::vector<StructTaLaPlayer> handValues = {holding("ann", 1, kCardValues),
                                                      holding("bob", 255, {})};
    CHECK_VIEW(MpResultGameNotifyMessage, 265, [=](auto& p) {
        FIELD(p, ResultType, uint8_t, 48, x("01"), 1);
        FIELD(p, ResultBingoType, uint8_t, 64, x("0C"), 12);
        FIELD(p, PenaltyPlayer, std::string, 4, "ann", "ann");
        FIELD(p, LstPlayerResult, Results, 49, kResults, kResultValues);
        FIELD(p, LstPlayerResult_1, Results, 60, str("s1") + x("00 00 00 3C 00 00 00 01"), {{"s1", 60, 1}});
        FIELD(p, LstPlayerResult_2, Results, 61, str("s2") + x("00 00 00 3D 00 00 00 02"), {{"s2", 61, 2}});
        FIELD(p, LstPlayerResult_3, Results, 62, str("s3") + x("00 00 00 3E 00 00 00 03"), {{"s3", 62, 3}});
        FIELD(p, LstPlayerResult_4, Results, 63, str("s4") + x("00 00 00 3F 00 00 00 04"), {{"s4", 63, 4}});
        FIELD(p, LstPlayerResult_5, Results, 157, str("s5") + x("00 00 00 9D 00 00 00 05"), {{"s5", 157, 5}});
        FIELD(p, LstBalanceFinal, Results, 2167, str("fin") + x("00 00 08 77 FF FF FF FA"),
              {{"fin", 2167, -6}});
        // The players' setter takes pointers to the seated players' records.
        p.add(Field{"getLstPlayer", 39, hands,
                    [handValues](MpMessage& m) {
                        std::vector<StructTaLaPlayer> seats = handValues;
                        static_cast<MpResultGameNotifyMessage&>(m).setLstPlayer({&seats[0], &seats[1]});
                    },
                    [handValues](const MpMessage& m) {
                        std::vector<StructTaLaPlayer> read;
                        if (!MpResultGameNotifyMessage::Reader(m).getLstPlayer(read)) {
                            return testing::AssertionFailure() << "did not find the field";
                        }
                        return matches(read, handValues);
                    },
                    nullptr});
        FIELD(p, ResultInt, std::vector<int>, 117, x("01 04 06"), {1, 4, 6});
    });
}

// Each table finds the lists its result carries and no others.
TEST(PlayPushes, ResultListsAreFoundOnlyWhereTheyAre) {
    const std::string line = str("p") + x("00 00 00 01 00 00 00 02");
    struct Case {
        const char* name;
        Params params;
        std::string present;  // the letters of the lists the push carries, in the order below
    };
    // Lists: 0 = tag 49, 1-5 = tags 60 to 63 and 157, F = 2167, P = players 39, D = dice 117.
    const Case cases[] = {
        {"Sam", {{48, x("01")}, {49, line}, {39, str("p") + x("00 00")}}, "0P"},
        {"Tai Xiu", {{117, x("00 05 03")}, {49, line}}, "0D"},
        {"Mau Binh",
         {{60, line}, {61, line}, {62, line}, {63, line}, {157, line}, {2167, line}, {49, line}},
         "012345F"},
        {"Mau Binh without the special hand", {{62, line}, {2167, line}}, "3F"},
        {"nothing but the kind", {{48, x("02")}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = byHand(265, c.params);
        const MpResultGameNotifyMessage::Reader result(*m);
        Results lists[7];
        std::vector<StructTaLaPlayer> players;
        std::vector<int> dice;
        const std::string found = std::string(result.getLstPlayerResult(lists[0]) ? "0" : "") +
                                  (result.getLstPlayerResult_1(lists[1]) ? "1" : "") +
                                  (result.getLstPlayerResult_2(lists[2]) ? "2" : "") +
                                  (result.getLstPlayerResult_3(lists[3]) ? "3" : "") +
                                  (result.getLstPlayerResult_4(lists[4]) ? "4" : "") +
                                  (result.getLstPlayerResult_5(lists[5]) ? "5" : "") +
                                  (result.getLstBalanceFinal(lists[6]) ? "F" : "") +
                                  (result.getLstPlayer(players) ? "P" : "") +
                                  (result.getResultInt(dice) ? "D" : "");
        EXPECT_EQ(found, c.present);
    }
}

// Tag 46 of the down-card push read both ways: only the group getter sees Ta La's melds, and
// the flat getter reads Poker's and Ba Cay's cards.
TEST(PlayPushes, DownCardsReadAsCardsOrAsMelds) {
    struct Case {
        const char* name;
        std::string value;
        Cards flat;
        std::vector<Cards> groups;
    };
    const Case cases[] = {
        {"melds of three and one",
         x("03 01 02 00 02 02 00 03 02 00 01 0D 04 01"),
         {StructCard(3, 1, 2), StructCard(0, 2, 2), StructCard(0, 3, 2), StructCard(0, 1, 13)},
         {{StructCard(1, 2), StructCard(2, 2), StructCard(3, 2)}, {StructCard(13, 4, 1)}}},
        {"two cards", kCards, kCardValues, {{StructCard(2, 0, 13)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = byHand(264, {{46, c.value}});
        const MpDownCardNotifyMessage::Reader down(*m);
        Cards flat;
        std::vector<Cards> groups;
        EXPECT_TRUE(down.getLstDownCard(flat));
        EXPECT_TRUE(down.getLstDownCard(groups));
        EXPECT_EQ(show(flat), show(c.flat));
        EXPECT_EQ(show(groups), show(c.groups));
    }
}

}  // namespace
