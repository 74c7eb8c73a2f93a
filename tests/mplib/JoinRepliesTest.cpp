// The replies to the sit request read from and built as messages written by hand, each with its
// players in the form of its game, and the replies whose lists or types behave specially.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mplib/views/JoinReplies.h"
#include "support/JoinReplyViews.h"
#include "support/ViewFixture.h"

using namespace mp::views;
using namespace view_fixture;
using namespace join_replies;

namespace {

TEST(JoinReplies, HandWrittenRepliesReadAndBuildThroughTheirViews) {
    for (const View& v : cardTableViews())
        check(v);
    for (const View& v : diceTableViews())
        check(v);
}

template <class View>
bool playersThrough(const mp::protocol::MpMessage& m, Players& out) {
    return typename View::Reader(m).getLstPlayer(out);
}

// The player list is decoded in the view's own form: the same bytes through a view of another
// form give other players (or fewer), so the hub must pair each wire type with its view.
TEST(JoinReplies, PlayersOfAnotherFormAreMisread) {
    struct Case {
        const char* name;
        Form wire;
        unsigned int type;
        bool (*read)(const mp::protocol::MpMessage&, Players&);
    };
    const Case cases[] = {
        {"betting form read as the hand form", Form::Betting, 76,
         &playersThrough<MpJoinTableSamResponseMessage>},
        {"shedding form read as the dice form", Form::Shedding, 150,
         &playersThrough<MpJoinTableXocDiaResponseMessage>},
        {"dice form read as the betting form", Form::Dice, 46,
         &playersThrough<MpJoinTableBaCayResponseMessage>},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Seated players = seated(c.wire);
        auto m = byHand(c.type, {{39, players.bytes}});
        Players out;
        EXPECT_TRUE(c.read(*m, out));
        EXPECT_NE(show(out), show(players.players));
    }
}

// Door totals are four little-endian bytes each; a cut last door is dropped.
TEST(JoinReplies, DoorTotalsStepByFourBytes) {
    struct Case {
        const char* name;
        std::string value;
        std::vector<int> doors;
    };
    const Case cases[] = {
        {"six doors",
         x("01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 05 00 00 00 00 01 00 00"),
         {1, 2, 3, 4, 5, 256}},
        {"six doors and a cut seventh",
         x("01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 05 00 00 00 00 01 00 00 07 00 00"),
         {1, 2, 3, 4, 5, 256}},
        {"a door of all bits", x("FF FF FF FF"), {-1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (unsigned int type : {150u, 179u}) {
            auto m = byHand(type, {{53, c.value}});
            std::vector<int> plain;
            std::vector<int> selling;
            EXPECT_TRUE(MpJoinTableXocDiaResponseMessage::Reader(*m).getListBet(plain));
            EXPECT_TRUE(MpJoinTableXocDia2ResponseMessage::Reader(*m).getListBet(selling));
            EXPECT_EQ(plain, c.doors);
            EXPECT_EQ(selling, c.doors);
        }
    }
}

// A refused seat carries the error and no table fields: every getter reports the field missing.
TEST(JoinReplies, RefusedSeatHasOnlyItsError) {
    auto m = byHand(52, {{1, x("00 00 00 0D")}, {2, "full"}});
    const MpJoinTableTLMNResponseMessage::Reader reply(*m);
    EXPECT_EQ(reply.getErrorCode(), 13u);
    EXPECT_EQ(reply.getErrorDesciption(), "full");
    uint8_t state = 7;
    Players players;
    EXPECT_FALSE(reply.getStateRoom(state));
    EXPECT_FALSE(reply.getLstPlayer(players));
    EXPECT_EQ(state, 7);
}

}  // namespace
