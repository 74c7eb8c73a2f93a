// The in-game top-up box: its card page, its exchange page and the checks of the card.
#include "overlay/BoxRechacIngame.h"

#include <algorithm>
#include <limits>

#include "account/ChacItem.h"
#include "engine/Label.h"
#include "engine/Stage.h"
#include "engine/Utf8.h"
#include "kit/TextFormat.h"
#include "kit/TouchBinding.h"
#include "kit/WAudioControl.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"

namespace {
// The bitmap font of the labels on this box; the edit fields use a TrueType face instead, set in
// addField.
constexpr const char* kFont = "font.fnt";
constexpr const char* kClickSound = "snd_button_clicked.mp3";
// The client message that asks to confirm an exchange.
constexpr int kConfirmExchangeMessage = 41;
const engine::Color4 kShade(0, 0, 0, 200);
const engine::Color3 kYellow(255, 255, 0);
const engine::Color3 kWhite(255, 255, 255);
const engine::Color3 kPlaceholder(135, 206, 235);
const engine::Vec2 kCentre(0.5f, 0.5f);
const engine::Vec2 kLeftMiddle(0, 0.5f);
const engine::Size kFieldSize(257, 42);
constexpr float kCaptionScale = 0.45f;
constexpr float kButtonScale = 0.8f;
// Button and row positions are in the coordinates of the frame, since both pages are its children
// and stand at (0, 0) when shown.
constexpr float kButtonY = 45;
// The serial row; the number row stands this much lower.
constexpr float kSerialY = 190;
// The serial row is at 190 and the number row at 190 - 60 = 130, for the captions and the fields
// alike.
constexpr float kRowGap = 60;
constexpr float kCaptionX = 100;
constexpr float kFieldX = 230;
constexpr float kOperatorY = 250;
// Choice i stands at x = 175 * i + 50, so the three are at 50, 225 and 400.
constexpr float kOperatorStep = 175;
constexpr float kOperatorX = 50;
constexpr double kScrollBackSeconds = 0.1;

// The caption is what the player reads; the telco text is what selectedTelco returns and the
// top-up callback receives.
struct Operator {
    const char* caption;
    const char* telco;
};
// The position in this table is the operator's index everywhere: in m_operators, in radioClicked
// and in selectedTelco. Raising kOperatorCount without adding an entry would leave null texts
// here, from which a std::string must not be built.
constexpr Operator kOperators[BoxRechacIngame::kOperatorCount] = {
    {"Viettel", "VTT"}, {"Mobiphone", "VMS"}, {"Vinaphone", "VNP"}};

std::string text(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

void playClick() {
    WAudioControl::getInstance()->playEffectSound(kClickSound, false, nullptr);
}

// The anchor is the left middle, so a caption's x is its left edge and a longer translation grows
// to the right without moving the start.
engine::Label* captionLabel(const char* key) {
    engine::Label* label = engine::Label::createWithBMFont(kFont, "");
    WXmlReader::getInstance()->setTextOf(label, key);
    label->setAnchorPoint(kLeftMiddle);
    label->setScale(kCaptionScale);
    return label;
}
}  // namespace

// The pieces are built only when a node came back. initBox centres the frame with m_windowSize, so
// init has to set that first.
BoxRechacIngame* BoxRechacIngame::create() {
    BoxRechacIngame* box = engine::makeNode<BoxRechacIngame>();
    if (box)
        box->initBox();
    return box;
}

bool BoxRechacIngame::init() {
    if (!engine::LayerColor::init())
        return false;
    m_windowSize = engine::Stage::instance().getVisibleSize();
    setColor4(kShade);
    setContentSize(m_windowSize);
    return true;
}

// Both pages must exist before showNodeRechargeGold, which moves the two of them without a null
// test. The card page is the one in place at the start. This runs once per box: a second run would
// add another frame and replace the pointers to the first set.
void BoxRechacIngame::initBox() {
    m_frame = WSprite::create("box_vip_notice.png");
    m_frame->setAnchorPoint(kCentre);
    m_frame->setPosition(m_windowSize.width / 2, m_windowSize.height / 2);
    addChild(m_frame);
    const engine::Size frame = m_frame->getContentSize();
    WSprite* title = WSprite::create("img_txt_20.png");
    title->setAnchorPoint(kCentre);
    // Puts the title's upper edge 11 below the top of the frame. With a frame 400 high and a title
    // 40 high at scale 1, the centre is at 400 - 11 - 20 = 369.
    title->setPosition(frame.width / 2,
                       frame.height - 11 - title->getContentSize().height * title->getScale() / 2);
    m_frame->addChild(title, 1);
    buildCardPage();
    buildExchangePage();
    showNodeRechargeGold();
    m_listener = touchbinding::oneByOne(this, true);
}

// Each choice is a button that carries two tagged children, the mark and the caption. No separate
// field holds the chosen operator: the visible mark is the selection, written by radioClicked and
// read by selectedTelco.
void BoxRechacIngame::buildCardPage() {
    m_nodeRechargeGold = engine::Node::create();
    m_frame->addChild(m_nodeRechargeGold);
    for (int i = 0; i < kOperatorCount; ++i) {
        // A copy for each pass, captured by value below. The loop variable is gone by the time a
        // tap comes, so the callbacks can't refer to it.
        const auto index = static_cast<unsigned char>(i);
        WButtonSprite* choice = WButtonSprite::create("img_radio_button_bets_bg.png", "");
        choice->setAnchorPoint(kCentre);
        choice->setTag(i);
        choice->setPosition(kOperatorStep * static_cast<float>(i) + kOperatorX, kOperatorY);
        choice->setOnTouchFunc([this, index] { radioClicked(index); });
        const engine::Size size = choice->getContentSize();
        WSprite* mark = WSprite::create("img_radio_button_bets_root.png");
        mark->setAnchorPoint(kCentre);
        mark->setPosition(size.width / 2, size.height / 2);
        // The first operator starts chosen, with its caption yellow to match, so a card can be
        // sent without touching the choices.
        mark->setVisible(i == 0);
        // radioClicked looks both children up by tag and uses them unchecked, so every choice
        // needs its mark and its caption.
        choice->addChild(mark, 0, kMarkTag);
        WTextButton* caption = WTextButton::createWithBMFont(kFont, kOperators[i].caption);
        caption->setScale(kCaptionScale);
        caption->setAnchorPoint(kLeftMiddle);
        caption->setPosition(size.width / 2 + 20, size.height / 2);
        if (i == 0)
            caption->setColor(kYellow);
        // The caption reaches out to the right of the picture, so it has its own handler and a tap
        // on the operator's name selects as well.
        caption->setOnTouchFunc([this, index] { radioClicked(index); });
        choice->addChild(caption, 0, kCaptionTag);
        m_nodeRechargeGold->addChild(choice);
        m_operators[i] = choice;
    }
    engine::Label* serial = captionLabel("txt_chac_ingame_serial");
    serial->setPosition(kCaptionX, kSerialY);
    m_nodeRechargeGold->addChild(serial);
    engine::Label* number = captionLabel("txt_chac_ingame_cacnumber");
    number->setPosition(kCaptionX, kSerialY - kRowGap);
    m_nodeRechargeGold->addChild(number);
    m_serialField = addField(kSerialTag, kSerialY, "txt_charge_edt_serial_number");
    m_serialField->setInputMode(engine::EditBox::InputMode::Any);
    m_numberField = addField(kNumberTag, kSerialY - kRowGap, "txt_charge_edt_card_number");
    // The input mode only suggests a keyboard, so btnAgreeClicked still tests that the number is
    // all digits. The serial may hold other characters and gets no such test.
    m_numberField->setInputMode(engine::EditBox::InputMode::PhoneNumber);

    const float middle = m_frame->getContentSize().width / 2;
    m_btnAgree = addButton(m_nodeRechargeGold, "img_btn_1.png", "txt_dialog_ok", middle - 20,
                           [this] { btnAgreeClicked(); });
    // addButton centres the anchor. Moved to the right edge here, and to the left edge for the
    // other button, it keeps a gap of 40 around the middle of the frame whatever the widths of the
    // pictures.
    m_btnAgree->setAnchorPoint(engine::Vec2(1, 0.5f));
    m_btnIgnore = addButton(m_nodeRechargeGold, "img_btn_2.png", "txt_setting_ignore", middle + 20,
                            [this] { btnIgnoreClicked(); });
    m_btnIgnore->setAnchorPoint(engine::Vec2(0, 0.5f));
}

// Adds the field to the card page, so m_nodeRechargeGold must have been created. The field reports
// to this box as its delegate, and editBoxTextChanged tells the two fields apart from others by
// pointer.
engine::EditBox* BoxRechacIngame::addField(int tag, float y, const char* placeholderKey) {
    engine::EditBox* field = engine::EditBox::create(kFieldSize, "editbox_small.png");
    field->setAnchorPoint(kLeftMiddle);
    field->setPosition(kFieldX, y);
    field->setTag(tag);
    field->setFont("fonts/arial.ttf", 18);
    field->setPlaceholderFont("fonts/arial.ttf", 18);
    field->setFontColor(kWhite);
    field->setPlaceholderFontColor(kPlaceholder);
    field->setMaxLength(kFieldMaxLength);
    field->setInputFlag(engine::EditBox::InputFlag::Sensitive);
    field->setPlaceHolder(text(placeholderKey));
    field->setDelegate(this);
    m_nodeRechargeGold->addChild(field);
    return field;
}

// Makes a captioned button at the common height and puts it on the given page. The button is
// returned so that the caller can keep it and change its anchor.
WButtonSprite* BoxRechacIngame::addButton(engine::Node* page, const char* picture, const char* captionKey,
                                          float x, std::function<void()> press) {
    WButtonSprite* button = WButtonSprite::create(picture, "");
    button->setAnchorPoint(kCentre);
    button->setScale(kButtonScale);
    button->setEffect(2, 1.0f);
    button->setPosition(x, kButtonY);
    button->setOnTouchFunc(std::move(press));
    // The caption replaces whatever the button held.
    button->removeAllChildren();
    engine::Label* caption = engine::Label::createWithBMFont(kFont, "");
    WXmlReader::getInstance()->setTextOf(caption, captionKey);
    caption->setAnchorPoint(kCentre);
    caption->setScale(0.4f);
    // A child is placed in the button's own unscaled space, so the plain content size gives the
    // centre. The button's scale applies to the caption too: 0.4 * 0.8 shows it at 0.32.
    caption->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
    button->addChild(caption);
    page->addChild(button, 1);
    return button;
}

// The scroll view sits inside a clipping rectangle of the same size, so rows scrolled past its
// edges are cut off. The close button shares btnIgnoreClicked with the card page and therefore
// empties the card fields too.
void BoxRechacIngame::buildExchangePage() {
    m_nodeRechargeXu = engine::Node::create();
    m_frame->addChild(m_nodeRechargeXu);
    engine::ClippingRect* clip = engine::ClippingRect::create(engine::Rect(0, 0, kViewWidth, kViewHeight));
    clip->setPosition(10, 0);
    m_nodeRechargeXu->addChild(clip);
    m_offerView = engine::ScrollView::create(engine::Size(kViewWidth, kViewHeight));
    m_offerView->setDirection(engine::ScrollView::Direction::Horizontal);
    m_offerView->setBounceable(false);
    // Empty until filled; the full height from the start keeps the rows' line where it is.
    m_offerView->setContentSize(engine::Size(0, kViewHeight));
    clip->addChild(m_offerView);
    m_btnClose = addButton(m_nodeRechargeXu, "img_btn_3.png", "txt_setting_ignore",
                           m_frame->getContentSize().width / 2, [this] { btnIgnoreClicked(); });
}

// --- Pages ---

void BoxRechacIngame::showNodeRechargeGold() {
    // Only the pages move, by one window width; their visibility and the box itself stay as they
    // are. After hideBox the caller still has to show the box and move it back.
    m_nodeRechargeGold->setPosition(0, 0);
    m_nodeRechargeXu->setPosition(m_windowSize.width, 0);
}

void BoxRechacIngame::showNodeRechargeXu() {
    m_nodeRechargeXu->setPosition(0, 0);
    m_nodeRechargeGold->setPosition(m_windowSize.width, 0);
}

// Besides hiding, the box leaves the screen. onTouchBegan goes by the visibility, so a hidden box
// declines touches. The page in place and the texts in the fields are kept.
void BoxRechacIngame::hideBox() {
    setVisible(false);
    setPosition(m_windowSize.width, 0);
}

// --- The exchange page ---

void BoxRechacIngame::showExchangeItems() {
    // Scrolls back to the first offer; only the horizontal offset changes, the vertical one is
    // passed on as it stands.
    m_offerView->setContentOffsetInDuration(engine::Vec2(0, m_offerView->getContentOffset().y),
                                            float(kScrollBackSeconds));
    m_offerView->getContainer()->removeAllChildren();
    // The distance between two rows: 0.7 * 145 * 1.2 = 121.8. The first row is at 50.75 + 10 =
    // 60.75 and the second at 182.55.
    const float step = kRowScale * kRowWidth * kRowSpacing;
    for (size_t i = 0; i < m_listExchange.size(); ++i) {
        const StructXMoney& offer = m_listExchange[i];
        ChacItem* row = ChacItem::create(ChacItem::kCardFace);
        row->setScale(kRowScale);
        row->setPosition(kRowScale * kRowWidth / 2 + step * static_cast<float>(i) + 10, kRowY);
        row->setFuncExchange([this](StructXMoney chosen) { showConfirmExchange(std::move(chosen)); });
        // A row also has a top-up callback; on this page it gets one that does nothing.
        row->setFuncReChac([] {});
        // The row's index is one byte: from the 256th offer on it stays at its top value rather
        // than wrapping round to the first offer's.
        const size_t index = std::min<size_t>(i, std::numeric_limits<unsigned char>::max());
        row->setExchangeInfo(ChacItem::kCoinOffer, static_cast<unsigned char>(index), offer);
        m_offerView->addChild(row, 0, kOfferRowTag);
    }
    // The width is one step for each offer. Four offers need 487.2 and fit the view of 535; five
    // need 609 and scroll. An empty list gives a width of 0.
    m_offerView->setContentSize(engine::Size(
        kRowWidth * static_cast<float>(m_listExchange.size()) * kRowSpacing * kRowScale, kViewHeight));
}

void BoxRechacIngame::showConfirmExchange(StructXMoney offer) {
    hideBox();
    playClick();
    const std::string message = TextFormat::fill(text("txt_exchange_exchange_confirm_Rub"),
                                                 WSupport::convertMoneyAndAddDot(offer.price),
                                                 WSupport::convertMoneyAndAddDot(offer.value));
    // The dialog's callback can run after this method has returned, when the offer parameter no
    // longer exists, so the id is copied out and captured by value.
    const std::string id = offer.offerId;
    // The callback captures this, so the box must outlive the dialog. m_funcExchange is read when
    // OK is pressed, not now, and without one OK does nothing. Refusing has no callback, so the
    // box stays hidden.
    TopLayer::getInstance()->notificationInClient(
        kConfirmExchangeMessage, message,
        [this, id] {
            if (m_funcExchange)
                m_funcExchange(id);
        },
        nullptr);
}

// --- The card page ---

void BoxRechacIngame::radioClicked(unsigned char index) {
    // Every choice is set on each call, so one index from 0 to 2 leaves exactly one mark, and
    // tapping the chosen operator again keeps it chosen. A larger index would clear them all, and
    // selectedTelco would then return an empty text.
    for (int j = 0; j < kOperatorCount; ++j) {
        m_operators[j]->getChildByTag(kMarkTag)->setVisible(j == index);
        m_operators[j]->getChildByTag(kCaptionTag)->setColor(j == index ? kYellow : kWhite);
    }
}

std::string BoxRechacIngame::selectedTelco() const {
    for (int j = 0; j < kOperatorCount; ++j) {
        if (m_operators[j]->getChildByTag(kMarkTag)->isVisible())
            return kOperators[j].telco;
    }
    return std::string();
}

bool BoxRechacIngame::isNumber(const char* value) {
    // Null passes like an empty text. Only the ASCII digits count, so "12 34" fails, and so does a
    // digit of another script, whose UTF-8 bytes lie outside '0' to '9'.
    for (const char* c = value; c && *c; ++c) {
        if (*c < '0' || *c > '9')
            return false;
    }
    return true;
}

// The checks run in order and the first failure gives the only toast: serial length, number
// length, then digits. Lengths count characters, not bytes. Serial "AB345678" with number
// "1234567X" passes both lengths and is refused by the digit test. A refusal leaves the fields
// filled for the player to correct.
void BoxRechacIngame::btnAgreeClicked() {
    playClick();
    const std::string number = m_numberField->getText();
    const std::string serial = m_serialField->getText();
    const char* refusal = nullptr;
    if (engine::utf8::length(serial) < kFieldMinLength)
        refusal = "txt_charge_serial_number_invalid";
    else if (engine::utf8::length(number) < kFieldMinLength)
        refusal = "txt_charge_card_number_invalid";
    else if (!isNumber(number.c_str()))
        refusal = "txt_charge_card_number_invalid2";
    if (refusal) {
        ToastLayer::getInstance()->push_back(text(refusal));
        return;
    }
    // Handed on as text, so leading zeros survive. The fields are emptied afterwards even when no
    // callback is set, and the box stays open.
    if (m_funcRechacInGame)
        m_funcRechacInGame(selectedTelco(), serial, number);
    resetEdittext();
}

void BoxRechacIngame::btnIgnoreClicked() {
    playClick();
    hideBox();
    resetEdittext();
}

void BoxRechacIngame::resetEdittext() {
    m_serialField->setText(std::string());
    m_numberField->setText(std::string());
}

// Writes the reported text back into the field it came from; text from any other edit box is
// ignored.
void BoxRechacIngame::editBoxTextChanged(engine::EditBox* box, const std::string& changed) {
    if (box == m_serialField || box == m_numberField)
        box->setText(changed);
}

bool BoxRechacIngame::onTouchBegan(engine::Touch*, engine::Event*) {
    return isVisible();
}
