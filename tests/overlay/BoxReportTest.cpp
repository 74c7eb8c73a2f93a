// The report box: the two toasts before anything is handed over, the names and reason handed
// over, six slots of a larger table, names cut by characters, the player's own slot, and a fresh
// state on every opening.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Scene.h"
#include "overlay/BoxReport.h"
#include "overlay/ToastLayer.h"
#include "overlay/support/OverlayFixture.h"
#include "state/UserInfo.h"

using overlay_test::OverlayFixture;

namespace {

StructTaLaPlayer player(const std::string& userName, const std::string& fullName) {
    StructTaLaPlayer p;
    p.userName = userName;
    p.fullName = fullName;
    return p;
}

class BoxReportTest : public OverlayFixture {
public:
    void SetUp() override {
        OverlayFixture::SetUp();
        overlay_test::loadEchoTable(rig);
        report = top->getBoxReport();
        report->setFuncReport([this](std::string names, int reason) {
            reported.push_back(names + "/" + std::to_string(reason));
        });
        UserInfo::getInstance()->setUserName("me");
    }
    // Opens the box as the settings box does, over the table's players.
    void open(std::vector<StructTaLaPlayer> players) {
        UserInfo::getInstance()->setLstPlayer(std::move(players));
        top->showBoxSetting();
        top->btnReportBoxSettingClicked();
        rig.frame();
    }
    std::string lastToast() const {
        const auto& queue = ToastLayer::getInstance()->getQueue();
        return queue.empty() ? std::string() : queue.back();
    }

    BoxReport* report = nullptr;
    std::vector<std::string> reported;
};

}  // namespace

TEST_F(BoxReportTest, NothingIsHandedOverWithoutAPlayerAndAReason) {
    open({player("ann", "Ann"), player("bob", "Bob")});
    // Reasons alone are not enough.
    ASSERT_TRUE(rig.tap(report->getReason(0)));
    ASSERT_TRUE(rig.tap(report->getReportButton()));
    EXPECT_EQ(lastToast(), "txt_boxreport_choose_player");
    // A player without a reason.
    ASSERT_TRUE(rig.tap(report->getReason(0)));
    ASSERT_TRUE(rig.tap(report->getCheckBox(1)));
    ASSERT_TRUE(rig.tap(report->getReportButton()));
    EXPECT_EQ(lastToast(), "txt_boxreport_choose_type");
    EXPECT_TRUE(reported.empty());
}

TEST_F(BoxReportTest, TickedPlayersGoInSlotOrderWithTheReasonOfTheTicks) {
    open({player("ann", "Ann"), player("bob", "Bob"), player("cid", "Cid")});
    ASSERT_TRUE(rig.tap(report->getCheckBox(2)));
    ASSERT_TRUE(rig.tap(report->getCheckBox(0)));
    EXPECT_EQ(report->getName(0)->getColor(), engine::Color3(255, 255, 0));
    ASSERT_TRUE(rig.tap(report->getReason(0)));
    ASSERT_TRUE(rig.tap(report->getReason(1)));
    ASSERT_TRUE(rig.tap(report->getReportButton()));
    // One reason alone, either way; an untick takes the player out.
    ASSERT_TRUE(rig.tap(report->getReason(0)));
    ASSERT_TRUE(rig.tap(report->getReportButton()));
    ASSERT_TRUE(rig.tap(report->getReason(0)));
    ASSERT_TRUE(rig.tap(report->getReason(1)));
    ASSERT_TRUE(rig.tap(report->getCheckBox(2)));
    ASSERT_TRUE(rig.tap(report->getReportButton()));
    EXPECT_EQ(reported, (std::vector<std::string>{"ann;cid;/2", "ann;cid;/1", "ann;/0"}));
    EXPECT_EQ(report->getName(2)->getColor(), engine::Color3(255, 255, 255));

    // A new opening starts with nothing chosen.
    open({player("ann", "Ann")});
    EXPECT_EQ(report->getCheckBox(0)->getTag(), 0);
    EXPECT_FALSE(report->getReason(0)->getChildByTag(BoxReport::kReasonTickTag)->isVisible());
    EXPECT_FALSE(report->getCheckBox(1)->isVisible());
}

TEST_F(BoxReportTest, AFullTableShowsSixSlotsAndTheOwnSlotIsDimmed) {
    std::vector<StructTaLaPlayer> players;
    for (int i = 0; i < 8; ++i)
        players.push_back(player(i == 1 ? "me" : "p" + std::to_string(i), "P" + std::to_string(i)));
    open(players);
    for (int slot = 0; slot < BoxReport::kSlots; ++slot) {
        EXPECT_TRUE(report->getCheckBox(slot)->isVisible()) << slot;
        EXPECT_TRUE(report->getAvatar(slot)->isVisible()) << slot;
        EXPECT_EQ(report->getName(slot)->getString(), "P" + std::to_string(slot));
    }
    EXPECT_EQ(rig.findByText("P6"), nullptr);
    EXPECT_EQ(report->getCheckBox(1)->getOpacity(), BoxReport::kDimmed);
    EXPECT_EQ(report->getName(1)->getOpacity(), BoxReport::kDimmed);
    EXPECT_EQ(report->getAvatar(1)->getAvatar()->getOpacity(), BoxReport::kDimmed);
    EXPECT_EQ(report->getCheckBox(0)->getOpacity(), 255);
    // The own slot takes no tick; the tap falls on the box, which keeps it.
    rig.tap(report->getCheckBox(1)->getParent()->convertToWorldSpace(report->getCheckBox(1)->getPosition()));
    EXPECT_EQ(report->getCheckBox(1)->getTag(), 0);
    // Nothing under the box takes a touch while it shows.
    int below = 0;
    WSprite* under = WSprite::create("img_btn_1.png");
    under->setPosition(20, 460);
    under->registerTouch();
    under->setOnTouchFunc([&] { ++below; });
    rig.scene()->addChild(under, -1);
    rig.tap(engine::Vec2(20, 460));
    EXPECT_EQ(below, 0);
}

TEST_F(BoxReportTest, NamesAreCutByCharactersFromEightOn) {
    struct Case {
        const char* name;
        const char* shown;
    };
    const Case cases[] = {
        {"Abcdefg", "Abcdefg"},
        {"Abcdefgh", "Abcdefg..."},
        {"", ""},
        // Seven two-byte letters stay whole; eight are cut between letters, never inside one.
        {"\xC3\xA1\xC3\xA1\xC3\xA1\xC3\xA1\xC3\xA1\xC3\xA1\xC3\xA1",
         "\xC3\xA1\xC3\xA1\xC3\xA1\xC3\xA1\xC3\xA1\xC3\xA1\xC3\xA1"},
        {"Nguy\xE1\xBB\x85n V\xC4\x83n", "Nguy\xE1\xBB\x85n ..."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoxReport::cutUserName(c.name), c.shown) << c.name;
    open({player("ann", "Abcdefgh")});
    EXPECT_EQ(report->getName(0)->getString(), "Abcdefg...");
}

TEST_F(BoxReportTest, TheCloseButtonRunsTheCloseCallback) {
    int closes = 0;
    report->setFuncClose([&] { ++closes; });
    open({player("ann", "Ann")});
    ASSERT_TRUE(rig.tap(report->getCloseButton()));
    EXPECT_EQ(closes, 1);
}
