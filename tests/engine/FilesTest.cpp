// Files: search-path look-up, whole-file reads and atomic writes, the writable folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "engine/Files.h"
#include "support/TempFolder.h"

using engine::Files;

namespace {
// Checks the shared Files object and its static helpers against real files in a temporary folder.
// Search paths, the writable folder and the program name live in that one object, so TearDown
// resets it after each test to keep settings from reaching the next. The helpers that write take
// full paths, while look-ups by name go through the search paths a test has set.
struct FilesTest : ::testing::Test {
    void TearDown() override { Files::instance().reset(); }
    testsupport::TempFolder temp;
    Files& files = Files::instance();
};

// Keeps only the permission bits; st_mode also holds the file type, which would spoil a comparison
// with 0600.
mode_t modeOf(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 0777;
}
}  // namespace

TEST_F(FilesTest, FullPathTakesTheFirstSearchPathThatHasTheName) {
    // Creating "b/sub" has to create "b" as well, since the files below are written there.
    ASSERT_TRUE(Files::makeFolders(temp.path() + "a") && Files::makeFolders(temp.path() + "b/sub"));
    ASSERT_TRUE(Files::writeAll(temp.path() + "b/only-b.txt", "B"));
    ASSERT_TRUE(Files::writeAll(temp.path() + "a/both.txt", "A"));
    ASSERT_TRUE(Files::writeAll(temp.path() + "b/both.txt", "B"));
    // One path is given without its closing slash and one with it; the first must gain the slash,
    // or names would be glued to the folder's name.
    files.setSearchPaths({temp.path() + "a", temp.path() + "b/"});
    EXPECT_EQ(files.searchPaths()[0], temp.path() + "a/");

    struct Case {
        std::string name, expected;
    };
    // Covers a name in both folders, where the earlier path wins, a name in the second only, and a
    // folder. Names that are not found, absolute or empty come back unchanged.
    const Case kCases[] = {
        {"both.txt", temp.path() + "a/both.txt"},
        {"only-b.txt", temp.path() + "b/only-b.txt"},
        {"sub", temp.path() + "b/sub"},
        {"missing.txt", "missing.txt"},
        {"/etc/hostname-not-here", "/etc/hostname-not-here"},
        {"", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files.fullPath(c.name), c.expected);
    }
    EXPECT_TRUE(files.exists("only-b.txt"));
    EXPECT_FALSE(files.exists("missing.txt"));
    EXPECT_EQ(files.readAll("both.txt").value_or("?"), "A");
    EXPECT_FALSE(files.readAll("missing.txt").has_value());
}

TEST_F(FilesTest, WriteAllReplacesAtomicallyWithTheModeAndLeavesNoTemporaryFile) {
    const std::string path = temp.path() + "data.bin";
    // The length is given because the text holds a zero byte; without it the string would end
    // after the first five bytes.
    const std::string bytes("line\n\0binary\xff", 13);
    ASSERT_TRUE(Files::writeAll(path, "old"));
    // Writes over an existing file, so the mode must take effect on a replacement too.
    ASSERT_TRUE(Files::writeAll(path, bytes, 0600));
    EXPECT_EQ(Files::readFile(path).value_or(""), bytes);
    EXPECT_EQ(modeOf(path), 0600u);
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(temp.path())) {
        EXPECT_EQ(entry.path().filename(), "data.bin");
        ++entries;
    }
    EXPECT_EQ(entries, 1);
    EXPECT_FALSE(Files::writeAll(temp.path() + "no/such/folder/file", "x"));
}

TEST_F(FilesTest, WritableFolderEndsInSlashAndIsCreatedPrivate) {
    files.setWritableFolder(temp.path() + "deep/store");
    EXPECT_EQ(files.writableFolder(), temp.path() + "deep/store/");
    EXPECT_EQ(modeOf(temp.path() + "deep/store"), 0700u);

    // Drops the folder set above, so that the next question works it out from the environment.
    files.reset();
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may change the text that getenv's pointer leads to. Afterwards
    // `xdg` only tells whether the variable was set, so an unset one is removed again instead of
    // being left empty.
    std::string saved = xdg ? xdg : "";
    ::setenv("XDG_DATA_HOME", (temp.path() + "xdg").c_str(), 1);
    // The program names its folder; the engine knows no name of its own.
    EXPECT_EQ(files.programName(), "program");
    files.setProgramName("quillmar");
    EXPECT_EQ(files.writableFolder(), temp.path() + "xdg/quillmar/");
    if (xdg) {
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
}
