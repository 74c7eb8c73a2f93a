// The reward pages and the shop's reward mode as the window paints them: the card and item grids
// with one and five offers, the reward box in display and in edit mode, the agents and history
// pages, and the shop's card panel closed and with its drop list open, written to the snapshot
// folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/RewardScene.h"
#include "account/ShopScene.h"
#include "desktop/Snapshot.h"
#include "engine/Files.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/WClock.h"
#include "kit/WXmlReader.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"

namespace {

// The code also names the picture file. The host is under .test, a domain reserved for testing, so
// the address belongs to no real server.
StructRewardVIP offer(const std::string& code, const std::string& name, uint32_t value, uint32_t price) {
    StructRewardVIP reward;
    reward.code = code;
    reward.imageUrl = "http://pictures.test/" + code + ".png";
    reward.name = name;
    reward.price = price;
    reward.value = value;
    return reward;
}

// Value and price grow with the index: the first offer is R0 with value 10 and price 1500, the
// fifth R4 with 50 and 7500. A count of 0 gives an empty list.
std::vector<StructRewardVIP> offers(size_t count) {
    std::vector<StructRewardVIP> list;
    for (size_t i = 0; i < count; ++i)
        list.push_back(offer("R" + std::to_string(i), "Reward " + std::to_string(i), 10 * (i + 1),
                             static_cast<uint32_t>(1500 * (i + 1))));
    return list;
}

class RewardsSnapshot : public ::testing::Test {
public:
    void SetUp() override {
        engine::Files::instance().addSearchPath(TABLORA_PICTURES_DIR);
        WXmlReader::getInstance()->preload("strings.xml");
        UserInfo* user = UserInfo::getInstance();
        user->setRewardStatus(1);
        user->setFullName("Demo Player");
        user->setBalanceGold(20000);
        user->setBalanceFree(1000000);
        ASSERT_TRUE(snapshot.isValid());
    }
    // The time zone is static and outlives the fixture. The reward test sets it to 7, and
    // resetting it here, which happens even after a failed ASSERT, keeps that from reaching later
    // tests in the same process.
    void TearDown() override { WClock::setTimeZoneCurrent(0); }
    // Screen appears only in the return type, so a caller must name it, as in open<ShopScene>().
    // The new scene gets a frame before the shared top layer is put over it at 1000, and another
    // frame before the test uses it.
    template <class Screen>
    Screen* open() {
        Screen* screen = Screen::scene();
        rig.stage().replaceScene(screen);
        rig.frame();
        screen->addChild(TopLayer::getInstance(), 1000);
        rig.frame();
        return screen;
    }
    void write(const std::string& name) {
        rig.advance(0.5);
        snapshot.paint(rig.draws());
        ASSERT_TRUE(snapshot.writePng(std::string(TABLORA_SNAPSHOT_DIR "/") + name));
    }

    engine::TestRig rig;
    desktop::Snapshot snapshot;
};

}  // namespace

TEST_F(RewardsSnapshot, TheRewardGridsTheBoxTheAgentsAndTheHistory) {
    RewardScene* screen = open<RewardScene>();
    // Each pass writes two pictures with the count in their names. The pass with five comes last,
    // so five items are still shown when one is clicked after the loop.
    for (size_t count : {1, 5}) {
        screen->showTab(ExchangeScreen::kCardRewardTab);
        screen->showCardsReward(offers(count));
        write("rewards-cards-" + std::to_string(count) + ".png");
        screen->showTab(ExchangeScreen::kItemRewardTab);
        screen->showItemsReward(offers(count));
        write("rewards-items-" + std::to_string(count) + ".png");
    }
    screen->rewardItemClicked(1, false);
    BoxReward* box = screen->getBoxReward();
    box->btnEditClicked();
    const char* typed[] = {"Demo Player", "1 Main Street, Hanoi", "0912345678", "123456789",
                           "demo@tablora.test"};
    // Boxes are numbered from 1 and the array from 0: box 1 gets the name and box 5 the mail
    // address.
    for (int r = 1; r <= 5; ++r)
        rig.typeText(box->getEditBox(r), typed[r - 1]);
    // Ends the typing first, so the picture shows the filled boxes without an open keyboard.
    engine::EditBox::closeAllKeyboards();
    write("rewards-box-edit.png");
    box->btnRewardClicked();
    write("rewards-box-display.png");
    box->btnCloseClicked();

    screen->showTab(ExchangeScreen::kAgentsTab);
    // Agents are separated by semicolons and their fields by commas. The fourth has only an id and
    // a name, so the page must also cope with missing phone and link. Adjacent literals join,
    // which makes the last name "Agent West".
    screen->showListAgents(
        "resident01,Agent North,0912 345 678,https://pages.test/1;resident02,Agent Centre,0987 654 321,"
        "https://pages.test/2;resident03,Agent South,0903 111 222,https://pages.test/3;resident04,Agent "
        "West");
    write("rewards-agents.png");
    // Set before the history is shown, so that its times are made in zone 7.
    WClock::setTimeZoneCurrent(7);
    screen->showTab(ExchangeScreen::kHistoryTab);
    std::vector<StructHistoryExchange> history;
    // The first time is a midnight in UTC and each later row adds 25 hours, so both day and hour
    // differ from row to row. The leading numbers run 200, 800, 1800, 3200, 5000.
    for (uint32_t i = 0; i < 5; ++i)
        history.push_back({200 * (i + 1) * (i + 1), "", "Viettel " + std::to_string(20 * (i + 1)) + ".000",
                           1798761600 + 86400 * i + 3600 * i});
    screen->showHistoryReward(history);
    write("rewards-history.png");
}

TEST_F(RewardsSnapshot, TheShopsCardPanelClosedAndWithItsDropListOpen) {
    ShopScene* shop = open<ShopScene>();
    // Viettel comes in two spellings, with a Mobiphone offer between them, so neither exact case
    // nor neighbouring places can be relied on to group the names.
    shop->setListCardReward({offer("VT20", "Viettel 20", 20, 200), offer("VT50", "Viettel 50", 50, 500),
                             offer("MB50", "Mobiphone 50", 50, 500),
                             offer("VT100", "VIETTEL 100", 100, 1000)});
    // The drop box is created after the list is stored. The first picture is taken before the
    // click that opens it.
    shop->createDropBox();
    write("shop-reward-panel.png");
    shop->btnChooseCardClicked();
    write("shop-reward-droplist.png");
}
