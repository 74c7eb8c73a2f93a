// The gifts screen: a menu of the lucky card draw (with the free-turn badge), the social
// invitation, the daily tasks and the gift code; the daily task list with each task's progress
// and a get-reward button for a task done; the card box over the menu and the share box over the
// whole screen. The screen sends nothing itself: the hub binds its callbacks to requests and hands
// it the answers. It keeps a record of the calls the hub makes on it, which the hub's tests read.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "account/BoxLucky.h"
#include "account/BoxShareGame.h"
#include "engine/Label.h"
#include "engine/Ref.h"
#include "engine/TableView.h"
#include "kit/WButtonSprite.h"
#include "kit/WScene.h"
#include "kit/WSprite.h"
#include "lobby/StandInScreen.h"
#include "mplib/Records.h"
#include "overlay/StandInJournal.h"

class LuckyScene : public WScene,
                   public StandInJournal,
                   public engine::TableViewDataSource,
                   public engine::TableViewDelegate {
    SCREEN_CALLBACK(FuncBack, void())
    SCREEN_CALLBACK(FuncStartRoll, void(int type))
    SCREEN_CALLBACK(FuncStartOpenCard, void())
    SCREEN_CALLBACK(FuncLoadTask, void())
    SCREEN_CALLBACK(FuncLoadShare, void())
    SCREEN_CALLBACK(FuncGetReward, void(std::string taskId))
    SCREEN_CALLBACK(FuncGiftCode, void(std::string code))

public:
    // The menu's items, top to bottom.
    enum Item { kCardItem, kInviteItem, kTaskItem, kGiftCodeItem, kItems };
    static constexpr int kBadgeTag = 1;
    static constexpr int kRewardButtonTag = 1;
    static constexpr int kCardBoxOrder = 999;
    static constexpr int kShareBoxOrder = 1000;
    static constexpr float kRowGap = 5;
    static constexpr float kCaptionScale = 0.4f;
    static constexpr float kBadgeScale = 0.3f;
    // A task's states: in progress, done with the reward waiting; any other value is rewarded.
    static constexpr uint8_t kTaskDoing = 0;
    static constexpr uint8_t kTaskDone = 1;

    static LuckyScene* scene();
    bool init() override;
    ~LuckyScene() override;

    void onKeyBack() override;
    void btnBackClicked();

    // Not kept: handed to the share box as what its OK runs.
    void setFuncConnectAcount(std::function<void(std::string)> fn);
    const std::function<void(std::string)>& getFuncConnectAcount() const { return m_funcConnectAcount; }

    // --- What the hub calls ---
    void setItemId(unsigned char) {}
    void setResultOpenCard(const unsigned char& item, const unsigned int& amount);
    void setFreeTurn(unsigned int turns);
    void stopRule();
    void updateListTask(std::vector<StructTaskInfo> tasks);
    void completeTask(std::string taskId);
    void showBoxShare(int state, std::string link, unsigned char percent);
    // Opens the share box empty and asks for the link.
    void showBoxShare();
    // The task list's request was refused: the spinner goes and the menu shows again.
    void endTaskWait();

    // --- Inside the screen ---
    engine::Node* addNewTask(const StructTaskInfo& task);
    void clearData();
    void onReload();
    // The gift badge after a pick: the counter with dot separators, hidden at 0.
    void refreshBadge();
    // The percent a task in progress shows: 0 for a target of 0.
    static uint64_t percentOf(uint32_t progress, uint32_t target);

    // The table view's data source and delegate: one cell holding every row.
    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView*) override { return 1; }
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}
    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}

    // --- What the screen shows, for tests ---
    engine::Node* getMenu() const { return m_menu; }
    // Null for the gift-code item when the entry is off.
    WButtonSprite* getMenuItem(int item) const { return m_items[item]; }
    WSprite* getBadge() const { return m_badge; }
    engine::Label* getBadgeLabel() const { return m_badgeLabel; }
    BoxLucky* getBoxLucky() const { return m_boxLucky; }
    BoxShareGame* getBoxShare() const { return m_boxShare; }
    engine::TableView* getTable() const { return m_table; }
    WSprite* getSpinner() const { return m_spinner; }
    WButtonSprite* getBackButton() const { return m_backButton; }
    const std::vector<engine::Node*>& getRows() const { return m_rows; }
    engine::Node* getContent() const { return m_content.get(); }

    LuckyScene() = default;

private:
    void buildTopBar();
    void buildMenu();
    void openInvitation();
    void openTasks();
    void showMenu();

    std::function<void(std::string)> m_funcConnectAcount;
    engine::Node* m_menu = nullptr;
    WButtonSprite* m_items[kItems] = {nullptr, nullptr, nullptr, nullptr};
    WSprite* m_badge = nullptr;
    engine::Label* m_badgeLabel = nullptr;
    BoxLucky* m_boxLucky = nullptr;
    BoxShareGame* m_boxShare = nullptr;
    engine::TableView* m_table = nullptr;
    engine::Size m_cellSize;
    engine::RefPtr<engine::TableViewCell> m_cell;
    engine::RefPtr<engine::Node> m_content;
    std::vector<float> m_rowHeights;
    std::vector<engine::Node*> m_rows;
    WSprite* m_spinner = nullptr;
    WButtonSprite* m_backButton = nullptr;
};
