// The friends screen and its rows on the test rig, with the hub's callbacks recorded: the frame and
// its tabs, the spinner as the waiting state, the rows laid out from the top with the load-more
// row, the search with its guards and the not-found panel, answers meant for the other tab, a
// declined request sliding out and the busy window after it, the player-info box's friend
// change, the end of a refused wait, and the row's layouts by tab, friend state and online flag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/Avatar.h"
#include "kit/WXmlReader.h"
#include "lobby/FriendItem.h"
#include "lobby/FriendScene.h"
#include "overlay/BoxPlayerInfo.h"
#include "overlay/TopLayer.h"

namespace {

// By default a friend who is offline. State 0 or 2 makes it an open request instead, and online is
// the value 1 alone.
StructFriend record(const std::string& userName, uint8_t state = 1, uint8_t online = 0) {
    StructFriend f;
    f.userName = userName;
    f.fullName = "Full " + userName;
    f.level = 7;
    f.balanceGold = 1234567;
    f.balanceFree = 500;
    f.friendStatus = state;
    f.onlineStatus = online;
    return f;
}

// The names carry on from the given start, so records(10, 50) is a second page from player50 to
// player59 without repeats.
std::vector<StructFriend> records(int count, int from = 0) {
    std::vector<StructFriend> list;
    for (int i = from; i < from + count; ++i)
        list.push_back(record("player" + std::to_string(i)));
    return list;
}

// The callbacks only record, so a request stays unanswered until the test calls setFriendLoad(),
// setFriendFind() or showListAsItWas(). Until then the screen is waiting and ignores taps on tabs
// and rows.
class FriendSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        WXmlReader::getInstance()->preload("strings.xml");
        top = TopLayer::getInstance();
        screen = FriendScene::scene();
        screen->setFuncBack([this] { ++backs; });
        screen->setFuncProgressLoadFriend([this](int page) { pages.push_back(page); });
        screen->setFuncProgressFindUser([this](std::string text) { searches.push_back(text); });
        screen->setFuncProgressAnswer(
            [this](std::string user, int answer) { answers.push_back(user + ":" + std::to_string(answer)); });
        screen->setFuncLoadPlayerInfo([this](unsigned char kind, std::string user, unsigned char flag) {
            infos.push_back(std::to_string(kind) + "," + user + "," + std::to_string(flag));
        });
        rig.stage().replaceScene(screen);
        rig.frame();
    }
    // The hub's road into the screen: the first page asked for and answered.
    void loadFirstPage(const std::vector<StructFriend>& list) {
        // Starts the wait with its spinner and does not drop the rows; whether they are replaced
        // or added to is settled when the answer arrives.
        screen->clear();
        screen->setFriendLoad(list);
        rig.frame();
    }
    void openSearchTab() {
        // A failed ASSERT in a helper ends the helper and not the test, so the checks that follow
        // it still run.
        ASSERT_TRUE(rig.tap(screen->getTabButton(FriendScene::kTabSearch)));
        rig.frame();
    }
    // Types the text into the search box and taps the search button.
    void search(const std::string& text) {
        screen->getSearchBox()->setText(text);
        // Puts the shown message's code back to -1, so that a code read after the tap belongs to
        // this search and not to an earlier one.
        top->dialogHidden(-1);
        ASSERT_TRUE(rig.tap(screen->getSearchButton()));
    }
    // Taps the lower half of a node of a row: the first row's top lies under the top bar.
    void tapLow(engine::Node* node) {
        // The point is 12 units below the node's anchor point, turned into world coordinates.
        // Whether the tap hit something is not returned, so the tests judge by its effect.
        const engine::Size size = node->getContentSize();
        const engine::Vec2 anchor = node->getAnchorPoint();
        rig.tap(node->convertToWorldSpace(engine::Vec2(size.width * anchor.x, size.height * anchor.y - 12)));
    }
    float rowY(size_t i) const { return screen->getRows()[i]->getPositionY(); }
    float listHeight() const { return screen->getList()->getViewSize().height; }

    engine::TestRig rig;
    TopLayer* top = nullptr;
    FriendScene* screen = nullptr;
    int backs = 0;
    std::vector<int> pages;
    std::vector<std::string> searches;
    std::vector<std::string> answers;
    std::vector<std::string> infos;
};

}  // namespace

TEST_F(FriendSceneTest, TheFrameStartsOnTheListTabWithItsTintsAndTheSearchOffScreen) {
    EXPECT_EQ(screen->getTab(), FriendScene::kTabList);
    // The chosen tab has a black button and a yellow caption, while the other tab's caption is
    // white.
    EXPECT_EQ(screen->getTabButton(1)->getColor(), engine::Color3::black());
    EXPECT_EQ(screen->getTabCaption(1)->getColor(), engine::Color3(255, 255, 0));
    EXPECT_EQ(screen->getTabCaption(2)->getColor(), engine::Color3::white());
    EXPECT_EQ(screen->getTabCaption(2)->getTextKey(), "txt_friend_search_user_title");
    const WButtonSprite* tab = screen->getTabButton(1);
    // The arrow stands at the right edge of the chosen tab, half a tab's width from the tab's
    // middle.
    EXPECT_EQ(screen->getArrow()->getPosition(),
              engine::Vec2(tab->getPositionX() + tab->getContentSize().width / 2, tab->getPositionY()));
    EXPECT_FLOAT_EQ(screen->getTabButton(2)->getPositionY(),
                    tab->getPositionY() - tab->getContentSize().height - 5);
    // The screen is 480 high, so the search box waits above its top edge until the search tab
    // brings it down.
    EXPECT_FLOAT_EQ(screen->getSearchBox()->getPositionY(), 480 + 70);
    EXPECT_EQ(screen->getSearchBox()->getMaxLength(), FriendScene::kSearchLength);
    EXPECT_EQ(screen->getSearchBox()->getTag(), 1);
    // From middle to middle: half the box's width of 257, half the button's width, and a gap of
    // 10.
    EXPECT_FLOAT_EQ(screen->getSearchButton()->getPositionX() - screen->getSearchBox()->getPositionX(),
                    257.0f / 2 + screen->getSearchButton()->getContentSize().width / 2 + 10);
    EXPECT_EQ(screen->getList()->getViewSize(), engine::Size(600, 340));
    EXPECT_FALSE(screen->getSpinner()->isVisible());

    // Back, from its button and from the key, plays the click and calls the hub.
    rig.audio().clear();
    // The button and the key take the same road, so the callback has been called twice by the end.
    ASSERT_TRUE(rig.tap(screen->getBackButton()));
    screen->onKeyBack();
    EXPECT_EQ(backs, 2);
    ASSERT_FALSE(rig.audio().calls().empty());
    EXPECT_EQ(rig.audio().calls().back().file, "snd_button_clicked.mp3");
}

TEST_F(FriendSceneTest, TheSpinnerHidesTheListAndTapsDoNothingUntilTheAnswer) {
    loadFirstPage(records(2));
    // A new wait on top of rows that are already loaded: the list is hidden but not emptied.
    screen->clear();
    EXPECT_TRUE(screen->getSpinner()->isVisible());
    EXPECT_FALSE(screen->getList()->isVisible());
    // The spinner turns through its twelve frames.
    rig.advance(0.35);
    // rfind() from position 0 can only match at the start, so this tests the name's prefix and not
    // which of the frames is showing.
    EXPECT_EQ(screen->getSpinner()->getFrameName().rfind("img_process_", 0), 0u);
    // The tap does reach the button; the screen itself refuses to change tabs while it waits.
    ASSERT_TRUE(rig.tap(screen->getTabButton(FriendScene::kTabSearch)));
    EXPECT_EQ(screen->getTab(), FriendScene::kTabList);
    // Called directly, past the hidden rows, to show that the function checks the wait itself.
    screen->_showInfomationUser("player0");
    EXPECT_TRUE(infos.empty());

    screen->setFriendLoad(records(3));
    EXPECT_FALSE(screen->getSpinner()->isVisible());
    EXPECT_TRUE(screen->getList()->isVisible());
    EXPECT_EQ(screen->getRows().size(), 3u);  // page 0 replaces the rows
}

TEST_F(FriendSceneTest, RowsAreLaidOutFromTheTopWithRoomForTheLoadMoreRowOnAFullPage) {
    // A page holds 50 players, so a full one may have a successor and gets a load-more row. Rows
    // are 66 high and the content is 30 less than their sum, but never below the list's 340 less
    // 30. Three rows take 198, so the minimum applies; 49 give 3234 - 30 = 3204; 50 count as 51
    // rows and give 3366 - 30 = 3336.
    const struct {
        int count;
        bool more;
        float contentHeight;
    } cases[] = {
        {3, false, 340 - 30},
        {49, false, 49 * 66 - 30},
        {50, true, 51 * 66 - 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        loadFirstPage(records(c.count));
        ASSERT_EQ(screen->getRows().size(), static_cast<size_t>(c.count));
        EXPECT_EQ(screen->hasMore(), c.more);
        EXPECT_EQ(screen->getLoadMore()->isVisible(), c.more);
        EXPECT_FLOAT_EQ(screen->getList()->getContentSize().height, c.contentHeight);
        const float height = c.contentHeight + 30;
        // The first row's middle lies half a row, 33, and another 30 below the full height: 340 -
        // 63 = 277 for a short list.
        EXPECT_FLOAT_EQ(rowY(0), height - 33 - 30);
        EXPECT_FLOAT_EQ(rowY(1) - rowY(0), -66);
        EXPECT_FLOAT_EQ(screen->getRows()[0]->getPositionX(), 400);
    }
    // Fewer rows than fill the list still start at the top.
    loadFirstPage(records(1));
    EXPECT_FLOAT_EQ(rowY(0), listHeight() - 63);
}

TEST_F(FriendSceneTest, LoadMoreAppendsTheNextPageAndTheListTabStartsAgainFromPageZero) {
    // Drops whatever was asked for before, so the checks below see just the requests made by these
    // taps.
    pages.clear();
    loadFirstPage(records(50));
    ASSERT_TRUE(rig.tap(screen->getLoadMore()));
    EXPECT_EQ(pages, std::vector<int>{1});
    EXPECT_TRUE(screen->getSpinner()->isVisible());
    screen->clear();
    // The answer to page 1 is added behind the 50 rows. Its 10 players do not fill a page, so the
    // load-more row goes.
    screen->setFriendLoad(records(10, 50));
    ASSERT_EQ(screen->getRows().size(), 60u);
    EXPECT_EQ(screen->getRows()[50]->getUserName(), "player50");
    EXPECT_FALSE(screen->getLoadMore()->isVisible());

    openSearchTab();
    // Changing tabs drops the rows at once, and the search tab asks for nothing by itself, so
    // there is no spinner either.
    EXPECT_TRUE(screen->getRows().empty());
    EXPECT_FALSE(screen->getSpinner()->isVisible());
    // The list gives up 62 of its 340 units of height to make room for the search box.
    EXPECT_EQ(screen->getList()->getViewSize(), engine::Size(600, 278));
    EXPECT_FLOAT_EQ(screen->getSearchBox()->getPositionY(), 340);
    EXPECT_EQ(screen->getTabButton(2)->getColor(), engine::Color3::black());
    // The arrow slides to the new tab, so its place is read once the slide is over.
    rig.advance(FriendScene::kArrowSeconds);
    const WButtonSprite* tab = screen->getTabButton(2);
    EXPECT_EQ(screen->getArrow()->getPosition(),
              engine::Vec2(tab->getPositionX() + tab->getContentSize().width / 2, tab->getPositionY()));

    ASSERT_TRUE(rig.tap(screen->getTabButton(FriendScene::kTabList)));
    // The list begins again at page 0 although page 1 had been loaded, since its rows were dropped
    // with the change of tab.
    EXPECT_EQ(pages, (std::vector<int>{1, 0}));
    EXPECT_TRUE(screen->getSpinner()->isVisible());
    EXPECT_FLOAT_EQ(screen->getSearchBox()->getPositionY(), 480 + 140);
    // An answer to page 0 replaces the rows: there are 50 and not 110.
    screen->setFriendLoad(records(50));
    EXPECT_EQ(screen->getRows().size(), 50u);
    EXPECT_EQ(screen->getRows()[0]->getUserName(), "player0");
}

TEST_F(FriendSceneTest, TheSearchRefusesEmptyAndOddTextsAndSendsATextOnceUntilARemovalOrATabSwitch) {
    // An empty answer is enough here; it ends the wait, during which the tabs do not react.
    loadFirstPage({});
    openSearchTab();
    // An empty text gives message 40, and a dot, a space or a letter outside ASCII gives 23.
    // "Bob_99" goes out the first time. The same text again is dropped without a message, because
    // its result is already on show.
    const struct {
        const char* text;
        int code;  // the client message shown; -1 none
        bool sent;
    } cases[] = {
        {"", 40, false},      {"a.b", 23, false},    {"a b", 23, false}, {"\xC3\xA9t\xC3\xA9", 23, false},
        {"Bob_99", -1, true}, {"Bob_99", -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        searches.clear();
        search(c.text);
        EXPECT_EQ(top->getErrorCode(), c.code);
        EXPECT_EQ(searches.size(), c.sent ? 1u : 0u);
        if (c.sent) {
            EXPECT_TRUE(screen->getSpinner()->isVisible());
            // Ends the wait, so that the next case is refused for its text and not because the
            // screen is still busy with this one.
            screen->setFriendFind({record("bob_99", 0)});
        }
    }
    // A removal lets the same text go again.
    screen->removeFriendInList("bob_99");
    searches.clear();
    search("Bob_99");
    EXPECT_EQ(searches, std::vector<std::string>{"Bob_99"});
    screen->setFriendFind({});
    // So does a tab switch (which also empties the box).
    ASSERT_TRUE(rig.tap(screen->getTabButton(FriendScene::kTabList)));
    // Going back to the list asks for page 0, and that wait has to end before the search tab can
    // be opened again.
    screen->setFriendLoad({});
    EXPECT_EQ(screen->getSearchBox()->getText(), "");
    openSearchTab();
    searches.clear();
    search("Bob_99");
    EXPECT_EQ(searches, std::vector<std::string>{"Bob_99"});
}

TEST_F(FriendSceneTest, SearchRowsHaveNoButtonsAndAnEmptyAnswerShowsTheNotFoundPanelUntilTheTextChanges) {
    loadFirstPage({});
    openSearchTab();
    search("bob");
    // States 0 and 2 would show the accept and decline buttons on the list tab, so this proves
    // that the tab decides.
    screen->setFriendFind({record("bob_a", 0), record("bob_b", 2, 1)});
    ASSERT_EQ(screen->getRows().size(), 2u);
    for (const auto& row : screen->getRows()) {
        EXPECT_FALSE(row->getAcceptButton()->isVisible());
        EXPECT_TRUE(row->getMoneyBox(1)->isVisible());
    }
    EXPECT_FALSE(screen->getNotFound()->isVisible());

    search("nobody");
    screen->setFriendFind({});
    EXPECT_TRUE(screen->getNotFound()->isVisible());
    EXPECT_TRUE(screen->getRows().empty());
    // Typing back to the text searched leaves the panel; a different text hides it.
    screen->getSearchBox()->setText("nobod");
    // "nobod" and "y" make up the searched text again, so the result on show is still the right
    // one.
    rig.typeText(screen->getSearchBox(), "y");
    EXPECT_TRUE(screen->getNotFound()->isVisible());
    rig.typeText(screen->getSearchBox(), "x");
    EXPECT_EQ(screen->getSearchBox()->getText(), "nobodyx");
    EXPECT_FALSE(screen->getNotFound()->isVisible());
}

TEST_F(FriendSceneTest, AnAnswerForTheOtherTabIsDropped) {
    loadFirstPage(records(2));
    // An answer can arrive after the player has changed tabs. It is matched to the tab now open,
    // and its rows would otherwise stand under the wrong heading.
    screen->setFriendFind({record("found")});
    EXPECT_EQ(screen->getRows().size(), 2u);
    openSearchTab();
    screen->setFriendLoad(records(5));
    EXPECT_TRUE(screen->getRows().empty());
}

TEST_F(FriendSceneTest, ADeclinedRequestSlidesOutTheGapClosesAndRowTapsWaitOutTheBusyWindow) {
    loadFirstPage({record("asker", 0), record("friend1"), record("friend2")});
    // Held here, so that the row can be read after the screen has let it go.
    const engine::RefPtr<FriendItem> asker = screen->rowOf("asker");
    ASSERT_TRUE(asker);
    EXPECT_TRUE(asker->getAcceptButton()->isVisible());
    EXPECT_TRUE(asker->getDeclineButton()->isVisible());
    EXPECT_FALSE(asker->getMoneyBox(1)->isVisible());
    // The two upper places are kept from before the tap: once the gap has closed, friend1 has to
    // stand in the first and friend2 in the second.
    const float firstY = rowY(0);
    const float secondY = rowY(1);

    tapLow(asker->getDeclineButton());
    // The answer is 0 for declining and 1 for accepting.
    EXPECT_EQ(answers, std::vector<std::string>{"asker:0"});
    // The money box stays away because this row is leaving; an accepted row gets it back.
    EXPECT_FALSE(asker->getMoneyBox(1)->isVisible());
    EXPECT_EQ(asker->getOnlineMarker()->getimageNameNow(), FriendItem::kOfflinePicture);
    EXPECT_EQ(screen->getRows().size(), 2u);  // out of the row list at once
    EXPECT_TRUE(screen->isBusy());
    const float startX = asker->getPositionX();
    rig.advance(0.15);
    // About 400 units to the left after 0.15 s. The wide margin allows for the animation moving in
    // steps of a frame.
    EXPECT_NEAR(asker->getPositionX(), startX - 400, 40);
    // A tap on a row in the busy window opens nothing.
    tapLow(screen->rowOf("friend1"));
    EXPECT_TRUE(infos.empty());
    // 0.325 s after the tap the slide is over: the node has left the list, the rows have closed up
    // and taps count again.
    rig.advance(0.175);
    EXPECT_EQ(asker->getParent(), nullptr);
    EXPECT_FALSE(screen->isBusy());
    EXPECT_FLOAT_EQ(rowY(0), firstY);
    EXPECT_FLOAT_EQ(screen->rowOf("friend2")->getPositionY(), secondY);
    tapLow(screen->rowOf("friend1"));
    EXPECT_EQ(infos, std::vector<std::string>{"1,friend1,0"});
}

TEST_F(FriendSceneTest, AnAcceptedRequestKeepsItsRowAndSlidesTheMoneyBoxBack) {
    loadFirstPage({record("asker", 2, 1)});
    // A plain pointer is enough here, since an accepted row stays in the list.
    FriendItem* asker = screen->rowOf("asker");
    tapLow(asker->getAcceptButton());
    EXPECT_EQ(answers, std::vector<std::string>{"asker:1"});
    EXPECT_EQ(screen->getRows().size(), 1u);
    EXPECT_FALSE(asker->getAcceptButton()->isVisible());
    EXPECT_TRUE(asker->getMoneyBox(1)->isVisible());
    EXPECT_EQ(asker->getOnlineMarker()->getimageNameNow(), FriendItem::kOnlinePicture);
    // The box becomes visible at once but starts to the right of its place, from where it slides
    // in.
    EXPECT_GT(asker->getMoneyBox(1)->getPositionX(), 380);
    rig.advance(FriendItem::kSlideSeconds);
    EXPECT_FLOAT_EQ(asker->getMoneyBox(1)->getPositionX(), 380);
    EXPECT_FLOAT_EQ(asker->getMoneyBox(2)->getPositionX(), 460);
    EXPECT_EQ(asker->getStatusFriend(), 2);  // the stored state stays
}

TEST_F(FriendSceneTest, ARowTapAsksForTheProfileAndTheBoxsRemovalTakesTheRowOut) {
    loadFirstPage({record("ann_le"), record("bob_le")});
    rig.audio().clear();
    tapLow(screen->rowOf("ann_le"));
    EXPECT_EQ(infos, std::vector<std::string>{"1,ann_le,0"});
    ASSERT_FALSE(rig.audio().calls().empty());
    BoxPlayerInfo* box = top->getBoxPlayerInfo();
    // The tap on the row binds this callback. The box reports only what changed, so the screen has
    // to remember which player was opened.
    ASSERT_TRUE(box->funcFriendChanged);
    // An added friend leaves the list as it is; a removed one costs the row of the player last
    // opened.
    box->funcFriendChanged(BoxPlayerInfo::kFriendAdded);
    EXPECT_EQ(screen->getRows().size(), 2u);
    box->funcFriendChanged(BoxPlayerInfo::kFriendRemoved);
    EXPECT_EQ(screen->rowOf("ann_le"), nullptr);
    EXPECT_EQ(screen->getRows().size(), 1u);
    // A removal of a player without a row changes nothing.
    screen->removeFriendInList("nobody");
    EXPECT_EQ(screen->getRows().size(), 1u);

    // Once the screen goes, the box no longer reaches it.
    rig.stage().replaceScene(engine::Scene::create());
    // Gives the replaced screen time to go. The box belongs to the top layer and lives on, so a
    // callback left in it would reach a screen that no longer exists.
    rig.frames(2);
    EXPECT_FALSE(box->funcFriendChanged);
}

TEST_F(FriendSceneTest, ARefusedPageEndsTheWaitAndLoadMoreAsksForThatPageAgain) {
    loadFirstPage(records(50));
    ASSERT_TRUE(rig.tap(screen->getLoadMore()));
    screen->clear();
    // The way out of a wait that brought no rows: the spinner goes and the list returns with the
    // rows and the load-more row it had.
    screen->showListAsItWas();
    EXPECT_FALSE(screen->getSpinner()->isVisible());
    EXPECT_TRUE(screen->getList()->isVisible());
    EXPECT_EQ(screen->getRows().size(), 50u);
    EXPECT_TRUE(screen->getLoadMore()->isVisible());
    ASSERT_TRUE(rig.tap(screen->getLoadMore()));
    // Page 1 again and not 2: a refused page does not move the page count on, or its players would
    // be skipped.
    EXPECT_EQ(pages.back(), 1);
    screen->showListAsItWas();
    // The tabs work again.
    openSearchTab();
    EXPECT_EQ(screen->getTab(), FriendScene::kTabSearch);
}

TEST(FriendItem, TheRowsLayoutFollowsTheTabTheFriendStateAndTheOnlineFlag) {
    engine::TestRig rig;
    WXmlReader::getInstance()->preload("strings.xml");
    // The buttons show on tab 1 for a state other than friend. A null marker stands for that
    // layout, where the second box's place is not checked. Only the value 1 counts as online. The
    // second money box stands at 460 on the list tab and at 420 elsewhere.
    const struct {
        const char* what;
        int tab;
        uint8_t state;
        uint8_t online;
        bool buttons;
        const char* marker;
        float boxTwoX;
    } cases[] = {
        {"a friend online", 1, 1, 1, false, FriendItem::kOnlinePicture, 460},
        {"a request, state 0", 1, 0, 1, true, nullptr, 0},
        {"a request, state 2", 1, 2, 0, true, nullptr, 0},
        {"online flag 5 is offline", 1, 1, 5, false, FriendItem::kOfflinePicture, 460},
        {"search rows never answer", 2, 0, 1, false, FriendItem::kOnlinePicture, 420},
        {"no tab set: the search layout", 0, 2, 1, false, FriendItem::kOnlinePicture, 420},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FriendItem* row = FriendItem::create();
        // The tab has to be given before the online flag and the friend state, because the layout
        // is worked out from it when those are set.
        row->setTabNow(c.tab);
        row->setUserName("ann");
        row->setGoldMoney(1234567);
        row->setLevel(12);
        row->setStatusOnline(c.online);
        row->setStatusFriend(c.state);
        EXPECT_EQ(row->getAcceptButton()->isVisible(), c.buttons);
        EXPECT_EQ(row->getDeclineButton()->isVisible(), c.buttons);
        EXPECT_EQ(row->getMoneyBox(1)->isVisible(), !c.buttons);
        EXPECT_EQ(row->getOnlineMarker()->isVisible(), !c.buttons);
        EXPECT_FALSE(row->getMoneyBox(2)->isVisible());
        // Cut to two decimals and not rounded, as 1234.567 shows.
        EXPECT_EQ(row->getMoneyLabel(1)->getString(), "1234.56K");
        EXPECT_EQ(row->getLevelLabel()->getString(), "12");
        if (c.marker) {
            EXPECT_EQ(row->getOnlineMarker()->getimageNameNow(), c.marker);
            EXPECT_FLOAT_EQ(row->getMoneyBox(1)->getPositionX(), 380);
            EXPECT_FLOAT_EQ(row->getMoneyBox(2)->getPositionX(), c.boxTwoX);
        } else {
            // With the buttons showing, the money box is parked 200 units past the row's right
            // end, ready to slide back when the request is accepted.
            EXPECT_FLOAT_EQ(row->getMoneyBox(1)->getPositionX(), row->getContentSize().width + 200);
        }
    }
    // The tab given after the flags does not lay the row out again.
    FriendItem* late = FriendItem::create();
    late->setStatusOnline(1);
    late->setStatusFriend(0);
    // Were the tab read again here, state 0 on tab 1 would bring out the buttons; the row keeps
    // the search layout it got while no tab was set.
    late->setTabNow(1);
    EXPECT_FALSE(late->getAcceptButton()->isVisible());
}
