// The settings box and the report box at a table of the game hall: seated at a Sam table with a
// bot, the settings box shows the table's entries by the host test, the report box opens from it
// and closes back to it, and a report of the bot reaches the hall as its 151.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mplib/MpMessage.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/BoxDialog.h"
#include "overlay/BoxReport.h"
#include "overlay/BoxSetting.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "shell/support/HubRoad.h"
#include "state/UserInfo.h"
#include "tables/shedding/SamScene.h"
#include "testserver/support/HallProcess.h"
#include "tools/testserver/HallCatalogue.h"

namespace {

constexpr const char* kKey = "report-road-key";
constexpr int kWait = 800;

class ReportRoad : public hub_road::HallRoad {
public:
    // One bot that never moves within the test.
    ReportRoad() : HallRoad(kKey, {"--bots", "1", "--bot-think-ms", "60000"}) {}

    SamScene* table() { return dynamic_cast<SamScene*>(rig.scene()); }

    // Signed in, sat at the first Sam table with its bot.
    void sitAtSam() {
        hub->progressLogin("demo_player", demoPassword);
        ASSERT_TRUE(quietUntil([this] { return screen() == kSceneMain; }, kWait)) << message();
        testserver::TablePlace place;
        place.game = 12;
        place.level = 1;
        place.room = 1;
        place.table = 1;
        MpClientManager* manager = MpClientManager::getInstance();
        manager->connect("127.0.0.1", hall->gamePort(), true);
        auto* sit = new mp::protocol::MpMessage(30);
        sit->addString(0, UserInfo::getInstance()->getTokenId());
        sit->addUInt32(32, testserver::HallCatalogue::tableId(place));
        manager->sendMessage(sit, true);
        ASSERT_TRUE(quietUntil(
            [this] { return table() && UserInfo::getInstance()->getLstPlayer().size() == 2; }, kWait))
            << message();
    }
};

}  // namespace

TEST_F(ReportRoad, FromTheSettingsBoxAtATableTheReportReachesTheHallAndClosingLeadsBack) {
    sitAtSam();
    ASSERT_FALSE(HasFatalFailure());
    TopLayer* top = TopLayer::getInstance();
    BoxSetting* settings = top->getBoxSetting();
    BoxReport* report = top->getBoxReport();
    top->showBoxSetting();
    rig.frame();
    EXPECT_EQ(settings->getType(), 1);
    // The table's password entry follows the table's own host test.
    EXPECT_EQ(settings->getEntry(BoxSetting::kEntryFourth)->isVisible(), table()->_isHost());

    const std::vector<StructTaLaPlayer> players = UserInfo::getInstance()->getLstPlayer();
    const int botSlot = players[0].userName == "demo_player" ? 1 : 0;
    const std::string bot = players[static_cast<size_t>(botSlot)].userName;

    // Open, close: the settings box is back at the centre.
    settings->btnReportClicked();
    rig.frame();
    ASSERT_TRUE(report->isVisible());
    EXPECT_FALSE(settings->isVisible());
    ASSERT_TRUE(rig.tap(report->getCloseButton()));
    EXPECT_FALSE(report->isVisible());
    EXPECT_TRUE(settings->isVisible());
    EXPECT_EQ(settings->getPosition(), engine::Vec2(400, 240));

    // Open again and report the bot for the second reason.
    settings->btnReportClicked();
    rig.frame();
    EXPECT_EQ(report->getCheckBox(1 - botSlot)->getOpacity(), BoxReport::kDimmed);
    ASSERT_TRUE(rig.tap(report->getCheckBox(botSlot)));
    ASSERT_TRUE(rig.tap(report->getReason(1)));
    ASSERT_TRUE(rig.tap(report->getReportButton()));
    EXPECT_FALSE(report->isVisible());
    EXPECT_EQ(message(), text("txt_boxreport_report_success"));
    quietFrames(30);
    const std::string log = hallLog();
    EXPECT_NE(log.find("report: \"demo_player\" reports \"" + bot + ";\" for reason 1"), std::string::npos)
        << log;
}
