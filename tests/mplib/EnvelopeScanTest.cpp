// The envelope scan: message ends found in every form and resumed across arrivals, and the junk
// skip that finds the next message start at a bounded cost per byte, crafted junk included.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "mplib/EnvelopeScan.h"
#include "mplib/MpMessage.h"
#include "support/Bytes.h"
#include "support/CraftedJunk.h"

using mp::protocol::EnvelopeScan;
using mp::protocol::findMessageStart;
using mp::protocol::ScanStatus;
using testing_bytes::craftedJunk;
using testing_bytes::fromHex;

namespace {

std::string textMessage(unsigned type, const std::string& text) {
    mp::protocol::MpMessage message(type);
    message.addString(4, text);
    return testing_bytes::encode(message);
}

// The work a skip over the bytes does: how many times it looked at a byte, all bytes together.
size_t skipWork(const std::string& bytes, size_t& found) {
    // There is one counter for each byte, raised by the search whenever it looks at that byte. The
    // search starts at index 1, since the byte at 0 counts as already refused; that is why the
    // junk in these tests begins with FF.
    std::vector<uint8_t> looks;
    EnvelopeScan scan;
    found = findMessageStart(bytes, 1, looks, scan);
    // The size_t start value makes the sum run in size_t, so it does not wrap at the 8 bits of a
    // counter.
    return std::accumulate(looks.begin(), looks.end(), size_t{0});
}

TEST(EnvelopeScan, TellsWholeShortAndInvalidMessages) {
    const std::string message = textMessage(260, "abc");
    struct Case {
        const char* name;
        std::string bytes;
        ScanStatus status;
        size_t size;  // when complete
    };
    // Complete cases count from the first tag to the last byte: 30 0A is a 2-byte header with 10
    // bytes of content, hence 12. The case with length 40 holds 6 of its 66 bytes, yet it is
    // Invalid and not NeedMore, because 05 stands where the parameter list must begin and no
    // further byte can mend that.
    const Case cases[] = {
        {"a DER message and what follows", message + "tail", ScanStatus::Complete, message.size()},
        {"indefinite lengths and a constructed value",
         fromHex("30 80 02 01 07 30 80 30 80 02 01 04 24 80 04 01 61 04 00 00 00 00 00 00 00 00 00"),
         ScanStatus::Complete, 27},
        {"an absent value", fromHex("30 0A 02 01 07 30 05 30 03 02 01 04"), ScanStatus::Complete, 12},
        {"a message cut short", message.substr(0, message.size() - 1), ScanStatus::NeedMore, 0},
        {"a definite parent whose first child is already wrong", fromHex("30 40 02 01 07 05"),
         ScanStatus::Invalid, 0},
        {"a type beyond signed 32 bits", fromHex("30 09 02 05 00 80 00 00 00 30 00"), ScanStatus::Invalid, 0},
        {"a primitive of indefinite length", fromHex("30 80 02 80"), ScanStatus::Invalid, 0},
        {"a child longer than its parent", fromHex("30 05 02 04 01 02 03 04 30 00"), ScanStatus::Invalid, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnvelopeScan scan;
        EXPECT_EQ(scan.scan(c.bytes), c.status);
        if (c.status == ScanStatus::Complete) {
            EXPECT_EQ(scan.size(), c.size);
        }
    }
}

TEST(EnvelopeScan, ResumesWhereItStoppedAsBytesArrive) {
    const std::string message = textMessage(30, std::string(5000, 'z'));
    EnvelopeScan scan;
    for (size_t size = 0; size < message.size() / 2; size += 7)
        ASSERT_EQ(scan.scan(std::string_view(message).substr(0, size)), ScanStatus::NeedMore);
    // Bytes already followed are not read again: spoiling them changes nothing.
    std::string spoilt = message;
    // The first 8 bytes are overwritten only after the scan has passed them. A scan that started
    // over at each arrival would now fail, as the fresh one at the end does.
    spoilt.replace(0, 8, 8, '\xFF');
    for (size_t size = message.size() / 2; size < message.size(); size += 7)
        ASSERT_EQ(scan.scan(std::string_view(spoilt).substr(0, size)), ScanStatus::NeedMore);
    ASSERT_EQ(scan.scan(spoilt), ScanStatus::Complete);
    EXPECT_EQ(scan.size(), message.size());
    EXPECT_EQ(EnvelopeScan().scan(spoilt), ScanStatus::Invalid);
}

TEST(EnvelopeScan, FindsTheNextMessageStartPastJunk) {
    const std::string message = textMessage(7, "hi");
    struct Case {
        const char* name;
        std::string junk;
    };
    // The message follows the junk directly, so its first byte lies at the index equal to the
    // junk's length. In the run of tags each 30 reads as a start whose length is 0x30, or 48, and
    // is refused because no INTEGER follows.
    const Case cases[] = {
        {"stray bytes", fromHex("FF 05 00 13")},
        {"a lone SEQUENCE tag", fromHex("FF 30")},
        {"SEQUENCE tags in a run", fromHex("FF 30 30 30 30 30 30")},
        {"a start whose long-form length is a SEQUENCE tag", fromHex("FF 30 81")},
        {"crafted junk", "\xFF" + craftedJunk(4096)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        size_t found = 0;
        skipWork(c.junk + message, found);
        EXPECT_EQ(found, c.junk.size());
    }
    size_t found = 0;
    skipWork("\xFF" + craftedJunk(4096), found);
    // When nothing is found the result is the length of the input, one past the last byte.
    EXPECT_EQ(found, craftedJunk(4096).size() + 1) << "junk alone holds no start";
}

TEST(EnvelopeScan, SkipWorkGrowsLinearlyWithCraftedJunk) {
    size_t previous = 0;
    for (size_t size : {16 * 1024, 32 * 1024, 64 * 1024, 128 * 1024}) {
        const std::string junk = "\xFF" + craftedJunk(size);
        size_t found = 0;
        const size_t work = skipWork(junk, found);
        EXPECT_EQ(found, junk.size());
        EXPECT_LE(work, EnvelopeScan::kLooksPerByte * junk.size());
        // The junk doubles each round, so linear work at most doubles too, with 2 percent to
        // spare: after 100000 looks the next round may take 202000. Quadratic work would take
        // about four times as many. The first round has nothing to compare with and meets only the
        // bound per byte.
        if (previous) {
            EXPECT_LE(work, 2 * previous + previous / 50) << size << " bytes";
        }
        previous = work;
    }
}

}  // namespace
