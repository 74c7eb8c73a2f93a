// The engine's table view with the kit's own drag: a doubled drag threshold, a damped pull beyond
// the ends, no dragging at all for lists of 4 rows or fewer, the vertical offset kept within the
// content, and its own fling. Cells take their own taps: the table tells its delegate of none.
#pragma once

#include "engine/TableView.h"

class TableViewCustom : public engine::TableView {
public:
    // A drag starts once a touch moved this far.
    static constexpr float kDragThresholdInches = 0.0875f;
    // Lists of this many rows or fewer do not scroll by dragging.
    static constexpr ssize_t kFixedRows = 4;
    // Share of a move that goes through while the container is beyond an end.
    static constexpr float kPullShare = 0.35f;

    // A table of that view size over the data source, its cells laid out at once.
    static TableViewCustom* create(engine::TableViewDataSource* source, const engine::Size& viewSize);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void relocateContainer(bool animated) override;
    void deaccelerateScrolling(float dt) override;

    TableViewCustom() = default;

private:
    ssize_t _rows();
    // The vertical offset range: [minimum offset y, 0] for content taller than the view.
    float _clampY(float y) const;
};
