// The canvas's loops. Blending runs four pixels at a time where the processor has SSE2 (every
// x86-64 one does), one at a time elsewhere, with the same results.
#include "desktop/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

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

// A run of one premultiplied colour: written over when opaque, blended otherwise.
void paintColour(uint32_t* dst, int n, uint32_t colour) {
    if (pixel::alpha(colour) == 255)
        std::fill(dst, dst + n, colour);
    else
        blendColour(dst, n, colour);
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
    EdgeCrossing() = default;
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
    float m_rise = 0;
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
    for (int y = y0; y < y1; ++y)
        paintColour(row(y) + x0, x1 - x0, c);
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

namespace {
// One triangle set up for painting row by row: its corners in the order that makes the area
// positive, its bounds within the clip and the edges' crossings. Triangles painted one by one and
// fans painted row by row find each row's pixels with the same steps.
class TriangleRows {
public:
    using Corner = Canvas::Corner;

    TriangleRows(const Corner& a, const Corner& first, const Corner& second, int clipX0, int clipY0,
                 int clipX1, int clipY1)
        : m_a(a), m_b(first), m_c(second) {
        m_area = (m_b.x - m_a.x) * (m_c.y - m_a.y) - (m_b.y - m_a.y) * (m_c.x - m_a.x);
        if (m_area < 0) {
            std::swap(m_b, m_c);
            m_area = -m_area;
        }
        if (!(m_area > 1e-6f))
            return;
        // The bounds, within the clip (corners far outside it or not numbers at all stay outside).
        auto within = [](float v, int low, int high) {
            return std::isnan(v) ? low : static_cast<int>(std::clamp(v, float(low), float(high)));
        };
        m_x0 = within(std::floor(std::min({m_a.x, m_b.x, m_c.x})), clipX0, clipX1);
        m_x1 = within(std::ceil(std::max({m_a.x, m_b.x, m_c.x})), clipX0, clipX1);
        m_y0 = within(std::floor(std::min({m_a.y, m_b.y, m_c.y})), clipY0, clipY1);
        m_y1 = within(std::ceil(std::max({m_a.y, m_b.y, m_c.y})), clipY0, clipY1);
        m_ownA = ownsEdge(m_b, m_c);
        m_ownB = ownsEdge(m_c, m_a);
        m_ownC = ownsEdge(m_a, m_b);
        m_crossBC = EdgeCrossing(m_b, m_c);
        m_crossCA = EdgeCrossing(m_c, m_a);
        m_crossAB = EdgeCrossing(m_a, m_b);
    }

    bool empty() const { return m_x0 >= m_x1 || m_y0 >= m_y1; }
    int top() const { return m_y0; }
    int bottom() const { return m_y1; }
    float area() const { return m_area; }
    const Corner& a() const { return m_a; }
    const Corner& b() const { return m_b; }
    const Corner& c() const { return m_c; }

    // Edge functions: each is the weight of the corner opposite its edge, times the area.
    static float edge(const Corner& p, const Corner& q, float x, float y) {
        return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
    }
    bool inside(int x, float py) const {
        const float px = static_cast<float>(x) + 0.5f;
        const float wa = edge(m_b, m_c, px, py), wb = edge(m_c, m_a, px, py), wc = edge(m_a, m_b, px, py);
        return !(wa < 0 || wb < 0 || wc < 0 || (wa == 0 && !m_ownA) || (wb == 0 && !m_ownB) ||
                 (wc == 0 && !m_ownC));
    }
    // The pixels [from, to) of row y inside the triangle; false when there are none.
    bool span(int y, int& from, int& to) const {
        const float py = static_cast<float>(y) + 0.5f;
        // The row's pixels inside the triangle form one run: each edge function, worked in
        // floating point as above, only grows or only shrinks along a row. So the run is found
        // by testing inwards from its ends near the edges' crossings, and the pixels between
        // are exactly those a test of every pixel of the bounds would paint.
        from = m_x0;
        to = m_x1;
        m_crossBC.narrow(py, from, to);
        m_crossCA.narrow(py, from, to);
        m_crossAB.narrow(py, from, to);
        while (from < to && !inside(from, py))
            ++from;
        while (to > from && !inside(to - 1, py))
            --to;
        return from < to;
    }
    // The texel of the image at the pixel (x, py), from the corners' weights.
    int texel(const PixelImage& image, int x, float py) const {
        const float px = static_cast<float>(x) + 0.5f;
        const float wa = edge(m_b, m_c, px, py), wb = edge(m_c, m_a, px, py), wc = edge(m_a, m_b, px, py);
        const float u = (wa * m_a.u + wb * m_b.u + wc * m_c.u) / m_area;
        const float v = (wa * m_a.v + wb * m_b.v + wc * m_c.v) / m_area;
        const int tx = std::clamp(static_cast<int>(u * static_cast<float>(image.width)), 0, image.width - 1);
        const int ty =
            std::clamp(static_cast<int>(v * static_cast<float>(image.height)), 0, image.height - 1);
        return ty * image.width + tx;
    }

private:
    Corner m_a, m_b, m_c;
    float m_area = 0;
    int m_x0 = 0, m_x1 = 0, m_y0 = 0, m_y1 = 0;
    bool m_ownA = false, m_ownB = false, m_ownC = false;
    EdgeCrossing m_crossBC, m_crossCA, m_crossAB;
};

// Texture coordinates in texels as an affine function of the pixel position, worked in double
// precision from the largest of a fan's triangles.
struct TexelMap {
    double ux = 0, uy = 0, u0 = 0;
    double vx = 0, vy = 0, v0 = 0;

    TexelMap(const TriangleRows& t, int width, int height) {
        const Canvas::Corner &a = t.a(), &b = t.b(), &c = t.c();
        const double bx = double(b.x) - a.x, by = double(b.y) - a.y;
        const double cx = double(c.x) - a.x, cy = double(c.y) - a.y;
        const double det = bx * cy - cx * by;
        const double w = width, h = height;
        const double bu = (double(b.u) - a.u) * w, cu = (double(c.u) - a.u) * w;
        const double bv = (double(b.v) - a.v) * h, cv = (double(c.v) - a.v) * h;
        ux = (bu * cy - cu * by) / det;
        uy = (cu * bx - bu * cx) / det;
        u0 = double(a.u) * w - ux * a.x - uy * a.y;
        vx = (bv * cy - cv * by) / det;
        vy = (cv * bx - bv * cx) / det;
        v0 = double(a.v) * h - vx * a.x - vy * a.y;
    }
};
}  // namespace

void Canvas::triangle(const Corner& a, const Corner& first, const Corner& second, const PixelImage* image,
                      SDL_Color colour) {
    if (colour.a == 0 || (image && image->empty()))
        return;
    const TriangleRows t(a, first, second, m_clipX0, m_clipY0, m_clipX1, m_clipY1);
    if (t.empty())
        return;
    const uint32_t flat = pixel::premultiplied(colour.r, colour.g, colour.b, colour.a);
    const bool plainTint = colour.r == 255 && colour.g == 255 && colour.b == 255 && colour.a == 255;
    for (int y = t.top(); y < t.bottom(); ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        uint32_t* dst = row(y);
        int from = 0, to = 0;
        if (!t.span(y, from, to))
            continue;
        if (!image) {
            paintColour(dst + from, to - from, flat);
            continue;
        }
        int x = from;
#if defined(__SSE2__)
        // Four pixels at a time with the same floating-point steps in the same order as the
        // one-pixel form (TriangleRows::texel), so each lane's texel is the one it would pick.
        {
            const Corner &ta = t.a(), &tb = t.b(), &tc = t.c();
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
            const __m128 half = _mm_set1_ps(0.5f), areas = _mm_set1_ps(t.area());
            const __m128 widths = _mm_set1_ps(static_cast<float>(image->width));
            const __m128 heights = _mm_set1_ps(static_cast<float>(image->height));
            for (; x + 4 <= to; x += 4) {
                const __m128 px = _mm_add_ps(_mm_cvtepi32_ps(_mm_setr_epi32(x, x + 1, x + 2, x + 3)), half);
                const __m128 wa = edge4(tb, tc, px), wb = edge4(tc, ta, px), wc = edge4(ta, tb, px);
                const __m128 u = _mm_div_ps(weigh(wa, wb, wc, ta.u, tb.u, tc.u), areas);
                const __m128 v = _mm_div_ps(weigh(wa, wb, wc, ta.v, tb.v, tc.v), areas);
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
            uint32_t p = image->pixels[static_cast<size_t>(t.texel(*image, x, py))];
            if (!plainTint)
                p = pixel::tinted(p, colour.r, colour.g, colour.b, colour.a);
            dst[x] = pixel::over(p, dst[x]);
        }
    }
}

void Canvas::fan(const Corner* corners, size_t count, const PixelImage* image, SDL_Color colour) {
    if (count < 3 || colour.a == 0 || (image && image->empty()))
        return;
    // The fan's own triangles, each as triangle() would paint it.
    std::vector<TriangleRows> own;
    own.reserve(count);
    for (size_t i = 1; i + 1 < count; ++i)
        own.emplace_back(corners[0], corners[i], corners[i + 1], m_clipX0, m_clipY0, m_clipX1, m_clipY1);
    const TriangleRows* largest = nullptr;
    for (const TriangleRows& t : own) {
        if (!t.empty() && (!largest || t.area() > largest->area()))
            largest = &t;
    }
    if (!largest)
        return;
    const int texels = image ? std::max(image->width, image->height) : 1;
    // A texel worked out from one mapping for the whole fan names the texel the triangle's own
    // weights name, unless it lies this near a texel's edge (far more than their rounding apart):
    // there, and in triangles too thin for their weights to be sure, the triangle's own weights
    // decide.
    constexpr double kSure = 1.0 / 128;
    auto thin = [&](size_t t) {
        const Corner &a = corners[0], &b = corners[t + 1], &c = corners[t + 2];
        auto square = [](const Corner& p, const Corner& q) {
            return double(q.x - p.x) * (q.x - p.x) + double(q.y - p.y) * (q.y - p.y);
        };
        const double side = std::max({square(a, b), square(b, c), square(c, a)});
        return image && 4e-7 * side / own[t].area() * texels > kSure / 4;
    };
    // Neighbouring triangles whose rim runs along one level or upright line (a turn ring's rim
    // along its picture's sides) paint as one: every pixel's edge tests come out alike.
    auto alongOneLine = [&](size_t t) {
        const Corner &p = corners[t + 1], &q = corners[t + 2], &r = corners[t + 3];
        const bool upright =
            p.x == q.x && q.x == r.x && p.y != q.y && q.y != r.y && (q.y > p.y) == (r.y > q.y);
        const bool level = p.y == q.y && q.y == r.y && p.x != q.x && q.x != r.x && (q.x > p.x) == (r.x > q.x);
        return upright || level;
    };
    struct Piece {
        TriangleRows rows;
        size_t first, last;  // the own triangles it covers
    };
    std::vector<Piece> pieces;
    pieces.reserve(own.size());
    for (size_t t = 0; t < own.size();) {
        size_t last = t;
        if (own[t].area() > 1e-6f && !thin(t)) {
            while (last + 1 < own.size() && own[last + 1].area() > 1e-6f && !thin(last + 1) &&
                   alongOneLine(last))
                ++last;
        }
        pieces.push_back(Piece{TriangleRows(corners[0], corners[t + 1], corners[last + 2], m_clipX0, m_clipY0,
                                            m_clipX1, m_clipY1),
                               t, last});
        if (pieces.back().rows.empty())
            pieces.pop_back();
        t = last + 1;
    }
    int top = m_clipY1, bottom = m_clipY0;
    for (const Piece& piece : pieces) {
        top = std::min(top, piece.rows.top());
        bottom = std::max(bottom, piece.rows.bottom());
    }
    // Which own triangle of a piece holds a pixel: the rays from the centre turn one way.
    double turn = 0;
    for (size_t i = 1; i + 1 < count; ++i) {
        const Corner &a = corners[0], &b = corners[i], &c = corners[i + 1];
        const double signedArea =
            (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
        if (std::fabs(signedArea) > std::fabs(turn))
            turn = signedArea;
    }
    auto ownOf = [&](const Piece& piece, double px, double py) {
        auto past = [&](size_t corner) {  // whether the pixel lies past the ray to the corner
            const double side = (double(corners[corner].x) - corners[0].x) * (py - corners[0].y) -
                                (double(corners[corner].y) - corners[0].y) * (px - corners[0].x);
            return (turn < 0 ? -side : side) >= 0;
        };
        size_t low = piece.first, high = piece.last;
        while (low < high) {
            const size_t mid = (low + high + 1) / 2;
            if (past(mid + 1))
                low = mid;
            else
                high = mid - 1;
        }
        return &own[low];
    };
    const uint32_t flat = pixel::premultiplied(colour.r, colour.g, colour.b, colour.a);
    const bool plainTint = colour.r == 255 && colour.g == 255 && colour.b == 255 && colour.a == 255;
    const TexelMap map(*largest, image ? image->width : 1, image ? image->height : 1);
    // Texels in 32.32 fixed point along a run.
    constexpr double kUnit = 4294967296.0;
    constexpr uint32_t kSureFixed = static_cast<uint32_t>(kSure * kUnit);
    m_texels.resize(static_cast<size_t>(std::max(0, m_clipX1 - m_clipX0)));
    for (int y = top; y < bottom; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        uint32_t* dst = row(y);
        // Each piece's run of the row, in the fan's order (a pixel two of them claim is painted
        // twice, as painting the triangles one by one would).
        for (const Piece& piece : pieces) {
            int from = 0, to = 0;
            const TriangleRows& rows = piece.rows;
            if (y < rows.top() || y >= rows.bottom() || !rows.span(y, from, to))
                continue;
            if (!image) {
                paintColour(dst + from, to - from, flat);
                continue;
            }
            uint32_t* run = m_texels.data() + (from - m_clipX0);
            const bool exact = piece.first == piece.last && thin(piece.first);
            const double startX = from + 0.5;
            int64_t u = std::llround((map.u0 + map.uy * py + map.ux * startX) * kUnit);
            int64_t v = std::llround((map.v0 + map.vy * py + map.vx * startX) * kUnit);
            const int64_t du = std::llround(map.ux * kUnit), dv = std::llround(map.vx * kUnit);
            for (int x = from; x < to; ++x, u += du, v += dv) {
                const uint32_t fu = static_cast<uint32_t>(u), fv = static_cast<uint32_t>(v);
                int at;
                if (exact || fu < kSureFixed || fu > ~kSureFixed || fv < kSureFixed || fv > ~kSureFixed) {
                    const TriangleRows* t =
                        piece.first == piece.last ? &own[piece.first] : ownOf(piece, x + 0.5, py);
                    at = t->texel(*image, x, py);
                } else {
                    const int tx = static_cast<int>(std::clamp<int64_t>(u >> 32, 0, image->width - 1));
                    const int ty = static_cast<int>(std::clamp<int64_t>(v >> 32, 0, image->height - 1));
                    at = ty * image->width + tx;
                }
                uint32_t p = image->pixels[static_cast<size_t>(at)];
                if (!plainTint)
                    p = pixel::tinted(p, colour.r, colour.g, colour.b, colour.a);
                run[x - from] = p;
            }
            blendRow(dst + from, run, to - from);
        }
    }
}

}  // namespace desktop
