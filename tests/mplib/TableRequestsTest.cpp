// The requests of a seated player read from and built as messages written by hand, and the
// shapes the tables send (put, pass, lay-down, invitation, thrown item).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mplib/views/TableRequests.h"
#include "support/ViewFixture.h"

using mp::protocol::MpMessage;
using namespace mp::views;
using namespace view_fixture;

namespace {

// The sign-in token first, then `params`.
Params withToken(const Params& params) {
    // The token goes in front because the shapes below set it before their other fields, and
    // setters add parameters in the order they are called.
    return joined({{0, "tok"}}, params);
}

TEST(TableRequests, HandWrittenRequestsReadAndBuildThroughTheirViews) {
    // Requests that carry nothing but the token, such as ping and ready, pass this lambda straight
    // to CHECK_VIEW; the others call it as the first step of a longer list.
    auto token = [](auto& p) { FIELD(p, TokenId, std::string, 0, "tok", "tok"); };
    CHECK_VIEW(MpJoinTableRequestMessage, 30, [=](auto& p) {
        token(p);
        FIELD(p, Type, uint8_t, 54, x("01"), 1);
        FIELD(p, TableID, uint32_t, 32, x("00 00 30 39"), 12345);
        FIELD(p, Passwords, std::string, 5, "pw", "pw");
    });
    CHECK_VIEW(MpPingRequestMessage, 32, token);
    CHECK_VIEW(MpReadyRequestMessage, 40, token);
    CHECK_VIEW(MpLeaveTableRequestMessage, 42, token);
    CHECK_VIEW(MpAskLeaveTableRequestMessage, 134, token);
    CHECK_VIEW(MpLeaveGameRequestMessage, 94, [=](auto& p) {
        token(p);
        FIELD(p, GameID, uint8_t, 27, x("0F"), 15);
    });
    CHECK_VIEW(MpChangeTableInfoRequestMessage, 47, [=](auto& p) {
        token(p);
        FIELD(p, BetsMoney, uint32_t, 18, x("00 00 13 88"), 5000);
        FIELD(p, Password, std::string, 5, "new", "new");
    });
    CHECK_VIEW(MpChangeBetsMoneyRequestMessage, 48, [=](auto& p) {
        token(p);
        FIELD(p, BetsMoney, uint32_t, 18, x("00 00 07 D0"), 2000);
    });
    CHECK_VIEW(MpInvitePlayerRequestMessage, 97, [=](auto& p) {
        token(p);
        FIELD(p, Username, std::string, 4, "bob", "bob");
        FIELD(p, TableID, uint32_t, 32, x("00 00 00 07"), 7);
        // The stake of an invitation is on tag 53, while the two requests above that change the
        // bet put theirs on tag 18.
        FIELD(p, BetMoney, uint32_t, 53, x("00 00 03 E8"), 1000);
    });
    CHECK_VIEW(MpKickRequestMessage, 121, [=](auto& p) {
        token(p);
        FIELD(p, Username, std::string, 4, "bob", "bob");
    });
    CHECK_VIEW(MpReportRequestMessage, 151, [=](auto& p) {
        token(p);
        FIELD(p, Username, std::string, 4, "bob", "bob");
        FIELD(p, Type, uint8_t, 54, x("02"), 2);
    });
    // Tag 4 names the thrower (the sender itself) and tag 113 the target; the sender sets the
    // fields before the token.
    CHECK_VIEW(MpThrowItemRequestMessage, 166, [=](auto& p) {
        FIELD(p, ItemID, uint8_t, 34, x("03"), 3);
        FIELD(p, Username, std::string, 4, "ann", "ann");
        // Tag 113 is written with addString and described by hand, as it doesn't go through a
        // named accessor like the fields around it. Its "bob" differs from the "ann" of tag 4, so
        // mixing up thrower and target would show.
        p.add(param(113, "bob", [](MpMessage& m) { m.addString(113, "bob"); }));
        token(p);
    });
    // Both ways: the server's chat line names the speaker.
    CHECK_VIEW(MpChatRequestMessage, 80, [=](auto& p) {
        token(p);
        // What a tag means depends on the message type: 64 is text here and a one-byte number in
        // the result push. Its width can change too, as tag 88 is one byte in this view and four
        // in the join push.
        FIELD(p, Text, std::string, 64, "hello", "hello");
        FIELD(p, Username, std::string, 4, "ann", "ann");
        FIELD(p, Fullname, std::string, 15, "Ann Bell", "Ann Bell");
        FIELD(p, Vip, uint8_t, 88, x("03"), 3);
        FIELD(p, EmotionID, uint32_t, 65, x("00 00 00 09"), 9);
    });
    CHECK_VIEW(MpShakeRequestMessage, 145, [=](auto& p) {
        token(p);
        FIELD(p, Time, uint32_t, 47, x("00 00 00 0F"), 15);
    });
    CHECK_VIEW(MpChangeStateRequestMessage, 147, token);
}

TEST(TableRequests, HandWrittenCardPlaysReadAndBuildThroughTheirViews) {
    auto token = [](auto& p) { FIELD(p, TokenId, std::string, 0, "tok", "tok"); };
    // The token and the single card are shared by the put, eat and pick requests. The get request
    // takes the token alone, since the player asking for a card has none to name.
    auto card = [=](auto& p) {
        token(p);
        FIELD(p, CardNumber, uint8_t, 50, x("0C"), 12);
        FIELD(p, CardFormat, uint8_t, 51, x("03"), 3);
    };
    CHECK_VIEW(MpPutCardRequestMessage, 43, [=](auto& p) {
        card(p);
        FIELD(p, LstCard, Cards, 46, kCards, kCardValues);
    });
    CHECK_VIEW(MpGetCardRequestMessage, 44, token);
    CHECK_VIEW(MpEatCardRequestMessage, 45, card);
    CHECK_VIEW(MpPickCardRequestMessage, 54, card);
    // The lay-down as the Ta La tables send it (melds) and as a flat card list.
    CHECK_VIEW(MpDownCardRequestMessage, 41, [=](auto& p) {
        token(p);
        FIELD(p, LstDownCard, std::vector<Cards>, 46, x("03 01 02 00 02 02 00 03 02 00 01 0D 04 01"),
              {{StructCard(1, 2), StructCard(2, 2), StructCard(3, 2)}, {StructCard(13, 4, 1)}});
        FIELD(p, MessageId, uint32_t, 119, x("00 00 00 2A"), 42);
    });
    CHECK_VIEW(MpDownCardRequestMessage, 41, [=](auto& p) {
        token(p);
        FIELD(p, LstDownCard, Cards, 46, kCards, kCardValues);
        // The largest 32-bit number checks that the play number is unsigned and uses all four
        // bytes; the 42 of the check above would fit into one.
        FIELD(p, MessageId, uint32_t, 119, x("FF FF FF FF"), 0xFFFFFFFFu);
    });
    CHECK_VIEW(MpSentCardRequestMessage, 49, [=](auto& p) {
        token(p);
        FIELD(p, LstCardSent, Cards, 46, kCards, kCardValues);
    });
    CHECK_VIEW(MpNoticeSamRequestMessage, 77, [=](auto& p) {
        token(p);
        FIELD(p, Type, uint8_t, 54, x("01"), 1);
    });
    CHECK_VIEW(MpVesusRequestMessage, 78, [=](auto& p) {
        token(p);
        FIELD(p, Username, std::string, 4, "bob", "bob");
    });
    CHECK_VIEW(MpCallBingoRequestMessage, 180, [=](auto& p) {
        token(p);
        FIELD(p, LevelBingo, uint8_t, 21, x("0E"), 14);
    });
    // This view has the same message type, 51, as the two bet requests below, and tag 54 is common
    // to all three. Nothing in the type number tells them apart.
    CHECK_VIEW(MpXuongUmessagerequest, 51, [=](auto& p) {
        token(p);
        FIELD(p, Type, uint8_t, 54, x("01"), 1);
    });
    CHECK_VIEW(MpSwapCardRequestMessage, 55, [=](auto& p) {
        token(p);
        // A position of 0 is a real value: it must be sent as a byte and found again, not treated
        // as a field that was left out.
        FIELD(p, PositionCard1, uint8_t, 58, x("00"), 0);
        FIELD(p, PositionCard2, uint8_t, 59, x("0C"), 12);
    });
    CHECK_VIEW(MpSwapDoneRequestMessage, 56, token);
    CHECK_VIEW(MpSwapDoneWithBingoRequestMessage, 74, token);
    auto bet = [=](auto& p) {
        token(p);
        FIELD(p, Type, uint8_t, 54, x("02"), 2);
        FIELD(p, Index, uint8_t, 34, x("01"), 1);
        FIELD(p, Balance, uint32_t, 18, x("00 00 27 10"), 10000);
    };
    CHECK_VIEW(MpBetMoneyRequestMessage, 51, bet);
    CHECK_VIEW(MpBetMoneyTaiXiuRequestMessage, 51, bet);
}

// What the tables send, as the server must see it.
TEST(TableRequests, TablesSendTheirPlaysInTheseShapes) {
    // Signs a new request and returns the same pointer with its concrete type, so the caller can
    // go on using that view's setters. It doesn't take ownership; each builder below wraps the
    // pointer in a unique_ptr when it returns.
    const auto signedBy = [](auto* view) {
        view->setTokenId("tok");
        return view;
    };
    // Each row has a name, a builder, the message type and the exact parameters expected. The
    // builders capture signedBy by reference, so they must run while this function is active, as
    // the loop at the end does.
    const Shape cases[] = {
        {"Ta La discard: one card, no list",
         [&] {
             auto* put = signedBy(new MpPutCardRequestMessage());
             // The format is set before the number, and the expected list has tag 51 before tag 50
             // to match. Swapping the two calls would change the message that is built.
             put->setCardFormat(2);
             put->setCardNumber(7);
             return std::unique_ptr<MpMessage>(put);
         },
         43, withToken({{51, x("02")}, {50, x("07")}})},
        {"Sam put: the list, no single card",
         [&] {
             auto* put = signedBy(new MpPutCardRequestMessage());
             put->setLstCard(kCardValues);
             return std::unique_ptr<MpMessage>(put);
         },
         43, withToken({{46, kCards}})},
        {"Sam pass without a stored play number",
         [&] { return std::unique_ptr<MpMessage>(signedBy(new MpDownCardRequestMessage())); }, 41,
         withToken({})},
        {"Sam pass answering play 42",
         [&] {
             auto* pass = signedBy(new MpDownCardRequestMessage());
             pass->setMessageId(42);
             return std::unique_ptr<MpMessage>(pass);
         },
         41, withToken({{119, x("00 00 00 2A")}})},
        {"Ta La lay-down without melds",
         [&] {
             auto* down = signedBy(new MpDownCardRequestMessage());
             // The type is spelled out because setLstDownCard takes either melds or flat cards,
             // and bare braces would fit both. An empty list adds no tag 46, so the result equals
             // a pass.
             down->setLstDownCard(std::vector<Cards>{});
             return std::unique_ptr<MpMessage>(down);
         },
         41, withToken({})},
        {"the table's invite button",
         [&] { return std::unique_ptr<MpMessage>(signedBy(new MpInvitePlayerRequestMessage())); }, 97,
         withToken({})},
        {"the invitation box",
         [&] {
             auto* invite = signedBy(new MpInvitePlayerRequestMessage());
             invite->setUsername("bob");
             return std::unique_ptr<MpMessage>(invite);
         },
         97, withToken({{4, "bob"}})},
        {"sending nothing more onto the melds",
         [&] {
             auto* sent = signedBy(new MpSentCardRequestMessage());
             // The server can't tell an empty list from a list that was never set: neither leaves
             // a parameter behind, so the message holds just the token.
             sent->setLstCardSent({});
             return std::unique_ptr<MpMessage>(sent);
         },
         49, withToken({})},
        {"a raise",
         [&] {
             // The index is not set here, and tag 34 is accordingly absent from the expected
             // message. A setter that isn't called leaves no default value on the wire.
             auto* bet = signedBy(new MpBetMoneyRequestMessage());
             bet->setType(2);
             bet->setBalance(500);
             return std::unique_ptr<MpMessage>(bet);
         },
         51, withToken({{54, x("02")}, {18, x("00 00 01 F4")}})},
    };
    for (const Shape& c : cases) {
        check(c);
    }
}

// A lay-down of melds that reaches 10,230 packed bytes exactly before its last card is dropped;
// one byte less and it is sent whole.
TEST(TableRequests, LayDownStopsAtThePackingLimitBeforeACard) {
    struct Case {
        const char* name;
        size_t melds;  // melds of 3 cards are 10 bytes each: 1,023 of them pack 10,230 bytes
        bool extraCard;
        bool sent;
    };
    // The first two rows share the same 10,230 bytes, so a full list is accepted as long as no
    // card follows. In the last row 1,022 melds take 10,220 bytes and the extra one adds a count
    // byte and three card bytes, which makes 10,224.
    const Case cases[] = {
        {"1,023 melds, nothing after them", 1023, false, true},
        {"one more card after 10,230 bytes", 1023, true, false},
        {"one more card after 10,220 bytes", 1022, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Cards> melds(c.melds, Cards(3, StructCard(1, 1)));
        if (c.extraCard) {
            melds.push_back({StructCard(2, 2)});
        }
        MpDownCardRequestMessage down;
        down.setLstDownCard(melds);
        std::string raw;
        // A list over the limit is not shortened: tag 46 is missing altogether, so the lookup
        // returns false.
        EXPECT_EQ(down.getDataByTag(46, raw), c.sent);
    }
}

}  // namespace
