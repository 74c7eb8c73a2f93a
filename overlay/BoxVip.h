// The VIP levels: the level list the overlay keeps closed until asked, the detail of a level, and
// the level-up notice made afresh for each new level. Until it is drawn it records what it is
// told.
#pragma once

#include "engine/Node.h"
#include "overlay/StandInJournal.h"

class BoxVip : public engine::Node, public StandInJournal {
public:
    // The level list.
    static BoxVip* createBoxVip();
    void initBoxNotice();
    // Opens the level list (both arguments are ignored).
    void showBoxVip(int mode, int level);
    // Fills and shows a level-up notice.
    void showBoxNoticeVip(int level);
    // Closes an open level detail (tag 99) if there is one; otherwise hides the box and moves it
    // off the screen.
    void hide();

    static constexpr int kDetailTag = 99;

    BoxVip() = default;
};
