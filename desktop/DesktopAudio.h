// The desktop's sound back end for the engine's two audio players, over SDL2_mixer: effects and
// tracks on mixer channels with their volume, pitch and pan, the simple player's music on the
// mixer's music stream, pause and resume, and each natural end of a track reported to the
// players on the main thread (the mixer tells it on its own thread). Without an audio device the
// program runs silent. Sounds are found by name stem (findSound below).
#pragma once

#include <SDL_mixer.h>

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/Audio.h"

namespace engine {
class Stage;
}

namespace desktop {

// The file a sound name stands for: a name asked for as "x.mp3" is read as x.ogg, x.wav or x.mp3,
// trying each search path of engine::Files in order (the resources folder, then the sounds the
// build made), so a real file overrides its stand-in. Empty when there is none.
std::string findSound(const std::string& name);

class DesktopAudio : public engine::AudioBackend {
public:
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 32;

    // The mixer on the default audio device (SDL_AUDIODRIVER picks the driver); when there is
    // no device, a back end that plays nothing, with one log line. Main thread; one at a time.
    static std::unique_ptr<engine::AudioBackend> open();
    ~DesktopAudio() override;
    DesktopAudio(const DesktopAudio&) = delete;
    DesktopAudio& operator=(const DesktopAudio&) = delete;

    void perform(const engine::AudioCall& call) override;
    // Read from the loaded sound; negative for a name with no readable file.
    float duration(const std::string& file) const override;

    // The mixer thread's report that a slot (a channel, or kMusicSlot) ended.
    void slotEnded(int slot);

private:
    static constexpr int kMusicSlot = kChannels;
    struct Playing {
        std::string file;
        int slot = -1;
        bool loop = false;
        bool loopedInMixer = false;  // played with endless repeats (else once)
        float volume = 1;
        float pitch = 1;
        float pan = 0;
        Uint32 startedAt = 0;  // SDL ticks at the start of the play
    };

    DesktopAudio();
    void play(int id, Playing playing, bool music);
    bool startOnChannel(int id, Playing& playing);
    void stop(int id);
    void setPaused(int id, bool paused);
    void setVolume(int id, float volume);
    void setLoop(int id, bool loop);
    // On the main thread: the end the mixer reported.
    void finished(int id);
    // The sound of a file at a pitch, loaded once (a pitch other than 1 is resampled).
    Mix_Chunk* chunk(const std::string& file, float pitch) const;
    // Reports the end of a play that never reached the mixer (no file, no free channel).
    void endAtOnce(int id, bool loop);
    void missing(const std::string& file) const;

    engine::Stage& m_stage;
    // The play each slot holds, 0 for none; the mixer thread takes it when the slot ends.
    std::array<std::atomic<int>, kChannels + 1> m_slotIds{};
    std::map<int, Playing> m_playing;
    Mix_Music* m_music = nullptr;
    mutable std::map<std::string, Mix_Chunk*> m_chunks;  // by file and pitch
    mutable std::set<std::string> m_missing;             // names already logged as missing
    // Posted reports hold it weakly: one that arrives after the back end went does nothing.
    std::shared_ptr<char> m_life = std::make_shared<char>();
    std::weak_ptr<char> m_lifeWatch = m_life;
};

// Plays nothing: what the program uses when there is no audio device. A track that does not
// loop ends at once (its end reported on the main thread), so finish callbacks still run.
class SilentAudio : public engine::AudioBackend {
public:
    SilentAudio();
    void perform(const engine::AudioCall& call) override;
    float duration(const std::string&) const override { return engine::Audio::kUnknownDuration; }

private:
    engine::Stage& m_stage;
    std::shared_ptr<char> m_life = std::make_shared<char>();
};

}  // namespace desktop
