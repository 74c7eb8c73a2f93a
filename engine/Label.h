// A text node in a bitmap font, a TrueType or system font, or a character map. Its content size
// comes from the font's metrics: the widest line's advances by the lines' height, or the fixed
// dimensions when they are set.
//
// Headless metrics: a bitmap font uses its file's advances and line height; TrueType and system
// fonts advance 0.6 x the size per character with lines of 1.2 x the size; a character map
// advances one item width per character with lines of one item height. Lines break at "\n" and,
// with a maximum line width (or a fixed width), between words, or inside a word longer than a
// line.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace engine {

class BitmapFont;
class Texture;

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

struct TTFConfig {
    std::string fontFilePath;
    float fontSize = 12;

    TTFConfig() = default;
    TTFConfig(const std::string& path, float size) : fontFilePath(path), fontSize(size) {}
};

class Label : public Node {
public:
    enum class FontKind { System, TrueType, BitmapFont, CharMap };

    static constexpr float kAdvancePerSize = 0.6f;
    static constexpr float kLinePerSize = 1.2f;

    // An empty label in the default system font.
    static Label* create();
    // A TrueType label when a file of that name exists, else a system-font one.
    static Label* create(const std::string& text, const std::string& font, float fontSize,
                         const Size& dimensions = Size(), TextHAlignment h = TextHAlignment::Left,
                         TextVAlignment v = TextVAlignment::Top);
    // Null when the font file cannot be read. The image offset is kept for the painter.
    static Label* createWithBMFont(const std::string& fontFile, const std::string& text,
                                   TextHAlignment h = TextHAlignment::Left, float maxLineWidth = 0,
                                   const Vec2& imageOffset = Vec2());
    // Null when the font file does not exist.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size(), TextHAlignment h = TextHAlignment::Left,
                                TextVAlignment v = TextVAlignment::Top);
    static Label* createWithTTF(const TTFConfig& config, const std::string& text,
                                TextHAlignment h = TextHAlignment::Left, float maxLineWidth = 0);
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size(),
                                       TextHAlignment h = TextHAlignment::Left,
                                       TextVAlignment v = TextVAlignment::Top);
    // Characters from `startChar` on, laid out in items of the picture, row by row; null when
    // the picture is missing.
    static Label* createWithCharMap(const std::string& picture, int itemWidth, int itemHeight, int startChar);
    static Label* createWithCharMap(Texture* texture, int itemWidth, int itemHeight, int startChar);

    // --- Font (each answers false and keeps the old font when the new one cannot be set) ---
    bool setBMFontFilePath(const std::string& fontFile, const Vec2& imageOffset = Vec2());
    bool setTTFConfig(const TTFConfig& config);
    void setSystemFontName(const std::string& font);
    void setSystemFontSize(float size);
    bool setCharMap(const std::string& picture, int itemWidth, int itemHeight, int startChar);
    FontKind getFontKind() const { return m_kind; }
    // The font file or system font name.
    const std::string& getFontName() const { return m_fontName; }
    // The size of a TrueType or system font; the line height for the other kinds.
    float getFontSize() const;
    const Vec2& getImageOffset() const { return m_imageOffset; }
    // The bitmap font of a bitmap-font label, else null.
    const BitmapFont* getBitmapFont() const { return m_bitmapFont.get(); }
    // A character map's item size and first character.
    int getMapItemWidth() const { return m_itemWidth; }
    int getMapItemHeight() const { return m_itemHeight; }
    int getMapStartChar() const { return m_startChar; }

    // --- Text ---
    // A new text drops the per-letter colours.
    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    // The text's length in characters (code points).
    size_t getStringLength() const { return m_codePoints.size(); }

    // --- Layout ---
    void setAlignment(TextHAlignment h);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, m_vAlign); }
    void setVerticalAlignment(TextVAlignment v) { setAlignment(m_hAlign, v); }
    TextHAlignment getHorizontalAlignment() const { return m_hAlign; }
    TextVAlignment getVerticalAlignment() const { return m_vAlign; }
    // 0: no wrapping (unless a fixed width is set).
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return m_maxLineWidth; }
    // A caption that must fit a button: from now on the label shows at its present scale, or
    // smaller wherever its text would be wider than `width` in its parent's units (0: no limit).
    // Set the scale first; every later text keeps to the width.
    void shrinkToFit(float width);
    float getFitWidth() const { return m_fitWidth; }
    // A fixed content size; a zero width or height follows the text.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return m_dimensions; }
    void setWidth(float width) { setDimensions(width, m_dimensions.height); }
    void setHeight(float height) { setDimensions(m_dimensions.width, height); }

    // The laid-out lines, their widths and the line height.
    const std::vector<std::string>& getLines() const { return m_lines; }
    size_t getStringNumLines() const { return m_lines.size(); }
    float getLineWidth(size_t line) const { return line < m_lineWidths.size() ? m_lineWidths[line] : 0; }
    // The character index (in the whole text) of a line's first character, for per-letter colours.
    size_t getLineStart(size_t line) const { return line < m_lineStarts.size() ? m_lineStarts[line] : 0; }
    float getLineHeight() const;
    // A line height of the caller's own in place of the font's (0: the font's again).
    void setLineHeight(float height);
    // The left edge of a line in node space, after horizontal alignment.
    float getLineOffsetX(size_t line) const;
    // The advance of one character in the current font (0 for a character the font lacks).
    float advanceOf(char32_t codePoint) const;

    // --- Colours ---
    // TrueType and system fonts draw in the text colour; every kind is tinted by the node colour.
    void setTextColor(const Color4& color) { m_textColor = color; }
    const Color4& getTextColor() const { return m_textColor; }
    // The colour of one letter (a character index of the text); out-of-range indexes are ignored.
    void setLetterColor(size_t index, const Color3& color);
    // The letter's own colour, else the node colour.
    Color3 getLetterColor(size_t index) const;
    bool hasLetterColor(size_t index) const { return m_letterColors.count(index) != 0; }

    Label() = default;

    std::string getShownText() const override { return m_text; }

protected:
    void draw(DrawList& list, const AffineTransform& world) override;

private:
    void layout();
    // The line height of the font itself.
    float fontLineHeight() const;
    // Breaks one paragraph (no "\n") into lines no wider than `wrap` (0: no limit).
    void breakParagraph(const std::vector<char32_t>& text, float wrap);
    void addLine(const std::vector<char32_t>& text, size_t from, size_t to);

    FontKind m_kind = FontKind::System;
    std::string m_fontName = "Arial";
    float m_fontSize = 12;
    std::shared_ptr<const BitmapFont> m_bitmapFont;
    Vec2 m_imageOffset;
    int m_itemWidth = 0;
    int m_itemHeight = 0;
    int m_startChar = 0;
    int m_mapItems = 0;

    std::string m_text;
    std::vector<char32_t> m_codePoints;
    TextHAlignment m_hAlign = TextHAlignment::Left;
    TextVAlignment m_vAlign = TextVAlignment::Top;
    float m_maxLineWidth = 0;
    float m_lineHeight = 0;
    Size m_dimensions;
    std::vector<std::string> m_lines;
    std::vector<float> m_lineWidths;
    std::vector<size_t> m_lineStarts;
    size_t m_paragraphStart = 0;  // while laying out: the index of the paragraph's first character

    Color4 m_textColor;
    std::map<size_t, Color3> m_letterColors;
    float m_fitWidth = 0;
    Vec2 m_fitScale{1, 1};  // the scale a caption shows at when it fits
};

}  // namespace engine
