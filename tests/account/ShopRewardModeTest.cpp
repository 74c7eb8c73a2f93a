// The shop's reward mode on the test rig: the card panel's network radios and drop list, the card
// claims with their gold check, the reward grid's claims through the confirmation and the reward
// box, the charge of a confirmed claim and the switch back to reward mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/RewardItem.h"
#include "account/ShopScene.h"
#include "account/support/ShopGrid.h"
#include "engine/Scene.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/WXmlReader.h"
#include "overlay/BoxDialog.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"

namespace {

// Takes the caption from the loaded strings, so the expected texts follow strings.xml.
std::string text(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

// The value is given in thousands and the price in whole units: a card with value 50 and price 60
// is shown as 50.000 and costs 60.
StructRewardVIP card(const std::string& code, const std::string& name, uint32_t value, uint32_t price) {
    StructRewardVIP made;
    made.code = code;
    made.name = name;
    made.imageUrl = "https://pictures.test/" + code + ".png";
    made.value = value;
    made.price = price;
    return made;
}

class ShopRewardMode : public ::testing::Test {
protected:
    // The strings and the user's state are set before the screen is built, so its first texts can
    // use them. The screen goes on the stage and gets a frame before the top layer is added at
    // order 1000, above the rest, where its dialog can be seen and tapped.
    void SetUp() override {
        WXmlReader::getInstance()->preload("strings.xml");
        UserInfo::getInstance()->setRewardStatus(1);
        UserInfo::getInstance()->setBalanceGold(1000);
        screen = ShopScene::scene();
        screen->setFuncLoadListReward([this](unsigned char type) { loads.push_back(type); });
        // Claims are only recorded, never answered, so a test that needs the outcome of a claim
        // calls rewardItemSuccess itself.
        screen->setFuncTakeReward([this](unsigned char type, StructTakeReward form) {
            claims.push_back({type, form});
        });
        rig.stage().replaceScene(screen);
        rig.frame();
        screen->addChild(TopLayer::getInstance(), 1000);
    }
    // Reads the captions of the drop list in their order. Each entry is expected to have its label
    // as the first child; the cast does not check it.
    std::vector<std::string> entries() const {
        std::vector<std::string> shown;
        for (WButtonSprite* entry : screen->getDropEntries())
            shown.push_back(static_cast<engine::Label*>(entry->getChildren()[0])->getString());
        return shown;
    }
    // Gives an empty text while the dialog is hidden, so comparing with "" means that no dialog is
    // open, whatever message it showed last.
    std::string notice() const {
        BoxDialog* box = TopLayer::getInstance()->getBoxDialog();
        return box->isVisible() ? box->getMessageLabel()->getString() : "";
    }
    // This is the live queue, not a copy. A test therefore notes the size before an action and
    // compares it with the size afterwards.
    const std::deque<std::string>& toasts() const { return ToastLayer::getInstance()->getQueue(); }
    std::string vnd(const std::string& amount) const { return amount + text("txt_rechac_vnd"); }

    struct Claim {
        unsigned char type;
        StructTakeReward form;
    };
    engine::TestRig rig;
    ShopScene* screen = nullptr;
    std::vector<unsigned char> loads;
    std::vector<Claim> claims;
};

}  // namespace

TEST_F(ShopRewardMode, TheCardPanelStandsWithItsFirstTextsAndVietTelChosen) {
    EXPECT_EQ(screen->getCardPanel()->getPosition(), engine::Vec2(200, 50));
    // Checked with an assertion because the loop indexes three radios. They stand 175 apart, at x
    // 75, 250 and 425.
    ASSERT_EQ(screen->getRadios().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        WButtonSprite* radio = screen->getRadios()[i];
        EXPECT_EQ(radio->getPosition(), engine::Vec2(75 + 175.f * i, 300));
        // The child with tag 1 is the mark of the chosen radio, visible on one radio at a time.
        EXPECT_EQ(radio->getChildByTag(1)->isVisible(), i == 0);
    }
    // These are starting texts and do not come from a card: no list has been set yet, and the
    // chosen code at the end of the test is empty.
    EXPECT_EQ(screen->getPriceLabel()->getString(), "1.450 Chip");
    EXPECT_EQ(screen->getValueLabel()->getString(), vnd("20.000"));
    EXPECT_EQ(screen->getChooser()->getTag(), ShopScene::kListClosed);
    EXPECT_EQ(screen->getDropList()->getScaleY(), 0);
    EXPECT_EQ(screen->getTelcoIndex(), 0);
    EXPECT_EQ(screen->getChosenCardCode(), "");
}

TEST_F(ShopRewardMode, ANetworkListsItsOwnCardsInAnyLetterCaseAndPreselectsTheFirst) {
    // The names carry the network in mixed letter case, and the two cards of the second network
    // must both be found and stay in the order of the list.
    screen->setListCardReward({card("VT20", "Viettel 20", 20, 25), card("MB50", "Mobiphone 50", 50, 60),
                               card("MB100", "MOBIPHONE 100", 100, 120),
                               card("VN10", "vinaPhone 10", 10, 12)});
    // Radio 0 is already chosen on a new screen and a tap on the chosen radio does nothing, so the
    // cases start with 1 and come back to 0 last; this way each click is a real change. The amount
    // is the value times 1000: 50 becomes 50000.
    const struct {
        unsigned char radio;
        std::vector<std::string> entries;
        const char* code;
        const char* price;
        unsigned int amount;
    } kCases[] = {
        {1, {vnd("50.000"), vnd("100.000")}, "MB50", "60 Xu", 50000},
        {2, {vnd("10.000")}, "VN10", "12 Xu", 10000},
        {0, {vnd("20.000")}, "VT20", "25 Xu", 20000},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.radio));
        screen->radioClicked(c.radio);
        EXPECT_EQ(entries(), c.entries);
        EXPECT_EQ(screen->getChosenCardCode(), c.code);
        EXPECT_EQ(screen->getPriceLabel()->getString(), c.price);
        EXPECT_EQ(screen->getChosenCardAmount(), c.amount);
        EXPECT_EQ(screen->getValueLabel()->getString(), c.entries[0]);
        for (WButtonSprite* radio : screen->getRadios()) {
            const bool chosen = radio->getTag() == c.radio;
            EXPECT_EQ(radio->getChildByTag(1)->isVisible(), chosen);
            // The child with tag 2 is the radio's caption, yellow while chosen and white
            // otherwise, so the radio left behind has to be recoloured too.
            EXPECT_EQ(static_cast<engine::Label*>(radio->getChildByTag(2))->getColor(),
                      chosen ? engine::Color3(255, 255, 0) : engine::Color3(255, 255, 255));
        }
    }
    // The radio already chosen changes nothing: the list is not built again.
    const std::vector<WButtonSprite*> before = screen->getDropEntries();
    // The lists are compared by pointer. Entries built again with the same captions would be other
    // buttons and fail the check.
    screen->radioClicked(0);
    EXPECT_EQ(screen->getDropEntries(), before);

    // A second value from the open list: chosen, its price shown, the list closing.
    screen->radioClicked(1);
    screen->btnChooseCardClicked();
    // The list needs this time to open fully; its entries are tapped only once it stands still.
    rig.advance(0.25);
    ASSERT_TRUE(rig.tap(screen->getDropEntries()[1]));
    EXPECT_EQ(screen->getChosenCardCode(), "MB100");
    EXPECT_EQ(screen->getPriceLabel()->getString(), "120 Xu");
    EXPECT_EQ(screen->getValueLabel()->getString(), vnd("100.000"));
    // The tag changes as soon as the entry is tapped, while the list itself takes another 0.15
    // seconds to shrink to a height of 0.
    EXPECT_EQ(screen->getChooser()->getTag(), ShopScene::kListClosed);
    rig.advance(0.15);
    EXPECT_EQ(screen->getDropList()->getScaleY(), 0);
}

TEST_F(ShopRewardMode, TheChooserIgnoresATapWhileTheListIsStillMoving) {
    const float arrowX = screen->getArrow()->getPositionX();
    screen->btnChooseCardClicked();
    EXPECT_TRUE(screen->isDropListBusy());
    rig.advance(0.1);
    // This tap comes 0.1 seconds into the opening. If it were taken, the tag would turn to closed
    // while the list was still growing.
    screen->btnChooseCardClicked();
    EXPECT_EQ(screen->getChooser()->getTag(), ShopScene::kListOpen);
    // Together with the 0.1 seconds before, the list has now had 0.25 seconds, enough to finish
    // opening and accept taps again.
    rig.advance(0.15);
    EXPECT_FALSE(screen->isDropListBusy());
    EXPECT_EQ(screen->getDropList()->getScaleY(), 1);
    // Open, the arrow stands still at the chooser's middle height.
    const float middle = screen->getChooser()->getContentSize().height / 2;
    // The extra time tells an arrow at rest from one that only happens to pass the middle.
    rig.advance(0.3);
    EXPECT_EQ(screen->getArrow()->getPosition(), engine::Vec2(arrowX, middle));
    screen->btnChooseCardClicked();
    rig.advance(0.15);
    EXPECT_EQ(screen->getChooser()->getTag(), ShopScene::kListClosed);
    EXPECT_EQ(screen->getDropList()->getScaleY(), 0);
    // Closed, it bounces again from 5 above the middle.
    EXPECT_NE(screen->getArrow()->getPositionY(), middle + 5);
    EXPECT_LT(screen->getArrow()->getPositionY(), middle + 5);
}

TEST_F(ShopRewardMode, TheExchangeButtonAsksToConfirmWithinTheGoldAndOkClaimsTheChosenCard) {
    screen->setListCardReward({card("MB50", "Mobiphone 50", 50, 60)});
    screen->radioClicked(1);
    const struct {
        uint32_t gold;
        bool asks;
    } kCases[] = {{59, false}, {60, true}};
    // The border of the gold check at a price of 60: 59 is one short and gives only a toast, while
    // exactly 60 is enough and opens the confirmation.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.gold);
        // Closes a dialog left by the round before, so that the notice read below belongs to this
        // round.
        TopLayer::getInstance()->dialogHidden(-1);
        UserInfo::getInstance()->setBalanceGold(c.gold);
        const size_t toastsBefore = toasts().size();
        ASSERT_TRUE(rig.tap(screen->getExchangeButton()));
        if (c.asks) {
            // The code tells the top layer's owner which question is open, so OK leads to the card
            // claim.
            EXPECT_EQ(TopLayer::getInstance()->getErrorCode(), ShopScene::kConfirmCard);
            EXPECT_EQ(notice(), "Take a 50.000 VND card for 60 gold?");
        } else {
            EXPECT_EQ(notice(), "");
            ASSERT_EQ(toasts().size(), toastsBefore + 1);
            EXPECT_EQ(toasts().back(), text("txt_box_reward_not_enought_gem_for_card"));
        }
    }
    EXPECT_TRUE(claims.empty());
    // The dialog of the last case is still open, and button 1 is its OK. Until it is tapped no
    // claim may be sent.
    ASSERT_TRUE(rig.tap(TopLayer::getInstance()->getBoxDialog()->getButton(1)));
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0].type, 0);
    EXPECT_EQ(claims[0].form.rewardId, "MB50");
    // The joined text is empty only if both fields are: a card is claimed by its id, without
    // personal details.
    EXPECT_EQ(claims[0].form.fullName + claims[0].form.email, "");
}

TEST_F(ShopRewardMode, WithoutACardOfTheNetworkNothingIsChosenAndTheExchangeClaimsNothing) {
    screen->setListCardReward({card("VT20", "Viettel 20", 20, 25)});
    screen->radioClicked(2);
    EXPECT_TRUE(entries().empty());
    EXPECT_EQ(screen->getChosenCardCode(), "");
    EXPECT_EQ(screen->getPriceItemChoosed(), 0u);
    // The price of a network without cards falls back to 0 instead of keeping the last card's, so
    // there is nothing an exchange could charge.
    EXPECT_EQ(screen->getPriceLabel()->getString(), "0 Xu");
    ASSERT_TRUE(rig.tap(screen->getExchangeButton()));
    EXPECT_EQ(notice(), "");
    EXPECT_TRUE(claims.empty());
    // An empty list as well.
    screen->setListCardReward({});
    // Radio 2 was the chosen one, so this click is a change and really builds the list again, this
    // time from no cards at all.
    screen->radioClicked(0);
    EXPECT_TRUE(entries().empty());
    EXPECT_EQ(screen->getChosenCardCode(), "");
}

TEST_F(ShopRewardMode, TheGridClaimsACardAfterItsConfirmationAndAnItemThroughTheBox) {
    // The two cards belong to different networks and both appear in the grid, which unlike the
    // drop list is not filtered by the chosen radio.
    screen->setListCardReward({card("VT20", "Viettel 20", 20, 25), card("MB50", "Mobiphone 50", 50, 60)});
    screen->setListItemReward({card("CUP", "Cup", 1, 800), card("CAR", "Car", 1, 5000)});
    screen->reloadTableView();
    rig.frame();
    std::vector<RewardItem*> cells = shop_grid::shownCells<RewardItem>(screen->getTable());
    ASSERT_EQ(cells.size(), 2u);
    ASSERT_TRUE(rig.tap(cells[1]));
    EXPECT_EQ(screen->getItemChoosed(), 1u);
    EXPECT_EQ(notice(), "Take a 50.000 VND card for 60 gold?");
    ASSERT_TRUE(rig.tap(TopLayer::getInstance()->getBoxDialog()->getButton(1)));
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0].form.rewardId, "MB50");

    screen->btnItemClicked();
    rig.frame();
    // The change of tab refills the table, so the cells have to be fetched again; the pointers
    // from the card tab must not be used any more.
    cells = shop_grid::shownCells<RewardItem>(screen->getTable());
    ASSERT_EQ(cells.size(), 2u);
    ASSERT_TRUE(rig.tap(cells[0]));
    BoxReward* box = screen->getBoxReward();
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(screen->getPriceItemChoosed(), 800u);
    // The value is 1 as it was after the card tap, although this is the grid's first cell, so it
    // cannot be read as the position of this item.
    EXPECT_EQ(screen->getItemChoosed(), 1u);
    box->btnEditClicked();
    const char* typed[] = {"Demo Player", "1 Main Street", "0912345678", "123456789", "demo@tablora.test"};
    // The box numbers its fields from 1 and the array from 0, hence r - 1.
    for (int r = 1; r <= 5; ++r)
        rig.typeText(box->getEditBox(r), typed[r - 1]);
    // An item is claimed straight from the box with type 1 and the typed details, without the
    // confirmation that a card needs.
    ASSERT_TRUE(rig.tap(box->getRewardButton()));
    ASSERT_EQ(claims.size(), 2u);
    EXPECT_EQ(claims[1].type, 1);
    EXPECT_EQ(claims[1].form.rewardId, "CUP");
    EXPECT_EQ(claims[1].form.email, "demo@tablora.test");
    // The back key closes the box and leaves the shop standing.
    screen->onKeyBack();
    EXPECT_FALSE(box->isVisible());
}

TEST_F(ShopRewardMode, AConfirmedClaimChargesTheGoldButNeverBelowNothingAndClosesTheBox) {
    const struct {
        uint32_t gold;
        uint32_t price;
        uint32_t left;
    } kCases[] = {{5000, 800, 4200}, {800, 800, 0}, {100, 800, 0}, {0, 4294967295u, 0}};
    // The balance is unsigned, so a plain subtraction would wrap: 100 - 800 would give
    // 4,294,966,596. The charge stops at 0 instead, even for the largest price there is.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.gold);
        UserInfo::getInstance()->setBalanceGold(c.gold);
        screen->getBoxReward()->showItemDetail(card("CUP", "Cup", 1, c.price));
        screen->setPriceItemChoosed(c.price);
        screen->rewardItemSuccess();
        EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), c.left);
        // The gold label shows plain digits without separators: 4200, not 4.200.
        EXPECT_EQ(screen->getGoldLabel()->getString(), std::to_string(c.left));
        EXPECT_FALSE(screen->getBoxReward()->isVisible());
        EXPECT_EQ(screen->getBoxReward()->getPosition(), engine::Vec2(800, 0));
    }
}

TEST_F(ShopRewardMode, EveryRewardOfALongListGetsItsCell) {
    std::vector<StructRewardVIP> many;
    // 256 is one more than an unsigned char can hold, so a count or an index kept in a byte would
    // lose cells here.
    for (int i = 0; i < 256; ++i)
        many.push_back(card("C" + std::to_string(i), "Viettel " + std::to_string(i), 10, 1));
    screen->setListCardReward(many);
    screen->reloadTableView();
    EXPECT_EQ(screen->getItemCount(), 256u);
    // Three cells to a row: 85 full rows hold 255 rewards and the last one needs row 86.
    EXPECT_EQ(screen->numberOfCellsInTableView(screen->getTable()), 86);
    engine::TableView* table = screen->getTable();
    table->setContentOffset(table->maxContainerOffset());
    rig.frame();
    const std::vector<RewardItem*> last = shop_grid::shownCells<RewardItem>(table);
    ASSERT_FALSE(last.empty());
    // The last row holds the 256th alone.
    EXPECT_EQ(last.size() % 3, 1u);
}

TEST_F(ShopRewardMode, TheSwitchBringsBackThePanelAskingForCardsWhileItHasNone) {
    screen->showShop();
    screen->btnChooseCardClicked();
    // The list must have finished opening, as the chooser and the list ignore taps while it moves.
    rig.advance(0.3);
    EXPECT_EQ(screen->getChooser()->getTag(), ShopScene::kListOpen);
    // The shop mode closes an open list.
    screen->showShop();
    EXPECT_EQ(screen->getChooser()->getTag(), ShopScene::kListClosed);
    rig.advance(0.3);

    screen->switchToReward();
    EXPECT_FALSE(screen->isShopShown());
    // The card list is empty, so the switch asks for type 0 once. After the list is set, the
    // second switch below must not ask again.
    EXPECT_EQ(loads, std::vector<unsigned char>{0});
    EXPECT_EQ(screen->getCardPanel()->getPosition(), engine::Vec2(200, 50));
    EXPECT_FALSE(screen->getTable()->isTouchEnabled());
    EXPECT_EQ(screen->getCurrentTab(), 1);
    screen->setListCardReward({card("VT20", "Viettel 20", 20, 25)});
    screen->switchToReward();
    EXPECT_EQ(loads.size(), 1u);
    // The switch also fills the drop list for the chosen network and takes its first card.
    EXPECT_EQ(screen->getChosenCardCode(), "VT20");
    EXPECT_EQ(entries(), std::vector<std::string>{vnd("20.000")});
}
