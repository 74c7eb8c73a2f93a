// The reward set's card and item reward pages, agents and history pages and the reward detail box
// on the test rig, the hub's callbacks recorded: the grids' rows and heights, the card claim's
// confirmation and gold check, the item box's rows, return chain, claim and pictures, the agents'
// rows with their transfer and social page, the history's rows and dates, and split.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/RewardItem.h"
#include "account/RewardScene.h"
#include "engine/NodeQuery.h"
#include "engine/Scene.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/WClock.h"
#include "kit/WXmlReader.h"
#include "overlay/BoxDialog.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "platform/ScriptedHost.h"
#include "state/UserInfo.h"
#include "tables/dice/minigames/MiniHomeIcon.h"

namespace {

// Expected texts are read by key from the same strings.xml that SetUp preloads, so this can only
// be called once SetUp has run.
std::string text(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

// The name and picture address are both built from the code, so a test that knows the code knows
// the rest: SHIRT gives "Reward SHIRT". A value of 0 is enough wherever the card amount is not
// checked.
StructRewardVIP offer(const std::string& code, uint32_t price, uint32_t value = 0) {
    StructRewardVIP made;
    made.code = code;
    made.name = "Reward " + code;
    made.imageUrl = "https://pictures.test/" + code + ".png";
    made.price = price;
    made.value = value;
    return made;
}

// Codes run from R0 and prices climb by 100, so three offers cost 100, 200 and 300.
std::vector<StructRewardVIP> offers(size_t count) {
    std::vector<StructRewardVIP> list;
    for (size_t i = 0; i < count; ++i)
        list.push_back(offer("R" + std::to_string(i), 100 * static_cast<uint32_t>(i + 1), 10));
    return list;
}

// Each test gets its own fixture, and with it empty records and a new rig. The singletons it
// reaches through getInstance() outlive the test, so SetUp writes the user state again every time.
class RewardPagesTest : public ::testing::Test {
protected:
    // The callbacks are set before the screen enters the stage, so a request made while it is
    // being shown would be recorded too. The TopLayer joins the screen after the first frame, and
    // the second frame runs with it in place.
    void SetUp() override {
        WXmlReader::getInstance()->preload("strings.xml");
        host = &platform::ScriptedHost::install();
        UserInfo* user = UserInfo::getInstance();
        user->setFullName("Demo Player");
        // The gold checks below are built around this balance: a price of 5000 must pass and 5001
        // must fail. Changing it means changing those prices as well.
        user->setBalanceGold(5000);
        user->setRewardStatus(1);
        screen = RewardScene::scene();
        // Each request is kept as a short tag in one shared list, which lets a test check order
        // and count together. This tag also carries the type asked for: 0 for cards, 1 for items.
        screen->setFuncLoadListReward(
            [this](unsigned char t) { asked.push_back("126 " + std::to_string(t)); });
        screen->setFuncLoadAgents([this] { asked.push_back("535"); });
        screen->setFuncLoadHisstoryReward([this] { asked.push_back("251"); });
        // The form is taken by value and stored, so a test can read it after the box has been
        // closed or filled again.
        screen->setFuncTakeReward([this](unsigned char type, StructTakeReward claim) {
            claims.push_back({type, claim});
        });
        rig.stage().replaceScene(screen);
        rig.frame();
        screen->addChild(TopLayer::getInstance(), 1000);
        rig.frame();
    }
    // The history test moves the clock to zone 7. The setting is static, so without this reset it
    // would carry over into whichever test runs next.
    void TearDown() override { WClock::setTimeZoneCurrent(0); }
    BoxDialog* dialog() const { return TopLayer::getInstance()->getBoxDialog(); }
    // A hidden dialog may still hold its last message, so visibility is checked first and a hidden
    // one reads as an empty string.
    std::string notice() const {
        return dialog()->isVisible() ? dialog()->getMessageLabel()->getString() : "";
    }
    // The queue belongs to a singleton and is returned by reference. Tests compare its size before
    // and after a step, or look at its last entry, instead of expecting it to start empty.
    const std::deque<std::string>& toasts() const { return ToastLayer::getInstance()->getQueue(); }
    BoxReward* box() const { return screen->getBoxReward(); }
    static engine::Vec2 at(const engine::Node* node) { return node->getPosition(); }
    // The labels written on a list row, in order.
    static std::vector<std::string> labelsOf(const engine::Node* row) {
        // Only direct children are looked at, and the cast skips those that are not labels. Text
        // nested deeper in the row does not appear in the result.
        std::vector<std::string> shown;
        for (const engine::Node* child : row->getChildren()) {
            if (auto* label = dynamic_cast<const engine::Label*>(child))
                shown.push_back(label->getString());
        }
        return shown;
    }

    // One recorded call of the take-reward callback. The tests expect type 0 for a card and type 1
    // for an item.
    struct Claim {
        unsigned char type;
        StructTakeReward form;
    };
    engine::TestRig rig;
    platform::ScriptedHost* host = nullptr;
    RewardScene* screen = nullptr;
    std::vector<std::string> asked;
    std::vector<Claim> claims;
};

}  // namespace

// --- Card and item rewards ---

TEST_F(RewardPagesTest, TheGridsStandFourToARowFromTheTopOfTheirHeight) {
    // Heights follow the row count: a card row takes 180 and an item row 230, with 310 as the
    // least height. Five cards need two rows, so 360; five items need 460; one card needs 180 and
    // gets 310. Four cards still fit one row, so the first and last y agree.
    const struct {
        bool cards;
        size_t count;
        float height;
        float firstY;
        float lastY;
    } kCases[] = {
        {true, 5, 360, 290, 110},  {true, 1, 310, 240, 240},  {true, 4, 310, 240, 240},
        {false, 5, 460, 365, 135}, {false, 1, 310, 215, 215}, {true, 0, 310, 0, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.count) + (c.cards ? " cards" : " items"));
        if (c.cards)
            screen->showCardsReward(offers(c.count));
        else
            screen->showItemsReward(offers(c.count));
        engine::ScrollView* view = c.cards ? screen->getCardRewardView() : screen->getItemRewardView();
        EXPECT_EQ(view->getContentSize(), engine::Size(800, c.height));
        const std::vector<engine::Node*> cells = screen->getRewardCells(c.cards);
        // This has to stop the test on a mismatch, because the lines below index the cells and
        // call front() and back(). With no offers, the y values in the table are not used.
        ASSERT_EQ(cells.size(), c.count);
        if (cells.empty())
            continue;
        // Columns are spaced by the width as drawn, so the content width is multiplied by the
        // scale.
        const float width = cells[0]->getContentSize().width * cells[0]->getScaleX();
        const float spread = c.cards ? 1.2f : 1.5f;
        for (size_t k = 0; k < cells.size(); ++k) {
            // The column is k % 4 + 1, so cell 4 falls back under cell 0. Each column lies 1.2
            // card widths or 1.5 item widths from the last, and the whole grid is shifted by 10 -
            // 75 = -65.
            EXPECT_FLOAT_EQ(cells[k]->getPositionX(),
                            static_cast<float>(k % 4 + 1) * width * spread + 10 - 75)
                << k;
            EXPECT_EQ(static_cast<RewardItem*>(cells[k])->getimageNameNow(),
                      c.cards ? RewardItem::kHorizontal : RewardItem::kVertical);
        }
        // The first row stands a fixed step below the top of the content: 70 for cards, 95 for
        // items. With five cards that is 360 - 70 = 290, and the second row is 180 lower at 110.
        EXPECT_EQ(cells.front()->getPositionY(), c.firstY);
        EXPECT_EQ(cells.back()->getPositionY(), c.lastY);
        // Every cell lies inside the page's width.
        EXPECT_LE(cells[std::min<size_t>(3, cells.size() - 1)]->getPositionX() + width / 2, 800);
    }
    // Each list is walked in full: 256 offers show 256 cells.
    screen->showCardsReward(offers(256));
    // 256 is one more than an unsigned char can hold, so a loop counter of that type would never
    // reach the end of this list.
    EXPECT_EQ(screen->getRewardCells(true).size(), 256u);
    // 256 cards at four to a row make 64 rows of 180 each, well above the least height.
    EXPECT_EQ(screen->getCardRewardView()->getContentSize().height, 64 * 180);
}

// With 5000 gold, the cards cost less than, exactly, and one more than the balance. The affordable
// card at index 0 is tapped last, so it is the one the final claim must name.
TEST_F(RewardPagesTest, ACardWithinTheGoldAsksToConfirmItsValueAndPriceAndOkClaimsItsCodeAlone) {
    screen->showTab(ExchangeScreen::kCardRewardTab);
    std::vector<StructRewardVIP> cards = {offer("CARD20", 200, 20), offer("CARD50", 5000, 50),
                                          offer("CARD100", 5001, 100)};
    screen->showCardsReward(cards);
    const struct {
        size_t index;
        bool asks;
    } kCases[] = {{1, true}, {2, false}, {0, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.index);
        // Hides the question left by the card before, so that notice() reports only what this tap
        // brought up. Hiding it with -1 claims nothing, as the empty claims list after the loop
        // shows.
        TopLayer::getInstance()->dialogHidden(-1);
        const size_t toastsBefore = toasts().size();
        ASSERT_TRUE(rig.tap(screen->getRewardCells(true)[c.index]));
        // The choice is stored before the gold check decides anything: the card at 5001 is refused
        // with a toast, yet its price and index are still the current ones.
        EXPECT_EQ(screen->getPriceItemChoosed(), cards[c.index].price);
        EXPECT_EQ(screen->getItemChoosed(), c.index);
        if (!c.asks) {
            EXPECT_EQ(notice(), "");
            ASSERT_EQ(toasts().size(), toastsBefore + 1);
            EXPECT_EQ(toasts().back(), text("txt_box_reward_not_enought_gem_for_card"));
            continue;
        }
        EXPECT_EQ(TopLayer::getInstance()->getErrorCode(), 51);
        // A card's value is given in thousands, so 50 is shown as "50.000". The price is shown as
        // it is with dots between thousands: 5000 becomes "5.000" and 200 stays "200".
        const std::string value = c.index == 1 ? "50.000" : "20.000";
        const std::string price = c.index == 1 ? "5.000" : "200";
        EXPECT_EQ(notice(), "Take a " + value + " VND card for " + price + " gold?");
        EXPECT_EQ(toasts().size(), toastsBefore);
    }
    // Tapping a card only asks. Nothing is handed on before the dialog's own button is pressed.
    EXPECT_TRUE(claims.empty());
    // An item tapped since keeps the chosen card: OK claims the card last tapped, type 0, its code.
    screen->showTab(ExchangeScreen::kItemRewardTab);
    screen->showItemsReward({offer("CUP", 800)});
    // The question for CARD20 is still open at this point. The direct call, with false for the
    // item list, overwrites the chosen index and price with 0 and 800, so a card claim must not be
    // worked out from those two.
    screen->rewardItemClicked(0, false);
    EXPECT_EQ(screen->getItemChoosed(), 0u);
    EXPECT_EQ(screen->getPriceItemChoosed(), 800u);
    box()->btnCloseClicked();
    ASSERT_TRUE(rig.tap(dialog()->getButton(1)));
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0].type, 0);
    EXPECT_EQ(claims[0].form.rewardId, "CARD20");
    // The five fields are joined and compared with an empty string, which holds only if every one
    // of them is empty. A card claim carries no personal details.
    EXPECT_EQ(claims[0].form.fullName + claims[0].form.address + claims[0].form.phoneNumber +
                  claims[0].form.identityCard + claims[0].form.email,
              "");
}

// The item page is shown twice in a row and must ask twice, so neither a filled list nor an
// unchanged tab may suppress the request. The exact comparison also shows that SetUp itself asks
// for nothing.
TEST_F(RewardPagesTest, ShowingEitherRewardPageAsksForItsOffersEachTime) {
    for (unsigned char tab :
         {ExchangeScreen::kCardRewardTab, ExchangeScreen::kItemRewardTab, ExchangeScreen::kItemRewardTab,
          ExchangeScreen::kAgentsTab, ExchangeScreen::kHistoryTab})
        screen->showTab(tab);
    EXPECT_EQ(asked, (std::vector<std::string>{"126 0", "126 1", "126 1", "535", "251"}));
}

// --- The reward detail box ---

TEST_F(RewardPagesTest, AnItemOpensTheBoxWhoseClaimHandsTheFiveFieldsWhenTheGoldCoversThePrice) {
    screen->showTab(ExchangeScreen::kItemRewardTab);
    // Drops the "126 1" recorded by showTab, so the list can stay empty as proof that the box held
    // back the tap on the tab. A tap that got through would add "535".
    asked.clear();
    // SHIRT costs exactly the balance and CAR one gold more, so the two sides of the check are
    // tested with neighbouring prices.
    screen->showItemsReward({offer("SHIRT", 5000), offer("CAR", 5001)});
    ASSERT_TRUE(rig.tap(screen->getRewardCells(false)[0]));
    ASSERT_TRUE(box()->isVisible());
    EXPECT_EQ(at(box()), engine::Vec2(0, 0));
    EXPECT_EQ(box()->getNameLabel()->getString(), "Reward SHIRT");
    EXPECT_EQ(box()->getPriceLabel()->getString(), "5.000  Gold");
    // The box swallows every touch: the tabs under it take none.
    WButtonSprite* tab = screen->getTabs()[ExchangeScreen::kAgentsTab];
    // The tab's position is relative to its parent, so the parent converts it to the point on
    // screen. The result of the tap is not asserted, since the tab is expected not to receive it.
    rig.tap(tab->getParent()->convertToWorldSpace(tab->getPosition()));
    EXPECT_TRUE(asked.empty());

    ASSERT_TRUE(rig.tap(box()->getEditButton()));
    EXPECT_TRUE(box()->isEditing());
    // The order matters: rows 1 to 5 are full name, address, phone number, identity card and
    // email. Row r takes typed[r - 1], and the form is compared in the same order below.
    const std::string typed[5] = {"Demo Player", "1 Main Street", "0912345678", "123456789",
                                  "demo@tablora.test"};
    for (int r = 1; r <= 5; ++r)
        rig.typeText(box()->getEditBox(r), typed[r - 1]);
    for (int r = 1; r <= 5; ++r)
        EXPECT_EQ(box()->getValue(r)->getString(), typed[r - 1]);
    // Gold equal to the price passes.
    ASSERT_TRUE(rig.tap(box()->getRewardButton()));
    EXPECT_FALSE(box()->isEditing());
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0].type, 1);
    const StructTakeReward& form = claims[0].form;
    EXPECT_EQ(form.rewardId, "SHIRT");
    EXPECT_EQ(std::vector<std::string>(
                  {form.fullName, form.address, form.phoneNumber, form.identityCard, form.email}),
              std::vector<std::string>(std::begin(typed), std::end(typed)));
    // Claiming ends the editing but leaves the box open, so the test has to close it before it can
    // tap the next cell.
    EXPECT_TRUE(box()->isVisible());

    // One gold short: the toast, nothing handed on.
    box()->btnCloseClicked();
    ASSERT_TRUE(rig.tap(screen->getRewardCells(false)[1]));
    ASSERT_TRUE(rig.tap(box()->getRewardButton()));
    EXPECT_EQ(claims.size(), 1u);
    // Items have their own toast text, under a different key from the one used when a card is too
    // dear.
    EXPECT_EQ(toasts().back(), text("txt_box_reward_not_enought_gem"));
}

// The first press is used up by the open box and must not reach the back callback; the second
// finds the box closed and leaves.
TEST_F(RewardPagesTest, TheBackKeyClosesAnOpenBoxBeforeItLeavesTheScreen) {
    int left = 0;
    screen->setFuncBack([&left] { ++left; });
    screen->showTab(ExchangeScreen::kItemRewardTab);
    screen->showItemsReward({offer("SHIRT", 5000)});
    ASSERT_TRUE(rig.tap(screen->getRewardCells(false)[0]));
    ASSERT_TRUE(box()->isVisible());
    screen->onKeyBack();
    EXPECT_FALSE(box()->isVisible());
    EXPECT_EQ(left, 0);
    screen->onKeyBack();
    EXPECT_EQ(left, 1);
}

// The cases run in order on one box and build on each other. Return in row 4 moves the focus to
// row 5 and ends the editing at the same time, so the row 5 case starts with editing already off.
TEST_F(RewardPagesTest, ReturnMovesToTheNextRowRowFourEndsTheEditingAndRowFiveDoesNothing) {
    screen->showTab(ExchangeScreen::kItemRewardTab);
    screen->showItemsReward({offer("CUP", 10)});
    ASSERT_TRUE(rig.tap(screen->getRewardCells(false)[0]));
    box()->btnEditClicked();
    const struct {
        int row;
        int focused;  // 0: none
        bool editing;
    } kCases[] = {{1, 2, true}, {2, 3, true}, {3, 4, true}, {4, 5, false}, {5, 0, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.row);
        // The newline stands for the return key; the "x" before it is what row 5 is later checked
        // to have kept.
        rig.typeText(box()->getEditBox(c.row), "x\n");
        EXPECT_EQ(engine::EditBox::focused(), c.focused ? box()->getEditBox(c.focused) : nullptr);
        EXPECT_EQ(box()->isEditing(), c.editing);
        // The edit boxes and the edit button take turns: while the rows can be typed in the button
        // is hidden, and it comes back when editing ends.
        for (int r = 1; r <= 5; ++r)
            EXPECT_EQ(box()->getEditBox(r)->isVisible(), c.editing) << r;
        EXPECT_EQ(box()->getEditButton()->isVisible(), !c.editing);
        // Closes the keyboard between cases, so the focus row 4 passes to row 5 is not left over
        // for the last case, which expects none.
        engine::EditBox::closeAllKeyboards();
    }
    EXPECT_EQ(box()->getValue(5)->getString(), "x");
    // Closed and shown with another reward: every row empty again, the box parked while closed.
    box()->btnCloseClicked();
    EXPECT_FALSE(box()->isVisible());
    EXPECT_EQ(at(box()), engine::Vec2(800, 0));
    box()->showItemDetail(offer("SHIRT", 20));
    for (int r = 1; r <= 5; ++r) {
        // Both the label and the edit box behind it must be emptied. If either kept its text,
        // details typed for one reward could turn up under the next.
        EXPECT_EQ(box()->getValue(r)->getString(), "") << r;
        EXPECT_EQ(box()->getEditBox(r)->getText(), "") << r;
    }
    EXPECT_EQ(box()->getCode(), "SHIRT");
    EXPECT_EQ(box()->getPrice(), 20u);
}

// The box has to remember whether the launcher was visible when it opened. Simply showing it again
// on closing would fail the second round, where it was hidden beforehand.
TEST_F(RewardPagesTest, TheFloatingLauncherIsAwayWhileTheBoxShowsAndBackAfterIt) {
    engine::Node* launcher = TopLayer::getInstance()->getMiniHomeIcon();
    for (bool shownBefore : {true, false}) {
        SCOPED_TRACE(shownBefore);
        launcher->setVisible(shownBefore);
        box()->showItemDetail(offer("CUP", 10));
        EXPECT_FALSE(launcher->isVisible());
        box()->btnCloseClicked();
        EXPECT_EQ(launcher->isVisible(), shownBefore);
    }
}

TEST_F(RewardPagesTest, TheBoxPictureAndTitleFollowTheRewardAndTheRewardStatus) {
    // A box of its own is used so that it starts with the first picture. The cases then share it
    // in order, which is how the first one can show that a reward without an address leaves the
    // picture alone.
    BoxReward* own = BoxReward::create();
    rig.scene()->addChild(own);
    EXPECT_EQ(own->getPicture()->getimageNameNow(), BoxReward::kFirstPicture);
    const struct {
        const char* what;
        StructRewardVIP reward;
        uint8_t status;
        const char* picture;
        const char* title;
        size_t downloads;
    } kCases[] = {
        // No address: nothing to fetch, the picture before stays.
        {"no address",
         [] {
             auto r = offer("CUP", 1);
             r.imageUrl.clear();
             return r;
         }(),
         1, BoxReward::kFirstPicture, BoxReward::kTitle, 0},
        {"not cached", offer("SHIRT", 1), 0, RewardItemImg::kPlaceholder, BoxReward::kTitleCatalogueOff, 1},
        // A code that would leave the picture folder names no file; the download manager keys it.
        {"unsafe code", offer("../x", 1), 1, RewardItemImg::kPlaceholder, BoxReward::kTitle, 2},
        // On the device already (a picture the resources hold): shown at once, nothing fetched.
        {"cached", offer("reward_2_2", 1), 1, "img_reward_2_2.png", BoxReward::kTitle, 2},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // The title depends on this status, read when the reward is shown: 0 gives the
        // catalogue-off title and 1 the usual one.
        UserInfo::getInstance()->setRewardStatus(c.status);
        own->showItemDetail(c.reward);
        EXPECT_EQ(own->getPicture()->getimageNameNow(), c.picture);
        EXPECT_EQ(own->getTitle()->getimageNameNow(), c.title);
        // The host's record grows over the whole loop, so the expected downloads are running
        // totals: 0, 1, 2, and still 2 after the cached picture.
        EXPECT_EQ(host->callsOf("preloadImageUrl").size(), c.downloads);
    }
}

// --- Agents and history ---

TEST_F(RewardPagesTest, SplitReadsThePiecesBetweenSeparatorsAsALineReaderDoes) {
    using Pieces = std::vector<std::string>;
    // A separator at the end adds no piece, while one at the start or two together give an empty
    // piece. So "a;b;" has two pieces, ";" has one empty piece, and an agent list ending in ";"
    // gains no blank row.
    const struct {
        const char* text;
        Pieces pieces;
    } kCases[] = {
        {"", {}},    {"a", {"a"}},     {"a;b", {"a", "b"}}, {"a;b;", {"a", "b"}}, {"a;;b", {"a", "", "b"}},
        {";", {""}}, {";a", {"", "a"}}};
    for (const auto& c : kCases)
        EXPECT_EQ(ExchangeScreen::split(c.text, ';'), c.pieces) << '"' << c.text << '"';
}

TEST_F(RewardPagesTest, AgentsStandOneRowEachWithRankThreeTextsAndTheirSocialPage) {
    // Agents are separated by ";" and their fields by ",". Rows are 70 high and the page at least
    // 260: two agents stand at 260 - 70 = 190 and 120, while five need 350 and run from 280 down
    // to 0. An empty text gives no rows.
    const struct {
        const char* text;
        float height;
        std::vector<float> rowYs;
        std::vector<std::vector<std::string>> labels;
        std::vector<bool> social;
    } kCases[] = {
        {"ann_agent,Agent Ann,0911,https://a.test/ann;bob_agent,Agent Bob,0922,https://a.test/bob",
         260,
         {190, 120},
         {{"ann_agent", "Agent Ann", "0911"}, {"bob_agent", "Agent Bob", "0922"}},
         {true, true}},
        {"ann_agent,Agent Ann,0911,https://a.test/ann;",
         260,
         {190},
         {{"ann_agent", "Agent Ann", "0911"}},
         {true}},
        // Two fields: empty labels for the missing ones, and no page to open.
        {"cat_agent,Agent Cat", 260, {190}, {{"cat_agent", "Agent Cat", ""}}, {false}},
        {"a,1,2,;b;c;d;e",
         350,
         {280, 210, 140, 70, 0},
         {{"a", "1", "2"}, {"b", "", ""}, {"c", "", ""}, {"d", "", ""}, {"e", "", ""}},
         {false, false, false, false, false}},
        {"", 260, {}, {}, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        screen->showListAgents(c.text);
        EXPECT_EQ(screen->getAgentsView()->getContentSize(), engine::Size(800, c.height));
        const std::vector<engine::Node*> rows = screen->getAgentRows();
        ASSERT_EQ(rows.size(), c.rowYs.size());
        for (size_t d = 0; d < rows.size(); ++d) {
            EXPECT_EQ(at(rows[d]), engine::Vec2(400, c.rowYs[d]));
            EXPECT_EQ(labelsOf(rows[d]), c.labels[d]);
            // The button must be there exactly when the fourth field holds an address. A field
            // that is missing and one that is empty, as in "a,1,2,", both leave it out.
            EXPECT_EQ(engine::findNodeByPicture(rows[d], "img_facebook_agent.png") != nullptr, c.social[d]);
            // Ranks count from 1. The rank is searched for by its text because it is not among the
            // row's direct labels, which are compared in full above.
            EXPECT_NE(engine::findNodeByText(rows[d], std::to_string(d + 1)), nullptr);
        }
    }
}

TEST_F(RewardPagesTest, AnAgentsRowOpensTheTransferPageToThemAndTheirButtonTheirPage) {
    screen->showTab(ExchangeScreen::kAgentsTab);
    screen->showListAgents(
        "ann_agent,Agent Ann,0911,https://a.test/ann;bob_agent,Agent Bob,0922,javascript:x");
    const std::vector<engine::Node*> rows = screen->getAgentRows();
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_TRUE(rig.tap(engine::findNodeByPicture(rows[0], "img_facebook_agent.png")));
    // An address that is not plain http or https does not reach the platform.
    ASSERT_TRUE(rig.tap(engine::findNodeByPicture(rows[1], "img_facebook_agent.png")));
    const auto opened = host->callsOf("openFanpage");
    // Both buttons took their tap, but only the first address was passed on. The second agent
    // still gets a button, so the address is checked when it is tapped.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(engine::platformText(opened[0].args, 0), "https://a.test/ann");
    // A tap on the button must not count as a tap on the row, which would have switched to the
    // transfer page.
    EXPECT_EQ(screen->getTab(), ExchangeScreen::kAgentsTab);

    // The row itself (away from the button): the transfer page, its receiver the agent.
    screen->getReceiverBox()->setText("someone");
    // The point is given in the row's own space, 35 being half the 70 between rows. The name
    // already in the receiver box must be replaced, not added to.
    rig.tap(rows[1]->convertToWorldSpace(engine::Vec2(400, 35)));
    EXPECT_EQ(screen->getTab(), ExchangeScreen::kTransferTab);
    EXPECT_TRUE(screen->getPages()[ExchangeScreen::kTransferTab]->isVisible());
    EXPECT_EQ(screen->getReceiverBox()->getText(), "bob_agent");
}

TEST_F(RewardPagesTest, HistoryRowsShowTheRewardTheAmountWithDotsTheLocalDateAndTheStatus) {
    WClock::setTimeZoneCurrent(7);
    // With zone 7, time 0 reads 07:00 on the first day. The second time is 17:05 UTC on 1 January,
    // which passes midnight to 00:05 on the 2nd. The third is one second before the new year in
    // UTC, already 06:59 on 1 January here; seconds are cut off, not rounded.
    const struct {
        uint32_t time;
        const char* shown;
    } kTimes[] = {{0, "  01/01  -  07:00"},
                  {1767225600 + 3600 * 17 + 60 * 5, "  02/01  -  00:05"},
                  {1767225600 - 1, "  01/01  -  06:59"}};
    for (const auto& c : kTimes)
        EXPECT_EQ(ExchangeScreen::historyTime(c.time), c.shown) << c.time;

    std::vector<StructHistoryExchange> history;
    for (uint32_t i = 0; i < 5; ++i)
        history.push_back({1234567 * i, "first", "Reward " + std::to_string(i), 0});
    screen->showHistoryReward(history);
    // History rows are 60 high: five make 300, with the first at 240 and the last at 0.
    EXPECT_EQ(screen->getHistoryView()->getContentSize(), engine::Size(800, 300));
    const std::vector<engine::Node*> rows = screen->getHistoryRows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(at(rows[0]), engine::Vec2(400, 240));
    EXPECT_EQ(at(rows[4]), engine::Vec2(400, 0));
    // The amount of row 2 is 2 * 1234567 = 2469134, shown with dots. The entry's second field,
    // "first", is not shown in the row.
    EXPECT_EQ(labelsOf(rows[2]), (std::vector<std::string>{"Reward 2", "2.469.134", "  01/01  -  07:00",
                                                           text("txt_history_reward_success")}));
    // The four labels must be the row's first four children, in column order, because each is
    // matched to its column by index.
    for (size_t c = 0; c < 4; ++c)
        EXPECT_EQ(at(rows[2]->getChildren()[c]), screen->getColumns()[c]);
    // An empty list: no rows, the least height.
    screen->showHistoryReward({});
    EXPECT_TRUE(screen->getHistoryRows().empty());
    EXPECT_EQ(screen->getHistoryView()->getContentSize(), engine::Size(800, 260));
}
