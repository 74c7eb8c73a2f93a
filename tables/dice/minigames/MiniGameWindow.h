// The frame the three floating mini-game windows share: the window picture that takes the drag,
// the currency button with its switch animation, the top-list, rules and close buttons, the
// balance with its currency icon, the window's own toast and the periodic information request.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "kit/WButtonSprite.h"
#include "mplib/MpMessage.h"

// The floating mini games.
enum MiniGameId : unsigned char {
    MINI_TAI_XIU = 1,
    MINI_POKER = 2,
    MINI_BA_CAY = 3,
};

class MiniGameWindow : public WButtonSprite {
public:
    // Where a drag may take the window's centre, in the overlay's points.
    static constexpr float kMinX = -150;
    static constexpr float kMaxX = 980;
    static constexpr float kMinY = -100;
    static constexpr float kMaxY = 580;
    static constexpr double kToastSeconds = 3.0;
    // The currency button's turn, after which another switch may start.
    static constexpr double kSwitchSeconds = 0.3;

    // What differs between the windows' frames.
    struct FrameLook {
        MiniGameId id;
        const char* background;
        float buttonsY;  // the top-list and rules buttons
        float toastY;
        float balanceScale;
        float iconScale;
        double infoSeconds;  // the periodic information request
    };

    // Fills the window from the join answer and starts its periodic information request.
    virtual void executeJoinGame(const mp::protocol::MpMessage& message);
    // One of the window's messages, forwarded by the overlay while the window is visible; neither
    // kept nor freed.
    virtual void executePacket(const mp::protocol::MpMessage* message);

    virtual std::function<void(unsigned char)> getFuncClose() const { return m_funcClose; }
    virtual void setFuncClose(std::function<void(unsigned char)> fn) { m_funcClose = std::move(fn); }
    virtual std::function<void(unsigned char)> getFuncShowGuide() const { return m_funcShowGuide; }
    virtual void setFuncShowGuide(std::function<void(unsigned char)> fn) { m_funcShowGuide = std::move(fn); }
    virtual std::function<void(unsigned char, unsigned char)> getFuncLoadTop() const { return m_funcLoadTop; }
    virtual void setFuncLoadTop(std::function<void(unsigned char, unsigned char)> fn) {
        m_funcLoadTop = std::move(fn);
    }
    virtual std::function<void()> getFuncLoadMoneyCallback() const { return m_funcLoadMoney; }
    virtual void setFuncLoadMoneyCallback(std::function<void()> fn) { m_funcLoadMoney = std::move(fn); }

    // The currency the window plays in: 1 gold, 0 xu.
    unsigned char getCurrentGameType() const { return m_currentGameType; }
    // The currency button's tap: asks for the other currency; the answer switches.
    virtual void btnConvertClicked();
    // Stops the periodic information request.
    virtual void disableGetInfo();
    // Shows the player's balance of the window's currency and puts the currency icon beside it.
    virtual void reloadBalanceDisplay();
    // The window's own toast: shown with the text, hidden kToastSeconds later.
    void showToast(const std::string& text);
    // Hands the message to the connection manager; no reply is awaited.
    void sendRequest(mp::protocol::MpMessage* message);
    // The finger's motion since the last touch event moves the window, within the clamps.
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;

    // Whether the periodic information request runs.
    bool isGetInfoOn() const;
    bool isSwitchAllowed() const { return m_switchAllowed; }
    bool isSwitchPending() const { return m_switchPending; }
    WButtonSprite* getConvertButton() const { return m_btnConvert; }
    WButtonSprite* getTopButton() const { return m_btnTop; }
    WButtonSprite* getRulesButton() const { return m_btnRules; }
    WButtonSprite* getCloseButton() const { return m_btnClose; }
    engine::Label* getBalanceLabel() const { return m_balanceLabel; }
    WSprite* getCurrencyIcon() const { return m_currencyIcon; }
    WSprite* getToastBox() const { return m_toastBox; }
    engine::Label* getToastLabel() const { return m_toastLabel; }

    // Placed by its centre, as the windows' layout places its parts.
    template <class T>
    static T* centred(T* node) {
        node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        return node;
    }
    // A bitmap-font label (a plain one when the font is missing), centred.
    static engine::Label* makeLabel(const char* font, const std::string& text, float scale);
    // The text of a key of the text table.
    static std::string textOf(const char* key);
    // The money picture of a currency: "img_task_2.png" gold, "img_task_1.png" xu.
    static std::string currencyPicture(unsigned char currency);

    MiniGameWindow() = default;

protected:
    // Builds the frame over the window picture; the game's own parts come after it.
    void initFrame(const FrameLook& look);
    // The periodic information request, run every infoSeconds while scheduled.
    virtual void progressGetGameInfo(float dt);
    void scheduleGetInfo();
    // The close button's tap after the sound; the card spins also reload the balance.
    virtual void closeTapped();
    // The player's balance of the window's currency, and its replacement.
    uint32_t balance() const;
    void setBalance(uint32_t value);
    // The currency flips to the other one: the balance and the icon show it, and the currency
    // button turns, grows and jumps while its picture changes; switches are allowed again after
    // kSwitchSeconds.
    void flipCurrency();
    void loadMoney();

    MiniGameId m_miniGameId = MINI_TAI_XIU;
    unsigned char m_currentGameType = 1;
    bool m_switchAllowed = true;
    bool m_switchPending = false;
    WButtonSprite* m_btnConvert = nullptr;
    WButtonSprite* m_btnTop = nullptr;
    WButtonSprite* m_btnRules = nullptr;
    WButtonSprite* m_btnClose = nullptr;
    WSprite* m_toastBox = nullptr;
    engine::Label* m_toastLabel = nullptr;
    engine::Label* m_balanceLabel = nullptr;
    WSprite* m_currencyIcon = nullptr;

private:
    void showBalance();
    void placeCurrencyIcon();

    double m_infoSeconds = 5.0;
    std::function<void(unsigned char)> m_funcClose;
    std::function<void(unsigned char)> m_funcShowGuide;
    std::function<void(unsigned char, unsigned char)> m_funcLoadTop;
    std::function<void()> m_funcLoadMoney;
};
