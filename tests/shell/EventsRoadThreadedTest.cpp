// The events screen end to end against the game hall served in the test, on a calendar of the
// test's: the home screen's event button, the events and one event's ranking with a player's box,
// the countdown to the season's end and the screen built again at zero, the stopped season, the
// check point, and the black market with its refresh and the exchange.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "kit/WSupport.h"
#include "lobby/EventScene.h"
#include "lobby/MainScene.h"
#include "lobby/TopItem.h"
#include "overlay/BoxDialog.h"
#include "overlay/BoxPlayerInfo.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "shell/support/HubRoad.h"
#include "state/UserInfo.h"
#include "testserver/support/ServedHall.h"
#include "tools/testserver/Accounts.h"
#include "tools/testserver/Events.h"

using hub_road::tagsOf;
using testserver::Accounts;
using testserver::Received;

namespace {

constexpr const char* kKey = "events-road-key";
constexpr int kWait = 800;
// Noon of day 20,000; the hall's first start puts the season's end 30 days later.
constexpr int64_t kStart = 20000LL * 24 * 3600 + 12 * 3600;
constexpr int64_t kEnd = kStart + testserver::Events::kSeasonLength;

std::string byte(int v) {
    return std::string(1, static_cast<char>(v));
}

class EventsRoad : public hub_road::HubRoad {
public:
    EventsRoad() : HubRoad(kKey) {}

    void SetUp() override {
        HubRoad::SetUp();
        served = std::make_unique<testing_hall::ServedHall>(kKey, [this](testserver::HallSettings& settings) {
            settings.wallClock = [this] {
                return std::chrono::system_clock::time_point(std::chrono::seconds(now.load()));
            };
        });
        served->server.keepRecords(true);
        useHallAt(served->server.port());
        hub->progressLogin(Accounts::kDemoName, served->demoPassword);
        ASSERT_TRUE(quietUntil([this] { return screen() == kSceneMain; }, kWait)) << message();
        // What the home screen asks for as it shows is answered before the test goes on.
        quietFrames(20);
        TopLayer::getInstance()->dialogHidden(-1);
    }
    size_t sent() const { return served->server.received().size(); }
    Received awaitSent(uint32_t type, size_t after) { return awaitType(served->server, type, after); }
    // The types the hall received after the first `after` messages.
    std::vector<uint32_t> typesSince(size_t after) const {
        std::vector<uint32_t> types;
        const auto seen = served->server.received();
        for (size_t i = after; i < seen.size(); ++i)
            types.push_back(seen[i].type);
        return types;
    }
    size_t countSince(uint32_t type, size_t after) const {
        size_t n = 0;
        for (uint32_t seen : typesSince(after))
            n += seen == type;
        return n;
    }
    // Through the home screen's event button, until the icons have come in.
    EventScene* openEvents() {
        rig.frame();
        engine::Node* button = rig.findByPicture("btn_main_event_0.png");
        EXPECT_NE(button, nullptr);
        if (!button || !rig.tap(button))
            return nullptr;
        EXPECT_TRUE(quietUntil([&] { return screen() == kSceneEvent; }, kWait));
        quietSeconds(1.5);
        return shown<EventScene>();
    }
    // The events icon, until the list shows.
    void showList(EventScene* event) {
        const size_t before = sent();
        ASSERT_TRUE(rig.tap(event->getEventIcons()[0]));
        const Received asked = awaitSent(22, before);
        EXPECT_EQ(tagsOf(asked), (std::vector<int32_t>{0, 54}));
        EXPECT_EQ(asked.value(54), byte(1));
        ASSERT_TRUE(quietUntil([&] { return event->getTable()->getCellCount() > 0 && waitingGone(); }, kWait))
            << message();
    }
    bool waitingGone() const { return !box()->isVisible() || !box()->isEnableProcess(); }
    static TopItem* itemAt(EventScene* event, ssize_t index) {
        engine::TableViewCell* cell = event->getTable()->cellAtIndex(index);
        return cell && !cell->getChildren().empty() ? dynamic_cast<TopItem*>(cell->getChildren().front())
                                                    : nullptr;
    }

    std::atomic<int64_t> now{kStart};
    std::unique_ptr<testing_hall::ServedHall> served;
};

}  // namespace

TEST_F(EventsRoad, TheEventsTheirRankingsAPlayersBoxAndBackHome) {
    const size_t before = sent();
    EventScene* event = openEvents();
    ASSERT_NE(event, nullptr);
    // Entering asks for nothing of the events.
    quietFrames(20);
    for (uint32_t type : {20u, 22u, 28u, 167u, 169u, 171u})
        EXPECT_EQ(countSince(type, before), 0u) << type;

    showList(event);
    EXPECT_EQ(event->getTable()->getCellCount(), 3);
    EXPECT_EQ(event->getStatusLabel()->getTextKey(), "txt_event_label_status_running");
    const uint32_t left = event->getSecondsLeft();
    EXPECT_GT(left, static_cast<uint32_t>(testserver::Events::kSeasonLength - 60));
    EXPECT_EQ(event->getTimeLabel()->getString(), EventScene::timeText(left));
    quietSeconds(2.0);
    EXPECT_EQ(event->getSecondsLeft(), left - 2);
    EXPECT_EQ(event->getTimeLabel()->getString(), EventScene::timeText(left - 2));

    // A second visit to the list only reloads the table.
    event->onKeyBack();
    size_t mark = sent();
    ASSERT_TRUE(rig.tap(event->getEventIcons()[0]));
    quietFrames(20);
    EXPECT_EQ(countSince(22, mark), 0u);
    EXPECT_EQ(event->getTable()->getCellCount(), 3);

    // An event's ranking, and a row's player.
    TopItem* first = itemAt(event, 0);
    ASSERT_NE(first, nullptr);
    mark = sent();
    ASSERT_TRUE(rig.tap(first));
    const Received game = awaitSent(20, mark);
    EXPECT_EQ(tagsOf(game), (std::vector<int32_t>{0, 27, 54}));
    EXPECT_EQ(game.value(27), byte(16));
    EXPECT_EQ(game.value(54), byte(1));
    ASSERT_TRUE(quietUntil([&] { return !event->getListTopGame().empty() && waitingGone(); }, kWait))
        << message();
    EXPECT_EQ(event->getTable()->getCellCount(), static_cast<ssize_t>(event->getListTopGame().size()));
    const std::string player = event->getListTopGame().front().userName;
    TopItem* row = itemAt(event, 0);
    ASSERT_NE(row, nullptr);
    mark = sent();
    ASSERT_TRUE(rig.tap(row));
    const Received info = awaitSent(28, mark);
    EXPECT_EQ(info.value(54), byte(1));
    EXPECT_EQ(info.value(4), player);
    EXPECT_EQ(info.value(27), byte(16));
    BoxPlayerInfo* box = TopLayer::getInstance()->getBoxPlayerInfo();
    ASSERT_TRUE(quietUntil([&] { return box->isVisible() && box->getUserName() == player; }, kWait))
        << message();
    TopLayer::getInstance()->hideBoxPlayerInfo();

    // Back: the list, the icons, the home screen.
    event->onKeyBack();
    EXPECT_FALSE(event->isShowingTop());
    EXPECT_EQ(event->getTable()->getCellCount(), 3);
    ASSERT_TRUE(rig.tap(event->getBackButton()));
    EXPECT_EQ(event->getIconsPanel()->getPositionX(), 0);
    ASSERT_TRUE(rig.tap(event->getBackButton()));
    EXPECT_TRUE(quietUntil([&] { return screen() == kSceneMain; }, kWait));
}

TEST_F(EventsRoad, TheCheckPointCreditsOnceADay) {
    EventScene* event = openEvents();
    ASSERT_NE(event, nullptr);
    UserInfo* user = UserInfo::getInstance();
    const uint32_t coins = user->getBalanceFree();
    const uint32_t chips = user->getBalanceGold();
    size_t mark = sent();
    ASSERT_TRUE(rig.tap(event->getEventIcons()[1]));
    EXPECT_EQ(tagsOf(awaitSent(169, mark)), std::vector<int32_t>{0});
    ASSERT_TRUE(quietUntil([&] { return TopLayer::getInstance()->getErrorCode() == 69; }, kWait))
        << message();
    EXPECT_EQ(message(), "Checked in! You received 5 chips and 20.000 coins.");
    EXPECT_EQ(user->getBalanceFree(), coins + 20000);
    EXPECT_EQ(user->getBalanceGold(), chips + 5);
    EXPECT_EQ(event->getCoinLabel()->getString(), WSupport::convertMoneyAndAddText(coins + 20000));
    EXPECT_EQ(event->getChipLabel()->getString(), WSupport::convertMoneyAndAddText(chips + 5));
    TopLayer::getInstance()->dialogHidden(-1);

    mark = sent();
    event->IconPressed(EventScene::kCheckPointIcon);
    awaitSent(169, mark);
    ASSERT_TRUE(quietUntil([&] { return TopLayer::getInstance()->getErrorCode() == 65; }, kWait))
        << message();
    EXPECT_NE(message(), "You have checked in today already; come back tomorrow.");
    EXPECT_EQ(user->getBalanceGold(), chips + 5);
}

TEST_F(EventsRoad, TheSeasonsLastSecondsReopenTheScreenAndItsEndClosesTheEvents) {
    now = kEnd - 3;
    EventScene* event = openEvents();
    ASSERT_NE(event, nullptr);
    showList(event);
    EXPECT_EQ(event->getTimeLabel()->getString(), "00:00:03");
    // Three seconds of frames (40 a second) to 0, one more to the screen built again.
    int frames = 0;
    while (event->getTimeLabel()->getString() != "00:00:00" && frames < 200) {
        quietFrame();
        ++frames;
    }
    EXPECT_NEAR(frames, 120, 3);
    EXPECT_EQ(shown<EventScene>(), event);
    frames = 0;
    while (shown<EventScene>() == event && frames < 200) {
        quietFrame();
        ++frames;
    }
    EXPECT_NEAR(frames, 40, 3);
    EXPECT_EQ(screen(), kSceneEvent);
    event = shown<EventScene>();
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->getIconsPanel()->getPositionX(), 0);

    // Past the end: the list says the events stopped, and the next entry greys the events icon.
    now = kEnd + 10;
    quietSeconds(1.5);
    showList(event);
    EXPECT_EQ(event->getStatusLabel()->getTextKey(), "txt_event_label_status_stopped");
    EXPECT_FALSE(event->getTimeLabel()->isVisible());
    EXPECT_EQ(UserInfo::getInstance()->getEventStatus(), 0);
    event->onKeyBack();
    event->onKeyBack();
    ASSERT_TRUE(quietUntil([&] { return screen() == kSceneMain; }, kWait));
    event = openEvents();
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->getEventIcons()[0]->getColor(), engine::Color3(100, 100, 100));
    const size_t mark = sent();
    rig.tap(event->getEventIcons()[0]);
    quietFrames(20);
    EXPECT_EQ(countSince(22, mark), 0u);
}

TEST_F(EventsRoad, TheBlackMarketRefreshesWhileItShowsAndExchanges) {
    EventScene* event = openEvents();
    ASSERT_NE(event, nullptr);
    UserInfo* user = UserInfo::getInstance();
    size_t mark = sent();
    event->IconPressed(EventScene::kBlackMarketIcon);
    EXPECT_TRUE(box()->isEnableProcess());
    EXPECT_EQ(tagsOf(awaitSent(167, mark)), std::vector<int32_t>{0});
    ASSERT_TRUE(quietUntil([&] { return event->getMarketPanel()->getPositionX() == 0; }, kWait));
    EXPECT_TRUE(waitingGone());
    EXPECT_EQ(event->getRateLabel()->getString(), "30.000 coins / 1 chip");
    EXPECT_EQ(event->getChipsLabel()->getString(), WSupport::convertMoneyAndAddDot(user->getBalanceGold()));
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_TRUE(event->getExchangeRows()[i]->isVisible());
        EXPECT_EQ(event->getExchangeRows()[i]->getOffer().price, EventScene::kOfferChips[i] * 30000);
    }

    // A refresh every 2 s, without the waiting indicator
    mark = sent();
    bool waited = false;
    // (each one 2 s after the last answer, which takes a few frames to come).
    for (int i = 0; i < 280; ++i) {
        quietFrame();
        waited = waited || (box()->isVisible() && box()->isEnableProcess());
    }
    EXPECT_EQ(countSince(167, mark), 3u);
    EXPECT_FALSE(waited);
    // None once Back has closed the panel.
    event->onKeyBack();
    EXPECT_EQ(event->getIconsPanel()->getPositionX(), 0);
    quietFrames(10);
    mark = sent();
    quietSeconds(5);
    EXPECT_EQ(countSince(167, mark), 0u);

    // An exchange: the balances, then the offer asked for again.
    event->IconPressed(EventScene::kBlackMarketIcon);
    ASSERT_TRUE(
        quietUntil([&] { return event->getMarketPanel()->getPositionX() == 0 && waitingGone(); }, kWait));
    const uint32_t coins = user->getBalanceFree();
    const uint32_t chips = user->getBalanceGold();
    event->showConfirmExchange({"", 30000, 1});
    EXPECT_EQ(TopLayer::getInstance()->getErrorCode(), 41);
    mark = sent();
    ASSERT_TRUE(rig.tap(box()->getButton(1)));
    const Received exchange = awaitSent(171, mark);
    EXPECT_EQ(exchange.value(80), testserver::bigEndian(1, 4));
    ASSERT_TRUE(quietUntil([&] { return user->getBalanceGold() == chips + 1; }, kWait)) << message();
    EXPECT_EQ(user->getBalanceFree(), coins - 30000);
    EXPECT_EQ(event->getChipLabel()->getString(), WSupport::convertMoneyAndAddText(chips + 1));
    EXPECT_EQ(event->getCoinLabel()->getString(), WSupport::convertMoneyAndAddText(coins - 30000));
    // The offer is asked for at once, well before the next 2-second refresh.
    EXPECT_TRUE(quietUntil([&] { return countSince(167, mark) == 1; }, 20));
    EXPECT_TRUE(quietUntil([&] { return event->getMarketChips() == chips + 1; }, kWait));
    TopLayer::getInstance()->dialogHidden(-1);

    // Too few coins for 40 chips more.
    event->showConfirmExchange({"", 40 * 30000, 40});
    mark = sent();
    ASSERT_TRUE(rig.tap(box()->getButton(1)));
    awaitSent(171, mark);
    EXPECT_TRUE(quietUntil([&] { return TopLayer::getInstance()->getErrorCode() == 67; }, kWait))
        << message();
    EXPECT_EQ(user->getBalanceGold(), chips + 1);
}
