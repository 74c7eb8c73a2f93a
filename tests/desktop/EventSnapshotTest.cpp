// The events screen as the window paints it: the icons once they came in, the event list under
// its running header, and the black market with its rate and offers, written to the snapshot
// folder.
#include <gtest/gtest.h>

#include <string>

#include "desktop/Snapshot.h"
#include "engine/Files.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/WXmlReader.h"
#include "lobby/EventScene.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "state/UserInfo.h"

namespace {

class EventSnapshot : public ::testing::Test {
public:
    void SetUp() override {
        engine::Files::instance().addSearchPath(TABLORA_PICTURES_DIR);
        WXmlReader::getInstance()->preload("strings.xml");
        UserInfo::getInstance()->setEventStatus(1);
        UserInfo::getInstance()->setBalanceGold(8900);
        hub = BaseScene::getInstance();
        rig.stage().replaceScene(hub);
        rig.frame();
        ASSERT_TRUE(snapshot.isValid());
        hub->replaceScene(kSceneMain, 0, "");
        hub->replaceScene(kSceneEvent, 0, "");
        event = static_cast<EventScene*>(hub->getCurrentScene());
        rig.advance(1.5);
    }
    void write(const char* name) {
        TopLayer::getInstance()->dialogHidden(-1);
        rig.frame();
        snapshot.paint(rig.draws());
        ASSERT_TRUE(snapshot.writePng(std::string(TABLORA_SNAPSHOT_DIR "/") + name));
    }
    uint32_t pixelAt(const engine::Vec2& world) const {
        return snapshot.pixel(static_cast<int>(world.x), static_cast<int>(480 - world.y));
    }

    engine::TestRig rig;
    desktop::Snapshot snapshot;
    BaseScene* hub = nullptr;
    EventScene* event = nullptr;
};

}  // namespace

TEST_F(EventSnapshot, TheIconsTheEventListAndTheBlackMarket) {
    write("lobby-events-icons.png");
    // The icon is painted over the backdrop beside it.
    const engine::Node* icon = event->getEventIcons()[0];
    const engine::Vec2 at = icon->getParent()->convertToWorldSpace(icon->getPosition());
    EXPECT_NE(pixelAt(at), pixelAt(engine::Vec2(at.x, 120)));

    event->IconPressed(EventScene::kEventsIcon);
    event->setListTopHeader({{16, "Tien len week"}, {12, "Sam masters"}, {15, "Ta la cup"}});
    event->showInfo("", 1, 3725);
    event->reloadTableView();
    write("lobby-events-list.png");

    // One event's ranking: five rows, the last above the bottom bar, under a title of its own. Its
    // rows are set here, not asked of a hall (none runs: the request would end in a message box
    // over the ranking).
    event->setFuncLoadTopGame([](int, unsigned char) {});
    event->_itemClicked(12);
    std::vector<StructTopInfo> rows;
    for (const char* name : {"Lan Pham", "Minh Tran", "Hoa Le", "Quang Vo", "Binh Le"}) {
        StructTopInfo row;
        row.userName = name;
        row.displayName = name;
        row.firstValue = 19868 - 1000 * static_cast<uint32_t>(rows.size());
        rows.push_back(row);
    }
    event->setListTopGame(rows);
    event->reloadTableView();
    write("lobby-events-ranking.png");

    event->showExchangePackage(30000, 8900);
    write("lobby-events-market.png");
}
