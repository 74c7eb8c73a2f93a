// The reward detail box's stand-in.
#include "account/BoxReward.h"

#include "kit/ImageDownloadManager.h"
#include "kit/WSupport.h"

BoxReward* BoxReward::create() {
    return engine::makeNode<BoxReward>();
}

void BoxReward::showItemDetail(const StructRewardVIP& offer) {
    if (m_picture)
        m_picture->removeFromParent();
    m_picture = RewardItemImg::create(offer.code);
    const std::string cached = RewardItemImg::cachedFile(offer.code, ".png");
    if (!cached.empty() && WSupport::checkTextureCache(cached.c_str(), true))
        m_picture->setFrame(cached);
    else
        ImageDownloadManager::getInstances()->push_back(m_picture, offer.code, offer.imageUrl);
    addChild(m_picture);
    setVisible(true);
}
