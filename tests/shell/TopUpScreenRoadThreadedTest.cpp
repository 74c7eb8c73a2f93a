// The top-up and reward screen end to end against the game hall program, worked by taps: the home
// screen's coin panel opens the exchange page with the hall's offers, one within the gold is
// confirmed and both balances follow the hall's answer and its store, one above it offers the
// telco card page; the shop button opens the reward set, whose transfer page sends gold to a
// second player who sees his share; with purchases closed each set shows its one page.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/RewardScene.h"
#include "account/ShorechaScene.h"
#include "account/TopUpMoney.h"
#include "engine/Node.h"
#include "lobby/MainScene.h"
#include "overlay/BoxDialog.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "shell/support/HubRoad.h"
#include "state/UserInfo.h"
#include "testserver/support/HallProcess.h"
#include "testserver/support/WirePeer.h"
#include "tools/testserver/Accounts.h"
#include "tools/testserver/HallTopUp.h"

using testing_hall::WirePeer;
using testserver::Packet;

namespace {

constexpr const char* kKey = "top-up-screen-road-key";
constexpr const char* kBob = "bob_player";
// The demo player's gold before the test: the dearest offer lies above it.
constexpr uint32_t kGold = 7000;

class TopUpScreenRoad : public hub_road::HallRoad {
public:
    explicit TopUpScreenRoad(std::vector<std::string> options = {})
        : HallRoad(kKey, withFullLog(std::move(options))) {}

    static std::vector<std::string> withFullLog(std::vector<std::string> options) {
        options.insert(options.begin(), {"--log-level", "full"});
        return options;
    }
    // The demo player's gold set in the hall's store while it rests, then the hall again.
    void setDemoGold(uint32_t gold) {
        hallLog();
        {
            testserver::Accounts accounts(rig.writableFolder() + "hall");
            ASSERT_TRUE(accounts.ok()) << accounts.error();
            ASSERT_TRUE(
                accounts.update(testserver::Accounts::kDemoName,
                                [gold](testserver::Account& account) { account.goldBalance = gold; }));
            ASSERT_TRUE(accounts.finishStart());
        }
        startHall();
        ASSERT_FALSE(HasFatalFailure());
        useHallAt(hall->lobbyPort());
    }
    // What the hall's store holds for an account, the hall stopped.
    testserver::Account stored(const std::string& name) {
        testserver::Accounts accounts(rig.writableFolder() + "hall");
        const testserver::Account* account = accounts.find(name);
        EXPECT_NE(account, nullptr) << name;
        return account ? *account : testserver::Account{};
    }
    void signIn() {
        TopLayer::getInstance()->dialogHidden(-1);
        hub->progressLogin(testserver::Accounts::kDemoName, demoPassword);
        ASSERT_TRUE(quietUntil([this] { return screen() == kSceneMain && !box()->isVisible(); }, 800))
            << message();
    }
    // The waiting indicator gone: what the screen asked for came.
    bool settled() {
        return quietUntil([this] { return !box()->isVisible(); }, 400) && (quietFrames(4), true);
    }
    void press(int button) { ASSERT_TRUE(rig.tap(box()->getButton(button))); }
    // The pages that show, by tag.
    static std::vector<int> shownPages(const ExchangeScreen* screen) {
        std::vector<int> shown;
        for (const engine::Node* page : screen->getPages()) {
            if (page->isVisible() && page->getPositionX() == 0)
                shown.push_back(page->getTag());
        }
        return shown;
    }
    static std::vector<size_t> visibleTabs(const ExchangeScreen* screen) {
        std::vector<size_t> shown;
        for (size_t i = 0; i < screen->getTabs().size(); ++i) {
            if (screen->getTabs()[i]->isVisible())
                shown.push_back(i);
        }
        return shown;
    }
    ShorechaScene* openTopUpFromTheCoinPanel() {
        engine::Node* plus = rig.findByPicture("btn_add_balance_xu.png");
        EXPECT_NE(plus, nullptr);
        if (!plus || !rig.tap(plus))
            return nullptr;
        auto* topUp = shown<ShorechaScene>();
        EXPECT_NE(topUp, nullptr);
        EXPECT_TRUE(settled()) << message();
        return topUp;
    }
    RewardScene* openRewardFromTheShopButton() {
        auto* main = shown<MainScene>();
        EXPECT_NE(main, nullptr);
        if (!main || !rig.tap(main->getShopButton()))
            return nullptr;
        auto* reward = shown<RewardScene>();
        EXPECT_NE(reward, nullptr);
        EXPECT_TRUE(settled());
        return reward;
    }
};

class ClosedPurchasesRoad : public TopUpScreenRoad {
public:
    ClosedPurchasesRoad() : TopUpScreenRoad({"--purchase-status", "0"}) {}
};

}  // namespace

TEST_F(TopUpScreenRoad, TheCoinPanelOpensTheOffersAndAnExchangeMovesBothBalancesAsTheHallStoresThem) {
    setDemoGold(kGold);
    ASSERT_FALSE(HasFatalFailure());
    signIn();
    ShorechaScene* topUp = openTopUpFromTheCoinPanel();
    ASSERT_NE(topUp, nullptr);
    EXPECT_EQ(topUp->getTab(), ExchangeScreen::kExchangeTab);
    EXPECT_EQ(shownPages(topUp), std::vector<int>{ExchangeScreen::kExchangeTab});
    std::vector<ChacItem*> rows = topUp->getExchangeRows();
    ASSERT_EQ(rows.size(), std::size(testserver::topup::kExchangeOffers));
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->getOffer().offerId, testserver::topup::kExchangeOffers[i].id);
        EXPECT_EQ(rows[i]->getOffer().price, testserver::topup::kExchangeOffers[i].price);
    }

    // Within the gold: asked to confirm with its gold and coins, then the hall's answer.
    const testserver::topup::ExchangeOffer& cheap = testserver::topup::kExchangeOffers[0];
    ASSERT_TRUE(rig.tap(rows[0]->getFace()));
    EXPECT_EQ(TopLayer::getInstance()->getErrorCode(), ExchangeScreen::kConfirmExchange);
    EXPECT_EQ(message(), "Exchange 1.000 gold for 100.000 coins?");
    press(1);
    ASSERT_TRUE(quietUntil([this] { return TopLayer::getInstance()->getErrorCode() == 48; }, 800))
        << message();
    EXPECT_EQ(message(), text("txt_exchange_success"));
    UserInfo* user = UserInfo::getInstance();
    const uint32_t gold = kGold - cheap.price;
    const uint32_t coins = testserver::Accounts::kStartFree + cheap.value;
    EXPECT_EQ(user->getBalanceGold(), gold);
    EXPECT_EQ(user->getBalanceFree(), coins);
    EXPECT_EQ(topUp->getGoldLabel()->getString(), "6000");
    EXPECT_EQ(topUp->getCoinLabel()->getString(), "1100K");
    press(1);

    // Above the gold: the top-up offer, whose first button shows the telco card page.
    ASSERT_TRUE(rig.tap(rows[2]->getFace()));
    EXPECT_EQ(TopLayer::getInstance()->getErrorCode(), ChacItem::kNotEnoughGold);
    press(1);
    EXPECT_EQ(shownPages(topUp), std::vector<int>{ExchangeScreen::kTelcoTab});
    EXPECT_TRUE(settled());

    // Back: home again.
    ASSERT_TRUE(rig.tap(topUp->getBackButton()));
    EXPECT_TRUE(quietUntil([this] { return screen() == kSceneMain; }, 200));
    EXPECT_TRUE(settled());

    const std::string log = hallLog();
    EXPECT_EQ(hub_road::requestsIn(log, 158), 1) << log;
    EXPECT_NE(log.find(" <- 158 (exchange offers) 0=<hidden> 54=00\n"), std::string::npos) << log;
    EXPECT_EQ(hub_road::requestsIn(log, 160), 1);
    EXPECT_EQ(hub_road::requestsIn(log, 138), 1);
    // Opened from home, the screen leaves the lobby chat room.
    EXPECT_GE(hub_road::requestsIn(log, 226), 1);
    const testserver::Account demo = stored(testserver::Accounts::kDemoName);
    EXPECT_EQ(demo.goldBalance, gold);
    EXPECT_EQ(demo.freeBalance, coins);
}

TEST_F(TopUpScreenRoad, TheTransferPageSendsGoldToASecondPlayerWhoGetsHisShareAfterTheFee) {
    auto bob = std::make_unique<WirePeer>(hall->lobbyPort());
    const std::string bobToken = bob->registerAndSignIn(kBob, "secret1", kKey);
    ASSERT_FALSE(bobToken.empty());
    signIn();
    RewardScene* reward = openRewardFromTheShopButton();
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(shownPages(reward), std::vector<int>{ExchangeScreen::kCardRewardTab});
    // The hall's fee, asked for on entry.
    ASSERT_TRUE(quietUntil([&] { return reward->getFeeLabel()->getString() == "2%"; }, 400));
    EXPECT_EQ(UserInfo::getInstance()->getExchangeRate(), testserver::topup::kDefaultTransferFee);

    // The floating mini-game launcher stands over the tab's left part: a finger takes its right end.
    WButtonSprite* tab = reward->getTabs()[ExchangeScreen::kTransferTab];
    rig.tap(tab->getParent()->convertToWorldSpace(tab->getPosition() + engine::Vec2(65, 0)));
    EXPECT_EQ(shownPages(reward), std::vector<int>{ExchangeScreen::kTransferTab});
    EXPECT_EQ(reward->getReceiverBox()->getText(), "");
    EXPECT_EQ(reward->getReceivedLabel()->getString(), "Gold");
    rig.typeText(reward->getReceiverBox(), kBob);
    rig.typeText(reward->getPasswordBox(), demoPassword);
    rig.typeText(reward->getReasonBox(), "for the table");
    const uint32_t amount = 10001;
    rig.typeText(reward->getAmountBox(), std::to_string(amount) + "\n");
    const uint32_t share = testserver::topup::afterFee(amount, testserver::topup::kDefaultTransferFee);
    EXPECT_EQ(reward->getReceivedLabel()->getString(), std::to_string(share) + " Gold");
    ASSERT_TRUE(rig.tap(reward->getConfirmButton()));
    ASSERT_TRUE(quietUntil([this] { return TopLayer::getInstance()->getErrorCode() == 73; }, 800))
        << message();
    EXPECT_EQ(message(), text("txt_err_tranfer_success"));
    EXPECT_EQ(reward->getReceiverBox()->getText(), "");
    EXPECT_EQ(reward->getAmountBox()->getText(), "");
    const uint32_t left = testserver::Accounts::kStartGold - amount;
    ASSERT_TRUE(quietUntil([&] { return UserInfo::getInstance()->getBalanceGold() == left; }, 400));
    EXPECT_EQ(reward->getGoldLabel()->getString(), "9999");

    // Bob's own push carries his new gold: his share.
    const Packet push = bob->nextOfType(275);
    EXPECT_EQ(WirePeer::number(push, 80), testserver::Accounts::kStartGold + share);

    // What the page shows for any amount and fee is what the hall pays.
    TopLayer::getInstance()->dialogHidden(-1);
    for (uint8_t fee : {0, 1, 2, 5}) {
        UserInfo::getInstance()->setExchangeRate(fee);
        for (uint32_t typed : {10000u, 10001u, 10099u, 229401u, 333333u, 9999999u}) {
            SCOPED_TRACE(std::to_string(typed) + " at " + std::to_string(fee));
            reward->getAmountBox()->setText("");
            rig.typeText(reward->getAmountBox(), std::to_string(typed) + "\n");
            EXPECT_EQ(reward->getReceivedLabel()->getString(),
                      std::to_string(testserver::topup::afterFee(typed, fee)) + " Gold");
            EXPECT_EQ(topup::afterFee(typed, fee), testserver::topup::afterFee(typed, fee));
        }
    }

    const std::string log = hallLog();
    EXPECT_EQ(hub_road::requestsIn(log, 247), 1) << log;
    EXPECT_EQ(hub_road::requestsIn(log, 249), 1);
    EXPECT_NE(log.find(" <- 126 0=<hidden> 54=00\n"), std::string::npos) << log;
    // The transfer as typed, its password's digest in tag 5 (which the log hides).
    EXPECT_NE(log.find(" <- 249 (transfer) 15=\"bob_player\" 18=00002711 64=\"for the table\" 5=<hidden>"),
              std::string::npos);
    EXPECT_EQ(stored(testserver::Accounts::kDemoName).goldBalance, left);
    EXPECT_EQ(stored(kBob).goldBalance, testserver::Accounts::kStartGold + share);
    expectNoSecretLogged({demoPassword});
}

TEST_F(ClosedPurchasesRoad, TheTopUpSetShowsOnlyTheCentredCardPaymentPageAndAsksForItsPackages) {
    signIn();
    ShorechaScene* topUp = openTopUpFromTheCoinPanel();
    ASSERT_NE(topUp, nullptr);
    EXPECT_EQ(topUp->getTab(), ExchangeScreen::kStoreClosedTab);
    EXPECT_EQ(shownPages(topUp), std::vector<int>{ExchangeScreen::kCardPaymentTab});
    EXPECT_EQ(visibleTabs(topUp), std::vector<size_t>{ExchangeScreen::kCardPaymentTab});
    EXPECT_EQ(topUp->getTabs()[ExchangeScreen::kCardPaymentTab]->getPositionX(), 400);
    const std::string log = hallLog();
    EXPECT_EQ(hub_road::requestsIn(log, 91), 1) << log;
    EXPECT_EQ(hub_road::requestsIn(log, 158), 0);
}

TEST_F(ClosedPurchasesRoad, TheRewardSetShowsOnlyTheCentredTransferPageAndAsksOnlyForTheFee) {
    signIn();
    RewardScene* reward = openRewardFromTheShopButton();
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(shownPages(reward), std::vector<int>{ExchangeScreen::kTransferTab});
    EXPECT_EQ(visibleTabs(reward), std::vector<size_t>{ExchangeScreen::kTransferTab});
    EXPECT_EQ(reward->getTabs()[ExchangeScreen::kTransferTab]->getPositionX(), 400);
    const std::string log = hallLog();
    EXPECT_EQ(hub_road::requestsIn(log, 247), 1) << log;
    EXPECT_EQ(hub_road::requestsIn(log, 126), 0);
}
