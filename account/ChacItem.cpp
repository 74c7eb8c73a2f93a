// The top-up row's stand-in.
#include "account/ChacItem.h"

#include "kit/TextFormat.h"
#include "kit/WAudioControl.h"
#include "kit/WSupport.h"

namespace {
// The exchange offers have icons 1 to 6; a later offer shows the last one.
constexpr int kOfferIcons = 6;
}  // namespace

ChacItem* ChacItem::create(unsigned char kind) {
    return engine::makeNode<ChacItem>(kind);
}

bool ChacItem::init() {
    // The row is placed by its centre, like its pieces.
    const engine::Vec2 centre(0.5f, 0.5f);
    // An exchange offer is a narrow tile that the offer lists lay out side by side.
    const bool exchange = m_kind == kExchangeRow;
    WSprite* background =
        WSprite::create(exchange ? "img_chac_item_exchange_bg.png" : "img_chac_item_bg.png");
    background->setAnchorPoint(centre);
    background->setOnTouchFunc([this] {
        if (m_isBlackMarket) {
            WAudioControl::getInstance()->playEffectSound("snd_button_clicked.mp3", false, nullptr);
            return;
        }
        if (m_kind == kExchangeRow && m_funcExchange)
            m_funcExchange(m_offer);
        else if (m_funcReChac)
            m_funcReChac();
    });
    background->registerTouch();
    background->enableSwallow(false);
    addChild(background);
    m_background = background;
    setContentSize(background->getContentSize());
    m_icon = WSprite::create();
    m_icon->setAnchorPoint(centre);
    const engine::Size size = background->getContentSize();
    m_icon->setPosition(exchange ? engine::Vec2(0, size.height / 4) : engine::Vec2(-size.width / 2 + 40, 0));
    addChild(m_icon);
    m_price = engine::Label::createWithBMFont("font.fnt", "");
    m_price->setAnchorPoint(centre);
    m_price->setScale(0.45f);
    if (exchange)
        m_price->setPosition(0, -size.height / 4);
    addChild(m_price);
    m_amount = engine::Label::createWithBMFont("font.fnt", "");
    m_amount->setAnchorPoint(centre);
    m_amount->setScale(0.45f);
    m_amount->setColor(engine::Color3(255, 255, 0));
    m_amount->setPosition(0, 0);
    m_amount->setVisible(false);
    addChild(m_amount);
    return true;
}

void ChacItem::setExchangeInfo(unsigned char kind, unsigned char index, StructXMoney offer) {
    m_kind = kind;
    m_offer = std::move(offer);
    const int icon = index < kOfferIcons ? index + 1 : kOfferIcons;
    m_icon->setFrame(TextFormat::fill("icon_exchange_%d.png", icon));
    m_price->setString(WSupport::convertMoneyAndAddDot(m_offer.price));
    // An offer is a narrow tile whatever face the row was made with, its value over its icon.
    m_background->setFrame("img_chac_item_exchange_bg.png");
    const engine::Size size = m_background->getContentSize();
    setContentSize(size);
    m_icon->setPosition(0, size.height / 4);
    m_price->setPosition(0, -size.height / 4);
    m_amount->setPosition(0, 0);
    m_amount->setString(WSupport::convertMoneyAndAddDot(m_offer.value));
    m_amount->setVisible(true);
}

void ChacItem::itemClicked() {}

void ChacItem::sendEtemetClicked() {}
