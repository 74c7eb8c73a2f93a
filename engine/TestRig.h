// The test rig: a fresh stage with a running empty scene, manual clocks, seed 1, settings in
// memory, a temporary writable folder and the resources as search path; frames stepped by hand,
// injected input, bounded waits for worker-thread hand-overs, look-ups and taps of nodes by what
// they show, and inspection of the draw list, the log and the settings.
//
// One rig per test. Its destructor runs the reset registry (every singleton the test made goes,
// newest first) and then tears the stage down, so the next test starts from a fresh program; its
// constructor does the same for whatever an earlier test without a rig left behind. Everything
// runs headless and deterministic: frames are stepped by the test, never by a clock.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Geometry.h"
#include "engine/Input.h"

namespace engine {

class EditBox;
class Node;
class RecordingAudio;
class Scene;
class Settings;
class Stage;

class TestRig {
public:
#ifdef TABLORA_RESOURCES_DIR
    static std::string defaultResources() {
        return TABLORA_RESOURCES_DIR;
    }
#else
    static std::string defaultResources() {
        return std::string();
    }
#endif

    // `resourcesFolder` becomes the search path of file look-ups.
    explicit TestRig(const std::string& resourcesFolder = defaultResources());
    ~TestRig();
    TestRig(const TestRig&) = delete;
    TestRig& operator=(const TestRig&) = delete;

    Stage& stage();
    // The empty scene the rig starts with, or whatever scene runs now.
    Scene* scene();

    // --- Frames ---
    void frame(double dt = kFrame);
    void frames(int n);
    // Steps whole frames until `seconds` of frame time have passed.
    void advance(double seconds);
    // Steps frames until pred() holds (checked before each frame); answers whether it did.
    bool runUntil(const std::function<bool()>& pred, int maxFrames);

    // --- Input (design coordinates) ---
    void touchDown(const Vec2& p, int id = 0);
    void touchMove(const Vec2& p, int id = 0);
    void touchUp(const Vec2& p, int id = 0);
    // Cancels the touch where it last was.
    void touchCancel(int id = 0);
    // Down and up at one point, no frame between.
    void tap(const Vec2& p, int id = 0);
    // Down at `from`, `steps` moves along the line with one frame before each, up at `to`.
    void drag(const Vec2& from, const Vec2& to, int steps = 5, int id = 0);
    void keyDown(int code);
    void keyUp(int code);
    void tilt(double x, double y, double z);
    // Types into the box as the keyboard would: opens its editing, then "\n" is the return key
    // and "\b" deletes a character (EditBox::insertText).
    void typeText(EditBox* box, const std::string& text);

    // --- Screens (look-ups go over the running scene, each node before its children) ---
    // The first node that shows this text, this picture, or whose text came from this text key;
    // null when there is none.
    Node* findByText(const std::string& text);
    Node* findByPicture(const std::string& picture);
    Node* findByTextKey(const std::string& key);
    // Taps the node at its world centre, down and up. Refuses, failing the running test with a
    // message that names the node, a missing node, one off the running scene, one that is hidden
    // (itself or an ancestor), one clipped away there, and one covered there by a widget in front
    // that takes the touch (that touch is cancelled). Answers whether the tap went through.
    bool tap(Node* node, int id = 0, const char* file = __builtin_FILE(), int line = __builtin_LINE());
    // The texts and pictures of the last frame's draw list, in drawing order.
    std::vector<std::string> drawnTexts() const;
    std::vector<std::string> drawnPictures() const;
    // The running scene as indented text (engine/NodeQuery.h: dumpTree).
    std::string dump();

    // --- Worker threads ---
    // A worker waiting on the Pacer wakes when frames (or advance) carry the manual clock past
    // its deadline. Waits (bounded, on a condition variable) until at least n tasks are posted
    // for the next frame; answers whether they are.
    bool waitPosted(size_t n, double timeoutSeconds = 10);

    // --- Inspection ---
    // The recording audio back end the rig starts with: every call of the two players. (The
    // platform host starts empty: a test that needs one installs platform::ScriptedHost.)
    RecordingAudio& audio() const;
    const DrawList& draws() const;
    // The log written since the rig started (or since clearLog), whole lines.
    std::vector<std::string> logLines() const;
    std::string logText() const;
    void clearLog();
    Settings& settings();
    // The temporary writable folder (ending in "/"), removed with the rig.
    const std::string& writableFolder() const;

    static constexpr double kFrame = 1.0 / 40;

private:
    std::string m_writableFolder;
    std::vector<Vec2> m_lastTouch;
    Vec2& lastTouch(int id);
};

}  // namespace engine
