// The older top-up screen's money-transfer box on the test rig: the amount's checks and the
// received amount, the form handed over as typed, showing, closing and emptying it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/BoxTranferMoney.h"
#include "engine/Scene.h"
#include "engine/TestRig.h"
#include "kit/WXmlReader.h"
#include "overlay/BoxDialog.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"

namespace {

// Opens a box over a known gold balance and transfer limit, then types into its tagged fields and
// taps its buttons through the rig. What the transfer button hands on is collected in `forms`,
// while a refusal raises a notice on TopLayer, which shares the scene and is read through
// shownCode(). An accepted transfer therefore shows as one more form, a refused one as a code and
// an unchanged count.
class BoxTranferMoneyTest : public ::testing::Test {
protected:
    void SetUp() override {
        WXmlReader::getInstance()->preload("strings.xml");
        UserInfo* user = UserInfo::getInstance();
        user->setFacebookId("");
        // Gold and limit are set before the box is created and shown, because the last test reads
        // both back from its labels.
        user->setBalanceGold(120000);
        user->setBalanceLimitTranfer(10000000);
        rig.scene()->addChild(TopLayer::getInstance(), 1000);
        box = BoxTranferMoney::createBox();
        box->setFuncTranferMoney([this](StructTranferMoney form) { forms.push_back(form); });
        rig.scene()->addChild(box);
        box->setPosition(0, 0);
        box->showBox();
        // Gives the box time to arrive: the last test expects its picture at (400, 240) without
        // waiting further.
        rig.advance(0.5);
    }
    engine::EditBox* field(int tag) const { return box->getField(tag); }
    // The code counts only while the dialog is visible, so one left over from a hidden notice
    // reads as 0.
    int shownCode() const {
        return TopLayer::getInstance()->getBoxDialog()->isVisible() ? TopLayer::getInstance()->getErrorCode()
                                                                    : 0;
    }

    engine::TestRig rig;
    BoxTranferMoney* box = nullptr;
    std::vector<StructTranferMoney> forms;
};

}  // namespace

TEST_F(BoxTranferMoneyTest, TheAmountIsCheckedOnReturnAndTheReceiverGetsNinetyNinePercent) {
    // The receiver's share is 99 of every 100: 2000 gives 1980. For 4294967000 it is 4252017330,
    // which a float cannot hold exactly, and the product with 99 would not fit in 32 bits either,
    // so the sum needs wider whole numbers or the division first.
    const struct {
        const char* typed;
        int notice;            // 0: none
        const char* received;  // the label afterwards
    } kCases[] = {
        {"", 0, "0 Xu"},
        {"2000", 0, "1980 Xu"},
        {"10000", 0, "9900 Xu"},
        {"1500", BoxTranferMoney::kNotThousands, "Xu"},
        {"-2000", BoxTranferMoney::kAmountInvalid, "Xu"},
        {"+2000", BoxTranferMoney::kAmountInvalid, "Xu"},
        {"2 000", BoxTranferMoney::kAmountInvalid, "Xu"},
        // Past 32 bits: not a number, not another amount.
        {"4294967296", BoxTranferMoney::kAmountInvalid, "Xu"},
        {"4294967000", 0, "4252017330 Xu"},
        // Above 2^24, counted whole.
        {"16777217000", BoxTranferMoney::kAmountInvalid, "Xu"},
        {"16777000", 0, "16609230 Xu"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.typed);
        box->resetBox();
        // One box serves all the rows, so the previous row's notice is put away before shownCode()
        // is asked again.
        TopLayer::getInstance()->dialogHidden(-1);
        // The newline acts as the Return key, which sets off the amount's check.
        rig.typeText(field(BoxTranferMoney::kAmountField), std::string(c.typed) + "\n");
        EXPECT_EQ(shownCode(), c.notice);
        EXPECT_EQ(box->getReceivedLabel()->getString(), c.received);
        // A refused amount is wiped from the field, an accepted one stays as typed.
        EXPECT_EQ(field(BoxTranferMoney::kAmountField)->getText(), c.notice ? "" : c.typed);
    }
}

TEST_F(BoxTranferMoneyTest, TheTransferButtonHandsTheFormOnAsTypedEvenEmpty) {
    ASSERT_TRUE(rig.tap(box->getTransferButton()));
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_EQ(forms[0].receiver, "");
    EXPECT_EQ(forms[0].password, "");
    EXPECT_EQ(forms[0].amount, 0u);
    EXPECT_FALSE(forms[0].signedInWithFacebook);

    rig.typeText(field(BoxTranferMoney::kReceiverField), "bob_player");
    rig.typeText(field(BoxTranferMoney::kPinField), "Demo_2026");
    rig.typeText(field(BoxTranferMoney::kAmountField), "10000");
    rig.typeText(field(BoxTranferMoney::kReasonField), "for the table");
    // The id is set only around this tap: the form's flag follows the user's state when the button
    // is pressed, not when the box was opened.
    UserInfo::getInstance()->setFacebookId("1000123");
    ASSERT_TRUE(rig.tap(box->getTransferButton()));
    UserInfo::getInstance()->setFacebookId("");
    ASSERT_EQ(forms.size(), 2u);
    EXPECT_EQ(forms[1].receiver, "bob_player");
    EXPECT_EQ(forms[1].password, "Demo_2026");
    EXPECT_EQ(forms[1].note, "for the table");
    EXPECT_EQ(forms[1].amount, 10000u);
    EXPECT_TRUE(forms[1].signedInWithFacebook);
    // The box checks nothing more, and keeps the form.
    EXPECT_EQ(field(BoxTranferMoney::kReceiverField)->getText(), "bob_player");

    // An amount too large for one is refused, never handed on as another amount.
    field(BoxTranferMoney::kAmountField)->setText("4294977296");
    // setText bypasses the check on return, so the button has to refuse by itself. 4294977296 is
    // 2^32 + 10000; cut to 32 bits it would pass as 10000.
    ASSERT_TRUE(rig.tap(box->getTransferButton()));
    EXPECT_EQ(forms.size(), 2u);
    EXPECT_EQ(shownCode(), BoxTranferMoney::kAmountInvalid);
}

TEST_F(BoxTranferMoneyTest, ItShowsTheLimitAndGoldAndAResetLeavesTheLimitAlone) {
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->getLimitLabel()->getString(), "10.000.000 Xu");
    EXPECT_EQ(box->getBalanceLabel()->getString(), "120.000 Xu");
    EXPECT_EQ(box->getBoxPicture()->getPosition(), engine::Vec2(400, 240));
    rig.typeText(field(BoxTranferMoney::kReceiverField), "bob_player");
    rig.typeText(field(BoxTranferMoney::kAmountField), "2000\n");
    EXPECT_EQ(box->getReceivedLabel()->getString(), "1980 Xu");

    box->resetBox();
    // Relies on the four input fields carrying the tags 1 to 4.
    for (int tag = 1; tag <= 4; ++tag)
        EXPECT_EQ(field(tag)->getText(), "") << tag;
    EXPECT_EQ(box->getReceivedLabel()->getString(), "Xu");
    EXPECT_EQ(UserInfo::getInstance()->getBalanceLimitTranfer(), 10000000u);

    ASSERT_TRUE(rig.tap(box->getCloseButton()));
    // The clock is not advanced after the tap, so closing has to hide the box and park its picture
    // without a slide.
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(box->getBoxPicture()->getPosition(),
              engine::Vec2(BoxTranferMoney::kParkedX, BoxTranferMoney::kParkedY));
}
