// Reading .fnt metrics.
#include "engine/BitmapFont.h"

#include <cstdlib>
#include <sstream>

#include "engine/Files.h"
#include "engine/Log.h"

namespace engine {
namespace {
std::map<std::string, std::shared_ptr<const BitmapFont>>& cache() {
    static std::map<std::string, std::shared_ptr<const BitmapFont>> fonts;
    return fonts;
}

// The value of `key=` in a line of "key=value" pairs (quotes kept), or nothing.
std::optional<std::string> field(const std::string& line, const std::string& key) {
    // Words are split on whitespace and compared from their first character, so asking for "id"
    // does not pick up the tail of "width=12". The first match in the line wins.
    std::istringstream words(line);
    std::string word;
    std::string prefix = key + "=";
    while (words >> word) {
        if (word.compare(0, prefix.size(), prefix) == 0)
            return word.substr(prefix.size());
    }
    return std::nullopt;
}

float number(const std::string& line, const std::string& key) {
    auto text = field(line, key);
    // A missing key and a value that is not a number both come out as 0, so a caller that must
    // tell them apart has to ask field() first.
    return text ? std::strtof(text->c_str(), nullptr) : 0.0f;
}

bool startsWith(const std::string& line, const char* word) {
    // The added space makes the tag match as a whole word: a "chars count=95" line is not taken
    // for a "char" line.
    std::string w = std::string(word) + " ";
    return line.compare(0, w.size(), w) == 0;
}
}  // namespace

std::optional<BitmapFont> BitmapFont::parse(const std::string& text) {
    BitmapFont font;
    bool hasLineHeight = false;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (startsWith(line, "info")) {
            std::string face = field(line, "face").value_or("");
            // The length check keeps a lone quote, which is both front and back, from passing as a
            // pair.
            if (face.size() >= 2 && face.front() == '"' && face.back() == '"')
                face = face.substr(1, face.size() - 2);
            font.m_face = face;
            font.m_size = number(line, "size");
        } else if (startsWith(line, "common")) {
            // Presence is tested apart from the value because number() gives 0 for a missing key
            // too, and the parse fails at the end only when the key never appeared.
            if (field(line, "lineHeight")) {
                font.m_lineHeight = number(line, "lineHeight");
                hasLineHeight = true;
            }
            font.m_base = number(line, "base");
        } else if (startsWith(line, "char")) {
            auto id = field(line, "id");
            if (!id)
                continue;
            long code = std::strtol(id->c_str(), nullptr, 10);
            // 0x10FFFF is the last Unicode code point. Ids outside the range, such as -1, are
            // dropped before the cast could turn them into a bogus character.
            if (code < 0 || code > 0x10FFFF)
                continue;
            Glyph g;
            g.advance = number(line, "xadvance");
            g.width = number(line, "width");
            g.height = number(line, "height");
            g.xOffset = number(line, "xoffset");
            g.yOffset = number(line, "yoffset");
            // A repeated id replaces the earlier glyph.
            font.m_glyphs[static_cast<char32_t>(code)] = g;
        }
    }
    if (!hasLineHeight)
        return std::nullopt;
    // Zero stands for a missing size and a negative one is refused as well: size=-24 with base=30
    // gives 30, and without a base the line height is used.
    if (font.m_size <= 0)
        font.m_size = font.m_base > 0 ? font.m_base : font.m_lineHeight;
    return font;
}

std::shared_ptr<const BitmapFont> BitmapFont::load(const std::string& name) {
    auto& fonts = cache();
    auto found = fonts.find(name);
    if (found != fonts.end())
        return found->second;
    std::optional<BitmapFont> font;
    if (auto text = Files::instance().readAll(name))
        font = parse(*text);
    if (!font) {
        // Failures are not cached, so each further load of a bad name reads the file and logs
        // again, and a file that appears later is picked up.
        Log::print("Bitmap font cannot be read: %s\n", name.c_str());
        return nullptr;
    }
    // parse() sees only the text, so the name is filled in here, before the font becomes const and
    // shared.
    font->m_name = name;
    auto shared = std::make_shared<const BitmapFont>(std::move(*font));
    fonts[name] = shared;
    return shared;
}

void BitmapFont::clearCache() {
    // This drops only the cache's own references. Fonts still held elsewhere live on, and the next
    // load builds a separate object.
    cache().clear();
}

const BitmapFont::Glyph* BitmapFont::glyph(char32_t codePoint) const {
    auto found = m_glyphs.find(codePoint);
    return found == m_glyphs.end() ? nullptr : &found->second;
}

void BitmapFont::noteMissing(char32_t codePoint) const {
    // insert() reports true only for a new element, which limits the log to one line per character
    // and font object. The set is mutable because shared fonts are const.
    if (m_missingLogged.insert(codePoint).second)
        Log::print("Bitmap font %s lacks U+%04X\n", m_name.c_str(), static_cast<unsigned>(codePoint));
}

}  // namespace engine
