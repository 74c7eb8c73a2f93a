// The sign-in road end to end: the hub on its login screen, the real connection manager with its
// worker and the resolver, and on the other side either the game hall program on free ports or
// the scripted loopback server for the answers the hall never gives (codes 4 and 5, the rejoin
// forms, silence). Every run's log lines and the hall's log are scanned for secrets.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/EditBox.h"
#include "engine/Files.h"
#include "engine/Pacer.h"
#include "engine/Settings.h"
#include "engine/Stage.h"
#include "kit/WEncrypt.h"
#include "kit/WXmlReader.h"
#include "mplib/connection/MpClientManager.h"
#include "mplib/support/Bytes.h"
#include "mplib/support/ConnectionFixture.h"
#include "overlay/BoxDialog.h"
#include "overlay/TopLayer.h"
#include "platform/ScriptedHost.h"
#include "shell/BaseScene.h"
#include "shell/LoginScene.h"
#include "shell/SavedPasswords.h"
#include "shell/SignInRequests.h"
#include "shell/support/HubRoad.h"
#include "state/UserInfo.h"
#include "tables/shedding/SamScene.h"
#include "testserver/support/HallProcess.h"
#include "tools/testserver/Accounts.h"
#include "tools/testserver/BerWriter.h"
#include "tools/testserver/HallCatalogue.h"

using testserver::Listener;
using testserver::Output;
using testserver::Packet;
using testserver::Received;

namespace {

constexpr const char* kKey = "sign-in-road-key";

using testing_bytes::be32;

// The login screen's steps, on either road.
template <class Road>
class LoginSteps : public Road {
public:
    using Road::Road;

    LoginScene* login() const { return dynamic_cast<LoginScene*>(this->hub->getCurrentScene()); }
    void signInByHand(const std::string& user, const std::string& password) {
        this->rig.typeText(login()->getUserNameField(), user);
        this->rig.typeText(login()->getPasswordField(), password);
        engine::EditBox::closeAllKeyboards();
        ASSERT_TRUE(this->rig.tap(this->rig.findByTextKey("txt_login_login")));
    }
    // How many log lines read exactly `line` (the hub's stand-in handlers write their names).
    int count(const std::string& line) const {
        const std::vector<std::string> lines = this->rig.logLines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
};

// The rig, the hub on the login screen, and the connection towards the scripted server.
class SignInRoad : public LoginSteps<hub_road::HubRoad> {
public:
    SignInRoad() : LoginSteps(kKey) {}
};

// The same road against the game hall program.
class SignInHall : public LoginSteps<hub_road::HallRoad> {
public:
    SignInHall() : LoginSteps(kKey, {"--hotline", "1900 5678"}) {}
};

}  // namespace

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
    std::vector<int> tags;
    static const std::regex kTag(R"( (\d+)=)");
    for (std::sregex_iterator it(line.begin(), line.end(), kTag), end; it != end; ++it)
        tags.push_back(std::stoi((*it)[1].str()));
    EXPECT_EQ(tags,
              (std::vector<int>{4, 5, 6, 7, 8, 9, 10, 11, 75, 106, 122, 123, 124, 125, 126, 121, 107, 121}));
    EXPECT_NE(line.find("5=<hidden>"), std::string::npos);
    for (const std::string& secret : {demoPassword, WEncrypt::Md5::md5(demoPassword), user->getTokenId(),
                                      SignInRequests::signature("demo_player")})
        EXPECT_EQ(log.find(secret), std::string::npos);
    expectNoSecretLogged({demoPassword, WEncrypt::Md5::md5(demoPassword), user->getTokenId(),
                          SignInRequests::signature("demo_player"), std::string(kKey)});
}

TEST_F(SignInRoad, RefusalsOnTheClientSendNothing) {
    struct Case {
        const char* user;
        const char* password;
        std::string expected;
    };
    const Case kCases[] = {
        {"abcde", "pass_word1", text("txt_login_user_not_length")},
        {"lan_pham", "", text("txt_login_password_not_null")},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.user);
        signInByHand(c.user, c.password);
        EXPECT_EQ(message(), c.expected);
        ASSERT_TRUE(rig.tap(box()->getButton(1)));
        login()->getUserNameField()->setText("");
        login()->getPasswordField()->setText("");
    }
    configuration::Config::setDeploymentValue("signing_key", "");
    signInByHand("lan_pham", "pass_word1");
    EXPECT_NE(message().find("TABLORA_SIGNING_KEY_FILE"), std::string::npos);
    quietFrames(80);
    EXPECT_TRUE(server.received().empty());
    EXPECT_EQ(MpClientManager::getInstance()->getClientStatus(), MpClientStatus::Idle);
    expectNoSecretLogged({"pass_word1", WEncrypt::Md5::md5("pass_word1")});
}

TEST_F(SignInRoad, ThirtySecondsWithoutAnAnswerEndWithMessageOneAndTheLoginScreen) {
    signInByHand("lan_pham", "pass_word1");
    awaitType(0);
    EXPECT_TRUE(box()->isEnableProcess());
    quietSeconds(31);
    EXPECT_EQ(message(), text("txt_cannot_connect"));
    ASSERT_TRUE(rig.tap(box()->getButton(1)));
    quietFrames(4);
    EXPECT_EQ(screen(), kSceneLogin);
    EXPECT_FALSE(box()->isVisible());
}

TEST_F(SignInRoad, CodeFourAsksForTheUpdateAndKeepsTheLoginScreen) {
    server.respond(0, {Output::message(Packet(1).u32(1, 4).text(2, "https://update.example/tablora"))});
    hub->progressLogin("lan_pham", "pass_word1");
    ASSERT_TRUE(quietUntil([this] { return message() == text("txt_login_need_update"); }, 800)) << message();
    ASSERT_TRUE(rig.tap(box()->getButton(1)));
    ASSERT_EQ(host->callsOf("openFanpage").size(), 1u);
    EXPECT_EQ(engine::platformText(host->callsOf("openFanpage")[0].args, 0),
              "https://update.example/tablora");
    EXPECT_EQ(screen(), kSceneLogin);
}

TEST_F(SignInRoad, TheFourRejoinFormsAskForTheirTable) {
    struct Case {
        uint32_t code;
        uint32_t tableId;
        uint32_t request;
        Listener listener;
    };
    const Case kCases[] = {
        {0, 49999999, 30, Listener::Game},
        {0, 1000000, 30, Listener::Game},
        {0, 999999, 527, Listener::Game},
        {5, 999999, 30, Listener::Lobby},  // on the connection it has, whatever the table
    };
    Case current = kCases[0];
    server.respond(0, [this, &current](const Received&) {
        Packet reply(1);
        reply.u32(1, current.code)
            .text(0, "rejoin-token")
            .text(4, "lan_pham")
            .text(15, "Lan")
            .text(25, "0912345678");
        reply.u32(12, 7).u32(27, 12).u32(28, 1).u32(32, current.tableId).text(13, "other.test");
        reply.text(14, std::to_string(server.port(Listener::Game)));
        return std::vector<Output>{Output::message(reply)};
    });
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.tableId + c.code);
        current = c;
        const size_t before = server.received().size();
        hub->progressLogin("lan_pham", "pass_word1");
        const Received join = awaitType(c.request, before);
        EXPECT_EQ(join.listener, c.listener);
        EXPECT_EQ(join.value(0), "rejoin-token");
        EXPECT_EQ(join.value(32), be32(c.tableId));
        EXPECT_EQ(UserInfo::getInstance()->getTableID(), static_cast<int>(c.tableId));
        EXPECT_EQ(screen(), kSceneLogin);
    }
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

TEST_F(SignInHall, APlayerWhoseConnectionDroppedIsSeatedAgainByTheNextSignIn) {
    hall.reset();
    hall = std::make_unique<testing_hall::HallProcess>(
        TABLORA_TESTSERVER_PROGRAM, rig.writableFolder() + "hall2", keyFile,
        std::vector<std::string>{"--bots", "1", "--bot-think-ms", "0", "--seed", "5"});
    ASSERT_TRUE(hall->started()) << hall->errors();
    serveOn(hall->lobbyPort());
    const std::string password = hall->demoPassword();
    signInByHand("demo_player", password);
    ASSERT_TRUE(quietUntil([this] { return screen() == kSceneMain; }, 800)) << message();
    const std::string token = UserInfo::getInstance()->getTokenId();

    // A Sam table on the game server, and a game started there.
    testserver::TablePlace place;
    place.game = 12;
    place.level = 1;
    place.room = 1;
    place.table = 1;
    const uint32_t tableId = testserver::HallCatalogue::tableId(place);
    MpClientManager* manager = MpClientManager::getInstance();
    manager->connect("127.0.0.1", hall->gamePort(), true);
    auto* sit = new mp::protocol::MpMessage(30);
    sit->addString(0, token);
    sit->addUInt32(32, tableId);
    manager->sendMessage(sit, true);
    // The Sam table takes over from the hub.
    ASSERT_TRUE(quietUntil([this] { return dynamic_cast<SamScene*>(rig.scene()) != nullptr; }, 800));
    auto* ready = new mp::protocol::MpMessage(40);
    ready->addString(0, token);
    manager->sendMessage(ready, false);
    quietSeconds(2);

    // The connection drops; the hall keeps the seat of the running game.
    manager->disconnect(false);
    // The way back after a lost connection: a new hub, on its login screen.
    hub = BaseScene::getInstance();
    rig.stage().replaceScene(hub);
    quietFrames(8);
    ASSERT_EQ(rig.scene(), hub);
    // The saved-accounts box shows the account the first sign-in remembered: one tap signs in.
    ASSERT_TRUE(login()->getBoxAccs()->isVisible());
    ASSERT_EQ(login()->getBoxAccs()->getNameLabels().size(), 1u);
    ASSERT_TRUE(rig.tap(login()->getBoxAccs()->getNameLabels()[0]->getParent()));
    ASSERT_TRUE(quietUntil([this] { return dynamic_cast<SamScene*>(rig.scene()) != nullptr; }, 800))
        << message();
    EXPECT_EQ(UserInfo::getInstance()->getTableID(), static_cast<int>(tableId));
    EXPECT_EQ(UserInfo::getInstance()->getGameId(), 12);
    expectNoSecretLogged({password, WEncrypt::Md5::md5(password), token});
}
