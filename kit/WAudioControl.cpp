// The audio control.
#include "kit/WAudioControl.h"

#include "engine/Audio.h"
#include "engine/ResetRegistry.h"

namespace {
// Plays music and effects through whichever of the engine's two players m_newEngine selects, and
// remembers tracks by name so that later calls can find their ids. m_effects holds looped effects
// alone and is emptied only by stopAll; m_music holds at most one entry. An id belongs to the
// player that gave it, so changing the player goes through stopAll, which clears both lists. The
// play calls do nothing while m_enable is false.
WAudioControl* g_instance = nullptr;

engine::Audio& audio() {
    return engine::Audio::instance();
}

// The finish callback of the track player, when there is something to run.
void onFinish(int id, std::function<void()> onFinished) {
    // Wrapping an empty function would make the callback throw when it is called, so none is set.
    if (!onFinished)
        return;
    audio().setFinishCallback(id, [fn = std::move(onFinished)](int, const std::string&) { fn(); });
}
}  // namespace

WAudioControl* WAudioControl::getInstance() {
    return engine::makeOnce(g_instance, "WAudioControl", [] { return new WAudioControl(); });
}

void WAudioControl::setVolumeBackground(float volume) {
    m_volumeBackground = volume;
    for (auto it = m_music.rbegin(); it != m_music.rend(); ++it)
        audio().setVolume(it->id, volume);
    // The simple player is told even while the track player is chosen, so a later switch finds the
    // volume already set.
    audio().setBackgroundMusicVolume(volume);
}

void WAudioControl::setVolumeEffect(float volume) {
    m_volumeEffect = volume;
    for (auto it = m_effects.rbegin(); it != m_effects.rend(); ++it)
        audio().setVolume(it->id, volume);
    audio().setEffectsVolume(volume);
}

void WAudioControl::enableAudio(bool enabled) {
    m_enable = enabled;
    // Turning audio on stops everything too, even when the switch does not change.
    stopAll();
}

void WAudioControl::enableNewEngine(bool newer) {
    m_newEngine = newer;
    stopAll();
}

void WAudioControl::stopAll() {
    audio().stopBackgroundMusic(false);
    audio().stopAllEffects();
    audio().stopAll();
    m_music.clear();
    m_effects.clear();
}

void WAudioControl::pauseAll() {
    // Only the chosen player is paused, since a switch has already stopped the other. The lists
    // stay as they are.
    if (getNewEngine()) {
        audio().pauseAll();
        return;
    }
    audio().pauseBackgroundMusic();
    audio().pauseAllEffects();
}

void WAudioControl::resumeAll() {
    if (getNewEngine()) {
        audio().resumeAll();
        return;
    }
    audio().resumeBackgroundMusic();
    audio().resumeAllEffects();
}

void WAudioControl::preloadBackgroundMusic(std::string name) {
    if (!getNewEngine())
        audio().preloadBackgroundMusic(name);
}

void WAudioControl::preloadEffect(std::string name) {
    if (!getNewEngine())
        audio().preloadEffect(name);
}

void WAudioControl::playEffectSound(std::string name, bool loop, std::function<void()> onFinished) {
    if (!getEnable())
        return;
    if (getNewEngine()) {
        const int id = audio().play(name, loop, getVolumeEffect());
        // A one-shot effect is not listed, so stopEffectSound, setLoopSound and getDurationSound
        // cannot find it by name.
        if (loop)
            m_effects.push_back({name, id, true});
        onFinish(id, std::move(onFinished));
        return;
    }
    // The simple player's effects are as loud as its global effects volume; it tells of no end.
    const int id = audio().playEffect(name, loop, 1.0f, 0.0f, 1.0f);
    if (loop)
        m_effects.push_back({name, id, true});
}

void WAudioControl::playBackgroundMusic(std::string name, bool loop, std::function<void()> onFinished) {
    if (!getEnable())
        return;
    if (!m_music.empty()) {
        // Asking for the listed music again changes nothing: the new loop and onFinished are
        // dropped.
        if (m_music.back().name == name)
            return;
        if (getNewEngine()) {
            audio().stop(m_music.back().id);
        } else {
            audio().stopBackgroundMusic(false);
        }
        // The list has exactly one entry here, so the first is the one just stopped.
        m_music.erase(m_music.begin());
    }
    if (getNewEngine()) {
        const int id = audio().play(name, loop, getVolumeBackground());
        m_music.push_back({name, id, loop});
        onFinish(id, std::move(onFinished));
        return;
    }
    audio().playBackgroundMusic(name, loop);
    m_music.push_back({name, 0, loop});
}

void WAudioControl::stopEffectSound(std::string name) {
    for (const libs::AudioInfo& info : m_effects) {
        // The walk goes on after a match, since each looped start of one name adds its own entry.
        if (info.name != name)
            continue;
        if (getNewEngine()) {
            audio().stop(info.id);
        } else {
            audio().stopEffect(info.id);
        }
    }
}

void WAudioControl::setLoopSound(std::string name, bool loop) {
    if (!getNewEngine())
        return;
    const int id = _getAudioId(name);
    if (id != engine::Audio::kInvalidId)
        audio().setLoop(id, loop);
}

float WAudioControl::getDurationSound(std::string name) {
    const int id = getNewEngine() ? _getAudioId(name) : engine::Audio::kInvalidId;
    return id == engine::Audio::kInvalidId ? engine::Audio::kUnknownDuration : audio().getDuration(id);
}

int WAudioControl::_getAudioId(std::string name) {
    if (!getNewEngine())
        return engine::Audio::kInvalidId;
    // Entries are appended, so walking backwards meets the newest first.
    for (auto it = m_effects.rbegin(); it != m_effects.rend(); ++it) {
        if (it->name == name && it->id != engine::Audio::kInvalidId)
            return it->id;
        // The newest entry of that name has no valid id; older ones are not tried and the music is
        // searched instead.
        if (it->name == name)
            break;
    }
    for (auto it = m_music.rbegin(); it != m_music.rend(); ++it) {
        if (it->name == name)
            return it->id;
    }
    return engine::Audio::kInvalidId;
}
