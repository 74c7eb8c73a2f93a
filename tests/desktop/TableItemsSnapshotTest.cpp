// A table's items as the window paints them: the throw fan opened at another player's seat, an
// item in flight between two seats and the jackpot icon's box slid open, written to the snapshot
// folder.
#include <gtest/gtest.h>

#include "desktop/Snapshot.h"
#include "engine/Files.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/WXmlReader.h"
#include "mplib/MpViews.h"
#include "mplib/connection/MpManager.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "shell/UserInfo.h"
#include "tables/betting/LiengScene.h"
#include "tables/common/IconHuInGame.h"
#include "tables/common/LayerThrowItem.h"

// Brings up a Lieng table through the hub scene and checks one painted frame of it. A join reply
// with three players is queued in MpManager, and the scene running after a poll must be a
// LiengScene. The fan, a flight and the jackpot box are then started together and run on before
// painting, since the pixel checks read the snapshot and not the live nodes.
TEST(TableItemsSnapshot, TheFanAFlightAndTheOpenJackpotBox) {
    engine::TestRig rig;
    desktop::Snapshot snapshot;
    ASSERT_TRUE(snapshot.isValid());
    engine::Files::instance().addSearchPath(TABLORA_PICTURES_DIR);
    WXmlReader::getInstance()->preload("strings.xml");
    UserInfo::getInstance()->setUserName("demo_player");
    BaseScene* hub = BaseScene::getInstance();
    rig.stage().replaceScene(hub);
    rig.frame();
    hub->replaceScene(kSceneRoom, 9, "1");
    TopLayer::getInstance()->dialogHidden(-1);
    auto* reply = new MpJoinTableLiengResponseMessage();
    std::vector<StructTaLaPlayer> players(3);
    const char* names[] = {"ann", "demo_player", "binh"};
    for (size_t i = 0; i < players.size(); ++i) {
        players[i].userName = names[i];
        players[i].fullName = names[i];
        players[i].balance = 1000;
    }
    reply->setLstPlayer(players);
    MpManager::getInstance()->push_back(reply);
    // Lets a full poll interval pass so the queued reply can be taken up; if another scene is
    // running afterwards, the cast below gives null.
    rig.advance(BaseScene::kPollSeconds);
    rig.frame();
    auto* table = dynamic_cast<LiengScene*>(rig.scene());
    ASSERT_NE(table, nullptr);
    LayerThrowItem* layer = table->getLayerThrowItem();
    ASSERT_NE(layer, nullptr);
    const engine::Vec2 seat(480, 110);
    layer->showAtPosition(seat);
    // One end of the flight is looked up by user name, so demo_player has to be among the players
    // in the reply.
    layer->effectStart(2, table->getPositionByUserName("demo_player"), engine::Vec2(800, 300));
    table->getJackpotIcon()->btnArrowclicked();
    // Twenty steps of 0.02 s carry the animations 0.4 s forward.
    for (int i = 0; i < 20; ++i)
        rig.frame(0.02);
    snapshot.paint(rig.draws());
    snapshot.writePng(TABLORA_SNAPSHOT_DIR "/table-items.png");
    // Every item stands painted in the fan.
    for (int i = 0; i < ThrowItemAnimTable::kItems; ++i) {
        const engine::Vec2 at = layer->getItem(i)->getPosition();
        // Scene y grows upward but picture rows count down from the top of 480, so an item at y
        // 110 is read at row 370.
        EXPECT_NE(snapshot.pixel(static_cast<int>(at.x), static_cast<int>(480 - at.y)), 0xFF124630u) << i;
    }
    EXPECT_TRUE(table->getJackpotIcon()->isOpen());
}
