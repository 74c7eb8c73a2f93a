// Sprites, their picture sizes, the texture and sprite-frame caches and frame animation.
#include <gtest/gtest.h>

#include "engine/ActionInterval.h"
#include "engine/Files.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "support/Pictures.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {
// A rig whose search path is a temporary folder with one real picture and a manifest.
class SpriteTest : public ::testing::Test {
protected:
    // The body runs after m_folder and m_rig are built, so the folder exists to be written into,
    // and the search path is set before a test body starts.
    SpriteTest() {
        testsupport::writePngHeader(m_folder.path() + "real.png", 30, 20);
        testsupport::writeText(m_folder.path() + "not-png.png", "plain text, no header");
        // The frame_N.png and listed.png rows have no file behind them, so their sizes can come
        // only from here. The real.png row disagrees with its file on purpose, which lets a test
        // tell the two sources apart.
        testsupport::writeText(m_folder.path() + "pictures.manifest",
                               "# test pictures\nreal.png 99 99\nlisted.png 64 32\nnot-png.png 5 6\n"
                               "frame_1.png 10 10\nframe_2.png 10 10\nframe_3.png 10 10\n");
        Files::instance().setSearchPaths({m_folder.path()});
    }

    testsupport::TempFolder m_folder;  // made before the rig, so removed after it
    TestRig m_rig;
};
}  // namespace

TEST_F(SpriteTest, SizeComesFromTheFileThenTheManifestElseIsZeroWithOneLogLine) {
    struct Case {
        const char* name;
        Size size;
        bool shown;
    };
    const Case cases[] = {
        {"real.png", {30, 20}, true},    // the header wins over the manifest's 99 x 99
        {"listed.png", {64, 32}, true},  // no file: the manifest
        {"not-png.png", {5, 6}, true},   // a file that is no PNG: the manifest
        {"missing.png", {0, 0}, false},  // neither
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A picture that cannot be found still yields a sprite, not null. The failure shows in the
        // zero size, in hasPicture() and in the empty frame name.
        Sprite* sprite = Sprite::create(c.name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getContentSize(), c.size);
        EXPECT_EQ(sprite->hasPicture(), c.shown);
        EXPECT_EQ(sprite->getFrameName(), c.shown ? c.name : "");
    }
    // The loop has already asked for this picture once, so the single log line below shows that a
    // repeated miss is not logged again.
    Sprite::create("missing.png");
    EXPECT_EQ(m_rig.logLines(), std::vector<std::string>{"Picture not found: missing.png"});
    EXPECT_EQ(TextureCache::instance().getTextureForKey("real.png")->getSource(), Texture::Source::File);
    EXPECT_EQ(TextureCache::instance().getTextureForKey("listed.png")->getSource(),
              Texture::Source::Manifest);
}

TEST_F(SpriteTest, SettingAFrameByNameUsesTheCacheThenThePictureAndKeepsTheFrameWhenMissing) {
    Texture* texture = TextureCache::instance().addImage("listed.png");
    // The name "part" is neither a file nor a manifest row, so only the frame cache can supply it.
    // The frame covers 16 x 32 of the 64 x 32 picture, and the sprite must take the size of the
    // frame.
    SpriteFrameCache::instance().addSpriteFrame(SpriteFrame::create(texture, Rect(8, 0, 16, 32)), "part");

    Sprite* sprite = Sprite::createWithSpriteFrameName("part");
    EXPECT_EQ(sprite->getContentSize(), Size(16, 32));
    EXPECT_EQ(sprite->getTextureRect(), Rect(8, 0, 16, 32));
    EXPECT_EQ(sprite->getPictureName(), "listed.png");

    // This name was not added to the frame cache here, so the call falls back on the picture
    // itself and takes its whole 30 x 20.
    EXPECT_TRUE(sprite->setSpriteFrame("real.png"));
    EXPECT_EQ(sprite->getFrameName(), "real.png");
    EXPECT_EQ(sprite->getContentSize(), Size(30, 20));

    // Emptied here so that the count below covers the two failed calls alone: two misses of one
    // name, one line.
    m_rig.clearLog();
    EXPECT_FALSE(sprite->setSpriteFrame("gone.png"));
    EXPECT_FALSE(sprite->setSpriteFrame("gone.png"));
    EXPECT_EQ(sprite->getFrameName(), "real.png");
    EXPECT_EQ(sprite->getContentSize(), Size(30, 20));
    EXPECT_EQ(m_rig.logLines().size(), 1u);

    // An empty name is refused like a missing one, and the frame shown before stays.
    EXPECT_FALSE(sprite->setSpriteFrame(""));
    EXPECT_EQ(sprite->getFrameName(), "real.png");
}

TEST_F(SpriteTest, AFrameKeepsItsPictureAfterTheTextureCacheDropsIt) {
    SpriteFrame* frame = SpriteFrame::createWithPicture("listed.png");
    SpriteFrameCache::instance().addSpriteFrame(frame, "listed.png");
    // The frame was made before the removal and holds the texture itself, so the sprite made from
    // it below still knows the size 64 x 32.
    TextureCache::instance().removeTextureForKey("listed.png");
    EXPECT_FALSE(TextureCache::instance().hasTexture("listed.png"));
    Sprite* sprite = Sprite::createWithSpriteFrameName("listed.png");
    EXPECT_EQ(sprite->getContentSize(), Size(64, 32));
    // The same pointer shows that the sprite uses the texture of the frame and no newly loaded
    // one.
    EXPECT_EQ(sprite->getTexture(), frame->getTexture());
}

TEST_F(SpriteTest, FlipsTextureRectangleAndDrawing) {
    // With a rectangle given, the content size is that of the rectangle, 10 x 12, and not the 64 x
    // 32 of the picture.
    Sprite* sprite = Sprite::create("listed.png", Rect(0, 0, 10, 12));
    EXPECT_EQ(sprite->getContentSize(), Size(10, 12));
    sprite->setFlippedX(true);
    EXPECT_TRUE(sprite->isFlippedX());
    EXPECT_FALSE(sprite->isFlippedY());
    Sprite* empty = Sprite::create();
    m_rig.scene()->addChild(sprite);
    m_rig.scene()->addChild(empty);
    // The draw list is filled by stepping a frame, so both sprites must be in the scene before
    // this and the lookups come after it.
    m_rig.frame();
    const DrawItem* item = m_rig.draws().find(sprite);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->kind, "sprite");
    EXPECT_EQ(item->picture(), "listed.png");
    EXPECT_EQ(m_rig.draws().find(empty), nullptr);  // an empty sprite draws nothing
}

TEST_F(SpriteTest, AnimationShowsEachFrameForItsDelayAndStopsOnTheLast) {
    Animation animation;
    animation.frames = {"frame_1.png", "frame_2.png", "frame_3.png"};
    animation.delayPerFrame = 0.1;
    Sprite* sprite = Sprite::create("real.png");
    m_rig.scene()->addChild(sprite);
    Animate* animate = Animate::create(animation);
    // Three frames of 0.1 s each.
    EXPECT_NEAR(animate->getDuration(), 0.3, 1e-6);
    sprite->runAction(animate);
    std::vector<std::string> shown;
    // Fourteen frames of 0.025 s make 0.35 s, past the 0.3 s of the animation. Entry i is read
    // after i + 1 frames, so shown[4] belongs to 5 x 0.025 = 0.125 s.
    for (int i = 0; i < 14; ++i) {
        m_rig.frame();
        shown.push_back(sprite->getFrameName());
    }
    EXPECT_EQ(shown[0], "frame_1.png");   // 0.025 s
    EXPECT_EQ(shown[4], "frame_2.png");   // 0.125 s
    EXPECT_EQ(shown[8], "frame_3.png");   // 0.225 s
    EXPECT_EQ(shown[13], "frame_3.png");  // done
    // The finished action has left the sprite, while its last frame stays on show.
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST(TextureCacheManifest, ParsesRowsSkipsCommentsAndLogsBadLines) {
    TestRig rig;
    auto sizes = TextureCache::parseManifest("# comment\n\na.png 10 20\nbad.png ten 3\nb.png 1.5 2\n");
    // Five lines go in: the comment and the blank one are skipped silently, the row with "ten" is
    // dropped with a log line, and two rows remain.
    EXPECT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes["a.png"], Size(10, 20));
    // Sizes may be fractions, so "1.5" is a good value and not a bad line.
    EXPECT_EQ(sizes["b.png"], Size(1.5f, 2));
    EXPECT_EQ(rig.logLines(), std::vector<std::string>{"Bad picture manifest line: bad.png ten 3"});
}
