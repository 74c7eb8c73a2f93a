// The lottery screen on its own: the number and money boxes as tables of entries, betting and its
// messages, the stake taken off without wrapping, the slots (the eleventh, raising and lowering),
// the placed bets read with bounds, the prize labels and the date, paging with the stored days
// (also over a settings file read again), the day in UTC+7 whatever the machine's zone, the
// history page's address, the keep-alive and Back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Label.h"
#include "engine/PlatformHost.h"
#include "engine/Settings.h"
#include "engine/TestRig.h"
#include "engine/support/TempFolder.h"
#include "kit/WClock.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "mplib/MpMessage.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/TopLayer.h"
#include "platform/ScriptedHost.h"
#include "state/Config.h"
#include "state/UserInfo.h"
#include "tables/dice/XosoScene.h"

namespace {

constexpr int64_t kNow = engine::Clock::kManualStartSeconds;  // 07:00 on 01/01/2024 in UTC+7
constexpr int64_t kToday = kNow - 7 * 3600;
constexpr int64_t kDay = XosoScene::kDaySeconds;

class Xoso : public testing::Test {
protected:
    void SetUp() override {
        WXmlReader::getInstance()->preload("strings.xml");
        WClock::setTimeZoneCurrent(7);
        UserInfo* user = UserInfo::getInstance();
        user->setTokenId("tok-5");
        user->setBalanceGold(25300);
        rig.scene()->addChild(TopLayer::getInstance(), 998);
        open();
    }
    void TearDown() override { WClock::setTimeZoneCurrent(0); }
    // A screen with its callbacks recorded, shown one frame (its first day asked for).
    void open() {
        if (xoso)
            xoso->removeFromParent();
        xoso = XosoScene::scene();
        xoso->setFuncGetResult([this](int day) { days.push_back(day); });
        xoso->setFuncLoadBetted([this](int tab) { loads.push_back(tab); });
        xoso->setFuncBet([this](StructXoso bet) { bets.push_back(bet); });
        xoso->setFuncBack([this] { ++backs; });
        rig.scene()->addChild(xoso);
        rig.frame();
    }
    int shownCode() const { return TopLayer::getInstance()->getErrorCode(); }
    void hideMessage() { TopLayer::getInstance()->dialogHidden(-1); }
    void money(const std::string& typed) { xoso->getMoneyBox()->insertText(typed + "\n"); }
    void number(int box, const std::string& typed) { xoso->getNumberBox(box)->insertText(typed + "\n"); }
    static std::string shownOf(const XosoScene::Slot& slot) {
        return static_cast<engine::Label*>(slot.picture->getChildByTag(1))->getString();
    }
    static std::vector<const mp::protocol::MpMessage*> queued(unsigned int type) {
        std::vector<const mp::protocol::MpMessage*> found;
        for (const auto& m : MpClientManager::getInstance()->getQueuedMessages()) {
            if (m->getType() == type)
                found.push_back(m.get());
        }
        return found;
    }

    engine::TestRig rig;
    XosoScene* xoso = nullptr;
    std::vector<int> days;
    std::vector<int> loads;
    std::vector<StructXoso> bets;
    int backs = 0;
};

// Prizes of 5, 4, 3 and 2 digits, 27 records.
std::string aResult(const std::string& first = "48213") {
    std::string text = first + ";";
    for (int i = 1; i < 27; ++i)
        text += std::to_string(1000 + i * 37) + ";";
    return text;
}

}  // namespace

TEST_F(Xoso, TheFirstFrameChoosesTabZeroAndAsksForTodayAtTheCurrentTime) {
    EXPECT_EQ(xoso->getCurrentTab(), 0);
    EXPECT_EQ(loads, std::vector<int>{0});
    EXPECT_EQ(days, std::vector<int>{static_cast<int>(kNow)});
    EXPECT_EQ(xoso->getDayShown(), kToday);
    EXPECT_EQ(xoso->getMoneyBox()->getPlaceHolder(), "Stake (from 1.000 gold)");
    EXPECT_EQ(xoso->getMoneyBox()->getPlaceholderFontColor(), engine::Color4(255, 255, 0, 255));
    for (int tab = 0; tab < XosoScene::kTabs; ++tab) {
        ASSERT_EQ(xoso->getSlots(tab).size(), 10u);
        EXPECT_EQ(xoso->getSlots(tab)[0].picture->getOpacity(), 55);
    }
}

// The day is the hub's zone's (UTC+7), whatever zone the machine keeps.
TEST_F(Xoso, TheDayAndItsDateAreUtcPlusSevenOnAnyMachine) {
    const char* const kZones[] = {"UTC", "America/Los_Angeles", "Asia/Tokyo", "Pacific/Kiritimati",
                                  "Europe/Paris"};
    const char* before = std::getenv("TZ");
    const std::string saved = before ? before : "";
    for (const char* zone : kZones) {
        SCOPED_TRACE(zone);
        setenv("TZ", zone, 1);
        tzset();
        days.clear();
        open();
        EXPECT_EQ(xoso->getDayShown(), kToday);
        EXPECT_EQ(XosoScene::midnightOf(kNow + 16 * 3600 + 59 * 60), kToday);  // 23:59 in UTC+7
        EXPECT_EQ(XosoScene::midnightOf(kNow + 17 * 3600), kToday + kDay);     // the next midnight
        xoso->updateResult(aResult());
        EXPECT_EQ(xoso->getDateLabel()->getString(), "01/01/2024");
        // Today has no result: the day before is asked for.
        xoso->failLoadResult();
        EXPECT_EQ(days.back(), static_cast<int>(kToday - kDay));
    }
    if (before)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(Xoso, NumberBoxesShowByTabAndKeepOnlyTwoDigits) {
    const struct {
        int tab;
        std::vector<float> xs;
    } kTabs[] = {{0, {287}}, {1, {287}}, {2, {251, 324}}, {3, {214, 287, 360}}, {4, {178, 251, 324, 397}}};
    for (const auto& t : kTabs) {
        SCOPED_TRACE(t.tab);
        xoso->chooseTab(t.tab);
        for (int i = 0; i < XosoScene::kNumberBoxes; ++i) {
            const bool shown = static_cast<size_t>(i) < t.xs.size();
            EXPECT_EQ(xoso->getNumberBox(i)->isVisible(), shown) << i;
            if (shown) {
                EXPECT_FLOAT_EQ(xoso->getNumberBox(i)->getPositionX(), t.xs[static_cast<size_t>(i)]);
                EXPECT_FLOAT_EQ(xoso->getNumberBox(i)->getPositionY(), 262);
            }
        }
    }
    const struct {
        const char* typed;
        const char* kept;
    } kEntries[] = {{"5", ""}, {"05", "05"}, {"99", "99"}, {"a1", ""}, {"-1", ""}, {" 7", ""}, {"123", "12"}};
    for (const auto& e : kEntries) {
        SCOPED_TRACE(e.typed);
        xoso->getNumberBox(0)->setText("");
        number(0, e.typed);
        EXPECT_EQ(xoso->getNumberBox(0)->getText(), e.kept);
    }
}

TEST_F(Xoso, TheMoneyEntryIsCappedRoundedAndRefusedAsATableOfCases) {
    const struct {
        int tab;
        uint32_t gold;
        const char* typed;
        uint64_t held;
        const char* label;
        int message;
    } kCases[] = {
        {0, 25300, "99999", 25000, "25000 Xu", -1},
        {0, 25300, "7500", 7000, "7000 Xu", -1},
        {0, 25300, "999", 0, "", 108},
        {3, 25300, "999", 0, "", 130},
        {1, 800, "5000", 0, "", 130},
        {0, 800, "5000", 0, "", 108},
        {0, 25300, "12a", 0, "", -1},
        {0, 25300, "", 0, "", -1},
        // Thirty digits (all the box takes) and a number past 64 bits cap at the balance.
        {2, 4000000000u, "999999999999999999999999999999", 4000000000u, "4000000000 Xu", -1},
        {4, 25300, "18446744073709551617", 25000, "25000 Xu", -1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.typed);
        UserInfo::getInstance()->setBalanceGold(c.gold);
        xoso->chooseTab(c.tab);
        hideMessage();
        money(c.typed);
        EXPECT_EQ(xoso->getHeldMoney(), c.held);
        EXPECT_EQ(xoso->getMoneyLabel()->getString(), c.label);
        EXPECT_TRUE(xoso->getMoneyLabel()->isVisible());
        EXPECT_EQ(xoso->getMoneyBox()->getText(), "");
        EXPECT_EQ(shownCode(), c.message);
    }
    // Typing hides the label; a tab change empties the amount held.
    UserInfo::getInstance()->setBalanceGold(25300);
    money("3000");
    xoso->getMoneyBox()->insertText("4000");
    EXPECT_FALSE(xoso->getMoneyLabel()->isVisible());
    xoso->getMoneyBox()->closeKeyboard();
    EXPECT_EQ(xoso->getHeldMoney(), 4000u);
    xoso->chooseTab(1);
    EXPECT_EQ(xoso->getHeldMoney(), 0u);
    EXPECT_EQ(xoso->getMoneyLabel()->getString(), "");
}

TEST_F(Xoso, ABetNeedsEveryNumberOfItsTabAndAnAmount) {
    // Three of four numbers on tab 4, and numbers without an amount: 129, nothing sent.
    xoso->chooseTab(4);
    for (int i = 0; i < 3; ++i)
        number(i, "1" + std::to_string(i));
    money("5000");
    xoso->betXoso();
    EXPECT_EQ(shownCode(), 129);
    EXPECT_TRUE(bets.empty());
    EXPECT_EQ(xoso->getMoneyLabel()->getString(), "");
    hideMessage();
    number(3, "13");
    xoso->betXoso();
    EXPECT_EQ(shownCode(), 129);
    hideMessage();

    // All four and an amount: the bet goes to the hub and stays pending.
    money("5000");
    ASSERT_TRUE(rig.tap(xoso->getBetButton()));
    ASSERT_EQ(bets.size(), 1u);
    const StructXoso& bet = bets[0];
    EXPECT_EQ((std::vector<int32_t>{bet.number1, bet.number2, bet.number3, bet.number4, bet.count, bet.kind}),
              (std::vector<int32_t>{10, 11, 12, 13, 4, 4}));
    EXPECT_EQ(bet.stake, 5000u);
    EXPECT_EQ(xoso->getPendingBet().stake, 5000u);
    EXPECT_EQ(xoso->getMoneyLabel()->getString(), "");
    EXPECT_EQ(shownCode(), -1);
    // Tab 1 takes one number: later ones are 0.
    xoso->chooseTab(1);
    xoso->getNumberBox(0)->setText("");
    number(0, "42");
    money("1000");
    xoso->betXoso();
    ASSERT_EQ(bets.size(), 2u);
    EXPECT_EQ((std::vector<int32_t>{bets[1].number1, bets[1].number2, bets[1].count, bets[1].kind}),
              (std::vector<int32_t>{42, 0, 1, 1}));
}

TEST_F(Xoso, AnAcceptedBetFillsASlotAndTakesTheStakeWithoutWrapping) {
    const struct {
        uint32_t gold;
        uint32_t stake;
        uint32_t after;
    } kCases[] = {{25300, 2000, 23300}, {2000, 2000, 0}};
    xoso->chooseTab(3);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.gold);
        UserInfo::getInstance()->setBalanceGold(c.gold);
        number(0, "07");
        number(1, "23");
        number(2, "91");
        money(std::to_string(c.stake));
        xoso->betXoso();
        xoso->succesBet();
        EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), c.after);
        EXPECT_EQ(xoso->getBalanceLabel()->getString(), WSupport::convertMoneyAndAddText(c.after));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(xoso->getNumberBox(i)->getText(), "");
        EXPECT_EQ(xoso->getHeldMoney(), 0u);
    }
    // The hall's balance fell meanwhile: the stake leaves 0, not about 4 billion.
    UserInfo::getInstance()->setBalanceGold(25300);
    number(0, "01");
    number(1, "02");
    number(2, "03");
    money("9000");
    xoso->betXoso();
    UserInfo::getInstance()->setBalanceGold(500);
    xoso->succesBet();
    EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), 0u);

    const std::vector<XosoScene::Slot>& slots = xoso->getSlots(3);
    EXPECT_EQ(shownOf(slots[0]), "07x23x91");
    EXPECT_EQ(slots[0].picture->getimageNameNow(), "img_view_betted3_1.png");
    EXPECT_EQ(slots[0].picture->getOpacity(), 255);
    EXPECT_EQ(shownOf(slots[2]), "01x02x03");
    EXPECT_EQ(slots[3].bet.count, 0);
    EXPECT_NE(xoso->getList(3)->getContainer()->getChildByName("xoso_stars"), nullptr);
    // The burst ends and is gone.
    rig.advance(1.5);
    EXPECT_EQ(xoso->getList(3)->getContainer()->getChildByName("xoso_stars"), nullptr);
}

TEST_F(Xoso, TheEleventhBetAppendsASlotAndATouchRaisesItUntilASecondTouch) {
    xoso->chooseTab(2);
    for (int i = 0; i < 11; ++i)
        xoso->createBetObject({i, i + 1, 0, 0, 2, 1000u * static_cast<uint32_t>(i + 1), 2}, 2);
    const std::vector<XosoScene::Slot>& slots = xoso->getSlots(2);
    ASSERT_EQ(slots.size(), 11u);
    const float width = slots[0].picture->getContentSize().width;
    for (size_t i = 0; i < slots.size(); ++i) {
        EXPECT_FLOAT_EQ(slots[i].picture->getPositionX(), static_cast<float>(i) * (width + 2)) << i;
        EXPECT_FLOAT_EQ(slots[i].picture->getPositionY(), 6);
    }
    EXPECT_EQ(shownOf(slots[10]), "10x11");
    EXPECT_FLOAT_EQ(xoso->getList(2)->getContentSize().width, 11 * (width + 2));
    EXPECT_FLOAT_EQ(xoso->getList(2)->getContentSize().height, 60);
    // An empty row always appends one.
    xoso->createBetObject({}, 2);
    EXPECT_EQ(slots.size(), 12u);

    // The list has scrolled to its end: the last filled slot is in reach.
    rig.advance(0.1);
    ASSERT_TRUE(rig.tap(slots[10].picture));
    EXPECT_FLOAT_EQ(slots[10].picture->getPositionY(), 16);
    EXPECT_EQ(slots[10].picture->getimageNameNow(), "img_view_betted2_2.png");
    EXPECT_TRUE(slots[10].picture->getChildByTag(2)->isVisible());
    EXPECT_EQ(static_cast<engine::Label*>(slots[10].picture->getChildByTag(2))->getString(), "11K");
    xoso->chooseBetView(9);
    EXPECT_FLOAT_EQ(slots[10].picture->getPositionY(), 6);
    EXPECT_FLOAT_EQ(slots[9].picture->getPositionY(), 16);
    xoso->chooseBetView(9);
    EXPECT_FLOAT_EQ(slots[9].picture->getPositionY(), 6);
    EXPECT_EQ(slots[9].picture->getimageNameNow(), "img_view_betted2_1.png");
    EXPECT_FALSE(slots[9].picture->getChildByTag(2)->isVisible());
    // An empty slot takes no touch.
    xoso->chooseBetView(11);
    for (const XosoScene::Slot& slot : slots)
        EXPECT_FLOAT_EQ(slot.picture->getPositionY(), 6);
}

TEST_F(Xoso, PlacedBetsAreReadWithBoundsAndRecordsThatDoNotReadAreSkipped) {
    const struct {
        const char* text;
        std::vector<std::string> shown;
    } kCases[] = {
        {"07,23,1000;", {"07x23"}},
        {"07,1000;08,09,2000;", {"07", "08x09"}},
        {"1,2,3,4,5,1000;06,07,1000;", {"06x07"}},  // five numbers
        {"07,100,1000;", {}},                       // a number past 99
        {"0x,1000;", {}},
        {"07;", {}},  // no money
        {"07,;", {}},
        {"07,0;", {}},
        {"07,99999999999;", {}},  // money past 32 bits
        {";;07,3000", {"07"}},
        {"", {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        const std::vector<StructXoso> read = XosoScene::readBets(c.text, 2);
        ASSERT_EQ(read.size(), c.shown.size());
    }
    xoso->chooseTab(2);
    xoso->updateResultLoadBetted("07,23,1000;1,2,3,4,5,1000;05,50,25000;");
    const std::vector<XosoScene::Slot>& slots = xoso->getSlots(2);
    EXPECT_EQ(shownOf(slots[0]), "07x23");
    EXPECT_EQ(shownOf(slots[1]), "05x50");
    EXPECT_EQ(slots[1].bet.stake, 25000u);
    EXPECT_EQ(slots[1].bet.kind, 2);
    EXPECT_EQ(slots[2].bet.count, 0);
}

TEST_F(Xoso, APrizeLabelStandsOnItsPlaceWithItsLastTwoLettersYellow) {
    const float height = xoso->getResultPanel()->getContentSize().height;
    const engine::Label* date = xoso->getDateLabel();
    EXPECT_FLOAT_EQ(date->getPositionY(), height - 58);
    EXPECT_FLOAT_EQ(date->getPositionX(), xoso->getResultPanel()->getContentSize().width / 2);
    // A 28th record and what follows the last ";" are left out.
    xoso->updateResult(aResult() + "77777;tail");
    for (int i = 0; i < XosoScene::kPrizes; ++i) {
        SCOPED_TRACE(i);
        const engine::Label* prize = xoso->getPrizeLabel(i);
        EXPECT_FLOAT_EQ(prize->getPositionX(), XosoScene::LIST_POS[i].x);
        EXPECT_FLOAT_EQ(prize->getPositionY(), height - XosoScene::LIST_POS[i].y);
        const size_t letters = prize->getStringLength();
        for (size_t l = 0; l < letters; ++l) {
            const engine::Color3 wanted =
                l + 2 >= letters ? engine::Color3(255, 255, 0) : engine::Color3(255, 255, 255);
            EXPECT_EQ(prize->getLetterColor(l), wanted) << l;
        }
    }
    EXPECT_EQ(xoso->getPrizeLabel(0)->getString(), "48213");
    EXPECT_EQ(xoso->getDateLabel()->getString(), "01/01/2024");
    // Fewer records: the labels past them keep their text.
    xoso->updateResult("11111;22222;");
    EXPECT_EQ(xoso->getPrizeLabel(1)->getString(), "22222");
    EXPECT_EQ(xoso->getPrizeLabel(2)->getString(), aResult().substr(11, 4));
}

TEST_F(Xoso, PagingShowsASeenDayWithoutARequestAndADayWithoutAResultGivesTheButtonsBack) {
    // Today has no result yet: the day before is asked for, its buttons hidden meanwhile.
    xoso->failLoadResult();
    EXPECT_EQ(days.back(), static_cast<int>(kToday - kDay));
    xoso->updateResult(aResult("11111"));
    EXPECT_EQ(xoso->getDateLabel()->getString(), "31/12/2023");
    EXPECT_EQ(engine::Settings::instance().getString("xoso_" + std::to_string(kToday - kDay)),
              aResult("11111"));
    // A second text for a stored day does not replace it.
    xoso->updateResult(aResult("99999"));
    EXPECT_EQ(engine::Settings::instance().getString("xoso_" + std::to_string(kToday - kDay)),
              aResult("11111"));

    // Back a day: asked for, with the pressed button's spinner turning.
    const size_t asked = days.size();
    ASSERT_TRUE(rig.tap(xoso->getDayButton(0)));
    EXPECT_EQ(days.size(), asked + 1);
    EXPECT_EQ(days.back(), static_cast<int>(kToday - 2 * kDay));
    EXPECT_FALSE(xoso->getDayButton(0)->isVisible());
    EXPECT_FALSE(xoso->getDayButton(1)->isVisible());
    EXPECT_TRUE(xoso->getSpinner(0)->isVisible());
    EXPECT_FALSE(xoso->getSpinner(1)->isVisible());
    // The day before's button stays mirrored after its press effect.
    EXPECT_TRUE(xoso->getDayButton(0)->isFlippedX());
    EXPECT_GT(xoso->getDayButton(0)->getScaleX(), 0);
    const float angle = xoso->getSpinner(0)->getRotation();
    rig.advance(0.5);
    EXPECT_NE(xoso->getSpinner(0)->getRotation(), angle);
    xoso->updateResult(aResult("22222"));
    EXPECT_FALSE(xoso->getSpinner(0)->isVisible());
    EXPECT_EQ(xoso->getDateLabel()->getString(), "30/12/2023");

    // Forward: the stored day shows at once.
    ASSERT_TRUE(rig.tap(xoso->getDayButton(1)));
    EXPECT_EQ(days.size(), asked + 1);
    EXPECT_EQ(xoso->getPrizeLabel(0)->getString(), "11111");
    EXPECT_EQ(xoso->getDateLabel()->getString(), "31/12/2023");

    // Forward past the last drawn day, twice: a day that is not today gives the buttons back and
    // keeps the last day drawn on the panel.
    xoso->nextPageXoso(1);
    xoso->nextPageXoso(1);
    EXPECT_EQ(xoso->getDayShown(), kToday + kDay);
    xoso->failLoadResult();
    EXPECT_EQ(days.size(), asked + 3);
    EXPECT_TRUE(xoso->getDayButton(0)->isVisible());
    EXPECT_TRUE(xoso->getDayButton(1)->isVisible());
    EXPECT_FALSE(xoso->getSpinner(1)->isVisible());
    EXPECT_EQ(xoso->getDayShown(), kToday + kDay);
    EXPECT_EQ(xoso->getDateLabel()->getString(), "31/12/2023");
}

// The seen days live in the program's settings file: a new start over it shows them unasked.
TEST_F(Xoso, ASeenDayShowsWithoutARequestAfterARestartOverTheSameSettings) {
    testsupport::TempFolder folder;
    const std::string file = folder.path() + "settings.txt";
    ASSERT_TRUE(engine::Settings::instance().useFile(file));
    xoso->failLoadResult();
    xoso->updateResult(aResult("31337"));

    engine::Settings::instance().reset();
    ASSERT_TRUE(engine::Settings::instance().useFile(file));
    days.clear();
    open();
    ASSERT_EQ(days.size(), 1u);
    xoso->nextPageXoso(-1);
    EXPECT_EQ(days.size(), 1u);
    EXPECT_EQ(xoso->getPrizeLabel(0)->getString(), "31337");
    EXPECT_EQ(xoso->getDateLabel()->getString(), "31/12/2023");
    engine::Settings::instance().useMemory();
}

TEST_F(Xoso, TheHistoryButtonOpensTheStatementWithTheQueryValuesPercentEncoded) {
    platform::ScriptedHost& host = platform::ScriptedHost::install();
    const struct {
        const char* fullName;
        std::vector<std::pair<const char*, const char*>> settings;
        const char* address;
    } kCases[] = {
        // "Lan?>" is "TGFuPz4=" in Base64: its "=" and the act's "Mg==" are written %3D.
        {"Lan?>", {}, "http://127.0.0.1:9080/statement?id=TGFuPz4%3D&act=Mg%3D%3D"},
        // "+" and "/" would read otherwise in a query.
        {"\xfb\xff",
         {{"host", "hall.example"}},
         "http://hall.example:9080/statement?id=%2B%2F8%3D&act=Mg%3D%3D"},
        {"Ann",
         {{"statement_scheme", "https"}, {"statement_host", "pages.example"}, {"statement_port", "8443"}},
         "https://pages.example:8443/statement?id=QW5u&act=Mg%3D%3D"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.address);
        configuration::Config::resetDeployment();
        for (const auto& [key, value] : c.settings)
            configuration::Config::setDeploymentValue(key, value);
        UserInfo::getInstance()->setFullName(c.fullName);
        const size_t before = host.callsOf("openFanpage").size();
        ASSERT_TRUE(rig.tap(xoso->getHistoryButton()));
        ASSERT_EQ(host.callsOf("openFanpage").size(), before + 1);
        EXPECT_EQ(engine::platformText(host.callsOf("openFanpage").back().args, 0), c.address);
    }
    // The bridge's http-or-https check stays: another scheme opens nothing.
    configuration::Config::setDeploymentValue("statement_scheme", "file");
    const size_t before = host.callsOf("openFanpage").size();
    ASSERT_TRUE(rig.tap(xoso->getHistoryButton()));
    EXPECT_EQ(host.callsOf("openFanpage").size(), before);
}

TEST_F(Xoso, TheScreenSendsAKeepAliveEveryTenSecondsAndBackLeaves) {
    EXPECT_TRUE(queued(32).empty());
    rig.advance(10.05);
    ASSERT_EQ(queued(32).size(), 1u);
    EXPECT_EQ(queued(32)[0]->getString(0, ""), "tok-5");
    rig.advance(10);
    EXPECT_EQ(queued(32).size(), 2u);

    ASSERT_TRUE(rig.tap(xoso->getBackButton()));
    EXPECT_EQ(backs, 1);
    xoso->onKeyBack();
    EXPECT_EQ(backs, 2);
    EXPECT_EQ(rig.audio().calls().back().file, "snd_button_clicked.mp3");
}
