// The bridge's native callbacks fired from platform threads: their work runs on the main thread
// at the next frame in order of arrival, device data is stored at once under the device lock,
// and a purchase reaches the loopback test server as its own one-shot connection's receipt.
#include <gtest/gtest.h>

#include <thread>

#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/WHelper.h"
#include "mplib/support/ConnectionFixture.h"
#include "platform/ScriptedHost.h"
#include "state/UserInfo.h"

using engine::PlatformArgs;
using platform::ScriptedHost;

namespace {
// Lets a test write a native call's mixed arguments as one braced list.
PlatformArgs args(std::initializer_list<engine::PlatformValue> values) {
    return PlatformArgs(values);
}
// Turns a literal into a std::string before it becomes a platform value, so the value is built
// from a string and not from a char pointer.
std::string s(const char* text) {
    return text;
}
}  // namespace

// Fires six callbacks and one device data push from other threads, then runs a single frame. The
// journal must be empty before that frame and complete after it, which shows that the work was
// queued and not run on the calling thread.
TEST(WHelperCallbacks, RunOnTheMainThreadAtTheNextFrameInOrderOfArrival) {
    // Declared before the rig and so destroyed after it: the receivers below hold references to
    // both vectors.
    std::vector<std::string> journal;
    std::vector<std::thread::id> threads;
    engine::TestRig rig;
    ScriptedHost& host = ScriptedHost::install();
    WHelper* helper = WHelper::getInstance();
    // Stores the entry and the thread it ran on together. There is no lock, because the receivers
    // are expected on the main thread only. Flags pass through std::to_string, so true reads as 1
    // and false as 0.
    auto note = [&](std::string entry) {
        journal.push_back(std::move(entry));
        threads.push_back(std::this_thread::get_id());
    };
    helper->funcAvatarComplete = [&](bool ok, std::string id, std::string path) {
        note("avatar " + std::to_string(ok) + " " + id + " " + path);
    };
    helper->funcImageUrlDownload = [&](bool ok, std::string key, std::string path) {
        note("image " + std::to_string(ok) + " " + key + " " + path);
    };
    helper->funcInviteFacebook = [&](bool ok, std::string id, std::string picture, std::string name) {
        note("friend " + std::to_string(ok) + " " + id + " " + picture + " " + name);
    };
    helper->funcInvited = [&](bool ok, std::string id, bool invited) {
        note("invited " + std::to_string(ok) + " " + id + " " + std::to_string(invited));
    };
    // The last two strings are ignored. The Facebook receiver gets the token first, so firing
    // "id", "token" is noted as "fb token id", while the Google receiver keeps the order in which
    // its strings were fired.
    helper->setFuncFacebook(
        [&](std::string a, std::string b, std::string, std::string) { note("fb " + a + " " + b); });
    helper->setFuncGoogle(
        [&](std::string a, std::string b, std::string, std::string) { note("gg " + a + " " + b); });

    EXPECT_TRUE(host.fireFromThread("callbackAvatar", args({true, s("fb1"), s("/a.png")})));
    EXPECT_TRUE(host.fireFromThread("callbackFacebook", args({s("id"), s("token"), s("n"), s("m")})));
    // Index 0 is the slot that getDeviceID() reads.
    EXPECT_TRUE(host.fireFromThread("saveDeviceData", args({0, s("pushed")})));
    // Stored at once, before any frame.
    EXPECT_EQ(helper->getDeviceID(), "pushed");
    EXPECT_TRUE(host.fireFromThread("callbackImageUrlDownload", args({false, s("key"), s("")})));
    EXPECT_TRUE(host.fireFromThread("callbackInviteFacebook", args({true, s("f1"), s("pic"), s("Friend")})));
    EXPECT_TRUE(host.fireFromThread("callbackInvited", args({false, s("f1"), true})));
    EXPECT_TRUE(host.fireFromThread("callbackGoogle", args({s("gid"), s("gtoken"), s("n"), s("m")})));
    EXPECT_TRUE(journal.empty());
    // The user id is set by the queued work too, so it is still empty here and becomes "gid" once
    // the frame has run the Google callback, the last one fired.
    EXPECT_EQ(helper->getUserId(), "");

    rig.frame();
    // Six entries for seven calls, since saveDeviceData has no receiver. "image 0 key " ends in a
    // space because its path is empty.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"avatar 1 fb1 /a.png", "fb token id", "image 0 key ",
                                        "friend 1 f1 pic Friend", "invited 0 f1 1", "gg gid gtoken"}));
    for (const auto& id : threads)
        EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_EQ(helper->getUserId(), "gid");
}

// Here no receiver is set, so the queued work has nothing to call. A call with too few or mistyped
// arguments is still accepted, but must leave the stored values as they were.
TEST(WHelperCallbacks, ReportsWithoutReceiverAndMissingArgumentsAreHarmless) {
    engine::TestRig rig;
    ScriptedHost& host = ScriptedHost::install();
    WHelper::getInstance();
    EXPECT_TRUE(host.fireFromThread("callbackAvatar", args({true, s("fb1"), s("/a.png")})));
    EXPECT_TRUE(host.fireFromThread("callbackFacebook", args({})));
    // The first argument should be a slot number. As it is text, "x" is stored nowhere and the
    // device id keeps its earlier value.
    EXPECT_TRUE(host.fireFromThread("saveDeviceData", args({s("not an index"), s("x")})));
    rig.frame();
    EXPECT_EQ(WHelper::getInstance()->getDeviceID(), "TEST_DEVICE_ID");
    EXPECT_EQ(WHelper::getInstance()->getUserToken(), "");
}

// Each of four threads writes "v0" to "v199" into the slot of its own number while the main thread
// reads. No frame is run, because device data does not wait for one.
TEST(WHelperCallbacks, DeviceDataPushedFromManyThreadsWhileTheMainThreadReads) {
    engine::TestRig rig;
    ScriptedHost::install();
    WHelper* helper = WHelper::getInstance();
    std::vector<std::thread> platformThreads;
    for (int t = 0; t < 4; ++t) {
        platformThreads.emplace_back([t] {
            for (int i = 0; i < 200; ++i)
                engine::PlatformHost::fireNative("saveDeviceData", {t, "v" + std::to_string(i)});
        });
    }
    for (int i = 0; i < 200; ++i) {
        const std::string value = helper->getCPID();
        // A read may come before or after a push, so both the initial "1" and any pushed value are
        // right. rfind with position 0 tests only the start of the string.
        EXPECT_TRUE(value == "1" || value.rfind("v", 0) == 0) << value;
    }
    // After the joins every push is done, so slot 0 must hold the last value, "v199". getHK()
    // stays empty because none of the four threads writes to its slot.
    for (auto& thread : platformThreads)
        thread.join();
    EXPECT_EQ(helper->getDeviceID(), "v199");
    EXPECT_EQ(helper->getHK(), "");
}

namespace {
class PurchaseReceiptTest : public testing_net::ConnectionFixture {
public:
    // The resolver.
    PurchaseReceiptTest() : ConnectionFixture(1) {}
    // Waits until the one thread announced to the base class is parked in the pacer, so that each
    // test starts from a settled state.
    void SetUp() override {
        ConnectionFixture::SetUp();
        ASSERT_TRUE(engine::Pacer::awaitWaiting(1));
    }
};
}  // namespace

TEST_F(PurchaseReceiptTest, PurchaseCallbackSendsTheReceiptOnAConnectionOfItsOwn) {
    ScriptedHost& host = ScriptedHost::install();
    host.answer("getDeviceInfo", "");
    UserInfo::getInstance()->setUserName("signed_in");
    WHelper* helper = WHelper::getInstance();
    // Slot 3 comes back in the receipt as parameter 106, and slot 0 as parameter 6.
    helper->saveDeviceData(3, "org.tablora.client");
    helper->saveDeviceData(0, "device-7");

    struct Case {
        const char* userName;
        const char* sent;
    };
    // An empty user name falls back to the signed-in user, while a given name is sent as it is.
    const Case cases[] = {{"", "signed_in"}, {"buyer", "buyer"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.userName);
        // Taken anew for each case, so that the wait below ends on exactly one more message and
        // back() is this case's receipt.
        const size_t before = messagesReceived();
        ASSERT_TRUE(
            host.fireFromThread("onPurchaseComplete", args({s("gold_100"), s("tx-1"), s(c.userName)})));
        ASSERT_TRUE(quietUntil([&] { return messagesReceived() == before + 1; }));
        const testserver::Received receipt = server.received().back();
        EXPECT_EQ(receipt.type, 144u);
        // Comparing the whole list of tags fixes their order and also catches any additional
        // parameter.
        std::vector<int32_t> tags;
        for (const auto& param : receipt.params)
            tags.push_back(param.tag);
        EXPECT_EQ(tags, (std::vector<int32_t>{9, 113, 4, 115, 106, 6}));  // no sign-in token (tag 0)
        EXPECT_EQ(receipt.value(9), "a");
        EXPECT_EQ(receipt.value(113), "tx-1");
        EXPECT_EQ(receipt.value(4), c.sent);
        EXPECT_EQ(receipt.value(115), "gold_100");
        EXPECT_EQ(receipt.value(106), "org.tablora.client");
        EXPECT_EQ(receipt.value(6), "device-7");
    }
    // Each receipt came on a fresh connection; none awaits a reply.
    ASSERT_EQ(server.received().size(), 2u);
    EXPECT_EQ(server.received()[0].connection, 0);
    EXPECT_EQ(server.received()[1].connection, 1);
    EXPECT_TRUE(drainIncoming().empty());
}
