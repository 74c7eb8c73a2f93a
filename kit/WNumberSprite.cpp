// The number sprite: one child sprite per character, laid out side by side.
#include "kit/WNumberSprite.h"

#include "engine/SpriteFrameCache.h"
#include "kit/TextFormat.h"
#include "kit/WSupport.h"

// Shows an integer as a row of child sprites built from its decimal text. create() stores the
// pattern before init(), because init() fills that pattern with 0 to 9 to find the ten frames.
// setNumber() then matches the count of children to the text and gives each its frame, and
// layOut() centres the row on the origin. Colour and visibility are pushed down to the digits, and
// setNumber() applies them again to digits added later.
WNumberSprite* WNumberSprite::create(const std::string& pattern, int number) {
    auto* sprite = new WNumberSprite();
    sprite->setTextureName(pattern);
    if (!sprite->init()) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    sprite->setNumber(number);
    return sprite;
}

bool WNumberSprite::init() {
    if (!engine::Node::init())
        return false;
    for (int digit = 0; digit <= 9; ++digit) {
        const std::string name = TextFormat::fill(m_textureName, digit);
        if (!WSupport::checkTextureCache(name.c_str(), true))
            return false;
        m_frames[digit] = engine::SpriteFrameCache::instance().getSpriteFrameByName(name);
    }
    return true;
}

void WNumberSprite::setNumber(int n) {
    // m_number starts at 0, so m_shown is what lets a first setNumber(0) through to build its
    // digit.
    if (m_shown && n == m_number)
        return;
    m_shown = true;
    m_number = n;
    const std::string text = std::to_string(n);
    // Sprites are reused: going from 99 to 100 adds one, and from 100 to 7 removes two from the
    // end.
    while (m_digits.size() < text.size()) {
        engine::Sprite* digit = engine::Sprite::create();
        digit->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        addChild(digit);
        m_digits.push_back(digit);
    }
    while (m_digits.size() > text.size()) {
        m_digits.back()->removeFromParent();
        m_digits.pop_back();
    }
    for (size_t i = 0; i < text.size(); ++i) {
        const bool isDigit = text[i] >= '0' && text[i] <= '9';
        m_digits[i]->setSpriteFrame(m_frames[isDigit ? text[i] - '0' : 0].get());
        m_digits[i]->setColor(m_colour);
        m_digits[i]->setVisible(isVisible());
    }
    layOut();
}

void WNumberSprite::layOut() {
    float total = 0;
    float tallest = 0;
    for (const engine::Sprite* digit : m_digits) {
        total += digit->getContentSize().width;
        tallest = std::max(tallest, digit->getContentSize().height);
    }
    m_size = engine::Size(total, tallest);
    // Widths 10, 20 and 10 make a total of 40: x starts at -20 and the centres fall at -15, 0 and
    // 15.
    float x = -total / 2;
    for (engine::Sprite* digit : m_digits) {
        const float width = digit->getContentSize().width;
        digit->setPosition(engine::Vec2(x + width / 2, 0));
        x += width;
    }
}

void WNumberSprite::setColor(const engine::Color3& color) {
    m_colour = color;
    engine::Node::setColor(color);
    for (engine::Sprite* digit : m_digits)
        digit->setColor(color);
}

void WNumberSprite::setVisible(bool visible) {
    engine::Node::setVisible(visible);
    for (engine::Sprite* digit : m_digits)
        digit->setVisible(visible);
}
