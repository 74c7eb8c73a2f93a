// The list of players the seated player may invite to the table. The overlay builds it once and
// opens it empty with its loading animation; the list of invitable players fills it. Unlike the
// other boxes it sends its invitations to the server itself.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/TableView.h"
#include "kit/WSprite.h"
#include "mplib/Records.h"

class Avatar;
class TableViewCustom;
class WButtonSprite;

class BoxInvite : public WSprite, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    // The widgets of one row, made with the row's cell.
    struct InviteItem {
        Avatar* avatar = nullptr;
        engine::Label* name = nullptr;
        engine::Label* level = nullptr;
        WSprite* moneyIcon = nullptr;
        engine::Label* money = nullptr;
        WButtonSprite* invite = nullptr;
        // The user the row shows, kept by value: a tap invites this user, whatever became of the
        // list it came from.
        std::string userName;
    };

    static constexpr float kRowWidth = 635;
    static constexpr float kRowHeight = 72;

    static BoxInvite* create();

    // Shows the loading animation with no rows.
    void clear();
    void setData(std::vector<StructPlayerForInvite> players);
    // Sends the invitation to that user, without waiting for an answer.
    void processInvitePlayer(std::string userName);
    // Shows the loading animation, empties the table and asks the server for the invitable players.
    void changeTab();
    // Each button is visible when its text is not empty; a tap runs the function when set.
    void setButtonOne(std::string text, std::function<void()> fn);
    void setButtonTwo(std::string text, std::function<void()> fn);
    void setButtonThree(std::string text, std::function<void()> fn);

    // The buttons (1 to 3), their labels and actions, as set.
    WButtonSprite* getButton(int index) const { return m_buttons.at(index - 1); }
    const std::string& getButtonText(int index) const { return m_buttonTexts.at(index - 1); }
    std::function<void()> getButtonAction(int index) const { return m_buttonActions.at(index - 1); }

    // The row items and the kept cell of index i; missing indexes up to i are added empty first.
    InviteItem& getInviteItembyId(int i);
    engine::TableViewCell* getCellbyId(int i);
    // How many row items exist (rows made or asked for so far).
    size_t getItemCount() const { return m_items.size(); }
    ssize_t getRowCount() const { return m_rowCount; }
    int getTab() const { return m_tab; }
    WSprite* getLoading() const { return m_loading; }
    TableViewCustom* getTable() const { return m_table; }

    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    // Rows take their own taps; a touched cell (like a scroll or a zoom) does nothing.
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}

    BoxInvite() = default;
    bool init() override;

private:
    void initBox();
    void makeRow(int i);
    void inviteFromRow(int i, const std::string& userName);
    void setButton(int index, std::string text, std::function<void()> fn);
    void _sortButton();
    void showLoading();

    TableViewCustom* m_table = nullptr;
    WSprite* m_loading = nullptr;
    WSprite* m_front = nullptr;
    ssize_t m_rowCount = 0;
    int m_tab = 2;
    std::vector<engine::RefPtr<engine::TableViewCell>> m_cells;
    std::vector<InviteItem> m_items;
    std::vector<WButtonSprite*> m_buttons = std::vector<WButtonSprite*>(3);
    std::vector<std::string> m_buttonTexts = std::vector<std::string>(3);
    std::vector<std::function<void()>> m_buttonActions = std::vector<std::function<void()>>(3);
};
