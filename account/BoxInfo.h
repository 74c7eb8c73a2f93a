// The profile's account box: one page to choose which owned avatar to use, one to change the
// password (old, new and repeated), and a way to the shop. It checks nothing and sends nothing:
// its owner binds its three callbacks to the hub.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/EditBox.h"
#include "engine/LayerColor.h"
#include "engine/TableView.h"
#include "kit/Avatar.h"
#include "kit/WButtonSprite.h"
#include "kit/WSprite.h"
#include "mplib/Records.h"

class BoxInfo : public engine::LayerColor,
                public engine::TableViewDataSource,
                public engine::TableViewDelegate,
                public engine::EditBoxDelegate {
public:
    enum Page { kAvatarPage = 0, kPasswordPage = 1 };
    enum Field { kOldField = 1, kNewField = 2, kRepeatField = 3 };
    static constexpr int kAvatarsPerRow = 4;
    static constexpr float kRowWidth = 560;
    static constexpr float kRowHeight = 140;

    static BoxInfo* create();
    bool init() override;
    ~BoxInfo() override;

    // Page 0 the avatars, any other value the password.
    void changeNode(int page);
    // The owned avatars, followed by avatar 0 (the social-network picture).
    void showAvatars(std::vector<StructItem> avatars);

    void btnAcceptClicked();
    void btnIgnoreClicked();
    void btnCloseClicked();
    void btnShopClicked();
    void scrollViewItemClicked(Avatar* avatar);
    static void setTextForButton(engine::Node* node, const std::string& text);

    // The edit fields' delegate: return moves on to the next field.
    virtual void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    virtual void editBoxReturn(engine::EditBox* box) override;
    virtual std::function<void(std::string, std::string, std::string)> getfuncChangePass() const {
        return m_funcChangePass;
    }
    virtual void setfuncChangePass(std::function<void(std::string, std::string, std::string)> fn) {
        m_funcChangePass = std::move(fn);
    }
    virtual std::function<void(unsigned char)> getFunUseItem() const { return m_funUseItem; }
    virtual void setFunUseItem(std::function<void(unsigned char)> fn) { m_funUseItem = std::move(fn); }
    virtual std::function<void()> getFunGoToShop() const { return m_funGoToShop; }
    virtual void setFunGoToShop(std::function<void()> fn) { m_funGoToShop = std::move(fn); }
    virtual engine::Size getSizePhone() const { return m_sizePhone; }
    virtual void setSizePhone(const engine::Size& size) { m_sizePhone = size; }

    // The avatar grid: rows of four.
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

    // --- What the box shows, for its owner and tests ---
    int getCurrentPage() const { return m_currentPage; }
    uint8_t getChosenAvatar() const { return m_chosenAvatar; }
    const std::vector<StructItem>& getAvatars() const { return m_avatars; }
    engine::TableView* getTable() const { return m_table; }
    engine::EditBox* getField(Field field) const { return m_fields[field - 1]; }
    WSprite* getBoxPicture() const { return m_box; }
    WSprite* getTitle() const { return m_title; }
    WSprite* getMarker() const { return m_marker.get(); }
    engine::Node* getAvatarPage() const { return m_avatarPage; }
    engine::Node* getPasswordPage() const { return m_passwordPage; }
    WButtonSprite* getCloseButton() const { return m_closeButton; }
    WButtonSprite* getShopButton() const { return m_shopButton; }
    WButtonSprite* getAcceptButton() const { return m_acceptButton; }
    WButtonSprite* getIgnoreButton() const { return m_ignoreButton; }
    // The avatars of the shown rows, top row first.
    std::vector<Avatar*> shownAvatars() const;

    BoxInfo() = default;

private:
    void initBox();
    WButtonSprite* addButton(const char* picture, float scale, const engine::Vec2& at, const char* key);
    void park();
    void emptyFields();

    std::function<void(std::string, std::string, std::string)> m_funcChangePass;
    std::function<void(unsigned char)> m_funUseItem;
    std::function<void()> m_funGoToShop;
    engine::Size m_sizePhone;
    std::vector<StructItem> m_avatars;
    uint8_t m_chosenAvatar = 0;
    uint8_t m_currentPage = kAvatarPage;

    WSprite* m_box = nullptr;
    WSprite* m_title = nullptr;
    engine::Node* m_avatarPage = nullptr;
    engine::Node* m_passwordPage = nullptr;
    WButtonSprite* m_closeButton = nullptr;
    WButtonSprite* m_shopButton = nullptr;
    WButtonSprite* m_acceptButton = nullptr;
    WButtonSprite* m_ignoreButton = nullptr;
    engine::TableView* m_table = nullptr;
    engine::EditBox* m_fields[3] = {nullptr, nullptr, nullptr};
    // Held by the box as well: it moves between the avatar cells.
    engine::RefPtr<WSprite> m_marker;
};
