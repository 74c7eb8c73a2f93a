// The reward picture's stand-in.
#include "account/RewardItemImg.h"

RewardItemImg* RewardItemImg::create(const std::string& key) {
    return engine::makeNode<RewardItemImg>(key);
}

bool RewardItemImg::init() {
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setFrame(kPlaceholder);
    return true;
}

RewardItemImg::~RewardItemImg() = default;
