// The picture tool: every manifest name becomes a PNG of exactly its size, the same bytes on
// every run; the card parts come out as the cards need them.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <map>
#include <string>

#include "desktop/support/Child.h"
#include "engine/Files.h"
#include "engine/TextureCache.h"
#include "engine/support/TempFolder.h"

namespace {
using engine::Size;
using engine::TextureCache;

std::map<std::string, Size> manifest(const std::string& path) {
    auto text = engine::Files::readFile(path);
    return text ? TextureCache::parseManifest(*text) : std::map<std::string, Size>();
}

int runTool(const std::string& manifestPath, const std::string& out) {
    return testsupport::runProgram({TABLORA_PYTHON, TABLORA_PICTURE_TOOL, "--manifest", manifestPath,
                                    "--font", TABLORA_PICTURE_FONT, "--out", out},
                                   120000);
}

// The box of a picture's pixels that are more than half opaque, as a share of its width and height.
struct Ink {
    double width = 0;
    double height = 0;
    double red = 0;  // the mean red and blue of those pixels, 0 to 255
    double blue = 0;
};

Ink inkOf(const std::string& path) {
    Ink ink;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded)
        return ink;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    double red = 0, blue = 0, count = 0;
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            if ((row[x] >> 24) <= 128)
                continue;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            red += row[x] >> 16 & 0xFF, blue += row[x] & 0xFF, ++count;
        }
    }
    if (count > 0)
        ink = Ink{double(x1 - x0 + 1) / s->w, double(y1 - y0 + 1) / s->h, red / count, blue / count};
    SDL_FreeSurface(s);
    return ink;
}

TEST(PictureTool, EveryManifestNameIsAPngOfExactlyItsSize) {
    // The program's own manifest (made by the build), and the fixtures of the cards and families.
    const struct {
        const char* manifest;
        const char* folder;
    } kSets[] = {
        {TABLORA_RESOURCES_DIR "/pictures.manifest", TABLORA_PICTURES_DIR},
        {TABLORA_FIXTURES_DIR "/pictures/cards.manifest", TABLORA_TEST_PICTURES_DIR "/cards"},
        {TABLORA_FIXTURES_DIR "/pictures/families.manifest", TABLORA_TEST_PICTURES_DIR "/families"},
    };
    for (const auto& set : kSets) {
        SCOPED_TRACE(set.manifest);
        for (const auto& [name, size] : manifest(set.manifest)) {
            SCOPED_TRACE(name);
            EXPECT_EQ(TextureCache::readPngSize(std::string(set.folder) + "/" + name), size);
        }
    }
}

TEST(PictureTool, WritesTheSameBytesOnEveryRunAndNothingOutsideItsFolder) {
    testsupport::TempFolder folder;
    const std::string fixture = TABLORA_FIXTURES_DIR "/pictures/cards.manifest";
    ASSERT_EQ(runTool(fixture, folder.path() + "again"), 0);
    for (const auto& entry : manifest(fixture)) {
        SCOPED_TRACE(entry.first);
        auto built = engine::Files::readFile(TABLORA_TEST_PICTURES_DIR "/cards/" + entry.first);
        auto again = engine::Files::readFile(folder.path() + "again/" + entry.first);
        ASSERT_TRUE(built && again);
        EXPECT_TRUE(*built == *again);
    }
    // Names that would leave the output folder are refused; the good line still counts.
    const std::string hostile = folder.path() + "hostile.manifest";
    ASSERT_TRUE(
        engine::Files::writeAll(hostile, "../escaped.png 10 10\n/tmp/absolute.png 10 10\nkept.png 12 8\n"));
    ASSERT_EQ(runTool(hostile, folder.path() + "out"), 0);
    EXPECT_FALSE(engine::Files::readFile(folder.path() + "escaped.png"));
    EXPECT_EQ(TextureCache::readPngSize(folder.path() + "out/kept.png"), Size(12, 8));
}

TEST(PictureTool, MakesEveryCardPart) {
    const std::string dir = TABLORA_TEST_PICTURES_DIR "/cards/";
    // Thirteen ranks, drawn large in red (the card tints them black for suits 3 and 4).
    for (int rank = 1; rank <= 13; ++rank) {
        SCOPED_TRACE(rank);
        Ink ink = inkOf(dir + "img_card_" + std::to_string(rank) + ".png");
        EXPECT_GE(ink.height, 0.85);
        EXPECT_GE(ink.width, 0.3);  // a J is narrow
        EXPECT_GT(ink.red, 150);
        EXPECT_LT(ink.blue, 80);
    }
    // Four suits: 1 and 2 red, 3 and 4 black; six court panels; both backs; the two marks.
    for (int suit = 1; suit <= 4; ++suit) {
        SCOPED_TRACE(suit);
        Ink ink = inkOf(dir + "img_card_0_" + std::to_string(suit) + ".png");
        EXPECT_GE(ink.height, 0.8);
        if (suit <= 2)
            EXPECT_GT(ink.red, 150);
        else
            EXPECT_LT(ink.red, 60);
    }
    for (const std::string name :
         {"img_card_c_1", "img_card_c_2", "img_card_c_3", "img_card_c_4", "img_card_c_5", "img_card_c_6",
          "img_card_up", "img_card_up1", "img_card_eat", "img_card_deck", "img_card_bg"}) {
        SCOPED_TRACE(name);
        Ink ink = inkOf(dir + name + ".png");
        EXPECT_GE(ink.width, 0.9);
        EXPECT_GE(ink.height, 0.9);
    }
    // The two backs differ (the second one is the money rooms' back).
    EXPECT_NE(engine::Files::readFile(dir + "img_card_up.png"),
              engine::Files::readFile(dir + "img_card_up1.png"));
}

}  // namespace
