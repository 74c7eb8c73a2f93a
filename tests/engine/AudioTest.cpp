// The two audio players over the recording back end the test rig installs.
#include <gtest/gtest.h>

#include "engine/Audio.h"
#include "engine/TestRig.h"

using namespace engine;

// Drives the one shared Audio object through its track player and its simple player, and compares
// the requests that reach the recording back end, in order. Each test creates its rig before using
// the player, and the numbers in the recorded lines start at 1 again. Both tests stop what still
// plays before they read the record, so the stop requests are part of it.
TEST(Audio, TrackPlayerIdsStatesVolumesAndFinishCallbacks) {
    TestRig rig;
    Audio& audio = Audio::instance();
    int once = audio.play("snd_win.mp3", false, 0.5f);
    int looped = audio.play("snd_bg.mp3", true);
    EXPECT_NE(once, looped);
    std::vector<std::string> finished;
    // The looping track gets the callback too, so a wrong report of its end would show up in
    // `finished`.
    for (int id : {once, looped})
        audio.setFinishCallback(id, [&](int, const std::string& file) { finished.push_back(file); });
    audio.pause(looped);
    audio.pause(looped);  // told once
    EXPECT_EQ(audio.getState(looped), Audio::State::Paused);
    audio.resume(looped);
    audio.setVolume(once, 0.25f);
    EXPECT_FLOAT_EQ(audio.getVolume(once), 0.25f);
    EXPECT_FLOAT_EQ(audio.getDuration(once), Audio::kUnknownDuration);
    // The length is unknown until the back end has one, and the earlier unknown answer must not
    // stick.
    rig.audio().setDuration("snd_win.mp3", 1.5f);
    EXPECT_FLOAT_EQ(audio.getDuration(once), 1.5f);

    audio.trackFinished(looped);  // a looping track plays on
    audio.trackFinished(once);
    EXPECT_EQ(finished, std::vector<std::string>{"snd_win.mp3"});
    EXPECT_EQ(audio.getState(once), Audio::State::None);
    // Only track 2 is left to stop. Track 1 ended by itself, so the record holds no "stop 1".
    audio.stopAll();
    EXPECT_EQ(audio.trackCount(), 0u);
    EXPECT_EQ(rig.audio().lines(),
              (std::vector<std::string>{"play 1 snd_win.mp3 loop=0 volume=0.50 pitch=1.00 pan=0.00",
                                        "play 2 snd_bg.mp3 loop=1 volume=1.00 pitch=1.00 pan=0.00", "pause 2",
                                        "resume 2", "volume 1 0.25", "stop 2"}));
}

TEST(Audio, SimplePlayerHasOneMusicAndScalesEffectsByTheGlobalVolume) {
    TestRig rig;
    Audio& audio = Audio::instance();
    audio.playBackgroundMusic("music_a.mp3", true);
    audio.playBackgroundMusic("music_b.mp3", true);  // the first stops
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.setBackgroundMusicVolume(0.0f);  // silent, still playing
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.setEffectsVolume(0.5f);
    // The last argument is the effect's own volume, and the back end gets it times the global 0.5:
    // 0.50 for this one and 0.25 for the coin.
    int click = audio.playEffect("snd_button_clicked.mp3", false, 1.0f, 0.0f, 1.0f);
    int coin = audio.playEffect("snd_coin.mp3", true, 1.0f, 0.0f, 0.5f);
    // Effects already playing are rescaled from their own volumes, to 1.00 and 0.50; the music
    // keeps its 0.00.
    audio.setEffectsVolume(1.0f);
    audio.pauseAllEffects();
    audio.stopAll();  // the track player's tracks only
    // The second music and the two effects survive, as stopAll does not reach the simple player.
    EXPECT_EQ(audio.trackCount(), 3u);
    audio.stopAllEffects();
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.trackCount(), 0u);
    EXPECT_EQ(rig.audio().lines(),
              (std::vector<std::string>{
                  "play 1 music_a.mp3 loop=1 volume=1.00 pitch=1.00 pan=0.00", "stop 1",
                  "play 2 music_b.mp3 loop=1 volume=1.00 pitch=1.00 pan=0.00", "volume 2 0.00",
                  "play 3 snd_button_clicked.mp3 loop=0 volume=0.50 pitch=1.00 pan=0.00",
                  "play 4 snd_coin.mp3 loop=1 volume=0.25 pitch=1.00 pan=0.00", "volume 3 1.00",
                  "volume 4 0.50", "pause 3", "pause 4", "stop 3", "stop 4", "stop 2"}));
    // The back end is told which play is the music (a real one streams it).
    const std::vector<AudioCall>& calls = rig.audio().calls();
    // Entries 0 and 2 are the music plays, with the stop of the first between them; 4 and 5 are
    // the effects, after the volume change at 3.
    EXPECT_TRUE(calls[0].music && calls[2].music);
    EXPECT_FALSE(calls[4].music || calls[5].music);
    (void)click;
    (void)coin;
}
