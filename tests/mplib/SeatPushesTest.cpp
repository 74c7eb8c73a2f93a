// The seat pushes (joins, leaves, hosts, ready, table settings and game starts) read from and
// built as messages written by hand, and the start pushes whose lists behave specially.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mplib/views/SeatPushes.h"
#include "support/ViewFixture.h"

using namespace mp::views;
using namespace view_fixture;

namespace {

// Two records back to back, each a name and one byte. The bytes differ, 1 for ann and 0 for bob,
// so a byte taken from the wrong record shows. The values below must keep the order of these
// records.
const std::string kGaming = str("ann") + x("01") + str("bob") + x("00");
const std::vector<StructPlayerGaming> kGamingValues = {{"ann", 1}, {"bob", 0}};

TEST(SeatPushes, HandWrittenPushesReadAndBuildThroughTheirViews) {
    CHECK_VIEW(MpJoinTableNotifyMessage, 256, [](auto& p) {
        FIELD(p, Username, std::string, 4, "ann", "ann");
        FIELD(p, Fullname, std::string, 15, "Ann Bell", "Ann Bell");
        FIELD(p, AvatarID, uint8_t, 19, x("05"), 5);
        // The two bytes differ, so their order counts: 01 02 is 0x0102, or 258, and the swapped
        // reading would give 513.
        FIELD(p, Level, uint16_t, 21, x("01 02"), 0x0102);
        FIELD(p, Balance, uint32_t, 18, x("00 01 86 A0"), 100000);
        FIELD(p, Position, uint8_t, 44, x("03"), 3);
        // Four bytes even for a 2, where Position above takes one: the width belongs to the field,
        // whatever the size of its value.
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
    CHECK_VIEW(MpSwapPositionNotifyMessage, 281, [](auto& p) {
        // The two positions differ, so a mix-up of tags 42 and 44 shows as 4 where 1 is expected.
        FIELD(p, OldPosition, uint8_t, 42, x("01"), 1);
        FIELD(p, NewPosition, uint8_t, 44, x("04"), 4);
    });
}

// The twelve views of the start of a deal, each with the fields of its game.
TEST(SeatPushes, EveryStartViewReadsTheFieldsOfItsGame) {
    // The helpers build on each other: withTime calls withCards, which calls withPlayers, so a
    // view checked with withTime gets tags 39, 46 and 47. They take auto& so that one helper can
    // serve the checks of several views.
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
        // Each byte is one number: the leading 00 is a result and does not end the list, and FF
        // reads as 255, where a signed byte would give -1.
        FIELD(p, LstResult, std::vector<int>, 117, x("00 05 FF"), {0, 5, 255});
    };
    // All twelve views share type 260, so the type alone cannot tell which game's fields a push
    // holds; the code that reads it has to pick the view.
    CHECK_VIEW(MpBaCayStartGameNotifyMessage, 260, withCards);
    CHECK_VIEW(MpBauCuaStartNotifyMessage, 260, [=](auto& p) {
        withDice(p);
        FIELD(p, MatchNumber, uint32_t, 32, x("00 00 00 07"), 7);
    });
    CHECK_VIEW(MpLiengStartGameNotifyMessage, 260, withTime);
    CHECK_VIEW(MpMauBinhStartGameNotifyMessage, 260, withTime);
    CHECK_VIEW(MpPokerStartGameNotifyMessage, 260, withCards);
    CHECK_VIEW(MpSamStartGameNotifyMessage, 260, withTime);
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
    // In the second case both tags are there without bytes, in the third only a different tag is;
    // both must end like a push with no tags at all.
    const Case cases[] = {
        {"no tags", {}},
        {"empty values", {{39, ""}, {46, ""}}},
        {"only the table number", {{32, x("00 00 00 07")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = byHand(260, c.params);
        const MpTLMNStartGameNotifyMessage::Reader start(*m);
        // Filled beforehand with values no case carries, so a getter that clears or extends the
        // list before it returns false is caught by the comparisons at the end.
        std::vector<StructPlayerGaming> players = {{"kept", 9}};
        Cards cards = {StructCard(9, 9, 9)};
        EXPECT_FALSE(start.getLstPlayer(players));
        EXPECT_FALSE(start.getLstCard(cards));
        EXPECT_EQ(show(players), show(std::vector<StructPlayerGaming>{{"kept", 9}}));
        EXPECT_EQ(show(cards), show(Cards{StructCard(9, 9, 9)}));
    }
}

}  // namespace
