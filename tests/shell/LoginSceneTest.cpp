// The login screen: its fields from the stored settings, the buttons and their locks, the panel
// change and the captcha, the edit fields' mirroring and return keys, the saved accounts that a
// sign-in appends, and what it does with the saved-accounts box's picks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EditBox.h"
#include "engine/Files.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/Stage.h"
#include "kit/TextFormat.h"
#include "kit/WEncrypt.h"
#include "overlay/ToastLayer.h"
#include "shell/LoginScene.h"
#include "shell/SavedPasswords.h"
#include "shell/support/LoginFixture.h"
#include "state/UserInfo.h"

using login_test::LoginFixture;
using Journal = std::vector<std::string>;

namespace {

// Puts a recording login scene on the fixture's stage. The callbacks that show() hooks up write
// what the scene hands out to the journal as short strings such as "login(lan_pham,pw)", so a test
// compares the whole journal and catches a missing, extra or misordered call at once. Settings and
// platform answers that the scene reads at its start must be in place before show(). What a button
// does later is checked through the journal, the platform calls or the message box.
class LoginSceneTest : public LoginFixture {
public:
    // Hooks up the callbacks before the scene joins the stage, then runs one frame so that it can
    // be found and tapped. A test that shows a second scene removes the earlier one first, or the
    // lookups by text key and picture could meet two of each control.
    LoginScene* show() {
        login = LoginScene::scene();
        login->setFuncLogin(
            [this](std::string u, std::string p) { journal.push_back("login(" + u + "," + p + ")"); });
        login->setFuncLoginFacebook([this] { journal.push_back("facebook"); });
        login->setFuncLoginGoogle([this] { journal.push_back("google"); });
        // The entry keeps the order user name, password, repeated password, e-mail. A field left
        // empty shows as nothing between its commas, as in "register(new_player,pass_1,,)".
        login->setFuncRegister([this](StructRegisterInfo i) {
            journal.push_back("register(" + i.userName + "," + i.password + "," + i.rePassword + "," +
                              i.email + ")");
            return true;
        });
        login->setFuncForgetPass([this](std::string text) { journal.push_back("forget(" + text + ")"); });
        rig.scene()->addChild(login);
        rig.frame();
        return login;
    }
    // The assertion ends only this helper when it fails; the calling test runs on, so the key is
    // printed to tell which tap was missed.
    void tapKey(const std::string& key) { ASSERT_TRUE(rig.tap(rig.findByTextKey(key))) << key; }
    // The 0.7 seconds outlast the panel's move: it is still not showing 0.2 seconds after the tap.
    // Buttons tapped earlier would meet the lock.
    void openRegisterPanel() {
        tapKey("txt_login_register");
        rig.advance(0.7);
        ASSERT_TRUE(login->isRegisterPanelShowing());
    }
    // Closes the keyboard after typing. Tests about focus or the return key call rig.typeText
    // directly instead, since closing would disturb what they check.
    void type(engine::EditBox* box, const std::string& text) {
        rig.typeText(box, text);
        box->closeKeyboard();
    }

    // Points to the scene of the latest show() and is stale once that scene has left its parent.
    LoginScene* login = nullptr;
};

// Both stored forms of the password must come out as the same plain text, so settings that hold
// the older form still fill the field.
TEST_F(LoginSceneTest, TheFieldsStartFromTheRememberedCredentialsAndTheTickFromItsSetting) {
    struct Case {
        const char* what;
        std::string stored;  // "LOGIN_PASS" as stored
    };
    std::string sealed;
    ASSERT_TRUE(SavedPasswords::seal("pass_word1", sealed));
    const Case kCases[] = {
        {"sealed", sealed},
        {"older Base64", WEncrypt::Base64::base64_encode("pass_word1")},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        rig.settings().setString("LOGIN_ID", "lan_pham");
        rig.settings().setString("LOGIN_PASS", c.stored);
        show();
        EXPECT_EQ(login->getUserNameField()->getText(), "lan_pham");
        EXPECT_EQ(login->getPasswordField()->getText(), "pass_word1");
        // This test has not written LOGIN_REMEMBER yet, so the tick is expected on without it.
        EXPECT_TRUE(login->isRememberTicked());
        EXPECT_FALSE(login->getRegisterPanel()->isVisible());
        EXPECT_FALSE(login->getBoxAccs()->isVisible());
        login->removeFromParent();
    }
    rig.settings().setBool("LOGIN_REMEMBER", false);
    show();
    EXPECT_FALSE(login->isRememberTicked());
    // The label and the box picture both flip the tick: off from the setting, on by the label, off
    // again by the picture.
    tapKey("txt_login_remember");
    EXPECT_TRUE(login->isRememberTicked());
    ASSERT_TRUE(rig.tap(rig.findByPicture("btn_checkremember.png")));
    EXPECT_FALSE(login->isRememberTicked());
}

TEST_F(LoginSceneTest, LoginHandsTheTypedFieldsOverOnlyWithANetwork) {
    show();
    type(login->getUserNameField(), "lan_pham");
    type(login->getPasswordField(), "pass_word1");
    // Typing in one user name field fills the other, and the same for the passwords.
    EXPECT_EQ(login->getRegisterUserNameField()->getText(), "lan_pham");
    EXPECT_EQ(login->getRegisterPasswordField()->getText(), "pass_word1");
    tapKey("txt_login_login");
    EXPECT_EQ(journal, Journal{"login(lan_pham,pass_word1)"});

    host->answer("isNetwork", "0");
    journal.clear();
    tapKey("txt_login_login");
    EXPECT_TRUE(journal.empty());
    // Exactly one call also shows that the earlier tap, made with a network, did not ask for a
    // connection.
    EXPECT_EQ(host->callsOf("open3G").size(), 1u);
}

TEST_F(LoginSceneTest, ReturnKeysMoveOnOrAct) {
    show();
    // The newline stands for the return key. In the password field it signs in even with an empty
    // user name, hence "login(,pw)".
    rig.typeText(login->getPasswordField(), "pw\n");
    EXPECT_EQ(journal, Journal{"login(,pw)"});
    rig.typeText(login->getUserNameField(), "lan_pham\n");
    EXPECT_EQ(engine::EditBox::focused(), login->getPasswordField());
    engine::EditBox::closeAllKeyboards();

    openRegisterPanel();
    journal.clear();
    // Opening the panel emptied its fields.
    rig.typeText(login->getRegisterUserNameField(), "new_player\n");
    EXPECT_EQ(engine::EditBox::focused(), login->getRegisterPasswordField());
    rig.typeText(login->getRegisterPasswordField(), "pass_1\n");
    EXPECT_EQ(engine::EditBox::focused(), login->getRepeatPasswordField());
    // The repeated password is still empty here and the entry shows it so: the scene passes both
    // passwords on and leaves comparing them to the callback.
    rig.typeText(login->getCaptchaField(), login->getCaptchaAnswer() + "\n");
    EXPECT_EQ(journal, Journal{"register(new_player,pass_1,,)"});
}

TEST_F(LoginSceneTest, TheRegisterPanelLocksTheButtonsWhileItMovesAndChecksTheCaptchaFirst) {
    show();
    // Taps the button directly, as openRegisterPanel() would wait out the very move that is
    // checked here. The steps of 0.2 and 0.5 seconds look at it midway and after its end.
    tapKey("txt_login_register");
    EXPECT_FALSE(login->areControlsEnabled());
    rig.advance(0.2);
    EXPECT_FALSE(login->isRegisterPanelShowing());
    rig.advance(0.5);
    EXPECT_TRUE(login->areControlsEnabled());
    EXPECT_TRUE(login->isRegisterPanelShowing());
    EXPECT_FLOAT_EQ(login->getRegisterPanel()->getPositionX(), 400);
    ASSERT_EQ(login->getCaptchaAnswer().size(), 4u);

    // An empty user name: nothing at all.
    tapKey("txt_login_register_confirm");
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(message(), "");

    type(login->getRegisterUserNameField(), "new_player");
    type(login->getRegisterPasswordField(), "pass_1");
    type(login->getRepeatPasswordField(), "pass_1");
    tapKey("txt_login_register_confirm");
    EXPECT_EQ(message(), text("txt_err_captcha_notnull"));
    press(1);

    const std::string first = login->getCaptchaAnswer();
    // "aaaa" is itself a possible answer, as the letter is in the alphabet; "bbbb" then keeps the
    // try wrong for certain.
    type(login->getCaptchaField(), first == "aaaa" ? "bbbb" : "aaaa");
    tapKey("txt_login_register_confirm");
    EXPECT_EQ(message(), text("txt_err_captcha_invalid"));
    press(1);
    EXPECT_EQ(login->getCaptchaField()->getText(), "");
    EXPECT_TRUE(journal.empty());

    // Read afresh instead of reusing the first answer, so this holds even if the wrong try drew
    // new letters. Upper case must pass too; the shift works because the answer has only small
    // letters, for example 'k' becomes 'K'.
    std::string upper = login->getCaptchaAnswer();
    for (char& c : upper)
        c = static_cast<char>(c - 'a' + 'A');
    type(login->getCaptchaField(), upper);
    tapKey("txt_login_register_confirm");
    EXPECT_EQ(journal, Journal{"register(new_player,pass_1,pass_1,)"});

    // Cancel: the sign-in fields get the remembered credentials back (none here).
    tapKey("txt_login_register_cancel");
    rig.advance(0.8);
    EXPECT_FALSE(login->isRegisterPanelShowing());
    EXPECT_FALSE(login->getRegisterPanel()->isVisible());
    EXPECT_EQ(login->getUserNameField()->getText(), "");
    EXPECT_EQ(login->getRepeatPasswordField()->getText(), "");
}

TEST_F(LoginSceneTest, TheCaptchaDrawsFourLettersOfItsAlphabet) {
    show();
    // These are 24 letters; d and e are left out, so an answer with either of them fails.
    const std::string alphabet = "abcfghiklmnopqrsxvtyzujw";
    // One draw could miss a wrong letter by luck, so the check is repeated.
    for (int i = 0; i < 20; ++i) {
        login->releaseCaptcha();
        const std::string answer = login->getCaptchaAnswer();
        ASSERT_EQ(answer.size(), 4u);
        for (char c : answer)
            EXPECT_NE(alphabet.find(c), std::string::npos) << answer;
        EXPECT_NE(rig.findByPicture(std::string("img_cc") + answer[0] + ".png"), nullptr);
    }
}

// The rows build on one another, since the settings last through the loop. TAG_MAX_ACC goes 1, 1,
// 1, 2, 2, 2, 3, so moving or removing a row changes the slots that later rows expect.
TEST_F(LoginSceneTest, ASuccessfulSignInRemembersTheCredentialsAndAppendsNewAccountsOnce) {
    UserInfo* user = UserInfo::getInstance();
    struct Case {
        const char* what;
        bool ticked;
        bool facebook;
        bool google;
        const char* userName;
        const char* email;
        int slot;  // the slot appended; 0 for none
        // 1 for an own account, 2 for Facebook, 3 for Google; 0 where no slot is appended.
        int kind;
    };
    const Case kCases[] = {
        {"a first own account", true, false, false, "lan_pham", "", 1, 1},
        {"the same account again", true, false, false, "lan_pham", "", 0, 0},
        {"not ticked", false, false, false, "other_player", "", 0, 0},
        {"a Facebook account", true, true, false, "100200300", "lan@mail.vn", 2, 2},
        {"the Facebook account again", true, true, false, "100200300", "lan@mail.vn", 0, 0},
        {"a Google account without an address", true, false, true, "g-7", "", 0, 0},
        {"a Google account", true, false, true, "g-7", "g@mail.vn", 3, 3},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        show();
        // The new scene starts with the tick the row before had stored, so it is flipped only when
        // it differs.
        if (login->isRememberTicked() != c.ticked)
            login->btnRememberPassClicked();
        login->getUserNameField()->setText(c.userName);
        login->getPasswordField()->setText("pass_word1");
        // UserInfo is shared by all rows, so each row sets every field; a Facebook flag left on
        // would spoil the Google rows.
        user->setUserName(c.userName);
        user->setEmail(c.email);
        user->setLoginFacebook(c.facebook);
        user->setLoginGoogle(c.google);
        const int before = rig.settings().getInt("TAG_MAX_ACC");
        login->loginSuccess();
        EXPECT_EQ(login->getAppendedSlot(), c.slot);
        EXPECT_EQ(rig.settings().getInt("TAG_MAX_ACC"), c.slot ? c.slot : before);
        // The fallback is the opposite of the expected value, so a setting that was never written
        // fails. The "x" for LOGIN_ID does the same: without the tick an empty string must really
        // be stored.
        EXPECT_EQ(rig.settings().getBool("LOGIN_REMEMBER", !c.ticked), c.ticked);
        EXPECT_EQ(rig.settings().getString("LOGIN_ID", "x"), c.ticked ? c.userName : "");
        EXPECT_EQ(SavedPasswords::read("LOGIN_PASS"), c.ticked ? "pass_word1" : "");
        if (c.slot) {
            const std::string n = std::to_string(c.slot);
            // An own account is listed by its user name, the other two kinds by their e-mail
            // address. That is why the Google row without an address appends nothing.
            EXPECT_EQ(rig.settings().getString("TAG_USER_" + n), c.kind == 1 ? c.userName : c.email);
            EXPECT_EQ(rig.settings().getInt("TAG_USER_TYPE_" + n), c.kind);
            // A password is kept only for an own account; for the others the key must not exist at
            // all.
            EXPECT_EQ(rig.settings().has("TAG_PASS_" + n), c.kind == 1);
            if (c.kind == 1) {
                EXPECT_EQ(SavedPasswords::read("TAG_PASS_" + n), "pass_word1");
            }
        }
        login->removeFromParent();
    }
}

TEST_F(LoginSceneTest, RememberedCredentialsAndSavedAccountsSurviveReloadingTheSettingsFile) {
    const std::string file = rig.writableFolder() + "settings.txt";
    rig.settings().useFile(file);
    show();
    login->getUserNameField()->setText("lan_pham");
    login->getPasswordField()->setText("pass_word1");
    UserInfo::getInstance()->setUserName("lan_pham");
    login->loginSuccess();
    login->removeFromParent();
    const std::string text = engine::Files::readFile(file).value_or("");
    EXPECT_EQ(text.find("pass_word1"), std::string::npos);
    EXPECT_EQ(text.find(WEncrypt::Base64::base64_encode("pass_word1")), std::string::npos);

    // Switching to memory and back makes the settings load from the file again, so the values
    // below come from disk.
    rig.settings().useMemory();
    rig.settings().useFile(file);
    show();
    EXPECT_EQ(login->getPasswordField()->getText(), "pass_word1");
    EXPECT_TRUE(login->getBoxAccs()->isVisible());
    ASSERT_EQ(login->getBoxAccs()->getNameLabels().size(), 1u);
    // The tap goes to the label's parent, the row, and signs in straight away with the password
    // saved for it.
    ASSERT_TRUE(rig.tap(login->getBoxAccs()->getNameLabels()[0]->getParent()));
    EXPECT_EQ(journal, Journal{"login(lan_pham,pass_word1)"});
}

TEST_F(LoginSceneTest, PicksOfTheSavedAccountsBoxAndTheAutomaticSignIns) {
    show();
    // The box reports its picks as pairs of strings: two empty ones mean Facebook, "x" with "x"
    // means Google, and the last pair is taken as a name and password, which also fill the fields.
    login->processLogin("", "");
    login->processLogin("x", "x");
    login->processLogin("saved_one", "pw1");
    // The extra parentheses are needed because the macro would split the braced list at its
    // commas.
    EXPECT_EQ(journal, (Journal{"facebook", "google", "login(saved_one,pw1)"}));
    EXPECT_EQ(login->getUserNameField()->getText(), "saved_one");
    EXPECT_EQ(login->getPasswordField()->getText(), "pw1");

    journal.clear();
    // With the Facebook flag off this signs in from the fields, which still hold the last pick;
    // with it on, Facebook goes first although the fields are filled.
    login->autologin();
    UserInfo::getInstance()->setLoginFacebook(true);
    login->autologin();
    UserInfo::getInstance()->setLoginFacebook(false);
    login->getUserNameField()->setText("");
    login->autologin();  // nothing to sign in with
    EXPECT_EQ(journal, (Journal{"login(saved_one,pw1)", "facebook"}));

    journal.clear();
    login->getRegisterUserNameField()->setText("new_player");
    login->getRegisterPasswordField()->setText("pass_1");
    // Signs in with the registration fields and copies the name to the sign-in field. Without a
    // network the second call adds no entry and asks for a connection instead.
    login->autoLoginAfterRegister();
    EXPECT_EQ(journal, Journal{"login(new_player,pass_1)"});
    EXPECT_EQ(login->getUserNameField()->getText(), "new_player");
    host->answer("isNetwork", "0");
    login->autoLoginAfterRegister();
    EXPECT_EQ(journal.size(), 1u);
    EXPECT_EQ(host->callsOf("open3G").size(), 1u);
}

TEST_F(LoginSceneTest, HotlineBackAndTheBackKey) {
    rig.settings().setString("HOTLINE", "1900 1234");
    show();
    // The toast layer has to be on the stage for findByText to see a toast, and so for its absence
    // to mean anything.
    rig.scene()->addChild(ToastLayer::getInstance());
    ASSERT_NE(rig.findByText("1900 1234"), nullptr);
    // The question names the number; a platform that calls leaves no toast.
    ASSERT_TRUE(rig.tap(rig.findByPicture("img_hotlinebg.png")));
    EXPECT_EQ(message(), TextFormat::fill(text("txt_call_hotline_number"), "1900 1234"));
    press(1);
    ASSERT_EQ(host->callsOf("callToHotline").size(), 1u);
    EXPECT_EQ(engine::platformText(host->callsOf("callToHotline")[0].args, 0), "1900 1234");
    // Gives a toast time to appear before its absence is checked; the later check for its presence
    // waits equally long.
    rig.advance(0.3);
    const std::string copied = TextFormat::fill(text("txt_hotline_copied"), "1900 1234");
    EXPECT_EQ(rig.findByText(copied), nullptr);
    // The desktop's platform puts the number on the clipboard instead, and a toast says so.
    host->answer("callToHotline", "copied");
    ASSERT_TRUE(rig.tap(rig.findByPicture("img_hotlinebg.png")));
    press(1);
    rig.advance(0.3);
    EXPECT_NE(rig.findByText(copied), nullptr);

    ASSERT_TRUE(rig.tap(rig.findByPicture("img_btn_back.png")));
    EXPECT_EQ(message(), text("txt_close_app_confirm"));
    // The back button alone must not end the program; only the confirming button does.
    EXPECT_FALSE(engine::Stage::instance().isEnded());
    press(1);
    EXPECT_TRUE(engine::Stage::instance().isEnded());
}

}  // namespace
