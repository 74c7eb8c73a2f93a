// The layout check of a painted frame's labels.
#include "desktop/LayoutCheck.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "desktop/Painter.h"
#include "engine/BitmapFont.h"
#include "engine/EditBox.h"
#include "engine/Files.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Utf8.h"

namespace desktop {
namespace {
constexpr int kWidth = 800;
constexpr int kHeight = 480;
// Design units a label's text may reach past the frame's edge (rounding, letters' side bearings).
constexpr float kEdgeSlack = 1.5f;
// Letters are searched this many pixels around the text's box (the painter centres wider letters).
constexpr int kInkMargin = 3;
// A label over the same text at most this many pixels off is its shadow or outline.
constexpr int kShadowOffset = 4;
// A label is covered when fewer than this share of its letters' pixels survive the frame.
constexpr double kVisibleShare = 0.3;

double channel(uint32_t c) {
    double v = static_cast<double>(c & 0xFF) / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double luminance(uint32_t rgb) {
    return 0.2126 * channel(rgb >> 16) + 0.7152 * channel(rgb >> 8) + 0.0722 * channel(rgb);
}

uint32_t blend(uint32_t over, uint32_t under, double alpha) {
    uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        double a = (over >> shift) & 0xFF, b = (under >> shift) & 0xFF;
        out |= static_cast<uint32_t>(std::lround(a * alpha + b * (1 - alpha))) << shift;
    }
    return out;
}

struct Box {
    int left = kWidth, top = kHeight, right = 0, bottom = 0;  // pixels, right and bottom exclusive
    bool empty() const { return left >= right || top >= bottom; }
    void add(int x, int y) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + 1);
        bottom = std::max(bottom, y + 1);
    }
};

// One label (or edit box) as the watch saw it.
struct Seen {
    const engine::DrawItem* item = nullptr;
    std::string text;  // what it shows
    std::string name;  // its text key, its name or its place
    engine::Rect box;  // the text's box in design units
    Box region;        // the pixels searched for its letters
    std::vector<uint32_t> before;
    std::vector<int> letters;       // indexes into the region of the pixels the label changed
    std::vector<uint32_t> painted;  // what it left there
    Box ink;                        // the surviving letters' pixels
    bool visible = false;
    double contrast = 21;
    bool large = false;
    bool shadow = false;  // the same text lies over it a few pixels off
    uint32_t behind = 0;  // the mean colour behind its letters
    uint32_t colour = 0;  // its text colour, and how opaque
    double alpha = 1;
    bool clipped = false;  // a clip (a scrolling list, a ticker's strip) cuts its text
};

bool isShadowOf(const Seen& under, const Seen& over) {
    return under.text == over.text && std::abs(under.box.origin.x - over.box.origin.x) <= kShadowOffset &&
           std::abs(under.box.origin.y - over.box.origin.y) <= kShadowOffset;
}

// The same text painted again in the same place (a highlight's own title over a button's):
// it is read against what lay behind the first one.
bool isRepaintOf(const Seen& under, const Seen& over) {
    return under.text == over.text && std::abs(under.box.origin.x - over.box.origin.x) <= 1 &&
           std::abs(under.box.origin.y - over.box.origin.y) <= 1;
}

// A box of node space in design units (the bounds of its corners).
engine::Rect worldBox(const engine::DrawItem& item, float x0, float y0, float x1, float y1) {
    const engine::Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    float l = 1e9f, r = -1e9f, b = 1e9f, t = -1e9f;
    for (const engine::Vec2& c : corners) {
        engine::Vec2 w = item.world.apply(c);
        l = std::min(l, w.x);
        r = std::max(r, w.x);
        b = std::min(b, w.y);
        t = std::max(t, w.y);
    }
    return engine::Rect(l, b, r - l, t - b);
}

// Node space to design units of the text's lines (their advances, and the letters' height within
// each line box).
engine::Rect textBox(const engine::DrawItem& item, const engine::Label& label, float fontSize) {
    const float lineHeight = label.getLineHeight();
    const size_t lines = label.getStringNumLines();
    const float textHeight = lineHeight * static_cast<float>(lines);
    float top = item.size.height;
    if (label.getVerticalAlignment() == engine::TextVAlignment::Center)
        top = item.size.height - (item.size.height - textHeight) / 2;
    else if (label.getVerticalAlignment() == engine::TextVAlignment::Bottom)
        top = textHeight;
    const float letters = std::min(lineHeight, fontSize * 1.15f);
    const float pad = (lineHeight - letters) / 2;
    float x0 = 1e9f, x1 = -1e9f;
    for (size_t i = 0; i < lines; ++i) {
        if (label.getLineWidth(i) <= 0)
            continue;
        x0 = std::min(x0, label.getLineOffsetX(i));
        x1 = std::max(x1, label.getLineOffsetX(i) + label.getLineWidth(i));
    }
    if (x0 > x1)
        return engine::Rect();
    return worldBox(item, x0, top - textHeight + pad, x1, top - pad);
}

// An edit box's text as the painter lays it: one line from the padding, centred in the box's
// height, the letters of a fixed advance; what passes the box's edge is cut there.
engine::Rect editTextBox(const engine::DrawItem& item, float fontSize) {
    const float lineHeight = fontSize * engine::Label::kLinePerSize;
    const float top = (item.size.height + lineHeight) / 2;
    const float letters = std::min(lineHeight, fontSize * 1.15f);
    const float pad = (lineHeight - letters) / 2;
    const float width = static_cast<float>(engine::utf8::decode(item.text()).size()) * fontSize *
                        engine::Label::kAdvancePerSize;
    const float x0 = Painter::kEditPadding, x1 = std::min(x0 + width, item.size.width);
    if (x1 <= x0)
        return engine::Rect();
    return worldBox(item, x0, std::max(0.0f, top - lineHeight + pad), x1,
                    std::min(item.size.height, top - pad));
}

uint32_t textColour(const engine::DrawItem& item, const engine::Label& label, double& alpha) {
    const engine::Color3 letter = label.getLetterColor(0);
    engine::Color4 tint(255, 255, 255, 255);
    if (!label.getBitmapFont())
        tint = label.getTextColor();
    auto times = [](int a, int b) { return static_cast<uint32_t>((a * b + 127) / 255); };
    alpha = (item.opacity / 255.0) * (tint.a / 255.0);
    return times(letter.r, tint.r) << 16 | times(letter.g, tint.g) << 8 | times(letter.b, tint.b);
}

std::string nameOf(const engine::Label& label) {
    if (!label.getTextKey().empty())
        return label.getTextKey();
    if (!label.getName().empty())
        return label.getName();
    char at[64];
    std::snprintf(at, sizeof at, "label at (%.0f, %.0f)", label.getPositionX(), label.getPositionY());
    return at;
}

uint32_t editColour(const engine::DrawItem& item, const engine::EditBox& box, double& alpha) {
    const engine::Color4 colour =
        box.isShowingPlaceHolder() ? box.getPlaceholderFontColor() : box.getFontColor();
    alpha = (item.opacity / 255.0) * (colour.a / 255.0);
    return static_cast<uint32_t>(colour.r) << 16 | static_cast<uint32_t>(colour.g) << 8 | colour.b;
}

std::string nameOf(const engine::EditBox& box) {
    if (!box.getName().empty())
        return box.getName();
    char at[64];
    std::snprintf(at, sizeof at, "edit box at (%.0f, %.0f)", box.getPositionX(), box.getPositionY());
    return at;
}

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}
}  // namespace

std::string LayoutCheck::Problem::describe() const {
    return screen + ": " + label + " \"" + text + "\": " + what;
}

double LayoutCheck::contrast(uint32_t a, uint32_t b) {
    double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

const std::vector<LayoutCheck::Allowed>& LayoutCheck::meant() {
    // A result's money labels rise from each seat over its name and balance while they float.
    const std::string rising = "a result's money label rises from its seat over the name and balance there";
    static const std::vector<Allowed> list = {
        {"table-chat-bubble", "Vietname", "Binh Le", "a chat bubble stands over its seat's name for 5 s"},
        {"report-box", "Me", "", "the reporting player's own entry is greyed: nobody reports himself",
         Kind::Faint},
        // The mail's content label begins with the caption's word, over which the yellow caption
        // stands letter on letter: the caption reads yellow and the content follows it.
        {"",
         "Content:", "Content:", "the mail's yellow content caption covers the same word heading its text"},
        {"", "Content:", "", "the mail's content caption is measured against the same word under it",
         Kind::Faint},
        // Another player's profile dims the owner's buttons with their captions.
        {"profile-other", "Change picture", "", "another player's profile: the owner's buttons are dimmed",
         Kind::Faint},
        {"profile-other", "VIP details", "", "another player's profile: the owner's buttons are dimmed",
         Kind::Faint},
        {"profile-other", "Password", "", "another player's profile: the owner's buttons are dimmed",
         Kind::Faint},
        // The Lieng table's shots.
        {"lieng-ante", "-10.000", "",
         "the ante's money labels set off white over the seat's picture and rise past it within 1.3 s",
         Kind::Faint},
        {"lieng-result", "Three of a kind", "10.000",
         "at the right-hand seats of six the lower seat's mark plate reaches the bet total under the upper "
         "one"},
        {"poker-result", "One pair", "10.000",
         "at the right-hand seats of six the lower seat's mark plate reaches the bet total under the upper "
         "one"},
        // The Poker script's shots at six seats with the hall's stake of 100.
        {"script-poker-flop", "Check", "100",
         "at the right-hand seats of six the lower seat's action plate reaches the bet total under the "
         "upper one"},
        // The Xi To table's shots, on the same seats.
        {"xito-turn", "Raise", "30.000",
         "at the right-hand seats of six the lower seat's action plate reaches the bet total under the upper "
         "one"},
        {"xito-result", "One pair", "30.000",
         "at the right-hand seats of six the lower seat's mark plate reaches the bet total under the upper "
         "one"},
        {"script-xito-turn", "Raise", "200",
         "at the right-hand seats of six the lower seat's action plate reaches the bet total under the upper "
         "one"},
        {"script-xito-result", "Three of a kind", "500",
         "at the right-hand seats of six the lower seat's mark plate reaches the bet total under the upper "
         "one"},
    };
    return list;
}

std::string LayoutCheck::screenOf(const std::string& snapshotPath) {
    const size_t slash = snapshotPath.find_last_of('/');
    std::string name = slash == std::string::npos ? snapshotPath : snapshotPath.substr(slash + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string LayoutCheck::findingsPathOf(const std::string& snapshotPath) {
    const size_t slash = snapshotPath.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : snapshotPath.substr(0, slash + 1);
    return folder + screenOf(snapshotPath) + ".layout.txt";
}

bool LayoutCheck::writeFindings(const engine::DrawList& list, const std::string& snapshotPath) {
    std::string text;
    for (const Problem& problem : LayoutCheck(meant()).check(list, screenOf(snapshotPath)))
        text += problem.describe() + "\n";
    const std::string path = findingsPathOf(snapshotPath);
    if (engine::Files::writeAll(path, text))
        return true;
    engine::Log::print("Desktop: cannot write the layout findings %s\n", path.c_str());
    return false;
}

bool LayoutCheck::allowed(const std::string& screen, const std::string& a, const std::string& b) const {
    for (const Allowed& entry : m_allowed) {
        if (entry.kind != Kind::Overlap || (!entry.screen.empty() && entry.screen != screen))
            continue;
        if ((startsWith(a, entry.first) && startsWith(b, entry.second)) ||
            (startsWith(b, entry.first) && startsWith(a, entry.second)))
            return true;
    }
    return false;
}

bool LayoutCheck::allowedFaint(const std::string& screen, const std::string& text) const {
    for (const Allowed& entry : m_allowed)
        if (entry.kind == Kind::Faint && (entry.screen.empty() || entry.screen == screen) &&
            startsWith(text, entry.first))
            return true;
    return false;
}

std::vector<LayoutCheck::Problem> LayoutCheck::check(const engine::DrawList& list,
                                                     const std::string& screen) const {
    std::vector<Problem> problems;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        problems.push_back(Problem{screen, "", "", std::string("no surface to paint: ") + SDL_GetError()});
        return problems;
    }
    auto at = [surface](int x, int y) -> uint32_t& {
        auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        return reinterpret_cast<uint32_t*>(row)[x];
    };

    // The clip each label is drawn in: a text that a list or strip cuts at its edge is cut there
    // by design, not pushed out of the frame.
    std::vector<engine::Rect> clips;
    std::unordered_map<const engine::DrawItem*, engine::Rect> clipOf;
    for (const engine::DrawItem& item : list) {
        if (item.kind == "clip")
            clips.push_back(item.rect);
        else if (item.kind == "unclip" && !clips.empty())
            clips.pop_back();
        else if ((item.kind == "label" || item.kind == "editbox") && !clips.empty())
            clipOf.emplace(&item, clips.back());
    }
    auto clipAround = [&clipOf](const engine::DrawItem* item) -> const engine::Rect* {
        auto found = clipOf.find(item);
        return found == clipOf.end() ? nullptr : &found->second;
    };

    std::vector<Seen> seen;
    Painter painter;
    painter.setTextWatch([&](const engine::DrawItem& item, bool painted) {
        const auto* label = dynamic_cast<const engine::Label*>(item.node);
        const auto* edit = label ? nullptr : dynamic_cast<const engine::EditBox*>(item.node);
        if ((!label && !edit) || (label && label->getFontKind() == engine::Label::FontKind::CharMap))
            return;
        if (!painted) {
            Seen s;
            s.item = &item;
            const engine::BitmapFont* bitmap = label ? label->getBitmapFont() : nullptr;
            float fontSize = 0;
            if (label) {
                fontSize = bitmap ? bitmap->getSize() : label->getFontSize();
                s.text = label->getString();
                s.name = nameOf(*label);
                s.box = textBox(item, *label, fontSize);
                s.colour = textColour(item, *label, s.alpha);
            } else {
                fontSize =
                    edit->isShowingPlaceHolder() ? edit->getPlaceholderFontSize() : edit->getFontSize();
                s.text = item.text();
                s.name = nameOf(*edit);
                s.box = editTextBox(item, fontSize);
                s.colour = editColour(item, *edit, s.alpha);
            }
            const float scale = std::sqrt(item.world.c * item.world.c + item.world.d * item.world.d);
            const float pixels = fontSize * scale;
            s.large = pixels >= kLargePixels || (bitmap && pixels >= kLargeCaptionPixels);
            if (const engine::Rect* clip = clipAround(&item)) {
                const engine::Rect& t = s.box;
                s.clipped = t.origin.x < clip->origin.x - kEdgeSlack ||
                            t.origin.y < clip->origin.y - kEdgeSlack ||
                            t.origin.x + t.size.width > clip->origin.x + clip->size.width + kEdgeSlack ||
                            t.origin.y + t.size.height > clip->origin.y + clip->size.height + kEdgeSlack;
            }
            const engine::Rect& t = s.box;
            s.region.left = std::max(0, static_cast<int>(std::floor(t.origin.x)) - kInkMargin);
            s.region.right =
                std::min(kWidth, static_cast<int>(std::ceil(t.origin.x + t.size.width)) + kInkMargin);
            s.region.top =
                std::max(0, kHeight - static_cast<int>(std::ceil(t.origin.y + t.size.height)) - kInkMargin);
            s.region.bottom =
                std::min(kHeight, kHeight - static_cast<int>(std::floor(t.origin.y)) + kInkMargin);
            if (s.region.empty())
                return;
            for (int y = s.region.top; y < s.region.bottom; ++y)
                for (int x = s.region.left; x < s.region.right; ++x)
                    s.before.push_back(at(x, y));
            seen.push_back(std::move(s));
            return;
        }
        if (seen.empty() || seen.back().item != &item)
            return;
        Seen& s = seen.back();
        int i = 0;
        for (int y = s.region.top; y < s.region.bottom; ++y)
            for (int x = s.region.left; x < s.region.right; ++x, ++i)
                if (at(x, y) != s.before[static_cast<size_t>(i)]) {
                    s.letters.push_back(i);
                    s.painted.push_back(at(x, y));
                }
    });
    painter.paint(list, surface);

    // What survived to the end of the frame, and the contrast against what lay behind.
    for (Seen& s : seen) {
        if (s.letters.empty())
            continue;
        const int width = s.region.right - s.region.left;
        size_t kept = 0;
        double r = 0, g = 0, b = 0;
        for (size_t k = 0; k < s.letters.size(); ++k) {
            const int x = s.region.left + s.letters[k] % width, y = s.region.top + s.letters[k] / width;
            if (at(x, y) == s.painted[k]) {
                ++kept;
                s.ink.add(x, y);
            }
            const uint32_t under = s.before[static_cast<size_t>(s.letters[k])];
            r += (under >> 16) & 0xFF;
            g += (under >> 8) & 0xFF;
            b += under & 0xFF;
        }
        s.visible = static_cast<double>(kept) >= kVisibleShare * static_cast<double>(s.letters.size());
        const double n = static_cast<double>(s.letters.size());
        const uint32_t behind = static_cast<uint32_t>(std::lround(r / n)) << 16 |
                                static_cast<uint32_t>(std::lround(g / n)) << 8 |
                                static_cast<uint32_t>(std::lround(b / n));
        s.behind = behind;
        s.contrast = contrast(blend(s.colour, behind, s.alpha), behind);
    }
    SDL_FreeSurface(surface);

    for (size_t i = 0; i < seen.size(); ++i)
        for (size_t j = i + 1; j < seen.size() && !seen[i].shadow; ++j)
            if (seen[j].visible && isShadowOf(seen[i], seen[j])) {
                seen[i].shadow = true;
                if (isRepaintOf(seen[i], seen[j]) && !seen[i].letters.empty())
                    seen[j].contrast =
                        contrast(blend(seen[j].colour, seen[i].behind, seen[j].alpha), seen[i].behind);
            }

    char figure[160];
    for (size_t i = 0; i < seen.size(); ++i) {
        const Seen& s = seen[i];
        if (!s.visible)
            continue;
        const std::string& text = s.text;
        const engine::Rect& t = s.box;
        if (!s.clipped && (t.origin.x < -kEdgeSlack || t.origin.y < -kEdgeSlack ||
                           t.origin.x + t.size.width > kWidth + kEdgeSlack ||
                           t.origin.y + t.size.height > kHeight + kEdgeSlack)) {
            std::snprintf(figure, sizeof figure,
                          "reaches outside the 800 x 480 frame (%.0f, %.0f to %.0f, %.0f)", t.origin.x,
                          t.origin.y, t.origin.x + t.size.width, t.origin.y + t.size.height);
            problems.push_back(Problem{screen, s.name, text, figure});
        }
        const double wanted = s.large ? kLargeContrast : kContrast;
        if (s.contrast < wanted && !s.shadow && !allowedFaint(screen, text)) {
            std::snprintf(figure, sizeof figure,
                          "contrast %.2f : 1 against what lies behind it (wanted %.1f : 1)", s.contrast,
                          wanted);
            problems.push_back(Problem{screen, s.name, text, figure});
        }
        for (size_t j = i + 1; j < seen.size(); ++j) {
            const Seen& o = seen[j];
            if (!o.visible)
                continue;
            // One pixel of each side is anti-aliasing, not the letters themselves.
            const int left = std::max(s.ink.left, o.ink.left) + 1,
                      right = std::min(s.ink.right, o.ink.right) - 1;
            const int top = std::max(s.ink.top, o.ink.top) + 1,
                      bottom = std::min(s.ink.bottom, o.ink.bottom) - 1;
            if (left >= right || top >= bottom)
                continue;
            const std::string& other = o.text;
            if (isShadowOf(s, o))
                continue;
            if (allowed(screen, text, other))
                continue;
            problems.push_back(Problem{screen, s.name, text, "overlaps " + o.name + " \"" + other + "\""});
        }
    }
    return problems;
}

}  // namespace desktop
