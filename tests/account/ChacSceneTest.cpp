// The older top-up screen on the test rig, the hub's callbacks recorded: its modes and pages,
// the account information, the tab strings, the package table with the carrier tabs and notes,
// the telco card form's checks and promotion panel, and the PIN's rules and answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/ChacScene.h"
#include "engine/Audio.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/TextFormat.h"
#include "kit/WEncrypt.h"
#include "kit/WXmlReader.h"
#include "overlay/BoxDialog.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "shell/SignInSecret.h"
#include "state/UserInfo.h"

namespace {

using Lines = std::vector<std::string>;

// Expected wording is looked up by key in the strings that SetUp preloads, so the checks follow
// the string table and hold no copied sentences.
std::string text(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

// The caption is the child with tag 2, and the cast to a label is unchecked, so pass only buttons
// that have a label there.
std::string captionOf(const engine::Node* button) {
    return static_cast<const engine::Label*>(button->getChildByTag(2))->getString();
}

// Each test gets a new rig, a null screen and an empty record, but UserInfo, TopLayer and the kept
// sign-in secret are shared objects that outlive it. SetUp therefore gives the shared values a
// known start, and TearDown puts back those that would change how another test's screen opens.
class ChacSceneTest : public ::testing::Test {
protected:
    // These values must be in place before open() builds the screen. The gold of 120000 is what
    // the first test reads as "120K"; the free balance of 70000 differs from the 500000 sent
    // later, so a reply that failed to store its coins would be noticed.
    void SetUp() override {
        WXmlReader::getInstance()->preload("strings.xml");
        UserInfo* user = UserInfo::getInstance();
        user->setBalanceGold(120000);
        user->setBalanceFree(70000);
        user->setPurcharseStatus(1);
        user->setRewardStatus(1);
        sign_in_secret::forget();
    }
    // One test closes purchases and another keeps a password digest; neither may leak into tests
    // that run later in the same process.
    void TearDown() override {
        UserInfo::getInstance()->setPurcharseStatus(1);
        sign_in_secret::forget();
    }
    // The callbacks are set after scene() returns and before the screen goes on the stage, so what
    // it asks for while entering or later is recorded, but nothing it does inside scene() is. Call
    // this after any change to UserInfo that the test depends on.
    ChacScene* open() {
        screen = ChacScene::scene();
        screen->setFuncLoadEtemetInfo(
            [this](unsigned char k) { asked.push_back("148 " + std::to_string(k)); });
        // std::to_string takes the unsigned char as an integer, so the record holds the digit "1"
        // and not the character with that code.
        screen->setFuncLoadVisaInfo([this](unsigned char k) { asked.push_back("91 " + std::to_string(k)); });
        screen->setFuncLoadExchangeRate(
            [this](unsigned char t) { asked.push_back("158 " + std::to_string(t)); });
        screen->setFuncOpenLink([this](int t) { asked.push_back("182 " + std::to_string(t)); });
        // The parts are joined by single spaces in the order code, number, serial. An empty code
        // leaves two spaces after "89", which is how a card sent without a carrier code is
        // recognised.
        screen->setFuncReChange([this](std::string code, std::string number, std::string serial) {
            asked.push_back("89 " + code + " " + number + " " + serial);
        });
        rig.stage().replaceScene(screen);
        rig.frame();
        // The overlay is a shared object, so it is added to each new screen after a frame has put
        // that screen on the stage; order 1000 keeps it above the screen's own children.
        screen->addChild(TopLayer::getInstance(), 1000);
        rig.frame();
        return screen;
    }
    // Returns the newest queued toast, or an empty string when there is none. The text is copied
    // before the clock runs on by ten seconds, which gives the toast time to go so that the next
    // case doesn't read it again.
    std::string takeToast() {
        const auto& queue = ToastLayer::getInstance()->getQueue();
        const std::string shown = queue.empty() ? "" : queue.back();
        rig.advance(10);
        return shown;
    }
    // Visibility is asked first, so a code remaining from a box that has already closed counts as
    // 0, the value the PIN table uses for "no notice".
    int shownCode() const {
        return TopLayer::getInstance()->getBoxDialog()->isVisible() ? TopLayer::getInstance()->getErrorCode()
                                                                    : 0;
    }
    static mp::protocol::MpMessage reply(unsigned int type) { return mp::protocol::MpMessage(type); }
    // The page is recognised by its exact position and not by a visibility flag, so a new layout
    // of the form has to be followed here.
    bool formShows() const { return screen->getCardForm()->getPosition() == engine::Vec2(0, 50); }
    bool tableShows() const { return screen->getTablePage()->getPosition() == engine::Vec2(200, 0); }

    // As a member the rig is constructed before SetUp runs and destroyed after TearDown, so both
    // can rely on it.
    engine::TestRig rig;
    // Set by open() and null until then; the stage is given the screen, and the fixture never
    // deletes it.
    ChacScene* screen = nullptr;
    // Requests in the order they were made. Tests that check one step at a time clear it first.
    Lines asked;
};

}  // namespace

// --- Frame, modes and pages ---

TEST_F(ChacSceneTest, TheModeAndPageFollowTheSideButtonsThePageButtonsAndChangeTab) {
    open();
    EXPECT_EQ(screen->getMode(), ChacScene::kTopUpMode);
    EXPECT_EQ(screen->getPage(), ChacScene::kCardPage);
    EXPECT_TRUE(formShows());
    // All three page buttons, so that each page can be reached; no exchange direction.
    EXPECT_TRUE(screen->getSmsButton()->isVisible());
    EXPECT_TRUE(screen->getVisaButton()->isVisible());
    EXPECT_FALSE(screen->getCoinDirection()->isVisible());
    EXPECT_EQ(screen->getGoldLabel()->getString(), "120K");
    EXPECT_EQ(screen->getCoinLabel()->getString(), "0");

    // The steps form one path, each starting from the mode and page the step before left, so they
    // can't be reordered or run alone. For example, "the current direction again" asks nothing
    // only because the step before it has already opened direction 0.
    const struct {
        const char* what;
        // An ASSERT inside one of these lambdas leaves only the lambda: the checks of that step
        // and the later steps still run after a missed tap.
        std::function<void()> act;
        unsigned char mode;
        unsigned char page;
        // The page alone doesn't tell what is on show: in the exchange mode getPage() stays at
        // kCardPage while the form is away from its place.
        bool form;
        Lines asked;
    } kSteps[] = {
        {"changeTab 0 leaves the page",
         [&] { screen->changeTab(0); },
         ChacScene::kTopUpMode,
         ChacScene::kCardPage,
         true,
         {}},
        {"changeTab 1: the exchange mode at direction 0, no PIN asked",
         [&] { screen->changeTab(1); },
         ChacScene::kExchangeMode,
         ChacScene::kCardPage,
         false,
         {"158 0"}},
        {"the current direction again does nothing",
         [&] { screen->btnExchangeCLicked(0); },
         ChacScene::kExchangeMode,
         ChacScene::kCardPage,
         false,
         {}},
        {"the other direction",
         [&] { ASSERT_TRUE(rig.tap(screen->getCoinDirection())); },
         ChacScene::kExchangeMode,
         ChacScene::kCardPage,
         false,
         {"158 1"}},
        {"changeTab 2: the top-up mode's card page",
         [&] { screen->changeTab(2); },
         ChacScene::kTopUpMode,
         ChacScene::kCardPage,
         true,
         {}},
        {"the card-payment page asks for its packages",
         [&] { ASSERT_TRUE(rig.tap(screen->getVisaButton())); },
         ChacScene::kTopUpMode,
         ChacScene::kVisaPage,
         false,
         {"91 1"}},
        {"the card page",
         [&] { ASSERT_TRUE(rig.tap(screen->getCardButton())); },
         ChacScene::kTopUpMode,
         ChacScene::kCardPage,
         true,
         {}},
        {"the SMS page asks for its packages",
         [&] { screen->btnEtemetClicked(true); },
         ChacScene::kTopUpMode,
         ChacScene::kSmsPage,
         false,
         {"148 1"}},
        {"the buy side button",
         [&] { ASSERT_TRUE(rig.tap(screen->getBuySide())); },
         ChacScene::kTopUpMode,
         ChacScene::kCardPage,
         true,
         {}},
    };
    for (const auto& s : kSteps) {
        SCOPED_TRACE(s.what);
        // Cleared before the act, so an empty expectation proves that this very step sent nothing.
        asked.clear();
        s.act();
        rig.frame();
        EXPECT_EQ(screen->getMode(), s.mode);
        EXPECT_EQ(screen->getPage(), s.page);
        EXPECT_EQ(formShows(), s.form);
        EXPECT_EQ(asked, s.asked);
    }
}

TEST_F(ChacSceneTest, WithPurchasesClosedTheCardPaymentPageComesFirstAndTheOthersHide) {
    // The status has to change before open(), since the test is about the page the screen starts
    // on.
    UserInfo::getInstance()->setPurcharseStatus(0);
    open();
    EXPECT_EQ(screen->getPage(), ChacScene::kVisaPage);
    EXPECT_TRUE(screen->getVisaButton()->isVisible());
    EXPECT_FALSE(screen->getSmsButton()->isVisible());
    EXPECT_FALSE(screen->getCardButton()->isVisible());
    EXPECT_FALSE(screen->getExchangeSide()->isVisible());
    EXPECT_FALSE(screen->getTransferSide()->isVisible());
    EXPECT_TRUE(screen->getBuySide()->isVisible());
    // The card page's button only clicks; the SMS page asks for the private link.
    screen->btnCacClicked(true);
    EXPECT_EQ(screen->getPage(), ChacScene::kVisaPage);
    // The click sound shows that the handler did run, so the unchanged page is its decision and
    // not a missed call.
    EXPECT_EQ(rig.audio().calls().back().file, "snd_button_clicked.mp3");
    screen->btnEtemetClicked(true);
    // The record isn't cleared after open(), so this also shows that opening on the card-payment
    // page sent no request through the callbacks, and that the SMS button asked for the link in
    // place of "148 1".
    EXPECT_EQ(asked, Lines{"182 1"});
    EXPECT_EQ(screen->getPage(), ChacScene::kVisaPage);
}

TEST_F(ChacSceneTest, TheAccountInformationFillsTheCoinPillAndThePinFlag) {
    open();
    // The order matters: the second case expects the 500K stored by the first. The two fields
    // behave differently when absent: missing coins keep the old balance, while a missing PIN
    // field turns the flag off again.
    const struct {
        const char* what;
        bool coins;
        bool pin;
        std::string coinLabel;
        bool pinSet;
    } kCases[] = {
        {"both", true, true, "500K", true},
        // A reply that says nothing of the coins leaves them and their pill.
        {"neither", false, false, "500K", false},
        {"the coins alone", true, false, "500K", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        mp::protocol::MpMessage info = reply(ChacScene::kAccountInfoReply);
        info.addUInt32(1, 0);
        // Field 80 carries the coins and field 5 the PIN flag; leaving the field out altogether,
        // not sending a zero, is what the cases vary.
        if (c.coins)
            info.addUInt32(80, 500000);
        if (c.pin)
            info.addUInt8(5, 1);
        screen->executePacket(&info);
        EXPECT_EQ(screen->getCoinLabel()->getString(), c.coinLabel);
        EXPECT_EQ(UserInfo::getInstance()->getBalanceFree(), 500000u);
        EXPECT_EQ(screen->isPinSet(), c.pinSet);
    }
}

TEST_F(ChacSceneTest, TabStringsNameTheSmsButtonFromTwoTextsAndTheCardButtonFromThree) {
    open();
    // The captions from the build are kept, since one text alone must leave both buttons as they
    // were.
    const std::string sms = captionOf(screen->getSmsButton());
    const std::string card = captionOf(screen->getCardButton());
    // The cases build on each other. Two texts rename the SMS button from the first; three also
    // rename the card button from the second; an empty text keeps the present caption. So after
    // "Two", the list "", "Texts", "Here" leaves "Two" on the SMS button and puts "Texts" on the
    // card button.
    const struct {
        Lines labels;
        std::string sms;
        std::string card;
    } kCases[] = {
        {{"One"}, sms, card},
        {{"Two", "Texts"}, "Two", card},
        {{"", "Texts", "Here"}, "Two", "Texts"},
        {{"Three", "", "Here"}, "Three", "Texts"},
    };
    for (const auto& c : kCases) {
        screen->setTabString(c.labels);
        EXPECT_EQ(captionOf(screen->getSmsButton()), c.sms);
        EXPECT_EQ(captionOf(screen->getCardButton()), c.card);
    }
}

// --- The package table, tabs and notes ---

TEST_F(ChacSceneTest, TheSmsAndCardPaymentPagesFillTheTableOfCellsWithTheirRows) {
    open();
    screen->btnEtemetClicked(false);
    // Two packages belong to VTT and one to VMS, so the cell count tells which carrier's rows the
    // table holds.
    screen->setListEtemetInfo({{"VTT", "TABLORA NAP", "8755", 15000, 15000, 0},
                               {"VMS", "TABLORA NAP", "8755", 15000, 15000, 5},
                               {"VTT", "TABLORA NAP", "8655", 10000, 10000, 0}});
    screen->setListEtemetInfoTelco({{"VTT", "Viettel", 1, 15000}, {"VMS", "Mobifone", 1, 20000}});
    // The tabs are made from the carrier list and the table from the packages, so both lists are
    // set before this call.
    screen->createTabsEtemetInfo();
    rig.frame();
    // The later default carrier is chosen first.
    ASSERT_EQ(screen->getSmsTabs().size(), 2u);
    EXPECT_EQ(screen->getSmsTabs()[1]->getShownPicture(), "icon_tab_bg_pressed_chargescene.png");
    // The first tab's centre works out at 160 * 0.975 - 78 = 156 - 78 = 78.
    EXPECT_FLOAT_EQ(screen->getSmsTabs()[0]->getPositionX(), 160 * 0.975f - 78);
    EXPECT_EQ(screen->getNumberOfCell(), 1);
    // The carrier's last value goes into the note in short form: 20000 for Mobifone reads "20K".
    EXPECT_EQ(screen->getUpperNote()->getString(),
              TextFormat::fill(text("txt_rechac_note_up_1"), "Mobifone", "20K"));
    EXPECT_TRUE(screen->getUpperNote()->isVisible());
    ASSERT_TRUE(rig.tap(screen->getSmsTabs()[0]));
    EXPECT_EQ(screen->getNumberOfCell(), 2);
    std::vector<ChacItem*> rows = screen->getRows();
    ASSERT_EQ(rows.size(), 2u);
    // Rows keep the order of the package list after other carriers are left out, so the third
    // package, "8655", becomes VTT's second row.
    EXPECT_EQ(rows[1]->getEtemetInfo().smsText2, "8655");
    EXPECT_EQ(screen->tableCellSizeForIndex(screen->getTable(), 0), engine::Size(155, 380));
    // A turned row's texts in the notes.
    ASSERT_TRUE(rig.tap(rows[0]->getFace()));
    EXPECT_EQ(screen->getUpperNote()->getString(),
              TextFormat::fill(text("txt_rechac_note_up_2"), "TABLORA NAP", "8755"));
    // Once the turned time has passed, the row turns back by itself and the note names the carrier
    // again.
    rig.advance(ChacItem::kTurnedSeconds);
    EXPECT_EQ(screen->getUpperNote()->getString(),
              TextFormat::fill(text("txt_rechac_note_up_1"), "Viettel", "15K"));

    // The card-payment page: its packages, the tabs and notes hidden.
    screen->setListvisaInfoChip({{"CARD_1", 199, 20000, 0}, {"CARD_5", 499, 55000, 10}});
    screen->btnVidaClicked(false);
    EXPECT_FALSE(screen->getUpperNote()->isVisible());
    EXPECT_FALSE(screen->getSmsTabs()[0]->isVisible());
    // The rows are fetched again after each change of page or list, because the pointers held from
    // before belong to the earlier table.
    rows = screen->getRows();
    ASSERT_EQ(rows.size(), 2u);
    // The price comes in hundredths: 499 reads "4.99 $".
    EXPECT_EQ(rows[1]->getPriceLabel()->getString(), "4.99 $");
    // The exchange mode's rows stay unfilled.
    screen->changeTab(1);
    screen->setListExchangeCoinToRub({{0, 1000, 100000}});
    // Choosing the current direction does nothing, and the exchange mode opened at direction 0, so
    // the test goes to 1 and back to reach 0 anew with the list in place.
    screen->btnExchangeCLicked(1);
    screen->btnExchangeCLicked(0);
    rows = screen->getRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->getPriceLabel()->getString(), "0");

    // An empty carrier list empties the table.
    screen->setListEtemetInfoTelco({});
    screen->createTabsEtemetInfo();
    EXPECT_EQ(screen->getNumberOfCell(), 0);
}

// --- The telco card form ---

TEST_F(ChacSceneTest, TheCardFormChecksTheSerialFirstAndSendsTheCarriersCode) {
    open();
    // The serial needs at least 8 characters: 7 are refused and 8 are sent. When both fields are
    // too short the serial's notice appears, which fixes the order of the checks. A number of nine
    // characters ending in a letter gets the number's own notice. Carrier 4 has no code, yet the
    // card is still sent, with an empty one.
    const struct {
        const char* what;
        unsigned char carrier;
        const char* number;
        const char* serial;
        const char* toast;  // null: sent
        const char* code;
    } kCases[] = {
        {"serial of 7", 1, "111122223333", "1234567", "txt_charge_serial_number_invalid", ""},
        {"serial of 8", 1, "111122223333", "12345678", nullptr, "VTT"},
        {"both too short", 1, "1234567", "1234567", "txt_charge_serial_number_invalid", ""},
        {"nine ending in a letter", 1, "12345678a", "10000000001", "txt_charge_card_number_invalid2", ""},
        {"Mobiphone", 2, "444455556666", "20000000002", nullptr, "VMS"},
        {"Vinaphone", 3, "444455556666", "20000000002", nullptr, "VNP"},
        {"another value", 4, "444455556666", "20000000002", nullptr, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        asked.clear();
        screen->btnTelcoClicked(c.carrier);
        rig.advance(0.3);
        // If the list is still open after the choice it is closed here, and the clock runs past
        // the movement, so each case fills in the form from the same state.
        if (screen->getChooser()->getTag() == ChacScene::kListOpen) {
            screen->btnChooseCardClicked();
            rig.advance(0.3);
        }
        EXPECT_EQ(screen->getChosenCarrierLabel()->getString(), ChacScene::carrierCaption(c.carrier));
        screen->getCardNumberField()->setText(c.number);
        screen->getSerialField()->setText(c.serial);
        ASSERT_TRUE(rig.tap(screen->getRechargeButton()));
        if (c.toast) {
            EXPECT_EQ(takeToast(), text(c.toast));
            EXPECT_TRUE(asked.empty());
            // A refused card leaves the serial in its field for correction; only a sent card
            // empties both fields, as the other branch checks.
            EXPECT_EQ(screen->getSerialField()->getText(), c.serial);
        } else {
            // For the second case the record reads "89 VTT 111122223333 12345678".
            EXPECT_EQ(asked, Lines{"89 " + std::string(c.code) + " " + c.number + " " + c.serial});
            EXPECT_EQ(screen->getSerialField()->getText(), "");
            EXPECT_EQ(screen->getCardNumberField()->getText(), "");
        }
    }
}

TEST_F(ChacSceneTest, TheCarrierListOpensOnceForTwoQuickTapsAndRechargeClosesIt) {
    open();
    ASSERT_TRUE(rig.tap(screen->getChooser()));
    rig.advance(0.1);
    // This tap comes 0.1 seconds after the first, while the chooser is still busy with opening,
    // and must be ignored; if it counted, it would close the list again and the tag would read
    // closed.
    ASSERT_TRUE(rig.tap(screen->getChooser()));
    EXPECT_EQ(screen->getChooser()->getTag(), ChacScene::kListOpen);
    rig.advance(0.2);
    EXPECT_FALSE(screen->isChooserBusy());
    // The list opens and closes by its vertical scale: 1 is fully open and 0 is closed.
    EXPECT_FLOAT_EQ(screen->getCarrierList()->getScaleY(), 1);
    // Buttons count from 0 and carriers from 1, so button 2 chooses carrier 3.
    ASSERT_TRUE(rig.tap(screen->getCarrierButtons()[2]));
    rig.advance(0.2);
    EXPECT_FLOAT_EQ(screen->getCarrierList()->getScaleY(), 0);
    EXPECT_EQ(screen->getChosenCarrier(), 3);

    ASSERT_TRUE(rig.tap(screen->getChooser()));
    rig.advance(0.3);
    screen->getCardNumberField()->setText("111122223333");
    screen->getSerialField()->setText("10000000001");
    asked.clear();
    // Called with the list open: the tag must read closed at once, without any time passing, and
    // the card still goes out with the carrier chosen earlier.
    screen->btnRechacClicked(true);
    EXPECT_EQ(screen->getChooser()->getTag(), ChacScene::kListClosed);
    EXPECT_EQ(asked, Lines{"89 VNP 111122223333 10000000001"});
    // Return in the serial moves on to the card number.
    rig.typeText(screen->getSerialField(), "10000000001\n");
    EXPECT_EQ(engine::EditBox::focused(), screen->getCardNumberField());
    // The focused field is held statically by EditBox and not by this screen, so the keyboard is
    // closed before the test ends.
    engine::EditBox::closeAllKeyboards();
}

TEST_F(ChacSceneTest, ThePromotionPanelShowsEachCardsValueWithItsBonusInXu) {
    open();
    // The expected lines fit this rule: a card takes the first step at or above its value, or the
    // list's first step when none reaches it. With steps 50 at 5 % and 100 at 10 %, the 20 card
    // takes 5 % and shows 21.000, 100 takes 10 % and shows 110.000, and 200 falls back to 5 % and
    // shows 210.000. A bonus of 0 % leaves out the bracket.
    const struct {
        const char* what;
        std::vector<StructPromotion> steps;
        Lines shown;
    } kCases[] = {
        {"empty", {}, {"10.000 Xu", "20.000 Xu", "50.000 Xu", "100.000 Xu", "200.000 Xu", "500.000 Xu"}},
        {"no step of 500",
         {{50, 5}, {100, 10}},
         {"10.500 Xu ( +5%)", "21.000 Xu ( +5%)", "52.500 Xu ( +5%)", "110.000 Xu ( +10%)",
          "210.000 Xu ( +5%)", "525.000 Xu ( +5%)"}},
        {"a step of 0 %",
         {{10, 0}, {50, 10}},
         {"10.000 Xu", "22.000 Xu ( +10%)", "55.000 Xu ( +10%)", "100.000 Xu", "200.000 Xu", "500.000 Xu"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        screen->showRechacPromotion(c.steps);
        Lines shown;
        for (engine::Label* promotion : screen->getPromotionLabels())
            shown.push_back(promotion->getString());
        EXPECT_EQ(shown, c.shown);
    }
}

// --- The PIN ---

TEST_F(ChacSceneTest, APinPassesTheFiveRulesInOrderOrShowsTheFirstOnesNotice) {
    open();
    // The secret is kept as the MD5 digest of the password, not as the password, so the check has
    // to match the typed PIN against a digest.
    sign_in_secret::keep(WEncrypt::Md5::md5("Secret_2026"));
    // Lengths of 6 and 32 pass, 5 and 33 don't. "12345678" also breaks the first-letter rule but
    // gets kPinEasy, so that rule comes earlier; a PIN must start with a capital. The accented
    // letter's string is split in two because a hex escape takes in every hex digit after it, and
    // the "f" would become part of it.
    const struct {
        const char* pin;
        int notice;  // 0: valid
    } kCases[] = {
        {"Ab3de", ChacScene::kPinLength},
        {"Ab3defghij0123456789012345678901x", ChacScene::kPinLength},
        {"Ab3def", 0},
        {"Ab3defghij0123456789012345678901", 0},
        {"Secret_2026", ChacScene::kPinIsPassword},
        {"Ab3 def", ChacScene::kPinCharacters},
        {"Ab3.def", ChacScene::kPinCharacters},
        {"Ab3d\xC3\xA9"
         "f",
         ChacScene::kPinCharacters},
        {"Ab3_def", 0},
        {"Abcdefgh", ChacScene::kPinEasy},
        {"12345678", ChacScene::kPinEasy},
        {"ab3defgh", ChacScene::kPinFirstLetter},
        {"3abdefgh", ChacScene::kPinFirstLetter},
        {"_ab3defg", ChacScene::kPinFirstLetter},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pin);
        // The box of the previous case is closed first, or its code would be read as the notice of
        // a valid PIN.
        TopLayer::getInstance()->dialogHidden(-1);
        EXPECT_EQ(screen->checkPINCodeValid(c.pin), c.notice == 0);
        EXPECT_EQ(shownCode(), c.notice);
    }
    // Signed in socially (no password kept): the PIN may be anything else that passes.
    sign_in_secret::forget();
    TopLayer::getInstance()->dialogHidden(-1);
    EXPECT_TRUE(screen->checkPINCodeValid("Secret_2026"));
}

TEST_F(ChacSceneTest, TheExchangeSideButtonAsksForAPinUntilTheAnswerSetsIt) {
    open();
    ASSERT_TRUE(rig.tap(screen->getExchangeSide()));
    // Without a PIN the button only opens the box; the mode changes later, when a successful
    // answer arrives.
    EXPECT_EQ(screen->getMode(), ChacScene::kTopUpMode);
    EXPECT_TRUE(TopLayer::getInstance()->getBoxDialog()->isVisible());
    TopLayer::getInstance()->dialogHidden(-1);

    // Refused: the server's text, the flag as it was.
    mp::protocol::MpMessage refused = reply(ChacScene::kPinSetUpReply);
    // A code other than 0 in field 1 marks a refusal, and field 2 brings the text that the box
    // shows as it is.
    refused.addUInt32(1, 39);
    refused.addString(2, "Your PIN is set up already.");
    screen->executePacket(&refused);
    EXPECT_FALSE(screen->isPinSet());
    EXPECT_EQ(TopLayer::getInstance()->getBoxDialog()->getMessageLabel()->getString(),
              "Your PIN is set up already.");
    TopLayer::getInstance()->dialogHidden(-1);

    // An answer without a code counts as success: the toast and the exchange mode.
    mp::protocol::MpMessage done = reply(ChacScene::kPinSetUpReply);
    screen->executePacket(&done);
    EXPECT_TRUE(screen->isPinSet());
    EXPECT_EQ(screen->getMode(), ChacScene::kExchangeMode);
    EXPECT_EQ(takeToast(), text("txt_insert_PIN_success"));
    // The answer has already switched to the exchange mode, so the test goes back to top-up first;
    // otherwise the next tap would have no change to show.
    screen->changeTab(2);
    ASSERT_TRUE(rig.tap(screen->getExchangeSide()));
    EXPECT_EQ(screen->getMode(), ChacScene::kExchangeMode);
    EXPECT_FALSE(TopLayer::getInstance()->getBoxDialog()->isVisible());
}
