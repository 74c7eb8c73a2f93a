// The layout check of a painted frame: every visible label inside the 800 x 480 frame, no two
// visible labels over each other, and each label's text readable against what lies behind it.
// An edit box's text (or its placeholder) counts as a label, cut at the box's edge.
//
// The frame is painted once more with a watch on its labels: what a label's rectangle held just
// before it was painted is its background, the pixels it changed are its letters, and a label
// none of whose letters survive to the end of the frame is covered (not visible). A label drawn
// over the same text a few pixels off is its shadow, not an overlap.
#pragma once

#include <string>
#include <vector>

#include "engine/DrawList.h"

namespace desktop {

class LayoutCheck {
public:
    // What the design means: on a screen (empty: every screen), a label whose text begins with
    // `first` over one whose text begins with `second` (either way round), or (kind Faint) a
    // label whose text begins with `first` below the contrast (a control shown as unavailable);
    // and why.
    enum class Kind { Overlap, Faint };
    struct Allowed {
        std::string screen;
        std::string first;
        std::string second;
        std::string reason;
        Kind kind = Kind::Overlap;
    };

    // One problem, naming the screen, the label and its text.
    struct Problem {
        std::string screen;
        std::string label;
        std::string text;
        std::string what;
        std::string describe() const;
    };

    // Text contrast wanted: normal text, and large captions.
    static constexpr double kContrast = 4.5;
    static constexpr double kLargeContrast = 3.0;
    // Letters this many pixels high or more are large; bitmap-font captions (drawn bold by the
    // design) from kLargeCaptionPixels on.
    static constexpr int kLargePixels = 24;
    static constexpr int kLargeCaptionPixels = 19;

    explicit LayoutCheck(std::vector<Allowed> allowed = {}) : m_allowed(std::move(allowed)) {}

    // Paints the list (the frame of an 800 x 480 design) and returns what is wrong with its labels.
    std::vector<Problem> check(const engine::DrawList& list, const std::string& screen) const;

    // The overlaps and faint labels the built screens mean, each with its reason; a screen is
    // named as its snapshot is.
    static const std::vector<Allowed>& meant();
    // A snapshot's screen: its file name without the folder and the ".png".
    static std::string screenOf(const std::string& snapshotPath);
    // Where the findings over a snapshot are written: beside it, "NAME.layout.txt".
    static std::string findingsPathOf(const std::string& snapshotPath);
    // Checks the frame of a snapshot (with the meant allowances) and writes one problem a line
    // beside it (an empty file when there is none); false when the file cannot be written.
    static bool writeFindings(const engine::DrawList& list, const std::string& snapshotPath);

    // The contrast ratio of two colours (0xRRGGBB), from 1 to 21.
    static double contrast(uint32_t a, uint32_t b);

private:
    bool allowed(const std::string& screen, const std::string& a, const std::string& b) const;
    bool allowedFaint(const std::string& screen, const std::string& text) const;

    std::vector<Allowed> m_allowed;
};

}  // namespace desktop
