// The blur sprite's set-up and its program's arithmetic.
#include "kit/BlurSprite.h"

#include <cmath>

#include "engine/ResetRegistry.h"

namespace {
// A new sprite starts with this radius. Sprites that already exist keep their own uniform until
// their setter is called, and at 0 the program draws the plain picture.
float g_blurRadius = 0;
float g_sampleNum = 0;

void registerSharedReset() {
    engine::ResetRegistry::add("BlurSprite shared values", [] {
        g_blurRadius = 0;
        g_sampleNum = 0;
    });
}
}  // namespace

// Only the projection matrix is applied, so positions must arrive already moved into view space.
const char* const BlurSprite::kVertexSource = R"(attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    gl_Position = CC_PMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
})";

// The same arithmetic as blurAt(), so a change to one needs the same change in the other. Cost
// grows with the square of the sample count: radius 7 with 7 samples steps by 1 from -7 to 6,
// which is 14 x 14 = 196 texture reads for each pixel.
const char* const BlurSprite::kFragmentSource = R"(varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform vec2 resolution;
uniform float blurRadius;
uniform float sampleNum;
vec4 blur(vec2 p) {
    if (blurRadius > 0.0 && sampleNum > 1.0) {
        vec4 col = vec4(0);
        vec2 unit = 1.0 / resolution.xy;
        float r = blurRadius;
        float sampleStep = r / sampleNum;
        float count = 0.0;
        for (float x = -r; x < r; x += sampleStep) {
            for (float y = -r; y < r; y += sampleStep) {
                float weight = (r - abs(x)) * (r - abs(y));
                col += texture2D(CC_Texture0, p + vec2(x * unit.x, y * unit.y)) * weight;
                count += weight;
            }
        }
        return col / count;
    }
    return texture2D(CC_Texture0, p);
}
void main() {
    gl_FragColor = blur(v_texCoord) * v_fragmentColor;
})";

BlurSprite* BlurSprite::create(const std::string& file) {
    auto* sprite = engine::makeNode<BlurSprite>();
    // The frame must be set before the texture size is read below; without a picture there is no
    // texture to measure.
    if (engine::SpriteFrame* frame = engine::SpriteFrame::createWithPicture(file)) {
        sprite->setSpriteFrame(frame);
    } else {
        return nullptr;
    }
    engine::ShaderProgram* program = engine::ShaderProgram::create(kVertexSource, kFragmentSource);
    const engine::Size& size = sprite->getTexture()->getContentSize();
    // Dividing by the texture size turns offsets in pixels into texture coordinates, so the radius
    // counts texture pixels and not screen pixels.
    program->setUniformVec2("resolution", engine::Vec2(size.width, size.height));
    program->setUniformFloat("blurRadius", g_blurRadius);
    program->setUniformFloat("sampleNum", 7);
    sprite->setShaderProgram(program);
    return sprite;
}

void BlurSprite::setBlurRadius(float radius) {
    registerSharedReset();
    g_blurRadius = radius;
    // Only this sprite's uniform changes at once; the shared value serves sprites created later.
    getShaderProgram()->setUniformFloat("blurRadius", radius);
}

void BlurSprite::setBlurSampleNum(float samples) {
    registerSharedReset();
    g_sampleNum = samples;
    getShaderProgram()->setUniformFloat("sampleNum", samples);
}

float BlurSprite::getSharedBlurRadius() {
    return g_blurRadius;
}

float BlurSprite::getSharedSampleNum() {
    return g_sampleNum;
}

BlurSprite::Colour BlurSprite::blurAt(const Sampler& sample, const engine::Vec2& p,
                                      const engine::Size& resolution, float radius, float samples,
                                      const Colour& vertexColour) {
    Colour colour{0, 0, 0, 0};
    // More than one sample makes the step shorter than the radius, so at least one point lies
    // strictly inside and the total weight is above 0. With half a sample the step would be twice
    // the radius, only the corner of weight 0 would be visited, and the division below would be by
    // zero.
    if (radius > 0 && samples > 1) {
        const float step = radius / samples;
        float total = 0;
        for (float x = -radius; x < radius; x += step) {
            for (float y = -radius; y < radius; y += step) {
                // Weight falls from the centre to 0 at the edge. With radius 2 and 2 samples, x
                // takes -2, -1, 0 and 1 with factors 0, 1, 2 and 1; the total over both axes is 4
                // x 4 = 16, and the centre counts 4/16.
                const float weight = (radius - std::fabs(x)) * (radius - std::fabs(y));
                const Colour at =
                    sample(engine::Vec2(p.x + x / resolution.width, p.y + y / resolution.height));
                for (int i = 0; i < 4; ++i)
                    colour[i] += at[i] * weight;
                total += weight;
            }
        }
        // Dividing by the total keeps an evenly coloured area at its own colour.
        for (float& component : colour)
            component /= total;
    } else {
        colour = sample(p);
    }
    // The tint applies to blurred and plain samples alike, alpha included.
    for (int i = 0; i < 4; ++i)
        colour[i] *= vertexColour[i];
    return colour;
}
