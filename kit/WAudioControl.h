// The one place the program plays sound effects and music through, over the engine's two
// players: the track player (the "newer" one: an id per play, per-id volume and loop, duration and
// an end-of-track callback) and the simple player (the "older" one: one music track, effects by
// id, one global volume each). It also carries the user's enable switch and the two volumes.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace libs {
// One track that was started; music on the simple player has id 0.
struct AudioInfo {
    std::string name;
    int id = 0;
    bool loop = false;
};
}  // namespace libs

class WAudioControl {
public:
    static WAudioControl* getInstance();

    virtual float getVolumeBackground() { return m_volumeBackground; }
    virtual float getVolumeEffect() { return m_volumeEffect; }
    virtual bool getNewEngine() { return m_newEngine; }
    virtual bool getEnable() { return m_enable; }

    // Both take effect at once on what plays (no clamping).
    void setVolumeBackground(float volume);
    void setVolumeEffect(float volume);
    // Each sets its switch, then stops everything and forgets every track.
    void enableAudio(bool enabled);
    void enableNewEngine(bool newer);
    // Both players are told, whichever is chosen; both lists are emptied.
    void stopAll();
    void pauseAll();
    void resumeAll();
    // The simple player only.
    void preloadBackgroundMusic(std::string name);
    void preloadEffect(std::string name);

    // Looped effects are kept until stopAll(); onFinished runs at the end of the track, on the
    // track player only.
    void playEffectSound(std::string name, bool loop, std::function<void()> onFinished);
    // The music that was started last keeps playing when asked again; other music replaces it.
    void playBackgroundMusic(std::string name, bool loop, std::function<void()> onFinished);
    // Stops every looped effect of that name; the list keeps the entries.
    void stopEffectSound(std::string name);
    // The track player only.
    void setLoopSound(std::string name, bool loop);
    // Seconds on the track player, when the name is known; otherwise -1.0.
    float getDurationSound(std::string name);
    // The track player's id of the name: the newest looped effect, then the music; -1 when none
    // (always with the simple player).
    int _getAudioId(std::string name);

    const std::vector<libs::AudioInfo>& getMusicList() const { return m_music; }
    const std::vector<libs::AudioInfo>& getEffectList() const { return m_effects; }

    virtual ~WAudioControl() = default;

protected:
    WAudioControl() = default;

private:
    float m_volumeBackground = 1;
    float m_volumeEffect = 1;
    bool m_newEngine = false;
    bool m_enable = true;
    std::vector<libs::AudioInfo> m_music;
    std::vector<libs::AudioInfo> m_effects;
};
