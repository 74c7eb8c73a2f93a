// The table pushes (seats, deals, table settings, plays, bets and results) read from and built
// as messages written by hand, and the pushes whose getters or lists behave specially.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mplib/views/PlayPushes.h"
#include "mplib/views/SeatPushes.h"
#include "support/ViewFixture.h"

using namespace mp::views;
using namespace view_fixture;

namespace {

using Results = std::vector<StructPlayerResult>;

// Each record is a user name followed by one byte, so 01 after "ann" and 00 after "bob" become the
// 1 and 0 in kGamingValues. The two constants must change together, because the start-of-deal
// checks compare one against the other.
const std::string kGaming = str("ann") + x("01") + str("bob") + x("00");
const std::vector<StructPlayerGaming> kGamingValues = {{"ann", 1}, {"bob", 0}};
// A win of 50,000 and a loss of 100 (the change is signed).
const std::string kResults =
    str("ann") + x("00 00 C3 50 00 00 00 64") + str("bob") + x("00 00 00 0A FF FF FF 9C");
// Both numbers after a name are big-endian and four bytes wide: 00 00 C3 50 is 50,000 and 00 00 00
// 64 is 100. For bob, FF FF FF 9C is the two's complement of 0x64, which gives -100 and would read
// as 4,294,967,196 if the change were taken as unsigned.
const Results kResultValues = {{"ann", 50000, 100}, {"bob", 10, -100}};

// Builds the expected record of one player. The count is taken from the list, so the two cannot
// disagree in a fixture, but it is narrowed to one byte: a list of 256 cards would give a count of
// 0, so keep lists at 255 cards or fewer.
StructTaLaPlayer holding(const std::string& user, uint8_t state, const Cards& cards) {
    StructTaLaPlayer p;
    p.userName = user;
    p.state = state;
    p.cardCount = uint8_t(cards.size());
    p.cards = cards;
    return p;
}

// Each FIELD line pairs a tag and its raw bytes with the value the view must give for them, and
// the number after the view's name is the message type. The lambdas take `auto&` so that one field
// list can serve whatever helper type the check passes in.
TEST(SeatPushes, HandWrittenPushesReadAndBuildThroughTheirViews) {
    CHECK_VIEW(MpJoinTableNotifyMessage, 256, [](auto& p) {
        FIELD(p, Username, std::string, 4, "ann", "ann");
        FIELD(p, Fullname, std::string, 15, "Ann Bell", "Ann Bell");
        FIELD(p, AvatarID, uint8_t, 19, x("05"), 5);
        // The two bytes differ on purpose: read in big-endian order they give 0x0102, or 258,
        // while swapped bytes would give 513. A value such as 01 01 would hide a mistake in the
        // order.
        FIELD(p, Level, uint16_t, 21, x("01 02"), 0x0102);
        FIELD(p, Balance, uint32_t, 18, x("00 01 86 A0"), 100000);
        FIELD(p, Position, uint8_t, 44, x("03"), 3);
        FIELD(p, VipLevel, uint32_t, 88, x("00 00 00 02"), 2);
        FIELD(p, FacebookID, std::string, 93, "fb-77", "fb-77");
    });
    CHECK_VIEW(MpLeaveTableNotifyMessage, 257, [](auto& p) {
        FIELD(p, Username, std::string, 4, "bob", "bob");
        FIELD(p, Reason, uint8_t, 45, x("03"), 3);
    });
    CHECK_VIEW(MpNewhostNotifyMessage, 258, [](auto& p) {
        FIELD(p, Username, std::string, 4, "cy", "cy");
        FIELD(p, Fullname, std::string, 15, "Cy Dunn", "Cy Dunn");
    });
    CHECK_VIEW(MpReadyNotifyMessage, 259, [](auto& p) { FIELD(p, Username, std::string, 4, "dee", "dee"); });
    CHECK_VIEW(MpChangeTableInfoNotifyMessage, 266,
               [](auto& p) { FIELD(p, BetsMoney, uint32_t, 18, x("00 00 27 10"), 10000); });
    CHECK_VIEW(MpChangeBetsMoneyNotifyMessage, 267, [](auto& p) {
        FIELD(p, Username, std::string, 4, "eve", "eve");
        FIELD(p, BetsMoney, uint32_t, 18, x("00 00 01 F4"), 500);
    });
    CHECK_VIEW(MpSwapDoneNotifyMessage, 272,
               [](auto& p) { FIELD(p, Username, std::string, 4, "fay", "fay"); });
    // Tag 44 is also the seat in the join push above, while tag 42 carries the seat being left.
    // The values 1 and 4 differ, so a view that mixed up the two tags would fail.
    CHECK_VIEW(MpSwapPositionNotifyMessage, 281, [](auto& p) {
        FIELD(p, OldPosition, uint8_t, 42, x("01"), 1);
        FIELD(p, NewPosition, uint8_t, 44, x("04"), 4);
    });
}

// The twelve views of the start of a deal, each with the fields of its game.
TEST(SeatPushes, EveryStartViewReadsTheFieldsOfItsGame) {
    // The field lists are stacked: cards add to players, and time adds to both, while dice add to
    // players alone. A change to this innermost list therefore reaches every start view below
    // except the Sicbo one, which has a list of its own.
    auto withPlayers = [](auto& p) {
        FIELD(p, LstPlayer, std::vector<StructPlayerGaming>, 39, kGaming, kGamingValues);
    };
    auto withCards = [=](auto& p) {
        withPlayers(p);
        FIELD(p, LstCard, Cards, 46, kCards, kCardValues);
    };
    auto withTime = [=](auto& p) {
        withCards(p);
        FIELD(p, Time, uint32_t, 47, x("00 00 00 0F"), 15);
    };
    auto withDice = [=](auto& p) {
        withPlayers(p);
        // Every byte of tag 117 becomes one int and is taken as unsigned, so FF must come out as
        // 255 and not as -1.
        FIELD(p, LstResult, std::vector<int>, 117, x("00 05 FF"), {0, 5, 255});
    };
    // All these views read the same message type, 260, so the type alone can't tell which one fits
    // a message. The reader has to know which game is being played and pick the view from that.
    CHECK_VIEW(MpBaCayStartGameNotifyMessage, 260, withCards);
    CHECK_VIEW(MpBauCuaStartNotifyMessage, 260, withDice);
    CHECK_VIEW(MpLiengStartGameNotifyMessage, 260, withTime);
    CHECK_VIEW(MpMauBinhStartGameNotifyMessage, 260, withTime);
    CHECK_VIEW(MpPokerStartGameNotifyMessage, 260, withCards);
    CHECK_VIEW(MpSamStartGameNotifyMessage, 260, withTime);
    // This view is checked for the time alone, with no players, cards or dice; 00 00 00 1E is 30.
    CHECK_VIEW(MpStartGameSicboNotifyMessage, 260,
               [](auto& p) { FIELD(p, Time, uint32_t, 47, x("00 00 00 1E"), 30); });
    CHECK_VIEW(MpTaLaStartGameNotifyMessage, 260, withTime);
    CHECK_VIEW(MpTLMNStartGameNotifyMessage, 260, withTime);
    CHECK_VIEW(MpXiToStartGameNotifyMessage, 260, withCards);
    CHECK_VIEW(MpXiZachStartGameNotifyMessage, 260, withCards);
    CHECK_VIEW(MpXocDiaStartGameNotifyMessage, 260, withDice);
}

// A start without players (or with an empty player list) leaves the caller's list as it was,
// and so does an empty card list: a table resuming with no cards sees a missing list.
TEST(SeatPushes, StartWithoutPlayersOrCardsLeavesTheListsAlone) {
    struct Case {
        const char* name;
        Params params;
    };
    // The rows separate three ways of having no list: the tags are absent, the tags are there with
    // empty values, or the message holds just an unrelated tag. All three must look the same to
    // the caller.
    const Case cases[] = {
        {"no tags", {}},
        {"empty values", {{39, ""}, {46, ""}}},
        {"only the table number", {{32, x("00 00 00 07")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = byHand(260, c.params);
        const MpTLMNStartGameNotifyMessage::Reader start(*m);
        // The lists start with one recognisable entry each. With empty lists at the start, a
        // getter that cleared them before returning false would pass unnoticed.
        std::vector<StructPlayerGaming> players = {{"kept", 9}};
        Cards cards = {StructCard(9, 9, 9)};
        EXPECT_FALSE(start.getLstPlayer(players));
        EXPECT_FALSE(start.getLstCard(cards));
        EXPECT_EQ(show(players), show(std::vector<StructPlayerGaming>{{"kept", 9}}));
        EXPECT_EQ(show(cards), show(Cards{StructCard(9, 9, 9)}));
    }
}

TEST(PlayPushes, HandWrittenPushesReadAndBuildThroughTheirViews) {
    // The three tags that name a player and a single card are shared by the put, get, eat and pick
    // pushes (types 261, 262, 263 and 270), so they are written once and extended where a push
    // carries more.
    auto card = [](auto& p) {
        FIELD(p, Username, std::string, 4, "ann", "ann");
        FIELD(p, CardNumber, uint8_t, 50, x("0C"), 12);
        FIELD(p, CardFormat, uint8_t, 51, x("03"), 3);
    };
    // This push can carry a single card in tags 50 and 51 and a card list in tag 46 side by side.
    // They are separate fields, and reading one must not depend on the other.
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
    // The state is 0 in both records because these bytes hold no state: the byte right after the
    // name is already the card count. For ann 02 announces the two cards of kCards, and for bob 00
    // means that no card follows.
    const std::vector<StructTaLaPlayer> holderValues = {holding("ann", 0, kCardValues),
                                                        holding("bob", 0, {})};
    auto down = [=](auto& p) {
        FIELD(p, Username, std::string, 4, "ann", "ann");
        FIELD(p, NextUsername, std::string, 52, "bob", "bob");
        FIELD(p, Time, uint32_t, 47, x("00 00 00 0A"), 10);
        FIELD(p, IsNewTurn, uint8_t, 54, x("01"), 1);
    };
    // The type named in FIELD selects the overload of LstDownCard, and with it the tag: a list of
    // cards sits on tag 46 and a list of players on tag 39. Flat cards and melds get a check each
    // because both use tag 46, and a getter reads the first copy of a tag.
    CHECK_VIEW(MpDownCardNotifyMessage, 264, [=](auto& p) {
        down(p);
        FIELD(p, LstDownCard, Cards, 46, kCards, kCardValues);
        FIELD(p, LstDownCard, std::vector<StructTaLaPlayer>, 39, holders, holderValues);
    });
    CHECK_VIEW(MpDownCardNotifyMessage, 264, [=](auto& p) {
        down(p);
        // A count byte opens each meld, then every card takes three bytes. Here 03 announces 01 02
        // 00, 02 02 00 and 03 02 00, and 01 announces 0D 04 01, which is StructCard(13, 4, 1). A
        // StructCard built from two numbers has 0 as its third.
        FIELD(p, LstDownCard, std::vector<Cards>, 46, x("03 01 02 00 02 02 00 03 02 00 01 0D 04 01"),
              {{StructCard(1, 2), StructCard(2, 2), StructCard(3, 2)}, {StructCard(13, 4, 1)}});
        FIELD(p, LstDownCard, std::vector<StructTaLaPlayer>, 39, holders, holderValues);
    });

    CHECK_VIEW(MpSentCardNotifyMessage, 268, [=](auto& p) {
        FIELD(p, Username, std::string, 4, "ann", "ann");
        FIELD(p, NextUsername, std::string, 52, "bob", "bob");
        FIELD(p, Time, uint32_t, 47, x("00 00 00 0A"), 10);
        // The cards per player are on tag 46 in this push, although the down-card push keeps
        // records of the same form on tag 39. The tag can't be carried over from one push to the
        // other.
        FIELD(p, LstCardSent, std::vector<StructTaLaPlayer>, 46, holders, holderValues);
    });
    CHECK_VIEW(MpDearCardNotifyMessage, 271, [](auto& p) {
        // Here tag 39 is a plain run of names with no byte between them, unlike the start push,
        // where a byte follows each name under the same tag.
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
        FIELD(p, ListResult, std::vector<int>, 117, x("00 01 01 00"), {0, 1, 1, 0});
        FIELD(p, Time, uint32_t, 47, x("00 00 00 1E"), 30);
        FIELD(p, State, uint8_t, 105, x("02"), 2);
    });
}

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
        // The list is little-endian, so E8 03 00 00 is 0x3E8, or 1000. The single bet above writes
        // the same 1000 under the same tag as 00 00 03 E8, which is why the two forms are checked
        // apart.
        FIELD(p, Balance, std::vector<int>, 18, x("01 00 00 00 E8 03 00 00"), {1, 1000});
    };
    // The bet view's total always succeeds; the Tai Xiu view's returns the number.
    auto always = [](auto& p) {
        FIELD_ALWAYS(p, TotalBalance, uint64_t, 71, x("00 00 00 00 00 0F 42 40"), 1000000);
    };
    auto value = [](auto& p) { VALUE(p, TotalBalance, uint64_t, 71, x("00 00 00 00 00 0F 42 40"), 1000000); };
    // Puts a field list together from a balance part and a total part. The inner lambda must copy
    // both, because they are parameters of this call and are gone by the time CHECK_VIEW runs the
    // returned lambda; capturing them by reference would leave them dangling.
    auto bet = [=](auto balance, auto total) {
        return [=](auto& p) {
            head(p);
            balance(p);
            total(p);
            FIELD(p, Time, uint32_t, 47, x("00 00 00 0F"), 15);
            FIELD(p, CounterPlayer, uint32_t, 92, x("00 00 00 03"), 3);
        };
    };
    // The four checks cross both views with both forms of tag 18. The forms can't share a check,
    // since a message with two copies of the tag would show its readers just the first.
    CHECK_VIEW(MpBetMoneyNotifyMessage, 269, bet(one, always));
    CHECK_VIEW(MpBetMoneyNotifyMessage, 269, bet(many, always));
    CHECK_VIEW(MpBetMoneyTaiXiuNotifyMessage, 269, bet(one, value));
    CHECK_VIEW(MpBetMoneyTaiXiuNotifyMessage, 269, bet(many, value));
}

// The result push: every list on a tag of its own and with records of its own, so a list read
// from the wrong tag shows.
TEST(PlayPushes, HandWrittenResultPushReadsAndBuildsEveryList) {
    // Unlike the records of the down-card push, these have a state byte in front of the count: 01
    // 02 is state 1 with two cards, and FF 00 is state 255 with none. The 255 also shows that the
    // state is unsigned.
    const std::string hands = str("ann") + x("01 02") + kCards + str("bob") + x("FF 00");
    const std::vector<StructTaLaPlayer> handValues = {holding("ann", 1, kCardValues),
                                                      holding("bob", 255, {})};
    CHECK_VIEW(MpResultGameNotifyMessage, 265, [=](auto& p) {
        FIELD(p, ResultType, uint8_t, 48, x("01"), 1);
        FIELD(p, ResultBingoType, uint8_t, 64, x("0C"), 12);
        FIELD(p, PenaltyPlayer, std::string, 4, "ann", "ann");
        FIELD(p, LstPlayerResult, Results, 49, kResults, kResultValues);
        // In this list and the ones below, the first number repeats the tag: 3C is 60 here, 9D is
        // 157 and 08 77 is 2167. A value in a failure message therefore tells which tag was really
        // read.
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
                        // The captured list is const inside this lambda, so a local copy supplies
                        // records that can be pointed at. The vector must not grow once the
                        // addresses are taken, or the pointers would no longer be valid.
                        std::vector<StructTaLaPlayer> seats = handValues;
                        // The callback receives the base type, so the downcast holds as long as
                        // the check hands it a message created as MpResultGameNotifyMessage.
                        static_cast<MpResultGameNotifyMessage&>(m).setLstPlayer({&seats[0], &seats[1]});
                    },
                    [handValues](const MpMessage& m) {
                        std::vector<StructTaLaPlayer> read;
                        // A field that isn't found is reported apart from one with wrong contents,
                        // so a failure says whether the tag or the unpacking is to blame.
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
    // One record serves all the result tags, since this test asks just whether a list is found and
    // leaves its contents to the check above.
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
        // The letters are joined in a fixed order, whatever the order of the tags in the message.
        // The full Mau Binh row puts tag 49 last and still expects "0" first, so a new row must
        // spell its letters in this order.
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

// The totals of the bet push: the bet view always succeeds and stores 0 when tag 71 is missing
// or not 1, 2, 4 or 8 bytes long; the Tai Xiu view returns the same number.
TEST(PlayPushes, BetTotalsReadAsSixtyFourBitNumbers) {
    struct Case {
        const char* name;
        Params params;
        uint64_t total;
    };
    // Three bytes give 0 and not 65,536, because that width isn't accepted. Four FF bytes must
    // widen to 4,294,967,295 without a sign, and the eight-byte value is 2 to the power of 32,
    // which a 32-bit read would cut to 0.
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
        // Starting at 99 proves that the getter really stores the 0 of the missing and wrongly
        // sized rows instead of leaving the variable alone.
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
    // Every row gives tag 18 both readings. For 00 00 01 F4 the single getter sees 500, while the
    // list getter sees 0xF4010000, a negative int. In the second row E9 03 00 00 is 1001 and F4 01
    // 00 00 is 500, and the lone 2A is too short for another entry and is ignored.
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
        // An empty name counts as no name: the getter returns false and leaves "kept" in place,
        // exactly as if tag 4 were absent.
        EXPECT_EQ(bet.getUserName(name), c.named);
        EXPECT_EQ(name, c.named ? "ann" : "kept");
        uint32_t single = 0;
        std::vector<int> list;
        // Both getters succeed on every row, so their results can't tell which form was sent. That
        // has to be decided from the presence of the player's name.
        EXPECT_TRUE(bet.getBalance(single));
        EXPECT_TRUE(bet.getBalance(list));
        EXPECT_EQ(single, c.single);
        EXPECT_EQ(list, c.list);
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
    // The flat reading takes the count bytes for card bytes: 03 01 02, 00 02 02, 00 03 02 and 00
    // 01 0D make four cards, and the last 04 01 is too short for a fifth. The second row shows the
    // reverse: read as melds, two flat cards shrink to one group with one card.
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
        // Neither getter reports the wrong form; both return true and give different cards. The
        // caller must know the game before choosing the list type.
        EXPECT_TRUE(down.getLstDownCard(flat));
        EXPECT_TRUE(down.getLstDownCard(groups));
        EXPECT_EQ(show(flat), show(c.flat));
        EXPECT_EQ(show(groups), show(c.groups));
    }
}

}  // namespace
