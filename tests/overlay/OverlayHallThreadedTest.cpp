// The overlay's traffic against the game hall, signed in as the demo player with the hub polling:
// the sign-in notice in its colour on the notice strip, the social invitations (142 and 143 open
// the box, the friends the platform reports invited go as 136, 137 pays the reward), the report that reaches
// the hall's log, and the card top-up whose serial and number reach no log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Label.h"
#include "kit/TextFormat.h"
#include "overlay/BoxDialog.h"
#include "overlay/BoxInviteFacebook.h"
#include "overlay/BoxPlayerInfo.h"
#include "overlay/BoxRechacIngame.h"
#include "overlay/BoxReport.h"
#include "overlay/NotificationLayer.h"
#include "overlay/TopLayer.h"
#include "overlay/support/OverlayHallRoad.h"
#include "platform/ScriptedHost.h"
#include "shell/BaseScene.h"
#include "state/UserInfo.h"
#include "testserver/support/WirePeer.h"
#include "tools/testserver/Accounts.h"
#include "tools/testserver/HallTopUp.h"

using namespace overlay_hall;

// Each test starts something in the overlay, by a tap, a box's callback or a platform call, and
// then runs frames until its effect shows in a box, a balance or the hall's log. The steps that
// need no answer, such as a success notice or a box that closes, are checked before that wait, and
// the hall's part after it. Platform calls are fired from a thread of their own, so their results
// too are waited for. The waits have a limit, and running out of it fails the test.
TEST_F(OverlayHall, TheSignInNoticeScrollsThroughTheStripInItsColour) {
    NotificationLayer* strip = NotificationLayer::getInstance();
    ASSERT_TRUE(quietUntil([strip] { return !strip->getRunning().empty(); }, 200));
    const engine::Label* label = strip->getRunning().front().get();
    EXPECT_EQ(label->getString(), kNotice);
    EXPECT_EQ(label->getColor(), engine::Color3(255, 128, 0));
    EXPECT_TRUE(strip->isVisible());
    // The label has to move left by more than 150 in two seconds, which is an average of over 75 a
    // second.
    const float start = label->getPositionX();
    quietSeconds(2);
    EXPECT_LT(label->getPositionX(), start - 150);
}

TEST_F(OverlayHall, SocialInvitationsOpenTheBoxAndPayTheReward) {
    top->showBoxInviteFacebook();
    // The wait shows at once, while the box opens only on the hall's answer; by then the wait must
    // be gone.
    EXPECT_TRUE(top->getBoxDialog()->isEnableProcess());
    BoxInviteFacebook* invite = top->getBoxInviteFacebook();
    ASSERT_TRUE(quietUntil([invite] { return invite->isVisible(); }, 200));
    EXPECT_FALSE(top->getBoxDialog()->isVisible());
    EXPECT_EQ(invite->getPosition(), engine::Vec2(400, 240));

    // The platform's friends fill the box; both are ticked and invited, and the platform's
    // reports of the invitations it sent reach the hall as one request.
    using engine::PlatformArgs;
    for (const char* id : {"fb-friend-1", "fb-friend-2"})
        ASSERT_TRUE(host->fireFromThread(
            "callbackInviteFacebook",
            PlatformArgs({true, std::string(id), std::string(), std::string("Friend")})));
    // A third call follows the two friends. The count checked next is still two, so this call adds
    // no friend.
    ASSERT_TRUE(host->fireFromThread("callbackInviteFacebook",
                                     PlatformArgs({true, std::string(), std::string(), std::string()})));
    ASSERT_TRUE(quietUntil([invite] { return invite->getFriendCount() == 2; }, 50));
    ASSERT_TRUE(rig.tap(invite->getCheckAllBox()));
    ASSERT_TRUE(rig.tap(invite->getInviteButton()));
    // Two friends make three calls to the platform, one more than the friends ticked.
    EXPECT_EQ(host->callsOf("addListFriend").size(), 3u);
    // The balance is noted before the reports go in, because the reward is measured as a
    // difference.
    const uint32_t before = UserInfo::getInstance()->getBalanceFree();
    for (const char* id : {"fb-friend-1", "fb-friend-2"})
        ASSERT_TRUE(host->fireFromThread("callbackInvited", PlatformArgs({false, std::string(id), true})));
    // The first argument is false in the two reports that name a friend and true in this last one,
    // so it has to come after them.
    ASSERT_TRUE(host->fireFromThread("callbackInvited", PlatformArgs({true, std::string(), false})));
    ASSERT_TRUE(quietUntil([&] { return UserInfo::getInstance()->getBalanceFree() != before; }, 200));
    EXPECT_EQ(UserInfo::getInstance()->getBalanceFree(), before + 2000);
    EXPECT_EQ(lastToast(), "You have invited 2 of 5 friends and received 2000 coins.");
    EXPECT_FALSE(top->getBoxDialog()->isVisible());
}

TEST_F(OverlayHall, TheReportReachesTheHallsLogWithItsNamesAndReason) {
    top->getBoxReport()->getFuncReport()("bo_cheater", 2);
    // The notice is checked before the hall's log, so it does not depend on the report having
    // arrived.
    EXPECT_EQ(top->getBoxDialog()->getMessageLabel()->getString(), text("txt_boxreport_report_success"));
    ASSERT_TRUE(quietUntil([this] { return logged("report: "); }, 200));
    EXPECT_TRUE(logged("report: \"demo_player\" reports \"bo_cheater\" for reason 2"));
}

TEST_F(OverlayHall, AProfileFromTheLobbyOpensThePlayerBoxAndAddFriendReachesTheHall) {
    testing_hall::WirePeer other(served.server.port());
    // The profile to load must belong to another account, so a second player is registered over a
    // connection of its own. An empty result means the sign-in failed.
    ASSERT_FALSE(other.registerAndSignIn("lan_pham", "secret1", kKey).empty());
    BoxPlayerInfo* info = top->getBoxPlayerInfo();
    std::vector<int> changes;
    info->funcFriendChanged = [&changes](int event) { changes.push_back(event); };
    // Type 1: the profile is asked for the box.
    hub->progressLoadPlayerInfo(1, "lan_pham", 0);
    ASSERT_TRUE(quietUntil([info] { return info->isVisible(); }, 200));
    EXPECT_EQ(info->getLabelName()->getString(), "lan_pham");
    EXPECT_EQ(info->getFirstAction(), BoxPlayerInfo::Action::Details);
    ASSERT_EQ(info->getSecondAction(), BoxPlayerInfo::Action::AddFriend);
    EXPECT_EQ(BoxPlayerInfo::buttonLabel(info->getButtonSecond())->getString(),
              text("txt_boc_player_info_them_ban"));
    ASSERT_TRUE(rig.tap(info->getButtonSecond()));
    EXPECT_FALSE(info->isVisible());
    // The box closes and reports the change, event 1, at the tap, before the hall has answered.
    // Comparing the whole vector also catches a second report.
    EXPECT_EQ(changes, std::vector<int>{1});
    ASSERT_TRUE(quietUntil([this] { return lastToast() == text("txt_add_friend_request"); }, 200));
    EXPECT_TRUE(logged(" <- 110"));
}

TEST_F(OverlayHall, TheTopUpCardsSerialAndNumberReachNoLog) {
    top->getBoxRechacInGame()->getFuncRechacInGame()("VTT", "SER-5550123", "NUM-7770456");
    EXPECT_EQ(top->getBoxDialog()->getMessageLabel()->getString(), text("txt_charge_notify_rechac_success"));
    ASSERT_TRUE(quietUntil([this] { return logged(" <- 89"); }, 200));
    // This line proves that the request was logged with its serial hidden and the telco readable.
    // Without it the searches below could pass merely because nothing had been written.
    EXPECT_TRUE(logged("77=<hidden> 89=\"VTT\""));
    for (const char* secret : {"SER-5550123", "NUM-7770456"}) {
        EXPECT_FALSE(logged(secret)) << secret;
        // The client's own log is searched as well as the hall's, since either side could write
        // the card down.
        EXPECT_EQ(rig.logText().find(secret), std::string::npos) << secret;
    }
}
