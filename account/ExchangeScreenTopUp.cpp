// The top-up set's own pages: the telco card form with its carrier list and promotion table, the
// SMS packages under their carrier tabs with the two notes, and the card-payment packages.
#include <algorithm>
#include <limits>

#include "account/CarrierTabs.h"
#include "account/ExchangeScreen.h"
#include "account/ExchangeScreenParts.h"
#include "account/TopUpMoney.h"
#include "engine/ActionCompose.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "kit/TextFormat.h"
#include "kit/WAudioControl.h"
#include "kit/WSupport.h"
#include "overlay/ToastLayer.h"

using exchange_parts::centred;
using exchange_parts::kCentre;
using exchange_parts::kClick;
using exchange_parts::kLeftMiddle;
using exchange_parts::kPlaceholder;
using exchange_parts::kWhite;
using exchange_parts::kYellow;
using exchange_parts::label;
using exchange_parts::text;

namespace {

const engine::Color3 kSkyBlue(135, 206, 235);
constexpr float kRowLabelScale = 0.4f;
// Above the page's boxes, which are added without an order, so that the open list covers them.
constexpr int kChooserOrder = 2;
// A negative order draws a child before its parent's own picture, so the list slides out from
// behind the chooser.
constexpr int kBehind = -1;

// The carrier list's clip: as wide as the form, as deep as the list drops, under the chooser.
const engine::Size kCarrierArea(258, 180);
constexpr float kListGap = 10;
constexpr float kElasticPeriod = 1.0f;

// The card form's boxes.
const engine::Size kFormBox(258, 54);
constexpr float kCardNumberY = 150;
constexpr int kFormBoxLength = 15;

// The SMS page: the carrier tabs' row, the rows and the notes.
constexpr float kSmsTabTop = 310;
constexpr float kSmsTabStep = 0.975f;
constexpr float kSmsTabScale = 0.85f;
constexpr float kSmsRowX = 85;
constexpr float kSmsRowStep = 135;
constexpr float kSmsRowY = 170;
constexpr float kSmsRowScale = 0.85f;
constexpr float kUpperNoteY = 40;
constexpr float kLowerNoteY = 20;
constexpr float kNoteScale = 0.4f;

// The card-payment page's row of packages.
constexpr float kVisaRowX = 72;
constexpr float kVisaRowStep = 145 * 1.2f;
constexpr float kVisaRowY = 175;
constexpr float kListHeight = 310;
constexpr float kScrollBackSeconds = 0.1f;

// The caption is what the player reads; the code is what the recharge callback receives.
struct Carrier {
    const char* caption;
    const char* code;
};
// The order counts: carriers are numbered from 1 by their place here, in m_carrier and in the
// list's buttons alike, so moving an entry changes what a number means.
constexpr Carrier kCarriers[] = {
    {"Viettel", "VTT"}, {"Mobifone", "VMS"}, {"Vinaphone", "VNP"}, {"MegaCard", "MGC"}};

// A row's index as the one byte its picture number is counted from.
unsigned char rowIndex(size_t i) {
    // Capped instead of cut off: index 300 gives 255, where a plain cast would wrap to 44 and
    // point at another row.
    return static_cast<unsigned char>(std::min<size_t>(i, std::numeric_limits<unsigned char>::max()));
}

void toast(const char* key) {
    ToastLayer::getInstance()->push_back(text(key));
}

}  // namespace

// --- The telco card page ---

std::string ExchangeScreen::carrierCaption(unsigned char carrier) {
    // Carriers are numbered from 1, so 2 gives "Mobifone". For 0 or a number past the table the
    // text is empty.
    return carrier >= 1 && carrier <= std::size(kCarriers) ? kCarriers[carrier - 1].caption : "";
}

// Takes the same numbers as carrierCaption: 2 gives "VMS", and a number outside the table gives
// empty text.
std::string ExchangeScreen::carrierCode(unsigned char carrier) {
    return carrier >= 1 && carrier <= std::size(kCarriers) ? kCarriers[carrier - 1].code : "";
}

bool ExchangeScreen::isNumber(const std::string& shown) {
    return topup::isDigits(shown);
}

// The order of building matters: the chooser is placed by the promotion panel's top edge, and the
// boxes and the recharge button take their x from the chooser.
void ExchangeScreen::_buildTelcoPage() {
    engine::Node* page = m_pages[kTelcoTab];
    const float W = getVisibleSize().width;

    m_promotionPanel = centred("img_charge_bg_combo_card.png");
    const engine::Size panel = m_promotionPanel->getContentSize();
    // Both pictures and page count from the lower left, so this leaves 10 free at the right edge
    // and 15 below the panel.
    m_promotionPanel->setPosition(W - panel.width / 2 - 10, panel.height / 2 + 15);
    page->addChild(m_promotionPanel);
    for (size_t r = 0; r < std::size(kCardValues); ++r) {
        // The first row lies 60 below the panel's top edge and each further one 40 lower.
        const float y = panel.height - 20 - static_cast<float>(r + 1) * 40;
        engine::Label* caption =
            label(text("txt_rechac_card_type_lable") + WSupport::convertMoneyAndAddDot(kCardValues[r]),
                  kRowLabelScale);
        caption->setAnchorPoint(kLeftMiddle);
        caption->setColor(kSkyBlue);
        caption->setPosition(10, y);
        m_promotionPanel->addChild(caption);
        // The dash stands until showRechacPromotion brings the percentages.
        engine::Label* percent = label("-", kRowLabelScale);
        percent->setColor(kSkyBlue);
        percent->setPosition(panel.width / 2, y);
        m_promotionPanel->addChild(percent);
        // Labels are collected in the order of kCardValues, so that showRechacPromotion can reach
        // a value's row by the same index. m_promotionValues below follows the same rule.
        m_promotionPercents.push_back(percent);
        WSprite* gold = centred("img_task_2.png");
        gold->setScale(0.5f);
        gold->setPosition(panel.width - gold->getContentSize().width, y);
        m_promotionPanel->addChild(gold);
        engine::Label* value = label("", kRowLabelScale);
        value->setAnchorPoint(engine::Vec2(1, 0.5f));
        value->setColor(kYellow);
        // The label is anchored at its right end and so ends at the left edge of the gold picture,
        // however long the amount. The content size is unscaled, hence the factor.
        value->setPosition(gold->getPositionX() - gold->getContentSize().width * gold->getScaleX() / 2, y);
        m_promotionPanel->addChild(value);
        m_promotionValues.push_back(value);
    }

    m_chooser = WButtonSprite::create("img_recharge_cardtype.png", "");
    m_chooser->setAnchorPoint(kCentre);
    // The tag holds the state of the list. btnChooseCardClicked turns it and _closeCarrierList
    // reads it.
    m_chooser->setTag(kListClosed);
    const engine::Size chooser = m_chooser->getContentSize();
    const float panelTop = m_promotionPanel->getPositionY() + panel.height / 2;
    m_chooser->setPosition(chooser.width / 2 + 20, panelTop - chooser.height / 2 + 2);
    m_chooser->setOnTouchFunc([this] { btnChooseCardClicked(); });
    page->addChild(m_chooser, kChooserOrder);
    // The list lies in a clip under the chooser and waits above the clip while closed: the clip
    // keeps what it holds from being seen or tapped there.
    m_carrierClip = engine::ClippingRect::create(engine::Rect(0, 0, kCarrierArea.width, kCarrierArea.height));
    // Lowered by its own height, so that the clip's top meets the chooser's bottom edge.
    m_carrierClip->setPosition(0, -kCarrierArea.height);
    m_chooser->addChild(m_carrierClip, kBehind);
    m_carrierPanel = centred("img_charge_boxcard_bg.png");
    const engine::Size list = m_carrierPanel->getContentSize();
    // Closed, the panel's lower edge is kListDrop + 10 above the clip's bottom. Opening moves it
    // down by kListDrop, which leaves the gap of 10.
    m_carrierPanel->setPosition(list.width / 2, list.height / 2 + kListDrop + kListGap);
    m_carrierPanel->registerTouch();
    m_carrierClip->addChild(m_carrierPanel);
    m_carrierLabel = label(carrierCaption(m_carrier), 0.5f);
    m_carrierLabel->setColor(kYellow);
    m_carrierLabel->setPosition(chooser.width / 2, chooser.height / 2);
    m_chooser->addChild(m_carrierLabel);
    for (unsigned char i = 0; i < std::size(kCarriers); ++i) {
        WButtonSprite* button = WButtonSprite::create("img_background_charge_choosecard.png", "");
        button->setAnchorPoint(kCentre);
        button->setEffect(7, 1.0f);
        button->setScaleX(0.8f);
        const float height = button->getContentSize().height;
        // The buttons go down from the panel's top with a step of 1.15 times their height, so a
        // button 40 high leaves a gap of 6 to the next.
        button->setPosition(list.width / 2, list.height - static_cast<float>(i + 1) * height * 1.15f + 10);
        engine::Label* caption = label(carrierCaption(i + 1), 0.5f);
        // The button is drawn narrower than its picture; its caption keeps its own width.
        caption->setScaleX(0.5f / 0.8f);
        caption->setPosition(button->getContentSize().width / 2, height / 2);
        button->addChild(caption);
        // Counted from 1, as btnTelcoClicked and carrierCaption expect.
        const unsigned char carrier = static_cast<unsigned char>(i + 1);
        button->setOnTouchFunc([this, carrier] { btnTelcoClicked(carrier); });
        m_carrierPanel->addChild(button);
        m_carrierButtons.push_back(button);
    }

    // Sets up what the two boxes have in common. Both report to this screen as their delegate, so
    // tag and name are what tells them apart.
    const auto box = [&](int tag, const char* name, const char* placeholderKey, float y) {
        engine::EditBox* made = engine::EditBox::create(kFormBox, "editbox_small.png");
        made->setAnchorPoint(kCentre);
        made->setPosition(m_chooser->getPositionX(), y);
        made->setTag(tag);
        made->setName(name);
        made->setFont("fonts/arial.ttf", 18);
        made->setPlaceholderFont("fonts/arial.ttf", 18);
        made->setFontColor(kWhite);
        made->setPlaceholderFontColor(kPlaceholder);
        made->setMaxLength(kFormBoxLength);
        made->setPlaceHolder(text(placeholderKey));
        made->setDelegate(this);
        page->addChild(made);
        return made;
    };
    m_cardNumberBox = box(kCardNumberBox, "telco_card_number", "txt_charge_edt_card_number", kCardNumberY);
    m_cardNumberBox->setInputFlag(engine::EditBox::InputFlag::Sensitive);
    m_cardNumberBox->setInputMode(engine::EditBox::InputMode::PhoneNumber);
    // One box height above the card number, at 150 + 54 = 204, so the serial is the upper of the
    // two.
    m_serialBox =
        box(kSerialBox, "telco_serial", "txt_charge_edt_serial_number", kCardNumberY + kFormBox.height);
    m_serialBox->setInputMode(engine::EditBox::InputMode::Any);

    m_rechargeButton = WButtonSprite::create("btn_rechare.png", "");
    m_rechargeButton->setAnchorPoint(kCentre);
    m_rechargeButton->setEffect(2, 1.0f);
    m_rechargeButton->setPosition(m_chooser->getPositionX(),
                                  m_rechargeButton->getContentSize().height / 2 + 18);
    m_rechargeButton->setOnTouchFunc([this] { btnRechacClicked(true); });
    page->addChild(m_rechargeButton);
}

// Opens the list when it is closed and closes it when it is open; the chooser's tag decides which.
// Carrier buttons and _closeCarrierList come through here as well, so the tag, the boxes and the
// panel's place change together.
void ExchangeScreen::btnChooseCardClicked() {
    _click();
    if (m_chooserBusy)
        return;
    // The moves are relative to where the panel stands. A second one started before the first has
    // ended would leave the list off its place, so taps are ignored until then.
    m_chooserBusy = true;
    const bool opening = m_chooser->getTag() == kListClosed;
    // Turned before the move starts: the tag tells where the list is going, not where it is at the
    // moment.
    m_chooser->setTag(opening ? kListOpen : kListClosed);
    // The open list lies over the form: the boxes take no touch until it closes.
    m_cardNumberBox->setEnabled(!opening);
    m_serialBox->setEnabled(!opening);
    // Both ways cover the same kListDrop, so that the panel comes back to exactly where it began.
    engine::Action* move =
        opening ? engine::Ease::create(engine::MoveBy::create(kOpenSeconds, engine::Vec2(0, -kListDrop)),
                                       engine::Easing::ElasticOut, kElasticPeriod)
                : engine::Ease::create(engine::MoveBy::create(kCloseSeconds, engine::Vec2(0, kListDrop)),
                                       engine::Easing::ElasticIn, kElasticPeriod);
    // The flag is released as the last step of the sequence. Without that step the chooser would
    // answer one tap and no more.
    m_carrierPanel->runAction(
        engine::Sequence::create({move, engine::CallFunc::create([this] { m_chooserBusy = false; })}));
}

// Can be called at any time: it does nothing before the chooser exists or when the list is already
// closed.
void ExchangeScreen::_closeCarrierList() {
    if (m_chooser && m_chooser->getTag() == kListOpen)
        btnChooseCardClicked();
}

// Called from the buttons inside the open list. The last call is a toggle, and it closes the list
// because the list is open at that point.
void ExchangeScreen::btnTelcoClicked(unsigned char carrier) {
    m_carrier = carrier;
    m_carrierLabel->setString(carrierCaption(carrier));
    btnChooseCardClicked();
}

// Closes the list, checks the form and hands the card on. The flag controls just the click sound
// made here.
void ExchangeScreen::btnRechacClicked(bool withSound) {
    _closeCarrierList();
    if (withSound)
        _click();
    const std::string number = m_cardNumberBox->getText();
    const std::string serial = m_serialBox->getText();
    // The serial first: a form with both too short tells only of the serial.
    if (const char* refusal = carrier_tabs::cardRefusal(number, serial)) {
        // A refused form keeps its text, so the player can correct it instead of typing it anew.
        toast(refusal);
        return;
    }
    // The card goes to the callback alone: nothing of it is kept or written anywhere here.
    if (m_FuncReChange)
        m_FuncReChange(carrierCode(m_carrier), number, serial);
    // Emptied after the card is handed over, so that a second tap does not send the same card
    // again.
    m_cardNumberBox->setText("");
    m_serialBox->setText("");
}

void ExchangeScreen::showRechacPromotion(std::vector<StructPromotion> steps) {
    note("showRechacPromotion(" + std::to_string(steps.size()) + ")");
    // The rows are made in _buildTelcoPage. Before that there is nothing to write to, and the
    // steps are dropped.
    if (m_promotionValues.empty())
        return;
    for (size_t r = 0; r < std::size(kCardValues); ++r) {
        const uint32_t value = kCardValues[r];
        const StructPromotion* step = topup::promotionFor(steps, value);
        // A missing step and a step of zero percent look the same to the player: the plain value
        // and "0%".
        if (!step || step->bonusPercent == 0) {
            m_promotionValues[r]->setString(topup::dotted(value));
            m_promotionPercents[r]->setString("0%");
            continue;
        }
        // Counted in 64 bits: no bonus the server sends turns into a smaller amount.
        m_promotionValues[r]->setString(topup::dotted(topup::withBonus(value, step->bonusPercent)));
        // The doubled sign prints one percent sign: a bonus of 20 is shown as "+ 20%".
        m_promotionPercents[r]->setString(TextFormat::fill("+ %u%%", step->bonusPercent));
    }
}

// --- The SMS page ---

void ExchangeScreen::_buildSmsPage() {
    m_smsView = _buildRowList(m_pages[kSmsTab], engine::ScrollView::Direction::Vertical);
}

// Rebuilds the tabs and notes from m_telcoInfo and then opens the carrier picked by chosenFirst.
// Can be called again whenever the data changes, as the former tabs and notes are removed first.
void ExchangeScreen::createTabsEtemetInfo() {
    note("createTabsEtemetInfo()");
    engine::Node* page = m_pages[kSmsTab];
    for (WButtonSprite* tab : m_smsTabs)
        tab->removeFromParent();
    // The removed tabs may be gone by now, so their pointers must not stay for markChosen to use.
    m_smsTabs.clear();
    // Goes through the addresses of the two members, so that the members themselves become null
    // and not copies of them.
    for (engine::Label** note : {&m_upperNote, &m_lowerNote}) {
        if (*note)
            (*note)->removeFromParent();
        *note = nullptr;
    }
    for (size_t i = 0; i < m_telcoInfo.size(); ++i) {
        const unsigned char index = rowIndex(i);
        // Copied into the callback, which then does not depend on m_telcoInfo staying as it is.
        const std::string code = m_telcoInfo[i].carrierCode;
        WButtonSprite* tab =
            carrier_tabs::makeTab(i, m_telcoInfo[i], [this, index, code] { showEtemetView(index, code); });
        const engine::Size size = tab->getContentSize();
        // The step uses the unscaled width: tabs 100 wide stand at 97.5 and 195 but are drawn 85
        // wide, which leaves 12.5 between them.
        tab->setPosition(static_cast<float>(i + 1) * size.width * kSmsTabStep,
                         kSmsTabTop - size.height / 2 + 10);
        tab->setScale(kSmsTabScale);
        page->addChild(tab);
        m_smsTabs.push_back(tab);
    }
    const float W = getVisibleSize().width;
    // Stand-by texts. The notes must exist before showEtemetView runs below, because it writes the
    // carrier's own texts into them.
    m_upperNote = label("Note", kNoteScale);
    m_upperNote->setColor(kYellow);
    m_upperNote->setPosition(W / 2, kUpperNoteY);
    page->addChild(m_upperNote);
    m_lowerNote = label("Note down", kNoteScale);
    m_lowerNote->setColor(kYellow);
    m_lowerNote->setPosition(m_upperNote->getPositionX(), kLowerNoteY);
    page->addChild(m_lowerNote);
    // With no carriers there is nothing to choose, and the indexing below would reach outside the
    // list.
    if (m_telcoInfo.empty()) {
        m_upperNote->setVisible(false);
        m_lowerNote->setVisible(false);
        return;
    }
    const size_t chosen = carrier_tabs::chosenFirst(m_telcoInfo);
    showEtemetView(rowIndex(chosen), m_telcoInfo[chosen].carrierCode);
}

// Switches the page to one carrier. The code selects packages, caption and amount, while the index
// just marks the tab. The code is stored first, since the two searches read it, and the notes come
// after the caption and amount they are made from.
void ExchangeScreen::showEtemetView(unsigned char tab, std::string code) {
    m_carrierCode = std::move(code);
    carrier_tabs::markChosen(m_smsTabs, tab);
    m_carrierPackages = carrier_tabs::packagesOf(m_etemetInfo, m_carrierCode);
    const auto carrier =
        std::find_if(m_telcoInfo.begin(), m_telcoInfo.end(),
                     [this](const StructTelcoInfo& c) { return c.carrierCode == m_carrierCode; });
    if (carrier != m_telcoInfo.end()) {
        m_carrierCaption = carrier->caption;
        m_carrierAmount = WSupport::convertMoneyAndAddText(carrier->amount);
    }
    _showCarrierNotes();
    showSmsElements();
}

void ExchangeScreen::_showCarrierNotes() {
    // Both notes are created and dropped together, so testing one is enough.
    if (!m_upperNote)
        return;
    m_upperNote->setString(carrier_tabs::carrierNote(m_carrierCaption, m_carrierAmount));
    m_lowerNote->setString(carrier_tabs::carrierNoteBelow());
}

// Draws m_carrierPackages anew. The rows stand side by side at x 85, 220, 355 and so on.
void ExchangeScreen::showSmsElements() {
    m_smsView->getContainer()->removeAllChildren();
    for (size_t i = 0; i < m_carrierPackages.size(); ++i) {
        ChacItem* row = ChacItem::create(ChacItem::kSmsFace);
        row->setScale(kSmsRowScale);
        row->setPosition(kSmsRowX + kSmsRowStep * static_cast<float>(i), kSmsRowY);
        row->setEtemetInfo(rowIndex(i), true, m_carrierPackages[i]);
        // A row reports its message syntax to the notes through the first callback and has the
        // carrier's notes put back through the second.
        row->setFuncShowSyntax([this](std::string first, std::string second, std::string price) {
            showSyntaxEtemet(std::move(first), std::move(second), std::move(price));
        });
        row->setFuncRoolBack([this] { rollBackState(); });
        // The tag is the same for all package rows, here and on the card-payment page, so it marks
        // the kind of node and not a single row.
        m_smsView->addChild(row, 0, kPackageRowTag);
    }
}

// Writes a package's syntax and price over the carrier's notes. m_carrierCaption and
// m_carrierAmount stay untouched, which is what lets rollBackState restore the former texts.
void ExchangeScreen::showSyntaxEtemet(std::string first, std::string second, std::string price) {
    if (!m_upperNote)
        return;
    m_upperNote->setString(carrier_tabs::rowNote(first, second));
    m_lowerNote->setString(carrier_tabs::rowNoteBelow(price));
}

void ExchangeScreen::rollBackState() {
    _showCarrierNotes();
}

// --- The card-payment page ---

void ExchangeScreen::_buildVisaPage() {
    m_visaView = _buildRowList(m_pages[kCardPaymentTab], engine::ScrollView::Direction::Horizontal);
}

void ExchangeScreen::showVisaItems() {
    note("showVisaItems()");
    // Scrolls back to the first package and keeps the vertical offset as it is.
    m_visaView->setContentOffsetInDuration(engine::Vec2(0, m_visaView->getContentOffset().y),
                                           kScrollBackSeconds);
    m_visaView->getContainer()->removeAllChildren();
    for (size_t i = 0; i < m_visaInfo.size(); ++i) {
        ChacItem* row = ChacItem::create(ChacItem::kSmsFace);
        row->setPosition(kVisaRowX + static_cast<float>(i) * kVisaRowStep, kVisaRowY);
        row->setVisaInfo(1, true, m_visaInfo[i]);
        m_visaView->addChild(row, 0, kPackageRowTag);
    }
    // The width follows the count at 174 a package: three packages take 522, with the last one
    // placed at 72 + 348 = 420.
    m_visaView->setContentSize(
        engine::Size(static_cast<float>(m_visaInfo.size()) * kVisaRowStep, kListHeight));
}
