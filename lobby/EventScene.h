// The events screen. It opens on a panel of event icons: the events icon leads to the list of the
// running events, each with its ranking, under a header that says whether the events run and how
// long they have left; the check-point icon asks the server to credit the day's reward. A third
// panel, the black market, shows the coin-to-chip rate, the player's chips and what the rate buys,
// and asks for the offer again every 2 seconds while it shows. The screen sends nothing itself:
// the hub binds its callbacks and hands it the answers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "account/ChacItem.h"
#include "engine/Label.h"
#include "engine/TableView.h"
#include "kit/WButtonSprite.h"
#include "kit/WScene.h"
#include "kit/WSprite.h"
#include "lobby/StandInScreen.h"
#include "mplib/Records.h"
#include "overlay/StandInJournal.h"
#include "shell/SceneType.h"

class EventScene : public WScene,
                   public StandInJournal,
                   public engine::TableViewDataSource,
                   public engine::TableViewDelegate {
    SCREEN_CALLBACK(FuncBack, void())
    SCREEN_CALLBACK(FuncLoadTopGame, void(int gameId, unsigned char type))
    SCREEN_CALLBACK(FuncLoadTopHeader, void())
    SCREEN_CALLBACK(FuncLoadPlayerInfo, void(unsigned char type, std::string userName, unsigned char gameId))
    SCREEN_CALLBACK(FuncGoToInfoScene, void(SceneType type, int value, std::string flag))
    SCREEN_CALLBACK(FuncReLoadWhenOverTime, void())
    SCREEN_CALLBACK(FuncLoadBlackMarket, void(bool showWait))
    SCREEN_CALLBACK(FuncCheckPoint, void())
    SCREEN_CALLBACK(FuncExchange, void(uint32_t amount))

public:
    // The icons the panel builds (index 1, the black market's, has none) and the plate's tag.
    static constexpr int kEventsIcon = 0;
    static constexpr int kBlackMarketIcon = 1;
    static constexpr int kCheckPointIcon = 2;
    static constexpr int kPlateTag = 1;
    // The chips of the five black-market offers.
    static constexpr uint32_t kOfferChips[5] = {500, 1000, 2000, 5000, 10000};
    // The black market's refresh and the header's tick.
    static constexpr double kRefreshSeconds = 2.0;
    static constexpr double kTickSeconds = 1.0;
    // The event status that closes the events.
    static constexpr int kEventsClosed = 0;
    static constexpr unsigned char kStatusRunning = 1;
    static constexpr unsigned char kStatusStopped = 2;

    static EventScene* scene();
    bool init() override;

    std::vector<StructTopInfo> getListTopGame() const { return m_listTopGame; }
    void setListTopGame(std::vector<StructTopInfo> list);
    std::vector<StructTop_Header> getListTopHeader() const { return m_listTopHeader; }
    void setListTopHeader(std::vector<StructTop_Header> list);

    // The event header of an answer: its link (kept), status and seconds left.
    void showInfo(const std::string& link, unsigned char status, unsigned int seconds);
    void reloadTableView();
    // The black market of an answer: coins per chip and the player's chips.
    void showExchangePackage(unsigned int rate, unsigned int chips);
    // Shows the stored balances again; a non-zero `refresh` asks for the offer again.
    void exchangeSuccess(unsigned int refresh);
    // Asks the player to confirm an offer; OK exchanges its chips.
    void showConfirmExchange(StructXMoney offer);

    void IconPressed(int index);
    void _itemClicked(int code);
    void _ShowPlayerDetail(const std::string& userName);
    void updateTimeRemain();
    void btnBackClicked();
    void onKeyBack() override;

    // The table view's data source and delegate.
    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}
    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;

    // Seconds as hours, minutes and seconds of at least two digits each ("01:02:05").
    static std::string timeText(uint32_t seconds);

    // What the screen shows (tests and the snapshot).
    engine::Node* getIconsPanel() const { return m_iconsPanel; }
    engine::Node* getListPanel() const { return m_listPanel; }
    engine::Node* getMarketPanel() const { return m_marketPanel; }
    engine::TableView* getTable() const { return m_table; }
    WSprite* getTitle() const { return m_title; }
    WButtonSprite* getBackButton() const { return m_backButton; }
    WButtonSprite* getFanpageButton() const { return m_fanpageButton; }
    WSprite* getTopBar() const { return m_topBar; }
    WSprite* getBottomBar() const { return m_bottomBar; }
    WSprite* getCoinFrame() const { return m_coinFrame; }
    WSprite* getChipFrame() const { return m_chipFrame; }
    engine::Label* getCoinLabel() const { return m_coinLabel; }
    engine::Label* getChipLabel() const { return m_chipLabel; }
    engine::Label* getCaptionLabel() const { return m_captionLabel; }
    engine::Label* getStatusLabel() const { return m_statusLabel; }
    engine::Label* getTimeLabel() const { return m_timeLabel; }
    engine::Label* getRateLabel() const { return m_rateLabel; }
    engine::Label* getChipsLabel() const { return m_chipsLabel; }
    const std::vector<WButtonSprite*>& getEventIcons() const { return m_eventIcons; }
    const std::vector<ChacItem*>& getExchangeRows() const { return m_exchangeRows; }
    bool isShowingTop() const { return m_showingTop; }
    int getSelectedCode() const { return m_selectedCode; }
    uint32_t getSecondsLeft() const { return m_secondsLeft; }
    const std::string& getEventLink() const { return m_eventLink; }
    uint32_t getMarketChips() const { return m_marketChips; }

    EventScene() = default;

private:
    void _buildFrame();
    void _buildIcons();
    void _buildList();
    void _buildMarket();
    void _showIcons();
    void _click();
    void _setTitle(const char* picture);
    void _showTime();
    void _showBalances();

    std::vector<StructTopInfo> m_listTopGame;
    std::vector<StructTop_Header> m_listTopHeader;
    bool m_showingTop = false;
    int m_selectedCode = 0;
    uint32_t m_secondsLeft = 0;
    std::string m_eventLink;
    uint32_t m_marketChips = 0;
    // Back closed the black market: a late answer to its last refresh does not open it again.
    bool m_marketClosed = false;
    std::vector<ChacItem*> m_exchangeRows;
    std::vector<WButtonSprite*> m_eventIcons;

    engine::Node* m_iconsPanel = nullptr;
    engine::Node* m_listPanel = nullptr;
    engine::Node* m_marketPanel = nullptr;
    engine::TableView* m_table = nullptr;
    WButtonSprite* m_topBar = nullptr;
    WButtonSprite* m_bottomBar = nullptr;
    WSprite* m_title = nullptr;
    WButtonSprite* m_backButton = nullptr;
    WButtonSprite* m_fanpageButton = nullptr;
    WSprite* m_coinFrame = nullptr;
    WSprite* m_chipFrame = nullptr;
    engine::Label* m_coinLabel = nullptr;
    engine::Label* m_chipLabel = nullptr;
    engine::Label* m_captionLabel = nullptr;
    engine::Label* m_statusLabel = nullptr;
    engine::Label* m_timeLabel = nullptr;
    engine::Label* m_rateLabel = nullptr;
    engine::Label* m_chipsLabel = nullptr;
};
