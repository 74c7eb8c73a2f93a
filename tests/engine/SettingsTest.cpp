// Settings: typed values with defaults, exact round trips, and a file that survives a restart.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "support/TempFolder.h"

using engine::Settings;

namespace {
// Settings is one shared instance, so a value set in one test could show up in the next; each test
// therefore starts on an in-memory store and resets it at the end. `path` is built from `temp` and
// has to be declared after it.
struct SettingsTest : ::testing::Test {
    void SetUp() override { settings.useMemory(); }
    void TearDown() override { settings.reset(); }
    // Drops the store's memory and reads the file again, as a new run of the program would.
    void restart() {
        settings.reset();
        // A failed ASSERT here only leaves restart(), not the test that called it.
        ASSERT_TRUE(settings.useFile(path));
    }
    Settings& settings = Settings::instance();
    testsupport::TempFolder temp;
    std::string path = temp.path() + "settings.txt";
};

// Sets every kind of value, including keys and texts that the file format must escape.
void writeSample(Settings& s) {
    s.setBool("sound", true);
    s.setBool("music", false);
    s.setInt("min", std::numeric_limits<int>::min());
    s.setInt("level", 42);
    s.setFloat("volume", 0.1f);
    s.setDouble("pi", 3.141592653589793);
    s.setDouble("tiny", 5e-324);
    s.setDouble("third", 1.0 / 3.0);
    s.setString("odd=key\\with\nbreaks", "value=with\\escapes\r\n");
    // The explicit length of 10 keeps the text past the embedded NUL; without it the string would
    // end at "nul".
    s.setString("#not a comment", std::string("nul\0inside", 10));
    s.setString("empty", "");
}

void expectSample(const Settings& s) {
    EXPECT_TRUE(s.getBool("sound"));
    // The default is the opposite of the stored value, so a missing key cannot pass for a stored
    // false.
    EXPECT_FALSE(s.getBool("music", true));
    EXPECT_EQ(s.getInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(s.getInt("level"), 42);
    EXPECT_EQ(s.getFloat("volume"), 0.1f);
    EXPECT_EQ(s.getDouble("pi"), 3.141592653589793);
    EXPECT_EQ(s.getDouble("tiny"), 5e-324);
    EXPECT_EQ(s.getDouble("third"), 1.0 / 3.0);
    EXPECT_EQ(s.getString("odd=key\\with\nbreaks"), "value=with\\escapes\r\n");
    EXPECT_EQ(s.getString("#not a comment"), std::string("nul\0inside", 10));
    EXPECT_TRUE(s.has("empty"));
    EXPECT_EQ(s.getString("empty", "fallback"), "");
}
}  // namespace

TEST_F(SettingsTest, ValuesRoundTripExactlyInMemory) {
    writeSample(settings);
    expectSample(settings);
    EXPECT_EQ(settings.filePath(), "");
}

TEST_F(SettingsTest, MissingOrUnreadableValuesGiveTheDefault) {
    settings.setString("word", "abc");
    settings.setString("big", "99999999999");
    settings.setString("half", "12abc");
    struct Case {
        const char* key;
    };
    const Case kCases[] = {{"absent"}, {"word"}, {"big"}, {"half"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(settings.getInt(c.key, -7), -7);
        EXPECT_EQ(settings.getBool(c.key, true), true);
        // "99999999999" is too large for an int but a valid double, so only the int and bool reads
        // fall back for it. "12abc" falls back for every type here: a number must fill the whole
        // text, so 12 is not taken from its start.
        if (std::string(c.key) != "big") {
            EXPECT_EQ(settings.getDouble(c.key, 2.5), 2.5);
            EXPECT_EQ(settings.getFloat(c.key, 1.5f), 1.5f);
        }
    }
    EXPECT_EQ(settings.getString("absent", "none"), "none");
    settings.remove("word");
    EXPECT_FALSE(settings.has("word"));
}

TEST_F(SettingsTest, FileSurvivesARestartOfTheStore) {
    ASSERT_TRUE(settings.useFile(path));
    writeSample(settings);
    restart();
    expectSample(settings);

    // Changes made after a reload must reach the file too, a removal as much as a new value.
    settings.setInt("level", 43);
    settings.remove("music");
    restart();
    EXPECT_EQ(settings.getInt("level"), 43);
    EXPECT_FALSE(settings.has("music"));
}

TEST_F(SettingsTest, FileIsPrivateAndReplacedWithoutLeavingATemporaryFile) {
    ASSERT_TRUE(engine::Files::writeAll(path, "# older file\nlevel=1\n", 0644));
    ASSERT_TRUE(settings.useFile(path));
    EXPECT_EQ(settings.getInt("level"), 1);
    // One changed value is enough to rewrite the file, and the new one has mode 0600 instead of
    // keeping the 0644 it was created with.
    settings.setInt("level", 2);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    for (const auto& entry : std::filesystem::directory_iterator(temp.path())) {
        EXPECT_EQ(entry.path().filename(), "settings.txt");
    }
}

TEST_F(SettingsTest, DamagedLinesAreSkippedAndTheRestIsKept) {
    engine::Log::startCapture();
    auto values = Settings::decode("# comment\nno separator\nok=1\ndangling=\\\n\nkey\\=part=2\n");
    std::string log = engine::Log::stopCapture();
    EXPECT_EQ(values, (std::map<std::string, std::string>{{"ok", "1"}, {"key=part", "2"}}));
    EXPECT_NE(log.find("line 2"), std::string::npos);
    EXPECT_NE(log.find("line 4"), std::string::npos);
}
