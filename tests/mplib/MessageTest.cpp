// The message's getters: first-parameter rule, empty values, widths and the headerless message.
#include <gtest/gtest.h>

#include <string>

#include "mplib/MpMessage.h"

using mp::protocol::MpMessage;

namespace {

// Tag -> value bytes used by the getter tables below.
void fillSample(MpMessage& m) {
    m.addString(1, std::string("\x01", 1));
    m.addString(2, std::string("\xFF\xFE", 2));
    m.addString(3, std::string("\x01\x02\x03", 3));
    m.addString(4, std::string("\x81\x02\x03\x04", 4));
    // Stored high byte first, so narrower getters that read the leading bytes see 0x81, 0x8102 and
    // 0x81020304.
    m.addUInt64(8, 0x8102030405060708ull);
    m.addString(5, "");
    m.addString(7, "");
    // A second parameter with the same tag, behind an empty one: the getters must stop at the
    // first and not go on to find "x".
    m.addString(7, "x");
    // The explicit length keeps the zero byte inside the text; without it the value would be just
    // "a".
    m.addString(10, std::string("a\0b", 3));
}

TEST(Message, GetIntReadsOnlyWholeNumberWidthsUnsigned) {
    struct Case {
        unsigned tag;
        int64_t expected;
    };
    // Widths of 1, 2, 4 and 8 bytes are read; the 3-byte value of tag 3 gives 0, the same as an
    // empty or missing one. Four bytes starting with 0x81 stay positive in the 64-bit result, but
    // eight such bytes fill the sign bit, hence the cast.
    const Case cases[] = {
        {1, 1}, {2, 65534}, {3, 0},  {4, 0x81020304}, {8, static_cast<int64_t>(0x8102030405060708ull)},
        {5, 0}, {7, 0},     {99, 0},
    };
    MpMessage m(1);
    fillSample(m);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(m.getInt(c.tag), c.expected);
    }
}

TEST(Message, FixedWidthGettersReadLeadingBytes) {
    struct Case {
        unsigned tag;
        bool found;
        uint32_t u8, u16, u32;  // expected values of getUInt8, getUInt16, getUInt32
    };
    const Case cases[] = {
        {4, true, 0x81, 0x8102, 0x81020304},
        {8, true, 0x81, 0x8102, 0x81020304},
        {2, true, 0xFF, 0xFFFE, 0xFFFE},  // shorter values read as the number they hold
        {1, true, 0x01, 0x01, 0x01},
        {5, false, 0, 0, 0},
        {7, false, 0, 0, 0},  // the first tag-7 parameter is empty; the second one does not count
        {99, false, 0, 0, 0},
    };
    MpMessage m(1);
    fillSample(m);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        // Start values that differ from every expected result, so a failed getter that still wrote
        // to its output would be noticed.
        uint8_t u8 = 0x5A;
        uint16_t u16 = 0x5A5A;
        uint32_t u32 = 0x5A5A5A5A;
        EXPECT_EQ(m.getUInt8(c.tag, u8), c.found);
        EXPECT_EQ(m.getUInt16(c.tag, u16), c.found);
        EXPECT_EQ(m.getUInt32(c.tag, u32), c.found);
        EXPECT_EQ(u8, c.found ? c.u8 : 0x5Au);
        EXPECT_EQ(u16, c.found ? c.u16 : 0x5A5Au);
        EXPECT_EQ(u32, c.found ? c.u32 : 0x5A5A5A5Au);
    }
}

TEST(Message, StringGettersKeepEveryByteAndLeaveOutputOnMiss) {
    MpMessage m(1);
    fillSample(m);
    std::string out = "kept";
    EXPECT_FALSE(m.getString(5, out));
    EXPECT_FALSE(m.getString(7, out));
    EXPECT_FALSE(m.getDataByTag(99, out));
    EXPECT_EQ(out, "kept");
    EXPECT_TRUE(m.getDataByTag(10, out));
    EXPECT_EQ(out, std::string("a\0b", 3));
    // This overload returns the given fallback where the other one returns false, here because the
    // first tag 7 is empty.
    EXPECT_EQ(m.getString(7, std::string("fb")), "fb");
    EXPECT_EQ(m.getString(10, std::string("fb")), std::string("a\0b", 3));
}

TEST(Message, HeaderlessMessageHasNoParameters) {
    // Built without a type, unlike the messages above. The parameter added next can't be read
    // back, and the getters treat it as missing.
    MpMessage m;
    m.addUInt8(1, 1);
    std::string out = "kept";
    uint32_t value = 3;
    EXPECT_FALSE(m.getString(1, out));
    EXPECT_FALSE(m.getUInt32(1, value));
    EXPECT_EQ(m.getInt(1), 0);
    EXPECT_EQ(out, "kept");
    EXPECT_EQ(value, 3u);
}

TEST(Message, TypeIsUnsigned32Bit) {
    EXPECT_EQ(MpMessage(0).getType(), 0u);
    EXPECT_EQ(MpMessage(512).getType(), 512u);
    // The largest 32-bit value must come back whole, neither cut nor turned negative.
    EXPECT_EQ(MpMessage(0xFFFFFFFFu).getType(), 0xFFFFFFFFu);
    EXPECT_TRUE(MpMessage(7).addString(1, "x"));
}

}  // namespace
