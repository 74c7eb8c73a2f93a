// The window of the floating Tai Xiu mini game, which stands above any screen: games the server
// runs for everybody, bets on Tai (three dice above 10) or Xiu with chips or a typed amount, the
// countdown, the dice, the own outcome and the last 20 results as dots, each of which opens that
// game's details. The overlay keeps one instance, made by the first join answer, and only hides it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/EditBox.h"
#include "tables/common/Countdown.h"
#include "tables/dice/minigames/MiniGameWindow.h"

class TaiXiuMini : public MiniGameWindow, public engine::EditBoxDelegate {
public:
    static constexpr uint8_t kTai = 0;
    static constexpr uint8_t kXiu = 1;
    static constexpr uint8_t kNoSide = 2;
    static constexpr int kChips = 8;  // the eighth clears
    static constexpr int kDots = 20;
    static constexpr double kInfoSeconds = 2.0;
    // The result's second stage (the winning side blinks, the new dot comes in), and the own
    // outcome's drop, after their messages.
    static constexpr double kRevealAt = 2.5;
    static constexpr double kOutcomeAt = 2.5;
    // A typed amount below this is not taken.
    static constexpr uint64_t kLeastTyped = 100;
    // All-in needs more than this balance.
    static constexpr uint32_t kLeastAllIn = 99;
    // The client message that confirms an all-in.
    static constexpr int kAllInConfirm = 96;

    static TaiXiuMini* create();

    // The chip table: chip 0 to 7 (7 clears, value 0) in a currency.
    static uint32_t chipValue(unsigned char currency, int chip);
    static std::string chipText(unsigned char currency, int chip);
    // Every character a decimal digit; true for an empty text.
    static bool isNumeric(const std::string& text);
    // A decimal amount of at most 19 digits; false for another text.
    static bool readAmount(const std::string& text, uint64_t& amount);
    // 0 Tai when the three dice sum to more than 10, else 1 Xiu.
    static uint8_t sideOf(int die1, int die2, int die3);
    // The countdown's face: "00:09", "00:10".
    static std::string clockText(int seconds);
    // The newest 20 game numbers of the join's list (decimal, ","-separated; an entry that does
    // not read as a 32-bit number is skipped), padded at the front with 1s; `padded` says how many.
    static std::vector<uint32_t> historyNumbers(const std::string& text, int& padded);
    // The newest 20 results of the join's history text, oldest first (any character but 0 and 1
    // skipped).
    static std::vector<int> historyDigits(const std::string& text);

    void executeJoinGame(const mp::protocol::MpMessage& message) override;
    void executePacket(const mp::protocol::MpMessage* message) override;
    void executeGetInfo(const mp::protocol::MpMessage& message);
    void executeBetMySelf(const mp::protocol::MpMessage& message);
    void excuteStartGame(const mp::protocol::MpMessage& message);
    void excuteResultNotify(const mp::protocol::MpMessage& message);
    void executeBettingClosed();
    void executeOwnOutcome(const mp::protocol::MpMessage& message);

    void btnConvertClicked() override;
    // Opens the bet panel on a side (0 Tai, 1 Xiu).
    void btnBetClicked(uint8_t side);
    // A chip of this value; 0 clears.
    void btnValueBetClicked(uint32_t value);
    void btnAgreeClicked();
    void btnCancelClicked();
    // The all-in button asks first; its OK runs btnBetAllClicked.
    void btnAllInTapped();
    void btnBetAllClicked();
    // Dot `index` (0 to 19): the details of its game, when the dot shows a game of the history.
    void btnHistoryClicked(int index);
    void progressBetRequest(uint64_t amount);
    void timeCountDown(float dt);
    void showResult(int die1, int die2, int die3);
    // Paints the digits right-aligned on the dots, the newest on the last dot.
    void showHistory(const std::vector<int>& digits);

    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::EditBox*) override {}

    // --- What the window holds and shows ---
    uint8_t getSide() const { return m_side; }
    int getSeconds() const { return m_countdown.left(); }
    bool isCountingDown() const { return m_countdown.running(); }
    uint32_t getGameNumber() const { return m_gameNumber; }
    uint64_t getOwnBet(uint8_t side) const { return side == kXiu ? m_ownXiu : m_ownTai; }
    uint64_t getChipSum(uint8_t side) const { return side == kXiu ? m_chipXiu : m_chipTai; }
    uint64_t getLastBet() const { return m_lastBet; }
    bool hasNoOwnBet() const { return m_noOwnBet; }
    bool isPanelOpen() const;
    const std::vector<uint32_t>& getGameNumbers() const { return m_gameNumbers; }
    int getPaddedNumbers() const { return m_padded; }
    engine::Label* getCountdownLabel() const { return m_countdownLabel; }
    engine::Label* getGameNumberLabel() const { return m_gameNumberLabel; }
    engine::Label* getWinLabel() const { return m_winLabel; }
    const std::string& getWinFont() const { return m_winFont; }
    engine::Label* getPlayerCount(uint8_t side) const { return m_players[side]; }
    engine::Label* getSideTotal(uint8_t side) const { return m_totals[side]; }
    engine::Label* getOwnBetLabel(uint8_t side) const { return m_ownLabels[side]; }
    engine::Label* getEntryLabel(uint8_t side) const { return m_entries[side]; }
    WButtonSprite* getSideBox(uint8_t side) const { return m_boxes[side]; }
    WSprite* getPlaceholder(uint8_t side) const { return m_placeholders[side]; }
    WSprite* getSidePicture(uint8_t side) const { return m_sidePictures[side]; }
    const std::vector<WSprite*>& getDice() const { return m_dice; }
    const std::vector<WButtonSprite*>& getDots() const { return m_dots; }
    const std::vector<WButtonSprite*>& getChips() const { return m_chips; }
    const std::vector<engine::Label*>& getChipLabels() const { return m_chipLabels; }
    WSprite* getChipTray() const { return m_tray; }
    WSprite* getBetPanel() const { return m_panel; }
    WButtonSprite* getAgreeButton() const { return m_agree; }
    WButtonSprite* getCancelButton() const { return m_cancel; }
    WButtonSprite* getAllInButton() const { return m_allIn; }
    WSprite* getAmountHolder() const { return m_amountHolder; }
    engine::EditBox* getAmountField() const { return m_amountField; }
    // Where the chip tray rests under the window; it stands kTrayDrop lower while the panel is open.
    float trayRestY() const { return m_trayRestY; }
    static constexpr float kTrayDrop = 150;
    static constexpr float kPanelDrop = 40;

    TaiXiuMini() : m_countdown(this, "taiXiuCountdown") {}

protected:
    void progressGetGameInfo(float dt) override;

private:
    void buildParts();
    void sendInfo(unsigned char currency);
    void sendJoin(unsigned char currency);
    // The countdown from `seconds`, shown; 0 shows "00:00" and runs nothing.
    void startCountdown(int seconds);
    void stopCountdown();
    void enableSides(bool enabled);
    // Both boxes plain, both placeholders shown, both entries hidden.
    void plainBoxes();
    // Hides the panel with agree and cancel and puts the tray back under the window.
    void closePanel();
    void resetGame();
    void showGameNumber();
    void relabelChips(bool ripple);
    void setEntry(uint8_t side, const std::string& text);
    uint64_t& chipSum(uint8_t side) { return side == kXiu ? m_chipXiu : m_chipTai; }
    uint64_t& ownBet(uint8_t side) { return side == kXiu ? m_ownXiu : m_ownTai; }

    uint8_t m_side = kNoSide;
    uint8_t m_betSide = kNoSide;  // the side of the bet request awaiting its answer
    uint64_t m_lastBet = 0;
    uint64_t m_ownTai = 0;
    uint64_t m_ownXiu = 0;
    uint64_t m_chipTai = 0;
    uint64_t m_chipXiu = 0;
    uint32_t m_gameNumber = 0;
    bool m_noOwnBet = true;
    std::vector<uint32_t> m_gameNumbers;
    int m_padded = kDots;
    Countdown m_countdown;
    float m_trayRestY = 0;
    float m_panelRestY = 0;
    std::string m_winFont = "font_score_1.fnt";

    engine::Label* m_countdownLabel = nullptr;
    engine::Label* m_gameNumberLabel = nullptr;
    engine::Label* m_winLabel = nullptr;
    engine::Label* m_players[2] = {nullptr, nullptr};
    engine::Label* m_totals[2] = {nullptr, nullptr};
    engine::Label* m_ownLabels[2] = {nullptr, nullptr};
    engine::Label* m_entries[2] = {nullptr, nullptr};
    WButtonSprite* m_boxes[2] = {nullptr, nullptr};
    WSprite* m_placeholders[2] = {nullptr, nullptr};
    WSprite* m_sidePictures[2] = {nullptr, nullptr};
    std::vector<WSprite*> m_dice;
    std::vector<WButtonSprite*> m_dots;
    std::vector<WButtonSprite*> m_chips;
    std::vector<engine::Label*> m_chipLabels;
    WSprite* m_tray = nullptr;
    WSprite* m_panel = nullptr;
    WButtonSprite* m_agree = nullptr;
    WButtonSprite* m_cancel = nullptr;
    WButtonSprite* m_allIn = nullptr;
    WSprite* m_amountHolder = nullptr;
    engine::EditBox* m_amountField = nullptr;
    engine::Node* m_clock = nullptr;
};
