// The item, reward and money requests: hand-written fixtures of every view, the shapes their
// builders send and the SMS package request's fixed type.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mplib/views/EconomyRequests.h"
#include "support/Bytes.h"
#include "support/ViewFixture.h"

using mp::protocol::MpMessage;
using namespace mp::views;
using testing_bytes::fromHex;

namespace {

// Each row ties a view class to its type number and each of its fields to a tag, a sample value
// and the bytes that the value must have on the wire. The bytes are written by hand and not
// computed from the value, so a field that changes its width, byte order or tag is caught even
// when its setter and getter still agree with each other. A class added to the catalogue needs a
// row of its own here, since nothing derives the rows from the classes.
TEST(EconomyCatalogue, EconomyRequestsMatchTheirFixtures) {
    using Etemet = MpLoadEtemetInfoRequestMessage;
    using Scratch = MpRechacCardRequestMessage;
    using Visa = MpLoadVISAInfoRequestMessage;
    using Inventory = MpLoadInventoryRequestMessage;
    using Take = MpTakeRewardVipRequestMessage;
    using Receipt = MpSendNotifyPurchaseRequestMessage;
    using DoX = MpDoXMoneyRequestMessage;
    using Sms = MpLoadEtemetInfoRequestMessage_21;
    // The receipt's constructor names the platform first; its OS field adds another copy.
    const view_fixture::Field platform = view_fixture::param(9, "a", [](MpMessage&) {});
    // The width belongs to the field and not to the size of the value: item id 300 takes four
    // bytes, 00 00 01 2C, while charge id 12 takes the single byte 0C. The samples 0x80000000 and
    // 0x00FFFFFF show that a set top bit and a leading zero byte both survive. A tag has no
    // meaning of its own across views: 34 is a 32-bit item id in one request and a text item code
    // in another, and 4 holds a player name, an ID or a username.
    const view_fixture::View views[] = {
        VF_VIEW(MpLoadItemDetailRequestMessage, 24,
                VF_FIELD(MpLoadItemDetailRequestMessage, ItemID, 34, 0x01020304, fromHex("01 02 03 04"))),
        VF_VIEW(MpBuyItemRequestMessage, 26,
                VF_FIELD(MpBuyItemRequestMessage, ItemID, 34, 300, fromHex("00 00 01 2C"))),
        VF_VIEW(MpLoadEtemetInfoRequestMessage, 87, VF_TEXT(Etemet, OS, 9, "a"),
                VF_TEXT(Etemet, Country, 75, "vn"), VF_FIELD(Etemet, ChargeID, 76, 12, fromHex("0C")),
                VF_TEXT(Etemet, ProductCode, 74, "pkg"), VF_TEXT(Etemet, TelCo, 89, "vtl"),
                VF_FIELD(Etemet, TypeMoney, 54, 1, fromHex("01"))),
        VF_VIEW(MpRechacCardRequestMessage, 89, VF_TEXT(Scratch, Serrial, 77, "s123"),
                VF_TEXT(Scratch, Number, 78, "n456"), VF_TEXT(Scratch, Telco, 89, "vms"),
                VF_FIELD(Scratch, ChargeID, 76, 2, fromHex("02"))),
        VF_VIEW(MpLoadVISAInfoRequestMessage, 91, VF_TEXT(Visa, OS, 9, "a"), VF_TEXT(Visa, Country, 75, "vn"),
                VF_FIELD(Visa, ChargeID, 76, 3, fromHex("03")), VF_TEXT(Visa, ProductCode, 74, "pkg"),
                VF_FIELD(Visa, TypeMoney, 54, 2, fromHex("02"))),
        VF_VIEW(MpLuckyRollRequestMessage, 100,
                VF_FIELD(MpLuckyRollRequestMessage, Type, 54, 1, fromHex("01"))),
        VF_VIEW(MpLoadInventoryRequestMessage, 102, VF_FIELD(Inventory, Type, 54, 4, fromHex("04")),
                VF_FIELD_AS(Inventory, setPlayername, getPlayerName, 4, "ann", "ann"),
                VF_FIELD(Inventory, Page, 70, 2, fromHex("02"))),
        VF_VIEW(MpUseItemRequestMessage, 104,
                VF_FIELD(MpUseItemRequestMessage, ItemID, 34, 0x80000000, fromHex("80 00 00 00"))),
        VF_VIEW(MpGetFreeLuckyRollTurnRequestMessage, 106),
        VF_VIEW(MpLoadTransferCoinInfoRequestMessage, 117),
        VF_VIEW(MpTransferCoinRequestMessage, 119,
                VF_FIELD(MpTransferCoinRequestMessage, GoldBalance, 80, 1000, fromHex("00 00 03 E8"))),
        VF_VIEW(MpLoadRewardVipRequestMessage, 126,
                VF_FIELD(MpLoadRewardVipRequestMessage, Type, 54, 1, fromHex("01"))),
        VF_VIEW(MpTakeRewardVipRequestMessage, 128, VF_FIELD(Take, Type, 54, 1, fromHex("01")),
                VF_TEXT(Take, ItemCode, 34, "card50"), VF_TEXT(Take, Fullname, 15, "Ann"),
                VF_TEXT(Take, Address, 94, "1 Road"), VF_TEXT(Take, ID, 4, "0123"),
                VF_TEXT(Take, PhoneNumber, 25, "0909"), VF_TEXT(Take, Email, 17, "a@b.c")),
        VF_VIEW(MpLoadTaskRequestMessage, 130),
        // A text task id, unlike the 32-bit one of type 164.
        VF_VIEW(MpCompleteTaskRequestMessage, 132, VF_TEXT(MpCompleteTaskRequestMessage, TaskID, 96, "17")),
        VF_VIEW(mpGetRechacPromotionRequestMessage, 138),
        VF_VIEW(MpGiftCodeRequestMessage, 140, VF_TEXT(MpGiftCodeRequestMessage, Giftcode, 101, "GIFT1")),
        view_fixture::view<Receipt>(
            "MpSendNotifyPurchaseRequestMessage", 144, {144},
            {platform, VF_TEXT(Receipt, OS, 9, "a"), VF_TEXT(Receipt, TransID, 113, "tx1"),
             VF_TEXT(Receipt, Username, 4, "ann"), VF_TEXT(Receipt, IAPCode, 115, "gold_1"),
             VF_TEXT(Receipt, Package, 106, "pkg"), VF_TEXT(Receipt, DeviceID, 6, "dev"),
             VF_TEXT(Receipt, TransReceipt, 114, "rcpt")}),
        // The SMS package request reads and writes through its base's accessors.
        VF_VIEW(MpLoadEtemetInfoRequestMessage_21, 148, VF_TEXT(Sms, OS, 9, "a"),
                VF_TEXT(Sms, Country, 75, "vn"), VF_FIELD(Sms, ChargeID, 76, 12, fromHex("0C")),
                VF_TEXT(Sms, ProductCode, 74, "pkg"), VF_TEXT(Sms, TelCo, 89, "vtl"),
                VF_FIELD(Sms, TypeMoney, 54, 1, fromHex("01"))),
        VF_VIEW(MpGetFreeCardTurnRequestMessage, 154),
        VF_VIEW(MpOpenCardRequestMessage, 156),
        VF_VIEW(MpLoadXMoneyRequestMessage, 158,
                VF_FIELD(MpLoadXMoneyRequestMessage, Type, 54, 0, fromHex("00"))),
        VF_VIEW(MpDoXMoneyRequestMessage, 160, VF_TEXT(DoX, ItemCode, 34, "x1"), VF_TEXT(DoX, PIN, 5, "pin"),
                VF_FIELD(DoX, Type, 54, 1, fromHex("01"))),
        VF_VIEW(MpLoadTaskInfoRequestMessage, 162),
        VF_VIEW(MpGetTaskRewardRequestMessage, 164,
                VF_FIELD(MpGetTaskRewardRequestMessage, TaskID, 96, 17, fromHex("00 00 00 11"))),
        VF_VIEW(MpLoadBlackMarketRequestMessage, 167),
        VF_VIEW(MpEventCheckPointRequestMessage, 169),
        VF_VIEW(MpProcessBlackMarketDoXRequestMessage, 171,
                VF_FIELD(MpProcessBlackMarketDoXRequestMessage, GoldBalance, 80, 0x00FFFFFF,
                         fromHex("00 FF FF FF"))),
    };
    // The rows share one check, so a new view needs only data and no code of its own.
    for (const auto& v : views) {
        view_fixture::check(v);
    }
}

// The fixtures above take the fields of a view one by one; here several setters run on one
// message, and the parameters of the whole message are compared with a written list. That shows
// which parameters a sender leaves out, which a check of single fields cannot.
TEST(EconomyCatalogue, BuildersSendTheirShapes) {
    // A shape holds a label, a filled message, the expected type and the expected pairs of tag and
    // value. The pairs stand in the order of the setter calls, because each setter adds its
    // parameter behind those already there. Reordering the calls in a lambda therefore means
    // reordering its list.
    const view_fixture::Shape shapes[] = {
        {"scratch card: no charge id",
         view_fixture::filled<MpRechacCardRequestMessage>([](auto& m) {
             // The token travels under tag 0, ahead of the card's own fields, because it is set
             // first.
             m.setTokenId("t");
             m.setNumber("n456");
             // This setter fills tag 77, the tag that the fixture row lists under the spelling
             // Serrial.
             m.setSerrial("s123");
             m.setTelco("vms");
         }),
         89,
         {{0, "t"}, {78, "n456"}, {77, "s123"}, {89, "vms"}}},
        {"purchase receipt on Android: no token",
         view_fixture::filled<MpSendNotifyPurchaseRequestMessage>([](auto& m) {
             // No call sets the platform here, yet the expected list begins with tag 9 and "a":
             // the constructor has already added it. Calling the OS setter as well would put a
             // second tag 9 into the message.
             m.setTransID("tx1");
             m.setUsername("ann");
             m.setIAPCode("gold_1");
             m.setPackage("pkg");
             m.setDeviceID("dev");
         }),
         144,
         {{9, "a"}, {113, "tx1"}, {4, "ann"}, {115, "gold_1"}, {106, "pkg"}, {6, "dev"}}},
        {"SMS packages through the base's accessors, asked for as another type",
         view_fixture::filled<MpLoadEtemetInfoRequestMessage_21>(87u,
                                                                 [](auto& m) {
                                                                     // The message is built with 87, the type of the base
                                                                     // request, and still has to come out as 148. The
                                                                     // setters called here are those of the base, so the
                                                                     // two requests differ only in their type number.
                                                                     m.setTokenId("t");
                                                                     m.setTypeMoney(1);
                                                                     m.setTelCo("vtl");
                                                                     m.setOS("a");
                                                                     // One byte goes out for the charge id, 0C, and
                                                                     // likewise 01 for the money type above.
                                                                     m.setChargeID(12);
                                                                     m.setProductCode("pkg");
                                                                     m.setCountry("vn");
                                                                 }),
         148,
         {{0, "t"},
          {54, fromHex("01")},
          {89, "vtl"},
          {9, "a"},
          {76, fromHex("0C")},
          {74, "pkg"},
          {75, "vn"}}},
    };
    for (const auto& s : shapes) {
        view_fixture::check(s);
    }
    // The setter and getter of this field are spelled differently, Playername and PlayerName. This
    // pair of calls pins down that both names exist and reach the same parameter, so correcting
    // one spelling alone breaks the test.
    MpLoadInventoryRequestMessage inventory;
    inventory.setPlayername("ann");
    std::string name;
    // The getter reports through its result whether the parameter was found and hands the text
    // back in its argument, so both have to be checked.
    EXPECT_TRUE(inventory.getPlayerName(name));
    EXPECT_EQ(name, "ann");
}

// The SMS package request is always type 148; its base keeps the type it is given.
TEST(EconomyCatalogue, TheSmsPackageRequestIsAlwaysType148) {
    // The numbers cover zero, the default type of the base, the fixed type itself, its neighbour
    // and a larger one, so a constructor that replaces only some given types would be noticed.
    for (unsigned int given : {0u, 87u, 148u, 149u, 537u}) {
        SCOPED_TRACE(given);
        EXPECT_EQ(MpLoadEtemetInfoRequestMessage_21(given).getType(), 148u);
        // The same number given to the base must come back unchanged. With 149, for example, the
        // base reports 149 and the derived request 148.
        EXPECT_EQ(MpLoadEtemetInfoRequestMessage(given).getType(), given);
    }
    // Without an argument each class falls back to its own number, so the derived class must not
    // inherit the 87 of its base.
    EXPECT_EQ(MpLoadEtemetInfoRequestMessage_21().getType(), 148u);
    EXPECT_EQ(MpLoadEtemetInfoRequestMessage().getType(), 87u);
}

}  // namespace
