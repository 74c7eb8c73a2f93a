// The painter's letters.
#include "desktop/GlyphCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/Files.h"
#include "engine/Log.h"

namespace desktop {

// Looks letters up by size and code point, rendering a missing one with SDL_ttf from a font opened
// on first need. Fonts and letters stay until the cache is destroyed, which must happen while
// SDL_ttf is still running, as the fonts are closed here.
GlyphCache::~GlyphCache() {
    for (auto& entry : m_fonts) {
        if (entry.second)
            TTF_CloseFont(entry.second);
    }
}

TTF_Font* GlyphCache::font(int pixels) {
    auto found = m_fonts.find(pixels);
    if (found != m_fonts.end())
        return found->second;
    if (!TTF_WasInit() && TTF_Init() != 0)
        return m_fonts[pixels] = nullptr;
    std::string path = engine::Files::instance().fullPath(kFontName);
    TTF_Font* opened = TTF_OpenFont(path.c_str(), pixels);
    if (!opened && !m_loggedMissing) {
        engine::Log::print("Desktop: cannot open the font %s: %s\n", kFontName, TTF_GetError());
        m_loggedMissing = true;
    }
    // A failure is kept as null too, so a size is tried once and not at every letter.
    return m_fonts[pixels] = opened;
}

int GlyphCache::fontHeight(int pixels) {
    // Clamped as in get, so both speak of the same font: size 2 gives the height at 4.
    TTF_Font* f = font(std::clamp(pixels, kMinPixels, kMaxPixels));
    return f ? TTF_FontHeight(f) : 0;
}

const GlyphCache::Glyph& GlyphCache::get(char32_t codePoint, int pixels) {
    pixels = std::clamp(pixels, kMinPixels, kMaxPixels);
    auto key = std::make_pair(pixels, codePoint);
    auto found = m_glyphs.find(key);
    if (found != m_glyphs.end())
        return found->second;
    // The empty entry is made first, so spaces and failed letters are remembered as well. Later
    // insertions into the map leave this reference valid.
    Glyph& glyph = m_glyphs[key];
    TTF_Font* f = font(pixels);
    if (!f || codePoint == U' ' || codePoint == U'\t' || codePoint == U'\n')
        return glyph;
    SDL_Surface* surface =
        TTF_RenderGlyph32_Blended(f, static_cast<Uint32>(codePoint), SDL_Color{255, 255, 255, 255});
    if (!surface)
        return glyph;
    glyph.image = PixelImage::fromSurface(surface);
    SDL_FreeSurface(surface);
    return glyph;
}

}  // namespace desktop
