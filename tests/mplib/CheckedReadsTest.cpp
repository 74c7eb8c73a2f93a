// Checked reads of server data: indexes and counts checked against what they index, and a view
// that does not belong to the message's type logged by readAs.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "mplib/CheckedIndex.h"
#include "mplib/MpViews.h"
#include "support/ViewFixture.h"

using mp::protocol::MpMessage;

namespace {

// The log lines written while it lives.
class LogLines {
public:
    // Capturing starts and stops with the object's lifetime. It is switched on the log as a whole,
    // so two objects should not overlap; the tests give each one a scope of its own.
    LogLines() { engine::Log::startCapture(); }
    ~LogLines() { engine::Log::stopCapture(); }
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        std::string text = engine::Log::captured();
        // Only text that ends in a newline counts as a line, and the newline is cut off: "a\nb"
        // gives just "a". An empty log gives an empty list.
        for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
            out.push_back(text.substr(start, end - start));
        }
        return out;
    }
};

TEST(CheckedIndex, IndexesOutsideTheirArrayAreRefusedWithOneLine) {
    struct Case {
        const char* name;
        // Wider than any index type used here, so that negative and very large values reach the
        // check unchanged.
        long long index;
        size_t size;
        bool ok;
    };
    // The valid indexes run from 0 to size - 1, so an empty array has none. The far index is 2^40,
    // whose low 32 bits are all 0: a check that narrowed it to 32 bits first would accept it as
    // index 0.
    const Case cases[] = {
        {"first", 0, 6, true},      {"last", 5, 6, true},         {"one past", 6, 6, false},
        {"negative", -1, 6, false}, {"empty array", 0, 0, false}, {"far out", 1LL << 40, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogLines log;
        EXPECT_EQ(mp::inRange(c.index, c.size, "seat"), c.ok);
        if (c.ok) {
            EXPECT_TRUE(log.lines().empty());
        } else {
            // Comparing the whole list checks the wording and also that a refusal writes exactly
            // one line.
            EXPECT_EQ(log.lines(),
                      std::vector<std::string>{"[mp::inRange] seat " + std::to_string(c.index) +
                                               " out of range (" + std::to_string(c.size) + ")"});
        }
    }
    // The server's bytes are unsigned: 255 is a seat number, not -1.
    LogLines log;
    EXPECT_FALSE(mp::inRange(uint8_t(255), 6, "seat"));
    EXPECT_EQ(log.lines(), std::vector<std::string>{"[mp::inRange] seat 255 out of range (6)"});
}

// The result points at the element itself, not at a copy, so writing through it changes the
// container. Vectors, const vectors and plain arrays are all accepted, and a refused index gives
// null, which the caller has to test for.
TEST(CheckedIndex, CheckedAtGivesTheElementOrNull) {
    std::vector<int> seats = {10, 11, 12};
    int cards[4] = {1, 2, 3, 4};
    LogLines log;
    int* seat = mp::checkedAt(seats, uint8_t(2), "seat");
    ASSERT_EQ(seat, &seats[2]);
    *seat = 20;
    EXPECT_EQ(seats[2], 20);
    const std::vector<int>& readOnly = seats;
    EXPECT_EQ(mp::checkedAt(readOnly, 0, "seat"), &seats[0]);
    EXPECT_EQ(mp::checkedAt(cards, 3, "card"), &cards[3]);
    EXPECT_TRUE(log.lines().empty());

    EXPECT_EQ(mp::checkedAt(seats, 3, "seat"), nullptr);
    EXPECT_EQ(mp::checkedAt(cards, -1, "card"), nullptr);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"[mp::inRange] seat 3 out of range (3)",
                                                     "[mp::inRange] card -1 out of range (4)"}));
}

// Unlike an index, a count may equal the size: 13 cards fit into 13 places without a log line. A
// count of 200 is cut to 13 and -2 is raised to 0, each with one line, so the result can bound a
// loop.
TEST(CheckedIndex, CountsAreCutToTheRoomThereIs) {
    LogLines log;
    EXPECT_EQ(mp::checkedCount(uint8_t(13), 13, "card"), 13u);
    EXPECT_EQ(mp::checkedCount(0, 13, "card"), 0u);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(mp::checkedCount(uint8_t(200), 13, "card"), 13u);
    EXPECT_EQ(mp::checkedCount(-2, 13, "card"), 0u);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"[mp::checkedCount] card count 200 out of range (13)",
                                                     "[mp::checkedCount] card count -2 out of range (13)"}));
}

// Turns the view type into an ordinary function pointer, so that a table of cases can hold
// different views. The reader is thrown away because only the log matters here.
template <class View>
void readWith(const MpMessage& message) {
    (void)mp::views::readAs<View>(message);
}

TEST(ReadAs, ViewsOfTheTypeAndTheirBasesReadSilently) {
    struct Case {
        const char* name;
        unsigned type;
        void (*read)(const MpMessage&);
    };
    // Each pair is a message type and a view that must be accepted for it, either directly or as a
    // base class. The messages carry no fields, as only their type is being checked.
    const Case cases[] = {
        {"the type's view", 76, &readWith<MpJoinTableSamResponseMessage>},
        {"one of several views", 260, &readWith<MpPokerStartGameNotifyMessage>},
        {"a further wire type", 3, &readWith<MpLoginResponseMessage>},
        {"the root base of replies", 31, &readWith<MpResponseMessage>},
        {"a base of a base", 261, &readWith<MpRequestMessage>},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogLines log;
        c.read(MpMessage(c.type));
        EXPECT_TRUE(log.lines().empty());
    }
}

// A Ta La join reply read through the Sam view: the mistake is logged, and the fields are read
// by tag all the same.
TEST(ReadAs, AnotherTypesViewIsLoggedOnceAndStillReads) {
    using namespace mp::views;
    const std::unique_ptr<MpMessage> reply =
        view_fixture::byHand(31, {{37, view_fixture::x("02")}, {4, "ann"}});
    // Capturing begins after the message is built, so only lines from the reads are counted.
    LogLines log;
    const auto read = readAs<MpJoinTableSamResponseMessage>(*reply);
    uint8_t state = 0;
    std::string current;
    EXPECT_TRUE(read.getStateRoom(state));
    EXPECT_TRUE(read.getCurrentPlayer(current));
    EXPECT_EQ(state, 2);
    EXPECT_EQ(current, "ann");
    // Two fields were read but there is one line: the check belongs to `readAs`, not to the
    // getters.
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"[mp::views::readAs] MpJoinTableSamResponseMessage is not a "
                                       "view of message type 31; read all the same"});

    // A type that no view reads.
    const MpMessage unviewed(184);
    readAs<MpProcessLoadRoomBetResponseMessage>(unviewed);
    // The same capture is still running, so the count is the line from before plus one for type
    // 184.
    EXPECT_EQ(log.lines().size(), 2u);
}

}  // namespace
