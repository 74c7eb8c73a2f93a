// A scroll view of cells in one column (vertical) or row (horizontal), asked from a data source
// only for the cells that show, with the cells that scroll out kept for reuse.
//
// Cells that leave the view are taken out of the container without cleanup (their listeners
// and actions live on) and queued; dequeueCell() hands one back. A data source may also keep
// its own cells and return the same cell for an index every time. Cell 0 is at the top
// (top-down fill) or at the bottom (bottom-up) of a vertical table, at the left of a
// horizontal one.
#pragma once

#include <sys/types.h>
#include <map>
#include <vector>

#include "engine/ScrollView.h"

namespace engine {

class TableView;

class TableViewCell : public Node {
public:
    static constexpr ssize_t kNoIndex = -1;

    static TableViewCell* create();
    ssize_t getIdx() const { return m_idx; }
    void setIdx(ssize_t idx) { m_idx = idx; }
    // Forgets the index (the cell waits for reuse).
    void reset() { m_idx = kNoIndex; }

    TableViewCell() = default;

private:
    ssize_t m_idx = kNoIndex;
};

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual Size tableCellSizeForIndex(TableView* table, ssize_t idx) = 0;
    virtual TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) = 0;
    virtual ssize_t numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    // A touch that began and ended on the cell without dragging.
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
};

class TableView : public ScrollView {
public:
    enum class VerticalFillOrder { TopDown, BottomUp };

    // A vertical, top-down table with its cells laid out at once.
    static TableView* create(TableViewDataSource* source, const Size& viewSize, Node* container = nullptr);
    bool initWithViewSize(const Size& viewSize, Node* container = nullptr);

    void setDataSource(TableViewDataSource* source) { m_source = source; }
    TableViewDataSource* getDataSource() const { return m_source; }
    // The delegate set with setDelegate, when it is a TableViewDelegate (it hears of cell taps).
    TableViewDelegate* getTableDelegate() const;
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return m_fillOrder; }

    // Asks the data source again for the count and sizes, queues every shown cell and asks for
    // the cells that show now. The top edge stays where it was.
    void reloadData();
    // A queued cell for reuse, or null.
    TableViewCell* dequeueCell();
    // The shown cell of that index, or null.
    TableViewCell* cellAtIndex(ssize_t idx) const;
    // Asks the data source again for that index's cell, when it shows.
    void updateCellAtIndex(ssize_t idx);

    // The indexes shown now, in order.
    std::vector<ssize_t> getShownIndexes() const;
    size_t getQueuedCellCount() const { return m_queue.size(); }
    ssize_t getCellCount() const { return m_count; }
    // The cell's origin in the container.
    Vec2 offsetFromIndex(ssize_t idx) const;
    // The index under a container point, or kNoIndex.
    ssize_t indexFromOffset(const Vec2& offset) const;

    void onTouchEnded(Touch* touch, Event* event) override;

    TableView() = default;

protected:
    void onScrolled() override;
    // A notch of the wheel moves the list by its first cell's length.
    float wheelStep() const override;

private:
    void computePositions();
    void updateShownCells();
    void showCell(ssize_t idx);
    void queueCell(ssize_t idx);
    bool isVertical() const { return getDirection() != Direction::Horizontal; }

    TableViewDataSource* m_source = nullptr;
    VerticalFillOrder m_fillOrder = VerticalFillOrder::TopDown;
    ssize_t m_count = 0;
    // positions[i]: the distance of cell i's leading edge from the start (top or left); one more
    // entry than cells, the last being the total length.
    std::vector<float> m_positions;
    std::vector<Size> m_sizes;
    std::map<ssize_t, RefPtr<TableViewCell>> m_shown;
    std::vector<RefPtr<TableViewCell>> m_queue;
    bool m_updating = false;
};

}  // namespace engine
