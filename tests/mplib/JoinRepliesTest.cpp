// The replies to the sit request read from and built as messages written by hand, each with its
// players in the form of its game, and the replies whose lists or types behave specially.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mplib/views/JoinReplies.h"
#include "support/ViewFixture.h"

using namespace mp::views;
using namespace view_fixture;

namespace {

using Players = std::vector<StructTaLaPlayer>;

enum class Form { Betting, Poker, Hand, Shedding, Dice };

// Two seated players in one form, as bytes and as records: Ann holding two cards (where the form
// carries cards) and Bob, without a Facebook id, with zeros where the form allows.
struct Seated {
    std::string bytes;
    Players players;
};

Seated seated(Form form) {
    const bool state = form != Form::Shedding;
    const bool stake = form == Form::Betting || form == Form::Poker || form == Form::Dice;
    const bool cards = form != Form::Dice;
    // The fixed parts, in wire order after the three texts.
    std::string ann;
    size_t fixed = 0;
    switch (form) {
        case Form::Betting:  // avatar, level, balance, seat, host, ready, state, bet, count, extra, VIP
            ann = x("05 01 02 00 01 86 A0 03 01 01 01 00 00 01 F4 02 00 00 00 07 00 00 00 04");
            fixed = 24;
            break;
        case Form::Poker:  // the betting form with the extra byte after the state
            ann = x("05 01 02 00 01 86 A0 03 01 01 01 09 00 00 01 F4 02 00 00 00 07 00 00 00 04");
            fixed = 25;
            break;
        case Form::Hand:  // no bet
            ann = x("05 01 02 00 01 86 A0 03 01 01 01 02 00 00 00 07 00 00 00 04");
            fixed = 20;
            break;
        case Form::Shedding:  // no state, no bet
            ann = x("05 01 02 00 01 86 A0 03 01 01 02 00 00 00 07 00 00 00 04");
            fixed = 19;
            break;
        case Form::Dice:  // no card count, no cards
            ann = x("05 01 02 00 01 86 A0 03 01 01 01 00 00 01 F4 00 00 00 07 00 00 00 04");
            fixed = 23;
            break;
    }
    EXPECT_EQ(ann.size(), fixed);
    const std::string bob = x("06 00 01 00 00 00 0A 04") + std::string(fixed - 8, '\0');
    Seated s;
    s.bytes = str("Ann") + str("ann") + str("fb1") + ann + (cards ? kCards : "") + str("Bob") + str("bob") +
              str("") + bob;
    StructTaLaPlayer a;
    a.fullName = "Ann";
    a.userName = "ann";
    a.facebookId = "fb1";
    a.avatarId = 5;
    a.level = 0x0102;
    a.balance = 100000;
    a.position = 3;
    a.roomMaster = 1;
    a.ready = 1;
    a.state = state ? 1 : 0;
    a.seatRole = form == Form::Poker ? 9 : 0;
    a.stake = stake ? 500 : 0;
    a.joinValue = 7;
    a.vipLevel = 4;
    if (cards) {
        a.cardCount = 2;
        a.cards = kCardValues;
    }
    StructTaLaPlayer b;
    b.fullName = "Bob";
    b.userName = "bob";
    b.avatarId = 6;
    b.level = 1;
    b.balance = 10;
    b.position = 4;
    s.players = {a, b};
    return s;
}

TEST(JoinReplies, HandWrittenRepliesReadAndBuildThroughTheirViews) {
    const Seated betting = seated(Form::Betting);
    const Seated poker = seated(Form::Poker);
    const Seated hand = seated(Form::Hand);
    const Seated shedding = seated(Form::Shedding);
    const Seated dice = seated(Form::Dice);
    auto stakes = [](auto& p) {
        FIELD(p, Balance, uint32_t, 18, x("00 00 03 E8"), 1000);
        FIELD(p, OriginBalance, uint32_t, 55, x("00 00 01 F4"), 500);
    };

    // Both Ta La tables: melds of three cards and of none on the table.
    auto taLa = [=](auto& p) {
        FIELD(p, StateRoom, uint8_t, 37, x("02"), 2);
        FIELD(p, CurrentPlayer, std::string, 4, "ann", "ann");
        stakes(p);
        FIELD(p, LeftCardCounter, uint8_t, 38, x("0B"), 11);
        FIELD(p, StateOfPlayer, uint8_t, 56, x("01"), 1);
        FIELD(p, PlayerHaveMaxCard, std::string, 57, "bob", "bob");
        FIELD(p, LstPlayer, Players, 39, shedding.bytes, shedding.players);
        FIELD(p, CardSlot, std::vector<StructCardSlot>, 40, x("01 03 01 02 00 02 02 00 03 02 01 02 00"),
              {{1, 3, {StructCard(1, 2), StructCard(2, 2), StructCard(3, 2, 1)}}, {2, 0, {}}});
    };
    CHECK_VIEW(MpJoinTableTalaResponseMessage, 31, taLa);
    CHECK_VIEW(MpJoinTableTaLa8CardResponseMessage, 181, taLa);

    CHECK_VIEW(MpJoinTableBaCayResponseMessage, 46, [=](auto& p) {
        FIELD(p, StateRoom, uint8_t, 37, x("01"), 1);
        stakes(p);
        FIELD(p, BetMoney, uint32_t, 53, x("00 00 00 64"), 100);
        FIELD(p, LstCard, Cards, 46, kCards, kCardValues);
        FIELD(p, LstPlayer, Players, 39, betting.bytes, betting.players);
    });
    CHECK_VIEW(MpJoinTableLiengResponseMessage, 50, [=](auto& p) {
        FIELD(p, StateRoom, uint8_t, 37, x("01"), 1);
        FIELD(p, CurrentUsername, std::string, 4, "ann", "ann");
        stakes(p);
        FIELD(p, BetMoney, uint32_t, 53, x("00 00 00 64"), 100);
        FIELD(p, LstCard, Cards, 46, kCards, kCardValues);
        FIELD(p, LstPlayer, Players, 39, betting.bytes, betting.players);
    });

    // Tien len (both variants) and Sam: the cards last played on the table.
    auto lastPlayed = [=](const Seated& players) {
        return [=](auto& p) {
            FIELD(p, StateRoom, uint8_t, 37, x("01"), 1);
            stakes(p);
            FIELD(p, CurrentPlayer, std::string, 4, "ann", "ann");
            FIELD(p, LastCard, Cards, 46, kCards, kCardValues);
            FIELD(p, Time, uint32_t, 47, x("00 00 00 14"), 20);
            FIELD(p, LstPlayer, Players, 39, players.bytes, players.players);
        };
    };
    CHECK_VIEW(MpJoinTableTLMNResponseMessage, 52, lastPlayed(shedding));
    CHECK_VIEW_WIRE(MpJoinTableTLMN1234ResponseMessage, 52, 177, lastPlayed(shedding));
    CHECK_VIEW(MpJoinTableSamResponseMessage, 76, lastPlayed(hand));

    auto turn = [=](auto& p) {
        FIELD(p, StateRoom, uint8_t, 37, x("02"), 2);
        stakes(p);
        FIELD(p, CurrentPlayer, std::string, 4, "bob", "bob");
        FIELD(p, Time, uint32_t, 47, x("00 00 00 08"), 8);
        FIELD(p, LstPlayer, Players, 39, betting.bytes, betting.players);
    };
    CHECK_VIEW(MpJoinTableXiToResponseMessage, 53, turn);
    CHECK_VIEW(MpJoinTableXiZachResponseMessage, 79, turn);

    CHECK_VIEW(MpJoinTableMauBinhResponseMessage, 57, [=](auto& p) {
        FIELD(p, StateRoom, uint8_t, 37, x("03"), 3);
        stakes(p);
        FIELD(p, Time, uint32_t, 47, x("00 00 00 3C"), 60);
        FIELD(p, LstPlayer, Players, 39, hand.bytes, hand.players);
    });
    CHECK_VIEW(MpJoinTablePokerResponseMessage, 75, [=](auto& p) {
        FIELD(p, StateRoom, uint8_t, 37, x("02"), 2);
        stakes(p);
        FIELD(p, CurrentPlayer, std::string, 4, "bob", "bob");
        FIELD(p, Time, uint32_t, 47, x("00 00 00 08"), 8);
        FIELD(p, LstCard, Cards, 46, kCards, kCardValues);
        FIELD(p, LstPlayer, Players, 39, poker.bytes, poker.players);
    });

    // The dice tables: door totals four bytes each, least significant first.
    const std::string doors = x("E8 03 00 00 00 00 00 00 F4 01 00 00");
    const std::vector<int> doorValues = {1000, 0, 500};
    CHECK_VIEW(MpJoinTableBauCuaResponseMessage, 146, [=](auto& p) {
        FIELD(p, StateRoom, uint8_t, 37, x("01"), 1);
        stakes(p);
        FIELD(p, MaxBalance, uint32_t, 118, x("00 00 27 10"), 10000);
        FIELD(p, ListBet, std::vector<int>, 53, doors, doorValues);
        FIELD(p, LstPlayer, Players, 39, dice.bytes, dice.players);
        FIELD(p, Time, uint32_t, 47, x("00 00 00 1E"), 30);
        FIELD(p, ResultInt, std::vector<int>, 117, x("00 03 05"), {0, 3, 5});
    });
    auto xocDia = [=](auto& p) {
        FIELD(p, StateRoom, uint8_t, 37, x("01"), 1);
        FIELD(p, Balance, uint32_t, 18, x("00 00 03 E8"), 1000);
        FIELD(p, MaxBalance, uint32_t, 118, x("00 00 27 10"), 10000);
        FIELD(p, OriginBalance, uint32_t, 55, x("00 00 01 F4"), 500);
        FIELD(p, LstPlayer, Players, 39, dice.bytes, dice.players);
        FIELD(p, Time, uint32_t, 47, x("00 00 00 1E"), 30);
        FIELD(p, ListBet, std::vector<int>, 53, doors, doorValues);
        FIELD(p, ListResult, std::vector<int>, 117, x("01 00 01 01"), {1, 0, 1, 1});
    };
    CHECK_VIEW(MpJoinTableXocDiaResponseMessage, 150, xocDia);
    CHECK_VIEW_WIRE(MpJoinTableXocDia2ResponseMessage, 150, 179, [=](auto& p) {
        xocDia(p);
        FIELD(p, ListSell, std::vector<int>, 94, x("64 00 00 00 00 00 00 00"), {100, 0});
        FIELD(p, ListPlayerBuy, std::vector<StructPlayerGaming>, 19,
              str("ann") + x("01") + str("bob") + x("00"), {{"ann", 1}, {"bob", 0}});
    });

    // Tai Xiu: no players; the total returns the number itself.
    CHECK_VIEW(MpJoinTableSicboResponseMessage, 178, [](auto& p) {
        FIELD(p, State, uint8_t, 37, x("01"), 1);
        FIELD(p, Time, uint32_t, 47, x("00 00 00 2D"), 45);
        VALUE(p, TotalBalance, uint64_t, 71, x("00 00 00 00 00 0F 42 40"), 1000000);
        FIELD(p, BetBalance, uint32_t, 53, x("00 00 01 F4"), 500);
        FIELD(p, PlayerCounter, uint32_t, 92, x("00 00 00 05"), 5);
        FIELD(p, ListBet, std::vector<StructBetSicbo>, 79,
              x("00 00 03 E9 00 00 00 64 00 00 07 D2 00 00 00 C8"), {{1001, 100}, {2002, 200}});
        FIELD(p, ListResult, std::vector<int>, 76, x("01 04 06"), {1, 4, 6});
        FIELD(p, GameHistory, std::vector<std::vector<int>>, 117, x("03 01 02 03 00 02 06 06"),
              {{1, 2, 3}, {}, {6, 6}});
    });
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
