// WAudioControl over the rig's recording audio: the enable switch, music replacing music, volumes,
// looped effects and their stop, finish callbacks and durations on both players.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/TestRig.h"
#include "kit/WAudioControl.h"

using Lines = std::vector<std::string>;

namespace {
struct WAudioControlTest : ::testing::Test {
    WAudioControl& control() { return *WAudioControl::getInstance(); }
    // Reading also empties the record, so each call returns what was written since the last call
    // or the last clear.
    Lines lines() {
        Lines out = rig.audio().lines();
        rig.audio().clear();
        return out;
    }
    engine::TestRig rig;
};
}  // namespace

TEST_F(WAudioControlTest, DisabledAudioPlaysNothing) {
    control().enableAudio(false);
    // Drops whatever the switch itself wrote, so the empty result below speaks for the two play
    // calls alone.
    rig.audio().clear();
    control().playEffectSound("snd_click.mp3", true, nullptr);
    control().playBackgroundMusic("sound_lobby.mp3", true, nullptr);
    EXPECT_EQ(lines(), Lines{});
    EXPECT_TRUE(control().getEffectList().empty());
    EXPECT_TRUE(control().getMusicList().empty());
}

TEST_F(WAudioControlTest, MusicStartedLastKeepsPlayingAndOtherMusicReplacesIt) {
    for (bool newer : {false, true}) {
        SCOPED_TRACE(newer ? "track player" : "simple player");
        control().enableNewEngine(newer);
        control().playBackgroundMusic("sound_a.mp3", true, nullptr);
        const int first = control().getMusicList().back().id;
        // Checks both directions: on the simple player the id must be 0, on the track player it
        // must not be.
        EXPECT_EQ(first == 0, !newer);  // music on the simple player has id 0
        control().playBackgroundMusic("sound_a.mp3", true, nullptr);
        // Asking again for the music started last must not stack a second track; another name
        // replaces the track and its list entry, so both counts stay at one.
        EXPECT_EQ(engine::Audio::instance().trackCount(), 1u);
        control().playBackgroundMusic("sound_b.mp3", false, nullptr);
        ASSERT_EQ(control().getMusicList().size(), 1u);
        EXPECT_EQ(control().getMusicList().back().name, "sound_b.mp3");
        EXPECT_EQ(engine::Audio::instance().trackCount(), 1u);
        // Ends the pass with no track left, so the counts of the next pass cover its own music
        // only.
        control().stopAll();
        EXPECT_EQ(engine::Audio::instance().trackCount(), 0u);
    }
}

TEST_F(WAudioControlTest, VolumeZeroStillStartsEffects) {
    control().setVolumeEffect(0);
    rig.audio().clear();
    control().playEffectSound("snd_click.mp3", false, nullptr);
    // Volume zero is not the same as disabled audio: the effect is started and recorded, only with
    // volume=0.00.
    EXPECT_EQ(lines(), Lines{"play 1 snd_click.mp3 loop=0 volume=0.00 pitch=1.00 pan=0.00"});
    EXPECT_FLOAT_EQ(control().getVolumeEffect(), 0);

    // The zero volume carries over to the track player, so effect 2 also starts at 0.00. It is
    // looped and therefore kept, and the later change to 0.5 reaches it while it runs; effect 1
    // was not looped and gets no volume line.
    control().enableNewEngine(true);
    rig.audio().clear();
    control().playEffectSound("snd_click.mp3", true, nullptr);
    control().setVolumeEffect(0.5f);
    EXPECT_EQ(lines(),
              (Lines{"play 2 snd_click.mp3 loop=1 volume=0.00 pitch=1.00 pan=0.00", "volume 2 0.50"}));
}

TEST_F(WAudioControlTest, StoppingLoopedEffects) {
    for (bool newer : {false, true}) {
        SCOPED_TRACE(newer ? "track player" : "simple player");
        control().enableNewEngine(newer);
        control().playEffectSound("snd_alarm.mp3", true, nullptr);
        control().playEffectSound("snd_alarm.mp3", true, nullptr);
        control().playEffectSound("snd_click.mp3", false, nullptr);  // not looped: not kept
        ASSERT_EQ(control().getEffectList().size(), 2u);
        // Two starts of one file make two entries with ids of their own. They are read here so
        // that the expected stop lines can name them.
        const int a = control().getEffectList()[0].id;
        const int b = control().getEffectList()[1].id;
        rig.audio().clear();
        control().stopEffectSound("snd_unknown.mp3");
        EXPECT_EQ(lines(), Lines{});
        control().stopEffectSound("snd_alarm.mp3");
        // One call by name stops every entry with that name, in the order they were started.
        EXPECT_EQ(lines(), (Lines{"stop " + std::to_string(a), "stop " + std::to_string(b)}));
        EXPECT_EQ(control().getEffectList().size(), 2u);  // entries leave only with stopAll
        control().stopAll();
        EXPECT_TRUE(control().getEffectList().empty());
    }
}

TEST_F(WAudioControlTest, FinishCallbacksAndDurations) {
    int finished = 0;
    rig.audio().setDuration("snd_win.mp3", 2.5f);

    // The simple player tells of no end and no duration.
    control().playEffectSound("snd_win.mp3", true, [&finished] { ++finished; });
    // The end is reported by hand for an effect that was given a callback, yet the count stays 0.
    // Duration and id answer -1 too, although the duration was set above and the effect is in the
    // list.
    engine::Audio::instance().trackFinished(control().getEffectList().back().id);
    EXPECT_EQ(finished, 0);
    EXPECT_FLOAT_EQ(control().getDurationSound("snd_win.mp3"), -1.0f);
    EXPECT_EQ(control()._getAudioId("snd_win.mp3"), -1);

    control().enableNewEngine(true);
    control().playEffectSound("snd_win.mp3", false, [&finished] { ++finished; });
    control().playEffectSound("snd_win.mp3", false, nullptr);
    // Ids 2 and 3 follow from the order of calls, as the simple player's effect took 1; another
    // effect started earlier in this test would shift them. Effect 3 has no callback, and its end
    // must pass without adding to the count.
    engine::Audio::instance().trackFinished(2);
    engine::Audio::instance().trackFinished(3);
    EXPECT_EQ(finished, 1);

    // Looped, because effects that play once are not kept in the list that the id is compared
    // with.
    control().playEffectSound("snd_win.mp3", true, nullptr);
    const int id = control()._getAudioId("snd_win.mp3");
    EXPECT_EQ(id, control().getEffectList().back().id);
    EXPECT_FLOAT_EQ(control().getDurationSound("snd_win.mp3"), 2.5f);
    control().setLoopSound("snd_win.mp3", false);
    EXPECT_FALSE(engine::Audio::instance().isLoop(id));
    EXPECT_FLOAT_EQ(control().getDurationSound("snd_none.mp3"), -1.0f);

    // Music shares the lookup by name and the finish callback with effects: its end takes the
    // count from 1 to 2.
    control().playBackgroundMusic("sound_lobby.mp3", false, [&finished] { ++finished; });
    EXPECT_EQ(control()._getAudioId("sound_lobby.mp3"), control().getMusicList().back().id);
    engine::Audio::instance().trackFinished(control().getMusicList().back().id);
    EXPECT_EQ(finished, 2);
}

TEST_F(WAudioControlTest, PauseResumeAndPreloadFollowThePlayer) {
    control().playBackgroundMusic("sound_lobby.mp3", true, nullptr);
    control().preloadEffect("snd_click.mp3");
    rig.audio().clear();
    control().pauseAll();
    control().resumeAll();
    // The record numbers this music 1, while the control lists music on the simple player under id
    // 0.
    EXPECT_EQ(lines(), (Lines{"pause 1", "resume 1"}));
    control().enableNewEngine(true);
    rig.audio().clear();
    control().preloadEffect("snd_click.mp3");
    control().preloadBackgroundMusic("sound_lobby.mp3");
    // On the track player neither preload leaves a line in the record.
    EXPECT_EQ(lines(), Lines{});
}
