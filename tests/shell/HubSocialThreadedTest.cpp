// The hub's friends, mail and chat room traffic with the connection worker and the resolver
// running. Against the scripted loopback server: every screen callback's request with its tags,
// what the screens send of the chat room and the unread count as they come and go, the chat
// room's history and lines, and the refusals the hall never sends. Against the game hall served
// on the same loopback server: the signed-in player and a second player on the wire writing to
// each other and becoming friends.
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
#include "mplib/MpViews.h"
#include "mplib/connection/MpClientManager.h"
#include "mplib/support/Bytes.h"
#include "mplib/support/ConnectionFixture.h"
#include "overlay/BoxDialog.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "state/UserInfo.h"
#include "testserver/support/WirePeer.h"
#include "tools/testserver/Hall.h"

using testserver::Output;
using testserver::Packet;
using testserver::Received;
using Tags = std::vector<int32_t>;

namespace {

constexpr const char* kKey = "social-road-key";
// A request no server answers: once the server has it, everything queued before it went out.
constexpr uint32_t kMarker = 600;

using testing_bytes::be32;

Tags tagsOf(const Received& message) {
    Tags tags;
    for (const auto& param : message.params)
        tags.push_back(param.tag);
    return tags;
}

// The hub on the login screen, connected to the loopback server.
class SocialRoad : public testing_net::ConnectionFixture {
public:
    SocialRoad() : ConnectionFixture(2) {}

    void SetUp() override {
        ConnectionFixture::SetUp();
        configuration::Config::setDeploymentValue("signing_key", kKey);
        WXmlReader::getInstance()->preload("strings.xml");
        hub = BaseScene::getInstance();
        rig.stage().replaceScene(hub);
        MpClientManager::getInstance();
        ASSERT_TRUE(engine::Pacer::awaitWaiting(2));
        rig.frame();
    }
    template <class Screen>
    Screen* screen() const {
        return dynamic_cast<Screen*>(hub->getCurrentScene());
    }
    // Sends the marker and steps until the server has it; the messages that came before it since
    // the last marker.
    std::vector<Received> sentSinceMarker() {
        MpClientManager::getInstance()->sendMessage(new mp::protocol::MpMessage(kMarker), false);
        std::vector<Received> since;
        EXPECT_TRUE(quietUntil(
            [&] {
                const std::vector<Received> seen = server.received();
                int markers = 0;
                for (const Received& message : seen)
                    markers += message.type == kMarker ? 1 : 0;
                if (markers <= m_markers)
                    return false;
                m_markers = markers;
                since.assign(seen.begin() + static_cast<std::ptrdiff_t>(m_seen), seen.end() - 1);
                m_seen = seen.size();
                return true;
            },
            400));
        return since;
    }
    std::vector<uint32_t> typesSinceMarker() {
        std::vector<uint32_t> types;
        for (const Received& message : sentSinceMarker())
            types.push_back(message.type);
        return types;
    }
    BoxDialog* box() const { return TopLayer::getInstance()->getBoxDialog(); }
    std::string message() const { return box()->isVisible() ? box()->getMessageLabel()->getString() : ""; }

    BaseScene* hub = nullptr;

private:
    int m_markers = 0;
    size_t m_seen = 0;
};

// The scripted server answers the lists with empty pages, so no request waits out its time.
class ScriptedSocial : public SocialRoad {
public:
    void SetUp() override {
        SocialRoad::SetUp();
        UserInfo::getInstance()->setTokenId("token-1");
        for (uint32_t type : {108u, 81u, 115u, 110u})
            server.respond(type, {Output::message(Packet(type == 115 ? 116 : type + 1).u32(1, 0))});
        MpClientManager::getInstance()->connect("lobby.test", server.port(), false);
        sentSinceMarker();
    }
};

}  // namespace

TEST_F(ScriptedSocial, EveryFriendsAndMailCallbackSendsItsRequestWithItsTags) {
    hub->replaceScene(kSceneMain, 0, "");
    hub->replaceScene(kSceneFriend, 0, "");
    FriendScene* friends = screen<FriendScene>();
    ASSERT_NE(friends, nullptr);
    friends->getFuncProgressLoadFriend()(2);
    friends->getFuncProgressAddUser()("bob_player");
    friends->getFuncProgressRemoveUser()("bob_player");
    friends->getFuncProgressFindUser()("bo");
    friends->getFuncProgressAnswer()("bob_player", 1);
    hub->replaceScene(kSceneMail, 0, "");
    MailScene* mail = screen<MailScene>();
    ASSERT_NE(mail, nullptr);
    mail->getFuncLoadMail()(1, 3);
    mail->getFuncDeleteMal()(77);
    mail->getFuncReadMal()(78);
    StructMail draft;
    draft.receiverName = "bob_player";
    draft.partnerName = "Ann";
    draft.title = "Hi";
    draft.content = "Hello";
    mail->getFuncSendMal()(draft);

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
    EXPECT_EQ(typesSinceMarker(), (std::vector<uint32_t>{10, 215, 227, 125, 224}));
    EXPECT_FALSE(hub->isMailCheckPending());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + (c.fromMain ? " from the main screen" : " from the room"));
        hub->replaceScene(kSceneMain, 0, "");
        if (!c.fromMain)
            hub->replaceScene(kSceneRoom, 12, "1");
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
    quietFrames(40);
    const std::vector<Received> seen = server.received();
    EXPECT_EQ(std::count_if(seen.begin() + static_cast<std::ptrdiff_t>(before), seen.end(),
                            [](const Received& m) { return m.type == 226; }),
              0);
}

TEST_F(ScriptedSocial, TheChatRoomsHistoryReachesTheMainScreenAndALineBothItAndTheOverlay) {
    server.respond(224, {Output::message(Packet(225).text(64, "ann;hello %s"))});
    hub->replaceScene(kSceneMain, 0, "");
    MainScene* main = screen<MainScene>();
    ASSERT_NE(main, nullptr);
    const BoxChatRoomscene* chatBox = main->getBoxChat();
    const auto newest = [chatBox] {
        return chatBox->getLines().empty() ? std::string() : chat_test::lineText(chatBox->getLines().back());
    };
    ASSERT_TRUE(quietUntil([&] { return newest() == "ann:  hello %s"; }, 400));
    rig.clearLog();
    pushNewest({Packet(289).text(4, "bob").text(64, "hi all").text(100, "255,0,0")});
    ASSERT_TRUE(quietUntil([&] { return newest() == "bob:  hi all"; }, 400));
    EXPECT_EQ(chat_test::nameColour(chatBox->getLines().back()), engine::Color3(255, 0, 0));
    ASSERT_TRUE(quietUntil(
        [&] { return rig.logText().find("TopLayer::executePacket 289") != std::string::npos; }, 40));
}

TEST_F(ScriptedSocial, RefusalsTheHallNeverSendsShowTheServersText) {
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
        TopLayer::getInstance()->dialogHidden(-1);
        hub->replaceScene(kSceneMain, 0, "");
        hub->replaceScene(c.answer.type() == 82 ? kSceneMail : kSceneFriend, 0, "");
        sentSinceMarker();
        server.respond(static_cast<uint32_t>(c.answer.type() == 82    ? 81
                                             : c.answer.type() == 109 ? 108
                                                                      : 115),
                       {Output::message(c.answer)});
        c.ask();
        EXPECT_TRUE(quietUntil([&] { return message() == c.shown; }, 400)) << message();
    }
}

namespace {

// The game hall on the loopback server, the hub signed in as its demo player, and a second
// player on a raw connection of its own.
class HallSocial : public SocialRoad {
public:
    void SetUp() override {
        SocialRoad::SetUp();
        testserver::HallSettings settings;
        settings.dataFolder = rig.writableFolder() + "hall";
        settings.signingKey = kKey;
        settings.gamePort = server.port(testserver::Listener::Game);
        settings.logLevel = testserver::LogLevel::Off;
        hall = std::make_unique<testserver::Hall>(settings);
        ASSERT_TRUE(hall->ok()) << hall->error();
        const std::string password = hall->takeDemoPassword();
        hall->serveOn(server);
        bob = std::make_unique<testing_hall::WirePeer>(server.port());
        bobToken = bob->registerAndSignIn("bob_player", "secret1", kKey);
        ASSERT_FALSE(bobToken.empty());
        hub->progressLogin("demo_player", password);
        ASSERT_TRUE(quietUntil([this] { return screen<MainScene>() != nullptr; }, 800)) << message();
        // The answer to the main screen's question.
        ASSERT_TRUE(quietUntil([this] { return UserInfo::getInstance()->getUnreadMessCounter() == 0; }, 40));
    }
    Packet bobRequest(uint32_t type) const { return Packet(type).text(0, bobToken); }
    Packet bobAsks(const Packet& request, int64_t answer) {
        bob->send(request);
        return bob->nextOfType(answer);
    }

    std::unique_ptr<testserver::Hall> hall;  // ends before the server it serves on
    std::unique_ptr<testing_hall::WirePeer> bob;
    std::string bobToken;
};

// A hall answer as the client receives it, for the client's own readers.
std::unique_ptr<mp::protocol::MpMessage> asReceived(const Packet& reply) {
    auto message = std::make_unique<mp::protocol::MpMessage>(static_cast<unsigned>(reply.type()));
    for (const auto& param : reply.params())
        message->addString(static_cast<unsigned>(param.tag), param.value);
    return message;
}

std::vector<StructMail> mailsOf(const Packet& reply) {
    std::vector<StructMail> mails;
    mp::views::readAs<MpLoadMailResponseMessage>(*asReceived(reply)).getLstMail(mails);
    return mails;
}

std::vector<StructFriend> friendsOf(const Packet& reply) {
    std::vector<StructFriend> friends;
    mp::views::readAs<MpLoadFriendResponseMessage>(*asReceived(reply)).getLstFriend(friends);
    return friends;
}

}  // namespace

TEST_F(HallSocial, MailBetweenTheTwoPlayersReachesEachInboxAndRaisesTheCounter) {
    // Bob writes: the hub's counter rises with the hall's push, and the inbox shows the mail.
    ASSERT_EQ(
        testing_hall::WirePeer::number(
            bobAsks(bobRequest(83).text(66, "Game?").text(4, "demo_player").text(64, "Sam at eight"), 84), 1),
        0u);
    MainScene* main = screen<MainScene>();
    ASSERT_TRUE(quietUntil([&] { return UserInfo::getInstance()->getUnreadMessCounter() == 1; }, 400));
    EXPECT_EQ(main->getMailBadgeCount(), "1");
    main->getfuncMailShow()();
    MailScene* mail = screen<MailScene>();
    ASSERT_NE(mail, nullptr);
    ASSERT_TRUE(quietUntil([&] { return mail->getMails().size() == 1; }, 400));
    EXPECT_EQ(mail->getMails()[0].receiverName, "bob_player");
    EXPECT_EQ(mail->getMails()[0].title, "Game?");
    EXPECT_EQ(mail->getMails()[0].content, "Sam at eight");
    EXPECT_EQ(mail->getMails()[0].readFlag, 0);

    // The hub writes back from the mail screen: Bob's count is pushed and his inbox holds it.
    StructMail answer;
    answer.receiverName = "bob_player";
    answer.partnerName = "Demo Player";
    answer.title = "Re: Game?";
    answer.content = "Yes";
    mail->getFuncSendMal()(answer);
    ASSERT_TRUE(quietUntil(
        [&] {
            for (const Received& sent : server.received()) {
                if (sent.type == 83 && sent.value(4) == "bob_player")
                    return true;
            }
            return false;
        },
        400));
    const Packet push = bob->nextOfType(278);
    EXPECT_EQ(testing_hall::WirePeer::number(push, 92), 1u);
    const std::vector<StructMail> inbox = mailsOf(bobAsks(bobRequest(81).u32(70, 0).u8(54, 0), 82));
    ASSERT_EQ(inbox.size(), 1u);
    EXPECT_EQ(inbox[0].receiverName, "demo_player");
    EXPECT_EQ(inbox[0].title, "Re: Game?");
    // The hub's screen went to the sent tab on the hall's answer, which shows the sent mail.
    ASSERT_TRUE(quietUntil(
        [&] {
            for (const StructMail& m : mail->getMails()) {
                if (m.title == "Re: Game?")
                    return true;
            }
            return false;
        },
        400));
}

TEST_F(HallSocial, AFriendRequestAnsweredOnTheFriendsScreenShowsInBothLists) {
    ASSERT_EQ(testing_hall::WirePeer::number(bobAsks(bobRequest(110).text(4, "demo_player"), 111), 1), 0u);
    screen<MainScene>()->getFuncFriendShow()();
    FriendScene* friends = screen<FriendScene>();
    ASSERT_NE(friends, nullptr);
    const auto shownStatus = [&]() -> int {
        const FriendItem* row = friends->rowOf("bob_player");
        return row ? row->getStatusFriend() : -1;
    };
    ASSERT_TRUE(quietUntil([&] { return shownStatus() == 0; }, 400));  // asked, waiting for the answer
    friends->getFuncProgressAnswer()("bob_player", 1);
    friends->getFuncProgressLoadFriend()(0);
    ASSERT_TRUE(quietUntil([&] { return shownStatus() == 1; }, 400));
    const std::vector<StructFriend> bobs = friendsOf(bobAsks(bobRequest(108).u8(54, 0).u32(70, 0), 109));
    ASSERT_EQ(bobs.size(), 1u);
    EXPECT_EQ(bobs[0].userName, "demo_player");
    EXPECT_EQ(bobs[0].friendStatus, 1);
    EXPECT_EQ(bobs[0].onlineStatus, 1);
}

TEST_F(HallSocial, SearchingRemovingReadingAndDeletingGoThroughTheHall) {
    // The search shows the hall's players; adding one toasts and removing it toasts again.
    screen<MainScene>()->getFuncFriendShow()();
    FriendScene* friends = screen<FriendScene>();
    ASSERT_NE(friends, nullptr);
    ASSERT_TRUE(quietUntil([&] { return !friends->getSpinner()->isVisible(); }, 400));
    ASSERT_TRUE(rig.tap(friends->getTabButton(FriendScene::kTabSearch)));
    friends->getSearchBox()->setText("bob_");
    ASSERT_TRUE(rig.tap(friends->getSearchButton()));
    ASSERT_TRUE(quietUntil(
        [&] {
            return friends->getRows().size() == 1 && friends->getRows()[0]->getUserName() == "bob_player";
        },
        400));
    const auto& toasts = ToastLayer::getInstance()->getQueue();
    friends->getFuncProgressAddUser()("bob_player");
    ASSERT_TRUE(quietUntil([&] { return !toasts.empty(); }, 400));
    EXPECT_EQ(toasts.back(), WXmlReader::getInstance()->getNodeTextByTagName("txt_add_friend_request"));
    friends->getFuncProgressRemoveUser()("bob_player");
    ASSERT_TRUE(quietUntil(
        [&] {
            return toasts.back() ==
                   WXmlReader::getInstance()->getNodeTextByTagName("txt_delete_friend_request");
        },
        400));
    // The hall's refusal of a second removal shows its text.
    friends->getFuncProgressRemoveUser()("bob_player");
    ASSERT_TRUE(
        quietUntil([&] { return message().find("no request waits between you") != std::string::npos; }, 400))
        << message();
    TopLayer::getInstance()->dialogHidden(-1);

    // A mail read on the mail screen lowers the hall's count; a deleted one is gone from the inbox.
    ASSERT_EQ(testing_hall::WirePeer::number(
                  bobAsks(bobRequest(83).text(66, "One").text(4, "demo_player").text(64, "text"), 84), 1),
              0u);
    ASSERT_TRUE(quietUntil([&] { return UserInfo::getInstance()->getUnreadMessCounter() == 1; }, 400));
    hub->replaceScene(kSceneMail, 0, "");
    MailScene* mail = screen<MailScene>();
    ASSERT_TRUE(quietUntil([&] { return mail->getMails().size() == 1; }, 400));
    const int id = static_cast<int>(mail->getMails()[0].mailId);
    mail->getFuncReadMal()(id);
    hub->progressGetUnreadMess();
    ASSERT_TRUE(quietUntil([&] { return UserInfo::getInstance()->getUnreadMessCounter() == 0; }, 400));
    mail->getFuncDeleteMal()(id);
    hub->replaceScene(kSceneMain, 0, "");
    screen<MainScene>()->getfuncMailShow()();
    mail = screen<MailScene>();
    ASSERT_TRUE(quietUntil([&] { return mail->calls().size() >= 2; }, 400));  // the page came back
    EXPECT_TRUE(mail->getMails().empty());
    EXPECT_EQ(mail->calls().back(), "addStatusCount(0)");
}
