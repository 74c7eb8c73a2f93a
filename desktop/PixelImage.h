// A picture in the form the canvas paints fastest: 0xAARRGGBB pixels with the colour already
// multiplied by the alpha, and each row's painted pixels found once as runs, so that painting
// copies opaque runs whole, blends only where a pixel is partly see-through, and never visits a
// transparent stretch. Text of one colour is kept as a mask instead: that colour and how much
// of each pixel it covers, a quarter of the bytes to read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct SDL_Surface;

namespace desktop {

struct PixelImage {
    struct Run {
        int begin = 0;  // first pixel of the run in its row
        int end = 0;    // one past the last
        bool opaque = false;
    };

    int width = 0;
    int height = 0;
    // Where the top-left pixel lies from the point the image is drawn at (for a label's letters,
    // the label's origin).
    int offsetX = 0;
    int offsetY = 0;
    std::vector<uint32_t> pixels;   // row after row, premultiplied (none in a mask)
    std::vector<uint8_t> coverage;  // a mask's pixels, row after row: how much the colour covers
    uint32_t colour = 0;            // a mask's colour, premultiplied
    std::vector<Run> runs;
    std::vector<uint32_t> rowRuns;  // row y's runs are runs[rowRuns[y]] up to runs[rowRuns[y + 1]]

    bool empty() const { return width <= 0 || height <= 0; }
    bool isMask() const { return !coverage.empty(); }
    size_t bytes() const {
        return pixels.size() * 4 + coverage.size() + runs.size() * sizeof(Run) + rowRuns.size() * 4;
    }
    // Finds the runs of the pixels as they stand.
    void findRuns();
    // Turns the image into a mask of the colour (straight), each pixel covered as much as its
    // alpha says, and finds its runs.
    void makeMask(uint8_t r, uint8_t g, uint8_t b, uint8_t a);

    // The surface's pixels, in any format SDL converts from (the surface is left as it was); an
    // empty image when SDL cannot convert it.
    static PixelImage fromSurface(SDL_Surface* surface);
};

// Premultiplied pixel arithmetic shared by the images and the canvas.
namespace pixel {
inline uint32_t alpha(uint32_t p) {
    return p >> 24;
}
// Each of the four channels times f / 255, rounded (f up to 255).
inline uint32_t scale(uint32_t p, uint32_t f) {
    uint32_t rb = (p & 0x00FF00FFu) * f + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t ag = ((p >> 8) & 0x00FF00FFu) * f + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return rb | ag;
}
// A premultiplied pixel over the one below it.
inline uint32_t over(uint32_t src, uint32_t dst) {
    return src + scale(dst, 255 - alpha(src));
}
// A straight colour as a premultiplied pixel.
inline uint32_t premultiplied(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return scale(0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b, a);
}
// A premultiplied pixel with its colour multiplied by a straight tint (r, g, b) and its whole by a.
inline uint32_t tinted(uint32_t p, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    uint32_t pr = (p >> 16) & 0xFF, pg = (p >> 8) & 0xFF, pb = p & 0xFF;
    uint32_t out = (p & 0xFF000000u) | ((pr * r + 127) / 255) << 16 | ((pg * g + 127) / 255) << 8 |
                   ((pb * b + 127) / 255);
    return a == 255 ? out : scale(out, a);
}
}  // namespace pixel

}  // namespace desktop
