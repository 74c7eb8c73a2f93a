// The shop screen: the grids of both modes and their counts, the tabs, buying from a tapped cell
// with the charged balance kept at 0 or above, and Back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "account/RewardItem.h"
#include "account/ShopItem.h"
#include "account/ShopScene.h"
#include "account/support/ShopGrid.h"
#include "engine/Audio.h"
#include "engine/Scene.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "overlay/BoxDialog.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"

namespace {

// The key is a string because some tests take it from a table of cases and the result is compared
// with the caption on screen.
std::string text(const std::string& key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

// Makes distinct rewards R0, R1 and so on, with prices 100, 200 and upwards. Counting from i + 1
// keeps the first price above 0.
std::vector<StructRewardVIP> offers(size_t count) {
    std::vector<StructRewardVIP> list;
    for (size_t i = 0; i < count; ++i) {
        StructRewardVIP offer;
        offer.code = "R" + std::to_string(i);
        offer.imageUrl = "http://pictures.test/" + offer.code + ".png";
        offer.price = 100 * static_cast<uint32_t>(i + 1);
        list.push_back(offer);
    }
    return list;
}

class ShopScreen : public ::testing::Test {
protected:
    // The callbacks only record what the screen asks for; nothing answers by itself, so a test
    // plays the reply with showItemDetail or buyItemSuccess. The top layer is added last and above
    // the rest, so its dialog covers the screen.
    void SetUp() override {
        WXmlReader::getInstance()->preload("strings.xml");
        UserInfo::getInstance()->setRewardStatus(1);
        screen = ShopScene::scene();
        screen->setFuncBack([this] { ++backs; });
        screen->setFuncItemClicked([this](int id) { asked.push_back(id); });
        screen->setFuncBuyItem([this](int id) { bought.push_back(id); });
        screen->setFuncLoadListReward([this](unsigned char type) { loads.push_back(type); });
        rig.stage().replaceScene(screen);
        rig.frame();
        screen->addChild(TopLayer::getInstance(), 1000);
    }
    // This is a running total for the rig, so tests note it first and check the difference.
    int clicks() const { return shop_grid::clicks(rig.audio()); }
    template <class Cell>
    std::vector<Cell*> cells() const {
        return shop_grid::shownCells<Cell>(screen->getTable());
    }
    // The table holds cells for the rows in view only, so the result is null for an id that is
    // scrolled away.
    ShopItem* shopCell(int id) const { return shop_grid::shownCell<ShopItem>(screen->getTable(), id); }
    // Scrolls the grid until the row shows, then taps the cell.
    void tapItem(int id) {
        // Avatars start at 1 and items at 201, and the remainder brings both to a row from 0: id 9
        // gives 8 / 3 = 2, id 33 gives row 10 and id 201 row 0. The division is done in whole
        // numbers before the cast.
        const float row = static_cast<float>((id - 1) % 100 / 3);
        engine::TableView* table = screen->getTable();
        const float top = table->minContainerOffset().y;
        // The smallest offset shows the first row and 0 the last. With a top of -1000 and rows 200
        // high, for example, row 2 needs -600. The limit of 0 keeps the last rows from scrolling
        // past the end.
        table->setContentOffset(engine::Vec2(0, std::min(0.f, top + row * ShopScene::kRowHeight)));
        rig.frame();
        ShopItem* cell = shopCell(id);
        // A failed assertion leaves only this helper, not the test that called it, so the checks
        // after the call still run.
        ASSERT_NE(cell, nullptr) << id;
        rig.tap(cell);
        rig.frame();
    }
    // An empty text means that the dialog is hidden, even if it still holds an older message.
    std::string notice() const {
        BoxDialog* box = TopLayer::getInstance()->getBoxDialog();
        return box->isVisible() ? box->getMessageLabel()->getString() : "";
    }

    std::vector<int> asked;
    std::vector<int> bought;
    std::vector<unsigned char> loads;
    int backs = 0;
    engine::TestRig rig;
    ShopScene* screen = nullptr;
};

}  // namespace

TEST_F(ShopScreen, ANewScreenIsInRewardModeWithItsCardPanelAndTheGridAway) {
    EXPECT_FALSE(screen->isShopShown());
    EXPECT_EQ(screen->getCurrentTab(), 1);
    EXPECT_EQ(screen->getCardPanel()->getPosition(), engine::Vec2(200, 50));
    EXPECT_FALSE(screen->getTable()->isTouchEnabled());
    EXPECT_FALSE(screen->getBoxItem()->isVisible());
    EXPECT_TRUE(screen->getTabButton(1)->isVisible());
    // On a new screen the second tab and the marker are hidden, so the tests reach that tab
    // through btnItemClicked.
    EXPECT_FALSE(screen->getTabButton(2)->isVisible());
    EXPECT_FALSE(screen->getMarker()->isVisible());
}

TEST_F(ShopScreen, TheGridShowsElevenRowsOfAvatarsTheItemTabOneRowAndTheRewardListsInThrees) {
    screen->showShop();
    rig.frame();
    // 33 avatars, three to a row.
    EXPECT_EQ(screen->numberOfCellsInTableView(screen->getTable()), 11);
    EXPECT_EQ(screen->getTable()->getPosition(), engine::Vec2(192, 0));
    EXPECT_TRUE(screen->getTable()->isTouchEnabled());
    std::vector<int> ids;
    for (ShopItem* cell : cells<ShopItem>())
        ids.push_back(cell->getId());
    // Only the two rows in view have cells, which is why six ids are found and not 33.
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(shopCell(1)->getNameLabel()->getString(), text("txt_shop_avatar_1"));
    // The last row holds 31 to 33.
    screen->getTable()->setContentOffset(engine::Vec2(0, 0));
    rig.frame();
    ASSERT_NE(shopCell(33), nullptr);
    EXPECT_EQ(shopCell(33)->getNameLabel()->getString(), text("txt_shop_avatar_33"));

    // Item 201 alone, reached only by the tab's action (its button is hidden in shop mode).
    EXPECT_FALSE(screen->getTabButton(2)->isVisible());
    screen->btnItemClicked();
    rig.frame();
    EXPECT_EQ(screen->numberOfCellsInTableView(screen->getTable()), 1);
    ids.clear();
    for (ShopItem* cell : cells<ShopItem>())
        ids.push_back(cell->getId());
    EXPECT_EQ(ids, std::vector<int>{ShopScene::kFirstItem});
    EXPECT_EQ(screen->getTable()->getPosition(), engine::Vec2(200, 0));
    screen->btnSupportClicked();
    // The support tab has no goods, so the table must report no rows instead of keeping those of
    // the tab before.
    EXPECT_EQ(screen->numberOfCellsInTableView(screen->getTable()), 0);
}

TEST_F(ShopScreen, RewardModeCountsRowsOfThreeFromTheListsSetOnTheScreen) {
    struct Case {
        size_t offers;
        ssize_t rows;
    };
    // The rows are rounded up: four offers need a second row for the one left over, and no offers
    // give no row at all.
    for (const Case& c : {Case{0, 0}, Case{3, 1}, Case{4, 2}}) {
        SCOPED_TRACE(c.offers);
        screen->setListCardReward(offers(c.offers));
        screen->reloadTableView();
        rig.frame();
        EXPECT_EQ(screen->numberOfCellsInTableView(screen->getTable()), c.rows);
        EXPECT_EQ(screen->getItemCount(), c.offers);
        const std::vector<RewardItem*> shown = cells<RewardItem>();
        ASSERT_EQ(shown.size(), c.offers);
        for (RewardItem* cell : shown)
            EXPECT_EQ(cell->getimageNameNow(), RewardItem::kHorizontal);
    }
    // The item tab lists its own rewards as vertical cards; an empty list is asked for first.
    screen->btnItemClicked();
    EXPECT_EQ(loads, std::vector<unsigned char>{1});
    screen->setListItemReward(offers(4));
    // A tap on the current tab does nothing but click, so the test goes to the other tab and back
    // to make the item tab read its new list. The card list still holds four offers, so this
    // detour asks for nothing.
    screen->btnAvatarClicked();
    screen->btnItemClicked();
    rig.frame();
    EXPECT_EQ(loads.size(), 1u);
    EXPECT_EQ(screen->numberOfCellsInTableView(screen->getTable()), 2);
    ASSERT_EQ(cells<RewardItem>().size(), 4u);
    EXPECT_EQ(cells<RewardItem>()[0]->getimageNameNow(), RewardItem::kVertical);
}

TEST_F(ShopScreen, TheCurrentTabTappedAgainOnlyClicks) {
    screen->showShop();
    rig.frame();
    // Taken after showShop and the frame, so that only the tap below is counted.
    const int before = clicks();
    rig.tap(screen->getTabButton(1));
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_EQ(screen->getCurrentTab(), 1);
    EXPECT_EQ(screen->numberOfCellsInTableView(screen->getTable()), 11);
    // Another tab presses its button, moves the marker and colours its caption.
    screen->btnItemClicked();
    EXPECT_EQ(screen->getTabButton(2)->getimageNameNow(), ShopScene::kTabPressed);
    EXPECT_EQ(screen->getTabButton(1)->getimageNameNow(), ShopScene::kTabNormal);
    EXPECT_EQ(screen->getMarker()->getPositionY(), screen->getTabButton(2)->getPositionY());
    EXPECT_EQ(screen->getCurrentTab(), 2);
}

TEST_F(ShopScreen, ATappedAvatarIsAskedForShownInTheBoxAndBoughtFromIt) {
    UserInfo* user = UserInfo::getInstance();
    user->setBalanceFree(50000);
    user->setBalanceGold(500);
    screen->showShop();
    rig.frame();
    tapItem(9);
    EXPECT_EQ(asked, std::vector<int>{9});
    EXPECT_EQ(screen->getItemChoosed(), 9u);
    // The tap only asks for the details. The box opens when they arrive, which the test plays with
    // showItemDetail.
    EXPECT_FALSE(screen->getBoxItem()->isVisible());
    screen->showItemDetail(10000, 30, false);
    // The price to charge is kept apart from the one shown in the box and is set here on its own;
    // buyItemSuccess takes it from the balance, 50000 - 10000 = 40000.
    screen->setPriceItemChoosed(10000);
    rig.frame();
    ASSERT_TRUE(screen->getBoxItem()->isVisible());
    EXPECT_EQ(screen->getBoxItem()->getValue(BoxItem::kPrice)->getString(), "10.000  Xu");
    rig.tap(screen->getBoxItem()->getBuyButton());
    EXPECT_EQ(bought, std::vector<int>{9});
    screen->buyItemSuccess();
    EXPECT_EQ(user->getBalanceFree(), 40000u);
    // The last argument of showItemDetail was false, so the coins pay and the gold stays as it
    // was.
    EXPECT_EQ(user->getBalanceGold(), 500u);
    EXPECT_EQ(user->getAvatar(), 9);
    EXPECT_EQ(screen->getCoinLabel()->getString(), WSupport::convertMoneyAndAddText(40000));
    EXPECT_FALSE(screen->getBoxItem()->isVisible());
    EXPECT_EQ(notice(), text("txt_use_avatar_success"));
    // The screen's own log holds these three calls in order. Setting the price and the taps leave
    // no entry in it.
    EXPECT_EQ(screen->calls(),
              (std::vector<std::string>{"showShop()", "showItemDetail(10000,30,false)", "buyItemSuccess()"}));
}

TEST_F(ShopScreen, APurchaseChargesTheBalanceOfItsCurrencyButNeverBelowNothing) {
    struct Case {
        const char* what;
        int tab;
        bool gold;
        uint32_t price;
        uint32_t coins;
        uint32_t goldLeft;
        const char* notice;
    };
    // The first two cases pay within the balance: 500 - 100 = 400 and 500 - 50 = 450. In the other
    // two the price is above it, 60000 against 50000 and 4000000000 against 500, and the balance
    // must end at 0 instead of wrapping round.
    const Case cases[] = {
        {"an avatar for gold", 1, true, 100, 50000, 400, "txt_use_avatar_success"},
        {"an item for gold", 2, true, 50, 50000, 450, "txt_buy_item_success"},
        {"coins older than the server's", 1, false, 60000, 0, 500, "txt_use_avatar_success"},
        {"gold older than the server's", 2, true, 4000000000u, 50000, 0, "txt_buy_item_success"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserInfo* user = UserInfo::getInstance();
        user->setBalanceFree(50000);
        user->setBalanceGold(500);
        // Starting from avatar 1 shows the difference at the end: buying avatar 10 puts it on,
        // while buying an item must leave 1 in place.
        user->setAvatar(1);
        // The round before may have ended on the item tab; this brings the avatar grid back before
        // a cell is tapped.
        screen->showShop();
        if (c.tab == 2)
            screen->btnItemClicked();
        rig.frame();
        tapItem(c.tab == 1 ? 10 : ShopScene::kFirstItem);
        screen->showItemDetail(static_cast<int>(c.price), 30, c.gold);
        screen->setPriceItemChoosed(c.price);
        screen->buyItemSuccess();
        EXPECT_EQ(user->getBalanceFree(), c.coins);
        EXPECT_EQ(user->getBalanceGold(), c.goldLeft);
        EXPECT_EQ(user->getAvatar(), c.tab == 1 ? 10 : 1);
        EXPECT_EQ(notice(), text(c.notice));
        // Closes the dialog so that it neither covers the grid nor passes its message on to the
        // next round.
        TopLayer::getInstance()->dialogHidden(-1);
    }
}

TEST_F(ShopScreen, BackAndTheBackKeyClickAndGoBackTheKeyClosingAnOpenBoxFirst) {
    screen->showShop();
    rig.frame();
    const int before = clicks();
    rig.tap(screen->getBackButton());
    screen->onKeyBack();
    EXPECT_EQ(backs, 2);
    EXPECT_EQ(clicks(), before + 2);
    // With the detail box open the key closes the box first.
    screen->setItemChoosed(9);
    screen->showItemDetail(10000, 30, false);
    screen->onKeyBack();
    EXPECT_FALSE(screen->getBoxItem()->isVisible());
    // The key press was used up by closing the box, so the screen does not go back as well,
    // although the click is still heard.
    EXPECT_EQ(backs, 2);
    EXPECT_EQ(clicks(), before + 3);
    // Without a callback Back only clicks.
    screen->setFuncBack(nullptr);
    screen->onKeyBack();
    EXPECT_EQ(backs, 2);
    EXPECT_EQ(clicks(), before + 4);
}
