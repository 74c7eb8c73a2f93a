// One chat message drawn as a list line or a bubble, with its emoticon codes animated.
#include "lobby/ItemChatBox.h"

#include <algorithm>
#include <cstdio>

#include "engine/ActionCompose.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Label.h"
#include "engine/Random.h"
#include "engine/Scale9Sprite.h"
#include "kit/TextFormat.h"
#include "kit/WSprite.h"
#include "kit/WSupport.h"

namespace {

// The codes by emoticon id.
const char* const kCodes[ItemChatBox::kEmoticonCount] = {
    ":(",  ":D",  ">_<", ":)", "o.O", "o-+", ":-s", "iii", ":*",  ":-b", "(y)",  ":T", "[-x", "@@",
    ":((", "*_-", "P-(", "<3", "B-)", ";-A", "--B", ":Z",  ":xz", ";XX", "/-bd", ":Q", ";-!", ":-H",
};

constexpr float kLineWidth = 780;
constexpr float kSmallWidth = 175;
constexpr float kRowHeight = 20;
constexpr float kEmoticonHeight = 75;
// Font sizes below this take the small layout of a line: 175 wide instead of 780, with the height
// worked out from the measured text.
constexpr float kSmallFontLimit = 18;
constexpr float kBubbleFont = 18;
constexpr float kBubbleMaxWidth = 250;
constexpr float kBubbleTextWidth = 230;
constexpr int kBubbleWordBytes = 8;
// Marks the frame loop alone, so that the timer in _animateEmotion can stop it by tag without
// touching the sprite's other actions.
constexpr int kAnimationTag = 4401;
constexpr int kFrames = 12;
constexpr double kFrameSeconds = 0.13;

const engine::Color3 kWhite(255, 255, 255);
const engine::Color3 kRed(255, 0, 0);

// The probe label gets no dimensions, so the text does not wrap and the result is its full width
// on one line. The label is only measured, never added to a parent.
float singleLineWidth(const std::string& text, float fontSize) {
    engine::Label* probe = engine::Label::createWithTTF(text, ItemChatBox::kFont, fontSize);
    return probe->getContentSize().width;
}

}  // namespace

RichTextCustom* RichTextCustom::create() {
    return engine::makeNode<RichTextCustom>();
}

ItemChatBox* ItemChatBox::create(int form) {
    return engine::makeNode<ItemChatBox>(form);
}

// Builds only the children that the box's form needs: a bubble has no m_richText, and the other
// form has no m_background, label or emoticon sprites. The content setters use these pointers
// unchecked, so setContent has to branch on the same m_typeBox.
bool ItemChatBox::init() {
    if (!engine::Node::init())
        return false;
    setContentSize(engine::Size(kLineWidth, kRowHeight));
    if (m_typeBox == kBubble) {
        m_background = engine::Scale9Sprite::create(kBubblePicture);
        m_background->setInsetLeft(15);
        m_background->setInsetTop(15);
        m_background->setInsetRight(15);
        m_background->setInsetBottom(15);
        // The starting width matters: the label below takes its wrap width from it, 250 - 20 =
        // 230, and keeps that when _setBubbleContent later resizes the background.
        m_background->setContentSize(engine::Size(kBubbleMaxWidth, 211));
        m_background->setAnchorPoint(engine::Vec2(0.5f, 0));
        m_background->setPosition(0, 0);
        addChild(m_background);
        const engine::Size back = m_background->getContentSize();
        m_bubbleLabel =
            engine::Label::createWithTTF("", kFont, kBubbleFont, engine::Size(back.width - 20, 0),
                                         engine::TextHAlignment::Left, engine::TextVAlignment::Center);
        m_bubbleLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        m_bubbleLabel->setPosition(back.width / 2, back.height / 2);
        m_background->addChild(m_bubbleLabel);
        // The side emoticon is a child of the background, so it moves and hides with the bubble.
        // The big one hangs on the box itself, because it is shown while the background is hidden.
        m_sideEmoticon = WSprite::create();
        m_sideEmoticon->setAnchorPoint(engine::Vec2(0.35f, 0));
        m_sideEmoticon->setPosition(back.width, 0);
        m_sideEmoticon->setVisible(false);
        m_background->addChild(m_sideEmoticon);
        m_bigEmoticon = WSprite::create();
        m_bigEmoticon->setAnchorPoint(engine::Vec2(0.5f, 0));
        m_bigEmoticon->setVisible(false);
        addChild(m_bigEmoticon);
    } else {
        m_richText = RichTextCustom::create();
        addChild(m_richText);
        m_richText->setAdaptsToContent(m_typeBox == kLine);
        m_richText->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        m_richText->setContentSize(getContentSize());
        m_richText->setPosition(getContentSize().width * 0.5f, 0);
    }
    m_emoticonTable = emoticonTable();
    return true;
}

// --- The codes ---

const std::vector<StructChatEmoContent>& ItemChatBox::emoticonTable() {
    // Built once, on the first call, and shared by all boxes. The entries leave their index at -1;
    // _findEmoNext fills in the place in the table for the entry it returns.
    static const std::vector<StructChatEmoContent> table = [] {
        std::vector<StructChatEmoContent> entries;
        for (int id = 0; id < kEmoticonCount; ++id)
            entries.emplace_back(kCodes[id], id, -1);
        // Longer codes come first so that a code which begins with a shorter one wins: ":((" (id
        // 14) is tried before ":(" (id 0). The stable sort keeps codes of equal length in id
        // order. After sorting, a place in the table is no longer an emoticon id.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const StructChatEmoContent& a, const StructChatEmoContent& b) {
                             return a.code.size() > b.code.size();
                         });
        return entries;
    }();
    return table;
}

// An id outside the range gives an empty string instead of reading past kCodes.
std::string ItemChatBox::codeOfEmoticon(int id) {
    return isEmoticonId(id) ? kCodes[id] : "";
}

// Finds the leftmost code in the text. The index returned is the place in the sorted table, and -1
// means that the text holds no code.
StructChatEmoContent ItemChatBox::_findEmoNext(const std::string& text) {
    const std::vector<StructChatEmoContent>& table = emoticonTable();
    int best = -1;
    size_t bestPos = text.size();
    for (size_t i = 0; i < table.size(); ++i) {
        const size_t p = text.find(table[i].code);
        // The comparison is strict, so of two codes at the same position the one earlier in the
        // table, the longer, is kept. For ":((" both ":((" and ":(" match at 0, and ":((" stays.
        if (p != std::string::npos && p < bestPos) {
            best = static_cast<int>(i);
            bestPos = p;
        }
    }
    if (best < 0)
        return StructChatEmoContent("", -1, -1);
    return StructChatEmoContent(table[size_t(best)].code, table[size_t(best)].emoticonId, best);
}

// Turns codes into four-byte tokens: the start byte, the id as two digits, the end byte. There is
// one replacement per pass, from the left, so at most three codes become tokens and a fourth stays
// as typed. ":((" becomes 14 between the two marker bytes.
void ItemChatBox::_replaceStringToSupportEmo(std::string& text) {
    const size_t count = emoticonTable().size();
    for (int pass = 0; pass < 3; ++pass) {
        const StructChatEmoContent next = _findEmoNext(text);
        if (next.index < 0 || size_t(next.index) >= count)
            continue;
        // Room for two digits and the terminating zero, so ids must stay below 100. The fixed two
        // digits are what lets _convertStringChatToIco expect the end byte three places after the
        // start byte.
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02d", next.emoticonId);
        const std::string token = _convertByInt(kTokenStart) + digits + _convertByInt(kTokenEnd);
        WSupport::replaceString(text, next.code, token, 1);
    }
}

// Splits a message into text and emoticon pieces in reading order. "hi :D" gives the text "hi "
// and emoticon 1. Text between tokens is gathered into one piece, so two text pieces never follow
// each other, and an empty message gives no pieces.
std::vector<StructChatTextContent> ItemChatBox::_convertStringChatToIco(const std::string& text) {
    std::string copy = text;
    _replaceStringToSupportEmo(copy);
    std::vector<StructChatTextContent> pieces;
    std::string pending;
    size_t i = 0;
    while (i < copy.size()) {
        if (i + 3 < copy.size() && copy[i] == kTokenStart && copy[i + 3] == kTokenEnd) {
            if (!pending.empty()) {
                pieces.push_back(StructChatTextContent{StructChatTextContent::kText, pending, -1});
                pending.clear();
            }
            // Tokens already present in the message are read here as well as those made from
            // codes, so the id may be outside the table. _animateEmotion checks it before use.
            const int id = WSupport::convertStringToInt(copy.substr(i + 1, 2));
            pieces.push_back(StructChatTextContent{StructChatTextContent::kEmoticon, "", id});
            i += 4;
            continue;
        }
        pending += copy[i++];
    }
    if (!pending.empty())
        pieces.push_back(StructChatTextContent{StructChatTextContent::kText, pending, -1});
    return pieces;
}

std::string ItemChatBox::_convertByInt(int code) {
    return std::string(1, static_cast<char>(code));
}

// Numbers the nine cells of the area from 0 at the top left to 8 at the bottom right, with y
// growing upwards. A point exactly on a third belongs to the outer cell. In an area of 900 by 600,
// the point (900, 300) is in row 1, column 2, which gives 5.
int ItemChatBox::_getPosition9TypeByPositionVec2(const engine::Vec2& point, const engine::Size& area) {
    int row = 1;
    if (point.y <= area.height / 3)
        row = 2;
    else if (point.y >= area.height * 2 / 3)
        row = 0;
    int column = 1;
    if (point.x <= area.width / 3)
        column = 0;
    else if (point.x >= area.width * 2 / 3)
        column = 2;
    return row * 3 + column;
}

engine::Action* ItemChatBox::createEmoticonLoop(int id, int lastFrame, float delay) {
    // The id's own frame pattern: the first number filled in, the frame number left open.
    std::string pattern = "emo%d_%d.png";
    // Only the first %d is replaced: id 7 gives "emo7_%d.png", and the frame number is filled in
    // for each frame from 1 to lastFrame.
    pattern.replace(pattern.find("%d"), 2, std::to_string(id));
    return engine::RepeatForever::create(
        WSupport::createAnimateFrom(pattern.c_str(), 1, lastFrame, delay, true));
}

void ItemChatBox::_animateEmotion(WSprite* sprite, int id) {
    // The bubble's sprites are reused from message to message. Without this, the timer of the
    // previous message would still be running and would stop the new loop early, since both loops
    // carry the same tag.
    sprite->stopAllActions();
    sprite->setRotation(0);
    // A sender's own token can name any number: no picture, nothing looked up.
    if (!isEmoticonId(id)) {
        sprite->clearTexture();
        return;
    }
    const std::string first = TextFormat::fill("emo%d_1.png", id);
    if (!WSupport::checkTextureCache(first.c_str(), true)) {
        sprite->clearTexture();
        return;
    }
    sprite->setFrame(first, true);
    engine::Action* forever = createEmoticonLoop(id, kFrames, float(kFrameSeconds));
    forever->setTag(kAnimationTag);
    sprite->runAction(forever);
    // Runs beside the loop and ends it after kAnimationSeconds. The sprite then stays on the frame
    // it had reached. The sprite runs this action itself, which is why the callback can hold a
    // plain pointer to it.
    sprite->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kAnimationSeconds),
         engine::CallFunc::create([sprite] { sprite->stopActionByTag(kAnimationTag); })}));
}

// Walks the text character by character, taking each one's size from its lead byte, and adds up
// those sizes. The result is therefore in bytes: a two-byte character adds 2. Malformed input
// throws std::runtime_error.
int ItemChatBox::utf8_length(const std::string& text) {
    int length = 0;
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        int size = 0;
        if (lead < 0x80)
            size = 1;
        else if ((lead & 0xE0) == 0xC0)
            size = 2;
        else if ((lead & 0xF0) == 0xE0)
            size = 3;
        else if ((lead & 0xF8) == 0xF0)
            size = 4;
        else
            throw std::runtime_error("utf8_length: invalid UTF-8");
        // Must come before the loop below, which reads the continuation bytes by index.
        if (i + size_t(size) > text.size())
            throw std::runtime_error("utf8_length: string too short");
        for (int k = 1; k < size; ++k) {
            if ((static_cast<unsigned char>(text[i + size_t(k)]) & 0xC0) != 0x80)
                throw std::runtime_error("utf8_length: expected continuation byte");
        }
        i += size_t(size);
        length += size;
    }
    return length;
}

// Lengths are in bytes. A name of 13 bytes stays whole, while one of 14 plain letters is cut to 12
// and gets "..".
std::string ItemChatBox::cutName(const std::string& name) {
    constexpr size_t kWhole = 13;
    constexpr size_t kKept = 12;
    if (name.size() <= kWhole)
        return name;
    // The cut never parts a character: a character that would straddle it goes as a whole.
    size_t cut = kKept;
    // name[cut] is the first byte to be dropped. If a two-byte character starts at 11, byte 12 is
    // its continuation, so the cut moves back to 11.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut;
    return name.substr(0, cut) + "..";
}

// --- Content ---

void ItemChatBox::setContent(uint8_t vip, const std::string& username, const std::string& fullname,
                             const std::string& text, const engine::Vec2& position, uint8_t fontSize,
                             const engine::Color3& colour) {
    (void)username;
    // The line form ignores the position. The bubble ignores the VIP level, the name and the font
    // size, as it is drawn in kBubbleFont.
    if (m_typeBox == kLine)
        _setLineContent(vip, fullname, text, fontSize, colour);
    else if (m_typeBox == kBubble)
        _setBubbleContent(text, position, colour);
}

void ItemChatBox::_setLineContent(uint8_t vip, const std::string& fullname, const std::string& text,
                                  float fontSize, const engine::Color3& colour) {
    // Both the child nodes and the element list are emptied, so that a box given new content does
    // not show the old line too.
    m_richText->removeAllChildren();
    while (m_richText->getElementCount() > 0)
        m_richText->removeElement(m_richText->getElementCount() - 1);
    const bool small = fontSize < kSmallFontLimit;
    engine::Size size(small ? kSmallWidth : kLineWidth, kRowHeight);
    if (small)
        m_richText->setAdaptsToContent(false);
    // The height of a small line: the rows of 175 that the uncut name and the whole text fill.
    const std::string measured = fullname + ":  " + text;
    // Rounds the measured width up to whole rows of 175 and writes the result into size. A width
    // of 400 gives 2 full rows and a rest of 50, so 3 rows and a height of 60; 350 gives exactly 2
    // rows and 40. Zero width still gets one row.
    auto heightRule = [&] {
        const int width = static_cast<int>(singleLineWidth(measured, fontSize));
        const int rows = width / int(kSmallWidth) + (width % int(kSmallWidth) ? 1 : 0);
        size.height = rows == 0 ? kRowHeight : float(rows) * kRowHeight;
    };
    if (vip != 0) {
        // The server's texts are shown as they are, never read as a format.
        engine::Label* prefix =
            engine::Label::createWithTTF("[VIP" + std::to_string(int(vip)) + "] ", kFont, fontSize);
        m_richText->pushBackElement(engine::RichElementCustomNode::create(0, kRed, 255, prefix));
    }
    engine::Label* name = engine::Label::createWithTTF(cutName(fullname) + ":  ", kFont, fontSize);
    name->setColor(colour);
    m_richText->pushBackElement(engine::RichElementCustomNode::create(0, colour, 255, name));
    const std::vector<StructChatTextContent> pieces = _convertStringChatToIco(text);
    const bool hasEmoticon = std::any_of(pieces.begin(), pieces.end(), [](const StructChatTextContent& p) {
        return p.kind == StructChatTextContent::kEmoticon;
    });
    // A small line that mixes text and emoticons shows the message as typed, codes included, with
    // no pictures. Only a message that is a single emoticon gets an animated one in the small
    // layout.
    if (small && pieces.size() >= 2 && hasEmoticon) {
        m_richText->pushBackElement(engine::RichElementText::create(0, kWhite, 255, text, kFont, fontSize));
        heightRule();
    } else {
        for (const StructChatTextContent& piece : pieces) {
            if (piece.kind == StructChatTextContent::kEmoticon) {
                WSprite* emoticon = WSprite::create();
                if (small)
                    emoticon->setScale(0.7f);
                _animateEmotion(emoticon, piece.emoticonId);
                m_richText->pushBackElement(engine::RichElementCustomNode::create(0, kWhite, 255, emoticon));
                size.height = kEmoticonHeight;
            } else {
                m_richText->pushBackElement(
                    engine::RichElementText::create(0, kWhite, 255, piece.text, kFont, fontSize));
                if (small)
                    heightRule();
            }
        }
    }
    setContentSize(size);
    m_richText->setContentSize(size);
    m_richText->formatText();
    // Read after formatText, since formatting may change the rich text's size. With its anchor in
    // the middle, the text starts at x 0 and hangs below the box's origin: a height of 75 puts its
    // centre at -37.5.
    m_richText->setPosition(m_richText->getContentSize().width * 0.5f, -size.height * 0.5f);
}

void ItemChatBox::_setBubbleContent(const std::string& text, const engine::Vec2& position,
                                    const engine::Color3& colour) {
    const int k = _getPosition9TypeByPositionVec2(position);
    const std::vector<StructChatTextContent> pieces = _convertStringChatToIco(text);
    const bool rightColumn = k == 2 || k == 5 || k == 8;
    // A message that is just one emoticon is shown large and without a bubble. In the right column
    // it is anchored by its right edge and mirrored, so that it extends to the left of the origin.
    if (pieces.size() == 1 && pieces[0].kind == StructChatTextContent::kEmoticon) {
        m_bigEmoticon->setVisible(true);
        m_bigEmoticon->setScale(1.2f);
        m_background->setVisible(false);
        m_sideEmoticon->setVisible(false);
        m_bigEmoticon->setAnchorPoint(rightColumn ? engine::Vec2(1, 0) : engine::Vec2(0, 0));
        m_bigEmoticon->setFlippedX(rightColumn);
        _animateEmotion(m_bigEmoticon, pieces[0].emoticonId);
        return;
    }
    m_background->setColor(colour);
    // The label shows the whole message with its codes as typed; the emoticon picture appears
    // beside the bubble, not within the text. The width below is measured from this same string.
    const std::string shown = WSupport::addSpaceInStdString(text, kBubbleWordBytes);
    m_bubbleLabel->setString(shown);
    // The text's unwrapped width plus 10 on each side, up to the maximum: 100 gives 120, 300 gives
    // 250. The height is read after setString, because the label grows with its wrapped lines.
    const float width = std::min(singleLineWidth(shown, kBubbleFont) + 20, kBubbleMaxWidth);
    const float height = m_bubbleLabel->getContentSize().height + 10;
    m_background->setContentSize(engine::Size(width, height));
    std::vector<int> ids;
    for (const StructChatTextContent& piece : pieces) {
        if (piece.kind == StructChatTextContent::kEmoticon)
            ids.push_back(piece.emoticonId);
    }
    m_sideEmoticon->setVisible(!ids.empty());
    m_bigEmoticon->setVisible(false);
    // Only y follows the new size. The label is 230 wide and stays centred at x 125, so its
    // left-aligned text starts 10 from the bubble's left edge whatever the bubble's width.
    m_bubbleLabel->setPositionY(height * 0.5f);
    m_background->setVisible(true);
    const bool left = rightColumn;
    const bool top = k <= 2;
    m_sideEmoticon->setPositionX(left ? 0 : width);
    m_sideEmoticon->setFlippedX(left);
    m_sideEmoticon->setAnchorPoint(left ? engine::Vec2(0.65f, 0) : engine::Vec2(0.35f, 0));
    // The background is anchored at its horizontal middle, so half a width of offset puts one side
    // edge on the origin. A speaker in the right column gets a bubble from -width to 0, the others
    // from 0 to width.
    float x = left ? -width / 2 : width / 2;
    float y = height / 2;
    // With a height of 40, cell 5 has its bottom at -20 and is centred on the origin, while cells
    // 3, 4 and 6 to 8 start at 20, above it. In the top row the 0.1 anchor lowers the bubble by
    // another 4, to -24.
    if (top || k == 5)
        y = -height / 2;
    m_background->setPosition(x, y);
    m_background->setAnchorPoint(top ? engine::Vec2(0.5f, 0.1f) : engine::Vec2(0.5f, 0));
    if (!ids.empty()) {
        // The bubble has room for one side emoticon, so one of the message's is picked at random.
        // The list must not be empty here, or the upper bound would be -1.
        const int pick = engine::Random::nextInt(0, static_cast<int>(ids.size()) - 1);
        _animateEmotion(m_sideEmoticon, ids[size_t(pick)]);
    }
}
