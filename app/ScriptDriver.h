// The program's script driver: runs the steps of a script file over the running program, one
// step after another between frames, for people trying a screen and for tests of the whole
// program. Nodes are found and the tree is dumped with engine/NodeQuery, as the test rig does.
//
// One step a line; blank lines and lines starting with '#' are skipped; texts with spaces go in
// double quotes (\" and \\ inside them). WHAT is `text "T"`, `picture NAME` or `key TEXT_KEY`.
//   wait SECONDS                     let that much frame time pass
//   wait until WHAT [SECONDS]        until such a node is on the running scene (10 s at most)
//   wait until screen NAME [SECONDS] until that screen runs
//   tap WHAT                         touch the node at its centre, down and up
//   touch down|move|up X Y           the finger (the mouse) down, moved or up at a design point
//   wheel X Y NOTCHES                the mouse wheel turned at a design point (negative: towards
//                                    the person, showing what lies below)
//   type WHAT "TEXT"                 type into the edit box found so ("\n" is the return key)
//   type WHAT file PATH              type the first line of that file (a password kept there)
//   back                             press and release the back key
//   minimise / restore               minimise the window, or restore it (as the person would)
//   expect WHAT                      such a node is on the running scene now
//   expect screen NAME               that screen runs now
//   dump                             print the running scene's tree to standard output
//   snapshot FILE.png                paint the last frame off-screen and write it
// A step that fails prints "FILE:LINE: step: why" to standard error and ends the script.
#pragma once

#include <csignal>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
class Scene;
class Stage;
}  // namespace engine

namespace app {

struct ScriptStep {
    int line = 0;
    std::string text;                // the line as written, for messages
    std::vector<std::string> words;  // the words, quotes removed
};

// Reads the steps of a script; false with `error` ("FILE:LINE: why") on a line it cannot read.
bool parseScript(const std::string& source, const std::string& fileName, std::vector<ScriptStep>& steps,
                 std::string& error);

// The name a screen goes by in a script: the hub by the lobby screen it shows, as SceneType
// names it ("kSceneLogin", "kSceneMain"...); any other scene by its tag, as a number.
std::string screenName(const engine::Scene& scene);

class ScriptDriver {
public:
    // Steps one frame of the program; answers false when the program should stop (the stage
    // ended, a signal arrived).
    using FrameStep = std::function<bool()>;

    ScriptDriver(engine::Stage& stage, FrameStep frame) : m_stage(stage), m_frame(std::move(frame)) {}

    // What the minimise and restore steps do (true: minimise); without it they fail.
    using Minimiser = std::function<void(bool minimise)>;
    void setMinimiser(Minimiser minimiser) { m_minimiser = std::move(minimiser); }

    // Runs the steps in order; answers whether every one passed. A failure is printed.
    bool run(const std::vector<ScriptStep>& steps, const std::string& fileName);

private:
    // Runs one step; empty when it passed, else why it failed.
    std::string runStep(const ScriptStep& step);
    // Steps frames until `done` holds or `seconds` of frame time have passed; whether it held.
    bool framesUntil(const std::function<bool()>& done, double seconds);
    // The node that WHAT names (words from `at` on); sets `why` when the words are wrong or it
    // is not there. `used` answers how many words WHAT took.
    engine::Node* find(const std::vector<std::string>& words, size_t at, size_t& used, std::string& why);
    std::string tap(engine::Node* node);

    engine::Stage& m_stage;
    FrameStep m_frame;
    Minimiser m_minimiser;
    bool m_stopped = false;
};

}  // namespace app
