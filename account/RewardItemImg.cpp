// The reward picture's stand-in.
#include "account/RewardItemImg.h"

RewardItemImg* RewardItemImg::create(const std::string& key) {
    return engine::makeNode<RewardItemImg>(key);
}

bool RewardItemImg::init() {
    setFrame(kPlaceholder);
    return true;
}

RewardItemImg::~RewardItemImg() = default;
