// The drawn copies of images.
#include "desktop/ImageVariants.h"

#include <vector>

namespace desktop {

size_t ImageVariants::KeyHash::operator()(const Key& k) const {
    uint64_t h = reinterpret_cast<uintptr_t>(k.image);
    for (uint64_t v :
         {uint64_t(uint32_t(k.x)) << 32 | uint32_t(k.y), uint64_t(uint32_t(k.w)) << 32 | uint32_t(k.h),
          uint64_t(uint32_t(k.width)) << 32 | uint32_t(k.height), uint64_t(k.tintAndMirrors)}) {
        h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h *= 0xFF51AFD7ED558CCDull;
    }
    return static_cast<size_t>(h ^ (h >> 33));
}

const PixelImage& ImageVariants::get(const PixelImage& image, const SDL_Rect& source, int width, int height,
                                     bool mirrorX, bool mirrorY, SDL_Color tint) {
    SDL_Rect src = source;
    const SDL_Rect whole{0, 0, image.width, image.height};
    if (!SDL_IntersectRect(&src, &whole, &src))
        src = SDL_Rect{0, 0, 0, 0};
    const bool white = tint.r == 255 && tint.g == 255 && tint.b == 255;
    if (white && !mirrorX && !mirrorY && src.x == 0 && src.y == 0 && src.w == image.width &&
        src.h == image.height && width == image.width && height == image.height)
        return image;
    const uint32_t tintAndMirrors = uint32_t(tint.r) << 16 | uint32_t(tint.g) << 8 | tint.b |
                                    (mirrorX ? 1u << 24 : 0) | (mirrorY ? 1u << 25 : 0);
    const Key key{&image, src.x, src.y, src.w, src.h, width, height, tintAndMirrors};
    if (const PixelImage* kept = m_copies.find(key))
        return *kept;
    return m_copies.insert(key, make(image, src, width, height, mirrorX, mirrorY, tint));
}

PixelImage ImageVariants::make(const PixelImage& image, const SDL_Rect& src, int width, int height,
                               bool mirrorX, bool mirrorY, SDL_Color tint) {
    PixelImage out;
    if (src.w <= 0 || src.h <= 0 || width <= 0 || height <= 0)
        return out;
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    // The source pixel under each target pixel's centre.
    std::vector<int> columns(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) {
        int sx = static_cast<int>((2 * int64_t(x) + 1) * src.w / (2 * int64_t(width)));
        columns[static_cast<size_t>(x)] = src.x + (mirrorX ? src.w - 1 - sx : sx);
    }
    const bool white = tint.r == 255 && tint.g == 255 && tint.b == 255;
    for (int y = 0; y < height; ++y) {
        int sy = static_cast<int>((2 * int64_t(y) + 1) * src.h / (2 * int64_t(height)));
        sy = src.y + (mirrorY ? src.h - 1 - sy : sy);
        const uint32_t* from = image.pixels.data() + static_cast<size_t>(sy) * image.width;
        uint32_t* to = out.pixels.data() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            const uint32_t p = from[columns[static_cast<size_t>(x)]];
            to[x] = white ? p : pixel::tinted(p, tint.r, tint.g, tint.b, 255);
        }
    }
    out.findRuns();
    return out;
}

}  // namespace desktop
