// The bet dialog: the host's level chooser, the table's bet changes, the slider and radio
// choices, OK and cancel in each mode with their refusals, the zero and overflow guards, and the
// touches it keeps from what lies below it.
#include "tables/common/BoxBets.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/TestRig.h"
#include "kit/SliderCustom.h"
#include "kit/WButtonSprite.h"
#include "kit/WSprite.h"
#include "kit/WTextButton.h"
#include "kit/WXmlReader.h"
#include "overlay/ToastLayer.h"
#include "state/UserInfo.h"

namespace {

// Drives a real bet box inside a test scene and records what it reports. Amounts the box sends
// land in two lists, one per callback, while refusals are read from the toast layer's shared
// queue. A case sets the table's bet, opens the box in a mode, moves the slider or picks a radio,
// then taps OK or cancel and compares lists, toasts and labels. Balance and toast queue live in
// singletons, so they outlast a box and have to be set or drained per case.
class BoxBetsTest : public ::testing::Test {
protected:
    BoxBetsTest() {
        WXmlReader::getInstance()->preload("strings.xml");
        rebuild();
    }

    // A new box in place of the last one, hidden, with an origin of 100, as a table makes it.
    void rebuild() {
        // The constructor's first call finds null here, because the member's initializer runs
        // before the constructor body.
        if (m_box)
            m_box->removeFromParent();
        m_box = BoxBets::create();
        m_box->setVisible(false);
        m_rig.scene()->addChild(m_box);
        m_box->setFunChangeBets([this](unsigned amount) { m_changeBets.push_back(amount); });
        m_box->setFunChangeTableInfo([this](unsigned amount) { m_changeTableInfo.push_back(amount); });
        m_box->setBetOrigin(100);
        // The toasts of an earlier case go first (each stays a moment, then fades).
        EXPECT_TRUE(m_rig.runUntil([] { return ToastLayer::getInstance()->getQueue().empty(); }, 2000));
        // Cleared last, so that nothing reported while the box was being built counts towards the
        // case.
        m_changeBets.clear();
        m_changeTableInfo.clear();
    }

    // Opens the box as the tables do: the mode, then visible.
    void open(int mode, unsigned value = 0) {
        // The mode goes first because the host refresh works on a box already in mode 1; the box
        // is shown when its content is ready.
        m_box->showBox(mode, value);
        if (mode == 1)
            m_box->refreshDisplayBetForHost();
        m_box->setVisible(true);
    }
    void tapOk() { m_rig.tap(m_box->getBtnOk()); }
    void tapCancel() { m_rig.tap(m_box->getBtnCancel()); }

    // The toasts the box showed and that are still queued, oldest first.
    static std::vector<std::string> toasts() {
        // The queue is a live reference into the singleton, so a copy is returned that later
        // frames cannot change.
        const auto& queue = ToastLayer::getInstance()->getQueue();
        return std::vector<std::string>(queue.begin(), queue.end());
    }
    static std::string text(const char* key) { return WXmlReader::getInstance()->getNodeTextByTagName(key); }
    // Returns radio indexes, not tags: index 0 has tag 1, index 1 tag 10 and index 2 tag 20. An
    // empty result means that no radio stands for the bet.
    std::vector<int> markedRadios() const {
        std::vector<int> marked;
        for (int i = 0; i < BoxBets::kRadioCount; ++i) {
            if (m_box->isRadioMarked(i))
                marked.push_back(i);
        }
        return marked;
    }

    // Both lists are declared before the rig and so are destroyed after it; the callbacks capture
    // this and write into them.
    std::vector<unsigned> m_changeBets;
    std::vector<unsigned> m_changeTableInfo;
    engine::TestRig m_rig;
    BoxBets* m_box = nullptr;
};

TEST_F(BoxBetsTest, ANewBoxIsTheFirstModeWithTheX5Slider) {
    EXPECT_EQ(m_box->getMode(), 1);
    EXPECT_EQ(m_box->getBoxId(), 1);
    // Five multiples need four steps, since step 0 already stands for X1.
    EXPECT_EQ(m_box->getSlider()->getStepValue(), 4);
    EXPECT_EQ(m_box->getMark(4)->getString(), "X5");
    EXPECT_TRUE(m_box->getMark(0)->isVisible());
    EXPECT_FALSE(m_box->getMark(2)->isVisible());
    EXPECT_EQ(m_box->getTitle()->getFrameName(), "img_txt_10.png");
    EXPECT_EQ(markedRadios(), std::vector<int>{0});
    EXPECT_EQ(m_box->getTitleLabel()->getString(), text("txt_box_bets_title_other_player") + ":");
}

// The number of steps is one less than the last multiple, so X50 has 49. Kind 7 has no slider of
// its own here and gets the X5 one. One box runs through the kinds in turn, so a switch must
// replace steps, track and marks left by the kind before.
TEST_F(BoxBetsTest, SliderKinds) {
    struct Case {
        int kind;
        int steps;
        const char* track;
        const char* last;
    };
    const Case cases[] = {{3, 49, "img_progressbar_bet_lieng_bg.png", "X50"},
                          {2, 19, "img_progressbar_bet_lieng_bg.png", "X20"},
                          {1, 4, "img_progressbar_bet_bg.png", "X5"},
                          {7, 4, "img_progressbar_bet_bg.png", "X5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        m_box->setBoxIdByGame(c.kind);
        EXPECT_EQ(m_box->getBoxId(), c.kind);
        EXPECT_EQ(m_box->getSlider()->getStepValue(), c.steps);
        EXPECT_EQ(m_box->getSlider()->getBackgroundSprite()->getFrameName(), c.track);
        EXPECT_EQ(m_box->getMark(4)->getString(), c.last);
        EXPECT_FALSE(m_box->getMark(1)->isVisible());
    }
}

TEST_F(BoxBetsTest, HostChooserOpensOnTheLevelOfTheBet) {
    struct Case {
        unsigned bet;
        // Seven steps join eight levels, so a level's value is its index x 100 / 7. 2000 is index
        // 2, which gives about 28.57; 100000 is index 7 and gives 100.
        float sliderValue;  // of 0 to 100 over seven steps
    };
    // A bet that is no level opens the chooser on the first level, 500.
    for (const Case& c : {Case{700, 0}, Case{500, 0}, Case{2000, 200.0f / 7}, Case{100000, 100}}) {
        SCOPED_TRACE(c.bet);
        m_box->setBet(c.bet);
        open(1);
        EXPECT_NEAR(m_box->getSlider()->getValue(), c.sliderValue, 0.01);
        // The label keeps the bet itself: 700 is still shown although the slider stands on 500.
        EXPECT_EQ(m_box->getValueLabel()->getString(), std::to_string(c.bet));
        EXPECT_FALSE(m_box->getRadio(0)->isVisible());
        EXPECT_FALSE(m_box->getEditBox()->isVisible());
        EXPECT_TRUE(m_box->getValueBackground()->isVisible());
    }
    // Moving the slider replaces the bet in the label with the level of that step.
    m_box->getSlider()->setNowStep(1);
    EXPECT_EQ(m_box->getValueLabel()->getString(), "1000");
    m_box->getSlider()->setNowStep(7);
    EXPECT_EQ(m_box->getValue(), 100000u);
}

// With a table bet of 1000 the own bet must lie between 1000 and 5000: 8000 is lowered to 5000,
// 3000 stays, and 500 is raised to 1000.
TEST_F(BoxBetsTest, TableBetKeepsTheOwnBetWithinFiveTimesIt) {
    struct Case {
        unsigned ownBefore;
        unsigned ownAfter;
    };
    for (const Case& c : {Case{8000, 5000}, Case{3000, 3000}, Case{500, 1000}}) {
        SCOPED_TRACE(c.ownBefore);
        // The own bet carries over between calls. Without a new box the 5000 left by the first
        // case would survive setBet(3000), being within 15000, and the assertion below would fail.
        rebuild();
        m_box->setBet(c.ownBefore);  // a bet not below the own bet becomes it
        ASSERT_EQ(m_box->getOwnBet(), c.ownBefore);
        m_box->setBet(1000);
        EXPECT_EQ(m_box->getOwnBet(), c.ownAfter);
        EXPECT_EQ(m_box->getBetsByHost(), 1000u);
        EXPECT_EQ(m_box->getEditBox()->getText(), "1000");
        EXPECT_EQ(m_box->getRadioLabel(1)->getString(), "1.000");  // 10 x the origin of 100
        EXPECT_EQ(markedRadios(), std::vector<int>{1});            // 1000 / 100 = tag 10
    }
}

TEST_F(BoxBetsTest, X5SliderOffersOneToFiveTimesTheTableBet) {
    m_box->setBet(2000);
    open(2);
    EXPECT_EQ(m_box->getTitle()->getFrameName(), "img_txt_22.png");
    EXPECT_TRUE(m_box->getSlider()->isVisible());
    EXPECT_TRUE(m_box->getMark(2)->isVisible());
    std::vector<std::string> offered;
    // Step n offers n + 1 times the table's bet, so step 0 is 2000 and step 4 is 10000.
    for (int step = 0; step <= 4; ++step) {
        m_box->getSlider()->setNowStep(step);
        offered.push_back(m_box->getValueLabel()->getString());
    }
    EXPECT_EQ(offered, (std::vector<std::string>{"2000", "4000", "6000", "8000", "10000"}));
}

TEST_F(BoxBetsTest, SliderFollowsATouchOnItsTrack) {
    m_box->setBet(2000);
    open(2);
    SliderCustom* slider = m_box->getSlider();
    // The right end of the track at half its height, turned into world coordinates because the rig
    // taps a point of the scene. This goes through the touch handling that setNowStep skips.
    const engine::Vec2 end = slider->convertToWorldSpace(
        engine::Vec2(slider->getContentSize().width, slider->getContentSize().height / 2));
    m_rig.tap(end);
    EXPECT_EQ(m_box->getValue(), 10000u);
}

// OK in each mode: what it sends, what it shows, whether the box closes.
TEST_F(BoxBetsTest, OkButton) {
    // Mode 1 compares the choice with the table's bet and reports through the table-info callback.
    // Modes 2 and 3 report through the bets callback, and box 1 compares with the own bet first,
    // so an unchanged amount sends nothing.
    struct Case {
        const char* name;
        // Box 1 refuses an amount above the balance. Box 2 lowers it instead: step 3 asks for
        // 4000, and with a balance of 3000 it sends 3000. Box 3 sends its 8000 as it is.
        int boxId;
        int mode;
        unsigned bet;        // the table's bet (setBet)
        unsigned modeValue;  // showBox's value in mode 3
        int slideTo;         // step of the slider, or -1
        // In mode 3 the share is tag / 20 of the value: for 8000, tag 1 is taken as a quarter,
        // 2000, tag 10 gives 4000 and tag 20 the whole 8000.
        int radio;           // tag of the radio tapped, or 0
        unsigned balance;
        std::vector<unsigned> tableInfo;
        std::vector<unsigned> bets;
        std::vector<std::string> toasts;
        // Box 1 takes the sent amount as its own bet at once; boxes 2 and 3 leave the own bet as
        // it was.
        unsigned ownBetAfter;
    };
    // The toast is this text followed by the balance with dots between thousands, so 9000 ends it
    // as 9.000.
    const std::string top = text("txt_box_bets_betmoney_over_range_top");
    const Case cases[] = {
        {"mode 1, the table's bet again", 1, 1, 2000, 0, -1, 0, 9000, {}, {}, {}, 2000},
        {"mode 1, a new level", 1, 1, 2000, 0, 4, 0, 90000, {10000}, {}, {}, 2000},
        {"mode 1, above the balance", 1, 1, 2000, 0, 4, 0, 9000, {}, {}, {top + "9.000"}, 2000},
        {"mode 2, X5, the own bet again", 1, 2, 1000, 0, 0, 0, 9000, {}, {}, {}, 1000},
        {"mode 2, X5, three times", 1, 2, 1000, 0, 2, 0, 9000, {}, {3000}, {}, 3000},
        {"mode 2, X5, above the balance",
         1,
         2,
         1000,
         0,
         4,
         0,
         4000,
         {},
         {},
         {text("txt_box_bets_not_enought_balance")},
         1000},
        {"mode 2, X20, lowered to the balance", 2, 2, 1000, 0, 3, 0, 3000, {}, {3000}, {}, 1000},
        {"mode 2, X20, within the balance", 2, 2, 1000, 0, 3, 0, 5000, {}, {4000}, {}, 1000},
        // The amount sent in mode 3 is the radio's share of the value; the checks use it, not the
        // edit box (which holds tag x origin, here 1000, the own bet).
        {"mode 3, half the value", 1, 3, 1000, 8000, -1, 10, 5000, {}, {4000}, {}, 4000},
        {"mode 3, half the value above the balance",
         1,
         3,
         1000,
         8000,
         -1,
         10,
         3000,
         {},
         {},
         {text("txt_box_bets_not_enought_balance")},
         1000},
        {"mode 3, a quarter equal to the own bet", 1, 3, 2000, 8000, -1, 1, 9000, {}, {}, {}, 2000},
        {"mode 3, other box, not lowered", 3, 3, 1000, 8000, -1, 20, 3000, {}, {8000}, {}, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Own bet, slider and queued toasts would otherwise leak from one row into the next.
        rebuild();
        UserInfo::getInstance()->setBalanceFree(c.balance);
        m_box->setBoxIdByGame(c.boxId);
        m_box->setBet(c.bet);
        open(c.mode, c.modeValue);
        // With -1 the slider stays where opening put it, which is how the first row confirms the
        // table's bet unchanged.
        if (c.slideTo >= 0)
            m_box->getSlider()->setNowStep(c.slideTo);
        if (c.radio)
            m_box->radioButtonClicked(c.radio);
        tapOk();
        EXPECT_EQ(m_changeTableInfo, c.tableInfo);
        EXPECT_EQ(m_changeBets, c.bets);
        EXPECT_EQ(toasts(), c.toasts);
        EXPECT_EQ(m_box->getOwnBet(), c.ownBetAfter);
        // The box closes in these rows even when the amount was refused with a toast; invalid text
        // in the edit box is what keeps it open.
        EXPECT_FALSE(m_box->isVisible());
        EXPECT_FALSE(m_box->getBtnOk()->isVisible());
    }
}

TEST_F(BoxBetsTest, ModeOneRefusesALevelBelowTheOrigin) {
    // Raised from the fixture's 100, under which the level of 500 would pass.
    m_box->setBetOrigin(1000);
    m_box->setBet(2000);
    open(1);
    m_box->getSlider()->setNowStep(0);  // 500
    // A value that differs from the bet, so that the 2000 expected below proves the refusal
    // rewrote the edit box.
    m_box->getEditBox()->setText("777");
    tapOk();
    EXPECT_EQ(toasts(), std::vector<std::string>{text("txt_box_bets_betmoney_over_range_bottom")});
    EXPECT_EQ(m_box->getEditBox()->getText(), "2000");
    EXPECT_TRUE(m_changeTableInfo.empty());
}

TEST_F(BoxBetsTest, RefusedBalanceResetsSliderAndValue) {
    UserInfo::getInstance()->setBalanceFree(1000);
    m_box->setBet(1000);
    open(2);
    // Step 4 asks for 5 x 1000 = 5000, above the balance of 1000.
    m_box->getSlider()->setNowStep(4);
    tapOk();
    // 20 is a fifth of the slider's range of 0 to 100, the place of one times the bet out of five.
    EXPECT_FLOAT_EQ(m_box->getSlider()->getValue(), 20);
    EXPECT_EQ(m_box->getValueLabel()->getString(), "1000");
}

// The text may hold digits alone and must fit 32 unsigned bits, so 4294967295 passes and one more
// fails. Leading zeros do not count towards the size: seventeen characters that amount to 1 pass.
// Empty text passes too.
TEST_F(BoxBetsTest, EditBoxCheck) {
    struct Case {
        const char* text;
        bool numeric;
    };
    const Case cases[] = {{"", true},
                          {"0", true},
                          {"123", true},
                          {"12a", false},
                          {"-5", false},
                          {"4294967295", true},
                          {"4294967296", false},
                          {"9999999999", false},
                          {"00000000000000001", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(BoxBets::checkInputIsNumeric(c.text), c.numeric);
    }
    // Null is refused, unlike the empty text above.
    EXPECT_FALSE(BoxBets::checkInputIsNumeric(nullptr));
}

// OK checks the edit box even in mode 2, where the amount comes from the slider. 4294967296 has
// just ten digits, so the length limit does not keep it out and the range check has to.
TEST_F(BoxBetsTest, ANonNumericOrOverflowingAmountKeepsTheBoxOpen) {
    for (const char* typed : {"12a", "4294967296"}) {
        SCOPED_TRACE(typed);
        rebuild();
        m_box->setBet(1000);
        open(2);
        m_box->getEditBox()->setText(typed);
        tapOk();
        EXPECT_EQ(toasts(), std::vector<std::string>{text("txt_box_bets_money_invalid")});
        EXPECT_TRUE(m_box->isVisible());
        EXPECT_TRUE(m_changeBets.empty());
    }
    // The box's own edit box takes no more than ten digits.
    m_rig.typeText(m_box->getEditBox(), "123456789012");
    EXPECT_EQ(m_box->getEditBox()->getText().size(), 10u);
}

TEST_F(BoxBetsTest, ZeroBetOrOriginDividesNothing) {
    // A table's bet of 0: no slider step, no radio.
    m_box->setBet(0);
    // Five times a table bet of 0 is 0, so the own bet cannot stay above it.
    EXPECT_EQ(m_box->getOwnBet(), 0u);
    EXPECT_FLOAT_EQ(m_box->getSlider()->getValue(), 0);
    EXPECT_TRUE(markedRadios().empty());
    open(2);
    // Cancel works out the radio from the table's bet again, so it needs the same guard as setBet.
    tapCancel();
    EXPECT_TRUE(markedRadios().empty());

    // An origin of 0: no radio stands for the bet, in setBet and in cancel.
    m_box->setBetOrigin(0);
    m_box->setBet(1000);
    EXPECT_TRUE(markedRadios().empty());
    open(1);
    // Marks a radio by hand first; otherwise the empty result after cancel would prove nothing.
    m_box->radioButtonClicked(10);
    EXPECT_EQ(markedRadios(), std::vector<int>{1});
    tapCancel();
    EXPECT_TRUE(markedRadios().empty());
    EXPECT_EQ(m_box->getEditBox()->getText(), "1000");
}

// 3000000000 is above the signed limit of 2147483647, and five times it does not fit 32 bits. A
// wrapped product would be 2115098112, below the bet itself, and would pull the own bet down.
TEST_F(BoxBetsTest, LargeAmountsStayPositive) {
    m_box->setBet(3000000000u);
    EXPECT_EQ(m_box->getValueLabel()->getString(), "3000000000");
    EXPECT_EQ(m_box->getValue(), 3000000000u);
    UserInfo::getInstance()->setBalanceFree(4000000000u);
    m_box->setBoxIdByGame(2);
    open(2);
    tapOk();
    // Box 2 sends the amount although it equals the own bet, where box 1 would send nothing. The
    // balance of 4000000000 is higher, so nothing is lowered.
    EXPECT_EQ(m_changeBets, std::vector<unsigned>{3000000000u});
}

TEST_F(BoxBetsTest, ModeThreeOffersShares) {
    m_box->setBet(1000);
    // The labels show shares of the 9000 given here, not multiples of the origin: 9000 / 4 = 2250,
    // 9000 / 2 = 4500, and the whole.
    open(3, 9000);
    EXPECT_FALSE(m_box->getTitle()->isVisible());
    EXPECT_FALSE(m_box->getEditBox()->isVisible());
    EXPECT_EQ(m_box->getRadioLabel(0)->getString(), "2.250");
    EXPECT_EQ(m_box->getRadioLabel(1)->getString(), "4.500");
    EXPECT_EQ(m_box->getRadioLabel(2)->getString(), "9.000");
    const float y = m_box->getBackground()->getContentSize().height / 2;
    EXPECT_FLOAT_EQ(m_box->getRadio(0)->getPositionY(), y);
    // A tap on a radio's label chooses it as the radio does.
    m_rig.tap(m_box->getRadioLabel(2));
    // The chosen radio is reported by its tag, 20, while the mark is found at index 2.
    EXPECT_EQ(m_box->getChosenRadio(), 20);
    EXPECT_EQ(markedRadios(), std::vector<int>{2});
    // The hidden edit box still gets tag x origin, 20 x 100, and not the 9000 that the label
    // shows.
    EXPECT_EQ(m_box->getEditBox()->getText(), "2000");
}

TEST_F(BoxBetsTest, CancelRestoresTheTableBet) {
    m_box->setBet(2000);
    open(1);
    // Tag 30 puts 30 x 100 = 3000 into the edit box, so the return to 2000 can be seen.
    m_box->radioButtonClicked(30);
    EXPECT_EQ(m_box->getEditBox()->getText(), "3000");
    tapCancel();
    EXPECT_EQ(m_box->getEditBox()->getText(), "2000");
    // 2000 / 100 = 20, which is the tag of the radio at index 2.
    EXPECT_EQ(markedRadios(), std::vector<int>{2});
    EXPECT_FALSE(m_box->isVisible());
    EXPECT_FALSE(m_box->getSlider()->isVisible());
    EXPECT_TRUE(m_changeTableInfo.empty());
}

TEST_F(BoxBetsTest, TouchesUnderTheOpenBoxReachNothing) {
    int below = 0;
    WButtonSprite* button = WButtonSprite::create("img_btn_1.png", "");
    button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    button->setPosition(engine::Vec2(60, 30));
    button->setOnTouchFunc([&below] { ++below; });
    // The lower order of -1 puts the button beneath the box, which was added with the default
    // order.
    m_rig.scene()->addChild(button, -1);
    m_box->setBet(1000);
    open(2);
    m_rig.tap(engine::Vec2(60, 30));
    EXPECT_EQ(below, 0);
    tapCancel();
    m_rig.tap(engine::Vec2(60, 30));
    // The same touch now arrives, which shows that the box, and not a missed button, stopped the
    // first one.
    EXPECT_EQ(below, 1);
}

}  // namespace
