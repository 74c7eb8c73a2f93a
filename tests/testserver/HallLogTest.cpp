// The hall program's log: how a message's line shows each kind of value, and under a flood: a line
// a connection repeats is counted, not written again, and a log file past its bound is moved aside
// and started afresh.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "engine/Files.h"
#include "engine/support/TempFolder.h"
#include "tools/testserver/Hall.h"
#include "tools/testserver/HallLog.h"

namespace {

using testserver::Hall;
using testserver::HallLog;
using testserver::LogLevel;

// The same line from a message as it came, as a handler built it, and as a caller lists it.
TEST(HallLog, AMessagesLineShowsEachKindOfValue) {
    struct Case {
        bool incoming;
        int64_t type;
        int32_t tag;
        std::string value;
        LogLevel level;
        std::string line;
    };
    const Case cases[] = {
        {true, 10, 3, "a\"b\\c", LogLevel::Requests, "#4 <- 10 (game list) 3=\"a\\\"b\\\\c\""},
        {true, 10, 3, std::string("\x01\xff\0", 3), LogLevel::Requests, "#4 <- 10 (game list) 3=01ff00"},
        {true, 10, 3, "", LogLevel::Requests, "#4 <- 10 (game list) 3=\"\""},
        {true, 10, 3, std::string(150, 'x'), LogLevel::Requests,
         "#4 <- 10 (game list) 3=\"" + std::string(100, 'x') + "\"...(150 bytes)"},
        {true, 10, 3, std::string(101, '\0'), LogLevel::Requests,
         "#4 <- 10 (game list) 3=" + std::string(200, '0') + "...(101 bytes)"},
        {true, 10, 0, "the token", LogLevel::Full, "#4 <- 10 (game list) 0=<hidden>"},
        {false, 11, 26, "abc", LogLevel::Requests, "#4 -> 11 (game list reply) 26=<3 bytes>"},
        {false, 11, 26, "abc", LogLevel::Full, "#4 -> 11 (game list reply) 26=\"abc\""},
        {false, 99999, 7, "z", LogLevel::Requests, "#4 -> 99999 7=\"z\""},
    };
    for (const Case& c : cases) {
        const std::vector<testserver::ReceivedParam> received = {{c.tag, c.value}};
        const std::vector<testserver::Param> built = {{c.tag, c.value}};
        const std::vector<std::pair<int64_t, std::string>> listed = {{c.tag, c.value}};
        EXPECT_EQ(Hall::describe(4, c.incoming, c.type, received, c.level), c.line);
        EXPECT_EQ(Hall::describe(4, c.incoming, c.type, built, c.level), c.line);
        EXPECT_EQ(Hall::describe(4, c.incoming, c.type, listed, c.level), c.line);
    }
}

std::string read(const std::string& path) {
    return engine::Files::readFile(path).value_or("");
}

TEST(HallLog, LinesBeforeTheOpeningWaitBehindTheFirstLine) {
    testsupport::TempFolder folder;
    const std::string path = folder.path() + "hall.log";
    {
        HallLog log(path);
        ASSERT_TRUE(log.ok());
        log.write("made the demo account");
        log.open("listening on port 1");
        log.write("#1 <- 10 (game list)");
    }
    EXPECT_EQ(read(path), "listening on port 1\nmade the demo account\n#1 <- 10 (game list)\n");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A flood of one request from one connection (its line, and with an answer the answer's line) is
// written once and then counted, while another connection's lines go on being written.
TEST(HallLog, AConnectionsRepeatedLinesAreCounted) {
    testsupport::TempFolder folder;
    const std::string path = folder.path() + "hall.log";
    HallLog log(path);
    log.open("");
    for (int i = 0; i < 1000; ++i) {
        log.write("#5 <- 223 (lobby chat line) 64=buy now");
        if (i == 500)
            log.write("#6 <- 10 (game list)");
    }
    log.flush();
    for (int i = 0; i < 300; ++i) {
        log.write("#5 <- 8 (change info) 15=x");
        log.write("#5 -> 9 (change info) 1=0");
    }
    log.write("#5 <- 32 (keep-alive)");
    log.flush();
    EXPECT_EQ(read(path),
              "#5 <- 223 (lobby chat line) 64=buy now\n"
              "#6 <- 10 (game list)\n"
              "#5 (its last lines came again 999 times)\n"
              "#5 <- 8 (change info) 15=x\n"
              "#5 -> 9 (change info) 1=0\n"
              "#5 (its last lines came again 598 times)\n"
              "#5 <- 32 (keep-alive)\n");
}

TEST(HallLog, AFilePastItsBoundIsMovedAsideAndStartedAfresh) {
    testsupport::TempFolder folder;
    const std::string path = folder.path() + "hall.log";
    {
        HallLog log(path, 1000);
        log.open("");
        for (int i = 0; i < 100; ++i)
            log.write("#" + std::to_string(i) + " <- 10 (game list) with some words to fill it");
    }
    const std::string kept = read(path), older = read(path + ".1");
    EXPECT_FALSE(older.empty());
    EXPECT_LE(older.size(), 1100u);
    EXPECT_LE(kept.size(), 1000u);
    // The newest line is in the current file, nothing is lost between the two but what rotated out.
    EXPECT_NE(kept.find("#99 <- 10"), std::string::npos);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

}  // namespace
