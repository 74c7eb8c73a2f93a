// The top-up screen's own pages on the test rig, the hub's callbacks recorded: the telco card
// form's checks and carrier codes, the carrier list's moves and its clip, the promotion table;
// the SMS page's carrier tabs, rows and notes on the manual clock; the card-payment rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/ShorechaScene.h"
#include "engine/EditBox.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/TextFormat.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"

namespace {

using Lines = std::vector<std::string>;

// Expected wording is read from strings.xml by tag, as the toasts and notes are, so these checks
// hold when a text is reworded. SetUp preloads that file before a test body calls this.
std::string text(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

// Half the content size is the centre in the node's own coordinates; converting it to world space
// brings in the places and scales of its parents. The result can be tapped or held against a clip.
engine::Vec2 worldCentre(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

// The fields are code, caption, default flag and amount. Mobifone carries the flag, so it is
// chosen first unless a test changes the flags. The amounts appear shortened in the upper note:
// 15000 as 15K, 1500000 as 1500K.
const std::vector<StructTelcoInfo> kCarriers = {
    {"VTT", "Viettel", 0, 15000}, {"VMS", "Mobifone", 1, 20000}, {"VNP", "Vinaphone", 0, 1500000}};

// The price fills two fields of the package alike, so these tests do not tell the two apart. The
// first text comes back as smsText1.
StructEtemetInfo sms(const char* carrier, const char* first, const char* second, uint32_t price) {
    return {carrier, first, second, price, price, 0};
}

// Holds one running top-up screen for each test, with the telco card page showing and an empty
// record of requests. Tests step time through the rig, so a move of half a second needs an
// explicit advance.
class TopUpPagesTest : public ::testing::Test {
protected:
    // The texts and the user are put in place before the screen is built, the callbacks before it
    // runs. A request made in the first frame is therefore recorded too.
    void SetUp() override {
        WXmlReader::getInstance()->preload("strings.xml");
        UserInfo* user = UserInfo::getInstance();
        user->setFullName("Demo Player");
        user->setUserName("demo_player");
        screen = ShorechaScene::scene();
        // Each callback writes one line, its request number first and then its arguments, so a
        // test compares what was asked and in which order. The unsigned char goes through
        // std::to_string; appended as it is, a 1 would become a control character.
        screen->setFuncLoadRechargeRate([this] { asked.push_back("138"); });
        screen->setFuncLoadEtemetInfo(
            [this](unsigned char k) { asked.push_back("148 " + std::to_string(k)); });
        screen->setFuncLoadVisaInfo([this](unsigned char k) { asked.push_back("91 " + std::to_string(k)); });
        screen->setFuncReChange([this](std::string code, std::string number, std::string serial) {
            asked.push_back("89 " + code + " " + number + " " + serial);
        });
        rig.stage().replaceScene(screen);
        rig.frame();
        // Dialogs and toasts live on the one shared top layer, so it is hung on the new screen, at
        // 1000 to stand over the pages.
        screen->addChild(TopLayer::getInstance(), 1000);
        screen->showTab(ExchangeScreen::kTelcoTab);
        rig.frame();
        // Showing the telco page has just asked for the promotion, "138". That line is dropped so
        // that a test sees its own requests alone.
        asked.clear();
    }
    // The toast the last step queued, the queue then left to run out.
    std::string takeToast() {
        // The text is copied before time moves on, because the ten seconds let the queue run out
        // under the reference. An empty result means that no toast was queued, which is how a test
        // proves silence.
        const auto& queue = ToastLayer::getInstance()->getQueue();
        const std::string shown = queue.empty() ? "" : queue.back();
        rig.advance(10);
        return shown;
    }
    void typeCard(const std::string& number, const std::string& serial) {
        screen->getCardNumberBox()->setText(number);
        screen->getSerialBox()->setText(serial);
    }
    float panelY() const { return screen->getCarrierPanel()->getPositionY(); }
    // Both lists are handed over before createTabsEtemetInfo, which builds the tabs from the
    // carriers and the rows from the chosen carrier's packages. Showing the page first also adds
    // "148 1" to the record.
    void showCarriers(std::vector<StructTelcoInfo> carriers, std::vector<StructEtemetInfo> packages) {
        screen->showTab(ExchangeScreen::kSmsTab);
        screen->setListEtemetInfo(std::move(packages));
        screen->setListEtemetInfoTelco(std::move(carriers));
        screen->createTabsEtemetInfo();
        rig.frame();
    }
    // The first text is the carrier's caption and the second the shortened amount, for example
    // "Viettel" and "15K". Swapping them would still fill the pattern, but with the wrong wording.
    std::string carrierNote(const std::string& caption, const std::string& amount) const {
        return TextFormat::fill(text("txt_rechac_note_up_1"), caption, amount);
    }
    // The carrier tabs that stand on the SMS page, by caption.
    Lines pageTabs() const {
        // Reads the children that really stand on the page instead of getSmsTabs(), so a tab left
        // over from an earlier list would show up here. On a tab, child 2 is the caption and child
        // 1 the picture.
        Lines captions;
        for (engine::Node* child : screen->getPages()[ExchangeScreen::kSmsTab]->getChildren()) {
            if (auto* tab = dynamic_cast<WButtonSprite*>(child))
                captions.push_back(static_cast<engine::Label*>(tab->getChildByTag(2))->getString());
        }
        return captions;
    }

    engine::TestRig rig;
    ShorechaScene* screen = nullptr;
    Lines asked;
};

}  // namespace

// --- The telco card page ---

TEST_F(TopUpPagesTest, TheCardFormChecksTheSerialFirstThenTheNumberAndSendsOnlyAPassingCard) {
    // Seven characters are refused and eight pass, for both fields. With both too short the
    // serial's toast appears, which shows that it is checked first. "12345678a" has nine
    // characters, so it passes the length check and fails on the letter, with the second number
    // toast.
    const struct {
        const char* what;
        const char* number;
        const char* serial;
        const char* toast;  // null: the card is sent
    } kCases[] = {
        {"serial of 7", "111122223333", "1234567", "txt_charge_serial_number_invalid"},
        {"serial of 8", "111122223333", "12345678", nullptr},
        {"both too short", "1234567", "1234567", "txt_charge_serial_number_invalid"},
        {"number of 7", "1234567", "10000000001", "txt_charge_card_number_invalid"},
        {"number of 8", "12345678", "10000000001", nullptr},
        {"eight digits and a letter", "12345678a", "10000000001", "txt_charge_card_number_invalid2"},
        {"a space in the number", "1111 2222 3333", "10000000001", "txt_charge_card_number_invalid2"},
        {"empty form", "", "", "txt_charge_serial_number_invalid"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        asked.clear();
        typeCard(c.number, c.serial);
        // The tap has to land: if it reached nothing, the empty record checked for a refused card
        // would prove nothing.
        ASSERT_TRUE(rig.tap(screen->getRechargeButton()));
        if (c.toast) {
            EXPECT_EQ(takeToast(), text(c.toast));
            EXPECT_TRUE(asked.empty());
            // A refused form keeps what was typed.
            EXPECT_EQ(screen->getCardNumberBox()->getText(), c.number);
            EXPECT_EQ(screen->getSerialBox()->getText(), c.serial);
        } else {
            // A card that passes is handed over without a toast and both boxes are emptied, so a
            // second tap would not send the same card again. The code is VTT because carrier 1 is
            // chosen from the start.
            EXPECT_EQ(takeToast(), "");
            EXPECT_EQ(asked, Lines{"89 VTT " + std::string(c.number) + " " + c.serial});
            EXPECT_EQ(screen->getCardNumberBox()->getText(), "");
            EXPECT_EQ(screen->getSerialBox()->getText(), "");
        }
    }
    // An empty text counts as a number, since it holds no character that is not a digit. It is the
    // length check that turns the empty form away.
    EXPECT_TRUE(ExchangeScreen::isNumber(""));
}

TEST_F(TopUpPagesTest, EachCarrierOfTheListSendsItsCodeAndAnyOtherValueAnEmptyOne) {
    // Carriers are counted from 1. The values 5 and 0 lie just outside the list on either side and
    // give an empty caption and an empty code.
    const struct {
        unsigned char carrier;
        const char* caption;
        const char* code;
    } kCases[] = {{1, "Viettel", "VTT"},
                  {2, "Mobifone", "VMS"},
                  {3, "Vinaphone", "VNP"},
                  {4, "MegaCard", "MGC"},
                  {5, "", ""},
                  {0, "", ""}};
    EXPECT_EQ(screen->getChosenCarrier(), 1);
    EXPECT_EQ(screen->getChosenCarrierLabel()->getString(), "Viettel");
    for (const auto& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.carrier));
        // The list is opened anew in each round, because choosing a carrier closes it. The wait of
        // kOpenSeconds lets the drop finish before a carrier's button is tapped.
        ASSERT_TRUE(rig.tap(screen->getChooser()));
        rig.advance(ExchangeScreen::kOpenSeconds);
        // Buttons are counted from 0 and carriers from 1, so carrier 4, MegaCard, is button 3. The
        // values 0 and 5 have no button; they go straight to the click handler, and the index is
        // never formed for them.
        if (c.carrier >= 1 && c.carrier <= 4) {
            WButtonSprite* button = screen->getCarrierButtons()[c.carrier - 1u];
            EXPECT_EQ(static_cast<engine::Label*>(button->getChildren().back())->getString(), c.caption);
            ASSERT_TRUE(rig.tap(button));
        } else {
            screen->btnTelcoClicked(c.carrier);
        }
        rig.advance(ExchangeScreen::kCloseSeconds);
        EXPECT_EQ(screen->getChooser()->getTag(), ExchangeScreen::kListClosed);
        EXPECT_EQ(screen->getChosenCarrierLabel()->getString(), c.caption);
        EXPECT_EQ(ExchangeScreen::carrierCode(c.carrier), c.code);
        asked.clear();
        typeCard("111122223333", "10000000001");
        ASSERT_TRUE(rig.tap(screen->getRechargeButton()));
        // The request is sent even without a code. For carrier 5 the line then reads "89", two
        // spaces, and the number and serial, as the empty code stands between two separators.
        EXPECT_EQ(asked, Lines{"89 " + std::string(c.code) + " 111122223333 10000000001"});
    }
}

TEST_F(TopUpPagesTest, TheListDropsOnceForTwoQuickTapsAndTheFormTakesNoTouchWhileItIsOpen) {
    // The parked height is measured before anything moves. The open place is checked against it,
    // and so is the return, which must end exactly where it began.
    const float parked = panelY();
    ASSERT_TRUE(rig.tap(screen->getChooser()));
    // The tag turns to open at the tap itself, not when the panel arrives. Between the two the
    // chooser is busy, and both boxes are already switched off, so the list dropping over them
    // cannot pass a touch to the form.
    EXPECT_EQ(screen->getChooser()->getTag(), ExchangeScreen::kListOpen);
    EXPECT_TRUE(screen->isChooserBusy());
    EXPECT_FALSE(screen->getCardNumberBox()->isEnabled());
    EXPECT_FALSE(screen->getSerialBox()->isEnabled());
    // The second tap comes during the move: nothing more happens.
    rig.advance(0.25);
    // The tap reaches the chooser, hence the ASSERT_TRUE, but a busy chooser does not act on it.
    // Were it taken, the tag would go back to closed in the middle of the drop.
    ASSERT_TRUE(rig.tap(screen->getChooser()));
    EXPECT_EQ(screen->getChooser()->getTag(), ExchangeScreen::kListOpen);
    // Together with the 0.25 seconds already passed this makes exactly kOpenSeconds. A second tap
    // that restarted the move would leave the chooser still busy here.
    rig.advance(ExchangeScreen::kOpenSeconds - 0.25);
    EXPECT_FALSE(screen->isChooserBusy());
    EXPECT_FLOAT_EQ(panelY(), parked - ExchangeScreen::kListDrop);
    // Open, every carrier's button lies inside the clip.
    for (WButtonSprite* button : screen->getCarrierButtons())
        EXPECT_TRUE(screen->getCarrierClip()->containsWorldPoint(worldCentre(button)));

    // Closing hands the boxes back at once, while the panel is still on its way up. The chooser
    // itself stays busy until kCloseSeconds have passed.
    ASSERT_TRUE(rig.tap(screen->getChooser()));
    EXPECT_EQ(screen->getChooser()->getTag(), ExchangeScreen::kListClosed);
    EXPECT_TRUE(screen->getCardNumberBox()->isEnabled());
    rig.advance(ExchangeScreen::kCloseSeconds);
    EXPECT_FALSE(screen->isChooserBusy());
    EXPECT_FLOAT_EQ(panelY(), parked);
}

TEST_F(TopUpPagesTest, ATapWhereTheClosedListIsParkedNeverChoosesItsCarrier) {
    // The parked buttons still exist and have a place on the screen; it is the clip that keeps
    // them from being seen and touched. Each one is tried at its own centre.
    for (size_t i = 0; i < screen->getCarrierButtons().size(); ++i) {
        SCOPED_TRACE(i);
        const engine::Vec2 place = worldCentre(screen->getCarrierButtons()[i]);
        EXPECT_FALSE(screen->getCarrierClip()->containsWorldPoint(place));
        // The result is not asserted, since another control may rightly take a tap at this place.
        // What counts is that the chosen carrier stays 1 once any move has had time to end.
        rig.tap(place);
        rig.advance(ExchangeScreen::kOpenSeconds);
        EXPECT_EQ(screen->getChosenCarrier(), 1);
        EXPECT_EQ(screen->getChosenCarrierLabel()->getString(), "Viettel");
        // What else stands there (the chooser, a tab, the top bar) does its own work: undone.
        screen->showTab(ExchangeScreen::kTelcoTab);
        rig.advance(ExchangeScreen::kCloseSeconds);
        EXPECT_EQ(screen->getChooser()->getTag(), ExchangeScreen::kListClosed);
    }
    // Between the chooser and the tabs the parked Vinaphone button is all there is: the tap
    // goes nowhere.
    const engine::Vec2 gap(
        worldCentre(screen->getChooser()).x,
        worldCentre(screen->getChooser()).y + screen->getChooser()->getContentSize().height / 2 + 2);
    // Each round above showed the telco page again and so recorded a "138". With those gone, a
    // line found below could come from the tap in the gap alone, a point 2 above the chooser's
    // upper edge.
    asked.clear();
    rig.tap(gap);
    rig.advance(ExchangeScreen::kOpenSeconds);
    EXPECT_EQ(screen->getChosenCarrier(), 1);
    EXPECT_EQ(screen->getChooser()->getTag(), ExchangeScreen::kListClosed);
    EXPECT_TRUE(asked.empty());
}

TEST_F(TopUpPagesTest, RechargeWithTheListOpenClosesItAndChecksTheForm) {
    ASSERT_TRUE(rig.tap(screen->getChooser()));
    rig.advance(ExchangeScreen::kOpenSeconds);
    // The open list has switched the boxes off for touches, but text can still be set from code.
    // The form is thus complete when the recharge button is tapped.
    typeCard("111122223333", "10000000001");
    // One tap does both: it closes the list and sends the card. The user does not have to tap a
    // second time.
    ASSERT_TRUE(rig.tap(screen->getRechargeButton()));
    EXPECT_EQ(screen->getChooser()->getTag(), ExchangeScreen::kListClosed);
    EXPECT_TRUE(screen->getSerialBox()->isEnabled());
    EXPECT_EQ(asked, Lines{"89 VTT 111122223333 10000000001"});

    // Showing the page again closes a list left open, and asks for the promotion.
    ASSERT_TRUE(rig.tap(screen->getChooser()));
    rig.advance(ExchangeScreen::kOpenSeconds);
    // Cleared so that the two page changes stand alone in the record: "148 1" from the SMS page,
    // then "138" from the telco page.
    asked.clear();
    screen->showTab(ExchangeScreen::kSmsTab);
    screen->showTab(ExchangeScreen::kTelcoTab);
    EXPECT_EQ(screen->getChooser()->getTag(), ExchangeScreen::kListClosed);
    EXPECT_EQ(asked, (Lines{"148 1", "138"}));
}

TEST_F(TopUpPagesTest, ReturnInTheSerialGoesOnToTheCardNumberWhileThePageShows) {
    // The line break at the end is the return key. The serial box stands first in the form's
    // order, so return there moves the focus on to the card number.
    rig.typeText(screen->getSerialBox(), "10000000001\n");
    EXPECT_EQ(engine::EditBox::focused(), screen->getCardNumberBox());
    // The first half leaves the number box focused. Without closing the keyboard here, the checks
    // for no focus below would fail whatever the handler did.
    engine::EditBox::closeAllKeyboards();
    screen->showTab(ExchangeScreen::kCardPaymentTab);
    // With another page showing, the handler is called directly, as its box is out of reach. It
    // must not open a keyboard for a hidden form; the same holds for return in the number box.
    screen->editBoxReturn(screen->getSerialBox());
    EXPECT_EQ(engine::EditBox::focused(), nullptr);
    screen->editBoxReturn(screen->getCardNumberBox());
    EXPECT_EQ(engine::EditBox::focused(), nullptr);
}

TEST_F(TopUpPagesTest, ThePromotionTableTakesTheFirstStepReachingEachCardOrElseTheFirstStep) {
    // A step is an amount in thousands and a percentage. With steps 10 at 0 % and 50 at 10 %, the
    // 20.000 card takes step 50, the first not below it, and is worth 22.000. The 100.000 card is
    // above both, so it falls back to the first step and gets 0 %.
    const struct {
        const char* what;
        std::vector<StructPromotion> steps;
        Lines values;
        Lines percents;
    } kCases[] = {
        {"empty",
         {},
         {"10.000", "20.000", "50.000", "100.000", "200.000", "500.000"},
         {"0%", "0%", "0%", "0%", "0%", "0%"}},
        {"20 at 5 %",
         {{20, 5}},
         {"10.500", "21.000", "52.500", "105.000", "210.000", "525.000"},
         {"+ 5%", "+ 5%", "+ 5%", "+ 5%", "+ 5%", "+ 5%"}},
        {"10 at 0 %, 50 at 10 %",
         {{10, 0}, {50, 10}},
         {"10.000", "22.000", "55.000", "100.000", "200.000", "500.000"},
         {"0%", "+ 10%", "+ 10%", "0%", "0%", "0%"}},
        {"the hall's steps",
         {{50, 5}, {100, 10}},
         {"10.500", "21.000", "52.500", "110.000", "210.000", "525.000"},
         {"+ 5%", "+ 5%", "+ 5%", "+ 10%", "+ 5%", "+ 5%"}},
        // Past 32 bits, counted whole.
        {"a huge bonus",
         {{500, 4000000000u}},
         {"400.000.010.000", "800.000.020.000", "2.000.000.050.000", "4.000.000.100.000", "8.000.000.200.000",
          "20.000.000.500.000"},
         Lines(6, "+ 4000000000%")},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // The same six rows are rewritten in each round, so a row that kept its text from the
        // round before would fail. A bonus of nothing reads "0%", without the plus sign.
        screen->showRechacPromotion(c.steps);
        Lines values;
        Lines percents;
        for (size_t r = 0; r < 6; ++r) {
            values.push_back(screen->getPromotionValues()[r]->getString());
            percents.push_back(screen->getPromotionPercents()[r]->getString());
        }
        EXPECT_EQ(values, c.values);
        EXPECT_EQ(percents, c.percents);
    }
}

// --- The SMS page ---

TEST_F(TopUpPagesTest, TheLastCarrierFlaggedDefaultIsChosenFirstOrElseTheFirst) {
    // Of the flags 1, 0, 1 the last one wins, so carrier 2 is chosen. With no flag set the choice
    // falls to carrier 0.
    const struct {
        const char* what;
        std::vector<int> flags;
        size_t chosen;
    } kCases[] = {
        {"two flagged", {1, 0, 1}, 2}, {"none flagged", {0, 0, 0}, 0}, {"the middle one", {0, 1, 0}, 1}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // A copy takes the changed flags, so kCarriers keeps its own for the other tests.
        std::vector<StructTelcoInfo> carriers = kCarriers;
        for (size_t i = 0; i < carriers.size(); ++i)
            carriers[i].defaultFlag = c.flags[i];
        // Vinaphone has two packages and the others one each. The row count therefore tells
        // whether the rows were filtered by the chosen carrier.
        showCarriers(carriers, {sms("VTT", "TB VT", "8755", 10000), sms("VMS", "TB MB", "8655", 20000),
                                sms("VNP", "TB VN", "8555", 30000), sms("VNP", "TB VN2", "8555", 50000)});
        ASSERT_EQ(screen->getSmsTabs().size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            WButtonSprite* tab = screen->getSmsTabs()[i];
            const bool chosen = i == c.chosen;
            EXPECT_EQ(tab->getTag(), int(i));
            EXPECT_EQ(tab->getName(), carriers[i].carrierCode);
            // The step is 0.975 of a tab's width, so neighbours overlap by a fortieth. A tab 100
            // wide would stand at 97.5, 195 and 292.5.
            EXPECT_FLOAT_EQ(tab->getPositionX(), float(i + 1) * tab->getContentSize().width * 0.975f);
            EXPECT_EQ(tab->getShownPicture(), chosen ? "icon_tab_bg_pressed_chargescene.png"
                                                     : "icon_tab_bg_notpress_chargescene.png");
            // A tab shows its choice twice, in its own background and in the small picture that is
            // child 1. Both have to change together.
            EXPECT_EQ(static_cast<WSprite*>(tab->getChildByTag(1))->getShownPicture(),
                      chosen ? "icon_pressed_chargescene.png" : "icon_not_press_chargescene.png");
        }
        EXPECT_EQ(screen->getCarrierCode(), carriers[c.chosen].carrierCode);
        EXPECT_EQ(screen->getUpperNote()->getString(),
                  carrierNote(carriers[c.chosen].caption,
                              WSupport::convertMoneyAndAddText(carriers[c.chosen].amount)));
        EXPECT_EQ(screen->getLowerNote()->getString(), text("txt_rechac_note_down_1"));
        const size_t rows = c.chosen == 2 ? 2 : 1;
        EXPECT_EQ(screen->getSmsRows().size(), rows);
    }
    // Shown again and again: only the last list's tabs stand on the page, and two notes.
    EXPECT_EQ(pageTabs(), (Lines{"Viettel", "Mobifone", "Vinaphone"}));
    // Three lists have been shown by now. A fourth with a single carrier shows that the old tabs
    // are taken off the page; this carrier has no flag, so it is chosen for being the first.
    showCarriers({kCarriers[2]}, {});
    EXPECT_EQ(pageTabs(), Lines{"Vinaphone"});
    // The notes are labels placed directly on the page, while tab captions are children of their
    // tabs and are not counted. A new pair for each list would make the count eight by now.
    size_t notes = 0;
    for (engine::Node* child : screen->getPages()[ExchangeScreen::kSmsTab]->getChildren())
        notes += dynamic_cast<engine::Label*>(child) != nullptr;
    EXPECT_EQ(notes, 2u);
    // A carrier without packages: no rows, the carrier's notes all the same.
    EXPECT_TRUE(screen->getSmsRows().empty());
    EXPECT_TRUE(screen->getUpperNote()->isVisible());
    EXPECT_EQ(screen->getUpperNote()->getString(), carrierNote("Vinaphone", "1500K"));
}

TEST_F(TopUpPagesTest, AnEmptyCarrierListLeavesNoTabsAndHidesBothNotes) {
    // Tabs and notes are first put up for a full list, so the second call has something to take
    // away. Its package list is not empty, which leaves the missing carriers as the one cause.
    showCarriers(kCarriers, {sms("VMS", "TB MB", "8655", 20000)});
    showCarriers({}, {sms("VMS", "TB MB", "8655", 20000)});
    EXPECT_TRUE(pageTabs().empty());
    EXPECT_TRUE(screen->getSmsTabs().empty());
    // The note still exists and is merely hidden. This is asserted first because the next lines
    // call through the pointer.
    ASSERT_NE(screen->getUpperNote(), nullptr);
    EXPECT_FALSE(screen->getUpperNote()->isVisible());
    EXPECT_FALSE(screen->getLowerNote()->isVisible());
}

TEST_F(TopUpPagesTest, SixPackagesStandInOneLineTheSixthAt760AndATabRefiltersThem) {
    // Mobifone is the flagged carrier, so its six packages fill the page at first. The Viettel
    // package comes last in the list and must stay out until its tab is tapped.
    std::vector<StructEtemetInfo> packages;
    for (uint32_t i = 0; i < 6; ++i)
        packages.push_back(sms("VMS", "TB MB", "8655", 10000 * (i + 1)));
    packages.push_back(sms("VTT", "TB VT", "8755", 5000));
    showCarriers(kCarriers, packages);
    // These pointers are used up to the tap on the other tab and no further. The tap rebuilds the
    // rows, so the list is fetched again after it.
    const std::vector<ChacItem*> rows = screen->getSmsRows();
    ASSERT_EQ(rows.size(), 6u);
    for (size_t i = 0; i < rows.size(); ++i) {
        // Rows stand 135 apart from 85 on: 85, 220, 355, 490, 625 and 760. The height stays at
        // 170, so a sixth package does not start a second line.
        EXPECT_FLOAT_EQ(rows[i]->getPositionX(), 85 + 135 * float(i));
        EXPECT_FLOAT_EQ(rows[i]->getPositionY(), 170);
        EXPECT_FLOAT_EQ(rows[i]->getScaleX(), 0.85f);
        EXPECT_EQ(rows[i]->getTag(), 1);
        EXPECT_EQ(rows[i]->getKind(), ChacItem::kSmsRow);
        EXPECT_EQ(rows[i]->getEtemetInfo().price, 10000 * (i + 1));
    }
    EXPECT_FLOAT_EQ(rows[5]->getPositionX(), 760);

    // The packages are not set again; the tap filters the list the screen already holds. The rows,
    // both tab pictures and the upper note follow in the same step.
    ASSERT_TRUE(rig.tap(screen->getSmsTabs()[0]));
    ASSERT_EQ(screen->getSmsRows().size(), 1u);
    EXPECT_EQ(screen->getSmsRows()[0]->getEtemetInfo().smsText1, "TB VT");
    EXPECT_EQ(screen->getSmsTabs()[0]->getShownPicture(), "icon_tab_bg_pressed_chargescene.png");
    EXPECT_EQ(screen->getSmsTabs()[1]->getShownPicture(), "icon_tab_bg_notpress_chargescene.png");
    EXPECT_EQ(screen->getUpperNote()->getString(), carrierNote("Viettel", "15K"));
}

TEST_F(TopUpPagesTest, ATurnedRowShowsItsTextsForExactlySevenPointThreeSecondsAndASecondRowReplacesThem) {
    showCarriers(kCarriers,
                 {sms("VMS", "TB MB demo", "8655", 20000), sms("VMS", "TB MB2 demo", "8755", 50000)});
    const std::string carrier = carrierNote("Mobifone", "20K");
    const auto rowNotes = [](const char* first, const char* second, const char* price) {
        return Lines{TextFormat::fill(text("txt_rechac_note_up_2"), first, second),
                     TextFormat::fill(text("txt_rechac_note_down_2"), price)};
    };
    // Reads both labels at the moment of the call, so one comparison covers the pair and shows if
    // just one of them changed.
    const auto notes = [this] {
        return Lines{screen->getUpperNote()->getString(), screen->getLowerNote()->getString()};
    };
    const Lines carrierNotes{carrier, text("txt_rechac_note_down_1")};
    std::vector<ChacItem*> rows = screen->getSmsRows();

    ASSERT_TRUE(rig.tap(rows[0]->getFace()));
    EXPECT_EQ(notes(), rowNotes("TB MB demo", "8655", "20.000"));
    // A fortieth of a second before the end the row's texts must still stand, and after that last
    // piece the carrier's must be back. This pins the time from both sides.
    rig.advance(ChacItem::kTurnedSeconds - 0.025);
    EXPECT_EQ(notes(), rowNotes("TB MB demo", "8655", "20.000"));
    rig.advance(0.025);
    EXPECT_EQ(notes(), carrierNotes);

    // A second row while the first is turned: its texts replace the first's; each row's own end
    // brings the carrier's texts back.
    ASSERT_TRUE(rig.tap(rows[0]->getFace()));
    // Row 0 is turned at 0 seconds and row 1 at 2. Row 0 ends at 7.3 and brings back the carrier's
    // texts although row 1 is still turned; row 1 ends at 9.3 and writes the same texts again.
    rig.advance(2);
    ASSERT_TRUE(rig.tap(rows[1]->getFace()));
    EXPECT_EQ(notes(), rowNotes("TB MB2 demo", "8755", "50.000"));
    rig.advance(ChacItem::kTurnedSeconds - 2);
    EXPECT_EQ(notes(), carrierNotes);
    rig.advance(2);
    EXPECT_EQ(notes(), carrierNotes);
}

TEST_F(TopUpPagesTest, TheNotesTakeTwoTwoAndOneTexts) {
    // The counts match the number of texts handed to TextFormat::fill for each key; the last key
    // is shown as it stands, with none. A placeholder added or lost in strings.xml fails here, as
    // does one that wants something other than text.
    const struct {
        const char* key;
        size_t texts;
    } kNotes[] = {{"txt_rechac_note_up_1", 2},
                  {"txt_rechac_note_up_2", 2},
                  {"txt_rechac_note_down_2", 1},
                  {"txt_rechac_note_down_1", 0}};
    for (const auto& n : kNotes) {
        SCOPED_TRACE(n.key);
        EXPECT_EQ(TextFormat::placeholders(text(n.key)),
                  std::vector<TextFormat::Wants>(n.texts, TextFormat::Wants::Text));
    }
}

// --- The card-payment page ---

TEST_F(TopUpPagesTest, TheCardPaymentRowsStandInARowThatScrollsAsWideAsThePackages) {
    screen->showTab(ExchangeScreen::kCardPaymentTab);
    // Each row takes 145 * 1.2 = 174, so two rows make 348 and six make 1044. The counts grow,
    // shrink and end at none, which shows that the width follows the new list and does not keep
    // the old one.
    const struct {
        size_t packages;
        float width;
    } kCases[] = {{2, 348}, {6, 1044}, {3, 522}, {0, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.packages);
        std::vector<StructVISAInfo> packages;
        // Prices are in hundredths, 199, 499, 799 and so on, and the first two are shown as 1.99 $
        // and 4.99 $.
        for (uint32_t i = 0; i < c.packages; ++i)
            packages.push_back({"CARD_" + std::to_string(i), 199 + 300 * i, 20000 * (i + 1), 0});
        screen->setListvisaInfoChip(packages);
        screen->showVisaItems();
        rig.advance(0.2);
        EXPECT_FLOAT_EQ(screen->getVisaView()->getContentSize().width, c.width);
        EXPECT_FLOAT_EQ(screen->getVisaView()->getContentSize().height, 310);
        EXPECT_FLOAT_EQ(screen->getVisaView()->getContentOffset().x, 0);
        const std::vector<ChacItem*> rows = screen->getVisaRows();
        ASSERT_EQ(rows.size(), c.packages);
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_FLOAT_EQ(rows[i]->getPositionX(), 72 + float(i) * 145 * 1.2f);
            EXPECT_FLOAT_EQ(rows[i]->getPositionY(), 175);
            EXPECT_EQ(rows[i]->getKind(), ChacItem::kPaidRow);
            EXPECT_EQ(rows[i]->getVisaInfo().packageId, packages[i].packageId);
        }
        // The guard keeps the round with no packages away from rows 0 and 1, which do not exist
        // there.
        if (c.packages >= 2) {
            EXPECT_EQ(rows[0]->getPriceLabel()->getString(), "1.99 $");
            EXPECT_EQ(rows[1]->getPriceLabel()->getString(), "4.99 $");
        }
        // Scrolled away, the next list starts at its left end again.
        screen->getVisaView()->setContentOffset(engine::Vec2(-100, 0));
    }
}
