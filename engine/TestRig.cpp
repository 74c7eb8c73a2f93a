// The test rig.
#include "engine/TestRig.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/Audio.h"
#include "engine/BitmapFont.h"
#include "engine/Clock.h"
#include "engine/EditBox.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/NodeQuery.h"
#include "engine/PlatformHost.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/ResetRegistry.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Stage.h"
#include "engine/TextureCache.h"

namespace engine {
namespace {
// Pictures, frames and fonts are looked up again under each rig's search path; audio starts
// over on a recording back end and no platform host is installed.
void resetMediaServices() {
    SpriteFrameCache::instance().clear();
    // Clearing this cache also drops the parsed manifest and the names already logged, so a
    // missing picture logs its line again in the next rig.
    TextureCache::instance().clear();
    BitmapFont::clearCache();
    Audio::instance().reset();
    PlatformHost::reset();
}
}  // namespace

// The constructor first tears down what an earlier test may have left, then sets up the services,
// and only at the end runs a scene, so nothing in that scene is built on old settings, files or
// caches.
TestRig::TestRig(const std::string& resourcesFolder) {
    ResetRegistry::runAll();
    Stage::destroyInstance();
    ReleasePool::drain();
    // Capture starts after the teardown above, so what that teardown logs is not mixed into this
    // test's log.
    Log::startCapture();
    // Services: manual clocks (the pacer follows them), seed 1, settings in memory, a private
    // temporary writable folder and the resources as the search path.
    Clock::setManual(true);
    Random::seed(1);
    Settings::instance().useMemory();
    Files& files = Files::instance();
    files.reset();
    std::string folder = (std::filesystem::temp_directory_path() / "rig-XXXXXX").string();
    // mkdtemp needs a writable buffer: it overwrites the six X's in place, so `folder` then holds
    // the real name. When it fails, m_writableFolder stays empty and the destructor has nothing to
    // remove.
    if (mkdtemp(folder.data())) {
        m_writableFolder = folder + "/";
        files.setWritableFolder(m_writableFolder);
    }
    if (!resourcesFolder.empty())
        files.setSearchPaths({resourcesFolder});
    // Runs once the search path is set and before the first scene exists, so the scene finds no
    // picture that was looked up under an older path.
    resetMediaServices();
    // Recording audio and the scripted platform host join here with their own modules.
    Stage::instance().runWithScene(Scene::create());
}

TestRig::~TestRig() {
    // The program's services first, while the stage they scheduled on still exists.
    ResetRegistry::runAll();
    Stage::destroyInstance();
    // Drained after the stage is gone, so objects whose last reference waits in the pool are freed
    // before the caches and services below are reset.
    ReleasePool::drain();
    resetMediaServices();
    Settings::instance().reset();
    Files::instance().reset();
    Clock::reset();
    Random::reset();
    // The folder name is empty when mkdtemp failed. The error_code form of remove_all reports a
    // file system error without throwing, because an exception leaving a destructor would end the
    // test program.
    if (!m_writableFolder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_writableFolder, ignored);
    }
    // Capture ends last, so it still covers whatever the teardown steps above log.
    Log::stopCapture();
}

const std::string& TestRig::writableFolder() const {
    return m_writableFolder;
}

Stage& TestRig::stage() {
    return Stage::instance();
}

Scene* TestRig::scene() {
    return Stage::instance().getRunningScene();
}

// --- Frames ---

void TestRig::frame(double dt) {
    Stage::instance().step(dt);
}

void TestRig::frames(int n) {
    for (int i = 0; i < n; ++i)
        frame();
}

// Rounds to the nearest whole frame, so a quotient a hair below a whole number loses no frame.
// With frames of 0.025 s, 0.1 s gives 4 frames, 0.03 s gives 1 and 0.01 s gives none.
void TestRig::advance(double seconds) {
    frames(static_cast<int>(std::lround(seconds / kFrame)));
}

bool TestRig::runUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred())
            return true;
        frame();
    }
    // One more check after the last frame, so a condition that this frame made true counts. With
    // maxFrames 0 the predicate is asked once and no frame runs.
    return pred();
}

// --- Input ---

Vec2& TestRig::lastTouch(int id) {
    // A negative id shares slot 0. Use the returned reference at once: a later call with a higher
    // id can grow the vector and move its elements.
    if (id < 0)
        id = 0;
    if (static_cast<size_t>(id) >= m_lastTouch.size())
        m_lastTouch.resize(static_cast<size_t>(id) + 1);
    return m_lastTouch[static_cast<size_t>(id)];
}

void TestRig::touchDown(const Vec2& p, int id) {
    // Stored before the input sees the touch, so a touchCancel made while the touch is being
    // handled already uses this point.
    lastTouch(id) = p;
    Stage::instance().input().touchBegan(id, p);
}

void TestRig::touchMove(const Vec2& p, int id) {
    lastTouch(id) = p;
    Stage::instance().input().touchMoved(id, p);
}

void TestRig::touchUp(const Vec2& p, int id) {
    lastTouch(id) = p;
    Stage::instance().input().touchEnded(id, p);
}

void TestRig::touchCancel(int id) {
    // An id that was never down is cancelled at a default Vec2, since lastTouch makes its slot on
    // demand.
    Stage::instance().input().touchCancelled(id, lastTouch(id));
}

void TestRig::tap(const Vec2& p, int id) {
    touchDown(p, id);
    touchUp(p, id);
}

// From x 0 to 100 in 5 steps, the moves land on 20, 40, 60, 80 and 100, so the last one reaches
// `to` before the finger lifts there. With 0 steps the loop is skipped and only the down and the
// up are sent.
void TestRig::drag(const Vec2& from, const Vec2& to, int steps, int id) {
    touchDown(from, id);
    for (int i = 1; i <= steps; ++i) {
        frame();
        float t = static_cast<float>(i) / static_cast<float>(steps);
        touchMove(from + (to - from) * t, id);
    }
    touchUp(to, id);
}

void TestRig::keyDown(int code) {
    Stage::instance().input().keyPressed(code);
}
void TestRig::keyUp(int code) {
    Stage::instance().input().keyReleased(code);
}

void TestRig::tilt(double x, double y, double z) {
    Acceleration reading;
    reading.x = x;
    reading.y = y;
    reading.z = z;
    // Stamped with the stage's own time, not the wall clock, so readings follow the frames the
    // test steps.
    reading.timestamp = Stage::instance().getTime();
    Stage::instance().input().acceleration(reading);
}

RecordingAudio& TestRig::audio() const {
    // Holds only while the back end is still the rig's recording one; the cast gives null for
    // another kind.
    auto* recording = dynamic_cast<RecordingAudio*>(&Audio::instance().backend());
    assert(recording && "The audio back end was replaced; the rig records only its own.");
    return *recording;
}

void TestRig::typeText(EditBox* box, const std::string& text) {
    box->insertText(text);
}

// --- Screens ---

Node* TestRig::findByText(const std::string& text) {
    return findNodeByText(scene(), text);
}

Node* TestRig::findByPicture(const std::string& picture) {
    return findNodeByPicture(scene(), picture);
}

Node* TestRig::findByTextKey(const std::string& key) {
    return findNodeByTextKey(scene(), key);
}

bool TestRig::tap(Node* node, int id, const char* file, int line) {
    // Reports at the caller's file and line, which the default arguments pick up at the call. The
    // failure is not fatal: the test runs on and tap answers false.
    auto refuse = [&](const std::string& why) {
        ADD_FAILURE_AT(file, line) << "tap refused: " << why;
        return false;
    };
    if (!node)
        return refuse("no node (a look-up found nothing?)");
    const Vec2 point = worldCentre(*node);
    // Checked before a touch is sent, so a refusal here leaves the input as it was.
    const std::string reason = untappableReason(*node, point);
    if (!reason.empty())
        return refuse(describeNode(*node) + " " + reason);
    touchDown(point, id);
    // A widget in front that took the touch and kept it from everything behind covers the node;
    // one behind it that took the touch is what a finger on the node would press.
    const std::vector<TouchListener*> claimers = Stage::instance().input().claimersOf(id);
    // Who takes a touch is known only once it is down, hence the check between down and up. Only
    // the last claimer is looked at, and it blocks the tap only when it swallows touches, sits
    // outside the node's branch and draws in front. With no claimer the tap still goes through and
    // answers true.
    if (!claimers.empty()) {
        const TouchListener* last = claimers.back();
        Node* owner = last->getNode();
        if (owner && last->isSwallowTouches() && !sameBranch(*owner, *node) &&
            drawsInFrontOf(*owner, *node)) {
            // Cancelled, not lifted, so the covering widget does not take this for a finished tap
            // and no touch stays down for later input.
            touchCancel(id);
            char where[64];
            std::snprintf(where, sizeof where, "(%g, %g)", static_cast<double>(point.x),
                          static_cast<double>(point.y));
            return refuse(describeNode(*node) + " is covered at " + where + " by " + describeNode(*owner));
        }
    }
    touchUp(point, id);
    return true;
}

std::vector<std::string> TestRig::drawnTexts() const {
    return draws().texts();
}

std::vector<std::string> TestRig::drawnPictures() const {
    return draws().pictures();
}

std::string TestRig::dump() {
    Scene* running = scene();
    return running ? dumpTree(*running) : std::string();
}

// --- Worker threads and inspection ---

bool TestRig::waitPosted(size_t n, double timeoutSeconds) {
    return Stage::instance().scheduler().waitForPosted(n, timeoutSeconds);
}

const DrawList& TestRig::draws() const {
    return Stage::instance().getDrawList();
}

std::string TestRig::logText() const {
    return Log::captured();
}

std::vector<std::string> TestRig::logLines() const {
    std::vector<std::string> lines;
    std::string text = Log::captured();
    size_t start = 0;
    // Only text closed by a newline becomes a line: "a\n\nb" gives "a" and an empty line, and
    // leaves out the unfinished "b".
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

void TestRig::clearLog() {
    Log::clearCaptured();
}

Settings& TestRig::settings() {
    return Settings::instance();
}

}  // namespace engine
