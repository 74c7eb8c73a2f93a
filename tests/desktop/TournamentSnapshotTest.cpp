// The tournament screen as the window paints it: the list with a detail and its players, and the
// bracket of a finished final, each written to the snapshot folder, with the rows, the detail
// button and the bracket's tables painted where the player taps them.
#include <gtest/gtest.h>

#include <cmath>

#include "desktop/Snapshot.h"
#include "engine/Files.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/WXmlReader.h"
#include "lobby/MatchScene.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "state/Config.h"
#include "state/UserInfo.h"

namespace {

// Reaches the tournament screen through the hub, feeds it the list, detail and bracket as
// delimited text, then paints the stage and probes single pixels. The painted check reads the
// snapshot as last painted, so each group of checks must follow its own paint call. Dialogs on the
// shared TopLayer are closed before each paint, so that none covers the widgets being probed.
class TournamentSnapshot : public ::testing::Test {
public:
    void SetUp() override {
        engine::Files::instance().addSearchPath(TABLORA_PICTURES_DIR);
        WXmlReader::getInstance()->preload("strings.xml");
        UserInfo::getInstance()->setFullName("Lan Pham");
        UserInfo::getInstance()->setBalanceGold(4200);
        configuration::Config::setDeploymentValue("host", "");
        hub = BaseScene::getInstance();
        rig.stage().replaceScene(hub);
        rig.frame();
        ASSERT_TRUE(snapshot.isValid());
        hub->replaceScene(kSceneMain, 0, "");
        hub->replaceScene(kSceneMatch, 0, "");
        // The cast gives null when the hub shows some other scene, and the assertion then stops
        // the test before match is used.
        match = dynamic_cast<MatchScene*>(hub->getCurrentScene());
        ASSERT_NE(match, nullptr);
        TopLayer::getInstance()->dialogHidden(-1);
    }
    // Whether the pixel under the node's centre differs from the same pixel with nothing drawn.
    bool painted(engine::Node* node) {
        const engine::Rect box = node->getBoundingBox();
        const engine::Vec2 centre = node->getParent()->convertToWorldSpace(
            engine::Vec2(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2));
        const int x = static_cast<int>(std::floor(centre.x));
        // Design y grows upward and picture rows grow downward: a centre at y 100 is row 380.
        // Rounding down, not toward zero, turns -0.5 into -1, so a point just outside the left
        // edge fails the range check.
        const int y = static_cast<int>(std::floor(480 - centre.y));
        return x >= 0 && x < 800 && y >= 0 && y < 480 && snapshot.pixel(x, y) != 0u;
    }

    engine::TestRig rig;
    desktop::Snapshot snapshot;
    BaseScene* hub = nullptr;
    MatchScene* match = nullptr;
};

}  // namespace

TEST_F(TournamentSnapshot, TheListWithADetailAndTheBracketOfAFinishedFinal) {
    match->showListTournament("1,Spring Cup,1;2,Summer Cup,0;3,Autumn Cup,0");
    // The 9 in the detail's third field agrees with the nine names in the player list.
    match->showTournamentDetail(
        "1,Spring Cup,9,Sat 20:00,10000,250000,3661,3,0", 500000, "1st: 250.000,2nd: 125.000,3rd: 60.000",
        "Minh Anh,Lan Pham,Thu Ha,Quang Huy,Ngoc Lan,Duc Tam,Hoa Mai,Kim Chi,Thanh Son", 0);
    TopLayer::getInstance()->dialogHidden(-1);
    rig.advance(0.5);
    snapshot.paint(rig.draws());
    snapshot.writePng(TABLORA_SNAPSHOT_DIR "/tournament-list.png");
    for (WButtonSprite* row : match->getListButtons())
        EXPECT_TRUE(painted(row));
    EXPECT_TRUE(painted(match->getDetailButton()));

    std::string seven;
    for (int i = 1; i <= 7; ++i) {
        // Records are joined by a slash, with none before the first; the second reads "/2;Player
        // 2A,Player 2B,Lan Pham,Player 2D;0;1;100002". Seven tables fill a bracket of 4 + 2 + 1,
        // and the signed-in player's name is in each.
        seven += (i > 1 ? "/" : "") + std::to_string(i) + ";Player " + std::to_string(i) + "A,Player " +
                 std::to_string(i) + "B,Lan Pham,Player " + std::to_string(i) + "D;0;1;" +
                 std::to_string(100000 + i);
    }
    match->showTables(8, seven, 5, "");
    TopLayer::getInstance()->dialogHidden(-1);
    rig.advance(1.0);
    snapshot.paint(rig.draws());
    snapshot.writePng(TABLORA_SNAPSHOT_DIR "/tournament-bracket.png");
    EXPECT_TRUE(painted(match->getFinalTable()));
    for (TableMatch* table : match->getSemiTables())
        EXPECT_TRUE(painted(table));
    for (TableMatch* table : match->getQuarterTables())
        EXPECT_TRUE(painted(table));
}
