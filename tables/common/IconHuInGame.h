// The jackpot icon of a card table; a tap opens the jackpot rules of the current game.
#pragma once

#include "kit/WButtonSprite.h"

class IconHuInGame : public WButtonSprite {
public:
    static constexpr const char* kPicture = "icon_hu_in_game.png";

    static IconHuInGame* create();
    // The overlay's jackpot rules popup.
    void loadHelp();
};
