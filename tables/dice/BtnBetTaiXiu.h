// One bet area of the Tai Xiu board: a button of its bet type, showing the type's normal, chosen
// or winning picture, and keeping the height of the chip stack that others' chips raise.
#pragma once

#include <cstdint>
#include <string>

#include "kit/WButtonSprite.h"

class BtnBetTaiXiu : public WButtonSprite {
public:
    // The picture of a type in one look: 0 normal, 1 chosen (the own player bet there), 2 winning.
    static std::string pictureOf(int type, int look);

    // An area of `type` whose button sends `index`, its stack limited by `maxIndex`.
    static BtnBetTaiXiu* create(uint8_t type, uint8_t index, uint8_t maxIndex);

    virtual uint8_t getType() const { return m_type; }
    virtual void setType(uint8_t type) { m_type = type; }
    virtual uint8_t getIndex() const { return m_index; }
    virtual void setIndex(uint8_t index) { m_index = index; }
    virtual uint8_t getNextIndex() const { return m_nextIndex; }
    virtual void setNextIndex(uint8_t next) { m_nextIndex = next; }
    virtual uint8_t getMaxIndex() const { return m_maxIndex; }
    virtual void setMaxIndex(uint8_t max) { m_maxIndex = max; }

    // Another player's chip landed: the stack grows by one, up to max index - 1.
    void otherPlayersBets();
    // The own player bet here: the chosen picture, a full stack pulled back to max index - 1.
    void effectChoosed();
    // The roll won here.
    void effectResult();
    // The normal picture and an empty stack.
    void resetEffect();
    // Where the next chip lands, in the parent's space: the lower-left corner plus
    // (15, 15 + 3 x the stack height).
    engine::Vec2 stackPosition() const;
    // 0 normal, 1 chosen, 2 winning.
    int look() const { return m_look; }

    BtnBetTaiXiu() = default;

private:
    void showLook(int look);

    uint8_t m_type = 0;
    uint8_t m_index = 0;
    uint8_t m_nextIndex = 0;
    uint8_t m_maxIndex = 0;
    int m_look = 0;
};
