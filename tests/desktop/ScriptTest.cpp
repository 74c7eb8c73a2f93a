// The program's script driver, run by the real program headless over the card-check screen: taps,
// expectations, the tree dump and a snapshot pass with status 0; a failing step names its line
// and ends the program with a non-zero status.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/LayoutCheck.h"
#include "desktop/support/Child.h"
#include "desktop/support/LayoutWatch.h"
#include "desktop/support/ScriptRun.h"
#include "engine/Files.h"
#include "engine/TextureCache.h"
#include "engine/support/TempFolder.h"
#include "testserver/support/HallProcess.h"

namespace {

using script_run::runScript;
using script_run::ScriptRun;
using script_run::signInSteps;
using script_run::startHall;

// A picture of one colour (0xAARRGGBB) written as a PNG.
bool writePlainPicture(const std::string& path, int width, int height, uint32_t colour) {
    SDL_Surface* plain = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!plain)
        return false;
    SDL_FillRect(plain, nullptr, colour);
    const bool written = IMG_SavePNG(plain, path.c_str()) == 0;
    SDL_FreeSurface(plain);
    return written;
}

TEST(Script, StepsOverTheCardCheckScreenPassAndEndTheProgram) {
    testsupport::TempFolder folder;
    const std::string snapshot = folder.path() + "card-check.png";
    const ScriptRun run = runScript(folder,
                                    "# the card check, as a person would try it\n"
                                    "wait 0.1\n"
                                    "wait until picture img_btn_2.png 2\n"
                                    "expect screen -1\n"
                                    "\n"
                                    "tap picture img_btn_1.png\n"
                                    "touch down 400 240\ntouch move 420.5 240\ntouch up 420.5 240\n"
                                    "back\n"
                                    "wait 0.05\n"
                                    "expect picture \"img_card_bg.png\"\n"
                                    "dump\n"
                                    "snapshot " +
                                        snapshot + "\n",
                                    {"--card-check"});
    EXPECT_EQ(run.status, 0) << run.output;
    // The dump: the scene, then its children two spaces deeper, each with kind, place and picture.
    EXPECT_EQ(run.output.rfind("HomeScene pos=(0, 0) visible\n", 0), 0u) << run.output;
    EXPECT_NE(run.output.find("\n  CardItem pos=("), std::string::npos);
    EXPECT_NE(run.output.find("picture=\"img_btn_1.png\""), std::string::npos);
    EXPECT_EQ(engine::TextureCache::readPngSize(snapshot), engine::Size(800, 480));
    layout_watch::expectCheckedByTheProgram(snapshot);
}

TEST(Script, AFailingStepNamesItsLineAndEndsWithAFailure) {
    struct Case {
        const char* script;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"wait 0.05\n\nexpect text \"No such words\"\ndump\n", 1,
         "steps.script:3: expect text \"No such words\": no node shows text \"No such words\""},
        {"expect screen 7\n", 1, "steps.script:1: expect screen 7: the running screen is -1"},
        {"tap text \"Nowhere\"\n", 1, "steps.script:1: tap text \"Nowhere\": no node shows text \"Nowhere\""},
        {"wait until text \"Later\" 0.1\n", 1, "text \"Later\" did not come within 0.1 s"},
        {"type picture img_btn_1.png \"abc\"\n", 1, "is no edit box"},
        {"touch sideways 1 2\n", 1,
         "steps.script:1: touch sideways 1 2: touch down, move or up, not 'sideways'"},
        {"touch down 1 here\n", 1, "a touch goes to a point X Y"},
        {"wait 0.05\ntype text \"User name\" file /nonexistent/pass\n", 1,
         "steps.script:2: type text \"User name\" file /nonexistent/pass: cannot read /nonexistent/pass"},
        {"type text \"User name\" \"abc\" more\n", 2, "wrong number of words for 'type'"},
        // Read before anything runs: a line the driver cannot read stops the program at once.
        {"dump\nfly away\n", 2, "steps.script:2: fly away: no such step"},
        {"tap text \"open\n", 2, "steps.script:1: tap text \"open: a quote is not closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        testsupport::TempFolder folder;
        const ScriptRun run = runScript(folder, c.script, {"--card-check"});
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        // Nothing after the failing step runs.
        EXPECT_EQ(run.output.find("HomeScene"), std::string::npos) << run.output;
    }
}

// The program starts on the splash, whose bar fills, and fades to the hub's login screen.
TEST(Script, TheProgramStartsOnTheSplashAndFadesToTheLoginScreen) {
    testsupport::TempFolder folder;
    const ScriptRun run = runScript(folder,
                                    "expect picture img_splash_processbar.png\n"
                                    "expect screen -1\n"
                                    "wait until screen kSceneLogin 10\n"
                                    "dump\n");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("BaseScene tag=1 pos=(0, 0) visible\n  LoginScene tag=0"), std::string::npos)
        << run.output;
}

// --resources DIR is searched before the generated pictures: a picture there replaces its
// generated stand-in on the screen.
// The program's own layout check names what is wrong with a snapshot's frame beside it: here the
// login screen's grey placeholders on fields made white by a picture of the resources folder.
TEST(Script, TheProgramWritesTheLayoutProblemsOfItsSnapshotBesideIt) {
    testsupport::TempFolder folder;
    const std::string resources = folder.path() + "resources/";
    ASSERT_TRUE(engine::Files::makeFolders(resources));
    for (const char* entry : {"strings.xml", "fonts", "font.fnt", "pictures.manifest", "sounds.manifest"})
        ASSERT_EQ(
            ::symlink((std::string(TABLORA_RESOURCES_DIR "/") + entry).c_str(), (resources + entry).c_str()),
            0)
            << entry;
    ASSERT_TRUE(writePlainPicture(resources + "img_login_singin_textbox.png", 330, 50, 0xFFFFFFFFu));
    const std::string snapshot = folder.path() + "login-white.png";
    const ScriptRun run =
        runScript(folder, "wait until screen kSceneLogin 10\nwait 0.5\nsnapshot " + snapshot + "\n",
                  {"--resources", resources});
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string findings =
        engine::Files::readFile(desktop::LayoutCheck::findingsPathOf(snapshot)).value_or("(none written)");
    for (const char* field : {"User name", "Password"})
        EXPECT_NE(
            findings.find("login-white: edit box at (185, 25) \"" + std::string(field) + "\": contrast"),
            std::string::npos)
            << findings;
    EXPECT_EQ(std::count(findings.begin(), findings.end(), '\n'), 2) << findings;
}

TEST(Script, TheResourcesFolderComesBeforeTheGeneratedPictures) {
    testsupport::TempFolder folder;
    const std::string resources = folder.path() + "resources";
    ASSERT_TRUE(engine::Files::makeFolders(resources));
    ASSERT_TRUE(writePlainPicture(resources + "/img_btn_1.png", 150, 56, 0xFFFF0000u));
    const std::string snapshot = folder.path() + "red.png";
    const ScriptRun run = runScript(folder, "wait 0.1\nsnapshot " + snapshot + "\n",
                                    {"--card-check", "--resources", resources});
    ASSERT_EQ(run.status, 0) << run.output;
    SDL_Surface* loaded = IMG_Load(snapshot.c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* frame = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(frame, nullptr);
    // The card check's melds button stands at (690, 150), y up.
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(frame->pixels) +
                                                        (480 - 150) * frame->pitch);
    EXPECT_EQ(row[690] & 0xFFFFFFu, 0xFF0000u);
    SDL_FreeSurface(frame);
}

// The whole start against the game hall program: the splash, the login screen, the demo
// account's name and its password typed in from the hall's file, the sign-in, and the main
// screen in the dump; then the log-out, whose question's "OK" is the one of the message box,
// not those of the boxes that wait hidden.
TEST(Script, TheProgramSignsInAgainstTheHallAndReachesTheMainScreen) {
    testsupport::TempFolder folder;
    const std::string keyFile = folder.path() + "signing.key";
    const std::string passwordFile = folder.path() + "demo.password";
    const auto started = startHall(folder);
    testing_hall::HallProcess& hall = *started;
    ASSERT_TRUE(hall.started()) << hall.errors();
    const std::string password = hall.demoPassword();
    ASSERT_FALSE(password.empty()) << hall.errors();
    const ScriptRun run = runScript(
        folder,
        "expect screen -1\n" + signInSteps(passwordFile) +
            "dump\ntap picture btn_main_exit.png\nwait 0.5\ntap text \"OK\"\nwait until screen kSceneLogin "
            "10\n",
        {"--host", "127.0.0.1", "--port", std::to_string(hall.lobbyPort()), "--signing-key-file", keyFile});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("BaseScene tag=1 pos=(0, 0) visible\n  MainScene"), std::string::npos)
        << run.output;
    // The password field shows stars, never the password.
    EXPECT_EQ(run.output.find(password), std::string::npos);
    EXPECT_EQ(hall.stop(), 0) << hall.errors();
}

// The demo's own steps after the sign-in (app/demo.script, which run.sh appends to its sign-in) on a
// fresh home folder: at the snapshot the game strip shows its icons and names, not the bare
// backdrop. The backdrop is a dark, dull teal; the icons are bright, saturated discs, so the share
// of such pixels over the strip tells a strip that came in from one that did not.
TEST(Script, TheDemoSnapshotShowsTheGameStripAsAPlayerSeesIt) {
    testsupport::TempFolder folder;
    const std::string keyFile = folder.path() + "signing.key";
    const std::string passwordFile = folder.path() + "demo.password";
    const auto started = startHall(folder);
    testing_hall::HallProcess& hall = *started;
    ASSERT_TRUE(hall.started()) << hall.errors();
    const std::optional<std::string> demoSteps =
        engine::Files::readFile(TABLORA_SOURCE_DIR "/app/demo.script");
    ASSERT_TRUE(demoSteps);
    const std::string snapshot = folder.path() + "demo-main-screen.png";
    const ScriptRun run = runScript(
        folder, signInSteps(passwordFile) + *demoSteps + "dump\nsnapshot " + snapshot + "\n",
        {"--host", "127.0.0.1", "--port", std::to_string(hall.lobbyPort()), "--signing-key-file", keyFile});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("text=\"Ba Cay\""), std::string::npos) << run.output;
    layout_watch::expectCheckedByTheProgram(snapshot);
    SDL_Surface* loaded = IMG_Load(snapshot.c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* frame = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(frame, nullptr);
    int bright = 0;
    int counted = 0;
    // The strip's rows, between the two bars (rows counted from the top of the picture).
    for (int y = 120; y < 400; y += 2) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(frame->pixels) + y * frame->pitch);
        for (int x = 0; x < 800; x += 2) {
            const int r = (row[x] >> 16) & 0xFF;
            const int g = (row[x] >> 8) & 0xFF;
            const int b = row[x] & 0xFF;
            const int high = std::max({r, g, b});
            const int low = std::min({r, g, b});
            ++counted;
            if (high - low > 90 || high > 200)
                ++bright;
        }
    }
    SDL_FreeSurface(frame);
    // About 47 % with the strip in; the bare backdrop has next to none.
    EXPECT_GT(bright * 4, counted) << bright << " of " << counted;
    EXPECT_EQ(hall.stop(), 0) << hall.errors();
}

// A person at the window: signed in, a game, its room screen, a bet room, the table with the
// player seated, and standing up again into the room screen.
TEST(Script, ThePlayerSitsAtATableAndStandsUpAgain) {
    testsupport::TempFolder folder;
    const std::string keyFile = folder.path() + "signing.key";
    const std::string passwordFile = folder.path() + "demo.password";
    const auto started = startHall(folder, {"--bots", "0"});
    testing_hall::HallProcess& hall = *started;
    ASSERT_TRUE(hall.started()) << hall.errors();
    const ScriptRun run = runScript(
        folder,
        signInSteps(passwordFile) +
            "wait until picture ico_game_0_9.png 10\n"
            "wait 1\n"
            "tap picture ico_game_0_9.png\n"
            "wait until screen kSceneRoom 10\n"
            "wait until text \"100\" 10\n"
            // The rooms fade in before they take taps.
            "wait 1\n"
            "snapshot " TABLORA_SNAPSHOT_DIR
            "/script-room.png\n"
            "tap text \"100\"\n"
            "wait until picture img_bg_center_9.png 10\n"
            "wait 0.5\n"
            "snapshot " TABLORA_SNAPSHOT_DIR
            "/script-table.png\n"
            "dump\n"
            "tap picture img_btn_exit.png\n"
            "wait until screen kSceneRoom 10\n"
            "dump\n",
        {"--host", "127.0.0.1", "--port", std::to_string(hall.lobbyPort()), "--signing-key-file", keyFile});
    EXPECT_EQ(run.status, 0) << run.output;
    layout_watch::expectCheckedByTheProgram(TABLORA_SNAPSHOT_DIR "/script-room.png");
    layout_watch::expectCheckedByTheProgram(TABLORA_SNAPSHOT_DIR "/script-table.png");
    // Seated: the table's dump shows the player's seat; then the room screen again.
    const size_t table = run.output.find("LiengScene tag=2");
    ASSERT_NE(table, std::string::npos) << run.output;
    EXPECT_NE(run.output.find("text=\"Demo Player\"", table), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("BaseScene tag=1 pos=(0, 0) visible\n  RoomScene", table), std::string::npos)
        << run.output;
    EXPECT_EQ(hall.stop(), 0) << hall.errors();
    const std::string log = engine::Files::readFile(folder.path() + "hall.log").value_or("");
    EXPECT_NE(log.find("<- 30 (sit down)"), std::string::npos) << log;
}

// The lobby's pages through the system's opener (a fake xdg-open on the PATH that records its
// address), with the addresses run.sh gives: two rules rows of the settings box (one scrolled to
// with the wheel), its notice row and the home screen's fan page, each answered by the hall.
TEST(Script, TheLobbysPagesOpenThroughTheSystemOpenerAndTheHallAnswersEach) {
    testsupport::TempFolder folder;
    const std::string keyFile = folder.path() + "signing.key";
    const std::string passwordFile = folder.path() + "demo.password";
    const auto started = startHall(folder);
    testing_hall::HallProcess& hall = *started;
    ASSERT_TRUE(hall.started()) << hall.errors();
    ASSERT_NE(hall.pagePort(), 0);
    const std::string bin = folder.path() + "bin/";
    ASSERT_EQ(::mkdir(bin.c_str(), 0700), 0);
    const std::string opened = folder.path() + "opened.txt";
    ASSERT_TRUE(engine::Files::writeAll(bin + "xdg-open",
                                        "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + opened + "'\n", 0700));
    const char* path = std::getenv("PATH");
    const std::string pages = "http://127.0.0.1:" + std::to_string(hall.pagePort());
    const ScriptRun run = runScript(
        folder,
        signInSteps(passwordFile) +
            "wait 2\n"
            "tap picture btn_main_setting.png\n"
            "wait 0.5\n"
            "tap text \"Game rules\"\n"
            "wait 0.5\n"
            // The lottery's row, third, puts Lieng's a row below the first ones.
            "wheel 400 240 -1\n"
            "wait 0.3\n"
            "tap text \"Rules of Lieng\"\n"
            "wheel 400 240 -20\n"
            "wait 0.3\n"
            "tap text \"Rules of Xi To\"\n"
            "back\n"
            "wait 0.3\n"
            "tap text \"Notice\"\n"
            "back\n"
            "wait 0.5\n"
            "tap picture btn_main_fanpage.png\n"
            "wait 0.3\n",
        {"--host", "127.0.0.1", "--port", std::to_string(hall.lobbyPort()), "--signing-key-file", keyFile},
        {"PATH=" + bin.substr(0, bin.size() - 1) + ":" + (path ? path : "/usr/bin:/bin"),
         "TABLORA_GAME_RULES_PAGE=" + pages + "/rules/", "TABLORA_NOTIFICATION_PAGE=" + pages + "/notice"});
    EXPECT_EQ(run.status, 0) << run.output;
    const std::string addresses = engine::Files::readFile(opened).value_or("");
    EXPECT_EQ(addresses,
              pages + "/rules/9\n" + pages + "/rules/17\n" + pages + "/notice\n" + pages + "/fanpage\n");
    const std::vector<std::pair<std::string, std::string>> answers = {{"/rules/9", "Rules of Liêng"},
                                                                      {"/rules/17", "Rules of Xì Tố"},
                                                                      {"/notice", "Notice"},
                                                                      {"/fanpage", "fan page"}};
    for (const auto& [address, holds] : answers) {
        SCOPED_TRACE(address);
        const std::string answer = testing_hall::askPages(
            hall.pagePort(), "GET " + address + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        EXPECT_EQ(answer.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << answer;
        EXPECT_NE(answer.find(holds), std::string::npos) << answer;
    }
    EXPECT_EQ(hall.stop(), 0) << hall.errors();
}
// The mail screen played as a person plays it against the hall program (tests/scripts/mail.script):
// a mail to a resident written on the compose tab, the sent list showing it, read, and the inbox.
TEST(Script, ThePlayerWritesAMailThatTheSentListShows) {
    script_run::HallScript hall;
    ASSERT_TRUE(hall.hall->started()) << hall.hall->errors();
    const std::string steps = script_run::scriptSteps("mail");
    ASSERT_FALSE(steps.empty());
    const ScriptRun run = hall.runSignedIn(steps);
    EXPECT_EQ(run.status, 0) << run.output;
    for (const char* name : {"inbox", "input", "sent", "read"})
        layout_watch::expectCheckedByTheProgram(TABLORA_SNAPSHOT_DIR "/script-mail-" + std::string(name) +
                                                ".png");
    EXPECT_NE(run.output.find("BaseScene tag=1 pos=(0, 0) visible\n  MailScene tag=8"), std::string::npos)
        << run.output;
    EXPECT_EQ(hall.hall->stop(), 0) << hall.hall->errors();
    const std::string log = engine::Files::readFile(hall.folder.path() + "hall.log").value_or("");
    EXPECT_NE(log.find("<- 83"), std::string::npos) << log;
}
}  // namespace
