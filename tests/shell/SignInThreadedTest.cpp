// The sign-in road end to end against the game hall program on free ports: the hub on its login
// screen and the real connection manager with its worker and the resolver. Every run's log lines
// and the hall's log are scanned for secrets.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Settings.h"
#include "kit/WEncrypt.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/BoxDialog.h"
#include "shell/BaseScene.h"
#include "shell/SavedPasswords.h"
#include "shell/SignInRequests.h"
#include "shell/support/SignInSteps.h"
#include "state/UserInfo.h"
#include "testserver/support/HallProcess.h"
#include "tools/testserver/Accounts.h"

using sign_in_steps::kKey;
using sign_in_steps::loggedTags;
using sign_in_steps::SignInHall;

TEST_F(SignInHall, TheTypedAccountSignsInAndTheMainScreenShowsTheHallsValues) {
    signInByHand("demo_player", demoPassword);
    EXPECT_TRUE(box()->isEnableProcess());
    ASSERT_TRUE(quietUntil([this] { return screen() == kSceneMain; }, 800)) << message();
    UserInfo* user = UserInfo::getInstance();
    EXPECT_EQ(user->getUserName(), "demo_player");
    EXPECT_EQ(user->getFullName(), "Demo Player");
    EXPECT_EQ(user->getBalanceFree(), 1000000u);
    EXPECT_EQ(user->getBalanceGold(), 20000u);
    EXPECT_EQ(user->getTokenId().size(), 32u);
    EXPECT_EQ(rig.settings().getString("HOTLINE"), "1900 5678");
    EXPECT_EQ(rig.settings().getString("LOGIN_ID"), "demo_player");
    EXPECT_EQ(SavedPasswords::read("LOGIN_PASS"), demoPassword);
    const std::string log = hallLog();
    // The hall logs the parameters in the order they came, the secrets masked.
    const size_t start = log.find("<- 0 (sign-in)");
    ASSERT_NE(start, std::string::npos) << log;
    const std::string line = log.substr(start, log.find('\n', start) - start);
    EXPECT_EQ(loggedTags(line),
              (std::vector<int>{4, 5, 6, 7, 8, 9, 10, 11, 75, 106, 122, 123, 124, 125, 126, 121, 107, 121}));
    EXPECT_NE(line.find("5=<hidden>"), std::string::npos);
    for (const std::string& secret : {demoPassword, WEncrypt::Md5::md5(demoPassword), user->getTokenId(),
                                      SignInRequests::signature("demo_player")})
        EXPECT_EQ(log.find(secret), std::string::npos);
    expectNoSecretLogged({demoPassword, WEncrypt::Md5::md5(demoPassword), user->getTokenId(),
                          SignInRequests::signature("demo_player"), std::string(kKey)});
}

TEST_F(SignInHall, AWrongPasswordIsRefusedWithTheHallsAnswer) {
    signInByHand("demo_player", "not-the-password");
    ASSERT_TRUE(quietUntil([this] { return !message().empty() && !box()->isEnableProcess(); }, 800));
    // The hall answers code 6, which the client shows with its own text.
    EXPECT_EQ(message(), text("txt_login_account_invalid"));
    EXPECT_EQ(screen(), kSceneLogin);
    expectNoSecretLogged({"not-the-password", WEncrypt::Md5::md5("not-the-password")});
}

TEST_F(SignInHall, ANewAccountRegistersSignsInAndGivesItsPhoneAndFullName) {
    ASSERT_TRUE(rig.tap(rig.findByTextKey("txt_login_register")));
    quietSeconds(0.8);
    ASSERT_TRUE(login()->isRegisterPanelShowing());
    rig.typeText(login()->getRegisterUserNameField(), "new_player1");
    rig.typeText(login()->getRegisterPasswordField(), "pass_11");
    rig.typeText(login()->getRepeatPasswordField(), "pass_11");
    rig.typeText(login()->getCaptchaField(), login()->getCaptchaAnswer());
    engine::EditBox::closeAllKeyboards();
    ASSERT_TRUE(rig.tap(rig.findByTextKey("txt_login_register_confirm")));
    ASSERT_TRUE(quietUntil([this] { return message() == text("txt_register_success"); }, 800)) << message();
    ASSERT_TRUE(rig.tap(box()->getButton(1)));
    // The automatic sign-in. The hall names a new account after its user name, so the phone is
    // what the account lacks and what the sign-in asks for.
    ASSERT_TRUE(quietUntil([this] { return screen() == kSceneMain; }, 800)) << message();
    ASSERT_TRUE(quietUntil([this] { return message() == text("txt_login_insert_phone_messenger"); }, 200))
        << message();
    box()->getEditField()->setText("");
    rig.typeText(box()->getEditField(), "0912345678");
    ASSERT_TRUE(rig.tap(box()->getButton(1)));
    // The full name as the full-name prompt hands it over: the waiting box until the hall's 9.
    hub->progressUpdateFullName("LanPham");
    EXPECT_TRUE(box()->isEnableProcess());
    ASSERT_TRUE(quietUntil([this] { return !box()->isVisible(); }, 800)) << message();
    EXPECT_EQ(UserInfo::getInstance()->getFullName(), "LanPham");
    EXPECT_EQ(UserInfo::getInstance()->getPhoneNumber(), "0912345678");
    {
        testserver::Accounts stored(rig.writableFolder() + "hall");
        const testserver::Account* account = stored.find("new_player1");
        ASSERT_NE(account, nullptr);
        EXPECT_EQ(account->fullName, "LanPham");
        EXPECT_EQ(account->phone, "0912345678");
    }
    const std::string log = hallLog();
    EXPECT_NE(log.find("<- 4 (registration)"), std::string::npos);
    EXPECT_NE(log.find("<- 8 (profile change)"), std::string::npos);
    EXPECT_NE(log.find("-> 9 (profile change reply)"), std::string::npos);
    EXPECT_EQ(log.find("pass_11"), std::string::npos);
    expectNoSecretLogged({"pass_11", WEncrypt::Md5::md5("pass_11"), UserInfo::getInstance()->getTokenId()});
}

TEST_F(SignInHall, TheForgottenPasswordIsAskedForByName) {
    ASSERT_TRUE(rig.tap(rig.findByTextKey("txt_login_forget")));
    rig.typeText(box()->getEditField(), "demo_player");
    ASSERT_TRUE(rig.tap(box()->getButton(1)));
    ASSERT_TRUE(quietUntil([this] { return message() == text("txt_login_forget_success"); }, 800))
        << message();
    EXPECT_NE(hallLog().find("<- 6 (forgot password)"), std::string::npos);
}
