// The reward row's stand-in.
#include "account/RewardItem.h"

#include "engine/Label.h"
#include "kit/ImageDownloadManager.h"
#include "kit/WSupport.h"

RewardItem* RewardItem::create(const StructRewardVIP& offer) {
    return engine::makeNode<RewardItem>(offer);
}

bool RewardItem::init() {
    m_picture = RewardItemImg::create(m_offer.code);
    // A picture fetched before is in the picture cache under its own file name.
    const std::string cached = "img_" + m_offer.code + ".load";
    if (WSupport::checkTextureCache(cached.c_str(), true))
        m_picture->setFrame(cached);
    else
        ImageDownloadManager::getInstances()->push_back(m_picture, m_offer.code, m_offer.imageUrl);
    addChild(m_picture);
    engine::Label* name = engine::Label::createWithBMFont("font.fnt", m_offer.name);
    name->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    name->setScale(0.4f);
    name->setPosition(0, -m_picture->getContentSize().height / 2 - 12);
    addChild(name);
    return true;
}
