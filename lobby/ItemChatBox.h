// One chat message as the player sees it: a line of the chat lists (an optional VIP prefix, the
// sender's name and the text with its emoticon codes drawn as small animated emoticons) or a
// speech bubble over a seat (the text on a rounded background with one emoticon beside it, or a
// lone emoticon drawn large). The node also owns the emoticon codes: 28 short texts, each naming
// one emoticon picture, that travel inside the chat text as typed.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/RichText.h"

namespace engine {
class Action;
class Label;
class Scale9Sprite;
}  // namespace engine
class WSprite;

// One emoticon code, and the answer of a search for the next code of a text.
struct StructChatEmoContent {
    std::string code;
    int emoticonId = -1;
    // -1 in the table; in a search result, the entry's place in the sorted table.
    int index = -1;

    StructChatEmoContent(std::string code, int emoticonId, int index)
        : code(std::move(code)), emoticonId(emoticonId), index(index) {}
    StructChatEmoContent(StructChatEmoContent&&) = default;
    StructChatEmoContent& operator=(StructChatEmoContent&&) = default;
    StructChatEmoContent(const StructChatEmoContent&) = default;
    StructChatEmoContent& operator=(const StructChatEmoContent&) = default;
};

// One piece of a converted chat text, in text order.
struct StructChatTextContent {
    static constexpr int kEmoticon = 0;
    static constexpr int kText = 1;

    int kind = kText;
    std::string text;
    int emoticonId = -1;

    bool operator==(const StructChatTextContent& other) const {
        return kind == other.kind && text == other.text && (kind == kText || emoticonId == other.emoticonId);
    }
};

// The engine's rich text with its laid-out rows readable.
class RichTextCustom : public engine::RichText {
public:
    static RichTextCustom* create();

    const std::vector<std::vector<engine::Node*>>& getElementRenders() const { return m_elementRenders; }
    size_t getElementVectorCapacity() const { return m_elementRenders.capacity(); }
};

class ItemChatBox : public engine::Node {
public:
    static constexpr int kBubble = 1;
    static constexpr int kLine = 2;
    static constexpr int kEmoticonCount = 28;
    // The token that stands for a recognised code inside the node: 0x12, two digits, 0x10.
    static constexpr char kTokenStart = 0x12;
    static constexpr char kTokenEnd = 0x10;
    static constexpr const char* kFont = "fonts/arial.ttf";
    static constexpr const char* kBubblePicture = "img_chat_small_bg.png";
    // An emoticon moves this long, then rests on its frame.
    static constexpr double kAnimationSeconds = 5.0;

    static ItemChatBox* create(int form);

    bool init() override;

    // Fills the node with one message; a node of a form other than bubble and line ignores it.
    void setContent(uint8_t vip, const std::string& username, const std::string& fullname,
                    const std::string& text, const engine::Vec2& position, uint8_t fontSize,
                    const engine::Color3& colour);

    virtual std::string getUsername() const { return m_username; }
    virtual void setUsername(const std::string& name) { m_username = name; }
    virtual int getTypeBox() const { return m_typeBox; }
    virtual engine::Rect getRectBox() const { return m_rectBox; }

    // --- The codes and their conversion (no node needed) ---
    // The 28 codes, longest first.
    static const std::vector<StructChatEmoContent>& emoticonTable();
    // The code of an emoticon id; empty outside 0 to 27.
    static std::string codeOfEmoticon(int id);
    static StructChatEmoContent _findEmoNext(const std::string& text);
    // Up to three codes, left to right (the longest where several start together), become tokens.
    static void _replaceStringToSupportEmo(std::string& text);
    static std::vector<StructChatTextContent> _convertStringChatToIco(const std::string& text);
    static std::string _convertByInt(int code);
    // The placement class 0..8 of a point on a 3 x 3 grid over `area`.
    static int _getPosition9TypeByPositionVec2(const engine::Vec2& point, const engine::Size& area);
    int _getPosition9TypeByPositionVec2(const engine::Vec2& point) const {
        return _getPosition9TypeByPositionVec2(point, getContentSize());
    }
    // The endless animation of the id's frames 1 to lastFrame, `delay` seconds a frame (it stops
    // at the first frame that is missing).
    static engine::Action* createEmoticonLoop(int id, int lastFrame, float delay);
    static bool isEmoticonId(int id) { return id >= 0 && id < kEmoticonCount; }
    // Shows and animates the emoticon on the sprite; an id outside 0 to 27 leaves it blank.
    static void _animateEmotion(WSprite* sprite, int id);
    // The length in bytes of valid UTF-8; throws std::runtime_error on a malformed text.
    static int utf8_length(const std::string& text);
    // A name longer than 13 bytes is cut to its first 12 bytes (back to the last whole
    // character) and "..".
    static std::string cutName(const std::string& name);

    // --- What a test or an owner reads ---
    RichTextCustom* getRichText() const { return m_richText; }
    engine::Scale9Sprite* getBackground() const { return m_background; }
    engine::Label* getBubbleLabel() const { return m_bubbleLabel; }
    WSprite* getSideEmoticon() const { return m_sideEmoticon; }
    WSprite* getBigEmoticon() const { return m_bigEmoticon; }

    explicit ItemChatBox(int form) : m_typeBox(form) {}

private:
    void _setLineContent(uint8_t vip, const std::string& fullname, const std::string& text, float fontSize,
                         const engine::Color3& colour);
    void _setBubbleContent(const std::string& text, const engine::Vec2& position,
                           const engine::Color3& colour);

    std::string m_username;
    int m_typeBox = 0;
    engine::Rect m_rectBox;
    engine::Scale9Sprite* m_background = nullptr;
    RichTextCustom* m_richText = nullptr;
    engine::Label* m_bubbleLabel = nullptr;
    WSprite* m_sideEmoticon = nullptr;
    WSprite* m_bigEmoticon = nullptr;
    std::vector<StructChatEmoContent> m_emoticonTable;
};
