// Scroll views (offset range, clamping, the 0.3 s animation, drags and flings) and table views
// (only the visible cells asked for, reuse, reload, fill order, cell taps).
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/Stage.h"
#include "engine/TableView.h"
#include "engine/TestRig.h"

using namespace engine;

namespace {
struct ScrollCounter : ScrollViewDelegate {
    int scrolls = 0;
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
};

// A 100 x 100 vertical view at (100, 100) over a container of 100 x 400.
ScrollView* makeView(TestRig& rig, bool bounce) {
    ScrollView* view = ScrollView::create(Size(100, 100));
    view->setDirection(ScrollView::Direction::Vertical);
    view->setBounceable(bounce);
    view->setContentSize(Size(100, 400));
    view->setPosition(Vec2(100, 100));
    rig.scene()->addChild(view);
    return view;
}
}  // namespace

TEST(ScrollView, OffsetRangeAndClampingWithoutBounce) {
    TestRig rig;
    ScrollView* view = makeView(rig, false);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -300));  // a new view shows the top
    EXPECT_EQ(view->minContainerOffset(), Vec2(0, -300));
    EXPECT_EQ(view->maxContainerOffset(), Vec2(0, 0));
    struct Case {
        float y;
        float expected;
    };
    const Case cases[] = {{50, 0}, {-500, -300}, {-120, -120}, {0, 0}, {-300, -300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        view->setContentOffset(Vec2(0, c.y));
        EXPECT_FLOAT_EQ(view->getContentOffset().y, c.expected);
    }
    view->setBounceable(true);
    view->setContentOffset(Vec2(0, -500));
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -500);
    view->relocateContainer(false);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -300);

    // Short content keeps its top at the view's top.
    view->setContentSize(Size(100, 40));
    EXPECT_EQ(view->minContainerOffset(), Vec2(0, 60));
    EXPECT_EQ(view->maxContainerOffset(), Vec2(0, 60));
}

TEST(ScrollView, GrowingContentKeepsItsTopEdge) {
    TestRig rig;
    ScrollView* view = makeView(rig, false);
    view->setContentOffset(Vec2(0, -100));  // the content's top stands 200 above the view's top
    view->setContentSize(Size(100, 600));
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -300);
    EXPECT_FLOAT_EQ(view->getContentOffset().y + 600, 300);
}

TEST(ScrollView, AnimatedOffsetTakesThreeTenthsOfASecond) {
    TestRig rig;
    ScrollView* view = makeView(rig, false);
    ScrollCounter counter;
    view->setDelegate(&counter);
    view->setContentOffset(Vec2(0, -100), true);
    EXPECT_TRUE(view->isAnimatingOffset());
    rig.frames(6);  // 0.15 s: half way
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -200);
    rig.frames(5);
    EXPECT_NEAR(view->getContentOffset().y, -100 - 200.0f / 12, 0.01);
    rig.frame();  // 0.3 s
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -100);
    EXPECT_FALSE(view->isAnimatingOffset());
    EXPECT_EQ(counter.scrolls, 12);
    rig.frames(3);
    EXPECT_EQ(counter.scrolls, 12);
}

TEST(ScrollView, DragScrollsClampsAndFlingsToAStop) {
    TestRig rig;
    ScrollView* view = makeView(rig, false);
    // Upwards by 60: the first move past the threshold moves nothing, the rest follow the finger.
    rig.drag(Vec2(150, 120), Vec2(150, 180), 6);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -250);
    EXPECT_TRUE(view->isDecelerating());
    EXPECT_TRUE(rig.runUntil([&] { return !view->isDecelerating(); }, 400));
    float resting = view->getContentOffset().y;
    EXPECT_GT(resting, -250);
    EXPECT_LE(resting, 0);

    // Far beyond the top end: stops there, no overscroll.
    rig.drag(Vec2(150, 110), Vec2(150, 195), 2);
    rig.drag(Vec2(150, 110), Vec2(150, 195), 2);
    rig.drag(Vec2(150, 110), Vec2(150, 195), 2);
    rig.drag(Vec2(150, 110), Vec2(150, 195), 2);
    rig.frames(100);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 0);

    // A touch outside the view does not drag it.
    rig.drag(Vec2(50, 50), Vec2(50, 10), 4);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 0);
    EXPECT_FALSE(view->isDragging());
}

namespace {
// 30-point rows of 100, counted and recorded as the table asks for them.
struct Rows : TableViewDataSource, TableViewDelegate {
    ssize_t count = 20;
    std::vector<ssize_t> asked;
    int made = 0;
    std::vector<ssize_t> touched;

    Size tableCellSizeForIndex(TableView*, ssize_t) override { return Size(100, 30); }
    ssize_t numberOfCellsInTableView(TableView*) override { return count; }
    TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) override {
        asked.push_back(idx);
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            cell->setContentSize(Size(100, 30));
            ++made;
        }
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }
};
}  // namespace

TEST(TableView, AsksOnlyForVisibleCellsReusesThemAndReloads) {
    TestRig rig;
    Rows rows;
    TableView* table = TableView::create(&rows, Size(100, 100));
    table->setBounceable(false);
    rig.scene()->addChild(table);
    // Rows 0 to 3 touch the 100-point view (the fourth in part).
    EXPECT_EQ(rows.asked, (std::vector<ssize_t>{0, 1, 2, 3}));
    EXPECT_EQ(table->getShownIndexes(), (std::vector<ssize_t>{0, 1, 2, 3}));
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Vec2(0, 570));  // the top row of 600

    TableViewCell* first = table->cellAtIndex(0);
    rows.asked.clear();
    table->setContentOffset(table->getContentOffset() + Vec2(0, 30));  // one row further down
    EXPECT_EQ(rows.asked, std::vector<ssize_t>{4});
    EXPECT_EQ(table->cellAtIndex(4), first);  // row 0's cell came back for row 4
    EXPECT_EQ(rows.made, 4);
    EXPECT_EQ(table->getShownIndexes(), (std::vector<ssize_t>{1, 2, 3, 4}));

    rows.asked.clear();
    rows.count = 2;
    table->reloadData();
    EXPECT_EQ(rows.asked, (std::vector<ssize_t>{0, 1}));
    EXPECT_EQ(table->getShownIndexes(), (std::vector<ssize_t>{0, 1}));
    EXPECT_EQ(table->getQueuedCellCount(), 2u);
    EXPECT_EQ(rows.made, 4);
    EXPECT_FLOAT_EQ(table->getContentOffset().y, 40);  // two rows hang from the top
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Vec2(0, 30));
}

TEST(TableView, BottomUpFillAndCellTaps) {
    TestRig rig;
    Rows rows;
    rows.count = 3;
    TableView* table = TableView::create(&rows, Size(100, 100));
    table->setDelegate(&rows);
    table->setVerticalFillOrder(TableView::VerticalFillOrder::BottomUp);
    rig.scene()->addChild(table);
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Vec2(0, 0));
    EXPECT_EQ(table->cellAtIndex(2)->getPosition(), Vec2(0, 60));
    // The rows fill the top 90 points of the view (short content hangs from the top), row 0
    // lowest.
    rig.tap(Vec2(50, 15));
    EXPECT_EQ(rows.touched, std::vector<ssize_t>{0});
    rig.tap(Vec2(50, 85));
    EXPECT_EQ(rows.touched, (std::vector<ssize_t>{0, 2}));
    rig.tap(Vec2(50, 5));  // below the rows
    EXPECT_EQ(rows.touched.size(), 2u);
}

TEST(ScrollView, BoundingBoxIsTheViewRectangleWhateverTheContent) {
    TestRig rig;
    ScrollView* view = makeView(rig, true);
    EXPECT_EQ(view->getContentSize(), Size(100, 400));
    EXPECT_EQ(view->getBoundingBox(), Rect(100, 100, 100, 100));
    view->setViewSize(Size(80, 50));
    EXPECT_EQ(view->getBoundingBox(), Rect(100, 100, 80, 50));
}

// The wheel: the view under the pointer scrolls about a row a notch (a table view by its row, a
// horizontal view by the vertical wheel too), takes the turn even at an end, and leaves alone
// what lies outside it, hides it or stands outside a modal node that shows.
TEST(ScrollView, TheWheelScrollsTheViewUnderThePointer) {
    TestRig rig;
    Input& input = rig.stage().input();
    ScrollView* view = makeView(rig, false);
    ScrollView* across = ScrollView::create(Size(100, 100));
    across->setDirection(ScrollView::Direction::Horizontal);
    across->setBounceable(false);
    across->setContentSize(Size(400, 100));
    across->setPosition(Vec2(300, 100));
    rig.scene()->addChild(across);
    Rows rows;
    TableView* table = TableView::create(&rows, Size(100, 100));
    table->setBounceable(false);
    table->setPosition(Vec2(500, 100));
    rig.scene()->addChild(table);
    // Behind the vertical view, where the pointer is: it must not move while the front one takes it.
    ScrollView* behind = ScrollView::create(Size(100, 100));
    behind->setDirection(ScrollView::Direction::Vertical);
    behind->setContentSize(Size(100, 400));
    behind->setPosition(Vec2(100, 100));
    rig.scene()->addChild(behind, -1);
    const Vec2 behindStart = behind->getContentOffset();

    struct Case {
        const char* what;
        Vec2 at;
        Vec2 notches;
        ScrollView* moves;
        Vec2 offset;
    };
    const Case kCases[] = {
        {"down a notch", Vec2(150, 150), Vec2(0, -1), view, Vec2(0, -260)},
        {"two more", Vec2(150, 150), Vec2(0, -2), view, Vec2(0, -180)},
        {"back up past the top", Vec2(150, 150), Vec2(0, 9), view, Vec2(0, -300)},
        {"horizontal by the vertical wheel", Vec2(350, 150), Vec2(0, -1), across, Vec2(-40, 0)},
        {"horizontal by its own wheel", Vec2(350, 150), Vec2(-1, 0), across, Vec2(0, 0)},
        {"a table by one row", Vec2(550, 150), Vec2(0, -1), table, Vec2(0, -470)},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        input.scroll(c.at, c.notches);
        EXPECT_EQ(c.moves->getContentOffset(), c.offset);
    }
    EXPECT_EQ(behind->getContentOffset(), behindStart);
    EXPECT_EQ(table->getShownIndexes(), (std::vector<ssize_t>{1, 2, 3, 4}));

    // Outside every view, on a hidden view, or outside the modal node that shows: nothing.
    input.scroll(Vec2(50, 50), Vec2(0, -1));
    view->setVisible(false);
    input.scroll(Vec2(150, 150), Vec2(0, -1));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -300));
    EXPECT_EQ(behind->getContentOffset(), behindStart + Vec2(0, 40)) << "the hidden one lets it through";
    Node* box = Node::create();
    rig.scene()->addChild(box);
    input.setModal([box] { return box; }, nullptr);
    input.scroll(Vec2(550, 150), Vec2(0, -1));
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -470));
    input.setModal(nullptr, nullptr);
    input.scroll(Vec2(550, 150), Vec2(0, -1));
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -440));
}
