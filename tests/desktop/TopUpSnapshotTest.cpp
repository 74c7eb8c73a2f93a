// The top-up and reward screen as the window paints it: the exchange page with its offers and the
// confirmation, the transfer page empty, typed with the received amount and for a social account,
// both single-page modes, and the top-up rows of the other kinds (a card payment, an SMS package
// on its face and turned over), written to the snapshot folder.
#include <gtest/gtest.h>

#include <string>

#include "account/ChacItem.h"
#include "account/RewardScene.h"
#include "account/ShorechaScene.h"
#include "desktop/Snapshot.h"
#include "engine/Files.h"
#include "engine/Scene.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/WXmlReader.h"
#include "overlay/BoxDialog.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"

namespace {

// Each test runs without a window: show puts a screen on the rig's stage with the TopLayer over
// it, the test picks a tab and feeds in values, and write paints the rig's draws and saves a PNG.
// SetUp fills UserInfo first, because show builds the screen afterwards. UserInfo and TopLayer are
// single shared instances, so a test that opens a dialog or changes the account undoes it at its
// end.
class TopUpSnapshot : public ::testing::Test {
public:
    void SetUp() override {
        engine::Files::instance().addSearchPath(TABLORA_PICTURES_DIR);
        WXmlReader::getInstance()->preload("strings.xml");
        UserInfo* user = UserInfo::getInstance();
        user->setFullName("Demo Player");
        user->setLevel(3);
        user->setBalanceFree(1250000);
        user->setBalanceGold(7000);
        user->setBalanceLimitTranfer(10000000);
        user->setExchangeRate(2);
        ASSERT_TRUE(snapshot.isValid());
    }
    template <class Screen>
    Screen* show() {
        Screen* screen = Screen::scene();
        rig.stage().replaceScene(screen);
        rig.frame();
        // A second show in the same test hands this same layer to the new screen, so it is
        // attached only after the replacement has had its frame.
        screen->addChild(TopLayer::getInstance(), 1000);
        rig.advance(0.3);
        return screen;
    }
    void write(const char* name) {
        rig.frame();
        snapshot.paint(rig.draws());
        ASSERT_TRUE(snapshot.writePng(std::string(TABLORA_SNAPSHOT_DIR "/") + name));
    }
    // Nothing of the screen reaches above the top bar's lower edge but the bar's own.
    static void expectUnderTheBar(const ExchangeScreen* screen) {
        // y grows upward, so the lower edge is the position minus half the height. This holds for
        // a bar anchored at its centre whose parent shares the world's coordinates.
        const float barBottom =
            screen->getTopBar()->getPositionY() - screen->getTopBar()->getContentSize().height / 2;
        for (const WButtonSprite* tab : screen->getTabs()) {
            const engine::Vec2 at = tab->getParent()->convertToWorldSpace(tab->getPosition());
            EXPECT_LE(at.y + tab->getContentSize().height / 2, barBottom + 1);
        }
    }

    engine::TestRig rig;
    desktop::Snapshot snapshot;
};

}  // namespace

TEST_F(TopUpSnapshot, TheExchangePageAndItsConfirmation) {
    ShorechaScene* screen = show<ShorechaScene>();
    screen->showTab(ExchangeScreen::kExchangeTab);
    screen->setListExchangeRubToCoin(
        {{"X100K", 1000, 100000}, {"X550K", 5000, 550000}, {"X1200K", 10000, 1200000}});
    screen->showExchangeItems();
    rig.advance(0.3);
    expectUnderTheBar(screen);
    write("topup-exchange.png");
    // The tap is asserted because the dialog check after it means nothing if the touch reached no
    // row.
    ASSERT_TRUE(rig.tap(screen->getExchangeRows()[1]->getFace()));
    ASSERT_TRUE(TopLayer::getInstance()->getBoxDialog()->isVisible());
    rig.advance(0.5);
    write("topup-exchange-confirm.png");
    // Without this the question would still be open on the shared layer when the next test in this
    // process starts.
    TopLayer::getInstance()->dialogHidden(-1);
}

TEST_F(TopUpSnapshot, TheTransferPageEmptyTypedAndForASocialAccount) {
    RewardScene* screen = show<RewardScene>();
    screen->showTab(ExchangeScreen::kTransferTab);
    screen->showPheTranfer(2);
    expectUnderTheBar(screen);
    write("reward-transfer-empty.png");
    rig.typeText(screen->getReceiverBox(), "resident01");
    rig.typeText(screen->getPasswordBox(), "pass_1");
    rig.typeText(screen->getReasonBox(), "for the table");
    rig.typeText(screen->getAmountBox(), "229401\n");
    // The fee of 2 set above works as a percentage: 229401 less 2 percent is 224812.98, and the
    // fraction is dropped. The amount is far over the 7000 gold from SetUp, so the label is not
    // capped at the balance.
    EXPECT_EQ(screen->getReceivedLabel()->getString(), "224812 Gold");
    write("reward-transfer-typed.png");

    UserInfo::getInstance()->setFacebookId("1000123");
    RewardScene* social = show<RewardScene>();
    social->showTab(ExchangeScreen::kTransferTab);
    write("reward-transfer-social.png");
    // SetUp does not touch this field, so it is put back here for the tests that follow.
    UserInfo::getInstance()->setFacebookId("");
}

TEST_F(TopUpSnapshot, BothSinglePageModes) {
    ShorechaScene* topUp = show<ShorechaScene>();
    topUp->showTab(ExchangeScreen::kStoreClosedTab);
    write("topup-single-page.png");
    RewardScene* reward = show<RewardScene>();
    reward->showTab(ExchangeScreen::kStoreClosedTab);
    write("reward-single-page.png");
}

TEST_F(TopUpSnapshot, ACardPaymentRowAndAnSmsRowOnItsFaceAndTurned) {
    ShorechaScene* screen = show<ShorechaScene>();
    screen->showTab(ExchangeScreen::kCardPaymentTab);
    engine::Node* page = screen->getPages()[ExchangeScreen::kCardPaymentTab];
    ChacItem* card = ChacItem::create(ChacItem::kCardFace);
    card->setVisaInfo(3, true, {"CARD_5", 499, 550000, 10});
    card->setPosition(120, 175);
    // The rows are hung on the page by hand, 200 units apart, so no offer list has to be filled
    // first.
    page->addChild(card);
    ChacItem* sms = ChacItem::create(ChacItem::kSmsFace);
    sms->setEtemetInfo(1, false, {"VTT", "TB 50 demo_player", "8736", 50000, 500000, 0});
    sms->setPosition(320, 175);
    page->addChild(sms);
    ChacItem* turned = ChacItem::create(ChacItem::kSmsFace);
    turned->setEtemetInfo(2, true, {"VTT", "TB 100 demo_player", "8736", 100000, 1100000, 5});
    turned->setPosition(520, 175);
    page->addChild(turned);
    rig.frame();
    // Called directly instead of through a tap; the half second after it lets the turn run before
    // the back is checked.
    turned->itemClicked();
    rig.advance(0.5);
    EXPECT_TRUE(turned->getBack()->isVisible());
    write("topup-rows.png");
}
