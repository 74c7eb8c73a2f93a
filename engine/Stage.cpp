// The stage and its frame step.
#include "engine/Stage.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/Scene.h"

namespace engine {
namespace {
Stage* g_stage = nullptr;

// Hands a scene's last reference held here to the frame-end pool.
void releaseAtFrameEnd(RefPtr<Scene>& scene) {
    if (!scene)
        return;
    scene->retain();
    scene->autorelease();
    scene.reset();
}
}  // namespace

Stage& Stage::instance() {
    if (!g_stage)
        g_stage = new Stage();
    return *g_stage;
}

Stage* Stage::existing() {
    return g_stage;
}

void Stage::destroyInstance() {
    Stage* stage = g_stage;
    if (!stage)
        return;
    // Scenes go first, while the scheduler and the runner can still take their nodes' removals.
    stage->m_pending.reset();
    stage->m_hasPending = false;
    for (RefPtr<Scene>* scene : {&stage->m_fadeOut, &stage->m_running}) {
        if (*scene && (*scene)->isRunning())
            (*scene)->onExit();
        scene->reset();
    }
    ReleasePool::drain();
    stage->m_scheduler.clear();
    stage->m_actions.clear();
    stage->m_input.clear();
    ReleasePool::drain();
    delete stage;
    g_stage = nullptr;
}

Stage::Stage() = default;
Stage::~Stage() = default;

// --- Scenes ---

void Stage::runWithScene(Scene* scene) {
    assert(scene && "runWithScene() needs a scene.");
    assert(!m_running && "A scene is already running; use replaceScene().");
    enter(scene);
}

void Stage::replaceScene(Scene* scene, double fadeSeconds, const Color3& fadeColor) {
    assert(scene && "replaceScene() needs a scene.");
    m_pending = scene;
    m_hasPending = true;
    m_pendingFade = fadeSeconds;
    m_pendingColor = fadeColor;
}

void Stage::replaceSceneNow(Scene* scene) {
    assert(scene && "replaceSceneNow() needs a scene.");
    m_pending.reset();
    m_hasPending = false;
    retire(std::move(m_fadeOut));
    m_fadeTotal = 0;
    RefPtr<Scene> old = m_running;
    enter(scene);
    retire(std::move(old));
}

void Stage::enter(Scene* scene) {
    m_running = scene;
    scene->onEnter();
}

void Stage::retire(RefPtr<Scene> old) {
    if (!old || old == m_running.get())
        return;
    if (old->isRunning())
        old->onExit();
    releaseAtFrameEnd(old);
}

void Stage::applyPendingScene() {
    if (!m_hasPending)
        return;
    RefPtr<Scene> next = std::move(m_pending);
    m_hasPending = false;
    // A fade still under way ends here; its outgoing scene leaves now.
    retire(std::move(m_fadeOut));
    m_fadeTotal = 0;
    RefPtr<Scene> old = m_running;
    if (old == next.get())
        return;
    enter(next.get());
    if (m_pendingFade > 0 && old) {
        m_fadeOut = std::move(old);
        m_fadeTotal = m_pendingFade;
        m_fadeElapsed = 0;
        m_fadeColor = m_pendingColor;
    } else {
        retire(std::move(old));
    }
}

void Stage::advanceFade(double dt) {
    if (m_fadeTotal <= 0)
        return;
    m_fadeElapsed += dt;
    if (m_fadeOut && m_fadeElapsed + kTimeEpsilon >= m_fadeTotal / 2)
        retire(std::move(m_fadeOut));
    if (m_fadeElapsed + kTimeEpsilon >= m_fadeTotal)
        m_fadeTotal = 0;
}

// --- Frames ---

void Stage::step(double dt) {
    ++m_frames;
    m_time += dt;
    m_actions.beginFrame(m_frames);
    applyPendingScene();
    m_scheduler.runPosted();
    // Under test the clocks move with the frames. Moving them only after the posted tasks ran
    // wakes worker threads whose pacer deadline passed too late for this frame's drain, so what
    // they post always runs in the next frame.
    if (Clock::isManual())
        Clock::advance(dt);
    m_scheduler.tick(dt);
    m_actions.tick(dt);
    advanceFade(dt);
    visit();
    ReleasePool::drain();
}

void Stage::visit() {
    m_drawList.clear();
    Scene* shown = m_fadeOut ? m_fadeOut.get() : m_running.get();
    if (shown)
        shown->visit(m_drawList, AffineTransform::identity());
    if (m_fadeTotal <= 0)
        return;
    double half = m_fadeTotal / 2;
    double cover = m_fadeOut ? m_fadeElapsed / half : 1.0 - (m_fadeElapsed - half) / half;
    cover = cover < 0 ? 0 : (cover > 1 ? 1 : cover);
    DrawItem& fade = m_drawList.addBlank("fade");
    fade.rect = Rect(Vec2(), m_designSize);
    fade.size = m_designSize;
    fade.color = m_fadeColor;
    fade.opacity = static_cast<uint8_t>(cover * 255 + 0.5);
}

// --- View ---

void Stage::setFrameSize(const Size& pixels) {
    m_frameSize = pixels;
}

ViewFit fitDesign(const Size& design, const Size& frame) {
    ViewFit fit;
    if (design.width <= 0 || design.height <= 0 || frame.width <= 0 || frame.height <= 0)
        return fit;
    fit.scale = std::min(frame.width / design.width, frame.height / design.height);
    // Whole pixels, so the margins are plain and the design starts on a pixel edge.
    fit.left = std::floor((frame.width - design.width * fit.scale) / 2);
    fit.top = std::floor((frame.height - design.height * fit.scale) / 2);
    return fit;
}

Vec2 Stage::viewToDesign(const Vec2& view) const {
    const ViewFit fit = fitDesign(m_designSize, m_frameSize);
    return {(view.x - fit.left) / fit.scale, m_designSize.height - (view.y - fit.top) / fit.scale};
}

Vec2 Stage::designToView(const Vec2& design) const {
    const ViewFit fit = fitDesign(m_designSize, m_frameSize);
    return {fit.left + design.x * fit.scale, fit.top + (m_designSize.height - design.y) * fit.scale};
}

}  // namespace engine
