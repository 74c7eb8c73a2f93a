// The lucky card draw of the gifts screen: three face-down cards over the dimmed screen. A pick
// costs one free turn and asks the owner for the draw; the prize the owner hands back flips the
// picked card over, raises the player's balance for coins and gold, and while turns remain the
// cards are dealt again 3 s later. The box never talks to the server. Every move runs on the
// engine's actions, so a stepped clock steps it exactly.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Ref.h"
#include "kit/WButtonSprite.h"
#include "kit/WSprite.h"

class BoxLucky : public engine::LayerColor {
public:
    using Callback = std::function<void()>;
    static constexpr int kCards = 3;
    static constexpr uint8_t kDimOpacity = 150;
    // The prize kinds that change a balance; the server decides which others exist.
    static constexpr uint8_t kCoins = 1;
    static constexpr uint8_t kGold = 2;
    // Where the cards lie on the dialog, and the middle place the deal starts from.
    static constexpr float kCardXs[kCards] = {103, 303, 503};
    static constexpr float kCardY = 198.5f;
    static constexpr double kRedealDelay = 3.0;
    // From the start of a deal until the cards take touches.
    static constexpr double kDealSeconds = 0.5;

    static BoxLucky* create();
    bool init() override;
    void update(float) override {}

    // Shows or hides the box; animated, the dialog slides in and the cards are dealt, or the box
    // fades and slides out. Ignored while the box itself runs an action.
    void setVisible(bool show, bool animate);
    using engine::LayerColor::setVisible;
    void setFreeTurn(int turns);
    // The prize of the last pick: stored, and the picked card flips over to it.
    void setItemIdResult(uint8_t item, uint32_t amount);
    // The server refused the draw: the box closes.
    void stopRule();
    void reload() {}
    void _resuleRule() {}

    virtual bool getFirstRule() const { return m_firstRule; }
    virtual void setFirstRule(bool first) { m_firstRule = first; }
    virtual int getTotalRule() const { return m_totalRule; }
    virtual void setTotalRule(int total) { m_totalRule = total; }
    virtual Callback getFuncCallBack() const { return m_funcCallBack; }
    virtual void setFuncCallBack(Callback fn) { m_funcCallBack = std::move(fn); }

    // Run when a card is picked: the owner sends the draw request.
    Callback funcOpenCard;

    // A visible box takes every touch.
    bool onTouchBegan(engine::Touch*, engine::Event*) { return isVisible(); }
    void onTouchMoved(engine::Touch*, engine::Event*) {}
    void onTouchEnded(engine::Touch*, engine::Event*) {}

    // The balance after a prize: held at the largest the 32-bit balance can carry.
    static uint32_t addedBalance(uint32_t balance, uint32_t amount);

    // --- The pieces, for tests and the screen ---
    WSprite* getDialog() const { return m_dialog; }
    engine::Label* getTurnsLabel() const { return m_turnsLabel; }
    WSprite* getTitle() const { return m_title; }
    WButtonSprite* getCloseButton() const { return m_close; }
    WButtonSprite* getFront(int i) const { return m_fronts[i]; }
    WSprite* getBack(int i) const { return m_backs[i]; }
    WSprite* getPrizePicture() const { return m_prizePicture.get(); }
    engine::Label* getPrizeLabel() const { return m_prizeLabel.get(); }
    int getPickedCard() const { return m_picked; }
    // Whether the cards take touches (the deal is over and nothing is picked).
    bool cardsReady() const;

    void _clickEffectCard(int i);

    BoxLucky() = default;

private:
    void _startEffectSwapCard();
    void _endEffectSwapCard();
    void _upsizeForCard(int picked);
    void _resultCard();
    // The cards laid out for a new deal: pictures, order, opacities, places, touch off.
    void _layCards();
    void _resetDeal();
    void _showTitle(const char* picture);

    bool m_firstRule = true;
    int m_totalRule = 0;
    int m_picked = 0;
    int m_item = 0;
    uint32_t m_amount = 0;
    engine::Size m_size;
    Callback m_funcCallBack;
    WSprite* m_dialog = nullptr;
    engine::Label* m_turnsLabel = nullptr;
    WSprite* m_title = nullptr;
    WButtonSprite* m_close = nullptr;
    WButtonSprite* m_fronts[kCards] = {nullptr, nullptr, nullptr};
    WSprite* m_backs[kCards] = {nullptr, nullptr, nullptr};
    engine::RefPtr<WSprite> m_prizePicture;
    engine::RefPtr<engine::Label> m_prizeLabel;
};
