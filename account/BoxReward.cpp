// The reward detail box's stand-in.
#include "account/BoxReward.h"

BoxReward* BoxReward::create() {
    return engine::makeNode<BoxReward>();
}

void BoxReward::showItemDetail(const StructRewardVIP& offer) {
    if (m_picture)
        m_picture->removeFromParent();
    m_picture = RewardItemImg::create(offer.imageUrl);
    addChild(m_picture);
    setVisible(true);
}
