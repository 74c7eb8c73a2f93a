// The overlay's input dialogs: the message box as a small form whose typed text goes to the
// caller's callback. What the player types is handed on, never logged.
#include "engine/EditBox.h"
#include "kit/TextFormat.h"
#include "kit/WHelper.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/BoxDialog.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"

namespace {
const engine::Color3 kDialogWhite(255, 255, 255);
// A full name holds 6 to 15 bytes of letters, digits and underscores.
constexpr size_t kFullNameShortest = 6;
constexpr size_t kFullNameLongest = 15;
// The exchange confirmation's tags.
constexpr unsigned int kTokenTag = 0;
constexpr unsigned int kKindTag = 54;
constexpr unsigned int kPinTag = 5;
constexpr unsigned int kOfferTag = 34;

std::string text(const std::string& key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}
}  // namespace

// The reset comes before the field, title and message are filled, so nothing set here is wiped by
// it. Callers add their buttons, prefilled text or masking only after this returns, for the same
// reason. The placeholder and message keys are looked up here, while the title is passed on as a
// key.
void TopLayer::openInputDialog(const std::string& placeholderKey, const std::string& titleKey,
                               const std::string& messageKey) {
    dialogShow();
    m_boxDialog->reset();
    m_boxDialog->enableEditText(true, text(placeholderKey), kDialogWhite);
    m_boxDialog->setTitle(titleKey, kDialogWhite);
    m_boxDialog->setMessenger(text(messageKey), kDialogWhite);
    m_boxDialog->getMessageLabel()->setTextKey(messageKey);
}

// The code on screen is cleared before the callback runs, so a message the callback raises keeps
// its own code. The text is read only after the box has closed, which relies on closing leaving
// the field's content in place. A null callback just closes the box.
void TopLayer::closeThen(const TextCallback& callback) {
    dialogHidden(-1);
    m_hasCode = false;
    m_errorCode = -1;
    if (callback)
        callback(m_boxDialog->getText());
}

// Unlike openInputDialog, the placeholder is shown as given, with no key lookup. Both actions are
// bound as they are, so neither button closes the box unless the caller's action does so.
void TopLayer::showEditTextDialog(const std::string& title, const std::string& placeholder, Callback ok,
                                  Callback cancel) {
    dialogShow();
    m_boxDialog->reset();
    m_boxDialog->setTitle(title, kDialogWhite);
    m_boxDialog->enableEditText(true, placeholder, kDialogWhite);
    setButtonOfKey(1, "txt_dialog_ok", std::move(ok));
    setButtonOfKey(2, "txt_dialog_cancel", std::move(cancel));
}

void TopLayer::insertPhoneNumber(TextCallback callback) {
    openInputDialog("txt_login_insert_phone_box", "txt_login_insert_phone_title",
                    "txt_login_insert_phone_messenger");
    // Prefilled after the box is opened, because opening empties the field.
    m_boxDialog->setText(WHelper::getInstance()->getPhoneNumber());
    setButtonOfKey(1, "txt_dialog_ok", [this, callback] { closeThen(callback); });
    setButtonOfKey(2, "txt_login_register_cancel", [this] { dialogHidden(-1); });
}

void TopLayer::insertGiftCode(TextCallback callback) {
    openInputDialog("txt_label_gift_code", "txt_title_gift_code", "txt_content_gift_code");
    // The box stays open: the caller closes it when the code is answered.
    setButtonOfKey(1, "txt_dialog_ok", [this, callback] {
        // Empty input does nothing: the callback is not run and the box stays open for another
        // try.
        const std::string code = m_boxDialog->getText();
        if (!code.empty() && callback)
            callback(code);
    });
    setButtonOfKey(3, "txt_dialog_cancel", [this] { dialogHidden(-1); });
}

void TopLayer::insertFullName(TextCallback callback) {
    // The code is set by hand because no coded message opens this dialog; getErrorCode then reads
    // 128 and the back key leaves the box open. Only OK is bound, so there is no cancel path here.
    m_hasCode = true;
    m_errorCode = kFullNameCode;
    m_fromServer = false;
    openInputDialog("txt_login_insert_full_name", "txt_login_insert_full_name",
                    "txt_login_insert_fullname_messenger");
    setButtonOfKey(1, "txt_dialog_ok", [this, callback] { checkFullName(callback); });
}

void TopLayer::checkFullName(const TextCallback& callback) {
    const std::string name = m_boxDialog->getText();
    // size() counts bytes, so an accented letter in UTF-8 takes two or more. Lengths 6 and 15
    // pass, 5 and 16 do not.
    const bool fits = name.size() >= kFullNameShortest && name.size() <= kFullNameLongest;
    if (fits && !WSupport::isSpecialCharacterInString(name, true, "")) {
        // The box stays open until the caller's request is answered.
        if (callback)
            callback(name);
        return;
    }
    // Reached with the box still open, so the name can be corrected. If the length fits, the
    // characters were the reason; otherwise the length is reported, even when the characters are
    // wrong too.
    ToastLayer::getInstance()->push_back(
        text(fits ? "txt_register_username_invalid" : "txt_fullname_invlaid"));
}

void TopLayer::insertPINCode(TextCallback callback) {
    openInputDialog("txt_generate_PIN_code", "txt_login_insert_phone_title", "txt_generate_PIN_code_message");
    m_boxDialog->setHideContent(true);
    setButtonOfKey(1, "txt_dialog_ok", [this, callback] { closeThen(callback); });
    setButtonOfKey(2, "txt_login_register_cancel", [this] { dialogHidden(-1); });
}

void TopLayer::forgetPassword(TextCallback callback, Callback call) {
    openInputDialog("txt_login_forget_box", "txt_login_forget_title", "txt_login_forget_messenger");
    setButtonOfKey(1, "txt_dialog_ok", [this, callback] { closeThen(callback); });
    // This choice ignores whatever was typed: the box closes first, then the second callback runs
    // without the text.
    setButtonOfKey(2, "txt_login_forget_call", [this, call] {
        dialogHidden(-1);
        if (call)
            call();
    });
    setButtonOfKey(3, "txt_login_register_cancel", [this] { dialogHidden(-1); });
}

// The kind decides both the wording and the order of the amounts. With firstAmount 100 and
// secondAmount 500, kind 0 fills in 100 then 500; any other kind fills in 500 then 100.
void TopLayer::insertPINConfirm(unsigned char kind, StructListXMoney offer) {
    const std::string first = WSupport::convertMoneyAndAddDot(offer.firstAmount);
    const std::string second = WSupport::convertMoneyAndAddDot(offer.secondAmount);
    const char* key = kind == 0 ? "txt_exchange_exchange_confirm_Rub" : "txt_exchange_exchange_confirm_Coin";
    openInputDialog("txt_insert_PIN_code", "txt_login_insert_phone_title", key);
    // Replaces the unfilled template that openInputDialog has just put in as the message.
    m_boxDialog->setMessenger(
        kind == 0 ? TextFormat::fill(text(key), first, second) : TextFormat::fill(text(key), second, first),
        kDialogWhite);
    m_boxDialog->setHideContent(true);
    // The kind and offer are captured by value, since the button is pressed after this method has
    // returned.
    setButtonOfKey(1, "txt_dialog_ok", [this, kind, offer] {
        // Closes the box and clears the code without a callback; the PIN is read next, and an
        // empty one ends here with nothing sent.
        closeThen(nullptr);
        const std::string pin = m_boxDialog->getText();
        if (pin.empty())
            return;
        auto* message = new mp::protocol::MpMessage(kExchangeConfirmRequest);
        message->addString(kTokenTag, UserInfo::getInstance()->getTokenId());
        message->addUInt8(kKindTag, kind);
        message->addString(kPinTag, pin);
        message->addUInt8(kOfferTag, offer.kind);
        MpClientManager::getInstance()->sendMessage(message, false);
        // The request goes out without awaiting a reply, so the waiting indicator is raised
        // separately, after the form has closed.
        showProcess();
    });
    setButtonOfKey(2, "txt_login_register_cancel", [this] { dialogHidden(-1); });
}
