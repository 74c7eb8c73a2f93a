// The item detail box.
#include "account/BoxItem.h"

#include "engine/Stage.h"
#include "kit/TextFormat.h"
#include "kit/TouchBinding.h"
#include "kit/WSupport.h"
#include "overlay/BoxParts.h"

namespace {
using box_parts::centred;
using box_parts::clickSound;
using box_parts::text;
// Lays a dimmed layer over the whole view with an item picture beside a panel of caption and value
// rows. The layout is built once with placeholder values, and showBox then fills in the values and
// swaps the picture each time an item is shown. A buy tap goes to the owner's callback with
// m_itemId, and an ignore tap hides the box and moves it aside, ready for the next showBox. For
// the read-only form, hideButton has to come after showBox, which makes the buy button visible
// again.
const engine::Color3 kYellow(255, 255, 0);
constexpr float kRowScale = 0.4f;
constexpr float kButtonCaptionScale = 0.45f;
constexpr float kPanelWidth = 380;
constexpr float kPictureFoot = 103;
constexpr float kRowStep = 40;
// Indexed by the Row enum, as are the first values and m_values, so the order here must follow it.
const char* const kCaptions[BoxItem::kRows] = {"txt_boxitem_name", "txt_boxitem_price",
                                               "txt_boxitem_duration", "txt_boxitem_info"};
const char* const kFirstValues[BoxItem::kRows] = {"name", "Wait Xml", "Wait Xml", "Wait Xml"};
}  // namespace

BoxItem* BoxItem::create(int itemId) {
    return engine::makeNode<BoxItem>(itemId);
}

bool BoxItem::init() {
    if (!engine::LayerColor::init())
        return false;
    // Read before initBox, which centres the background with it.
    m_windowSize = engine::Stage::instance().getVisibleSize();
    setColor4(engine::Color4(0, 0, 0, 150));
    setContentSize(m_windowSize);
    initBox();
    return true;
}

void BoxItem::initBox() {
    m_background = centred(WSprite::create("box_vip_notice.png"));
    m_background->setPosition(m_windowSize.width / 2, m_windowSize.height / 2);
    addChild(m_background);
    const engine::Size box = m_background->getContentSize();

    WSprite* title = centred(WSprite::create("img_txt_4.png"));
    // Half the scaled height is taken off, so the title's top edge lies 11 below the top of the
    // background.
    title->setPosition(box.width / 2,
                       box.height - title->getContentSize().height * title->getScale() / 2 - 11);
    m_background->addChild(title);

    m_picture = ShopItem::create(m_itemId);
    m_picture->hideFooter();
    const engine::Size picture = m_picture->getContentSize();
    m_picture->setPosition(picture.width / 2, kPictureFoot);
    m_background->addChild(m_picture);

    m_panel = engine::LayerColor::create(engine::Color4(0, 0, 0, 140), kPanelWidth, picture.height);
    // The panel is 380 wide and starts 400 from the right edge, which leaves a margin of 20. It is
    // as tall as the picture.
    m_panel->setPosition(box.width - 400, kPictureFoot);
    m_background->addChild(m_panel);
    const float panelHeight = m_panel->getContentSize().height;
    for (int row = 0; row < kRows; ++row) {
        engine::Label* caption = box_parts::fontLabel("", kRowScale, engine::Vec2(1, 0.5f));
        // The label is created empty, so its text has to be set before its size is measured.
        WXmlReader::getInstance()->setTextOf(caption, kCaptions[row]);
        const engine::Size own = caption->getContentSize();
        // The caption is anchored at its right end, so adding its scaled width lines up all
        // captions at x = 20. One 200 wide ends at 200 * 0.4 + 20 = 100, and its value starts at
        // 120. Rows go down in steps of 40.
        const engine::Vec2 at(own.width * kRowScale + 20, panelHeight - own.height / 2 + 5 - kRowStep * row);
        caption->setPosition(at);
        m_panel->addChild(caption);
        engine::Label* value = box_parts::fontLabel(kFirstValues[row], kRowScale, engine::Vec2(0, 0.5f));
        value->setColor(kYellow);
        value->setPosition(at.x + 20, at.y);
        m_panel->addChild(value);
        m_values[row] = value;
    }

    m_ignoreButton = addButton(kIgnorePicture, "txt_boxitem_ignore", m_background);
    const engine::Size button = m_ignoreButton->getContentSize();
    m_ignoreButton->setPosition(m_panel->getPositionX() + kPanelWidth - button.width / 2, button.height - 24);
    m_ignoreButton->setOnTouchFunc([this] { btnIgnoreClicked(); });
    m_buyButton = addButton(kBuyPicture, "txt_boxitem_buy", m_background);
    // Placed from the ignore button, which must therefore have its position already.
    m_buyButton->setPosition(m_ignoreButton->getPositionX1() - m_buyButton->getContentSize().width / 2 - 30,
                             m_ignoreButton->getPositionY());
    const int id = m_itemId;
    m_buyButton->setOnTouchFunc([this, id] { btnBuyClicked(id); });

    touchbinding::oneByOne(this, true);
}

// Leaves the position to the caller, because each button's place depends on its own size or on the
// other button.
WButtonSprite* BoxItem::addButton(const char* picture, const char* key, engine::Node* parent) {
    WButtonSprite* button = centred(WButtonSprite::create(picture, ""));
    button->setScale(kButtonScale);
    button->setEffect(2, 1.0f);
    setTextForButton(button, text(key));
    parent->addChild(button);
    return button;
}

void BoxItem::setTextForButton(engine::Node* node, const std::string& caption) {
    node->removeAllChildren();
    engine::Label* label = box_parts::fontLabel(caption, kButtonCaptionScale, engine::Vec2(0.5f, 0.5f));
    label->setAlignment(engine::TextHAlignment::Left);
    label->setPosition(box_parts::centreOf(node));
    node->addChild(label, 0, 1);
}

std::string BoxItem::priceText(uint32_t price) {
    // The currency suffix belongs to the second branch alone, so a price of 0 gives a bare "_".
    return price == 0 ? "_" : WSupport::convertMoneyAndAddDot(price) + "  Xu";
}

void BoxItem::showBox(int itemId, int price, int duration, bool) {
    // The old picture is taken off before the pointer is overwritten below, as it could not be
    // reached afterwards. Nothing may use m_picture between the two steps.
    m_picture->removeFromParent();
    m_values[kName]->setString(text(ShopItem::nameKeyOf(itemId)));
    // The price travels as the server's unsigned amount: read back as such, a price from
    // 2,147,483,648 on is shown as what the purchase charges, not as free.
    m_values[kPrice]->setString(priceText(static_cast<uint32_t>(price)));
    m_values[kDuration]->setString(TextFormat::fill("%d ", duration) + text("txt_boxitem_date"));
    // The information line is the same text for every item.
    m_values[kInfo]->setString(text("txt_box_info_infomation_label"));
    m_picture = ShopItem::create(itemId);
    m_picture->hideFooter();
    const engine::Size picture = m_picture->getContentSize();
    m_picture->setPosition(picture.width / 2 + 30, picture.height / 2 + kPictureFoot);
    m_background->addChild(m_picture);
    m_buyButton->setVisible(true);
    setVisible(true);
    setPosition(0, 0);
}

// Only the look of the ignore button changes. Its touch function stays btnIgnoreClicked, so it
// still closes the box.
void BoxItem::hideButton() {
    m_buyButton->setVisible(false);
    m_ignoreButton->setFrame(kClosePicture, "", true);
    setTextForButton(m_ignoreButton, text("txt_setting_close"));
}

void BoxItem::btnBuyClicked(int) {
    clickSound();
    // Calls a copy, so the callback may replace or clear m_funcBuyItem while it runs. The id
    // passed is m_itemId, which showBox leaves alone: an owner that shows another item sets it
    // through setItemId. The box stays open after the call.
    if (std::function<void(int)> fn = m_funcBuyItem)
        fn(m_itemId);
}

void BoxItem::btnIgnoreClicked() {
    clickSound();
    setVisible(false);
    // showBox brings the box back to (0, 0).
    setPosition(m_windowSize.width, 0);
}

bool BoxItem::onTouchBegan(engine::Touch*, engine::Event*) {
    // A hidden box lets the touch go on to what lies below.
    return isVisible();
}
