// The hub's sign-in road without a server: the checks before anything is sent, the sign-in
// reply's fields and branches fed through the incoming queue, the prompts for the full name and
// the phone with the profile changes they send, the update notices, and the register and
// forgotten-password replies.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Settings.h"
#include "engine/Stage.h"
#include "kit/WHelper.h"
#include "kit/WXmlReader.h"
#include "lobby/MainScene.h"
#include "mplib/connection/MpClientManager.h"
#include "mplib/support/Bytes.h"
#include "mplib/support/Deliver.h"
#include "overlay/BoxDialog.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "platform/ScriptedHost.h"
#include "shell/BaseScene.h"
#include "shell/LoginScene.h"
#include "shell/SavedPasswords.h"
#include "shell/support/HubFixture.h"
#include "shell/support/LoginFixture.h"
#include "state/Config.h"
#include "state/UserInfo.h"
#include "tables/dice/minigames/MiniHomeIcon.h"

using hub_test::HubFixture;
using view_fixture::Params;

namespace {

using testing_bytes::be32;
// High byte first: 7 becomes 00 07. The braces build the string from two chars, so a zero byte
// stays in it instead of ending it.
std::string be16(uint16_t v) {
    return std::string{char(v >> 8), char(v)};
}

class SignInRoadTest : public HubFixture {
public:
    void SetUp() override {
        HubFixture::SetUp();
        // Without a key the hub refuses to send, as the registration test shows after
        // resetDeployment, so the key has to be there before a test starts a sign-in.
        configuration::Config::setDeploymentValue("signing_key", "road-key");
        host = &platform::ScriptedHost::install();
        host->answer("isNetwork", "1");
        user = UserInfo::getInstance();
    }
    BoxDialog* box() const { return TopLayer::getInstance()->getBoxDialog(); }
    // A hidden box counts as no message, so the text left over from a closed dialog can't satisfy
    // a later check.
    std::string message() const { return box()->isVisible() ? box()->getMessageLabel()->getString() : ""; }
    static std::string text(const std::string& key) {
        return WXmlReader::getInstance()->getNodeTextByTagName(key);
    }
    // A failed tap ends this helper but not the test that called it; the test runs on and its next
    // check reports the consequence.
    void press(int index) { ASSERT_TRUE(rig.tap(box()->getButton(index))); }
    // Delivers the reply and lets the poll hand it to its handler.
    void reply(unsigned int type, const Params& params) {
        view_fixture::deliver(type, params);
        tick();
        tick();
    }
    // A sign-in reply with code 0 and these further parameters.
    Params signedIn(const Params& more) const {
        // Level travels in two bytes and the VIP level in one, unlike the four-byte numbers. Tags
        // 15 and 25, full name and phone, are left out on purpose: a test that adds neither gets
        // the full name prompt. The further parameters are appended and replace nothing, so a tag
        // listed here would be sent twice.
        Params params{{1, be32(0)},   {0, "token-9"}, {4, "lan_pham"}, {18, be32(5000)},
                      {80, be32(70)}, {19, "\x03"},   {21, be16(7)}};
        params.insert(params.end(), more.begin(), more.end());
        return params;
    }
    bool showsMessage(const std::string& key) const { return message() == text(key); }

    platform::ScriptedHost* host = nullptr;
    UserInfo* user = nullptr;
};

}  // namespace

TEST_F(SignInRoadTest, TheLoginScreensCallbacksReachTheirBuilders) {
    struct Case {
        const char* what;
        std::function<void(LoginScene*)> fire;
        const char* key;  // the message it ends in here
    };
    // Each callback is driven into a check that fails early, so the message proves which builder
    // ran without anything being sent. The empty registration record breaks the password rules
    // too, yet the name's length is what gets reported.
    const Case kCases[] = {
        {"login", [](LoginScene* l) { l->getFuncLogin()("short", "pw"); }, "txt_login_user_not_length"},
        {"login without password", [](LoginScene* l) { l->getFuncLogin()("lan_pham", ""); },
         "txt_login_password_not_null"},
        {"forgotten password", [](LoginScene* l) { l->getFuncForgetPass()("abcde"); },
         "txt_login_user_not_length"},
        {"register", [](LoginScene* l) { l->getFuncRegister()({}); }, "txt_login_user_not_length"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Closes the box of the case before, so the message read next can't be a leftover.
        TopLayer::getInstance()->dialogHidden(-1);
        c.fire(current<LoginScene>());
        EXPECT_TRUE(showsMessage(c.key)) << message();
    }
    // A sign-in starts afresh even when its checks fail.
    EXPECT_EQ(user->getGameId(), -1);
    // Google comes second on purpose: its sign-in must leave its own flag up and Facebook's down,
    // so the reply that follows is credited to one platform.
    current<LoginScene>()->getFuncLoginFacebook()();
    current<LoginScene>()->getFuncLoginGoogle()();
    EXPECT_EQ(host->callsOf("loginFacebook").size(), 1u);
    EXPECT_EQ(host->callsOf("loginGoogle").size(), 1u);
    EXPECT_FALSE(user->getLoginFacebook());
    EXPECT_TRUE(user->getLoginGoogle());
}

TEST_F(SignInRoadTest, RegistrationChecksInOrderAndTheFirstFailureSpeaks) {
    struct Case {
        StructRegisterInfo info;
        const char* key;
    };
    const std::string name = "new_player";
    // The rows fix both order and limits. A name of 5 characters is too short and one of 31 too
    // long; it may not start with a digit or hold a hyphen. For the password, an empty field is
    // reported before the length, 5 characters are too few, 6 pass, 21 are too many, and a
    // mismatch is reported for two otherwise good entries.
    const Case kCases[] = {
        {{"abcde", "pass_1", "pass_1", ""}, "txt_login_user_not_length"},
        {{std::string(31, 'a'), "pass_1", "pass_1", ""}, "txt_login_user_over_length"},
        {{"1player", "pass_1", "pass_1", ""}, "txt_register_username_invalid"},
        {{"new-player", "pass_1", "pass_1", ""}, "txt_register_username_invalid"},
        {{name, "abc", "", ""}, "txt_login_password_not_null"},  // before the length check
        {{name, "", "pass_1", ""}, "txt_login_password_not_null"},
        {{name, "abcde", "abcde", ""}, "txt_login_password_not_length"},
        {{name, std::string(21, 'p'), std::string(21, 'p'), ""}, "txt_login_password_over_length"},
        {{name, "pass_1", "pass_2", ""}, "txt_login_password_not_same"},
        {{name, "pass 1", "pass 1", ""}, "txt_register_password_invalid"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.info.userName + "/" + c.info.password);
        TopLayer::getInstance()->dialogHidden(-1);
        EXPECT_FALSE(hub->progressRegister(c.info));
        EXPECT_TRUE(showsMessage(c.key)) << message();
    }
    // Without a signing key nothing is sent either.
    configuration::Config::resetDeployment();
    TopLayer::getInstance()->dialogHidden(-1);
    // Everything else about this registration is valid, with the password at 20 characters, the
    // longest accepted, so the missing key is the one reason left for the refusal.
    EXPECT_FALSE(hub->progressRegister({name, std::string(20, 'p'), std::string(20, 'p'), ""}));
    EXPECT_NE(message().find("signing_key_file"), std::string::npos);
}

TEST_F(SignInRoadTest, TheSignInReplyFillsThePlayerOnlyOnTheLoginScreen) {
    // A marker value: as long as it is still there, no reply has written a token.
    user->setTokenId("old-token");
    // The same reply that would sign the player in is dropped while the main screen is up, which
    // keeps a late answer from replacing the token of a running session.
    hub->replaceScene(kSceneMain, 0, "");
    reply(1, signedIn({}));
    EXPECT_EQ(user->getTokenId(), "old-token");
    hub->replaceScene(kSceneLogin, 0, "");

    // Stored beforehand to show that the empty tag 183 in the refused reply leaves the saved
    // hotline alone, while the later reply with a real value replaces it.
    rig.settings().setString("HOTLINE", "0123 456");
    reply(1, {{1, be32(7)}, {2, "no"}, {183, ""}, {4, "lan_pham"}});
    EXPECT_EQ(user->getTokenId(), "old-token");  // no tag 0: the old token stays
    EXPECT_EQ(rig.settings().getString("HOTLINE"), "0123 456");
    EXPECT_EQ(user->getUserName(), "lan_pham");
    EXPECT_EQ(currentTag(), kSceneLogin);

    // Set before the reply because the id under tag 93 belongs to the platform in use; here it has
    // to land in the Facebook field and leave the Google one empty.
    user->setLoginFacebook(true);
    TopLayer::getInstance()->dialogHidden(-1);
    reply(3, signedIn({{15, "Lan Pham"},
                       {25, "0912345678"},
                       {17, "lan@mail.vn"},
                       {93, "fb-77"},
                       {183, "1900 9"},
                       {88, be32(3)},
                       {86, be32(12)}}));
    EXPECT_EQ(user->getTokenId(), "token-9");
    EXPECT_EQ(user->getFacebookId(), "fb-77");
    EXPECT_EQ(user->getGoogleId(), "");
    EXPECT_EQ(user->getBalanceFree(), 5000u);
    EXPECT_EQ(user->getBalanceGold(), 70u);
    EXPECT_EQ(user->getAvatar(), 3);
    EXPECT_EQ(user->getLevel(), 7);
    EXPECT_EQ(user->getVipLevel(), 3);
    EXPECT_EQ(user->getGiftCounter(), 12u);
    EXPECT_EQ(rig.settings().getString("HOTLINE"), "1900 9");
    // Fatal, because the next lines index the first entry.
    ASSERT_EQ(user->getLstPlayer().size(), 1u);
    EXPECT_EQ(user->getLstPlayer()[0].facebookId, "fb-77");
    EXPECT_EQ(user->getLstPlayer()[0].avatarId, 3);
    EXPECT_EQ(currentTag(), kSceneMain);
    // Full name and phone both there: no prompt, the waiting indicator gone, the way back kept.
    EXPECT_FALSE(TopLayer::getInstance()->getBoxDialog()->isVisible());
    EXPECT_TRUE(user->getHasBackToLogin());
}

TEST_F(SignInRoadTest, AMissingFullNameOrPhoneIsAskedFor) {
    struct Case {
        const char* what;
        Params more;
        const char* prompt;  // the message of the prompt shown; "" for none
    };
    // With both missing, the full name is asked for first.
    const Case kCases[] = {
        {"no phone", {{15, "Lan Pham"}}, "txt_login_insert_phone_messenger"},
        {"no full name", {{25, "0912345678"}}, "txt_login_insert_fullname_messenger"},
        {"neither", {}, "txt_login_insert_fullname_messenger"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Passing through the main screen gives every case a newly entered login screen. The case
        // before ended on the main screen, where a sign-in reply would be dropped.
        hub->replaceScene(kSceneMain, 0, "");
        hub->replaceScene(kSceneLogin, 0, "");
        // Raised by hand so that finding it down at the end can be put down to this reply's
        // prompt. The waiting indicator is shown for a similar reason: the prompt has to take its
        // place.
        user->setHasBackToLogin(true);
        TopLayer::getInstance()->showProcess();
        reply(1, signedIn(c.more));
        EXPECT_EQ(currentTag(), kSceneMain);
        EXPECT_TRUE(showsMessage(c.prompt)) << message();
        EXPECT_FALSE(user->getHasBackToLogin());
    }
}

TEST_F(SignInRoadTest, ANumberGivenInThePhonePromptIsSentOnce) {
    reply(1, signedIn({{15, "Lan Pham"}, {17, "lan@mail.vn"}}));
    ASSERT_TRUE(showsMessage("txt_login_insert_phone_messenger")) << message();
    // Forgets what was sent so far, so the count of type 8 below covers the prompt's own request
    // alone.
    forgetSent();
    box()->setText("0912345678");
    press(1);
    const std::vector<unsigned int> types = sentTypes();
    EXPECT_EQ(std::count(types.begin(), types.end(), 8u), 1);
    const mp::protocol::MpMessage* change = lastSent(8);
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->getString(25, ""), "0912345678");
    // The fields the account already has go back unchanged beside the number.
    EXPECT_EQ(change->getString(17, ""), "lan@mail.vn");
    // No reply was delivered since the press, so the player's record takes the number as soon as
    // the change is sent.
    EXPECT_EQ(user->getPhoneNumber(), "0912345678");
}

TEST_F(SignInRoadTest, UpdateNoticesOpenOnlyWebAddresses) {
    struct Case {
        const char* link;
        bool opens;
    };
    // The text under tag 2 may be a link or plain words. Only http and https go to the platform's
    // browser call; a market link counts as text here and is shown to the player instead.
    const Case kCases[] = {
        {"https://update.example/tablora", true},
        {"http://update.example/tablora", true},
        {"market://details?id=tablora", false},
        {"Please update from the store.", false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.link);
        // The calls are counted per case, so those of the previous link must go first.
        host->clearCalls();
        hub->replaceScene(kSceneLogin, 0, "");
        reply(1, {{1, be32(4)}, {2, c.link}});
        EXPECT_TRUE(showsMessage("txt_login_need_update")) << message();
        press(1);
        EXPECT_EQ(host->callsOf("openFanpage").size(), c.opens ? 1u : 0u);
        // When the text is no web address, the first press opens a second box with the text
        // itself, and another press is needed to close it.
        if (!c.opens) {
            EXPECT_EQ(message(), c.link);
            press(1);
        }
        // Code 4 demands the update, so the player stays on the login screen whether or not a page
        // was opened.
        EXPECT_EQ(currentTag(), kSceneLogin);
    }
    // Code 5 without a table: update or go on to the main screen.
    reply(1, {{1, be32(5)},
              {2, "https://update.example/tablora"},
              {0, "token-5"},
              {15, "Lan"},
              {25, "0912345678"}});
    // Code 5 merely offers the update. The reply is a full sign-in with token, name and phone, so
    // the second button can go straight to the main screen without a prompt.
    EXPECT_TRUE(showsMessage("txt_login_have_update")) << message();
    press(2);
    EXPECT_EQ(currentTag(), kSceneMain);
    EXPECT_EQ(rig.settings().getString("LOGIN_ID"), "");  // the login screen's fields were empty
}

TEST_F(SignInRoadTest, AMiniGameTableIsRejoinedThroughItsOwnBuilder) {
    // The reply names a seat the player still holds: table under 32, server address and port under
    // 13 and 14, room under 12 and game under 27. These must reach the player's record, and the
    // table must also go into the join request.
    reply(1,
          signedIn({{32, be32(50000000)}, {13, "other.test"}, {14, "4321"}, {12, be32(9)}, {27, be32(14)}}));
    // The mini game's own join: tag 54 = 1, and the room level of its free table.
    const mp::protocol::MpMessage* join = lastSent(30);
    ASSERT_NE(join, nullptr);
    EXPECT_EQ(join->getInt(54), 1);
    EXPECT_EQ(join->getInt(32), 50000000);
    // No parameter of the reply holds this 5: the level under tag 21 is 7 and is the player's own,
    // so the room level is supplied on the client's side.
    EXPECT_EQ(user->getRoomLevel(), 5);
    EXPECT_EQ(user->getTableID(), 50000000);
    EXPECT_EQ(user->getGameIp(), "other.test");
    EXPECT_EQ(user->getGamePort(), "4321");
    EXPECT_EQ(user->getRoomId(), 9);
    EXPECT_EQ(user->getGameId(), 14);
    EXPECT_TRUE(TopLayer::getInstance()->getMiniHomeIcon()->isVisible());
    EXPECT_EQ(currentTag(), kSceneLogin);  // the join reply decides the next screen
}

TEST_F(SignInRoadTest, SocialSignInsWaitForThePlatformAndSayWhenItHasNone) {
    // With the platform call missing no answer could ever come, so the flag must stay down and the
    // player must be told at once.
    host->makeMissing("loginFacebook");
    hub->progressWithFacebook();
    EXPECT_FALSE(user->getLoginFacebook());
    // The toast may still be waiting in the queue or already be on screen, depending on timing, so
    // either place counts.
    const auto& toasts = ToastLayer::getInstance()->getQueue();
    EXPECT_TRUE(std::find(toasts.begin(), toasts.end(), text("txt_login_facebook_unavailable")) !=
                    toasts.end() ||
                rig.findByText(text("txt_login_facebook_unavailable")));

    hub->progressWithGoogle();
    EXPECT_TRUE(user->getLoginGoogle());
    // Fatal, since calling an empty std::function would throw.
    ASSERT_TRUE(WHelper::getInstance()->getFuncGoogle());
    // An answer without token or id is dropped.
    WHelper::getInstance()->getFuncGoogle()("g-7", "", "Lan", "g@mail.vn");
    EXPECT_FALSE(TopLayer::getInstance()->getBoxDialog()->isVisible());
    // With id and token both present the sign-in goes ahead: the box turns into the waiting
    // indicator and the id becomes the user name.
    WHelper::getInstance()->getFuncGoogle()("g-7", "google-token", "Lan", "g@mail.vn");
    EXPECT_TRUE(TopLayer::getInstance()->getBoxDialog()->isEnableProcess());
    EXPECT_EQ(user->getUserName(), "g-7");
}

TEST_F(SignInRoadTest, TheFullNameRewritesOnlyTheSlotThisSignInAppended) {
    // Slot 1 belongs to somebody else and has to come through both sign-ins untouched; a rewrite
    // aimed at the latest slot instead of the appended one would overwrite it.
    login_test::LoginFixture::saveAccount(1, "other@mail.vn", "", 2);
    LoginScene* login = current<LoginScene>();
    login->getUserNameField()->setText("fb-user");
    user->setLoginFacebook(true);
    // A social account without an address is not saved: no slot to rewrite later.
    reply(1, signedIn({{25, "0912345678"}}));
    // Slot 0 means nothing was appended, since saved accounts count from 1. The full name change
    // below must then write to no slot.
    EXPECT_EQ(hub->getAppendedSlot(), 0);
    EXPECT_EQ(rig.settings().getInt("TAG_MAX_ACC"), 1);
    hub->progressUpdateFullName("Lan Pham");
    EXPECT_EQ(rig.settings().getString("TAG_USER_1"), "other@mail.vn");
    EXPECT_EQ(user->getFullName(), "Lan Pham");

    // Back to the login screen, because the second sign-in reply would otherwise be ignored.
    hub->replaceScene(kSceneLogin, 0, "");
    user->setLoginFacebook(true);
    reply(1, signedIn({{25, "0912345678"}, {17, "lan@mail.vn"}}));
    EXPECT_EQ(hub->getAppendedSlot(), 2);
    // The address is changed between the sign-in and the full name, so the rewrite of slot 2
    // becomes visible; with the old address the slot would look the same either way.
    user->setEmail("lan.new@mail.vn");
    hub->progressUpdateFullName("Lan Pham");
    EXPECT_EQ(rig.settings().getString("TAG_USER_2"), "lan.new@mail.vn");
    EXPECT_EQ(rig.settings().getString("TAG_USER_1"), "other@mail.vn");
    EXPECT_EQ(rig.settings().getInt("TAG_USER_TYPE_2"), 2);
}

TEST_F(SignInRoadTest, ThePhonePromptsSecondChangeSendsTheServersBirthdayBack) {
    user->setBirthday(4000000000u);  // a value of the server's own, not a date this client reads
    hub->progressChangePhoneNumber("0912");
    EXPECT_TRUE(showsMessage("txt_login_insert_phone_not_length") || !message().empty());
    TopLayer::getInstance()->dialogHidden(-1);
    hub->progressChangePhoneNumber("+84912345678");
    // 4000000000 is above 2147483647, the largest signed 32-bit value. Held in a signed int it
    // reads as -294967296, and the cast brings the server's number back for the comparison.
    EXPECT_EQ(static_cast<uint32_t>(hub->getPendingBirthday()), 4000000000u);
    EXPECT_EQ(user->getBirthday(), 4000000000u);
    EXPECT_EQ(user->getPhoneNumber(), "+84912345678");

    // Once this client set the birthday itself, that value goes.
    hub->progressChangePlayerInfo({"Lan", "1", "29/2/2000", "", ""}, false);
    // 2000 is a leap year, being divisible by 400, so 29/2 is accepted. The number agrees with
    // (2000 * 12 + 2) * 31 + 29 = 744091.
    EXPECT_EQ(user->getBirthday(), 744091u);
    hub->progressChangePhoneNumber("0912345678");
    EXPECT_EQ(hub->getPendingBirthday(), 744091);
    // A year part above 16 bits is refused before it could narrow into a valid year.
    TopLayer::getInstance()->dialogHidden(-1);
    // 67436 - 65536 = 1900, so cut to 16 bits this year would pass as an ordinary one; the range
    // has to be checked on the full number.
    hub->progressChangePlayerInfo({"Lan", "1", "1/1/67436", "", ""}, false);
    EXPECT_TRUE(showsMessage("txt_change_birthday_invalid")) << message();
    // The refused date never became the pending one: the value of the last valid change is still
    // there.
    EXPECT_EQ(hub->getPendingBirthday(), 744091);
}

TEST_F(SignInRoadTest, TheProfileChangeReplyAndTheOtherLoginScreenReplies) {
    hub->replaceScene(kSceneMain, 0, "");
    // The profile reply is handled on the main screen too, unlike the replies to sign-in and
    // registration.
    reply(9, {{1, be32(34)}});
    EXPECT_TRUE(showsMessage("txt_fullname_changed")) << message();
    press(1);
    // Given a value first, so that the clearing by code 35 can be seen. Closing that message then
    // leads on to the full name prompt.
    user->setFullName("Lan");
    reply(9, {{1, be32(35)}});
    EXPECT_EQ(user->getFullName(), "");
    press(1);
    EXPECT_TRUE(showsMessage("txt_login_insert_fullname_messenger")) << message();
    TopLayer::getInstance()->dialogHidden(-1);

    reply(7, {{1, be32(0)}});
    EXPECT_TRUE(showsMessage("txt_login_forget_success")) << message();
    press(1);
    reply(7, {{1, be32(7)}, {2, "unknown"}});
    EXPECT_TRUE(showsMessage("txt_login_forget_user_not_exit")) << message();
    press(1);

    // The register reply is dropped off the login screen.
    reply(5, {{1, be32(0)}});
    // The box was closed by the press before, so a hidden box shows that this reply opened
    // nothing.
    EXPECT_FALSE(TopLayer::getInstance()->getBoxDialog()->isVisible());
    hub->replaceScene(kSceneLogin, 0, "");
    reply(5, {{1, be32(3)}, {2, "taken"}});
    EXPECT_TRUE(showsMessage("txt_register_failed")) << message();
    press(1);
    reply(5, {{1, be32(0)}});
    EXPECT_TRUE(showsMessage("txt_register_success")) << message();

    // Coming back to the application signs in again from the login screen only.
    current<LoginScene>()->getUserNameField()->setText("abc");
    // The name is too short on purpose: the length message proves that reLogin took the fields'
    // contents through the usual checks, and nothing is sent.
    current<LoginScene>()->getPasswordField()->setText("pw");
    TopLayer::getInstance()->dialogHidden(-1);
    hub->reLogin();
    EXPECT_TRUE(showsMessage("txt_login_user_not_length")) << message();
}
