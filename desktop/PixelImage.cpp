// Pictures in the canvas's form.
#include "desktop/PixelImage.h"

#include <SDL.h>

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
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = pixels.data() + static_cast<size_t>(y) * width;
        int x = 0;
        while (x < width) {
            if (pixel::alpha(row[x]) == 0) {
                ++x;
                continue;
            }
            int last = x;
            for (int i = x + 1; i < width && i - last <= kShortStretch; ++i) {
                if (pixel::alpha(row[i]) != 0)
                    last = i;
            }
            const int end = last + 1;
            int blendFrom = x;
            for (int i = x; i < end;) {
                if (pixel::alpha(row[i]) != 255) {
                    ++i;
                    continue;
                }
                int j = i;
                while (j < end && pixel::alpha(row[j]) == 255)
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
