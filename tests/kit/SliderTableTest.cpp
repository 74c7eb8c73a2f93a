// The stepped slider (snapping, setNowStep, the widened touch area, a track without width) and
// the kit's table view (drag threshold, short lists, the vertical clamp, the fling, its box).
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "engine/Stage.h"
#include "kit/SliderCustom.h"
#include "kit/TableViewCustom.h"
#include "kit/WSprite.h"
#include "support/KitFixture.h"

using engine::Vec2;

namespace {
class SliderTest : public kittest::KitTest {
protected:
    // A 200 x 20 slider from (300, 200) to (500, 220) with a 20 x 20 thumb, four steps.
    SliderTest() {
        m_slider = SliderCustom::create("track.png", "fill.png", "thumb.png");
        m_slider->setPosition(Vec2(300, 200));
        m_slider->setStepValue(4);
        m_slider->setStepEnable(1);
        m_slider->setValueChanged([this](float value, int count) { m_reports.emplace_back(value, count); });
        scene()->addChild(m_slider);
    }

    SliderCustom* m_slider = nullptr;
    std::vector<std::pair<float, int>> m_reports;
};
}  // namespace

TEST_F(SliderTest, SnapsToTheNearestStep) {
    struct Case {
        const char* name;
        float x;  // touch x; the track runs from 300 to 500
        bool claimed;
        float value;
        float reported;
    };
    const Case kCases[] = {
        {"60 %", 420, true, 50, 2},
        {"62.5 %, halfway between 50 and 75", 425, true, 50, 2},
        {"63 %", 426, true, 75, 3},
        {"the right end", 500, true, 100, 4},
        {"half a thumb left of the track", 290, true, 0, 0},
        {"half a thumb right of the track", 510, true, 100, 4},
        {"beyond half a thumb", 289, false, 0, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        m_slider->setNowStep(1);
        m_reports.clear();
        m_rig.touchDown(Vec2(c.x, 210));
        EXPECT_EQ(m_rig.stage().input().claimersOf(0).size(), c.claimed ? 1u : 0u);
        m_rig.touchUp(Vec2(c.x, 210));
        if (!c.claimed) {
            EXPECT_TRUE(m_reports.empty());
            EXPECT_FLOAT_EQ(m_slider->getValue(), 25);
            continue;
        }
        EXPECT_FLOAT_EQ(m_slider->getValue(), c.value);
        ASSERT_FALSE(m_reports.empty());
        EXPECT_FLOAT_EQ(m_reports.front().first, c.reported);
        EXPECT_EQ(m_reports.front().second, 4);
        EXPECT_FALSE(m_slider->isSelected());
    }
}

TEST_F(SliderTest, SetNowStep) {
    struct Case {
        int step;
        float value;
        size_t reports;
    };
    const Case kCases[] = {{2, 50, 1}, {-1, 50, 0}, {9, 100, 1}, {0, 0, 1}, {4, 100, 1}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.step);
        m_reports.clear();
        m_slider->setNowStep(c.step);
        EXPECT_FLOAT_EQ(m_slider->getValue(), c.value);
        ASSERT_EQ(m_reports.size(), c.reports);
        if (c.reports) {
            EXPECT_EQ(m_reports.back(), std::make_pair(c.value / 25, 4));
        }
    }
}

TEST_F(SliderTest, OutsideStepModeTheRawValueAndAHundred) {
    m_slider->setStepEnable(0);
    m_rig.touchDown(Vec2(420, 210));
    m_rig.touchMove(Vec2(433, 210));
    m_rig.touchUp(Vec2(433, 210));
    EXPECT_NEAR(m_slider->getValue(), 66.5f, 1e-3);
    ASSERT_FALSE(m_reports.empty());
    EXPECT_NEAR(m_reports.front().first, 60, 1e-3);
    EXPECT_EQ(m_reports.front().second, 100);
}

TEST_F(SliderTest, ATrackWithoutWidthRestsAtZero) {
    SliderCustom* flat = SliderCustom::create("flat_track.png", "fill.png", "thumb.png");
    flat->setPosition(Vec2(100, 100));
    flat->setStepValue(4);
    flat->setStepEnable(1);
    std::vector<float> reports;
    flat->setValueChanged([&reports](float value, int) { reports.push_back(value); });
    scene()->addChild(flat);
    m_rig.touchDown(Vec2(100, 110));  // on the thumb
    m_rig.touchMove(Vec2(140, 110));
    m_rig.touchUp(Vec2(140, 110));
    EXPECT_FLOAT_EQ(flat->getValue(), 0);
    ASSERT_EQ(reports.size(), 2u);
    for (float value : reports)
        EXPECT_EQ(value, 0.0f);
    flat->setNowStep(3);
    EXPECT_FLOAT_EQ(flat->getValue(), 0);
}

namespace {
// Rows of 200 x 40, as many as asked.
struct Rows : engine::TableViewDataSource {
    ssize_t count = 0;
    engine::Size tableCellSizeForIndex(engine::TableView*, ssize_t) override { return {200, 40}; }
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t) override {
        engine::TableViewCell* cell = table->dequeueCell();
        return cell ? cell : engine::TableViewCell::create();
    }
    ssize_t numberOfCellsInTableView(engine::TableView*) override { return count; }
};

struct TapCounter : engine::TableViewDelegate {
    int taps = 0;
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override { ++taps; }
};

class TableViewCustomTest : public kittest::KitTest {
protected:
    // A vertical 200 x 100 view at (100, 100); the first row at the top.
    TableViewCustom* makeTable(ssize_t rows) {
        m_rows.count = rows;
        TableViewCustom* table = TableViewCustom::create(&m_rows, engine::Size(200, 100));
        table->setDirection(engine::ScrollView::Direction::Vertical);
        table->setPosition(Vec2(100, 100));
        table->setDelegate(&m_delegate);
        table->reloadData();
        scene()->addChild(table);
        return table;
    }
    // Down at (200, 150), the moves (dy each), up where the last move ended.
    void drag(const std::vector<float>& moves) {
        Vec2 at(200, 150);
        m_rig.touchDown(at);
        for (float dy : moves) {
            at.y += dy;
            m_rig.touchMove(at);
        }
        m_rig.touchUp(at);
    }

    // Declared before the rig's tables go: they point at both.
    Rows m_rows;
    TapCounter m_delegate;
};
}  // namespace

TEST_F(TableViewCustomTest, DragThresholdIsDoubled) {
    TableViewCustom* table = makeTable(10);  // content 400 high: offsets -300 (top) to 0
    ASSERT_FLOAT_EQ(table->getContentOffset().y, -300);
    // 0.0875 inch at 160 dots an inch is 14 points.
    m_rig.touchDown(Vec2(200, 150));
    m_rig.touchMove(Vec2(200, 163));
    EXPECT_FALSE(table->isTouchMoved());
    EXPECT_FLOAT_EQ(table->getContentOffset().y, -300);
    m_rig.touchMove(Vec2(200, 165));  // 15 points: the drag starts, nothing moves yet
    EXPECT_TRUE(table->isTouchMoved());
    EXPECT_FLOAT_EQ(table->getContentOffset().y, -300);
    m_rig.touchMove(Vec2(200, 175));
    EXPECT_FLOAT_EQ(table->getContentOffset().y, -290);
    m_rig.touchCancel();
    EXPECT_TRUE(table->getTouchIds().empty());
}

TEST_F(TableViewCustomTest, FourRowsDoNotScrollFiveDo) {
    struct Case {
        ssize_t rows;
        float offsetAfter;  // after a drag of 15 then 30 points up
    };
    // Four rows of 40 are 160 high: offsets from -60 (top) to 0, still not dragged.
    const Case kCases[] = {{4, -60}, {5, -70}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.rows);
        TableViewCustom* table = makeTable(c.rows);
        drag({15, 30});
        EXPECT_FLOAT_EQ(table->getContentOffset().y, c.offsetAfter);
        table->removeFromParent();
    }
}

TEST_F(TableViewCustomTest, DragsStopAtTheEndsAndTheFlingAfterAClampDoesNotMove) {
    TableViewCustom* table = makeTable(10);
    // Pulled down past the top: held at -300, no speed left.
    drag({-15, -40, -40});
    EXPECT_FLOAT_EQ(table->getContentOffset().y, -300);
    EXPECT_EQ(table->getScrollDistance(), Vec2());
    m_rig.frames(20);
    EXPECT_FLOAT_EQ(table->getContentOffset().y, -300);
    EXPECT_FALSE(table->isDecelerating());

    // Pushed up past the bottom: held at 0.
    drag({15, 200, 200});
    EXPECT_FLOAT_EQ(table->getContentOffset().y, 0);
    m_rig.frames(20);
    EXPECT_FLOAT_EQ(table->getContentOffset().y, 0);
}

TEST_F(TableViewCustomTest, AFlingGlidesAndSettlesWithinTheContent) {
    TableViewCustom* table = makeTable(10);
    drag({15, 10, 10, 10});
    EXPECT_FLOAT_EQ(table->getContentOffset().y, -270);
    EXPECT_EQ(table->getScrollDistance(), Vec2(0, 10));
    m_rig.frame();
    EXPECT_FLOAT_EQ(table->getContentOffset().y, -260);
    EXPECT_TRUE(table->isDecelerating());
    ASSERT_TRUE(m_rig.runUntil([table] { return !table->isDecelerating(); }, 200));
    m_rig.frames(20);
    const float y = table->getContentOffset().y;
    EXPECT_GT(y, -260);
    EXPECT_LE(y, 0);
    EXPECT_GE(y, -300);
    // Its taps go to its cells, never to the delegate.
    m_rig.tap(Vec2(200, 150));
    EXPECT_EQ(m_delegate.taps, 0);
}

TEST_F(TableViewCustomTest, BoundingBoxIsTheViewRectangle) {
    TableViewCustom* table = makeTable(10);
    EXPECT_EQ(table->getContentSize(), engine::Size(200, 400));
    EXPECT_EQ(table->getBoundingBox(), engine::Rect(100, 100, 200, 100));
    table->setScale(0.5f);
    EXPECT_EQ(table->getBoundingBox(), engine::Rect(100, 100, 100, 50));
}
