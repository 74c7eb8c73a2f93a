// The older top-up screen end to end through the hub against the game hall served in the test on
// the test's clock, worked by taps: from the profile's VIP box to the telco card form, the hall's
// two test cards and a refused one; the SMS and card-payment tables; the PIN set-up guarding the
// exchange mode, learnt again on a new visit; the transfer box sending gold with the PIN.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/ChacScene.h"
#include "account/PlayerInfoScene.h"
#include "engine/PlatformHost.h"
#include "kit/TextFormat.h"
#include "kit/WEncrypt.h"
#include "kit/WSupport.h"
#include "lobby/MainScene.h"
#include "overlay/BoxVip.h"
#include "platform/ScriptedHost.h"
#include "shell/support/ServedTopUpRoad.h"
#include "testserver/support/WirePeer.h"
#include "tools/testserver/HallTopUp.h"

namespace {

constexpr const char* kPin = "Demo_2026";

class OlderTopUpRoad : public served_top_up::ServedTopUpRoad {
public:
    // The older top-up screen from the home screen: the picture, the profile's VIP button, the
    // VIP box's top-up button; what opening it asked for answered.
    ChacScene* openFromTheVipBox() {
        auto* main = shown<MainScene>();
        EXPECT_NE(main, nullptr);
        if (!main || !rig.tap(main->getAvatar()))
            return nullptr;
        auto* profile = shown<PlayerInfoScene>();
        EXPECT_NE(profile, nullptr);
        runUntil([&] { return !box()->isVisible(); });
        if (!profile || !rig.tap(profile->getVipButton()))
            return nullptr;
        run(0.5);
        if (!rig.tap(TopLayer::getInstance()->getBoxVip()->getTopUpButton()))
            return nullptr;
        auto* chac = shown<ChacScene>();
        EXPECT_NE(chac, nullptr);
        EXPECT_TRUE(runUntil([&] { return chac && !chac->getPromotionLabels()[0]->getString().empty(); }));
        run(0.2);
        return chac;
    }
    void chooseCarrier(ChacScene* chac, size_t button) {
        ASSERT_TRUE(rig.tap(chac->getChooser()));
        run(0.3);
        ASSERT_TRUE(rig.tap(chac->getCarrierButtons()[button]));
        run(0.3);
    }
    // A card through the form: the code the hall got, and the message that ended the wait.
    int recharge(ChacScene* chac, size_t carrier, const std::string& number, const std::string& serial,
                 std::string& code) {
        chooseCarrier(chac, carrier);
        rig.typeText(chac->getSerialField(), serial);
        rig.typeText(chac->getCardNumberField(), number);
        const size_t before = seen();
        EXPECT_TRUE(rig.tap(chac->getRechargeButton()));
        EXPECT_TRUE(TopLayer::getInstance()->getIsCharging());
        code = awaitType(served->server, 89, before).value(89);
        EXPECT_TRUE(runUntil([&] { return !TopLayer::getInstance()->getIsCharging(); })) << message();
        const int shown = this->code();
        TopLayer::getInstance()->dialogHidden(-1);
        return shown;
    }
};

}  // namespace

TEST_F(OlderTopUpRoad, FromTheVipBoxTheTelcoCardFormTopsUpTheHallsTestCardsAndRefusesAnother) {
    const size_t before = seen();
    ChacScene* chac = openFromTheVipBox();
    ASSERT_NE(chac, nullptr);
    EXPECT_EQ(chac->getPage(), ChacScene::kCardPage);
    EXPECT_EQ(countOf(237, before), 1u);
    EXPECT_EQ(countOf(138, before), 1u);
    EXPECT_EQ(chac->getCoinLabel()->getString(),
              WSupport::convertMoneyAndAddText(testserver::Accounts::kStartFree));
    EXPECT_FALSE(chac->isPinSet());
    EXPECT_EQ(chac->getPromotionLabels()[0]->getString(), "10.500 Xu ( +5%)");
    EXPECT_EQ(chac->getPromotionLabels()[3]->getString(), "110.000 Xu ( +10%)");

    uint32_t gold = testserver::Accounts::kStartGold;
    const std::vector<testserver::topup::TestCard> cards = testserver::topup::defaultTestCards();
    for (size_t i = 0; i < cards.size(); ++i) {
        SCOPED_TRACE(cards[i].telco);
        std::string code;
        EXPECT_EQ(recharge(chac, i, cards[i].number, cards[i].serial, code), 56);
        EXPECT_EQ(code, cards[i].telco);
        gold += cards[i].gold;
        EXPECT_EQ(user->getBalanceGold(), gold);
        EXPECT_EQ(chac->getGoldLabel()->getString(), WSupport::convertMoneyAndAddText(gold));
    }
    std::string code;
    EXPECT_EQ(recharge(chac, 2, cards[0].number, cards[0].serial, code), 22);
    EXPECT_EQ(code, "VNP");
    EXPECT_EQ(user->getBalanceGold(), gold);
    const std::string log = rig.logText();
    for (const auto& card : cards) {
        EXPECT_EQ(log.find(card.number), std::string::npos);
        EXPECT_EQ(log.find(card.serial), std::string::npos);
    }
}

TEST_F(OlderTopUpRoad, TheSmsAndCardPaymentPagesShowTheHallsPackagesInTheTable) {
    ChacScene* chac = openFromTheVipBox();
    ASSERT_NE(chac, nullptr);
    const size_t before = seen();
    ASSERT_TRUE(rig.tap(chac->getSmsButton()));
    ASSERT_TRUE(runUntil([&] { return chac->getSmsTabs().size() == 2; })) << message();
    run(0.2);
    std::vector<ChacItem*> rows = chac->getRows();
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_TRUE(rig.tap(rows[0]->getFace()));
    EXPECT_EQ(chac->getUpperNote()->getString(),
              TextFormat::fill(text("txt_rechac_note_up_2"), "TABLORA NAP", "8755"));
    run(ChacItem::kTurnSeconds);
    ASSERT_TRUE(rig.tap(rows[0]->getBack()));
    EXPECT_EQ(host->callsOf("showTopUp").size(), 1u);

    ASSERT_TRUE(rig.tap(chac->getVisaButton()));
    // An empty table until the hall's packages come.
    EXPECT_TRUE(chac->getRows().empty());
    ASSERT_TRUE(runUntil([&] { return chac->getRows().size() == 2 && !box()->isVisible(); })) << message();
    rows = chac->getRows();
    EXPECT_EQ(rows[0]->getPriceLabel()->getString(), "1.99 $");
    ASSERT_TRUE(rig.tap(rows[0]->getFace()));
    const auto purchases = host->callsOf("purchaseItem");
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(engine::platformText(purchases[0].args, 0), "CARD_1");
    host->makeMissing("purchaseItem");
    ASSERT_TRUE(rig.tap(rows[1]->getFace()));
    EXPECT_EQ(lastToast(), text("txt_platform_not_available"));

    // The lists came once: the pages show them again without asking.
    ASSERT_TRUE(rig.tap(chac->getSmsButton()));
    ASSERT_TRUE(rig.tap(chac->getVisaButton()));
    run(0.5);
    EXPECT_EQ(countOf(148, before), 1u);
    EXPECT_EQ(countOf(91, before), 1u);
}

TEST_F(OlderTopUpRoad, APinSetUpOpensTheExchangeModeAndATransferGoesWithThePin) {
    auto bob = std::make_unique<testing_hall::WirePeer>(served->server.port());
    ASSERT_FALSE(bob->registerAndSignIn("bob_player", "secret1", served_top_up::kKey).empty());
    ChacScene* chac = openFromTheVipBox();
    ASSERT_NE(chac, nullptr);

    // No PIN yet: the side button asks for one, the hall takes it.
    ASSERT_TRUE(rig.tap(chac->getExchangeSide()));
    ASSERT_TRUE(box()->isVisible());
    rig.typeText(box()->getEditField(), kPin);
    size_t before = seen();
    ASSERT_TRUE(rig.tap(box()->getButton(1)));
    EXPECT_TRUE(box()->isVisible() && box()->isEnableProcess());
    EXPECT_EQ(awaitType(served->server, 245, before).value(5), kPin);
    ASSERT_TRUE(runUntil([&] { return chac->isPinSet(); }));
    EXPECT_EQ(chac->getMode(), ChacScene::kExchangeMode);
    EXPECT_EQ(lastToast(), text("txt_insert_PIN_success"));
    // The directions ask for their rates; nothing fills the table.
    ASSERT_TRUE(runUntil([&] { return !box()->isVisible(); }));
    before = seen();
    ASSERT_TRUE(rig.tap(chac->getCoinDirection()));
    EXPECT_EQ(awaitType(served->server, 158, before).value(54), std::string(1, '\x01'));
    ASSERT_TRUE(runUntil([&] { return !box()->isVisible(); }));
    before = seen();
    ASSERT_TRUE(rig.tap(chac->getRubyDirection()));
    EXPECT_EQ(awaitType(served->server, 158, before).value(54), std::string(1, '\x00'));
    ASSERT_TRUE(runUntil([&] { return !box()->isVisible(); }));
    EXPECT_EQ(chac->getNumberOfCell(), 0);
    ASSERT_TRUE(rig.tap(chac->getBuySide()));
    ASSERT_TRUE(rig.tap(chac->getExchangeSide()));
    EXPECT_EQ(chac->getMode(), ChacScene::kExchangeMode);
    EXPECT_FALSE(box()->isVisible());

    // A new visit learns the PIN from the hall's account information.
    ASSERT_TRUE(rig.tap(chac->getBuySide()));
    chac->getFuncBack()();
    ASSERT_TRUE(runUntil([&] { return screen() == kSceneMain && !box()->isVisible(); }));
    chac = openFromTheVipBox();
    ASSERT_NE(chac, nullptr);
    EXPECT_TRUE(chac->isPinSet());

    // The transfer side button: the box opens on the hall's limit, and the PIN confirms.
    before = seen();
    ASSERT_TRUE(rig.tap(chac->getTransferSide()));
    awaitType(served->server, 247, before);
    BoxTranferMoney* transfer = chac->getTransferBox();
    ASSERT_TRUE(runUntil([&] { return transfer->isVisible(); }));
    run(0.5);
    EXPECT_EQ(transfer->getLimitLabel()->getString(),
              WSupport::convertMoneyAndAddDot(testserver::topup::kDefaultTransferLimit) + " Xu");
    rig.typeText(transfer->getField(BoxTranferMoney::kReceiverField), "bob_player");
    rig.typeText(transfer->getField(BoxTranferMoney::kPinField), kPin);
    rig.typeText(transfer->getField(BoxTranferMoney::kAmountField), "10000\n");
    EXPECT_EQ(transfer->getReceivedLabel()->getString(), "9900 Xu");
    before = seen();
    ASSERT_TRUE(rig.tap(transfer->getTransferButton()));
    EXPECT_EQ(awaitType(served->server, 249, before).value(5), WEncrypt::Md5::md5(kPin));
    ASSERT_TRUE(runUntil([&] { return code() == 73; })) << message();
    EXPECT_FALSE(transfer->isVisible());
    EXPECT_EQ(transfer->getField(BoxTranferMoney::kReceiverField)->getText(), "");
    EXPECT_EQ(user->getBalanceLimitTranfer(), testserver::topup::kDefaultTransferLimit);
    ASSERT_TRUE(runUntil([&] { return user->getBalanceGold() == testserver::Accounts::kStartGold - 10000; }));
    expectNoSecretLogged({kPin, WEncrypt::Md5::md5(kPin)});
}
