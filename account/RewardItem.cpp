// The reward cell.
#include "account/RewardItem.h"

#include "engine/Label.h"
#include "kit/ImageDownloadManager.h"
#include "kit/WSupport.h"

namespace {
const engine::Vec2 kCentre(0.5f, 0.5f);
const engine::Color3 kYellow(255, 255, 0);
constexpr float kPriceScale = 0.4f;
}  // namespace

RewardItem* RewardItem::create(unsigned char kind, const StructRewardVIP& offer) {
    return engine::makeNode<RewardItem>(kind, offer);
}

bool RewardItem::init() {
    if (!WSprite::init())
        return false;
    setAnchorPoint(kCentre);
    setFrame(m_kind == 0 ? kHorizontal : kVertical);
    const engine::Size size = getContentSize();

    m_picture = RewardItemImg::create(m_offer.code);
    // A picture fetched before stays in the picture cache under its own file name.
    const std::string cached = RewardItemImg::cachedFile(m_offer.code, kCachedSuffix);
    // A cache hit shows the picture at once and nothing is queued. An empty name, which cachedFile
    // gives for a code it refuses, takes the download road with the placeholder showing meanwhile.
    if (!cached.empty() && WSupport::checkTextureCache(cached.c_str(), true))
        m_picture->setFrame(cached);
    else
        ImageDownloadManager::getInstances()->push_back(m_picture, m_offer.code, m_offer.imageUrl);
    m_picture->setPosition(size.width / 2, size.height / 2);
    addChild(m_picture);

    m_footer = WSprite::create(kFooter);
    m_footer->setAnchorPoint(kCentre);
    const engine::Size footer = m_footer->getContentSize();
    // The anchor is the plate's centre. With a plate 40 high, kind 0 puts the centre at 10 - 20 =
    // -10 and the top edge at 10; the other kinds put it at 34 - 40 = -6 and the top edge at 14.
    if (m_kind == 0)
        m_footer->setPosition(size.width / 2, 10 - footer.height / 2);
    else
        m_footer->setPosition(size.width / 2, 34 - footer.height);
    addChild(m_footer, -1);

    WSprite* icon = WSprite::create(kIcon);
    icon->setAnchorPoint(kCentre);
    icon->setPosition(footer.width - icon->getContentSize().width / 2 - 5, footer.height / 2 - 5);
    m_footer->addChild(icon);

    m_price = engine::Label::createWithBMFont("font.fnt", WSupport::convertMoneyAndAddDot(m_offer.price));
    m_price->setAnchorPoint(kCentre);
    m_price->setAlignment(engine::TextHAlignment::Left);
    m_price->setScale(kPriceScale);
    m_price->setColor(kYellow);
    m_price->setPosition(footer.width / 2 - 10, footer.height / 2 - 5);
    m_footer->addChild(m_price);

    registerTouch();
    enableSwallow(false);
    // The code, the picture address and the price have all been used by now, so the copy is
    // dropped. Code added to init that needs the offer must stand above this line.
    m_offer = StructRewardVIP();
    return true;
}
