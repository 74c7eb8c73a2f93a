// A speech bubble built from three picture pieces (a cap at each end and a middle piece as high as
// the text) around a bitmap-font text, or one animated emoticon in its place. It pops in, stays
// five seconds and shrinks away; direction 2 builds it upward from its origin, any other
// direction downward. Its pieces are made on first use and reused.
#pragma once

#include <string>

#include "engine/Node.h"

namespace engine {
class Label;
}
class WSprite;

class BoxChatDisplay : public engine::Node {
public:
    static constexpr int kUpward = 2;
    // The text wraps at this width before its scale.
    static constexpr float kTextWidth = 175;
    static constexpr float kTextScale = 0.4f;
    static constexpr int kWordBytes = 8;
    static constexpr double kPopSeconds = 0.25;
    static constexpr double kShowSeconds = 5.0;
    static constexpr int kEmoticonFrames = 15;
    static constexpr float kEmoticonFrameSeconds = 0.1f;

    static BoxChatDisplay* create(int direction);
    // Drops every piece.
    void initObject();
    void chatWithText(const std::string& text);
    void chatWithEmotion(int id);
    // Shows or hides the bubble with the pieces of what it shows last.
    void setVisible(bool visible) override;
    float getWidth() const { return m_width; }

    // --- What the owner and the tests read ---
    int getDirection() const { return m_direction; }
    WSprite* getFarCap() const { return m_farCap; }
    WSprite* getMiddle() const { return m_middle; }
    WSprite* getNearCap() const { return m_nearCap; }
    engine::Label* getText() const { return m_text; }
    WSprite* getEmoticon() const { return m_emoticon; }

    explicit BoxChatDisplay(int direction) : m_direction(direction) {}

private:
    void _popIn();
    // + for the upward bubble, - for the others.
    float _side() const { return m_direction == kUpward ? 1.0f : -1.0f; }
    void _showTextPieces(bool shown);

    int m_direction = 0;
    WSprite* m_farCap = nullptr;
    WSprite* m_middle = nullptr;
    WSprite* m_nearCap = nullptr;
    engine::Label* m_text = nullptr;
    WSprite* m_emoticon = nullptr;
    float m_width = 0;
    bool m_showsEmoticon = false;
};
