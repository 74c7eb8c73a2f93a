// The desktop stand-in: what it answers, the pages it opens and what it reports as missing.
#include <gtest/gtest.h>

#include "engine/Settings.h"
#include "engine/TestRig.h"
#include "platform/DesktopHost.h"

using engine::PlatformArgs;
using platform::DesktopHost;

namespace {
const char* const kClass = "org/example/PlatformCallback";
}

TEST(DesktopHost, AnswersNetworkAndDeviceDataFromSettings) {
    engine::TestRig rig;
    DesktopHost host([](const std::string&) { return true; });
    // No setting has been made yet, so this is the default answer.
    EXPECT_EQ(host.callStatic(kClass, "isNetwork", "()Ljava/lang/String;", {}), std::string("1"));
    engine::Settings::instance().setString(DesktopHost::deviceInfoKey(3), "com.example.hall");
    const char* sig = "(Ljava/lang/String;)Ljava/lang/String;";
    EXPECT_EQ(host.callStatic(kClass, "getDeviceInfo", sig, {std::string("3")}),
              std::string("com.example.hall"));
    // An entry without a setting answers with an empty text, not with nullopt, which stands for a
    // missing method.
    EXPECT_EQ(host.callStatic(kClass, "getDeviceInfo", sig, {std::string("0")}), std::string());
    // The whole text has to be a number: "3x" is not read as 3, though entry 3 has a value by now.
    EXPECT_EQ(host.callStatic(kClass, "getDeviceInfo", sig, {std::string("3x")}), std::string());
    // Empty answers are no missing methods, so the log is still untouched. The exact comparison
    // further down relies on this.
    EXPECT_TRUE(rig.logLines().empty());

    // From here on the methods are ones the desktop lacks: each gives nullopt and adds one log
    // line with its name and signature.
    EXPECT_EQ(host.callStatic(kClass, "loginFacebook", "()V", {}), std::nullopt);
    EXPECT_EQ(host.callStatic(kClass, "vibrator", "(II)V", {300, 0}), std::nullopt);
    // Without a clipboard the hotline is a call, which a desktop cannot make.
    EXPECT_EQ(host.callStatic(kClass, "callToHotline", "(Ljava/lang/String;)V", {std::string("1900")}),
              std::nullopt);
    // Compares the whole log, so order matters and an extra line from the earlier calls would fail
    // too.
    EXPECT_EQ(rig.logLines(),
              (std::vector<std::string>{"Platform method not available on the desktop: loginFacebook ()V",
                                        "Platform method not available on the desktop: vibrator (II)V",
                                        "Platform method not available on the desktop: callToHotline "
                                        "(Ljava/lang/String;)V"}));
}

TEST(DesktopHost, HasNoStoreNoSmsTopUpPageAndNoShare) {
    engine::TestRig rig;
    DesktopHost host;
    const char* kThree = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
    // Expects nullopt and not an empty text, so a caller can tell that the method does not exist
    // from a method with nothing to say.
    EXPECT_EQ(host.callStatic(kClass, "purchaseItem", kThree,
                              {std::string("CARD_1"), std::string("demo"), std::string()}),
              std::nullopt);
    EXPECT_EQ(
        host.callStatic(kClass, "showTopUp", kThree, {std::string("TB"), std::string("8736"), std::string()}),
        std::nullopt);
    EXPECT_EQ(
        host.callStatic(kClass, "shareFacebook", "(Ljava/lang/String;)V", {std::string("https://x.example")}),
        std::nullopt);
}

TEST(DesktopHost, OpensAGamesRulesPageFromItsSettingAndNamesTheSettingWhenThereIsNone) {
    engine::TestRig rig;
    std::vector<std::string> opened;
    std::vector<std::string> missing;
    DesktopHost host([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    host.setMissingSetting([&](const std::string& setting) { missing.push_back(setting); });
    // With no page set the method still exists and answers with an empty text. The only trace is
    // the setting's name, handed to the callback.
    EXPECT_EQ(host.callStatic(kClass, "openRule", "(II)V", {12, 0}), std::string());
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(missing, std::vector<std::string>{"game_rules_page"});
    host.setRulesPage("http://127.0.0.1:8080/rules/");
    EXPECT_EQ(host.callStatic(kClass, "openRule", "(II)V", {12, 0}), std::string());
    // The first argument, 12, is appended to the page as it stands, so the setting has to end in a
    // slash. The second argument does not show in the address.
    EXPECT_EQ(opened, std::vector<std::string>{"http://127.0.0.1:8080/rules/12"});
    // A setting that is no web address opens nothing.
    host.setRulesPage("file:///etc/");
    // The setting is present but refused, so both lists keep their single entry from before: no
    // page opens, and nothing is reported as missing.
    EXPECT_EQ(host.callStatic(kClass, "openRule", "(II)V", {12, 0}), std::string());
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(missing.size(), 1u);
}

TEST(DesktopHost, PutsTheHotlineNumberOnTheClipboard) {
    engine::TestRig rig;
    std::vector<std::string> copied;
    // The clipboard callback captures this by reference, so changing it later makes the same
    // host's next copy fail.
    bool works = true;
    DesktopHost host(nullptr, [&](const std::string& text) {
        copied.push_back(text);
        return works;
    });
    const char* sig = "(Ljava/lang/String;)V";
    EXPECT_EQ(host.callStatic(kClass, "callToHotline", sig, {std::string("1900 1234")}),
              std::string(DesktopHost::kCopied));
    works = false;
    // A failed copy gives an empty text in place of kCopied. It is not nullopt, because the host
    // does have a clipboard.
    EXPECT_EQ(host.callStatic(kClass, "callToHotline", sig, {std::string("1900 1234")}), std::string());
    // Both attempts reached the clipboard callback, the failed one included, with the space in the
    // number kept.
    EXPECT_EQ(copied, (std::vector<std::string>{"1900 1234", "1900 1234"}));
}

TEST(DesktopHost, OpensOnlyWebAddressesWithTheSystemOpener) {
    engine::TestRig rig;
    std::vector<std::string> opened;
    DesktopHost host([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    struct Case {
        const char* url;
        bool opens;
    };
    // Ports and query strings pass under http and https. Another scheme, a space inside, anything
    // before the scheme and an empty address are refused.
    const Case cases[] = {
        {"https://example.com/rules?id=1", true},
        {"http://example.com:9080/a?id=QQ==&act=Mg==", true},
        {"file:///etc/passwd", false},
        {"https://example.com/a b", false},
        {"-https://example.com", false},
        {"", false},
    };
    for (const Case& c : cases) {
        // Names the address in a failure, which the loop would otherwise leave unclear.
        SCOPED_TRACE(c.url);
        // Emptied for each case, so the count below belongs to this address alone.
        opened.clear();
        // The answer is the same empty text whether or not the page opens, so only the opener's
        // list tells the two apart.
        EXPECT_EQ(host.callStatic(kClass, "openFanpage", "(Ljava/lang/String;)V", {std::string(c.url)}),
                  std::string());
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
        // Holds the public check to the same table, so it cannot drift from what the host really
        // opens.
        EXPECT_EQ(DesktopHost::isOpenableUrl(c.url), c.opens);
    }
}
