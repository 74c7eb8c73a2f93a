// The top-up and reward screen: one class in two tab sets. A top bar with the player, the two
// balances, settings and Back; under it a row of tabs over the pages. The top-up set (screen 13)
// has the telco card, SMS, card-payment and exchange pages; the reward set (screen 14) the card
// and item rewards, the agents, the history and the gold transfer. With store purchases closed the
// screen shows one page alone under its centred tab. The screen sends nothing itself: the hub
// binds its callbacks to requests and hands it the answers; it keeps a record of those calls,
// which the hub's tests read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "account/BoxReward.h"
#include "account/ChacItem.h"
#include "engine/ClippingRect.h"
#include "engine/EditBox.h"
#include "engine/Label.h"
#include "engine/ScrollView.h"
#include "kit/Avatar.h"
#include "kit/WButtonSprite.h"
#include "kit/WScene.h"
#include "kit/WSprite.h"
#include "lobby/StandInScreen.h"
#include "mplib/Records.h"
#include "overlay/StandInJournal.h"
#include "shell/LobbyForms.h"
#include "shell/SceneType.h"

class ExchangeScreen : public WScene, public StandInJournal, public engine::EditBoxDelegate {
public:
    enum class TabSet { TopUp, Reward };

    // The tab that shows one page alone (store purchases closed).
    static constexpr unsigned char kStoreClosedTab = 6;
    // Top-up set pages.
    static constexpr unsigned char kTelcoTab = 0;
    static constexpr unsigned char kSmsTab = 1;
    static constexpr unsigned char kCardPaymentTab = 2;
    static constexpr unsigned char kExchangeTab = 3;
    // Reward set pages.
    static constexpr unsigned char kCardRewardTab = 0;
    static constexpr unsigned char kItemRewardTab = 1;
    static constexpr unsigned char kAgentsTab = 2;
    static constexpr unsigned char kHistoryTab = 3;
    static constexpr unsigned char kTransferTab = 4;
    // The transfer form's edit boxes by tag, and its confirm button.
    static constexpr int kReceiverBox = 1;
    static constexpr int kPasswordBox = 2;
    static constexpr int kAmountBox = 3;
    static constexpr int kReasonBox = 4;
    static constexpr int kConfirmTag = 501;
    // The exchange rows: their tag, spacing and height on the page.
    static constexpr int kExchangeRowTag = 1;
    static constexpr float kRowStep = 145 * 1.2f;
    static constexpr float kRowY = 175;
    // The client messages of the pages: an exchange to confirm, an amount that is not a number.
    static constexpr int kConfirmExchange = 41;
    static constexpr int kAmountInvalid = 69;
    // The telco card page: the carrier chooser's tag while the list is closed and open, the form's
    // edit boxes by tag, and the card values of the promotion table's rows.
    static constexpr int kListClosed = 1;
    static constexpr int kListOpen = 2;
    static constexpr int kSerialBox = 1;
    static constexpr int kCardNumberBox = 2;
    static constexpr uint32_t kCardValues[] = {10000, 20000, 50000, 100000, 200000, 500000};
    // How far the carrier list drops, and its moves down and up.
    static constexpr float kListDrop = 180;
    static constexpr double kOpenSeconds = 0.5;
    static constexpr double kCloseSeconds = 0.4;
    // The SMS and card-payment rows' tag.
    static constexpr int kPackageRowTag = 1;

    bool init() override;
    ~ExchangeScreen() override;

    TabSet getTabSet() const { return m_tabSet; }
    size_t tabCount() const { return m_tabSet == TabSet::TopUp ? 4 : 5; }
    // The page shown alone with store purchases closed.
    unsigned char singlePage() const { return m_tabSet == TabSet::TopUp ? kCardPaymentTab : kTransferTab; }

    // --- What the hub calls ---
    void showTab(unsigned char tab);
    unsigned char getTab() const { return m_tab; }
    // Kind 1: the coin balance; any other kind: the gold balance.
    void setMoney(int kind, int value);
    void showRechacPromotion(std::vector<StructPromotion> steps);
    void createTabsEtemetInfo();
    void showVisaItems();
    void showExchangeItems();
    void showCardsReward(std::vector<StructRewardVIP> offers);
    void showItemsReward(std::vector<StructRewardVIP> offers);
    void rewardItemSuccess();
    void showPheTranfer(unsigned char fee);
    void resetBoxTranfer();
    void showHistoryReward(std::vector<StructHistoryExchange> history);
    void showListAgents(std::string agents);

    // --- The reward pages ---
    // A reward cell tapped: a card asks to confirm its claim, an item opens the detail box.
    void rewardItemClicked(unsigned char index, bool isCard);
    // The card confirmation's OK: claims card reward itemChoosed.
    void performRewardCard();
    // The pieces between separators, as a line reader with that separator reads them: none after
    // a last separator, empty ones between two in a row, none at all for an empty text.
    static std::vector<std::string> split(const std::string& text, char separator);
    // The history row's date: day and month, hour and minute of the time in the set zone.
    static std::string historyTime(uint32_t seconds);

    // --- Inside the screen ---
    // The telco card page: the chooser opens or closes the carrier list; a carrier button picks
    // its carrier (1 to 4) and closes it; recharge checks the form and hands the card on.
    void btnChooseCardClicked();
    void btnTelcoClicked(unsigned char carrier);
    void btnRechacClicked(bool withSound);
    // Whether every byte of the text is a digit (an empty text is).
    static bool isNumber(const std::string& text);
    // A carrier's caption and the code sent with its card; empty for a value other than 1 to 4.
    static std::string carrierCaption(unsigned char carrier);
    static std::string carrierCode(unsigned char carrier);
    unsigned char getChosenCarrier() const { return m_carrier; }
    bool isChooserBusy() const { return m_chooserBusy; }
    // The SMS page: a carrier tab, the rows of its packages, a turned row's texts in the notes
    // and the carrier's texts back.
    void showEtemetView(unsigned char tab, std::string code);
    void showSmsElements();
    void showSyntaxEtemet(std::string first, std::string second, std::string price);
    void rollBackState();
    void showConfirmExchange(StructXMoney offer);
    // The transfer form's confirm button.
    void confirmTransfer();
    void onKeyBack() override;
    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::EditBox* box) override;

    virtual uint32_t getItemChoosed() const { return m_itemChoosed; }
    virtual void setItemChoosed(uint32_t index) { m_itemChoosed = index; }
    virtual uint32_t getPriceItemChoosed() const { return m_priceItemChoosed; }
    virtual void setPriceItemChoosed(uint32_t price) { m_priceItemChoosed = price; }
    virtual std::vector<StructXMoney> getListExchangeRubToCoin() const { return m_exchangeOffers; }
    virtual void setListExchangeRubToCoin(std::vector<StructXMoney> offers);
    virtual std::vector<StructVISAInfo> getListvisaInfoChip() const { return m_visaInfo; }
    virtual void setListvisaInfoChip(std::vector<StructVISAInfo> packages);
    virtual std::vector<StructTelcoInfo> getListEtemetInfoTelco() const { return m_telcoInfo; }
    virtual void setListEtemetInfoTelco(std::vector<StructTelcoInfo> carriers);
    virtual std::vector<StructEtemetInfo> getListEtemetInfo() const { return m_etemetInfo; }
    virtual void setListEtemetInfo(std::vector<StructEtemetInfo> packages);

    SCREEN_CALLBACK(FuncBack, void())
    SCREEN_CALLBACK(FuncGoToInfoScene, void(SceneType type, int value, std::string flag))
    SCREEN_CALLBACK(FuncReChange, void(std::string telco, std::string number, std::string serial))
    SCREEN_CALLBACK(FuncLoadEtemetInfo, void(unsigned char kind))
    SCREEN_CALLBACK(FuncLoadVisaInfo, void(unsigned char kind))
    SCREEN_CALLBACK(FuncLoadExchangeRate, void(unsigned char type))
    SCREEN_CALLBACK(FuncExchange, void(std::string offer))
    SCREEN_CALLBACK(FuncLoadRechargeRate, void())
    SCREEN_CALLBACK(FuncLoadListReward, void(unsigned char type))
    SCREEN_CALLBACK(FuncTakeReward, void(unsigned char type, StructTakeReward form))
    SCREEN_CALLBACK(FuncTranferMoney, void(StructTranferMoney form))
    SCREEN_CALLBACK(FuncLoadAgents, void())
    SCREEN_CALLBACK(FuncLoadHisstoryReward, void())

public:
    // What the screen shows (tests and the snapshots).
    WSprite* getTopBar() const { return m_topBar; }
    WSprite* getBottomPanel() const { return m_bottomPanel; }
    Avatar* getAvatar() const { return m_avatar; }
    engine::Label* getLevelLabel() const { return m_levelLabel; }
    WSprite* getCoinBar() const { return m_coinBar; }
    WSprite* getGoldBar() const { return m_goldBar; }
    engine::Label* getCoinLabel() const { return m_coinLabel; }
    engine::Label* getGoldLabel() const { return m_goldLabel; }
    WButtonSprite* getSettingsButton() const { return m_settingsButton; }
    WButtonSprite* getBackButton() const { return m_backButton; }
    const std::vector<WButtonSprite*>& getTabs() const { return m_tabs; }
    const std::vector<engine::Node*>& getPages() const { return m_pages; }
    // Whether the tab shows its chosen picture.
    bool isTabChosen(size_t tab) const;
    engine::ClippingRect* getExchangeClip() const { return m_exchangeClip; }
    engine::ScrollView* getExchangeView() const { return m_exchangeView; }
    std::vector<ChacItem*> getExchangeRows() const;
    WButtonSprite* getChooser() const { return m_chooser; }
    engine::ClippingRect* getCarrierClip() const { return m_carrierClip; }
    WSprite* getCarrierPanel() const { return m_carrierPanel; }
    const std::vector<WButtonSprite*>& getCarrierButtons() const { return m_carrierButtons; }
    engine::Label* getChosenCarrierLabel() const { return m_carrierLabel; }
    engine::EditBox* getCardNumberBox() const { return m_cardNumberBox; }
    engine::EditBox* getSerialBox() const { return m_serialBox; }
    WButtonSprite* getRechargeButton() const { return m_rechargeButton; }
    WSprite* getPromotionPanel() const { return m_promotionPanel; }
    const std::vector<engine::Label*>& getPromotionValues() const { return m_promotionValues; }
    const std::vector<engine::Label*>& getPromotionPercents() const { return m_promotionPercents; }
    const std::vector<WButtonSprite*>& getSmsTabs() const { return m_smsTabs; }
    engine::Label* getUpperNote() const { return m_upperNote; }
    engine::Label* getLowerNote() const { return m_lowerNote; }
    engine::ScrollView* getSmsView() const { return m_smsView; }
    engine::ScrollView* getVisaView() const { return m_visaView; }
    std::vector<ChacItem*> getSmsRows() const { return _rowsOf(m_smsView); }
    std::vector<ChacItem*> getVisaRows() const { return _rowsOf(m_visaView); }
    const std::vector<StructEtemetInfo>& getCarrierPackages() const { return m_carrierPackages; }
    const std::string& getCarrierCode() const { return m_carrierCode; }
    engine::EditBox* getReceiverBox() const { return m_receiverBox; }
    engine::EditBox* getPasswordBox() const { return m_passwordBox; }
    engine::EditBox* getAmountBox() const { return m_amountBox; }
    engine::EditBox* getReasonBox() const { return m_reasonBox; }
    engine::Label* getReceivedLabel() const { return m_receivedLabel; }
    engine::Label* getFeeLabel() const { return m_feeLabel; }
    WButtonSprite* getConfirmButton() const { return m_confirmButton; }
    WSprite* getIntroBox() const { return m_introBox; }
    BoxReward* getBoxReward() const { return m_boxReward; }
    engine::ScrollView* getCardRewardView() const { return m_cardRewardView; }
    engine::ScrollView* getItemRewardView() const { return m_itemRewardView; }
    engine::ScrollView* getAgentsView() const { return m_agentsView; }
    engine::ScrollView* getHistoryView() const { return m_historyView; }
    const std::vector<StructRewardVIP>& getCardRewards() const { return m_cardRewards; }
    const std::vector<StructRewardVIP>& getItemRewards() const { return m_itemRewards; }
    // The rows of the agents and history lists, top first, and the cells of a reward list.
    std::vector<engine::Node*> getAgentRows() const { return _listRows(m_agentsView); }
    std::vector<engine::Node*> getHistoryRows() const { return _listRows(m_historyView); }
    std::vector<engine::Node*> getRewardCells(bool cards) const {
        return _listRows(cards ? m_cardRewardView : m_itemRewardView);
    }
    const std::vector<engine::Vec2>& getColumns() const { return m_columns; }

protected:
    explicit ExchangeScreen(TabSet tabSet) : m_tabSet(tabSet) {}

private:
    void _buildTopBar();
    void _buildTabs();
    void _buildExchangePage();
    void _buildTelcoPage();
    void _buildSmsPage();
    void _buildVisaPage();
    // A page's clipped list of rows, scrolling one way or not at all.
    engine::ScrollView* _buildRowList(engine::Node* page, engine::ScrollView::Direction direction);
    static std::vector<ChacItem*> _rowsOf(engine::ScrollView* view);
    // The notes with the carrier's texts.
    void _showCarrierNotes();
    void _closeCarrierList();
    void _buildTransferPage();
    void _buildRewardPages();
    // A reward page's grid: the cells of one kind, `perRow` to a row of the height, at the
    // horizontal step of the cell's width times `spread`.
    void _showRewardGrid(engine::ScrollView* view, const std::vector<StructRewardVIP>& offers, bool cards);
    // An agents or history page: its header over a clipped list.
    engine::ScrollView* _buildListPage(engine::Node* page, const char* header);
    static std::vector<engine::Node*> _listRows(engine::ScrollView* view);
    // Empties a list and sets its content height, at least the view's, its top in view.
    static void _resetList(engine::ScrollView* view, float height);
    std::string _tabPicture(bool chosen) const;
    void _chooseTab(size_t tab, bool chosen);
    // Writes a balance label: what setMoney does, without the record.
    void _showMoney(int kind, unsigned int value);
    void _askForPage(unsigned char tab);
    void _clearTransferForm();
    // The received amount for the amount as given, its right end at the amount box's right edge.
    void _showReceived(const std::string& text);
    // The amount box's text as a number, or the notice that it is not one (the box emptied).
    bool _readAmount(bool wholeText, uint32_t& amount);
    bool _hasSocialAccount() const;
    void _click();

    TabSet m_tabSet;
    unsigned char m_tab = 0;
    uint32_t m_itemChoosed = 0;
    uint32_t m_priceItemChoosed = 0;
    std::vector<StructXMoney> m_exchangeOffers;
    std::vector<StructVISAInfo> m_visaInfo;
    std::vector<StructTelcoInfo> m_telcoInfo;
    std::vector<StructEtemetInfo> m_etemetInfo;
    std::vector<engine::Vec2> m_columns;

    WSprite* m_topBar = nullptr;
    WSprite* m_bottomPanel = nullptr;
    Avatar* m_avatar = nullptr;
    engine::Label* m_levelLabel = nullptr;
    WSprite* m_coinBar = nullptr;
    WSprite* m_goldBar = nullptr;
    engine::Label* m_coinLabel = nullptr;
    engine::Label* m_goldLabel = nullptr;
    WButtonSprite* m_settingsButton = nullptr;
    WButtonSprite* m_backButton = nullptr;
    std::vector<WButtonSprite*> m_tabs;
    std::vector<engine::Node*> m_pages;

    engine::ClippingRect* m_exchangeClip = nullptr;
    engine::ScrollView* m_exchangeView = nullptr;

    unsigned char m_carrier = 1;
    bool m_chooserBusy = false;
    WButtonSprite* m_chooser = nullptr;
    engine::ClippingRect* m_carrierClip = nullptr;
    WSprite* m_carrierPanel = nullptr;
    std::vector<WButtonSprite*> m_carrierButtons;
    engine::Label* m_carrierLabel = nullptr;
    engine::EditBox* m_cardNumberBox = nullptr;
    engine::EditBox* m_serialBox = nullptr;
    WButtonSprite* m_rechargeButton = nullptr;
    WSprite* m_promotionPanel = nullptr;
    std::vector<engine::Label*> m_promotionValues;
    std::vector<engine::Label*> m_promotionPercents;

    std::vector<StructEtemetInfo> m_carrierPackages;
    std::string m_carrierCode;
    std::string m_carrierCaption;
    std::string m_carrierAmount;
    std::vector<WButtonSprite*> m_smsTabs;
    engine::Label* m_upperNote = nullptr;
    engine::Label* m_lowerNote = nullptr;
    engine::ScrollView* m_smsView = nullptr;
    engine::ScrollView* m_visaView = nullptr;

    engine::EditBox* m_receiverBox = nullptr;
    engine::EditBox* m_passwordBox = nullptr;
    engine::EditBox* m_amountBox = nullptr;
    engine::EditBox* m_reasonBox = nullptr;
    engine::Label* m_receivedLabel = nullptr;
    engine::Label* m_feeLabel = nullptr;
    WButtonSprite* m_confirmButton = nullptr;
    WSprite* m_introBox = nullptr;
    BoxReward* m_boxReward = nullptr;

    std::vector<StructRewardVIP> m_cardRewards;
    std::vector<StructRewardVIP> m_itemRewards;
    engine::ScrollView* m_cardRewardView = nullptr;
    engine::ScrollView* m_itemRewardView = nullptr;
    engine::ScrollView* m_agentsView = nullptr;
    engine::ScrollView* m_historyView = nullptr;
};
