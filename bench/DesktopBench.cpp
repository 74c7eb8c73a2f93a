// The desktop back end's costs: painting a busy frame off-screen (2,000 sprites and labels; the
// target is a median under 5 ms) as a crowded card table and as a scatter of half-size pictures
// and name labels, and the frame rate of the windowed program connected to the
// test game hall while idle (the target is the full 40 frames a second: the client's poll waits
// up to 16 ms inside a frame, and that wait must shorten the frame's sleep, not add to it). The
// card table's paint and the 800 x 480 windowed loop are also run while the desktop sound back
// end plays (music and effects, mixed on the mixer's own thread to SDL's file-writing driver at
// the real rate): the sounds must cost the frame nothing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "desktop/DesktopAudio.h"
#include "desktop/DesktopWindow.h"
#include "desktop/FrameLoop.h"
#include "desktop/Snapshot.h"
#include "desktop/support/BusyTable.h"
#include "desktop/support/SnapshotTable.h"
#include "desktop/support/Xvfb.h"
#include "engine/ActionCompose.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/NodeQuery.h"
#include "engine/ProgressTimer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "engine/support/TempFolder.h"
#include "mplib/connection/MpClientManager.h"
#include "state/Config.h"
#include "tables/shedding/SamScene.h"
#include "testserver/support/HallProcess.h"

namespace {
using namespace engine;

// The desktop sound back end under the players while it lives, with the generated sounds: the
// music and a chip sound loop, and a card sound plays eight times a second while the scene it is
// given runs its frames.
class SoundsPlaying {
public:
    explicit SoundsPlaying(Node* scene) {
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        Files::instance().addSearchPath(TABLORA_SOUNDS_DIR);
        Audio::instance().reset(desktop::DesktopAudio::open());
        Audio::instance().playBackgroundMusic("music_a.mp3", true);
        Audio::instance().playEffect("snd_alert_bets.mp3", true);
        scene->runAction(RepeatForever::create(
            Sequence::create({CallFunc::create([] { Audio::instance().playEffect("snd_deal_card.mp3"); }),
                              DelayTime::create(0.125)})));
    }
    ~SoundsPlaying() {
        Audio::instance().reset();
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
    }
    bool playing() const {
        return dynamic_cast<desktop::DesktopAudio*>(&Audio::instance().backend()) != nullptr;
    }
};

// Times painting the frame the builder puts on the scene, with the test manifests' pictures.
template <class Build>
void paintFrames(benchmark::State& state, Build build, bool sounds = false) {
    TestRig rig(TABLORA_RESOURCES_DIR);
    std::unique_ptr<SoundsPlaying> playing;
    if (sounds) {
        playing = std::make_unique<SoundsPlaying>(rig.scene());
        if (!playing->playing()) {
            state.SkipWithError("no audio driver");
            return;
        }
    }
    Files::instance().addSearchPath(TABLORA_TEST_PICTURES_DIR "/cards");
    Files::instance().addSearchPath(TABLORA_TEST_PICTURES_DIR "/families");
    build(rig.scene());
    rig.frame();
    desktop::Snapshot snapshot;
    snapshot.paint(rig.draws());  // the pictures and letters are made once, outside the timing
    for (auto _ : state)
        snapshot.paint(rig.draws());
    state.counters["items"] = static_cast<double>(rig.draws().size());
}

// Hands of cards made of their parts, buttons with captions, icons, avatars with names and
// balances, lines of table text: tests/desktop/support/BusyTable.h.
void BM_PaintCardTableOffScreen(benchmark::State& state) {
    paintFrames(state, [](Node* scene) { testsupport::BusyTable().build(scene); });
}
BENCHMARK(BM_PaintCardTableOffScreen)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same while the music and the card sounds play.
void BM_PaintCardTableOffScreenWhileSoundsPlay(benchmark::State& state) {
    paintFrames(
        state, [](Node* scene) { testsupport::BusyTable().build(scene); }, true);
}
BENCHMARK(BM_PaintCardTableOffScreenWhileSoundsPlay)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// 1,000 pictures at half their size (cards, a card back, an icon, a button, an avatar) and 1,000
// name labels, scattered over the frame.
void BM_PaintFrameOffScreen(benchmark::State& state) {
    paintFrames(state, [](Node* scene) {
        const char* pictures[] = {"img_card_bg.png", "img_card_up.png", "icon_mail.png", "btn_ok.png",
                                  "img_avatar_7.png"};
        for (int i = 0; i < 1000; ++i) {
            Sprite* sprite = Sprite::create(pictures[i % 5]);
            sprite->setScale(0.5f);
            sprite->setPosition(static_cast<float>((i * 37) % 800), static_cast<float>((i * 53) % 480));
            scene->addChild(sprite);
            Label* label = Label::createWithTTF("Player " + std::to_string(i), "fonts/arial.ttf", 14);
            label->setPosition(static_cast<float>((i * 41) % 760), static_cast<float>((i * 29) % 470));
            scene->addChild(label);
        }
    });
}
BENCHMARK(BM_PaintFrameOffScreen)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Eight radial timers (the seats' turn ring, each at its own share of the turn) and four pictures
// turned at their own angles: the moving items of the dice tables, the mini games and the seats.
void BM_PaintRingsOffScreen(benchmark::State& state) {
    paintFrames(state, [](Node* scene) {
        for (int i = 0; i < 8; ++i) {
            ProgressTimer* ring = ProgressTimer::create(Sprite::create("img_game_avatar_load.png"));
            ring->setType(ProgressTimer::Type::Radial);
            ring->setPercentage(15.0f + 10.0f * static_cast<float>(i));
            ring->setPosition(70.0f + 95.0f * static_cast<float>(i), 380);
            scene->addChild(ring);
        }
        const char* turned[] = {"img_avatar_7.png", "btn_ok.png", "img_card_bg.png", "icon_mail.png"};
        for (int i = 0; i < 4; ++i) {
            Sprite* sprite = Sprite::create(turned[i]);
            sprite->setScale(1.5f);
            sprite->setRotation(17.0f + 31.0f * static_cast<float>(i));
            sprite->setPosition(110.0f + 190.0f * static_cast<float>(i), 160);
            scene->addChild(sprite);
        }
    });
}
BENCHMARK(BM_PaintRingsOffScreen)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A Sam table with four players seated, the turn ring of each running half-way, painted at the
// window size the argument names (800 x 480, the design, 1920 x 1152 and 3840 x 2304, where the
// frame is painted at twice the design and stretched).
void BM_PaintSamTableWithRings(benchmark::State& state) {
    TestRig rig(TABLORA_RESOURCES_DIR);
    const int width = static_cast<int>(state.range(0));
    const int height = width * 3 / 5;
    SheddingScene* table = snapshot_table::openTable<SamScene>(rig, 5, snapshot_table::fourPlayers());
    for (int seat = 0; seat < 5; ++seat) {
        if (SheddingSeat* at = table->seatAt(seat); at && at->avatar)
            at->avatar->runTime(20);
    }
    rig.advance(10);
    desktop::Snapshot snapshot(width, height);
    snapshot.paint(rig.draws());
    // To look at what is timed: TABLORA_BENCH_SNAPSHOT=FOLDER writes the frame there.
    if (const char* folder = std::getenv("TABLORA_BENCH_SNAPSHOT"))
        snapshot.writePng(std::string(folder) + "/sam-table-rings-" + std::to_string(width) + ".png"),
            std::fputs(engine::dumpTree(*rig.stage().getRunningScene()).c_str(), stderr);
    for (auto _ : state)
        snapshot.paint(rig.draws());
    state.counters["items"] = static_cast<double>(rig.draws().size());
}
BENCHMARK(BM_PaintSamTableWithRings)
    ->Arg(800)
    ->Arg(1920)
    ->Arg(3840)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The program's frame loop with its window (on a virtual display when there is none) while the
// connection manager holds an idle connection to the game hall program, the window 800 x 480 and
// 1920 x 1152; with `sounds`, while the music and the card sounds play.
void windowedLoop(benchmark::State& state, bool sounds) {
    std::unique_ptr<testsupport::Xvfb> xvfb;
    if (!desktop::DesktopWindow::displayPresent()) {
        xvfb = std::make_unique<testsupport::Xvfb>();
        if (!xvfb->running()) {
            state.SkipWithError("no display and no Xvfb");
            return;
        }
        ::setenv("DISPLAY", xvfb->display().c_str(), 1);
    }
    testsupport::TempFolder folder;
    const std::string key = folder.path() + "signing.key";
    Files::writeAll(key, "0f1e2d3c4b5a69788796a5b4c3d2e1f0\n", 0600);
    testing_hall::HallProcess hall(TABLORA_TESTSERVER_PROGRAM, folder.path() + "data", key);
    if (!hall.started()) {
        state.SkipWithError("the game hall did not start");
        return;
    }
    Log::setSilenced(true);
    Files::instance().addSearchPath(TABLORA_RESOURCES_DIR);
    Stage& stage = Stage::instance();
    Scene* scene = Scene::create();
    stage.runWithScene(scene);
    std::unique_ptr<SoundsPlaying> playing;
    if (sounds) {
        playing = std::make_unique<SoundsPlaying>(scene);
        if (!playing->playing())
            state.SkipWithError("no audio driver");
    }
    configuration::Config::setDeploymentValue("host", "127.0.0.1");
    configuration::Config::setDeploymentValue("port", std::to_string(hall.lobbyPort()));
    configuration::Config::getInstance();
    MpClientManager* manager = MpClientManager::getInstance();
    manager->connect("127.0.0.1", hall.lobbyPort(), true);
    {
        std::unique_ptr<desktop::DesktopWindow> window = desktop::DesktopWindow::open(stage);
        if (window && state.range(0) != 800) {
            const int width = static_cast<int>(state.range(0));
            SDL_SetWindowSize(window->window(), width, width * 3 / 5);
        }
        desktop::FrameLoop loop(stage, window.get());
        // The connection worker completes the connect within a second or two.
        for (int i = 0; i < 200 && manager->getClientStatus() != MpClientStatus::Connected; ++i)
            loop.run(4);
        if (manager->getClientStatus() != MpClientStatus::Connected) {
            state.SkipWithError("no connection to the hall");
        } else {
            for (auto _ : state) {
                const double start = Clock::monotonic();
                const long frames = loop.run(120);
                state.counters["frames_per_second"] =
                    static_cast<double>(frames) / (Clock::monotonic() - start);
            }
        }
    }
    playing.reset();
    MpClientManager::detroyInstance();
    MpClientManager::stopWorker();
    configuration::Config::destroyInstance();
    configuration::Config::resetDeployment();
    Stage::destroyInstance();
    Log::setSilenced(false);
    if (xvfb)
        ::unsetenv("DISPLAY");
}
void BM_WindowedLoopConnectedToTheHall(benchmark::State& state) {
    windowedLoop(state, false);
}
BENCHMARK(BM_WindowedLoopConnectedToTheHall)
    ->Arg(800)
    ->Arg(1920)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

void BM_WindowedLoopConnectedToTheHallWhileSoundsPlay(benchmark::State& state) {
    windowedLoop(state, true);
}
BENCHMARK(BM_WindowedLoopConnectedToTheHallWhileSoundsPlay)
    ->Arg(800)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

}  // namespace
