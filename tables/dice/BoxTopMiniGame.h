// The top-list popup of the floating mini games, made on demand by the overlay. Until it is drawn
// it records what it is told.
#pragma once

#include <functional>
#include <string>

#include "engine/Node.h"
#include "overlay/StandInJournal.h"

class BoxTopMiniGame : public engine::Node, public StandInJournal {
public:
    static BoxTopMiniGame* create();

    // The top list of the Poker (game 2) or Ba Cay (game 3) mini game, as the server sends it.
    void showTop(const std::string& list, unsigned char currency, unsigned char gameId);
    void showTopTaiXiu(const std::string& list, unsigned char currency);
    void setFuncClose(std::function<void()> fn) { m_funcClose = std::move(fn); }
    std::function<void()> getFuncClose() const { return m_funcClose; }

    BoxTopMiniGame() = default;

private:
    std::function<void()> m_funcClose;
};
