// The letters the painter paints text with: the shipped TrueType font opened once per pixel size,
// and each letter rendered once per size into a white image that the painter tints.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "desktop/PixelImage.h"

typedef struct _TTF_Font TTF_Font;

namespace desktop {

class GlyphCache {
public:
    // The font every label and edit box is painted with, looked up on the search paths.
    static constexpr const char* kFontName = "fonts/arial.ttf";
    // Font sizes are kept within this range of pixels.
    static constexpr int kMinPixels = 4;
    static constexpr int kMaxPixels = 256;

    struct Glyph {
        PixelImage image;  // empty: nothing to draw (a space, or no font); as high as the font's line
    };

    GlyphCache() = default;
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // The letter at that pixel size (clamped to the range above).
    const Glyph& get(char32_t codePoint, int pixels);
    // The font's height in pixels at that size (0 without a font).
    int fontHeight(int pixels);

private:
    TTF_Font* font(int pixels);

    std::map<int, TTF_Font*> m_fonts;
    std::map<std::pair<int, char32_t>, Glyph> m_glyphs;
    bool m_loggedMissing = false;
};

}  // namespace desktop
