// The ranking screens' cell in its three forms.
#include "lobby/TopItem.h"

#include <utility>

#include "engine/ActionCompose.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "kit/TextFormat.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"

namespace {

const engine::Vec2 kCentre(0.5f, 0.5f);
const engine::Vec2 kLeftMiddle(0, 0.5f);
const engine::Vec2 kRightMiddle(1, 0.5f);
const engine::Color3 kYellow(255, 255, 0);
constexpr uint8_t kBackgroundOpacity = 150;

// The category button's title: its place and form, which the leaderboard's yellow copy shares.
constexpr float kTitleX = 69.25f;
constexpr float kTitleLineHeight = 55;
constexpr float kTitleScale = 0.4f;
// The title wraps at 100 of the button's units: in the label's own units (it is drawn at
// kTitleScale) that is 100 / kTitleScale.
constexpr float kTitleWidth = 100 / kTitleScale;
constexpr float kIconX = 35;

// The icon's jump: twice this long, this high.
constexpr double kJumpSeconds = 0.3;
constexpr float kJumpHeight = 8;

std::string text(const std::string& key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

// Puts one number into a resource name or text key: the pattern "img_gamesicon_%d.png" with code 7
// gives "img_gamesicon_7.png".
std::string gamePattern(const char* pattern, int code) {
    return TextFormat::fill(pattern, code);
}

WSprite* centred(const std::string& picture) {
    WSprite* sprite = WSprite::create(picture);
    sprite->setAnchorPoint(kCentre);
    return sprite;
}

}  // namespace

// The width of two is a minimum and cuts nothing: 5 gives "05" and 123 stays "123", so a play time
// of more than 99 days keeps its digits.
std::string TopItem::itos(int n) {
    return TextFormat::fill("%02d", n);
}

// Level and coin balance share one picture. A code outside the four fixed ones goes into the file
// name as it is, so a new game needs a picture named after its id.
std::string TopItem::buttonIcon(unsigned char code) {
    switch (code) {
        case kChipBalance:
            return "img_gamesicon_0.png";
        case kLevel:
        case kCoinBalance:
            return "img_gamesicon_-1.png";
        case kPlayTime:
            return "img_gamesicon_-3.png";
        default:
            return gamePattern("img_gamesicon_%d.png", code);
    }
}

// Gives the key and not the text, because the button's label keeps the key too and TopScene looks
// up the same key for its yellow copy. Game 7 gives "txt_game_7_name_top".
std::string TopItem::buttonTitleKey(unsigned char code) {
    switch (code) {
        case kChipBalance:
            return "txt_top_title_balance_top";
        case kCoinBalance:
            return "txt_top_title_balance_normal_top";
        case kLevel:
            return "txt_top_title_level_item_top";
        case kPlayTime:
            return "txt_top_title_time_item_top";
        default:
            return gamePattern("txt_game_%d_name_top", code);
    }
}

std::string TopItem::headingIcon(unsigned char code) {
    if (code == kChipBalance || code == kLevel || code == kCoinBalance)
        return gamePattern("img_gamesicon_%d.png", code - 103);
    if (code == kPlayTime)
        return "img_gamesicon_-3.png";
    return gamePattern("img_gamesicon_%d.png", code);
}

// Splits the seconds and picks the text by the largest unit that is not zero. 93784 seconds are 1
// day with 7384 left, then 2 hours with 184 left, then 3 minutes, so the day form gets "01", "02"
// and "03". Leftover seconds are dropped, and anything under a minute shows "00" minutes.
std::string TopItem::durationText(uint32_t seconds) {
    const uint32_t days = seconds / 86400;
    const uint32_t hours = (seconds % 86400) / 3600;
    const uint32_t minutes = (seconds % 86400 - hours * 3600) / 60;
    // The day form is used from 86400 seconds on, even when hours and minutes are both 0; the text
    // must then take three values, the hour form two and the minute form one.
    if (days > 0)
        return TextFormat::fill(text("txt_top_item_has_day"), itos(static_cast<int>(days)),
                                itos(static_cast<int>(hours)), itos(static_cast<int>(minutes)));
    if (hours > 0)
        return TextFormat::fill(text("txt_top_item_hasnot_day"), itos(static_cast<int>(hours)),
                                itos(static_cast<int>(minutes)));
    return TextFormat::fill(text("txt_top_item_has_minute"), itos(static_cast<int>(minutes)));
}

// Built with the form's initItem, taking taps without swallowing them (the table under the cell
// still scrolls), also while faded.
template <class... Args>
TopItem* TopItem::_make(Args&&... args) {
    // The three create overloads meet here, and the argument types choose the matching initItem.
    // The sprite's own init has to succeed first, since initItem sets a frame and adds children.
    // On failure the item is released and the caller gets null.
    auto* item = new TopItem();
    if (!item->init() || !item->initItem(std::forward<Args>(args)...)) {
        item->release();
        return nullptr;
    }
    // From here the autorelease pool holds the item, so the caller has to add it to a parent or
    // retain it if it is to outlive the current frame.
    item->autorelease();
    item->registerTouch();
    item->enableOpacity(true);
    item->enableSwallow(false);
    return item;
}

TopItem* TopItem::create(unsigned char code, bool) {
    return _make(code, false);
}

TopItem* TopItem::create(const StructTop_Header& header, bool wide) {
    return _make(header, wide);
}

TopItem* TopItem::create(int rank, int avatarId, const std::string& name, const std::string& socialId,
                         int value, int kind, bool noValue, bool alternative, bool far, bool duration) {
    return _make(rank, avatarId, name, socialId, value, kind, noValue, alternative, far, duration);
}

// Each initItem calls this before it reads getContentSize, so that the middle line is measured
// with the background in place. The opacity is 150 of 255, which lets the screen behind show
// through.
void TopItem::_background(const char* picture) {
    setFrame(picture, true);
    setOpacity(kBackgroundOpacity);
}

// Shared by the texts placed directly on the cell. Scaling leaves the label's content size as it
// was, so code that lays something out beside such a label must multiply its width by the scale.
engine::Label* TopItem::_label(const std::string& shown, float scale, const engine::Vec2& anchor,
                               const engine::Vec2& position) {
    engine::Label* label = engine::Label::createWithBMFont("font.fnt", shown);
    label->setScale(scale);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    addChild(label, 2);
    return label;
}

bool TopItem::initItem(unsigned char code, bool selected) {
    _background("img_bg_topitem_left.png");
    m_GameID = code;
    // Of the three forms, the button is the one that sets this flag and stores its code; heading
    // cells and rows keep the defaults, false and 0.
    m_CanChangeColor = true;
    const float middle = getContentSize().height / 2;
    m_icon = centred(buttonIcon(code));
    m_icon->setScale(0.5f);
    m_icon->setPosition(engine::Vec2(kIconX, middle));
    addChild(m_icon, 2);
    const std::string key = buttonTitleKey(code);
    m_title = _label(text(key), kTitleScale, kLeftMiddle, engine::Vec2(kTitleX, middle));
    m_title->setTextKey(key);
    m_title->setWidth(kTitleWidth);
    m_title->setLineHeight(kTitleLineHeight);
    if (selected)
        m_title->setColor(kYellow);
    return true;
}

// Lays the heading out from the left: icon, title beside it, then the cup at a place that depends
// on `wide`, and the name after the cup. The cup does not move for a long title, so the title's
// length is bounded by the cup's place.
bool TopItem::initItem(const StructTop_Header& header, bool wide) {
    _background("img_bgtopitem.png");
    setColor(engine::Color3::black());
    const engine::Size& size = getContentSize();
    const float middle = size.height / 2;
    const unsigned char code = header.code;
    m_icon = centred(headingIcon(code));
    m_icon->setScale(0.35f);
    m_icon->setPosition(engine::Vec2(50, middle));
    addChild(m_icon, 1);

    std::string title;
    switch (code) {
        case kChipBalance:
            title = text("txt_top_title_balance");
            break;
        case kCoinBalance:
            title = text("txt_top_title_balance_normal");
            break;
        case kLevel:
            title = text("txt_top_title_level_item");
            break;
        case kPlayTime:
            title = text("txt_top_title_level_time");
            break;
        default:
            // A game's title is put together from a common prefix and the game's name, while the
            // fixed categories have one complete text each.
            title = text("txt_top_pre_name") + text(gamePattern("txt_game_%d_name", code));
            break;
    }
    const float scale = 0.45f;
    m_title = _label(title, scale, kCentre, engine::Vec2(0, middle));
    // The label is centred on its position, and its width is known once it exists, so x is set in
    // a second step. With an icon 100 wide and a title 200 wide, x is 50 + 17.5 + 45 + 15 = 127.5;
    // the title then starts at 82.5, which is 15 past the icon's right edge at 67.5.
    m_title->setPositionX(m_icon->getPositionX() + m_icon->getContentSize().width * m_icon->getScale() / 2 +
                          m_title->getContentSize().width * scale / 2 + 15);

    m_cup = centred("icon_top1.png");
    // In a cell 590 wide the cup stands at 360 when `wide` is set and at 265 otherwise.
    m_cup->setPosition(engine::Vec2(wide ? size.width - 230 : size.width / 2 - 30, middle));
    addChild(m_cup, 1);
    const float cupRight = m_cup->getPositionX() + m_cup->getContentSize().width / 2;
    m_name = _label(header.name, scale, kLeftMiddle, engine::Vec2(cupRight + 30, middle));
    return true;
}

// Builds a row from left to right: medal, picture, name, then the value by `kind`. Parts that a
// row does not have stay null, and users of the getters must check for that.
bool TopItem::initItem(int rank, int avatarId, const std::string& name, const std::string& socialId,
                       int value, int kind, bool noValue, bool alternative, bool far, bool duration) {
    _background("img_bgtopitem.png");
    setColor(engine::Color3::black());
    const float middle = getContentSize().height / 2;

    // Ranks 1 to 3 have pictures of their own and get no number label. Any other rank, 0 or a
    // negative one included, gets the plain medal with the number written on it.
    if (rank >= 1 && rank <= 3) {
        m_medal = centred(gamePattern("icon_top%d.png", rank));
    } else {
        m_medal = centred("icon_topnormal.png");
        const engine::Size& medal = m_medal->getContentSize();
        m_medalNumber = engine::Label::createWithBMFont("font.fnt", TextFormat::fill("%d", rank));
        m_medalNumber->setAnchorPoint(kCentre);
        m_medalNumber->setScale(0.4f);
        // The number is a child of the medal, so its position is in the medal's own units and it
        // moves with the medal.
        m_medalNumber->setPosition(medal.width / 2, medal.height / 2);
        m_medal->addChild(m_medalNumber);
    }
    m_medal->setPosition(engine::Vec2(37, middle));
    addChild(m_medal, 1);

    const float avatarScale = 0.75f;
    m_avatar = Avatar::create();
    m_avatar->setScale(avatarScale);
    m_avatar->setPosition(m_avatar->getContentSize().width * avatarScale / 2 + 84, middle);
    m_avatar->setAvatarId(avatarId, socialId, "");
    addChild(m_avatar, 1);

    const float scale = 0.45f;
    m_name =
        _label(name, scale, kLeftMiddle,
               engine::Vec2(m_avatar->getPositionX() + m_avatar->getContentSize().width / 2 + 10, middle));
    // The row is complete without a value, so this counts as success; currency icon, caption and
    // value stay null. A `kind` other than 1 or 2 ends the same way.
    if (noValue)
        return true;

    if (kind == kMoneyRow) {
        m_currency = centred(alternative ? "img_task_1.png" : "img_task_2.png");
        // Leaves half a picture's width free at the right edge: an icon 30 wide is centred at 560
        // and spans 545 to 575, and the amount then ends at 535.
        m_currency->setPosition(engine::Vec2(kRowWidth - m_currency->getContentSize().width, middle));
        addChild(m_currency, 1);
        const float left = m_currency->getPositionX() - m_currency->getContentSize().width / 2;
        // The amount comes in as an int but is read as unsigned, so large balances survive the
        // trip: 3000000000 arrives as -1294967296 and turns back into 3000000000 here.
        m_value = _label(WSupport::convertMoneyAndAddDot(static_cast<unsigned int>(value)), scale,
                         kRightMiddle, engine::Vec2(left - 10, middle));
        m_value->setColor(kYellow);
    } else if (kind == kNumberRow) {
        // x is the seam between caption and number: the caption ends at it and the number starts 5
        // to its right, so both can grow without overlapping.
        const float x = far ? 650 : 490;
        m_caption = _label(alternative ? "EXP:" : "Level:", scale, kRightMiddle, engine::Vec2(x, middle));
        // A play time hides the caption but still creates it, so getCaption is not null for any
        // row of this kind.
        m_caption->setVisible(!duration);
        m_value = _label(TextFormat::fill("%d", static_cast<unsigned int>(value)), scale, kLeftMiddle,
                         engine::Vec2(x + 5, middle));
        m_value->setColor(kYellow);
        // The plain number set above is replaced by the longer time text, which is anchored at its
        // right end instead. With x at 490 it ends at 490 + 5 + 85 = 580 and grows leftwards over
        // the hidden caption's place.
        if (duration) {
            m_value->setString(durationText(static_cast<uint32_t>(value)));
            m_value->setAnchorPoint(kRightMiddle);
            m_value->setPosition(m_value->getPositionX() + 85, m_value->getPositionY());
        }
    }
    return true;
}

// Rows have no icon, so the call does nothing for them. The guard also protects the icon's place:
// a second start in mid-jump would take the raised position as the landing point and leave the
// icon too high.
void TopItem::runEffect() {
    if (m_effectRunning || !m_icon)
        return;
    m_effectRunning = true;
    const engine::Vec2 at = m_icon->getPosition();
    // Each jump ends where it began. The flag is cleared by the last step of the sequence, so a
    // new effect can start once both jumps have finished.
    m_icon->runAction(
        engine::Sequence::create({engine::JumpTo::create(kJumpSeconds, at, kJumpHeight, 1),
                                  engine::JumpTo::create(kJumpSeconds, at, kJumpHeight, 1),
                                  engine::CallFunc::create([this] { m_effectRunning = false; })}));
}
