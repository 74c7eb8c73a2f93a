// The top-up screen's telco card, SMS and card-payment pages as the window paints them: the card
// form with the promotion table and its carrier list closed and open, the top-up wait, the SMS
// carriers with their notes and a turned row, and the card-payment row with two and six packages,
// written to the snapshot folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/ShorechaScene.h"
#include "desktop/Snapshot.h"
#include "engine/Files.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/WXmlReader.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"

namespace {

// Each test gets a fresh rig, snapshot and screen, because googletest builds a new fixture object
// per test. UserInfo and TopLayer are singletons that outlive it, so what a test changes in them
// is still there for the next one unless it is set again or undone.
class TopUpPagesSnapshot : public ::testing::Test {
public:
    void SetUp() override {
        engine::Files::instance().addSearchPath(TABLORA_PICTURES_DIR);
        WXmlReader::getInstance()->preload("strings.xml");
        UserInfo* user = UserInfo::getInstance();
        user->setFullName("Demo Player");
        user->setUserName("demo_player");
        user->setLevel(3);
        user->setBalanceFree(1250000);
        user->setBalanceGold(70000);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // snapshot that cannot paint or a screen that is still null.
        ASSERT_TRUE(snapshot.isValid());
        screen = ShorechaScene::scene();
        rig.stage().replaceScene(screen);
        rig.frame();
        // The shared layer is attached to this test's screen with a high z-order, so the top-up
        // wait is painted over the page.
        screen->addChild(TopLayer::getInstance(), 1000);
        rig.advance(0.3);
    }
    // Runs a frame first, so changes made just before the call are in the picture. A failed
    // assertion leaves only this helper, and the calling test carries on with its next step.
    void write(const char* name) {
        rig.frame();
        snapshot.paint(rig.draws());
        ASSERT_TRUE(snapshot.writePng(std::string(TABLORA_SNAPSHOT_DIR "/") + name));
    }
    // Builds packages that differ in every value, so a row shown twice or out of order can be
    // seen. Package 0 has 199, 20000 and 0; package 1 has 499, 55000 and 10; package 5 has 1699,
    // 195000 and 10. The list is set before showVisaItems, which builds the row from it.
    void showVisa(size_t packages) {
        std::vector<StructVISAInfo> list;
        for (uint32_t i = 0; i < packages; ++i)
            list.push_back({"CARD_" + std::to_string(i), 199 + 300 * i, 20000 + 35000 * i,
                            i % 2 ? uint8_t(10) : uint8_t(0)});
        screen->setListvisaInfoChip(list);
        screen->showVisaItems();
        rig.advance(0.3);
    }

    engine::TestRig rig;
    desktop::Snapshot snapshot;
    ShorechaScene* screen = nullptr;
};

}  // namespace

TEST_F(TopUpPagesSnapshot, TheTelcoCardPageClosedOpenAndWaiting) {
    screen->showTab(ExchangeScreen::kTelcoTab);
    screen->showRechacPromotion({{50, 5}, {100, 10}});
    rig.typeText(screen->getSerialBox(), "10000000001");
    write("topup-telco.png");
    ASSERT_TRUE(rig.tap(screen->getChooser()));
    rig.advance(1);
    write("topup-telco-open.png");
    // The carrier list has to be open before one of its buttons can be tapped, hence the tap on
    // the chooser and the second of waiting above.
    ASSERT_TRUE(rig.tap(screen->getCarrierButtons()[1]));
    rig.advance(1);
    EXPECT_EQ(screen->getChosenCarrierLabel()->getString(), "Mobifone");
    rig.typeText(screen->getCardNumberBox(), "444455556666");
    // The hub's part: the top-up wait in place of the waiting indicator.
    screen->setFuncReChange(
        [](std::string, std::string, std::string) { TopLayer::getInstance()->showProcessCharge(); });
    ASSERT_TRUE(rig.tap(screen->getRechargeButton()));
    rig.advance(0.5);
    write("topup-telco-wait.png");
    // Ends the wait by hand, as no answer arrives here. The running action, the charging flag and
    // the dialog all belong to the shared TopLayer and would otherwise carry over into the next
    // test.
    TopLayer::getInstance()->stopActionByTag(TopLayer::kChargeTag);
    TopLayer::getInstance()->setIsCharging(false);
    TopLayer::getInstance()->dialogHidden(-1);
}

TEST_F(TopUpPagesSnapshot, TheSmsPageWithItsCarriersNotesAndATurnedRow) {
    screen->showTab(ExchangeScreen::kSmsTab);
    // VTT has three packages, VMS one and VNP none, so carriers with different numbers of rows are
    // covered. The tap on row index 2 below needs at least three rows.
    screen->setListEtemetInfo({{"VTT", "TABLORA NAP", "8755", 15000, 15000, 0},
                               {"VTT", "TABLORA NAP", "8655", 10000, 10000, 0},
                               {"VTT", "TABLORA NAP50", "8755", 50000, 55000, 10},
                               {"VMS", "TABLORA NAP", "8755", 15000, 15000, 5}});
    screen->setListEtemetInfoTelco(
        {{"VTT", "Viettel", 1, 10000}, {"VMS", "Mobifone", 0, 15000}, {"VNP", "Vinaphone", 0, 20000}});
    // Both lists, the packages and the carriers, are set before this call, which builds the tabs
    // from them.
    screen->createTabsEtemetInfo();
    rig.advance(0.3);
    write("topup-sms.png");
    ASSERT_TRUE(rig.tap(screen->getSmsRows()[2]->getFace()));
    rig.advance(0.5);
    write("topup-sms-turned.png");
}

TEST_F(TopUpPagesSnapshot, TheCardPaymentPageWithTwoAndSixPackages) {
    screen->showTab(ExchangeScreen::kCardPaymentTab);
    showVisa(2);
    write("topup-visa-two.png");
    // The second call works on the same screen, so the six packages have to take the place of the
    // two already shown.
    showVisa(6);
    write("topup-visa-six.png");
}
