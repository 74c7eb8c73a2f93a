// The older top-up screen's telco card form (its carrier list, the card's checks, the promotion
// panel) and the PIN that guards its exchange mode.
#include <algorithm>
#include <cctype>

#include "account/CarrierTabs.h"
#include "account/ChacScene.h"
#include "account/ExchangeScreenParts.h"
#include "account/TopUpMoney.h"
#include "engine/ActionCompose.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "kit/TextFormat.h"
#include "kit/WEncrypt.h"
#include "kit/WSupport.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "shell/SignInSecret.h"
#include "state/UserInfo.h"

using exchange_parts::centred;
using exchange_parts::kCentre;
using exchange_parts::kLeftMiddle;
using exchange_parts::kWhite;
using exchange_parts::kYellow;
using exchange_parts::label;
using exchange_parts::text;

namespace {

// Takes a card from typed text to the recharge callback, and a typed PIN from the prompt to the
// server. _buildCardForm creates the widgets and ties their taps to the handlers below it. A
// recharge press folds the carrier list, checks both fields, passes the carrier's code with the
// two texts to the callback and then empties the fields. The exchange button either goes straight
// on or opens the PIN prompt, whose answer must get through a table of rules before a message is
// sent.
const engine::Color3 kSkyBlue(135, 206, 235);
const engine::Color3 kGreen(0, 255, 0);
const engine::Size kField(257, 42);
// Read twice by position: _buildCardForm makes one row per value and showRechacPromotion fills the
// labels by the same index, so a change of order or length carries to both.
constexpr uint32_t kCardValues[] = {10000, 20000, 50000, 100000, 200000, 500000};
constexpr int kArrowTag = 7;
constexpr float kBob = 10;
constexpr size_t kShortestPin = 6;
constexpr size_t kLongestPin = 32;

struct Carrier {
    const char* caption;
    const char* code;
};
// An entry's position fixes its carrier number, the first being 1. The list's buttons are made
// from this table too, so append new carriers rather than reorder.
constexpr Carrier kCarriers[] = {{"Viettel", "VTT"}, {"Mobiphone", "VMS"}, {"Vinaphone", "VNP"}};

void toast(const char* key) {
    ToastLayer::getInstance()->push_back(text(key));
}

}  // namespace

// Numbers 1 to 3 map to entries 0 to 2; 0, or 4 and above, gives an empty string instead of
// reading outside the table.
std::string ChacScene::carrierCaption(unsigned char carrier) {
    return carrier >= 1 && carrier <= std::size(kCarriers) ? kCarriers[carrier - 1].caption : "";
}

std::string ChacScene::carrierCode(unsigned char carrier) {
    return carrier >= 1 && carrier <= std::size(kCarriers) ? kCarriers[carrier - 1].code : "";
}

bool ChacScene::isNumber(const std::string& shown) {
    return topup::isDigits(shown);
}

// The order counts: the chooser is placed from the card number field and the top of the promotion
// panel, so both are made before it.
void ChacScene::_buildCardForm() {
    const float W = getVisibleSize().width;
    m_cardForm = engine::Node::create();
    m_cardForm->setPosition(0, 50);
    m_root->addChild(m_cardForm, 1);
    const auto field = [&](int tag, const char* name, const char* placeholderKey) {
        engine::EditBox* made = engine::EditBox::create(kField, "editbox_small.png");
        made->setAnchorPoint(kCentre);
        made->setTag(tag);
        made->setName(name);
        made->setInputFlag(engine::EditBox::InputFlag::Sensitive);
        made->setFont("fonts/arial.ttf", 18);
        made->setFontColor(kWhite);
        made->setMaxLength(15);
        made->setDelegate(this);
        made->setPlaceholderFont("fonts/arial.ttf", 18);
        made->setPlaceHolder(text(placeholderKey));
        made->setPlaceholderFontColor(kSkyBlue);
        m_cardForm->addChild(made);
        return made;
    };
    m_cardNumberField = field(kCardNumberField, "chac_card_number", "txt_charge_edt_card_number");
    m_cardNumberField->setPosition(W / 2 + kField.width / 2 + 115, 85);
    m_cardNumberField->setInputMode(engine::EditBox::InputMode::PhoneNumber);
    m_serialField = field(kSerialField, "chac_serial", "txt_charge_edt_serial_number");
    m_serialField->setPosition(m_cardNumberField->getPositionX(), 85 + kField.height + 15);
    m_serialField->setInputMode(engine::EditBox::InputMode::Any);

    m_promotionPanel = centred("img_charge_bg_combo_card.png");
    m_promotionPanel->setPosition(355, 170);
    m_cardForm->addChild(m_promotionPanel);
    const engine::Size panel = m_promotionPanel->getContentSize();
    engine::Label* title = exchange_parts::keyLabel("txt_charge_combo_box_title", 0.4f);
    title->setColor(kGreen);
    title->setPosition(panel.width / 2, panel.height - 20);
    m_promotionPanel->addChild(title);
    for (size_t r = 0; r < std::size(kCardValues); ++r) {
        // The first row lies 30 + 28 = 58 below the panel's top and the sixth 30 + 168 = 198, so a
        // seventh value would need 28 more of panel height.
        const float y = panel.height - 30 - static_cast<float>(r + 1) * 28;
        engine::Label* value = label(
            text("txt_rechac_card_type_lable") + WSupport::convertMoneyAndAddDot(kCardValues[r]), 0.35f);
        value->setAnchorPoint(kLeftMiddle);
        value->setColor(kSkyBlue);
        value->setPosition(10, y);
        m_promotionPanel->addChild(value);
        engine::Label* dash = label("-", 0.7f);
        dash->setColor(kSkyBlue);
        dash->setPosition(panel.width / 2 - 25, y + 3);
        m_promotionPanel->addChild(dash);
        engine::Label* promotion = label("", 0.35f);
        promotion->setAnchorPoint(engine::Vec2(1, 0.5f));
        promotion->setColor(kYellow);
        promotion->setPosition(panel.width - 10, y);
        m_promotionPanel->addChild(promotion);
        m_promotionLabels.push_back(promotion);
    }
    const float panelRight = m_promotionPanel->getPositionX() + panel.width / 2;
    const float panelBottom = m_promotionPanel->getPositionY() - panel.height / 2;
    const float panelTop = panelBottom + panel.height;

    m_rechargeButton = WButtonSprite::create("img_btn_recharging.png", "");
    m_rechargeButton->setAnchorPoint(kCentre);
    m_rechargeButton->setEffect(2, 1.0f);
    m_rechargeButton->setPosition(panelRight + 15,
                                  panelBottom - m_rechargeButton->getContentSize().height / 2 - 10);
    _setTextForButton(m_rechargeButton, text("txt_rechac_button"), 0.6f);
    m_rechargeButton->setOnTouchFunc([this] { btnRechacClicked(true); });
    m_cardForm->addChild(m_rechargeButton);

    m_chooser = WButtonSprite::create("img_recharge_cardtype.png", "");
    m_chooser->setAnchorPoint(kCentre);
    m_chooser->setTag(kListClosed);
    const engine::Size chooser = m_chooser->getContentSize();
    m_chooser->setPosition(m_cardNumberField->getPositionX() - 5, panelTop - chooser.height / 2 - 2);
    m_chooser->setOnTouchFunc([this] { btnChooseCardClicked(); });
    m_cardForm->addChild(m_chooser, 2);
    m_carrierLabel = label(carrierCaption(m_carrier), 0.5f);
    m_carrierLabel->setColor(kYellow);
    m_carrierLabel->setPosition(chooser.width / 2 - 30, chooser.height / 2);
    m_chooser->addChild(m_carrierLabel);
    m_arrow = centred("img_main_arrow.png");
    m_arrow->setTag(kArrowTag);
    m_arrow->setRotation(90);
    m_chooser->addChild(m_arrow);
    _bobArrow(true);

    m_carrierList = WButtonSprite::create("img_charge_boxcard_bg.png", "");
    // Anchored at its top edge, so scaling the height from 0 to 1 unrolls the list downwards from
    // under the chooser.
    m_carrierList->setAnchorPoint(engine::Vec2(0.5f, 1));
    m_carrierList->setPosition(chooser.width / 2 - 25, -2);
    m_carrierList->setScaleY(0);
    // Closed, the list takes no tap: shrunk to nothing it would still stand over the whole screen.
    m_carrierList->setVisible(false);
    m_chooser->addChild(m_carrierList, 1);
    const engine::Size list = m_carrierList->getContentSize();
    for (unsigned char i = 0; i < std::size(kCarriers); ++i) {
        WButtonSprite* button = WButtonSprite::create("img_background_charge_choosecard.png", "");
        button->setAnchorPoint(kCentre);
        button->setEffect(2, 1.0f);
        const float height = button->getContentSize().height;
        // Centres are 1.15 button heights apart, starting 20 lower. With a height of 40 they fall
        // 66, 112 and 158 below the list's top.
        button->setPosition(list.width / 2, list.height - static_cast<float>(i + 1) * height * 1.15f - 20);
        engine::Label* caption = label(kCarriers[i].caption, 0.5f);
        caption->setColor(kYellow);
        caption->setPosition(button->getContentSize().width / 2, height / 2);
        button->addChild(caption);
        // Copied into the lambda by value, because the loop counter is gone by the time the button
        // is tapped.
        const unsigned char carrier = static_cast<unsigned char>(i + 1);
        button->setOnTouchFunc([this, carrier] { btnTelcoClicked(carrier); });
        m_carrierList->addChild(button);
        m_carrierButtons.push_back(button);
    }
}

// Stops the old motion and sets the position afresh first: the moves are relative, so starting
// from a half-finished swing would leave the arrow off its place.
void ChacScene::_bobArrow(bool bobbing) {
    m_arrow->stopAllActions();
    const engine::Size chooser = m_chooser->getContentSize();
    // The arrow is turned by 90 degrees but its content size is not, so half its height is what it
    // takes up sideways.
    const float x = chooser.width - m_arrow->getContentSize().height / 2 - 10;
    if (!bobbing) {
        m_arrow->setPosition(x, chooser.height / 2);
        return;
    }
    // Starts 5 above the middle, then goes 10 down in 0.4 seconds and 10 up in 0.2, so it swings
    // between +5 and -5 and ends each round where it began.
    m_arrow->setPosition(x, chooser.height / 2 + 5);
    m_arrow->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::MoveBy::create(0.4, engine::Vec2(0, -kBob)),
                                  engine::MoveBy::create(0.2, engine::Vec2(0, kBob))})));
}

void ChacScene::btnChooseCardClicked() {
    _click();
    if (m_chooserBusy)
        return;
    m_chooserBusy = true;
    const bool opening = m_chooser->getTag() == kListClosed;
    m_chooser->setTag(opening ? kListOpen : kListClosed);
    m_carrierList->stopAllActions();
    // Opening must show the list before it grows. Closing leaves it visible until the action ends,
    // so the shrinking can be seen.
    if (opening)
        m_carrierList->setVisible(true);
    m_carrierList->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(opening ? kOpenSeconds : kCloseSeconds, 1, opening ? 1 : 0),
         engine::CallFunc::create([this, opening] {
             m_chooserBusy = false;
             m_carrierList->setVisible(opening);
         })}));
    _bobArrow(!opening);
}

void ChacScene::_closeChooser() {
    if (m_chooser && m_chooser->getTag() == kListOpen)
        btnChooseCardClicked();
}

void ChacScene::btnTelcoClicked(unsigned char carrier) {
    m_carrier = carrier;
    m_carrierLabel->setString(carrierCaption(carrier));
    btnChooseCardClicked();
}

void ChacScene::btnRechacClicked(bool sound) {
    _closeChooser();
    if (sound)
        _click();
    const std::string number = m_cardNumberField->getText();
    const std::string serial = m_serialField->getText();
    // A null result means the card may go on; otherwise it is the text key of the reason. A
    // refusal returns early and leaves both fields filled, so the player can correct them.
    if (const char* refusal = carrier_tabs::cardRefusal(number, serial)) {
        toast(refusal);
        return;
    }
    // The card goes to the callback alone: nothing of it is kept or written anywhere here.
    if (m_FuncReChange)
        m_FuncReChange(carrierCode(m_carrier), number, serial);
    // Emptied whether or not a callback is bound, so a second press cannot send the same card
    // again.
    m_cardNumberField->setText("");
    m_serialField->setText("");
}

void ChacScene::editBoxTextChanged(engine::EditBox* box, const std::string& typed) {
    if (box == m_serialField || box == m_cardNumberField)
        box->setText(typed);
}

// Return in the serial field moves on to the card number; return there does nothing, and the card
// waits for the recharge button.
void ChacScene::editBoxReturn(engine::EditBox* box) {
    if (box == m_serialField)
        m_cardNumberField->openKeyboard();
}

void ChacScene::showRechacPromotion(std::vector<StructPromotion> steps) {
    note("showRechacPromotion(" + std::to_string(steps.size()) + ")");
    for (size_t r = 0; r < std::size(kCardValues); ++r) {
        const uint32_t value = kCardValues[r];
        const StructPromotion* step = topup::promotionFor(steps, value);
        // No matching step and a step of 0 percent look the same. Since all six rows are rewritten
        // each time, an empty list wipes bonuses shown earlier.
        if (!step || step->bonusPercent == 0) {
            m_promotionLabels[r]->setString(topup::dotted(value) + " Xu");
            continue;
        }
        m_promotionLabels[r]->setString(topup::dotted(topup::withBonus(value, step->bonusPercent)) +
                                        TextFormat::fill(" Xu ( +%u%%)", step->bonusPercent));
    }
}

// --- The PIN ---

void ChacScene::btnExchangeSideClicked() {
    _click();
    if (m_pinSet) {
        btnNapXuClicked();
        return;
    }
    // The PIN comes back through this lambda, which holds the plain this pointer, so the screen
    // has to be alive when the prompt answers.
    TopLayer::getInstance()->insertPINCode([this](const std::string& pin) { progressInsertPINCode(pin); });
}

// Easy means lacking a letter or a digit: abcdef and 123456 return true, abc123 returns false, and
// empty text returns true.
bool ChacScene::checkPasswordEasy(std::string shown) {
    bool digit = false;
    bool letter = false;
    for (char& c : shown) {
        // tolower is undefined for negative values, which a plain char may hold, hence the cast to
        // unsigned char.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        digit = digit || (c >= '0' && c <= '9');
        letter = letter || (c >= 'a' && c <= 'z');
    }
    return !(digit && letter);
}

// Abc_12 passes unless it is also the sign-in password. abc_12 fails on its first letter (86), and
// Abcdef on the missing digit (85).
bool ChacScene::checkPINCodeValid(const std::string& pin) {
    // The sign-in password is held only as the digest the sign-in sent: the PIN's is compared.
    const std::string& signIn = sign_in_secret::digest();
    const bool allowed = std::all_of(pin.begin(), pin.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
    // The conditions are worked out while the table is filled, before any is reported, so they
    // must also cope with an empty PIN; the last one tests for that before pin[0]. With no sign-in
    // digest held, the password rule passes.
    const struct {
        bool fails;
        int code;
    } kRules[] = {
        {pin.size() < kShortestPin || pin.size() > kLongestPin, kPinLength},
        {!signIn.empty() && WEncrypt::Md5::md5(pin) == signIn, kPinIsPassword},
        {!allowed, kPinCharacters},
        {checkPasswordEasy(pin), kPinEasy},
        {pin.empty() || pin[0] < 'A' || pin[0] > 'Z', kPinFirstLetter},
    };
    for (const auto& rule : kRules) {
        if (rule.fails) {
            TopLayer::getInstance()->notificationInClient(rule.code, nullptr, nullptr);
            return false;
        }
    }
    return true;
}

// A refused PIN ends here with its notice already shown and nothing sent. A good one goes out as
// 245, and the 246 reply is read in executePacket.
void ChacScene::progressInsertPINCode(const std::string& pin) {
    if (!checkPINCodeValid(pin))
        return;
    TopLayer::getInstance()->showProcess();
    auto* message = new mp::protocol::MpMessage(kPinSetUp);
    message->addString(0, UserInfo::getInstance()->getTokenId());
    message->addString(5, pin);
    MpClientManager::getInstance()->sendMessage(message, false);
}
