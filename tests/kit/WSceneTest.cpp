// WScene: the back key acts once per release, touch listeners replace each other, the touch
// callbacks decide what the screen claims, the accelerometer and the sound shortcut.
#include <gtest/gtest.h>

#include "engine/Audio.h"
#include "engine/Stage.h"
#include "kit/WScene.h"
#include "kit/WSprite.h"
#include "support/KitFixture.h"

using engine::Vec2;

namespace {
// The overrides only count and do not call the base class. multiBegins counts calls, not the
// touches in each call.
struct CountingScene : WScene {
    int backs = 0;
    int readings = 0;
    int multiBegins = 0;
    void onKeyBack() override { ++backs; }
    void onAcceleration(const engine::Acceleration&, engine::Event*) override { ++readings; }
    void onTouchesBegan(const std::vector<engine::Touch*>&, engine::Event*) override { ++multiBegins; }
};

class WSceneTest : public kittest::KitTest {
protected:
    // Installs the scene and runs one frame, so each test body starts with it already on the
    // stage.
    WSceneTest() {
        m_scene = engine::makeNode<CountingScene>();
        m_rig.stage().replaceScene(m_scene);
        m_rig.frame();
    }
    CountingScene* m_scene = nullptr;
};
}  // namespace

TEST_F(WSceneTest, BackKeyActsOncePerRelease) {
    EXPECT_EQ(m_scene->getVisibleSize(), engine::Size(800, 480));
    // Registered twice on purpose: a second listener would make a single release count as two.
    m_scene->registerKeyback();
    m_scene->registerKeyback();
    struct Case {
        const char* name;
        bool press;
        int code;
        int backs;
    };
    // Code 2 acts as a back key too. For both codes only the release counts, and other keys do
    // nothing.
    const Case kCases[] = {
        {"back pressed", true, engine::kKeyBack, 0},
        {"back released", false, engine::kKeyBack, 1},
        {"code 2 released", false, 2, 1},
        {"code 2 pressed", true, 2, 0},
        {"another key released", false, 7, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Reset for each case, so the expected numbers stand alone and do not add up over the
        // table.
        m_scene->backs = 0;
        if (c.press) {
            m_rig.keyDown(c.code);
        } else {
            m_rig.keyUp(c.code);
        }
        EXPECT_EQ(m_scene->backs, c.backs);
    }
}

TEST_F(WSceneTest, TouchListenersReplaceEachOther) {
    engine::Input& input = m_rig.stage().input();
    bool claim = true;
    m_scene->setFuncTouchBegan([&claim](engine::Touch*, engine::Event*) { return claim; });
    m_scene->registerTouch(true);
    m_scene->registerTouch(false);  // ignored: the listener stays swallowing
    EXPECT_EQ(input.listenerCount(), 1u);
    m_rig.touchDown(Vec2(10, 10));
    // An assertion that stops the test, because front() below needs at least one claimer.
    ASSERT_EQ(input.claimersOf(0).size(), 1u);
    EXPECT_TRUE(input.claimersOf(0).front()->isSwallowTouches());
    m_rig.touchUp(Vec2(10, 10));

    // Takes the place of the single-touch listener, so the count stays at 1 and the tap arrives
    // through onTouchesBegan.
    m_scene->registerMultiTouch();
    EXPECT_EQ(input.listenerCount(), 1u);
    m_rig.tap(Vec2(10, 10));
    EXPECT_EQ(m_scene->multiBegins, 1);
    // Unlike the repeated call above, this one takes effect, because the listener in place is the
    // multi-touch one. The next tap therefore leaves multiBegins at 1.
    m_scene->registerTouch(false);
    EXPECT_EQ(input.listenerCount(), 1u);
    m_rig.tap(Vec2(10, 10));
    EXPECT_EQ(m_scene->multiBegins, 1);
    EXPECT_TRUE(m_scene->isRegisteredTouch());
    m_scene->unregisterTouch();
    EXPECT_FALSE(m_scene->isRegisteredTouch());
    EXPECT_EQ(input.listenerCount(), 0u);
}

// Registering for touches is not enough to claim one: the began callback has to be set and return
// true. The same swallowing listener is used with and without it.
TEST_F(WSceneTest, TouchCallbacksDecideWhatTheScreenClaims) {
    engine::Input& input = m_rig.stage().input();
    m_scene->registerTouch(true);
    // No callback: nothing is claimed, and a sprite on the screen still takes its tap.
    WSprite* sprite = WSprite::create("btn.png");
    int taps = 0;
    sprite->setOnTouchFunc([&taps] { ++taps; });
    sprite->registerTouch();
    m_scene->addChild(sprite);
    // This point is away from the sprite, so an empty list of claimers shows that neither the
    // scene nor the sprite took the touch.
    m_rig.touchDown(Vec2(500, 300));
    EXPECT_TRUE(input.claimersOf(0).empty());
    m_rig.touchUp(Vec2(500, 300));
    EXPECT_TRUE(m_rig.tap(sprite));
    EXPECT_EQ(taps, 1);

    std::vector<std::string> seen;
    // Returning true claims the touch, which is what lets the later move and cancel reach the
    // scene.
    m_scene->setFuncTouchBegan([&seen](engine::Touch*, engine::Event*) {
        seen.push_back("began");
        return true;
    });
    m_scene->setFuncTouchMoved([&seen](engine::Touch*, engine::Event*) { seen.push_back("moved"); });
    m_scene->setFuncTouchEnded([&seen](engine::Touch*, engine::Event*) { seen.push_back("ended"); });
    m_rig.touchDown(Vec2(500, 300));
    m_rig.touchMove(Vec2(520, 300));
    // A cancelled touch is reported through the ended callback, so code that cleans up there also
    // runs when a touch is broken off.
    m_rig.touchCancel();
    EXPECT_EQ(seen, (std::vector<std::string>{"began", "moved", "ended"}));
}

// Registering the accelerometer twice must still give one reading per tilt.
TEST_F(WSceneTest, AccelerometerAndSounds) {
    m_scene->registerAcceleration();
    m_scene->registerAcceleration();
    EXPECT_TRUE(m_rig.stage().input().isAccelerometerEnabled());
    m_rig.tilt(0.5, 0, 0);
    EXPECT_EQ(m_scene->readings, 1);

    // The two shortcuts differ in looping: an effect plays once (loop=0), while background music
    // repeats (loop=1).
    m_scene->playEffect("snd_button_clicked.mp3");
    m_scene->playBackground("sound_lobby.mp3");
    EXPECT_EQ(
        m_rig.audio().lines(),
        (std::vector<std::string>{"play 1 snd_button_clicked.mp3 loop=0 volume=1.00 pitch=1.00 pan=0.00",
                                  "play 2 sound_lobby.mp3 loop=1 volume=1.00 pitch=1.00 pan=0.00"}));
}
