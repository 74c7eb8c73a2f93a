// Labels: metrics of each font kind, line breaking, alignment, per-letter colours, and the
// bitmap fonts shipped in resources/.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/BitmapFont.h"
#include "engine/Files.h"
#include "engine/Label.h"
#include "engine/TestRig.h"
#include "engine/Utf8.h"
#include "support/Pictures.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {
// 'a' advances 10, 'b' 20, a space 5; lines are 30 high.
const char* kTestFont =
    "info face=\"test\" size=24\n"
    "common lineHeight=30 base=24 scaleW=256 scaleH=256 pages=1\n"
    "page id=0 file=\"test.png\"\n"
    "chars count=3\n"
    "char id=97 x=0 y=0 width=9 height=30 xoffset=0 yoffset=0 xadvance=10 page=0 chnl=15\n"
    "char id=98 x=10 y=0 width=19 height=30 xoffset=0 yoffset=0 xadvance=20 page=0 chnl=15\n"
    "char id=32 x=30 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15\n";

class LabelTest : public ::testing::Test {
protected:
    LabelTest() {
        testsupport::writeText(m_folder.path() + "test.fnt", kTestFont);
        testsupport::writeText(m_folder.path() + "broken.fnt", "info face=\"x\"\nchar id=97 xadvance=3\n");
        testsupport::writeText(m_folder.path() + "face.ttf", "not parsed headless");
        testsupport::writePngHeader(m_folder.path() + "digits.png", 120, 20);
        Files::instance().setSearchPaths({m_folder.path()});
    }

    testsupport::TempFolder m_folder;
    TestRig m_rig;
};
}  // namespace

TEST_F(LabelTest, BitmapLabelWidthIsTheSumOfAdvancesAndWrapsAtTheMaximumWidth) {
    struct Case {
        const char* text;
        float maxWidth;
        std::vector<std::string> lines;
        Size size;
        std::vector<size_t> starts;  // each line's first character in the text
    };
    const Case cases[] = {
        {"ab", 0, {"ab"}, {30, 30}, {0}},
        {"ab ab", 0, {"ab ab"}, {65, 30}, {0}},
        {"a\nbb", 0, {"a", "bb"}, {40, 60}, {0, 2}},
        {"ab ab ab", 70, {"ab ab", "ab"}, {65, 60}, {0, 6}},
        {"ab ab ab", 65, {"ab ab", "ab"}, {65, 60}, {0, 6}},  // a line may fill the width exactly
        {"ab ab ab", 45, {"ab", "ab", "ab"}, {30, 90}, {0, 3, 6}},
        {"bbbb", 45, {"bb", "bb"}, {40, 60}, {0, 2}},     // a word longer than a line breaks inside
        {"ab   ab", 40, {"ab", "ab"}, {30, 60}, {0, 5}},  // spaces at a break are dropped
        {"a\n\nab ab", 45, {"a", "", "ab", "ab"}, {30, 120}, {0, 2, 3, 6}},
        {"", 0, {}, {0, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Label* label = Label::createWithBMFont("test.fnt", c.text, TextHAlignment::Left, c.maxWidth);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getFontKind(), Label::FontKind::BitmapFont);
        EXPECT_EQ(label->getLines(), c.lines);
        EXPECT_EQ(label->getContentSize(), c.size);
        std::vector<size_t> starts;
        for (size_t i = 0; i < label->getStringNumLines(); ++i)
            starts.push_back(label->getLineStart(i));
        EXPECT_EQ(starts, c.starts);
    }
}

// A label wraps at its maximum line width in its own units whatever it is scaled by: the same
// lines at every scale, each no wider than the limit, so the text spans the limit times the
// scale in its parent. A caption told to fit a width shrinks below its scale only when it would
// be wider than that width in its parent's units.
TEST_F(LabelTest, WrapsAtItsOwnMaximumWidthAndShrinksToFitAtEveryScale) {
    const std::vector<std::string> lines = {"ab ab", "bb a", "abab", "b"};
    for (float scale : {0.5f, 1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        Label* label = Label::createWithBMFont("test.fnt", "ab ab bb a abab b", TextHAlignment::Left, 80);
        ASSERT_NE(label, nullptr);
        label->setScale(scale);
        label->setString("ab ab bb a abab b");
        EXPECT_EQ(label->getLines(), lines);
        for (size_t i = 0; i < label->getStringNumLines(); ++i)
            EXPECT_LE(label->getLineWidth(i), 80.0f);
        EXPECT_FLOAT_EQ(label->getBoundingBox().size.width, 65 * scale);
        EXPECT_FLOAT_EQ(label->getBoundingBox().size.height, 4 * 30 * scale);

        Label* caption = Label::createWithBMFont("test.fnt", "ab");
        caption->setScale(scale);
        caption->shrinkToFit(100);
        EXPECT_FLOAT_EQ(caption->getScaleX(), scale);  // 30 x scale fits in 100
        caption->setString("bbbbbbbb");                // 160 x scale
        const float shrunk = std::min(scale, 100.0f / 160.0f);
        EXPECT_FLOAT_EQ(caption->getScaleX(), shrunk);
        EXPECT_FLOAT_EQ(caption->getScaleY(), shrunk);
        EXPECT_LE(caption->getBoundingBox().size.width, 100.0f + 1e-3f);
        caption->setString("a");
        EXPECT_FLOAT_EQ(caption->getScaleX(), scale);
    }
}

TEST_F(LabelTest, AlignmentDimensionsAndTextChanges) {
    Label* label = Label::createWithBMFont("test.fnt", "ab ab\nb", TextHAlignment::Center);
    EXPECT_FLOAT_EQ(label->getLineOffsetX(0), 0);
    EXPECT_FLOAT_EQ(label->getLineOffsetX(1), 22.5f);
    label->setAlignment(TextHAlignment::Right);
    EXPECT_FLOAT_EQ(label->getLineOffsetX(1), 45);

    label->setDimensions(100, 0);
    EXPECT_EQ(label->getContentSize(), Size(100, 60));
    EXPECT_FLOAT_EQ(label->getLineOffsetX(1), 80);
    label->setDimensions(100, 200);
    EXPECT_EQ(label->getContentSize(), Size(100, 200));
    label->setDimensions(0, 0);
    label->setString("aaa");
    EXPECT_EQ(label->getContentSize(), Size(30, 30));
    EXPECT_EQ(label->getString(), "aaa");

    // A line height of the caller's own spaces the lines; 0 gives the font's back.
    label->setString("a\nb");
    label->setLineHeight(45);
    EXPECT_EQ(label->getContentSize(), Size(20, 90));
    EXPECT_FLOAT_EQ(label->getFontSize(), 30);
    label->setLineHeight(0);
    EXPECT_EQ(label->getContentSize(), Size(20, 60));
}

TEST_F(LabelTest, FontKindsAndFailedCreation) {
    Label* system = Label::createWithSystemFont("abcd", "Arial", 20);
    EXPECT_EQ(system->getFontKind(), Label::FontKind::System);
    EXPECT_FLOAT_EQ(system->getContentSize().width, 48);  // 4 x 0.6 x 20
    EXPECT_FLOAT_EQ(system->getContentSize().height, 24);

    Label* ttf = Label::createWithTTF("ab", "face.ttf", 10);
    ASSERT_NE(ttf, nullptr);
    EXPECT_EQ(ttf->getFontKind(), Label::FontKind::TrueType);
    EXPECT_FLOAT_EQ(ttf->getContentSize().width, 12);
    EXPECT_EQ(Label::create("ab", "face.ttf", 10)->getFontKind(), Label::FontKind::TrueType);
    EXPECT_EQ(Label::create("ab", "Helvetica", 10)->getFontKind(), Label::FontKind::System);

    Label* map = Label::createWithCharMap("digits.png", 10, 20, '0');
    ASSERT_NE(map, nullptr);
    map->setString("0123");
    EXPECT_EQ(map->getContentSize(), Size(40, 20));
    map->setString("0;");  // ';' is item 11 of 12, 'A' lies past the map
    EXPECT_FLOAT_EQ(map->getContentSize().width, 20);
    map->setString("0A");
    EXPECT_FLOAT_EQ(map->getContentSize().width, 10);

    EXPECT_EQ(Label::createWithBMFont("missing.fnt", "x"), nullptr);
    EXPECT_EQ(Label::createWithBMFont("broken.fnt", "x"), nullptr);  // no line height
    EXPECT_EQ(Label::createWithTTF("x", "missing.ttf", 10), nullptr);
    EXPECT_EQ(Label::createWithCharMap("missing.png", 10, 20, '0'), nullptr);

    Label* keep = Label::createWithBMFont("test.fnt", "ab");
    EXPECT_FALSE(keep->setBMFontFilePath("missing.fnt"));
    EXPECT_EQ(keep->getFontName(), "test.fnt");
    EXPECT_FLOAT_EQ(keep->getContentSize().width, 30);
}

TEST_F(LabelTest, MissingCharactersAdvanceNothingAndLogOnce) {
    m_rig.clearLog();
    Label* label = Label::createWithBMFont("test.fnt",
                                           "a\xE2\x82\xAC"
                                           "a\xE2\x82\xAC");
    EXPECT_FLOAT_EQ(label->getContentSize().width, 20);
    EXPECT_EQ(m_rig.logLines(), std::vector<std::string>{"Bitmap font test.fnt lacks U+20AC"});
}

TEST_F(LabelTest, PerLetterColours) {
    Label* label = Label::createWithBMFont("test.fnt",
                                           "\xC4\x90"
                                           "ab12");  // "Đab12": five letters
    label->setColor(Color3(1, 2, 3));
    ASSERT_EQ(label->getStringLength(), 5u);
    label->setLetterColor(3, Color3(255, 255, 0));
    label->setLetterColor(4, Color3(255, 255, 0));
    label->setLetterColor(5, Color3(9, 9, 9));  // past the end: ignored
    EXPECT_EQ(label->getLetterColor(0), Color3(1, 2, 3));
    EXPECT_EQ(label->getLetterColor(4), Color3(255, 255, 0));
    EXPECT_FALSE(label->hasLetterColor(5));
    label->setString("ab");
    EXPECT_FALSE(label->hasLetterColor(3));
}

TEST(ShippedFonts, EveryFontFileReadsAndCoversVietnameseText) {
    TestRig rig;
    // "Đặt cược: 1.000₫ – Tiếng Việt, ƯỚC MƠ…"
    const std::string text =
        "\xC4\x90\xE1\xBA\xB7t c\xC6\xB0\xE1\xBB\xA3\x63: 1.000\xE2\x82\xAB \xE2\x80\x93 "
        "Ti\xE1\xBA\xBFng Vi\xE1\xBB\x87t, \xC6\xAF\xE1\xBB\x9A\x43 M\xC6\xA0\xE2\x80\xA6";
    int fonts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TestRig::defaultResources())) {
        if (entry.path().extension() != ".fnt")
            continue;
        ++fonts;
        std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        auto font = BitmapFont::load(name);
        ASSERT_NE(font, nullptr);
        EXPECT_GT(font->getLineHeight(), 0);
        for (char32_t cp : utf8::decode(text))
            EXPECT_NE(font->glyph(cp), nullptr) << "U+" << std::hex << unsigned(cp);
        // Accented letters advance like their base letter.
        EXPECT_EQ(font->glyph(0x1EC7)->advance, font->glyph('e')->advance);
    }
    EXPECT_GT(fonts, 0);
    ASSERT_NE(BitmapFont::load("font.fnt"), nullptr);
    // The TrueType font the edit boxes and chat lines name is shipped too.
    EXPECT_NE(Label::createWithTTF("x", "fonts/arial.ttf", 18), nullptr);
}
