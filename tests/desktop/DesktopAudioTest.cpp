// The desktop sound back end under SDL's file-writing audio driver: what the mixer sends to the
// device is tapped as it is mixed (and the driver's file holds the same), so each case measures
// the samples that a person would hear around the moment a sound is asked for.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "desktop/DesktopAudio.h"
#include "engine/Audio.h"
#include "engine/Files.h"
#include "engine/Settings.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "engine/support/TempFolder.h"
#include "kit/WAudioControl.h"
#include "overlay/BoxSetting.h"
#include "overlay/TopLayer.h"
#include "shell/Application.h"
#include "shell/SplashScene.h"

namespace {
using desktop::DesktopAudio;
constexpr int kRate = DesktopAudio::kRate;
// How far behind a call the mixer may still be: the buffer being mixed, and one more.
constexpr size_t kLatency = 2048;
constexpr int16_t kSilent = 300;  // below this a sample counts as silence

// A mono 16-bit wave file of a sine tone.
void writeTone(const std::string& path, double frequency, double seconds, double amplitude) {
    const uint32_t frames = static_cast<uint32_t>(seconds * kRate);
    std::string data;
    for (uint32_t i = 0; i < frames; ++i) {
        const auto v =
            static_cast<int16_t>(std::lround(amplitude * 32767 * std::sin(2 * M_PI * frequency * i / kRate)));
        data.append(reinterpret_cast<const char*>(&v), 2);
    }
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    const std::string header = "RIFF" + u32(36 + uint32_t(data.size())) + "WAVEfmt " + u32(16) + u16(1) +
                               u16(1) + u32(kRate) + u32(kRate * 2) + u16(2) + u16(16) + "data" +
                               u32(uint32_t(data.size()));
    std::ofstream(path, std::ios::binary) << header << data;
}

size_t seconds(double s) {
    return static_cast<size_t>(s * kRate);
}

// The mixer's output, stereo frames as mixed, and the position of the newest one.
class Tap {
public:
    size_t frames() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_samples.size() / 2;
    }
    // Waits (bounded) until the mixer has made n frames.
    bool waitFrames(size_t n) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_more.wait_for(lock, std::chrono::seconds(20), [&] { return m_samples.size() / 2 >= n; });
    }
    // Frames [from, to) once made: left and right interleaved.
    std::vector<int16_t> take(size_t from, size_t to) {
        EXPECT_TRUE(waitFrames(to));
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::vector<int16_t>(m_samples.begin() + 2 * from, m_samples.begin() + 2 * to);
    }
    // `length` seconds from the first frame at or after `start` that sounds: the buffers the mixer
    // makes while a call loads its file or waits for the CPU come before the sound it starts.
    std::vector<int16_t> fromOnset(size_t start, double length) {
        const std::vector<int16_t> ahead = take(start, start + seconds(3));
        size_t onset = 0;
        while (2 * onset < ahead.size() && std::abs(ahead[2 * onset]) <= kSilent &&
               std::abs(ahead[2 * onset + 1]) <= kSilent)
            ++onset;
        EXPECT_LT(2 * onset, ahead.size()) << "nothing sounded";
        return take(start + onset, start + onset + seconds(length));
    }
    static void mixed(void* tap, Uint8* stream, int bytes) {
        auto* self = static_cast<Tap*>(tap);
        const auto* samples = reinterpret_cast<const int16_t*>(stream);
        std::lock_guard<std::mutex> lock(self->m_mutex);
        self->m_samples.insert(self->m_samples.end(), samples, samples + bytes / 2);
        self->m_more.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_more;
    std::vector<int16_t> m_samples;
};

// The desktop back end over the disk driver (writing into the folder's "device.raw"), installed
// under the players, with its output tapped; declared after the rig, so it goes first.
class DiskAudio {
public:
    explicit DiskAudio(const std::string& folder, const char* driver = "disk")
        : m_file(folder + "device.raw") {
        ::setenv("SDL_AUDIODRIVER", driver, 1);
        ::setenv("SDL_DISKAUDIOFILE", m_file.c_str(), 1);
        // About twice as fast as real time: a short wait for the CPU between two calls stays a
        // short stretch of sound.
        ::setenv("SDL_DISKAUDIODELAY", "10", 1);
        engine::Audio::instance().reset(DesktopAudio::open());
        m_open = dynamic_cast<DesktopAudio*>(&engine::Audio::instance().backend()) != nullptr;
        if (m_open)
            Mix_SetPostMix(&Tap::mixed, &tap);
    }
    ~DiskAudio() { close(); }
    void close() {
        if (m_open)
            Mix_SetPostMix(nullptr, nullptr);
        m_open = false;
        engine::Audio::instance().reset();
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
        ::unsetenv("SDL_DISKAUDIODELAY");
    }
    bool open() const { return m_open; }
    const std::string& file() const { return m_file; }
    engine::AudioBackend& backend() { return engine::Audio::instance().backend(); }

    Tap tap;

private:
    std::string m_file;
    bool m_open = false;
};

// The frames that sound (either side above the silence level): first and one past the last.
std::pair<size_t, size_t> sounding(const std::vector<int16_t>& samples) {
    size_t first = samples.size(), last = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) > kSilent) {
            first = std::min(first, i / 2);
            last = i / 2 + 1;
        }
    }
    return {first, last};
}

double peak(const std::vector<int16_t>& samples, int side = -1) {
    double most = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (side < 0 || int(i % 2) == side)
            most = std::max(most, std::abs(double(samples[i])) / 32768);
    }
    return most;
}

// The strength of one frequency in the frames (both sides mixed), 0 to about the amplitude.
double strength(const std::vector<int16_t>& samples, double frequency) {
    const size_t n = samples.size() / 2;
    const double w = 2 * M_PI * frequency / kRate;
    double s1 = 0, s2 = 0;
    for (size_t i = 0; i < n; ++i) {
        const double x = (samples[2 * i] + samples[2 * i + 1]) / 65536.0;
        const double s = x + 2 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    const double power = s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2;
    return 2 * std::sqrt(std::max(0.0, power)) / n;
}

class DesktopAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Files::instance().addSearchPath(folder.path());
        writeTone(folder.path() + "tone440.wav", 440, 0.3, 0.4);
        writeTone(folder.path() + "tone660.wav", 660, 0.3, 0.4);
        writeTone(folder.path() + "tone880.wav", 880, 0.3, 0.4);
        writeTone(folder.path() + "beep.wav", 880, 0.05, 0.4);
        ASSERT_TRUE(out.open()) << "the disk audio driver did not open";
        for (const char* name : {"tone440.mp3", "tone660.mp3", "tone880.mp3", "beep.mp3"})
            audio.preloadEffect(name);
    }

    testsupport::TempFolder folder;
    engine::TestRig rig;
    DiskAudio out{folder.path()};
    engine::Audio& audio = engine::Audio::instance();
};

}  // namespace

TEST_F(DesktopAudioTest, AnEffectWritesSoundOfItsLengthAndItsDurationIsReadFromTheFile) {
    EXPECT_NEAR(out.backend().duration("tone440.mp3"), 0.3, 0.001);  // asked for by its stem
    EXPECT_LT(out.backend().duration("nowhere.mp3"), 0);
    const size_t start = out.tap.frames();
    audio.playEffect("tone440.mp3");
    const std::vector<int16_t> heard = out.tap.fromOnset(start, 0.8);
    const auto [first, last] = sounding(heard);
    EXPECT_NEAR(double(last - first) / kRate, 0.3, 0.005);
    EXPECT_NEAR(peak(heard), 0.4, 0.02);
    // The driver's file holds what was mixed.
    out.close();
    std::ifstream file(out.file(), std::ios::binary);
    std::vector<int16_t> written;
    for (int16_t v; file.read(reinterpret_cast<char*>(&v), 2);)
        written.push_back(v);
    const auto [writtenFirst, writtenLast] = sounding(written);
    EXPECT_NEAR(double(writtenLast - writtenFirst) / kRate, 0.3, 0.005);
}

TEST_F(DesktopAudioTest, TwoEffectsAtOnceMixAndPitchAndPanShapeAnEffect) {
    size_t start = out.tap.frames();
    audio.playEffect("tone440.mp3");
    audio.playEffect("tone660.mp3");
    std::vector<int16_t> heard = out.tap.fromOnset(start, 0.25);
    heard.erase(heard.begin(), heard.begin() + 2 * seconds(0.05));  // the second may start a little later
    EXPECT_GT(strength(heard, 440), 0.3);
    EXPECT_GT(strength(heard, 660), 0.3);
    EXPECT_LT(strength(heard, 550), 0.05);

    // Twice the pitch: half as long, an octave up; full left: nothing on the right.
    out.tap.waitFrames(out.tap.frames() + seconds(0.5));
    start = out.tap.frames();
    audio.playEffect("tone440.mp3", false, 2.0f, -1.0f);
    heard = out.tap.fromOnset(start, 0.6);
    const auto [first, last] = sounding(heard);
    EXPECT_NEAR(double(last - first) / kRate, 0.15, 0.005);
    EXPECT_GT(strength(std::vector<int16_t>(heard.begin() + 2 * first, heard.begin() + 2 * last), 880), 0.15);
    EXPECT_GT(peak(heard, 0), 0.35);
    EXPECT_LT(peak(heard, 1), 0.01);
}

TEST_F(DesktopAudioTest, MusicLoopsPastItsLengthAndTheEffectsSwitchSilencesOnlyTheEffects) {
    WAudioControl* control = WAudioControl::getInstance();
    size_t start = out.tap.frames();
    control->playBackgroundMusic("tone440.mp3", true, nullptr);
    control->playEffectSound("tone880.mp3", true, nullptr);
    // Four times the music's length, without a gap (from where the later of the two started).
    std::vector<int16_t> heard = out.tap.fromOnset(start, 1.3);
    for (size_t at = seconds(0.1); at + seconds(0.05) <= heard.size() / 2; at += seconds(0.05)) {
        const std::vector<int16_t> part(heard.begin() + 2 * at, heard.begin() + 2 * (at + seconds(0.05)));
        ASSERT_GT(strength(part, 440), 0.3) << "at " << double(at) / kRate << " s";
        ASSERT_GT(strength(part, 880), 0.3) << "at " << double(at) / kRate << " s";
    }
    control->setVolumeEffect(0);
    start = out.tap.frames();
    heard = out.tap.take(start + kLatency, start + seconds(0.6));
    EXPECT_LT(strength(heard, 880), 0.005);
    EXPECT_GT(strength(heard, 440), 0.3);
    EXPECT_EQ(engine::Audio::instance().trackCount(), 2u);  // silent, not stopped
}

TEST_F(DesktopAudioTest, TheBackgroundPausesEverySoundAndTheForegroundResumesIt) {
    WAudioControl* control = WAudioControl::getInstance();
    control->playBackgroundMusic("tone440.mp3", true, nullptr);
    control->playEffectSound("tone880.mp3", true, nullptr);
    Application application;
    out.tap.waitFrames(out.tap.frames() + seconds(0.2));
    application.enterBackground();
    size_t start = out.tap.frames();
    std::vector<int16_t> heard = out.tap.take(start + kLatency, start + seconds(1));
    EXPECT_LT(peak(heard), 0.001);
    application.enterForeground();
    start = out.tap.frames();
    heard = out.tap.take(start + kLatency, start + seconds(0.5));
    EXPECT_GT(strength(heard, 440), 0.3);
    EXPECT_GT(strength(heard, 880), 0.3);
}

TEST_F(DesktopAudioTest, TheEndOfEachPlayReachesTheMainThreadOnce) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::map<int, int> ends;
    bool onMain = true;
    std::vector<int> ids;
    for (int i = 0; i < 3; ++i) {
        ids.push_back(audio.play("beep.mp3"));
        audio.setFinishCallback(ids.back(), [&](int id, const std::string& file) {
            ++ends[id];
            onMain = onMain && std::this_thread::get_id() == mainThread && file == "beep.mp3";
        });
    }
    // A stopped play and a looping one tell of no end.
    const int stopped = audio.play("beep.mp3");
    audio.setFinishCallback(stopped, [&](int id, const std::string&) { ++ends[id]; });
    audio.stop(stopped);
    const int looping = audio.play("beep.mp3", true);
    audio.setFinishCallback(looping, [&](int id, const std::string&) { ++ends[id]; });
    ASSERT_TRUE(rig.waitPosted(3));
    EXPECT_TRUE(ends.empty());  // posted, not run on the mixer's thread
    rig.frame();
    out.tap.waitFrames(out.tap.frames() + seconds(0.5));
    rig.frames(2);
    EXPECT_EQ(ends, (std::map<int, int>{{ids[0], 1}, {ids[1], 1}, {ids[2], 1}}));
    EXPECT_TRUE(onMain);
    EXPECT_EQ(audio.trackCount(), 1u);  // the looping one
    EXPECT_EQ(audio.getState(looping), engine::Audio::State::Playing);
}

TEST_F(DesktopAudioTest, TheSettingsBoxSwitchSilencesAtOnceAndAfterARestart) {
    WAudioControl* control = WAudioControl::getInstance();
    TopLayer::getInstance()->getBoxSetting()->btnSoundClicked();  // sound off
    EXPECT_FALSE(engine::Settings::instance().getBool("KEY_SOUND", true));
    EXPECT_FALSE(engine::Settings::instance().getBool("KEY_MUSIC", true));
    size_t start = out.tap.frames();
    control->playEffectSound("tone440.mp3", false, nullptr);
    control->playBackgroundMusic("tone660.mp3", true, nullptr);
    EXPECT_LT(peak(out.tap.take(start, start + seconds(0.5))), 0.001);

    // A restart: fresh players over a fresh device, the splash applying the stored switches.
    out.close();
    DiskAudio again(folder.path());
    ASSERT_TRUE(again.open());
    rig.stage().replaceScene(SplashScene::scene());
    rig.frame();
    start = again.tap.frames();
    control->playEffectSound("tone440.mp3", false, nullptr);
    EXPECT_LT(peak(again.tap.take(start, start + seconds(0.5))), 0.001);

    TopLayer::getInstance()->getBoxSetting()->btnSoundClicked();  // on again
    start = again.tap.frames();
    control->playEffectSound("tone440.mp3", false, nullptr);
    EXPECT_GT(peak(again.tap.fromOnset(start, 0.3)), 0.3);
}

TEST_F(DesktopAudioTest, ARealFileInTheResourcesFolderIsPlayedInsteadOfItsStandIn) {
    testsupport::TempFolder resources, generated;
    engine::Files::instance().setSearchPaths({resources.path(), generated.path()});
    writeTone(generated.path() + "snd_click.wav", 440, 0.05, 0.4);
    EXPECT_EQ(desktop::findSound("snd_click.mp3"), generated.path() + "snd_click.wav");
    writeTone(resources.path() + "snd_click.mp3", 440, 0.5, 0.4);  // a wave file by another name
    EXPECT_EQ(desktop::findSound("snd_click.mp3"), resources.path() + "snd_click.mp3");
    writeTone(resources.path() + "snd_click.wav", 440, 0.5, 0.4);
    EXPECT_EQ(desktop::findSound("snd_click.mp3"), resources.path() + "snd_click.wav");
    writeTone(resources.path() + "snd_click.ogg", 440, 0.5, 0.4);
    EXPECT_EQ(desktop::findSound("snd_click.mp3"), resources.path() + "snd_click.ogg");
    EXPECT_EQ(desktop::findSound("snd_none.mp3"), "");

    std::remove((resources.path() + "snd_click.ogg").c_str());
    const size_t start = out.tap.frames();
    audio.playEffect("snd_click.mp3");
    const auto [first, last] = sounding(out.tap.fromOnset(start, 0.8));
    EXPECT_NEAR(double(last - first) / kRate, 0.5, 0.005);
}

TEST_F(DesktopAudioTest, AMissingSoundIsLoggedOnceAndItsEndStillComes) {
    int ends = 0;
    for (int i = 0; i < 2; ++i) {
        const int id = audio.play("snd_none.mp3");
        audio.setFinishCallback(id, [&](int, const std::string&) { ++ends; });
    }
    ASSERT_TRUE(rig.waitPosted(2));
    rig.frame();
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(audio.trackCount(), 0u);
    int lines = 0;
    for (const std::string& line : rig.logLines())
        lines += line.find("snd_none.mp3") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

// No audio device: the program runs silent, says so once, and the players go on as ever.
TEST(DesktopAudioWithoutDevice, RunsSilentWithOneLogLine) {
    testsupport::TempFolder folder;
    engine::TestRig rig;
    DiskAudio out(folder.path(), "no-such-driver");
    EXPECT_FALSE(out.open());
    EXPECT_NE(dynamic_cast<desktop::SilentAudio*>(&engine::Audio::instance().backend()), nullptr);
    int ends = 0;
    const int id = engine::Audio::instance().play("snd_click.mp3");
    engine::Audio::instance().setFinishCallback(id, [&](int, const std::string&) { ++ends; });
    engine::Audio::instance().playBackgroundMusic("music_a.mp3", true);
    ASSERT_TRUE(rig.waitPosted(1));
    rig.frame();
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(engine::Audio::instance().isBackgroundMusicPlaying());
    int lines = 0;
    for (const std::string& line : rig.logLines())
        lines += line.find("Sound") != std::string::npos;
    EXPECT_EQ(lines, 1);
}
