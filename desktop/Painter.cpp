// The draw-list painter.
#include "desktop/Painter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/BitmapFont.h"
#include "engine/EditBox.h"
#include "engine/Label.h"
#include "engine/MotionStreak.h"
#include "engine/ParticleSystem.h"
#include "engine/ProgressTimer.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/Utf8.h"

namespace desktop {
namespace {
using engine::AffineTransform;
using engine::Rect;
using engine::Size;
using engine::Vec2;

// An edge whose two corners differ by less than this many pixels counts as level or upright in
// drawQuad. Corners at 10.000 and 10.004 take the rectangle path; 10.00 and 10.02 are painted as a
// fan.
constexpr float kAxisSlack = 0.01f;
// Pixel positions are kept within this far from the frame.
constexpr float kFarPixels = float(1 << 24);

SDL_Color tintOf(const engine::Color3& c, uint8_t alpha) {
    return SDL_Color{c.r, c.g, c.b, alpha};
}

// Multiplies two channels as shares of 255. The 127 rounds to the nearest value instead of down,
// 255 leaves the other factor unchanged and 0 gives 0; 128 by 128 gives (16384 + 127) / 255 = 64.
uint8_t times(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>((a * b + 127) / 255);
}

SDL_Color modulate(const SDL_Color& a, const engine::Color4& b) {
    return SDL_Color{times(a.r, b.r), times(a.g, b.g), times(a.b, b.b), times(a.a, b.a)};
}

// A colour made from a name: the stand-in of a picture no file gives.
SDL_Color nameColour(const std::string& name, uint8_t alpha) {
    // The hash depends on nothing but the name's bytes, so a picture that cannot be loaded keeps
    // the same colour from frame to frame. Reading them as unsigned char gives bytes above 127 the
    // same value whether or not plain char is signed.
    uint32_t h = 2166136261u;
    for (unsigned char ch : name)
        h = (h ^ ch) * 16777619u;
    return SDL_Color{static_cast<Uint8>(96 + h % 128), static_cast<Uint8>(96 + (h >> 8) % 128),
                     static_cast<Uint8>(96 + (h >> 16) % 128), alpha};
}

// Where a ray from `from` (inside the unit square) in direction `dir` leaves the square.
Vec2 leaveUnitSquare(const Vec2& from, const Vec2& dir) {
    // The nearest side decides: each axis the ray moves along offers its distance and the smallest
    // wins. From (0.5, 0.5) along (0.6, 0.8) the right side is 0.83 away and the top 0.625, so the
    // ray leaves at (0.875, 1). Components within 1e-6 of zero are skipped because they would
    // divide by almost nothing.
    float t = 1e9f;
    if (dir.x > 1e-6f)
        t = std::min(t, (1 - from.x) / dir.x);
    if (dir.x < -1e-6f)
        t = std::min(t, -from.x / dir.x);
    if (dir.y > 1e-6f)
        t = std::min(t, (1 - from.y) / dir.y);
    if (dir.y < -1e-6f)
        t = std::min(t, -from.y / dir.y);
    return Vec2(from.x + dir.x * t, from.y + dir.y * t);
}

// A small deterministic number in [0, 1) for particle i's k-th property.
float scatter(unsigned i, unsigned k) {
    // The 1 added to i and k keeps the first particle and the first property from multiplying to
    // zero. The products wrap around in 32 bits, which unsigned arithmetic allows.
    uint32_t h = (i + 1) * 2654435761u ^ (k + 1) * 40503u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    // The result moves in steps of 1/10000 and ends at 0.9999, so 1 is not reached.
    return static_cast<float>(h % 10000) / 10000.0f;
}

// The Unicode blocks of combining diacritical marks, their supplement and the marks for symbols. A
// mark outside these three ranges is laid out as a letter of its own.
bool isCombining(char32_t cp) {
    return (cp >= 0x300 && cp <= 0x36F) || (cp >= 0x1DC0 && cp <= 0x1DFF) || (cp >= 0x20D0 && cp <= 0x20FF);
}
}  // namespace

Painter::Painter(const Size& designSize) : m_design(designSize) {}

// Design space counts y upwards from the bottom and pixels count it downwards, hence the
// subtraction. It uses the scale and margins that paint sets for the current target. With a height
// of 480, a scale of 2 and no margins, (100, 480) becomes (200, 0).
SDL_FPoint Painter::toPixels(const Vec2& design) const {
    return SDL_FPoint{m_left + design.x * m_scaleX, m_top + (m_design.height - design.y) * m_scaleY};
}

// Sets the scale and margins first, since all later positions go through toPixels, then paints the
// items in list order, later ones over earlier ones. A target the canvas cannot paint into gives
// false before anything is changed.
bool Painter::paint(const engine::DrawList& list, SDL_Surface* target) {
    if (!Canvas::canPaintInto(target))
        return false;
    // The design scaled evenly and centred, as the stage maps the mouse; the margins stay black
    // and nothing paints into them.
    const engine::ViewFit fit =
        engine::fitDesign(m_design, Size(static_cast<float>(target->w), static_cast<float>(target->h)));
    const bool capped = fit.scale > kCappedFrom;
    if (capped) {
        // Painted at the largest scale, then stretched over the window in one pass.
        m_capped.width = static_cast<int>(std::ceil(m_design.width * kLargestScale));
        m_capped.height = static_cast<int>(std::ceil(m_design.height * kLargestScale));
        // The buffer is a member, so frames of the same size reuse its memory. What the last frame
        // left in it is overwritten by the clear below.
        m_capped.pixels.resize(static_cast<size_t>(m_capped.width) * static_cast<size_t>(m_capped.height));
        m_canvas.begin(m_capped);
        m_scaleX = m_scaleY = kLargestScale;
        // The buffer holds the design alone, without margins; stretchCapped adds them in the
        // window.
        m_left = m_top = 0;
    } else {
        m_canvas.begin(target);
        m_scaleX = m_scaleY = fit.scale;
        m_left = fit.left;
        m_top = fit.top;
    }
    // A list may end with clips still open, so the stack starts empty for each frame.
    m_clips.clear();
    m_canvas.clear(0xFF000000u);
    // Needs the scale and margins set above. It becomes the bottom entry of the clip stack, which
    // later clips are cut to and popClip does not remove.
    pushClip(Rect(Vec2(), m_design));
    for (const engine::DrawItem& item : list)
        paintItem(item);
    // Painting into the buffer has to be finished before stretchCapped reads its pixels.
    m_canvas.end();
    if (capped)
        stretchCapped(fit, target);
    // The caches are told of the frame's end after its last draw, so the copies just drawn count
    // as used when the longest unused ones are dropped.
    m_variants.endFrame();
    m_runs.endFrame();
    return true;
}

// Works backwards from window pixels to painted pixels, so no pixel of the window is left out.
// With a ratio of 0.5, window columns 0 and 1 map to 0.25 and 0.75 and both show painted column 0,
// while column 2 maps to 1.25 and shows column 1.
void Painter::stretchCapped(const engine::ViewFit& fit, SDL_Surface* target) {
    // Each pixel of the design's part of the window shows the nearest pixel painted; rows that
    // show the same painted row are copies of the one above.
    // (The design's corner lies a pixel outside the window where its size rounds up.)
    const float across = kLargestScale / fit.scale;
    const int designLeft = static_cast<int>(fit.left), designTop = static_cast<int>(fit.top);
    const int left = std::max(0, designLeft), top = std::max(0, designTop);
    // Held between left and the window's width, so the column count below cannot turn negative
    // before it becomes a size_t.
    const int right =
        std::clamp(designLeft + static_cast<int>(std::lround(m_design.width * fit.scale)), left, target->w);
    const int bottom =
        std::clamp(designTop + static_cast<int>(std::lround(m_design.height * fit.scale)), top, target->h);
    // The column mapping is the same for every row, so it is worked out once here and looked up in
    // the row loop.
    m_columns.resize(static_cast<size_t>(right - left));
    for (int x = left; x < right; ++x) {
        // Measured from designLeft rather than left, so a design that starts a pixel outside the
        // window is sampled from its true corner. The half takes the middle of the window's pixel,
        // and the clamp catches rounding at the last column.
        const int from = static_cast<int>((static_cast<float>(x - designLeft) + 0.5f) * across);
        m_columns[static_cast<size_t>(x - left)] = std::clamp(from, 0, m_capped.width - 1);
    }
    // The margins black.
    Canvas window;
    window.begin(target);
    const SDL_Color black{0, 0, 0, 255};
    // Four bands around the design: the top and bottom ones span the whole width, the side ones
    // just the rows between them. Where the design touches the window's edge, the band has no
    // area.
    window.fill(0, 0, target->w, top, black);
    window.fill(0, bottom, target->w, target->h, black);
    window.fill(0, top, left, bottom, black);
    window.fill(right, top, target->w, bottom, black);
    window.end();
    // SDL requires such surfaces to be locked while their pixels are accessed directly, as the
    // loop below does. The canvas over the same target has been ended by now.
    if (SDL_MUSTLOCK(target))
        SDL_LockSurface(target);
    // Rows are found by the pitch in bytes, as a surface's rows may be padded beyond width times
    // four.
    auto rowOf = [target](int y) {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) +
                                           static_cast<size_t>(y) * static_cast<size_t>(target->pitch));
    };
    // No painted row has the number -1, so the first window row is built from the buffer and the
    // copy from the row above cannot reach over the top.
    int shown = -1;
    for (int y = top; y < bottom; ++y) {
        const int from = std::clamp(static_cast<int>((static_cast<float>(y - designTop) + 0.5f) * across), 0,
                                    m_capped.height - 1);
        uint32_t* dst = rowOf(y) + left;
        if (from == shown) {
            std::memcpy(dst, rowOf(y - 1) + left, m_columns.size() * 4);
            continue;
        }
        shown = from;
        const uint32_t* src =
            m_capped.pixels.data() + static_cast<size_t>(from) * static_cast<size_t>(m_capped.width);
        for (size_t i = 0; i < m_columns.size(); ++i)
            dst[i] = src[m_columns[i]];
    }
    if (SDL_MUSTLOCK(target))
        SDL_UnlockSurface(target);
}

// Dispatches on the item's kind; a kind not listed draws nothing. A node that is not of the
// expected type draws nothing for labels, edit boxes, progress, particles and streaks, while
// sprites and scale9 pictures fall back to the item's own picture.
void Painter::paintItem(const engine::DrawItem& item) {
    const std::string_view kind = item.kind;
    // Clips are handled before the test for an empty clip. If they were skipped there, a nested
    // clip would not be pushed but its unclip would still pop, and the stack would lose an outer
    // clip too early.
    if (kind == "clip") {
        pushClip(item.rect);
        return;
    }
    if (kind == "unclip") {
        popClip();
        return;
    }
    // Inside an empty clip nothing shows.
    if (!m_clips.empty() && (m_clips.back().w <= 0 || m_clips.back().h <= 0))
        return;
    if (kind == "sprite") {
        paintSprite(item, dynamic_cast<const engine::Sprite*>(item.node));
    } else if (kind == "scale9") {
        paintScale9(item, dynamic_cast<const engine::Scale9Sprite*>(item.node));
    } else if (kind == "color" || kind == "fade") {
        // A plain rectangle of the node's size: without an image, drawQuad fills it with the tint.
        drawQuad(nullptr, item.world, Rect(Vec2(), item.size), Source(), tintOf(item.color, item.opacity));
    } else if (kind == "label") {
        if (auto* label = dynamic_cast<const engine::Label*>(item.node)) {
            // The watch is called with false before the text is painted and with true after it, so
            // it can compare the pixels. LayoutCheck relies on this order, with no other item
            // painted in between. Text inside an empty clip reports neither call.
            if (m_textWatch)
                m_textWatch(item, false);
            paintLabel(item, *label);
            if (m_textWatch)
                m_textWatch(item, true);
        }
    } else if (kind == "editbox") {
        if (auto* box = dynamic_cast<const engine::EditBox*>(item.node)) {
            if (m_textWatch)
                m_textWatch(item, false);
            paintEditBox(item, *box);
            if (m_textWatch)
                m_textWatch(item, true);
        }
    } else if (kind == "progress") {
        if (auto* timer = dynamic_cast<const engine::ProgressTimer*>(item.node))
            paintProgress(item, *timer);
    } else if (kind == "particles") {
        if (auto* system = dynamic_cast<const engine::ParticleSystem*>(item.node))
            paintParticles(item, *system);
    } else if (kind == "streak") {
        if (auto* streak = dynamic_cast<const engine::MotionStreak*>(item.node))
            paintStreak(item, *streak);
    }
}

// --- Pictures ---

void Painter::paintSprite(const engine::DrawItem& item, const engine::Sprite* sprite) {
    SDL_Color tint = tintOf(item.color, item.opacity);
    Rect local(Vec2(), item.size);
    if (!sprite || !sprite->getTexture()) {
        drawPicture(item.picture(), item.world, local, Source(), tint);
        return;
    }
    const std::string& name = sprite->getTexture()->getName();
    const Size& full = sprite->getTexture()->getContentSize();
    const Rect& r = sprite->getTextureRect();
    Source source;
    // Guards the divisions; a texture without a size keeps the default source.
    if (full.width > 0 && full.height > 0) {
        source = Source{r.origin.x / full.width, r.origin.y / full.height,
                        (r.origin.x + r.size.width) / full.width, (r.origin.y + r.size.height) / full.height};
    }
    // A flip is expressed by swapping the two ends of the range. place recognises u1 < u0 as a
    // mirror, and the fan path simply interpolates backwards.
    if (sprite->isFlippedX())
        std::swap(source.u0, source.u1);
    if (sprite->isFlippedY())
        std::swap(source.v0, source.v1);
    drawPicture(name, item.world, local, source, tint);
}

// Cuts the frame into three columns and three rows at the insets and draws up to nine pieces. The
// corners keep their size, the edges stretch along one axis and the middle along both.
void Painter::paintScale9(const engine::DrawItem& item, const engine::Scale9Sprite* sprite) {
    SDL_Color tint = tintOf(item.color, item.opacity);
    if (!sprite || !sprite->getSpriteFrame() || !sprite->getSpriteFrame()->getTexture()) {
        drawPicture(item.picture(), item.world, Rect(Vec2(), item.size), Source(), tint);
        return;
    }
    const engine::SpriteFrame* frame = sprite->getSpriteFrame();
    const std::string& name = frame->getTexture()->getName();
    const Size& full = frame->getTexture()->getContentSize();
    const Rect& fr = frame->getRect();
    if (full.width <= 0 || full.height <= 0 || fr.size.width <= 0 || fr.size.height <= 0)
        return;
    // The insets: the middle rectangle when one is set, else the four edges, else thirds.
    float left = fr.size.width / 3, right = left, bottom = fr.size.height / 3, top = bottom;
    const Rect& cap = sprite->getCapInsets();
    if (cap.size.width > 0 || cap.size.height > 0) {
        left = cap.origin.x;
        // What the middle rectangle leaves over: in a frame 30 by 30, a middle at (10, 8) of 12 by
        // 10 gives left 10, right 8, top 8 and bottom 12.
        right = fr.size.width - cap.origin.x - cap.size.width;
        top = cap.origin.y;  // picture rows count from the top
        bottom = fr.size.height - cap.origin.y - cap.size.height;
    } else if (sprite->getInsetLeft() > 0 || sprite->getInsetRight() > 0 || sprite->getInsetTop() > 0 ||
               sprite->getInsetBottom() > 0) {
        left = sprite->getInsetLeft();
        right = sprite->getInsetRight();
        top = sprite->getInsetTop();
        bottom = sprite->getInsetBottom();
    }
    // Corners shrink together when the node is smaller than the two insets.
    const Size& size = item.size;
    // Insets of 20 and 20 in a node 30 wide give 30 / 40 = 0.75: each corner becomes 15 wide and
    // the middle column 0. Without this the corners would overlap. The second test keeps two zero
    // insets from dividing by zero.
    float fx = left + right > size.width && left + right > 0 ? size.width / (left + right) : 1;
    float fy = top + bottom > size.height && top + bottom > 0 ? size.height / (top + bottom) : 1;
    const float xs[4] = {0, left * fx, size.width - right * fx, size.width};
    const float ys[4] = {0, bottom * fy, size.height - top * fy, size.height};  // node space, y up
    // The source keeps the full insets even when the node's corners shrink, so a small node shows
    // whole corners, squeezed rather than cut off.
    const float us[4] = {fr.origin.x, fr.origin.x + left, fr.origin.x + fr.size.width - right,
                         fr.origin.x + fr.size.width};
    // Picture rows from the top: node row 0 (bottom) is the picture's last rows.
    const float vs[4] = {fr.origin.y + fr.size.height, fr.origin.y + fr.size.height - bottom,
                         fr.origin.y + top, fr.origin.y};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            Rect local(xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]);
            // Pieces without area are normal here: an inset of 0, or a middle that the shrunken
            // corners use up.
            if (local.size.width <= 0 || local.size.height <= 0)
                continue;
            // The upper edge of a piece is ys[row + 1], so v0 comes from vs[row + 1] and v1 from
            // vs[row]. Taking them in the other order would turn each piece upside down.
            Source s{us[col] / full.width, vs[row + 1] / full.height, us[col + 1] / full.width,
                     vs[row] / full.height};
            drawPicture(name, item.world, local, s, tint);
        }
    }
}

void Painter::drawPicture(const std::string& name, const AffineTransform& world, const Rect& local,
                          const Source& source, SDL_Color tint) {
    const PictureStore::Picture& picture = m_pictures.get(name);
    if (picture.loaded()) {
        drawQuad(&picture.image, world, local, source, tint);
        return;
    }
    // A stand-in: a rectangle coloured from the name, tinted like the picture would be.
    SDL_Color base = nameColour(name, 255);
    SDL_Color c{times(base.r, tint.r), times(base.g, tint.g), times(base.b, tint.b), tint.a};
    drawQuad(nullptr, world, local, Source(), c);
}

// Turns an upright rectangle into whole-pixel edges, mirror flags and a source rectangle in image
// pixels. The corners must come as top-left, top-right, bottom-right, bottom-left of the node.
// False means there is nothing to draw, and the edges may already be filled in by then, so callers
// must go by the result.
bool Painter::place(const SDL_FPoint p[4], const PixelImage* image, const Source& source, Placement& at) {
    // The edges where the corners round to, mirrored where the node or the source is.
    for (int i = 0; i < 4; ++i) {
        // Has to come before the rounding: a NaN would pass through the clamp, and lround gives no
        // defined value for it.
        if (std::isnan(p[i].x) || std::isnan(p[i].y))
            return false;
    }
    // Far outside the frame every edge is as good as another; kept within whole numbers.
    auto whole = [](float v) {
        return static_cast<int>(std::lround(std::clamp(v, -kFarPixels, kFarPixels)));
    };
    // A mirrored node showing a mirrored source looks normal again, so the flag is set when
    // exactly one of the two is reversed.
    at.mirrorX = (p[1].x < p[0].x) != (source.u1 < source.u0);
    at.mirrorY = (p[3].y < p[0].y) != (source.v1 < source.v0);
    // Edges are rounded rather than sizes, so neighbours sharing an edge meet without a gap: 0 to
    // 10.4 and 10.4 to 20.8 become 0 to 10 and 10 to 21. A strip from 10.1 to 10.4 rounds to
    // nothing and is dropped below.
    at.left = whole(std::min(p[0].x, p[1].x));
    at.right = whole(std::max(p[0].x, p[1].x));
    at.top = whole(std::min(p[0].y, p[3].y));
    at.bottom = whole(std::max(p[0].y, p[3].y));
    if (at.right <= at.left || at.bottom <= at.top)
        return false;
    if (!image)
        return true;
    const float su0 = std::min(source.u0, source.u1), su1 = std::max(source.u0, source.u1);
    const float sv0 = std::min(source.v0, source.v1), sv1 = std::max(source.v0, source.v1);
    const float w = static_cast<float>(image->width), h = static_cast<float>(image->height);
    at.source = SDL_Rect{static_cast<int>(std::lround(su0 * w)), static_cast<int>(std::lround(sv0 * h)),
                         static_cast<int>(std::lround((su1 - su0) * w)),
                         static_cast<int>(std::lround((sv1 - sv0) * h))};
    // A part less than half an image pixel wide or high rounds to zero and is not drawn.
    return at.source.w > 0 && at.source.h > 0;
}

// Limits a copy to twice the canvas's area: 768000 pixels on a canvas of 800 by 480. The product
// is taken in float, because sides near the limit of place would overflow an int.
bool Painter::worthACopy(float width, float height) const {
    // A copy far larger than the frame would mostly lie outside it.
    const float frame = static_cast<float>(m_canvas.width()) * static_cast<float>(m_canvas.height());
    return width * height <= 2 * frame;
}

// The common end of pictures, letters, fills and particles. Upright rectangles go to whole pixels
// and cached copies; turned or sheared ones keep their fractional corners and are painted as
// triangles.
void Painter::drawQuad(const PixelImage* image, const AffineTransform& world, const Rect& local,
                       const Source& source, SDL_Color tint) {
    if (tint.a == 0 || local.size.width <= 0 || local.size.height <= 0)
        return;
    const float x0 = local.origin.x, y0 = local.origin.y;
    const float x1 = x0 + local.size.width, y1 = y0 + local.size.height;
    // Corners in pixels: top-left, top-right, bottom-right, bottom-left of the node rectangle.
    SDL_FPoint p[4] = {toPixels(world.apply(Vec2(x0, y1))), toPixels(world.apply(Vec2(x1, y1))),
                       toPixels(world.apply(Vec2(x1, y0))), toPixels(world.apply(Vec2(x0, y0)))};
    bool axisAligned = std::fabs(p[0].y - p[1].y) < kAxisSlack && std::fabs(p[3].y - p[2].y) < kAxisSlack &&
                       std::fabs(p[0].x - p[3].x) < kAxisSlack && std::fabs(p[1].x - p[2].x) < kAxisSlack;
    if (axisAligned) {
        // The fast path: a rectangle of whole pixels.
        Placement at;
        // The clip is tested before the cache is asked, so a picture outside it does not cost a
        // copy.
        if (!place(p, image, source, at) || !m_canvas.touchesClip(at.left, at.top, at.right, at.bottom))
            return;
        if (!image) {
            m_canvas.fill(at.left, at.top, at.right, at.bottom, tint);
            return;
        }
        // Too large for a copy, so the image is scaled while it is drawn, each time it is drawn.
        if (!worthACopy(at.right - at.left, at.bottom - at.top)) {
            m_canvas.blitScaled(*image, at.source, at.left, at.top, at.right, at.bottom, at.mirrorX,
                                at.mirrorY, tint);
            return;
        }
        const PixelImage& drawn = m_variants.get(*image, at.source, at.right - at.left, at.bottom - at.top,
                                                 at.mirrorX, at.mirrorY, tint);
        // The opacity is applied here and is not part of the copy's tint, so a picture that fades
        // keeps using one copy.
        m_canvas.blit(drawn, at.left, at.top, tint.a);
        return;
    }
    // Turned or sheared: a fan of two triangles.
    const float uv[4][2] = {
        {source.u0, source.v0}, {source.u1, source.v0}, {source.u1, source.v1}, {source.u0, source.v1}};
    Canvas::Corner c[4];
    for (int i = 0; i < 4; ++i)
        c[i] = Canvas::Corner{p[i].x, p[i].y, uv[i][0], uv[i][1]};
    paintFan(c, 4, image, tint);
}

// Both ways paint the same outline, given as corners around the first one. As plain triangles,
// four corners become 0, 1, 2 and 0, 2, 3.
void Painter::paintFan(const Canvas::Corner* corners, size_t count, const PixelImage* image, SDL_Color tint) {
    if (!m_plainTriangles) {
        m_canvas.fan(corners, count, image, tint);
        return;
    }
    for (size_t i = 1; i + 1 < count; ++i)
        m_canvas.triangle(corners[0], corners[i], corners[i + 1], image, tint);
}

// Every triangle starts at points[0], so all the others must follow each other around it. Points
// without a texture position get (0, 0), which lets callers without an image pass an empty list.
void Painter::drawFan(const PixelImage* image, const AffineTransform& world, const std::vector<Vec2>& points,
                      const std::vector<SDL_FPoint>& uv, SDL_Color tint) {
    if (points.size() < 3 || tint.a == 0)
        return;
    m_corners.clear();
    for (size_t i = 0; i < points.size(); ++i) {
        SDL_FPoint at = toPixels(world.apply(points[i]));
        SDL_FPoint tex = i < uv.size() ? uv[i] : SDL_FPoint{0, 0};
        m_corners.push_back(Canvas::Corner{at.x, at.y, tex.x, tex.y});
    }
    paintFan(m_corners.data(), m_corners.size(), image, tint);
}

// --- Text ---

int Painter::pixelSize(float fontSize, const AffineTransform& world) const {
    // The length that one unit of node height has after the transform, so a turned label keeps its
    // letter size. A stretch in width alone does not count. A font of 20 in a node scaled by 1.5
    // at a design scale of 2 gives 60 pixels.
    float scale = std::sqrt(world.c * world.c + world.d * world.d) * m_scaleY;
    return static_cast<int>(std::lround(fontSize * scale));
}

// Lays one line from x in node units and appends its glyphs to m_letters without clearing it, so
// that a label can add line after line. Returns the x after the last letter, where paintEditBox
// puts the caret.
template <class Advance, class Colour>
float Painter::layLetters(const std::vector<char32_t>& letters, float x, float top, float lineHeight,
                          float fontSize, int pixels, Advance advanceOf, Colour colourOf) {
    // Glyphs are measured in pixels and the layout in node units. The lower limit of 1 keeps a
    // label scaled down to nothing from dividing by zero.
    float unitsPerPixel = fontSize / static_cast<float>(std::max(1, pixels));
    float glyphHeight = static_cast<float>(m_glyphs.fontHeight(pixels)) * unitsPerPixel;
    // The font's line box sits in the middle of the layout's line.
    float glyphTop = top - std::max(0.0f, lineHeight - glyphHeight) / 2;
    float height = std::min(glyphHeight, lineHeight);
    float cellX = x, cellW = 0;
    for (size_t i = 0; i < letters.size(); ++i) {
        char32_t cp = letters[i];
        float advance = advanceOf(cp);
        // A combining mark (no advance of its own) sits on the letter before it.
        bool onPrevious = advance <= 0 && isCombining(cp) && cellW > 0;
        // A mark keeps the cell of the letter before it, so it is centred over that letter. At the
        // start of a line there is no such cell; the mark then gets an empty one and is skipped
        // below.
        if (!onPrevious) {
            cellX = x;
            cellW = advance;
        }
        x += advance;
        if (cellW <= 0)
            continue;
        const GlyphCache::Glyph& glyph = m_glyphs.get(cp, pixels);
        if (glyph.image.empty())
            continue;
        float width = static_cast<float>(glyph.image.width) * unitsPerPixel;
        // A glyph wider than its cell is squeezed, not cut, since the source still spans its full
        // width. A glyph 8 wide in a cell of 10 starts 1 unit in; one 12 wide is drawn at 10.
        float drawn = std::min(width, cellW);
        Rect local(cellX + (cellW - drawn) / 2, glyphTop - height, drawn, height);
        // A glyph taller than the line loses its lower part instead of being squeezed: a height of
        // 30 in a line of 24 shows the upper 0.8 of the image.
        Source source{0, 0, 1, std::min(1.0f, height / std::max(glyphHeight, 1e-3f))};
        // Holds a pointer to the cached glyph image, not a copy, so m_letters serves the drawing
        // that follows at once and is not meant to be kept.
        m_letters.push_back(Letter{&glyph.image, local, source, colourOf(i)});
    }
    return x;
}

// Replaces the contents of m_letters with the whole label. The opacity is a parameter because a
// cached run is laid fully opaque, while letters drawn one by one carry the item's own.
void Painter::layLabel(const engine::DrawItem& item, const engine::Label& label, uint8_t opacity) {
    m_letters.clear();
    const engine::BitmapFont* bitmap = label.getBitmapFont();
    const float fontSize = bitmap ? bitmap->getSize() : label.getFontSize();
    const int pixels = pixelSize(fontSize, item.world);
    const float lineHeight = label.getLineHeight();
    // The text colour does not apply to bitmap fonts; white leaves the letter colours as they are
    // when the two are multiplied.
    const engine::Color4 textColour = bitmap ? engine::Color4(255, 255, 255, 255) : label.getTextColor();
    const Size& box = item.size;
    const float textHeight = lineHeight * static_cast<float>(label.getStringNumLines());
    // The top of the first line, counted up from the node's bottom. Text 40 high in a box of 100
    // starts at 100 at the top, at 70 when centred and at 40 at the bottom.
    float top = box.height;
    if (label.getVerticalAlignment() == engine::TextVAlignment::Center)
        top = box.height - (box.height - textHeight) / 2;
    else if (label.getVerticalAlignment() == engine::TextVAlignment::Bottom)
        top = textHeight;
    for (size_t line = 0; line < label.getStringNumLines(); ++line) {
        std::vector<char32_t> letters = engine::utf8::decode(label.getLines()[line]);
        // Letter colours are counted through the whole label, so the index within a line needs the
        // line's start added.
        size_t first = label.getLineStart(line);
        auto colourOf = [&](size_t i) {
            return modulate(tintOf(label.getLetterColor(first + i), opacity), textColour);
        };
        layLetters(
            letters, label.getLineOffsetX(line), top - lineHeight * static_cast<float>(line), lineHeight,
            fontSize, pixels, [&](char32_t cp) { return label.advanceOf(cp); }, colourOf);
    }
}

// Tries the cheapest way that fits: a character map has its own path, an upright label is drawn as
// one cached run, and what paintLabelRun refuses is laid anew and drawn letter by letter.
void Painter::paintLabel(const engine::DrawItem& item, const engine::Label& label) {
    if (label.getFontKind() == engine::Label::FontKind::CharMap) {
        paintCharMap(item, label);
        return;
    }
    if (paintLabelRun(item, label))
        return;
    layLabel(item, label, item.opacity);
    for (const Letter& letter : m_letters)
        drawQuad(letter.image, item.world, letter.local, letter.source, letter.colour);
}

namespace {
template <class T>
void appendBytes(std::string& out, const T& value) {
    // Values are compared by their raw bytes, so T must be plain data in which equal values have
    // equal bytes. Zero and minus zero differ here, which costs a second run but does not show a
    // wrong one.
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}
}  // namespace

// Draws the label as one image, made on first use. False means that nothing was drawn and the
// caller has to paint the letters itself. Anything new that changes the look of the letters must
// go into the key, or an outdated run will be shown.
bool Painter::paintLabelRun(const engine::DrawItem& item, const engine::Label& label) {
    const AffineTransform& world = item.world;
    // A run is laid upright and unmirrored, so turned, sheared or flipped labels are refused.
    // Written as !(a > 0), the test refuses a NaN as well.
    if (world.b != 0 || world.c != 0 || !(world.a > 0) || !(world.d > 0))
        return false;
    // Pixels per node unit across and down.
    const float across = world.a * m_scaleX, down = world.d * m_scaleY;
    if (!worthACopy(item.size.width * across, item.size.height * down))
        return false;
    // Everything the letters' pixels depend on, but where the label stands and its opacity.
    std::string& key = m_runKey;
    // The key is a member so that its memory is reused from label to label.
    key.clear();
    appendBytes(key, label.getBitmapFont());
    appendBytes(key, label.getFontSize());
    appendBytes(key, label.getLineHeight());
    appendBytes(key, item.size.height);
    appendBytes(key, label.getVerticalAlignment());
    appendBytes(key, across);
    appendBytes(key, down);
    appendBytes(key, label.getTextColor());
    key += label.getFontName();
    // Ends the font name, so that its last characters cannot be taken for the start of the line
    // data.
    key += '\0';
    for (size_t line = 0; line < label.getStringNumLines(); ++line) {
        const std::string& text = label.getLines()[line];
        appendBytes(key, label.getLineOffsetX(line));
        // The length goes before the text so that lines cannot run together: "ab" and "c" would
        // otherwise give the same text bytes as "a" and "bc". The label's width is not in the key,
        // because the line offsets carry its effect.
        appendBytes(key, text.size());
        key += text;
        const size_t first = label.getLineStart(line), count = engine::utf8::length(text);
        for (size_t i = 0; i < count; ++i)
            appendBytes(key, label.getLetterColor(first + i));
    }
    const PixelImage* run = m_runs.find(key);
    if (!run)
        run = &m_runs.insert(key, makeLabelRun(item, label, across, down));
    // The label's origin, on a whole pixel so that the run looks the same wherever it stands.
    const SDL_FPoint origin = toPixels(world.apply(Vec2()));
    // The run's offset is counted from the label's origin, as makeLabelRun measured it. The
    // opacity is applied here, so a label can move and fade without a new run.
    m_canvas.blit(*run, static_cast<int>(std::lround(origin.x)) + run->offsetX,
                  static_cast<int>(std::lround(origin.y)) + run->offsetY, item.opacity);
    return true;
}

// Works in two passes: the first places all letters and finds the rectangle around them, the
// second draws them into an image of just that size. Uses m_letters, so it must not run while a
// caller still needs its contents.
PixelImage Painter::makeLabelRun(const engine::DrawItem& item, const engine::Label& label, float across,
                                 float down) {
    layLabel(item, label, 255);
    // Each letter in pixels from the label's origin.
    std::vector<Placement> placed(m_letters.size());
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (size_t i = 0; i < m_letters.size(); ++i) {
        const Rect& r = m_letters[i].local;
        const float x0 = r.origin.x * across, x1 = (r.origin.x + r.size.width) * across;
        // Node y grows upwards from the origin and pixels grow downwards, so both edges turn
        // negative and change places: a letter from 5 to 25 at 2 pixels a unit spans -50 to -10.
        const float y0 = -(r.origin.y + r.size.height) * down, y1 = -r.origin.y * down;
        const SDL_FPoint corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        if (!place(corners, m_letters[i].image, m_letters[i].source, placed[i])) {
            // Marks the letter as empty for the second pass, because place may have filled in the
            // edges before it failed.
            placed[i].right = placed[i].left;
            continue;
        }
        left = std::min(left, placed[i].left);
        top = std::min(top, placed[i].top);
        right = std::max(right, placed[i].right);
        bottom = std::max(bottom, placed[i].bottom);
    }
    PixelImage run;
    // With no letter placed the limits still hold their start values, so the run stays empty. This
    // also guarantees a first letter for front() below.
    if (left >= right || top >= bottom)
        return run;
    run.width = right - left;
    run.height = bottom - top;
    run.offsetX = left;
    run.offsetY = top;
    run.pixels.assign(static_cast<size_t>(run.width) * static_cast<size_t>(run.height), 0);
    // Letters all of one colour make a mask: drawn white, their cover is all that counts.
    const SDL_Color colour = m_letters.front().colour;
    const bool oneColour = std::all_of(m_letters.begin(), m_letters.end(), [&colour](const Letter& l) {
        return l.colour.r == colour.r && l.colour.g == colour.g && l.colour.b == colour.b &&
               l.colour.a == colour.a;
    });
    Canvas canvas;
    canvas.begin(run);
    for (size_t i = 0; i < m_letters.size(); ++i) {
        const Placement& at = placed[i];
        if (at.right <= at.left)
            continue;
        const Letter& letter = m_letters[i];
        // Drawing in white also lets labels of different colours share the same glyph copies in
        // m_variants; makeMask then gets the real colour.
        const SDL_Color tint = oneColour ? SDL_Color{255, 255, 255, 255} : letter.colour;
        const PixelImage& drawn = m_variants.get(*letter.image, at.source, at.right - at.left,
                                                 at.bottom - at.top, at.mirrorX, at.mirrorY, tint);
        canvas.blit(drawn, at.left - left, at.top - top, tint.a);
    }
    canvas.end();
    if (oneColour)
        run.makeMask(colour.r, colour.g, colour.b, colour.a);
    else
        run.findRuns();
    return run;
}

// The font name is the picture's name here, and each character is a cell in a grid counted row by
// row from the start character.
void Painter::paintCharMap(const engine::DrawItem& item, const engine::Label& label) {
    const PictureStore::Picture& picture = m_pictures.get(label.getFontName());
    const int itemW = label.getMapItemWidth(), itemH = label.getMapItemHeight();
    if (!picture.loaded() || itemW <= 0 || itemH <= 0)
        return;
    const PixelImage& map = picture.image;
    // A map narrower than one cell counts as one column, since the index is divided by this
    // number.
    const int columns = std::max(1, map.width / itemW);
    const float lineHeight = label.getLineHeight();
    for (size_t line = 0; line < label.getStringNumLines(); ++line) {
        float x = label.getLineOffsetX(line);
        float top = item.size.height - lineHeight * static_cast<float>(line);
        for (char32_t cp : engine::utf8::decode(label.getLines()[line])) {
            float advance = label.advanceOf(cp);
            // Signed, so that characters before the start character come out negative and are
            // skipped while x still advances. With '0' as the start, '7' has index 7, which in a
            // map of 4 columns is column 3 of row 1.
            long index = static_cast<long>(cp) - label.getMapStartChar();
            if (advance > 0 && index >= 0) {
                float u = static_cast<float>((index % columns) * itemW),
                      v = static_cast<float>((index / columns) * itemH);
                Source s{u / map.width, v / map.height, (u + itemW) / map.width, (v + itemH) / map.height};
                drawQuad(&map, item.world, Rect(x, top - lineHeight, advance, lineHeight), s,
                         tintOf(label.getColor(), item.opacity));
            }
            x += advance;
        }
    }
}

// Lays a single line of fixed advances, centred in height. LayoutCheck's editTextBox computes the
// same place, so the two must be changed together.
void Painter::paintEditBox(const engine::DrawItem& item, const engine::EditBox& box) {
    const bool placeholder = box.isShowingPlaceHolder();
    const float size = placeholder ? box.getPlaceholderFontSize() : box.getFontSize();
    const engine::Color4 colour = placeholder ? box.getPlaceholderFontColor() : box.getFontColor();
    const float advance = size * engine::Label::kAdvancePerSize;
    const float lineHeight = size * engine::Label::kLinePerSize;
    const float top = (item.size.height + lineHeight) / 2;
    SDL_Color tint = modulate(SDL_Color{255, 255, 255, item.opacity}, colour);
    // Cuts text that is longer than the box. The matching popClip below runs whether or not
    // anything was visible.
    pushClip(item.rect);
    if (m_clips.back().w > 0 && m_clips.back().h > 0) {
        m_letters.clear();
        float end = layLetters(
            engine::utf8::decode(item.text()), kEditPadding, top, lineHeight, size,
            pixelSize(size, item.world), [advance](char32_t) { return advance; },
            [tint](size_t) { return tint; });
        for (const Letter& letter : m_letters)
            drawQuad(letter.image, item.world, letter.local, letter.source, letter.colour);
        if (box.isEditing()) {
            // Over a placeholder the caret stands at the start, where typing begins, and otherwise
            // after the last letter. It takes the text's colour in both cases.
            float caretX = placeholder ? kEditPadding : end;
            drawQuad(nullptr, item.world, Rect(caretX + 1, top - lineHeight * 0.9f, 2, lineHeight * 0.8f),
                     Source(), modulate(SDL_Color{255, 255, 255, item.opacity}, box.getFontColor()));
        }
    }
    popClip();
}

// --- Progress, particles and streaks ---

void Painter::paintProgress(const engine::DrawItem& item, const engine::ProgressTimer& timer) {
    const engine::Sprite* sprite = timer.getSprite();
    if (!sprite || !sprite->getTexture())
        return;
    const PictureStore::Picture& picture = m_pictures.get(sprite->getTexture()->getName());
    const float p = timer.getPercentage() / 100;
    const Size& size = item.size;
    SDL_Color tint = tintOf(item.color, item.opacity);
    if (timer.getType() == engine::ProgressTimer::Type::Bar) {
        // How much of each axis shows: all of an axis that does not change, p of one that does.
        const Vec2& m = timer.getMidpoint();
        const Vec2& rate = timer.getBarChangeRate();
        // A rate of 1 lets the axis follow the percentage and 0 keeps it full. At 25 percent with
        // rate (1, 0), ax is 0.25 and ay is 1; a midpoint x of 0 shows the left quarter, and 1
        // starts at 0.75 and shows the right one.
        float ax = std::clamp(rate.x * p + (1 - rate.x), 0.0f, 1.0f);
        float ay = std::clamp(rate.y * p + (1 - rate.y), 0.0f, 1.0f);
        float minX = m.x * (1 - ax), minY = m.y * (1 - ay);
        Rect local(minX * size.width, minY * size.height, ax * size.width, ay * size.height);
        Source s{minX, 1 - (minY + ay), minX + ax, 1 - minY};
        if (picture.loaded())
            drawQuad(&picture.image, item.world, local, s, tint);
        else
            drawQuad(nullptr, item.world, local, Source(),
                     nameColour(sprite->getTexture()->getName(), tint.a));
        return;
    }
    // Radial: from twelve o'clock, clockwise (anticlockwise reversed), around the midpoint.
    const Vec2 centre = timer.getMidpoint();
    const float sweep = p * 360.0f;
    // Steps of at most 5 degrees, and at least two of them: 25 percent sweeps 90 degrees in 18
    // steps.
    const int steps = std::max(2, static_cast<int>(std::ceil(sweep / 5.0f)));
    std::vector<Vec2> unit{centre};
    for (int i = 0; i <= steps; ++i) {
        float degrees = sweep * static_cast<float>(i) / static_cast<float>(steps);
        float radians =
            degrees * static_cast<float>(M_PI) / 180.0f * (timer.isReverseDirection() ? -1.0f : 1.0f);
        // Sine for x and cosine for y make 0 degrees point up and 90 degrees point right. The
        // outline follows the square's sides, so the picture is not cut to a circle.
        unit.push_back(leaveUnitSquare(centre, Vec2(std::sin(radians), std::cos(radians))));
    }
    std::vector<Vec2> points;
    std::vector<SDL_FPoint> uv;
    for (const Vec2& u : unit) {
        points.emplace_back(u.x * size.width, u.y * size.height);
        uv.push_back(SDL_FPoint{u.x, 1 - u.y});
    }
    drawFan(picture.loaded() ? &picture.image : nullptr, item.world, points, uv,
            picture.loaded() ? tint : nameColour(sprite->getTexture()->getName(), tint.a));
}

void Painter::paintParticles(const engine::DrawItem& item, const engine::ParticleSystem& system) {
    // Particles scattered around the emitter, each a fixed share of the way along its direction
    // of flight: a still impression of the effect, the same every frame. Each shows the system's
    // picture, tinted; a small square where it has none.
    const int shown = std::min(system.getParticleCount(), 64);
    const PictureStore::Picture* picture =
        system.getPicture().empty() ? nullptr : &m_pictures.get(system.getPicture());
    const PixelImage* image = picture && picture->loaded() ? &picture->image : nullptr;
    const engine::Color4F& start = system.getStartColor();
    const engine::Color4F& end = system.getEndColor();
    // Half the distance flown in a whole life: speed 100 and life 2 give 100, and a particle with
    // a share of 0.3 stands 30 from its start.
    const float reach = system.getSpeed() * system.getLife() * 0.5f;
    for (int i = 0; i < shown; ++i) {
        unsigned n = static_cast<unsigned>(i);
        float along = scatter(n, 0);
        // Twice the number less one spreads it from -1 up to just under 1, so the angle varies to
        // both sides of the middle one. The positions below do the same.
        float angle = (system.getAngle() + system.getAngleVar() * (2 * scatter(n, 1) - 1)) *
                      static_cast<float>(M_PI) / 180;
        Vec2 at(system.getPosVar().x * (2 * scatter(n, 2) - 1) + std::cos(angle) * reach * along,
                system.getPosVar().y * (2 * scatter(n, 3) - 1) + std::sin(angle) * reach * along);
        float side =
            std::max(2.0f, system.getStartSize() + (system.getEndSize() - system.getStartSize()) * along);
        // Size and colour use the same share as the distance, so a particle farther out also looks
        // older. The clamp keeps colours outside 0 to 1 from wrapping around in the byte.
        auto mix = [along](float a, float b) {
            return static_cast<Uint8>(std::clamp(a + (b - a) * along, 0.0f, 1.0f) * 255);
        };
        SDL_Color c{mix(start.r, end.r), mix(start.g, end.g), mix(start.b, end.b),
                    times(mix(start.a, end.a), item.opacity)};
        drawQuad(image, item.world, Rect(at.x - side / 2, at.y - side / 2, side, side), Source(), c);
    }
}

// Draws one strip for each pair of neighbouring points; a trail with fewer than two draws nothing.
// The parent's transform is used because the node's own would move the old points along with it.
void Painter::paintStreak(const engine::DrawItem& item, const engine::MotionStreak& streak) {
    // The trail's points are where the node stood, in its parent's space.
    AffineTransform parent =
        streak.getParent() ? streak.getParent()->nodeToWorldTransform() : AffineTransform();
    const size_t n = streak.getPointCount();
    const float half = std::max(1.0f, streak.getStroke() / 2);
    for (size_t i = 1; i < n; ++i) {
        Vec2 a = streak.getPoint(i - 1), b = streak.getPoint(i);
        Vec2 d(b.x - a.x, b.y - a.y);
        float length = std::sqrt(d.x * d.x + d.y * d.y);
        // Two equal points have no direction, and the division below would be by zero.
        if (length <= 0)
            continue;
        // The direction turned by a right angle and brought to half the stroke's width; the strip
        // reaches this far to both sides of the trail.
        Vec2 side(-d.y / length * half, d.x / length * half);
        std::vector<Vec2> quad{a, Vec2(a.x + side.x, a.y + side.y), Vec2(b.x + side.x, b.y + side.y),
                               b, Vec2(b.x - side.x, b.y - side.y), Vec2(a.x - side.x, a.y - side.y)};
        // Later points are more opaque: with four points the three strips get 63, 127 and 191,
        // before the item's opacity is applied.
        uint8_t alpha = times(item.opacity, static_cast<uint8_t>(255 * i / n));
        drawFan(nullptr, parent, quad, {}, tintOf(item.color, alpha));
    }
}

// --- Clipping ---

void Painter::pushClip(const Rect& design) {
    SDL_FPoint a = toPixels(Vec2(design.origin.x, design.origin.y + design.size.height));
    SDL_FPoint b = toPixels(Vec2(design.origin.x + design.size.width, design.origin.y));
    int x0 = static_cast<int>(std::lround(std::min(a.x, b.x))),
        x1 = static_cast<int>(std::lround(std::max(a.x, b.x)));
    int y0 = static_cast<int>(std::lround(std::min(a.y, b.y))),
        y1 = static_cast<int>(std::lround(std::max(a.y, b.y)));
    if (!m_clips.empty()) {
        const SDL_Rect& outer = m_clips.back();
        x0 = std::max(x0, outer.x);
        y0 = std::max(y0, outer.y);
        x1 = std::min(x1, outer.x + outer.w);
        y1 = std::min(y1, outer.y + outer.h);
    }
    // Rectangles that do not meet would give a negative size; zero marks the clip as empty, and
    // clips nested in it stay empty too.
    m_clips.push_back(SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
    applyClip();
}

// An unclip without a clip is ignored, so an unbalanced list cannot paint outside the design.
void Painter::popClip() {
    // The design's own rectangle, first in the list, stays for the whole frame.
    if (m_clips.size() > 1)
        m_clips.pop_back();
    applyClip();
}

void Painter::applyClip() {
    // An empty clip draws nothing at all (paintItem skips).
    m_canvas.setClip(m_clips.empty() ? nullptr : &m_clips.back());
}

}  // namespace desktop
