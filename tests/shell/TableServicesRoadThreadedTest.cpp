// The table-wide services at a table of the game hall program, reached through the hub: the
// host's new table password reaches the hall and a second player then needs it to sit down, the
// own profile is shown from the hall's answer, and
// the table's invite button brings the hall's list of players to invite into the invitation box.
#include <gtest/gtest.h>

#include <string>

#include "mplib/MpMessage.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/BoxDialog.h"
#include "overlay/BoxInvite.h"
#include "overlay/BoxPlayerInfo.h"
#include "overlay/BoxSetting.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "shell/support/HubRoad.h"
#include "state/UserInfo.h"
#include "tables/betting/LiengScene.h"
#include "testserver/support/HallProcess.h"
#include "testserver/support/WirePeer.h"
#include "tools/testserver/Hall.h"

namespace {

constexpr const char* kKey = "services-road-key";
constexpr int kWait = 800;
// The first Lieng table of the first free-chips room: the hall's own, hosted by its first player.
constexpr uint32_t kTable = 9201001;
constexpr int64_t kJoinReply = 50;

class TableServicesRoad : public hub_road::HallRoad {
public:
    TableServicesRoad() : HallRoad(kKey, {"--bots", "0"}) {}

    LiengScene* table() { return dynamic_cast<LiengScene*>(rig.scene()); }

    void sitAsHost() {
        hub->progressLogin("demo_player", demoPassword);
        ASSERT_TRUE(quietUntil([this] { return screen() == kSceneMain; }, kWait)) << message();
        // What the room screen's join sets before it sits down.
        UserInfo::getInstance()->setGameId(9);
        UserInfo::getInstance()->setTableID(static_cast<int>(kTable));
        MpClientManager* manager = MpClientManager::getInstance();
        manager->connect("127.0.0.1", hall->gamePort(), true);
        auto* sit = new mp::protocol::MpMessage(30);
        sit->addString(0, UserInfo::getInstance()->getTokenId());
        sit->addUInt32(32, kTable);
        manager->sendMessage(sit, true);
        ASSERT_TRUE(quietUntil([this] { return table() != nullptr; }, kWait)) << message();
        ASSERT_TRUE(table()->isHost());
    }
};

}  // namespace

TEST_F(TableServicesRoad, TheHostsPasswordReachesTheHallAndTheInviteButtonListsThePlayers) {
    sitAsHost();
    ASSERT_FALSE(HasFatalFailure());
    using testing_hall::WirePeer;
    TopLayer* top = TopLayer::getInstance();

    // The settings box's table entry: the password in the dialog, sent with OK.
    top->getBoxSetting()->getFuncOnChangePassClickedInGame()();
    ASSERT_TRUE(box()->isVisible());
    box()->setText("door5");
    ASSERT_TRUE(rig.tap(box()->getButton(1)));
    EXPECT_FALSE(box()->isVisible());
    // The own profile, asked on the same connection: once it is shown the hall has the password.
    table()->processLoadPlayerInfo(1, "demo_player", false);
    BoxPlayerInfo* info = top->getBoxPlayerInfo();
    ASSERT_TRUE(quietUntil([info] { return info->isVisible(); }, kWait)) << message();
    EXPECT_EQ(info->getUserName(), "demo_player");
    top->hideBoxPlayerInfo();

    WirePeer lobbyGuest(hall->lobbyPort());
    const std::string guestToken = lobbyGuest.registerAndSignIn("road_guest", "secret1", kKey);
    ASSERT_FALSE(guestToken.empty());
    WirePeer guest(hall->gamePort());
    const testserver::Packet join = testserver::Packet(30).text(0, guestToken).u32(32, kTable);
    ASSERT_TRUE(guest.send(join));
    EXPECT_EQ(WirePeer::number(guest.nextOfType(kJoinReply), 1), testserver::Hall::kWrongTablePassword);
    ASSERT_TRUE(guest.send(testserver::Packet(join).text(5, "door5")));
    EXPECT_EQ(WirePeer::number(guest.nextOfType(kJoinReply), 1), 0u);
    ASSERT_TRUE(quietUntil([this] { return table()->getPlayers().size() == 2; }, kWait));

    // A free player signed in: the invite button's answer lists him.
    WirePeer freePlayer(hall->lobbyPort());
    ASSERT_FALSE(freePlayer.registerAndSignIn("road_free", "secret1", kKey).empty());
    top->inviteShow();
    BoxInvite* invite = top->getBoxInvite();
    table()->processLoadInvite();
    EXPECT_EQ(ToastLayer::getInstance()->getQueue().back(), text("txt_invite_success"));
    ASSERT_TRUE(quietUntil([invite] { return invite->getRowCount() > 0; }, kWait));
    bool listed = false;
    for (int i = 0; i < invite->getRowCount(); ++i)
        listed = listed || invite->getInviteItembyId(i).userName == "road_free";
    EXPECT_TRUE(listed);

    const std::string log = hallLog();
    EXPECT_NE(log.find("table 9201001 locked by its host"), std::string::npos) << log;
    EXPECT_EQ(log.find("door5"), std::string::npos);
}
