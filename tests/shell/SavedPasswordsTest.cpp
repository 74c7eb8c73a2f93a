// The saved passwords: sealed in the settings file under a key of the writable folder, the older
// Base64 form read and sealed at once, and nothing readable without the key.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/Files.h"
#include "engine/Settings.h"
#include "engine/TestRig.h"
#include "kit/WEncrypt.h"
#include "shell/SavedPasswords.h"

namespace {

struct SavedPasswordsTest : ::testing::Test {
    engine::TestRig rig;
    std::string settingsFile() const { return rig.writableFolder() + "settings.txt"; }
    std::string keyFile() const { return rig.writableFolder() + SavedPasswords::kKeyFile; }
    std::string fileText(const std::string& path) const { return engine::Files::readFile(path).value_or(""); }
};

TEST_F(SavedPasswordsTest, PasswordsSurviveReloadingTheSettingsFileAndNeverStandInIt) {
    rig.settings().useFile(settingsFile());
    SavedPasswords::write("LOGIN_PASS", "s3cret_pass");
    SavedPasswords::write("TAG_PASS_2", "other_pass");

    const std::string text = fileText(settingsFile());
    EXPECT_EQ(text.find("s3cret_pass"), std::string::npos);
    EXPECT_EQ(text.find(WEncrypt::Base64::base64_encode("s3cret_pass")), std::string::npos);
    EXPECT_TRUE(SavedPasswords::isSealed(rig.settings().getString("LOGIN_PASS")));

    struct stat info {};
    ASSERT_EQ(::stat(keyFile().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    rig.settings().useMemory();
    rig.settings().useFile(settingsFile());
    EXPECT_EQ(SavedPasswords::read("LOGIN_PASS"), "s3cret_pass");
    EXPECT_EQ(SavedPasswords::read("TAG_PASS_2"), "other_pass");
    // Each sealing draws its own nonce.
    std::string a, b;
    ASSERT_TRUE(SavedPasswords::seal("same", a));
    ASSERT_TRUE(SavedPasswords::seal("same", b));
    EXPECT_NE(a, b);
}

TEST_F(SavedPasswordsTest, AnOlderBase64ValueIsReadAndWrittenBackSealed) {
    rig.settings().useFile(settingsFile());
    rig.settings().setString("TAG_PASS_1", WEncrypt::Base64::base64_encode("old_pass1"));
    EXPECT_EQ(SavedPasswords::read("TAG_PASS_1"), "old_pass1");
    const std::string stored = rig.settings().getString("TAG_PASS_1");
    EXPECT_TRUE(SavedPasswords::isSealed(stored));
    EXPECT_EQ(fileText(settingsFile()).find(WEncrypt::Base64::base64_encode("old_pass1")), std::string::npos);
    EXPECT_EQ(SavedPasswords::read("TAG_PASS_1"), "old_pass1");
}

TEST_F(SavedPasswordsTest, EmptyMissingForeignAndDamagedValuesReadEmpty) {
    SavedPasswords::write("LOGIN_PASS", "");
    EXPECT_EQ(rig.settings().getString("LOGIN_PASS", "x"), "");
    EXPECT_EQ(SavedPasswords::read("LOGIN_PASS"), "");
    EXPECT_EQ(SavedPasswords::read("TAG_PASS_9"), "");

    SavedPasswords::write("LOGIN_PASS", "mine_pass");
    const std::string sealed = rig.settings().getString("LOGIN_PASS");
    struct Case {
        const char* name;
        std::string stored;
    };
    // A character in the middle of the Base64 text: near the end one can fall on padding bits that
    // decode to the same bytes.
    std::string flipped = sealed;
    const size_t middle = flipped.size() / 2;
    flipped[middle] = flipped[middle] == 'A' ? 'B' : 'A';
    const Case kCases[] = {
        {"changed byte", flipped},
        {"cut short", sealed.substr(0, 10)},
        {"prefix only", SavedPasswords::kSealedPrefix},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        rig.settings().setString("TAG_PASS_1", c.stored);
        EXPECT_EQ(SavedPasswords::read("TAG_PASS_1"), "");
    }
    // Another device's key (here: a new key file) opens nothing sealed under the old one.
    ASSERT_EQ(::remove(keyFile().c_str()), 0);
    SavedPasswords::write("TAG_PASS_2", "new_pass");
    EXPECT_EQ(SavedPasswords::read("LOGIN_PASS"), "");
    EXPECT_EQ(SavedPasswords::read("TAG_PASS_2"), "new_pass");
    EXPECT_EQ(rig.logText().find("mine_pass"), std::string::npos);
}

TEST_F(SavedPasswordsTest, WithoutAKeyFileNothingIsStoredInClear) {
    // A folder where the key cannot be written.
    ASSERT_TRUE(engine::Files::makeFolders(keyFile()));
    SavedPasswords::write("LOGIN_PASS", "s3cret_pass");
    EXPECT_EQ(rig.settings().getString("LOGIN_PASS", "x"), "");
    EXPECT_EQ(SavedPasswords::read("LOGIN_PASS"), "");
    EXPECT_NE(rig.logText().find("not saved"), std::string::npos);
    EXPECT_EQ(rig.logText().find("s3cret_pass"), std::string::npos);
}

}  // namespace
