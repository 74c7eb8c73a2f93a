// The leaderboard as the window paints it: the categories with the chosen one highlighted and the
// chip ranking's rows, written to the snapshot folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/Snapshot.h"
#include "engine/Files.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/WXmlReader.h"
#include "lobby/TopScene.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"

namespace {

class TopSnapshot : public ::testing::Test {
public:
    void SetUp() override {
        engine::Files::instance().addSearchPath(TABLORA_PICTURES_DIR);
        WXmlReader::getInstance()->preload("strings.xml");
        hub = BaseScene::getInstance();
        rig.stage().replaceScene(hub);
        rig.frame();
        ASSERT_TRUE(snapshot.isValid());
    }
    uint32_t pixelAt(const engine::Vec2& world) const {
        return snapshot.pixel(static_cast<int>(world.x), static_cast<int>(480 - world.y));
    }

    engine::TestRig rig;
    desktop::Snapshot snapshot;
    BaseScene* hub = nullptr;
};

}  // namespace

TEST_F(TopSnapshot, TheLeaderboardShowsItsCategoriesAndTheChipRanking) {
    hub->replaceScene(kSceneMain, 0, "");
    hub->replaceScene(kSceneTop, 0, "");
    auto* top = static_cast<TopScene*>(hub->getCurrentScene());
    std::vector<StructTop_Header> categories;
    for (int code : {100, 101, 102, 103, 12, 16})
        categories.push_back({static_cast<uint8_t>(code), ""});
    top->setListTopHeader(categories);
    top->reloadTableView(1);
    top->_itemClicked(100, nullptr, 0);
    top->set_listTopBalanceGem({{"lan", 3, 12, 9800000, "Lan Pham", ""},
                                {"minh", 5, 9, 4250000, "Minh Tran", ""},
                                {"hoa", 7, 30, 1200000, "Hoa Le", ""},
                                {"quang", 1, 4, 350000, "Quang Vo", ""}});
    top->reloadTableView(2);
    // The answers close the waiting indicator of their requests.
    TopLayer::getInstance()->dialogHidden(-1);
    rig.frame();
    snapshot.paint(rig.draws());
    ASSERT_TRUE(snapshot.writePng(TABLORA_SNAPSHOT_DIR "/lobby-top.png"));
    // A row is painted over the backdrop below the last one.
    engine::TableView* rows = top->getRowsTable();
    engine::Node* first = rows->cellAtIndex(0)->getChildren().front();
    const engine::Vec2 row = first->getParent()->convertToWorldSpace(first->getPosition());
    EXPECT_NE(pixelAt(row), pixelAt(rows->convertToWorldSpace(engine::Vec2(300, 20))));
}
