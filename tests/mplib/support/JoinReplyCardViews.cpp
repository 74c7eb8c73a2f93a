// The card tables' replies to the sit request as fixtures of their views, and the seated players
// of each form.
#include <string>
#include <vector>

#include "JoinReplyViews.h"
#include "mplib/views/JoinReplies.h"

using namespace mp::views;
using namespace view_fixture;

namespace join_replies {

// Builds the same two players twice, as literal wire bytes and as the values a reader must make of
// them, so a change to a form's layout has to be made in both halves. Ann has a distinct value in
// nearly every field; Bob is mostly zeros and shows whether the reader finds where Ann's record
// ends.
Seated seated(Form form) {
    // These three flags repeat for the expected values what the switch below spells in bytes, and
    // must agree with it.
    const bool state = form != Form::Shedding;
    const bool stake = form == Form::Betting || form == Form::Poker || form == Form::Dice;
    const bool cards = form != Form::Dice;
    // The fixed parts, in wire order after the three texts.
    std::string ann;
    size_t fixed = 0;
    switch (form) {
        case Form::Betting:  // avatar, level, balance, seat, host, ready, state, bet, count, extra, VIP
            // Read from the left: avatar 5, level 0x0102, balance 0x000186A0 = 100000, seat 3,
            // host 1, ready 1, state 1, bet 0x01F4 = 500, two cards, extra 7, VIP 4. That is
            // 1+2+4+1+1+1+1+4+1+4+4 = 24 bytes.
            ann = x("05 01 02 00 01 86 A0 03 01 01 01 00 00 01 F4 02 00 00 00 07 00 00 00 04");
            fixed = 24;
            break;
        case Form::Poker:  // the betting form with the extra byte after the state
            // The extra byte is 09, expected back as seatRole; a reader that skipped it would take
            // the bet and everything after it one byte early.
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
    // Catches a slip in the literals above; the count also sets how far Bob's part is padded.
    EXPECT_EQ(ann.size(), fixed);
    // Avatar 6, level 1, balance 10 and seat 4 fill eight bytes, and zeros fill the rest of the
    // form: 16 of them for Betting, 11 for Shedding. Where the form has a card count it is thus 0,
    // so no cards follow Bob.
    const std::string bob = x("06 00 01 00 00 00 0A 04") + std::string(fixed - 8, '\0');
    Seated s;
    // Ann's cards come straight after her fixed part, before Bob's first text. Bob's empty third
    // text still takes its closing 0x00.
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
    // A field the form does not carry is expected as 0, as are seatRole and stake below.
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
    // Bob's remaining members keep their defaults, which have to match the zero bytes and the
    // empty text.
    b.position = 4;
    s.players = {a, b};
    return s;
}

std::vector<View> cardTableViews() {
    std::vector<View> views;
    const Seated betting = seated(Form::Betting);
    const Seated poker = seated(Form::Poker);
    const Seated hand = seated(Form::Hand);
    const Seated shedding = seated(Form::Shedding);

    // Both Ta La tables: melds of three cards and of none on the table.
    auto taLa = [=](auto& p) {
        FIELD(p, StateRoom, uint8_t, 37, x("02"), 2);
        FIELD(p, CurrentPlayer, std::string, 4, "ann", "ann");
        stakes(p);
        FIELD(p, LeftCardCounter, uint8_t, 38, x("0B"), 11);
        FIELD(p, StateOfPlayer, uint8_t, 56, x("01"), 1);
        FIELD(p, PlayerHaveMaxCard, std::string, 57, "bob", "bob");
        FIELD(p, LstPlayer, Players, 39, shedding.bytes, shedding.players);
        // Slot 1 holds 3 cards of three bytes each (number, suit, flag), the last one flagged;
        // slot 2 holds 0, so its record ends after two bytes. 2 + 9 + 2 = 13 bytes.
        FIELD(p, CardSlot, std::vector<StructCardSlot>, 40, x("01 03 01 02 00 02 02 00 03 02 01 02 00"),
              {{1, 3, {StructCard(1, 2), StructCard(2, 2), StructCard(3, 2, 1)}}, {2, 0, {}}});
    };
    views.push_back(FILLED_VIEW(MpJoinTableTalaResponseMessage, 31, taLa));
    views.push_back(FILLED_VIEW(MpJoinTableTaLa8CardResponseMessage, 181, taLa));

    views.push_back(FILLED_VIEW(MpJoinTableBaCayResponseMessage, 46, [=](auto& p) {
        FIELD(p, StateRoom, uint8_t, 37, x("01"), 1);
        stakes(p);
        FIELD(p, BetMoney, uint32_t, 53, x("00 00 00 64"), 100);
        FIELD(p, LstCard, Cards, 46, kCards, kCardValues);
        FIELD(p, LstPlayer, Players, 39, betting.bytes, betting.players);
    }));
    views.push_back(FILLED_VIEW(MpJoinTableLiengResponseMessage, 50, [=](auto& p) {
        FIELD(p, StateRoom, uint8_t, 37, x("01"), 1);
        FIELD(p, CurrentUsername, std::string, 4, "ann", "ann");
        stakes(p);
        FIELD(p, BetMoney, uint32_t, 53, x("00 00 00 64"), 100);
        FIELD(p, LstCard, Cards, 46, kCards, kCardValues);
        FIELD(p, LstPlayer, Players, 39, betting.bytes, betting.players);
    }));

    // Tien len (both variants) and Sam: the cards last played on the table.
    auto lastPlayed = [=](const Seated& players) {
        // The inner closure copies the players although the parameter is a reference, so it does
        // not depend on the caller's object after lastPlayed returns.
        return [=](auto& p) {
            FIELD(p, StateRoom, uint8_t, 37, x("01"), 1);
            stakes(p);
            FIELD(p, CurrentPlayer, std::string, 4, "ann", "ann");
            FIELD(p, LastCard, Cards, 46, kCards, kCardValues);
            FIELD(p, Time, uint32_t, 47, x("00 00 00 14"), 20);
            FIELD(p, LstPlayer, Players, 39, players.bytes, players.players);
        };
    };
    views.push_back(FILLED_VIEW(MpJoinTableTLMNResponseMessage, 52, lastPlayed(shedding)));
    // The same fill as the line above, but with two types: 52 for the class and 177 for the wire.
    views.push_back(FILLED_VIEW_WIRE(MpJoinTableTLMN1234ResponseMessage, 52, 177, lastPlayed(shedding)));
    // Sam's players carry a state byte that the shedding form lacks, which is why lastPlayed takes
    // the players as an argument.
    views.push_back(FILLED_VIEW(MpJoinTableSamResponseMessage, 76, lastPlayed(hand)));

    auto turn = [=](auto& p) {
        FIELD(p, StateRoom, uint8_t, 37, x("02"), 2);
        stakes(p);
        FIELD(p, CurrentPlayer, std::string, 4, "bob", "bob");
        FIELD(p, Time, uint32_t, 47, x("00 00 00 08"), 8);
        FIELD(p, LstPlayer, Players, 39, betting.bytes, betting.players);
    };
    views.push_back(FILLED_VIEW(MpJoinTableXiToResponseMessage, 53, turn));
    views.push_back(FILLED_VIEW(MpJoinTableXiZachResponseMessage, 79, turn));

    views.push_back(FILLED_VIEW(MpJoinTableMauBinhResponseMessage, 57, [=](auto& p) {
        FIELD(p, StateRoom, uint8_t, 37, x("03"), 3);
        stakes(p);
        FIELD(p, Time, uint32_t, 47, x("00 00 00 3C"), 60);
        FIELD(p, LstPlayer, Players, 39, hand.bytes, hand.players);
    }));
    views.push_back(FILLED_VIEW(MpJoinTablePokerResponseMessage, 75, [=](auto& p) {
        FIELD(p, StateRoom, uint8_t, 37, x("02"), 2);
        stakes(p);
        FIELD(p, CurrentPlayer, std::string, 4, "bob", "bob");
        FIELD(p, Time, uint32_t, 47, x("00 00 00 08"), 8);
        FIELD(p, LstCard, Cards, 46, kCards, kCardValues);
        // Needs the poker form: with the betting bytes the reader would lack the byte between
        // state and bet.
        FIELD(p, LstPlayer, Players, 39, poker.bytes, poker.players);
    }));
    return views;
}

}  // namespace join_replies
