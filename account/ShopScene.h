// The shop screen, in two modes on one layout. Shop mode: the avatar grid (and an item grid a
// second tab would show), whose cells ask the server for an item's price and duration, show them
// in the item detail box and buy from there. Reward mode, where a new screen starts: the VIP
// reward catalogue, a card panel and a grid of reward cells drawn from the lists set on the
// screen. The screen sends nothing itself: the hub binds its callbacks and hands it the answers.
// It keeps a record of the calls the hub makes on it, which the hub's tests read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "account/BoxItem.h"
#include "account/BoxReward.h"
#include "engine/ClippingRect.h"
#include "engine/Label.h"
#include "engine/TableView.h"
#include "kit/WButtonSprite.h"
#include "kit/WScene.h"
#include "kit/WSprite.h"
#include "lobby/StandInScreen.h"
#include "mplib/Records.h"
#include "overlay/StandInJournal.h"
#include "shell/LobbyForms.h"

class ShopScene : public WScene,
                  public StandInJournal,
                  public engine::TableViewDataSource,
                  public engine::TableViewDelegate {
    SCREEN_CALLBACK(FuncBack, void())
    SCREEN_CALLBACK(FuncItemClicked, void(int itemId))
    SCREEN_CALLBACK(FuncBuyItem, void(int itemId))
    SCREEN_CALLBACK(FuncLoadListReward, void(unsigned char type))
    SCREEN_CALLBACK(FuncTakeReward, void(unsigned char type, StructTakeReward form))

public:
    static constexpr int kAvatars = 33;
    static constexpr int kFirstItem = 201;
    static constexpr float kRowWidth = 618;
    static constexpr float kRowHeight = 208;
    static constexpr float kTableHeight = 380;
    static constexpr int kTopBarOrder = 50;
    static constexpr int kBoxOrder = 51;
    // The client notices after a purchase: an avatar taken into use, any other item bought.
    static constexpr int kAvatarInUse = 80;
    static constexpr int kItemBought = 12;
    static constexpr const char* kTabPressed = "btn_shop_pressed.png";
    static constexpr const char* kTabNormal = "btn_shop_normal.png";

    static ShopScene* scene();
    bool init() override;
    ~ShopScene() override;
    void onKeyBack() override;

    // --- What the hub calls ---
    // Shop mode on the avatar tab.
    void showShop();
    void showItemDetail(int price, int duration, bool gold);
    virtual void setPriceItemChoosed(unsigned int price) { m_priceItemChoosed = price; }
    // The server confirmed the purchase: the charged balance goes down, the box turns read-only.
    void buyItemSuccess();

    // --- Reward mode ---
    // The card panel's networks, in the radios' order.
    static constexpr int kNetworks = 3;
    static constexpr int kListClosed = 1;
    static constexpr int kListOpen = 2;
    // The client message that asks to confirm a card claim.
    static constexpr int kConfirmCard = 51;
    // A claim confirmed by the server: the gold goes down by the chosen price, never below
    // nothing, and the reward box closes.
    void rewardItemSuccess();
    void reloadTableView();
    void rewardItemClicked(unsigned char index);
    void radioClicked(unsigned char index);
    void btnChooseCardClicked();
    // Fills the drop list with the chosen network's cards and preselects its first.
    void createDropBox();
    void btnTelcoClicked(unsigned int value);
    // The exchange button: asks to confirm the chosen card's claim.
    void btnRewardClicked();
    void performRewardCard();
    // The hidden switch's action: reward mode on its card tab.
    void switchToReward();
    // The network word a card's lowered name must hold: "viettel", "mobiphone", else "vinaphone".
    static std::string networkOf(unsigned char index);
    virtual std::vector<StructRewardVIP> getListCardReward() const { return m_listCardReward; }
    virtual void setListCardReward(std::vector<StructRewardVIP> list) { m_listCardReward = std::move(list); }
    virtual std::vector<StructRewardVIP> getListItemReward() const { return m_listItemReward; }
    virtual void setListItemReward(std::vector<StructRewardVIP> list) { m_listItemReward = std::move(list); }

    // --- Inside the screen ---
    void btnAvatarClicked();
    void btnItemClicked();
    void btnSupportClicked();
    void btnBackClicked();
    virtual unsigned int getItemChoosed() const { return m_itemChoosed; }
    virtual void setItemChoosed(unsigned int id) { m_itemChoosed = id; }
    virtual unsigned int getPriceItemChoosed() const { return m_priceItemChoosed; }

    // The table view's data source and delegate: rows of three cells.
    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}
    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;

    // --- What the screen shows ---
    bool isShopShown() const { return m_shopMode; }
    int getCurrentTab() const { return m_currentTab; }
    size_t getItemCount() const { return m_itemCount; }
    bool isGoldItem() const { return m_goldItem; }
    engine::TableView* getTable() const { return m_table; }
    // Tabs 1 to 3.
    WButtonSprite* getTabButton(int tab) const { return m_tabs[tab - 1]; }
    WSprite* getMarker() const { return m_marker; }
    WButtonSprite* getBackButton() const { return m_backButton; }
    WButtonSprite* getSettingsButton() const { return m_settingsButton; }
    engine::Node* getCardPanel() const { return m_cardPanel; }
    const std::vector<WButtonSprite*>& getRadios() const { return m_radios; }
    WButtonSprite* getChooser() const { return m_chooser; }
    WSprite* getDropList() const { return m_dropList; }
    WSprite* getArrow() const { return m_arrow; }
    engine::Label* getValueLabel() const { return m_valueLabel; }
    engine::Label* getPriceLabel() const { return m_priceLabel; }
    WButtonSprite* getExchangeButton() const { return m_exchangeButton; }
    WButtonSprite* getRewardSwitch() const { return m_rewardSwitch; }
    // The drop list's entries, top first.
    std::vector<WButtonSprite*> getDropEntries() const;
    unsigned char getTelcoIndex() const { return m_telcoIndex; }
    bool isDropListBusy() const { return m_dropListBusy; }
    const std::string& getChosenCardCode() const { return m_chosenCardCode; }
    unsigned int getChosenCardAmount() const { return m_chosenCardAmount; }
    BoxItem* getBoxItem() const { return m_boxItem; }
    BoxReward* getBoxReward() const { return m_boxReward; }
    engine::Label* getCoinLabel() const { return m_coinLabel; }
    engine::Label* getGoldLabel() const { return m_goldLabel; }

    ShopScene() = default;

private:
    void buildLeftColumn();
    void buildTopBar();
    void buildCardPanel();
    // The arrow at rest under the chooser's right end, or bouncing there while the list is closed.
    void placeArrow(bool bouncing);
    // Asks to confirm a card claim of the amount and price, or toasts that the gold is short.
    void confirmCard(uint64_t amount, unsigned int price, std::function<void()> ok);
    void claimCard(const std::string& code);
    void switchToShop();
    // Presses the tab's button and marks it; the others go back to normal.
    void pressTab(int tab);
    void showTable(float x);
    void hideTable();
    void _itemClicked(int id);
    static void _setTextForButton(engine::Node* button, const std::string& text);
    static void click();

    unsigned int m_itemChoosed = 0;
    unsigned int m_priceItemChoosed = 0;
    std::vector<StructRewardVIP> m_listCardReward;
    std::vector<StructRewardVIP> m_listItemReward;
    // How many cells the grid shows, counted in full (256 offers show 256 cells).
    size_t m_itemCount = 0;
    uint8_t m_currentTab = 1;
    bool m_shopMode = false;
    bool m_goldItem = false;

    WSprite* m_background = nullptr;
    engine::TableView* m_table = nullptr;
    WButtonSprite* m_tabs[3] = {nullptr, nullptr, nullptr};
    WSprite* m_marker = nullptr;
    WButtonSprite* m_shopSwitch = nullptr;
    WButtonSprite* m_rewardSwitch = nullptr;
    WButtonSprite* m_backButton = nullptr;
    WButtonSprite* m_settingsButton = nullptr;
    engine::Label* m_coinLabel = nullptr;
    engine::Label* m_goldLabel = nullptr;
    engine::Node* m_cardPanel = nullptr;
    BoxItem* m_boxItem = nullptr;
    BoxReward* m_boxReward = nullptr;

    unsigned char m_telcoIndex = 0;
    bool m_dropListBusy = false;
    std::string m_chosenCardCode;
    unsigned int m_chosenCardAmount = 0;
    std::vector<WButtonSprite*> m_radios;
    WButtonSprite* m_chooser = nullptr;
    WSprite* m_dropList = nullptr;
    WSprite* m_arrow = nullptr;
    engine::Label* m_valueLabel = nullptr;
    engine::Label* m_priceLabel = nullptr;
    WButtonSprite* m_exchangeButton = nullptr;
};
