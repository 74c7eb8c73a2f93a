// The sound tool: every manifest name becomes a wave file of its stem that reads back as sound of
// its family's length and of one loudness (the music quieter), the same bytes on every run; a
// manifest it cannot take is refused.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/support/Child.h"
#include "engine/Files.h"
#include "engine/support/TempFolder.h"

namespace {

int runTool(const std::string& manifestPath, const std::string& out) {
    return testsupport::runProgram(
        {TABLORA_PYTHON, TABLORA_SOUND_TOOL, "--manifest", manifestPath, "--out", out}, 120000);
}

// Name and family of each line of the manifest.
std::map<std::string, std::string> manifest(const std::string& path) {
    std::map<std::string, std::string> entries;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::string name, family;
        if (row >> name >> family && name[0] != '#')
            entries[name] = family;
    }
    return entries;
}

std::string stemWav(const std::string& name) {
    return name.substr(0, name.rfind('.')) + ".wav";
}

struct Heard {
    bool read = false;
    double seconds = 0;
    double activeLevel = 0;  // the loudness of its 10 ms parts within 30 dB of the loudest one
    double peak = 0;
};

Heard listen(const std::string& path) {
    Heard heard;
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &bytes))
        return heard;
    if (spec.format == AUDIO_S16LSB && spec.channels == 1 && spec.freq > 0) {
        const auto* samples = reinterpret_cast<const Sint16*>(buffer);
        const size_t n = bytes / 2, part = spec.freq / 100;
        std::vector<double> levels;
        for (size_t at = 0; at < n; at += part) {
            double sum = 0;
            const size_t end = std::min(n, at + part);
            for (size_t i = at; i < end; ++i) {
                sum += double(samples[i]) * samples[i];
                heard.peak = std::max(heard.peak, std::abs(samples[i]) / 32768.0);
            }
            levels.push_back(std::sqrt(sum / (end - at)) / 32768);
        }
        const double loudest = *std::max_element(levels.begin(), levels.end());
        double sum = 0;
        int count = 0;
        for (double level : levels) {
            if (level >= loudest * std::pow(10, -30.0 / 20))
                sum += level * level, ++count;
        }
        heard.activeLevel = std::sqrt(sum / count);
        heard.seconds = double(n) / spec.freq;
        heard.read = true;
    }
    SDL_FreeWAV(buffer);
    return heard;
}

const std::string kManifest = TABLORA_RESOURCES_DIR "/sounds.manifest";

}  // namespace

TEST(SoundTool, EveryNameReadsBackAsSoundOfItsFamilysLengthAndOneLoudness) {
    // The seconds each family lasts, at most.
    const std::map<std::string, std::pair<double, double>> kLengths{
        {"tick", {0.03, 0.1}}, {"swish", {0.1, 0.3}},   {"clink", {0.2, 0.5}},
        {"chime", {0.4, 1.0}}, {"win", {0.5, 1.2}},     {"lose", {0.5, 1.2}},
        {"alarm", {0.4, 1.0}}, {"fanfare", {0.8, 1.6}}, {"music", {4, 12}}};
    const auto entries = manifest(kManifest);
    ASSERT_GE(entries.size(), 20u);
    for (const auto& [name, family] : entries) {
        SCOPED_TRACE(name);
        // Written by the build into its sounds folder.
        const Heard heard = listen(std::string(TABLORA_SOUNDS_DIR "/") + stemWav(name));
        ASSERT_TRUE(heard.read);
        ASSERT_TRUE(kLengths.count(family));
        EXPECT_GE(heard.seconds, kLengths.at(family).first);
        EXPECT_LE(heard.seconds, kLengths.at(family).second);
        EXPECT_LE(heard.peak, 0.86);
        if (family == "music") {
            EXPECT_NEAR(heard.activeLevel, 0.035, 0.005);
        } else {
            // Within 3 dB of one another: no effect is jarring next to the rest.
            EXPECT_GE(heard.activeLevel, 0.085);
            EXPECT_LE(heard.activeLevel, 0.125);
        }
    }
}

TEST(SoundTool, TheSameManifestGivesTheSameBytes) {
    testsupport::TempFolder first, second;
    ASSERT_EQ(runTool(kManifest, first.path()), 0);
    ASSERT_EQ(runTool(kManifest, second.path()), 0);
    for (const auto& entry : manifest(kManifest)) {
        const std::string file = stemWav(entry.first);
        const auto a = engine::Files::readFile(first.path() + file);
        ASSERT_TRUE(a) << file;
        EXPECT_EQ(a, engine::Files::readFile(second.path() + file)) << file;
        EXPECT_EQ(a, engine::Files::readFile(std::string(TABLORA_SOUNDS_DIR "/") + file)) << file;
    }
}

TEST(SoundTool, AManifestItCannotTakeIsRefused) {
    const char* kBad[] = {
        "snd_x.mp3 hum\n",                    // no such family
        "../snd_x.mp3 tick\n",                // outside the output folder
        "snd_x.mp3\n",                        // no family
        "snd_x.mp3 tick\nsnd_x.wav swish\n",  // one file for two names
    };
    for (const char* text : kBad) {
        SCOPED_TRACE(text);
        testsupport::TempFolder folder;
        ASSERT_TRUE(engine::Files::writeAll(folder.path() + "bad.manifest", text));
        EXPECT_NE(runTool(folder.path() + "bad.manifest", folder.path() + "out"), 0);
        EXPECT_FALSE(engine::Files::instance().exists(folder.path() + "snd_x.wav"));
    }
}
