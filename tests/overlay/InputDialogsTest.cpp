// The overlay's input dialogs: their fields, titles, messages and buttons, what each button does
// with the typed text, the full-name checks, the phone field filled from the device, the back
// key, and the exchange confirmation's amounts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EditBox.h"
#include "engine/Scene.h"
#include "kit/WHelper.h"
#include "kit/WXmlReader.h"
#include "overlay/ToastLayer.h"
#include "overlay/support/OverlayFixture.h"

using overlay_test::OverlayFixture;
using Lines = std::vector<std::string>;

namespace {

// Opens a dialog on `top`, types into the edit field of the shared `box`, presses a button by its
// number and compares the journal. Callbacks write to the journal in the order they run, so a
// missing or extra call shows up there, and so does a cancelled text that was handed on.
class InputDialogsTest : public OverlayFixture {
public:
    void SetUp() override {
        OverlayFixture::SetUp();
        // The full-name test looks for toast texts through the rig, so the toast layer has to be
        // in the rig's scene before a name is refused.
        rig.scene()->addChild(ToastLayer::getInstance());
    }
    // A text callback that writes what it got into the journal.
    TopLayer::TextCallback takes(const std::string& name) {
        // `name` is captured by value because the dialog keeps the callback after this call
        // returns. The prefix also tells an empty text from no call: an empty one is journalled as
        // "forget:".
        return [this, name](std::string text) { journal.push_back(name + ":" + text); };
    }
    engine::EditBox* field() const { return box->getEditField(); }
    void type(const std::string& text) {
        // Emptied first, so that a text typed earlier, or a number filled in from the device, is
        // not mixed with the new one.
        field()->setText("");
        rig.typeText(field(), text);
    }
    // The running scene hands the back key to the overlay first (the hub does).
    bool back() { return top->onKeyBack(); }
    bool hidesTyping() const { return field()->getInputFlag() == engine::EditBox::InputFlag::Password; }
};

}  // namespace

// The dialogs follow one another on the same box, so a row also fails if buttons, texts or masking
// of the dialog before it are left over.
TEST_F(InputDialogsTest, EachDialogShowsItsFieldTitleMessageAndButtons) {
    struct Case {
        const char* name;
        std::function<void()> open;
        const char* placeholder;
        const char* message;
        // Slots 1 to 3, empty where the dialog has no such button. The gift code's cancel sits in
        // slot 3, the phone's in slot 2.
        Lines buttons;
        bool hidden;
    };
    const Case cases[] = {
        {"phone",
         [this] { top->insertPhoneNumber(takes("phone")); },
         "txt_login_insert_phone_box",
         "txt_login_insert_phone_messenger",
         {"txt_dialog_ok", "txt_login_register_cancel", ""},
         false},
        {"gift code",
         [this] { top->insertGiftCode(takes("gift")); },
         "txt_label_gift_code",
         "txt_content_gift_code",
         {"txt_dialog_ok", "", "txt_dialog_cancel"},
         false},
        {"full name",
         [this] { top->insertFullName(takes("name")); },
         "txt_login_insert_full_name",
         "txt_login_insert_fullname_messenger",
         {"txt_dialog_ok", "", ""},
         false},
        {"PIN",
         [this] { top->insertPINCode(takes("pin")); },
         "txt_generate_PIN_code",
         "txt_generate_PIN_code_message",
         {"txt_dialog_ok", "txt_login_register_cancel", ""},
         true},
        {"forgotten password",
         [this] { top->forgetPassword(takes("forget"), logs("call")); },
         "txt_login_forget_box",
         "txt_login_forget_messenger",
         {"txt_dialog_ok", "txt_login_forget_call", "txt_login_register_cancel"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        EXPECT_TRUE(boxShown());
        EXPECT_TRUE(box->isEnableEditText());
        EXPECT_EQ(field()->getPlaceHolder(), c.placeholder);
        EXPECT_EQ(message(), c.message);
        EXPECT_EQ(buttons(), c.buttons);
        EXPECT_EQ(hidesTyping(), c.hidden);
        top->dialogHidden(-1);
        EXPECT_FALSE(hidesTyping()) << "closing shows the field's content again";
    }
}

// The journal is compared once at the end. Five openings leave three entries: the cancelled "1357"
// and the last cancel add nothing.
TEST_F(InputDialogsTest, OkClosesAndHandsOnWhatWasTypedCancelOnlyCloses) {
    top->insertPINCode(takes("pin"));
    type("2468");
    press(1);
    EXPECT_FALSE(boxShown());
    EXPECT_EQ(top->getErrorCode(), -1);
    top->insertPINCode(takes("pin"));
    type("1357");
    press(2);
    EXPECT_FALSE(boxShown());
    // The forgotten password: OK with the text, the call button, cancel; an empty text goes on too.
    top->forgetPassword(takes("forget"), logs("call"));
    type("");
    press(1);
    top->forgetPassword(takes("forget"), logs("call"));
    press(2);
    top->forgetPassword(takes("forget"), logs("call"));
    press(3);
    EXPECT_EQ(journal, (Lines{"pin:2468", "forget:", "call"}));
    EXPECT_FALSE(boxShown());
}

// One dialog is used throughout, so the refused empty text must leave both the field and the
// callback working for the next press.
TEST_F(InputDialogsTest, AGiftCodeIsHandedOnOnlyWhenTypedAndTheBoxStaysOpen) {
    top->insertGiftCode(takes("gift"));
    press(1);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(boxShown());
    type("SPRING24");
    press(1);
    EXPECT_EQ(journal, Lines{"gift:SPRING24"});
    EXPECT_TRUE(boxShown()) << "the caller closes it when the code is answered";
    press(3);
    EXPECT_FALSE(boxShown());
}

// The rows fix the upper limit exactly, 15 passing and 16 failing, and put the lower one above 4.
// The names with a wrong character have an accepted length, so the toast tells which check refused
// them: the accented name is 7 bytes or 6 letters, within the limits either way.
TEST_F(InputDialogsTest, TheFullNameIsCheckedBeforeItIsHandedOn) {
    struct Case {
        const char* name;
        const char* typed;
        const char* toast;  // null: handed on
    };
    const Case cases[] = {
        {"six letters, digits and underscores", "ab_12C", nullptr},
        {"fifteen", "abcdefghij12345", nullptr},
        {"four", "ab_1", "txt_fullname_invlaid"},
        {"a space among six", "ab cde", "txt_register_username_invalid"},
        {"sixteen", "abcdefghij123456", "txt_fullname_invlaid"},
        {"a letter of two bytes", "caf\xC3\xA9_1", "txt_register_username_invalid"},
    };
    // Opened once for all the rows: a refused name must leave the dialog ready for the next try.
    top->insertFullName(takes("name"));
    EXPECT_EQ(top->getErrorCode(), TopLayer::kFullNameCode);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        type(c.typed);
        press(1);
        rig.advance(0.2);
        EXPECT_TRUE(boxShown()) << "the box stays open either way";
        if (c.toast) {
            EXPECT_TRUE(journal.empty());
            EXPECT_NE(rig.findByText(c.toast), nullptr);
        } else {
            EXPECT_EQ(journal, Lines{std::string("name:") + c.typed});
        }
        rig.advance(5);  // the toast goes before the next case
    }
}

TEST_F(InputDialogsTest, ThePhoneFieldStartsWithTheDevicesNumber) {
    // Saved before the dialog opens, because the field must already hold the number when
    // insertPhoneNumber() returns.
    WHelper::getInstance()->saveDeviceData(6, "0912345678");
    top->insertPhoneNumber(takes("phone"));
    EXPECT_EQ(field()->getText(), "0912345678");
    // OK without typing: the filled-in number is handed on like a typed one.
    press(1);
    EXPECT_EQ(journal, Lines{"phone:0912345678"});
}

// The journal must still be empty at the end, so closing with the back key counts as a cancel and
// hands on no text.
TEST_F(InputDialogsTest, TheBackKeyClosesTheDialogsButTheFullNameOne) {
    top->insertPhoneNumber(takes("phone"));
    back();
    EXPECT_FALSE(boxShown());
    top->insertGiftCode(takes("gift"));
    back();
    EXPECT_FALSE(boxShown());
    top->insertFullName(takes("name"));
    EXPECT_TRUE(back()) << "taken, and nothing done";
    EXPECT_TRUE(boxShown());
    EXPECT_EQ(top->getErrorCode(), TopLayer::kFullNameCode);
    EXPECT_TRUE(journal.empty());
}

TEST_F(InputDialogsTest, TheExchangeConfirmationWritesItsAmountsWithDotsInItsOrder) {
    // Loads the real texts, since the order of the two amounts depends on the wording. The other
    // tests here compare bare keys.
    WXmlReader::getInstance()->preload("strings.xml");
    StructListXMoney offer;
    offer.firstAmount = 1000;
    offer.secondAmount = 50000;
    // Kind 0 names firstAmount first and kind 1 names secondAmount first, from the same offer.
    // Thousands are set off with dots, so 50000 reads 50.000.
    top->insertPINConfirm(0, offer);
    EXPECT_EQ(message(), "Exchange 1.000 gold for 50.000 coins?");
    EXPECT_TRUE(hidesTyping());
    EXPECT_EQ(field()->getPlaceHolder(),
              WXmlReader::getInstance()->getNodeTextByTagName("txt_insert_PIN_code"));
    // Raised over the first confirmation without closing it; the new text has to replace the old
    // one.
    top->insertPINConfirm(1, offer);
    EXPECT_EQ(message(), "Enter your PIN to exchange 50.000 coins for 1.000 chips");
    // An empty PIN sends nothing and leaves no waiting indicator.
    press(1);
    // The waiting indicator is shown in this same box, so a hidden box rules it out too.
    EXPECT_FALSE(boxShown());
}
