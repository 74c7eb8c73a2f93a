// The tournaments end to end: the hub with the real connection manager, against the game hall
// served in the test on a clock of the test's, signed in as the demo player and entered by the
// hub's switcher: the list and detail, registration, the countdown that seats the players in
// round 4, a seat at a round-4 table and the way back, the bracket of the final stage and the
// first round's ranking.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "kit/WXmlReader.h"
#include "lobby/MatchScene.h"
#include "overlay/BoxDialog.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "shell/support/HubRoad.h"
#include "state/Config.h"
#include "state/UserInfo.h"
#include "tables/common/BaseGameScene.h"
#include "testserver/support/ServedHall.h"
#include "tools/testserver/Accounts.h"
#include "tools/testserver/HallTournaments.h"
#include "tools/testserver/Residents.h"

using hub_road::tagsOf;
using testserver::Received;

namespace {

constexpr const char* kKey = "tournament-road-key";
// The open tournament of the defaults, and the seconds from the hall's start to its start.
constexpr uint32_t kOpenCup = 1;
constexpr int64_t kOpenCupStart = 7200;
constexpr uint32_t kRoundFourCup = 3;
constexpr uint32_t kFinalCup = 4;
// A tournament of the test's whose fee no new account can pay.
constexpr uint32_t kDearCup = 9;

// The hall's clock, in seconds since its start; the test moves it.
std::atomic<int64_t> g_hallSeconds{0};

class TournamentRoad : public hub_road::HubRoad {
public:
    TournamentRoad() : HubRoad(kKey) {}

    void SetUp() override {
        HubRoad::SetUp();
        g_hallSeconds = 0;
        served = std::make_unique<testing_hall::ServedHall>(kKey, [](testserver::HallSettings& settings) {
            settings.clock = [] {
                return std::chrono::steady_clock::time_point(
                    std::chrono::seconds(1000000 + g_hallSeconds.load()));
            };
            // The defaults and one tournament whose fee is beyond a new account's coins.
            std::vector<testserver::Tournament> all =
                testserver::HallTournaments::defaults(testserver::Residents::roster());
            testserver::Tournament dear = all.front();
            dear.id = kDearCup;
            dear.name = "Dear cup";
            dear.fee = 4000000000u;
            dear.players.clear();
            all.push_back(dear);
            ::mkdir(settings.dataFolder.c_str(), 0700);
            engine::Files::writeAll(settings.dataFolder + "/" + testserver::HallTournaments::kFileName,
                                    testserver::HallTournaments::encode(all), 0600);
        });
        served->server.keepRecords(true);
        configuration::Config::destroyInstance();
        configuration::Config::setLookup(nullptr);
        configuration::Config::setDeploymentValue("host", "127.0.0.1");
        configuration::Config::setDeploymentValue("port", std::to_string(served->server.port()));
        configuration::Config::getInstance();
        hub->progressLogin(testserver::Accounts::kDemoName, served->demoPassword);
        ASSERT_TRUE(quietUntil([this] { return screen() == kSceneMain; }, 800)) << message();
        own = UserInfo::getInstance()->getFullName();
    }
    testserver::Received awaitType(uint32_t type, size_t after = 0) {
        return HubRoad::awaitType(served->server, type, after);
    }
    size_t seen() const { return served->server.received().size(); }
    // Opens the tournament screen and waits for its list and first detail.
    MatchScene* open() {
        hub->replaceScene(kSceneMatch, 0, "");
        auto* match = shown<MatchScene>();
        EXPECT_NE(match, nullptr);
        if (!match)
            return nullptr;
        EXPECT_TRUE(quietUntil([&] { return !match->getTournaments().empty() && !box()->isVisible(); }, 800));
        return match;
    }
    // Taps the row of the tournament and waits for its detail.
    void choose(MatchScene* match, uint32_t id) {
        const auto& list = match->getTournaments();
        auto row = std::find_if(list.begin(), list.end(), [id](const StructTournamentItem& item) {
            return item.id == static_cast<int>(id);
        });
        ASSERT_NE(row, list.end());
        const size_t before = seen();
        ASSERT_TRUE(rig.tap(match->getListButtons()[static_cast<size_t>(row - list.begin())]));
        EXPECT_EQ(awaitType(519, before).value(163), testserver::bigEndian(id, 4));
        ASSERT_TRUE(quietUntil([&] { return match->getTournamentId() == id && !box()->isVisible(); }, 800));
    }
    // Taps the detail button once the screen takes it and waits for the tables.
    void showTables(MatchScene* match) {
        ASSERT_TRUE(quietUntil([&] { return match->isIdle(); }, 100));
        const size_t before = seen();
        ASSERT_TRUE(rig.tap(match->getDetailButton()));
        awaitType(525, before);
        ASSERT_TRUE(quietUntil([&] { return !match->isIdle(); }, 800)) << message();
        quietFrames(40);
    }

    std::unique_ptr<testing_hall::ServedHall> served;
    std::string own;
};

}  // namespace

TEST_F(TournamentRoad, TheListDetailAndKeepAliveShowTheHallsTournaments) {
    MatchScene* match = open();
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(tagsOf(awaitType(517)), std::vector<int32_t>{0});
    // The last tournament of the hall's list comes first and its detail is asked for.
    ASSERT_EQ(match->getTournaments().size(), 7u);
    EXPECT_EQ(match->getTournaments()[0].id, static_cast<int>(kDearCup));
    EXPECT_EQ(awaitType(519).value(163), testserver::bigEndian(kDearCup, 4));
    choose(match, kOpenCup);
    EXPECT_EQ(match->getDetailLabel(0)->getString(), "Cúp Mùa Xuân");
    EXPECT_EQ(match->getDetailLabel(1)->getString(), text("txt_game_12_name"));
    EXPECT_EQ(match->getCountLabel()->getString(), "5");
    EXPECT_NE(rig.findByText(testserver::Residents::roster()[0].fullName), nullptr);
    EXPECT_EQ(match->getCaptionLabel()->getString(), text("txt_tournament_register_term"));
    EXPECT_EQ(match->getValueLabel()->getString(), "01:59:59");

    // The keep-alive at 10 and 20 s of the screen's time, the token alone.
    const size_t before = seen();
    const auto keepAlives = [&] {
        const std::vector<Received> all = served->server.received();
        return std::count_if(all.begin() + static_cast<long>(before), all.end(),
                             [](const Received& m) { return m.type == 32; });
    };
    rig.advance(9.0);
    EXPECT_EQ(keepAlives(), 0);
    rig.advance(1.2);
    const Received first = awaitType(32, before);
    EXPECT_EQ(tagsOf(first), std::vector<int32_t>{0});
    rig.advance(10.0);
    EXPECT_TRUE(quietUntil([&] { return keepAlives() == 2; }, 400));
}

TEST_F(TournamentRoad, RegistrationTakesTheFeeShowsTheToastAndIsRefusedTwiceOrWithoutCoins) {
    MatchScene* match = open();
    ASSERT_NE(match, nullptr);
    choose(match, kOpenCup);
    const size_t before = seen();
    ASSERT_TRUE(rig.tap(match->getDetailButton()));
    EXPECT_EQ(awaitType(521, before).value(163), testserver::bigEndian(kOpenCup, 4));
    // The toast, then the detail again, now with the player registered (his name green).
    EXPECT_TRUE(
        quietUntil([&] { return rig.findByText(text("txt_tournament_register_success")) != nullptr; }, 800));
    awaitType(519, before);
    ASSERT_TRUE(quietUntil([&] { return match->getCountLabel()->getString() == "6"; }, 800));
    EXPECT_EQ(match->getCaptionLabel()->getString(), text("txt_tournament_wait_tornament_start"));
    ASSERT_NE(rig.findByText(own), nullptr);
    EXPECT_EQ(rig.findByText(own)->getColor(), engine::Color3(0, 255, 0));

    TopLayer::getInstance()->dialogHidden(-1);
    match->getFuncRegisterTournament()(kOpenCup);
    EXPECT_TRUE(quietUntil([&] { return message() == text("txt_tournament_already_register"); }, 800))
        << message();
    TopLayer::getInstance()->dialogHidden(-1);
    match->getFuncRegisterTournament()(kDearCup);
    EXPECT_TRUE(quietUntil([&] { return message() == text("txt_match_register_not_enough_money"); }, 800))
        << message();
}

TEST_F(TournamentRoad, TheCountdownSeatsTheRoundAndTheTableLeadsBackToTheTournamentScreen) {
    MatchScene* match = open();
    ASSERT_NE(match, nullptr);
    choose(match, kOpenCup);
    ASSERT_TRUE(rig.tap(match->getDetailButton()));
    ASSERT_TRUE(quietUntil([&] { return match->getCountLabel()->getString() == "6"; }, 800));
    // The hall's clock near the start: the next detail counts the last seconds.
    g_hallSeconds = kOpenCupStart - 3;
    choose(match, kOpenCup);
    EXPECT_EQ(match->getValueLabel()->getString(), "00:00:02");
    g_hallSeconds = kOpenCupStart + 1;
    const size_t before = seen();
    rig.advance(2.0);
    EXPECT_EQ(match->getValueLabel()->getString(), "00:00:00");
    rig.advance(1.0);
    EXPECT_EQ(awaitType(519, before).value(163), testserver::bigEndian(kOpenCup, 4));
    // The round plays now: the wait is for its end.
    ASSERT_TRUE(quietUntil(
        [&] { return match->getCaptionLabel()->getString() == text("txt_tournament_wait_tornament_end"); },
        800));

    // Round 4: a grid of tables of four, residents filling the field of sixteen, the player at one
    // of them.
    showTables(match);
    const std::vector<TableMatch*> grid = match->getGridTables();
    ASSERT_EQ(grid.size(), 4u);
    TableMatch* mine = nullptr;
    for (TableMatch* table : grid) {
        for (engine::Label* name : table->getLstName()) {
            if (name->getString() == own)
                mine = table;
        }
    }
    ASSERT_NE(mine, nullptr);
    EXPECT_LT(mine->getTableId(), 1000000u);
    EXPECT_TRUE(match->getRound1Panel()->isVisible());
    const size_t beforeJoin = seen();
    ASSERT_TRUE(rig.tap(mine));
    const Received join = awaitType(527, beforeJoin);
    EXPECT_EQ(join.value(32), testserver::bigEndian(mine->getTableId(), 4));
    ASSERT_TRUE(quietUntil([&] { return dynamic_cast<BaseGameScene*>(rig.scene()) != nullptr; }, 800))
        << message();
    EXPECT_TRUE(UserInfo::getInstance()->getIsInTournament());

    // Leaving the tournament table returns to the tournament screen.
    auto* table = dynamic_cast<BaseGameScene*>(rig.scene());
    const size_t beforeLeave = seen();
    table->btnBackClick();
    awaitType(134, beforeLeave);
    ASSERT_TRUE(quietUntil(
        [&] {
            BaseScene* back = BaseScene::existing();
            return back && rig.scene() == back && back->getCurrentScene() &&
                   back->getCurrentScene()->getTag() == kSceneMatch;
        },
        800));
    EXPECT_NE(dynamic_cast<MatchScene*>(BaseScene::existing()->getCurrentScene()), nullptr);
}

TEST_F(TournamentRoad, TheFinalStageShowsTheBracketAndRoundFourAsksForItsRankingOnce) {
    MatchScene* match = open();
    ASSERT_NE(match, nullptr);
    choose(match, kFinalCup);
    showTables(match);
    const std::vector<testserver::Resident> residents = testserver::Residents::roster();
    // The final from the last entry (a table of residents 38 to 41), the winner's picture.
    EXPECT_EQ(match->getFinalTable()->getLstName()[0]->getString(), residents[38].fullName);
    EXPECT_EQ(match->getSemiTables()[0]->getLstName()[0]->getString(), residents[34].fullName);
    EXPECT_EQ(match->getQuarterTables()[0]->getLstName()[0]->getString(), residents[42].fullName);
    EXPECT_EQ(match->getFinalTable()->getLstStatusImg()[0]->getimageNameNow(), "icon_top1.png");
    EXPECT_EQ(match->getWinnerAvatarId(), 5u);
    EXPECT_EQ(match->getBracketPanel()->getPositionX(), 0);

    // Back to the list, then the round-4 tournament and its ranking.
    rig.advance(1.0);
    match->onKeyBack();
    quietFrames(30);
    choose(match, kRoundFourCup);
    showTables(match);
    ASSERT_EQ(match->getGridTables().size(), 4u);
    rig.advance(1.0);
    const size_t before = seen();
    ASSERT_TRUE(rig.tap(match->getRound1Handle()));
    awaitType(523, before);
    ASSERT_TRUE(quietUntil([&] { return match->isRound1Loaded(); }, 800));
    rig.advance(1.0);
    EXPECT_LT(match->getRound1Panel()->getPositionX(), match->getVisibleSize().width);
    ASSERT_TRUE(rig.tap(match->getRound1Handle()));
    rig.advance(1.0);
    quietFrames(20);
    EXPECT_GT(match->getRound1Panel()->getPositionX(), match->getVisibleSize().width);
    const std::vector<Received> all = served->server.received();
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const Received& m) { return m.type == 523; }), 1);
}
