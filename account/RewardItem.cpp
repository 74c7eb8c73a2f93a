// The reward row's stand-in.
#include "account/RewardItem.h"

#include "engine/Label.h"

RewardItem* RewardItem::create(const StructRewardVIP& offer) {
    return engine::makeNode<RewardItem>(offer);
}

bool RewardItem::init() {
    m_picture = RewardItemImg::create(m_offer.imageUrl);
    addChild(m_picture);
    engine::Label* name = engine::Label::createWithBMFont("font.fnt", m_offer.name);
    name->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    name->setScale(0.4f);
    name->setPosition(0, -m_picture->getContentSize().height / 2 - 12);
    addChild(name);
    return true;
}
