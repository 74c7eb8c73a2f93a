// The road from the lobby to a table and back, end to end against the game hall program: the
// main screen's games, a game's bet rooms from the lobby server naming the game server, a room
// joined on the game port, the table of that game taking over from the hub, standing up into a
// new hub on the room screen, quick play, the locked table's password, signing in elsewhere and
// the log-out reaching the hall before the connection closes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/Pacer.h"
#include "engine/Settings.h"
#include "engine/Stage.h"
#include "kit/WXmlReader.h"
#include "lobby/MainScene.h"
#include "lobby/RoomScene.h"
#include "mplib/MpViews.h"
#include "mplib/connection/MpClientManager.h"
#include "mplib/support/ConnectionFixture.h"
#include "overlay/BoxDialog.h"
#include "overlay/BoxInvite.h"
#include "overlay/BoxPlayerInfo.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "platform/ScriptedHost.h"
#include "shell/BaseScene.h"
#include "state/UserInfo.h"
#include "tables/betting/LiengScene.h"
#include "tables/dice/TaiXiuScene.h"
#include "testserver/support/HallProcess.h"
#include "testserver/support/WirePeer.h"

namespace {

constexpr const char* kKey = "rooms-road-key";
constexpr int kLieng = 9;
constexpr int kWait = 800;

class RoomsRoad : public testing_net::ConnectionFixture {
public:
    RoomsRoad() : ConnectionFixture(2) {}

    void SetUp() override {
        ConnectionFixture::SetUp();
        configuration::Config::setDeploymentValue("signing_key", kKey);
        WXmlReader::getInstance()->preload("strings.xml");
        platform::ScriptedHost::install().answer("isNetwork", "1");
        const std::string keyFile = rig.writableFolder() + "signing.key";
        ASSERT_TRUE(engine::Files::writeAll(keyFile, kKey, 0600));
        hall = std::make_unique<testing_hall::HallProcess>(TABLORA_TESTSERVER_PROGRAM,
                                                           rig.writableFolder() + "hall", keyFile,
                                                           std::vector<std::string>{"--bots", "0"});
        ASSERT_TRUE(hall->started()) << hall->errors();
        configuration::Config::destroyInstance();
        configuration::Config::setLookup(nullptr);
        configuration::Config::setDeploymentValue("host", "127.0.0.1");
        configuration::Config::setDeploymentValue("port", std::to_string(hall->lobbyPort()));
        configuration::Config::getInstance();
        hub = BaseScene::getInstance();
        rig.stage().replaceScene(hub);
        MpClientManager::getInstance();
        ASSERT_TRUE(engine::Pacer::awaitWaiting(2));
        rig.frame();
        hub->progressLogin("demo_player", hall->demoPassword());
        ASSERT_TRUE(quietUntil([this] { return screen() == kSceneMain; }, kWait)) << message();
    }
    int screen() const {
        BaseScene* current = BaseScene::existing();
        return current && current->getCurrentScene() ? current->getCurrentScene()->getTag() : -1;
    }
    BoxDialog* box() const { return TopLayer::getInstance()->getBoxDialog(); }
    std::string message() const { return box()->isVisible() ? box()->getMessageLabel()->getString() : ""; }
    static std::string text(const std::string& key) {
        return WXmlReader::getInstance()->getNodeTextByTagName(key);
    }
    bool waitingIndicatorGone() const { return !box()->isVisible() || !box()->isEnableProcess(); }
    // The home screen's icon of the game on its strip; null when the strip has none.
    IcoGame* iconOf(int gameId) {
        auto* main = dynamic_cast<MainScene*>(BaseScene::existing()->getCurrentScene());
        for (IcoGame* icon : main ? main->getListIcon() : std::vector<IcoGame*>{}) {
            if (icon->getType() == gameId)
                return icon;
        }
        return nullptr;
    }
    std::vector<int> stripTypes() {
        std::vector<int> types;
        auto* main = dynamic_cast<MainScene*>(BaseScene::existing()->getCurrentScene());
        for (IcoGame* icon : main ? main->getListIcon() : std::vector<IcoGame*>{})
            types.push_back(icon->getType());
        return types;
    }
    // From the main screen: the game's icon, then the room screen's bet rooms.
    RoomScene* openRooms() {
        EXPECT_TRUE(quietUntil([this] { return iconOf(kLieng) != nullptr; }, kWait));
        EXPECT_TRUE(rig.tap(iconOf(kLieng)));
        EXPECT_EQ(screen(), kSceneRoom);
        auto* room = dynamic_cast<RoomScene*>(BaseScene::existing()->getCurrentScene());
        EXPECT_TRUE(quietUntil(
            [&] {
                // The rooms take taps once they stand in full.
                return room && !room->getRoomButtons().empty() &&
                       room->getRoomButtons().back()->getOpacity() == 255 && waitingIndicatorGone();
            },
            kWait))
            << message();
        return room;
    }
    LiengScene* table() { return dynamic_cast<LiengScene*>(rig.scene()); }
    std::string hallLog() {
        std::string log;
        hall->stop(&log);
        return log;
    }

    std::unique_ptr<testing_hall::HallProcess> hall;
    BaseScene* hub = nullptr;
};

}  // namespace

TEST_F(RoomsRoad, AGamesBetRoomSeatsThePlayerAndStandingUpReturnsToTheRooms) {
    RoomScene* room = openRooms();
    ASSERT_NE(room, nullptr);
    // The bet rooms' reply names the game server, which the room join goes to.
    UserInfo* user = UserInfo::getInstance();
    EXPECT_EQ(user->getGamePort(), std::to_string(hall->gamePort()));
    ASSERT_TRUE(rig.tap(room->getRoomButtons().front()));
    ASSERT_TRUE(quietUntil([this] { return table() != nullptr; }, kWait)) << message();
    EXPECT_EQ(BaseScene::existing(), nullptr);
    EXPECT_EQ(user->getGameId(), kLieng);
    EXPECT_TRUE(rig.findByPicture("img_bg_center_9.png"));
    ASSERT_EQ(table()->getPlayers().size(), 1u);
    EXPECT_EQ(table()->getPlayers()[0].userName, "demo_player");
    const BettingSeat* own = table()->seatOf("demo_player");
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(rig.findByText(own->avatar->getNameLabel()->getString()));
    ASSERT_TRUE(rig.tap(table()->getLeaveButton()));
    ASSERT_TRUE(quietUntil(
        [this] { return screen() == kSceneRoom && rig.scene() == BaseScene::existing() && !table(); },
        kWait));
    // The new hub's room screen gets its bet rooms again.
    auto* again = dynamic_cast<RoomScene*>(BaseScene::existing()->getCurrentScene());
    ASSERT_TRUE(quietUntil([&] { return again && !again->getRoomButtons().empty(); }, kWait));
    const std::string log = hallLog();
    // The home screen's tap asks for the bet rooms of level 3.
    for (const char* line :
         {"<- 184 (bet rooms) 0=<hidden> 27=09 28=03", "<- 186 (bet room)", "<- 30 (sit down)",
          "<- 94 (left the lobby)", "<- 134 (ask to leave)", "<- 14 (table list)"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

TEST_F(RoomsRoad, QuickPlaySeatsThePlayerAtATableOfTheGame) {
    RoomScene* room = openRooms();
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(rig.tap(room->getQuickplayButton()));
    ASSERT_TRUE(quietUntil([this] { return table() != nullptr; }, kWait)) << message();
    EXPECT_EQ(UserInfo::getInstance()->getGameId(), kLieng);
}

TEST_F(RoomsRoad, TheHomeScreensTaiXiuEntrySitsAtTheMiniGamesTableAndLeavesToTheHome) {
    // Tai Xiu opens the level chooser; its upper level (the free chips' table) sits down there.
    ASSERT_TRUE(rig.tap(iconOf(14)));
    // The level buttons slide in from the edges (under the parked chat box at first).
    quietSeconds(1.5);
    ASSERT_TRUE(rig.tap(rig.findByPicture("ico_level_taixiu0.png")));
    ASSERT_TRUE(quietUntil([this] { return dynamic_cast<TaiXiuScene*>(rig.scene()) != nullptr; }, kWait))
        << message();
    EXPECT_EQ(UserInfo::getInstance()->getGameId(), 50);
    EXPECT_EQ(UserInfo::getInstance()->getRoomLevel(), 2);
    ASSERT_TRUE(rig.tap(static_cast<TaiXiuScene*>(rig.scene())->exitButton()));
    ASSERT_TRUE(
        quietUntil([this] { return screen() == kSceneMain && rig.scene() == BaseScene::existing(); }, kWait));
    // The rooms of game 50 (the byte "2") are answered without error; the join names the free chips' table.
    const std::string log = hallLog();
    EXPECT_NE(log.find("<- 12 (room list) 0=<hidden> 27=\"2\""), std::string::npos) << log;
    EXPECT_NE(log.find("-> 13 (room list reply) 1=00000000"), std::string::npos) << log;
    const size_t join = log.find("<- 30 (sit down)");
    ASSERT_NE(join, std::string::npos) << log;
    EXPECT_NE(log.substr(join, log.find('\n', join) - join).find("32=02faf080"), std::string::npos) << log;
}

// The home screen against the hall: the configured games at the first sign-in, the jackpots of
// the hall's jackpot games with the amounts of its answers, and the hall's order once the home
// screen is built again.
TEST_F(RoomsRoad, TheHomeScreenShowsTheHallsJackpotsAndItsOrderOnceBuiltAgain) {
    // The hall opens the lottery: it stands third, after Tai Xiu.
    const std::vector<int> configured = {1, 14, 55, 2, 9, 10, 11, 12, 15, 16, 17, 19, 20, 21};
    EXPECT_EQ(stripTypes(), configured);
    auto* main = dynamic_cast<MainScene*>(hub->getCurrentScene());
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(quietUntil([&] { return main->getListLabelHu().size() == 2; }, kWait));
    EXPECT_EQ(main->getListLabelHu()[0]->getParent()->getParent(), iconOf(14));
    EXPECT_EQ(main->getListLabelHu()[1]->getParent()->getParent(), iconOf(12));
    // The jackpot answers: each one's amounts show, and grow with the next.
    std::string before;
    for (int answer = 0; answer < 2; ++answer) {
        auto* ask = new mp::protocol::MpMessage(215);
        ask->addString(0, UserInfo::getInstance()->getTokenId());
        MpClientManager::getInstance()->sendMessage(ask, false);
        ASSERT_TRUE(quietUntil(
            [&] {
                const std::string shown = main->getListLabelHu()[0]->getString();
                return shown != "0" && shown != before;
            },
            kWait));
        before = main->getListLabelHu()[0]->getString();
    }
    EXPECT_NE(main->getListLabelHu()[1]->getString(), "0");

    hub->replaceScene(kSceneTop, 0, "");
    rig.frame();
    hub->replaceScene(kSceneMain, 0, "");
    rig.frame();
    // The hall's order with Tai Xiu second and the lottery third; Xoc Dia (13) and Ta La 8 (22)
    // are not enabled.
    EXPECT_EQ(stripTypes(), (std::vector<int>{12, 14, 55, 16, 15, 20, 9, 1, 11, 17, 19, 10, 2, 21}));
    EXPECT_EQ(rig.settings().getString("LG"), "12,14,55,16,15,20,22,9,1,11,17,19,10,13,2,21,");
}

// The host at a table: a guest who sits down is opened in the player box from the profile the
// hall sends, kicked with 121, and a free player is invited from the invitation box (95, 96)
// and hears it as push 97.
TEST_F(RoomsRoad, TheHostKicksFromThePlayerBoxAndInvitesFromTheInvitationBox) {
    RoomScene* room = openRooms();
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(rig.tap(room->getRoomButtons().front()));
    ASSERT_TRUE(quietUntil([this] { return table() != nullptr; }, kWait)) << message();
    const uint32_t tableId = static_cast<uint32_t>(UserInfo::getInstance()->getTableID());

    using testing_hall::WirePeer;
    WirePeer lobbyGuest(hall->lobbyPort());
    const std::string guestToken = lobbyGuest.registerAndSignIn("seated_guest", "secret1", kKey);
    ASSERT_FALSE(guestToken.empty());
    WirePeer seatedGuest(hall->gamePort());
    ASSERT_TRUE(seatedGuest.send(testserver::Packet(30).text(0, guestToken).u32(32, tableId)));
    ASSERT_TRUE(quietUntil([this] { return table()->getPlayers().size() == 2; }, kWait));

    TopLayer* top = TopLayer::getInstance();
    BoxPlayerInfo* info = top->getBoxPlayerInfo();
    auto* profile = new MpLoadInfoRequestMessage();
    profile->setTokenId(UserInfo::getInstance()->getTokenId());
    profile->setUsername("seated_guest");
    profile->setType(0);
    profile->setGameId(kLieng);
    MpClientManager::getInstance()->sendMessage(profile, true);
    ASSERT_TRUE(quietUntil([info] { return info->isVisible(); }, kWait)) << message();
    EXPECT_EQ(info->getUserName(), "seated_guest");
    EXPECT_EQ(info->getSecondAction(), BoxPlayerInfo::Action::Kick);
    ASSERT_TRUE(rig.tap(info->getButtonSecond()));
    EXPECT_FALSE(info->isVisible());
    ASSERT_TRUE(quietUntil([this] { return table()->getPlayers().size() == 1; }, kWait));
    EXPECT_EQ(WirePeer::value(seatedGuest.nextOfType(257), 4), "seated_guest");

    WirePeer freePlayer(hall->lobbyPort());
    ASSERT_FALSE(freePlayer.registerAndSignIn("free_player", "secret1", kKey).empty());
    top->inviteShow();
    BoxInvite* invite = top->getBoxInvite();
    invite->changeTab();
    ASSERT_TRUE(quietUntil([invite] { return invite->getRowCount() > 0; }, kWait));
    int row = -1;
    for (int i = 0; i < invite->getRowCount(); ++i) {
        if (invite->getInviteItembyId(i).userName == "free_player")
            row = i;
    }
    ASSERT_GE(row, 0);
    ASSERT_TRUE(rig.tap(invite->getInviteItembyId(row).invite));
    quietFrames(20);
    const testserver::Packet invitation = freePlayer.nextOfType(97);
    EXPECT_EQ(WirePeer::value(invitation, 4), "demo_player");
    EXPECT_EQ(WirePeer::number(invitation, 32), tableId);
}

TEST_F(RoomsRoad, TheLockedTableAsksForItsPasswordUntilItIsRight) {
    ASSERT_NE(openRooms(), nullptr);
    // The locked table is the last of the room: game 9, level 3, room 1, table 20.
    constexpr int kLocked = 9301020;
    BaseScene::existing()->progressJoinTable(kLocked, false, 0);
    ASSERT_TRUE(quietUntil([this] { return box()->isVisible() && box()->isEnableEditText(); }, kWait))
        << message();
    EXPECT_EQ(ToastLayer::getInstance()->getQueue().back(), text("txt_jointable_invalid_password"));
    ToastLayer::getInstance()->push_back("-");
    box()->setText("wrong");
    ASSERT_TRUE(rig.tap(box()->getButton(1)));
    ASSERT_TRUE(quietUntil(
        [this] {
            return box()->isEnableEditText() &&
                   ToastLayer::getInstance()->getQueue().back() == text("txt_jointable_invalid_password");
        },
        kWait));
    box()->setText("secret");
    ASSERT_TRUE(rig.tap(box()->getButton(1)));
    ASSERT_TRUE(quietUntil([this] { return table() != nullptr; }, kWait)) << message();
    EXPECT_EQ(UserInfo::getInstance()->getTableID(), kLocked);
    const std::string log = hallLog();
    EXPECT_EQ(log.find("secret"), std::string::npos);
    EXPECT_EQ(log.find("wrong"), std::string::npos);
}

TEST_F(RoomsRoad, SigningInElsewhereDropsTheConnectionWithItsNotice) {
    testing_hall::WirePeer other(hall->lobbyPort());
    ASSERT_FALSE(other.signIn("demo_player", hall->demoPassword(), kKey).empty());
    ASSERT_TRUE(quietUntil([this] { return TopLayer::getInstance()->getErrorCode() == 144; }, kWait))
        << message();
    EXPECT_EQ(MpClientManager::getInstance()->getClientStatus(), MpClientStatus::Idle);
    ASSERT_TRUE(rig.tap(box()->getButton(1)));
    EXPECT_EQ(screen(), kSceneLogin);
}

TEST_F(RoomsRoad, TheLogOutReachesTheHallBeforeTheConnectionCloses) {
    BaseScene* current = BaseScene::existing();
    current->onKeyBack();
    ASSERT_EQ(TopLayer::getInstance()->getErrorCode(), 9);
    ASSERT_TRUE(rig.tap(box()->getButton(1)));
    EXPECT_EQ(screen(), kSceneLogin);
    EXPECT_EQ(UserInfo::getInstance()->getTokenId(), "");
    quietFrames(40);
    const std::string log = hallLog();
    EXPECT_NE(log.find("<- 34 (log-out)"), std::string::npos) << log;
}
