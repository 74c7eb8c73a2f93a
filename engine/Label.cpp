// The text node: fonts, line breaking and alignment.
#include "engine/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/BitmapFont.h"
#include "engine/Files.h"
#include "engine/TextureCache.h"
#include "engine/Utf8.h"

namespace engine {
namespace {
// Wrapped lines may reach the limit exactly; float sums of advances get this much slack.
constexpr float kWrapSlack = 0.001f;

// No-break and ideographic spaces do not count here, so a line can break beside them only as
// inside a long word. A newline does not reach this test, because layout() splits paragraphs on it
// first.
bool isBreakSpace(char32_t cp) {
    return cp == U' ' || cp == U'\t';
}
}  // namespace

// --- Creation ---

Label* Label::create() {
    return makeNode<Label>();
}

Label* Label::create(const std::string& text, const std::string& font, float fontSize, const Size& dimensions,
                     TextHAlignment h, TextVAlignment v) {
    if (Files::instance().exists(font))
        return createWithTTF(text, font, fontSize, dimensions, h, v);
    return createWithSystemFont(text, font, fontSize, dimensions, h, v);
}

Label* Label::createWithBMFont(const std::string& fontFile, const std::string& text, TextHAlignment h,
                               float maxLineWidth, const Vec2& imageOffset) {
    Label* label = create();
    if (!label->setBMFontFilePath(fontFile, imageOffset))
        return nullptr;  // the pool releases the half-built label
    label->m_hAlign = h;
    // Written straight to the field, since setString() below runs the layout that uses it. Set
    // this way after that call, the limit would not affect the lines.
    label->m_maxLineWidth = maxLineWidth;
    label->setString(text);
    return label;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    Label* label = create();
    if (!label->setTTFConfig(TTFConfig(fontFile, fontSize)))
        return nullptr;
    label->m_dimensions = dimensions;
    label->m_hAlign = h;
    label->m_vAlign = v;
    label->setString(text);
    return label;
}

Label* Label::createWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment h,
                            float maxLineWidth) {
    Label* label = create();
    if (!label->setTTFConfig(config))
        return nullptr;
    label->m_hAlign = h;
    label->m_maxLineWidth = maxLineWidth;
    label->setString(text);
    return label;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    // The kind needs no setting here, because a new label starts as FontKind::System.
    Label* label = create();
    label->m_fontName = font;
    label->m_fontSize = fontSize;
    label->m_dimensions = dimensions;
    label->m_hAlign = h;
    label->m_vAlign = v;
    label->setString(text);
    return label;
}

Label* Label::createWithCharMap(const std::string& picture, int itemWidth, int itemHeight, int startChar) {
    Label* label = create();
    if (!label->setCharMap(picture, itemWidth, itemHeight, startChar))
        return nullptr;
    return label;
}

Label* Label::createWithCharMap(Texture* texture, int itemWidth, int itemHeight, int startChar) {
    if (!texture)
        return nullptr;
    // Only the name is handed on, so the picture comes from the texture cache under that name and
    // not from this pointer.
    return createWithCharMap(texture->getName(), itemWidth, itemHeight, startChar);
}

// --- Fonts ---

bool Label::setBMFontFilePath(const std::string& fontFile, const Vec2& imageOffset) {
    auto font = BitmapFont::load(fontFile);
    if (!font)
        return false;
    // Kind and font must both be in place before layout(): fontLineHeight() and advanceOf()
    // dereference m_bitmapFont without a check whenever the kind is BitmapFont.
    m_kind = FontKind::BitmapFont;
    m_bitmapFont = std::move(font);
    m_fontName = fontFile;
    m_imageOffset = imageOffset;
    layout();
    return true;
}

bool Label::setTTFConfig(const TTFConfig& config) {
    if (config.fontFilePath.empty() || !Files::instance().exists(config.fontFilePath))
        return false;
    m_kind = FontKind::TrueType;
    m_bitmapFont.reset();
    m_fontName = config.fontFilePath;
    m_fontSize = config.fontSize;
    layout();
    return true;
}

void Label::setSystemFontName(const std::string& font) {
    m_kind = FontKind::System;
    m_bitmapFont.reset();
    m_fontName = font;
    layout();
}

void Label::setSystemFontSize(float size) {
    m_fontSize = size;
    layout();
}

bool Label::setCharMap(const std::string& picture, int itemWidth, int itemHeight, int startChar) {
    Texture* texture = TextureCache::instance().addImage(picture);
    // Item sizes are checked before anything is stored, both to keep the old font on failure and
    // because they are divisors below.
    if (!texture || itemWidth <= 0 || itemHeight <= 0)
        return false;
    const Size& size = texture->getContentSize();
    m_kind = FontKind::CharMap;
    m_bitmapFont.reset();
    m_fontName = picture;
    m_itemWidth = itemWidth;
    m_itemHeight = itemHeight;
    m_startChar = startChar;
    // Integer division counts whole items only: a 100 x 40 picture with 16 x 20 items gives 6 * 2
    // = 12, and the strip left over at the right is ignored.
    m_mapItems = int(size.width) / itemWidth * (int(size.height) / itemHeight);
    layout();
    return true;
}

float Label::getFontSize() const {
    // Uses the font's own line height, so a height given to setLineHeight() does not change the
    // answer.
    return m_kind == FontKind::System || m_kind == FontKind::TrueType ? m_fontSize : fontLineHeight();
}

float Label::getLineHeight() const {
    return m_lineHeight > 0 ? m_lineHeight : fontLineHeight();
}

void Label::setLineHeight(float height) {
    m_lineHeight = height;
    layout();
}

float Label::fontLineHeight() const {
    switch (m_kind) {
        case FontKind::BitmapFont:
            return m_bitmapFont->getLineHeight();
        case FontKind::CharMap:
            return float(m_itemHeight);
        default:
            return m_fontSize * kLinePerSize;
    }
}

float Label::advanceOf(char32_t cp) const {
    switch (m_kind) {
        case FontKind::BitmapFont: {
            const BitmapFont::Glyph* g = m_bitmapFont->glyph(cp);
            // A missing character takes no width but stays in the line's text.
            if (!g)
                m_bitmapFont->noteMissing(cp);
            return g ? g->advance : 0;
        }
        case FontKind::CharMap: {
            // The signed type lets characters before m_startChar come out negative and fail the
            // range test. With a start of 48 and 12 items, codes 48 to 59 have a width, while 65
            // gives item 17 and no advance.
            long item = long(cp) - m_startChar;
            return item >= 0 && item < m_mapItems ? float(m_itemWidth) : 0;
        }
        default:
            return m_fontSize * kAdvancePerSize;
    }
}

// --- Text and layout ---

void Label::setString(const std::string& text) {
    setTextKey(std::string());
    m_text = text;
    m_codePoints = utf8::decode(text);
    // Colours are keyed by character index, so kept ones would land on unrelated letters of the
    // new text.
    m_letterColors.clear();
    layout();
}

void Label::setAlignment(TextHAlignment h) {
    setAlignment(h, m_vAlign);
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    // No layout is needed: line breaks and content size do not depend on alignment, and
    // getLineOffsetX() works out the offset when asked.
    m_hAlign = h;
    m_vAlign = v;
}

void Label::setMaxLineWidth(float width) {
    m_maxLineWidth = width;
    layout();
}

void Label::shrinkToFit(float width) {
    m_fitWidth = width;
    // This stored scale is the base for each later fit, so while a limit is set, a scale given to
    // the node afterwards is overwritten by the next layout().
    m_fitScale = Vec2(getScaleX(), getScaleY());
    layout();
}

void Label::setDimensions(float width, float height) {
    m_dimensions = Size(width, height);
    layout();
}

void Label::layout() {
    m_lines.clear();
    m_lineWidths.clear();
    m_lineStarts.clear();
    m_paragraphStart = 0;
    // A fixed width wins over the maximum line width; with both at zero, lines break only at
    // newlines.
    float wrap = m_dimensions.width > 0 ? m_dimensions.width : m_maxLineWidth;
    std::vector<char32_t> paragraph;
    // Runs one step past the last character so that the final paragraph is closed by the same
    // branch as the others.
    for (size_t i = 0; i <= m_codePoints.size(); ++i) {
        if (i == m_codePoints.size() || m_codePoints[i] == U'\n') {
            // A newline closes a line even when it is empty, but the end of the text adds an empty
            // line only after earlier ones. So "" gives no lines and "A\n" gives two.
            if (i < m_codePoints.size() || !paragraph.empty() || !m_lines.empty())
                breakParagraph(paragraph, wrap);
            paragraph.clear();
            // Moved on only after breakParagraph(), because addLine() adds this value to its line
            // starts.
            m_paragraphStart = i + 1;
            continue;
        }
        paragraph.push_back(m_codePoints[i]);
    }
    float widest = m_lineWidths.empty() ? 0 : *std::max_element(m_lineWidths.begin(), m_lineWidths.end());
    Size size(m_dimensions.width > 0 ? m_dimensions.width : widest,
              m_dimensions.height > 0 ? m_dimensions.height : getLineHeight() * float(m_lines.size()));
    setContentSize(size);
    if (m_fitWidth > 0) {
        // Measured from the stored scale, not the current one, so repeated layouts do not compound
        // and a shorter text grows back. At scale 1, a width of 300 with a limit of 150 shrinks to
        // 0.5. The absolute value makes mirrored labels fit too.
        const float across = std::abs(m_fitScale.x) * size.width;
        const float shrink = across > m_fitWidth ? m_fitWidth / across : 1.0f;
        setScaleX(m_fitScale.x * shrink);
        setScaleY(m_fitScale.y * shrink);
    }
}

// Fills each line greedily, then restarts from the cut. With an advance of 6 and a wrap of 60,
// "hello big world" overflows at the "w" (60 + 6), goes back to the space at index 9 and yields
// "hello big" and "world".
void Label::breakParagraph(const std::vector<char32_t>& text, float wrap) {
    size_t start = 0;
    while (true) {
        // Spaces that a wrap left at the start of a line are dropped.
        if (start > 0) {
            // Skipped only after a wrap, so spaces that open a paragraph stay as an indent.
            while (start < text.size() && isBreakSpace(text[start]))
                ++start;
        }
        float width = 0;
        size_t end = start;
        size_t lastSpace = SIZE_MAX;
        for (; end < text.size(); ++end) {
            float advance = advanceOf(text[end]);
            bool space = isBreakSpace(text[end]);
            // The first character is accepted even when it is wider than the wrap; otherwise the
            // line would be empty and the loop would not advance. Spaces do not trigger a break,
            // so they may hang past the edge.
            if (wrap > 0 && !space && end > start && width + advance > wrap + kWrapSlack)
                break;
            if (space)
                lastSpace = end;
            width += advance;
        }
        if (end >= text.size()) {
            addLine(text, start, text.size());
            return;
        }
        // Break between words where there was a space, else inside the long word.
        size_t cut = lastSpace != SIZE_MAX && lastSpace > start ? lastSpace : end;
        addLine(text, start, cut);
        // The cut lies beyond the old start, which guarantees progress: a space right at the start
        // is not used as a break point.
        start = cut;
    }
}

void Label::addLine(const std::vector<char32_t>& text, size_t from, size_t to) {
    // Spaces before a wrap do not count to the line's width.
    size_t last = to;
    // Reaching the end of the text means the paragraph ended rather than wrapped, and then
    // trailing spaces are kept and measured.
    if (to < text.size()) {
        while (last > from && isBreakSpace(text[last - 1]))
            --last;
    }
    std::vector<char32_t> line(text.begin() + long(from), text.begin() + long(last));
    float width = 0;
    for (char32_t cp : line)
        width += advanceOf(cp);
    // The three vectors grow together, so one line number indexes them all.
    m_lines.push_back(utf8::encode(line));
    m_lineWidths.push_back(width);
    // Converts a paragraph index to one in the whole text: in "ab\ncd" the second line starts at
    // 3.
    m_lineStarts.push_back(m_paragraphStart + from);
}

float Label::getLineOffsetX(size_t line) const {
    // Without a fixed width the box is as wide as the widest line, whose offset is then 0. In a
    // box of 100, a centred line of 60 starts at 20; a line wider than the box gets a negative
    // offset when centred or right-aligned.
    float box = getContentSize().width;
    float width = getLineWidth(line);
    switch (m_hAlign) {
        case TextHAlignment::Center:
            return (box - width) / 2;
        case TextHAlignment::Right:
            return box - width;
        default:
            return 0;
    }
}

// --- Colours and drawing ---

void Label::setLetterColor(size_t index, const Color3& color) {
    if (index < m_codePoints.size())
        m_letterColors[index] = color;
}

Color3 Label::getLetterColor(size_t index) const {
    auto found = m_letterColors.find(index);
    // The node colour is looked up on each call, so letters without their own colour follow later
    // changes to it.
    return found == m_letterColors.end() ? getColor() : found->second;
}

void Label::draw(DrawList& list, const AffineTransform& world) {
    if (m_text.empty())
        return;
    DrawItem& item = list.add("label", *this, world);
    // The item receives the whole unbroken text, not the laid-out lines.
    item.setText(m_text);
    item.setFont(m_fontName);
}

}  // namespace engine
