// The launcher of the three floating mini games: one entry per game, showing whether its window
// is open. Until the launcher is drawn it records what it is told.
#pragma once

#include <functional>

#include "engine/Node.h"
#include "overlay/StandInJournal.h"

class MiniHomeIcon : public engine::Node, public StandInJournal {
public:
    static MiniHomeIcon* create();

    // The three entries' actions.
    void setFuncJoinGameTaixiu(std::function<void()> fn) { m_joinTaiXiu = std::move(fn); }
    void setFuncJoinGamePoker(std::function<void()> fn) { m_joinPoker = std::move(fn); }
    void setFuncJoinGameBaCay(std::function<void()> fn) { m_joinBaCay = std::move(fn); }
    std::function<void()> getFuncJoinGameTaixiu() const { return m_joinTaiXiu; }
    std::function<void()> getFuncJoinGamePoker() const { return m_joinPoker; }
    std::function<void()> getFuncJoinGameBaCay() const { return m_joinBaCay; }

    // Shows entry id as open and the other two as closed.
    void joinGameSuccess(unsigned char id);
    // Puts entry id back to its idle picture.
    void resetState(unsigned char id);
    // The same for every entry.
    void resetStateAll();

    MiniHomeIcon() = default;

private:
    std::function<void()> m_joinTaiXiu;
    std::function<void()> m_joinPoker;
    std::function<void()> m_joinBaCay;
};
