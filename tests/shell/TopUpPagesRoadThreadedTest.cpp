// The top-up screen's telco card, SMS and card-payment pages end to end through the hub against
// the game hall served in the test on the test's clock, worked by taps: a test card topped up
// and credited by the hall's balance push after its top-up delay, a refused card with the hall's
// refusal; the hall's SMS carriers and packages with the turned row's notes and the platform's
// top-up page; the card-payment packages, the platform's purchase and a test receipt credited once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "account/ShorechaScene.h"
#include "engine/PlatformHost.h"
#include "kit/TextFormat.h"
#include "kit/WSupport.h"
#include "lobby/MainScene.h"
#include "overlay/BoxDialog.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "platform/ScriptedHost.h"
#include "shell/BaseScene.h"
#include "shell/support/ServedTopUpRoad.h"
#include "state/UserInfo.h"
#include "testserver/support/ServedHall.h"
#include "tools/testserver/Accounts.h"
#include "tools/testserver/HallTopUp.h"

namespace {

class TopUpPagesRoad : public served_top_up::ServedTopUpRoad {
public:
    // The top-up screen from the home screen's chip panel, its first page filled.
    ShorechaScene* openFromTheChipPanel() {
        engine::Node* plus = rig.findByPicture("btn_add_balance_chip.png");
        EXPECT_NE(plus, nullptr);
        if (!plus || !rig.tap(plus))
            return nullptr;
        auto* topUp = shown<ShorechaScene>();
        EXPECT_NE(topUp, nullptr);
        EXPECT_TRUE(runUntil([&] { return !box()->isVisible(); }));
        return topUp;
    }
    // A page's tab tapped, the hall's answer in.
    void openTab(ShorechaScene* topUp, unsigned char tab, uint32_t request) {
        const size_t before = seen();
        ASSERT_TRUE(rig.tap(topUp->getTabs()[tab]));
        awaitType(served->server, request, before);
        ASSERT_TRUE(runUntil([&] { return !box()->isVisible(); })) << message();
    }
    void chooseCarrier(ShorechaScene* topUp, size_t button) {
        ASSERT_TRUE(rig.tap(topUp->getChooser()));
        run(ExchangeScreen::kOpenSeconds);
        ASSERT_TRUE(rig.tap(topUp->getCarrierButtons()[button]));
        run(ExchangeScreen::kCloseSeconds);
    }
    void typeCard(ShorechaScene* topUp, const std::string& number, const std::string& serial) {
        rig.typeText(topUp->getSerialBox(), serial);
        rig.typeText(topUp->getCardNumberBox(), number);
    }
};

}  // namespace

TEST_F(TopUpPagesRoad, ATestCardIsCreditedByTheHallsPushAfterItsDelayAndAnotherCardIsRefused) {
    ShorechaScene* topUp = openFromTheChipPanel();
    ASSERT_NE(topUp, nullptr);
    EXPECT_EQ(topUp->getTab(), ExchangeScreen::kTelcoTab);
    EXPECT_EQ(countOf(138), 1u);
    // The hall's bonus steps (50 thousand at 5 %, 100 thousand at 10 %) in the six rows.
    const auto row = [&](size_t r) {
        return topUp->getPromotionValues()[r]->getString() + " " +
               topUp->getPromotionPercents()[r]->getString();
    };
    EXPECT_EQ(row(0), "10.500 + 5%");
    EXPECT_EQ(row(3), "110.000 + 10%");
    EXPECT_EQ(row(5), "525.000 + 5%");

    const testserver::topup::TestCard card = testserver::topup::defaultTestCards().front();
    chooseCarrier(topUp, 0);
    EXPECT_EQ(topUp->getChosenCarrierLabel()->getString(), "Viettel");
    typeCard(topUp, card.number, card.serial);
    size_t before = seen();
    ASSERT_TRUE(rig.tap(topUp->getRechargeButton()));
    EXPECT_EQ(topUp->getCardNumberBox()->getText(), "");
    EXPECT_EQ(topUp->getSerialBox()->getText(), "");
    EXPECT_TRUE(TopLayer::getInstance()->getIsCharging());
    const testserver::Received sent = awaitType(served->server, 89, before);
    EXPECT_EQ(sent.value(89), "VTT");
    EXPECT_EQ(sent.value(78), card.number);
    EXPECT_EQ(sent.value(77), card.serial);

    // Nothing before the hall's delay; then its push ends the wait with the new gold.
    const int64_t taken = millis.load();
    const int64_t delay = testserver::HallSettings().topUpDelay.count();
    const uint32_t startGold = testserver::Accounts::kStartGold;
    ASSERT_TRUE(runUntil([&] { return millis.load() >= taken + delay - served_top_up::kFrameMillis; }));
    EXPECT_TRUE(TopLayer::getInstance()->getIsCharging());
    EXPECT_EQ(user->getBalanceGold(), startGold);
    ASSERT_TRUE(runUntil([&] { return code() == 56; }, 4)) << message();
    const uint32_t gold = startGold + card.gold;
    EXPECT_EQ(message(), TextFormat::fill(text("txt_rechac_gem_and_coin_notify_rechac"),
                                          WSupport::convertMoneyAndAddDot(gold)));
    EXPECT_FALSE(TopLayer::getInstance()->getIsCharging());
    EXPECT_EQ(user->getBalanceGold(), gold);
    EXPECT_EQ(topUp->getGoldLabel()->getString(), WSupport::convertMoneyAndAddText(gold));
    TopLayer::getInstance()->dialogHidden(-1);

    // Another card: the hall refuses it after the same wait and nothing changes.
    chooseCarrier(topUp, 1);
    typeCard(topUp, "444455556666", "20000000009");
    before = seen();
    ASSERT_TRUE(rig.tap(topUp->getRechargeButton()));
    EXPECT_EQ(awaitType(served->server, 89, before).value(89), "VMS");
    ASSERT_TRUE(runUntil([&] { return code() == 22; })) << message();
    EXPECT_EQ(message(), text("txt_charge_notify_card_invalid"));
    EXPECT_FALSE(TopLayer::getInstance()->getIsCharging());
    run(1);
    EXPECT_EQ(user->getBalanceGold(), gold);
    EXPECT_EQ(topUp->getGoldLabel()->getString(), WSupport::convertMoneyAndAddText(gold));
    // The card's number and serial reach no line the client writes.
    const std::string log = rig.logText();
    for (const std::string& secret : {card.number, card.serial, std::string("20000000009")})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

TEST_F(TopUpPagesRoad, TheSmsPageShowsTheHallsCarriersAndPackagesAndATurnedRowsTexts) {
    ShorechaScene* topUp = openFromTheChipPanel();
    ASSERT_NE(topUp, nullptr);
    openTab(topUp, ExchangeScreen::kSmsTab, 148);
    ASSERT_EQ(topUp->getSmsTabs().size(), 2u);
    EXPECT_EQ(topUp->getSmsTabs()[0]->getName(), "VTT");
    EXPECT_EQ(topUp->getSmsTabs()[1]->getName(), "VMS");
    // The hall flags Viettel as its default.
    EXPECT_EQ(topUp->getCarrierCode(), "VTT");
    std::vector<ChacItem*> rows = topUp->getSmsRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->getPriceLabel()->getString(), "15.000" + text("txt_rechac_vnd"));
    const std::string carrierNote = TextFormat::fill(text("txt_rechac_note_up_1"), "Viettel", "15K");
    EXPECT_EQ(topUp->getUpperNote()->getString(), carrierNote);

    ASSERT_TRUE(rig.tap(rows[0]->getFace()));
    EXPECT_EQ(topUp->getUpperNote()->getString(),
              TextFormat::fill(text("txt_rechac_note_up_2"), "TABLORA NAP", "8755"));
    EXPECT_EQ(topUp->getLowerNote()->getString(), TextFormat::fill(text("txt_rechac_note_down_2"), "15.000"));
    run(1);
    ASSERT_TRUE(rig.tap(rows[1]->getFace()));
    EXPECT_EQ(topUp->getUpperNote()->getString(),
              TextFormat::fill(text("txt_rechac_note_up_2"), "TABLORA NAP", "8655"));
    // The back face, shown once the row has turned, asks the platform for its top-up page with
    // the row's two texts.
    run(ChacItem::kTurnSeconds);
    ASSERT_TRUE(rig.tap(rows[1]->getBack()));
    const auto calls = host->callsOf("showTopUp");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(engine::platformText(calls[0].args, 0), "TABLORA NAP");
    EXPECT_EQ(engine::platformText(calls[0].args, 1), "8655");
    // Without that road (as on the desktop) a toast says so, and nothing goes to the hall.
    host->makeMissing("showTopUp");
    const size_t before = seen();
    ASSERT_TRUE(rig.tap(rows[1]->getBack()));
    EXPECT_EQ(lastToast(), text("txt_platform_not_available"));
    run(ChacItem::kTurnedSeconds);
    EXPECT_EQ(topUp->getUpperNote()->getString(), carrierNote);
    EXPECT_EQ(seen(), before);

    // The other carrier's tab: its one package.
    ASSERT_TRUE(rig.tap(topUp->getSmsTabs()[1]));
    ASSERT_EQ(topUp->getSmsRows().size(), 1u);
    EXPECT_EQ(topUp->getUpperNote()->getString(),
              TextFormat::fill(text("txt_rechac_note_up_1"), "Mobifone", "15K"));
}

TEST_F(TopUpPagesRoad, TheCardPaymentPageBuysThroughThePlatformAndATestReceiptCreditsOnce) {
    ShorechaScene* topUp = openFromTheChipPanel();
    ASSERT_NE(topUp, nullptr);
    openTab(topUp, ExchangeScreen::kCardPaymentTab, 91);
    std::vector<ChacItem*> rows = topUp->getVisaRows();
    ASSERT_EQ(rows.size(), std::size(testserver::topup::kCardPackages));
    EXPECT_EQ(rows[0]->getPriceLabel()->getString(), "1.99 $");
    EXPECT_EQ(rows[1]->getPriceLabel()->getString(), "4.99 $");

    ASSERT_TRUE(rig.tap(rows[1]->getFace()));
    const auto purchases = host->callsOf("purchaseItem");
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(engine::platformText(purchases[0].args, 0), "CARD_5");
    EXPECT_EQ(engine::platformText(purchases[0].args, 1), testserver::Accounts::kDemoName);
    EXPECT_EQ(engine::platformText(purchases[0].args, 2), "");
    host->makeMissing("purchaseItem");
    size_t before = seen();
    ASSERT_TRUE(rig.tap(rows[0]->getFace()));
    EXPECT_EQ(lastToast(), text("txt_platform_not_available"));
    run(0.5);
    EXPECT_EQ(seen(), before);

    // The platform's purchase answer: its receipt on a connection of its own, credited once.
    const uint32_t gold = testserver::Accounts::kStartGold + testserver::topup::kCardPackages[1].gold;
    const testserver::Received asked = served->server.received().back();
    for (int time = 0; time < 2; ++time) {
        SCOPED_TRACE(time);
        before = seen();
        ASSERT_TRUE(host->fireFromThread(
            "onPurchaseComplete", engine::PlatformArgs({std::string("CARD_5"), std::string("TEST-87001"),
                                                        std::string(testserver::Accounts::kDemoName)})));
        const testserver::Received receipt = awaitType(served->server, 144, before);
        EXPECT_NE(receipt.connection, asked.connection);
        EXPECT_EQ(receipt.value(113), "TEST-87001");
        ASSERT_TRUE(runUntil([&] { return user->getBalanceGold() == gold; })) << user->getBalanceGold();
        run(1);
        EXPECT_EQ(user->getBalanceGold(), gold);
        EXPECT_EQ(topUp->getGoldLabel()->getString(), WSupport::convertMoneyAndAddText(gold));
    }
}
