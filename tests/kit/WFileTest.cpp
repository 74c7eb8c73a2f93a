// File helpers and the names of files and addresses, the score table's neighbours in the kit:
// whole-file reads and writes, name parts, and the word filter that passes every text.
#include <gtest/gtest.h>

#include "engine/TestRig.h"
#include "kit/WBlacklistWord.h"
#include "kit/WDownload.h"
#include "kit/WFile.h"

TEST(WFile, NamePartsOfPathsAndAddresses) {
    const struct {
        const char* path;
        const char* filename;
        const char* extension;
    } cases[] = {
        {"pictures/pic.png", "pic", "png"},
        {"pictures/pic.tar.gz", "pic.tar", "gz"},
        {"C:\\pictures\\face.jpg", "face", "jpg"},
        {"a.b/c", "c", "b/c"},
        {"no-dot-at-all", "no-dot-at-all", "no-dot-at-all"},
        {"http://host/folder/", "", "http://host/folder/"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(WFile::getFilename(c.path), c.filename);
        EXPECT_EQ(WFile::getExtension(c.path), c.extension);
        // The download names its results the same way.
        EXPECT_EQ(__getFileName(c.path), c.filename);
        EXPECT_EQ(__getExtension(c.path), c.extension);
    }
}

TEST(WFile, WholeFilesAreWrittenAndReadThroughTheLookUp) {
    engine::TestRig rig;
    const std::string path = rig.writableFolder() + "words.txt";
    EXPECT_EQ(WFile::getContentFile(path), "");
    ASSERT_TRUE(WFile::setContentFile(path, "first\nline"));
    ASSERT_TRUE(WFile::setContentFile(path, "second"));
    EXPECT_EQ(WFile::getContentFile(path), "second");
    EXPECT_EQ(WFile::getPathForFile(path), path);
    // A relative name is found on the search path (the resources).
    EXPECT_EQ(WFile::getPathForFile("strings.xml"), engine::TestRig::defaultResources() + "/strings.xml");
    EXPECT_NE(WFile::getContentFile("strings.xml").find("<"), std::string::npos);
    EXPECT_EQ(WFile::getPathForFile("missing.txt"), "missing.txt");
    EXPECT_FALSE(WFile::setContentFile(rig.writableFolder() + "no/such/folder/x.txt", "x"));
}

TEST(WBlacklistWord, EveryTextPasses) {
    engine::TestRig rig;
    const std::string path = rig.writableFolder() + "banned.txt";
    ASSERT_TRUE(WFile::setContentFile(path, "badword\n"));
    WBlacklistWord* filter = WBlacklistWord::getInstance();
    filter->preload(path);
    filter->preload("missing.txt");
    std::string text = "a badword here";
    EXPECT_FALSE(filter->isBlacklist(text));
    filter->bannedWordInBlacklist(text);
    EXPECT_EQ(text, "a badword here");
}
