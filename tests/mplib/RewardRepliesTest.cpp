// The reward, top-up, exchange and transfer replies: hand-written fixtures of every view, the two
// SMS-package forms read through the wrong view, and the reward claim without its card.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mplib/MpViewRegistry.h"
#include "mplib/views/RewardReplies.h"
#include "support/Bytes.h"
#include "support/ViewFixture.h"

using mp::protocol::MpMessage;
using namespace mp::views;
using testing_bytes::fromHex;

// Records have no equality of their own; the fixtures compare them field by field.
static bool same(const StructEtemetInfo& a, const StructEtemetInfo& b) {
    return a.carrierCode == b.carrierCode && a.smsText1 == b.smsText1 && a.smsText2 == b.smsText2 &&
           a.price == b.price && a.amount == b.amount && a.bonus == b.bonus;
}
static bool same(const StructTelcoInfo& a, const StructTelcoInfo& b) {
    return a.carrierCode == b.carrierCode && a.caption == b.caption && a.defaultFlag == b.defaultFlag &&
           a.amount == b.amount;
}
static bool same(const StructVISAInfo& a, const StructVISAInfo& b) {
    return a.packageId == b.packageId && a.price == b.price && a.amount == b.amount && a.bonus == b.bonus;
}
static bool same(const StructRewardVIP& a, const StructRewardVIP& b) {
    return a.code == b.code && a.imageUrl == b.imageUrl && a.name == b.name && a.price == b.price &&
           a.value == b.value;
}
static bool same(const StructPromotion& a, const StructPromotion& b) {
    return a.cardValue == b.cardValue && a.bonusPercent == b.bonusPercent;
}
static bool same(const StructXMoney& a, const StructXMoney& b) {
    return a.offerId == b.offerId && a.price == b.price && a.value == b.value;
}
static bool same(const StructListXMoney& a, const StructListXMoney& b) {
    return a.kind == b.kind && a.firstAmount == b.firstAmount && a.secondAmount == b.secondAmount;
}

namespace {

// An SMS package without its carrier text (type 88): two SMS texts, price, amount, bonus.
const char* const kPackage88 = "4D 57 20 31 30 00 38 78 38 35 00 00 00 27 10 00 00 2E E0 0A";
// The same package with its carrier text first (type 149).
const char* const kPackage149 = "56 54 00 4D 57 20 31 30 00 38 78 38 35 00 00 00 27 10 00 00 2E E0 0A";

StructEtemetInfo package(const std::string& carrier) {
    return {carrier, "MW 10", "8x85", 10000, 12000, 10};
}

StructRewardVIP rewardOffer() {
    StructRewardVIP offer;
    offer.code = "Card";
    offer.imageUrl = "T2";
    offer.name = "T3";
    offer.price = 50000;
    offer.value = 2;
    return offer;
}

TEST(RewardReplies, ViewsMatchTheirFixtures) {
    using Sms = MpLoadEtemetInfoResponseMessage;
    using Scratch = MpRechacCardResponseMessage;
    using Visa = MpLoadVISAInfoResponseMessage;
    using TransferInfo = MpLoadTransferCoinInfoResponseMessage;
    using Transfer = MpTransferCoinResponseMessage;
    using Rewards = MpLoadRewardVipResponseMessage;
    using Take = MpTakeRewardVipResponseMessage;
    using Promotion = MpGetRechacPromotionResponseMessage;
    using SmsCarriers = MpLoadEtemetInfoResponseMessage_21;
    using Offers = MpLoadXMoneyResponseMessage;
    using Rates = MpLoadListXMoneyResponseMessage;
    using DoX = MpDoXMoneyResponseMessage;
    const view_fixture::View views[] = {
        VF_VIEW(
            MpLoadEtemetInfoResponseMessage, 88,
            VF_FIELD(Sms, LstInfo, 79, (std::vector<StructEtemetInfo>{package("")}), fromHex(kPackage88))),
        VF_VIEW(MpRechacCardResponseMessage, 90, VF_FIELD(Scratch, Type, 54, 1, fromHex("01")),
                VF_FIELD(Scratch, Balance, 18, 100000, fromHex("00 01 86 A0"))),
        VF_VIEW(MpLoadVISAInfoResponseMessage, 92,
                VF_FIELD(Visa, LstInfo, 79, (std::vector<StructVISAInfo>{{"pk1", 499, 50000, 5}}),
                         fromHex("70 6B 31 00 00 00 01 F3 00 00 C3 50 05"))),
        // Transfer options: price, amount, bonus, and no package id.
        VF_VIEW(MpLoadTransferCoinInfoResponseMessage, 118,
                VF_FIELD(TransferInfo, LstInfo, 79,
                         (std::vector<StructVISAInfo>{{"", 1000, 900, 2}, {"", 2000, 1800, 3}}),
                         fromHex("00 00 03 E8 00 00 03 84 02 00 00 07 D0 00 00 07 08 03"))),
        VF_VIEW(MpTransferCoinResponseMessage, 120,
                VF_FIELD(Transfer, Balance, 18, 100000, fromHex("00 01 86 A0")),
                VF_FIELD(Transfer, GoldBalance, 80, 45, fromHex("00 00 00 2D"))),
        // The offer: its name, the third text, the second text, the second value, the first value.
        VF_VIEW(MpLoadRewardVipResponseMessage, 127, VF_FIELD(Rewards, Type, 54, 0, fromHex("00")),
                VF_FIELD(Rewards, LstItem, 85, (std::vector<StructRewardVIP>{rewardOffer()}),
                         fromHex("43 61 72 64 00 54 33 00 54 32 00 00 00 00 02 00 00 C3 50"))),
        VF_VIEW(MpTakeRewardVipResponseMessage, 129, VF_TEXT(Take, Number, 78, "1234"),
                VF_TEXT(Take, Serrial, 77, "S99"), VF_FIELD(Take, Type, 54, 0, fromHex("00"))),
        // Bonus steps in little-endian numbers: card value in thousands, bonus percent.
        VF_VIEW(MpGetRechacPromotionResponseMessage, 139,
                VF_FIELD(Promotion, LstItem, 85, (std::vector<StructPromotion>{{10, 5}, {50, 15}}),
                         fromHex("0A 00 00 00 05 00 00 00 32 00 00 00 0F 00 00 00"))),
        // The carrier: code, caption, flag byte, value.
        VF_VIEW_READ(
            MpLoadEtemetInfoResponseMessage_21, 148, (std::vector<unsigned int>{149}),
            VF_FIELD(SmsCarriers, LstInfo, 79, (std::vector<StructEtemetInfo>{package("VT")}),
                     fromHex(kPackage149)),
            VF_FIELD(SmsCarriers, LstTelco, 46, (std::vector<StructTelcoInfo>{{"VT", "Viettel", 1, 100}}),
                     fromHex("56 54 00 56 69 65 74 74 65 6C 00 01 00 00 00 64"))),
        VF_VIEW(MpLoadXMoneyResponseMessage, 159,
                VF_FIELD(Offers, ListXMoney, 79, (std::vector<StructXMoney>{{"x1", 1000, 10000}}),
                         fromHex("78 31 00 00 00 03 E8 00 00 27 10")),
                VF_FIELD(Offers, Type, 54, 0, fromHex("00"))),
        VF_VIEW(MpLoadListXMoneyResponseMessage, 159,
                VF_FIELD(Rates, ListXMoney, 85, (std::vector<StructListXMoney>{{1, 10, 100}}),
                         fromHex("01 00 00 00 0A 00 00 00 64")),
                VF_FIELD(Rates, Type, 54, 1, fromHex("01"))),
        VF_VIEW(MpDoXMoneyResponseMessage, 161, VF_FIELD(DoX, Balance, 18, 100000, fromHex("00 01 86 A0")),
                VF_FIELD(DoX, GoldBalance, 80, 45, fromHex("00 00 00 2D"))),
    };
    for (const auto& v : views) {
        view_fixture::check(v);
    }
    // Type 159 is read with the exchange offers' view, which comes first for that type.
    const auto readers = viewsForWireType(159);
    ASSERT_EQ(readers.size(), 2u);
    EXPECT_STREQ(readers[0]->name, "MpLoadXMoneyResponseMessage");
}

// Each SMS-package reply must be read through its own view: the other form shifts every field.
TEST(RewardReplies, SmsPackageFormsShiftThroughTheOtherView) {
    struct Case {
        const char* name;
        const char* bytes;
        bool carrierForm;  // read through the view of type 149
        std::vector<StructEtemetInfo> packages;
    };
    const Case cases[] = {
        {"short form, own view", kPackage88, false, {package("")}},
        {"carrier form, own view", kPackage149, true, {package("VT")}},
        // Price "8x85", amount from its 0x00 on; the rest (00 00 2E E0 0A) makes two empty texts
        // and a price cut short.
        {"carrier form through the short view",
         kPackage149,
         false,
         {{"", "VT", "MW 10", 0x38783835, 0x27, 0x10}}},
        // The third text is the lone 0x00 of the price; the bonus byte is missing.
        {"short form through the carrier view", kPackage88, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MpMessage m(c.carrierForm ? 149 : 88);
        m.addString(79, fromHex(c.bytes));
        std::vector<StructEtemetInfo> packages;
        EXPECT_TRUE(c.carrierForm ? MpLoadEtemetInfoResponseMessage_21::Reader(m).getLstInfo(packages)
                                  : MpLoadEtemetInfoResponseMessage::Reader(m).getLstInfo(packages));
        EXPECT_TRUE(view_fixture::same(packages, c.packages));
    }
}

// A card reward is confirmed by its type alone: a claim without number and serial still reads
// its type, and the missing texts leave the caller's values.
TEST(RewardReplies, RewardClaimWithoutCardStillReadsItsType) {
    for (bool emptyTexts : {true, false}) {
        SCOPED_TRACE(emptyTexts ? "empty number and serial" : "no number or serial");
        MpMessage m(129);
        if (emptyTexts) {
            m.addString(78, "");
            m.addString(77, "");
        }
        m.addUInt8(54, 0);
        const MpTakeRewardVipResponseMessage::Reader r(m);
        std::string number = "kept", serial = "kept";
        uint8_t type = 9;
        EXPECT_FALSE(r.getNumber(number));
        EXPECT_FALSE(r.getSerrial(serial));
        EXPECT_TRUE(r.getType(type));
        EXPECT_EQ(number, "kept");
        EXPECT_EQ(serial, "kept");
        EXPECT_EQ(type, 0);
    }
}

}  // namespace
