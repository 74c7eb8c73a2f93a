// The lottery screen as the window paints it: the result panel with a day drawn, a tab with its
// placed bets in slots past the ten empty ones, and one slot raised with its amount, each written
// to the snapshot folder and passing the layout check.
#include <gtest/gtest.h>

#include <string>

#include "desktop/Snapshot.h"
#include "engine/Files.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/WXmlReader.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "state/Config.h"
#include "state/UserInfo.h"
#include "tables/dice/XosoScene.h"

namespace {

class XosoSnapshot : public ::testing::Test {
public:
    void SetUp() override {
        engine::Files::instance().addSearchPath(TABLORA_PICTURES_DIR);
        WXmlReader::getInstance()->preload("strings.xml");
        UserInfo::getInstance()->setFullName("Lan Pham");
        UserInfo::getInstance()->setBalanceGold(1250000);
        configuration::Config::setDeploymentValue("host", "");
        hub = BaseScene::getInstance();
        rig.stage().replaceScene(hub);
        rig.frame();
        ASSERT_TRUE(snapshot.isValid());
        hub->replaceScene(kSceneMain, 0, "");
        hub->replaceScene(kSceneXoso, 0, "");
        xoso = dynamic_cast<XosoScene*>(hub->getCurrentScene());
        ASSERT_NE(xoso, nullptr);
        rig.advance(0.2);
        TopLayer::getInstance()->dialogHidden(-1);
    }
    void write(const std::string& name) {
        TopLayer::getInstance()->dialogHidden(-1);
        rig.advance(0.6);
        snapshot.paint(rig.draws());
        snapshot.writePng(TABLORA_SNAPSHOT_DIR "/" + name);
    }

    engine::TestRig rig;
    desktop::Snapshot snapshot;
    BaseScene* hub = nullptr;
    XosoScene* xoso = nullptr;
};

// A day's 27 prizes of five, four, three and two digits.
const char kResult[] =
    "48213;90577;12094;66530;70318;25841;39066;81472;54109;63927;"
    "7712;0458;9931;2206;6684;3140;8805;5523;1379;4062;"
    "718;305;962;41;87;06;53;";

}  // namespace

TEST_F(XosoSnapshot, TheResultPanelATabOfSlotsAndARaisedSlot) {
    xoso->updateResult(kResult);
    write("xoso-result.png");

    ASSERT_TRUE(rig.tap(xoso->getTabButton(3)));
    xoso->updateResultLoadBetted("07,23,91,25000;12,34,56,1000;05,50,95,150000;");
    for (int i = 0; i < 9; ++i)
        xoso->createBetObject({i, i + 10, i + 20, 0, 3, 2000, 3}, 3);
    xoso->getNumberBox(0)->insertText("07\n");
    xoso->getNumberBox(1)->insertText("23\n");
    write("xoso-tab-slots.png");

    // The last slot, in view at the list's end, raised.
    xoso->chooseBetView(static_cast<int>(xoso->getSlots(3).size()) - 1);
    write("xoso-slot-raised.png");
}
