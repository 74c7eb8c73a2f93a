// The VIP levels. One class serves three boxes: the level list (a full-screen box with one row
// per level, each either reached or with a progress bar towards it, and a "Xem Vip" button
// opening the level's detail), the level detail (made afresh on each press, a child of the list
// with tag 99) and the level-up notice (made afresh for each new level). All read the built-in
// level table and the player's VIP points.
#pragma once

#include <functional>
#include <vector>

#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/ProgressTimer.h"
#include "engine/TableView.h"
#include "kit/WButtonSprite.h"
#include "kit/WSprite.h"
#include "overlay/BoxDialog.h"
#include "overlay/VipLevelTable.h"

class BoxVip : public BoxDialog, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    // The tag of an open level detail inside the list.
    static constexpr int kDetailTag = 99;
    // The tag of a row's "Xem Vip" button.
    static constexpr int kDetailButtonTag = 1;
    // The list's view height and the gap between rows.
    static constexpr float kListHeight = 370;
    static constexpr float kRowGap = 5;

    // The level list, closed.
    static BoxVip* createBoxVip();
    // The node's own set-up only: the three boxes build their pieces in initBox, initBoxVip and
    // initBoxNotice (none of the message box's pieces exist here).
    bool init() override;
    void initBox();
    void initBoxVip();
    void initBoxNotice();

    // Opens the list and rebuilds its seven rows from the current points (both arguments are
    // ignored), then scrolls the first level not reached towards the middle.
    void showBoxVip(int mode, int level);
    // Appends the row of the next level; the row passed is not read.
    void addNewVipDetail(StructDetailVip detail);
    // Lays the rows out from the bottom up and reloads the table view.
    void onReload();
    void showBoxDetail(int level);
    void showBoxNoticeVip(int level);
    // Closes an open level detail if there is one; otherwise hides the box off the screen.
    void hide();

    virtual std::function<void()> getfuncMailShow() { return m_funcMailShow; }
    virtual void setfuncMailShow(std::function<void()> fn) { m_funcMailShow = std::move(fn); }
    virtual std::function<void()> getfuncTopUp() { return m_funcTopUp; }
    virtual void setfuncTopUp(std::function<void()> fn) { m_funcTopUp = std::move(fn); }

    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}
    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    // A visible box takes every touch.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch*, engine::Event*) {}
    void onTouchEnded(engine::Touch*, engine::Event*) {}

    // The pieces, for the overlay and for tests.
    const std::vector<engine::Node*>& getRows() const { return m_rows; }
    int getPendingRows() const { return m_pendingRows; }
    engine::TableView* getTableView() const { return m_tableView; }
    engine::Node* getContainer() const { return m_container; }
    engine::Label* getNoticeLabel() const { return m_noticeLabel; }
    WSprite* getLevelIcon() const { return m_levelIcon; }
    WButtonSprite* getBackButton() const { return m_backButton; }
    // The levels list's top-up button (null in the other boxes).
    WButtonSprite* getTopUpButton() const { return m_topUpButton; }

    BoxVip() = default;

private:
    void listenToTouches();
    void addDimLayer();
    // The icon of a level with its banner behind it.
    WSprite* addLevelIcon(const engine::Vec2& position);
    void placeBanner();
    // A "img_btn_3.png" button with the caption of the key.
    WButtonSprite* addCaptionedButton(const std::string& key, const engine::Vec2& position,
                                      std::function<void()> press);
    void addRowInProgress(WSprite* row, int level, float progress, const StructDetailVip& detail);
    void addRowReached(WSprite* row, int level);
    // The level's icon (reached or not) and its title, as every row shows them.
    void addRowIconAndTitle(WSprite* row, const std::string& icon, int level);
    void addDetailLine(const std::string& text);
    void ensureContainer();

    std::function<void()> m_funcMailShow;
    std::function<void()> m_funcTopUp;
    engine::TableView* m_tableView = nullptr;
    engine::TableViewCell* m_cell = nullptr;
    engine::Node* m_container = nullptr;
    std::vector<engine::Node*> m_rows;
    std::vector<engine::Size> m_rowSizes;
    engine::Size m_viewSize;
    WButtonSprite* m_backButton = nullptr;
    WButtonSprite* m_topUpButton = nullptr;
    engine::LayerColor* m_dimLayer = nullptr;
    WSprite* m_rewardPanel = nullptr;
    WSprite* m_levelIcon = nullptr;
    WSprite* m_levelBanner = nullptr;
    WSprite* m_levelTitle = nullptr;
    engine::Label* m_noticeLabel = nullptr;
    engine::Size m_windowSize;
    engine::ProgressTimer* m_progressBar = nullptr;
    engine::Label* m_pointsLabel = nullptr;
    engine::Label* m_progressLabel = nullptr;
    int m_pendingRows = 0;
};
