// The shop cell.
#include "account/ShopItem.h"

#include "kit/TextFormat.h"
#include "kit/WXmlReader.h"

namespace {
const engine::Vec2 kCentre(0.5f, 0.5f);
const engine::Color3 kYellow(255, 255, 0);
constexpr float kNameScale = 0.35f;
// The ids 200 and 400 lie just past the two ranges, and pictureOf handles each of them apart.
constexpr int kLastAvatar = 199;
constexpr int kFirstItem = 201;
constexpr int kLastItem = 399;
}  // namespace

ShopItem* ShopItem::create(int id) {
    return engine::makeNode<ShopItem>(id);
}

std::string ShopItem::pictureOf(int id) {
    if (id >= 0 && id <= kLastAvatar)
        return TextFormat::fill("img_avatar_%d.png", id);
    if (id == kLastAvatar + 1)
        return "img_avatar_0.png";
    // Id 201 gives "img_shop_item_1.png" and id 399 gives "img_shop_item_199.png".
    if (id >= kFirstItem && id <= kLastItem)
        return TextFormat::fill("img_shop_item_%d.png", id - 200);
    if (id == kLastItem + 1)
        return TextFormat::fill("img_shop_item_%d.png", id);
    // Negative ids and those above 400 end here with an empty name.
    return "";
}

std::string ShopItem::nameKeyOf(int id) {
    return TextFormat::fill("txt_shop_avatar_%d", id);
}

bool ShopItem::init() {
    if (!WSprite::init())
        return false;
    setAnchorPoint(kCentre);
    setFrame(kCard);
    const engine::Size size = getContentSize();

    // The picture and the name are taken from m_id only while building. A later setId changes the
    // number the cell reports, not what it shows.
    m_picture = WSprite::create(pictureOf(m_id));
    m_picture->setAnchorPoint(kCentre);
    m_picture->setPosition(size.width / 2 - 2, size.height / 2);
    addChild(m_picture);

    m_footer = WSprite::create(kFooter);
    m_footer->setAnchorPoint(kCentre);
    const engine::Size footer = m_footer->getContentSize();
    // A plate 40 high gets its centre at 35 - 40 = -5, so its top edge overlaps the card by 15 and
    // the rest hangs below.
    m_footer->setPosition(size.width / 2, 35 - footer.height);
    addChild(m_footer);

    m_name = engine::Label::createWithBMFont("font.fnt", "");
    WXmlReader::getInstance()->setTextOf(m_name, nameKeyOf(m_id));
    m_name->setAnchorPoint(kCentre);
    m_name->setAlignment(engine::TextHAlignment::Left);
    m_name->setScale(kNameScale);
    m_name->setColor(kYellow);
    m_name->setPosition(footer.width / 2, footer.height / 2 - 5);
    m_footer->addChild(m_name);

    registerTouch();
    enableSwallow(false);
    return true;
}

void ShopItem::hideFooter() {
    // The name label is a child of the plate and disappears with it. The plate exists only after
    // init has run.
    m_footer->setVisible(false);
}
