// The history row: a dark strip with the caption and three dice.
#include "tables/dice/HistoryItem.h"

#include "kit/WXmlReader.h"

// Builds a row once with starting contents and then rewrites its caption and dice pictures in
// place for each roll.
HistoryItem* HistoryItem::create() {
    return engine::makeNode<HistoryItem>();
}

bool HistoryItem::init() {
    if (!engine::LayerColor::init())
        return false;
    setColor4(engine::Color4(0, 0, 0, 120));
    setContentSize(engine::Size(kWidth, kHeight));
    m_caption = engine::Label::createWithBMFont("font.fnt", "tai");
    m_caption->setColor(engine::Color3(255, 255, 0));
    m_caption->setScale(0.5f);
    m_caption->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The place is worked out once, from the width of the first text: a width of 60 puts the
    // centre at x 45, and setValues does not move it.
    m_caption->setPosition(m_caption->getContentSize().width / 2 + 15, kHeight / 2);
    addChild(m_caption);
    const float xs[3] = {95, 135, 175};
    for (size_t i = 0; i < m_dice.size(); ++i) {
        m_dice[i] = WSprite::create("img_sicbo_mat1.png");
        m_dice[i]->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        m_dice[i]->setPosition(xs[i], kHeight / 2);
        addChild(m_dice[i]);
    }
    return true;
}

void HistoryItem::setValues(const taixiu::Roll& faces) {
    // The face goes straight into the file name, so a 5 shows img_sicbo_mat5.png.
    for (size_t i = 0; i < m_dice.size(); ++i)
        m_dice[i]->setFrame("img_sicbo_mat" + std::to_string(faces[i]) + ".png");
    const std::string key = taixiu::captionKeyOf(faces);
    if (!key.empty())
        WXmlReader::getInstance()->setTextOf(m_caption, key);
}
