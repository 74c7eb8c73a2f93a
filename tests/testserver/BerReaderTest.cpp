// The test server's own BER reader: every form the writer makes reads back whole, a message cut
// short asks for more, and malformed envelopes are told apart from short ones.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "mplib/EnvelopeScan.h"
#include "mplib/support/Bytes.h"
#include "tools/testserver/BerReader.h"
#include "tools/testserver/BerWriter.h"

using testing_bytes::fromHex;
using testserver::BerForm;
using testserver::Lengths;
using testserver::Packet;
using testserver::readBer;
using testserver::ReadStatus;
using testserver::writeBer;

namespace {

// Packets go through writeBer, and the bytes go both to readBer and to the envelope scan, which
// must reach the same verdict. A complete message reports its exact length, a short prefix reports
// zero consumed, and a malformed one is refused at once. This shared packet mixes the awkward
// values: a negative type needing three octets (FE EE 90), an empty value beside an absent one,
// and 300 bytes, whose length no longer fits one octet.
const Packet kPacket = Packet(-70000).text(4, "abc").text(5, "").absent(6).text(300, std::string(300, 'z'));

// The verdict of the envelope scan the hall finds message ends and starts with, in the reader's terms.
ReadStatus scanned(const std::string& bytes) {
    // A fresh scan for each call, so no position from earlier bytes carries over, unlike the
    // resumed scan further down.
    mp::protocol::EnvelopeScan scan;
    switch (scan.scan(bytes)) {
        case mp::protocol::ScanStatus::Complete:
            return ReadStatus::Complete;
        case mp::protocol::ScanStatus::NeedMore:
            return ReadStatus::NeedMore;
        case mp::protocol::ScanStatus::Invalid:
            break;
    }
    return ReadStatus::Invalid;
}

// The second field is the piece size for constructed octet strings, where 0 keeps them whole; the
// third pads integers. Pieces of 7 cut the 300-byte value into 43, the last holding 6.
const BerForm kForms[] = {
    BerForm(),
    BerForm{Lengths::Indefinite, 0, false},
    BerForm{Lengths::LongForm, 0, true},
    BerForm{Lengths::Shortest, 7, false},
    BerForm{Lengths::Indefinite, 1, true},
};

TEST(BerReader, ReadsEveryWrittenFormBackWhole) {
    for (size_t f = 0; f < std::size(kForms); ++f) {
        SCOPED_TRACE(f);
        std::string bytes = writeBer(kPacket, kForms[f]);
        Packet read(0);
        size_t consumed = 0;
        // The four extra bytes stand for the start of the next message: the reader has to stop
        // before them, so consumed is bytes.size() and not four more.
        ASSERT_EQ(readBer(bytes + "tail", read, consumed), ReadStatus::Complete);
        EXPECT_EQ(scanned(bytes + "tail"), ReadStatus::Complete);
        EXPECT_EQ(consumed, bytes.size());
        EXPECT_EQ(read.type(), kPacket.type());
        ASSERT_EQ(read.params().size(), kPacket.params().size());
        for (size_t i = 0; i < read.params().size(); ++i) {
            EXPECT_EQ(read.params()[i].tag, kPacket.params()[i].tag);
            EXPECT_EQ(read.params()[i].value, kPacket.params()[i].value);
            // An empty value and an absent one are told apart by this flag: tags 5 and 6 of the
            // packet differ in it.
            EXPECT_EQ(read.params()[i].absent, kPacket.params()[i].absent);
        }
    }
}

TEST(BerReader, EveryShortPrefixAsksForMore) {
    for (size_t f = 0; f < std::size(kForms); ++f) {
        std::string bytes = writeBer(kPacket, kForms[f]);
        // One scan fed a byte more at a time goes on from where it stopped and finds the end.
        mp::protocol::EnvelopeScan resumed;
        // Runs from no bytes at all up to one short of the whole, so even empty input counts as
        // short and not as malformed.
        for (size_t size = 0; size < bytes.size(); ++size) {
            ASSERT_EQ(resumed.scan(std::string_view(bytes).substr(0, size)),
                      mp::protocol::ScanStatus::NeedMore);
            Packet read(0);
            // Starts at a value no short read may leave behind, so the check for 0 shows that
            // readBer sets it.
            size_t consumed = 99;
            ASSERT_EQ(readBer(bytes.substr(0, size), read, consumed), ReadStatus::NeedMore)
                << "form " << f << ", " << size << " bytes";
            EXPECT_EQ(scanned(bytes.substr(0, size)), ReadStatus::NeedMore);
            EXPECT_EQ(consumed, 0u);
        }
        ASSERT_EQ(resumed.scan(bytes + "tail"), mp::protocol::ScanStatus::Complete) << "form " << f;
        EXPECT_EQ(resumed.size(), bytes.size());
    }
}

TEST(BerReader, RefusesMalformedEnvelopes) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Each input is refusable on the bytes it already holds. The too-long child claims 2 + 4
    // octets where the parent has 5. The nine-octet length spells just 5, but with no content
    // following, a reader that accepted it would ask for more instead of refusing.
    const Case cases[] = {
        {"a lone byte that starts no message", fromHex("FF")},
        {"another outer tag", fromHex("31 05 02 01 00 30 00")},
        {"an empty INTEGER", fromHex("30 04 02 00 30 00")},
        {"an INTEGER of indefinite length", fromHex("30 80 02 80 01 00 00 30 00 00 00")},
        {"a child longer than its parent", fromHex("30 05 02 04 01 02 03 04 30 00")},
        {"a length of nine bytes", fromHex("30 89 00 00 00 00 00 00 00 00 05")},
        {"a value that is no OCTET STRING", fromHex("30 0C 02 01 01 30 07 30 05 02 01 04 01 00")},
        {"two values in one parameter", fromHex("30 0E 02 01 01 30 09 30 07 02 01 04 04 00 04 00")},
        {"something after the parameter list", fromHex("30 07 02 01 01 30 00 05 00")},
        {"a type beyond signed 32 bits", writeBer(Packet(int64_t{1} << 31))},
        {"a tag below signed 32 bits", writeBer(Packet(1).text(-(int64_t{1} << 31) - 1, "x"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Packet read(0);
        size_t consumed = 0;
        EXPECT_EQ(readBer(c.bytes, read, consumed), ReadStatus::Invalid);
        EXPECT_EQ(scanned(c.bytes), ReadStatus::Invalid);
    }
    Packet read(0);
    size_t consumed = 0;
    // The outermost accepted values, -2^31 as type and 2^31 - 1 as tag, show that the two range
    // cases above fail by exactly one.
    EXPECT_EQ(readBer(writeBer(Packet(-(int64_t{1} << 31)).text(0x7FFFFFFF, "")), read, consumed),
              ReadStatus::Complete);
    EXPECT_EQ(read.type(), -(int64_t{1} << 31));
}

}  // namespace
