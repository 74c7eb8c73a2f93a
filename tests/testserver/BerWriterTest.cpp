// The test server's own BER writer: DER bytes as the envelope defines them, the exact shape of
// each BER variant, and that the envelope decoder reads every variant back to the same message.
#include <gtest/gtest.h>

#include <string>

#include "mplib/MpEnvelope.h"
#include "mplib/support/Bytes.h"
#include "tools/testserver/BerWriter.h"

using testing_bytes::fromHex;
using testserver::BerForm;
using testserver::Lengths;
using testserver::Packet;
using testserver::writeBer;

namespace {

// Fixed byte vectors pin down what writeBer produces, first in DER and then in each BER variant,
// and the decoder is run over the same variants. Exact bytes catch a wrong shape that a tolerant
// decoder would still accept, while decoding shows that the variants carry one meaning. The writer
// itself takes types wider than the decoder allows, which is how out-of-range input gets made.
TEST(BerWriter, DerMatchesTheEnvelopeVectors) {
    struct Case {
        const char* name;
        Packet packet;
        const char* hex;
    };
    // Lengths add up from the inside: for type 260 the parameter holds 3 + 5 = 8 octets, the list
    // 2 + 8 = 10 (0A), and the whole 4 + 12 = 16 (10). Tag 128 is written 00 80, since 80 alone
    // would read as -128. Values are not trimmed as integers are: a u64 of 1 keeps all eight
    // octets.
    const Case cases[] = {
        {"type 0, no parameters", Packet(0), "30 05 02 01 00 30 00"},
        {"one text parameter", Packet(260).text(4, "abc"),
         "30 10 02 02 01 04 30 0A 30 08 02 01 04 04 03 61 62 63"},
        {"an empty value is an empty octet string", Packet(32).text(2167, ""),
         "30 0D 02 01 20 30 08 30 06 02 02 08 77 04 00"},
        {"numbers keep their width", Packet(30).u32(32, 12100005).u8(54, 1),
         "30 18 02 01 1E 30 13 30 09 02 01 20 04 04 00 B8 A1 A5 30 06 02 01 36 04 01 01"},
        {"negative and sign-byte integers", Packet(-1).u16(128, 0x0102).u64(256, 1),
         "30 1F 02 01 FF 30 1A 30 08 02 02 00 80 04 02 01 02 30 0E 02 02 01 00 04 08 00 00 00 00 00 00 00 "
         "01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(writeBer(c.packet), fromHex(c.hex));
    }
    // Lengths above 127 take an extra 81 octet. The 200-byte value takes 203 with its header, the
    // tag makes 206 (CE), the list is 209 (D1), the type brings 215 (D7), and the outer header
    // gives 218.
    std::string longOne = writeBer(Packet(80).text(64, std::string(200, 'x')));
    EXPECT_EQ(longOne.size(), 218u);
    EXPECT_EQ(longOne.substr(0, 12), fromHex("30 81 D7 02 01 50 30 81 D1 30 81 CE"));
}

TEST(BerWriter, WritesEachBerVariantInItsOwnShape) {
    struct Case {
        const char* name;
        Packet packet;
        BerForm form;
        const char* hex;
    };
    const Packet abc = Packet(1).text(4, "abc");
    // Indefinite lengths apply to constructed elements only, so integers and plain octet strings
    // keep theirs, and each 80 is closed by its own 00 00. Long form spends four octets on every
    // length. Pieces of 2 turn abc into ab and c under tag 24 instead of 04. An absent value
    // leaves out the octet string altogether, where an empty one writes 04 00.
    const Case cases[] = {
        {"indefinite lengths", abc, BerForm{Lengths::Indefinite, 0, false},
         "30 80 02 01 01 30 80 30 80 02 01 04 04 03 61 62 63 00 00 00 00 00 00"},
        {"long-form lengths", abc, BerForm{Lengths::LongForm, 0, false},
         "30 84 00 00 00 23 02 84 00 00 00 01 01 30 84 00 00 00 16 30 84 00 00 00 10"
         " 02 84 00 00 00 01 04 04 84 00 00 00 03 61 62 63"},
        {"constructed octet string", abc, BerForm{Lengths::Shortest, 2, false},
         "30 13 02 01 01 30 0E 30 0C 02 01 04 24 07 04 02 61 62 04 01 63"},
        {"constructed octet string, indefinite", abc, BerForm{Lengths::Indefinite, 2, false},
         "30 80 02 01 01 30 80 30 80 02 01 04 24 80 04 02 61 62 04 01 63 00 00 00 00 00 00 00 00"},
        {"padded integers", abc, BerForm{Lengths::Shortest, 0, true},
         "30 11 02 02 00 01 30 0B 30 09 02 02 00 04 04 03 61 62 63"},
        {"absent paramData", Packet(1).absent(4), BerForm(), "30 0A 02 01 01 30 05 30 03 02 01 04"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(writeBer(c.packet, c.form), fromHex(c.hex));
    }
}

TEST(BerWriter, EveryVariantDecodesToTheSameMessage) {
    // A type too big for 16 bits, a negative tag, a value over 255 bytes and a number with all
    // bits set, so sign and width mistakes show after decoding.
    const Packet packet = Packet(70000)
                              .text(4, "abc")
                              .text(5, "")
                              .absent(6)
                              .text(-3, std::string(300, 'z'))
                              .u32(2167, 0xFFFFFFFFu);
    struct Case {
        const char* name;
        BerForm form;
    };
    const Case cases[] = {
        {"DER", BerForm()},
        {"indefinite", BerForm{Lengths::Indefinite, 0, false}},
        {"long form", BerForm{Lengths::LongForm, 0, false}},
        {"pieces of 7", BerForm{Lengths::Shortest, 7, false}},
        {"pieces of 1, indefinite", BerForm{Lengths::Indefinite, 1, false}},
        {"padded integers, long form", BerForm{Lengths::LongForm, 0, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = writeBer(packet, c.form);
        mp::protocol::DecodeResult result;
        MsgHeader* header = mp::protocol::getMessage(bytes.data(), bytes.size(), result);
        ASSERT_TRUE(header);
        EXPECT_EQ(result.consumed, bytes.size());
        EXPECT_EQ(mp::protocol::getMsgType(header), 70000);
        // Stops here on a wrong count, before the loop asks for parameters by index.
        ASSERT_EQ(mp::protocol::getCountParam(header), 5);
        for (int i = 0; i < 5; ++i) {
            const auto& want = packet.params()[static_cast<size_t>(i)];
            const MsgParam* param = mp::protocol::getParam(header, i);
            size_t size = 0;
            const uint8_t* data = mp::protocol::getParamData(param, size);
            EXPECT_EQ(mp::protocol::getParamTag(param), want.tag);
            // Null data is turned into an empty string, so the absent tag 6 is compared with the
            // empty value its entry in the packet holds.
            std::string got = data ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
            EXPECT_EQ(got, want.value);
        }
        // The caller releases the header, after the last read of the parameters reached through
        // it.
        mp::protocol::FreeMsg(header);
    }
}

TEST(BerWriter, ATypeBeyondSignedThirtyTwoBitsIsWrittenAndRefused) {
    std::string bytes = writeBer(Packet(int64_t{1} << 31));
    // 2^31 has its top bit set, so a leading 00 keeps it positive and makes it five octets long.
    EXPECT_EQ(bytes, fromHex("30 09 02 05 00 80 00 00 00 30 00"));
    mp::protocol::DecodeResult result;
    // A refusal gives no header, so there is nothing to free here; the reason is in result.code.
    EXPECT_FALSE(mp::protocol::getMessage(bytes.data(), bytes.size(), result));
    EXPECT_EQ(result.code, mp::protocol::DecodeCode::RC_FAIL);
}

}  // namespace
