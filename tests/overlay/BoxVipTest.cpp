// The VIP box: the level list's rows for the player's points and where the list scrolls, the
// level detail and its lines, the back key, a second opening, and the level-up notice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ProgressTimer.h"
#include "kit/WXmlReader.h"
#include "overlay/BoxVip.h"
#include "overlay/VipLevelTable.h"
#include "overlay/support/OverlayFixture.h"
#include "state/UserInfo.h"

using overlay_test::OverlayFixture;

namespace {

// Sets the player's points, opens the VIP box through the overlay and reads the result from its
// rows, scroll offset and child nodes. The points must be set before the opening, which builds the
// rows from them. One class serves three uses: the list, the detail that hangs on the list as a
// tagged child, and the level-up notice that is a separate child of the overlay.
class BoxVipTest : public OverlayFixture {
public:
    void SetUp() override {
        OverlayFixture::SetUp();
        WXmlReader::getInstance()->preload("strings.xml");
        vip = top->getBoxVip();
    }
    // The arguments 0, 0 open the list; the notice test passes 1 and the new level instead.
    void openWith(int points) {
        UserInfo::getInstance()->setVipExp(points);
        top->showBoxVip(0, 0);
        rig.frame();
    }
    // Whether the row of a level (1 to 7) shows as reached.
    bool reached(int level) const {
        engine::Node* row = vip->getRows().at(static_cast<size_t>(level - 1));
        for (engine::Node* child : row->getChildren()) {
            if (child->getShownPicture() == "img_complete_vip.png")
                return true;
        }
        return false;
    }
    // 0 shows the bottom of the list; the more negative the offset, the nearer the view is to the
    // top.
    float offsetY() const { return vip->getTableView()->getContentOffset().y; }
    // Gives nullptr while no detail is open, which is how the tests see that it has closed.
    BoxVip* detail() const { return static_cast<BoxVip*>(vip->getChildByTag(BoxVip::kDetailTag)); }

    BoxVip* vip = nullptr;
};

}  // namespace

TEST_F(BoxVipTest, TheLevelTableIsBuiltIn) {
    EXPECT_EQ(VipLevelTable::at(1).pointsNeeded, 50000);
    EXPECT_EQ(VipLevelTable::at(3).coinBonus, 800000);
    EXPECT_EQ(VipLevelTable::at(7).pointsNeeded, 25000000);
    EXPECT_EQ(VipLevelTable::at(7).luckyTurns, 5);
    EXPECT_EQ(VipLevelTable::at(8).pointsNeeded, 0) << "outside the table: row 0";
    EXPECT_EQ(VipLevelTable::at(-1).pointsNeeded, 0);
}

TEST_F(BoxVipTest, RowsAreReachedAtTheirPointsAndTheListScrollsToTheFirstPending) {
    struct Case {
        int points;
        int pending;
    };
    // One point short of the top level is not the top level, although in single precision
    // 24,999,999 x 100 reads as 2,500,000,000.
    const Case cases[] = {{0, 7},        {49999, 7},    {50000, 6},   {200000, 4},
                          {24999999, 1}, {25000000, 0}, {90000000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        openWith(c.points);
        ASSERT_EQ(vip->getRows().size(), 7u);
        EXPECT_EQ(vip->getPendingRows(), c.pending);
        for (int level = 1; level <= 7; ++level)
            EXPECT_EQ(reached(level), VipLevelTable::at(level).pointsNeeded <= c.points) << "level " << level;
    }
    // The distance from one row to the next: its height and the gap below it.
    const float h = vip->getRows().front()->getContentSize().height + BoxVip::kRowGap;
    openWith(0);
    // None reached: the top of the list (level 1) shows.
    EXPECT_FLOAT_EQ(offsetY(), BoxVip::kListHeight - 7 * h);
    openWith(25000000);
    // All reached: the bottom (level 7) shows.
    EXPECT_FLOAT_EQ(offsetY(), 0);
    openWith(500000);
    // Three rows are kept below the middle of the view. The second value is the offset of the top
    // of the list, and taking the larger of the two keeps the list from scrolling past its top.
    EXPECT_FLOAT_EQ(offsetY(), std::max(BoxVip::kListHeight / 2 - 3 * h, BoxVip::kListHeight - 7 * h));
}

TEST_F(BoxVipTest, ARowInProgressShowsItsPointsAndBar) {
    openWith(25000);
    engine::Node* first = vip->getRows().front();
    engine::ProgressTimer* bar = nullptr;
    std::string points;
    for (engine::Node* child : first->getChildren()) {
        // The bar sits one level deeper than the points text, inside one of the row's children, so
        // both levels are searched.
        for (engine::Node* inner : child->getChildren()) {
            if (auto* timer = dynamic_cast<engine::ProgressTimer*>(inner))
                bar = timer;
        }
        if (child->getShownText().find('/') != std::string::npos)
            points = child->getShownText();
    }
    ASSERT_NE(bar, nullptr);
    // 25000 of the 50000 points that level 1 needs are 50 percent.
    EXPECT_FLOAT_EQ(bar->getPercentage(), 50);
    EXPECT_EQ(points, "25.000 / 50.000");
    // The rows stand from the bottom up, 5 points apart, the last at the bottom.
    const auto& rows = vip->getRows();
    const float height = rows.back()->getContentSize().height;
    EXPECT_FLOAT_EQ(rows.back()->getPositionY(), height);
    // The sixth of seven rows stands one row height and one gap above the last.
    EXPECT_FLOAT_EQ(rows[5]->getPositionY(), 2 * height + BoxVip::kRowGap);
}

TEST_F(BoxVipTest, TwoOpeningsLeaveSevenRows) {
    openWith(0);
    openWith(300000);
    EXPECT_EQ(vip->getRows().size(), 7u);
    // The container is counted as well, since rows of the first opening could be gone from the
    // list of rows and still hang in the view.
    EXPECT_EQ(vip->getContainer()->getChildrenCount(), 7u);
    EXPECT_EQ(vip->getPendingRows(), 4);
}

TEST_F(BoxVipTest, XemVipOpensTheLevelDetailAndTheBackKeyClosesOnlyIt) {
    openWith(0);
    auto* button = static_cast<WButtonSprite*>(vip->getRows().at(2)->getChildByTag(BoxVip::kDetailButtonTag));
    ASSERT_NE(button, nullptr);
    // The button's function is called directly, so the row need not be scrolled into view. Index 2
    // is level 3, hence the icon and the 800000 coins below.
    button->getFunction()();
    ASSERT_NE(detail(), nullptr);
    EXPECT_EQ(detail()->getLevelIcon()->getimageNameNow(), "ico_vip3.png");
    // Two lines: the coin amount with dots, and the limit.
    ASSERT_EQ(detail()->getRows().size(), 2u);
    const std::string coin = WXmlReader::getInstance()->getNodeTextByTagName("txt_bonus_vip_coin");
    EXPECT_NE(coin.find("%s"), std::string::npos);
    // The expected line is built by hand: the text before "%s", the amount with dots, then the
    // text after the two characters of the placeholder.
    EXPECT_NE(rig.findByText(coin.substr(0, coin.find("%s")) + "800.000" + coin.substr(coin.find("%s") + 2)),
              nullptr);
    EXPECT_NE(rig.findByText(WXmlReader::getInstance()->getNodeTextByTagName("txt_bonus_vip_limit")),
              nullptr);

    // The back key, as the running scene hands it to the overlay.
    EXPECT_TRUE(top->onKeyBack());
    EXPECT_EQ(detail(), nullptr);
    EXPECT_TRUE(vip->isVisible()) << "the list stays open";
    // The second press reaches the list, now that the detail is gone.
    EXPECT_TRUE(top->onKeyBack());
    EXPECT_FALSE(vip->isVisible());
}

TEST_F(BoxVipTest, TheTopLevelsDetailShowsItsOwnLines) {
    openWith(0);
    static_cast<WButtonSprite*>(vip->getRows().back()->getChildByTag(BoxVip::kDetailButtonTag))
        ->getFunction()();
    ASSERT_NE(detail(), nullptr);
    // The top level has an "unlimited" line, and its lucky turns add a line of their own.
    EXPECT_NE(rig.findByText(WXmlReader::getInstance()->getNodeTextByTagName("txt_bonus_vip_unlimit")),
              nullptr);
    EXPECT_NE(rig.findByText(WXmlReader::getInstance()->getNodeTextByTagName("txt_bonus_vip_turn_lucky")),
              nullptr);
    EXPECT_EQ(rig.findByText("101.010"), nullptr);
}

TEST_F(BoxVipTest, ALevelUpShowsANoticeOfItsOwn) {
    top->showBoxVip(1, 4);
    BoxVip* notice = nullptr;
    // The notice is a second BoxVip beside the list's, so the search skips the known box and takes
    // the other.
    for (engine::Node* child : top->getChildren()) {
        if (child != vip && dynamic_cast<BoxVip*>(child))
            notice = static_cast<BoxVip*>(child);
    }
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getZOrder(), 10);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_FALSE(vip->isVisible()) << "the list stays closed";
    EXPECT_EQ(notice->getLevelIcon()->getimageNameNow(), "ico_vip4.png");
    const std::string format = WXmlReader::getInstance()->getNodeTextByTagName("txt_up_level_vip");
    EXPECT_EQ(notice->getNoticeLabel()->getString(),
              format.substr(0, format.find("%d")) + "4" + format.substr(format.find("%d") + 2));
    // The back key leaves it.
    top->onKeyBack();
    // Still attached to the overlay after the key, unlike the detail, which the key removes.
    EXPECT_EQ(notice->getParent(), top);
}
