// The table view.
#include "engine/TableView.h"

#include <algorithm>
#include <cassert>

#include "engine/Log.h"

namespace engine {

// Shows a list of cells while holding only those in the visible stretch. reloadData() has
// computePositions() ask the source for the count and sizes, and updateShownCells() then works out
// the visible indexes, queues cells that left and has showCell() ask the source for missing ones.
// The source can reuse queued cells through dequeueCell(). Scrolling repeats the second half only,
// so changed counts or sizes need reloadData().
TableViewCell* TableViewCell::create() {
    return makeNode<TableViewCell>();
}

TableView* TableView::create(TableViewDataSource* source, const Size& viewSize, Node* container) {
    TableView* table = makeNode<TableView>();
    // The source is set before the init call, whose reloadData() already asks it for cells.
    table->setDataSource(source);
    table->initWithViewSize(viewSize, container);
    return table;
}

bool TableView::initWithViewSize(const Size& viewSize, Node* container) {
    ScrollView::initWithViewSize(viewSize, container);
    // Comes before reloadData(), as the direction decides which side of a cell size is summed.
    setDirection(Direction::Vertical);
    reloadData();
    return true;
}

TableViewDelegate* TableView::getTableDelegate() const {
    // Gives null when the scroll view's delegate is not also a table delegate; taps are then not
    // reported.
    return dynamic_cast<TableViewDelegate*>(getDelegate());
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (m_fillOrder == order)
        return;
    m_fillOrder = order;
    reloadData();
}

// --- Layout ---

void TableView::computePositions() {
    m_count = m_source ? m_source->numberOfCellsInTableView(this) : 0;
    if (m_count < 0) {
        Log::print("Table view: negative cell count %zd\n", m_count);
        m_count = 0;
    }
    // One entry more than there are cells, so cell i spans entries i to i + 1. Heights 40, 60 and
    // 50 give 0, 40, 100, 150.
    m_positions.assign(size_t(m_count) + 1, 0);
    m_sizes.assign(size_t(m_count), Size());
    float along = 0;
    float across = 0;
    for (ssize_t i = 0; i < m_count; ++i) {
        Size size = m_source->tableCellSizeForIndex(this, i);
        m_sizes[size_t(i)] = size;
        m_positions[size_t(i)] = along;
        along += isVertical() ? size.height : size.width;
        across = std::max(across, isVertical() ? size.width : size.height);
    }
    m_positions[size_t(m_count)] = along;
    const Size& view = getViewSize();
    // A vertical table is at least as wide as the view; a horizontal one takes the view's height
    // whatever its cells' heights.
    setContentSize(isVertical() ? Size(std::max(across, view.width), along) : Size(along, view.height));
}

Vec2 TableView::offsetFromIndex(ssize_t idx) const {
    if (idx < 0 || idx >= m_count)
        return {};
    float lead = m_positions[size_t(idx)];
    if (!isVertical())
        return {lead, 0};
    if (m_fillOrder == VerticalFillOrder::BottomUp)
        return {0, lead};
    // y grows upwards, so the cell's lower edge is its far end measured from the top: with heights
    // 40, 60 and 50, cell 0 sits at 110 and cell 2 at 0.
    return {0, getContentSize().height - m_positions[size_t(idx) + 1]};
}

ssize_t TableView::indexFromOffset(const Vec2& offset) const {
    float lead = isVertical() ? offset.y : offset.x;
    if (isVertical() && m_fillOrder == VerticalFillOrder::TopDown)
        lead = getContentSize().height - lead;
    if (m_count == 0 || lead < 0 || lead > m_positions.back())
        return TableViewCell::kNoIndex;
    // Finds the first start beyond the point; the cell before it holds the point. With starts 0,
    // 40, 100 and end 150, lead 30 gives cell 0. Lead 150 would give 3, so the result is capped at
    // the last cell.
    auto it = std::upper_bound(m_positions.begin(), m_positions.end(), lead);
    ssize_t idx = (it - m_positions.begin()) - 1;
    return std::min(idx, m_count - 1);
}

std::vector<ssize_t> TableView::getShownIndexes() const {
    std::vector<ssize_t> out;
    for (const auto& entry : m_shown)
        out.push_back(entry.first);
    return out;
}

float TableView::wheelStep() const {
    if (m_sizes.empty())
        return ScrollView::wheelStep();
    const float along = isVertical() ? m_sizes.front().height : m_sizes.front().width;
    // One wheel step is the first cell's length; a cell without length would not move the table,
    // so the scroll view's step is used.
    return along > 0 ? along : ScrollView::wheelStep();
}

// --- Cells ---

void TableView::reloadData() {
    // Works on a copy of the indexes, because queueCell() erases from m_shown.
    std::vector<ssize_t> shown = getShownIndexes();
    for (ssize_t idx : shown)
        queueCell(idx);
    // Cells are asked for once the offset has settled, not at the steps on the way.
    m_updating = true;
    computePositions();
    relocateContainer(false);
    m_updating = false;
    updateShownCells();
}

void TableView::queueCell(ssize_t idx) {
    auto it = m_shown.find(idx);
    if (it == m_shown.end())
        return;
    // Holds the cell across the erase and the removal from its parent, either of which could drop
    // the last reference.
    RefPtr<TableViewCell> cell = it->second;
    m_shown.erase(it);
    // Without cleanup: a cell kept by its data source keeps its listeners and actions.
    cell->removeFromParent(Cleanup::No);
    cell->reset();
    m_queue.push_back(cell);
}

TableViewCell* TableView::dequeueCell() {
    if (m_queue.empty())
        return nullptr;
    RefPtr<TableViewCell> cell = m_queue.front();
    m_queue.erase(m_queue.begin());
    // The queue's reference goes to the frame-end pool, so the cell outlives the hand-over.
    cell->retain();
    cell->autorelease();
    return cell.get();
}

TableViewCell* TableView::cellAtIndex(ssize_t idx) const {
    auto it = m_shown.find(idx);
    return it == m_shown.end() ? nullptr : it->second.get();
}

void TableView::updateCellAtIndex(ssize_t idx) {
    if (!cellAtIndex(idx))
        return;
    // Queued first, so the source can dequeue this very cell while answering showCell().
    queueCell(idx);
    showCell(idx);
}

void TableView::showCell(ssize_t idx) {
    TableViewCell* cell = m_source->tableCellAtIndex(this, idx);
    if (!cell) {
        Log::print("Table view: no cell for index %zd\n", idx);
        return;
    }
    // Clearing the queue and m_shown entries below may drop the table's only references.
    RefPtr<TableViewCell> keep(cell);
    // A source may return a cell it kept itself, still waiting in the queue; left there,
    // dequeueCell() would later hand out a cell that is on show.
    m_queue.erase(std::remove(m_queue.begin(), m_queue.end(), cell), m_queue.end());
    // A cell handed out again for another index leaves that index.
    for (auto it = m_shown.begin(); it != m_shown.end(); ++it) {
        if (it->second == cell) {
            m_shown.erase(it);
            break;
        }
    }
    cell->setIdx(idx);
    // offsetFromIndex() gives the lower left corner, so the anchor must be there too.
    cell->setAnchorPoint(Vec2());
    cell->setPosition(offsetFromIndex(idx));
    if (cell->getParent() != getContainer()) {
        if (cell->getParent())
            cell->removeFromParent(Cleanup::No);
        getContainer()->addChild(cell);
    }
    m_shown[idx] = cell;
}

void TableView::updateShownCells() {
    // The flag blocks nested calls, such as a scroll set off while the source is being asked for
    // cells.
    if (!m_source || m_updating)
        return;
    m_updating = true;
    ssize_t first = 0;
    // Last below first means an empty range: without cells, everything shown is queued and nothing
    // is asked for.
    ssize_t last = -1;
    if (m_count > 0) {
        // The container rectangle the view shows.
        float zoom = getZoomScale();
        Vec2 offset = getContentOffset();
        // The offset is the container's shift in view units, so it is negated and divided by the
        // zoom: an offset of -60 at zoom 2 starts at 30.
        Vec2 low(-offset.x / zoom, -offset.y / zoom);
        Vec2 high = low + Vec2(getViewSize().width / zoom, getViewSize().height / zoom);
        float start = isVertical() ? low.y : low.x;
        float end = isVertical() ? high.y : high.x;
        if (isVertical() && m_fillOrder == VerticalFillOrder::TopDown) {
            float height = getContentSize().height;
            // Measuring from the top reverses the order of the ends, hence the swap. With a height
            // of 150, a visible y of 50 to 150 becomes 0 to 100.
            std::swap(start, end);
            start = height - start;
            end = height - end;
        }
        // Cells that touch the visible stretch only at an edge do not show.
        auto firstIt = std::upper_bound(m_positions.begin() + 1, m_positions.end(), start);
        // The search covers the cells' ends and takes the first beyond start. For ends 40, 100,
        // 150 and start 0 that is cell 0.
        first = firstIt - m_positions.begin() - 1;
        auto lastIt = std::lower_bound(m_positions.begin(), m_positions.end() - 1, end);
        // The search covers the cells' starts and takes the one before the first at or past end.
        // For starts 0, 40, 100 and end 100 that is cell 1; cell 2 only touches the edge.
        last = std::min<ssize_t>(m_count - 1, (lastIt - m_positions.begin()) - 1);
    }
    // Cells leaving are queued before new ones are asked for, so the source can reuse them in the
    // same pass.
    for (ssize_t idx : getShownIndexes()) {
        if (idx < first || idx > last)
            queueCell(idx);
    }
    for (ssize_t idx = first; idx <= last; ++idx) {
        if (!cellAtIndex(idx))
            showCell(idx);
    }
    m_updating = false;
}

void TableView::onScrolled() {
    updateShownCells();
}

// --- Touches ---

void TableView::onTouchEnded(Touch* touch, Event* event) {
    // Tap and point are taken before the base handler processes the end of the touch, so they
    // describe the table as the finger left it.
    bool tap = hasTouch(touch) && m_touches.size() == 1 && !m_touchMoved;
    Vec2 point = getContainer()->convertToNodeSpace(touch->getLocation());
    ScrollView::onTouchEnded(touch, event);
    TableViewDelegate* delegate = getTableDelegate();
    // The container can reach beyond the view, so a point over a cell must also lie within the
    // visible rectangle.
    if (!tap || !delegate || !viewRect().contains(touchPoint(touch)))
        return;
    if (TableViewCell* cell = cellAtIndex(indexFromOffset(point)))
        delegate->tableCellTouched(this, cell);
}

}  // namespace engine
