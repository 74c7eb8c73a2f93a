// The money traffic against the game hall: packages, test scratch cards, exchange offers, a
// transfer between two signed-in players that both see, the older top-up screen's PIN confirming
// a transfer, a store's receipt from the platform, and the hall program's money options.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "account/ChacScene.h"
#include "account/RewardScene.h"
#include "account/ShorechaScene.h"
#include "kit/TextFormat.h"
#include "kit/WClock.h"
#include "kit/WEncrypt.h"
#include "kit/WHelper.h"
#include "kit/WSupport.h"
#include "lobby/MainScene.h"
#include "mplib/support/Bytes.h"
#include "overlay/BoxDialog.h"
#include "overlay/TopLayer.h"
#include "platform/ScriptedHost.h"
#include "shell/BaseScene.h"
#include "shell/support/HubRoad.h"
#include "state/UserInfo.h"
#include "testserver/support/WirePeer.h"
#include "tools/testserver/Accounts.h"
#include "tools/testserver/Hall.h"
#include "tools/testserver/HallTopUp.h"

using testserver::Output;
using testserver::Packet;
using testserver::Received;
using Lines = std::vector<std::string>;
using hub_road::calledText;
using hub_road::tagsOf;
#include "shell/support/TopUpRoad.h"

using top_up_road::kKey;
using top_up_road::TopUpRoad;

namespace {

// The game hall on the loopback server with the balance push at once, the hub signed in as its
// demo player, and a second player on a raw connection of its own.
class TopUpHall : public TopUpRoad {
public:
    // The order matters: the base sets up the server whose ports are read below, the hall must be
    // serving before either player signs in, and bob signs in ahead of the hub. A failed ASSERT
    // here ends SetUp, and gtest then skips the test body.
    void SetUp() override {
        TopUpRoad::SetUp();
        testserver::HallSettings settings;
        settings.dataFolder = rig.writableFolder() + "hall";
        settings.signingKey = kKey;
        settings.gamePort = server.port(testserver::Listener::Game);
        // With no delay the credit push follows at once, so the card test can wait a bounded
        // number of rounds for it instead of moving a clock.
        settings.topUpDelay = std::chrono::milliseconds(0);
        // The hall calls this for each line it logs, possibly while the test is reading, so the
        // append takes the same lock as hallLog().
        settings.log = [this](const std::string& line) {
            std::lock_guard<std::mutex> lock(m_logMutex);
            m_log += line + "\n";
        };
        hall = std::make_unique<testserver::Hall>(settings);
        ASSERT_TRUE(hall->ok()) << hall->error();
        demoPassword = hall->takeDemoPassword();
        hall->serveOn(server);
        bob = std::make_unique<testing_hall::WirePeer>(server.port());
        bobToken = bob->registerAndSignIn("bob_player", "secret1", kKey);
        ASSERT_FALSE(bobToken.empty());
        hub->progressLogin(testserver::Accounts::kDemoName, demoPassword);
        // Signed in means that the home screen shows and the waiting box is gone; a test that
        // started sooner could mistake the login's own dialog for its result.
        ASSERT_TRUE(quietUntil([this] { return shown<MainScene>() && !box()->isVisible(); }, 800))
            << message();
    }
    // Returns a copy made under the lock, so a caller can search it while the hall goes on
    // logging. Lines logged later are not in it.
    std::string hallLog() {
        std::lock_guard<std::mutex> lock(m_logMutex);
        return m_log;
    }

    std::unique_ptr<testserver::Hall> hall;  // ends before the server it serves on
    std::unique_ptr<testing_hall::WirePeer> bob;
    // Kept from bob's sign-in because his later balance request has to carry it in tag 0.
    std::string bobToken;
    std::string demoPassword;

private:
    // Guards m_log, which the hall's log callback appends to and hallLog() copies.
    std::mutex m_logMutex;
    std::string m_log;
};

}  // namespace

TEST_F(TopUpHall, ATransferMovesTheGoldAndBothPlayersSeeTheirBalances) {
    UserInfo* user = UserInfo::getInstance();
    ASSERT_EQ(user->getBalanceGold(), testserver::Accounts::kStartGold);
    // Opening the reward screen asks for the limit and the fee.
    hub->replaceScene(kSceneReward, 0, "");
    auto* reward = shown<RewardScene>();
    ASSERT_NE(reward, nullptr);
    ASSERT_TRUE(
        quietUntil([&] { return calledText(reward).find("showPheTranfer(2);") != std::string::npos; }, 800))
        << calledText(reward);
    // The limit came with the same opening requests as the fee, so it is checked only after the
    // wait for the fee has ended.
    EXPECT_EQ(user->getBalanceLimitTranfer(), testserver::topup::kDefaultTransferLimit);
    TopLayer::getInstance()->dialogHidden(-1);

    // A wrong password moves nothing.
    reward->getFuncTranferMoney()({"not_mine", "bob_player", "", 10000, false});
    // The balance check after the good transfer also covers this refusal: had both gone through,
    // 20000 gold would have fallen to 0 and not to 10000.
    EXPECT_TRUE(shows(text("txt_passwords_wrong"), 800)) << message();
    TopLayer::getInstance()->dialogHidden(-1);

    // Drops the calls made so far, so the resetBoxTranfer and setMoney looked for below can only
    // come from the transfer that succeeds.
    reward->clearCalls();
    reward->getFuncTranferMoney()({demoPassword, "bob_player", "for the game", 10000, false});
    EXPECT_TRUE(shows(text("txt_err_tranfer_success"), 800)) << message();
    const uint32_t left = testserver::Accounts::kStartGold - 10000;
    // Waited for on its own, so the test does not depend on the new balance being in by the time
    // the success text shows.
    ASSERT_TRUE(quietUntil([&] { return user->getBalanceGold() == left; }, 400));
    EXPECT_NE(calledText(reward).find("resetBoxTranfer();"), std::string::npos) << calledText(reward);
    EXPECT_NE(calledText(reward).find("setMoney(2," + std::to_string(left) + ");"), std::string::npos)
        << calledText(reward);

    // The receiver's push carries its new gold, less the fee, with a text to show.
    const Packet push = bob->nextOfType(275);
    // The sender loses the full amount and the fee comes out of the receiver's share: at the
    // default 2 percent, 10000 sent gives bob 9800, so his 20000 becomes 29800.
    const uint32_t received = testserver::topup::afterFee(10000, testserver::topup::kDefaultTransferFee);
    EXPECT_EQ(testing_hall::WirePeer::value(push, 4), "bob_player");
    EXPECT_EQ(testing_hall::WirePeer::number(push, 80), testserver::Accounts::kStartGold + received);
    // Tag 54 is a single raw byte, so it is compared with a one-character string and not with a
    // number's digits.
    EXPECT_EQ(testing_hall::WirePeer::value(push, 54),
              std::string(1, char(testserver::topup::kNoticeAsToast)));
    EXPECT_FALSE(testing_hall::WirePeer::value(push, 64).empty());
    // What bob's screen asks for next shows the same.
    bob->send(Packet(28).text(0, bobToken).text(4, "bob_player").u8(54, 0).u8(27, 0));
    EXPECT_EQ(testing_hall::WirePeer::number(bob->nextOfType(29), 80),
              testserver::Accounts::kStartGold + received);

    // The rest of the balance is more than there is.
    TopLayer::getInstance()->dialogHidden(-1);
    // One more than the 10000 left. The message is read with no wait, so the refusal has to be in
    // place when the call returns.
    reward->getFuncTranferMoney()({demoPassword, "bob_player", "", left + 1, false});
    EXPECT_EQ(message(), text("txt_err_tranfer_not_enought_balance"));
    const std::string log = hallLog();
    // The digest is checked as well as the password because the digest is what confirms a
    // transfer, so a log that held it would give away as much.
    EXPECT_EQ(log.find(WEncrypt::Md5::md5(demoPassword)), std::string::npos);
    expectNoSecretLogged({demoPassword, WEncrypt::Md5::md5(demoPassword)});
}

TEST_F(TopUpHall, AGoodTestCardEndsTheWaitWithItsGoldAndABadOneWithTheRefusal) {
    UserInfo* user = UserInfo::getInstance();
    auto* topUp = static_cast<ShorechaScene*>(open(kSceneShorecha));
    const testserver::topup::TestCard card = testserver::topup::defaultTestCards().front();
    topUp->getFuncReChange()(card.telco, card.number, card.serial);
    // Read straight after the request, before any further frames are waited for: the charging
    // state starts with the press and not with the hall's answer.
    EXPECT_TRUE(TopLayer::getInstance()->getIsCharging());
    const uint32_t gold = testserver::Accounts::kStartGold + card.gold;
    // The text is filled with the whole new balance, not with the amount the card added.
    const std::string expected = TextFormat::fill(text("txt_rechac_gem_and_coin_notify_rechac"),
                                                  WSupport::convertMoneyAndAddDot(gold));
    EXPECT_TRUE(shows(expected, 800)) << message();
    EXPECT_EQ(TopLayer::getInstance()->getErrorCode(), 56);
    EXPECT_EQ(user->getBalanceGold(), gold);
    EXPECT_NE(calledText(topUp).find("setMoney(2," + std::to_string(gold) + ");"), std::string::npos);
    TopLayer::getInstance()->dialogHidden(-1);

    // The telco and number stay those of the good card and only the serial differs, so a hall that
    // ignored the serial would fail here.
    topUp->getFuncReChange()(card.telco, card.number, "00000000000");
    EXPECT_TRUE(shows(text("txt_charge_notify_card_invalid"), 800)) << message();
    EXPECT_EQ(TopLayer::getInstance()->getErrorCode(), 22);
    EXPECT_FALSE(TopLayer::getInstance()->getIsCharging());
    EXPECT_EQ(user->getBalanceGold(), gold);
    const std::string log = hallLog();
    // The log still names the request and its tags, so traffic can be followed, while each value
    // is replaced by a marker.
    EXPECT_NE(log.find("(scratch card) 0=<hidden> 78=<hidden> 77=<hidden>"), std::string::npos) << log;
    EXPECT_EQ(log.find(card.serial), std::string::npos);
}

TEST_F(TopUpHall, PackagesOffersAndAnExchangeFromTheTopUpScreen) {
    UserInfo* user = UserInfo::getInstance();
    auto* topUp = static_cast<ShorechaScene*>(open(kSceneShorecha));
    struct Case {
        const char* what;
        std::function<void()> press;
        std::string calls;
    };
    // Each entry pairs a request with the exact run of script calls its answer must cause. The
    // numbers in the calls depend on the hall's tables, so a change there needs a change here.
    const Case kCases[] = {
        {"SMS packages", [&] { topUp->getFuncLoadEtemetInfo()(1); },
         "setListEtemetInfo(3);setListEtemetInfoTelco(2);createTabsEtemetInfo();"},
        {"card packages", [&] { topUp->getFuncLoadVisaInfo()(1); },
         "setListvisaInfoChip(2);showVisaItems();"},
        {"bonus steps", [&] { topUp->getFuncLoadRechargeRate()(); }, "showRechacPromotion(2);"},
        {"exchange offers", [&] { topUp->getFuncLoadExchangeRate()(1); },
         "setListExchangeRubToCoin(3);showExchangeItems();"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        topUp->clearCalls();
        c.press();
        // The whole text is compared, not searched, so an extra, missing or reordered call fails.
        // That works only because the calls were cleared just before the press.
        EXPECT_TRUE(quietUntil([&] { return calledText(topUp) == c.calls && !box()->isVisible(); }, 800))
            << calledText(topUp);
    }
    const testserver::topup::ExchangeOffer& offer = testserver::topup::kExchangeOffers[0];
    topUp->clearCalls();
    topUp->getFuncExchange()(offer.id);
    EXPECT_TRUE(shows(text("txt_exchange_success"), 800)) << message();
    // Both sides of the exchange move: the first offer costs 1000 gold and gives 100000 coins, so
    // 20000 gold becomes 19000 and 1000000 coins become 1100000.
    EXPECT_EQ(user->getBalanceFree(), testserver::Accounts::kStartFree + offer.value);
    EXPECT_EQ(user->getBalanceGold(), testserver::Accounts::kStartGold - offer.price);
    TopLayer::getInstance()->dialogHidden(-1);
    topUp->getFuncExchange()("NO_SUCH_OFFER");
    EXPECT_TRUE(shows(text("txt_exchange_exchange_item_not_exists"), 800)) << message();
}

TEST_F(TopUpHall, TheOlderTopUpScreensPinConfirmsATransferAndAStoreReceiptReachesTheBalance) {
    UserInfo* user = UserInfo::getInstance();
    hub->replaceScene(kSceneChac, 0, "0");
    auto* chac = shown<ChacScene>();
    ASSERT_NE(chac, nullptr);
    // The screen asks for its account information itself, the hub for the bonus steps.
    const auto answered = [&] {
        // Two separate requests are answered here, so each call is searched for by itself and
        // their order does not matter.
        const std::string calls = calledText(chac);
        return calls.find("executePacket(238);") != std::string::npos &&
               calls.find("showRechacPromotion(2);") != std::string::npos;
    };
    EXPECT_TRUE(quietUntil(answered, 800)) << calledText(chac);
    // Sets the starting point: without it, the isPinSet() check after the PIN request would prove
    // nothing.
    EXPECT_FALSE(chac->isPinSet());
    TopLayer::getInstance()->dialogHidden(-1);
    chac->clearCalls();
    // The PIN as typed, through the screen's own request; the answer opens the exchange mode.
    const std::string pin = "Demo_2026";
    chac->progressInsertPINCode(pin);
    // The exchange mode then empties the table until its rates come.
    EXPECT_TRUE(quietUntil([&] { return calledText(chac) == "executePacket(246);reloadTableView();"; }, 800))
        << calledText(chac);
    EXPECT_TRUE(chac->isPinSet());
    EXPECT_EQ(chac->getMode(), ChacScene::kExchangeMode);
    // Gives the answer for the exchange rates time to arrive, so that a late dialog is closed
    // below and not taken for the transfer's result.
    quietFrames(20);
    TopLayer::getInstance()->dialogHidden(-1);
    // The transfer box's PIN goes where the password would: its digest confirms the transfer.
    chac->getFuncTranfer()({pin, "bob_player", "", 10000, false});
    EXPECT_TRUE(shows(text("txt_err_tranfer_success"), 800)) << message();
    const uint32_t left = testserver::Accounts::kStartGold - 10000;
    ASSERT_TRUE(quietUntil([&] { return user->getBalanceGold() == left; }, 400));
    EXPECT_NE(calledText(chac).find("resetBoxTranfer();"), std::string::npos) << calledText(chac);
    TopLayer::getInstance()->dialogHidden(-1);

    // A purchase the platform reports: its receipt goes on a connection of its own, and the
    // balance push of the hall's credit reaches the signed-in player.
    using engine::PlatformArgs;
    // The event is raised from another thread, as a platform callback may be, so the new balance
    // has to be waited for.
    ASSERT_TRUE(
        host->fireFromThread("onPurchaseComplete",
                             PlatformArgs({std::string("CARD_1"), std::string("TEST-2026"), std::string()})));
    // The credit adds to what the transfer left: 10000 plus the package's 20000 makes 30000.
    const uint32_t credited = left + testserver::topup::kCardPackages[0].gold;
    EXPECT_TRUE(quietUntil([&] { return user->getBalanceGold() == credited; }, 800))
        << user->getBalanceGold();
    const std::string log = hallLog();
    EXPECT_NE(log.find("store receipt \"TEST-2026\" of \"CARD_1\" for \"demo_player\": 20000 gold credited"),
              std::string::npos)
        << log;
    // The typed PIN and its digest can each confirm a transfer, so neither may stand in a log.
    for (const std::string& secret : {pin, WEncrypt::Md5::md5(pin)}) {
        EXPECT_EQ(log.find(secret), std::string::npos) << log;
        expectNoSecretLogged({secret});
    }
}

namespace {

// The hall program with its money options.
class TopUpProgram : public hub_road::HallRoad {
public:
    // The fee of 5 differs from the default of 2 on purpose: the screen can show 5 only if the
    // program read its option.
    TopUpProgram() : HallRoad(kKey, {"--top-up-delay-ms", "0", "--transfer-fee", "5"}) {}
};

}  // namespace

TEST_F(TopUpProgram, TheProgramTakesItsFeeAndTopUpDelayFromItsOptions) {
    hub->progressLogin(testserver::Accounts::kDemoName, demoPassword);
    ASSERT_TRUE(quietUntil([this] { return screen() == kSceneMain && !box()->isVisible(); }, 800))
        << message();
    hub->replaceScene(kSceneReward, 0, "");
    auto* reward = shown<RewardScene>();
    ASSERT_TRUE(
        quietUntil([&] { return calledText(reward).find("showPheTranfer(5);") != std::string::npos; }, 800))
        << calledText(reward);
    hub->replaceScene(kSceneShorecha, 0, "");
    // Lets the answers to the screen's opening requests come in before the dialog is closed, so
    // they cannot cover the card's result.
    quietFrames(20);
    TopLayer::getInstance()->dialogHidden(-1);
    const testserver::topup::TestCard card = testserver::topup::defaultTestCards().back();
    shown<ShorechaScene>()->getFuncReChange()(card.telco, card.number, card.serial);
    // Code 56 marks the credit dialog, the same one the good card raises in the test above, so the
    // balance can be read right after it.
    EXPECT_TRUE(quietUntil([&] { return TopLayer::getInstance()->getErrorCode() == 56; }, 800)) << message();
    EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), testserver::Accounts::kStartGold + card.gold);
}
