// The frame painted into windows of other shapes: the login screen at 1000 x 400 (the design
// scaled by 400 / 480 between plain black margins) and at the smallest window, 640 x 384, each
// written to the snapshot folder; nothing painted in the margins; past three times the design,
// the frame painted at twice the design and stretched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "desktop/DesktopWindow.h"
#include "desktop/Snapshot.h"
#include "engine/Files.h"
#include "engine/Settings.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/WXmlReader.h"
#include "lobby/MainScene.h"
#include "shell/BaseScene.h"

namespace {

TEST(ScaledFrame, TheLoginScreenKeepsItsShapeInAWideWindowAndAtTheSmallestOne) {
    engine::TestRig rig;
    engine::Files::instance().addSearchPath(TABLORA_PICTURES_DIR);
    WXmlReader::getInstance()->preload("strings.xml");
    rig.settings().setString("HOTLINE", "1900 1234");
    rig.stage().replaceScene(BaseScene::getInstance());
    rig.frame();
    rig.advance(0.5);
    struct Case {
        int width, height;
        const char* name;
        int left, top;  // the design's corner
    };
    const Case kCases[] = {
        {1000, 400, "login-1000x400.png", 166, 0},
        {desktop::DesktopWindow::kMinimumWidth, desktop::DesktopWindow::kMinimumHeight, "login-640x384.png",
         0, 0},
        {800, 600, "login-800x600.png", 0, 60},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        desktop::Snapshot snapshot(c.width, c.height);
        ASSERT_TRUE(snapshot.isValid());
        snapshot.paint(rig.draws());
        ASSERT_TRUE(snapshot.writePng(std::string(TABLORA_SNAPSHOT_DIR "/") + c.name));
        const float scale = std::min(c.width / 800.0f, c.height / 480.0f);
        const int right = c.left + static_cast<int>(800 * scale),
                  bottom = c.top + static_cast<int>(480 * scale);
        int painted = 0, margin = 0;
        for (int y = 0; y < c.height; y += 3) {
            for (int x = 0; x < c.width; x += 3) {
                const bool inside = x >= c.left && x < right && y >= c.top && y < bottom;
                const bool black = (snapshot.pixel(x, y) & 0xFFFFFFu) == 0;
                painted += inside && !black;
                margin += !inside && !black;
            }
        }
        EXPECT_EQ(margin, 0) << "the margins stay plain";
        EXPECT_GT(painted, 1000);
    }
}

// A window more than three times the design (one of the design's shape, a wide one and a tall
// one, with margins) shows the frame painted at twice the design, each pixel the nearest of it,
// and plain margins.
TEST(ScaledFrame, AWindowPastThreeTimesTheDesignShowsTheFramePaintedAtTwiceTheDesignStretched) {
    engine::TestRig rig;
    engine::Files::instance().addSearchPath(TABLORA_PICTURES_DIR);
    WXmlReader::getInstance()->preload("strings.xml");
    rig.stage().replaceScene(MainScene::scene());
    rig.frame();
    rig.advance(1.5);
    desktop::Snapshot twice(1600, 960);
    ASSERT_TRUE(twice.isValid());
    twice.paint(rig.draws());
    const int kSizes[][2] = {{2880, 1728}, {3200, 1600}, {2500, 1600}};
    for (const auto& size : kSizes) {
        const int width = size[0], height = size[1];
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        const engine::ViewFit fit = engine::fitDesign(engine::Size(800, 480), engine::Size(width, height));
        ASSERT_GT(fit.scale, 3);
        desktop::Snapshot snapshot(width, height);
        ASSERT_TRUE(snapshot.isValid());
        snapshot.paint(rig.draws());
        const int left = static_cast<int>(fit.left), top = static_cast<int>(fit.top);
        const int right = left + static_cast<int>(std::lround(800 * fit.scale)),
                  bottom = top + static_cast<int>(std::lround(480 * fit.scale));
        const float across = 2.0f / fit.scale;  // painted pixels a window pixel
        int differing = 0, margin = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const uint32_t shown = snapshot.pixel(x, y);
                if (x < left || x >= right || y < top || y >= bottom) {
                    margin += (shown & 0xFFFFFFu) != 0;
                    continue;
                }
                const int sx = static_cast<int>((static_cast<float>(x - left) + 0.5f) * across);
                const int sy = static_cast<int>((static_cast<float>(y - top) + 0.5f) * across);
                differing += shown != twice.pixel(std::min(sx, 1599), std::min(sy, 959));
            }
        }
        EXPECT_EQ(margin, 0);
        EXPECT_EQ(differing, 0);
    }
}

// The home screen's smallest texts (the game names, the bottom bar's captions) at the smallest
// window, for the eye: written to the snapshot folder.
TEST(ScaledFrame, TheHomeScreenAtTheSmallestWindow) {
    engine::TestRig rig;
    engine::Files::instance().addSearchPath(TABLORA_PICTURES_DIR);
    WXmlReader::getInstance()->preload("strings.xml");
    rig.stage().replaceScene(MainScene::scene());
    rig.frame();
    rig.advance(1.5);
    desktop::Snapshot snapshot(desktop::DesktopWindow::kMinimumWidth, desktop::DesktopWindow::kMinimumHeight);
    ASSERT_TRUE(snapshot.isValid());
    snapshot.paint(rig.draws());
    EXPECT_TRUE(snapshot.writePng(TABLORA_SNAPSHOT_DIR "/lobby-main-640x384.png"));
}

}  // namespace
