// The settings box and the report box as the window paints them, written to the snapshot folder:
// the settings box in the lobby over the main screen, and the report box over a table's players
// with one player and one reason ticked by mouse clicks.
#include <gtest/gtest.h>

#include <string>

#include "desktop/Snapshot.h"
#include "engine/Files.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/WXmlReader.h"
#include "overlay/BoxReport.h"
#include "overlay/BoxSetting.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "state/UserInfo.h"

namespace {

// The colour at a node's centre on screen.
uint32_t colourAt(const desktop::Snapshot& snapshot, const engine::Node* node) {
    const engine::Vec2 centre = node->convertToWorldSpace(
        engine::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
    return snapshot.pixel(int(centre.x), int(480 - centre.y));
}

class SettingsReportSnapshot : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Files::instance().addSearchPath(TABLORA_PICTURES_DIR);
        WXmlReader::getInstance()->preload("strings.xml");
        BaseScene* hub = BaseScene::getInstance();
        rig.stage().replaceScene(hub);
        rig.frame();
        hub->replaceScene(kSceneMain, 0, "");
        rig.frame();
    }
    void paint(const char* file) {
        rig.frame();
        ASSERT_TRUE(snapshot.isValid());
        snapshot.paint(rig.draws());
        snapshot.writePng(std::string(TABLORA_SNAPSHOT_DIR "/") + file);
    }

    engine::TestRig rig;
    desktop::Snapshot snapshot;
};

}  // namespace

TEST_F(SettingsReportSnapshot, TheSettingsBoxShowsItsEntriesAndTakesClicks) {
    TopLayer* top = TopLayer::getInstance();
    top->showBoxSetting();
    BoxSetting* settings = top->getBoxSetting();
    ASSERT_TRUE(rig.tap(settings->getEntry(BoxSetting::kEntrySound)));
    paint("settings-box.png");
    // Each entry is painted, over the frame.
    for (int entry = 0; entry < 4; ++entry) {
        EXPECT_NE(colourAt(snapshot, settings->getEntry(entry)), colourAt(snapshot, settings->getFrame()))
            << entry;
    }
    EXPECT_EQ(
        rig.findByText(WXmlReader::getInstance()->getNodeTextByTagName("txt_setting_soundon"))->isVisible(),
        true);
}

TEST_F(SettingsReportSnapshot, TheReportBoxShowsTheTablesPlayersAndTheTicks) {
    StructTaLaPlayer ann, bob, me;
    ann.userName = "ann";
    ann.fullName = "Ann Nguyen";
    bob.userName = "bob";
    bob.fullName = "Bob";
    me.userName = "me";
    me.fullName = "Me";
    UserInfo::getInstance()->setUserName("me");
    UserInfo::getInstance()->setLstPlayer({ann, me, bob});
    TopLayer* top = TopLayer::getInstance();
    top->showBoxSetting();
    top->btnReportBoxSettingClicked();
    rig.frame();
    BoxReport* report = top->getBoxReport();
    ASSERT_TRUE(rig.tap(report->getCheckBox(0)));
    ASSERT_TRUE(rig.tap(report->getReason(1)));
    paint("report-box.png");
    EXPECT_NE(rig.findByText("Ann Ngu..."), nullptr);
    EXPECT_NE(colourAt(snapshot, report->getCheckBox(0)), colourAt(snapshot, report->getBackground()));
}
