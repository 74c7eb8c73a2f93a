// The hub's friends, mail and chat room traffic with the connection worker and the resolver
// running, against the scripted loopback server: every screen callback's request with its tags,
// what the screens send of the chat room and the unread count as they come and go, the chat
// room's history and lines, and the refusals the hall never sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "account/MailScene.h"
#include "engine/Pacer.h"
#include "engine/Stage.h"
#include "kit/WXmlReader.h"
#include "lobby/FriendScene.h"
#include "lobby/MainScene.h"
#include "lobby/support/ChatLineText.h"
#include "mplib/connection/MpClientManager.h"
#include "mplib/support/Bytes.h"
#include "mplib/support/ConnectionFixture.h"
#include "overlay/BoxDialog.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "shell/support/SocialRoad.h"
#include "state/UserInfo.h"

using testserver::Output;
using testserver::Packet;
using testserver::Received;
using namespace social_road;

namespace {

using testing_bytes::be32;

// The scripted server answers the lists with empty pages, so no request waits out its time.
class ScriptedSocial : public SocialRoad {
public:
    // The answers must be scripted before the connection opens, and the token set before any
    // request, because the tests expect it in tag 0 of what is sent.
    void SetUp() override {
        SocialRoad::SetUp();
        UserInfo::getInstance()->setTokenId("token-1");
        // Each request is answered by the next type up: 108 by 109, 81 by 82, 115 by 116 and 110
        // by 111. Tag 1 at zero means success, and with no record tag the page is empty.
        for (uint32_t type : {108u, 81u, 115u, 110u})
            server.respond(type, {Output::message(Packet(type == 115 ? 116 : type + 1).u32(1, 0))});
        MpClientManager::getInstance()->connect("lobby.test", server.port(), false);
        // The result is dropped on purpose: reading moves the marker, so a test's first reading
        // starts after whatever connecting sent.
        sentSinceMarker();
    }
};

}  // namespace

// Fires the callbacks in a fixed order and compares the whole traffic with one table, so an extra,
// missing or reordered request fails as well as a wrong tag.
TEST_F(ScriptedSocial, EveryFriendsAndMailCallbackSendsItsRequestWithItsTags) {
    hub->replaceScene(kSceneMain, 0, "");
    hub->replaceScene(kSceneFriend, 0, "");
    FriendScene* friends = screen<FriendScene>();
    ASSERT_NE(friends, nullptr);
    // Opening the screen has already asked for page 0, so this call for page 2 is the second 108
    // in the table.
    friends->getFuncProgressLoadFriend()(2);
    friends->getFuncProgressAddUser()("bob_player");
    friends->getFuncProgressRemoveUser()("bob_player");
    friends->getFuncProgressFindUser()("bo");
    friends->getFuncProgressAnswer()("bob_player", 1);
    hub->replaceScene(kSceneMail, 0, "");
    MailScene* mail = screen<MailScene>();
    ASSERT_NE(mail, nullptr);
    // The first argument travels in tag 54 and the second in tag 70: (1, 3) gives 54 = 1 and 70 =
    // 3, while opening the screen asked for 0 and 1.
    mail->getFuncLoadMail()(1, 3);
    mail->getFuncDeleteMal()(77);
    mail->getFuncReadMal()(78);
    StructMail draft;
    // The receiver's user name goes out in tag 4 and the partner name in tag 15; the title and
    // content follow in tags 66 and 64.
    draft.receiverName = "bob_player";
    draft.partnerName = "Ann";
    draft.title = "Hi";
    draft.content = "Hello";
    mail->getFuncSendMal()(draft);

    // Rows stand in sending order. The tags must match in full, while values holds just the fields
    // worth checking; an empty list leaves the tags and the token as the only check.
    const struct {
        uint32_t type;
        Tags tags;
        std::vector<std::pair<int32_t, std::string>> values;
    } expected[] = {
        {10, {0}, {}},   // the main screen's game list
        {215, {0}, {}},  // the main screen's own jackpot and fan-page questions
        {227, {0}, {}},
        {125, {0}, {}},  // the main screen's one unread-count question of this hub
        {224, {0}, {}},
        {108, {0, 54, 70}, {{54, std::string(1, '\0')}, {70, be32(0)}}},  // the screen's first page
        {108, {0, 54, 70}, {{70, be32(2)}}},
        {110, {0, 4}, {{4, "bob_player"}}},
        {112, {0, 4}, {{4, "bob_player"}}},
        {115, {0, 4}, {{4, "bo"}}},
        {114, {0, 4, 54}, {{4, "bob_player"}, {54, std::string(1, '\1')}}},
        {81, {0, 70, 54}, {{70, be32(1)}, {54, std::string(1, '\0')}}},  // the inbox's first page, on opening
        {81, {0, 70, 54}, {{70, be32(3)}, {54, std::string(1, '\1')}}},
        {85, {0, 73}, {{73, be32(77)}}},
        {86, {0, 73}, {{73, be32(78)}}},
        {83, {0, 66, 15, 4, 64}, {{66, "Hi"}, {15, "Ann"}, {4, "bob_player"}, {64, "Hello"}}},
    };
    const std::vector<Received> sent = sentSinceMarker();
    // The loop indexes the table by the number of requests received, so unequal sizes have to stop
    // the test here.
    ASSERT_EQ(sent.size(), std::size(expected));
    for (size_t i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(expected[i].type);
        EXPECT_EQ(sent[i].type, expected[i].type);
        EXPECT_EQ(tagsOf(sent[i]), expected[i].tags);
        EXPECT_EQ(sent[i].value(0), "token-1");
        for (const auto& [tag, value] : expected[i].values)
            EXPECT_EQ(sent[i].value(tag), value) << tag;
    }
}

// The hub drops the request unless the friends screen is current. The single 81 left at the end
// comes from opening the mail screen, not from either friend list call.
TEST_F(ScriptedSocial, AFriendListAskedForOffTheFriendsScreenSendsNothing) {
    hub->replaceScene(kSceneMain, 0, "");
    sentSinceMarker();
    hub->progressFriendLoad(0);
    hub->replaceScene(kSceneMail, 0, "");
    hub->progressFriendLoad(1);
    EXPECT_EQ(typesSinceMarker(), std::vector<uint32_t>{81});
}

TEST_F(ScriptedSocial, TheScreensLeaveTheLobbyChatRoomByTheRule) {
    struct Case {
        SceneType type;
        bool fromMain;  // shown from the main screen (else from the room screen)
        bool leaves;
    };
    // From the main screen, mail, lottery, tournaments and friends keep the chat room and the
    // other screens listed leave it. From the room screen, only the lucky screen sends a leave.
    const Case cases[] = {
        {kSceneLogin, true, true},      {kSceneRoom, true, true},       {kSceneEvent, true, true},
        {kSceneLucky, true, true},      {kSceneLucky, false, true},     {kSceneShop, true, true},
        {kSceneShop, false, false},     {kSceneTop, true, true},        {kSceneTop, false, false},
        {kScenePlayerInfo, true, true}, {kSceneChac, true, true},       {kSceneChac, false, false},
        {kSceneShorecha, true, true},   {kSceneShorecha, false, false}, {kSceneReward, true, true},
        {kSceneReward, false, false},   {kSceneMail, true, false},      {kSceneXoso, true, false},
        {kSceneMatch, true, false},     {kSceneFriend, true, false},    {kSceneFriend, false, false},
    };
    const auto leaves = [](const std::vector<uint32_t>& types) {
        return std::count(types.begin(), types.end(), 226u);
    };
    // The main screen asks for the games, joins the room, and asks once per hub for the unread mail.
    hub->replaceScene(kSceneMain, 0, "");
    // 125 is the unread-mail question. It appears in this first list and is absent from the one
    // after the return through login, which shows that it is asked once per hub.
    EXPECT_EQ(typesSinceMarker(), (std::vector<uint32_t>{10, 215, 227, 125, 224}));
    EXPECT_FALSE(hub->isMailCheckPending());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + (c.fromMain ? " from the main screen" : " from the room"));
        hub->replaceScene(kSceneMain, 0, "");
        if (!c.fromMain)
            hub->replaceScene(kSceneRoom, 12, "1");
        // Going from the main screen to the room sends a leave of its own, so the marker moves
        // past it before the switch under test.
        sentSinceMarker();
        hub->replaceScene(c.type, 0, "ann");
        EXPECT_EQ(leaves(typesSinceMarker()), c.leaves ? 1 : 0);
    }
    hub->replaceScene(kSceneLogin, 0, "");
    sentSinceMarker();
    hub->replaceScene(kSceneMain, 0, "");
    EXPECT_EQ(typesSinceMarker(), (std::vector<uint32_t>{10, 215, 227, 224}));

    // The main screen's Back signs out after asking: the log-out goes out and the connection
    // closes, so the room's leaves behind it (the log-out's, the login screen's) are not sent.
    const size_t before = server.received().size();
    // Back only opens the question; button 1 of the box confirms it and runs the sign-out.
    screen<MainScene>()->getFuncBack()();
    box()->getButton(1)->getFunction()();
    EXPECT_EQ(hub->getCurrentScene()->getTag(), kSceneLogin);
    ASSERT_TRUE(quietUntil(
        [&] {
            const std::vector<Received> seen = server.received();
            return std::any_of(seen.begin() + static_cast<std::ptrdiff_t>(before), seen.end(),
                               [](const Received& m) { return m.type == 34; });
        },
        400));
    // Once the log-out has arrived, further frames give a stray leave time to reach the server;
    // counting at once could miss a late one.
    quietFrames(40);
    const std::vector<Received> seen = server.received();
    // Counting starts at the earlier size because the cases above have already sent leaves of type
    // 226.
    EXPECT_EQ(std::count_if(seen.begin() + static_cast<std::ptrdiff_t>(before), seen.end(),
                            [](const Received& m) { return m.type == 226; }),
              0);
}

TEST_F(ScriptedSocial, TheChatRoomsHistoryReachesTheMainScreenAndALineBothItAndTheOverlay) {
    // Showing the main screen sends 224, so the history answer has to be scripted first.
    server.respond(224, {Output::message(Packet(225).text(64, "ann;hello %s"))});
    hub->replaceScene(kSceneMain, 0, "");
    MainScene* main = screen<MainScene>();
    ASSERT_NE(main, nullptr);
    const BoxChatRoomscene* chatBox = main->getBoxChat();
    // Gives an empty text while the box has no lines, since taking the last element of an empty
    // list is undefined and the polling starts before the history arrives.
    const auto newest = [chatBox] {
        return chatBox->getLines().empty() ? std::string() : chat_test::lineText(chatBox->getLines().back());
    };
    ASSERT_TRUE(quietUntil([&] { return newest() == "ann:  hello %s"; }, 400));
    // Clears the log so that the later search can find only the overlay's entry for the line
    // pushed next.
    rig.clearLog();
    pushNewest({Packet(289).text(4, "bob").text(64, "hi all").text(100, "255,0,0")});
    ASSERT_TRUE(quietUntil([&] { return newest() == "bob:  hi all"; }, 400));
    EXPECT_EQ(chat_test::nameColour(chatBox->getLines().back()), engine::Color3(255, 0, 0));
    ASSERT_TRUE(quietUntil(
        [&] { return rig.logText().find("TopLayer::executePacket 289") != std::string::npos; }, 40));
}

TEST_F(ScriptedSocial, RefusalsTheHallNeverSendsShowTheServersText) {
    // Each ask looks up its screen when it is called, because the loop builds that screen only
    // after this table exists.
    const struct {
        const char* what;
        std::function<void()> ask;
        Packet answer;
        std::string shown;
    } cases[] = {
        {"the friend list", [&] { screen<FriendScene>()->getFuncProgressLoadFriend()(0); },
         Packet(109).u32(1, 300).text(2, "The friend list is resting."), "The friend list is resting."},
        {"the search", [&] { screen<FriendScene>()->getFuncProgressFindUser()("x"); },
         Packet(116).u32(1, 301).text(2, "Searching is off."), "Searching is off."},
        {"the mailbox", [&] { screen<MailScene>()->getFuncLoadMail()(0, 0); },
         Packet(82).u32(1, 302).text(2, "The mailbox is closed."), "The mailbox is closed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Closes the box left by the previous case, so its text cannot be taken for this one's.
        TopLayer::getInstance()->dialogHidden(-1);
        // A switch to the screen already shown does nothing, so passing through the main screen
        // gives the search case a fresh friends screen after the friend list case.
        hub->replaceScene(kSceneMain, 0, "");
        hub->replaceScene(c.answer.type() == 82 ? kSceneMail : kSceneFriend, 0, "");
        sentSinceMarker();
        // Maps the refusal back to the request it answers: 82 to 81, 109 to 108, and 116 to 115.
        server.respond(static_cast<uint32_t>(c.answer.type() == 82    ? 81
                                             : c.answer.type() == 109 ? 108
                                                                      : 115),
                       {Output::message(c.answer)});
        c.ask();
        EXPECT_TRUE(quietUntil([&] { return message() == c.shown; }, 400)) << message();
    }
}
