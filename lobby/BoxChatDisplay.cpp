// The three-piece speech bubble: its pieces laid out around the text or the emoticon, its pop-in and fade.
#include "lobby/BoxChatDisplay.h"

#include <initializer_list>

#include "engine/ActionCompose.h"
#include "engine/ActionInterval.h"
#include "engine/Label.h"
#include "kit/TextFormat.h"
#include "kit/WSprite.h"
#include "kit/WSupport.h"
#include "lobby/ItemChatBox.h"
#include "overlay/BoxParts.h"

using box_parts::centred;

namespace {

// Shows either a text framed by three stretched pieces or an animated emoticon, both at the same
// origin. Pieces are made when first needed and afterwards hidden rather than removed, so
// switching content is a matter of visibility. Each new content restarts the pop-in, and
// m_showsEmoticon remembers which set setVisible has to bring back.
constexpr const char* kCap = "chat_dis_box1.png";
constexpr const char* kMiddle = "chat_dis_box2.png";

}  // namespace

BoxChatDisplay* BoxChatDisplay::create(int direction) {
    return engine::makeNode<BoxChatDisplay>(direction);
}

void BoxChatDisplay::initObject() {
    for (engine::Node* piece :
         std::initializer_list<engine::Node*>{m_farCap, m_middle, m_nearCap, m_text, m_emoticon}) {
        if (piece)
            piece->removeFromParent();
    }
    // Cleared pointers make the next chat call build new pieces; a pointer left behind would refer
    // to a removed node.
    m_farCap = m_middle = m_nearCap = m_emoticon = nullptr;
    m_text = nullptr;
    m_width = 0;
    m_showsEmoticon = false;
}

void BoxChatDisplay::_popIn() {
    // Without this the shrink of an earlier message would still run and close the new one too
    // soon.
    stopAllActions();
    setScale(0);
    // Both parts start together, so the five seconds include the growth: full size at 0.25 s,
    // shrinking from 5 s, gone at 5.25 s.
    runAction(
        engine::Spawn::create({engine::ScaleTo::create(kPopSeconds, 1.0f),
                               engine::Sequence::create({engine::DelayTime::create(kShowSeconds),
                                                         engine::ScaleTo::create(kPopSeconds, 0.0f)})}));
}

void BoxChatDisplay::_showTextPieces(bool shown) {
    for (engine::Node* piece : std::initializer_list<engine::Node*>{m_farCap, m_middle, m_nearCap, m_text}) {
        if (piece)
            piece->setVisible(shown);
    }
}

void BoxChatDisplay::chatWithText(const std::string& text) {
    const std::string spaced = WSupport::addSpaceInStdString(text, kWordBytes);
    _popIn();
    if (m_emoticon) {
        m_emoticon->stopAllActions();
        m_emoticon->setVisible(false);
    }
    m_showsEmoticon = false;
    if (!m_text) {
        m_text = box_parts::fontLabel(spaced, kTextScale, engine::Vec2(0.5f, 0.5f));
        m_text->setAlignment(engine::TextHAlignment::Left);
        m_text->setMaxLineWidth(kTextWidth);
        addChild(m_text, 1);
    } else {
        m_text->setString(spaced);
    }
    if (!m_nearCap) {
        m_nearCap = centred(WSprite::create(kCap));
        // One edge of the cap touches the origin: a cap 20 high is centred at 10 upward and at -10
        // downward.
        m_nearCap->setPosition(0, _side() * m_nearCap->getContentSize().height / 2);
        // Both ends use the same picture, so for directions 1 and 2 exactly one of them is
        // mirrored.
        m_nearCap->setFlippedY(m_direction == kUpward);
        addChild(m_nearCap);
    }
    if (!m_middle) {
        m_middle = centred(WSprite::create(kMiddle));
        addChild(m_middle);
    }
    if (!m_farCap) {
        m_farCap = centred(WSprite::create(kCap));
        m_farCap->setFlippedY(m_direction == 1);
        addChild(m_farCap);
    }
    _showTextPieces(true);

    // The middle piece as high as the scaled text.
    const float middleHeight = m_middle->getContentSize().height;
    // The content size ignores the scale, so it is applied here. A text 75 high becomes 30, and a
    // middle piece 10 high is then stretched by 3.
    const float textHeight = m_text->getContentSize().height * kTextScale;
    m_middle->setScaleY(middleHeight > 0 ? textHeight / middleHeight : 0);
    const float half = middleHeight * m_middle->getScaleY() / 2;
    const float farHeight = m_farCap->getContentSize().height;
    if (m_direction == kUpward) {
        // Upward the pieces overlap by 1 and 2 to close the seams. With caps 20 high and a middle
        // of 30, the near cap spans 0 to 20, the middle 19 to 49 and the far cap 47 to 67.
        m_middle->setPosition(0, m_nearCap->getPositionY2() + half - 1);
        m_farCap->setPosition(0, m_middle->getPositionY() + half + farHeight / 2 - 2);
    } else {
        m_middle->setPosition(0, m_nearCap->getPositionY1() - half);
        m_farCap->setPosition(0, m_middle->getPositionY() - half - farHeight / 2);
    }
    m_text->setPosition(m_middle->getPosition());
    m_width = m_nearCap->getContentSize().width;
}

void BoxChatDisplay::chatWithEmotion(int id) {
    m_width = 0;
    _popIn();
    _showTextPieces(false);
    m_showsEmoticon = true;
    if (!m_emoticon) {
        m_emoticon = centred(WSprite::create());
        addChild(m_emoticon);
    }
    m_emoticon->stopAllActions();
    m_emoticon->setVisible(true);
    // An id without pictures shows nothing rather than the last emoticon.
    if (!ItemChatBox::isEmoticonId(id)) {
        m_emoticon->clearTexture();
        return;
    }
    m_emoticon->setFrame(TextFormat::fill("emo%d_1.png", id), true);
    // Placed after the frame is set, because the height comes from the new picture.
    m_emoticon->setPosition(0, _side() * m_emoticon->getContentSize().height / 2);
    m_emoticon->runAction(ItemChatBox::createEmoticonLoop(id, kEmoticonFrames, kEmoticonFrameSeconds));
}

void BoxChatDisplay::setVisible(bool visible) {
    engine::Node::setVisible(visible);
    if (!visible) {
        _showTextPieces(false);
        if (m_emoticon)
            m_emoticon->setVisible(false);
        return;
    }
    // Showing the node alone is not enough, since hiding it also hid the pieces. Only the set last
    // used comes back.
    _showTextPieces(!m_showsEmoticon);
    if (m_emoticon)
        m_emoticon->setVisible(m_showsEmoticon);
}
