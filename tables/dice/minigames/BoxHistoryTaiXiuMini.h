// The turn-detail box of the floating Tai Xiu game, made on demand by the overlay and kept. Until
// it is drawn it records what it is told.
#pragma once

#include <functional>
#include <string>

#include "engine/Node.h"
#include "overlay/StandInJournal.h"

class BoxHistoryTaiXiuMini : public engine::Node, public StandInJournal {
public:
    static BoxHistoryTaiXiuMini* create();

    // One turn: its id, the dice (';'-separated), the currency and the two sides' bets.
    void showHistory(unsigned int turnId, const std::string& dice, unsigned char currency,
                     const std::string& sideOneBets, const std::string& sideTwoBets);
    void setFuncClose(std::function<void()> fn) { m_funcClose = std::move(fn); }
    std::function<void()> getFuncClose() const { return m_funcClose; }

    BoxHistoryTaiXiuMini() = default;

private:
    std::function<void()> m_funcClose;
};
