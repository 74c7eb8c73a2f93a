// The older top-up screen as the window paints it: the telco card page with its carrier list
// closed and open and the promotion panel filled, the SMS page's table with its carrier tabs and
// notes, the card-payment page, the exchange mode, the PIN dialog and the transfer box typed with
// the received amount, written to the snapshot folder.
#include <gtest/gtest.h>

#include <string>

#include "account/ChacScene.h"
#include "desktop/Snapshot.h"
#include "engine/Files.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/WXmlReader.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"

namespace {

// Drives the older top-up screen through its pages by calling its button handlers and tapping its
// nodes, and writes a PNG of each state. SetUp fills the shared UserInfo, puts the screen on the
// stage, lays the TopLayer over it and fills the promotion panel; the tests then feed in offers
// directly, with no hall answering. write draws a fresh frame before painting, so changes made
// since the last wait are in the picture. TearDown sets the purchase status back to 0 because
// UserInfo outlives the test.
class OlderTopUpSnapshot : public ::testing::Test {
public:
    void SetUp() override {
        engine::Files::instance().addSearchPath(TABLORA_PICTURES_DIR);
        WXmlReader::getInstance()->preload("strings.xml");
        UserInfo* user = UserInfo::getInstance();
        user->setBalanceFree(1250000);
        user->setBalanceGold(70000);
        user->setBalanceLimitTranfer(10000000);
        user->setPurcharseStatus(1);
        user->setRewardStatus(1);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use screen
        // without checking it for null.
        ASSERT_TRUE(snapshot.isValid());
        screen = ChacScene::scene();
        rig.stage().replaceScene(screen);
        rig.frame();
        // The high order keeps the overlay's dialogs, such as the PIN one, above the screen's own
        // nodes.
        screen->addChild(TopLayer::getInstance(), 1000);
        rig.advance(0.3);
        screen->showRechacPromotion({{50, 5}, {100, 10}});
    }
    void TearDown() override { UserInfo::getInstance()->setPurcharseStatus(0); }
    void write(const char* name) {
        rig.frame();
        snapshot.paint(rig.draws());
        ASSERT_TRUE(snapshot.writePng(std::string(TABLORA_SNAPSHOT_DIR "/") + name));
    }

    engine::TestRig rig;
    desktop::Snapshot snapshot;
    ChacScene* screen = nullptr;
};

}  // namespace

TEST_F(OlderTopUpSnapshot, TheTelcoCardPageWithItsListClosedAndOpen) {
    rig.typeText(screen->getSerialField(), "10000000001");
    write("older-topup-card.png");
    ASSERT_TRUE(rig.tap(screen->getChooser()));
    rig.advance(0.5);
    write("older-topup-card-open.png");
}

TEST_F(OlderTopUpSnapshot, TheSmsAndCardPaymentTables) {
    screen->btnEtemetClicked(false);
    screen->setListEtemetInfo({{"VTT", "TABLORA NAP", "8755", 15000, 15000, 0},
                               {"VTT", "TABLORA NAP", "8655", 10000, 10000, 0},
                               {"VTT", "TABLORA NAP50", "8755", 50000, 55000, 10},
                               {"VMS", "TABLORA NAP", "8755", 15000, 15000, 5}});
    // The carrier codes match the first column of the offers above: three rows belong to VTT and
    // one to VMS. Both lists are set before the tabs are created.
    screen->setListEtemetInfoTelco({{"VTT", "Viettel", 1, 10000}, {"VMS", "Mobifone", 0, 15000}});
    screen->createTabsEtemetInfo();
    rig.advance(0.3);
    // Index 1 is the second row. The rows must already be built and laid out, hence the tabs and
    // the wait before this tap.
    ASSERT_TRUE(rig.tap(screen->getRows()[1]->getFace()));
    rig.advance(0.5);
    write("older-topup-sms.png");
    screen->setListvisaInfoChip({{"CARD_1", 199, 20000, 0}, {"CARD_5", 499, 55000, 10}});
    screen->btnVidaClicked(false);
    rig.advance(0.3);
    write("older-topup-visa.png");
}

TEST_F(OlderTopUpSnapshot, TheExchangeModeThePinDialogAndTheTransferBox) {
    screen->changeTab(1);
    rig.advance(0.3);
    write("older-topup-exchange.png");
    screen->changeTab(2);
    ASSERT_TRUE(rig.tap(screen->getExchangeSide()));
    rig.advance(0.5);
    write("older-topup-pin.png");
    // The PIN dialog is closed first so that it does not lie over the transfer box in the last
    // picture.
    TopLayer::getInstance()->dialogHidden(-1);
    screen->btnTranferClicked(true);
    rig.advance(0.5);
    BoxTranferMoney* box = screen->getTransferBox();
    rig.typeText(box->getField(BoxTranferMoney::kReceiverField), "bob_player");
    rig.typeText(box->getField(BoxTranferMoney::kPinField), "Demo_2026");
    rig.typeText(box->getField(BoxTranferMoney::kReasonField), "for the table");
    // The line break ends the entry like the Enter key. The received amount is then 20000 less 1
    // percent, 20000 - 200 = 19800, checked before another frame is drawn.
    rig.typeText(box->getField(BoxTranferMoney::kAmountField), "20000\n");
    EXPECT_EQ(box->getReceivedLabel()->getString(), "19800 Xu");
    write("older-topup-transfer.png");
}
