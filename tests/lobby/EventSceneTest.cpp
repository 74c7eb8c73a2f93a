// The events screen on its own: the frame, the icons' entrance and the closed events' icon, the
// event list and one event's ranking, the header's countdown, the black market with its offers
// and its refresh, the exchange confirmation and Back through the four views.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TestRig.h"
#include "kit/TextFormat.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "lobby/EventScene.h"
#include "lobby/TopItem.h"
#include "overlay/BoxDialog.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"

namespace {

// The size of the screen that the expected positions are worked out from.
constexpr float W = 800;
constexpr float H = 480;

StructTop_Header header(uint8_t code, const std::string& name) {
    StructTop_Header made;
    made.code = code;
    made.name = name;
    return made;
}

// The shown name differs from the user name on purpose, so a test can tell which of the two is
// displayed and which is sent on with a tap.
StructTopInfo row(const std::string& name, uint32_t score) {
    StructTopInfo made;
    made.userName = name;
    made.avatarId = 3;
    made.firstValue = score;
    made.displayName = "Shown " + name;
    return made;
}

// The tests play the hub's part. The screen's requests are recorded as text lines in asked, and
// the answers are given by calling the screen's setters and show functions directly, so nothing
// arrives unless a test sends it.
class EventScreen : public testing::Test {
protected:
    void SetUp() override {
        WXmlReader::getInstance()->preload("strings.xml");
        // The user's data is shared state that some tests change, so the balances and the event
        // status are set afresh before each test.
        UserInfo* user = UserInfo::getInstance();
        user->setBalanceFree(1234567);
        user->setBalanceGold(8900);
        user->setEventStatus(1);
        rig.scene()->addChild(TopLayer::getInstance(), 998);
    }
    // The screen with every callback recorded as a line.
    EventScene* build() {
        // The callbacks are bound before the screen is added to the running scene, so a request
        // made on entering would be recorded too.
        EventScene* event = EventScene::scene();
        event->setFuncBack([this] { asked.push_back("back"); });
        event->setFuncLoadTopHeader([this] { asked.push_back("header"); });
        event->setFuncLoadTopGame([this](int code, unsigned char type) {
            asked.push_back("game " + std::to_string(code) + " " + std::to_string(type));
        });
        event->setFuncLoadPlayerInfo([this](unsigned char type, std::string name, unsigned char code) {
            asked.push_back("player " + std::to_string(type) + " " + name + " " + std::to_string(code));
        });
        event->setFuncReLoadWhenOverTime([this] { asked.push_back("reload"); });
        // "wait" is what the icon's tap asks for and "quiet" what the screen asks for by itself;
        // the tests tell the two kinds of request apart by this word.
        event->setFuncLoadBlackMarket(
            [this](bool wait) { asked.push_back(std::string("market ") + (wait ? "wait" : "quiet")); });
        event->setFuncCheckPoint([this] { asked.push_back("check point"); });
        event->setFuncExchange(
            [this](uint32_t chips) { asked.push_back("exchange " + std::to_string(chips)); });
        rig.scene()->addChild(event);
        rig.frame();
        return event;
    }
    // Counts from the start of the test, so checks either compare with an earlier reading or
    // expect the running total.
    int clicks() const {
        const auto& calls = rig.audio().calls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const engine::AudioCall& c) {
            return c.what == "play" && c.file.find("snd_button_clicked") != std::string::npos;
        }));
    }
    // The cast is unchecked: the node passed in has to be a sprite.
    static std::string frameOf(const engine::Node* node) {
        return static_cast<const engine::Sprite*>(node)->getFrameName();
    }
    // Where the screen shows: "icons", "list", "ranking" or "market".
    static std::string view(const EventScene* event) {
        // A panel shows when its x is 0. The event list and a ranking share one panel, so
        // isShowingTop() has to tell those two apart.
        if (event->getListPanel()->getPositionX() == 0)
            return event->isShowingTop() ? "ranking" : "list";
        if (event->getMarketPanel()->getPositionX() == 0)
            return "market";
        return event->getIconsPanel()->getPositionX() == 0 ? "icons" : "none";
    }
    // Gives null when the table has no cell at that index or the cell's first child is not a
    // TopItem, so callers assert the result before they use it.
    TopItem* itemAt(EventScene* event, ssize_t index) {
        engine::TableViewCell* cell = event->getTable()->cellAtIndex(index);
        return cell ? dynamic_cast<TopItem*>(cell->getChildren().at(0)) : nullptr;
    }

    engine::TestRig rig;
    std::vector<std::string> asked;
};

}  // namespace

TEST_F(EventScreen, BuildsItsFrameAndPanels) {
    EventScene* event = build();
    EXPECT_EQ(frameOf(event->getTitle()), "img_txt_23.png");
    EXPECT_EQ(event->getTopBar()->getPosition(), engine::Vec2(W / 2, H - 60));
    EXPECT_EQ(event->getBottomBar()->getPosition(), engine::Vec2(W / 2, 60));
    EXPECT_TRUE(static_cast<engine::Sprite*>(event->getBottomBar())->isFlippedY());
    EXPECT_EQ(event->getBackButton()->getPosition(), engine::Vec2(20, 85));
    EXPECT_EQ(event->getBackButton()->getEffectKind(), 2);
    EXPECT_FALSE(event->getCoinFrame()->isVisible());
    // The chip and coin frames stand on the same spot, so only one of the two may be visible at a
    // time.
    EXPECT_TRUE(event->getChipFrame()->isVisible());
    EXPECT_EQ(event->getCoinFrame()->getPosition(), event->getChipFrame()->getPosition());
    // The thousands are cut and not rounded: 1234567 is 1234.567K, which rounding would turn into
    // 1234.57K.
    EXPECT_EQ(event->getCoinLabel()->getString(), "1234.56K");
    EXPECT_EQ(event->getChipLabel()->getString(), "8900");
    EXPECT_EQ(event->getChipLabel()->getColor(), engine::Color3(255, 255, 0));
    // The fan-page button is hidden; its tap would only click.
    EXPECT_FALSE(event->getFanpageButton()->isVisible());
    const int before = clicks();
    event->getFanpageButton()->getFunction()();
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_TRUE(asked.empty());

    EXPECT_EQ(view(event), "icons");
    // The list panel waits one screen width to the right and comes in by moving to x = 0.
    EXPECT_EQ(event->getListPanel()->getPosition(), engine::Vec2(W, 0));
    EXPECT_EQ(event->getTable()->getPosition(), engine::Vec2(20, 75));
    EXPECT_EQ(event->getTable()->getViewSize(), engine::Size(800, 300));
    EXPECT_EQ(event->getCaptionLabel()->getPosition(), engine::Vec2(W / 2, H - 90));
    // 0.45 is the caption's scale. The status stands at the left end of the scaled caption and the
    // time at its right end, so both depend on how wide the caption's text is.
    const float half = event->getCaptionLabel()->getContentSize().width / 2 * 0.45f;
    EXPECT_FLOAT_EQ(event->getStatusLabel()->getPositionX(), W / 2 - half);
    EXPECT_FLOAT_EQ(event->getTimeLabel()->getPositionX(), W / 2 + half);
    EXPECT_EQ(event->getTimeLabel()->getString(), "00:00:00");
    // The same 8900 chips as in the header, but the market panel writes them with a dot between
    // the thousands.
    EXPECT_EQ(event->getChipsLabel()->getString(), "8.900");
    // The rate shown before an answer has come.
    EXPECT_EQ(event->getRateLabel()->getString(), "30.000 coins / 1 chip");
    ASSERT_EQ(event->getExchangeRows().size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        ChacItem* offer = event->getExchangeRows()[i];
        EXPECT_TRUE(offer->getIsBlackMarket());
        EXPECT_FALSE(offer->isVisible());  // until an answer fills it
        // The offers stand at equal steps of 150.943: the first at 97.943, the last at 701.715.
        EXPECT_NEAR(offer->getPositionX(), static_cast<float>(i + 1) * 150.943f - 53, 0.01);
        EXPECT_EQ(offer->getPositionY(), H / 2 - 35);
    }
}

TEST_F(EventScreen, TheIconsComeInAndTheirPlatesMoveDownAfterASecond) {
    EventScene* event = build();
    const auto& icons = event->getEventIcons();
    // Two icons are on show, the events and the check point. Their places in this vector are not
    // the numbers IconPressed() takes, which also include the black market.
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(frameOf(icons[0]), "icon_event_1.png");
    EXPECT_EQ(frameOf(icons[1]), "icon_event_3.png");
    EXPECT_NEAR(icons[0]->getPositionX(), 236.667, 0.01);
    EXPECT_NEAR(icons[1]->getPositionX(), 553.334, 0.01);
    EXPECT_EQ(icons[0]->getPositionY(), H / 2 + 20);
    // An icon starts invisible and at three times its size, then fades in while it shrinks to its
    // own size.
    EXPECT_EQ(icons[0]->getOpacity(), 0);
    EXPECT_EQ(icons[0]->getScale(), 3.0f);
    // Looked up by tag, because during the entrance the icon also holds a growing copy of itself
    // and the order of its children says little.
    const engine::Node* plate = icons[1]->getChildByTag(EventScene::kPlateTag);
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(frameOf(plate), "spr_event_iconbottom.png");
    EXPECT_EQ(frameOf(plate->getChildren().at(0)), "img_event_txt3.png");
    EXPECT_EQ(plate->getPositionY(), 50);
    // The first icon has settled after 0.3 s, the second is still waiting.
    rig.advance(0.32);
    EXPECT_EQ(icons[0]->getOpacity(), 255);
    EXPECT_FLOAT_EQ(icons[0]->getScale(), 1.0f);
    EXPECT_EQ(icons[1]->getOpacity(), 0);
    // 0.52 s in all: the second icon has settled too, but its plate has not moved yet.
    rig.advance(0.2);
    EXPECT_EQ(icons[1]->getOpacity(), 255);
    EXPECT_FLOAT_EQ(icons[1]->getScale(), 1.0f);
    EXPECT_EQ(plate->getPositionY(), 50);
    // The growing copies are gone once they faded; the plates have moved down.
    rig.advance(0.7);
    // At 1.22 s the plate is the one child left. Tests that tap an icon wait 1.5 s first, past the
    // whole entrance.
    for (const WButtonSprite* icon : icons)
        EXPECT_EQ(icon->getChildrenCount(), 1u);
    EXPECT_FLOAT_EQ(plate->getPositionY(), 3);
}

TEST_F(EventScreen, ClosedEventsGreyTheEventsIconWhichTakesNoTaps) {
    // Set before build(), in place of the open status from SetUp, so the screen finds the events
    // closed while it is being made.
    UserInfo::getInstance()->setEventStatus(0);
    EventScene* event = build();
    rig.advance(1.5);
    WButtonSprite* icon = event->getEventIcons()[0];
    EXPECT_EQ(icon->getColor(), engine::Color3(100, 100, 100));
    EXPECT_EQ(frameOf(icon->getChildByTag(EventScene::kPlateTag)->getChildren().at(0)),
              "img_event_txt10.png");
    // The tap's result is left unchecked, since what counts is that no request goes out and the
    // view stays.
    rig.tap(icon);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(view(event), "icons");
    // The check point still answers.
    ASSERT_TRUE(rig.tap(event->getEventIcons()[1]));
    EXPECT_EQ(asked, std::vector<std::string>{"check point"});
}

TEST_F(EventScreen, EachIconDoesItsOwnThingAfterAClick) {
    EventScene* event = build();
    rig.advance(1.5);
    ASSERT_TRUE(rig.tap(event->getEventIcons()[0]));
    EXPECT_EQ(view(event), "list");
    EXPECT_EQ(frameOf(event->getTitle()), "img_txt_25.png");
    // The black market has no icon among the two on show, so its action is reached through the
    // function the icons call.
    event->IconPressed(EventScene::kBlackMarketIcon);
    event->IconPressed(EventScene::kCheckPointIcon);
    // The list was still empty, so opening it asked for the headers; the market was asked for with
    // the waiting flag.
    EXPECT_EQ(asked, (std::vector<std::string>{"header", "market wait", "check point"}));
    EXPECT_EQ(clicks(), 3);
    // With the list loaded, the events icon only reloads the table.
    asked.clear();
    // The list now has rows, which is what decides between asking for headers and reloading the
    // table.
    event->setListTopHeader({header(16, "Tien len"), header(12, "Sam")});
    event->btnBackClicked();
    event->IconPressed(EventScene::kEventsIcon);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(event->getTable()->getCellCount(), 2);
    // Unbound callbacks: a click and nothing more.
    EventScene* bare = EventScene::scene();
    rig.scene()->addChild(bare);
    const int before = clicks();
    for (int index : {0, 1, 2})
        bare->IconPressed(index);
    EXPECT_EQ(clicks(), before + 3);
}

TEST_F(EventScreen, TheHeaderCountsDownAndReopensTheScreenAtZero) {
    // 3725 s is 1 h, 2 min and 5 s. 360000 s is 4 days (345600) and 4 h. 2590607 s is 29 days
    // (2505600) and 85007 s, or 23:36:47. At 86400 s the day part appears, and one second later it
    // is gone again. Status 0 and 3 take the stopped texts but still count down; status 2 does not
    // and has its own test.
    const struct {
        unsigned char status;
        unsigned int seconds;
        const char* statusKey;
        const char* captionKey;
        const char* first;
        const char* second;
    } cases[] = {
        {1, 3725, "txt_event_label_status_running", "txt_event_label_time_text_running", "01:02:05",
         "01:02:04"},
        {0, 59, "txt_event_label_status_stopped", "txt_event_label_time_text_stopped", "00:00:59",
         "00:00:58"},
        // Over a day the time reads in days and hours.
        {3, 360000, "txt_event_label_status_stopped", "txt_event_label_time_text_stopped", "4 days 04:00:00",
         "4 days 03:59:59"},
        {1, 2590607, "txt_event_label_status_running", "txt_event_label_time_text_running",
         "29 days 23:36:47", "29 days 23:36:46"},
        {1, 86400, "txt_event_label_status_running", "txt_event_label_time_text_running", "1 day 00:00:00",
         "23:59:59"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EventScene* event = build();
        event->showInfo("https://pages.example/events", c.status, c.seconds);
        EXPECT_EQ(event->getStatusLabel()->getTextKey(), c.statusKey);
        EXPECT_EQ(event->getCaptionLabel()->getTextKey(), c.captionKey);
        EXPECT_EQ(event->getTimeLabel()->getString(), c.first);
        EXPECT_EQ(event->getEventLink(), "https://pages.example/events");
        // The running and stopped captions differ in width, so showInfo() has to place the status
        // and the time again; the expected places are worked out from the caption as it is now.
        const engine::Label* caption = event->getCaptionLabel();
        const float half = caption->getContentSize().width / 2 * caption->getScale();
        EXPECT_FLOAT_EQ(event->getTimeLabel()->getPositionX(), W / 2 + half);
        EXPECT_FLOAT_EQ(event->getStatusLabel()->getPositionX(), W / 2 - half);
        // Slightly over a second, so that exactly one tick has surely happened.
        rig.advance(1.01);
        EXPECT_EQ(event->getTimeLabel()->getString(), c.second);
        // Taken off before the next case, or its countdown would run on beside the new one and
        // could add a reload to asked.
        event->removeFromParent();
    }
    // Three seconds: 00:00:00 after three ticks, the screen reopened at the fourth, once.
    asked.clear();
    EventScene* event = build();
    event->showInfo("", 1, 3);
    // Three ticks take 3 to 0 and the zero stays on show for one more second. The request comes
    // with the tick that finds nothing left, at about 4 s.
    rig.advance(3.01);
    EXPECT_EQ(event->getTimeLabel()->getString(), "00:00:00");
    EXPECT_TRUE(asked.empty());
    rig.advance(1.0);
    EXPECT_EQ(asked, std::vector<std::string>{"reload"});
    // The countdown stops after its one request; going on would ask for a reload every second
    // until the answer came.
    rig.advance(3.0);
    EXPECT_EQ(asked, std::vector<std::string>{"reload"});
}

TEST_F(EventScreen, StoppedEventsShowTheStoppedTextAtTheCentreAndCloseTheEvents) {
    EventScene* event = build();
    // Status 2 gives up the countdown: the 30 seconds passed in are dropped and the status text
    // stands alone.
    event->showInfo("link", 2, 30);
    EXPECT_EQ(event->getStatusLabel()->getTextKey(), "txt_event_label_status_stopped");
    EXPECT_EQ(event->getStatusLabel()->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(event->getStatusLabel()->getPositionX(), W / 2);
    EXPECT_FALSE(event->getCaptionLabel()->isVisible());
    EXPECT_FALSE(event->getTimeLabel()->isVisible());
    // Written to the shared user data, so a screen built afterwards finds the events closed.
    EXPECT_EQ(UserInfo::getInstance()->getEventStatus(), 0);
    EXPECT_EQ(event->getSecondsLeft(), 0u);
    // Zero seconds left must not count as a countdown that has run out, or the screen would keep
    // asking to be reopened.
    rig.advance(5);
    EXPECT_TRUE(asked.empty());
}

TEST_F(EventScreen, TheListAndARankingShareTheTableAndBackWalksTheViews) {
    EventScene* event = build();
    rig.advance(1.5);
    event->IconPressed(EventScene::kEventsIcon);
    // The setter stores the rows and reloadTableView() puts them on show; the ranking below is
    // filled by the same two steps.
    event->setListTopHeader({header(16, "Tien len"), header(12, "Sam"), header(15, "Ta la")});
    event->reloadTableView();
    EXPECT_EQ(event->getTable()->getCellCount(), 3);
    TopItem* second = itemAt(event, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getCup()->getPositionX(), second->getContentSize().width - 230);
    asked.clear();
    // Row 1 is "Sam" with code 12. Its code goes out with the request and is kept as the selected
    // code, which the tap on a player below sends along.
    ASSERT_TRUE(rig.tap(second));
    EXPECT_EQ(asked, std::vector<std::string>{"game 12 1"});
    EXPECT_TRUE(event->isShowingTop());
    EXPECT_EQ(event->getSelectedCode(), 12);
    EXPECT_EQ(frameOf(event->getTitle()), "img_txt_26.png") << "a ranking's title is not the list's";

    // The ranking is stored apart from the headers, so the three events are still there when Back
    // returns to them.
    event->setListTopGame({row("ann_le", 1200), row("binh_vo", 900)});
    event->reloadTableView();
    EXPECT_EQ(event->getTable()->getCellCount(), 2);
    TopItem* first = itemAt(event, 0);
    ASSERT_NE(first, nullptr);
    // The row shows the display name, while the tap below sends the user name, since that is what
    // identifies the player.
    EXPECT_EQ(first->getNameLabel()->getString(), "Shown ann_le");
    EXPECT_EQ(first->getCaption()->getString(), "Score:");
    EXPECT_EQ(first->getCaption()->getTextKey(), "txt_top_score");
    EXPECT_EQ(first->getCaption()->getPositionX(), 650);
    EXPECT_EQ(first->getValueLabel()->getString(), "1200");
    asked.clear();
    ASSERT_TRUE(rig.tap(first));
    EXPECT_EQ(asked, std::vector<std::string>{"player 1 ann_le 12"});

    // Back: the list again, then the icons, then the screen is left.
    asked.clear();
    // A ranking goes back to the list and refills the table from the stored headers: 2 cells
    // become 3. The list goes back to the icons and keeps its cells. From the icons the view does
    // not change and the callback is called instead, so leaving is up to whoever bound it.
    const struct {
        const char* from;
        const char* to;
        ssize_t cells;
    } steps[] = {{"ranking", "list", 3}, {"list", "icons", 3}, {"icons", "icons", 3}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.from);
        EXPECT_EQ(view(event), step.from);
        event->onKeyBack();
        EXPECT_EQ(view(event), step.to);
        if (std::string(step.from) == "ranking") {
            EXPECT_EQ(frameOf(event->getTitle()), "img_txt_25.png");
        }
        EXPECT_EQ(event->getTable()->getCellCount(), step.cells);
    }
    // One "back" for three presses: the two steps inside the screen do not reach the callback.
    EXPECT_EQ(asked, std::vector<std::string>{"back"});
    EXPECT_EQ(frameOf(event->getTitle()), "img_txt_23.png");
}

TEST_F(EventScreen, TheBlackMarketShowsTheRateAndItsOffersAndRefreshesWhileItShows) {
    EventScene* event = build();
    // The rate comes first, then the user's chips. This answer opens the market by itself although
    // no icon was pressed; after Back has closed it, an answer no longer does so until the icon is
    // pressed again.
    event->showExchangePackage(30000, 50);
    EXPECT_EQ(view(event), "market");
    EXPECT_EQ(frameOf(event->getTitle()), "img_txt_24.png");
    EXPECT_EQ(event->getRateLabel()->getString(), "30.000 coins / 1 chip");
    EXPECT_EQ(event->getChipsLabel()->getString(), "50");
    EXPECT_EQ(event->getMarketChips(), 50u);
    const uint32_t chips[] = {500, 1000, 2000, 5000, 10000};
    for (size_t i = 0; i < 5; ++i) {
        ChacItem* offer = event->getExchangeRows()[i];
        EXPECT_TRUE(offer->isVisible());
        EXPECT_EQ(offer->getOffer().offerId, "");
        EXPECT_EQ(offer->getOffer().value, chips[i]);
        // The largest price here, 10000 x 30000 = 300000000, still fits 32 bits; the next test
        // covers the ones that do not.
        EXPECT_EQ(offer->getOffer().price, chips[i] * 30000);
        EXPECT_TRUE(offer->getIsBlackMarket());
    }
    EXPECT_EQ(event->getExchangeRows()[4]->getPriceLabel()->getString(), "300.000.000");
    EXPECT_EQ(event->getExchangeRows()[4]->getAmountLabel()->getString(), "10.000");
    // A black-market row only clicks.
    const int before = clicks();
    ASSERT_TRUE(rig.tap(event->getExchangeRows()[0]->getChildren().at(0)));
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_TRUE(asked.empty());

    // One quiet refresh 2 s after each answer.
    rig.advance(1.9);
    EXPECT_TRUE(asked.empty());
    rig.advance(0.15);
    EXPECT_EQ(asked, std::vector<std::string>{"market quiet"});
    rig.advance(3);
    EXPECT_EQ(asked.size(), 1u);
    event->showExchangePackage(30000, 51);
    rig.advance(2.05);
    EXPECT_EQ(asked.size(), 2u);
    // Back closes the panel: no refresh after it, and the answer to the last one leaves it closed.
    event->showExchangePackage(30000, 51);
    // Pressed with a refresh still pending, which Back has to cancel.
    event->btnBackClicked();
    EXPECT_EQ(view(event), "icons");
    EXPECT_EQ(frameOf(event->getTitle()), "img_txt_23.png");
    rig.advance(3);
    // A late answer to a request sent before Back: it must neither reopen the panel over the icons
    // nor arm another refresh.
    event->showExchangePackage(30000, 52);
    EXPECT_EQ(view(event), "icons");
    rig.advance(3);
    EXPECT_EQ(asked.size(), 2u);
    // The market icon opens it again.
    event->IconPressed(EventScene::kBlackMarketIcon);
    event->showExchangePackage(30000, 52);
    EXPECT_EQ(view(event), "market");
}

TEST_F(EventScreen, AnOfferWhosePriceDoesNotFitThirtyTwoBitsIsHidden) {
    // At the highest rate even the smallest offer, 500 chips, is far past 32 bits, so no row is
    // left. A rate of 0 gives prices of 0, which fit, so the rows stay.
    const struct {
        unsigned int rate;
        std::vector<bool> shown;
    } cases[] = {
        {429496, {true, true, true, true, true}},   // 10000 x 429496 = 4294960000 fits
        {429497, {true, true, true, true, false}},  // 10000 x 429497 passes 2^32 - 1
        {4294967295u, {false, false, false, false, false}},
        {0, {true, true, true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        EventScene* event = build();
        event->showExchangePackage(c.rate, 1);
        // The rate is written even when the offers it leads to are hidden.
        EXPECT_EQ(event->getRateLabel()->getString(),
                  WSupport::convertMoneyAndAddDot(c.rate) + " coins / 1 chip");
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(event->getExchangeRows()[i]->isVisible(), c.shown[i]) << i;
            // A hidden row's price is not checked, since nothing correct could be stored in it.
            if (c.shown[i]) {
                // Multiplied in 64 bits, so that the expected value cannot wrap and agree with a
                // wrapped price by chance.
                EXPECT_EQ(event->getExchangeRows()[i]->getOffer().price,
                          static_cast<uint64_t>(EventScene::kOfferChips[i]) * c.rate);
            }
        }
        event->removeFromParent();
    }
}

TEST_F(EventScreen, AnExchangeRefreshesTheBalancesAndAsksForTheOfferAgain) {
    EventScene* event = build();
    UserInfo::getInstance()->setBalanceFree(20000);
    UserInfo::getInstance()->setBalanceGold(31);
    // With 0 the labels are read again from the user data, but no new offer is asked for.
    event->exchangeSuccess(0);
    EXPECT_EQ(event->getCoinLabel()->getString(), "20K");
    EXPECT_EQ(event->getChipLabel()->getString(), "31");
    EXPECT_TRUE(asked.empty());
    // With an amount other than 0 the market is asked for again, quietly, because the chips it
    // shows are out of date.
    event->exchangeSuccess(31);
    EXPECT_EQ(asked, std::vector<std::string>{"market quiet"});
}

TEST_F(EventScreen, TheConfirmationNamesTheCoinsAndChipsAndOkExchanges) {
    EventScene* event = build();
    TopLayer* top = TopLayer::getInstance();
    BoxDialog* box = top->getBoxDialog();
    // Button 2 comes first and must not exchange. Button 1 is OK, so the single request at the end
    // can only come from the second round.
    for (int button : {2, 1}) {
        SCOPED_TRACE(button);
        const int before = clicks();
        // The offer holds an id, the price in coins and the value in chips; the text below is
        // filled with the price first and the chips second.
        event->showConfirmExchange({"", 30000, 1});
        EXPECT_EQ(clicks(), before + 1);
        EXPECT_EQ(top->getErrorCode(), 41);
        EXPECT_EQ(box->getMessageLabel()->getString(),
                  TextFormat::fill(
                      WXmlReader::getInstance()->getNodeTextByTagName("txt_exchange_exchange_confirm_Coin"),
                      "30.000", "1"));
        ASSERT_TRUE(rig.tap(box->getButton(button)));
        // Lets the tap's effects finish before the dialog is opened for the next button.
        rig.frame();
    }
    EXPECT_EQ(asked, std::vector<std::string>{"exchange 1"});
}
