// The lottery screen: bets of five kinds on two-digit numbers, one tab each, the drawn prizes of a
// day with paging from day to day, the bets placed in the chosen kind, and the bet history page.
// The hub sends its requests through four callbacks and feeds the replies back; the screen itself
// only sends the connection's keep-alive.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/EditBox.h"
#include "engine/Label.h"
#include "engine/ScrollView.h"
#include "kit/WButtonSprite.h"
#include "kit/WScene.h"
#include "shell/LobbyForms.h"

class XosoScene : public WScene, public engine::EditBoxDelegate {
public:
    static constexpr int kTabs = 5;
    static constexpr int kNumberBoxes = 4;
    static constexpr int kPrizes = 27;
    static constexpr int kFirstRows = 10;
    static constexpr int64_t kDaySeconds = 86400;
    static constexpr double kKeepAliveSeconds = 10;
    static constexpr uint32_t kStakeStep = 1000;
    // The prize labels' places: x from the result panel's left edge, y down from its top edge.
    static const engine::Vec2 LIST_POS[kPrizes];
    // The stored result of a day: this with the day's midnight in seconds.
    static constexpr const char* kStoredResult = "xoso_%lld";

    // One slot of a tab's bet list: its picture and the bet it shows (count 0: empty).
    struct Slot {
        WSprite* picture = nullptr;
        StructXoso bet;
    };

    static XosoScene* scene();
    bool init() override;
    void onKeyBack() override;

    void setFuncBack(std::function<void()> fn) { m_funcBack = std::move(fn); }
    const std::function<void()>& getFuncBack() const { return m_funcBack; }
    void setFuncGetResult(std::function<void(int)> fn) { m_funcGetResult = std::move(fn); }
    const std::function<void(int)>& getFuncGetResult() const { return m_funcGetResult; }
    void setFuncLoadBetted(std::function<void(int)> fn) { m_funcLoadBetted = std::move(fn); }
    const std::function<void(int)>& getFuncLoadBetted() const { return m_funcLoadBetted; }
    void setFuncBet(std::function<void(StructXoso)> fn) { m_funcBet = std::move(fn); }
    const std::function<void(StructXoso)>& getFuncBet() const { return m_funcBet; }

    // What the hub hands the screen.
    void updateResult(std::string text);
    void failLoadResult();
    void updateResultLoadBetted(std::string text);
    void succesBet();
    void reloadMoney();

    // The screen's own operations.
    void betXoso();
    // The row the bet went to: the first empty one, else a new one; -1 for no such tab.
    int createBetObject(const StructXoso& bet, int tab);
    void chooseBetView(int index);
    void chooseTab(int tab);
    void nextPageXoso(int step);
    void openHistory();
    static int getCountByTab(int tab);

    // The edit boxes' delegate: the money box hides its label while it is typed into; a number
    // box keeps two digits and the money box an amount when editing ends.
    void editBoxEditingDidBegin(engine::EditBox* box) override;
    void editBoxEditingDidEnd(engine::EditBox* box) override;
    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::EditBox* box) override;

    // The amount typed, read without overflow: digits past what 64 bits hold saturate. False
    // when the text is empty or holds anything but digits.
    static bool readAmount(const std::string& text, uint64_t& amount);
    // The midnight (in the hub's zone) of the day that holds the second.
    static int64_t midnightOf(int64_t seconds);
    // The bets of one tab's list text ("07,23,1000;"); a record that does not read is skipped with
    // a log line.
    static std::vector<StructXoso> readBets(const std::string& text, int tab);
    // The statement page's address for the player's full name, as the deployment settings place it.
    static std::string historyAddress(const std::string& fullName);

    // What the screen shows, for its owner's checks.
    int getCurrentTab() const { return m_tab; }
    int64_t getDayShown() const { return m_dayShown; }
    uint64_t getHeldMoney() const { return m_heldMoney; }
    const StructXoso& getPendingBet() const { return m_pendingBet; }
    bool isTabLoaded(int tab) const { return m_loaded[static_cast<size_t>(tab)]; }
    const std::vector<Slot>& getSlots(int tab) const { return m_slots[static_cast<size_t>(tab)]; }
    engine::ScrollView* getList(int tab) const { return m_lists[static_cast<size_t>(tab)]; }
    engine::EditBox* getNumberBox(int i) const { return m_numberBoxes[static_cast<size_t>(i)]; }
    engine::EditBox* getMoneyBox() const { return m_moneyBox; }
    engine::Label* getMoneyLabel() const { return m_moneyLabel; }
    engine::Label* getBalanceLabel() const { return m_balanceLabel; }
    engine::Label* getPrizeLabel(int i) const { return m_prizeLabels[static_cast<size_t>(i)]; }
    engine::Label* getDateLabel() const { return m_dateLabel; }
    WSprite* getResultPanel() const { return m_resultPanel; }
    WButtonSprite* getDayButton(int i) const { return m_dayButtons[static_cast<size_t>(i)]; }
    WSprite* getSpinner(int i) const { return m_spinners[static_cast<size_t>(i)]; }
    WButtonSprite* getTabButton(int i) const { return m_tabButtons[static_cast<size_t>(i)]; }
    WButtonSprite* getBetButton() const { return m_betButton; }
    WButtonSprite* getHistoryButton() const { return m_historyButton; }
    WButtonSprite* getBackButton() const { return m_backButton; }

    XosoScene() = default;

private:
    void _buildHeader();
    void _buildResultPanel();
    void _buildBetPanel();
    void _layoutNumberBoxes();
    void _emptyMoney();
    void _takeMoney();
    void _showDayButtons(bool shown);
    void _stopSpinners();
    void _sizeList(int tab, bool toEnd);
    void _fillSlot(Slot& slot, int tab);
    void _lowerSlots();
    void _starBurst(const Slot& slot, int tab);
    static std::string _slotPicture(int tab, int state);
    static int64_t _now();

    std::function<void()> m_funcBack;
    std::function<void(int)> m_funcGetResult;
    std::function<void(int)> m_funcLoadBetted;
    std::function<void(StructXoso)> m_funcBet;

    int m_tab = 0;
    std::array<bool, kTabs> m_loaded{};
    std::array<std::vector<Slot>, kTabs> m_slots;
    std::array<engine::ScrollView*, kTabs> m_lists{};
    int m_raised = -1;
    uint64_t m_heldMoney = 0;
    bool m_holding = false;
    StructXoso m_pendingBet;
    int64_t m_dayShown = 0;

    engine::Label* m_balanceLabel = nullptr;
    WButtonSprite* m_backButton = nullptr;
    WButtonSprite* m_historyButton = nullptr;
    WButtonSprite* m_betButton = nullptr;
    WSprite* m_resultPanel = nullptr;
    std::array<engine::Label*, kPrizes> m_prizeLabels{};
    engine::Label* m_dateLabel = nullptr;
    std::array<WButtonSprite*, 2> m_dayButtons{};
    std::array<WSprite*, 2> m_spinners{};
    std::array<WButtonSprite*, kTabs> m_tabButtons{};
    std::array<engine::EditBox*, kNumberBoxes> m_numberBoxes{};
    engine::EditBox* m_moneyBox = nullptr;
    engine::Label* m_moneyLabel = nullptr;
};
