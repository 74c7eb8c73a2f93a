// The betting seat widget: its parts and what it shows of a player.
#include "tables/betting/BettingAvatar.h"

#include <algorithm>

#include "engine/ActionCompose.h"
#include "engine/ActionInterval.h"
#include "kit/TextFormat.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "overlay/BoxParts.h"

namespace {

// Builds the betting seat on top of the comparing seat and drives its changing parts. initAvatar
// makes the bet icon and the total beside it, so it has to run before setBetIconType or
// setBetsMoney. Action codes and hand marks pass through stateText to a text key and on to the
// mark label. The regency badge is made on first use and grows in again at each shown value.
const engine::Color3 kYellow(255, 255, 0);
constexpr float kBetScale = 0.4f;

engine::Label* addLabel(engine::Node* parent, const std::string& shown, float scale, const engine::Vec2& at) {
    engine::Label* label = engine::Label::createWithBMFont("font.fnt", shown);
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setScale(scale);
    label->setPosition(at);
    parent->addChild(label);
    return label;
}

std::string text(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

}  // namespace

void BettingAvatar::initAvatar() {
    initSeat(kLabelScale);
    m_betIcon = box_parts::centred(WSprite::create(kBetIcon));
    m_betIcon->setScale(kBetScale);
    const engine::Size icon = m_betIcon->getContentSize();
    // Sizes are multiplied by the scale to get the drawn size: an icon 100 wide is placed at x =
    // 100 * 0.4 / 2 + 17 = 37, and the label starts at 40 + 28 = 68.
    m_betIcon->setPosition(icon.width * kBetScale / 2 + 17, 14 - icon.height * kBetScale);
    m_betIcon->setVisible(false);
    addChild(m_betIcon);
    m_betLabel =
        addLabel(this, "", kBetScale, engine::Vec2(icon.width * kBetScale + 28, m_betIcon->getPositionY()));
    // Anchored at its left edge, so a longer total grows away from the icon.
    m_betLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
    m_betLabel->setColor(kYellow);
    addSameAddressMark(m_betIcon->getPositionY());
}

std::string BettingAvatar::stateText(Kind kind, int type, int value) {
    if (type == 1) {
        switch (value) {
            case 0:
                return text("txt_lieng_ignore");
            case 1:
                return text("txt_lieng_follow");
            case 2:
                return text("txt_lieng_increase_bet");
            case 3:
                return text("txt_lieng_increase_all_bet");
            // executeBetsNotify passes 5 in place of 1 when a 1 is the first action of the game.
            case 5:
                return text("txt_lieng_give_increase");
            default:
                return std::string();
        }
    }
    if (type != 2)
        return std::string();
    if (kind != Kind::Lieng)
        return text(TextFormat::fill("txt_maubinh_group%d", value).c_str());
    switch (value) {
        case 12:
            return text("txt_three_tree_sap");
        case 11:
            return text("txt_lieng_lieng");
        case 10:
            return text("txt_lieng_di");
        // Other values are written as points: 7 gives "7 " followed by the mark text.
        default:
            return TextFormat::fill("%d ", value) + text("txt_three_tree_mark_text");
    }
}

void BettingAvatar::setState(int type, int value) {
    setMarkText(stateText(m_kind, type, value));
}

void BettingAvatar::setBetIconType(uint8_t type) {
    m_betIcon->setFrame(type != 0 ? "img_main_swap_1.png" : "img_main_swap_2.png", true);
}

void BettingAvatar::setBetsMoney(uint64_t v) {
    if (v == 0) {
        m_bets = 0;
        m_betLabel->setString("");
        m_betLabel->setVisible(false);
        m_betIcon->setVisible(false);
        return;
    }
    // Adds to the total and doesn't replace it: 500 after 200 shows 700. A caller that holds a
    // full total passes 0 first.
    m_bets += v;
    m_betLabel->setString(dotted(m_bets));
    m_betLabel->setVisible(true);
    m_betIcon->setVisible(true);
}

std::string PokerAvatar::regencyPicture(uint8_t regency) {
    // A byte past the pictures shows nothing rather than a picture the table lacks.
    if (regency == 0 || regency > 4)
        return std::string();
    return TextFormat::fill("img_poker_regency_%d.png", regency == 4 ? 1 : regency);
}

void PokerAvatar::setRegency(uint8_t regency) {
    if (!m_regency) {
        m_regency = box_parts::centred(WSprite::create());
        const engine::Size size = getContentSize();
        m_regency->setPosition(size.width - 13, size.height - 10);
        m_regency->setVisible(false);
        addChild(m_regency);
    }
    // A growth still running from the last call would go on changing the scale set below.
    m_regency->stopAllActions();
    const std::string picture = regencyPicture(regency);
    if (picture.empty()) {
        m_regency->setVisible(false);
        return;
    }
    m_regency->setFrame(picture, true);
    // Grows from nothing to 1.5 in 0.5 s, then settles at full size in 0.05 s.
    m_regency->setScale(0);
    m_regency->setVisible(true);
    m_regency->runAction(
        engine::Sequence::create({engine::ScaleTo::create(0.5, 1.5f), engine::ScaleTo::create(0.05, 1.0f)}));
}
