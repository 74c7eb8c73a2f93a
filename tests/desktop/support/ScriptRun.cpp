// The script runs of the desktop tests: the program headless over a script, against the hall program.
#include "desktop/support/ScriptRun.h"

#include <gtest/gtest.h>

#include "desktop/support/Child.h"
#include "desktop/support/LayoutWatch.h"
#include "engine/Files.h"

namespace script_run {

// The file names are fixed, so a second run in the same folder replaces the first one's script and
// output. The status is the program's exit code, or -1 when it overstays `timeoutMs` and is
// killed, or ends by a signal.
ScriptRun runScript(const testsupport::TempFolder& folder, const std::string& script,
                    const std::vector<std::string>& extra, std::vector<std::string> environment,
                    int timeoutMs) {
    const std::string scriptFile = folder.path() + "steps.script";
    const std::string outputFile = folder.path() + "output.txt";
    engine::Files::writeAll(scriptFile, script);
    ScriptRun run;
    // The program checks the layout of each snapshot it writes, as the tests check their own.
    std::vector<std::string> argv = {TABLORA_PROGRAM, "--headless", layout_watch::kProgramOption, "--script",
                                     scriptFile};
    argv.insert(argv.end(), extra.begin(), extra.end());
    // Child drops earlier entries of the same name, so these two win over both the test's own
    // environment and the caller's `environment`, and each run keeps its data and settings inside
    // `folder`.
    environment.push_back("XDG_DATA_HOME=" + folder.path() + "data");
    environment.push_back("XDG_CONFIG_HOME=" + folder.path() + "config");
    testsupport::Child child(argv, environment, outputFile);
    run.status = child.wait(timeoutMs);
    // Read only after the wait, when the program has written all it will; an unreadable file gives
    // empty output.
    run.output = engine::Files::readFile(outputFile).value_or("");
    return run;
}

// Ends once the main screen is up, so steps appended to it start there. The password goes in as a
// file path, not as text in the script.
std::string signInSteps(const std::string& passwordFile) {
    return "wait until screen kSceneLogin 10\n"
           "type text \"User name\" \"demo_player\"\n"
           "type text \"Password\" file \"" +
           passwordFile +
           "\"\n"
           "tap key txt_login_login\n"
           "wait until screen kSceneMain 20\n";
}

// The key file must be in place before the hall starts, as its path is handed over at once.
std::unique_ptr<testing_hall::HallProcess> startHall(const testsupport::TempFolder& folder,
                                                     std::vector<std::string> options) {
    const std::string keyFile = folder.path() + "signing.key";
    EXPECT_TRUE(engine::Files::writeAll(keyFile, "0123456789abcdef0123456789abcdef\n", 0600));
    options.insert(options.end(), {"--log", folder.path() + "hall.log", "--demo-password-file",
                                   folder.path() + "demo.password"});
    return std::make_unique<testing_hall::HallProcess>(TABLORA_TESTSERVER_PROGRAM, folder.path() + "hall",
                                                       keyFile, options);
}

std::string scriptSteps(const std::string& name) {
    std::string steps =
        engine::Files::readFile(TABLORA_SOURCE_DIR "/tests/scripts/" + name + ".script").value_or("");
    // Each search resumes where the folder's path was put in, so that path must not itself contain
    // the marker.
    for (size_t at = steps.find("@OUT@"); at != std::string::npos; at = steps.find("@OUT@", at))
        steps.replace(at, 5, TABLORA_SNAPSHOT_DIR);
    return steps;
}

// `folder` must be declared before `hall`, since members are initialised in declaration order and
// the hall's files go into it.
HallScript::HallScript(std::vector<std::string> hallOptions)
    : hall(startHall(folder, std::move(hallOptions))) {}

std::vector<std::string> HallScript::programOptions() const {
    return {"--host", "127.0.0.1", "--port", std::to_string(hall->lobbyPort()), "--signing-key-file",
            keyFile};
}

ScriptRun HallScript::runSignedIn(const std::string& steps, std::vector<std::string> extra, int timeoutMs) {
    std::vector<std::string> options = programOptions();
    options.insert(options.end(), extra.begin(), extra.end());
    // The sign-in's waits count towards `timeoutMs` too.
    return runScript(folder, signInSteps(passwordFile) + steps, options, {}, timeoutMs);
}

}  // namespace script_run
