// The leaderboard end to end against the game hall served in the test: the home screen's button
// asks for the categories, the first one for the chip ranking without a click, each category tap
// for its ranking shown in its own form, a row tap for that player's box, and Back and the back
// key return home, leaving the lobby chat room.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Stage.h"
#include "kit/WSupport.h"
#include "lobby/MainScene.h"
#include "lobby/TopItem.h"
#include "lobby/TopScene.h"
#include "overlay/BoxDialog.h"
#include "overlay/BoxPlayerInfo.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "shell/support/HubRoad.h"
#include "state/UserInfo.h"
#include "testserver/support/ServedHall.h"
#include "tools/testserver/Accounts.h"

using hub_road::tagsOf;
using testserver::Received;

namespace {

constexpr const char* kKey = "leaderboard-road-key";
constexpr int kWait = 800;

std::string byte(int v) {
    return std::string(1, static_cast<char>(v));
}

class LeaderboardRoad : public hub_road::HubRoad {
public:
    LeaderboardRoad() : HubRoad(kKey) {}

    void SetUp() override {
        HubRoad::SetUp();
        served = std::make_unique<testing_hall::ServedHall>(kKey);
        served->server.keepRecords(true);
        useHallAt(served->server.port());
        hub->progressLogin(testserver::Accounts::kDemoName, served->demoPassword);
        ASSERT_TRUE(quietUntil([this] { return screen() == kSceneMain; }, kWait)) << message();
    }
    size_t sent() const { return served->server.received().size(); }
    Received awaitSent(uint32_t type, size_t after) { return awaitType(served->server, type, after); }
    size_t clicks() const {
        size_t n = 0;
        for (const std::string& line : rig.audio().lines())
            n += line.find("snd_button_clicked.mp3") != std::string::npos;
        return n;
    }
    static TopItem* itemOf(engine::TableView* table, ssize_t index) {
        engine::TableViewCell* cell = table->cellAtIndex(index);
        if (!cell || cell->getChildren().empty())
            return nullptr;
        return dynamic_cast<TopItem*>(cell->getChildren().front());
    }
    // From the home screen, through its leaderboard button, until the first ranking shows.
    TopScene* openLeaderboard() {
        rig.frame();
        engine::Node* button = rig.findByPicture("btn_main_leader.png");
        EXPECT_NE(button, nullptr);
        if (!button)
            return nullptr;
        const size_t before = sent();
        EXPECT_TRUE(rig.tap(button));
        auto* top = shown<TopScene>();
        EXPECT_NE(top, nullptr);
        if (!top)
            return nullptr;
        const Received header = awaitSent(22, before);
        EXPECT_EQ(tagsOf(header), (std::vector<int32_t>{0, 54}));
        EXPECT_EQ(header.value(54), byte(0));
        EXPECT_TRUE(
            quietUntil([&] { return top->getRowsTable()->getCellCount() > 3 && waitingGone(); }, kWait))
            << message();
        return top;
    }
    bool waitingGone() const { return !box()->isVisible() || !box()->isEnableProcess(); }
    // Taps the category at that place; the request it sent.
    Received choose(TopScene* top, ssize_t index, uint32_t type) {
        const size_t before = sent();
        TopItem* button = itemOf(top->getCategoryTable(), index);
        EXPECT_NE(button, nullptr);
        if (!button)
            return {};
        EXPECT_TRUE(rig.tap(button));
        return awaitSent(type, before);
    }
    // Waits until the first row shows `value`.
    bool firstRowShows(TopScene* top, const std::string& value) {
        return quietUntil(
            [&] {
                TopItem* row = itemOf(top->getRowsTable(), 0);
                return row && row->getValueLabel() && row->getValueLabel()->getString() == value &&
                       waitingGone();
            },
            kWait);
    }

    std::unique_ptr<testing_hall::ServedHall> served;
};

}  // namespace

TEST_F(LeaderboardRoad, TheCategoriesAskForEachRankingAndARowForThatPlayersBox) {
    const size_t start = sent();
    TopScene* top = openLeaderboard();
    ASSERT_NE(top, nullptr);
    // The fixed four first, then the hall's games; the first button carries the highlight.
    const std::vector<StructTop_Header> categories = top->getListTopHeader();
    ASSERT_GT(categories.size(), 5u);
    EXPECT_EQ(categories[0].code, 100);
    EXPECT_EQ(categories[1].code, 101);
    EXPECT_EQ(categories[2].code, 102);
    EXPECT_EQ(categories[3].code, 103);
    EXPECT_EQ(top->getCategoryTable()->getCellCount(), static_cast<ssize_t>(categories.size()));
    EXPECT_EQ(top->getHighlight()->getParent(), itemOf(top->getCategoryTable(), 0));
    // Category 100, chosen by the hub, asked for the chips without a click (the home screen's
    // button clicked once).
    const Received chips = awaitSent(16, start);
    EXPECT_EQ(chips.value(54), byte(0));
    EXPECT_EQ(clicks(), 1u);
    const std::vector<StructTopInfo> gem = top->get_listTopBalanceGem();
    ASSERT_GT(gem.size(), 3u);
    EXPECT_GE(gem[0].secondValue, gem[1].secondValue);
    EXPECT_TRUE(firstRowShows(top, WSupport::convertMoneyAndAddDot(gem[0].secondValue)));
    engine::TableView* rows = top->getRowsTable();
    for (int rank : {1, 2, 3})
        EXPECT_EQ(itemOf(rows, rank - 1)->getMedal()->getimageNameNow(),
                  "icon_top" + std::to_string(rank) + ".png");
    EXPECT_EQ(itemOf(rows, 3)->getMedal()->getimageNameNow(), "icon_topnormal.png");
    EXPECT_EQ(itemOf(rows, 3)->getMedalNumber()->getString(), "4");

    // A row of a fixed ranking: that player's box, without a game.
    size_t before = sent();
    ASSERT_TRUE(rig.tap(itemOf(rows, 1)));
    Received profile = awaitSent(28, before);
    EXPECT_EQ(tagsOf(profile), (std::vector<int32_t>{0, 4, 54, 27}));
    EXPECT_EQ(profile.value(4), gem[1].userName);
    EXPECT_EQ(profile.value(54), byte(1));
    EXPECT_EQ(profile.value(27), byte(0));
    BoxPlayerInfo* box = TopLayer::getInstance()->getBoxPlayerInfo();
    ASSERT_TRUE(quietUntil([&] { return box->isVisible() && box->getUserName() == gem[1].userName; }, kWait))
        << message();
    TopLayer::getInstance()->hideBoxPlayerInfo();
    rig.frames(5);

    // Each category asks with its type and its answer fills the rows in its form.
    Received asked = choose(top, 2, 16);
    EXPECT_EQ(asked.value(54), byte(1));
    const std::vector<StructTopInfo> coins = [&] {
        quietUntil([&] { return !top->get_listTopBalanceNormal().empty(); }, kWait);
        return top->get_listTopBalanceNormal();
    }();
    ASSERT_FALSE(coins.empty());
    EXPECT_TRUE(firstRowShows(top, WSupport::convertMoneyAndAddDot(coins[0].secondValue)));
    EXPECT_EQ(itemOf(rows, 0)->getCurrencyIcon()->getimageNameNow(), "img_task_1.png");

    asked = choose(top, 1, 18);
    EXPECT_EQ(asked.value(54), byte(0));
    ASSERT_TRUE(quietUntil([&] { return !top->getListTopLevel().empty(); }, kWait));
    EXPECT_TRUE(firstRowShows(top, std::to_string(top->getListTopLevel()[0].firstValue)));
    EXPECT_EQ(itemOf(rows, 0)->getCaption()->getString(), "Level:");

    asked = choose(top, 3, 18);
    EXPECT_EQ(asked.value(54), byte(1));
    ASSERT_TRUE(quietUntil([&] { return !top->getListTopTime().empty(); }, kWait));
    EXPECT_TRUE(firstRowShows(top, TopItem::durationText(top->getListTopTime()[0].firstValue)));

    const int game = categories[4].code;
    asked = choose(top, 4, 20);
    EXPECT_EQ(tagsOf(asked), (std::vector<int32_t>{0, 27, 54}));
    EXPECT_EQ(asked.value(27), byte(game));
    EXPECT_EQ(asked.value(54), byte(0));
    ASSERT_TRUE(quietUntil([&] { return !top->getListTopGame().empty(); }, kWait));
    const std::vector<StructTopInfo> ranking = top->getListTopGame();
    EXPECT_TRUE(firstRowShows(top, std::to_string(ranking[0].firstValue)));

    // A row of a game ranking: that player's box for the game.
    before = sent();
    ASSERT_TRUE(rig.tap(itemOf(rows, 0)));
    profile = awaitSent(28, before);
    EXPECT_EQ(profile.value(4), ranking[0].userName);
    EXPECT_EQ(profile.value(27), byte(game));
    EXPECT_TRUE(
        quietUntil([&] { return box->isVisible() && box->getUserName() == ranking[0].userName; }, kWait))
        << message();
}

// The hub leaves the lobby chat room when it binds the leaderboard's Back towards the home screen;
// Back and the back key return there, and the home screen joins the room again.
TEST_F(LeaderboardRoad, BackAndTheBackKeyReturnHomeAndTheLobbyChatRoomIsLeftMeanwhile) {
    for (const bool key : {false, true}) {
        SCOPED_TRACE(key ? "the back key" : "the Back button");
        const size_t opened = sent();
        TopScene* top = openLeaderboard();
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(awaitSent(226, opened).type, 226u);
        const size_t before = sent();
        if (key) {
            rig.keyDown(6);
            rig.keyUp(6);
        } else {
            ASSERT_TRUE(rig.tap(top->getBackButton()));
        }
        ASSERT_TRUE(quietUntil([&] { return screen() == kSceneMain; }, kWait));
        EXPECT_EQ(awaitSent(224, before).type, 224u);
        ASSERT_TRUE(quietUntil([&] { return waitingGone(); }, kWait));
        rig.frames(40);
    }
}
