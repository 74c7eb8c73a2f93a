// The top-up and reward screen on the test rig, the hub's callbacks recorded: the frame of both
// tab sets, showTab with what each page asks for and the single-page mode, the balances, Back;
// the exchange page's rows, its clipping and confirmation; the transfer form's received amount,
// limit, fee, overflow and confirm, with and without a social account.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/RewardScene.h"
#include "account/ShorechaScene.h"
#include "account/TopUpMoney.h"
#include "engine/NodeQuery.h"
#include "engine/Scene.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/WXmlReader.h"
#include "overlay/BoxDialog.h"
#include "overlay/BoxSetting.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"

namespace {

using Lines = std::vector<std::string>;

// Returns the wording that the dialogs and captions are expected to show, so the checks follow
// strings.xml.
std::string text(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

// Serves both tab sets: a test opens the screen it needs, some of them several in turn. Requests
// are kept as text lines, and transfer forms whole, so their fields can be checked one by one.
class TopUpScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        WXmlReader::getInstance()->preload("strings.xml");
        // The user's values are set before a screen is built, since the screen shows the balances
        // from the start: 1250000 coins as 1250K and 120000 gold as 120K. The exchange rate serves
        // the transfer page as the fee in percent.
        UserInfo* user = UserInfo::getInstance();
        user->setFullName("Demo Player");
        user->setBalanceFree(1250000);
        user->setBalanceGold(120000);
        user->setBalanceLimitTranfer(10000000);
        user->setExchangeRate(1);
    }
    // The screen of the tab set, running, its callbacks writing what they were asked.
    template <class Screen>
    Screen* open() {
        // Both screens derive from ExchangeScreen and take the same callbacks, so one template
        // opens either. All of them are set before the screen runs, so an early request is
        // recorded too.
        Screen* screen = Screen::scene();
        screen->setFuncBack([this] { asked.push_back("back"); });
        screen->setFuncLoadRechargeRate([this] { asked.push_back("138"); });
        screen->setFuncLoadEtemetInfo(
            [this](unsigned char k) { asked.push_back("148 " + std::to_string(k)); });
        screen->setFuncLoadVisaInfo([this](unsigned char k) { asked.push_back("91 " + std::to_string(k)); });
        screen->setFuncLoadExchangeRate(
            [this](unsigned char t) { asked.push_back("158 " + std::to_string(t)); });
        screen->setFuncExchange([this](std::string id) { asked.push_back("160 " + id); });
        screen->setFuncLoadListReward(
            [this](unsigned char t) { asked.push_back("126 " + std::to_string(t)); });
        screen->setFuncLoadAgents([this] { asked.push_back("535"); });
        screen->setFuncLoadHisstoryReward([this] { asked.push_back("251"); });
        screen->setFuncTranferMoney([this](StructTranferMoney form) { forms.push_back(form); });
        rig.stage().replaceScene(screen);
        rig.frame();
        // There is one top layer for all screens, and a test may open several in turn. Each newly
        // opened screen therefore gets it hung on again, above its pages.
        screen->addChild(TopLayer::getInstance(), 1000);
        rig.frame();
        return screen;
    }
    BoxDialog* dialog() const { return TopLayer::getInstance()->getBoxDialog(); }
    // A hidden dialog gives an empty text, so what it last said is not taken for a message that is
    // showing now.
    std::string message() const {
        return dialog()->isVisible() ? dialog()->getMessageLabel()->getString() : "";
    }
    // The pages that show, by tag.
    static std::vector<int> shownPages(const ExchangeScreen* screen) {
        // A page shows when it is visible and stands at 0. Any other page must be parked at 800,
        // and that is checked here as well, so each test that asks for the shown pages also checks
        // the parked ones.
        std::vector<int> shown;
        for (const engine::Node* page : screen->getPages()) {
            if (page->isVisible() && page->getPositionX() == 0)
                shown.push_back(page->getTag());
            else
                EXPECT_EQ(page->getPositionX(), 800) << "page " << page->getTag();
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
    // Types into the amount box and presses return on the transfer page.
    void typeAmount(ExchangeScreen* screen, const std::string& amount) {
        // The box is emptied first, so that the new amount is not added to an old one. The line
        // break is the return key, which makes the page count what the receiver gets.
        screen->getAmountBox()->setText("");
        rig.typeText(screen->getAmountBox(), amount + "\n");
    }

    engine::TestRig rig;
    Lines asked;
    std::vector<StructTranferMoney> forms;
};

}  // namespace

// --- The frame ---

TEST_F(TopUpScreenTest, BothSetsLayTheirTabsSideBySideOnTheBottomPanelWithTheirCaptionsAndPictures) {
    // The caption patterns merely label the trace; the real keys are put together in the loop. The
    // picture is the one that the set's first tab shows while it is not chosen.
    const struct {
        bool topUp;
        size_t tabs;
        const char* caption;
        const char* picture;
    } kSets[] = {{true, 4, "txt_charge_tab%d", "btn_shop_tab_0.png"},
                 {false, 5, "txt_shop_tab%d", "btn_charge_tab_0.png"}};
    for (const auto& set : kSets) {
        SCOPED_TRACE(set.caption);
        // The two casts give both branches the common base type, which the conditional expression
        // needs.
        ExchangeScreen* screen = set.topUp ? static_cast<ExchangeScreen*>(open<ShorechaScene>())
                                           : static_cast<ExchangeScreen*>(open<RewardScene>());
        ASSERT_EQ(screen->getTabs().size(), set.tabs);
        ASSERT_EQ(screen->getPages().size(), set.tabs);
        const float panelHeight = screen->getBottomPanel()->getContentSize().height;
        for (size_t i = 0; i < set.tabs; ++i) {
            WButtonSprite* tab = screen->getTabs()[i];
            const engine::Size size = tab->getContentSize();
            // With tabs 100 wide the centres lie at 51, 150 and 249: each step is 0.99 of the
            // width, so neighbours overlap slightly and no gap opens between them.
            EXPECT_FLOAT_EQ(tab->getPositionX(), size.width / 2 + float(i) * size.width * 0.99f + 1);
            // The centre lies half a tab below the panel's top, so the two upper edges meet
            // whatever the height of the picture.
            EXPECT_FLOAT_EQ(tab->getPositionY(), panelHeight - size.height / 2);
            const std::string key =
                "txt_" + std::string(set.topUp ? "charge" : "shop") + "_tab" + std::to_string(i + 1);
            // The caption is the tab's last child, and its key counts from 1 while tabs and pages
            // count from 0. The next check makes sure the key has a text, since the right key
            // alone could still show nothing.
            EXPECT_EQ(tab->getChildren().back()->getTextKey(), key);
            EXPECT_FALSE(text(key.c_str()).empty()) << key;
            EXPECT_EQ(screen->getPages()[i]->getTag(), int(i));
        }
        // The start tab is the hub's to choose: until then every tab is not chosen.
        EXPECT_EQ(screen->getTabs()[0]->getShownPicture(), set.picture);
        EXPECT_EQ(screen->getTopBar()->getPositionY(), 480 - 70);
        EXPECT_EQ(screen->getCoinLabel()->getString(), "1250K");
        EXPECT_EQ(screen->getGoldLabel()->getString(), "120K");
        // The screen fills in both balances itself while it is built. Those must not land in the
        // record of calls, which the setMoney test counts.
        EXPECT_TRUE(screen->calls().empty()) << "the screen's own balances are not the hub's calls";
        EXPECT_EQ(screen->getColumns().size(), 4u);
        EXPECT_EQ(screen->getBoxReward() != nullptr, !set.topUp);
    }
}

TEST_F(TopUpScreenTest, EachTabShowsItsPageAloneAndAsksForItsDataEveryTime) {
    // The number after a request is its kind. The two reward pages share request 126 with kinds 0
    // and 1, so a mix-up of the two pages would show here.
    const struct {
        bool topUp;
        unsigned char tab;
        Lines asks;
    } kCases[] = {
        {true, 0, {"138"}},    {true, 1, {"148 1"}},  {true, 2, {"91 1"}}, {true, 3, {"158 0"}},
        {false, 0, {"126 0"}}, {false, 1, {"126 1"}}, {false, 2, {"535"}}, {false, 3, {"251"}},
        {false, 4, {}},  // the transfer page empties its form, nothing asked
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.topUp ? "top-up " : "reward ") + std::to_string(c.tab));
        ExchangeScreen* screen = c.topUp ? static_cast<ExchangeScreen*>(open<ShorechaScene>())
                                         : static_cast<ExchangeScreen*>(open<RewardScene>());
        // The second round shows a tab that is already chosen. It must ask again, so returning to
        // a page brings fresh data and not what was loaded before.
        for (int twice = 0; twice < 2; ++twice) {
            asked.clear();
            screen->showTab(c.tab);
            EXPECT_EQ(asked, c.asks);
            EXPECT_EQ(shownPages(screen), std::vector<int>{c.tab});
            // All tabs are looked at, not just the new one, so a tab that stayed marked as chosen
            // would be found.
            for (size_t i = 0; i < screen->getTabs().size(); ++i)
                EXPECT_EQ(screen->isTabChosen(i), i == c.tab) << i;
        }
        // A tap on a tab does the same, without a click.
        asked.clear();
        ASSERT_TRUE(rig.tap(screen->getTabs()[c.tab]));
        EXPECT_EQ(asked, c.asks);
    }
}

TEST_F(TopUpScreenTest, AStartTabWithoutAPageLeavesEveryPageAsideAndAsksForNothing) {
    // The values start right after the last page, 4 for the top-up set and 5 for the reward set,
    // and go up to 255, the largest an unsigned char holds. None of them may be used as an index
    // into the pages.
    const struct {
        bool topUp;
        unsigned char tab;
    } kCases[] = {{true, 4}, {true, 5}, {true, 7}, {true, 255}, {false, 5}, {false, 9}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(int(c.tab));
        ExchangeScreen* screen = c.topUp ? static_cast<ExchangeScreen*>(open<ShorechaScene>())
                                         : static_cast<ExchangeScreen*>(open<RewardScene>());
        asked.clear();
        screen->showTab(c.tab);
        // An empty list also means that each page was found parked at 800. The tabs all stay
        // visible, so the user can still choose a page.
        EXPECT_TRUE(shownPages(screen).empty());
        EXPECT_TRUE(asked.empty());
        EXPECT_EQ(visibleTabs(screen).size(), screen->getTabs().size());
    }
}

TEST_F(TopUpScreenTest, WithPurchasesClosedEachSetShowsItsOnePageUnderItsCentredTab) {
    // The special tab value is no page of its own; each set turns it into its one remaining page.
    // For the top-up set that page still asks for its data, "91 1".
    const struct {
        bool topUp;
        unsigned char page;
        Lines asks;
    } kCases[] = {{true, ExchangeScreen::kCardPaymentTab, {"91 1"}},
                  {false, ExchangeScreen::kTransferTab, {}}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.topUp ? "top-up" : "reward");
        ExchangeScreen* screen = c.topUp ? static_cast<ExchangeScreen*>(open<ShorechaScene>())
                                         : static_cast<ExchangeScreen*>(open<RewardScene>());
        // The receiver box is filled beforehand to tell this path from the plain transfer tab,
        // which empties the form. The text must survive.
        if (!c.topUp)
            screen->getReceiverBox()->setText("as built");
        asked.clear();
        screen->showTab(ExchangeScreen::kStoreClosedTab);
        EXPECT_EQ(asked, c.asks);
        // The page and its tab are checked apart, because hiding the other tabs and parking the
        // other pages are separate steps. The tab that is left moves from its usual place to 400.
        EXPECT_EQ(shownPages(screen), std::vector<int>{c.page});
        EXPECT_EQ(visibleTabs(screen), std::vector<size_t>{c.page});
        EXPECT_EQ(screen->getTabs()[c.page]->getPositionX(), 400);
        EXPECT_TRUE(screen->isTabChosen(c.page));
        // The transfer form is shown as it stands, not emptied.
        if (!c.topUp) {
            EXPECT_EQ(screen->getReceiverBox()->getText(), "as built");
        }
    }
}

TEST_F(TopUpScreenTest, BackAndTheBackKeyRunBackWhenItIsSetAndSettingsOpensTheSettingsBox) {
    ShorechaScene* screen = open<ShorechaScene>();
    ASSERT_TRUE(rig.tap(screen->getBackButton()));
    // The key and the button lead to the same callback, so the record holds two equal lines.
    screen->onKeyBack();
    EXPECT_EQ(asked, (Lines{"back", "back"}));
    // With the callback taken away both ways back must be harmless. The count stays at 2, and
    // calling an empty std::function would throw.
    screen->setFuncBack(nullptr);
    screen->onKeyBack();
    ASSERT_TRUE(rig.tap(screen->getBackButton()));
    EXPECT_EQ(asked.size(), 2u);
    ASSERT_TRUE(rig.tap(screen->getSettingsButton()));
    EXPECT_TRUE(TopLayer::getInstance()->getBoxSetting()->isVisible());
}

TEST_F(TopUpScreenTest, SetMoneyWritesTheCoinsForKindOneAndTheGoldForAnyOther) {
    RewardScene* screen = open<RewardScene>();
    // The rows build on each other: the coins stay at 900 after the first because the later kinds
    // write the gold. The gold of the first row, 120K, still comes from SetUp. Small values stand
    // in full, 70600 becomes 70.60K and 5000000 becomes 5000K.
    const struct {
        int kind;
        int value;
        const char* coins;
        const char* gold;
    } kCases[] = {{1, 900, "900", "120K"},
                  {2, 70600, "900", "70.60K"},
                  {3, 5000000, "900", "5000K"},
                  {0, 12, "900", "12"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.kind);
        screen->setMoney(c.kind, c.value);
        EXPECT_EQ(screen->getCoinLabel()->getString(), c.coins);
        EXPECT_EQ(screen->getGoldLabel()->getString(), c.gold);
    }
    EXPECT_EQ(screen->getGoldLabel()->getPosition(), screen->getGoldBar()->getPosition());
    // One call for each of the four rows. Calls from outside are recorded, unlike the balances the
    // screen wrote for itself.
    EXPECT_EQ(screen->calls().size(), 4u);
}

TEST_F(TopUpScreenTest, AClaimedRewardLowersTheGoldByItsPriceButNeverBelowNothing) {
    // The balance is unsigned, so 100 less 200 would wrap round to 4294967196 instead of going
    // below zero. The row with no gold and the largest price tries the far end, and a price of 0
    // must leave the 7 alone.
    const struct {
        uint32_t gold;
        uint32_t price;
        uint32_t left;
    } kCases[] = {{5000, 200, 4800}, {200, 200, 0}, {100, 200, 0}, {0, 4294967295u, 0}, {7, 0, 7}};
    RewardScene* screen = open<RewardScene>();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.gold);
        UserInfo::getInstance()->setBalanceGold(c.gold);
        // The price is noted when an item is chosen and taken off when the success arrives, so it
        // has to be set before rewardItemSuccess. The new balance goes both to the user and to the
        // label.
        screen->setPriceItemChoosed(c.price);
        screen->rewardItemSuccess();
        EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), c.left);
        // The balances here are small enough to be written out in full, so the plain number is
        // expected: 4800 and not a shortened form.
        EXPECT_EQ(screen->getGoldLabel()->getString(), std::to_string(c.left));
    }
}

// --- The exchange page ---

TEST_F(TopUpScreenTest, TheOffersLineUpInOrderAndAnEmptyListLeavesNoWidth) {
    ShorechaScene* screen = open<ShorechaScene>();
    screen->showTab(ExchangeScreen::kExchangeTab);
    // With 300 offers the row number goes past 255, the most a single byte can hold. Order and
    // places must stay right beyond that point.
    std::vector<StructXMoney> offers;
    for (uint32_t i = 0; i < 300; ++i)
        offers.push_back({"X" + std::to_string(i), 1000 * (i + 1), 100000 * (i + 1)});
    screen->setListExchangeRubToCoin(offers);
    screen->showExchangeItems();
    std::vector<ChacItem*> rows = screen->getExchangeRows();
    ASSERT_EQ(rows.size(), 300u);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->getOffer().offerId, "X" + std::to_string(i));
        // Rows are 174 apart, so row 1 stands at 246 and row 299 at 52098. They keep one height
        // and share one tag, so a row cannot be told by its tag.
        EXPECT_FLOAT_EQ(rows[i]->getPositionX(), 72 + float(i) * 145 * 1.2f);
        EXPECT_EQ(rows[i]->getPositionY(), ExchangeScreen::kRowY);
        EXPECT_EQ(rows[i]->getTag(), ExchangeScreen::kExchangeRowTag);
    }
    // The first row shows picture 1, while rows 255 and 299 both show picture 0. A row far down
    // the list thus still gets a picture that exists.
    EXPECT_EQ(rows[0]->getCurrencyPicture()->getShownPicture(), "img_charge_coin1.png");
    EXPECT_EQ(rows[255]->getCurrencyPicture()->getShownPicture(), "img_charge_coin0.png");
    EXPECT_EQ(rows[299]->getCurrencyPicture()->getShownPicture(), "img_charge_coin0.png");
    EXPECT_FLOAT_EQ(screen->getExchangeView()->getContentSize().width, 300 * 145 * 1.2f);

    // The full list comes first, so that 300 rows and a width of 52200 have to be cleared away. A
    // width left over would let the user scroll through nothing.
    screen->setListExchangeRubToCoin({});
    screen->showExchangeItems();
    EXPECT_TRUE(screen->getExchangeRows().empty());
    EXPECT_EQ(screen->getExchangeView()->getContentSize().width, 0);
}

TEST_F(TopUpScreenTest, AnOfferWithinTheGoldAsksToConfirmAndOneAboveItOffersTheTelcoCardPage) {
    ShorechaScene* screen = open<ShorechaScene>();
    screen->showTab(ExchangeScreen::kExchangeTab);
    // An offer is its id, its price in gold and the coins it brings. SetUp gives the user 120000
    // gold, so the first two are within reach and the third, at 200000, is not.
    screen->setListExchangeRubToCoin(
        {{"X1K", 1000, 100000}, {"X5K", 5000, 550000}, {"X10K", 200000, 1200000}});
    screen->showExchangeItems();
    rig.advance(0.2);
    std::vector<ChacItem*> rows = screen->getExchangeRows();
    // Showing the page has asked for the offers, "158 0". That line is dropped before the taps are
    // followed.
    asked.clear();
    ASSERT_TRUE(rig.tap(rows[1]->getFace()));
    // The error code tells which question the shared dialog is asking, and so what its buttons
    // will do. Nothing has been sent at this point; the request follows from button 1.
    EXPECT_EQ(TopLayer::getInstance()->getErrorCode(), ExchangeScreen::kConfirmExchange);
    EXPECT_EQ(message(), "Exchange 5.000 gold for 550.000 coins?");
    ASSERT_TRUE(rig.tap(dialog()->getButton(1)));
    EXPECT_EQ(asked, Lines{"160 X5K"});
    // Cancel sends nothing.
    ASSERT_TRUE(rig.tap(rows[0]->getFace()));
    // Button 2 is Cancel. The record still holds the one line from before, so the second offer was
    // not sent.
    ASSERT_TRUE(rig.tap(dialog()->getButton(2)));
    EXPECT_EQ(asked, Lines{"160 X5K"});

    // Above the gold: the top-up offer, whose first button shows the telco card page.
    ASSERT_TRUE(rig.tap(rows[2]->getFace()));
    EXPECT_EQ(message(), text("txt_exchange_not_enought_chip"));
    // The same button 1 now leads elsewhere, since the dialog asks something different. Its "138"
    // is the telco page asking for the promotion as it is shown.
    ASSERT_TRUE(rig.tap(dialog()->getButton(1)));
    EXPECT_EQ(asked, (Lines{"160 X5K", "138"}));
    EXPECT_EQ(shownPages(screen), std::vector<int>{ExchangeScreen::kTelcoTab});
}

TEST_F(TopUpScreenTest, ARowScrolledOutOfTheClippedStripTakesNoTouch) {
    ShorechaScene* screen = open<ShorechaScene>();
    screen->showTab(ExchangeScreen::kExchangeTab);
    std::vector<StructXMoney> offers;
    // Eight rows of 174 make 1392, wider than the 800 by which pages are moved aside, so there is
    // something to scroll. The price of 10 keeps each offer within the gold, and a tap leads to
    // the confirm dialog.
    for (uint32_t i = 0; i < 8; ++i)
        offers.push_back({"X" + std::to_string(i), 10, 1000});
    screen->setListExchangeRubToCoin(offers);
    screen->showExchangeItems();
    rig.advance(0.2);
    // Moved half a row to the left, the first row's centre lies outside the strip.
    screen->getExchangeView()->setContentOffset(engine::Vec2(-120, 0));
    rig.frame();
    // Row 0 stands at 72 in the strip, and the offset of -120 takes it to -48, past the left edge.
    // It is still visible as a node, so the clip alone can keep it from being touched.
    ChacItem* first = screen->getExchangeRows()[0];
    const engine::Vec2 centre = engine::worldCentre(*first);
    EXPECT_LT(centre.x, 0);
    // The reason is checked as well as the refusal: a row that was hidden or covered could not be
    // tapped either, but would say nothing about the clipping.
    EXPECT_NE(engine::untappableReason(*first, centre).find("clipping"), std::string::npos);
    EXPECT_FALSE(screen->getExchangeClip()->passesTouchesToChildren(centre));
    // A row in the strip takes its tap.
    asked.clear();
    // Row 2 stands at 72 + 348 - 120 = 300 after the scroll. Its id in the request shows that the
    // tap followed the moved row.
    ASSERT_TRUE(rig.tap(screen->getExchangeRows()[2]->getFace()));
    ASSERT_TRUE(rig.tap(dialog()->getButton(1)));
    EXPECT_EQ(asked, Lines{"160 X2"});
}

// --- The transfer page ---

TEST_F(TopUpScreenTest, ReturnInTheAmountShowsWhatTheReceiverGetsAfterTheFeeWithinTheLimit) {
    RewardScene* screen = open<RewardScene>();
    screen->showTab(ExchangeScreen::kTransferTab);
    // The fee is taken off and the rest rounded down: 10001 at 1 % is 9900.99 and shows as 9900.
    // Above the limit the box is rewritten first, so 20000000 becomes 10000000 and shows 9900000.
    // An empty box counts as 0.
    const struct {
        const char* typed;
        uint8_t fee;
        uint32_t limit;
        const char* boxAfter;
        const char* shown;
    } kCases[] = {
        {"100000", 1, 10000000, "100000", "99000 Gold"},
        {"100000", 2, 10000000, "100000", "98000 Gold"},
        {"10001", 1, 10000000, "10001", "9900 Gold"},
        {"229401", 1, 10000000, "229401", "227106 Gold"},
        {"", 1, 10000000, "", "0 Gold"},
        // Above the limit: the limit in the box, less the fee.
        {"20000000", 1, 10000000, "10000000", "9900000 Gold"},
        {"4294967295", 2, 5000000, "5000000", "4900000 Gold"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.typed);
        // The fee and the limit are set before the amount is typed, because return uses them at
        // once to work out both texts.
        UserInfo::getInstance()->setExchangeRate(c.fee);
        UserInfo::getInstance()->setBalanceLimitTranfer(c.limit);
        typeAmount(screen, c.typed);
        EXPECT_EQ(screen->getAmountBox()->getText(), c.boxAfter);
        EXPECT_EQ(screen->getReceivedLabel()->getString(), c.shown);
        // Its right end at the amount box's right edge.
        engine::Label* shown = screen->getReceivedLabel();
        // The label's place is its centre, so half its scaled width is added to find the right
        // end. It has to match the box's right edge, 129 from the box's centre, however long the
        // number is.
        EXPECT_NEAR(shown->getPositionX() + shown->getContentSize().width / 2 * shown->getScaleX(),
                    screen->getAmountBox()->getPositionX() + 258 / 2, 0.01);
        // Going over the limit is put right in the box without a dialog, unlike an amount that is
        // no number.
        EXPECT_FALSE(dialog()->isVisible());
    }
}

TEST_F(TopUpScreenTest, AnAmountThatIsNotANumberOrPastTheLargestAmountIsRefusedAndNothingHandedOn) {
    RewardScene* screen = open<RewardScene>();
    screen->showTab(ExchangeScreen::kTransferTab);
    // Return refuses anything but digits. The three values on confirm lie past 32 bits: cut down,
    // 4294967296 would be 0 and 4294977296 would be 10000. The last is 2 to the 64th plus 10000,
    // so even a 64-bit count would wrap to 10000 and send a wrong amount.
    const struct {
        const char* typed;
        bool onReturn;  // else on confirm
    } kCases[] = {
        {"12a", true},
        {"-5", true},
        {"4294967296", true},
        {"99999999999999999999", true},
        {"4294967296", false},
        {"4294977296", false},
        {"18446744073709561616", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.typed) + (c.onReturn ? " on return" : " on confirm"));
        // Puts away the dialog of the round before, so the message read below belongs to this
        // round and the confirm button is free to be tapped.
        TopLayer::getInstance()->dialogHidden(-1);
        screen->getReceiverBox()->setText("resident01");
        screen->getPasswordBox()->setText("secret");
        screen->getAmountBox()->setText(c.typed);
        if (c.onReturn)
            screen->editBoxReturn(screen->getAmountBox());
        else
            ASSERT_TRUE(rig.tap(screen->getConfirmButton()));
        EXPECT_EQ(TopLayer::getInstance()->getErrorCode(), ExchangeScreen::kAmountInvalid);
        EXPECT_EQ(message(), text("txt_box_bets_money_invalid"));
        // The refused amount is taken out while the other fields stay, so the user types just the
        // amount again.
        EXPECT_EQ(screen->getAmountBox()->getText(), "");
        EXPECT_EQ(screen->getReceiverBox()->getText(), "resident01");
        EXPECT_TRUE(forms.empty());
    }
    // The largest amount itself is one, and leading digits are read on confirm.
    const struct {
        const char* typed;
        uint32_t sent;
    } kSent[] = {{"4294967295", 4294967295u}, {"25000", 25000}, {"25000 gold", 25000}, {"", 0}, {"x", 0}};
    // Confirm is looser than return: "25000 gold" gives 25000, and a text without leading digits
    // gives 0, which is still handed on. 4294967295 is the largest amount that fits and passes
    // unchanged.
    for (const auto& s : kSent) {
        SCOPED_TRACE(s.typed);
        TopLayer::getInstance()->dialogHidden(-1);
        screen->getAmountBox()->setText(s.typed);
        ASSERT_TRUE(rig.tap(screen->getConfirmButton()));
        // Checked before back(), which must not be called on an empty vector. The forms pile up
        // over the rounds, so the last one is this round's.
        ASSERT_FALSE(forms.empty());
        EXPECT_EQ(forms.back().amount, s.sent);
    }
}

TEST_F(TopUpScreenTest, ConfirmHandsTheFormAsTypedAndOnlyASuccessEmptiesIt) {
    RewardScene* screen = open<RewardScene>();
    screen->showTab(ExchangeScreen::kTransferTab);
    // Until an amount is entered the label shows the currency alone, with no number. The fee label
    // starts at 2% and changes when showPheTranfer is called.
    EXPECT_EQ(screen->getReceivedLabel()->getString(), "Gold");
    EXPECT_EQ(screen->getFeeLabel()->getString(), "2%");
    screen->showPheTranfer(1);
    EXPECT_EQ(screen->getFeeLabel()->getString(), "1%");
    rig.typeText(screen->getReceiverBox(), "resident01");
    rig.typeText(screen->getPasswordBox(), "pass_1");
    rig.typeText(screen->getReasonBox(), "for the table");
    typeAmount(screen, "50000");
    // 50000 less the 1 % from the user's exchange rate. The form below still carries the 50000 as
    // typed, so the fee is shown here but not taken off what is sent.
    EXPECT_EQ(screen->getReceivedLabel()->getString(), "49500 Gold");
    ASSERT_TRUE(rig.tap(screen->getConfirmButton()));
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_EQ(forms[0].receiver, "resident01");
    EXPECT_EQ(forms[0].password, "pass_1");
    EXPECT_EQ(forms[0].note, "for the table");
    EXPECT_EQ(forms[0].amount, 50000u);
    EXPECT_FALSE(forms[0].signedInWithFacebook);
    // Handing the form on does not empty it, so after a failed transfer the user has the entries
    // at hand. The reset further down does the emptying.
    EXPECT_EQ(screen->getAmountBox()->getText(), "50000");
    EXPECT_EQ(screen->getPasswordBox()->getInputFlag(), engine::EditBox::InputFlag::Password);

    // Empties all four boxes and takes the number off the received label, which goes back to the
    // currency alone.
    screen->resetBoxTranfer();
    for (engine::EditBox* box :
         {screen->getReceiverBox(), screen->getPasswordBox(), screen->getAmountBox(), screen->getReasonBox()})
        EXPECT_EQ(box->getText(), "");
    EXPECT_EQ(screen->getReceivedLabel()->getString(), "Gold");
    // Showing the tab empties a form typed since.
    screen->getReceiverBox()->setText("someone");
    screen->showTab(ExchangeScreen::kTransferTab);
    EXPECT_EQ(screen->getReceiverBox()->getText(), "");
    // Without the callback the button does nothing.
    screen->setFuncTranferMoney(nullptr);
    // The tap lands but nothing is added, so the count stays at the one form sent before.
    ASSERT_TRUE(rig.tap(screen->getConfirmButton()));
    EXPECT_EQ(forms.size(), 1u);
}

TEST_F(TopUpScreenTest, ASocialAccountHasNoPasswordBoxAndItsConfirmStandsUnderTheReason) {
    // Either id is enough to make the account a social one, so each is tried with the other left
    // empty.
    const struct {
        const char* facebook;
        const char* google;
        bool social;
    } kCases[] = {{"", "", false}, {"1000123", "", true}, {"", "g-77", true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.facebook) + c.google);
        // The ids are set before the screen is opened, so the form is laid out for that account.
        // Each round needs a screen of its own.
        UserInfo::getInstance()->setFacebookId(c.facebook);
        UserInfo::getInstance()->setGoogleId(c.google);
        RewardScene* screen = open<RewardScene>();
        screen->showTab(ExchangeScreen::kTransferTab);
        // The box is both hidden and switched off. It keeps its place 59 below the reason box
        // either way, so it is the confirm button that moves, from 530 to 150.
        EXPECT_EQ(screen->getPasswordBox()->isVisible(), !c.social);
        EXPECT_EQ(screen->getPasswordBox()->isEnabled(), !c.social);
        EXPECT_EQ(screen->getConfirmButton()->getPositionX(), c.social ? 150 : 530);
        EXPECT_LT(screen->getConfirmButton()->getPositionY(), screen->getReasonBox()->getPositionY());
        EXPECT_EQ(screen->getPasswordBox()->getPositionY(), screen->getReasonBox()->getPositionY() - 59);
        screen->getAmountBox()->setText("10000");
        ASSERT_TRUE(rig.tap(screen->getConfirmButton()));
        ASSERT_FALSE(forms.empty());
        // The flag is true for the Google id as well, in spite of its name: it says that the
        // account has no password to send along.
        EXPECT_EQ(forms.back().signedInWithFacebook, c.social);
    }
    // The user object is shared by all tests through getInstance, so the ids are taken back; left
    // in place, they could make a later screen come up without its password box.
    UserInfo::getInstance()->setFacebookId("");
    UserInfo::getInstance()->setGoogleId("");
}

TEST(TopUpMoney, TheReceivedShareIsCountedInWholeNumbersRoundedDown) {
    // 229401 * 99 / 100 is 227106.99 and gives 227106. For 4294967295 at 1 % the product passes 32
    // bits, so the sum has to be done wider to give 4252017622. A fee of 100 leaves nothing, and
    // one of 250 also gives 0 where an unsigned 100 - 250 would wrap to a huge share.
    const struct {
        uint32_t amount;
        uint8_t fee;
        uint32_t share;
    } kCases[] = {
        {100000, 1, 99000},
        {100000, 2, 98000},
        {10001, 1, 9900},
        {229401, 1, 227106},
        {0, 1, 0},
        {4294967295u, 0, 4294967295u},
        {4294967295u, 1, 4252017622u},
        {99, 1, 98},
        {10000, 100, 0},
        {10000, 250, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(topup::afterFee(c.amount, c.fee), c.share);
    }
}
