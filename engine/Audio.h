// The two audio players the kit drives, over one back end that does the playing.
//
// The track player gives every play an id, with per-id volume, loop, pause, duration and an
// end-of-track callback. The simple player has one music track at a time and effects by id,
// with one global music volume and one global effects volume (an effect's loudness is its gain
// times that volume). Both keep their state here; the back end is told what to play. The
// recording back end (the default headless, and the test rig's) only writes down the calls;
// a test ends a track with finish(id). Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// One call the players made to the back end.
struct AudioCall {
    std::string what;  // "play", "stop", "pause", "resume", "volume", "loop", "preload"
    int id = 0;        // the track (0 for preload)
    std::string file;
    bool loop = false;
    float volume = 1;  // play and volume: the loudness the back end gets
    float pitch = 1;
    float pan = 0;
    bool music = false;  // play: the simple player's one music track (a back end may stream it)

    // "play 3 snd.mp3 loop=1 volume=0.50 pitch=1.00 pan=0.00", "stop 3", "volume 3 0.25", ...
    std::string describe() const;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void perform(const AudioCall& call) = 0;
    // The file's length in seconds, or a negative value when unknown.
    virtual float duration(const std::string& file) const = 0;
};

class RecordingAudio : public AudioBackend {
public:
    void perform(const AudioCall& call) override { m_calls.push_back(call); }
    float duration(const std::string& file) const override;

    const std::vector<AudioCall>& calls() const { return m_calls; }
    // Every call described, one line each.
    std::vector<std::string> lines() const;
    void clear() { m_calls.clear(); }
    // Test set-up: what duration() answers for a file.
    void setDuration(const std::string& file, float seconds) { m_durations[file] = seconds; }

private:
    std::vector<AudioCall> m_calls;
    std::map<std::string, float> m_durations;
};

class Audio {
public:
    static constexpr int kInvalidId = -1;
    static constexpr float kUnknownDuration = -1;
    enum class State { None, Playing, Paused };
    using FinishCallback = std::function<void(int id, const std::string& file)>;

    static Audio& instance();
    // A fresh state over the given back end (a recording one when null).
    void reset(std::unique_ptr<AudioBackend> backend = nullptr);
    AudioBackend& backend() { return *m_backend; }

    // --- The track player ---
    int play(const std::string& file, bool loop = false, float volume = 1);
    void stop(int id);
    void stopAll();
    void pause(int id);
    void pauseAll();
    void resume(int id);
    void resumeAll();
    void setVolume(int id, float volume);
    float getVolume(int id) const;
    void setLoop(int id, bool loop);
    bool isLoop(int id) const;
    float getDuration(int id) const;
    State getState(int id) const;
    void setFinishCallback(int id, FinishCallback fn);

    // --- The simple player ---
    void preloadBackgroundMusic(const std::string& file);
    void playBackgroundMusic(const std::string& file, bool loop = false);
    // The data is kept either way headless; the flag is for the real back end.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return m_musicVolume; }
    void preloadEffect(const std::string& file);
    int playEffect(const std::string& file, bool loop = false, float pitch = 1, float pan = 0,
                   float gain = 1);
    void stopEffect(int id);
    void pauseEffect(int id);
    void resumeEffect(int id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return m_effectsVolume; }

    // The back end reports the natural end of a track: a looping track plays on, any other one
    // ends and its finish callback runs.
    void trackFinished(int id);
    // Tracks playing or paused now.
    size_t trackCount() const { return m_tracks.size(); }

private:
    enum class Kind { Track, Music, Effect };
    struct Track {
        Kind kind = Kind::Track;
        std::string file;
        bool loop = false;
        float volume = 1;  // the track player's volume, or the simple player's gain
        bool paused = false;
        FinishCallback onFinish;
    };

    Audio();
    int start(Kind kind, const std::string& file, bool loop, float volume, float pitch, float pan);
    void tell(const std::string& what, int id, const Track* track = nullptr, float volume = 1);
    void end(int id);
    void setPaused(int id, Kind kind, bool paused);
    void each(Kind kind, const std::function<void(int, Track&)>& fn);
    Track* find(int id, Kind kind);
    const Track* find(int id) const;
    float loudness(const Track& track) const;

    std::unique_ptr<AudioBackend> m_backend;
    std::map<int, Track> m_tracks;
    int m_nextId = 1;
    int m_musicId = kInvalidId;
    float m_musicVolume = 1;
    float m_effectsVolume = 1;
};

}  // namespace engine
