// The five shedding tables entered through the hub against the game hall program: the hub's table
// join (Ta La 8, which the built-in configuration keeps off the lobby, by its table id), a second
// player seated over a connection of the test's own, and each table's screen as a tree dump.
#include <gtest/gtest.h>

#include <string>

#include "engine/Stage.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "state/UserInfo.h"
#include "support/HubRoad.h"
#include "tables/shedding/SamScene.h"
#include "tables/shedding/TLMN123Scene.h"
#include "tables/shedding/TLMNScene.h"
#include "tables/shedding/Tala8CardScene.h"
#include "tables/shedding/TalaScene.h"
#include "testserver/support/HallProcess.h"
#include "testserver/support/WirePeer.h"
#include "tools/testserver/HallCatalogue.h"

namespace {

// Signs one player in through the hub, then takes that session through five shedding tables in
// turn. In each round a guest connects straight to the game port and sits first, the hub joins the
// same table by its id, the built screen is checked against that game's expectations, and the exit
// button leads back to a hub. The key below is shared by the hall fixture and the guest's
// registration.
constexpr const char* kKey = "shedding-road-key";
constexpr int kWait = 800;

class SheddingRoad : public hub_road::HallRoad {
public:
    SheddingRoad() : HallRoad(kKey, {"--bots", "0"}) {}

    // Null while the scene on stage is not a shedding table, so it doubles as the condition to
    // wait on after a join.
    SheddingScene* table() { return dynamic_cast<SheddingScene*>(rig.scene()); }
};

}  // namespace

TEST_F(SheddingRoad, EachTableEnteredThroughTheHubBuildsItsScreen) {
    struct Case {
        uint8_t game;
        const char* centre;
        int z;
        // Also decides whether the screen has a sit button: game 22 expects neither, the other
        // four expect both.
        bool chatBadge;
    };
    const Case cases[] = {
        {12, "img_bg_center_12.png", 990, true},  {16, "img_bg_center_16.png", 990, true},
        {20, "img_bg_center_20.png", 900, true},  {15, "img_bg_center_15.png", 990, true},
        {22, "img_bg_center_22.png", 990, false},
    };
    hub->progressLogin("demo_player", demoPassword);
    ASSERT_TRUE(quietUntil([this] { return screen() == kSceneMain; }, kWait)) << message();
    testing_hall::WirePeer lobbyGuest(hall->lobbyPort());
    // The token comes from the lobby port but is presented on the game port in every round, so one
    // registration serves all five tables.
    const std::string guestToken = lobbyGuest.registerAndSignIn("second_player", "secret1", kKey);
    ASSERT_FALSE(guestToken.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.game));
        testserver::TablePlace place;
        place.game = c.game;
        place.level = 2;
        place.room = 1;
        place.table = 1;
        const uint32_t tableId = testserver::HallCatalogue::tableId(place);
        testing_hall::WirePeer guest(hall->gamePort());
        ASSERT_TRUE(guest.send(testserver::Packet(30).text(0, guestToken).u32(32, tableId)));
        // This packet's content is not checked; the player count of 2 further down proves that the
        // guest was seated.
        guest.next();
        UserInfo* user = UserInfo::getInstance();
        // This route skips the bet rooms, whose reply would name the game server, so the address
        // must be set before the join.
        user->setGameIp("127.0.0.1");
        user->setGamePort(std::to_string(hall->gamePort()));
        BaseScene::existing()->progressJoinTable(static_cast<int>(tableId), false, 0);
        ASSERT_TRUE(quietUntil([this] { return table() != nullptr; }, kWait)) << message();
        SheddingScene* seated = table();
        EXPECT_EQ(seated->allPlayers().size(), 2u);
        const std::string dump = rig.dump();
        for (const char* picture : {c.centre, "img_btn_exit.png", "img_btn_setting.png", "img_btn_chat.png",
                                    "btn_game_bottom.png", "img_autoready_ingame.png"})
            EXPECT_NE(dump.find(picture), std::string::npos) << picture;
        EXPECT_EQ(dump.find("notifi_mail.png") != std::string::npos, c.chatBadge);
        EXPECT_EQ(dump.find("button_xuong_u.png") != std::string::npos, c.game == 22);
        EXPECT_EQ(seated->screen().exit->getZOrder(), c.z);
        EXPECT_EQ(seated->screen().sit != nullptr, c.chatBadge);
        // The exit button asks to leave, and the hall's answer stands the player up.
        ASSERT_TRUE(rig.tap(seated->screen().exit));
        // The first test keeps a missing hub from matching a null scene.
        ASSERT_TRUE(quietUntil(
            [this] { return BaseScene::existing() && rig.scene() == BaseScene::existing(); }, kWait))
            << message();
        // The hub is gone while a table is up and standing up builds another, so the pointer kept
        // from before the join must be replaced.
        hub = BaseScene::existing();
        TopLayer::getInstance()->dialogHidden(-1);
    }
}
