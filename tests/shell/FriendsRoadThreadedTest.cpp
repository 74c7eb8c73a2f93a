// The friends screen end to end: the hub signed in to the game hall served on the loopback server,
// the screen reached through the home screen's friends button and worked by taps. A second and a
// third player, each on its own connection with the protocol library's client, ask to be friends;
// the list, its pages, the search, the answers and the player-info box's friend buttons reach the
// hall, and a refused list leaves the screen usable.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Stage.h"
#include "kit/WXmlReader.h"
#include "lobby/FriendItem.h"
#include "lobby/FriendScene.h"
#include "lobby/MainScene.h"
#include "mplib/support/Bytes.h"
#include "mplib/views/FriendReplies.h"
#include "overlay/BoxDialog.h"
#include "overlay/BoxPlayerInfo.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "shell/support/HubRoad.h"
#include "state/UserInfo.h"
#include "testserver/support/HallPlayer.h"
#include "tools/testserver/Accounts.h"
#include "tools/testserver/Friends.h"
#include "tools/testserver/Hall.h"
#include "tools/testserver/HallStore.h"
#include "tools/testserver/Md5.h"

using hub_road::tagsOf;
using mp::protocol::MpMessage;
using testserver::Received;

namespace {

constexpr const char* kKey = "friends-road-key";

using testing_bytes::be32;

std::string resident(int number) {
    char name[16];
    std::snprintf(name, sizeof name, "resident%02d", number);
    return name;
}

// A player of the hall on a connection of its own, with the protocol library's client.
struct Peer {
    testing_hall::HallPlayer client;
    std::string token;

    // Registers the account and signs in; false when the hall refused either.
    bool join(uint16_t port, const std::string& name) {
        if (!client.connect(port))
            return false;
        MpMessage registration(4);
        registration.addString(4, name);
        registration.addString(5, testserver::md5Hex("secret1"));
        registration.addString(10, testserver::Hall::signature(name, kKey));
        if (!client.send(registration) || !client.await(5))
            return false;
        if (!client.send(*testing_hall::HallPlayer::signIn(name, "secret1", kKey)))
            return false;
        std::unique_ptr<MpMessage> reply = client.await(1);
        if (!reply)
            return false;
        reply->getString(0, token);
        return !token.empty();
    }
    // Asks the player to be a friend; the hall's code.
    uint32_t askFriend(const std::string& userName) {
        auto request = testing_hall::HallPlayer::request(110, token);
        request->addString(4, userName);
        client.send(*request);
        std::unique_ptr<MpMessage> reply = client.await(111);
        uint32_t code = 0xFFFFFFFF;
        if (reply)
            reply->getUInt32(1, code);
        return code;
    }
    std::vector<StructFriend> friends() {
        auto request = testing_hall::HallPlayer::request(108, token);
        request->addUInt8(54, 0);
        request->addUInt32(70, 0);
        client.send(*request);
        std::vector<StructFriend> list;
        if (std::unique_ptr<MpMessage> reply = client.await(109))
            mp::views::readAs<MpLoadFriendResponseMessage>(*reply).getLstFriend(list);
        return list;
    }
};

// The hub signed in as the hall's demo player on the home screen. `seededFriends` residents are
// the demo player's friends from the start, written through the hall's own store.
class FriendsRoad : public hub_road::HubRoad {
public:
    explicit FriendsRoad(int seededFriends = 1) : HubRoad(kKey), m_seeded(seededFriends) {}

    void SetUp() override {
        HubRoad::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        testserver::HallSettings settings;
        settings.dataFolder = rig.writableFolder() + "hall";
        std::filesystem::create_directories(settings.dataFolder);
        {
            testserver::HallStore store(settings.dataFolder, {});
            testserver::Friends friends(store);
            for (int i = 1; i <= m_seeded; ++i)
                ASSERT_TRUE(friends.befriend(testserver::Accounts::keyOf(testserver::Accounts::kDemoName),
                                             testserver::Accounts::keyOf(resident(i))));
            ASSERT_TRUE(store.finishStart()) << store.error();
        }
        settings.signingKey = kKey;
        settings.gamePort = server.port(testserver::Listener::Game);
        settings.logLevel = testserver::LogLevel::Off;
        hall = std::make_unique<testserver::Hall>(settings);
        ASSERT_TRUE(hall->ok()) << hall->error();
        const std::string password = hall->takeDemoPassword();
        hall->serveOn(server);
        hub->progressLogin(testserver::Accounts::kDemoName, password);
        ASSERT_TRUE(quietUntil([this] { return shown<MainScene>() != nullptr; }, 800)) << message();
    }
    void TearDown() override {
        hall.reset();
        HubRoad::TearDown();
    }

    size_t countOf(uint32_t type) const {
        size_t count = 0;
        for (const Received& message : server.received())
            count += message.type == type ? 1 : 0;
        return count;
    }
    // Steps until the server has seen `count` messages of the type; the last of them.
    Received awaitCount(uint32_t type, size_t count) {
        Received last;
        EXPECT_TRUE(quietUntil([&] { return countOf(type) >= count; }, 400)) << "no message " << type;
        for (const Received& message : server.received()) {
            if (message.type == type)
                last = message;
        }
        return last;
    }
    // The home screen's friends button, tapped; the screen once its first page has come.
    FriendScene* openFriends() {
        engine::Node* button = rig.findByPicture("btn_main_friend.png");
        EXPECT_NE(button, nullptr);
        if (!button || !rig.tap(button))
            return nullptr;
        FriendScene* friends = shown<FriendScene>();
        EXPECT_NE(friends, nullptr);
        return friends;
    }
    bool settled(FriendScene* friends) {
        return quietUntil([friends] { return !friends->getSpinner()->isVisible(); }, 400);
    }
    // Taps the lower half of a node of a row: the first row's top lies under the top bar.
    void tapLow(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Size size = node->getContentSize();
        const engine::Vec2 anchor = node->getAnchorPoint();
        rig.tap(node->convertToWorldSpace(engine::Vec2(size.width * anchor.x, size.height * anchor.y - 12)));
    }
    void search(FriendScene* friends, const std::string& text) {
        friends->getSearchBox()->setText(text);
        ASSERT_TRUE(rig.tap(friends->getSearchButton()));
    }

    std::unique_ptr<testserver::Hall> hall;  // ends before the server it serves on

private:
    int m_seeded;
};

class SixtyFriends : public FriendsRoad {
public:
    SixtyFriends() : FriendsRoad(60) {}
};

}  // namespace

TEST_F(FriendsRoad, TheListShowsFriendsAndRequestsWhoseAnswersReachTheHall) {
    Peer bob;
    Peer cat;
    ASSERT_TRUE(bob.join(server.port(), "bob_player"));
    ASSERT_TRUE(cat.join(server.port(), "cat_player"));
    ASSERT_EQ(bob.askFriend(testserver::Accounts::kDemoName), 0u);
    ASSERT_EQ(cat.askFriend(testserver::Accounts::kDemoName), 0u);

    FriendScene* friends = openFriends();
    ASSERT_NE(friends, nullptr);
    EXPECT_TRUE(friends->getSpinner()->isVisible());
    EXPECT_FALSE(friends->getList()->isVisible());
    const Received load = awaitCount(108, 1);
    EXPECT_EQ(tagsOf(load), (std::vector<int32_t>{0, 54, 70}));
    EXPECT_EQ(load.value(54), std::string(1, '\0'));
    EXPECT_EQ(load.value(70), be32(0));
    ASSERT_TRUE(settled(friends));
    EXPECT_EQ(countOf(108), 1u);
    ASSERT_EQ(friends->getRows().size(), 3u);  // the two requests, then the friend
    FriendItem* bobRow = friends->rowOf("bob_player");
    FriendItem* catRow = friends->rowOf("cat_player");
    ASSERT_NE(bobRow, nullptr);
    ASSERT_NE(catRow, nullptr);
    EXPECT_TRUE(bobRow->getAcceptButton()->isVisible());
    EXPECT_TRUE(catRow->getDeclineButton()->isVisible());
    EXPECT_FALSE(friends->rowOf(resident(1))->getAcceptButton()->isVisible());

    tapLow(friends->getRows()[0]->getAcceptButton());  // bob's, first by name
    const Received yes = awaitCount(114, 1);
    EXPECT_EQ(yes.value(4), "bob_player");
    EXPECT_EQ(yes.value(54), std::string(1, '\1'));
    EXPECT_NE(friends->rowOf("bob_player"), nullptr);
    quietFrames(4);  // the hall has taken the answer before bob asks
    const std::vector<StructFriend> bobs = bob.friends();
    ASSERT_EQ(bobs.size(), 1u);
    EXPECT_EQ(bobs[0].userName, testserver::Accounts::kDemoName);
    EXPECT_EQ(bobs[0].friendStatus, 1);

    const engine::RefPtr<FriendItem> declined = friends->rowOf("cat_player");
    tapLow(declined->getDeclineButton());
    const Received no = awaitCount(114, 2);
    EXPECT_EQ(no.value(4), "cat_player");
    EXPECT_EQ(no.value(54), std::string(1, '\0'));
    EXPECT_EQ(friends->rowOf("cat_player"), nullptr);
    quietSeconds(FriendScene::kSlideSeconds + 0.05);
    EXPECT_EQ(declined->getParent(), nullptr);
    EXPECT_TRUE(cat.friends().empty());
}

TEST_F(FriendsRoad, TheSearchSendsATextOnceShowsRowsWithoutButtonsAndSaysWhenNobodyIsFound) {
    FriendScene* friends = openFriends();
    ASSERT_NE(friends, nullptr);
    ASSERT_TRUE(settled(friends));
    ASSERT_TRUE(rig.tap(friends->getTabButton(FriendScene::kTabSearch)));

    const struct {
        const char* text;
        int code;
    } refused[] = {{"", 40}, {"a.b", 23}, {"\xC3\xA0n", 23}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.text);
        search(friends, c.text);
        EXPECT_EQ(TopLayer::getInstance()->getErrorCode(), c.code);
        TopLayer::getInstance()->dialogHidden(-1);
    }
    EXPECT_EQ(countOf(115), 0u);

    search(friends, "resident");
    const Received find = awaitCount(115, 1);
    EXPECT_EQ(find.value(4), "resident");
    ASSERT_TRUE(settled(friends));
    ASSERT_FALSE(friends->getRows().empty());
    for (const auto& row : friends->getRows())
        EXPECT_FALSE(row->getAcceptButton()->isVisible()) << row->getUserName();
    search(friends, "resident");
    quietFrames(20);
    EXPECT_EQ(countOf(115), 1u);

    // After a tab switch the same text goes again.
    ASSERT_TRUE(rig.tap(friends->getTabButton(FriendScene::kTabList)));
    ASSERT_TRUE(settled(friends));
    ASSERT_TRUE(rig.tap(friends->getTabButton(FriendScene::kTabSearch)));
    search(friends, "resident");
    awaitCount(115, 2);
    ASSERT_TRUE(settled(friends));

    search(friends, "nobody_here");
    awaitCount(115, 3);
    ASSERT_TRUE(settled(friends));
    EXPECT_TRUE(friends->getRows().empty());
    EXPECT_TRUE(friends->getNotFound()->isVisible());
}

TEST_F(FriendsRoad, ARowOpensThePlayerBoxWhoseButtonsAddAndRemoveFriends) {
    FriendScene* friends = openFriends();
    ASSERT_NE(friends, nullptr);
    ASSERT_TRUE(settled(friends));
    BoxPlayerInfo* info = TopLayer::getInstance()->getBoxPlayerInfo();

    // A player found, not yet a friend: the box adds them.
    ASSERT_TRUE(rig.tap(friends->getTabButton(FriendScene::kTabSearch)));
    search(friends, resident(2));
    ASSERT_TRUE(settled(friends));
    ASSERT_NE(friends->rowOf(resident(2)), nullptr);
    tapLow(friends->rowOf(resident(2)));
    const Received ask = awaitCount(28, 1);
    EXPECT_EQ(tagsOf(ask), (std::vector<int32_t>{0, 4, 54, 27}));
    EXPECT_EQ(ask.value(4), resident(2));
    EXPECT_EQ(ask.value(54), std::string(1, '\1'));
    EXPECT_EQ(ask.value(27), std::string(1, '\0'));
    ASSERT_TRUE(quietUntil([info] { return info->isVisible(); }, 400));
    ASSERT_EQ(info->getSecondAction(), BoxPlayerInfo::Action::AddFriend);
    const auto& toasts = ToastLayer::getInstance()->getQueue();
    const size_t toastsBefore = toasts.size();
    ASSERT_TRUE(rig.tap(info->getButtonSecond()));
    EXPECT_EQ(awaitCount(110, 1).value(4), resident(2));
    ASSERT_TRUE(quietUntil([&] { return toasts.size() > toastsBefore; }, 400));
    EXPECT_EQ(toasts.back(), WXmlReader::getInstance()->getNodeTextByTagName("txt_add_friend_request"));

    // On the list, the box removes a friend and the row leaves; a tap right after opens nothing.
    ASSERT_TRUE(rig.tap(friends->getTabButton(FriendScene::kTabList)));
    ASSERT_TRUE(settled(friends));
    ASSERT_EQ(friends->getRows().size(), 2u);
    tapLow(friends->rowOf(resident(1)));
    awaitCount(28, 2);
    ASSERT_TRUE(quietUntil([info] { return info->isVisible(); }, 400));
    ASSERT_EQ(info->getSecondAction(), BoxPlayerInfo::Action::RemoveFriend);
    ASSERT_TRUE(rig.tap(info->getButtonSecond()));
    EXPECT_EQ(friends->rowOf(resident(1)), nullptr);
    EXPECT_EQ(friends->getRows().size(), 1u);
    tapLow(friends->rowOf(resident(2)));
    EXPECT_EQ(awaitCount(112, 1).value(4), resident(1));
    quietSeconds(0.5);
    EXPECT_EQ(countOf(28), 2u);
}

TEST_F(SixtyFriends, FiftyComeFirstLoadMoreAddsTheRestAndTheListStartsAgainAfterTheSearchTab) {
    FriendScene* friends = openFriends();
    ASSERT_NE(friends, nullptr);
    ASSERT_TRUE(settled(friends));
    ASSERT_EQ(friends->getRows().size(), 50u);
    EXPECT_TRUE(friends->getLoadMore()->isVisible());

    friends->getList()->setContentOffset(engine::Vec2(0, 0));  // scrolled to the foot of the list
    rig.frame();
    ASSERT_TRUE(rig.tap(friends->getLoadMore()));
    EXPECT_EQ(awaitCount(108, 2).value(70), be32(1));
    ASSERT_TRUE(settled(friends));
    ASSERT_EQ(friends->getRows().size(), 60u);
    EXPECT_EQ(friends->getRows()[59]->getUserName(), resident(60));
    EXPECT_FALSE(friends->getLoadMore()->isVisible());

    ASSERT_TRUE(rig.tap(friends->getTabButton(FriendScene::kTabSearch)));
    ASSERT_TRUE(rig.tap(friends->getTabButton(FriendScene::kTabList)));
    EXPECT_EQ(awaitCount(108, 3).value(70), be32(0));
    ASSERT_TRUE(settled(friends));
    ASSERT_EQ(friends->getRows().size(), 50u);
    EXPECT_EQ(friends->getRows()[0]->getUserName(), resident(1));
}

TEST_F(FriendsRoad, ARefusedListShowsTheHallsTextAndLeavesTheScreenUsable) {
    server.respond(108, {testserver::Output::message(
                            testserver::Packet(109).u32(1, 300).text(2, "The friend list is resting."))});
    FriendScene* friends = openFriends();
    ASSERT_NE(friends, nullptr);
    ASSERT_TRUE(quietUntil([this] { return message() == "The friend list is resting."; }, 400)) << message();
    EXPECT_FALSE(friends->getSpinner()->isVisible());
    EXPECT_TRUE(friends->getList()->isVisible());
    TopLayer::getInstance()->dialogHidden(-1);
    ASSERT_TRUE(rig.tap(friends->getTabButton(FriendScene::kTabSearch)));
    EXPECT_EQ(friends->getTab(), FriendScene::kTabSearch);
    // The back key, through the hub, goes back once: home, with no log-out question.
    rig.keyDown(6);
    rig.keyUp(6);
    rig.frame();
    EXPECT_NE(shown<MainScene>(), nullptr);
    EXPECT_FALSE(box()->isVisible());
}
