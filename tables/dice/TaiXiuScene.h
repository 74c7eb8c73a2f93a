// The Tai Xiu table: a board of fifty bet areas without seats. Everyone at the table bets in a
// timed period with a row of coins; the hall rolls three dice, the table plays the roll under the
// bowl, shows the dice, lights the winning areas, floats the own win or loss and keeps a history
// of rolls, shown by the engine's table view of which the scene is the data source and delegate.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/TableView.h"
#include "kit/WButtonSprite.h"
#include "kit/WSprite.h"
#include "mplib/Records.h"
#include "mplib/views/JoinReplies.h"
#include "tables/common/BaseGameScene.h"
#include "tables/common/Countdown.h"
#include "tables/common/TableChrome.h"
#include "tables/dice/BtnBetTaiXiu.h"
#include "tables/dice/TaiXiuRules.h"

class TaiXiuScene : public BaseGameScene,
                    public engine::TableViewDataSource,
                    public engine::TableViewDelegate {
public:
    using JoinReply = MpJoinTableSicboResponseMessage::Reader;

    // The money kind of a gold room (the other rooms' is 0).
    static constexpr uint8_t kGoldKind = 3;
    static constexpr int kCoins = 8;
    // The room the roll's dice come from and the dim layer's depth; the bowl and the dice above it.
    static constexpr int kDimZ = 200;
    static constexpr int kBowlZ = 201;
    static constexpr int kCoinZ = 300;
    // A hidden dim layer waits off the screen to the right.
    static constexpr float kDimParkedX = 800;
    // The history row's cell.
    static constexpr float kRowWidth = 200;
    static constexpr float kRowHeight = 52;
    // Seconds of the roll's steps after the result.
    static constexpr double kRollSounds[3] = {0.5, 1.1, 1.7};
    static constexpr double kHideBowlAt = 2.5;
    static constexpr double kParticlesAt = 2.8;
    static constexpr double kShowResultAt = 2.9;

    static TaiXiuScene* scene();
    ~TaiXiuScene() override;

    bool init() override;
    // The base's part, then the board, the chrome, the coins and the roll's nodes.
    void initScene() override;
    // Called by the hub once, right after scene(), with the table's join reply.
    void executeJoinTable(const JoinReply& reply);

    // 218, 260, 265 and 269 at once; the rest is dropped.
    void executePacket(std::unique_ptr<Message> message) override;
    void updateChangeBalance(std::string userName, unsigned int gold, unsigned int free,
                             int vipLevel) override;
    bool isPlaying() override { return m_playing; }
    // The table lists no players, only how many there are (0 until the join reply).
    size_t listedPlayers() const override { return m_playerCount; }
    bool isHost() const override { return false; }
    void onKeyBack() override;
    // A chat line of another user while the chat box is hidden: a sound and the unread count.
    void newMessageEffect(const std::string& userName) override;

    // ---- the history's table view ----
    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}

    // ---- the handlers ----
    void executeCancelBet(const Message& message);
    void excuteStartGame(const Message& message);
    void excuteResultNotify(const Message& message);
    void executeBetMySelf(const Message& message);

    // ---- the player's moves ----
    void btnBetClicked(BtnBetTaiXiu* area);
    void btnCoinClicked(int n);
    void btnCancelClicked();
    void btnHistoryClicked();
    void btnExitClicked();
    void sendBetRequest(uint8_t type, uint8_t index, uint32_t amount);
    void sendCancelBetRequest();

    // ---- the roll ----
    void timeCountDown();
    void hideSicbo();
    void runParticleEffect();
    // The result of roll number `roll`: only its history row when another period began since.
    void showResult(const std::optional<taixiu::Roll>& dice, const StructPlayerResult& own, unsigned roll);
    void showBetsWhenResumeGame(const std::vector<StructBetSicbo>& bets);

    // ---- what the tests read ----
    bool isGoldRoom() const { return m_moneyKind == kGoldKind; }
    uint32_t coinValueOf(int n) const { return taixiu::coinValue(isGoldRoom(), n); }
    int countdown() const { return m_countdown.left(); }
    uint32_t ownTotal() const { return m_ownTotal; }
    uint32_t playerCount() const { return m_playerCount; }
    uint32_t unreadCount() const { return m_chrome.unread(); }
    unsigned rollNumber() const { return m_rollNumber; }
    int chosenCoin() const { return m_chosenCoin; }
    BtnBetTaiXiu* area(int type, int position) const;
    const std::array<std::vector<BtnBetTaiXiu*>, 7>& areas() const { return m_areas; }
    const std::vector<WButtonSprite*>& coins() const { return m_coins; }
    const std::vector<WSprite*>& chipsOnTable() const { return m_chipsOnTable; }
    const std::vector<WSprite*>& chipPool() const { return m_chipPool; }
    const std::array<WSprite*, 3>& resultDice() const { return m_resultDice; }
    const std::array<WSprite*, 3>& rollingDice() const { return m_rollingDice; }
    const taixiu::RollHistory& history() const { return m_history; }
    engine::TableView* historyView() const { return m_historyView; }
    WSprite* historyPanel() const { return m_historyPanel; }
    WButtonSprite* historyButton() const { return m_historyButton; }
    WButtonSprite* cancelButton() const { return m_cancelButton; }
    WButtonSprite* closeButton() const { return m_closeButton; }
    WButtonSprite* exitButton() const { return m_exitButton; }
    WButtonSprite* chatButton() const { return m_chrome.chat; }
    WButtonSprite* settingButton() const { return m_chrome.setting; }
    WSprite* chatBadge() const { return m_chrome.chatBadge; }
    WSprite* bowl() const { return m_bowl; }
    WSprite* chipOrigin() const { return m_chipOrigin; }
    engine::LayerColor* dimLayer() const { return m_dim; }
    engine::Label* countdownLabel() const { return m_countdownLabel; }
    engine::Label* balanceLabel() const { return m_balanceLabel; }
    engine::Label* ownTotalLabel() const { return m_ownTotalLabel; }
    engine::Label* wonLabel() const { return m_wonLabel; }
    engine::Label* playerLabel() const { return m_playerLabel; }
    engine::Label* tableTotalLabel() const { return m_tableTotalLabel; }
    engine::Label* changeLabel() const { return m_changeLabel; }
    engine::Label* chatCountLabel() const { return m_chrome.chatCount; }
    bool coinRowOpen() const { return m_coinRowOpen; }

    TaiXiuScene() = default;

private:
    void buildBoard();
    void buildChrome();
    void buildBottom();
    void buildCoins();
    void buildRoll();
    void buildHistory();

    uint32_t ownBalance() const;
    void setOwnBalance(uint32_t balance);
    void showBalance(uint32_t balance);
    void resetAreas();
    // A chip from the pool (shown, opaque) or a new one, on the table.
    WSprite* takeChip(const std::string& picture);
    // The chip's flight to the area's stack, in the scene's space.
    engine::Vec2 landingOf(const BtnBetTaiXiu* area) const;
    std::string coinPicture(int n) const;
    void closeCoinRow(bool byCoin);
    void closeHistory();
    void countdownTick(int left);

    uint8_t m_moneyKind = 0;
    Countdown m_countdown{this, "taixiu_countdown"};
    int m_chosenCoin = 1;
    uint32_t m_ownTotal = 0;
    uint32_t m_playerCount = 0;
    uint32_t m_bettingTime = 0;
    std::string m_coinIcon;
    bool m_playing = false;
    bool m_coinRowOpen = false;
    // Counted by every start of a betting period; a result belongs to the period it came in.
    unsigned m_rollNumber = 0;
    taixiu::RollHistory m_history;
    BtnBetTaiXiu* m_chosenArea = nullptr;

    WSprite* m_board = nullptr;
    std::array<std::vector<BtnBetTaiXiu*>, 7> m_areas;
    std::vector<WButtonSprite*> m_coins;
    std::vector<WSprite*> m_chipsOnTable;
    std::vector<WSprite*> m_chipPool;
    std::array<WSprite*, 3> m_rollingDice{};
    std::array<WSprite*, 3> m_resultDice{};
    WButtonSprite* m_exitButton = nullptr;
    // The settings and chat buttons with the chat's unread notice.
    TableChrome m_chrome;
    WSprite* m_balanceBox = nullptr;
    engine::Label* m_balanceLabel = nullptr;
    WSprite* m_chipOrigin = nullptr;
    WButtonSprite* m_historyButton = nullptr;
    WSprite* m_historyPanel = nullptr;
    engine::TableView* m_historyView = nullptr;
    WButtonSprite* m_cancelButton = nullptr;
    engine::Label* m_ownTotalLabel = nullptr;
    engine::Label* m_wonLabel = nullptr;
    WSprite* m_resultBox = nullptr;
    engine::Label* m_countdownLabel = nullptr;
    engine::Label* m_playerLabel = nullptr;
    engine::Label* m_tableTotalLabel = nullptr;
    WSprite* m_bowl = nullptr;
    engine::Label* m_changeLabel = nullptr;
    engine::LayerColor* m_dim = nullptr;
    engine::RefPtr<engine::TouchListener> m_dimListener;
    WButtonSprite* m_closeButton = nullptr;
};
