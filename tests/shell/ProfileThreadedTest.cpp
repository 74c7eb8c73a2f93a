// The profile and account traffic end to end: the callbacks the switcher binds on the friends,
// rankings, profile, lucky and top-up screens send their requests through the real connection
// manager, and either the scripted loopback server answers with the refusals the hall never
// gives, or the game hall program answers as it plays: profiles, the profile change kept over a
// restart, the password change and the sign-ins after it, the share link, the one-time link
// reward and the top-up page.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "account/ChacScene.h"
#include "account/LuckyScene.h"
#include "account/PlayerInfoScene.h"
#include "engine/Files.h"
#include "engine/Pacer.h"
#include "engine/Stage.h"
#include "kit/WEncrypt.h"
#include "kit/WHelper.h"
#include "kit/WXmlReader.h"
#include "lobby/EventScene.h"
#include "lobby/FriendScene.h"
#include "lobby/MainScene.h"
#include "lobby/TopScene.h"
#include "mplib/connection/MpClientManager.h"
#include "mplib/support/ConnectionFixture.h"
#include "overlay/BoxDialog.h"
#include "overlay/BoxPlayerInfo.h"
#include "overlay/BoxSetting.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "platform/ScriptedHost.h"
#include "shell/BaseScene.h"
#include "shell/support/HubRoad.h"
#include "state/UserInfo.h"
#include "tools/testserver/Accounts.h"
#include "tools/testserver/HallProfile.h"

using testserver::Output;
using testserver::Packet;
using testserver::Received;
using Lines = std::vector<std::string>;
using hub_road::calledText;
using hub_road::tagsOf;

namespace {

constexpr const char* kKey = "profile-road-key";

// The hub with the real connection manager towards the scripted server.
class ProfileRoad : public hub_road::HubRoad {
public:
    ProfileRoad() : HubRoad(kKey) {}
};

}  // namespace

// Each builder's request as its screen sends it, answered with a refusal the hall never sends.
TEST_F(ProfileRoad, EachCallbackSendsItsTagsAndEveryRefusalIsShownAsItsReplySays) {
    UserInfo::getInstance()->setTokenId("token-7");
    UserInfo::getInstance()->setUserName("lan_pham");
    WHelper::getInstance()->setTelco("Viettel");
    // Each request type gets the answer the case at hand gives it; the profile that the profile
    // screen asks for when it opens gets the own profile.
    std::map<uint32_t, Packet> answers;
    for (uint32_t type : {28u, 38u, 173u, 175u, 182u}) {
        server.respond(type, [&answers, type](const Received&) {
            auto it = answers.find(type);
            const Packet answer =
                it != answers.end() ? it->second : Packet(29).u32(1, 0).text(4, "lan_pham").u8(54, 0);
            return std::vector<Output>{Output::message(answer)};
        });
    }
    using Case = ScreenCase;
    TopLayer* top = TopLayer::getInstance();
    const auto codeShown = [this, top](int code) {
        return [this, top, code](engine::Node*) {
            EXPECT_TRUE(quietUntil([&] { return top->getErrorCode() == code; }, 200)) << message();
            EXPECT_FALSE(box()->isEnableProcess());
        };
    };
    const auto luckyShows = [this](const std::string& calls) {
        return [this, calls](engine::Node*) {
            EXPECT_TRUE(quietUntil(
                [&] { return shown<LuckyScene>() && calledText(shown<LuckyScene>()) == calls; }, 200))
                << (shown<LuckyScene>() ? calledText(shown<LuckyScene>()) : "not on the lucky screen");
        };
    };
    const std::string oldDigest = WEncrypt::Md5::md5("old_pass1");
    const std::string newDigest = WEncrypt::Md5::md5("new_pass1");
    const std::vector<Case> cases = {
        {"a player's box from the friends screen",
         kSceneFriend,
         [](engine::Node* n) { static_cast<FriendScene*>(n)->getFuncLoadPlayerInfo()(1, "ann_le", 16); },
         28,
         {0, 4, 54, 27},
         {{0, "token-7"}, {4, "ann_le"}, {54, "\x01"}, {27, "\x10"}},
         Packet(29).u32(1, 27).text(2, "No such player."),
         codeShown(27)},
        {"a profile from the rankings: no game with type 0",
         kSceneTop,
         [](engine::Node* n) { static_cast<TopScene*>(n)->getFuncLoadPlayerInfo()(0, "ann_le", 16); },
         28,
         {0, 4, 54, 27},
         {{54, std::string(1, '\0')}, {27, std::string(1, '\0')}},
         Packet(29).u32(1, 21).text(2, "Bad request."),
         codeShown(21)},
        {"the password: whatever the code, the player hears 20",
         kScenePlayerInfo,
         [](engine::Node* n) {
             static_cast<PlayerInfoScene*>(n)->getFuncChangePass()("old_pass1", "new_pass1", "new_pass1");
         },
         38,
         {0, 42, 43},
         {{42, oldDigest}, {43, newDigest}},
         Packet(39).u32(1, 99),
         [&](engine::Node*) {
             EXPECT_TRUE(quietUntil([&] { return message() == text("txt_passwords_wrong"); }, 200))
                 << message();
             EXPECT_EQ(top->getErrorCode(), 20);
         }},
        {"a player's box from the events screen: the game goes with type 1",
         kSceneEvent,
         [](engine::Node* n) { static_cast<EventScene*>(n)->getFuncLoadPlayerInfo()(1, "ann_le", 12); },
         28,
         {0, 4, 54, 27},
         {{54, "\x01"}, {27, "\x0c"}},
         Packet(29).u32(1, 13).text(2, "No such game."),
         codeShown(13)},
        {"the share link from the lucky screen",
         kSceneLucky,
         [](engine::Node* n) { static_cast<LuckyScene*>(n)->getFuncLoadShare()(); },
         173,
         {0},
         {},
         Packet(174).u32(1, 0).u8(54, 1).text(104, "https://share.example/lan").u8(21, 60),
         luckyShows("showBoxShare(1,https://share.example/lan,60);")},
        {"the share link whatever its code",
         kSceneMain,
         [](engine::Node* n) { static_cast<MainScene*>(n)->getFuncLuckyShow()(); },
         173,
         {0},
         {},
         Packet(174).u32(1, 47).text(2, "Sign in first."),
         luckyShows("showBoxShare(0,,0);")},
        {"no such account to link",
         kSceneLucky,
         [](engine::Node* n) { static_cast<LuckyScene*>(n)->getFuncConnectAcount()("minh_tran"); },
         175,
         {0, 15},
         {{15, "minh_tran"}},
         Packet(176).u32(1, 70).text(2, "No account has that name."),
         codeShown(70)},
        {"a link refused",
         kSceneLucky,
         [](engine::Node* n) { static_cast<LuckyScene*>(n)->getFuncConnectAcount()("minh_tran"); },
         175,
         {0, 15},
         {},
         Packet(176).u32(1, 75).text(2, "Linked already."),
         codeShown(75)},
        {"a link refused for another reason claims no link",
         kSceneLucky,
         [](engine::Node* n) { static_cast<LuckyScene*>(n)->getFuncConnectAcount()("minh_tran"); },
         175,
         {0, 15},
         {},
         Packet(176).u32(1, 48).text(2, "Too many tries."),
         [&](engine::Node* n) {
             codeShown(48)(n);
             EXPECT_EQ(calledText(shown<LuckyScene>()), "");
         }},
        {"the top-up page: a refusal shows nothing",
         kSceneChac,
         [](engine::Node* n) { static_cast<ChacScene*>(n)->getFuncOpenLink()(2); },
         182,
         {0, 54, 89},
         {{54, "\x02"}, {89, "Viettel"}},
         Packet(183).u32(1, 47).text(2, "Sign in first."),
         [&](engine::Node*) {
             quietFrames(20);
             EXPECT_FALSE(box()->isVisible());
             EXPECT_EQ(calledText(shown<ChacScene>()), "");
         }},
    };
    runScreenCases(cases, answers, "token-7", false);
    expectNoSecretLogged({"old_pass1", "new_pass1", oldDigest, newDigest});
}

namespace {

// The same road against the game hall program.
class ProfileHall : public hub_road::HallRoad {
public:
    ProfileHall() : HallRoad(kKey, {}) {}

    // Signs in from the login screen and waits for the main screen with the box closed.
    void signIn(const std::string& name, const std::string& password) {
        hub->replaceScene(kSceneLogin, 0, "");
        TopLayer::getInstance()->dialogHidden(-1);
        hub->progressLogin(name, password);
        ASSERT_TRUE(quietUntil([this] { return screen() == kSceneMain && !box()->isVisible(); }, 800))
            << message();
    }
    // Waits until the box shows the text of the key, then closes it.
    void expectMessage(const std::string& key) {
        EXPECT_TRUE(quietUntil([&] { return message() == text(key); }, 800)) << message();
        TopLayer::getInstance()->dialogHidden(-1);
    }
};

}  // namespace

TEST_F(ProfileHall, ProfilesComeFromTheHallAndTheProfileChangeOutlivesARestart) {
    signIn(testserver::Accounts::kDemoName, demoPassword);
    UserInfo* user = UserInfo::getInstance();
    user->setFacebookId("fb-demo");
    hub->replaceScene(kScenePlayerInfo, 0, testserver::Accounts::kDemoName);
    auto* profile = shown<PlayerInfoScene>();
    ASSERT_NE(profile, nullptr);
    profile->clearCalls();  // its own wiring
    ASSERT_TRUE(quietUntil([&] { return calledText(profile) == "showInfo(demo_player);"; }, 800))
        << calledText(profile);
    EXPECT_EQ(profile->getInfo().fullName, "Demo Player");
    EXPECT_EQ(profile->getInfo().phoneNumber, "0900000000");
    EXPECT_EQ(profile->getInfo().facebookId, "fb-demo");

    profile->clearCalls();
    profile->getFuncChangePlayerInfo()({"Demo Player", "1", "29/02/2000", "0912345678", "demo@mail.vn"},
                                       true);
    // The change shows as done once the hall took it.
    EXPECT_EQ(calledText(profile), "");
    EXPECT_TRUE(quietUntil([&] { return calledText(profile) == "ChangeInfoSucess();"; }, 800));
    EXPECT_EQ(user->getPhoneNumber(), "0912345678");

    // Another player's profile from the friends screen opens the player-info box.
    hub->replaceScene(kSceneFriend, 0, "");
    shown<FriendScene>()->getFuncLoadPlayerInfo()(1, "resident07", 0);
    BoxPlayerInfo* infoBox = TopLayer::getInstance()->getBoxPlayerInfo();
    ASSERT_TRUE(quietUntil([&] { return infoBox->isVisible(); }, 800)) << message();
    EXPECT_EQ(infoBox->getPlayer().userName, "resident07");
    EXPECT_EQ(infoBox->getPlayer().phoneNumber, "");
    TopLayer::getInstance()->hideBoxPlayerInfo();

    // The hall keeps what the profile change sent.
    MpClientManager::getInstance()->disconnect(false);
    hallLog();
    startHall();
    ASSERT_FALSE(HasFatalFailure());
    signIn(testserver::Accounts::kDemoName, demoPassword);
    EXPECT_EQ(user->getEmail(), "demo@mail.vn");
    EXPECT_EQ(user->getPhoneNumber(), "0912345678");
    EXPECT_EQ(user->getGender(), 1);
    EXPECT_EQ(user->getBirthday(), 744091u);
    hub->replaceScene(kScenePlayerInfo, 0, testserver::Accounts::kDemoName);
    profile = shown<PlayerInfoScene>();
    profile->clearCalls();
    ASSERT_TRUE(quietUntil([&] { return calledText(profile) == "showInfo(demo_player);"; }, 800));
    EXPECT_EQ(profile->getInfo().birthday, 744091u);
    EXPECT_EQ(profile->getInfo().gender, 1);
    EXPECT_EQ(profile->getInfo().email, "demo@mail.vn");
}

TEST_F(ProfileHall, AfterAPasswordChangeOnlyTheNewPasswordSignsIn) {
    signIn(testserver::Accounts::kDemoName, demoPassword);
    hub->replaceScene(kScenePlayerInfo, 0, testserver::Accounts::kDemoName);
    quietFrames(40);
    TopLayer::getInstance()->dialogHidden(-1);
    auto* profile = shown<PlayerInfoScene>();
    profile->clearCalls();
    profile->getFuncChangePass()("not_the_old1", "better_pass2", "better_pass2");
    expectMessage("txt_passwords_wrong");
    profile->getFuncChangePass()(demoPassword, "better_pass2", "better_pass2");
    expectMessage("txt_changepass_success");
    EXPECT_EQ(calledText(profile), "changePassSuccess();");

    // Through the settings box off the profile screen: the box closes.
    hub->replaceScene(kSceneMain, 0, "");
    TopLayer* top = TopLayer::getInstance();
    top->showBoxSetting();
    top->getBoxSetting()->getfuncChangePass()("better_pass2", "final_pass3", "final_pass3");
    expectMessage("txt_changepass_success");
    EXPECT_FALSE(top->getBoxSetting()->isVisible());

    hub->replaceScene(kSceneLogin, 0, "");
    hub->progressLogin(testserver::Accounts::kDemoName, demoPassword);
    expectMessage("txt_login_account_invalid");
    hub->progressLogin(testserver::Accounts::kDemoName, "better_pass2");
    expectMessage("txt_login_account_invalid");
    signIn(testserver::Accounts::kDemoName, "final_pass3");

    const std::vector<std::string> secrets = {demoPassword,
                                              "better_pass2",
                                              "final_pass3",
                                              WEncrypt::Md5::md5(demoPassword),
                                              WEncrypt::Md5::md5("better_pass2"),
                                              WEncrypt::Md5::md5("final_pass3")};
    expectNoSecretLogged(secrets);
    const std::string log = hallLog();
    EXPECT_NE(log.find("<- 38 (password change)"), std::string::npos);
    EXPECT_NE(log.find("42=<hidden> 43=<hidden>"), std::string::npos);
    for (const std::string& secret : secrets)
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

TEST_F(ProfileHall, TheShareLinkTheOneTimeLinkRewardAndTheTopUpPage) {
    // A second account to name as the one the demo player was brought by.
    TopLayer::getInstance()->dialogHidden(-1);
    ASSERT_TRUE(hub->progressRegister({"brought_by1", "pass_11", "pass_11", ""}));
    expectMessage("txt_register_success");
    signIn(testserver::Accounts::kDemoName, demoPassword);

    // The main screen's gifts button asks for the share link.
    shown<MainScene>()->getFuncLuckyShow()();
    // The lucky screen asks for its free turns as it opens; the share box shows first.
    ASSERT_TRUE(quietUntil(
        [this] {
            return screen() == kSceneLucky && !box()->isVisible() &&
                   calledText(shown<LuckyScene>()).find("setFreeTurn(") != std::string::npos;
        },
        800));
    auto* lucky = shown<LuckyScene>();
    EXPECT_EQ(calledText(lucky), "showBoxShare(0," + std::string(testserver::profile::kPagesBase) +
                                     "invite/demo_player,0);setFreeTurn(3);");

    lucky->clearCalls();
    lucky->getFuncConnectAcount()("brought_by1");
    ASSERT_TRUE(quietUntil([&] { return !calledText(lucky).empty(); }, 800));
    EXPECT_EQ(calledText(lucky), "showBoxShare(1,,101);");
    EXPECT_EQ(UserInfo::getInstance()->getBalanceFree(),
              testserver::Accounts::kStartFree + testserver::profile::kLinkReward);
    const auto& toasts = ToastLayer::getInstance()->getQueue();
    EXPECT_NE(std::find(toasts.begin(), toasts.end(), text("txt_reward_connect_acc")), toasts.end());
    // Once only.
    lucky->clearCalls();
    lucky->getFuncConnectAcount()("brought_by1");
    expectMessage("txt_sharelinkinstall_fa");
    EXPECT_EQ(calledText(lucky), "");

    hub->replaceScene(kSceneChac, 0, "");
    auto* chac = shown<ChacScene>();
    // What opening the screen asked for first: its own account information, the bonus steps.
    ASSERT_TRUE(quietUntil(
        [&] {
            const std::string calls = calledText(chac);
            return calls.find("executePacket(238);") != std::string::npos &&
                   calls.find("showRechacPromotion(") != std::string::npos;
        },
        800));
    chac->clearCalls();
    chac->getFuncOpenLink()(2);
    ASSERT_TRUE(quietUntil([&] { return !calledText(chac).empty(); }, 800));
    EXPECT_EQ(calledText(chac), "setTabString(3);");
}

// A refusal of the profile change from the server: its text shows, the player's data stays as it
// was (the full name included) and the screen stays in edit mode with what was typed.
TEST_F(ProfileRoad, ARefusedProfileChangeShowsTheServersTextAndKeepsTheForm) {
    UserInfo* user = UserInfo::getInstance();
    user->setTokenId("token-7");
    user->setUserName("lan_pham");
    user->setFullName("Lan Pham");
    user->setPhoneNumber("");
    user->setEmail("");
    server.respond(28, [](const Received&) {
        return std::vector<Output>{Output::message(Packet(29).u32(1, 0).text(4, "lan_pham").u8(54, 0))};
    });
    server.respond(8, [](const Received&) {
        return std::vector<Output>{
            Output::message(Packet(9).u32(1, 50).text(2, "That phone number is in use."))};
    });
    hub->replaceScene(kSceneMain, 0, "");
    hub->replaceScene(kScenePlayerInfo, 0, "lan_pham");
    auto* profile = shown<PlayerInfoScene>();
    ASSERT_NE(profile, nullptr);
    ASSERT_TRUE(quietUntil([&] { return profile->getProfileUserName() == "lan_pham"; }, 400));
    TopLayer::getInstance()->dialogHidden(-1);
    ASSERT_TRUE(rig.tap(profile->getEditButton()));
    rig.typeText(profile->getEditBox(PlayerInfoScene::kPhoneBox), "0912000111");
    const size_t before = server.received().size();
    ASSERT_TRUE(rig.tap(profile->getUpdateButton()));
    const Received sent = awaitType(8, before);
    EXPECT_EQ(tagsOf(sent), (std::vector<int32_t>{0, 20, 16, 25, 17}));
    EXPECT_EQ(sent.value(25), "0912000111");
    ASSERT_TRUE(quietUntil([&] { return message() == "That phone number is in use."; }, 400)) << message();
    EXPECT_EQ(user->getFullName(), "Lan Pham");
    EXPECT_EQ(user->getPhoneNumber(), "");
    EXPECT_TRUE(profile->isEditing());
    EXPECT_EQ(profile->getEditBox(PlayerInfoScene::kPhoneBox)->getText(), "0912000111");
    // OK closes the message and no full-name prompt follows.
    TopLayer::getInstance()->dialogHidden(-1);
    quietFrames(10);
    EXPECT_FALSE(box()->isVisible());
}
