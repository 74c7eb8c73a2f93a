// The card spins' window, one design for Poker and Ba Cay: three bet levels in two currencies, a
// lever that debits the stake and asks for a spin, the timed reveal of the server's hand with its
// level picture and win, automatic play, and the jackpot fund polled every 5 seconds. What the two
// games differ in is one record of data (SpinLook) and two small per-game steps.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "tables/dice/minigames/MiniGameWindow.h"

class CardItem;
class WNodeCutted;

class MiniGameSpinWindow : public MiniGameWindow {
public:
    // The seconds of the reveal, counted from the result's arrival.
    static constexpr double kCardsSetAt = 1.5;
    static constexpr double kRevealAt = 4.0;
    static constexpr double kBalanceAt = 5.4;
    static constexpr double kWonReleaseAt = 7.4;
    static constexpr double kInfoSeconds = 5.0;
    static constexpr int kBetLevels = 3;
    // The win drops into the gap between the cards and the top-list and rules buttons, at a size
    // that fits it: at the buttons' own height (61) it would lie over their captions.
    static constexpr float kWinDropY = 88;
    static constexpr float kWinScale = 0.8f;

    // What one game of the two differs in.
    struct SpinLook {
        MiniGameId id;
        uint32_t infoRequest;
        uint32_t infoAnswer;
        uint32_t spinRequest;
        uint32_t spinResult;
        const char* background;
        const char* cardBackground;
        float cardBackgroundY;  // below 0: the window's centre
        float cardBackgroundScaleX;
        engine::Rect clip;
        engine::Vec2 clipAt;
        int cards;
        float cardStep;  // of the card's width
        float cardX;
        float cardY;
        float cardScale;
        int highestPlaceholder;  // placeholder numbers run from 1 to this
        float glowScale;
        float winY;
        float coverX;
        float coverY;
        float coverDrop;
        float coverPulse;
        bool stopsOnPull;  // the lever stops the level picture's and the cards' actions
        uint8_t jackpotLevel;
        const char* cantPlayKey;
    };

    // The stake of a bet level in a currency; 0 for a level or currency that does not exist.
    static uint32_t stakeOf(unsigned char currency, unsigned char level);
    // The pieces between separators in order: two adjacent separators give an empty piece, a
    // trailing one adds nothing.
    static std::vector<std::string> split(const std::string& text, char separator);
    // One card of the card text ("number|suit", both decimal, number 1 to 13 and suit 1 to 4):
    // whether it reads, and the card.
    static bool readCard(const std::string& entry, int& number, int& suit);

    virtual std::function<void(uint32_t, unsigned char)> getFuncNoHu() const { return m_funcNoHu; }
    virtual void setFuncNoHu(std::function<void(uint32_t, unsigned char)> fn) { m_funcNoHu = std::move(fn); }

    void executeJoinGame(const mp::protocol::MpMessage& message) override;
    void executePacket(const mp::protocol::MpMessage* message) override;
    void executeGetInfo(const mp::protocol::MpMessage& message);
    void excuteResultNotify(const mp::protocol::MpMessage& message);

    void btnBetClicked(unsigned char level);
    void btnConvertClicked() override;
    void btnGatClicked();
    void progressStartGame();
    // Hides the automatic-play tick: automatic play is off.
    void disableAutoPlay();

    // The index of the chosen bet level, 0 to 2.
    unsigned char getCurrentBetBalance() const { return m_currentBetBalance; }
    uint32_t getStake() const { return m_stake; }
    bool isSpinAllowed() const { return m_spinAllowed; }
    bool isLeverReady() const { return m_leverReady; }
    bool isAutoPlay() const;
    const SpinLook& look() const { return m_look; }
    engine::Label* getJackpotLabel() const { return m_jackpotLabel; }
    engine::Label* getWinLabel() const { return m_winLabel; }
    WButtonSprite* getLever() const { return m_lever; }
    WButtonSprite* getAutoBox() const { return m_autoBox; }
    WSprite* getAutoTick() const { return m_autoTick; }
    WSprite* getLevelPicture() const { return m_levelPicture; }
    const std::vector<WButtonSprite*>& getBetButtons() const { return m_betButtons; }
    const std::vector<CardItem*>& getCards() const { return m_cards; }
    const std::vector<WSprite*>& getGlows() const { return m_glows; }
    const std::vector<WSprite*>& getCovers() const { return m_covers; }
    // The font the win label shows its text in.
    const std::string& getWinFont() const { return m_winFont; }

    explicit MiniGameSpinWindow(const SpinLook& look) : m_look(look) {}

protected:
    // Builds the window (the frame, then the game's own parts) and starts the information poll.
    void initSpin();
    void progressGetGameInfo(float dt) override;
    void closeTapped() override;

    // The level picture a result of the level shows, given the cards it brings; empty keeps the
    // picture it has.
    virtual std::string levelPicture(uint8_t level, const std::vector<int>& numbers) const = 0;
    // The card i's part of the reveal besides its cover's fall (Ba Cay turns the cards, Poker
    // lifts the covers again).
    virtual void revealCard(size_t i) = 0;
    // The reveal's timers: a child of the window, so the overlay's slide never stops them.
    engine::Node* m_clock = nullptr;

private:
    void buildSpinParts();
    void showBetButtons();
    void sendInfo(unsigned char currency, unsigned char level);
    void resetLever();
    void releaseLever();
    void revealResult(uint8_t level, bool won, uint32_t win);
    void runCover(size_t i);
    engine::Vec2 winRest() const;
    engine::Vec2 levelRest() const;

    const SpinLook& m_look;
    unsigned char m_currentBetBalance = 0;
    uint32_t m_stake = 0;
    bool m_spinAllowed = true;
    bool m_leverReady = true;
    std::string m_winFont = "font_score_1.fnt";
    engine::Label* m_jackpotLabel = nullptr;
    engine::Label* m_winLabel = nullptr;
    WButtonSprite* m_lever = nullptr;
    WButtonSprite* m_autoBox = nullptr;
    WSprite* m_autoTick = nullptr;
    WSprite* m_levelPicture = nullptr;
    WNodeCutted* m_clip = nullptr;
    std::vector<WButtonSprite*> m_betButtons;
    std::vector<CardItem*> m_cards;
    std::vector<WSprite*> m_glows;
    std::vector<WSprite*> m_covers;
    std::function<void(uint32_t, unsigned char)> m_funcNoHu;
};
