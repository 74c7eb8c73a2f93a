// The seat widget, both Tien len tables'.
#pragma once

#include "tables/shedding/SheddingAvatar.h"

// Sets up a seat widget of the Tien len kind, adding the shared avatar parts once the sprite
// itself has initialised.
class TLMNAvatar : public SheddingAvatar {
public:
    static TLMNAvatar* create() { return engine::makeNode<TLMNAvatar>(); }
    bool init() override {
        if (!WSprite::init())
            return false;
        initAvatar();
        return true;
    }
    TLMNAvatar() : SheddingAvatar(Kind::TienLen) {}
};
