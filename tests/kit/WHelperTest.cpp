// The platform bridge through the scripted host: the calls' class path, methods, signatures and
// argument orders, the device getters' fallbacks, the network answer, the vibration setting,
// the checks on addresses and numbers, and the social sign-in answers' orders.
#include <gtest/gtest.h>

#include <functional>

#include "engine/Settings.h"
#include "engine/TestRig.h"
#include "kit/WHelper.h"
#include "kit/WHelperAndroid.h"
#include "platform/ScriptedHost.h"
#include "state/Config.h"

using engine::PlatformArgs;
using platform::ScriptedHost;

namespace {
// The Java signature of a method that takes three strings and returns nothing.
const char kThreeTexts[] = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

// The members are built in the order they are declared: the host is installed once the rig stands,
// and the helper is fetched last. The fixture is made anew for each test, so a test starts with
// its own rig.
struct BridgeTest : ::testing::Test {
    engine::TestRig rig;
    ScriptedHost& host = ScriptedHost::install();
    WHelper* helper = WHelper::getInstance();

    // The one call of the method, checked against its signature and arguments.
    void expectOneCall(const std::string& method, const std::string& signature, const PlatformArgs& args) {
        SCOPED_TRACE(method);
        const auto calls = host.callsOf(method);
        // An assertion that fails here leaves this function alone, which is enough to keep
        // calls[0] from being read on an empty list; the test itself goes on.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].classPath, WHelper::kClassPath);
        EXPECT_EQ(calls[0].signature, signature);
        EXPECT_EQ(calls[0].args, args);
    }
};

// The arguments may be numbers or texts, as {12, 0} below shows. Each value is made a std::string
// first so that it is stored and compared as a text.
PlatformArgs texts(std::initializer_list<const char*> values) {
    PlatformArgs args;
    for (const char* v : values)
        args.emplace_back(std::string(v));
    return args;
}
}  // namespace

TEST_F(BridgeTest, EachOperationReachesItsMethodWithItsSignatureAndArgumentOrder) {
    helper->loginFacebook();
    helper->loginGoogle();
    helper->inviteFriend();
    helper->open3G();
    helper->closeKeyboard();
    helper->openFanpage("https://fan.example/page");
    helper->openFanpageForApp("http://fan.example/app");
    helper->shareFacebook("https://share.example/x?y=1");
    helper->callToHotline("+84 1900-1234");
    helper->preloadAvatarFacebook("fb42", "extra");
    helper->preloadImageUrl("key", "url");
    helper->showTopUp("first", "second");
    // The flag crosses the bridge as a text, "1" for true and "0" for false, so that it fits the
    // three-text signature.
    helper->addListFriend(true, "friend");
    helper->showInapp("A", "B");
    helper->openRule(12);
    // The first argument is not passed on; the platform gets the duration and a zero.
    helper->vibrator("", 500);
    helper->openUrl("https://ignored.example");
    helper->openPopup("https://ignored.example");

    for (const char* method : {"loginFacebook", "loginGoogle", "inviteFriend", "open3G", "closeKeyboard"})
        expectOneCall(method, "()V", {});
    expectOneCall("openFanpage", "(Ljava/lang/String;)V", texts({"https://fan.example/page"}));
    expectOneCall("openFanpageForApp", "(Ljava/lang/String;)V", texts({"http://fan.example/app"}));
    expectOneCall("shareFacebook", "(Ljava/lang/String;)V", texts({"https://share.example/x?y=1"}));
    expectOneCall("callToHotline", "(Ljava/lang/String;)V", texts({"+84 1900-1234"}));
    // Operations with two texts share a three-text signature, so the third place is filled with an
    // empty text.
    expectOneCall("preloadAvatarFacebook", kThreeTexts, texts({"fb42", "extra", ""}));
    expectOneCall("preloadImageUrl", kThreeTexts, texts({"key", "url", ""}));
    expectOneCall("showTopUp", kThreeTexts, texts({"first", "second", ""}));
    expectOneCall("addListFriend", kThreeTexts, texts({"1", "friend", ""}));
    // The purchase takes its two texts the other way round.
    expectOneCall("purchaseItem", kThreeTexts, texts({"B", "A", ""}));
    expectOneCall("openRule", "(II)V", {12, 0});
    expectOneCall("vibrator", "(II)V", {500, 0});
    // Eighteen operations were called and sixteen arrived. The total also catches an operation
    // that reaches the platform under an unexpected name, which the checks by method would miss.
    EXPECT_EQ(host.calls().size(), 16u);  // openUrl and openPopup do nothing

    // expectOneCall wants exactly one recorded call, so the earlier addListFriend has to go first.
    host.clearCalls();
    helper->addListFriend(false, "");
    expectOneCall("addListFriend", kThreeTexts, texts({"0", "", ""}));
}

TEST_F(BridgeTest, LayerBelowGivesEmptyTextsForMissingMethodsAndNullAnswers) {
    WHelperAndroid* android = WHelperAndroid::getInstance();
    // A missing method gives an empty text rather than an error, and isNetwork() reads that as no
    // network.
    host.makeMissing("isNetwork");
    EXPECT_EQ(android->getStringToJava("c", "isNetwork"), "");
    EXPECT_FALSE(helper->isNetwork());
    host.makeMissing("loginGoogle");
    helper->loginGoogle();
    android->callFunctionToJava("c", "flag", true);
    // Calls to a missing method are not recorded, so an empty list here means that the bridge
    // dropped the call quietly.
    EXPECT_TRUE(host.callsOf("loginGoogle").empty());
    ASSERT_EQ(host.callsOf("flag").size(), 1u);
    // A bool handed to this layer directly keeps its own type, Z, unlike the flag of
    // addListFriend, which goes as a text.
    EXPECT_EQ(host.callsOf("flag")[0].signature, "(Z)V");
    host.answer("echo", "value");
    EXPECT_EQ(android->getStringToJava("c", "echo", "in"), "value");
    EXPECT_EQ(host.callsOf("echo")[0].signature, "(Ljava/lang/String;)Ljava/lang/String;");
}

TEST_F(BridgeTest, DeviceGettersFallBackToTheirStoredDefaultsByIndex) {
    // One getter per index, in index order.
    const std::function<std::string(WHelper&)> getters[] = {
        [](WHelper& h) { return h.getDeviceID(); },    [](WHelper& h) { return h.getCPID(); },
        [](WHelper& h) { return h.getCountry(); },     [](WHelper& h) { return h.getPackage(); },
        [](WHelper& h) { return h.getTelco(); },       [](WHelper& h) { return h.getChargeID(); },
        [](WHelper& h) { return h.getPhoneNumber(); }, [](WHelper& h) { return h.getHK(); },
        [](WHelper& h) { return h.getHM(); },          [](WHelper& h) { return h.getHC(); },
        [](WHelper& h) { return h.getPK(); },          [](WHelper& h) { return h.getTP(); },
        [](WHelper& h) { return h.getInviter(); }};
    // The defaults in the same index order as the getters. The loop walks both arrays with one
    // counter up to kDeviceDataCount, so a new index needs an entry in each.
    const char* const stored[] = {"TEST_DEVICE_ID", "1", "vn", "", "", "1", "", "", "", "", "", "", ""};
    for (int i = 0; i < WHelper::kDeviceDataCount; ++i) {
        SCOPED_TRACE(i);
        host.clearCalls();
        EXPECT_EQ(getters[i](*helper), stored[i]);
        // The platform gets the index as a decimal text, not as a number, which matches the string
        // argument in the signature.
        const PlatformArgs index{std::to_string(i)};
        expectOneCall("getDeviceInfo", "(Ljava/lang/String;)Ljava/lang/String;", index);
    }
    // The getter logs the value it returns, the stored default included.
    EXPECT_NE(rig.logText().find("getCPID: 1\n"), std::string::npos);
    EXPECT_NE(rig.logText().find("value: \n"), std::string::npos);
}

TEST_F(BridgeTest, PushedDeviceValueServesOnlyWhileThePlatformAnswersEmpty) {
    helper->saveDeviceData(0, "pushed-id");
    // Index 11 is the highest that can be pushed. Index 12 exists and can be read, but its stored
    // value stays empty.
    helper->saveDeviceData(11, "pushed-tp");
    // The inviter and indexes outside the table are not taken.
    helper->saveDeviceData(12, "pushed-inviter");
    // Indexes on either side of the table must be ignored and not used to write outside it.
    helper->saveDeviceData(-1, "x");
    helper->saveDeviceData(13, "x");
    EXPECT_EQ(helper->getDeviceID(), "pushed-id");
    EXPECT_EQ(helper->getTP(), "pushed-tp");
    EXPECT_EQ(helper->getInviter(), "");
    // One answer serves all indexes, so the inviter gets a value here too, although none could be
    // stored for it.
    host.answer("getDeviceInfo", "platform");
    EXPECT_EQ(helper->getDeviceID(), "platform");
    EXPECT_EQ(helper->getInviter(), "platform");
    host.answer("getDeviceInfo", "");
    EXPECT_EQ(helper->getDeviceID(), "pushed-id");  // the platform's answer was not stored
}

// The answer is read as a number: "yes" has no digits and counts as 0, while " 2" is read past its
// blank and counts as 2.
TEST_F(BridgeTest, NetworkIsPresentOnlyForANonZeroNumber) {
    const struct {
        const char* answer;
        bool network;
    } cases[] = {{"0", false}, {"", false}, {"yes", false}, {"1", true}, {" 2", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        host.answer("isNetwork", c.answer);
        EXPECT_EQ(helper->isNetwork(), c.network);
    }
    EXPECT_EQ(host.callsOf("isNetwork")[0].signature, "()Ljava/lang/String;");
}

TEST_F(BridgeTest, NoVibrationWhileTheSettingIsOff) {
    rig.settings().setBool("KEY_VIBRATE", false);
    helper->vibrator("", 500);
    EXPECT_TRUE(host.callsOf("vibrator").empty());
    rig.settings().setBool("KEY_VIBRATE", true);
    helper->vibrator("", 300);
    // The record was not cleared in between, so exactly one call with 300 also proves that the 500
    // was dropped and not kept for later.
    expectOneCall("vibrator", "(II)V", {300, 0});
}

TEST_F(BridgeTest, AddressesAndNumbersThatAreNotPlainAreRefusedAndLogged) {
    const char* const refusedAddresses[] = {"",
                                            "fan.example",
                                            "javascript:alert(1)",
                                            "file:///etc/passwd",
                                            "intent://x",
                                            "https://",
                                            "https://a b.example",
                                            "https://a.example/\n",
                                            "https://a.example/\x7f",
                                            " https://a.example",
                                            "ftp://a.example"};
    for (const char* url : refusedAddresses) {
        SCOPED_TRACE(url);
        helper->openFanpage(url);
        helper->openFanpageForApp(url);
        helper->shareFacebook(url);
        // An empty address has a meaning of its own for this operation, the configured page, so
        // another refused address takes its place.
        helper->showWebviewNotification(url[0] ? url : "ftp://x");
    }
    // A number may hold digits, blanks, plus and minus, and needs at least one digit: "+-" and the
    // blanks alone fail on that. The last row has the letter O in place of zeros.
    const char* const refusedNumbers[] = {"", "   ", "+-", "1900;rm", "tel:1900", "1900\n", "*100#", "19OO"};
    for (const char* number : refusedNumbers) {
        SCOPED_TRACE(number);
        helper->callToHotline(number);
    }
    // One check after both loops is enough, since a single address or number let through would
    // leave a call behind.
    EXPECT_TRUE(host.calls().empty());
    EXPECT_NE(rig.logText().find("WHelper::openFanpage: refused"), std::string::npos);
    EXPECT_NE(rig.logText().find("WHelper::callToHotline: refused"), std::string::npos);
    // The refused text itself never reaches the log.
    EXPECT_EQ(rig.logText().find("javascript"), std::string::npos);
}

TEST_F(BridgeTest, EmptyNoticeAddressMeansTheConfiguredNoticePage) {
    // With no page configured the request ends in a log line and the platform is not asked to open
    // anything.
    helper->showWebviewNotification("");
    EXPECT_TRUE(host.callsOf("showWebviewNotification").empty());
    EXPECT_NE(rig.logText().find("no notice page is configured"), std::string::npos);
    configuration::Config::setDeploymentValue("notification_page", "https://notice.example/today");
    helper->showWebviewNotification("");
    helper->showWebviewNotification("https://other.example/");
    const auto calls = host.callsOf("showWebviewNotification");
    ASSERT_EQ(calls.size(), 2u);
    // The empty address was replaced by the configured one before the call, while the second call
    // keeps the address it was given.
    EXPECT_EQ(calls[0].args, texts({"https://notice.example/today"}));
    EXPECT_EQ(calls[1].args, texts({"https://other.example/"}));
}

TEST_F(BridgeTest, SocialAnswersReachTheirHandlersInTheirOwnOrders) {
    using Texts = std::vector<std::string>;
    // Three separate records, because one sign-in answer goes both to the handler of its own
    // service and to the common one.
    Texts facebook, google, social;
    helper->setFuncFacebook([&](std::string a, std::string b, std::string c, std::string d) {
        facebook = {a, b, c, d};
    });
    helper->setFuncGoogle([&](std::string a, std::string b, std::string c, std::string d) {
        google = {a, b, c, d};
    });
    helper->funcLoginSocial = [&](std::string a, std::string b, std::string c, std::string d) {
        social = {a, b, c, d};
    };
    // The answer comes in as id, then token. The Facebook handler and the common one get the token
    // first, while the Google handler gets the id first, so a handler cannot be moved from one
    // service to the other unchanged.
    helper->responeDataToLoginFacebook("id", "token", "name", "mail");
    EXPECT_EQ(facebook, (Texts{"token", "id", "name", "mail"}));
    EXPECT_EQ(social, (Texts{"token", "id", "name", "mail"}));
    helper->responeDataToLoginGoogle("gid", "gtoken", "gname", "gmail");
    EXPECT_EQ(google, (Texts{"gid", "gtoken", "gname", "gmail"}));
    EXPECT_EQ(social, (Texts{"gtoken", "gid", "gname", "gmail"}));
    // Both services share one set of stored values, so the getters show the latest answer, here
    // Google's.
    EXPECT_EQ(helper->getUserId(), "gid");
    EXPECT_EQ(helper->getUserToken(), "gtoken");
    EXPECT_EQ(helper->getFullname(), "gname");
    EXPECT_EQ(helper->getEmail(), "gmail");

    // Logout empties the id and token before telling the platform.
    helper->clearGoogle();
    EXPECT_EQ(helper->getUserId(), "");
    EXPECT_EQ(helper->getUserToken(), "");
    // Logging out leaves the name in place; a full name is therefore no sign that someone is
    // signed in.
    EXPECT_EQ(helper->getFullname(), "gname");
    expectOneCall("clearGoogle", "()V", {});
}

TEST_F(BridgeTest, AnswerWithoutHandlerIsStoredAndAHandlerMayReplaceItself) {
    // No handler is set yet, and calling an empty std::function throws, so the helper has to check
    // before the call and still store the values.
    helper->responeDataToLoginFacebook("id", "token", "name", "mail");
    EXPECT_EQ(helper->getUserToken(), "token");
    int runs = 0;
    // Assigning to a std::function destroys the closure it held. The helper must therefore not be
    // running the stored one directly, or this handler would be destroyed in the middle of its own
    // call.
    helper->setFuncFacebook([&](std::string, std::string, std::string, std::string) {
        ++runs;
        // As the screen switcher does: the handler is replaced while it runs.
        helper->setFuncFacebook([](std::string, std::string, std::string, std::string) {});
    });
    helper->responeDataToLoginFacebook("id", "token", "name", "mail");
    helper->responeDataToLoginFacebook("id", "token", "name", "mail");
    // The second answer goes to the empty replacement, so the count stays at one. It would be two
    // if the old handler had been put back after its run.
    EXPECT_EQ(runs, 1);
}

TEST_F(BridgeTest, ThePurchaseTheTopUpPageAndTheShareAnswerWhetherThePlatformTookThem) {
    const struct {
        const char* what;
        const char* method;
        std::function<bool()> call;
    } kRoads[] = {
        {"purchase", "purchaseItem", [this] { return helper->showInapp("demo_player", "CARD_1"); }},
        {"top-up page", "showTopUp", [this] { return helper->showTopUp("TB 50", "8736"); }},
        {"share", "shareFacebook", [this] { return helper->shareFacebook("https://share.example/x"); }},
    };
    // Each operation is tried twice, first with its method present and then with it missing, so
    // the result must follow what happened on the platform and not merely that the call was made.
    for (const auto& road : kRoads) {
        SCOPED_TRACE(road.what);
        EXPECT_TRUE(road.call());
        host.makeMissing(road.method);
        EXPECT_FALSE(road.call());
    }
    // A share address the bridge refuses never reaches the platform, and is not taken.
    host.answer("shareFacebook", "");
    EXPECT_FALSE(helper->shareFacebook("javascript:alert(1)"));
    // The one recorded call is the accepted share from the loop. Neither the attempt with the
    // missing method nor the refused address added another.
    EXPECT_EQ(host.callsOf("shareFacebook").size(), 1u);
}
