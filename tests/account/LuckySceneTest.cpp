// The gifts screen on the test rig with the hub's callbacks recorded: the menu with and without
// the gift-code entry, the free-turn badge at build and after a pick, the task rows (order, cell
// height, icons, percentages, the reward button and completing a task), Back from each view and
// the spinner's wait, the invitation's social-login handler, the card box's pick reaching the
// start-open-card callback.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "account/LuckyScene.h"
#include "engine/Scene.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/TextFormat.h"
#include "kit/WHelper.h"
#include "kit/WXmlReader.h"
#include "overlay/BoxInviteFacebook.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"

namespace {

// Builds one row's data, with coins going to rewardFree and gold to rewardGold. Without a name the
// task is called after its id, such as "Task 2", so a test names only the rows it searches for by
// text.
StructTaskInfo task(uint32_t id, uint32_t progress, uint32_t target, uint32_t coins, uint32_t gold,
                    uint8_t state, const std::string& name = "") {
    StructTaskInfo t;
    t.taskId = id;
    t.progress = progress;
    t.target = target;
    t.rewardFree = coins;
    t.rewardGold = gold;
    t.state = state;
    t.name = name.empty() ? "Task " + std::to_string(id) : name;
    return t;
}

std::string text(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

// The picture of a row's icon, and the text of its status label (the last label on it).
std::string iconOf(engine::Node* row) {
    // Relies on the icon being the first child added to a row, so the row must have children and
    // keep that order.
    return row->getChildren().front()->getShownPicture();
}

// The callbacks only count or record, so nothing is answered by itself: a test plays the server by
// calling updateListTask, completeTask or endTaskWait on the screen.
class LuckySceneTest : public ::testing::Test {
protected:
    // Tests change the counter and the gift-code status in the shared UserInfo and don't restore
    // them; setting both here gives the next test its known start.
    void SetUp() override {
        WXmlReader::getInstance()->preload("strings.xml");
        UserInfo::getInstance()->setGiftCounter(3);
        UserInfo::getInstance()->setGiftCodeStatus(1);
    }
    // May be called several times in one test, after UserInfo has changed. Each call replaces the
    // screen, so nodes taken from the earlier one must not be used again, while the counts in the
    // fixture carry on.
    void build() {
        screen = LuckyScene::scene();
        screen->setFuncBack([this] { ++backs; });
        screen->setFuncLoadTask([this] { ++taskLoads; });
        screen->setFuncStartOpenCard([this] { ++draws; });
        screen->setFuncGetReward([this](std::string id) { rewards.push_back(std::move(id)); });
        rig.stage().replaceScene(screen);
        rig.frame();
        screen->addChild(TopLayer::getInstance(), 2000);
        rig.frame();
    }
    // Goes the user's way: the tap starts the wait, the list answers it, and 1.5 seconds let the
    // rows finish sliding and fading in. The menu must be showing, or the tap fails; that failure
    // leaves only this helper and not the calling test.
    void showTasks(const std::vector<StructTaskInfo>& tasks) {
        ASSERT_TRUE(rig.tap(screen->getMenuItem(LuckyScene::kTaskItem)));
        screen->updateListTask(tasks);
        rig.advance(1.5);
    }
    // Searches from the last child backwards, because the status is the last label on a row and
    // names or rewards are labels too. Gives an empty string for a row without labels, and at()
    // throws for a row that doesn't exist.
    std::string statusOf(size_t row) const {
        const auto& children = screen->getRows().at(row)->getChildren();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if (auto* label = dynamic_cast<engine::Label*>(*it))
                return label->getString();
        }
        return "";
    }

    engine::TestRig rig;
    LuckyScene* screen = nullptr;
    int backs = 0;
    int taskLoads = 0;
    int draws = 0;
    std::vector<std::string> rewards;
};

}  // namespace

TEST_F(LuckySceneTest, TheGiftCodeEntryGoesWithItsStatusAndTheOthersKeepTheirPlaces) {
    build();
    std::vector<engine::Vec2> places;
    // Positions are copied as values, since the screen they come from is replaced by the second
    // build().
    for (int i = 0; i < LuckyScene::kItems; ++i)
        places.push_back(screen->getMenuItem(i)->getPosition());
    EXPECT_GT(places[0].y, places[1].y);
    EXPECT_GT(places[2].y, places[3].y);
    UserInfo::getInstance()->setGiftCodeStatus(0);
    build();
    EXPECT_EQ(screen->getMenu()->getChildrenCount(), 3u);
    EXPECT_EQ(screen->getMenuItem(LuckyScene::kGiftCodeItem), nullptr);
    // The gift-code entry has the highest index, so this loop covers exactly the entries that
    // remain without it.
    for (int i = 0; i < LuckyScene::kGiftCodeItem; ++i)
        EXPECT_EQ(screen->getMenuItem(i)->getPosition(), places[i]) << i;
}

TEST_F(LuckySceneTest, TheBadgeShowsTheCounterPlainAtFirstAndDottedAfterAPick) {
    // The build writes the plain number and refreshBadge() groups the thousands, so 1234 reads
    // "1234" first and "1.234" afterwards; only a counter of 0 hides the badge.
    const struct {
        uint32_t counter;
        bool shown;
        const char* built;
        const char* refreshed;
    } kCases[] = {{0, false, "0", "0"}, {1, true, "1", "1"}, {1234, true, "1234", "1.234"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.counter);
        UserInfo::getInstance()->setGiftCounter(c.counter);
        build();
        EXPECT_EQ(screen->getBadge()->isVisible(), c.shown);
        EXPECT_EQ(screen->getBadgeLabel()->getString(), c.built);
        screen->refreshBadge();
        EXPECT_EQ(screen->getBadge()->isVisible(), c.shown);
        EXPECT_EQ(screen->getBadgeLabel()->getString(), c.refreshed);
    }
    // A pick lowers the counter and the badge goes with the last turn.
    UserInfo::getInstance()->setGiftCounter(1);
    build();
    screen->setFreeTurn(1);
    ASSERT_TRUE(rig.tap(screen->getMenuItem(LuckyScene::kCardItem)));
    BoxLucky* box = screen->getBoxLucky();
    // The cards can't be picked until the box reports them ready; the limit of 80 makes a box that
    // never gets there fail the test instead of hanging it.
    ASSERT_TRUE(rig.runUntil([box] { return box->cardsReady(); }, 80));
    ASSERT_TRUE(rig.tap(box->getFront(1)));
    EXPECT_EQ(draws, 1);
    // The pick took the counter from 1 to 0, and the badge follows without a call to
    // refreshBadge() from the test.
    EXPECT_FALSE(screen->getBadge()->isVisible());
    EXPECT_EQ(screen->calls(), (std::vector<std::string>{"setFreeTurn(1)"}));
}

TEST_F(LuckySceneTest, TheTaskRowsStandFirstOnTopWithTheirIconsAndProgress) {
    build();
    showTasks({task(1, 1, 1, 5000, 0, LuckyScene::kTaskDone, "Daily visit"),
               task(2, 1, 3, 0, 5, LuckyScene::kTaskDoing), task(3, 0, 0, 0, 0, LuckyScene::kTaskDoing)});
    EXPECT_EQ(taskLoads, 1);
    EXPECT_FALSE(screen->getSpinner()->isVisible());
    EXPECT_FALSE(screen->getMenu()->isVisible());
    EXPECT_TRUE(screen->getTable()->isVisible());
    const auto& rows = screen->getRows();
    ASSERT_EQ(rows.size(), 3u);
    // Three rows 60 high and 5 apart make one cell of 195, the first row on top.
    EXPECT_FLOAT_EQ(screen->tableCellSizeForIndex(screen->getTable(), 0).height, 195);
    EXPECT_GT(rows[0]->getPositionY(), rows[1]->getPositionY());
    EXPECT_GT(rows[1]->getPositionY(), rows[2]->getPositionY());
    // Positions are row centres measured from the bottom of the cell, so the last row, 60 high,
    // stands at 30.
    EXPECT_FLOAT_EQ(rows[2]->getPositionY(), 30);
    // Slid in and faded in.
    EXPECT_FLOAT_EQ(rows[2]->getPositionX(), rows[2]->getContentSize().width / 2);
    EXPECT_EQ(rows[2]->getOpacity(), 255);
    EXPECT_EQ(rows[0]->getName(), "1");
    EXPECT_NE(rows[0]->getChildByTag(LuckyScene::kRewardButtonTag), nullptr);
    // Progress 1 of 3 is 33.3 %, cut down to 33.
    EXPECT_EQ(statusOf(1), TextFormat::fill(text("txt_doing_task"), 33));
    // A target of 0 shows 0 %.
    EXPECT_EQ(statusOf(2), TextFormat::fill(text("txt_doing_task"), 0));
    EXPECT_NE(rig.findByText("Daily visit"), nullptr);
    // The reward text is filled twice: 5000 is grouped as "5.000" within the coin text, which then
    // goes into the reward sentence.
    EXPECT_NE(
        rig.findByText(TextFormat::fill(text("txt_complete_task_reward1"),
                                        TextFormat::fill(text("txt_complete_task_reward_coin"), "5.000"))),
        nullptr);
}

TEST_F(LuckySceneTest, TheIconGoesByTheRewardAndARowWithoutOneByItsPlace) {
    // Coins alone give the first picture, and gold gives the second with or without coins. A row
    // with no reward goes by its place: the first row gets img_task_2 and the second img_task_3.
    const struct {
        std::vector<StructTaskInfo> tasks;
        std::vector<std::string> icons;
    } kCases[] = {
        {{task(1, 0, 1, 500, 0, 0)}, {"img_task_1.png"}},
        {{task(1, 0, 1, 0, 5, 0), task(2, 0, 1, 500, 5, 0)}, {"img_task_2.png", "img_task_2.png"}},
        {{task(1, 0, 1, 0, 0, 0), task(2, 0, 1, 0, 0, 2)}, {"img_task_2.png", "img_task_3.png"}},
    };
    build();
    for (const auto& c : kCases) {
        // Each list replaces the rows of the one before, so the icons collected belong to this
        // case alone.
        screen->updateListTask(c.tasks);
        std::vector<std::string> icons;
        for (engine::Node* row : screen->getRows())
            icons.push_back(iconOf(row));
        EXPECT_EQ(icons, c.icons);
    }
    EXPECT_EQ(statusOf(1), text("txt_complete_task"));
    // A target of 0 gives 0 whatever the progress, which avoids a division by zero. The result
    // isn't capped at 100, and the product needs 64 bits: 4294967295 * 100 = 429496729500 would
    // not fit in 32.
    for (const auto& [progress, target, percent] : {std::tuple{1u, 3u, uint64_t{33}},
                                                    {0u, 0u, uint64_t{0}},
                                                    {5u, 0u, uint64_t{0}},
                                                    {3u, 3u, uint64_t{100}},
                                                    {4294967295u, 1u, uint64_t{429496729500}}})
        EXPECT_EQ(LuckyScene::percentOf(progress, target), percent) << progress << "/" << target;
}

TEST_F(LuckySceneTest, TheRewardButtonAsksAndCompletingAnsweredTaskShowsItDone) {
    build();
    showTasks({task(1, 1, 1, 5000, 0, LuckyScene::kTaskDone), task(2, 0, 1, 0, 5, LuckyScene::kTaskDoing)});
    auto* get =
        dynamic_cast<WButtonSprite*>(screen->getRows()[0]->getChildByTag(LuckyScene::kRewardButtonTag));
    ASSERT_NE(get, nullptr);
    ASSERT_TRUE(rig.tap(get));
    EXPECT_EQ(rewards, std::vector<std::string>{"1"});
    screen->completeTask("1");
    // The button is hidden but stays a child of the row, so the pointer can still be asked after
    // completeTask().
    EXPECT_FALSE(get->isVisible());
    EXPECT_EQ(statusOf(0), text("txt_complete_task"));
    // A row without the button, and an id without a row, change nothing.
    const size_t children = screen->getRows()[1]->getChildrenCount();
    screen->completeTask("2");
    screen->completeTask("9");
    EXPECT_EQ(screen->getRows()[1]->getChildrenCount(), children);
    // The screen's record lists the calls that changed nothing as well, in order.
    EXPECT_EQ(screen->calls(), (std::vector<std::string>{"updateListTask(2)", "completeTask(1)",
                                                         "completeTask(2)", "completeTask(9)"}));
}

TEST_F(LuckySceneTest, BackLeavesEachViewInTurnAndDoesNothingWhileTheListIsAwaited) {
    build();
    // The card box closes first.
    ASSERT_TRUE(rig.tap(screen->getMenuItem(LuckyScene::kCardItem)));
    rig.advance(1);
    screen->onKeyBack();
    rig.advance(1);
    EXPECT_FALSE(screen->getBoxLucky()->isVisible());
    EXPECT_EQ(backs, 0);
    // Waiting for the list: Back does nothing.
    ASSERT_TRUE(rig.tap(screen->getMenuItem(LuckyScene::kTaskItem)));
    EXPECT_TRUE(screen->getSpinner()->isVisible());
    EXPECT_FALSE(screen->getMenu()->isVisible());
    // The tap must land on the button, so it is the screen that ignores Back during the wait, not
    // a button that can't be reached.
    ASSERT_TRUE(rig.tap(screen->getBackButton()));
    screen->onKeyBack();
    EXPECT_TRUE(screen->getSpinner()->isVisible());
    EXPECT_EQ(backs, 0);
    // A refused list ends the wait: the menu is back and Back works again.
    screen->endTaskWait();
    EXPECT_FALSE(screen->getSpinner()->isVisible());
    EXPECT_TRUE(screen->getMenu()->isVisible());
    EXPECT_TRUE(screen->getMenuItem(LuckyScene::kTaskItem)->isVisible());
    // The list: Back returns to the menu, then leaves.
    showTasks({task(1, 0, 1, 500, 0, 0)});
    screen->onKeyBack();
    EXPECT_TRUE(screen->getMenu()->isVisible());
    EXPECT_FALSE(screen->getTable()->isVisible());
    // Leaving the list also drops its rows, so the next visit starts empty and asks for the tasks
    // again.
    EXPECT_TRUE(screen->getRows().empty());
    EXPECT_EQ(backs, 0);
    ASSERT_TRUE(rig.tap(screen->getBackButton()));
    EXPECT_EQ(backs, 1);
    // The share box's close is the screen's Back.
    screen->showBoxShare(0, "https://s.example/x", 10);
    ASSERT_TRUE(rig.tap(screen->getBoxShare()->getCloseButton()));
    EXPECT_EQ(backs, 2);
}

TEST_F(LuckySceneTest, TheInvitationsLoginHandlerReachesOnlyTheOverlay) {
    build();
    ASSERT_TRUE(rig.tap(screen->getMenuItem(LuckyScene::kInviteItem)));
    // A copy is taken, so the test can call the handler after the screen that set it has been
    // replaced.
    WHelper::SocialHandler handler = WHelper::getInstance()->funcLoginSocial;
    ASSERT_TRUE(handler);
    // It outlives the screen, which never takes it back.
    rig.stage().replaceScene(engine::Scene::create());
    rig.frame();
    rig.frame();
    // The three calls stand for a login without a token, one with a token but no id, and a
    // complete one; none of them may crash or open the invitation box once the screen has gone.
    handler("", "", "", "");
    handler("token", "", "", "");
    handler("token", "id-1", "Lan", "lan@mail.vn");
    EXPECT_FALSE(TopLayer::getInstance()->getBoxInviteFacebook()->isVisible());
}
