// The SDL2_mixer sound back end and the silent one.
#include "desktop/DesktopAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Stage.h"

namespace desktop {
namespace {
constexpr const char* kStemExtensions[] = {".ogg", ".wav", ".mp3"};

// The back end the mixer's end hooks report to (they take no user data).
std::atomic<DesktopAudio*> g_active{nullptr};

void channelEnded(int channel) {
    if (DesktopAudio* audio = g_active.load())
        audio->slotEnded(channel);
}

void musicEnded() {
    if (DesktopAudio* audio = g_active.load())
        audio->slotEnded(DesktopAudio::kChannels);
}

int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// The sound at another pitch: the samples read faster or slower, in the mixer's own format
// (16-bit, as the device was opened).
Mix_Chunk* resampled(const Mix_Chunk* source, float pitch) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&rate, &format, &channels) || SDL_AUDIO_BITSIZE(format) != 16 || channels < 1)
        return nullptr;
    const auto* in = reinterpret_cast<const Sint16*>(source->abuf);
    const size_t frames = source->alen / (2 * channels);
    const size_t outFrames = static_cast<size_t>(frames / pitch);
    if (frames < 2 || outFrames < 1)
        return nullptr;
    auto* out = static_cast<Sint16*>(SDL_malloc(outFrames * channels * 2));
    auto* made = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    if (!out || !made) {
        SDL_free(out);
        SDL_free(made);
        return nullptr;
    }
    for (size_t i = 0; i < outFrames; ++i) {
        const double at = std::min(i * double(pitch), double(frames - 1));
        const size_t first = static_cast<size_t>(at);
        const size_t second = std::min(first + 1, frames - 1);
        const double part = at - first;
        for (int c = 0; c < channels; ++c) {
            const double v = in[first * channels + c] * (1 - part) + in[second * channels + c] * part;
            out[i * channels + c] = static_cast<Sint16>(std::lround(v));
        }
    }
    made->allocated = 1;  // Mix_FreeChunk frees both with SDL_free
    made->abuf = reinterpret_cast<Uint8*>(out);
    made->alen = static_cast<Uint32>(outFrames * channels * 2);
    made->volume = MIX_MAX_VOLUME;
    return made;
}

// Runs the players' end of a track on the main thread, unless the back end went meanwhile.
void postEnd(engine::Stage& stage, std::weak_ptr<char> life, int id) {
    stage.post([life = std::move(life), id] {
        if (!life.expired())
            engine::Audio::instance().trackFinished(id);
    });
}
}  // namespace

std::string findSound(const std::string& name) {
    const size_t dot = name.rfind('.');
    const std::string stem =
        dot == std::string::npos || name.find('/', dot) != std::string::npos ? name : name.substr(0, dot);
    if (stem.empty())
        return {};
    for (const std::string& folder : engine::Files::instance().searchPaths()) {
        for (const char* extension : kStemExtensions) {
            const std::string path = folder + stem + extension;
            SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
            if (file) {
                SDL_RWclose(file);
                return path;
            }
        }
    }
    return {};
}

// --- The mixer ---

std::unique_ptr<engine::AudioBackend> DesktopAudio::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::print("Sound: no audio device (%s); the program runs silent\n", SDL_GetError());
        return std::make_unique<SilentAudio>();
    }
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
        engine::Log::print("Sound: the audio device does not open (%s); the program runs silent\n",
                           Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<SilentAudio>();
    }
    // Wave files need no decoder; Ogg and MP3 files that a person drops in do.
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    Mix_AllocateChannels(kChannels);
    return std::unique_ptr<engine::AudioBackend>(new DesktopAudio());
}

DesktopAudio::DesktopAudio() : m_stage(engine::Stage::instance()) {
    for (auto& slot : m_slotIds)
        slot.store(0);
    g_active.store(this);
    Mix_ChannelFinished(channelEnded);
    Mix_HookMusicFinished(musicEnded);
}

DesktopAudio::~DesktopAudio() {
    // The hooks report nothing from here on; the mixer's lock, which every call below takes,
    // waits for a report under way.
    g_active.store(nullptr);
    Mix_ChannelFinished(nullptr);
    Mix_HookMusicFinished(nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (m_music)
        Mix_FreeMusic(m_music);
    for (auto& entry : m_chunks)
        Mix_FreeChunk(entry.second);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void DesktopAudio::slotEnded(int slot) {
    if (slot < 0 || slot > kMusicSlot)
        return;
    const int id = m_slotIds[slot].exchange(0);
    if (id == 0)
        return;  // stopped by the program, which already forgot the play
    std::weak_ptr<char> life = m_lifeWatch;
    m_stage.post([this, life = std::move(life), id] {
        if (!life.expired())
            finished(id);
    });
}

void DesktopAudio::missing(const std::string& file) const {
    if (m_missing.insert(file).second)
        engine::Log::print("Sound %s: no readable file of that stem; it stays silent\n", file.c_str());
}

Mix_Chunk* DesktopAudio::chunk(const std::string& file, float pitch) const {
    // Pitches a hundredth apart share one resampled copy.
    const long hundredths = std::lround(pitch * 100);
    const std::string key = file + "@" + std::to_string(hundredths);
    auto found = m_chunks.find(key);
    if (found != m_chunks.end())
        return found->second;
    Mix_Chunk* made = nullptr;
    if (hundredths == 100 || hundredths <= 0) {
        const std::string path = findSound(file);
        made = path.empty() ? nullptr : Mix_LoadWAV(path.c_str());
        if (!made)
            missing(file);
    } else if (Mix_Chunk* plain = chunk(file, 1)) {
        made = resampled(plain, hundredths / 100.0f);
    }
    if (made)
        m_chunks[key] = made;
    return made;
}

float DesktopAudio::duration(const std::string& file) const {
    Mix_Chunk* sound = chunk(file, 1);
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (!sound || !Mix_QuerySpec(&rate, &format, &channels) || rate <= 0 || channels <= 0)
        return engine::Audio::kUnknownDuration;
    const double frames = double(sound->alen) / (SDL_AUDIO_BITSIZE(format) / 8 * channels);
    return static_cast<float>(frames / rate);
}

void DesktopAudio::perform(const engine::AudioCall& call) {
    if (call.what == "play") {
        Playing playing;
        playing.file = call.file;
        playing.loop = call.loop;
        playing.volume = call.volume;
        playing.pitch = call.pitch;
        playing.pan = call.pan;
        play(call.id, std::move(playing), call.music);
    } else if (call.what == "stop") {
        stop(call.id);
    } else if (call.what == "pause" || call.what == "resume") {
        setPaused(call.id, call.what == "pause");
    } else if (call.what == "volume") {
        setVolume(call.id, call.volume);
    } else if (call.what == "loop") {
        setLoop(call.id, call.loop);
    } else if (call.what == "preload") {
        chunk(call.file, 1);
    }
}

void DesktopAudio::endAtOnce(int id, bool loop) {
    // A looping play that cannot sound stays with the players until they stop it.
    if (!loop)
        postEnd(m_stage, m_lifeWatch, id);
}

void DesktopAudio::play(int id, Playing playing, bool music) {
    if (!music) {
        if (startOnChannel(id, playing))
            m_playing[id] = std::move(playing);
        else
            endAtOnce(id, playing.loop);
        return;
    }
    // One music at a time, streamed from its file. The old one is forgotten before it halts,
    // so its halt reports nothing, and the new one is known before it starts.
    m_slotIds[kMusicSlot].store(0);
    Mix_HaltMusic();
    for (auto it = m_playing.begin(); it != m_playing.end();)
        it = it->second.slot == kMusicSlot ? m_playing.erase(it) : std::next(it);
    if (m_music) {
        Mix_FreeMusic(m_music);
        m_music = nullptr;
    }
    const std::string path = findSound(playing.file);
    m_music = path.empty() ? nullptr : Mix_LoadMUS(path.c_str());
    if (!m_music) {
        missing(playing.file);
        endAtOnce(id, playing.loop);
        return;
    }
    playing.slot = kMusicSlot;
    playing.loopedInMixer = playing.loop;
    playing.startedAt = SDL_GetTicks();
    m_slotIds[kMusicSlot].store(id);
    Mix_VolumeMusic(mixerVolume(playing.volume));
    if (Mix_PlayMusic(m_music, playing.loop ? -1 : 1) != 0) {
        m_slotIds[kMusicSlot].store(0);
        engine::Log::print("Sound %s: the music does not start (%s)\n", playing.file.c_str(), Mix_GetError());
        endAtOnce(id, playing.loop);
        return;
    }
    m_playing[id] = std::move(playing);
}

bool DesktopAudio::startOnChannel(int id, Playing& playing) {
    Mix_Chunk* sound = chunk(playing.file, playing.pitch);
    if (!sound)
        return false;
    // A channel that is free now: neither ours nor still sounding (a channel's end hook has run
    // once the mixer calls it free), so starting there halts nothing.
    int channel = -1;
    for (int c = 0; c < kChannels && channel < 0; ++c) {
        if (m_slotIds[c].load() == 0 && !Mix_Playing(c))
            channel = c;
    }
    if (channel < 0) {
        engine::Log::print("Sound %s: every channel is busy; it is left out\n", playing.file.c_str());
        return false;
    }
    playing.slot = channel;
    playing.loopedInMixer = playing.loop;
    playing.startedAt = SDL_GetTicks();
    m_slotIds[channel].store(id);
    Mix_Volume(channel, mixerVolume(playing.volume));
    // Full on both sides toward the middle; the far side fades as the sound moves away from it.
    const float pan = std::clamp(playing.pan, -1.0f, 1.0f);
    Mix_SetPanning(channel, static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 - pan))),
                   static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 + pan))));
    if (Mix_PlayChannel(channel, sound, playing.loop ? -1 : 0) < 0) {
        m_slotIds[channel].store(0);
        engine::Log::print("Sound %s: the effect does not start (%s)\n", playing.file.c_str(),
                           Mix_GetError());
        return false;
    }
    return true;
}

void DesktopAudio::stop(int id) {
    auto found = m_playing.find(id);
    if (found == m_playing.end())
        return;
    const int slot = found->second.slot;
    m_playing.erase(found);
    m_slotIds[slot].store(0);
    if (slot == kMusicSlot)
        Mix_HaltMusic();
    else
        Mix_HaltChannel(slot);
}

void DesktopAudio::setPaused(int id, bool paused) {
    auto found = m_playing.find(id);
    if (found == m_playing.end())
        return;
    const int slot = found->second.slot;
    if (slot == kMusicSlot)
        paused ? Mix_PauseMusic() : Mix_ResumeMusic();
    else
        paused ? Mix_Pause(slot) : Mix_Resume(slot);
}

void DesktopAudio::setVolume(int id, float volume) {
    auto found = m_playing.find(id);
    if (found == m_playing.end())
        return;
    found->second.volume = volume;
    if (found->second.slot == kMusicSlot)
        Mix_VolumeMusic(mixerVolume(volume));
    else
        Mix_Volume(found->second.slot, mixerVolume(volume));
}

void DesktopAudio::setLoop(int id, bool loop) {
    auto found = m_playing.find(id);
    if (found == m_playing.end() || found->second.loop == loop)
        return;
    Playing& playing = found->second;
    playing.loop = loop;
    // A play the mixer repeats cannot be told to stop repeating: it ends with its current pass
    // (counted from its start; time spent paused is not counted). A play the mixer plays once
    // starts again when it ends (finished below).
    if (loop || !playing.loopedInMixer || playing.slot == kMusicSlot)
        return;
    const float length = duration(playing.file) / std::max(playing.pitch, 0.01f);
    if (length <= 0)
        return;
    const Uint32 lengthMs = static_cast<Uint32>(length * 1000);
    const Uint32 played = (SDL_GetTicks() - playing.startedAt) % std::max<Uint32>(lengthMs, 1);
    Mix_ExpireChannel(playing.slot, static_cast<int>(lengthMs - played));
}

void DesktopAudio::finished(int id) {
    auto found = m_playing.find(id);
    if (found == m_playing.end())
        return;
    Playing playing = found->second;
    m_playing.erase(found);
    if (playing.loop && playing.slot != kMusicSlot) {
        // Set to loop after it started once: it plays on from the start, endlessly now.
        if (startOnChannel(id, playing)) {
            m_playing[id] = std::move(playing);
            return;
        }
    }
    engine::Audio::instance().trackFinished(id);
}

// --- Silence ---

SilentAudio::SilentAudio() : m_stage(engine::Stage::instance()) {}

void SilentAudio::perform(const engine::AudioCall& call) {
    if (call.what == "play" && !call.loop)
        postEnd(m_stage, m_life, call.id);
}

}  // namespace desktop
