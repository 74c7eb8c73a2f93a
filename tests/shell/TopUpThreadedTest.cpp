// The money callbacks end to end: the callbacks the switcher binds on the top-up, reward and
// older top-up screens send their requests through the real connection manager, and the scripted
// loopback server answers with the refusals the hall never gives.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "account/ChacScene.h"
#include "account/RewardScene.h"
#include "account/ShorechaScene.h"
#include "kit/TextFormat.h"
#include "kit/WClock.h"
#include "kit/WEncrypt.h"
#include "kit/WHelper.h"
#include "kit/WSupport.h"
#include "lobby/MainScene.h"
#include "mplib/support/Bytes.h"
#include "overlay/BoxDialog.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "shell/support/HubRoad.h"
#include "state/UserInfo.h"
#include "testserver/support/WirePeer.h"
#include "tools/testserver/Accounts.h"
#include "tools/testserver/Hall.h"
#include "tools/testserver/HallTopUp.h"

using testserver::Output;
using testserver::Packet;
using testserver::Received;
using Lines = std::vector<std::string>;
using hub_road::calledText;
using hub_road::tagsOf;
#include "shell/support/TopUpRoad.h"

using testing_bytes::be32;
using top_up_road::TopUpRoad;

// Each builder's request as its screen sends it, answered with what the hall never sends.
TEST_F(TopUpRoad, EachCallbackSendsItsTagsAndTheRefusalsShowAsTheirRepliesSay) {
    // The cases below compare against these values: the token must come back in tag 0 of each
    // request, the card push names lan_pham, and the last transfer sends the whole balance of
    // 25000.
    UserInfo* user = UserInfo::getInstance();
    user->setTokenId("token-9");
    user->setUserName("lan_pham");
    user->setFullName("Lan Pham");
    user->setBalanceGold(25000);
    // The package requests read these back: telco in tag 89, package in tag 74 and country in tag
    // 75. The charge id is set as text but travels as one byte, so "12" is expected as 0x0c in tag
    // 76.
    WHelper* device = WHelper::getInstance();
    device->setTelco("Viettel");
    device->setChargeID("12");
    device->setPackage("vn.tablora.client");
    device->setCountry("VN");
    std::map<uint32_t, std::vector<Output>> answers;
    // One responder per request type serves the whole table, because it looks into answers only
    // when a request arrives. A type without an entry gets an empty list, so the server stays
    // silent. The map is captured by reference so that later entries are seen, the type by value
    // because the loop variable is gone by then.
    for (uint32_t type : {148u, 91u, 138u, 89u, 158u, 160u, 247u, 249u}) {
        server.respond(type, [&answers, type](const Received&) {
            auto it = answers.find(type);
            return it != answers.end() ? it->second : std::vector<Output>{};
        });
    }
    TopLayer* top = TopLayer::getInstance();
    // Builds the check for a refusal that shows a text: the message must appear and the box must
    // no longer be in its process state. The key is copied into the inner function, which runs
    // long after the table is built.
    const auto showsKey = [this](const std::string& key) {
        return [this, key] {
            EXPECT_TRUE(shows(text(key))) << message();
            EXPECT_FALSE(box()->isEnableProcess());
        };
    };
    // Nothing visible marks the arrival of a silent refusal, so the check lets a fixed 20 frames
    // pass before it looks at the box.
    const auto closed = [this] {
        quietFrames(20);
        EXPECT_FALSE(box()->isVisible()) << message();
    };
    // The cast is unchecked: a case may use it only when its scene type opens a screen derived
    // from ExchangeScreen. The ChacScene cases cast for themselves.
    const auto exchange = [](engine::Node* n) { return static_cast<ExchangeScreen*>(n); };
    // One row of the table: the screen to open, the callback to press, the request expected and
    // the reply to script. The tags are the full list in the order sent, while values names just
    // the tags whose bytes are compared, so a row may leave some out.
    struct Case {
        const char* what;
        SceneType type;
        std::function<void(engine::Node*)> press;
        uint32_t request;
        std::vector<int32_t> tags;
        std::map<int32_t, std::string> values;
        std::vector<Output> answer;
        std::function<void()> check;
    };
    // The transfer must carry this digest in tag 5 instead of the password, and both forms are
    // searched for in the log at the end.
    const std::string digest = WEncrypt::Md5::md5("pass_1");
    const std::string emptyDigest = WEncrypt::Md5::md5("");
    const std::vector<Case> cases = {
        {"SMS packages: a refusal closes the box and says nothing",
         kSceneShorecha,
         [&](engine::Node* n) { exchange(n)->getFuncLoadEtemetInfo()(2); },
         148,
         {0, 54, 89, 9, 76, 74, 75, 107},
         {{54, "\x02"},
          {89, "Viettel"},
          {9, "a"},
          {76, "\x0c"},
          {74, "vn.tablora.client"},
          {75, "VN"},
          {107, std::to_string(WClock::getTimeZone())}},
         {Output::message(Packet(149).u32(1, 13).text(2, "No packages."))},
         closed},
        {"card packages from the older top-up screen",
         kSceneChac,
         [](engine::Node* n) { static_cast<ChacScene*>(n)->getFuncLoadVisaInfo()(1); },
         91,
         {0, 54, 9, 76, 74, 75},
         {{54, "\x01"}, {76, "\x0c"}},
         {Output::message(Packet(92).u32(1, 13))},
         [&] {
             // Only the top-up screen shows the packages; the older one's waiting indicator closes.
             quietFrames(20);
             EXPECT_FALSE(box()->isVisible()) << message();
             EXPECT_EQ(calledText(this->shown<ChacScene>()), "");
         }},
        {"bonus steps refused: the server's code",
         kSceneShorecha,
         [&](engine::Node* n) { exchange(n)->getFuncLoadRechargeRate()(); },
         138,
         {0},
         {},
         {Output::message(Packet(139).u32(1, 62).text(2, "Closed."))},
         showsKey("txt_event_blackmarket_invalid_time")},
        {"exchange offers refused: always 22",
         kSceneShorecha,
         [&](engine::Node* n) { exchange(n)->getFuncLoadExchangeRate()(3); },
         158,
         {0, 54},
         {{54, "\x03"}},
         {Output::message(Packet(159).u32(1, 64).text(2, "Later."))},
         showsKey("txt_charge_notify_card_invalid")},
        {"an exchange refused with a fixed code",
         kSceneShorecha,
         [&](engine::Node* n) { exchange(n)->getFuncExchange()("X100K"); },
         160,
         {0, 34},
         {{34, "X100K"}},
         {Output::message(Packet(161).u32(1, 71).text(2, "VIP only."))},
         showsKey("txt_event_blackmarket_not_enought_vip")},
        {"an exchange refused with another code shows its text",
         kSceneShorecha,
         [&](engine::Node* n) { exchange(n)->getFuncExchange()("X1M"); },
         160,
         {0, 34},
         {{34, "X1M"}},
         {Output::message(Packet(161).u32(1, 66).text(2, "Once a day."))},
         showsKey("txt_event_blackmarket_exchange_over_time_per_day")},
        {"a scratch card refused by the push",
         kSceneShorecha,
         [&](engine::Node* n) { exchange(n)->getFuncReChange()("VTT", "123456789012", "98765432100"); },
         89,
         {0, 78, 77, 89},
         {{78, "123456789012"}, {77, "98765432100"}, {89, "VTT"}},
         {Output::message(Packet(90).u32(1, 0)), Output::message(Packet(275).text(4, "lan_pham").u8(54, 1))},
         [&] {
             // The first reply, 90, carries 0 in tag 1; the refusal text is tied to the second
             // message, 275, which names this player in tag 4 and has 1 in tag 54.
             EXPECT_TRUE(shows(text("txt_charge_notify_card_invalid"))) << message();
             EXPECT_FALSE(top->getIsCharging());
         }},
        {"the transfer information from the older top-up screen",
         kSceneChac,
         [](engine::Node* n) { static_cast<ChacScene*>(n)->getFuncGetInfoTranferMoney()(); },
         247,
         {0},
         {},
         {Output::message(Packet(248).u32(1, 0).u32(18, 3000000).u8(21, 7))},
         [&] {
             // This reply is checked by its effect on the player's state, not by a message: the
             // rate must become 7, the byte sent in tag 21 of the reply.
             EXPECT_TRUE(quietUntil([&] { return UserInfo::getInstance()->getExchangeRate() == 7; }, 400));
         }},
        {"a transfer of exactly 10,000 refused with the server's code",
         kSceneShorecha,
         [&](engine::Node* n) {
             exchange(n)->getFuncTranferMoney()({"pass_1", "minh_tran", "thanks", 10000, false});
         },
         249,
         {15, 18, 64, 5, 0},
         {{15, "minh_tran"}, {18, be32(10000)}, {64, "thanks"}, {5, digest}, {0, "token-9"}},
         {Output::message(Packet(250).u32(1, 100).text(2, "No such player."))},
         showsKey("txt_err_tranfer_acc_not_exists")},
        {"the whole balance by a Facebook player without a password",
         kSceneReward,
         [&](engine::Node* n) {
             // The amount equals the gold balance set at the top, so nothing is held back, and the
             // receiver's name must arrive with its capitals unchanged.
             exchange(n)->getFuncTranferMoney()({"", "Minh_Tran", "", 25000, true});
         },
         249,
         {15, 18, 64, 5, 0},
         {{15, "Minh_Tran"}, {18, be32(25000)}, {5, emptyDigest}},
         {Output::message(Packet(250).u32(1, 101).text(2, "Wrong PIN."))},
         showsKey("txt_err_tranfer_invalid_PIN")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.type);
        // The reply has to be in the map before the press, since the responder reads it as soon as
        // the request comes in.
        answers[c.request] = c.answer;
        // Types 160 and 249 each occur in two rows. Counting the messages received so far makes
        // the wait skip the earlier ones; otherwise the X1M row could be handed the X100K request.
        const size_t before = server.received().size();
        c.press(hub->getCurrentScene());
        const Received sent = awaitType(c.request, before);
        EXPECT_EQ(tagsOf(sent), c.tags);
        EXPECT_EQ(sent.value(0), "token-9");
        for (const auto& [tag, bytes] : c.values)
            EXPECT_EQ(sent.value(tag), bytes) << "tag " << tag;
        c.check();
        // Without its entry the type falls silent again, so a reply scripted for one row cannot
        // answer a request made in a later one.
        answers.erase(c.request);
    }
    // Runs after the last row so that the log covers the card and both transfers; the two card
    // numbers, the password and its digest must all be absent.
    expectNoSecretLogged({"pass_1", digest, "123456789012", "98765432100"});
}
