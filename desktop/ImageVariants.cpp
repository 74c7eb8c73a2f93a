// The drawn copies of images.
#include "desktop/ImageVariants.h"

#include <algorithm>
#include <vector>

namespace desktop {

// Makes scaled, mirrored and tinted copies of image parts and keeps them for reuse. get cuts the
// source to the image, hands back the image itself when nothing would change, else looks for a
// kept copy and has make build one if there is none. Copies are keyed by the image's address, not
// its pixels, so an image must keep its place and content while copies of it are kept.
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
    // Only the source is cut, not the target size: from an image 64 wide, a source at x 48 and 32
    // wide keeps 16 columns, which then fill the whole width asked for. A source wholly outside
    // becomes empty.
    SDL_Rect src = source;
    const SDL_Rect whole{0, 0, image.width, image.height};
    if (!SDL_IntersectRect(&src, &whole, &src))
        src = SDL_Rect{0, 0, 0, 0};
    // The tint's alpha is neither compared, keyed nor applied, so draws that differ only in alpha
    // share one copy.
    const bool white = tint.r == 255 && tint.g == 255 && tint.b == 255;
    if (white && !mirrorX && !mirrorY && src.x == 0 && src.y == 0 && src.w == image.width &&
        src.h == image.height && width == image.width && height == image.height)
        return image;
    // Blue takes bits 0 to 7, green 8 to 15, red 16 to 23, the mirrors bits 24 and 25: tint 255,
    // 128, 0 mirrored in x gives 0x1FF8000.
    const uint32_t tintAndMirrors = uint32_t(tint.r) << 16 | uint32_t(tint.g) << 8 | tint.b |
                                    (mirrorX ? 1u << 24 : 0) | (mirrorY ? 1u << 25 : 0);
    // Built from the cut source, so requests that differ only outside the image find the same
    // copy.
    const Key key{&image, src.x, src.y, src.w, src.h, width, height, tintAndMirrors};
    if (const PixelImage* kept = m_copies.find(key))
        return *kept;
    // An empty result is kept like any other.
    return m_copies.insert(key, make(image, src, width, height, mirrorX, mirrorY, tint));
}

PixelImage ImageVariants::make(const PixelImage& image, const SDL_Rect& src, int width, int height,
                               bool mirrorX, bool mirrorY, SDL_Color tint) {
    PixelImage out;
    // Nothing to read or to fill gives an image without pixels; past this point the divisions by
    // width and height are sound.
    if (src.w <= 0 || src.h <= 0 || width <= 0 || height <= 0)
        return out;
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    const bool white = tint.r == 255 && tint.g == 255 && tint.b == 255;
    // Shrunk, each target pixel averages the source pixels it covers (the pixels are
    // premultiplied, so plain means are right), so a stroke thinner than a target pixel fades
    // instead of vanishing; otherwise it takes the source pixel under its centre.
    const auto spans = [](int from, int length, int count, bool mirror, std::vector<int>& first,
                          std::vector<int>& last) {
        first.resize(static_cast<size_t>(count));
        last.resize(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            int lo = 0, hi = 0;
            if (count < length) {
                // Five source pixels shrunk to two give the spans 0 to 2 and 2 to 5, ends
                // excluded: they meet without gap or overlap. The products are 64-bit so that
                // large sizes cannot overflow.
                lo = static_cast<int>(int64_t(i) * length / count);
                hi = std::max(lo + 1, static_cast<int>((int64_t(i) + 1) * length / count));
            } else {
                // Two source pixels widened to four are taken as 0, 0, 1, 1.
                lo = static_cast<int>((2 * int64_t(i) + 1) * length / (2 * int64_t(count)));
                hi = lo + 1;
            }
            // The span is measured from the far end instead, and its ends change places to stay in
            // order: of five pixels, 0 to 2 becomes 3 to 5.
            if (mirror) {
                const int flipped = length - hi;
                hi = length - lo;
                lo = flipped;
            }
            first[static_cast<size_t>(i)] = from + lo;
            last[static_cast<size_t>(i)] = from + hi;
        }
    };
    std::vector<int> x0, x1, y0, y1;
    spans(src.x, src.w, width, mirrorX, x0, x1);
    spans(src.y, src.h, height, mirrorY, y0, y1);
    for (int y = 0; y < height; ++y) {
        uint32_t* to = out.pixels.data() + static_cast<size_t>(y) * width;
        const int top = y0[static_cast<size_t>(y)], bottom = y1[static_cast<size_t>(y)];
        for (int x = 0; x < width; ++x) {
            const int left = x0[static_cast<size_t>(x)], right = x1[static_cast<size_t>(x)];
            uint32_t p = 0;
            // One source pixel needs no mean. A copy shrunk along one axis only still averages,
            // over a strip one pixel wide.
            if (right - left == 1 && bottom - top == 1) {
                p = image.pixels[static_cast<size_t>(top) * image.width + left];
            } else {
                // Each 32-bit sum has room for 16,843,009 source pixels at 255 under one target
                // pixel.
                uint32_t sum[4] = {0, 0, 0, 0};
                for (int sy = top; sy < bottom; ++sy) {
                    const uint32_t* from = image.pixels.data() + static_cast<size_t>(sy) * image.width;
                    for (int sx = left; sx < right; ++sx) {
                        const uint32_t q = from[sx];
                        sum[0] += q >> 24;
                        sum[1] += (q >> 16) & 0xFF;
                        sum[2] += (q >> 8) & 0xFF;
                        sum[3] += q & 0xFF;
                    }
                }
                const uint32_t n = static_cast<uint32_t>((right - left) * (bottom - top));
                // Adding half of n rounds to the nearest value: a sum of 7 over 4 pixels gives 2,
                // where plain division would give 1.
                p = (sum[0] + n / 2) / n << 24 | (sum[1] + n / 2) / n << 16 | (sum[2] + n / 2) / n << 8 |
                    (sum[3] + n / 2) / n;
            }
            // Tinted after the averaging, so once per target pixel however many source pixels it
            // covers.
            to[x] = white ? p : pixel::tinted(p, tint.r, tint.g, tint.b, 255);
        }
    }
    out.findRuns();
    return out;
}

}  // namespace desktop
