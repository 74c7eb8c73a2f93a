// The card of the hand tables' seats: the table kit's card with its place in the own hand and
// fades that reach every part of the card (the engine's opacity reaches no child by itself).
#pragma once

#include "tables/common/CardItem.h"

class MauBinhCard : public CardItem {
public:
    // The action tag of a running fadeTo.
    static constexpr int kFadeTag = 0x7AD;

    // A face-up card with number 0 and suit 0: nothing of a card shown yet.
    static MauBinhCard* createCard();
    // The card kit's set-up.
    bool initCard() { return CardItem::init(); }

    // The card and each of its parts fade to the opacity over the time, or take it at once.
    void fadeTo(float seconds, uint8_t opacity);
    void setFade(uint8_t opacity);

    // The card's place in the own hand: 1-based as dealt, 0-based once the hand follows its
    // record, -1 while the card is back in the pool.
    void setIndex(int index) { m_index = index; }
    int getIndex() const { return m_index; }

    MauBinhCard() = default;

private:
    int m_index = -1;
};
