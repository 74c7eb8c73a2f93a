// The leaderboard screen on the test rig: its frame, the categories with the highlight and the
// yellow title, each category's request, kind and game with its click sound, the rows in the form
// of the current kind, a row's profile request, the priority resort, the empty answer, the
// highlight on a recycled cell, and Back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/WXmlReader.h"
#include "lobby/TopItem.h"
#include "lobby/TopScene.h"
#include "overlay/BoxSetting.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"

namespace {

using Calls = std::vector<std::string>;
using Codes = std::vector<int>;

// The category names are made from the codes, so code 16 becomes "category 16". The cast keeps
// only the low eight bits, so the test codes must stay between 0 and 255.
std::vector<StructTop_Header> headers(const Codes& codes) {
    std::vector<StructTop_Header> list;
    for (int code : codes)
        list.push_back({static_cast<uint8_t>(code), "category " + std::to_string(code)});
    return list;
}

// Drops the names again, so that an expected order can be written as a plain list of numbers.
Codes codesOf(const std::vector<StructTop_Header>& list) {
    Codes codes;
    for (const StructTop_Header& header : list)
        codes.push_back(header.code);
    return codes;
}

// `count` rows named after the list, with the ranked number `ranked` + i and the balance
// `balance` + i.
std::vector<StructTopInfo> rows(const std::string& list, int count, uint32_t ranked, uint32_t balance) {
    std::vector<StructTopInfo> made;
    for (int i = 0; i < count; ++i) {
        // Names count from 1 while indexes count from 0: the row at index 1 of the list "chip" is
        // "chip2", as the profile test expects.
        const std::string name = list + std::to_string(i + 1);
        // The display name differs from the account name ("Shown chip1" against "chip1"), so a
        // test can tell which of the two a row shows and which one a request carries.
        made.push_back({name, 2, ranked + i, balance + i, "Shown " + name, ""});
    }
    return made;
}

// Seventeen categories of 65 units each make 1105, far more than the 315 of the category table's
// view. The list therefore has to scroll, which the test of recycled cells depends on.
const Codes kHallCategories = {100, 101, 102, 103, 1, 2, 9, 10, 11, 12, 14, 15, 16, 17, 19, 20, 21};

// Puts a fresh scene on the rig's stage for each test and replaces the hub: every request callback
// appends one line of text to `calls`, so a test checks the kind, the arguments and the order of
// the requests by comparing strings.
class TopSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The string table is loaded before the scene is created, and `text` later reads the
        // expected titles from the same reader.
        WXmlReader::getInstance()->preload("strings.xml");
        top = TopScene::scene();
        top->setFuncBack([this] { calls.push_back("back"); });
        top->setFuncLoadTopBalance(
            [this](unsigned char t) { calls.push_back("balance " + std::to_string(t)); });
        top->setFuncLoadTopLevel([this](unsigned char t) { calls.push_back("level " + std::to_string(t)); });
        top->setFuncLoadTopGame([this](int game, unsigned char t) {
            calls.push_back("game " + std::to_string(game) + " " + std::to_string(t));
        });
        // The line reads "player", the request's first number, the account name and the game, in
        // the order of the callback's arguments.
        top->setFuncLoadPlayerInfo([this](unsigned char t, std::string user, unsigned char game) {
            calls.push_back("player " + std::to_string(t) + " " + user + " " + std::to_string(game));
        });
        rig.stage().replaceScene(top);
        rig.frame();
    }
    // The categories as the hub hands them over, the first one chosen without a button.
    void showCategories(const Codes& codes) {
        // The order matters: the headers are set first, the reload then fills table 1 from them,
        // and the choice comes last, when the buttons it should highlight exist.
        top->setListTopHeader(headers(codes));
        top->reloadTableView(1);
        if (!codes.empty())
            top->_itemClicked(codes.front(), nullptr, 0);
    }
    // Gives null both for an index that has no cell at the moment, such as one scrolled out of
    // view, and for a cell without a TopItem as its first child. Tests that use the item's members
    // directly therefore assert on it first.
    static TopItem* itemOf(engine::TableView* table, ssize_t index) {
        engine::TableViewCell* cell = table->cellAtIndex(index);
        if (!cell || cell->getChildren().empty())
            return nullptr;
        return dynamic_cast<TopItem*>(cell->getChildren().front());
    }
    TopItem* button(ssize_t index) const { return itemOf(top->getCategoryTable(), index); }
    TopItem* rowItem(ssize_t index) const { return itemOf(top->getRowsTable(), index); }
    // Counts over the rig's whole audio log, which these tests do not empty. A test that needs the
    // clicks of one step has to take the difference between two calls.
    size_t clicks() const {
        size_t n = 0;
        for (const std::string& line : rig.audio().lines())
            n += line.find("snd_button_clicked.mp3") != std::string::npos;
        return n;
    }
    static std::string text(const std::string& key) {
        return WXmlReader::getInstance()->getNodeTextByTagName(key);
    }
    // Each ranking gets its own names and numbers, so rows taken from the wrong list would show.
    // In the two balance lists the balance is the number expected on screen (1500000, not 10); in
    // the others it is the ranked number (42, not 9).
    void fillLists() {
        top->set_listTopBalanceGem(rows("chip", 5, 10, 1500000));
        top->set_listTopBalanceNormal(rows("coin", 5, 10, 250000));
        top->setListTopLevel(rows("level", 5, 42, 9));
        top->setListTopTime(rows("time", 5, 3660, 9));
        top->setListTopGame(rows("game", 5, 700, 9));
    }

    engine::TestRig rig;
    TopScene* top = nullptr;
    Calls calls;
};

}  // namespace

// Checks the layout before any data arrives, so the positions and sizes here come from the scene
// alone and not from a list.
TEST_F(TopSceneTest, TheFrameHasItsBarTitleButtonsClipAndTwoTables) {
    for (const char* picture :
         {"background_shopscene.png", "img_underlinebg_top.png", "img_room_top_center.png",
          "img_top_title.png", "background_topscene_root.png"})
        EXPECT_NE(rig.findByPicture(picture), nullptr) << picture;
    EXPECT_NE(rig.findByTextKey("txt_btn_back"), nullptr);
    EXPECT_NE(rig.findByTextKey("txt_main_btn_setting"), nullptr);
    EXPECT_EQ(top->getBackButton()->getPosition(), engine::Vec2(60, 45));
    EXPECT_EQ(top->getSettingsButton()->getPosition(), engine::Vec2(776, 46));
    EXPECT_EQ(top->getBackButton()->getEffectKind(), 2);
    EXPECT_EQ(top->getClip()->getRect(), engine::Rect(0, 0, 800, 410));

    engine::TableView* categories = top->getCategoryTable();
    engine::TableView* rowsTable = top->getRowsTable();
    // The tags are the same numbers that `reloadTableView` takes: 1 for the categories, 2 for the
    // rows.
    EXPECT_EQ(categories->getTag(), 1);
    EXPECT_EQ(rowsTable->getTag(), 2);
    EXPECT_EQ(categories->getViewSize(), engine::Size(176, 315));
    EXPECT_EQ(rowsTable->getViewSize(), engine::Size(590, 340));
    EXPECT_EQ(categories->getPosition(), engine::Vec2(0, 50));
    EXPECT_EQ(rowsTable->getPosition(), engine::Vec2(200, 25));
    // The heights decide how much is on screen: 315 / 65 is a little under five categories, and
    // 340 / 75 about four and a half rows. Tests that reach for a button or row by index rely on
    // its cell existing.
    EXPECT_EQ(top->tableCellSizeForIndex(categories, 0), engine::Size(100, 65));
    EXPECT_EQ(top->tableCellSizeForIndex(rowsTable, 0), engine::Size(590, 75));
    // It starts empty, on the chip ranking, with nothing chosen.
    EXPECT_EQ(categories->getCellCount(), 0);
    EXPECT_EQ(rowsTable->getCellCount(), 0);
    EXPECT_EQ(top->getCurrentKind(), TopScene::kKindChip);
    EXPECT_TRUE(top->isFirstSelection());
    EXPECT_EQ(top->getHighlight()->getParent(), nullptr);
    EXPECT_EQ(top->getTitleLabel()->getParent(), nullptr);
}

// The button and the key must do the same: one click sound and one callback each. The counts add
// up through the test, so every expectation includes the steps before it.
TEST_F(TopSceneTest, BackAndTheBackKeyClickAndCallBackAndSettingsOpensTheBox) {
    ASSERT_TRUE(rig.tap(top->getBackButton()));
    EXPECT_EQ(calls, Calls{"back"});
    EXPECT_EQ(clicks(), 1u);
    top->onKeyBack();
    EXPECT_EQ(calls, (Calls{"back", "back"}));
    EXPECT_EQ(clicks(), 2u);
    ASSERT_TRUE(rig.tap(top->getSettingsButton()));
    EXPECT_TRUE(TopLayer::getInstance()->getBoxSetting()->isVisible());
    EXPECT_EQ(clicks(), 3u);
    // Without its callback Back only clicks.
    top->setFuncBack(nullptr);
    // The count stays at the two calls made earlier, and the missing callback must not be invoked,
    // since calling an empty std::function throws.
    top->onKeyBack();
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(TopSceneTest, TheFirstCategoryIsHighlightedAndItsAutomaticChoiceIsSilent) {
    showCategories(kHallCategories);
    // The table counts all seventeen categories, although only those in view have a cell.
    EXPECT_EQ(top->getCategoryTable()->getCellCount(), static_cast<ssize_t>(kHallCategories.size()));
    ASSERT_NE(button(0), nullptr);
    EXPECT_EQ(button(0)->getGameID(), 100);
    // The highlight and the title label are single nodes that move from button to button, so their
    // parent tells which category is chosen.
    EXPECT_EQ(top->getHighlight()->getParent(), button(0));
    EXPECT_EQ(top->getTitleLabel()->getParent(), button(0));
    EXPECT_EQ(top->getTitleLabel()->getString(), text("txt_top_title_balance_top"));
    EXPECT_EQ(top->getTitleLabel()->getColor(), engine::Color3(255, 255, 0));
    EXPECT_EQ(calls, Calls{"balance 0"});
    EXPECT_EQ(clicks(), 0u);
    // Choosing code 100 is what uses up the first selection. The next test shows that another
    // first code leaves it standing.
    EXPECT_FALSE(top->isFirstSelection());
    // The same category tapped later clicks and jumps.
    ASSERT_TRUE(rig.tap(button(0)));
    // Tapping the category that is already chosen is not ignored: the request goes out a second
    // time.
    EXPECT_EQ(calls, (Calls{"balance 0", "balance 0"}));
    EXPECT_EQ(clicks(), 1u);
    EXPECT_TRUE(button(0)->isEffectRunning());
}

TEST_F(TopSceneTest, EachCategoryAsksForItsRankingAndSetsItsKindAndGame) {
    // Code 102 comes first on purpose: the automatic choice then is not 100, and the silent first
    // choice of 100 is still to come when the cases run.
    showCategories({102, 100, 101, 103, 16});
    // A first code other than 100 clicks, and leaves the first selection standing.
    EXPECT_EQ(clicks(), 1u);
    EXPECT_TRUE(top->isFirstSelection());
    // The order of the cases is part of the test. `index` is the place in the list above, so 4 is
    // game 16. The first tap on index 1 is the silent first choice of 100 and expects no click;
    // the same tap in the last case expects one.
    const struct {
        ssize_t index;
        const char* call;
        uint8_t kind;
        int game;
        const char* titleKey;
        size_t clicked;
    } kCases[] = {
        {4, "game 16 0", TopScene::kKindGame, 16, "txt_game_16_name_top", 1},
        {1, "balance 0", TopScene::kKindChip, 0, "txt_top_title_balance_top", 0},
        {2, "level 0", TopScene::kKindLevel, 0, "txt_top_title_level_item_top", 1},
        {3, "level 1", TopScene::kKindTime, 0, "txt_top_title_time_item_top", 1},
        {0, "balance 1", TopScene::kKindCoin, 0, "txt_top_title_balance_normal_top", 1},
        {1, "balance 0", TopScene::kKindChip, 0, "txt_top_title_balance_top", 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.call);
        // Removes the request left by the automatic choice or by the case before, so that exactly
        // one new line is compared.
        calls.clear();
        const size_t before = clicks();
        ASSERT_TRUE(rig.tap(button(c.index)));
        EXPECT_EQ(calls, Calls{c.call});
        EXPECT_EQ(top->getCurrentKind(), c.kind);
        // After game 16 the fixed rankings must set the game back to 0; a leftover 16 would go
        // along with later profile requests.
        EXPECT_EQ(top->getCurrentGame(), c.game);
        EXPECT_EQ(top->getSelectedIndex(), c.index);
        EXPECT_EQ(clicks() - before, c.clicked);
        EXPECT_EQ(top->getHighlight()->getParent(), button(c.index));
        EXPECT_EQ(top->getTitleLabel()->getTextKey(), c.titleKey);
        rig.advance(0.7);
    }
    // The rows wait for the answer: a choice does not reload them.
    EXPECT_EQ(top->getRowsTable()->getCellCount(), 0);
}

// Each round follows the real sequence: the tap changes the kind, and the reload of table 2 then
// fills the rows from the list of that kind. The lists are filled beforehand, in place of the
// server's answers.
TEST_F(TopSceneTest, TheRowsShowTheRankingOfTheCurrentKindInItsForm) {
    fillLists();
    showCategories({100, 102, 101, 103, 8});
    // A row has either a currency picture or a caption before its value. A null `currency` marks
    // the rankings with a caption, and then `caption` must be set.
    const struct {
        ssize_t index;
        const char* currency;
        const char* caption;
        std::string value;
    } kCases[] = {
        {0, "img_task_2.png", nullptr, "1.500.000"},
        {1, "img_task_1.png", nullptr, "250.000"},
        {2, nullptr, "Level:", "42"},
        {3, nullptr, "Level:", TopItem::durationText(3660)},
        {4, nullptr, "Score:", "700"},  // a game's ranking counts scores
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.index);
        ASSERT_TRUE(rig.tap(button(c.index)));
        top->reloadTableView(2);
        ASSERT_EQ(top->getRowsTable()->getCellCount(), 5);
        TopItem* first = rowItem(0);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->getValueLabel()->getString(), c.value);
        if (c.currency)
            EXPECT_EQ(first->getCurrencyIcon()->getimageNameNow(), c.currency);
        else
            EXPECT_EQ(first->getCaption()->getString(), c.caption);
        EXPECT_EQ(first->getNameLabel()->getString(), top->shownList().front().displayName);
        // Half the item's own size on both axes: an item 590 by 75 would sit at (295, 37.5).
        EXPECT_EQ(first->getPosition(),
                  engine::Vec2(first->getContentSize().width / 2, first->getContentSize().height / 2));
    }
    // The rank is the place in the list: medals 1 to 3, then the plain medal with its number.
    EXPECT_EQ(rowItem(0)->getMedal()->getimageNameNow(), "icon_top1.png");
    EXPECT_EQ(rowItem(1)->getMedal()->getimageNameNow(), "icon_top2.png");
    EXPECT_EQ(rowItem(2)->getMedal()->getimageNameNow(), "icon_top3.png");
    EXPECT_EQ(rowItem(3)->getMedal()->getimageNameNow(), "icon_topnormal.png");
    EXPECT_EQ(rowItem(3)->getMedalNumber()->getString(), "4");
}

// The request takes the account name from the tapped row and the game from the current category:
// row index 1 of the chip ranking gives "chip2" with game 0, and row 0 of game 8 gives "game1"
// with 8.
TEST_F(TopSceneTest, ARowTapAsksForThatPlayersProfileWithTheCurrentGame) {
    fillLists();
    showCategories({100, 8});
    top->reloadTableView(2);
    calls.clear();
    ASSERT_TRUE(rig.tap(rowItem(1)));
    EXPECT_EQ(calls, Calls{"player 1 chip2 0"});
    EXPECT_EQ(clicks(), 1u);

    ASSERT_TRUE(rig.tap(button(1)));
    // Choosing a category leaves the old rows in place, so without this reload the tap below would
    // still hit a row of the chip ranking.
    top->reloadTableView(2);
    calls.clear();
    ASSERT_TRUE(rig.tap(rowItem(0)));
    EXPECT_EQ(calls, Calls{"player 1 game1 8"});
}

// The current game changes places with the category at index 4 and nothing else moves: from 8, 12,
// 16 comes 16, 12, 8, not 16, 8, 12 as an insertion would give. With four categories there is no
// fifth place, and the list stays as it is.
TEST_F(TopSceneTest, ThePriorityResortTradesTheCurrentGameWithTheFifthCategory) {
    const struct {
        const char* name;
        Codes codes;
        int game;
        bool flag;
        Codes sorted;
    } kCases[] = {
        {"game 16 current", {100, 101, 102, 103, 8, 12, 16}, 16, true, {100, 101, 102, 103, 16, 12, 8}},
        {"already fifth", {100, 101, 102, 103, 16, 12}, 16, true, {100, 101, 102, 103, 16, 12}},
        {"four categories", {100, 101, 102, 16}, 16, true, {100, 101, 102, 16}},
        {"no category of the game", {100, 101, 102, 103, 8, 12}, 16, true, {100, 101, 102, 103, 8, 12}},
        {"without the flag", {100, 101, 102, 103, 8, 12, 16}, 16, false, {100, 101, 102, 103, 8, 12, 16}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        UserInfo::getInstance()->setGameId(c.game);
        // The resort changes the scene's own list, so each case sets its list anew.
        top->setListTopHeader(headers(c.codes));
        top->resortListGame(c.flag);
        EXPECT_EQ(codesOf(top->getListTopHeader()), c.sorted);
    }
    // The names travel with their codes.
    EXPECT_EQ(top->getListTopHeader()[6].name, "category 16");
}

TEST_F(TopSceneTest, AnAnswerWithoutCategoriesShowsTwoEmptyTablesAndChoosesNothing) {
    showCategories({});
    EXPECT_EQ(top->getCategoryTable()->getCellCount(), 0);
    EXPECT_EQ(top->getRowsTable()->getCellCount(), 0);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(top->isFirstSelection());
    EXPECT_EQ(top->getHighlight()->getParent(), nullptr);
    // Asks the scene directly as the table's data source: with no headers it must answer 0 cells,
    // and a null cell for index 0 instead of reading an empty list.
    EXPECT_EQ(top->numberOfCellsInTableView(top->getCategoryTable()), 0);
    EXPECT_EQ(top->tableCellAtIndex(top->getCategoryTable(), 0), nullptr);
}

TEST_F(TopSceneTest, TheChosenCategoryComesBackHighlightedOnARecycledCell) {
    showCategories(kHallCategories);
    engine::TableView* table = top->getCategoryTable();
    // The top of the list is not offset (0, 0), which is its end, so the starting offset is saved
    // for the way back.
    const engine::Vec2 start = table->getContentOffset();
    ASSERT_NE(button(0), nullptr);
    // Makes sure the list really is longer than the view; otherwise no cell would be recycled and
    // the checks below would prove nothing.
    ASSERT_EQ(table->cellAtIndex(static_cast<ssize_t>(kHallCategories.size()) - 1), nullptr);
    // Scrolled to the end: the first button's cell is reused, without the highlight.
    table->setContentOffset(engine::Vec2(0, 0));
    rig.frame();
    ASSERT_EQ(table->cellAtIndex(0), nullptr);
    ASSERT_NE(table->cellAtIndex(static_cast<ssize_t>(kHallCategories.size()) - 1), nullptr);
    // Goes through every cell in view, because the reused one may now stand at any index. An index
    // without a button would fail as well if the highlight is detached, since both sides would be
    // null.
    for (ssize_t shown : table->getShownIndexes()) {
        EXPECT_NE(top->getHighlight()->getParent(), button(shown)) << shown;
        EXPECT_NE(top->getTitleLabel()->getParent(), button(shown)) << shown;
    }
    // Back at the top, the chosen button carries them again, without a jump.
    table->setContentOffset(start);
    rig.frame();
    // The button is fetched again instead of kept from before the scrolling, as category 0 may now
    // sit on a different cell.
    ASSERT_NE(button(0), nullptr);
    EXPECT_EQ(top->getHighlight()->getParent(), button(0));
    EXPECT_EQ(top->getTitleLabel()->getParent(), button(0));
    EXPECT_EQ(top->getTitleLabel()->getString(), text("txt_top_title_balance_top"));
    // The highlight returns because the cell is filled again, not through a click, so the jump
    // must not start.
    EXPECT_FALSE(button(0)->isEffectRunning());
}
