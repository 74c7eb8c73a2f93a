// The layout check on frames planted for it: a clean frame passes, and labels outside the frame,
// over each other or too faint on their background are each named with their text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/LayoutCheck.h"
#include "engine/ClippingRect.h"
#include "engine/EditBox.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/TestRig.h"

namespace {
using desktop::LayoutCheck;

// Plants labels and edit boxes at known places, draws a frame and compares what LayoutCheck
// reports with what was planted. The frame tests go through problemsOf(), which hands the draws to
// the check under the screen name "planted" and returns the findings as text. Where findings are
// expected, each is matched by its beginning, and the total count then rules out extra ones. The
// last two tests call the static helpers for contrast and file names and need no frame.
engine::Label* label(engine::Node* parent, const std::string& text, float x, float y,
                     const engine::Color3& colour = engine::Color3(255, 255, 255)) {
    engine::Label* l = engine::Label::createWithSystemFont(text, "fonts/arial.ttf", 20);
    l->setAnchorPoint(engine::Vec2(0, 0));
    l->setPosition(x, y);
    l->setColor(colour);
    parent->addChild(l);
    return l;
}

// Draws a new frame on each call, so nodes added since the last call are included. The default
// check carries no allowances; a test that wants some passes its own, and they must name the
// screen "planted" to match.
std::vector<std::string> problemsOf(engine::TestRig& rig, const LayoutCheck& check = LayoutCheck()) {
    rig.frame();
    std::vector<std::string> out;
    for (const auto& p : check.check(rig.draws(), "planted"))
        out.push_back(p.describe());
    return out;
}

TEST(LayoutCheck, AClearFrameAndAShadowedCaptionPass) {
    engine::TestRig rig;
    rig.scene()->addChild(engine::LayerColor::create(engine::Color4(20, 40, 60, 255)));
    label(rig.scene(), "Friends", 100, 100, engine::Color3(0, 0, 0));
    // The same text 2 units to the right and below. Neither the overlap nor the black copy's weak
    // contrast of about 1.4 to 1 on the backdrop may be reported.
    label(rig.scene(), "Friends", 102, 98);  // its shadow lies under it
    label(rig.scene(), "Mail", 300, 100);
    // The contrast is about 3.8 to 1, between the 3 that WCAG asks of large text and the 4.5 it
    // asks of normal text. The scale brings the font from 20 to 30.
    label(rig.scene(), "Large dim caption", 100, 300, engine::Color3(110, 130, 150))->setScale(1.5f);
    // A strip that scrolls its text cuts it at its edge, and at the frame's.
    auto* strip = engine::ClippingRect::create(engine::Rect(600, 20, 200, 30));
    rig.scene()->addChild(strip);
    // Starts at 700, while strip and frame both end at 800, so the text runs past both edges.
    label(strip, "A notice scrolling in from the right", 700, 25);
    EXPECT_TRUE(problemsOf(rig).empty()) << ::testing::PrintToString(problemsOf(rig));
}

TEST(LayoutCheck, NamesEachLabelOutOfTheFrameOverAnotherOrTooFaint) {
    // The expected text is only the beginning of a finding, so details after it may vary; the
    // other field just names the case when it fails.
    struct Case {
        const char* what;
        std::string expected;
    };
    engine::TestRig rig;
    rig.scene()->addChild(engine::LayerColor::create(engine::Color4(20, 40, 60, 255)));
    // The light cyan of the message box behind white text.
    auto* box = engine::LayerColor::create(engine::Color4(170, 230, 240, 255), 300, 60);
    box->setPosition(400, 300);
    rig.scene()->addChild(box);
    // White on this cyan has a contrast of about 1.37 to 1, which the expected "1.3" begins.
    label(rig.scene(), "Enter your user name", 410, 320);
    label(rig.scene(), "Daily tasks", 100, 100);
    // Lies 40 to the right of "Daily tasks" and 4 above it, so the two overlap. With a text key
    // set, the finding names this label by the key instead of by its position.
    label(rig.scene(), "Fan page", 140, 104)->setTextKey("txt_fan_page");
    label(rig.scene(), "Settings", 760, 200);
    label(rig.scene(), "Log out", 300, -8);
    label(rig.scene(), "Me", 500, 150, engine::Color3(70, 80, 90));
    const std::vector<std::string> problems = problemsOf(rig);
    const std::vector<Case> cases = {
        {"white on light cyan", "planted: label at (410, 320) \"Enter your user name\": contrast 1.3"},
        {"planted overlap",
         "planted: label at (100, 100) \"Daily tasks\": overlaps txt_fan_page \"Fan page\""},
        {"cut at the right edge",
         "planted: label at (760, 200) \"Settings\": reaches outside the 800 x 480 frame"},
        {"cut at the bottom edge",
         "planted: label at (300, -8) \"Log out\": reaches outside the 800 x 480 frame"},
        {"grey on the dark", "planted: label at (500, 150) \"Me\": contrast"},
    };
    for (const Case& c : cases) {
        bool found = false;
        // Compares just the first characters of the finding, as many as the expected text has.
        for (const std::string& p : problems)
            found = found || p.compare(0, c.expected.size(), c.expected) == 0;
        EXPECT_TRUE(found) << c.what << ": " << ::testing::PrintToString(problems);
    }
    // The overlapping pair must yield one finding, not one for each label: six labels, five
    // problems.
    EXPECT_EQ(problems.size(), cases.size()) << ::testing::PrintToString(problems);

    // An allowed overlap is no problem; a label under an opaque box is not visible at all.
    const LayoutCheck allowing({{"planted", "Fan", "Daily", "the design lays them over each other"},
                                {"planted", "Me", "", "shown as unavailable", LayoutCheck::Kind::Faint}});
    // Covers y 290 to 350 across the whole frame and so hides "Enter your user name" at y 320,
    // whose contrast finding must vanish.
    auto* cover = engine::LayerColor::create(engine::Color4(20, 40, 60, 255), 800, 60);
    cover->setPosition(0, 290);
    rig.scene()->addChild(cover);
    // Of the five findings, the cover removes one and the allowances two, the overlap and the
    // faint "Me". "Settings" and "Log out", which reach outside the frame, remain.
    EXPECT_EQ(problemsOf(rig, allowing).size(), 2u) << ::testing::PrintToString(problemsOf(rig, allowing));
}

// An edit box's text, or its placeholder, is read as a label cut at the box's edge.
TEST(LayoutCheck, ReadsAnEditBoxsTextAsALabelCutAtTheBox) {
    engine::TestRig rig;
    rig.scene()->addChild(engine::LayerColor::create(engine::Color4(20, 40, 60, 255)));
    // Puts an edit box exactly over a light rectangle of 200 x 40, which is the background its
    // text is judged against. The placeholder colour reaches only about 1.5 to 1 there, so a field
    // that shows its placeholder is expected to be reported as faint.
    auto field = [&rig](const std::string& text, const std::string& placeholder, float x, float y,
                        const engine::Color4& colour) {
        auto* light = engine::LayerColor::create(engine::Color4(244, 246, 250, 255), 200, 40);
        light->setPosition(x, y);
        rig.scene()->addChild(light);
        engine::EditBox* box = engine::EditBox::create(engine::Size(200, 40), nullptr);
        box->setAnchorPoint(engine::Vec2(0, 0));
        box->setPosition(x, y);
        box->setText(text);
        box->setPlaceHolder(placeholder);
        box->setFontColor(colour);
        box->setPlaceholderFontColor(engine::Color4(200, 204, 210, 255));
        rig.scene()->addChild(box);
        return box;
    };
    field("demo_player", "", 20, 400, engine::Color4(0, 0, 0, 255));
    // A text longer than its box is cut at the box's edge, not pushed out of the frame.
    field("a name far too long for the field at the right edge", "", 600, 400, engine::Color4(0, 0, 0, 255));
    field("", "User name", 20, 300, engine::Color4(0, 0, 0, 255));
    // The name replaces "edit box at (300, 300)" at the start of the finding.
    field("white on the light field", "", 300, 300, engine::Color4(255, 255, 255, 255))->setName("mail");
    // The lower half of this box lies below the frame and its placeholder is faint, so this one
    // field yields two findings.
    field("", "Password", 20, -20, engine::Color4(0, 0, 0, 255));
    field("under", "", 20, 200, engine::Color4(0, 0, 0, 255));
    // Lies inside the field at (20, 200), which reaches to (220, 240). The finding is listed under
    // the field, which was added first.
    label(rig.scene(), "Caption over the field", 30, 210, engine::Color3(0, 0, 0));
    const std::vector<std::string> problems = problemsOf(rig);
    const std::vector<std::string> expected = {
        "planted: edit box at (20, 300) \"User name\": contrast",
        "planted: mail \"white on the light field\": contrast",
        "planted: edit box at (20, -20) \"Password\": reaches outside the 800 x 480 frame",
        "planted: edit box at (20, -20) \"Password\": contrast",
        "planted: edit box at (20, 200) \"under\": overlaps label at (30, 210) \"Caption over the field\"",
    };
    for (const std::string& e : expected) {
        bool found = false;
        for (const std::string& p : problems)
            found = found || p.compare(0, e.size(), e) == 0;
        EXPECT_TRUE(found) << e << ": " << ::testing::PrintToString(problems);
    }
    // The two black texts at y 400 add nothing, so the long one must not count as reaching outside
    // the frame.
    EXPECT_EQ(problems.size(), expected.size()) << ::testing::PrintToString(problems);
}

TEST(LayoutCheck, TheContrastRatioOfTwoColours) {
    // The ratio is (lighter + 0.05) / (darker + 0.05) over relative luminance: 1.05 / 0.05 = 21
    // for white on black, and 1 for equal colours. The grey 0x767676 lies just above the 4.5 limit
    // on white.
    EXPECT_NEAR(LayoutCheck::contrast(0xFFFFFF, 0x000000), 21.0, 1e-6);
    EXPECT_NEAR(LayoutCheck::contrast(0x777777, 0x777777), 1.0, 1e-6);
    EXPECT_NEAR(LayoutCheck::contrast(0xFFFFFF, 0x767676), 4.54, 0.01);
}

// The screen name drops folder and extension, and a name with neither stays as it is. The findings
// path keeps the folder, if there is one, and swaps ".png" for ".layout.txt".
TEST(LayoutCheck, ASnapshotsScreenIsItsFileNameAndItsFindingsLieBesideIt) {
    EXPECT_EQ(LayoutCheck::screenOf("/build/snapshots/lobby-main.png"), "lobby-main");
    EXPECT_EQ(LayoutCheck::screenOf("plain"), "plain");
    EXPECT_EQ(LayoutCheck::findingsPathOf("/build/snapshots/lobby-main.png"),
              "/build/snapshots/lobby-main.layout.txt");
    EXPECT_EQ(LayoutCheck::findingsPathOf("plain.png"), "plain.layout.txt");
}

}  // namespace
