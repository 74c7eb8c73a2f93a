// Paints a frame's draw list straight into a surface: the window's, or an off-screen one for
// snapshots, with the same code. The 800 x 480 design is scaled evenly to fit the surface and
// centred between black margins (in a window more than three times the design, painted at twice
// the design and stretched in one pass), y up in the design and down in pixels; a picture or a text
// drawn smaller than its own pixels is averaged down, so thin strokes stay. Pictures and letters are drawn
// from copies made at the size and tint they show at (kept while frames keep drawing them alike), so an
// unchanged frame is mostly copies of opaque runs; what lies outside the frame or its clip costs nothing.
//
// Each item is painted from its own fields and, for what an item lacks (a sprite's texture
// rectangle and flips, a label's lines, a progress timer's type), from its node. Labels are
// painted letter by letter where the label's own layout puts each letter, in the shipped
// TrueType font; a letter wider than the advance the layout gives it is narrowed to fit, so the
// painted text stays inside the label's rectangle. An upright label's letters are put together
// once into one image, on whole pixels, and that image is painted while the label shows the same
// letters at the same size and colours. Main thread only.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "desktop/Canvas.h"
#include "desktop/GlyphCache.h"
#include "desktop/ImageVariants.h"
#include "desktop/PictureStore.h"
#include "engine/DrawList.h"
#include "engine/Geometry.h"

namespace engine {
struct ViewFit;
class EditBox;
class Label;
class MotionStreak;
class ParticleSystem;
class ProgressTimer;
class Scale9Sprite;
class Sprite;
}  // namespace engine

namespace desktop {

class Painter {
public:
    explicit Painter(const engine::Size& designSize = engine::Size(800, 480));

    // Clears the surface to black and paints the list over it (the caller shows it). False,
    // painting nothing, for a surface whose format the canvas cannot paint into.
    bool paint(const engine::DrawList& list, SDL_Surface* target);

    // Design (y up) to output pixels (y down), for the frame painted last (past kCappedFrom, the
    // frame painted before it is stretched over the surface).
    SDL_FPoint toPixels(const engine::Vec2& design) const;

    // Called just before (false) and just after (true) each label and edit box is painted, while
    // the surface holds what is painted so far: a check of the frame's text reads what lies behind
    // a text and what the text added. Empty: nothing is called.
    using TextWatch = std::function<void(const engine::DrawItem& item, bool painted)>;
    void setTextWatch(TextWatch watch) { m_textWatch = std::move(watch); }

    // Paints turn rings and turned pictures triangle by triangle, the plain form their row-by-row
    // painting must match (for the tests that compare the two).
    void setPlainTriangles(bool plain) { m_plainTriangles = plain; }

    // A window more than kCappedFrom times the design is painted at kLargestScale and the
    // finished frame stretched over it in one pass, so a frame costs what the design holds, not
    // the window's area. (Below that, stretching would cost more than it saves.)
    static constexpr float kLargestScale = 2;
    static constexpr float kCappedFrom = 3;

    // Design units between an edit box's left edge and its text.
    static constexpr float kEditPadding = 6;

private:
    // A part of a picture in texture units (0 to 1, v down), drawn on a rectangle of node space.
    struct Source {
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    };

    void paintItem(const engine::DrawItem& item);
    void paintSprite(const engine::DrawItem& item, const engine::Sprite* sprite);
    void paintScale9(const engine::DrawItem& item, const engine::Scale9Sprite* sprite);
    void paintLabel(const engine::DrawItem& item, const engine::Label& label);
    void paintCharMap(const engine::DrawItem& item, const engine::Label& label);
    void paintEditBox(const engine::DrawItem& item, const engine::EditBox& box);
    void paintProgress(const engine::DrawItem& item, const engine::ProgressTimer& timer);
    void paintParticles(const engine::DrawItem& item, const engine::ParticleSystem& system);
    void paintStreak(const engine::DrawItem& item, const engine::MotionStreak& streak);
    // The frame painted into m_capped, stretched over the design's part of the target.
    void stretchCapped(const engine::ViewFit& fit, SDL_Surface* target);
    void pushClip(const engine::Rect& designRect);
    void popClip();
    void applyClip();

    // The picture (or its stand-in, when no file could be read) on a rectangle of node space.
    void drawPicture(const std::string& name, const engine::AffineTransform& world, const engine::Rect& local,
                     const Source& source, SDL_Color tint);
    // An image (or, with none, a plain colour) on a rectangle of node space under `world`.
    void drawQuad(const PixelImage* image, const engine::AffineTransform& world, const engine::Rect& local,
                  const Source& source, SDL_Color tint);
    // A polygon fan of node-space points (first point the centre) with texture units per point.
    void drawFan(const PixelImage* image, const engine::AffineTransform& world,
                 const std::vector<engine::Vec2>& points, const std::vector<SDL_FPoint>& uv, SDL_Color tint);
    // The fan of triangles (corners[0], corners[i], corners[i + 1]) in pixels.
    void paintFan(const Canvas::Corner* corners, size_t count, const PixelImage* image, SDL_Color tint);
    // A letter as the layout places it: its image on a rectangle of node space.
    struct Letter {
        const PixelImage* image;
        engine::Rect local;
        Source source;
        SDL_Color colour;
    };
    // A rectangle of whole pixels and the part of an image that covers it, mirrored or not.
    struct Placement {
        int left = 0, top = 0, right = 0, bottom = 0;
        SDL_Rect source{0, 0, 0, 0};
        bool mirrorX = false, mirrorY = false;
    };
    // Places an upright rectangle, its corners in pixels (top-left, top-right, bottom-right,
    // bottom-left); false when it covers no pixel or no part of the image.
    static bool place(const SDL_FPoint corners[4], const PixelImage* image, const Source& source,
                      Placement& at);
    // Whether a picture drawn that many pixels wide and high is copied at that size (else it is
    // painted straight from the picture, only where it shows).
    bool worthACopy(float width, float height) const;
    // One line of letters into m_letters, each in its cell of the layout's advance, on the line
    // box from (x, top) down by lineHeight in node space. colourOf gives each letter's colour.
    // Returns where the line ends.
    template <class Advance, class Colour>
    float layLetters(const std::vector<char32_t>& letters, float x, float top, float lineHeight,
                     float fontSize, int pixels, Advance advanceOf, Colour colourOf);
    // Every letter of the label into m_letters, their colours times the opacity.
    void layLabel(const engine::DrawItem& item, const engine::Label& label, uint8_t opacity);
    // Paints an upright label as one image of all its letters, made once and kept while the
    // label shows the same letters at the same size; false (painting nothing) for a turned one.
    bool paintLabelRun(const engine::DrawItem& item, const engine::Label& label);
    PixelImage makeLabelRun(const engine::DrawItem& item, const engine::Label& label, float across,
                            float down);
    // Pixels per design unit of a text of that size under `world`, for crisp letters.
    int pixelSize(float fontSize, const engine::AffineTransform& world) const;

    engine::Size m_design;
    float m_scaleX = 1;
    float m_scaleY = 1;
    // The pixels of the design's top-left corner.
    float m_left = 0;
    float m_top = 0;
    Canvas m_canvas;
    PictureStore m_pictures;
    GlyphCache m_glyphs;
    ImageVariants m_variants;
    // The labels' letters as one image each, by everything their pixels depend on.
    static constexpr size_t kLabelRunBudget = size_t(16) << 20;
    ImageCache<std::string> m_runs{kLabelRunBudget};
    std::string m_runKey;
    std::vector<Letter> m_letters;
    // The clipping rectangles in force, each already cut by the one outside it.
    std::vector<SDL_Rect> m_clips;
    TextWatch m_textWatch;
    std::vector<Canvas::Corner> m_corners;  // a fan's corners in pixels
    PixelImage m_capped;                    // the frame of a window past kCappedFrom
    std::vector<int> m_columns;             // the painted column each window column shows
    bool m_plainTriangles = false;
};

}  // namespace desktop
