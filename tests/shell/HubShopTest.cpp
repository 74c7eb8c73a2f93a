// The hub's ways into the shop: the sentinel text and the reward status choose its mode and
// whether it clicks, and Back and the back key return to where it was opened from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/ShopScene.h"
#include "account/support/ShopGrid.h"
#include "engine/Audio.h"
#include "engine/Input.h"
#include "overlay/TopLayer.h"
#include "shell/support/HubFixture.h"
#include "state/UserInfo.h"

using hub_test::HubFixture;

namespace {

class HubShopTest : public HubFixture {
public:
    int clicks() const { return shop_grid::clicks(rig.audio()); }
};

}  // namespace

TEST_F(HubShopTest, TheTextAndTheRewardStatusChooseTheModeAndTheClick) {
    struct Case {
        const char* what;
        const char* flag;
        uint8_t rewardStatus;
        bool shopMode;
        int clicks;
    };
    // With an empty text the reward status decides: 0 opens the shop mode, 1 the other one.
    // "pemrol" brings the shop mode although rewards are on, and it is the one row that clicks.
    const Case cases[] = {
        {"rewards off", "", 0, true, 0},
        {"rewards on", "", 1, false, 0},
        {"the profile's shop button with rewards on", "pemrol", 1, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hub->replaceScene(kSceneMain, 0, "");
        UserInfo::getInstance()->setRewardStatus(c.rewardStatus);
        // Cleared once the home screen is up, so the count covers the opening of the shop alone.
        rig.audio().clear();
        hub->replaceScene(kSceneShop, 0, c.flag);
        auto* shop = current<ShopScene>();
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->isShopShown(), c.shopMode);
        EXPECT_EQ(clicks(), c.clicks);
        EXPECT_EQ(shop->getTable()->isTouchEnabled(), c.shopMode);
        // Outside the shop mode the table reports 0 cells instead of 11 and takes no touches, and
        // the card panel stands at x 200 instead of 800.
        EXPECT_EQ(shop->numberOfCellsInTableView(shop->getTable()), c.shopMode ? 11 : 0);
        EXPECT_EQ(shop->getCardPanel()->getPositionX(), c.shopMode ? 800 : 200);
    }
}

TEST_F(HubShopTest, BackAndTheBackKeyReturnToTheScreenItWasOpenedFrom) {
    UserInfo::getInstance()->setRewardStatus(0);
    for (bool key : {false, true}) {
        SCOPED_TRACE(key ? "the back key" : "Back");
        hub->replaceScene(kSceneMain, 0, "");
        // Home is opened first and the room second, so ending in the room shows that the way back
        // leads to the last screen and not simply home.
        hub->replaceScene(kSceneRoom, 12, "1");
        hub->replaceScene(kSceneShop, 0, "pemrol");
        // The room screen's request waits for no server here.
        TopLayer::getInstance()->dialogHidden(-1);
        rig.frames(40);
        if (key) {
            rig.keyDown(engine::kKeyBack);
            rig.keyUp(engine::kKeyBack);
        } else {
            rig.tap(current<ShopScene>()->getBackButton());
        }
        EXPECT_EQ(currentTag(), kSceneRoom);
    }
}
