// The jackpot popup of the card tables: the jackpot rules of a game, or the latest winners. The
// overlay makes it on demand and removes it when it closes; until it is drawn it records what it
// is told.
#pragma once

#include <functional>
#include <string>

#include "engine/Node.h"
#include "overlay/StandInJournal.h"

class BoxHuInGame : public engine::Node, public StandInJournal {
public:
    static BoxHuInGame* create();

    void setFuncClose(std::function<void()> fn) { m_funcClose = std::move(fn); }
    std::function<void()> getFuncClose() const { return m_funcClose; }
    void showHelp(unsigned char game);
    void showArchievement(const std::string& list);

    BoxHuInGame() = default;

private:
    std::function<void()> m_funcClose;
};
