// The painter's own pixel loops: premultiplied blending, clipping, the runs an image is painted
// by, the scaled and tinted copies and their budget, triangles that share an edge, triangles
// painted exactly as the plain per-pixel form paints them and fans exactly as their triangles.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "desktop/Canvas.h"
#include "desktop/ImageVariants.h"
#include "desktop/PixelImage.h"

namespace {
using desktop::Canvas;
using desktop::ImageVariants;
using desktop::PixelImage;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

Surface surface(int w, int h, uint32_t format = SDL_PIXELFORMAT_ARGB8888) {
    return Surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
}

uint32_t at(const SDL_Surface* s, int x, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x];
}

// An image of premultiplied pixels, row after row.
PixelImage image(int w, int h, std::vector<uint32_t> pixels) {
    PixelImage out;
    out.width = w;
    out.height = h;
    out.pixels = std::move(pixels);
    out.findRuns();
    return out;
}

TEST(Canvas, BlendsPremultipliedColoursWithinTheClip) {
    Surface s = surface(8, 4);
    Canvas canvas;
    canvas.begin(s.get());
    canvas.clear(0xFF000000u);
    // Half-covering white over black gives mid grey; an opaque fill replaces.
    const SDL_Rect clip{1, 0, 6, 4};
    canvas.setClip(&clip);
    canvas.fill(0, 0, 8, 2, SDL_Color{255, 255, 255, 128});
    canvas.fill(0, 2, 8, 4, SDL_Color{10, 20, 30, 255});
    canvas.end();
    EXPECT_EQ(at(s.get(), 0, 0), 0xFF000000u);  // outside the clip
    EXPECT_EQ(at(s.get(), 7, 3), 0xFF000000u);
    EXPECT_EQ(at(s.get(), 1, 0), 0xFF808080u);
    EXPECT_EQ(at(s.get(), 6, 3), 0xFF0A141Eu);
}

TEST(Canvas, PaintsAnImageByItsRunsWithItsOpacity) {
    // A row with a transparent gap longer than a run bridges, opaque and half-covering pixels.
    std::vector<uint32_t> row(24, 0);
    for (int x = 0; x < 10; ++x)
        row[static_cast<size_t>(x)] = 0xFFFF0000u;
    row[20] = 0x80008000u;  // green at half cover, premultiplied
    PixelImage picture = image(24, 1, row);
    ASSERT_EQ(picture.runs.size(), 2u);
    EXPECT_TRUE(picture.runs[0].opaque);
    EXPECT_FALSE(picture.runs[1].opaque);

    Surface s = surface(30, 2);
    Canvas canvas;
    canvas.begin(s.get());
    canvas.clear(0xFF0000FFu);
    canvas.blit(picture, 2, 0, 255);
    canvas.blit(picture, -5, 1, 128);  // half the opacity, and partly off the left edge
    canvas.end();
    EXPECT_EQ(at(s.get(), 1, 0), 0xFF0000FFu);
    EXPECT_EQ(at(s.get(), 2, 0), 0xFFFF0000u);
    EXPECT_EQ(at(s.get(), 15, 0), 0xFF0000FFu);  // the transparent gap leaves the background
    EXPECT_EQ(at(s.get(), 22, 0), 0xFF00807Fu);
    EXPECT_EQ(at(s.get(), 0, 1), 0xFF80007Fu);
    EXPECT_EQ(at(s.get(), 5, 1), 0xFF0000FFu);
}

// Blending goes four pixels at a time where it can: every pixel of a row comes out as the
// one-pixel arithmetic says, whole groups of four and the rest alike.
TEST(Canvas, BlendsEveryPixelOfARowAsOnePixelWould) {
    const int n = 11;
    std::vector<uint32_t> src(n), below(n);
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int i = 0; i < n; ++i) {
        const uint32_t a = next() >> 24;
        src[static_cast<size_t>(i)] = desktop::pixel::premultiplied(
            uint8_t(next() >> 8), uint8_t(next() >> 8), uint8_t(next() >> 8), uint8_t(i == 3 ? 255 : a));
        below[static_cast<size_t>(i)] = 0xFF000000u | (next() >> 8);
    }
    std::fill(src.begin() + 4, src.begin() + 8, 0u);  // four see-through pixels inside the run
    PixelImage picture = image(n, 1, src);
    ASSERT_EQ(picture.runs.size(), 1u);
    for (uint8_t opacity : {uint8_t(255), uint8_t(100)}) {
        Surface s = surface(n, 2);
        Canvas canvas;
        canvas.begin(s.get());
        for (int i = 0; i < n; ++i) {
            reinterpret_cast<uint32_t*>(s->pixels)[i] = below[static_cast<size_t>(i)];
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + s->pitch)[i] =
                below[static_cast<size_t>(i)];
        }
        canvas.blit(picture, 0, 0, opacity);
        canvas.fill(0, 1, n, 2, SDL_Color{200, 40, 90, opacity});
        canvas.end();
        const uint32_t colour = desktop::pixel::premultiplied(200, 40, 90, opacity);
        for (int i = 0; i < n; ++i) {
            const uint32_t p = desktop::pixel::scale(src[static_cast<size_t>(i)], opacity);
            EXPECT_EQ(at(s.get(), i, 0), desktop::pixel::over(p, below[static_cast<size_t>(i)])) << i;
            EXPECT_EQ(at(s.get(), i, 1), desktop::pixel::over(colour, below[static_cast<size_t>(i)])) << i;
        }
    }
}

// Text of one colour is kept as a mask of that colour: it paints as the tinted letters would,
// fully covered stretches and partly covered ones, faded or not.
TEST(Canvas, AMaskPaintsAsItsColourTimesItsCover) {
    std::vector<uint32_t> letters(30, 0);
    for (int x = 0; x < 30; ++x)
        letters[static_cast<size_t>(x)] =
            x < 12 ? 0xFFFFFFFFu : desktop::pixel::scale(0xFFFFFFFFu, uint32_t(x * 8));
    std::fill(letters.begin() + 16, letters.begin() + 22, 0u);  // a gap between letters
    PixelImage white = image(30, 1, letters);
    PixelImage mask = white;
    mask.makeMask(250, 200, 20, 255);
    ASSERT_TRUE(mask.isMask());
    EXPECT_TRUE(mask.pixels.empty());
    ImageVariants variants;
    const PixelImage& tinted =
        variants.get(white, SDL_Rect{0, 0, 30, 1}, 30, 1, false, false, SDL_Color{250, 200, 20, 255});
    for (uint8_t opacity : {uint8_t(255), uint8_t(90)}) {
        Surface a = surface(32, 1), b = surface(32, 1);
        Canvas canvas;
        for (auto* target : {a.get(), b.get()}) {
            canvas.begin(target);
            canvas.clear(0xFF3050A0u);
            canvas.blit(target == a.get() ? mask : tinted, 1, 0, opacity);
            canvas.end();
        }
        for (int x = 0; x < 32; ++x) {
            const uint32_t p = at(a.get(), x, 0), q = at(b.get(), x, 0);
            for (int shift : {0, 8, 16})
                EXPECT_NEAR(int(p >> shift & 0xFF), int(q >> shift & 0xFF), 1) << x;
        }
    }
}

TEST(Canvas, TrianglesSharingAnEdgePaintItsPixelsOnce) {
    Surface s = surface(16, 16);
    Canvas canvas;
    canvas.begin(s.get());
    canvas.clear(0xFF000000u);
    // A translucent square as two triangles, its diagonal running through pixel centres.
    const Canvas::Corner a{0, 0}, b{16, 0}, c{16, 16}, d{0, 16};
    canvas.triangle(a, b, c, nullptr, SDL_Color{255, 255, 255, 100});
    canvas.triangle(a, c, d, nullptr, SDL_Color{255, 255, 255, 100});
    canvas.end();
    const uint32_t once = at(s.get(), 3, 12);
    EXPECT_NE(once, 0xFF000000u);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(at(s.get(), x, y), once) << x << "," << y;
    }
}

// The plain form of a triangle: every pixel of the bounds tested and, inside, its texel found
// from the corners' weights. The canvas paints a row's run at a time and four pixels at a time;
// it must paint exactly these pixels with exactly these texels.
void referenceTriangle(SDL_Surface* s, Canvas::Corner a, Canvas::Corner b, Canvas::Corner c,
                       const PixelImage* texture, SDL_Color colour, const SDL_Rect& clip) {
    float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (area < 0) {
        std::swap(b, c);
        area = -area;
    }
    if (!(area > 1e-6f))
        return;
    auto edge = [](const Canvas::Corner& p, const Canvas::Corner& q, float x, float y) {
        return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
    };
    auto owns = [](const Canvas::Corner& p, const Canvas::Corner& q) {
        return q.y - p.y < 0 || (q.y - p.y == 0 && q.x - p.x > 0);
    };
    const bool ownA = owns(b, c), ownB = owns(c, a), ownC = owns(a, b);
    const uint32_t flat = desktop::pixel::premultiplied(colour.r, colour.g, colour.b, colour.a);
    for (int y = clip.y; y < clip.y + clip.h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = clip.x; x < clip.x + clip.w; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            const float wa = edge(b, c, px, py), wb = edge(c, a, px, py), wc = edge(a, b, px, py);
            if (wa < 0 || wb < 0 || wc < 0 || (wa == 0 && !ownA) || (wb == 0 && !ownB) || (wc == 0 && !ownC))
                continue;
            uint32_t p = flat;
            if (texture) {
                const float u = (wa * a.u + wb * b.u + wc * c.u) / area;
                const float v = (wa * a.v + wb * b.v + wc * c.v) / area;
                const int tx = std::clamp(static_cast<int>(u * static_cast<float>(texture->width)), 0,
                                          texture->width - 1);
                const int ty = std::clamp(static_cast<int>(v * static_cast<float>(texture->height)), 0,
                                          texture->height - 1);
                p = desktop::pixel::tinted(texture->pixels[static_cast<size_t>(ty) * texture->width + tx],
                                           colour.r, colour.g, colour.b, colour.a);
            }
            row[x] = desktop::pixel::over(p, row[x]);
        }
    }
}

// Seeded triangles of every shape (slivers of a turn ring, turned quads, nearly level edges,
// corners far outside the frame), textured and flat, tinted or not, with and without a clip:
// the canvas paints each pixel as the plain form does.
TEST(Canvas, TrianglesPaintExactlyThePixelsAndTexelsOfThePlainForm) {
    std::vector<uint32_t> texels(37 * 23);
    for (size_t i = 0; i < texels.size(); ++i) {
        const uint32_t alpha = i % 5 == 0 ? 0x80u : 0xFFu;
        texels[i] = desktop::pixel::scale(0xFF000000u | static_cast<uint32_t>(i * 2654435761u) >> 8, alpha);
    }
    const PixelImage texture = image(37, 23, texels);
    uint32_t seed = 12345;
    auto next = [&seed](float low, float high) {
        seed = seed * 1664525u + 1013904223u;
        return low + (high - low) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    const SDL_Color tints[] = {{255, 255, 255, 255}, {200, 120, 255, 255}, {255, 255, 255, 90}};
    for (int round = 0; round < 300; ++round) {
        Canvas::Corner corners[3];
        for (Canvas::Corner& corner : corners) {
            const float reach = round % 10 == 0 ? 400.0f : 90.0f;
            corner =
                Canvas::Corner{next(-reach, 64 + reach), next(-reach, 48 + reach), next(0, 1), next(0, 1)};
        }
        if (round % 7 == 0)  // a nearly level edge
            corners[1].y = corners[0].y + next(-0.9f, 0.9f);
        if (round % 11 == 0)  // a sliver from a centre, as a turn ring's fan is made of
            corners[2] = Canvas::Corner{corners[1].x + next(-2, 2), corners[1].y + next(-2, 2), 0.5f, 0.5f};
        const PixelImage* textured = round % 3 == 0 ? nullptr : &texture;
        const SDL_Color tint = tints[round % 3];
        const SDL_Rect clip = round % 4 == 0 ? SDL_Rect{5, 7, 41, 30} : SDL_Rect{0, 0, 64, 48};
        Surface painted = surface(64, 48), expected = surface(64, 48);
        for (SDL_Surface* each : {painted.get(), expected.get()})
            SDL_FillRect(each, nullptr, 0xFF203040u);
        Canvas canvas;
        canvas.begin(painted.get());
        canvas.setClip(&clip);
        canvas.triangle(corners[0], corners[1], corners[2], textured, tint);
        canvas.end();
        referenceTriangle(expected.get(), corners[0], corners[1], corners[2], textured, tint, clip);
        int differing = 0;
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 64; ++x)
                differing += at(painted.get(), x, y) != at(expected.get(), x, y);
        }
        EXPECT_EQ(differing, 0) << "round " << round;
    }
}

// Seeded fans (a turn ring's sweep about its centre, a turned picture's four corners), their
// texture units an affine map of the position as a picture's are, textured and flat, tinted or
// not, clipped or not, at sizes where texels are smaller and larger than pixels: painted row by
// row over the whole fan, each pixel comes out as painting the triangles one by one makes it.
TEST(Canvas, FansPaintAsTheirTrianglesPaintedOneByOne) {
    std::vector<uint32_t> texels(41 * 29);
    for (size_t i = 0; i < texels.size(); ++i) {
        const uint32_t alpha = i % 7 == 0 ? 0x60u : 0xFFu;
        texels[i] = desktop::pixel::scale(0xFF000000u | static_cast<uint32_t>(i * 2246822519u) >> 8, alpha);
    }
    const PixelImage texture = image(41, 29, texels);
    uint32_t seed = 777;
    auto next = [&seed](float low, float high) {
        seed = seed * 1664525u + 1013904223u;
        return low + (high - low) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    const SDL_Color tints[] = {{255, 255, 255, 255}, {180, 255, 90, 255}, {255, 255, 255, 120}};
    constexpr int kW = 160, kH = 120;
    for (int round = 0; round < 120; ++round) {
        // Pixels to texture units: a turn, a scale and a shift.
        const float angle = next(0, 6.2832f), size = next(20, 140);
        const float cx = next(20, kW - 20), cy = next(20, kH - 20);
        auto corner = [&](float s, float t) {  // s, t in texture units
            const float dx = (s - 0.5f) * size, dy = (t - 0.5f) * size * 0.8f;
            return Canvas::Corner{cx + dx * std::cos(angle) - dy * std::sin(angle),
                                  cy + dx * std::sin(angle) + dy * std::cos(angle), s, t};
        };
        std::vector<Canvas::Corner> fan;
        if (round % 4 == 0) {
            fan = {corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 1)};
        } else {
            // A sweep from a centre inside the square to points on its rim, in steps of 5 degrees.
            const float ms = next(0.2f, 0.8f), mt = next(0.2f, 0.8f), sweep = next(2, 360);
            fan.push_back(corner(ms, mt));
            const int steps = std::max(2, static_cast<int>(std::ceil(sweep / 5)));
            for (int i = 0; i <= steps; ++i) {
                const float r = sweep * static_cast<float>(i) / static_cast<float>(steps) * 0.0174533f;
                const float ds = std::sin(r), dt = -std::cos(r);
                float reach = 1e9f;
                if (ds > 1e-6f)
                    reach = std::min(reach, (1 - ms) / ds);
                if (ds < -1e-6f)
                    reach = std::min(reach, -ms / ds);
                if (dt > 1e-6f)
                    reach = std::min(reach, (1 - mt) / dt);
                if (dt < -1e-6f)
                    reach = std::min(reach, -mt / dt);
                fan.push_back(corner(ms + ds * reach, mt + dt * reach));
            }
        }
        const PixelImage* textured = round % 5 == 1 ? nullptr : &texture;
        const SDL_Color tint = tints[round % 3];
        const SDL_Rect clip = round % 6 == 0 ? SDL_Rect{30, 20, 90, 70} : SDL_Rect{0, 0, kW, kH};
        Surface painted = surface(kW, kH), expected = surface(kW, kH);
        for (SDL_Surface* each : {painted.get(), expected.get()}) {
            SDL_FillRect(each, nullptr, 0xFF203040u);
            Canvas canvas;
            canvas.begin(each);
            canvas.setClip(&clip);
            if (each == painted.get()) {
                canvas.fan(fan.data(), fan.size(), textured, tint);
            } else {
                for (size_t i = 1; i + 1 < fan.size(); ++i)
                    canvas.triangle(fan[0], fan[i], fan[i + 1], textured, tint);
            }
            canvas.end();
        }
        int differing = 0, shown = 0;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                differing += at(painted.get(), x, y) != at(expected.get(), x, y);
                shown += at(painted.get(), x, y) != 0xFF203040u;
            }
        }
        EXPECT_EQ(differing, 0) << "round " << round;
        if (clip.w == kW) {
            EXPECT_GT(shown, 0) << "round " << round;
        }
    }
}

TEST(Canvas, PaintsOnlyInto32BitSurfacesOfThatChannelOrder) {
    EXPECT_TRUE(Canvas::canPaintInto(surface(2, 2).get()));
    EXPECT_TRUE(Canvas::canPaintInto(surface(2, 2, SDL_PIXELFORMAT_RGB888).get()));
    EXPECT_FALSE(Canvas::canPaintInto(surface(2, 2, SDL_PIXELFORMAT_ABGR8888).get()));
    Surface small(SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 16, SDL_PIXELFORMAT_RGB565));
    EXPECT_FALSE(Canvas::canPaintInto(small.get()));
    EXPECT_FALSE(Canvas::canPaintInto(nullptr));
}

TEST(ImageVariants, ScalesByTheNearestPixelMirrorsAndTints) {
    // 2 x 2: red, green / blue, white.
    PixelImage picture = image(2, 2, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu});
    ImageVariants variants;
    const SDL_Rect all{0, 0, 2, 2};
    EXPECT_EQ(&variants.get(picture, all, 2, 2, false, false, SDL_Color{255, 255, 255, 255}), &picture);

    const PixelImage& big = variants.get(picture, all, 4, 4, true, false, SDL_Color{255, 255, 255, 255});
    ASSERT_EQ(big.width, 4);
    EXPECT_EQ(big.pixels[0], 0xFF00FF00u);   // mirrored: green first
    EXPECT_EQ(big.pixels[1], 0xFF00FF00u);   // each pixel twice
    EXPECT_EQ(big.pixels[3], 0xFFFF0000u);   // red last
    EXPECT_EQ(big.pixels[15], 0xFF0000FFu);  // bottom right: blue

    const PixelImage& part =
        variants.get(picture, SDL_Rect{1, 1, 1, 1}, 1, 1, false, false, SDL_Color{128, 0, 255, 255});
    EXPECT_EQ(part.pixels[0], 0xFF8000FFu);  // the white pixel tinted
    // The same drawing again is the same copy.
    EXPECT_EQ(&variants.get(picture, all, 4, 4, true, false, SDL_Color{255, 255, 255, 255}), &big);
    EXPECT_EQ(variants.count(), 2u);
}

// Drawn smaller, each pixel is the mean of what it covers: a stroke one pixel thin fades but
// shows in every row, where taking one source pixel in five would drop it from some columns.
TEST(ImageVariants, ShrinkingAveragesSoAThinStrokeSurvives) {
    std::vector<uint32_t> pixels(10 * 10, 0xFF000000u);
    for (int y = 0; y < 10; ++y)
        pixels[static_cast<size_t>(y) * 10 + 4] = 0xFFFFFFFFu;  // a white line at x 4
    PixelImage picture = image(10, 10, pixels);
    ImageVariants variants;
    for (bool mirror : {false, true}) {
        SCOPED_TRACE(mirror);
        const PixelImage& small =
            variants.get(picture, SDL_Rect{0, 0, 10, 10}, 8, 8, mirror, false, SDL_Color{255, 255, 255, 255});
        ASSERT_EQ(small.width, 8);
        for (int y = 0; y < 8; ++y) {
            int lit = 0;
            int light = 0;
            for (int x = 0; x < 8; ++x) {
                const uint32_t p = small.pixels[static_cast<size_t>(y) * 8 + x];
                EXPECT_EQ(p >> 24, 0xFFu);
                lit += (p & 0xFF) > 0;
                light += static_cast<int>(p & 0xFF);
            }
            EXPECT_GE(lit, 1);
            EXPECT_LE(lit, 2);
            // The stroke's light, spread over the pixels that cover it, neither lost nor doubled.
            EXPECT_GE(light, 100);
            EXPECT_LE(light, 255);
        }
    }
}

// A picture drawn too big to copy is painted straight from the picture, and looks the same.
TEST(ImageVariants, ACopyPaintsAsThePictureStretchedStraightOntoTheCanvas) {
    PixelImage picture = image(3, 2, {0xFFFF0000u, 0x80800000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu, 0u});
    const SDL_Rect part{1, 0, 2, 2};
    const SDL_Color tint{200, 100, 255, 255};
    ImageVariants variants;
    Surface copied = surface(12, 9), straight = surface(12, 9);
    Canvas canvas;
    canvas.begin(copied.get());
    canvas.clear(0xFF202020u);
    canvas.blit(variants.get(picture, part, 7, 5, true, true, tint), 2, 3, 255);
    canvas.end();
    canvas.begin(straight.get());
    canvas.clear(0xFF202020u);
    canvas.blitScaled(picture, part, 2, 3, 9, 8, true, true, tint);
    canvas.end();
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(at(straight.get(), x, y), at(copied.get(), x, y)) << x << "," << y;
    }
}

TEST(ImageVariants, KeepsWithinTheBudgetDroppingTheLongestUnused) {
    PixelImage picture = image(2, 2, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu});
    const SDL_Rect all{0, 0, 2, 2};
    const SDL_Color white{255, 255, 255, 255};
    ImageVariants variants(64 * 1024);
    for (int size = 10; size < 60; ++size) {
        variants.get(picture, all, size, size, false, false, white);
        variants.get(picture, all, 12, 12, false, false, white);  // drawn every frame
        variants.endFrame();
        EXPECT_LE(variants.bytes(), 64u * 1024u);
    }
    // The one drawn every frame stayed; a big one drawn once long ago went.
    const size_t count = variants.count();
    variants.get(picture, all, 12, 12, false, false, white);
    EXPECT_EQ(variants.count(), count);
    variants.get(picture, all, 30, 30, false, false, white);
    EXPECT_EQ(variants.count(), count + 1);
}

}  // namespace
