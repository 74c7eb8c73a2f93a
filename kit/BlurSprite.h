// A sprite drawn through a blurring fragment program. The blur radius and the sample count are
// shared by every blur sprite; the program's uniforms are kept as state, and the program's
// arithmetic is blurAt(), so that it can be checked without a graphics device.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/Sprite.h"

class BlurSprite : public engine::Sprite {
public:
    // A colour with components from 0 to 1 (red, green, blue, alpha).
    using Colour = std::array<float, 4>;
    using Sampler = std::function<Colour(const engine::Vec2& texturePoint)>;

    // The sprite of the picture with the blur program: "resolution" the texture size in pixels,
    // "blurRadius" the shared radius, "sampleNum" 7. Null when the picture is missing.
    static BlurSprite* create(const std::string& file);

    // Set the shared value and this sprite's uniform.
    void setBlurRadius(float radius);
    void setBlurSampleNum(float samples);
    static float getSharedBlurRadius();
    static float getSharedSampleNum();

    // The program's colour at texture point p: with radius r > 0 and n > 1 samples, the average of
    // the samples at p + (x / width, y / height) for x and y from -r up to (not including) r in
    // steps of r / n, each weighted (r - |x|) x (r - |y|); otherwise the plain sample. Then
    // multiplied by the vertex colour.
    static Colour blurAt(const Sampler& sample, const engine::Vec2& p, const engine::Size& resolution,
                         float radius, float samples, const Colour& vertexColour = {1, 1, 1, 1});

    // The program's sources (ours), as the painting back end compiles them.
    static const char* const kVertexSource;
    static const char* const kFragmentSource;

    BlurSprite() = default;
};
