// The seat widget, the Sam table's, with the badge of a declared Sam.
#pragma once

#include "tables/shedding/SheddingAvatar.h"

class SamAvatar : public SheddingAvatar {
public:
    static SamAvatar* create() { return engine::makeNode<SamAvatar>(); }
    bool init() override {
        if (!WSprite::init())
            return false;
        initAvatar();
        return true;
    }
    SamAvatar() : SheddingAvatar(Kind::Sam) {}
};
