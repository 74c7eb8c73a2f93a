// Runs the program headless over a script of its script driver, against the hall program when
// asked: the sign-in steps, the hall started over a test folder, and the steps of tests/scripts/.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/support/TempFolder.h"
#include "testserver/support/HallProcess.h"

namespace script_run {

struct ScriptRun {
    int status = -1;
    std::string output;  // standard output and error together
};

// The program run headless over `script` (written into the folder), its home folders inside the
// folder, `extra` arguments after the script's and `environment` entries added to the test's.
// A run that has not ended after `timeoutMs` is ended (status -1).
constexpr int kScriptTimeoutMs = 60000;
ScriptRun runScript(const testsupport::TempFolder& folder, const std::string& script,
                    const std::vector<std::string>& extra = {}, std::vector<std::string> environment = {},
                    int timeoutMs = kScriptTimeoutMs);

// The steps that sign the demo account in by hand, its password typed from the hall's file, up to
// the main screen.
std::string signInSteps(const std::string& passwordFile);

// The hall program over the folder, with the signing key file and the demo password's file
// (signInSteps reads it) the program and the scripts use, and its log in the folder.
std::unique_ptr<testing_hall::HallProcess> startHall(const testsupport::TempFolder& folder,
                                                     std::vector<std::string> options = {});

// The steps of tests/scripts/<name>.script with every "@OUT@" replaced by the snapshot folder;
// empty when the file does not read.
std::string scriptSteps(const std::string& name);

// The hall program started over a fresh folder, and the program run against it over the sign-in
// steps followed by a script's.
struct HallScript {
    testsupport::TempFolder folder;
    std::string keyFile = folder.path() + "signing.key";
    std::string passwordFile = folder.path() + "demo.password";
    std::unique_ptr<testing_hall::HallProcess> hall;

    explicit HallScript(std::vector<std::string> hallOptions = {});
    // The arguments that point the program at the hall.
    std::vector<std::string> programOptions() const;
    // signInSteps followed by `steps`, run against the hall.
    ScriptRun runSignedIn(const std::string& steps, std::vector<std::string> extra = {},
                          int timeoutMs = kScriptTimeoutMs);
};

}  // namespace script_run
