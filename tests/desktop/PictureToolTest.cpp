// The picture tool: every manifest name becomes a PNG of exactly its size, the same bytes on
// every run; the card parts come out as the cards need them.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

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

int runTool(const std::string& manifestPath, const std::string& out,
            const std::string& font = TABLORA_PICTURE_FONT) {
    return testsupport::runProgram(
        {TABLORA_PYTHON, TABLORA_PICTURE_TOOL, "--manifest", manifestPath, "--font", font, "--out", out},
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

TEST(PictureTool, BackdropsBannersBarsAndPlainPanelsShowNoName) {
    // Pictures that carry no text come out the same when the tool has no font at all: a missing
    // font makes any text the tool would draw fail the run. Each is named with its built folder.
    const std::string families = TABLORA_TEST_PICTURES_DIR "/families/";
    const std::string program = TABLORA_PICTURES_DIR "/";
    const std::vector<std::pair<std::string, std::string>> kPlain = {
        {families, "img_bg_lobby.png"},           {families, "gift_card_bonus.png"},
        {families, "img_loading_processbar.png"}, {families, "img_progress_track_bg.png"},
        {families, "slider_volume_knob.png"},     {families, "img_menu_row_bg.png"},
        {program, "img_splash_bg.png"},           {program, "img_splash_processbg.png"},
        {program, "img_splash_processbar.png"},   {program, "background_home.png"},
        {program, "img_room_top_center.png"},     {program, "layer_vip_detail1.png"},
    };
    const auto sizes = manifest(TABLORA_FIXTURES_DIR "/pictures/families.manifest");
    const auto programSizes = manifest(TABLORA_RESOURCES_DIR "/pictures.manifest");
    std::string lines;
    for (const auto& [folder, name] : kPlain) {
        const auto& from = folder == program ? programSizes : sizes;
        ASSERT_EQ(from.count(name), 1u) << name;
        const Size size = from.at(name);
        lines += name + " " + std::to_string(int(size.width)) + " " + std::to_string(int(size.height)) + "\n";
    }
    testsupport::TempFolder folder;
    ASSERT_TRUE(engine::Files::writeAll(folder.path() + "plain.manifest", lines));
    ASSERT_EQ(
        runTool(folder.path() + "plain.manifest", folder.path() + "out", folder.path() + "no-such-font.ttf"),
        0);
    for (const auto& [from, name] : kPlain) {
        SCOPED_TRACE(name);
        auto built = engine::Files::readFile(from + name);
        auto fontless = engine::Files::readFile(folder.path() + "out/" + name);
        ASSERT_TRUE(built && fontless);
        EXPECT_TRUE(*built == *fontless);
    }
    // A banner carries the product's word mark and nothing of its name: every banner of a size is
    // the same picture, the login screen's among them.
    const auto banner = engine::Files::readFile(families + "img_banner_home.png");
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner, engine::Files::readFile(families + "img_logo_top.png"));
    EXPECT_EQ(banner, engine::Files::readFile(program + "img_banner_login.png"));
    const Ink ink = inkOf(families + "img_banner_home.png");
    EXPECT_GE(ink.width, 0.95);
    EXPECT_GE(ink.height, 0.95);
}

// The middle half of a picture (where a disc or plate carries its symbol), one ARGB value a pixel.
std::vector<uint32_t> middleOf(const std::string& path) {
    std::vector<uint32_t> pixels;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded)
        return pixels;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    for (int y = s->h / 4; y < s->h * 3 / 4; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        pixels.insert(pixels.end(), row + s->w / 4, row + s->w * 3 / 4);
    }
    SDL_FreeSurface(s);
    return pixels;
}

// The share of two pictures' pixels whose colours lie clearly apart.
double apart(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.empty() || a.size() != b.size())
        return 0;
    size_t differing = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        int distance = 0;
        for (int shift : {24, 16, 8, 0})
            distance += std::abs(int(a[i] >> shift & 0xFF) - int(b[i] >> shift & 0xFF));
        differing += distance > 96 ? 1 : 0;
    }
    return double(differing) / double(a.size());
}

TEST(PictureTool, TheThingsOfASetAreDrawnApartNotOnlyInTheirFrame) {
    // Each the printf pattern of a set the screens show side by side, and its numbers: told apart
    // by what each depicts, not by its ring's colour alone.
    const struct {
        const char* pattern;
        int first;
        int last;
    } kSets[] = {
        {"icon_throw%d.png", 1, 6},       // the items thrown at a seat
        {"img_charge_coin%d.png", 0, 5},  // the top-up rows' offers, smallest to largest
        {"img_charge_chip%d.png", 0, 5},
        {"emo%d_1.png", 0, 27},  // the chat's emoticon faces
        // The Tai Xiu table's dice faces by their pips, and its coins by their values.
        {"icon_sicbo_%d.png", 1, 6},
        {"img_sicbo_mat%d.png", 1, 6},
        {"btn_bet_rub_%d.png", 0, 8},
        {"btn_bet_xu_%d.png", 0, 8},
    };
    for (const auto& set : kSets) {
        std::vector<std::vector<uint32_t>> middles;
        char name[64];
        for (int i = set.first; i <= set.last; ++i) {
            std::snprintf(name, sizeof name, set.pattern, i);
            middles.push_back(middleOf(TABLORA_PICTURES_DIR "/" + std::string(name)));
            ASSERT_FALSE(middles.back().empty()) << name;
        }
        for (size_t i = 0; i < middles.size(); ++i)
            for (size_t j = i + 1; j < middles.size(); ++j)
                EXPECT_GT(apart(middles[i], middles[j]), 0.02)
                    << set.pattern << ": " << set.first + int(i) << " and " << set.first + int(j);
    }
}

TEST(PictureTool, TheTableMarksAreDrawnAsWhatTheyAreNotAsThePlainPanel) {
    // The Sam badge, the one-card warning, the jackpot icon and the result board's title, each
    // beside a name the tool knows nothing of, of the same size, which it draws as its plain panel.
    const std::vector<std::pair<std::string, Size>> kMarks = {{"img_sam_1.png", Size(28, 28)},
                                                              {"img_sam_bao.png", Size(56, 56)},
                                                              {"img_iconhumainscene.png", Size(64, 64)},
                                                              {"img_title_result_game.png", Size(260, 50)}};
    std::string lines;
    for (size_t i = 0; i < kMarks.size(); ++i) {
        const std::string size =
            std::to_string(int(kMarks[i].second.width)) + " " + std::to_string(int(kMarks[i].second.height));
        lines += kMarks[i].first + " " + size + "\nzz_unnamed_" + std::to_string(i) + ".png " + size + "\n";
    }
    testsupport::TempFolder folder;
    ASSERT_TRUE(engine::Files::writeAll(folder.path() + "marks.manifest", lines));
    ASSERT_EQ(runTool(folder.path() + "marks.manifest", folder.path() + "out"), 0);
    for (size_t i = 0; i < kMarks.size(); ++i) {
        SCOPED_TRACE(kMarks[i].first);
        const auto mark = engine::Files::readFile(folder.path() + "out/" + kMarks[i].first);
        const auto plain =
            engine::Files::readFile(folder.path() + "out/zz_unnamed_" + std::to_string(i) + ".png");
        ASSERT_TRUE(mark && plain);
        EXPECT_FALSE(*mark == *plain);
    }
    // The badge and the warning are red, which the slate panel never is.
    for (const char* red : {"img_sam_1.png", "img_sam_bao.png"}) {
        const Ink ink = inkOf(folder.path() + "out/" + red);
        EXPECT_GT(ink.red, ink.blue + 40) << red;
    }
}

}  // namespace
