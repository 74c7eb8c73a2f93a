// The box that invites friends of the player's social account: a random selection of up to 30
// friends not yet invited, two to a row with their pictures and names, ticked one by one or all
// at once; the ticked ones go to the platform, which sends the invitations. The overlay builds it
// once and opens it when the server says invitations are open.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/TableView.h"
#include "kit/Avatar.h"
#include "kit/InviteFacebookManager.h"
#include "kit/WButtonSprite.h"
#include "kit/WSprite.h"
#include "kit/WTextButton.h"

class BoxInviteFacebook : public engine::Node,
                          public engine::TableViewDataSource,
                          public engine::TableViewDelegate {
public:
    // How many friends one opening asks for.
    static constexpr unsigned short kSelectionSize = 30;
    static constexpr float kCellWidth = 349;
    static constexpr float kCellHeight = 79;
    // The second slot of a row lies this far right of the first.
    static constexpr float kSlotStep = 350;

    // One friend slot of a row; its pieces belong to the row's cell.
    struct FriendItem {
        engine::Node* slot = nullptr;
        WButtonSprite* background = nullptr;
        Avatar* avatar = nullptr;
        engine::Label* name = nullptr;
        WSprite* checkBox = nullptr;
        WSprite* check = nullptr;
        std::string picture;
        std::string id;
    };

    static BoxInviteFacebook* create();
    bool init() override;
    ~BoxInviteFacebook() override;

    // Showing starts a new selection; both ways the list empties and the loading shows.
    void setVisible(bool visible) override;

    // The friend item and the row's cell of an index, made when missing.
    FriendItem& getFriendItembyId(int index);
    engine::TableViewCell* getCellbyId(int row);
    // Every friend of the selection ticked or not.
    void _checkAll(bool checked);

    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}
    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}

    // The pieces, for the overlay and for tests.
    int getFriendCount() const { return m_friendCount; }
    engine::TableView* getTableView() const { return m_tableView; }
    WSprite* getLoading() const { return m_loading; }
    WButtonSprite* getCheckAllBox() const { return m_checkAllBox; }
    WTextButton* getCheckAllLabel() const { return m_checkAllLabel; }
    WSprite* getCheckAllMark() const { return m_checkAllMark; }
    WButtonSprite* getInviteButton() const { return m_inviteButton; }
    WButtonSprite* getCloseButton() const { return m_closeButton; }

    BoxInviteFacebook() = default;

private:
    // Empties the list and shows the loading.
    void reset();
    void fill(std::vector<StructInviteStorage> friends);
    void makeSlot(engine::TableViewCell* cell, int index, float x);
    // A slot whose friend index is not below the friend count is hidden.
    void showSlots(int row);
    void toggle(int index);
    void checkAllClicked();
    void inviteClicked();
    void closeClicked();
    WButtonSprite* addButton(const char* picture, const char* key, float x, float y);

    engine::Size m_size;
    engine::TableView* m_tableView = nullptr;
    WSprite* m_loading = nullptr;
    WButtonSprite* m_checkAllBox = nullptr;
    WTextButton* m_checkAllLabel = nullptr;
    WSprite* m_checkAllMark = nullptr;
    WButtonSprite* m_inviteButton = nullptr;
    WButtonSprite* m_closeButton = nullptr;
    int m_friendCount = 0;
    std::map<int, FriendItem> m_items;
    std::map<int, engine::RefPtr<engine::TableViewCell>> m_cells;
};
