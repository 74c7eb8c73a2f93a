// The profile, account and item replies: hand-written fixtures of every view, and the list-type
// byte that sits beside the message type.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mplib/views/ProfileReplies.h"
#include "support/Bytes.h"
#include "support/ViewFixture.h"

using mp::protocol::MpMessage;
using namespace mp::views;
using testing_bytes::fromHex;

// Records have no equality of their own; the fixtures compare them field by field.
static bool same(const StructItem& a, const StructItem& b) {
    // Compares all four members; one added to StructItem has to be added here too, or a wrong
    // value in it would pass unnoticed.
    return a.itemId == b.itemId && a.duration == b.duration && a.value3 == b.value3 && a.flag == b.flag;
}

namespace {

// Each row names a view, its message number and, per field, the tag, a value and the bytes that
// stand for it. Integers are big-endian and their width belongs to the field: 10000 is 00 00 27
// 10, but Level 42 takes two bytes (00 2A) and AvatarID 7 just one.
TEST(ProfileReplies, ViewsMatchTheirFixtures) {
    using Info = MpLoadInfoResponseMessage;
    using Detail = MpLoadItemDetailResponseMessage;
    using Inventory = MpLoadInventoryResponseMessage;
    using Share = MpLoadShareLinkResponseMessage;
    using Connect = MpConnectAccountShareResponseMessage;
    using Link = MpProcessGetLinkPrivateResponseMessage;
    // Tags have to be looked up per message: Balance is tag 36 in message 25 but 18 in 29 and 176.
    // VF_FIELD_AS takes setter and getter separately where their names differ, as in
    // setIsInorgeKick and getIsInorceKick. An item record is 13 bytes, three four-byte numbers and
    // a flag byte, so the two items fill 26 bytes with no count in front. The texts of
    // VectorString end in 00 each, the last one included.
    const view_fixture::View views[] = {
        VF_VIEW(MpChangeInfoResponseMessage, 9),
        VF_VIEW(MpLoadItemDetailResponseMessage, 25,
                VF_FIELD(Detail, LifeTime, 35, 30, fromHex("00 00 00 1E")),
                VF_FIELD(Detail, Balance, 36, 10000, fromHex("00 00 27 10")),
                VF_FIELD(Detail, Type, 54, 1, fromHex("01"))),
        VF_VIEW(MpBuyItemResponseMessage, 27),
        VF_VIEW(
            MpLoadInfoResponseMessage, 29, VF_FIELD(Info, Balance, 18, 1000000, fromHex("00 0F 42 40")),
            VF_FIELD(Info, GoldBalance, 80, 500, fromHex("00 00 01 F4")),
            VF_FIELD(Info, Level, 21, 42, fromHex("00 2A")), VF_FIELD(Info, AvatarID, 19, 7, fromHex("07")),
            VF_TEXT(Info, FacebookId, 93, "fb9"), VF_TEXT(Info, UserName, 4, "ann"),
            VF_TEXT(Info, FullName, 15, "Ann B"), VF_FIELD(Info, Gender, 20, 1, fromHex("01")),
            VF_FIELD(Info, Birthday, 16, 20000000, fromHex("01 31 2D 00")),
            VF_TEXT(Info, PhoneNumber, 25, "0912"), VF_TEXT(Info, Email, 17, "a@b"),
            VF_FIELD(Info, IsFriend, 81, 1, fromHex("01")),
            VF_FIELD_AS(Info, setIsInorgeKick, getIsInorceKick, 82, 2, fromHex("02")),
            VF_FIELD(Info, LoseCounter, 83, 12, fromHex("00 00 00 0C")),
            VF_FIELD(Info, WinCounter, 84, 34, fromHex("00 00 00 22")),
            VF_FIELD(Info, Type, 54, 1, fromHex("01")),
            VF_FIELD(Info, VipLevel, 88, 3, fromHex("00 00 00 03")),
            VF_FIELD(Info, TimePlay, 47, 3600, fromHex("00 00 0E 10")),
            VF_FIELD_AS(Info, setBiggestMoneyWin, getBigeestMoneyWin, 78, 10000000, fromHex("00 98 96 80"))),
        VF_VIEW(MpChangePassResponseMessage, 39),
        VF_VIEW(MpLoadInventoryResponseMessage, 103, VF_FIELD(Inventory, Type, 54, 4, fromHex("04")),
                VF_FIELD(Inventory, LstItem, 85, (std::vector<StructItem>{{5, 60, 0, 1}, {9, 0, 2, 0}}),
                         fromHex("00 00 00 05 00 00 00 3C 00 00 00 00 01"
                                 "00 00 00 09 00 00 00 00 00 00 00 02 00"))),
        VF_VIEW(MpUseItemResponseMessage, 105),
        VF_VIEW(MpLoadShareLinkResponseMessage, 174, VF_TEXT(Share, LinkShare, 104, "http://s/1"),
                VF_FIELD(Share, Type, 54, 2, fromHex("02"))),
        VF_VIEW(MpConnectAccountShareResponseMessage, 176,
                VF_FIELD(Connect, ChangeBalance, 97, 5000, fromHex("00 00 13 88")),
                VF_FIELD(Connect, Balance, 18, 100000, fromHex("00 01 86 A0"))),
        VF_VIEW(MpProcessGetLinkPrivateResponseMessage, 183, VF_TEXT(Link, Url, 104, "https://p"),
                VF_FIELD(Link, VectorString, 79, (std::vector<std::string>{"Card", "SMS"}),
                         fromHex("43 61 72 64 00 53 4D 53 00"))),
    };
    for (const auto& v : views) {
        view_fixture::check(v);
    }
}

// Reads tag 54 of a reply of `type` holding `listType` there; the message type stays readable.
template <class View>
void expectListType(unsigned int type, uint8_t listType) {
    MpMessage m(type);
    m.addUInt8(54, listType);
    const typename View::Reader r(m);
    // 0xEE is none of the list types in the table, so a getter that returns true without storing
    // anything fails the next check, even for list type 0.
    uint8_t got = 0xEE;
    EXPECT_TRUE(r.getType(got));
    EXPECT_EQ(got, listType);
    // Without an argument getType gives the message number, with one it reads tag 54: for the case
    // 103/4 the two calls must yield 103 and 4.
    EXPECT_EQ(r.getType(), type);
}

// The byte of tag 54 says which list or screen a reply is for; every value is read as it is (the
// hub decides what to show, and shows nothing for values it does not know).
TEST(ProfileReplies, ListTypeByteIsReadBesideTheMessageType) {
    // The view is a template argument, fixed at compile time, so each row carries a pointer to the
    // instance for its view; the number beside it has to be that view's own message type.
    struct Case {
        unsigned int type;
        uint8_t listType;
        void (*check)(unsigned int, uint8_t);
    };
    const Case cases[] = {
        {103, 0, &expectListType<MpLoadInventoryResponseMessage>},
        {103, 4, &expectListType<MpLoadInventoryResponseMessage>},
        {103, 7, &expectListType<MpLoadInventoryResponseMessage>},
        {29, 0, &expectListType<MpLoadInfoResponseMessage>},
        {29, 1, &expectListType<MpLoadInfoResponseMessage>},
        {29, 2, &expectListType<MpLoadInfoResponseMessage>},
    };
    for (const Case& c : cases) {
        // to_string takes the byte as a number, so the trace reads 103/4; streamed directly, a
        // uint8_t would print as a character.
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.listType));
        c.check(c.type, c.listType);
    }
}

}  // namespace
