// The requests of a seated player read from and built as messages written by hand, and the
// shapes the tables send (put, pass, lay-down, invitation, thrown item).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mplib/views/TableRequests.h"
#include "support/CatalogueFixture.h"

using mp::protocol::MpMessage;
using namespace mp::views;
using namespace catalogue;
using testing_bytes::encode;
using testing_bytes::toHex;

namespace {

// The sign-in token first, then `params`.
Params withToken(const Params& params) {
    return joined({{0, "tok"}}, params);
}

TEST(TableRequests, HandWrittenRequestsReadAndBuildThroughTheirViews) {
    auto token = [](auto& p) { FIELD(p, TokenId, std::string, "tok"); };
    CHECK_VIEW(MpJoinTableRequestMessage, 30, withToken({{54, x("01")}, {32, x("00 00 30 39")}, {5, "pw"}}),
               [=](auto& p) {
                   token(p);
                   FIELD(p, Type, uint8_t, 1);
                   FIELD(p, TableID, uint32_t, 12345);
                   FIELD(p, Passwords, std::string, "pw");
               });
    CHECK_VIEW(MpPingRequestMessage, 32, withToken({}), token);
    CHECK_VIEW(MpReadyRequestMessage, 40, withToken({}), token);
    CHECK_VIEW(MpLeaveTableRequestMessage, 42, withToken({}), token);
    CHECK_VIEW(MpAskLeaveTableRequestMessage, 134, withToken({}), token);
    CHECK_VIEW(MpLeaveGameRequestMessage, 94, withToken({{27, x("0F")}}), [=](auto& p) {
        token(p);
        FIELD(p, GameID, uint8_t, 15);
    });
    CHECK_VIEW(MpChangeTableInfoRequestMessage, 47, withToken({{18, x("00 00 13 88")}, {5, "new"}}),
               [=](auto& p) {
                   token(p);
                   FIELD(p, BetsMoney, uint32_t, 5000);
                   FIELD(p, Password, std::string, "new");
               });
    CHECK_VIEW(MpChangeBetsMoneyRequestMessage, 48, withToken({{18, x("00 00 07 D0")}}), [=](auto& p) {
        token(p);
        FIELD(p, BetsMoney, uint32_t, 2000);
    });
    CHECK_VIEW(MpInvitePlayerRequestMessage, 97,
               withToken({{4, "bob"}, {32, x("00 00 00 07")}, {53, x("00 00 03 E8")}}), [=](auto& p) {
                   token(p);
                   FIELD(p, Username, std::string, "bob");
                   FIELD(p, TableID, uint32_t, 7);
                   FIELD(p, BetMoney, uint32_t, 1000);
               });
    CHECK_VIEW(MpKickRequestMessage, 121, withToken({{4, "bob"}}), [=](auto& p) {
        token(p);
        FIELD(p, Username, std::string, "bob");
    });
    CHECK_VIEW(MpReportRequestMessage, 151, withToken({{4, "bob"}, {54, x("02")}}), [=](auto& p) {
        token(p);
        FIELD(p, Username, std::string, "bob");
        FIELD(p, Type, uint8_t, 2);
    });
    // Tag 4 names the thrower (the sender itself) and tag 113 the target; the sender sets the
    // fields before the token.
    CHECK_VIEW(MpThrowItemRequestMessage, 166, (Params{{34, x("03")}, {4, "ann"}, {113, "bob"}, {0, "tok"}}),
               [=](auto& p) {
                   FIELD(p, ItemID, uint8_t, 3);
                   FIELD(p, Username, std::string, "ann");
                   p.built.addString(113, "bob");
                   EXPECT_EQ(p.read.message().getString(113, ""), "bob");
                   token(p);
               });
    // Both ways: the server's chat line names the speaker.
    CHECK_VIEW(
        MpChatRequestMessage, 80,
        withToken({{64, "hello"}, {4, "ann"}, {15, "Ann Bell"}, {88, x("03")}, {65, x("00 00 00 09")}}),
        [=](auto& p) {
            token(p);
            FIELD(p, Text, std::string, "hello");
            FIELD(p, Username, std::string, "ann");
            FIELD(p, Fullname, std::string, "Ann Bell");
            FIELD(p, Vip, uint8_t, 3);
            FIELD(p, EmotionID, uint32_t, 9);
        });
    CHECK_VIEW(MpShakeRequestMessage, 145, withToken({{47, x("00 00 00 0F")}}), [=](auto& p) {
        token(p);
        FIELD(p, Time, uint32_t, 15);
    });
    CHECK_VIEW(MpChangeStateRequestMessage, 147, withToken({}), token);
}

TEST(TableRequests, HandWrittenCardPlaysReadAndBuildThroughTheirViews) {
    auto token = [](auto& p) { FIELD(p, TokenId, std::string, "tok"); };
    auto card = [=](auto& p) {
        token(p);
        FIELD(p, CardNumber, uint8_t, 12);
        FIELD(p, CardFormat, uint8_t, 3);
    };
    const Params cardTags = withToken({{50, x("0C")}, {51, x("03")}});
    CHECK_VIEW(MpPutCardRequestMessage, 43, withToken({{50, x("0C")}, {51, x("03")}, {46, kCards}}),
               [=](auto& p) {
                   card(p);
                   FIELD(p, LstCard, Cards, kCardValues);
               });
    CHECK_VIEW(MpGetCardRequestMessage, 44, withToken({}), token);
    CHECK_VIEW(MpEatCardRequestMessage, 45, cardTags, card);
    CHECK_VIEW(MpPickCardRequestMessage, 54, cardTags, card);
    // The lay-down as the Ta La tables send it (melds) and as a flat card list.
    CHECK_VIEW(MpDownCardRequestMessage, 41,
               withToken({{46, x("03 01 02 00 02 02 00 03 02 00 01 0D 04 01")}, {119, x("00 00 00 2A")}}),
               [=](auto& p) {
                   token(p);
                   FIELD(p, LstDownCard, std::vector<Cards>,
                         {{StructCard(1, 2), StructCard(2, 2), StructCard(3, 2)}, {StructCard(13, 4, 1)}});
                   FIELD(p, MessageId, uint32_t, 42);
               });
    CHECK_VIEW(MpDownCardRequestMessage, 41, withToken({{46, kCards}, {119, x("FF FF FF FF")}}),
               [=](auto& p) {
                   token(p);
                   FIELD(p, LstDownCard, Cards, kCardValues);
                   FIELD(p, MessageId, uint32_t, 0xFFFFFFFFu);
               });
    CHECK_VIEW(MpSentCardRequestMessage, 49, withToken({{46, kCards}}), [=](auto& p) {
        token(p);
        FIELD(p, LstCardSent, Cards, kCardValues);
    });
    CHECK_VIEW(MpNoticeSamRequestMessage, 77, withToken({{54, x("01")}}), [=](auto& p) {
        token(p);
        FIELD(p, Type, uint8_t, 1);
    });
    CHECK_VIEW(MpVesusRequestMessage, 78, withToken({{4, "bob"}}), [=](auto& p) {
        token(p);
        FIELD(p, Username, std::string, "bob");
    });
    CHECK_VIEW(MpCallBingoRequestMessage, 180, withToken({{21, x("0E")}}), [=](auto& p) {
        token(p);
        FIELD(p, LevelBingo, uint8_t, 14);
    });
    CHECK_VIEW(MpXuongUmessagerequest, 51, withToken({{54, x("01")}}), [=](auto& p) {
        token(p);
        FIELD(p, Type, uint8_t, 1);
    });
    CHECK_VIEW(MpSwapCardRequestMessage, 55, withToken({{58, x("00")}, {59, x("0C")}}), [=](auto& p) {
        token(p);
        FIELD(p, PositionCard1, uint8_t, 0);
        FIELD(p, PositionCard2, uint8_t, 12);
    });
    CHECK_VIEW(MpSwapDoneRequestMessage, 56, withToken({}), token);
    CHECK_VIEW(MpSwapDoneWithBingoRequestMessage, 74, withToken({}), token);
    auto bet = [=](auto& p) {
        token(p);
        FIELD(p, Type, uint8_t, 2);
        FIELD(p, Index, uint8_t, 1);
        FIELD(p, Balance, uint32_t, 10000);
    };
    const Params betTags = withToken({{54, x("02")}, {34, x("01")}, {18, x("00 00 27 10")}});
    CHECK_VIEW(MpBetMoneyRequestMessage, 51, betTags, bet);
    CHECK_VIEW(MpBetMoneyTaiXiuRequestMessage, 51, betTags, bet);
}

// What the tables send, as the server must see it.
TEST(TableRequests, TablesSendTheirPlaysInTheseShapes) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<MpMessage>()> build;
        unsigned int type;
        Params params;
    };
    const auto signedBy = [](auto* view) {
        view->setTokenId("tok");
        return view;
    };
    const Case cases[] = {
        {"Ta La discard: one card, no list",
         [&] {
             auto* put = signedBy(new MpPutCardRequestMessage());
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
             sent->setLstCardSent({});
             return std::unique_ptr<MpMessage>(sent);
         },
         49, withToken({})},
        {"a raise",
         [&] {
             auto* bet = signedBy(new MpBetMoneyRequestMessage());
             bet->setType(2);
             bet->setBalance(500);
             return std::unique_ptr<MpMessage>(bet);
         },
         51, withToken({{54, x("02")}, {18, x("00 00 01 F4")}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<MpMessage> built = c.build();
        EXPECT_EQ(built->getType(), c.type);
        EXPECT_EQ(toHex(encode(*built)), toHex(encode(*catalogue::handWritten(c.type, c.params))));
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
        EXPECT_EQ(down.getDataByTag(46, raw), c.sent);
    }
}

}  // namespace
