// The stage: the one running scene, the frame step and the view, with the scheduler, the action
// runner and the input dispatcher that every node uses.
//
// Frame order of step(dt): apply a pending scene replacement; run the posted tasks; advance the
// manual clocks (under test); per-frame callbacks then interval timers; actions; visit the
// running scene into the draw list; drain the frame-end release pool. Input is dispatched
// between frames. Main thread only, except post().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/ActionRunner.h"
#include "engine/Clock.h"
#include "engine/DrawList.h"
#include "engine/Geometry.h"
#include "engine/Input.h"
#include "engine/Ref.h"
#include "engine/Scheduler.h"

namespace engine {

class Scene;

// Where a design shows in a frame of pixels: scaled evenly to fit, centred. left and top are
// the pixels of the design's top-left corner (the margins); a frame without area gives scale 1.
struct ViewFit {
    float scale = 1;
    float left = 0;
    float top = 0;
};
ViewFit fitDesign(const Size& design, const Size& frame);

class Stage {
public:
    static constexpr double kFrameInterval = 1.0 / 40;

    // The stage, made on first use.
    static Stage& instance();
    // The stage if one exists (for destructors that run late), else null.
    static Stage* existing();
    // Destroys the stage: its scenes are released and the release pool drained. The next
    // instance() makes a fresh one.
    static void destroyInstance();

    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    // --- Scenes ---
    // Makes the first scene the running one at once.
    void runWithScene(Scene* scene);
    // Replaces the running scene at the start of the next frame, never inside the caller. With a
    // fade, the old scene shows while the colour fades in over the first half, then the new one
    // while it fades out. The new scene runs (and takes input) from the start of the fade; the
    // old one keeps its timers until the midpoint. The old scene exits only after the new one
    // has entered, without cleanup, and is released at the end of that frame.
    void replaceScene(Scene* scene, double fadeSeconds = 0, const Color3& fadeColor = Color3::black());
    // Replaces the running scene now, for the one flow that cannot wait a frame (returning to the
    // foreground during a table); the old scene is still released only at the end of the frame.
    void replaceSceneNow(Scene* scene);
    Scene* getRunningScene() const { return m_running.get(); }
    bool isFading() const { return static_cast<bool>(m_fadeOut) || m_fadeTotal > 0; }

    // --- Frames ---
    void step(double dt);
    uint64_t getFrameCount() const { return m_frames; }
    // Seconds of frame time stepped so far.
    double getTime() const { return m_time; }
    double getFrameInterval() const { return m_frameInterval; }
    void setFrameInterval(double seconds) { m_frameInterval = seconds; }
    // Asks the program's loop to end.
    void end() { m_ended = true; }
    bool isEnded() const { return m_ended; }
    // The frame loop stops while the application is in the background.
    void pauseLoop() { m_loopPaused = true; }
    void resumeLoop() { m_loopPaused = false; }
    bool isLoopPaused() const { return m_loopPaused; }

    // --- View: the 800 x 480 design scaled evenly to fit the window, centred, plain margins ---
    const Size& getDesignSize() const { return m_designSize; }
    // The window size in design units (the whole design is always on screen).
    const Size& getWinSize() const { return m_designSize; }
    const Size& getVisibleSize() const { return m_designSize; }
    Vec2 getVisibleOrigin() const { return {}; }
    // The window in pixels.
    void setFrameSize(const Size& pixels);
    const Size& getFrameSize() const { return m_frameSize; }
    // Pixels per design unit, the same both ways.
    float getViewScaleX() const { return fitDesign(m_designSize, m_frameSize).scale; }
    float getViewScaleY() const { return getViewScaleX(); }
    void setDpi(float dpi) { m_dpi = dpi; }
    float getDpi() const { return m_dpi; }
    // Window pixels (y down) to design units (y up), and back, through the margins.
    Vec2 viewToDesign(const Vec2& view) const;
    Vec2 designToView(const Vec2& design) const;

    // --- Services ---
    // Settings, files and the other services are reached through their own instance(); the
    // clocks (Clock), the pacer (Pacer) and the random source (Random) are static classes, and a
    // manual clock advances with every step.
    Scheduler& scheduler() { return m_scheduler; }
    ActionRunner& actions() { return m_actions; }
    Input& input() { return m_input; }
    // Any thread: runs fn on the main thread at the start of the next frame.
    void post(std::function<void()> fn) { m_scheduler.post(std::move(fn)); }
    // The draw list of the last frame.
    const DrawList& getDrawList() const { return m_drawList; }

private:
    Stage();
    ~Stage();

    void applyPendingScene();
    void enter(Scene* scene);
    void retire(RefPtr<Scene> old);
    void advanceFade(double dt);
    void visit();

    Scheduler m_scheduler;
    ActionRunner m_actions;
    Input m_input;
    DrawList m_drawList;

    RefPtr<Scene> m_running;
    RefPtr<Scene> m_pending;
    bool m_hasPending = false;
    double m_pendingFade = 0;
    Color3 m_pendingColor;
    // A running fade: the outgoing scene (until the midpoint), total and elapsed time.
    RefPtr<Scene> m_fadeOut;
    double m_fadeTotal = 0;
    double m_fadeElapsed = 0;
    Color3 m_fadeColor;

    uint64_t m_frames = 0;
    double m_time = 0;
    double m_frameInterval = kFrameInterval;
    bool m_ended = false;
    bool m_loopPaused = false;

    Size m_designSize{800, 480};
    Size m_frameSize{800, 480};
    float m_dpi = 160;
};

}  // namespace engine
