// A bitmap font read from a text .fnt file: the line height and each character's advance.
//
// Only the metrics are read (`common lineHeight`, `char id ... xadvance`); the glyph pictures
// belong to the back end that paints. Fonts are cached by name. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace engine {

class BitmapFont {
public:
    struct Glyph {
        float advance = 0;
        float width = 0;
        float height = 0;
        float xOffset = 0;
        float yOffset = 0;
    };

    // The font of that file (cached), or null when the file is missing or holds no
    // `common lineHeight` line (one log line).
    static std::shared_ptr<const BitmapFont> load(const std::string& name);
    // Reads the text form; nothing when it has no line height.
    static std::optional<BitmapFont> parse(const std::string& text);
    static void clearCache();

    float getLineHeight() const { return m_lineHeight; }
    float getBase() const { return m_base; }
    // The size the font was made at (`info size`; else the base line, else the line height).
    float getSize() const { return m_size; }
    const std::string& getFace() const { return m_face; }
    // The glyph of the code point, or null when the font lacks it.
    const Glyph* glyph(char32_t codePoint) const;
    size_t glyphCount() const { return m_glyphs.size(); }
    // Logs one line the first time a text asks for a character the font lacks.
    void noteMissing(char32_t codePoint) const;
    const std::string& getName() const { return m_name; }

private:
    float m_lineHeight = 0;
    float m_base = 0;
    float m_size = 0;
    std::string m_face;
    std::map<char32_t, Glyph> m_glyphs;
    std::string m_name;
    mutable std::set<char32_t> m_missingLogged;
};

}  // namespace engine
