// Copies of images as the frame draws them: a part of the image scaled to a pixel size (the
// nearest pixel when it grows, the mean of the pixels covered when it shrinks), mirrored, its colour
// multiplied by a tint. A copy is made the first time it is drawn and reused while the frames draw it alike,
// so a sprite that does not change costs one blit. The copies are bounded: after a frame, the longest unused
// go until they fit the budget again. The images copied must outlive the cache. Main thread only.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>

#include "desktop/ImageCache.h"
#include "desktop/PixelImage.h"

namespace desktop {

class ImageVariants {
public:
    static constexpr size_t kDefaultBudget = size_t(48) << 20;

    explicit ImageVariants(size_t budgetBytes = kDefaultBudget) : m_copies(budgetBytes) {}

    // The part `source` of the image (cut to the image) drawn at width x height pixels, mirrored
    // as asked and tinted by (r, g, b) of the tint; the image itself when nothing changes it.
    const PixelImage& get(const PixelImage& image, const SDL_Rect& source, int width, int height,
                          bool mirrorX, bool mirrorY, SDL_Color tint);
    // Ends a frame: the copies unused the longest go while all take more than the budget.
    void endFrame() { m_copies.endFrame(); }

    size_t count() const { return m_copies.count(); }
    size_t bytes() const { return m_copies.bytes(); }

private:
    struct Key {
        const PixelImage* image;
        int x, y, w, h;
        int width, height;
        uint32_t tintAndMirrors;
        bool operator==(const Key& o) const {
            return image == o.image && x == o.x && y == o.y && w == o.w && h == o.h && width == o.width &&
                   height == o.height && tintAndMirrors == o.tintAndMirrors;
        }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };

    static PixelImage make(const PixelImage& image, const SDL_Rect& source, int width, int height,
                           bool mirrorX, bool mirrorY, SDL_Color tint);

    ImageCache<Key, KeyHash> m_copies;
};

}  // namespace desktop
