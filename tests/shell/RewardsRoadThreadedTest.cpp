// The reward screen end to end against the game hall program, worked by taps from the home
// screen's shop button: a card reward claimed after its confirmation with the gold following the
// hall's store, one above the gold refused with the toast, an item reward's box filled along the
// return chain and claimed once the hub's checks pass, the agents with a transfer to one and their
// page, and the history with each claim.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "account/RewardItem.h"
#include "account/RewardScene.h"
#include "engine/EditBox.h"
#include "engine/NodeQuery.h"
#include "lobby/MainScene.h"
#include "overlay/BoxDialog.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "platform/ScriptedHost.h"
#include "shell/BaseScene.h"
#include "shell/support/HubRoad.h"
#include "state/UserInfo.h"
#include "tables/dice/minigames/MiniHomeIcon.h"
#include "testserver/support/HallProcess.h"
#include "tools/testserver/Accounts.h"
#include "tools/testserver/HallRewards.h"

namespace {

constexpr const char* kKey = "rewards-road-key";
constexpr uint32_t kGold = 12000;

class RewardScreenRoad : public hub_road::HallRoad {
public:
    RewardScreenRoad() : HallRoad(kKey, {"--log-level", "full"}) {}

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
    uint32_t storedGold() {
        testserver::Accounts accounts(rig.writableFolder() + "hall");
        const testserver::Account* account = accounts.find(testserver::Accounts::kDemoName);
        EXPECT_NE(account, nullptr);
        return account ? account->goldBalance : 0;
    }
    bool settled() {
        return quietUntil([this] { return !box()->isVisible(); }, 400) && (quietFrames(4), true);
    }
    bool noticeOf(int code) {
        return quietUntil([code] { return TopLayer::getInstance()->getErrorCode() == code; }, 800);
    }
    void press(int button) { ASSERT_TRUE(rig.tap(box()->getButton(button))); }
    void showTab(RewardScene* reward, unsigned char tab) {
        // The floating launcher stands over the tabs' left part: a finger takes a tab's right end.
        WButtonSprite* button = reward->getTabs()[tab];
        rig.tap(button->getParent()->convertToWorldSpace(button->getPosition() + engine::Vec2(60, 0)));
        ASSERT_EQ(reward->getTab(), tab);
        ASSERT_TRUE(settled()) << message();
    }
    const std::deque<std::string>& toasts() const { return ToastLayer::getInstance()->getQueue(); }
};

}  // namespace

TEST_F(RewardScreenRoad, CardAndItemClaimsAgentsAndTheHistoryFollowTheHall) {
    setDemoGold(kGold);
    ASSERT_FALSE(HasFatalFailure());
    TopLayer::getInstance()->dialogHidden(-1);
    hub->progressLogin(testserver::Accounts::kDemoName, demoPassword);
    ASSERT_TRUE(quietUntil([this] { return screen() == kSceneMain && !box()->isVisible(); }, 800))
        << message();
    auto* main = shown<MainScene>();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(rig.tap(main->getShopButton()));
    auto* reward = shown<RewardScene>();
    ASSERT_NE(reward, nullptr);
    ASSERT_TRUE(settled()) << message();
    EXPECT_EQ(reward->getTab(), ExchangeScreen::kCardRewardTab);
    UserInfo* user = UserInfo::getInstance();

    // The hall's card rewards, four to a row.
    std::vector<engine::Node*> cards = reward->getRewardCells(true);
    ASSERT_EQ(cards.size(), 3u);
    for (engine::Node* cell : cards)
        EXPECT_EQ(cell->getPositionY(), 240);
    EXPECT_EQ(reward->getCardRewards()[0].code, "CARD20");

    // A card within the gold: its value and price to confirm, then the claim and notice 53.
    const uint32_t claimedAt = static_cast<uint32_t>(std::time(nullptr));
    ASSERT_TRUE(rig.tap(cards[0]));
    EXPECT_EQ(TopLayer::getInstance()->getErrorCode(), 51);
    EXPECT_EQ(message(), "Take a 20.000 VND card for 200 gold?");
    press(1);
    ASSERT_TRUE(noticeOf(53)) << message();
    EXPECT_EQ(message(), text("txt_box_reward_reward_card_success"));
    uint32_t gold = kGold - 200;
    EXPECT_EQ(user->getBalanceGold(), gold);
    EXPECT_EQ(reward->getGoldLabel()->getString(), "11.80K");
    press(1);

    // The item rewards: the box, its rows typed along the return chain.
    showTab(reward, ExchangeScreen::kItemRewardTab);
    std::vector<engine::Node*> items = reward->getRewardCells(false);
    ASSERT_EQ(items.size(), 2u);
    ASSERT_EQ(reward->getItemRewards()[1].code, "CUP");
    ASSERT_TRUE(rig.tap(items[1]));
    BoxReward* form = reward->getBoxReward();
    ASSERT_TRUE(form->isVisible());
    // The floating launcher, which would stand over the edit button, is away while the box shows.
    EXPECT_FALSE(TopLayer::getInstance()->getMiniHomeIcon()->isVisible());
    ASSERT_TRUE(rig.tap(form->getEditButton()));
    rig.typeText(form->getEditBox(1), "Demo Player\n");
    for (const char* typed : {"1 Main Street\n", "0912345678\n", "12345678\n", "demo@tablora.test"})
        rig.typeText(engine::EditBox::focused(), typed);
    EXPECT_FALSE(form->isEditing());
    EXPECT_EQ(form->getValue(5)->getString(), "demo@tablora.test");
    // Eight digits of identity: the hub's toast, nothing sent.
    ASSERT_TRUE(rig.tap(form->getRewardButton()));
    EXPECT_EQ(toasts().back(), text("txt_box_reward_edt_cmt_not_valid"));
    EXPECT_FALSE(box()->isVisible());
    ASSERT_TRUE(rig.tap(form->getEditButton()));
    rig.typeText(form->getEditBox(4), "9");
    ASSERT_TRUE(rig.tap(form->getRewardButton()));
    ASSERT_TRUE(noticeOf(53)) << message();
    EXPECT_EQ(message(), text("txt_box_reward_reward_item_success"));
    gold -= 800;
    EXPECT_EQ(user->getBalanceGold(), gold);
    press(1);
    // Another reward empties the rows; close parks the box.
    ASSERT_TRUE(form->isVisible());
    reward->rewardItemClicked(0, false);
    for (int r = 1; r <= 5; ++r)
        EXPECT_EQ(form->getValue(r)->getString(), "") << r;
    ASSERT_TRUE(rig.tap(form->getCloseButton()));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->getPosition(), engine::Vec2(800, 0));
    EXPECT_TRUE(TopLayer::getInstance()->getMiniHomeIcon()->isVisible());

    // The agents: the hall's three residents; a page button, then a row to the transfer page.
    showTab(reward, ExchangeScreen::kAgentsTab);
    std::vector<engine::Node*> agents = reward->getAgentRows();
    ASSERT_EQ(agents.size(), 3u);
    ASSERT_NE(engine::findNodeByText(agents[2], "Agent South"), nullptr);
    ASSERT_TRUE(rig.tap(engine::findNodeByPicture(agents[0], "img_facebook_agent.png")));
    const auto opened = host->callsOf("openFanpage");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(engine::platformText(opened[0].args, 0), "https://pages.tablora.invalid/agents/resident01");
    rig.tap(agents[0]->convertToWorldSpace(engine::Vec2(400, 35)));
    EXPECT_EQ(reward->getTab(), ExchangeScreen::kTransferTab);
    EXPECT_EQ(reward->getReceiverBox()->getText(), "resident01");
    rig.typeText(reward->getPasswordBox(), demoPassword);
    rig.typeText(reward->getAmountBox(), "10500\n");
    ASSERT_TRUE(rig.tap(reward->getConfirmButton()));
    ASSERT_TRUE(noticeOf(73)) << message();
    gold -= 10500;
    ASSERT_TRUE(quietUntil([&] { return user->getBalanceGold() == gold; }, 400));
    press(1);

    // A card above the gold: the toast, nothing sent.
    showTab(reward, ExchangeScreen::kCardRewardTab);
    cards = reward->getRewardCells(true);
    ASSERT_EQ(cards.size(), 3u);
    ASSERT_TRUE(rig.tap(cards[2]));
    EXPECT_FALSE(box()->isVisible());
    EXPECT_EQ(toasts().back(), text("txt_box_reward_not_enought_gem_for_card"));

    // The history: both claims, newest last as the hall keeps them.
    showTab(reward, ExchangeScreen::kHistoryTab);
    const uint32_t doneAt = static_cast<uint32_t>(std::time(nullptr));
    const std::vector<engine::Node*> rows = reward->getHistoryRows();
    ASSERT_EQ(rows.size(), 2u);
    const struct {
        const char* name;
        const char* amount;
    } kRows[] = {{"Viettel 20.000", "200"}, {"Tablora cup", "800"}};
    for (size_t b = 0; b < rows.size(); ++b) {
        SCOPED_TRACE(b);
        EXPECT_NE(engine::findNodeByText(rows[b], kRows[b].name), nullptr);
        EXPECT_NE(engine::findNodeByText(rows[b], kRows[b].amount), nullptr);
        const bool dated = engine::findNodeByText(rows[b], ExchangeScreen::historyTime(claimedAt)) ||
                           engine::findNodeByText(rows[b], ExchangeScreen::historyTime(doneAt));
        EXPECT_TRUE(dated);
    }

    const std::string log = hallLog();
    EXPECT_EQ(hub_road::requestsIn(log, 247), 1) << log;
    EXPECT_EQ(hub_road::requestsIn(log, 128), 2) << log;
    EXPECT_NE(log.find(" <- 126 0=<hidden> 54=00\n"), std::string::npos);
    EXPECT_NE(log.find(" <- 126 0=<hidden> 54=01\n"), std::string::npos);
    // A card claim carries its type and code alone.
    EXPECT_NE(log.find(" 54=00 34=\"CARD20\"\n"), std::string::npos) << log;
    // An item claim carries the five fields as typed beside its type and code.
    EXPECT_NE(log.find(" 54=01 34=\"CUP\" 15=\"Demo Player\" 25=\"0912345678\" 94=\"1 Main Street\" "
                       "4=\"123456789\" 17=\"demo@tablora.test\"\n"),
              std::string::npos);
    EXPECT_EQ(hub_road::requestsIn(log, 535), 1);
    EXPECT_EQ(hub_road::requestsIn(log, 251), 1);
    EXPECT_EQ(storedGold(), gold);
}
