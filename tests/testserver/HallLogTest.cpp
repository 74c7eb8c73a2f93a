// The hall program's log: how a message's line shows each kind of value, and under a flood: a line
// a connection repeats is counted, not written again, and a log file past its bound is moved aside
// and started afresh.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "engine/Files.h"
#include "engine/support/TempFolder.h"
#include "support/HallFixture.h"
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

// What is kept of an ended connection's lines goes: its count not written yet comes at the flush
// in its place, and a hall that sees connection after connection keeps none of theirs.
TEST(HallLog, AnEndedConnectionKeepsNothingOnceItsCountIsWritten) {
    testsupport::TempFolder folder;
    const std::string path = folder.path() + "hall.log";
    HallLog log(path);
    log.open("");
    for (int i = 0; i < 3; ++i)
        log.write("#5 <- 10 (game list)");
    log.write("#6 <- 10 (game list)");
    log.write("#7 <- 10 (game list)");
    log.write("#7 <- 10 (game list)");
    log.ended(5);  // a count waits for the flush
    log.ended(6);  // nothing waits
    log.ended(8);  // never seen
    EXPECT_EQ(log.keptConnections(), 2u);
    log.flush();
    EXPECT_EQ(log.keptConnections(), 1u);
    // Nothing is left to count the same line against: it is written again.
    log.write("#5 <- 10 (game list)");
    log.write("#6 <- 10 (game list)");
    log.flush();
    EXPECT_EQ(read(path),
              "#5 <- 10 (game list)\n"
              "#6 <- 10 (game list)\n"
              "#7 <- 10 (game list)\n"
              "#5 (its last lines came again 2 times)\n"
              "#7 (its last lines came again 1 time)\n"
              "#5 <- 10 (game list)\n"
              "#6 <- 10 (game list)\n");

    for (int connection = 100; connection < 1100; ++connection) {
        const std::string line = "#" + std::to_string(connection) + " <- 32 (keep-alive)";
        log.write(line);
        log.write(line);
        log.ended(connection);
        if (connection % 7 == 0)
            log.flush();
    }
    log.flush();
    EXPECT_EQ(log.keptConnections(), 3u);  // #5, #6 and #7
}

// The hall tells of an ended connection once the lines of its farewell (the leave its table
// heard) are logged: none of its lines comes after what was kept of them is let go.
TEST(HallLog, TheHallTellsOfAnEndedConnectionAfterItsFarewellIsLogged) {
    testing_hall::HallFixture f;
    std::vector<std::pair<int, size_t>> ended;  // the connection, and the lines logged before
    f.tune = [&](testserver::HallSettings& s) {
        s.logEnded = [&](int connection) { ended.emplace_back(connection, f.log.size()); };
    };
    f.start();
    const auto be32 = [](uint32_t v) { return testserver::bigEndian(v, 4); };
    const std::string tokens[] = {f.player(1, "first_one"), f.player(2, "second_one")};
    for (int i = 0; i < 2; ++i) {
        const uint32_t table =
            testing_hall::HallFixture::number(f.ask(i + 1, 186, {{0, tokens[i]}, {12, be32(9201000)}}), 32);
        f.send(i + 1, 30, {{0, tokens[i]}, {32, be32(table)}});
    }
    f.log.clear();
    ASSERT_FALSE(f.hall->connectionEnded(2).empty());
    EXPECT_FALSE(f.log.empty());
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].first, 2);
    EXPECT_EQ(ended[0].second, f.log.size());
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
