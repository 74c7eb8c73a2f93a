// A texture with its sampling parameters set directly. Headless nothing is bound: the values are
// recorded on the texture, where a painting back end (and a re-creation after a lost graphics
// context) reads them.
#pragma once

#include <optional>

#include "engine/TextureCache.h"

class WTexture2D : public engine::Texture {
public:
    // The four values of the graphics library: minifying filter, magnifying filter, horizontal
    // and vertical wrap.
    struct TexParams {
        unsigned minFilter = 0;
        unsigned magFilter = 0;
        unsigned wrapS = 0;
        unsigned wrapT = 0;
        bool operator==(const TexParams& other) const {
            return minFilter == other.minFilter && magFilter == other.magFilter && wrapS == other.wrapS &&
                   wrapT == other.wrapT;
        }
    };

    using engine::Texture::Texture;

    void setTexParameters(const TexParams& params) { m_texParams = params; }
    // What was set last; nothing before the first set.
    const std::optional<TexParams>& getTexParameters() const { return m_texParams; }

private:
    std::optional<TexParams> m_texParams;
};
