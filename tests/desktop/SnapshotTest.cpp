// Off-screen snapshots: the gallery scene painted by the software renderer, checked pixel by
// pixel against its draw list (pictures show over the background, clips hide what lies outside
// them, letters stay inside their labels), the stage's fade, and the program's own --snapshot.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "desktop/Painter.h"
#include "desktop/Snapshot.h"
#include "desktop/support/BusyTable.h"
#include "desktop/support/Child.h"
#include "desktop/support/Gallery.h"
#include "desktop/support/LayoutWatch.h"
#include "engine/EditBox.h"
#include "engine/Files.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/ProgressTimer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "engine/TextureCache.h"
#include "engine/support/TempFolder.h"

namespace {
using engine::Rect;
using engine::Vec2;

constexpr uint32_t argb(const engine::Color3& c) {
    return 0xFF000000u | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
}
const uint32_t kBackground = argb(testsupport::Gallery::kBackground);

// The gallery's pictures are the picture tool's output for the fixture manifests.
class GallerySnapshot : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Files::instance().addSearchPath(TABLORA_TEST_PICTURES_DIR "/cards");
        engine::Files::instance().addSearchPath(TABLORA_TEST_PICTURES_DIR "/families");
        gallery.build(rig.scene());
        rig.frame();
        ASSERT_TRUE(snapshot.isValid());
        snapshot.paint(rig.draws());
    }

    // The pixel under a design point (the snapshot is the design's own size, y down).
    uint32_t at(float x, float y) const {
        return snapshot.pixel(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(480 - y)));
    }
    // Whether every pixel whose centre lies in the design rectangle has the colour (or, with
    // `equal` false, whether at least one differs from it).
    bool allAre(const Rect& r, uint32_t colour) const {
        for (float y = r.origin.y + 0.5f; y < r.origin.y + r.size.height; y += 1) {
            for (float x = r.origin.x + 0.5f; x < r.origin.x + r.size.width; x += 1) {
                if (at(x, y) != colour)
                    return false;
            }
        }
        return true;
    }

    engine::TestRig rig;
    testsupport::Gallery gallery;
    desktop::Snapshot snapshot;
};

// Every node of the tree of that type for which `take` holds, in drawing order.
template <class T, class Take>
void collect(engine::Node* node, Take take, std::vector<T*>& out) {
    if (auto* typed = dynamic_cast<T*>(node); typed && take(*typed))
        out.push_back(typed);
    for (engine::Node* child : node->getChildren())
        collect<T>(child, take, out);
}

// The largest difference of one channel between two surfaces of one size.
int largestDifference(const SDL_Surface* a, const SDL_Surface* b) {
    int largest = 0;
    for (int y = 0; y < a->h; ++y) {
        const auto* ra =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(a->pixels) + y * a->pitch);
        const auto* rb =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(b->pixels) + y * b->pitch);
        for (int x = 0; x < a->w; ++x) {
            for (int shift = 0; shift < 32; shift += 8) {
                const int ca = static_cast<int>(ra[x] >> shift & 0xFF),
                          cb = static_cast<int>(rb[x] >> shift & 0xFF);
                largest = std::max(largest, std::abs(ca - cb));
            }
        }
    }
    return largest;
}

// The gallery's turn ring at shares of a turn both ways and its turned card at other angles,
// painted at the design size and in two larger windows: each fan painted row by row comes out
// within one level per channel of its triangles painted one by one.
TEST_F(GallerySnapshot, TurnRingsAndTurnedPicturesPaintAsTheirTrianglesDo) {
    std::vector<engine::ProgressTimer*> rings;
    collect<engine::ProgressTimer>(
        rig.scene(),
        [](const engine::ProgressTimer& t) { return t.getType() == engine::ProgressTimer::Type::Radial; },
        rings);
    std::vector<engine::Sprite*> turned;
    collect<engine::Sprite>(
        rig.scene(), [](const engine::Sprite& s) { return s.getRotation() != 0; }, turned);
    ASSERT_EQ(rings.size(), 1u);
    ASSERT_EQ(turned.size(), 1u);
    struct Case {
        float percentage;
        bool reverse;
        float degrees;
    };
    const Case kCases[] = {{70, false, 12},    {0.4f, false, 1},      {12.5f, true, 45},
                           {25, false, 90},    {37, true, 133.3f},    {50, false, 180},
                           {87.5f, true, 271}, {99.6f, false, -7.5f}, {100, true, 359}};
    const int kSizes[][2] = {{800, 480}, {1100, 660}, {1600, 960}};
    for (const auto& size : kSizes) {
        desktop::Painter rows, plain;
        plain.setPlainTriangles(true);
        for (const Case& c : kCases) {
            SCOPED_TRACE(testing::Message()
                         << size[0] << " wide, " << c.percentage << " %, " << c.degrees << " degrees");
            rings[0]->setPercentage(c.percentage);
            rings[0]->setReverseDirection(c.reverse);
            turned[0]->setRotation(c.degrees);
            rig.frame();
            SDL_Surface* painted =
                SDL_CreateRGBSurfaceWithFormat(0, size[0], size[1], 32, SDL_PIXELFORMAT_ARGB8888);
            SDL_Surface* expected =
                SDL_CreateRGBSurfaceWithFormat(0, size[0], size[1], 32, SDL_PIXELFORMAT_ARGB8888);
            ASSERT_TRUE(painted && expected);
            ASSERT_TRUE(rows.paint(rig.draws(), painted));
            ASSERT_TRUE(plain.paint(rig.draws(), expected));
            EXPECT_LE(largestDifference(painted, expected), 1);
            SDL_FreeSurface(painted);
            SDL_FreeSurface(expected);
        }
    }
}

TEST_F(GallerySnapshot, PicturesShowOverTheBackgroundAndClipsHideWhatLiesOutsideThem) {
    ASSERT_GE(gallery.pictures.size(), 12u);
    for (engine::Sprite* sprite : gallery.pictures) {
        const engine::DrawItem* item = rig.draws().find(sprite);
        ASSERT_NE(item, nullptr);
        SCOPED_TRACE(item->picture());
        // Every picture was a file the tool wrote, not a stand-in from the manifest.
        ASSERT_EQ(sprite->getTexture()->getSource(), engine::Texture::Source::File);
        Vec2 centre(item->rect.origin.x + item->rect.size.width / 2,
                    item->rect.origin.y + item->rect.size.height / 2);
        EXPECT_NE(at(centre.x, centre.y), kBackground);
    }
    for (const Rect& r : gallery.clippedAway) {
        SCOPED_TRACE(::testing::Message() << "hidden " << r.origin.x << "," << r.origin.y);
        EXPECT_TRUE(allAre(r, kBackground));
    }
    for (const Rect& r : gallery.clippedIn) {
        SCOPED_TRACE(::testing::Message() << "shown " << r.origin.x << "," << r.origin.y);
        EXPECT_FALSE(allAre(r, kBackground));
    }
    // Around the edit box the felt shows; its caret shows at the text's end while it is edited.
    ASSERT_TRUE(gallery.editBox->isEditing());
    snapshot.writePng(TABLORA_SNAPSHOT_DIR "/gallery.png");
}

TEST_F(GallerySnapshot, LettersLieInsideTheirLabelsRectangle) {
    for (engine::Label* label : gallery.labels) {
        const engine::DrawItem* item = rig.draws().find(label);
        ASSERT_NE(item, nullptr);
        SCOPED_TRACE(label->getString());
        const Rect& r = item->rect;
        // Inside: letters; in a band of 10 points around it, nothing but the background (the
        // band starts one point out, for pixels the rectangle's edge only grazes).
        EXPECT_FALSE(allAre(r, kBackground));
        const float band = 10;
        const Rect around[] = {
            Rect(r.origin.x - band, r.origin.y + r.size.height + 1, r.size.width + 2 * band, band - 1),
            Rect(r.origin.x - band, r.origin.y - band, r.size.width + 2 * band, band - 1),
            Rect(r.origin.x - band, r.origin.y, band - 1, r.size.height),
            Rect(r.origin.x + r.size.width + 1, r.origin.y, band - 1, r.size.height),
        };
        for (const Rect& side : around)
            EXPECT_TRUE(allAre(side, kBackground)) << side.origin.x << "," << side.origin.y;
    }
}

// The benchmark's crowded card table: every item reaches the list, and the top card of each hand
// shows its white background beside its turned bottom corner.
TEST(Snapshot, TheCrowdedTableShowsTheTopCardOfEachHand) {
    engine::TestRig rig;
    engine::Files::instance().addSearchPath(TABLORA_TEST_PICTURES_DIR "/cards");
    engine::Files::instance().addSearchPath(TABLORA_TEST_PICTURES_DIR "/families");
    testsupport::BusyTable table;
    table.build(rig.scene());
    rig.frame();
    ASSERT_EQ(rig.draws().size(), static_cast<size_t>(testsupport::BusyTable::kItems));
    desktop::Snapshot snapshot;
    snapshot.paint(rig.draws());
    ASSERT_FALSE(table.uncovered.empty());
    for (engine::Sprite* card : table.uncovered) {
        const Vec2 at = card->convertToWorldSpace(Vec2(40, 10));
        const uint32_t pixel = snapshot.pixel(static_cast<int>(at.x), static_cast<int>(480 - at.y));
        SCOPED_TRACE(::testing::Message() << std::hex << pixel);
        EXPECT_GT(pixel >> 16 & 0xFF, 200u);
        EXPECT_GT(pixel >> 8 & 0xFF, 200u);
        EXPECT_GT(pixel & 0xFF, 200u);
    }
    snapshot.writePng(TABLORA_SNAPSHOT_DIR "/busy_table.png");
}

// A label's letters are kept as one picture from frame to frame: whatever changes how they look
// shows in the next frame.
TEST(Snapshot, ALabelShowsItsNewTextColourOpacityAndPlace) {
    engine::TestRig rig;
    engine::Label* label = engine::Label::createWithTTF("Hello", "fonts/arial.ttf", 20);
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(100, 240);
    rig.scene()->addChild(label);
    desktop::Snapshot snapshot;
    struct Lit {
        int count = 0, right = 0, top = 480;
        uint32_t brightest = 0;  // the highest channel seen
        bool onlyRed = true;
    };
    auto paint = [&] {
        rig.frame();
        snapshot.paint(rig.draws());
        Lit lit;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 800; ++x) {
                const uint32_t p = snapshot.pixel(x, y) & 0xFFFFFF;
                if (p == 0)
                    continue;
                ++lit.count;
                lit.right = std::max(lit.right, x);
                lit.top = std::min(lit.top, y);
                lit.brightest = std::max({lit.brightest, p >> 16, p >> 8 & 0xFF, p & 0xFF});
                lit.onlyRed = lit.onlyRed && (p & 0xFFFF) == 0;
            }
        }
        return lit;
    };
    const Lit hello = paint();
    ASSERT_GT(hello.count, 50);
    EXPECT_EQ(hello.brightest, 255u);
    EXPECT_FALSE(hello.onlyRed);

    label->setString("Hello, world");
    const Lit longer = paint();
    EXPECT_GT(longer.count, hello.count);
    EXPECT_GT(longer.right, hello.right + 40);

    label->setTextColor(engine::Color4(255, 0, 0, 255));
    EXPECT_TRUE(paint().onlyRed);

    label->setOpacity(128);
    const Lit faded = paint();
    EXPECT_NEAR(static_cast<int>(faded.brightest), 128, 2);

    label->setPosition(100, 200);
    EXPECT_EQ(paint().top, longer.top + 40);
}

// A picture blown up far beyond the frame (a zoom) is painted only where it shows.
TEST(Snapshot, APictureFarLargerThanTheFrameShowsItsMiddle) {
    engine::TestRig rig;
    engine::Files::instance().addSearchPath(TABLORA_TEST_PICTURES_DIR "/cards");
    engine::Sprite* card = engine::Sprite::create("img_card_bg.png");
    card->setAnchorPoint(Vec2(0.5f, 0.5f));
    card->setPosition(400, 240);
    card->setScale(400);
    rig.scene()->addChild(card);
    rig.frame();
    desktop::Snapshot snapshot;
    snapshot.paint(rig.draws());
    EXPECT_EQ(snapshot.pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(snapshot.pixel(799, 479), 0xFFFFFFFFu);
}

TEST(Snapshot, TheStagesFadeCoversTheFrame) {
    engine::TestRig rig;
    rig.scene()->addChild(engine::LayerColor::create(engine::Color4(200, 100, 50, 255)));
    rig.stage().replaceScene(engine::Scene::create(), 1.0, engine::Color3(0, 0, 0));
    rig.frames(11);  // a quarter of the way through: the old scene under a quarter of black
    ASSERT_EQ(rig.draws()[rig.draws().size() - 1].kind, "fade");
    desktop::Snapshot snapshot;
    snapshot.paint(rig.draws());
    const uint8_t cover = rig.draws()[rig.draws().size() - 1].opacity;
    ASSERT_GT(cover, 40);
    ASSERT_LT(cover, 215);
    const uint32_t pixel = snapshot.pixel(400, 240);
    const int red = static_cast<int>(pixel >> 16 & 0xFF);
    EXPECT_NEAR(red, 200 * (255 - cover) / 255, 2);
}

// The program paints its frame off-screen after the frames asked for and writes it.
TEST(Snapshot, TheProgramWritesItsFrameAfterTheFrames) {
    testsupport::TempFolder folder;
    const std::string file = folder.path() + "program.png";
    ASSERT_EQ(testsupport::runProgram(
                  {TABLORA_PROGRAM, layout_watch::kProgramOption, "--frames", "3", "--snapshot", file}, 60000,
                  {"XDG_DATA_HOME=" + folder.path() + "data", "XDG_CONFIG_HOME=" + folder.path() + "config"}),
              0);
    ASSERT_EQ(engine::TextureCache::readPngSize(file), engine::Size(800, 480));
    SDL_Surface* surface = IMG_Load(file.c_str());
    ASSERT_NE(surface, nullptr);
    SDL_FreeSurface(surface);
    layout_watch::expectCheckedByTheProgram(file);
    // Kept beside the gallery: the program's screen as it stands.
    engine::Files::writeAll(TABLORA_SNAPSHOT_DIR "/program.png", *engine::Files::readFile(file));
}

// The card-check start option shows the card-check screen: the first hand card lies at
// (90, 400), its white face between its corner rank and its big suit.
TEST(Snapshot, TheCardCheckOptionShowsTheCardCheckScreen) {
    testsupport::TempFolder folder;
    const std::string file = folder.path() + "card-check.png";
    ASSERT_EQ(testsupport::runProgram(
                  {TABLORA_PROGRAM, "--card-check", "--frames", "3", "--snapshot", file}, 60000,
                  {"XDG_DATA_HOME=" + folder.path() + "data", "XDG_CONFIG_HOME=" + folder.path() + "config"}),
              0);
    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(surface, nullptr);
    auto pixel = [surface](int x, int designY) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                            (480 - designY) * surface->pitch);
        return row[x];
    };
    EXPECT_EQ(pixel(108, 425) & 0xFFFFFFu, 0xFFFFFFu);  // the card's face
    EXPECT_EQ(pixel(120, 425) & 0xFFFFFFu, 0u);         // between two cards
    SDL_FreeSurface(surface);
    engine::Files::writeAll(TABLORA_SNAPSHOT_DIR "/card-check.png", *engine::Files::readFile(file));
}

}  // namespace
