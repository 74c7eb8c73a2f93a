// Pictures in the canvas's form.
#include "desktop/PixelImage.h"

#include <SDL.h>

#include <algorithm>

namespace desktop {
namespace {
// Transparent gaps shorter than this inside a run are blended over (a blend of nothing leaves
// the pixel as it was) rather than splitting the run; opaque stretches shorter than this are
// blended too (a blend of an opaque pixel is a copy). Fewer, longer runs paint faster.
constexpr int kShortStretch = 8;
}  // namespace

void PixelImage::findRuns() {
    runs.clear();
    rowRuns.assign(1, 0);
    const bool mask = isMask();
    const bool opaqueColour = pixel::alpha(colour) == 255;
    std::vector<uint8_t> alphas(static_cast<size_t>(std::max(0, width)));
    for (int y = 0; y < height; ++y) {
        const size_t start = static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            const uint32_t a = mask ? coverage[start + x] : pixel::alpha(pixels[start + x]);
            // A mask's fully covered pixel is opaque only where its colour is.
            alphas[static_cast<size_t>(x)] =
                static_cast<uint8_t>(mask && !opaqueColour && a == 255 ? 254 : a);
        }
        const uint8_t* row = alphas.data();
        int x = 0;
        while (x < width) {
            if (row[x] == 0) {
                ++x;
                continue;
            }
            int last = x;
            for (int i = x + 1; i < width && i - last <= kShortStretch; ++i) {
                if (row[i] != 0)
                    last = i;
            }
            const int end = last + 1;
            int blendFrom = x;
            for (int i = x; i < end;) {
                if (row[i] != 255) {
                    ++i;
                    continue;
                }
                int j = i;
                while (j < end && row[j] == 255)
                    ++j;
                if (j - i >= kShortStretch) {
                    if (blendFrom < i)
                        runs.push_back(Run{blendFrom, i, false});
                    runs.push_back(Run{i, j, true});
                    blendFrom = j;
                }
                i = j;
            }
            if (blendFrom < end)
                runs.push_back(Run{blendFrom, end, false});
            x = end;
        }
        rowRuns.push_back(static_cast<uint32_t>(runs.size()));
    }
}

void PixelImage::makeMask(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    coverage.resize(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i)
        coverage[i] = static_cast<uint8_t>(pixel::alpha(pixels[i]));
    std::vector<uint32_t>().swap(pixels);
    colour = pixel::premultiplied(r, g, b, a);
    if (coverage.empty())
        width = height = 0;
    findRuns();
}

PixelImage PixelImage::fromSurface(SDL_Surface* surface) {
    PixelImage image;
    if (!surface)
        return image;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb)
        return image;
    image.width = argb->w;
    image.height = argb->h;
    image.pixels.resize(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                            static_cast<size_t>(y) * argb->pitch);
        uint32_t* out = image.pixels.data() + static_cast<size_t>(y) * argb->w;
        for (int x = 0; x < argb->w; ++x) {
            const uint32_t p = row[x];
            out[x] = pixel::scale(p | 0xFF000000u, pixel::alpha(p));
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    image.findRuns();
    return image;
}

}  // namespace desktop
