// The test rig: a fresh stage with a running empty scene, manual clocks, seed 1, settings in
// memory, a temporary writable folder and the resources as search path; frames stepped by hand,
// injected input, bounded waits for worker-thread hand-overs, and inspection of the draw list,
// the log and the settings.
//
// One rig per test; its destructor tears the stage down again. Everything runs headless and
// deterministic: frames are stepped by the test, never by a clock.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Geometry.h"
#include "engine/Input.h"

namespace engine {

class EditBox;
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
