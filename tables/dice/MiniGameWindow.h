// What the three floating mini-game windows have in common: the operations and callbacks the
// overlay uses. The windows' own games are built on it later; until then each window records
// what it is told.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Node.h"
#include "mplib/MpMessage.h"
#include "overlay/StandInJournal.h"

// The floating mini games.
enum MiniGameId : unsigned char {
    MINI_TAI_XIU = 1,
    MINI_POKER = 2,
    MINI_BA_CAY = 3,
};

class MiniGameWindow : public engine::Node, public StandInJournal {
public:
    // Fills the window from the join answer and starts its periodic information request.
    virtual void executeJoinGame(const mp::protocol::MpMessage& message);
    // One of the window's messages, forwarded by the overlay while the window is visible; neither
    // kept nor freed.
    virtual void executePacket(const mp::protocol::MpMessage* message);

    void setFuncClose(std::function<void(unsigned char)> fn) { m_funcClose = std::move(fn); }
    void setFuncShowGuide(std::function<void(unsigned char)> fn) { m_funcShowGuide = std::move(fn); }
    void setFuncLoadTop(std::function<void(unsigned char, unsigned char)> fn) {
        m_funcLoadTop = std::move(fn);
    }
    void setFuncLoadMoneyCallback(std::function<void()> fn) { m_funcLoadMoney = std::move(fn); }
    std::function<void(unsigned char)> getFuncClose() const { return m_funcClose; }
    std::function<void(unsigned char)> getFuncShowGuide() const { return m_funcShowGuide; }
    std::function<void(unsigned char, unsigned char)> getFuncLoadTop() const { return m_funcLoadTop; }
    std::function<void()> getFuncLoadMoneyCallback() const { return m_funcLoadMoney; }

    // The currency the window shows: 1 gold, 0 xu.
    unsigned char getCurrentGameType() const { return m_currentGameType; }
    // The player's choice of currency, as the window's own switch makes it.
    void setCurrentGameType(unsigned char type) { m_currentGameType = type; }
    // Stops the periodic information request.
    void disableGetInfo();
    // Rewrites the balance text from the player state.
    void reloadBalanceDisplay();

    MiniGameWindow() = default;

protected:
    unsigned char m_currentGameType = 1;

private:
    std::function<void(unsigned char)> m_funcClose;
    std::function<void(unsigned char)> m_funcShowGuide;
    std::function<void(unsigned char, unsigned char)> m_funcLoadTop;
    std::function<void()> m_funcLoadMoney;
};

// The two slot-machine windows (Poker and Ba Cay): bet levels, automatic play and a jackpot.
class MiniGameSpinWindow : public MiniGameWindow {
public:
    // Run with the amount won and the currency when a spin wins the jackpot.
    void setFuncNoHu(std::function<void(uint32_t, unsigned char)> fn) { m_funcNoHu = std::move(fn); }
    std::function<void(uint32_t, unsigned char)> getFuncNoHu() const { return m_funcNoHu; }
    // The index of the chosen bet level, 0 to 2.
    unsigned char getCurrentBetBalance() const { return m_currentBetBalance; }
    // The player's choice of bet level, as the window's own buttons make it.
    void setCurrentBetBalance(unsigned char level) { m_currentBetBalance = level; }
    void disableAutoPlay();

    MiniGameSpinWindow() = default;

protected:
    unsigned char m_currentBetBalance = 0;

private:
    std::function<void(uint32_t, unsigned char)> m_funcNoHu;
};
