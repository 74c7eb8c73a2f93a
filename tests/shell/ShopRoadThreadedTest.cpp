// The shop end to end against the game hall program, worked by taps: the home screen's picture,
// the account box's shop button, the avatar grid, an avatar's detail and its purchase for coins or
// gold, the avatar in use on the home screen, in the profile and after a new sign-in, the hall's
// refusal of an avatar owned already, and Back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "account/PlayerInfoScene.h"
#include "account/ShopItem.h"
#include "account/ShopScene.h"
#include "account/support/ShopGrid.h"
#include "engine/Audio.h"
#include "engine/Input.h"
#include "kit/Avatar.h"
#include "kit/WSupport.h"
#include "lobby/MainScene.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/BoxDialog.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "shell/support/HubRoad.h"
#include "state/UserInfo.h"
#include "tools/testserver/Accounts.h"

using testserver::Accounts;

namespace {

constexpr const char* kKey = "shop-road-key";
// What the hall asks for the avatars it sells: odd ones in coins, even ones in gold.
constexpr uint32_t kCoinPrice = 10000;
constexpr uint32_t kGoldPrice = 100;

class ShopRoad : public hub_road::HallRoad {
public:
    ShopRoad() : HallRoad(kKey, {}) {}

    void signIn() {
        hub->replaceScene(kSceneLogin, 0, "");
        TopLayer::getInstance()->dialogHidden(-1);
        hub->progressLogin(Accounts::kDemoName, demoPassword);
        ASSERT_TRUE(quietUntil([this] { return screen() == kSceneMain && !box()->isVisible(); }, 800))
            << message();
        quietFrames(10);
    }
    // The overlay's waiting indicator gone: the answer came.
    bool settled() {
        return quietUntil([this] { return !box()->isVisible(); }, 400) && (quietFrames(2), true);
    }
    int clicks() const { return shop_grid::clicks(rig.audio()); }
    // From the home screen: its picture, then the profile's shop button.
    ShopScene* openShop() {
        auto* main = shown<MainScene>();
        EXPECT_NE(main, nullptr);
        if (!main || !rig.tap(main->getAvatar()->getAvatar()))
            return nullptr;
        EXPECT_TRUE(settled());
        auto* profile = shown<PlayerInfoScene>();
        EXPECT_NE(profile, nullptr);
        rig.audio().clear();
        if (!profile || !tapShopButton(profile))
            return nullptr;
        return shown<ShopScene>();
    }
    // The account box's shop button, the box opened by the profile's avatar button.
    bool tapShopButton(PlayerInfoScene* profile) {
        if (!rig.tap(profile->getChangeAvatarButton()) || !settled() || !profile->getBoxInfo()->isVisible())
            return false;
        const bool tapped = rig.tap(profile->getShopButton());
        quietFrames(10);
        return tapped;
    }
    static std::vector<ShopItem*> cells(ShopScene* shop) {
        return shop_grid::shownCells<ShopItem>(shop->getTable());
    }
    // Scrolls the grid to the avatar's row, taps it and waits for the box.
    void tapAvatar(ShopScene* shop, int id) {
        engine::TableView* table = shop->getTable();
        const float row = static_cast<float>((id - 1) / 3);
        table->setContentOffset(
            engine::Vec2(0, std::min(0.f, table->minContainerOffset().y + row * ShopScene::kRowHeight)));
        quietFrames(2);
        ShopItem* cell = shop_grid::shownCell<ShopItem>(table, id);
        ASSERT_NE(cell, nullptr) << id;
        ASSERT_TRUE(rig.tap(cell));
        ASSERT_TRUE(settled()) << message();
    }
    void buy(ShopScene* shop) {
        ASSERT_TRUE(rig.tap(shop->getBoxItem()->getBuyButton()));
        quietUntil([this] { return !message().empty() && !box()->isEnableProcess(); }, 400);
    }
};

}  // namespace

TEST_F(ShopRoad, AnAvatarBoughtForCoinsOrGoldIsInUseAtOnceAndAfterANewSignIn) {
    signIn();
    ASSERT_FALSE(HasFatalFailure());
    UserInfo* user = UserInfo::getInstance();
    const uint32_t coins = user->getBalanceFree();
    const uint32_t gold = user->getBalanceGold();
    ShopScene* shop = openShop();
    ASSERT_NE(shop, nullptr);
    // The avatar button's click and the shop's own.
    EXPECT_EQ(clicks(), 2);
    EXPECT_TRUE(shop->isShopShown());
    EXPECT_EQ(shop->numberOfCellsInTableView(shop->getTable()), 11);
    std::vector<int> ids;
    for (ShopItem* cell : cells(shop))
        ids.push_back(cell->getId());
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(cells(shop)[0]->getNameLabel()->getString(), text("txt_shop_avatar_1"));

    tapAvatar(shop, 9);
    ASSERT_FALSE(HasFatalFailure());
    BoxItem* detail = shop->getBoxItem();
    ASSERT_TRUE(detail->isVisible());
    EXPECT_EQ(detail->getValue(BoxItem::kName)->getString(), text("txt_shop_avatar_9"));
    EXPECT_EQ(detail->getValue(BoxItem::kPrice)->getString(), "10.000  Xu");
    EXPECT_EQ(detail->getValue(BoxItem::kDuration)->getString(), "30 " + text("txt_boxitem_date"));
    buy(shop);
    EXPECT_EQ(message(), text("txt_use_avatar_success"));
    EXPECT_EQ(user->getBalanceFree(), coins - kCoinPrice);
    EXPECT_EQ(user->getBalanceGold(), gold);
    EXPECT_EQ(user->getAvatar(), 9);
    EXPECT_FALSE(detail->isVisible());
    TopLayer::getInstance()->dialogHidden(-1);

    // Avatar 10 is sold for gold.
    tapAvatar(shop, 10);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(detail->getValue(BoxItem::kPrice)->getString(), "100  Xu");
    buy(shop);
    EXPECT_EQ(user->getBalanceGold(), gold - kGoldPrice);
    EXPECT_EQ(user->getBalanceFree(), coins - kCoinPrice);
    EXPECT_EQ(user->getAvatar(), 10);
    TopLayer::getInstance()->dialogHidden(-1);

    // One owned already: the hall refuses, nothing is charged and the box stays with its buy button.
    tapAvatar(shop, 9);
    ASSERT_FALSE(HasFatalFailure());
    buy(shop);
    EXPECT_EQ(message(), "You have that item already.");
    EXPECT_EQ(user->getBalanceFree(), coins - kCoinPrice);
    EXPECT_EQ(user->getBalanceGold(), gold - kGoldPrice);
    EXPECT_TRUE(detail->isVisible());
    EXPECT_TRUE(detail->getBuyButton()->isVisible());
    TopLayer::getInstance()->dialogHidden(-1);
    detail->btnIgnoreClicked();

    // Back returns home, where the picture in use shows; the profile has it from the hall.
    rig.tap(shop->getBackButton());
    quietFrames(10);
    auto* main = shown<MainScene>();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->getAvatar()->getAvatar()->getimageNameNow(), "img_avatar_10.png");
    ASSERT_TRUE(rig.tap(main->getAvatar()->getAvatar()));
    ASSERT_TRUE(quietUntil(
        [this] {
            auto* profile = shown<PlayerInfoScene>();
            return profile && profile->getInfo().avatarId == 10;
        },
        400));

    // The back key from the shop returns home as well.
    ASSERT_TRUE(tapShopButton(shown<PlayerInfoScene>()));
    ASSERT_NE(shown<ShopScene>(), nullptr);
    rig.keyDown(engine::kKeyBack);
    rig.keyUp(engine::kKeyBack);
    quietFrames(10);
    EXPECT_EQ(screen(), kSceneMain);

    MpClientManager::getInstance()->disconnect(false);
    signIn();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(user->getAvatar(), 10);
    EXPECT_EQ(user->getBalanceFree(), coins - kCoinPrice);
    ASSERT_NE(shown<MainScene>(), nullptr);
    EXPECT_EQ(shown<MainScene>()->getAvatar()->getAvatar()->getimageNameNow(), "img_avatar_10.png");
    const std::string log = hallLog();
    EXPECT_EQ(hub_road::requestsIn(log, 24), 3);
    EXPECT_EQ(hub_road::requestsIn(log, 26), 3);
}
