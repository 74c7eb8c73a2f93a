// A player's profile screen: the picture, name, level, VIP level and both balances, the personal
// data the owner can edit (gender, date of birth, phone, e-mail), four play statistics, the owned
// items and the achievements tabs, and for the owner the avatar and password changes through the
// account box and the VIP levels. Another player's profile dims the four owner's buttons. The
// screen sends nothing itself: the hub binds its callbacks and hands it the answers. It keeps a
// record of the calls the hub makes on it, which the hub's tests read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "account/BoxInfo.h"
#include "account/BoxItem.h"
#include "engine/EditBox.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/TableView.h"
#include "kit/Avatar.h"
#include "kit/WButtonSprite.h"
#include "kit/WScene.h"
#include "kit/WSprite.h"
#include "lobby/StandInScreen.h"
#include "mplib/Records.h"
#include "overlay/StandInJournal.h"
#include "overlay/StructPlayerInfo.h"

class PlayerInfoScene : public WScene,
                        public StandInJournal,
                        public engine::TableViewDataSource,
                        public engine::TableViewDelegate {
    SCREEN_CALLBACK(FuncChangePlayerInfo, void(std::vector<std::string> fields, bool fromProfile))
    SCREEN_CALLBACK(FuncChangePass,
                    void(std::string oldPassword, std::string newPassword, std::string repeated))
    SCREEN_CALLBACK(FuncBack, void())
    SCREEN_CALLBACK(FuncLoadInventory, void(unsigned char type, std::string player))
    SCREEN_CALLBACK(FuncUseItem, void(unsigned char itemId))
    SCREEN_CALLBACK(FuncItemClicked, void(uint32_t itemId))
    SCREEN_CALLBACK(FuncForBoxInfo, void())

public:
    enum Tab { kInfoTab = 1, kItemsTab = 2, kAchievementsTab = 3 };
    enum Row { kGender, kBirthday, kPhone, kEmail, kRows };
    enum Box { kBirthdayBox, kPhoneBox, kEmailBox, kBoxes };
    enum Statistic { kPlayTime, kGames, kWinRate, kBiggestWin, kStatistics };
    // What the inventory request asks for.
    static constexpr unsigned char kAvatarList = 0;
    static constexpr unsigned char kItemList = 4;
    // The client notice of a locked phone or e-mail, whose text names the hotline.
    static constexpr int kLockedNotice = 69;
    static constexpr uint8_t kDimmed = 70;
    static constexpr float kGridWidth = 500;
    static constexpr float kGridRowHeight = 200;
    static constexpr int kItemsPerRow = 3;
    static constexpr const char* kTabNormal = "img_btnNormalSmall.png";
    static constexpr const char* kTabPressed = "img_btnClickedSmall.png";

    static PlayerInfoScene* scene(std::string userName);
    bool init() override;
    ~PlayerInfoScene() override;
    void onKeyBack() override;

    // --- What the hub calls ---
    void showInfo(StructPlayerInfo info);
    // Hands the password and use-item callbacks to the account box.
    void setFunChangePassWord();
    // The server took the profile change: view mode, the values redrawn from UserInfo.
    void ChangeInfoSucess();
    void changePassSuccess();
    void changeAvatarSuccess();
    void showBoxChooseAvatar(std::vector<StructItem> avatars);
    virtual std::vector<StructItem> getListAsset() const { return m_assets; }
    virtual void setListAsset(std::vector<StructItem> assets);
    void showAssetNode();
    void showAssetDetail(unsigned int price, unsigned int duration);

    // --- Inside the screen ---
    void chooseTab(int tab);
    void btnEditClicked();
    void btnUpdateClicked();
    void btnChangeAvatarClicked();
    void btnChangePassClicked();
    void btnVipClicked();
    void btnBackClicked();
    void assetClicked(unsigned int index);
    // Male (true) or female ticked in edit mode.
    void chooseGender(bool male);

    // The grid of owned items: rows of three.
    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}
    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;

    // --- Texts the screen shows ---
    // "dd/mm/yyyy" of the year x 372 + month x 31 + day encoding; empty for 0.
    static std::string birthdayText(uint32_t encoded);
    // Whole hours played, "%d h".
    static std::string playTimeText(uint32_t seconds);

    // --- What the screen shows, for the hub and tests ---
    // The user name the screen was built for; the profile's own once showInfo came.
    const std::string& getUserName() const { return m_userName; }
    const std::string& getProfileUserName() const { return m_profileUserName; }
    const StructPlayerInfo& getInfo() const { return m_info; }
    bool isOwnProfile() const;
    bool isEditing() const;
    int getCurrentTab() const { return m_currentTab; }
    uint8_t getAssetRowCount() const { return static_cast<uint8_t>(m_assetRows); }
    const std::vector<StructItem>& getAvatarList() const { return m_avatars; }
    uint32_t getSelectedItem() const { return m_selectedItem; }
    engine::Node* getPanel(Tab tab) const { return m_panels[tab - 1]; }
    WButtonSprite* getTabButton(Tab tab) const { return m_tabs[tab - 1]; }
    engine::Label* getRowValue(Row row) const { return m_values[row]; }
    engine::EditBox* getEditBox(Box box) const { return m_boxes[box]; }
    WButtonSprite* getLock(Box box) const { return m_locks[box]; }
    WSprite* getTick(bool male) const { return m_ticks[male ? 0 : 1]; }
    WSprite* getCheckBox(bool male) const { return m_checkBoxes[male ? 0 : 1]; }
    engine::Label* getStatistic(Statistic which) const { return m_statistics[which]; }
    WButtonSprite* getEditButton() const { return m_editButton; }
    WButtonSprite* getUpdateButton() const { return m_updateButton; }
    WButtonSprite* getChangeAvatarButton() const { return m_changeAvatarButton; }
    WButtonSprite* getChangePassButton() const { return m_changePassButton; }
    WButtonSprite* getVipButton() const { return m_vipButton; }
    WButtonSprite* getBackButton() const { return m_backButton; }
    WButtonSprite* getSettingsButton() const { return m_settingsButton; }
    // The account box's shop button, the way to the shop.
    WButtonSprite* getShopButton() const { return m_boxInfo->getShopButton(); }
    Avatar* getAvatar() const { return m_avatar; }
    engine::Label* getNameLabel() const { return m_nameLabel; }
    engine::Label* getLevelLabel() const { return m_levelLabel; }
    engine::Label* getCoinLabel() const { return m_coinLabel; }
    engine::Label* getChipLabel() const { return m_chipLabel; }
    engine::Label* getVipLabel() const { return m_vipLabel; }
    WSprite* getVipIcon() const { return m_vipIcon; }
    BoxInfo* getBoxInfo() const { return m_boxInfo; }
    BoxItem* getBoxItem() const { return m_boxItem; }
    engine::TableView* getGrid() const { return m_grid; }
    WSprite* getScrollHint() const { return m_scrollHint; }

    explicit PlayerInfoScene(std::string userName) : m_userName(std::move(userName)) {}

private:
    void buildHeader();
    void buildTopBar();
    void buildInfoPanel();
    void buildStatistics();
    void buildPanels();
    void openAvatarPanel();
    void leaveEditMode();
    // View mode's row values from UserInfo.
    void showGender(uint8_t gender, bool ticks);
    // A lock on the phone or e-mail box while the stored value is set.
    void lockStored();
    void lockedTapped(Box box);
    void showScrollHint();
    // A centred caption of the key's text, tag 1.
    static void _setTextForButton(engine::Node* button, const std::string& key, float scale);

    std::string m_userName;
    std::string m_profileUserName;
    StructPlayerInfo m_info;
    std::vector<StructItem> m_assets;
    std::vector<StructItem> m_avatars;
    size_t m_assetRows = 0;
    uint32_t m_selectedItem = 0;
    uint8_t m_currentTab = 0;

    engine::Node* m_panels[3] = {nullptr, nullptr, nullptr};
    WButtonSprite* m_tabs[3] = {nullptr, nullptr, nullptr};
    engine::Label* m_values[kRows] = {nullptr, nullptr, nullptr, nullptr};
    engine::EditBox* m_boxes[kBoxes] = {nullptr, nullptr, nullptr};
    WButtonSprite* m_locks[kBoxes] = {nullptr, nullptr, nullptr};
    WSprite* m_checkBoxes[2] = {nullptr, nullptr};
    WSprite* m_ticks[2] = {nullptr, nullptr};
    WButtonSprite* m_genderTexts[2] = {nullptr, nullptr};
    WButtonSprite* m_editButton = nullptr;
    WButtonSprite* m_updateButton = nullptr;
    WButtonSprite* m_changeAvatarButton = nullptr;
    WButtonSprite* m_changePassButton = nullptr;
    WButtonSprite* m_vipButton = nullptr;
    WButtonSprite* m_backButton = nullptr;
    WButtonSprite* m_settingsButton = nullptr;
    Avatar* m_avatar = nullptr;
    engine::Label* m_nameLabel = nullptr;
    engine::Label* m_levelLabel = nullptr;
    engine::Label* m_coinLabel = nullptr;
    engine::Label* m_chipLabel = nullptr;
    engine::Label* m_vipLabel = nullptr;
    WSprite* m_vipIcon = nullptr;
    WSprite* m_chipPlate = nullptr;
    engine::Label* m_statistics[kStatistics] = {nullptr, nullptr, nullptr, nullptr};
    BoxInfo* m_boxInfo = nullptr;
    BoxItem* m_boxItem = nullptr;
    engine::LayerColor* m_itemsLayer = nullptr;
    engine::TableView* m_grid = nullptr;
    WSprite* m_scrollHint = nullptr;
};
