// The scripted platform host: recorded calls, scripted answers, missing methods, and native
// callbacks fired from a platform thread whose work reaches the main thread at the next frame.
#include <gtest/gtest.h>

#include <thread>

#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "platform/ScriptedHost.h"

using engine::PlatformArgs;
using engine::PlatformHost;
using platform::ScriptedHost;

TEST(ScriptedHost, RecordsCallsAndAnswersFromItsScript) {
    engine::TestRig rig;
    ScriptedHost& host = ScriptedHost::install();
    EXPECT_EQ(&PlatformHost::instance(), &host);
    host.answer("isNetwork", "0");
    host.makeMissing("loginGoogle");
    PlatformHost& bridge = PlatformHost::instance();
    EXPECT_EQ(bridge.callStatic("cls", "isNetwork", "()Ljava/lang/String;", {}), std::string("0"));
    EXPECT_EQ(bridge.callStatic("cls", "getDeviceInfo", "(Ljava/lang/String;)Ljava/lang/String;",
                                {std::string("4")}),
              std::string());
    EXPECT_EQ(bridge.callStatic("cls", "loginGoogle", "()V", {}), std::nullopt);
    bridge.callStatic("cls", "purchaseItem", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                      {std::string("B"), std::string("A"), std::string()});
    ASSERT_EQ(host.calls().size(), 3u);  // a missing method is never called
    auto purchases = host.callsOf("purchaseItem");
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0].args, (PlatformArgs{std::string("B"), std::string("A"), std::string()}));
    EXPECT_EQ(engine::platformText(purchases[0].args, 1), "A");
    EXPECT_EQ(engine::platformInt(purchases[0].args, 1, -1), -1);  // a text, not a number
}

TEST(ScriptedHost, NativeCallbacksArriveOnAnotherThreadAndPostToTheMainThread) {
    engine::TestRig rig;
    ScriptedHost& host = ScriptedHost::install();
    std::vector<std::string> received;
    std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id callbackThread;
    PlatformHost::setNativeCallback("callbackFacebook", [&](const PlatformArgs& args) {
        callbackThread = std::this_thread::get_id();
        std::string token = engine::platformText(args, 1);
        engine::Stage::instance().post([&received, token] { received.push_back(token); });
    });
    EXPECT_TRUE(host.fireFromThread("callbackFacebook", {std::string("id"), std::string("token"),
                                                         std::string("name"), std::string("mail")}));
    EXPECT_FALSE(host.fireFromThread("callbackGoogle", {}));
    EXPECT_NE(callbackThread, mainThread);
    // The handlers are the program's: another host fires them the same way.
    ScriptedHost& next = ScriptedHost::install();
    EXPECT_TRUE(next.fireFromThread("callbackFacebook", {std::string(), std::string("second")}));
    EXPECT_TRUE(received.empty());  // nothing runs before the next frame
    rig.frame();
    EXPECT_EQ(received, (std::vector<std::string>{"token", "second"}));
}
