// The desktop program: runs the client's frame loop in a window (headless without a display) until
// the window closes or a signal arrives; --snapshot writes a frame as a PNG without a window.
#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "desktop/DesktopWindow.h"
#include "desktop/FrameLoop.h"
#include "desktop/Snapshot.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/PlatformHost.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/Stage.h"
#include "kit/WHelper.h"
#include "platform/DesktopHost.h"
#include "shell/Config.h"
#include "tables/common/HomeScene.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) {
    g_stop = 1;
}

// Command-line options that set a deployment value; they win over the file and the environment.
struct DeploymentOption {
    const char* flag;
    const char* key;
};
constexpr DeploymentOption kDeploymentOptions[] = {
    {"--host", "host"},
    {"--port", "port"},
    {"--hotline", "hotline"},
    {"--signing-key-file", "signing_key_file"},
};

struct RunOptions {
    long maxFrames = -1;     // --frames N: run N frames and stop (headless runs in tests)
    std::string snapshot;    // --snapshot FILE.png: after the frames, paint one off-screen and write it
    bool cardCheck = false;  // --card-check: the developer screen that tries the Ta La meld search
};

// Reads the options; returns false (after a message) on one it does not know.
bool readOptions(int argc, char** argv, RunOptions& run) {
    configuration::Config::loadDeployment();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            run.maxFrames = std::strtol(argv[++i], nullptr, 10);
            continue;
        }
        if (std::strcmp(argv[i], "--snapshot") == 0 && i + 1 < argc) {
            run.snapshot = argv[++i];
            continue;
        }
        if (std::strcmp(argv[i], "--card-check") == 0) {
            run.cardCheck = true;
            continue;
        }
        bool known = false;
        for (const auto& option : kDeploymentOptions) {
            if (std::strcmp(argv[i], option.flag) == 0 && i + 1 < argc) {
                configuration::Config::setDeploymentValue(option.key, argv[++i]);
                known = true;
                break;
            }
        }
        if (!known) {
            std::fprintf(
                stderr,
                "usage: tablora [--frames N] [--snapshot FILE.png] [--card-check] [--host NAME] [--port N] "
                "[--hotline TEXT] [--signing-key-file PATH]\n");
            return false;
        }
    }
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    // Before anything asks for the writable folder: the program's name names it.
    engine::Files::instance().setProgramName("tablora");
    RunOptions run;
    if (!readOptions(argc, argv, run))
        return 2;
    // A snapshot is taken after the frames asked for, or after the first one.
    if (!run.snapshot.empty() && run.maxFrames < 0)
        run.maxFrames = 1;
    // The player's choices and saved accounts survive restarts in the writable folder.
    engine::Settings::instance().useFile(engine::Files::instance().writableFolder() + "settings.txt");
    // The shipped resources, then the pictures the build made from the manifest.
    engine::Files::instance().addSearchPath(TABLORA_RESOURCES_DIR);
    engine::Files::instance().addSearchPath(TABLORA_PICTURES_DIR);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    engine::Random::seedFromEntropy();
    engine::PlatformHost::install(std::make_unique<platform::DesktopHost>());
    // The bridge installs the native callbacks' handlers before the platform can call back.
    WHelper::getInstance();
    engine::Stage& stage = engine::Stage::instance();
    if (run.cardCheck)
        stage.runWithScene(HomeScene::scene());
    else
        stage.runWithScene(engine::Scene::create());

    // A window when there is a display to show it on and no snapshot is wanted.
    std::unique_ptr<desktop::DesktopWindow> window;
    if (run.snapshot.empty() && desktop::DesktopWindow::displayPresent())
        window = desktop::DesktopWindow::open(stage);
    long frames = desktop::FrameLoop(stage, window.get()).run(run.maxFrames, &g_stop);
    int status = 0;
    if (!run.snapshot.empty() && !desktop::Snapshot::write(stage.getDrawList(), run.snapshot))
        status = 1;
    window.reset();
    engine::Stage::destroyInstance();
    engine::Log::print("Tablora stopped after %ld frames\n", frames);
    SDL_Quit();
    return status;
}
