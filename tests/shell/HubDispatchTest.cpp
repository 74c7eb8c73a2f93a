// The hub's poll and dispatch: every type of the dispatch table reaches its handler, the types no
// handler takes reach the overlay, the invitations are kept rather than freed, the top-up
// screen's own messages reach it only while it shows, and one message is taken per 0.1 s.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/ChacScene.h"
#include "account/RewardScene.h"
#include "lobby/MainScene.h"
#include "mplib/connection/MpManager.h"
#include "mplib/support/Deliver.h"
#include "overlay/TopLayer.h"
#include "shell/support/HubFixture.h"
#include "state/UserInfo.h"

using hub_test::HubFixture;
using hub_test::WatchedMessage;
using Lines = std::vector<std::string>;

namespace {

// The dispatch table as the hub documents it, counted here by area. The sign-in road's
// replies (1, 3, 5, 7 and 9) are built: their tests follow each to what it does.
constexpr size_t kSignInReplies = 5;
// So are the friends, mail and chat room replies (82, 84, 109, 111, 113, 116, 225 and the push
// 278); theirs follow them to the screens.
constexpr size_t kSocialReplies = 8;
// The profile and account replies (29, 39, 174, 176 and 183) are built too.
constexpr size_t kProfileReplies = 5;
// The rooms' replies and pushes (11, 13, 15, 99, 185, 187, 216, 257 and 266) and the fifteen join
// replies are built too.
constexpr size_t kRoomTraffic = 9 + 15;
// The top-up, exchange and transfer replies (92, 139, 149, 159, 161, 248, 250) and the balance
// push 275 are built: their own tests follow them.
constexpr size_t kTopUpReplies = 8;
// So are the lottery's and the tournaments' replies (255, 513, 515 and 518 to 528), and the two
// invitations, which change hands (below).
constexpr size_t kLotteryReplies = 9;
constexpr size_t kInvitations = 2;
// The older top-up screen's two messages and the fan-page link.
constexpr size_t kScreenMessages = 3;
// The rankings, events and lucky-screen replies (17, 19, 21, 23, 101, 141, 155, 157, 163, 165, 168,
// 170 and 172) and the shop, item and reward replies (25, 27, 103, 105, 127, 129, 252 and 536).
constexpr size_t kRewardsReplies = 21;

class HubDispatchTest : public HubFixture {
public:
    // Puts a message straight into the incoming queue; `freed` tells when it is gone.
    void push(unsigned int type, bool& freed, const std::string& inviter = "") {
        auto* message = new WatchedMessage(type, freed);
        if (!inviter.empty())
            message->addString(4, inviter);
        MpManager::getInstance()->push_back(message);
    }
    // The room screen with an invitation notice up: invitations that come now wait.
    void showInvitationNotice() {
        hub->replaceScene(kSceneRoom, 12, "1");
        TopLayer::getInstance()->notificationFromServer(23, "shown", nullptr, nullptr, nullptr);
    }
};

}  // namespace

TEST_F(HubDispatchTest, TheTableHoldsEveryDocumentedType) {
    // Each area's tests follow its replies to what they do; the table in the code holds exactly
    // their types, with 289 (below).
    EXPECT_EQ(BaseScene::routes().size() + BaseScene::joinRoutes().size(),
              kSignInReplies + kSocialReplies + kProfileReplies + kRoomTraffic + kTopUpReplies +
                  kLotteryReplies + kInvitations + kScreenMessages + kRewardsReplies + 1);
}

TEST_F(HubDispatchTest, TheLobbyChatLineReachesTheHubAndThenTheOverlay) {
    hub->replaceScene(kSceneMain, 0, "");
    auto* main = current<MainScene>();
    main->clearCalls();
    rig.clearLog();
    view_fixture::deliver(289, {{4, "ann"}, {64, "hello"}});
    tick();
    EXPECT_EQ(main->calls(), Lines{"executeChatRoomNotify(ann,hello)"});
    EXPECT_EQ(calls(), Lines{"TopLayer::executePacket 289"});
}

TEST_F(HubDispatchTest, TheRestGoesToTheOverlayAndIsFreedByThePoll) {
    showInvitationNotice();
    const struct {
        unsigned int type;
        const char* inviter;
        bool kept;
    } cases[] = {{1, "", false}, {600, "", false}, {97, "ann", true}, {292, "bob", true}};
    bool freed[std::size(cases)] = {};
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].type);
        push(cases[i].type, freed[i], cases[i].inviter);
        rig.clearLog();
        tick();
        EXPECT_EQ(freed[i], !cases[i].kept);
        if (cases[i].type == 600) {
            EXPECT_EQ(calls(), Lines{"TopLayer::executePacket 600"});
        }
    }
    // The two invitations wait in the hub's own queue, in order, until they are answered.
    ASSERT_EQ(hub->getPendingInvitationCount(), 2u);
    EXPECT_EQ(hub->getPendingInvitation(0)->getType(), 97u);
    EXPECT_EQ(hub->getPendingInvitation(1)->getType(), 292u);
    hub->refuseInvitations();
    EXPECT_TRUE(freed[2] && freed[3]);
}

TEST_F(HubDispatchTest, AnEmptyQueueHandsTheFirstPendingInvitationBackOnEveryTick) {
    showInvitationNotice();
    view_fixture::deliver(292, {{4, "bob"}});
    view_fixture::deliver(97, {{4, "ann"}});
    tick();
    tick();
    ASSERT_EQ(hub->getPendingInvitationCount(), 2u);
    const BaseScene::Message* first = hub->getPendingInvitation(0);
    for (int i = 0; i < 3; ++i) {
        tick();
        // While the notice shows, it is the first one again, and nothing else changed.
        ASSERT_EQ(hub->getPendingInvitationCount(), 2u);
        EXPECT_EQ(hub->getPendingInvitation(0), first);
        EXPECT_EQ(hub->getInviterNames(), (Lines{"bob", "ann"}));
    }
    // Once it closes, the first one is shown and leaves the queue.
    TopLayer::getInstance()->dialogHidden(-1);
    tick();
    ASSERT_EQ(hub->getPendingInvitationCount(), 1u);
    EXPECT_EQ(hub->getPendingInvitation(0)->getType(), 97u);
    EXPECT_EQ(TopLayer::getInstance()->getErrorCode(), 23);
    hub->refuseInvitations();
    EXPECT_EQ(hub->getPendingInvitationCount(), 0u);
    EXPECT_TRUE(hub->getInviterNames().empty());
    EXPECT_FALSE(UserInfo::getInstance()->getShowInvite());
}

TEST_F(HubDispatchTest, TopUpScreenMessagesReachItOnlyWhileItShows) {
    for (unsigned int type : {238u, 246u}) {
        SCOPED_TRACE(type);
        hub->replaceScene(kSceneMain, 0, "");
        rig.clearLog();
        view_fixture::deliver(type, {});
        tick();
        EXPECT_TRUE(calls().empty()) << "dropped off the top-up screen";
        hub->replaceScene(kSceneChac, 0, "1");
        ChacScene* chac = current<ChacScene>();
        ASSERT_NE(chac, nullptr);
        rig.clearLog();
        view_fixture::deliver(type, {});
        tick();
        EXPECT_EQ(chac->calls().back(), "executePacket(" + std::to_string(type) + ")");
        EXPECT_TRUE(calls().empty());
    }
}

TEST_F(HubDispatchTest, TheFanPageLinkIsStoredWithoutAHandler) {
    view_fixture::deliver(228, {{122, "https://fanpage.test/hall"}});
    tick();
    EXPECT_EQ(UserInfo::getInstance()->getFanpageLink(), "https://fanpage.test/hall");
    view_fixture::deliver(228, {});
    tick();
    EXPECT_EQ(UserInfo::getInstance()->getFanpageLink(), "");
    EXPECT_TRUE(calls().empty());
}

TEST_F(HubDispatchTest, OneMessageIsTakenPerTenthOfASecond) {
    // The agents' reply, whose screen records each one it is handed.
    hub->replaceScene(kSceneReward, 0, "");
    auto* reward = current<RewardScene>();
    reward->clearCalls();
    for (int i = 0; i < 3; ++i)
        view_fixture::deliver(536, {{1, std::string(4, '\0')}, {79, "agents"}});
    const auto handled = [reward] { return static_cast<int>(reward->calls().size()); };
    std::vector<int> handledAt;
    for (int frame = 1; frame <= 12 && handledAt.size() < 3; ++frame) {
        rig.frame();
        if (handled() > static_cast<int>(handledAt.size()))
            handledAt.push_back(frame);
        EXPECT_LE(handled(), static_cast<int>(handledAt.size()));
    }
    // Four frames of 0.025 s make one tick, and each tick takes one message.
    ASSERT_EQ(handledAt.size(), 3u);
    EXPECT_EQ(handledAt[1] - handledAt[0], 4);
    EXPECT_EQ(handledAt[2] - handledAt[1], 4);
    EXPECT_EQ(handled(), 3);
}
