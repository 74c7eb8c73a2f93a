// The playing card every card table shows: composed from small pictures (background, ranks,
// suits, court figure, back), face up or face down, with the marks the tables need (eaten, deck,
// own hand, lock, a free state byte), gliding towards a target the table sets. It knows no rules.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Ref.h"
#include "kit/WSprite.h"

class CardItem : public WSprite {
public:
    // The tag of the move action of the slow-frame-rate glide.
    static constexpr int kGlideActionTag = 1604;
    // From this many frames a second up the glide is a proportional step each frame.
    static constexpr float kStepGlideFps = 24;

    // A face-up card with number 0 and suit 0 (it still shows the pictures of the king of suit 3
    // it was built with until the table sets a number and suit).
    static CardItem* create();
    // Builds the parts, then applies the current number and suit again. Always true.
    bool init() override;

    virtual int getCardNumber() { return m_cardNumber; }
    virtual int getCardType() { return m_cardType; }
    virtual int getCardColors() { return m_cardColors; }
    virtual bool getCardMove() { return m_cardMove; }
    virtual void setCardMove(bool move) { m_cardMove = move; }
    virtual bool getCardEat() { return m_cardEat; }
    virtual bool getCardLock() { return m_cardLock; }
    virtual void setCardLock(bool lock) { m_cardLock = lock; }
    virtual engine::Vec2 getPositionPrivate() { return m_positionPrivate; }
    // Moves nothing by itself: update() glides the card there.
    virtual void setPositionPrivate(engine::Vec2 target) { m_positionPrivate = target; }
    virtual uint8_t getCardState() { return m_cardState; }
    virtual void setCardState(uint8_t state) { m_cardState = state; }
    bool getCardMain() const { return m_cardMain; }
    // Raised out of its row: chosen for the next move. Only the table moves the card; reset()
    // leaves the mark as it is.
    bool isRaised() const { return m_raised; }
    void setRaised(bool raised) { m_raised = raised; }
    bool getCardDeck() const { return m_cardDeck; }

    // 1 to 13 sets the number and both rank pictures; anything else sets 0 and keeps the ranks.
    void setCardNumber(int number);
    // 1 to 4 sets the suit, its pictures and the tint of ranks and pips; anything else sets 0 and
    // changes nothing more.
    void setCardType(int type);

    void upCard();
    void downCard();
    bool isFaceDown() const;
    // Turns the back half a turn about the vertical axis.
    void flipBackSide();

    // The marks show only on the own player's cards (main).
    void setCardMain(bool main);
    // An eaten card also carries the deck mark.
    void setCardEat(bool eaten);
    void setCardDeck(bool deck);

    // A neutral face-down ace of suit 1 for reuse: no marks, unlocked, movable, fully opaque.
    // The target position stays.
    void reset();

    // A face-down card shows the opacity on its back only, a face-up one on its face only. The
    // engine's fade actions come through here too, so a fading face-down card shows its back.
    void setOpacity(uint8_t opacity) override;
    // Fades to 255 (fadeIn) or to 0: the back alone when face down, the face when face up.
    void runOpacityFadeInOut(float duration, bool fadeIn);
    // Tints the background and the court figure only.
    void setColor(const engine::Color3& color) override;
    // Any change of scale puts the card into its compact layout (large corner rank and suit).
    void setScale(float scale) override;

    // The glide towards the target position; the table calls it once a frame for each card.
    void update(float dt) override;
    // Hidden, or more than 10 points from its target.
    bool isMove();
    float getDistance();
    void clearPosTemp();
    // Puts the card on its target at once.
    void updatePositionNow();

    // The parts, for the tables that place things on a card and for tests.
    engine::Sprite* getBack() const { return m_back; }
    engine::Sprite* getCourt() const { return m_court; }
    engine::Sprite* getTopRank() const { return m_topRank; }
    engine::Sprite* getBottomRank() const { return m_bottomRank; }
    engine::Sprite* getTopSuit() const { return m_topSuit; }
    engine::Sprite* getBottomSuit() const { return m_bottomSuit; }
    engine::Sprite* getBigSuit() const { return m_bigSuit; }
    engine::Sprite* getEatMark() const { return m_eatMark; }
    engine::Sprite* getDeckMark() const { return m_deckMark; }
    const std::vector<engine::RefPtr<engine::Sprite>>& getPips() const { return m_pips; }
    // Every part shown on the face (all but the back).
    std::vector<engine::Sprite*> faceParts() const;

    CardItem() = default;

private:
    engine::Sprite* _addPart(const char* picture, bool shown);
    void _chooseCourt();
    void _chooseBack();
    // The centre pips of the pip layout, which nothing turns on: it only hides them.
    void _sortCenterType();
    bool _pipLayoutInForce() const;

    int m_cardNumber = 13;
    int m_cardType = 3;
    int m_cardColors = 0;
    bool m_cardMove = true;
    bool m_cardEat = false;
    bool m_cardLock = false;
    engine::Vec2 m_positionPrivate;
    uint8_t m_cardState = 0;
    engine::Sprite* m_court = nullptr;
    engine::Sprite* m_topRank = nullptr;
    engine::Sprite* m_bottomRank = nullptr;
    engine::Sprite* m_topSuit = nullptr;
    engine::Sprite* m_bottomSuit = nullptr;
    engine::Sprite* m_back = nullptr;
    engine::Sprite* m_bigSuit = nullptr;
    engine::Sprite* m_eatMark = nullptr;
    engine::Sprite* m_deckMark = nullptr;
    std::vector<engine::RefPtr<engine::Sprite>> m_pips;
    engine::Vec2 m_lastGlideTarget;
    bool m_cardMain = false;
    bool m_raised = false;
    bool m_cardDeck = false;
    bool m_pipLayout = false;
    float m_fps = 1;
    float m_animationInterval = 1;
};
