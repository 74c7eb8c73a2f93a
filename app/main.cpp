// The desktop program: runs the client's frame loop in a window (headless without a display or
// with --headless) until the window closes or a signal arrives; --snapshot writes a frame as a PNG
// without a window; --script runs the steps of a script file (app/ScriptDriver.h) and ends.
#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ScriptDriver.h"
#include "desktop/DesktopAudio.h"
#include "desktop/DesktopWindow.h"
#include "desktop/FrameLoop.h"
#include "desktop/LayoutCheck.h"
#include "desktop/Snapshot.h"
#include "engine/Audio.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/PlatformHost.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/Stage.h"
#include "kit/WHelper.h"
#include "overlay/TopLayer.h"
#include "platform/DesktopHost.h"
#include "shell/Application.h"
#include "state/Config.h"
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
    {"--game-rules-page", "game_rules_page"},
    {"--notification-page", "notification_page"},
    {"--lottery-rules-page", "lottery_rules_page"},
    {"--tournament-rules-site", "tournament_rules_site"},
    {"--statement-scheme", "statement_scheme"},
    {"--statement-host", "statement_host"},
    {"--statement-port", "statement_port"},
};

struct RunOptions {
    long maxFrames = -1;       // --frames N: run N frames and stop (headless runs in tests)
    std::string snapshot;      // --snapshot FILE.png: after the frames, paint one off-screen and write it
    bool cardCheck = false;    // --card-check: the developer screen that tries the Ta La meld search
    bool headless = false;     // --headless: no window even when there is a display
    bool layoutCheck = false;  // --layout-check: check each snapshot's layout, findings beside it
    std::string script;        // --script FILE: run its steps, then end
    std::string resources = TABLORA_RESOURCES_DIR;  // --resources DIR: the resources folder
};

constexpr const char* kUsage =
    "usage: tablora [--headless] [--script FILE] [--resources DIR] [--frames N] [--snapshot FILE.png] "
    "[--card-check] [--layout-check] [--host NAME] [--port N] [--hotline TEXT] [--signing-key-file PATH] "
    "[--game-rules-page URL] [--notification-page URL] [--lottery-rules-page URL] "
    "[--tournament-rules-site URL] [--statement-scheme http|https] [--statement-host NAME] "
    "[--statement-port N]\n";

// Runs the script's steps between frames; the program's exit status.
int runScript(const std::string& path, engine::Stage& stage, desktop::DesktopWindow* window,
              Application& application) {
    const std::optional<std::string> source = engine::Files::readFile(path);
    if (!source) {
        std::fprintf(stderr, "%s: cannot read the script\n", path.c_str());
        return 2;
    }
    std::vector<app::ScriptStep> steps;
    std::string error;
    if (!app::parseScript(*source, path, steps, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    desktop::FrameLoop loop(stage, window);
    app::ScriptDriver driver(stage, [&loop] { return loop.run(1, &g_stop) == 1; });
    // The window's own minimise and restore; headless, the application's alone.
    driver.setMinimiser([window, &application](bool minimise) {
        if (window)
            window->setMinimised(minimise);
        else if (minimise)
            application.minimise();
        else
            application.restore();
    });
    return driver.run(steps, path) ? 0 : 1;
}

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
        if (std::strcmp(argv[i], "--headless") == 0) {
            run.headless = true;
            continue;
        }
        if (std::strcmp(argv[i], "--layout-check") == 0) {
            run.layoutCheck = true;
            continue;
        }
        if (std::strcmp(argv[i], "--script") == 0 && i + 1 < argc) {
            run.script = argv[++i];
            continue;
        }
        if (std::strcmp(argv[i], "--resources") == 0 && i + 1 < argc) {
            run.resources = argv[++i];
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
            std::fputs(kUsage, stderr);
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
    // The resources folder (the shipped one unless another is named), then the pictures and the
    // sounds the build made from the manifests, which a file of the same name in that folder
    // overrides (a sound: of the same stem).
    engine::Files::instance().addSearchPath(run.resources);
    engine::Files::instance().addSearchPath(TABLORA_PICTURES_DIR);
    engine::Files::instance().addSearchPath(TABLORA_SOUNDS_DIR);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // Each snapshot's frame checked as the tests check theirs: labels inside the frame, apart and
    // readable; the findings go beside the picture.
    if (run.layoutCheck)
        desktop::Snapshot::setWriteWatch(desktop::LayoutCheck::writeFindings);

    engine::Random::seedFromEntropy();
    // Pages go to the system's opener; the hotline number to the clipboard of the window (there is
    // none without one).
    auto host = std::make_unique<platform::DesktopHost>(
        platform::DesktopHost::openWithSystem, [](const std::string& text) {
            return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_SetClipboardText(text.c_str()) == 0;
        });
    host->setRulesPage(configuration::Config::getGameRulesPage());
    host->setMissingSetting(
        [](const std::string& setting) { TopLayer::getInstance()->pageNotConfigured(setting); });
    engine::PlatformHost::install(std::move(host));
    // The bridge installs the native callbacks' handlers before the platform can call back.
    WHelper::getInstance();
    engine::Stage& stage = engine::Stage::instance();
    // The windowed program plays its sounds; a headless run keeps the recording back end. Before
    // the launch, which applies the stored sound switches to the players.
    const bool windowed = run.snapshot.empty() && !run.headless && desktop::DesktopWindow::displayPresent();
    if (windowed)
        engine::Audio::instance().reset(desktop::DesktopAudio::open());
    // The launch: the 800 x 480 design stretched to the window, 40 frames a second, the splash
    // first (it fades to the hub's login screen).
    Application application;
    if (run.cardCheck) {
        stage.setFrameInterval(Application::kFrameInterval);
        stage.runWithScene(HomeScene::scene());
    } else {
        application.launch();
    }

    // A window when there is a display to show it on and no snapshot is wanted. Minimising it
    // keeps the connection and the seat (the loop slows, the sounds pause); restoring it signs in
    // again only when the connection was lost meanwhile.
    std::unique_ptr<desktop::DesktopWindow> window;
    if (windowed)
        window = desktop::DesktopWindow::open(stage);
    if (window)
        window->setMinimiseHooks([&application] { application.minimise(); },
                                 [&application] { application.restore(); });
    int status = 0;
    long frames = 0;
    if (!run.script.empty()) {
        status = runScript(run.script, stage, window.get(), application);
        frames = static_cast<long>(stage.getFrameCount());
    } else {
        frames = desktop::FrameLoop(stage, window.get()).run(run.maxFrames, &g_stop);
    }
    if (status == 0 && !run.snapshot.empty() && !desktop::Snapshot::write(stage.getDrawList(), run.snapshot))
        status = 1;
    window.reset();
    // The sounds go before the stage their ends are posted to.
    engine::Audio::instance().reset();
    engine::Stage::destroyInstance();
    // The settings' host look-up thread must end before the program's statics go away.
    configuration::Config::destroyInstance();
    engine::Log::print("Tablora stopped after %ld frames\n", frames);
    SDL_Quit();
    return status;
}
