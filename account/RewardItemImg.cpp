// The reward picture.
#include "account/RewardItemImg.h"

#include "kit/ImageDownloadManager.h"

RewardItemImg* RewardItemImg::create(const std::string& key) {
    return engine::makeNode<RewardItemImg>(key);
}

bool RewardItemImg::init() {
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setFrame(kPlaceholder);
    return true;
}

RewardItemImg::~RewardItemImg() {
    // A picture that arrives later finds no sprite of ours waiting.
    ImageDownloadManager::getInstances()->erase(this);
}
