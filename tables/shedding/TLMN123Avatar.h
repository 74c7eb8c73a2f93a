// The seat widget, a twin of TLMNAvatar that no table creates.
#pragma once

#include "tables/shedding/SheddingAvatar.h"

class TLMN123Avatar : public SheddingAvatar {
public:
    static TLMN123Avatar* create() { return engine::makeNode<TLMN123Avatar>(); }
    bool init() override {
        if (!WSprite::init())
            return false;
        initAvatar();
        return true;
    }
    TLMN123Avatar() : SheddingAvatar(Kind::TienLen) {}
};
