// The splash: the stored sound settings on the first and a later start, the bar from 0 to the
// fade that starts only once the loader has finished, and a splash replaced while it loads.
// Threaded: the splash's loader paces its steps on a worker thread.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ProgressTimer.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/WAudioControl.h"
#include "kit/WLoadding.h"
#include "shell/BaseScene.h"
#include "shell/SplashScene.h"

namespace {

struct SplashTest : ::testing::Test {
    SplashScene* start() {
        SplashScene* splash = SplashScene::scene();
        rig.stage().replaceSceneNow(splash);
        rig.frame();
        return splash;
    }
    // One frame; then, when the bar stands where the loader lets a step go (0 or 50), a bounded
    // wait for the worker to hand that step over.
    void loaderFrame(const engine::ProgressTimer& bar) {
        rig.frame();
        const float shown = bar.getPercentage();
        if (std::fabs(shown) < WLoadding::kCaughtUp || std::fabs(shown - 50) < WLoadding::kCaughtUp)
            rig.waitPosted(1, 0.2);
    }
    engine::TestRig rig;
};

TEST_F(SplashTest, TheStoredSoundSettingsAreAppliedAndWrittenOnTheFirstStartOnly) {
    struct Case {
        const char* name;
        bool stored;  // after the first: music stored off, sound on
        float music;
        float effects;
        bool musicAfter;
    };
    const Case cases[] = {
        {"first start", false, 1.0f, 1.0f, true},
        {"later start", true, 0.0f, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Settings& settings = rig.settings();
        if (c.stored) {
            settings.setBool(SplashScene::kKeyDefault, false);
            settings.setBool(SplashScene::kKeyMusic, false);
            settings.setBool(SplashScene::kKeySound, true);
        }
        start();
        WAudioControl* audio = WAudioControl::getInstance();
        EXPECT_EQ(audio->getVolumeBackground(), c.music);
        EXPECT_EQ(audio->getVolumeEffect(), c.effects);
        EXPECT_TRUE(audio->getEnable());
        EXPECT_FALSE(audio->getNewEngine());
        EXPECT_FALSE(settings.getBool(SplashScene::kKeyDefault, true));
        EXPECT_EQ(settings.getBool(SplashScene::kKeyMusic, !c.musicAfter), c.musicAfter);
        EXPECT_TRUE(settings.getBool(SplashScene::kKeySound, false));
        // Vibration stays unstored: it reads as on until the settings box stores it.
        EXPECT_FALSE(settings.has(SplashScene::kKeyVibrate));
    }
}

TEST_F(SplashTest, TheBarStartsAtZeroAndTheFadeToTheHubStartsOnlyOnceTheLoaderHasFinished) {
    SplashScene* splash = start();
    EXPECT_NE(rig.findByPicture("img_splash_bg.png"), nullptr);
    EXPECT_NE(rig.findByPicture("txt_splash_load.png"), nullptr);
    const engine::ProgressTimer& bar = *splash->getProgressBar();
    EXPECT_EQ(bar.getShownPicture(), "img_splash_processbar.png");
    EXPECT_EQ(bar.getPercentage(), 0.0f);
    // The frame at y 60 (34 high) and the caption (30 high) right under it.
    EXPECT_EQ(rig.findByPicture("txt_splash_load.png")->getPosition(), engine::Vec2(400, 60 - 17 - 15));

    float highest = 0;
    int frames = 0;
    while (!rig.stage().isFading() && frames++ < 400) {
        EXPECT_GE(bar.getPercentage(), highest);
        highest = bar.getPercentage();
        loaderFrame(bar);
    }
    ASSERT_TRUE(rig.stage().isFading()) << "the bar stopped at " << bar.getPercentage();
    // Only the finished report (100) starts the fade; the bar climbed past 99 first.
    EXPECT_EQ(bar.getPercentage(), 100.0f);
    EXPECT_GT(highest, 99.0f);
    // One second of fade, then the hub runs on its login screen.
    rig.advance(SplashScene::kFadeSeconds + 0.1);
    ASSERT_NE(BaseScene::existing(), nullptr);
    EXPECT_EQ(rig.scene(), BaseScene::existing());
    ASSERT_NE(BaseScene::existing()->getCurrentScene(), nullptr);
    EXPECT_EQ(BaseScene::existing()->getCurrentScene()->getTag(), kSceneLogin);
    EXPECT_FALSE(rig.stage().isFading());
}

// A splash replaced while it loads (a return to the foreground puts another screen up) is never
// called back, even while something still holds it: its loader goes as it leaves the stage, and
// the screen that replaced it stays.
TEST_F(SplashTest, ASplashReplacedWhileLoadingIsNeverCalledBack) {
    engine::RefPtr<SplashScene> splash(start());
    const engine::ProgressTimer& bar = *splash->getProgressBar();
    for (int i = 0; i < 10; ++i)
        loaderFrame(bar);
    const float shown = bar.getPercentage();
    ASSERT_GT(shown, 0.0f);
    engine::Scene* other = engine::Scene::create();
    rig.stage().replaceSceneNow(other);
    for (int i = 0; i < 300; ++i)
        loaderFrame(bar);
    EXPECT_EQ(bar.getPercentage(), shown);
    EXPECT_EQ(rig.scene(), other);
    EXPECT_FALSE(rig.stage().isFading());
}

}  // namespace
