// The profile, account and item replies: each view against a message spelled by hand, and the
// list-type byte that sits beside the message type.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mplib/MpViews.h"
#include "support/ReplyFixture.h"

using namespace mp::views;
using namespace reply_fixture;

namespace {

TEST(ProfileReplies, TypesOfEveryView) {
    expectTypes({
        {"MpChangeInfoResponseMessage", 9, 9},
        {"MpLoadItemDetailResponseMessage", 25, 25},
        {"MpBuyItemResponseMessage", 27, 27},
        {"MpLoadInfoResponseMessage", 29, 29},
        {"MpChangePassResponseMessage", 39, 39},
        {"MpLoadInventoryResponseMessage", 103, 103},
        {"MpUseItemResponseMessage", 105, 105},
        {"MpLoadShareLinkResponseMessage", 174, 174},
        {"MpConnectAccountShareResponseMessage", 176, 176},
        {"MpProcessGetLinkPrivateResponseMessage", 183, 183},
    });
}

TEST(ProfileReplies, HandSpelledMessagesReadAndBuildThroughTheViews) {
    runFixtures({
        {"MpLoadInfoResponseMessage",
         [] {
             return wire(29, {{18, h("00 0F 42 40")},
                              {80, h("00 00 01 F4")},
                              {21, h("00 2A")},
                              {19, h("07")},
                              {93, "fb9"},
                              {4, "ann"},
                              {15, "Ann B"},
                              {20, h("01")},
                              {16, h("01 31 2D 00")},
                              {25, "0912"},
                              {17, "a@b"},
                              {81, h("01")},
                              {82, h("02")},
                              {83, h("00 00 00 0C")},
                              {84, h("00 00 00 22")},
                              {54, h("01")},
                              {88, h("00 00 00 03")},
                              {47, h("00 00 0E 10")},
                              {78, h("00 98 96 80")}});
         },
         [] {
             auto v = std::make_unique<MpLoadInfoResponseMessage>();
             v->setBalance(1000000);
             v->setGoldBalance(500);
             v->setLevel(42);
             v->setAvatarID(7);
             v->setFacebookId("fb9");
             v->setUserName("ann");
             v->setFullName("Ann B");
             v->setGender(1);
             v->setBirthday(20000000);
             v->setPhoneNumber("0912");
             v->setEmail("a@b");
             v->setIsFriend(1);
             v->setIsInorgeKick(2);
             v->setLoseCounter(12);
             v->setWinCounter(34);
             v->setType(1);
             v->setVipLevel(3);
             v->setTimePlay(3600);
             v->setBiggestMoneyWin(10000000);
             return v;
         },
         [](const MpMessage& m) {
             using R = MpLoadInfoResponseMessage::Reader;
             const R r(m);
             expectGet(r, &R::getBalance, 1000000);
             expectGet(r, &R::getGoldBalance, 500);
             expectGet(r, &R::getLevel, 42);
             expectGet(r, &R::getAvatarID, 7);
             expectGet(r, &R::getFacebookId, "fb9");
             expectGet(r, &R::getUserName, "ann");
             expectGet(r, &R::getFullName, "Ann B");
             expectGet(r, &R::getGender, 1);
             expectGet(r, &R::getBirthday, 20000000);
             expectGet(r, &R::getPhoneNumber, "0912");
             expectGet(r, &R::getEmail, "a@b");
             expectGet(r, &R::getIsFriend, 1);
             expectGet(r, &R::getIsInorceKick, 2);
             expectGet(r, &R::getLoseCounter, 12);
             expectGet(r, &R::getWinCounter, 34);
             expectGet(r, &R::getType, 1);
             expectGet(r, &R::getVipLevel, 3);
             expectGet(r, &R::getTimePlay, 3600);
             expectGet(r, &R::getBigeestMoneyWin, 10000000);
         }},
        {"MpLoadItemDetailResponseMessage",
         [] {
             return wire(25, {{35, h("00 00 00 1E")}, {36, h("00 00 27 10")}, {54, h("01")}});
         },
         [] {
             auto v = std::make_unique<MpLoadItemDetailResponseMessage>();
             v->setLifeTime(30);
             v->setBalance(10000);
             v->setType(1);
             return v;
         },
         [](const MpMessage& m) {
             using R = MpLoadItemDetailResponseMessage::Reader;
             const R r(m);
             expectGet(r, &R::getLifeTime, 30);
             expectGet(r, &R::getBalance, 10000);
             expectGet(r, &R::getType, 1);
         }},
        {"MpLoadInventoryResponseMessage",
         [] {
             return wire(103, {{54, h("04")},
                               {85, h("00 00 00 05 00 00 00 3C 00 00 00 00 01"
                                      "00 00 00 09 00 00 00 00 00 00 00 02 00")}});
         },
         [] {
             auto v = std::make_unique<MpLoadInventoryResponseMessage>();
             v->setType(4);
             v->setLstItem({{5, 60, 0, 1}, {9, 0, 2, 0}});
             return v;
         },
         [](const MpMessage& m) {
             using R = MpLoadInventoryResponseMessage::Reader;
             const R r(m);
             expectGet(r, &R::getType, 4);
             std::vector<StructItem> items;
             EXPECT_TRUE(r.getLstItem(items));
             ASSERT_EQ(items.size(), 2u);
             EXPECT_EQ(items[0].itemId, 5u);
             EXPECT_EQ(items[0].duration, 60u);
             EXPECT_EQ(items[0].flag, 1);
             EXPECT_EQ(items[1].itemId, 9u);
             EXPECT_EQ(items[1].value3, 2u);
         }},
        {"MpLoadShareLinkResponseMessage",
         [] {
             return wire(174, {{104, "http://s/1"}, {54, h("02")}});
         },
         [] {
             auto v = std::make_unique<MpLoadShareLinkResponseMessage>();
             v->setLinkShare("http://s/1");
             v->setType(2);
             return v;
         },
         [](const MpMessage& m) {
             using R = MpLoadShareLinkResponseMessage::Reader;
             const R r(m);
             expectGet(r, &R::getLinkShare, "http://s/1");
             expectGet(r, &R::getType, 2);
         }},
        {"MpConnectAccountShareResponseMessage",
         [] {
             return wire(176, {{97, h("00 00 13 88")}, {18, h("00 01 86 A0")}});
         },
         [] {
             auto v = std::make_unique<MpConnectAccountShareResponseMessage>();
             v->setChangeBalance(5000);
             v->setBalance(100000);
             return v;
         },
         [](const MpMessage& m) {
             using R = MpConnectAccountShareResponseMessage::Reader;
             const R r(m);
             expectGet(r, &R::getChangeBalance, 5000);
             expectGet(r, &R::getBalance, 100000);
         }},
        {"MpProcessGetLinkPrivateResponseMessage",
         [] {
             return wire(183, {{104, "https://p"}, {79, h("43 61 72 64 00 53 4D 53 00")}});
         },
         [] {
             auto v = std::make_unique<MpProcessGetLinkPrivateResponseMessage>();
             v->setUrl("https://p");
             v->setVectorString({"Card", "SMS"});
             return v;
         },
         [](const MpMessage& m) {
             using R = MpProcessGetLinkPrivateResponseMessage::Reader;
             const R r(m);
             expectGet(r, &R::getUrl, "https://p");
             expectGet(r, &R::getVectorString, {"Card", "SMS"});
         }},
    });
}

// Reads tag 54 of a reply of `type` holding `listType` there; the message type stays readable.
template <class View>
void expectListType(unsigned int type, uint8_t listType) {
    const auto m = wire(type, {{54, std::string(1, char(listType))}});
    const typename View::Reader r(*m);
    uint8_t got = 0xEE;
    EXPECT_TRUE(r.getType(got));
    EXPECT_EQ(got, listType);
    EXPECT_EQ(r.getType(), type);
}

// The byte of tag 54 says which list or screen a reply is for; every value is read as it is (the
// hub decides what to show, and shows nothing for values it does not know).
TEST(ProfileReplies, ListTypeByteIsReadBesideTheMessageType) {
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
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.listType));
        c.check(c.type, c.listType);
    }
}

}  // namespace
