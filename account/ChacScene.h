// The older top-up screen, reached from the VIP box: a header with both balances, three side
// buttons (top-up, exchange behind a PIN set up on first use, transfer), the top-up mode's telco
// card form, SMS page and card-payment page (their packages in one table of rows), the exchange
// mode's two directions, and the transfer box. It sends its account information (237) and the PIN
// set-up (245) itself; everything else goes through the callbacks the hub binds. It keeps a
// record of the hub's calls, which the hub's tests read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "account/BoxTranferMoney.h"
#include "account/ChacItem.h"
#include "engine/EditBox.h"
#include "engine/Label.h"
#include "engine/TableView.h"
#include "kit/WButtonSprite.h"
#include "kit/WScene.h"
#include "kit/WSprite.h"
#include "lobby/StandInScreen.h"
#include "mplib/MpMessage.h"
#include "mplib/Records.h"
#include "overlay/StandInJournal.h"
#include "shell/LobbyForms.h"

// Keeps one screen's state in a few bytes (mode, page, carrier, direction) beside pointers to the
// widgets those bytes govern. The hub pushes lists, promotions and replies in through the public
// methods, and a recharge tap leaves through a bound callback. The scene is also the delegate of
// its own edit boxes and implements the table's data source, so widget events come straight back
// into it. Two flags gate the flow: m_chooserBusy drops taps on the chooser while its list moves,
// and m_pinSet decides whether the exchange button goes on or asks for a PIN first.
class ChacScene : public WScene,
                  public StandInJournal,
                  public engine::TableViewDataSource,
                  public engine::TableViewDelegate,
                  public engine::EditBoxDelegate {
    SCREEN_CALLBACK(FuncBack, void())
    SCREEN_CALLBACK(FuncLoadExchangeRate, void(unsigned char type))
    SCREEN_CALLBACK(FuncLoadEtemetInfo, void(unsigned char kind))
    SCREEN_CALLBACK(FuncLoadVisaInfo, void(unsigned char kind))
    SCREEN_CALLBACK(FuncExchange, void(unsigned char kind))
    SCREEN_CALLBACK(FuncGetInfoTranferMoney, void())
    SCREEN_CALLBACK(FuncReChange, void(std::string telco, std::string number, std::string serial))
    SCREEN_CALLBACK(FuncOpenLink, void(int type))

public:
    // The modes and pages.
    static constexpr unsigned char kExchangeMode = 0;
    // Modes count from 0 but changeTab counts from 1, so tab 1 is kExchangeMode (0) and tab 2 is
    // kTopUpMode (1).
    static constexpr unsigned char kTopUpMode = 1;
    static constexpr unsigned char kSmsPage = 1;
    static constexpr unsigned char kCardPage = 2;
    static constexpr unsigned char kVisaPage = 3;
    // The carrier chooser's tag while the list is closed and open; the form's fields by tag.
    static constexpr int kListClosed = 1;
    // The chooser's tag flips as soon as a tap is accepted, before the list has finished moving,
    // so it tells where the list is heading rather than where it stands.
    static constexpr int kListOpen = 2;
    static constexpr int kSerialField = 1;
    // The tags label the fields at creation; the edit box handlers compare pointers instead, so
    // changing a tag does not change which field they treat as which.
    static constexpr int kCardNumberField = 2;
    static constexpr double kOpenSeconds = 0.2;
    static constexpr double kCloseSeconds = 0.1;
    // The package table's cells and their row's tag.
    static constexpr float kCellWidth = 155;
    static constexpr float kCellHeight = 380;
    static constexpr int kRowTag = 1;
    // The messages the screen sends and reads itself.
    static constexpr unsigned int kAccountInfo = 237;
    static constexpr unsigned int kAccountInfoReply = 238;
    static constexpr unsigned int kExchangeDone = 240;
    static constexpr unsigned int kPinSetUp = 245;
    static constexpr unsigned int kPinSetUpReply = 246;
    // The PIN's client notices, rule by rule.
    static constexpr int kPinLength = 82;
    // The codes run in the order of the rule table in checkPINCodeValid, and the first failure
    // wins. The PIN abc breaks the rules for length (82), letter and digit mix (85) and first
    // letter (86), yet only 82 is shown.
    static constexpr int kPinIsPassword = 83;
    static constexpr int kPinCharacters = 84;
    static constexpr int kPinEasy = 85;
    static constexpr int kPinFirstLetter = 86;

    static ChacScene* scene();
    bool init() override;
    ~ChacScene() override;

    // --- What the hub calls ---
    // 1 the exchange mode, 2 the top-up mode; other values nothing.
    void changeTab(unsigned char tab);
    void setTabString(std::vector<std::string> labels);
    // The screen's own answers 238, 240 and 246; the caller keeps the message.
    void executePacket(const mp::protocol::MpMessage* message);
    void resetBoxTranfer();
    void reloadTableView();
    void setFuncTranfer(std::function<void(StructTranferMoney)> fn);
    std::function<void(StructTranferMoney)> getFuncTranfer() const;
    void createTabsEtemetInfo();
    // Needs the card form built, because it writes into m_promotionLabels by index.
    void showRechacPromotion(std::vector<StructPromotion> steps);
    void btnTranferClicked(bool sound);

    // --- Inside the screen ---
    void btnNapChipClicked();
    void btnNapXuClicked();
    void btnCacClicked(bool sound);
    void btnEtemetClicked(bool sound);
    void btnVidaClicked(bool sound);
    void btnExchangeCLicked(unsigned char direction);
    void btnExchangeSideClicked();
    void btnBackClicked();
    void onKeyBack() override;
    void showEtemetView(unsigned char tab, std::string code);
    void showSyntaxEtemet(std::string first, std::string second, std::string price);
    void rollBackState();
    void showConfirmExchange(StructListXMoney entry);
    void exchangeSuccess(int kind);
    // The telco card form.
    void btnChooseCardClicked();
    void btnTelcoClicked(unsigned char carrier);
    void btnRechacClicked(bool sound);
    static bool isNumber(const std::string& text);
    static std::string carrierCaption(unsigned char carrier);
    static std::string carrierCode(unsigned char carrier);
    // The PIN set-up.
    void progressInsertPINCode(const std::string& pin);
    // Has a side effect: a PIN that fails also raises a notice on the top layer, so do not call it
    // as a silent test.
    bool checkPINCodeValid(const std::string& pin);
    static bool checkPasswordEasy(std::string text);

    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::EditBox* box) override;
    // Scrolling, zooming and touching a cell do nothing here; the overrides exist because the
    // delegate interface asks for them.
    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}
    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;

    virtual unsigned char getNumberOfCell() const { return m_numberOfCell; }
    // Stores the count alone: it neither resizes the lists nor reloads the table.
    virtual void setNumberOfCell(unsigned char count) { m_numberOfCell = count; }
    // The list getters return copies, so editing the result leaves the screen's own list as it
    // was.
    virtual std::vector<StructListXMoney> getListExchangeCoinToRub() const { return m_coinToRub; }
    // Takes the list by value and moves it in, so a caller that is done with its list can pass it
    // with std::move. Nothing is redrawn by the call.
    virtual void setListExchangeCoinToRub(std::vector<StructListXMoney> list) {
        m_coinToRub = std::move(list);
    }
    virtual std::vector<StructListXMoney> getListExchangeRubToCoin() const { return m_rubToCoin; }
    virtual void setListExchangeRubToCoin(std::vector<StructListXMoney> list) {
        m_rubToCoin = std::move(list);
    }
    virtual std::vector<StructTelcoInfo> getListEtemetInfoTelco() const { return m_telcoInfo; }
    virtual void setListEtemetInfoTelco(std::vector<StructTelcoInfo> list);
    virtual std::vector<StructEtemetInfo> getListEtemetInfo() const { return m_etemetInfo; }
    virtual void setListEtemetInfo(std::vector<StructEtemetInfo> list);
    virtual std::vector<StructVISAInfo> getListvisaInfoChip() const { return m_visaInfo; }
    virtual void setListvisaInfoChip(std::vector<StructVISAInfo> list);

    // What the screen shows (tests and the snapshots).
    unsigned char getMode() const { return m_mode; }
    unsigned char getPage() const { return m_page; }
    unsigned char getDirection() const { return m_direction; }
    unsigned char getChosenCarrier() const { return m_carrier; }
    bool isPinSet() const { return m_pinSet; }
    // True from an accepted tap until the list's animation ends. A further tap on the chooser is
    // ignored meanwhile, so a test must wait for false before the next one.
    bool isChooserBusy() const { return m_chooserBusy; }
    engine::Label* getCoinLabel() const { return m_coinLabel; }
    engine::Label* getGoldLabel() const { return m_goldLabel; }
    WButtonSprite* getExchangeSide() const { return m_exchangeSide; }
    WButtonSprite* getTransferSide() const { return m_transferSide; }
    WButtonSprite* getBuySide() const { return m_buySide; }
    WButtonSprite* getSmsButton() const { return m_smsButton; }
    WButtonSprite* getCardButton() const { return m_cardButton; }
    WButtonSprite* getVisaButton() const { return m_visaButton; }
    WSprite* getPageButtons() const { return m_pageButtons; }
    WButtonSprite* getCoinDirection() const { return m_coinDirection; }
    WButtonSprite* getRubyDirection() const { return m_rubyDirection; }
    engine::Node* getCardForm() const { return m_cardForm; }
    engine::Node* getTablePage() const { return m_tablePage; }
    engine::TableView* getTable() const { return m_table; }
    std::vector<ChacItem*> getRows() const;
    engine::EditBox* getCardNumberField() const { return m_cardNumberField; }
    engine::EditBox* getSerialField() const { return m_serialField; }
    WButtonSprite* getChooser() const { return m_chooser; }
    WButtonSprite* getCarrierList() const { return m_carrierList; }
    // Index 0 is carrier 1: the vector counts from 0, the carrier numbers from 1.
    const std::vector<WButtonSprite*>& getCarrierButtons() const { return m_carrierButtons; }
    engine::Label* getChosenCarrierLabel() const { return m_carrierLabel; }
    WButtonSprite* getRechargeButton() const { return m_rechargeButton; }
    const std::vector<engine::Label*>& getPromotionLabels() const { return m_promotionLabels; }
    const std::vector<WButtonSprite*>& getSmsTabs() const { return m_smsTabs; }
    engine::Label* getUpperNote() const { return m_upperNote; }
    engine::Label* getLowerNote() const { return m_lowerNote; }
    BoxTranferMoney* getTransferBox() const { return m_transferBox; }
    const std::vector<StructEtemetInfo>& getCarrierPackages() const { return m_carrierPackages; }

    ChacScene() = default;

private:
    void _buildHeader();
    void _buildSideButtons();
    void _buildCardForm();
    void _buildTablePage();
    void _buildPageButtons();
    static void _setTextForButton(engine::Node* node, const std::string& shown, float scale);
    void _showCardForm(bool shown);
    void _showTablePage(bool shown, float parkedY);
    void _showTabsAndNotes(bool shown);
    // Does nothing before the chooser exists or while its tag says closed.
    void _closeChooser();
    void _showCarrierNotes();
    void _bobArrow(bool bobbing);
    void _showBalance(engine::Label* label, uint32_t value);
    static void _setFrames(WButtonSprite* button, const char* picture);
    static void _click();

    unsigned char m_mode = kTopUpMode;
    unsigned char m_page = kCardPage;
    // Counts from 1 and is used, less one, as an index into the carrier table; a value outside it
    // yields an empty caption and code.
    unsigned char m_carrier = 1;
    unsigned char m_direction = 1;
    // Raised by an accepted tap and lowered by the last step of the list's action. Stopping that
    // action from elsewhere would leave it true and the chooser deaf to taps.
    bool m_chooserBusy = false;
    // While false, the exchange button opens the PIN prompt. Sending the PIN does not raise it by
    // itself; progressInsertPINCode leaves it untouched.
    bool m_pinSet = false;
    unsigned char m_numberOfCell = 0;
    std::vector<StructEtemetInfo> m_etemetInfo;
    std::vector<StructEtemetInfo> m_carrierPackages;
    std::vector<StructTelcoInfo> m_telcoInfo;
    std::vector<StructVISAInfo> m_visaInfo;
    std::vector<StructListXMoney> m_coinToRub;
    std::vector<StructListXMoney> m_rubToCoin;
    // The card form does not read these texts; it derives its caption and code from m_carrier each
    // time.
    std::string m_carrierCode;
    std::string m_carrierCaption;
    std::string m_carrierAmount;

    // The widget pointers start null and are filled while the screen is built, so methods that use
    // them without a test must run after that.
    WSprite* m_root = nullptr;
    engine::Label* m_coinLabel = nullptr;
    engine::Label* m_goldLabel = nullptr;
    WButtonSprite* m_exchangeSide = nullptr;
    WButtonSprite* m_transferSide = nullptr;
    WButtonSprite* m_buySide = nullptr;
    WSprite* m_pageButtons = nullptr;
    WButtonSprite* m_smsButton = nullptr;
    WButtonSprite* m_cardButton = nullptr;
    WButtonSprite* m_visaButton = nullptr;
    // Parent of both fields, the promotion panel, the recharge button and the chooser, so moving
    // or hiding this one node takes the whole form along.
    engine::Node* m_cardForm = nullptr;
    engine::Node* m_tablePage = nullptr;
    engine::TableView* m_table = nullptr;
    WButtonSprite* m_coinDirection = nullptr;
    WButtonSprite* m_rubyDirection = nullptr;
    std::vector<WButtonSprite*> m_smsTabs;
    engine::Label* m_upperNote = nullptr;
    engine::Label* m_lowerNote = nullptr;
    engine::EditBox* m_cardNumberField = nullptr;
    engine::EditBox* m_serialField = nullptr;
    WSprite* m_promotionPanel = nullptr;
    std::vector<engine::Label*> m_promotionLabels;
    WButtonSprite* m_rechargeButton = nullptr;
    // Its tag holds the open or closed state, and the caption, arrow and list are its children,
    // placed in its coordinates.
    WButtonSprite* m_chooser = nullptr;
    engine::Label* m_carrierLabel = nullptr;
    WSprite* m_arrow = nullptr;
    WButtonSprite* m_carrierList = nullptr;
    std::vector<WButtonSprite*> m_carrierButtons;
    BoxTranferMoney* m_transferBox = nullptr;
};
