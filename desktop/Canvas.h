// Paints straight into a 32-bit surface (0xAARRGGBB or 0x00RRGGBB pixels) with our own loops:
// filled rectangles, images at a pixel position with an opacity, and triangles filled with a
// colour or a texture, all cut by one clipping rectangle. Images come prepared (scaled, mirrored,
// tinted: ImageVariants), so a rectangle's worth of picture is a copy of opaque runs and a blend
// of the rest. Main thread only.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "desktop/PixelImage.h"

namespace desktop {

class Canvas {
public:
    // A corner of a triangle: a pixel position and, for a textured one, texture units (0 to 1).
    struct Corner {
        float x = 0, y = 0;
        float u = 0, v = 0;
    };

    // Whether the canvas can paint into surfaces of that format.
    static bool canPaintInto(const SDL_Surface* surface);

    // Starts painting into the surface (one it can paint into), with no clip; end() finishes.
    void begin(SDL_Surface* surface);
    // Starts painting into the image's pixels (which stay premultiplied).
    void begin(PixelImage& image);
    void end();

    int width() const { return m_width; }
    int height() const { return m_height; }
    // Painting is cut to the rectangle (itself cut to the surface); null clears the clip.
    void setClip(const SDL_Rect* clip);
    // Whether the pixel rectangle [x0, x1) x [y0, y1) shows anything of the clip.
    bool touchesClip(int x0, int y0, int x1, int y1) const {
        return x0 < m_clipX1 && x1 > m_clipX0 && y0 < m_clipY1 && y1 > m_clipY0 && x0 < x1 && y0 < y1;
    }

    // Every pixel of the surface set to the colour (0xAARRGGBB), clip or not.
    void clear(uint32_t colour);
    // The pixel rectangle [x0, x1) x [y0, y1) in a straight colour.
    void fill(int x0, int y0, int x1, int y1, SDL_Color colour);
    // The image with its top-left pixel at (x, y), its pixels times opacity / 255.
    void blit(const PixelImage& image, int x, int y, uint8_t opacity);
    // The part `source` of the image stretched over the pixel rectangle [x0, x1) x [y0, y1)
    // (nearest pixel, as ImageVariants copies it), mirrored as asked and tinted, painting only
    // where the clip shows it: for pictures drawn too big to copy.
    void blitScaled(const PixelImage& image, const SDL_Rect& source, int x0, int y0, int x1, int y1,
                    bool mirrorX, bool mirrorY, SDL_Color tint);
    // A triangle in a straight colour or, with an image, textured (nearest texel) and tinted by
    // the colour. Pixels whose centres lie inside are painted, those on a shared edge once.
    void triangle(const Corner& a, const Corner& b, const Corner& c, const PixelImage* image,
                  SDL_Color colour);
    // The triangles (corners[0], corners[i], corners[i + 1]) of a fan: a turn ring's sweep (its
    // centre, then its rim) or a turned picture (its four corners). Each pixel is painted as
    // triangle() would paint it, but row by row over the whole fan, its texel found from one
    // mapping of pixels to texels; so the texture units must follow the position as a flat
    // picture's do (an affine map), which every picture the painter draws satisfies.
    void fan(const Corner* corners, size_t count, const PixelImage* image, SDL_Color colour);

private:
    // Calls paint(first pixel, index of the image's first pixel, count, opaque) for each part of a
    // run the clip shows, of the image drawn with its top-left pixel at (x, y).
    template <class Paint>
    void eachRun(const PixelImage& image, int x, int y, Paint paint);
    uint32_t* row(int y) const {
        return reinterpret_cast<uint32_t*>(m_pixels + static_cast<size_t>(y) * static_cast<size_t>(m_pitch));
    }

    SDL_Surface* m_surface = nullptr;
    uint8_t* m_pixels = nullptr;
    int m_pitch = 0;
    int m_width = 0;
    int m_height = 0;
    int m_clipX0 = 0, m_clipY0 = 0, m_clipX1 = 0, m_clipY1 = 0;
    std::vector<uint32_t> m_texels;  // a row of a fan's texels before they are blended
};

}  // namespace desktop
