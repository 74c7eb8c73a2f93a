// The sign-in road against the scripted loopback server, for the answers the game hall never
// gives: refusals on the client, silence, code 4 and the rejoin forms.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/PlatformHost.h"
#include "kit/WEncrypt.h"
#include "mplib/connection/MpClientManager.h"
#include "mplib/support/Bytes.h"
#include "mplib/support/ConnectionFixture.h"
#include "overlay/BoxDialog.h"
#include "platform/ScriptedHost.h"
#include "shell/BaseScene.h"
#include "shell/support/SignInSteps.h"
#include "state/UserInfo.h"

using testserver::Listener;
using testserver::Output;
using testserver::Packet;
using testserver::Received;

namespace {

using sign_in_steps::SignInRoad;
using testing_bytes::be32;

// The refusals are checked in a row on one hub, so each case taps its message away and empties
// both fields before the next one signs in.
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
    // Emptied only after the loop, so the two field refusals above cannot come from the key. The
    // name and password that follow are the pair the other tests here get through to the server
    // with.
    configuration::Config::setDeploymentValue("signing_key", "");
    signInByHand("lan_pham", "pass_word1");
    EXPECT_NE(message().find("TABLORA_SIGNING_KEY_FILE"), std::string::npos);
    // Gives a request that was wrongly sent time to arrive; checked at once, an empty list would
    // prove little.
    quietFrames(80);
    EXPECT_TRUE(server.received().empty());
    EXPECT_EQ(MpClientManager::getInstance()->getClientStatus(), MpClientStatus::Idle);
    expectNoSecretLogged({"pass_word1", WEncrypt::Md5::md5("pass_word1")});
}

TEST_F(SignInRoad, ThirtySecondsWithoutAnAnswerEndWithMessageOneAndTheLoginScreen) {
    signInByHand("lan_pham", "pass_word1");
    // The sign-in has to reach the server first: the message must come from the missing answer,
    // not from a failed send.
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
    // Parameter 1 carries the code and parameter 2 the address, which must reach the host's call
    // unchanged once the button is tapped.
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
    // With code 0 the table id decides: 1000000 still joins with 30, while 999999, one lower,
    // takes 527. Code 5 with that same 999999 goes back to 30, on the lobby port.
    const Case kCases[] = {
        {0, 49999999, 30, Listener::Game},
        {0, 1000000, 30, Listener::Game},
        {0, 999999, 527, Listener::Game},
        {5, 999999, 30, Listener::Lobby},  // on the connection it has, whatever the table
    };
    Case current = kCases[0];
    // Registered once for all cases: it reads current through the reference when a sign-in
    // arrives, so current must be set before each sign-in.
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
        // The sum tells apart the two cases that share a table: 999999 and 1000004.
        SCOPED_TRACE(c.tableId + c.code);
        current = c;
        // Messages of earlier rounds stay in the list and three cases expect type 30, so the wait
        // must start behind them.
        const size_t before = server.received().size();
        hub->progressLogin("lan_pham", "pass_word1");
        const Received join = awaitType(c.request, before);
        EXPECT_EQ(join.listener, c.listener);
        EXPECT_EQ(join.value(0), "rejoin-token");
        EXPECT_EQ(join.value(32), be32(c.tableId));
        EXPECT_EQ(UserInfo::getInstance()->getTableID(), static_cast<int>(c.tableId));
        // This test scripts no answer to the join, so the login screen stays up.
        EXPECT_EQ(screen(), kSceneLogin);
    }
}
}  // namespace
