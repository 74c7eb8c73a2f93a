// The older top-up screen's money-transfer box: its form, the amount's checks and the received
// amount, showing, closing and emptying it.
#include "account/BoxTranferMoney.h"

#include <algorithm>

#include "account/ExchangeScreenParts.h"
#include "account/TopUpMoney.h"
#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "engine/Stage.h"
#include "kit/TextFormat.h"
#include "kit/WSupport.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"

using exchange_parts::centred;
using exchange_parts::kCentre;
using exchange_parts::kPlaceholder;
using exchange_parts::kWhite;
using exchange_parts::kYellow;
using exchange_parts::label;
using exchange_parts::text;

namespace {

const engine::Size kField(246, 47);
const engine::Vec2 kLeftMiddle(0, 0.5f);
const engine::Vec2 kRightMiddle(1, 0.5f);
constexpr float kShowSeconds = 0.3f;
// The form's left edge on the box, and the gap under the title where its first row starts.
constexpr float kFormLeft = 30;
constexpr float kUnderTitle = 10;

// A row picture with its value label at its right end.
WSprite* valueRow(const char* picture, engine::Label*& value, float inset) {
    WSprite* row = WSprite::create(picture);
    row->setAnchorPoint(kLeftMiddle);
    const engine::Size size = row->getContentSize();
    // The label is handed out through the reference into the caller's member, so showBox and
    // editBoxReturn can fill it later; until then it shows the bare unit.
    value = label("Xu", 0.4f);
    value->setAnchorPoint(kRightMiddle);
    value->setColor(kYellow);
    // Anchored at its right end, the value grows to the left as its digits increase and keeps the
    // same distance from the row's edge.
    value->setPosition(size.width - inset, size.height / 2);
    row->addChild(value);
    return row;
}

std::string xu(uint64_t amount) {
    return TextFormat::fill("%u Xu", amount);
}

}  // namespace

BoxTranferMoney* BoxTranferMoney::createBox() {
    return engine::makeNode<BoxTranferMoney>();
}

bool BoxTranferMoney::init() {
    if (!engine::Node::init())
        return false;
    m_window = engine::Stage::instance().getWinSize();
    // The dimming layer is a child of the node and not of the box picture, so it stays in place
    // while the box slides and goes away when the node is hidden.
    m_dim = engine::LayerColor::create(engine::Color4(0, 0, 0, 200), 800, 480);
    addChild(m_dim, -1);
    m_box = centred("img_big_box.png");
    // The picture starts at its parked place, above the 480 high dimming layer, which gives
    // showBox's move a point to slide in from.
    m_box->setPosition(kParkedX, kParkedY);
    m_box->registerTouch();
    addChild(m_box);
    const engine::Size box = m_box->getContentSize();

    WSprite* title = centred("img_title_tranfer_money.png");
    title->setPosition(box.width / 2, 432);
    m_box->addChild(title);
    WSprite* intro = centred("img_box_intro_tranfer.png");
    const engine::Size introSize = intro->getContentSize();
    intro->setPosition(box.width - 30 - introSize.width / 2, introSize.height / 2 + 47);
    m_box->addChild(intro);
    engine::Label* introText = exchange_parts::keyLabel("txt_tranfer_intro", 0.4f);
    introText->setAnchorPoint(engine::Vec2(0.5f, 1));
    // The wrapping width counts before the label's scale of 0.4, so the wanted width is divided by
    // it: for a picture 330 wide, 300 / 0.4 = 750, which is drawn 300 wide.
    introText->setWidth((introSize.width - 30) / 0.4f);
    introText->setPosition(introSize.width / 2, introSize.height - 20);
    intro->addChild(introText);

    // The rows run down the form's column from under the title (the intro beside them is shorter
    // than the column).
    WSprite* balance = valueRow("img_lbl_balance.png", m_balanceLabel, 10);
    const float titleBottom = title->getPositionY() - title->getContentSize().height / 2;
    balance->setPosition(kFormLeft, titleBottom - kUnderTitle - balance->getContentSize().height / 2);
    m_box->addChild(balance);
    // Gives the four fields their common look, their tag for getField and this box as delegate.
    // The caller still has to set the position, and may replace the input mode or flag set here.
    const auto field = [&](int tag, const char* placeholderKey, int maxLength) {
        engine::EditBox* made = engine::EditBox::create(kField, "img_editbox.png");
        made->setAnchorPoint(kLeftMiddle);
        made->setTag(tag);
        made->setFont("fonts/arial.ttf", 18);
        made->setPlaceholderFont("fonts/arial.ttf", 18);
        made->setFontColor(kWhite);
        made->setPlaceholderFontColor(kPlaceholder);
        made->setMaxLength(maxLength);
        made->setInputFlag(engine::EditBox::InputFlag::Sensitive);
        made->setInputMode(engine::EditBox::InputMode::Any);
        made->setPlaceHolder(text(placeholderKey));
        made->setDelegate(this);
        m_box->addChild(made);
        return made;
    };
    // Gives the centre height at which the lower piece leaves the gap between the two edges. A row
    // at 300 that is 40 high, a field 47 high and a gap of 1 give 300 - 20 - 1 - 23.5 = 255.5. It
    // holds for unscaled pieces anchored at middle height, and the upper one must already have its
    // position.
    const auto under = [](const engine::Node* above, const engine::Node* below, float gap) {
        return above->getPositionY() - above->getContentSize().height / 2 - gap -
               below->getContentSize().height / 2;
    };
    // From here on each row hangs from the one before it, so moving or resizing a row shifts
    // everything below it.
    engine::EditBox* receiver = field(kReceiverField, "txt_login_account_hint", 15);
    receiver->setName("box_transfer_receiver");
    receiver->setPosition(kFormLeft, under(balance, receiver, 1));
    WSprite* limit = valueRow("img_lbl_limit_tranfer.png", m_limitLabel, 11);
    limit->setPosition(kFormLeft + 1, under(receiver, limit, 5));
    m_box->addChild(limit);
    engine::EditBox* amount = field(kAmountField, "txt_hint_balance_tranfer", 20);
    amount->setName("box_transfer_amount");
    // Replaces the general mode set by the helper. The checks in editBoxReturn do not rely on it
    // and test the text again.
    amount->setInputMode(engine::EditBox::InputMode::Numeric);
    amount->setPosition(kFormLeft, under(limit, amount, 1));
    WSprite* received = valueRow("img_lbl_real_tranfer.png", m_receivedLabel, 10);
    received->setPosition(kFormLeft, under(amount, received, 1));
    m_box->addChild(received);
    engine::EditBox* reason = field(kReasonField, "txt_hint_reason_tranfer", 20);
    reason->setName("box_transfer_reason");
    reason->setPosition(kFormLeft, under(received, reason, 1));
    engine::EditBox* pin = field(kPinField, "txt_insert_PIN_code", 20);
    pin->setName("box_transfer_pin");
    // Replaces the helper's flag, so that the PIN is masked as it is typed.
    pin->setInputFlag(engine::EditBox::InputFlag::Password);
    // Both fields have the same height, so one full height stands for the two halves: 47 + 1 = 48
    // below the reason field.
    pin->setPosition(kFormLeft, reason->getPositionY() - reason->getContentSize().height - 1);

    m_transferButton = WButtonSprite::create("img_btn_tranfer.png", "");
    m_transferButton->setAnchorPoint(kCentre);
    m_transferButton->setEffect(2, 1.0f);
    m_transferButton->setTag(kTransferTag);
    // The fields start at 30 and are 246 wide, so the button's centre is at 30 + 123 = 153, under
    // their middle.
    m_transferButton->setPosition(kFormLeft + kField.width / 2, under(pin, m_transferButton, 1));
    m_transferButton->setOnTouchFunc([this] { transfer(); });
    m_box->addChild(m_transferButton);
    m_closeButton = WButtonSprite::create("btn_close_box-changeavatar.png", "");
    m_closeButton->setAnchorPoint(kCentre);
    m_closeButton->setPosition(box.width - m_closeButton->getContentSize().width + 5,
                               title->getPositionY() + 5);
    m_closeButton->setOnTouchFunc([this] { closeBox(); });
    m_box->addChild(m_closeButton);

    setVisible(false);
    m_box->setVisible(false);
    return true;
}

// The fields are children of the box picture, not of this node, so the search starts there. A tag
// with no child, or with a child that is not an edit box, gives null.
engine::EditBox* BoxTranferMoney::getField(int tag) const {
    return dynamic_cast<engine::EditBox*>(m_box->getChildByTag(tag));
}

bool BoxTranferMoney::isNumber(const std::string& shown) {
    return topup::isDigits(shown);
}

void BoxTranferMoney::showBox() {
    setVisible(true);
    m_box->setVisible(true);
    // Slides the picture from its parked place to the middle of the window with an elastic
    // overshoot at the end.
    m_box->runAction(engine::Ease::create(
        engine::MoveTo::create(kShowSeconds, engine::Vec2(m_window.width / 2, m_window.height / 2)),
        engine::Easing::ElasticOut));
    // The limit and the balance are read afresh at each showing; while the box stays open the
    // labels keep these figures.
    UserInfo* user = UserInfo::getInstance();
    m_limitLabel->setString(WSupport::convertMoneyAndAddDot(user->getBalanceLimitTranfer()) + " Xu");
    m_balanceLabel->setString(WSupport::convertMoneyAndAddDot(user->getBalanceGold()) + " Xu");
    engine::EditBox* pin = getField(kPinField);
    pin->setVisible(true);
    m_transferButton->setPositionY(pin->getPositionY() - pin->getContentSize().height / 2 -
                                   m_transferButton->getContentSize().height / 2 - 1);
}

// What was typed stays in the fields after closing; emptying them is the work of resetBox.
void BoxTranferMoney::closeBox() {
    setVisible(false);
    m_box->setVisible(false);
    // The slide has to stop before the box is parked: closed within its 0.3 seconds, a running
    // move would go on setting the position and pull the picture away from the parked place.
    m_box->stopAllActions();
    m_box->setPosition(kParkedX, kParkedY);
}

void BoxTranferMoney::resetBox() {
    // The limit is the hall's (answer 248) alone: the received amount is not one.
    for (int tag : {kReceiverField, kPinField, kAmountField, kReasonField})
        getField(tag)->setText("");
    getField(kPinField)->setVisible(true);
    m_receivedLabel->setString("Xu");
}

// The amount is written on success alone. On failure the field is already emptied and the player
// told, so a caller just returns and shows no notice of its own.
bool BoxTranferMoney::_readAmount(bool wholeText, uint32_t& amount) {
    engine::EditBox* field = getField(kAmountField);
    const std::optional<uint32_t> read = topup::amountOf(field->getText(), wholeText);
    if (read) {
        amount = *read;
        return true;
    }
    field->setText("");
    TopLayer::getInstance()->notificationInClient(kAmountInvalid, nullptr, nullptr);
    return false;
}

// Checks the amount once its field is left, then shows what the receiver gets. The product is
// counted in 64 bits because 32 would not hold it: 50000000 * 99 is 4950000000, above the 32-bit
// limit of 4294967295.
void BoxTranferMoney::editBoxReturn(engine::EditBox* box) {
    if (!box || box->getTag() != kAmountField)
        return;
    uint32_t amount = 0;
    // This catches text with anything but digits in it. A string of digits can still be too large,
    // as the field takes 20 of them, and that case is left to _readAmount.
    if (!isNumber(box->getText())) {
        box->setText("");
        TopLayer::getInstance()->notificationInClient(kAmountInvalid, nullptr, nullptr);
        return;
    }
    // Digits past 32 bits are not an amount either.
    if (!_readAmount(true, amount))
        return;
    // 1500 leaves 500 and is refused, 50000 passes. Whole thousands also keep the 99 % exact:
    // 50000 * 99 / 100 = 49500, with nothing lost in the division.
    if (amount % 1000 != 0) {
        box->setText("");
        TopLayer::getInstance()->notificationInClient(kNotThousands, nullptr, nullptr);
        return;
    }
    // 99 % of it, counted in whole numbers.
    m_receivedLabel->setString(xu(uint64_t{amount} * 99 / 100));
}

void BoxTranferMoney::editBoxTextChanged(engine::EditBox* box, const std::string& typed) {
    // The range works because the four field tags run from 1 to 4 without a gap; a field with a
    // tag outside it would be passed over here.
    if (box && box->getTag() >= kReceiverField && box->getTag() <= kReasonField)
        box->setText(typed);
}

void BoxTranferMoney::transfer() {
    // Without a callback the button does nothing at all: the amount is not checked and no notice
    // appears.
    if (!m_funcTranferMoney)
        return;
    uint32_t amount = 0;
    // An amount too large for one is not handed on as another amount.
    if (!_readAmount(false, amount))
        return;
    // The form is filled only after the amount has been read, so the owner is not called for an
    // amount that was refused.
    StructTranferMoney form;
    form.note = getField(kReasonField)->getText();
    form.receiver = getField(kReceiverField)->getText();
    form.password = getField(kPinField)->getText();
    form.amount = amount;
    // There is no separate sign-in flag to read here: a stored Facebook id that is not empty
    // counts as signed in that way.
    form.signedInWithFacebook = !UserInfo::getInstance()->getFacebookId().empty();
    // The box stays open and filled after this call; closing or emptying it is up to the owner,
    // through closeBox and resetBox.
    m_funcTranferMoney(form);
}
