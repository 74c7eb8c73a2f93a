// The canvas's loops. Blending runs four pixels at a time where the processor has SSE2 (every
// x86-64 one does), one at a time elsewhere, with the same results.
#include "desktop/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace desktop {
namespace {
#if defined(__SSE2__)
// Four pixels at a time in 16-bit lanes, with the same rounding as the pixel:: functions.
inline __m128i divide255(__m128i t) {
    t = _mm_add_epi16(t, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}
// Each channel of the four pixels times its pixel's factor / 255 (factors in 16-bit lanes,
// each twice per pixel).
inline __m128i scale4(__m128i p, __m128i factors) {
    const __m128i zero = _mm_setzero_si128();
    __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi32(factors, factors));
    __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi32(factors, factors));
    return _mm_packus_epi16(divide255(lo), divide255(hi));
}
// 255 minus each pixel's alpha, twice per pixel in 16-bit lanes.
inline __m128i keptShare(__m128i src) {
    __m128i a = _mm_srli_epi32(src, 24);
    a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
    return _mm_sub_epi16(_mm_set1_epi16(255), a);
}
inline __m128i over4(__m128i src, __m128i dst) {
    return _mm_add_epi8(src, scale4(dst, keptShare(src)));
}
inline __m128i load(const uint32_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void store(uint32_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}
#endif

// The premultiplied row src over dst, n pixels.
void blendRow(uint32_t* dst, const uint32_t* src, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= n; i += 4) {
        const __m128i s = load(src + i);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xFFFF)
            continue;  // four transparent pixels
        store(dst + i, over4(s, load(dst + i)));
    }
#endif
    for (; i < n; ++i)
        dst[i] = pixel::over(src[i], dst[i]);
}

// The premultiplied row src, times f / 255, over dst.
void blendRowFaded(uint32_t* dst, const uint32_t* src, int n, uint32_t f) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i factor = _mm_set1_epi16(static_cast<short>(f));
    for (; i + 4 <= n; i += 4)
        store(dst + i, over4(scale4(load(src + i), factor), load(dst + i)));
#endif
    for (; i < n; ++i)
        dst[i] = pixel::over(pixel::scale(src[i], f), dst[i]);
}

// One premultiplied colour, covered as each pixel of the mask says, over n pixels.
void blendMask(uint32_t* dst, const uint8_t* mask, int n, uint32_t colour) {
    int i = 0;
#if defined(__SSE2__)
    // Two pixels per register of 16-bit channels: the colour times each pixel's cover, then that
    // over the pixels below, without packing in between.
    const __m128i zero = _mm_setzero_si128();
    const __m128i c = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(colour)), zero);
    const __m128i full = _mm_set1_epi16(255);
    auto two = [&](__m128i cover, __m128i below) {
        const __m128i src = divide255(_mm_mullo_epi16(c, cover));
        const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, 0xFF), 0xFF);
        return _mm_add_epi16(src, divide255(_mm_mullo_epi16(below, _mm_sub_epi16(full, alpha))));
    };
    for (; i + 4 <= n; i += 4) {
        int four;
        std::memcpy(&four, mask + i, 4);
        if (four == 0)
            continue;  // nothing of the colour here
        __m128i cover = _mm_unpacklo_epi8(_mm_cvtsi32_si128(four), zero);
        cover = _mm_unpacklo_epi16(cover, cover);
        const __m128i d = load(dst + i);
        const __m128i lo = two(_mm_unpacklo_epi32(cover, cover), _mm_unpacklo_epi8(d, zero));
        const __m128i hi = two(_mm_unpackhi_epi32(cover, cover), _mm_unpackhi_epi8(d, zero));
        store(dst + i, _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i)
        dst[i] = pixel::over(pixel::scale(colour, mask[i]), dst[i]);
}

// One premultiplied colour over n pixels.
void blendColour(uint32_t* dst, int n, uint32_t colour) {
    const uint32_t keep = 255 - pixel::alpha(colour);
    int i = 0;
#if defined(__SSE2__)
    const __m128i c = _mm_set1_epi32(static_cast<int>(colour));
    const __m128i share = _mm_set1_epi16(static_cast<short>(keep));
    for (; i + 4 <= n; i += 4)
        store(dst + i, _mm_add_epi8(c, scale4(load(dst + i), share)));
#endif
    for (; i < n; ++i)
        dst[i] = colour + pixel::scale(dst[i], keep);
}

// Whether pixels on the edge from p to q belong to the triangle (the top and left edges do, for
// the corner order triangle() uses), so a pixel on an edge two triangles share is painted once.
bool ownsEdge(const Canvas::Corner& p, const Canvas::Corner& q) {
    const float dy = q.y - p.y;
    return dy < 0 || (dy == 0 && q.x - p.x > 0);
}
// Where an edge of a triangle crosses the rows: narrows the pixels [from, to) of a row at height
// py to those that can lie on the inner side of the edge from p to q (where the edge function of
// triangle() is not negative), keeping a margin of two pixels for rounding: the exact test of
// triangle() decides the pixels near the crossing. An edge that is nearly level (under a pixel of
// rise) narrows nothing: its crossing would be too unsure.
class EdgeCrossing {
public:
    EdgeCrossing(const Canvas::Corner& p, const Canvas::Corner& q) : m_p(p), m_rise(q.y - p.y) {
        m_used = std::fabs(m_rise) >= 1.0f;
        m_slope = m_used ? (q.x - p.x) / m_rise : 0.0f;
    }
    void narrow(float py, int& from, int& to) const {
        if (!m_used || from >= to)
            return;
        // A pixel's centre is x + 0.5; the edge function is zero at px = cross.
        const float at = m_p.x + m_slope * (py - m_p.y) - 0.5f;
        if (std::isnan(at))
            return;
        constexpr float kMargin = 2;
        // Clamped before the conversion, so a crossing far outside the row stays a number of it.
        const float low = static_cast<float>(from), high = static_cast<float>(to);
        if (m_rise > 0)  // not negative left of the crossing
            to = static_cast<int>(std::ceil(std::clamp(at + kMargin, low, high)));
        else  // not negative right of it
            from = static_cast<int>(std::floor(std::clamp(at - kMargin, low, high)));
    }

private:
    Canvas::Corner m_p;
    float m_rise;
    float m_slope = 0;
    bool m_used = false;
};
}  // namespace

bool Canvas::canPaintInto(const SDL_Surface* surface) {
    if (!surface || !surface->format || surface->format->BytesPerPixel != 4)
        return false;
    const SDL_PixelFormat* f = surface->format;
    return f->Rmask == 0x00FF0000u && f->Gmask == 0x0000FF00u && f->Bmask == 0x000000FFu;
}

void Canvas::begin(SDL_Surface* surface) {
    m_surface = surface;
    if (SDL_MUSTLOCK(surface))
        SDL_LockSurface(surface);
    m_pixels = static_cast<uint8_t*>(surface->pixels);
    m_pitch = surface->pitch;
    m_width = surface->w;
    m_height = surface->h;
    setClip(nullptr);
}

void Canvas::begin(PixelImage& image) {
    m_surface = nullptr;
    m_pixels = reinterpret_cast<uint8_t*>(image.pixels.data());
    m_pitch = image.width * 4;
    m_width = image.width;
    m_height = image.height;
    setClip(nullptr);
}

void Canvas::end() {
    if (m_surface && SDL_MUSTLOCK(m_surface))
        SDL_UnlockSurface(m_surface);
    m_surface = nullptr;
    m_pixels = nullptr;
}

void Canvas::setClip(const SDL_Rect* clip) {
    m_clipX0 = 0;
    m_clipY0 = 0;
    m_clipX1 = m_width;
    m_clipY1 = m_height;
    if (!clip)
        return;
    m_clipX0 = std::clamp(clip->x, 0, m_width);
    m_clipY0 = std::clamp(clip->y, 0, m_height);
    m_clipX1 = std::clamp(clip->x + std::max(0, clip->w), m_clipX0, m_width);
    m_clipY1 = std::clamp(clip->y + std::max(0, clip->h), m_clipY0, m_height);
}

void Canvas::clear(uint32_t colour) {
    for (int y = 0; y < m_height; ++y)
        std::fill_n(row(y), m_width, colour);
}

void Canvas::fill(int x0, int y0, int x1, int y1, SDL_Color colour) {
    x0 = std::max(x0, m_clipX0);
    y0 = std::max(y0, m_clipY0);
    x1 = std::min(x1, m_clipX1);
    y1 = std::min(y1, m_clipY1);
    if (x0 >= x1 || y0 >= y1 || colour.a == 0)
        return;
    const uint32_t c = pixel::premultiplied(colour.r, colour.g, colour.b, colour.a);
    for (int y = y0; y < y1; ++y) {
        if (colour.a == 255)
            std::fill(row(y) + x0, row(y) + x1, c);
        else
            blendColour(row(y) + x0, x1 - x0, c);
    }
}

template <class Paint>
void Canvas::eachRun(const PixelImage& image, int x, int y, Paint paint) {
    const int top = std::max(y, m_clipY0), bottom = std::min(y + image.height, m_clipY1);
    for (int line = top; line < bottom; ++line) {
        const int sy = line - y;
        uint32_t* dst = row(line);
        for (uint32_t r = image.rowRuns[sy]; r < image.rowRuns[sy + 1]; ++r) {
            const PixelImage::Run& run = image.runs[r];
            const int from = std::max(x + run.begin, m_clipX0), to = std::min(x + run.end, m_clipX1);
            if (from < to)
                paint(dst + from, static_cast<size_t>(sy) * image.width + (from - x), to - from, run.opaque);
        }
    }
}

void Canvas::blit(const PixelImage& image, int x, int y, uint8_t opacity) {
    if (opacity == 0 || !touchesClip(x, y, x + image.width, y + image.height))
        return;
    if (image.isMask()) {
        const uint32_t colour = opacity == 255 ? image.colour : pixel::scale(image.colour, opacity);
        const bool solid = pixel::alpha(colour) == 255;
        const uint8_t* cover = image.coverage.data();
        eachRun(image, x, y, [&](uint32_t* dst, size_t at, int n, bool opaque) {
            if (opaque && solid)
                std::fill_n(dst, n, colour);
            else
                blendMask(dst, cover + at, n, colour);
        });
        return;
    }
    const uint32_t* src = image.pixels.data();
    eachRun(image, x, y, [&](uint32_t* dst, size_t at, int n, bool opaque) {
        if (opacity != 255)
            blendRowFaded(dst, src + at, n, opacity);
        else if (opaque)
            std::memcpy(dst, src + at, static_cast<size_t>(n) * 4);
        else
            blendRow(dst, src + at, n);
    });
}

void Canvas::blitScaled(const PixelImage& image, const SDL_Rect& source, int x0, int y0, int x1, int y1,
                        bool mirrorX, bool mirrorY, SDL_Color tint) {
    SDL_Rect src = source;
    const SDL_Rect whole{0, 0, image.width, image.height};
    if (tint.a == 0 || !SDL_IntersectRect(&src, &whole, &src) || !touchesClip(x0, y0, x1, y1))
        return;
    const int64_t w = int64_t(x1) - x0, h = int64_t(y1) - y0;
    const int from = std::max(x0, m_clipX0), to = std::min(x1, m_clipX1);
    for (int y = std::max(y0, m_clipY0); y < std::min(y1, m_clipY1); ++y) {
        int64_t sy = (2 * (int64_t(y) - y0) + 1) * src.h / (2 * h);
        sy = src.y + (mirrorY ? src.h - 1 - sy : sy);
        const uint32_t* line = image.pixels.data() + static_cast<size_t>(sy) * image.width;
        uint32_t* dst = row(y);
        for (int x = from; x < to; ++x) {
            int64_t sx = (2 * (int64_t(x) - x0) + 1) * src.w / (2 * w);
            sx = src.x + (mirrorX ? src.w - 1 - sx : sx);
            dst[x] = pixel::over(pixel::tinted(line[sx], tint.r, tint.g, tint.b, tint.a), dst[x]);
        }
    }
}

void Canvas::triangle(const Corner& a, const Corner& first, const Corner& second, const PixelImage* image,
                      SDL_Color colour) {
    if (colour.a == 0 || (image && image->empty()))
        return;
    // Corners in the order that makes the area positive.
    Corner b = first, c = second;
    float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (area < 0) {
        std::swap(b, c);
        area = -area;
    }
    if (!(area > 1e-6f))
        return;
    // The bounds, within the clip (corners far outside it or not numbers at all stay outside).
    auto within = [](float v, int low, int high) {
        return std::isnan(v) ? low : static_cast<int>(std::clamp(v, float(low), float(high)));
    };
    const int x0 = within(std::floor(std::min({a.x, b.x, c.x})), m_clipX0, m_clipX1);
    const int x1 = within(std::ceil(std::max({a.x, b.x, c.x})), m_clipX0, m_clipX1);
    const int y0 = within(std::floor(std::min({a.y, b.y, c.y})), m_clipY0, m_clipY1);
    const int y1 = within(std::ceil(std::max({a.y, b.y, c.y})), m_clipY0, m_clipY1);
    if (x0 >= x1 || y0 >= y1)
        return;
    // Edge functions: each is the weight of the corner opposite its edge, times the area.
    auto edge = [](const Corner& p, const Corner& q, float x, float y) {
        return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
    };
    const bool ownA = ownsEdge(b, c), ownB = ownsEdge(c, a), ownC = ownsEdge(a, b);
    auto inside = [&](int x, float py) {
        const float px = static_cast<float>(x) + 0.5f;
        const float wa = edge(b, c, px, py), wb = edge(c, a, px, py), wc = edge(a, b, px, py);
        return !(wa < 0 || wb < 0 || wc < 0 || (wa == 0 && !ownA) || (wb == 0 && !ownB) ||
                 (wc == 0 && !ownC));
    };
    const uint32_t flat = pixel::premultiplied(colour.r, colour.g, colour.b, colour.a);
    const bool plainTint = colour.r == 255 && colour.g == 255 && colour.b == 255 && colour.a == 255;
    const EdgeCrossing crossBC(b, c), crossCA(c, a), crossAB(a, b);
    for (int y = y0; y < y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        uint32_t* dst = row(y);
        // The row's pixels inside the triangle form one run: each edge function, worked in
        // floating point as below, only grows or only shrinks along a row. So the run is found
        // by testing inwards from its ends near the edges' crossings, and the pixels between
        // are exactly those a test of every pixel of the bounds would paint.
        int from = x0, to = x1;
        crossBC.narrow(py, from, to);
        crossCA.narrow(py, from, to);
        crossAB.narrow(py, from, to);
        while (from < to && !inside(from, py))
            ++from;
        while (to > from && !inside(to - 1, py))
            --to;
        if (from >= to)
            continue;
        if (!image) {
            if (pixel::alpha(flat) == 255)
                std::fill(dst + from, dst + to, flat);
            else
                blendColour(dst + from, to - from, flat);
            continue;
        }
        const float width = static_cast<float>(image->width), height = static_cast<float>(image->height);
        int x = from;
#if defined(__SSE2__)
        // Four pixels at a time with the same floating-point steps in the same order as the
        // one-pixel loop below, so each lane's texel is the one that loop would pick.
        {
            auto edge4 = [py](const Corner& p, const Corner& q, __m128 px) {
                const __m128 level = _mm_set1_ps((q.x - p.x) * (py - p.y));
                return _mm_sub_ps(level,
                                  _mm_mul_ps(_mm_set1_ps(q.y - p.y), _mm_sub_ps(px, _mm_set1_ps(p.x))));
            };
            auto weigh = [](__m128 wa, __m128 wb, __m128 wc, float ka, float kb, float kc) {
                const __m128 sum =
                    _mm_add_ps(_mm_mul_ps(wa, _mm_set1_ps(ka)), _mm_mul_ps(wb, _mm_set1_ps(kb)));
                return _mm_add_ps(sum, _mm_mul_ps(wc, _mm_set1_ps(kc)));
            };
            const __m128 half = _mm_set1_ps(0.5f), areas = _mm_set1_ps(area);
            const __m128 widths = _mm_set1_ps(width), heights = _mm_set1_ps(height);
            for (; x + 4 <= to; x += 4) {
                const __m128 px = _mm_add_ps(_mm_cvtepi32_ps(_mm_setr_epi32(x, x + 1, x + 2, x + 3)), half);
                const __m128 wa = edge4(b, c, px), wb = edge4(c, a, px), wc = edge4(a, b, px);
                const __m128 u = _mm_div_ps(weigh(wa, wb, wc, a.u, b.u, c.u), areas);
                const __m128 v = _mm_div_ps(weigh(wa, wb, wc, a.v, b.v, c.v), areas);
                alignas(16) int txs[4], tys[4];
                _mm_store_si128(reinterpret_cast<__m128i*>(txs), _mm_cvttps_epi32(_mm_mul_ps(u, widths)));
                _mm_store_si128(reinterpret_cast<__m128i*>(tys), _mm_cvttps_epi32(_mm_mul_ps(v, heights)));
                alignas(16) uint32_t texels[4];
                for (int i = 0; i < 4; ++i) {
                    const int tx = std::clamp(txs[i], 0, image->width - 1);
                    const int ty = std::clamp(tys[i], 0, image->height - 1);
                    texels[i] = image->pixels[static_cast<size_t>(ty) * image->width + tx];
                    if (!plainTint)
                        texels[i] = pixel::tinted(texels[i], colour.r, colour.g, colour.b, colour.a);
                }
                store(dst + x,
                      over4(_mm_load_si128(reinterpret_cast<const __m128i*>(texels)), load(dst + x)));
            }
        }
#endif
        for (; x < to; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float wa = edge(b, c, px, py), wb = edge(c, a, px, py), wc = edge(a, b, px, py);
            const float u = (wa * a.u + wb * b.u + wc * c.u) / area;
            const float v = (wa * a.v + wb * b.v + wc * c.v) / area;
            const int tx = std::clamp(static_cast<int>(u * width), 0, image->width - 1);
            const int ty = std::clamp(static_cast<int>(v * height), 0, image->height - 1);
            uint32_t p = image->pixels[static_cast<size_t>(ty) * image->width + tx];
            if (!plainTint)
                p = pixel::tinted(p, colour.r, colour.g, colour.b, colour.a);
            dst[x] = pixel::over(p, dst[x]);
        }
    }
}

}  // namespace desktop
