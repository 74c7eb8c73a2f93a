// The audio players and the recording back end.
#include "engine/Audio.h"

#include <cstdio>

namespace engine {

// Keeps a table of live tracks and turns player requests into AudioCall records for a back end.
// The track player and the simple player share that table and one id counter, and the kind stored
// with each track keeps one player's commands off the other's. A track enters through start and
// leaves through end, which tells the back end, or through trackFinished, which instead runs the
// finish callback. Music is limited to one track, named by m_musicId. RecordingAudio lists the
// calls it holds as text lines.
std::string AudioCall::describe() const {
    char text[512];
    if (what == "play") {
        // snprintf cuts text that does not fit and still terminates it, so a very long file name
        // shortens the line instead of overrunning the buffer.
        std::snprintf(text, sizeof text, "play %d %s loop=%d volume=%.2f pitch=%.2f pan=%.2f", id,
                      file.c_str(), loop ? 1 : 0, double(volume), double(pitch), double(pan));
    } else if (what == "volume") {
        std::snprintf(text, sizeof text, "volume %d %.2f", id, double(volume));
    } else if (what == "loop") {
        std::snprintf(text, sizeof text, "loop %d %d", id, loop ? 1 : 0);
    } else if (what == "preload") {
        std::snprintf(text, sizeof text, "preload %s", file.c_str());
    } else {
        // Calls such as stop, pause and resume need only their name and id, as in "stop 3".
        std::snprintf(text, sizeof text, "%s %d", what.c_str(), id);
    }
    return text;
}

float RecordingAudio::duration(const std::string& file) const {
    auto found = m_durations.find(file);
    return found == m_durations.end() ? Audio::kUnknownDuration : found->second;
}

std::vector<std::string> RecordingAudio::lines() const {
    std::vector<std::string> out;
    for (const AudioCall& call : m_calls)
        out.push_back(call.describe());
    return out;
}

// --- Players ---

Audio& Audio::instance() {
    // Built on first use and shared by later callers.
    static Audio audio;
    return audio;
}

Audio::Audio() {
    reset();
}

void Audio::reset(std::unique_ptr<AudioBackend> backend) {
    // A null back end selects the recording one, so m_backend can be used without a check.
    m_backend = backend ? std::move(backend) : std::make_unique<RecordingAudio>();
    // Tracks are dropped without stop calls or finish callbacks. Ids restart at 1, so an id kept
    // from before a reset may later name a different track.
    m_tracks.clear();
    m_nextId = 1;
    m_musicId = kInvalidId;
    m_musicVolume = 1;
    m_effectsVolume = 1;
}

void Audio::tell(const std::string& what, int id, const Track* track, float volume) {
    AudioCall call;
    call.what = what;
    call.id = id;
    call.volume = volume;
    // Without a track, the file and loop fields keep their defaults; stop, pause and resume are
    // sent this way.
    if (track) {
        call.file = track->file;
        call.loop = track->loop;
    }
    m_backend->perform(call);
}

float Audio::loudness(const Track& track) const {
    switch (track.kind) {
        case Kind::Music:
            // Music follows the shared music volume alone; the track's own volume is not used.
            return m_musicVolume;
        case Kind::Effect:
            // A gain of 0.5 with an effects volume of 0.8 plays at 0.4.
            return track.volume * m_effectsVolume;
        default:
            return track.volume;
    }
}

int Audio::start(Kind kind, const std::string& file, bool loop, float volume, float pitch, float pan) {
    // Ids only count upwards between resets, so the id of an ended track is not handed out again.
    int id = m_nextId++;
    Track& track = m_tracks[id];
    track.kind = kind;
    track.file = file;
    track.loop = loop;
    track.volume = volume;
    AudioCall call;
    call.what = "play";
    call.id = id;
    call.file = file;
    call.loop = loop;
    // loudness reads the kind and volume, so both must be stored in the track before this point.
    call.volume = loudness(track);
    call.pitch = pitch;
    call.pan = pan;
    call.music = kind == Kind::Music;
    m_backend->perform(call);
    return id;
}

Audio::Track* Audio::find(int id, Kind kind) {
    auto found = m_tracks.find(id);
    // An id of another kind counts as unknown, which is why stopEffect given a music id does
    // nothing.
    return found == m_tracks.end() || found->second.kind != kind ? nullptr : &found->second;
}

// This lookup ignores the kind, so the getters built on it also answer for music and effects.
const Audio::Track* Audio::find(int id) const {
    auto found = m_tracks.find(id);
    return found == m_tracks.end() ? nullptr : &found->second;
}

void Audio::end(int id) {
    if (!m_tracks.count(id))
        return;
    // The finish callback is not run here: it is erased with the track, and only trackFinished
    // calls it.
    tell("stop", id);
    m_tracks.erase(id);
    if (id == m_musicId)
        m_musicId = kInvalidId;
}

void Audio::each(Kind kind, const std::function<void(int, Track&)>& fn) {
    // The ids are collected first because fn may erase tracks, as stopAll does, which would
    // invalidate an iterator in use. Each id is looked up again in case an earlier call removed
    // it.
    std::vector<int> ids;
    for (const auto& entry : m_tracks) {
        if (entry.second.kind == kind)
            ids.push_back(entry.first);
    }
    for (int id : ids) {
        auto found = m_tracks.find(id);
        if (found != m_tracks.end())
            fn(id, found->second);
    }
}

// --- The track player ---

int Audio::play(const std::string& file, bool loop, float volume) {
    return start(Kind::Track, file, loop, volume, 1, 0);
}

void Audio::stop(int id) {
    if (find(id, Kind::Track))
        end(id);
}

void Audio::stopAll() {
    each(Kind::Track, [this](int id, Track&) { end(id); });
}

void Audio::setPaused(int id, Kind kind, bool paused) {
    Track* track = find(id, kind);
    // Repeating a pause or resume sends nothing, so the back end hears only real changes of state.
    if (!track || track->paused == paused)
        return;
    track->paused = paused;
    tell(paused ? "pause" : "resume", id);
}

void Audio::pause(int id) {
    setPaused(id, Kind::Track, true);
}

void Audio::pauseAll() {
    each(Kind::Track, [this](int id, Track&) { pause(id); });
}

void Audio::resume(int id) {
    setPaused(id, Kind::Track, false);
}

void Audio::resumeAll() {
    each(Kind::Track, [this](int id, Track&) { resume(id); });
}

void Audio::setVolume(int id, float volume) {
    Track* track = find(id, Kind::Track);
    if (!track)
        return;
    track->volume = volume;
    // The plain volume is sent because this kind is not scaled by the music or effects volume.
    tell("volume", id, track, volume);
}

float Audio::getVolume(int id) const {
    const Track* track = find(id);
    // An unknown id gives 0. For an effect this is its own gain, before the effects volume is
    // applied.
    return track ? track->volume : 0;
}

void Audio::setLoop(int id, bool loop) {
    Track* track = find(id, Kind::Track);
    if (!track)
        return;
    track->loop = loop;
    tell("loop", id, track);
}

bool Audio::isLoop(int id) const {
    const Track* track = find(id);
    return track && track->loop;
}

float Audio::getDuration(int id) const {
    const Track* track = find(id);
    return track ? m_backend->duration(track->file) : kUnknownDuration;
}

Audio::State Audio::getState(int id) const {
    const Track* track = find(id);
    if (!track)
        return State::None;
    return track->paused ? State::Paused : State::Playing;
}

void Audio::setFinishCallback(int id, FinishCallback fn) {
    // With an unknown id, or one of another kind, the callback is simply not stored.
    if (Track* track = find(id, Kind::Track))
        track->onFinish = std::move(fn);
}

void Audio::trackFinished(int id) {
    auto found = m_tracks.find(id);
    // A looping track is not treated as finished, so it stays in the table until it is stopped.
    if (found == m_tracks.end() || found->second.loop)
        return;
    // The callback and file name are taken out before the erase destroys them. The callback runs
    // last, when the track is gone and m_musicId is cleared, so music it starts keeps its new id.
    FinishCallback fn = std::move(found->second.onFinish);
    std::string file = found->second.file;
    m_tracks.erase(found);
    if (id == m_musicId)
        m_musicId = kInvalidId;
    if (fn)
        fn(id, file);
}

// --- The simple player ---

void Audio::preloadBackgroundMusic(const std::string& file) {
    preloadEffect(file);
}

void Audio::playBackgroundMusic(const std::string& file, bool loop) {
    // The old music ends first, because m_musicId can name only one track and its id would
    // otherwise be lost.
    stopBackgroundMusic();
    m_musicId = start(Kind::Music, file, loop, 1, 1, 0);
}

// The flag is ignored; the music ends the same way for either value.
void Audio::stopBackgroundMusic(bool) {
    if (m_musicId != kInvalidId)
        end(m_musicId);
}

void Audio::pauseBackgroundMusic() {
    setPaused(m_musicId, Kind::Music, true);
}

void Audio::resumeBackgroundMusic() {
    setPaused(m_musicId, Kind::Music, false);
}

bool Audio::isBackgroundMusicPlaying() const {
    const Track* music = find(m_musicId);
    return music && !music->paused;
}

void Audio::setBackgroundMusicVolume(float volume) {
    // Stored even when no music plays, so the next music starts at this volume.
    m_musicVolume = volume;
    if (Track* music = find(m_musicId, Kind::Music))
        tell("volume", m_musicId, music, loudness(*music));
}

void Audio::preloadEffect(const std::string& file) {
    AudioCall call;
    call.what = "preload";
    call.file = file;
    m_backend->perform(call);
}

int Audio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    // The gain is stored as the track's volume, and start multiplies it by the effects volume for
    // the first call.
    return start(Kind::Effect, file, loop, gain, pitch, pan);
}

void Audio::stopEffect(int id) {
    if (find(id, Kind::Effect))
        end(id);
}

void Audio::pauseEffect(int id) {
    setPaused(id, Kind::Effect, true);
}

void Audio::resumeEffect(int id) {
    setPaused(id, Kind::Effect, false);
}

void Audio::stopAllEffects() {
    each(Kind::Effect, [this](int id, Track&) { end(id); });
}

void Audio::pauseAllEffects() {
    each(Kind::Effect, [this](int id, Track&) { pauseEffect(id); });
}

void Audio::resumeAllEffects() {
    each(Kind::Effect, [this](int id, Track&) { resumeEffect(id); });
}

void Audio::setEffectsVolume(float volume) {
    m_effectsVolume = volume;
    // Live effects are sent their new product while their own gains stay unchanged: a gain of 0.5
    // goes to 0.2 at volume 0.4 and back to 0.5 at volume 1.
    each(Kind::Effect, [this](int id, Track& track) { tell("volume", id, &track, loudness(track)); });
}

}  // namespace engine
