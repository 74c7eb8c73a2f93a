// The hub's friends and mail against the game hall served on the loopback server, with the
// connection worker and the resolver running: the signed-in player and a second player on the
// wire writing to each other and becoming friends.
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
#include "mplib/connection/MpClientManager.h"
#include "mplib/support/ConnectionFixture.h"
#include "mplib/views/FriendReplies.h"
#include "overlay/BoxDialog.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "shell/support/SocialRoad.h"
#include "state/UserInfo.h"
#include "testserver/support/WirePeer.h"
#include "tools/testserver/Hall.h"

using testserver::Packet;
using testserver::Received;
using namespace social_road;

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
