// The seat widget, both Ta La tables'.
#pragma once

#include "tables/shedding/SheddingAvatar.h"

// Makes a seat of the TaLa kind: init() runs the plain sprite setup, then initAvatar(), and gives
// up if the sprite fails.
class TalaAvatar : public SheddingAvatar {
public:
    static TalaAvatar* create() { return engine::makeNode<TalaAvatar>(); }
    bool init() override {
        if (!WSprite::init())
            return false;
        initAvatar();
        return true;
    }
    TalaAvatar() : SheddingAvatar(Kind::TaLa) {}
};
