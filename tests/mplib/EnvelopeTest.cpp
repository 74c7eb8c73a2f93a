// The envelope on the wire: exact DER bytes of built messages, the BER forms accepted when
// decoding, and the splitting of a receive buffer into messages.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "mplib/MpEnvelope.h"
#include "mplib/MpMessage.h"
#include "support/Bytes.h"
#include "support/CraftedJunk.h"

using mp::protocol::MpMessage;
using testing_bytes::encode;
using testing_bytes::fromHex;
using testing_bytes::toHex;

namespace {

struct EncodeCase {
    const char* name;
    unsigned type;
    // Runs on a message that has only its type, and so decides the parameters and their order.
    std::function<void(MpMessage&)> fill;
    const char* hex;
};

TEST(Envelope, EncodesExactDerBytes) {
    // The case of type 260 shows the nesting. The type 0x0104 needs two content bytes, the
    // parameter holds 3 bytes of tag number and 5 of text, so 08, the list around it 0A, and the
    // whole 4 + 12 = 16, or 10 in hex. Changing one value length changes each length field around
    // it.
    const EncodeCase cases[] = {
        {"type 0, no parameters", 0, [](MpMessage&) {}, "30 05 02 01 00 30 00"},
        {"one text parameter", 260, [](MpMessage& m) { m.addString(4, "abc"); },
         "30 10 02 02 01 04 30 0A 30 08 02 01 04 04 03 61 62 63"},
        {"empty text goes out as an empty octet string", 32, [](MpMessage& m) { m.addString(2167, ""); },
         "30 0D 02 01 20 30 08 30 06 02 02 08 77 04 00"},
        {"values keep their leading zeros", 30,
         [](MpMessage& m) {
             // The value 12100005 is B8 A1 A5 in hex and still goes out as 00 B8 A1 A5: values are
             // octet strings of fixed width. The type and the tag numbers are INTEGERs and take as
             // few bytes as they can.
             m.addUInt32(32, 12100005);
             m.addUInt8(54, 1);
         },
         "30 18 02 01 1E 30 13 30 09 02 01 20 04 04 00 B8 A1 A5 30 06 02 01 36 04 01 01"},
        {"type -1 is one byte", 0xFFFFFFFFu, [](MpMessage&) {}, "30 05 02 01 FF 30 00"},
        {"type 127", 127, [](MpMessage&) {}, "30 05 02 01 7F 30 00"},
        {"type 128 needs a sign byte", 128, [](MpMessage&) {}, "30 06 02 02 00 80 30 00"},
        {"type 256", 256, [](MpMessage&) {}, "30 06 02 02 01 00 30 00"},
        {"16- and 64-bit values are big-endian", 1,
         [](MpMessage& m) {
             m.addUInt16(1, 0x0102);
             m.addUInt64(2, 0x0102030405060708ull);
         },
         "30 1D 02 01 01 30 18 30 07 02 01 01 04 02 01 02 30 0D 02 01 02 04 08 01 02 03 04 05 06 07 08"},
        {"a repeated tag is sent every time, in order", 1,
         [](MpMessage& m) {
             m.addUInt8(7, 1);
             m.addUInt8(7, 2);
         },
         "30 15 02 01 01 30 10 30 06 02 01 07 04 01 01 30 06 02 01 07 04 01 02"},
        {"a component goes as it is; a null one adds nothing", 1,
         [](MpMessage& m) {
             // The length is passed along because the first byte is zero; text ended by a zero
             // byte would be empty here.
             m.addComponent(9, "\x00\x01", 2);
             m.addComponent(9, nullptr, 5);
         },
         "30 0E 02 01 01 30 09 30 07 02 01 09 04 02 00 01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MpMessage message(c.type);
        c.fill(message);
        // Passing the expected text through fromHex and toHex gives both sides the same spacing,
        // and a mismatch prints as readable hex.
        EXPECT_EQ(toHex(encode(message)), toHex(fromHex(c.hex)));
    }
}

TEST(Envelope, LongValueUsesLongLengthForms) {
    MpMessage message(80);
    message.addString(64, std::string(200, 'x'));
    std::string bytes = encode(message);
    // Lengths above 127 need the form 81 followed by the length. From the inside out: 200 value
    // bytes with a 3-byte header and 3 bytes of tag number make CE, or 206; the list around that
    // holds D1, or 209; with the type the outer content is D7, or 215; its own header brings the
    // total to 218.
    EXPECT_EQ(bytes.size(), 218u);
    EXPECT_EQ(toHex(bytes.substr(0, 12)), "30 81 D7 02 01 50 30 81 D1 30 81 CE");
}

TEST(Envelope, GetRawDataFailsWhenTheEncodingDoesNotFit) {
    MpMessage message(260);
    message.addString(4, "abc");
    char out[18];
    // The length goes in as the room in the buffer and comes back as the size of the encoding, so
    // it has to be set anew before each call. An exact fit of 18 is accepted, and one byte less is
    // refused.
    int length = 18;
    ASSERT_TRUE(message.getRawData(out, length));
    EXPECT_EQ(length, 18);
    length = 17;
    EXPECT_FALSE(message.getRawData(out, length));
    // A message made without a type has no header to encode, so it fails although the room would
    // do.
    MpMessage headerless;
    length = 18;
    EXPECT_FALSE(headerless.getRawData(out, length));
}

struct DecodeCase {
    const char* name;
    const char* hex;
    bool decodes;
    // Unsigned, while the wire carries a signed number: the byte FF is -1 and appears here as
    // 0xFFFFFFFF.
    unsigned type;
    const char* reencoded;  // the DER form of what was decoded; null when it does not decode
};

TEST(Envelope, DecodesBerFormsAndRejectsOutOfRangeNumbers) {
    // The limits are those of a signed 32-bit number and concern the value, not its width. Five
    // bytes of FF are still -1 and pass, while 00 80 00 00 00 is 2147483648, one too high, and FF
    // 7F FF FF FF is -2147483649, one too low. Accepted input may use any of the BER forms listed,
    // but encoding it again gives the single DER form.
    const DecodeCase cases[] = {
        {"definite lengths", "30 10 02 02 01 04 30 0A 30 08 02 01 04 04 03 61 62 63", true, 260,
         "30 10 02 02 01 04 30 0A 30 08 02 01 04 04 03 61 62 63"},
        {"indefinite lengths", "30 80 02 01 04 30 80 30 80 02 01 04 04 03 61 62 63 00 00 00 00 00 00", true,
         4, "30 0F 02 01 04 30 0A 30 08 02 01 04 04 03 61 62 63"},
        {"constructed octet string", "30 13 02 01 04 30 0E 30 0C 02 01 04 24 07 04 01 61 04 02 62 63", true,
         4, "30 0F 02 01 04 30 0A 30 08 02 01 04 04 03 61 62 63"},
        {"nested constructed octet strings, indefinite",
         "30 80 02 01 04 30 80 30 80 02 01 04 24 80 24 80 04 01 61 00 00 04 02 62 63 00 00 00 00 00 00 00 00",
         true, 4, "30 0F 02 01 04 30 0A 30 08 02 01 04 04 03 61 62 63"},
        {"absent value", "30 0A 02 01 04 30 05 30 03 02 01 04", true, 4,
         "30 0A 02 01 04 30 05 30 03 02 01 04"},
        {"non-minimal integers", "30 0E 02 03 00 00 04 30 07 30 05 02 03 00 00 04", true, 4,
         "30 0A 02 01 04 30 05 30 03 02 01 04"},
        {"five-byte type inside the range", "30 09 02 05 FF FF FF FF FF 30 00", true, 0xFFFFFFFFu,
         "30 05 02 01 FF 30 00"},
        {"smallest 32-bit type", "30 08 02 04 80 00 00 00 30 00", true, 0x80000000u,
         "30 08 02 04 80 00 00 00 30 00"},
        {"type above the signed 32-bit range", "30 09 02 05 00 80 00 00 00 30 00", false, 0, nullptr},
        {"type below the signed 32-bit range", "30 09 02 05 FF 7F FF FF FF 30 00", false, 0, nullptr},
        {"tag outside the signed 32-bit range", "30 0E 02 01 01 30 09 30 07 02 05 01 00 00 00 00", false, 0,
         nullptr},
        {"wrong outer tag", "31 05 02 01 00 30 00", false, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = fromHex(c.hex);
        mp::protocol::DecodeResult result;
        MsgHeader* header = mp::protocol::getMessage(bytes.data(), bytes.size(), result);
        EXPECT_EQ(header != nullptr, c.decodes);
        EXPECT_EQ(result.code,
                  c.decodes ? mp::protocol::DecodeCode::RC_OK : mp::protocol::DecodeCode::RC_FAIL);
        if (!header)
            continue;
        // The end markers of the indefinite forms count as consumed too; left over, they would
        // stand in front of the next message.
        EXPECT_EQ(result.consumed, bytes.size());
        // The message takes the header over, so the test does not free it.
        MpMessage message(header);
        EXPECT_EQ(message.getType(), c.type);
        EXPECT_EQ(toHex(encode(message)), toHex(fromHex(c.reencoded)));
    }
}

TEST(Envelope, AbsentValueCountsAsEmpty) {
    std::string bytes = fromHex("30 0A 02 01 04 30 05 30 03 02 01 04");
    mp::protocol::DecodeResult result;
    MpMessage message(mp::protocol::getMessage(bytes.data(), bytes.size(), result));
    // The initial text shows that a failed read leaves the caller's string untouched instead of
    // emptying it.
    std::string out = "kept";
    EXPECT_FALSE(message.getString(4, out));
    EXPECT_EQ(out, "kept");
    EXPECT_EQ(message.getString(4, std::string("fallback")), "fallback");
}

TEST(Envelope, ParameterAccessFunctions) {
    MsgHeader* header = mp::protocol::makeMessage(9);
    // Tag 3 is added twice, with tag 5 in between, so that a search by tag can be told apart from
    // access by index. The search must return the parameter at index 0, the first of the two.
    mp::protocol::addParam(header, 3, "a", 1);
    mp::protocol::addParam(header, 5, "", 0);
    mp::protocol::addParam(header, 3, "b", 1);
    mp::protocol::addParam(header, 6, nullptr, 0);  // null data adds nothing
    MsgParam* spare = mp::protocol::makeParam(1, "x", 1);
    // Without a header to hang it on, the parameter is neither stored nor freed. That is why it
    // can still be added to the real header further down.
    mp::protocol::addParam(nullptr, spare);  // the caller keeps it
    EXPECT_EQ(mp::protocol::getCountParam(header), 3);
    EXPECT_EQ(mp::protocol::getCountParam(nullptr), 0);
    // Three parameters have the indexes 0 to 2, so 3 and -1 both lie outside and give null.
    EXPECT_EQ(mp::protocol::getParam(header, 3), nullptr);
    EXPECT_EQ(mp::protocol::getParam(header, -1), nullptr);
    EXPECT_EQ(mp::protocol::getParamTag(mp::protocol::getParam(header, 1)), 5);
    EXPECT_EQ(mp::protocol::getParamByTag(header, 3), mp::protocol::getParam(header, 0));
    EXPECT_EQ(mp::protocol::getParamByTag(header, 4), nullptr);
    // Starting from 7 proves that the call writes the size. An empty parameter gives null data
    // with size 0, so callers must go by the size and not read through the pointer.
    size_t size = 7;
    EXPECT_EQ(mp::protocol::getParamData(mp::protocol::getParam(header, 1), size), nullptr);
    EXPECT_EQ(size, 0u);
    mp::protocol::addParam(header, spare);
    EXPECT_EQ(mp::protocol::getParam(header, 3), spare);
    // The spare parameter now belongs to the header and is released with it, so it needs no call
    // of its own. Freeing null does nothing.
    mp::protocol::FreeMsg(header);
    mp::protocol::FreeMsg(nullptr);
}

// The receive buffer as the polled client holds it.
struct Buffer {
    // What a test appends has to fit into these 256 bytes in total.
    char storage[256] = {};
    char* data = storage;
    int length = 0;

    void append(const std::string& bytes) {
        std::copy(bytes.begin(), bytes.end(), storage + length);
        length += static_cast<int>(bytes.size());
    }
    // Reads from the start of the storage, which is right because a split moves the bytes that
    // remain to the front.
    std::string held() const { return std::string(storage, static_cast<size_t>(length)); }
    // The call shortens the length by the bytes it has used up, so calling again goes on with what
    // is left.
    std::unique_ptr<MpMessage> split() { return std::unique_ptr<MpMessage>(MpMessage::create(data, length)); }
    std::unique_ptr<MpMessage> splitPastInvalid() {
        // This function gives a bare header, unlike create, so it is wrapped here and null is
        // passed on as an empty pointer.
        MsgHeader* header = mp::protocol::getMsgPastInvalid(data, length);
        return std::unique_ptr<MpMessage>(header ? new MpMessage(header) : nullptr);
    }
};

// The 16 bytes of text come with 14 of envelope: 2 for the outer header, 3 for the type, 2 each
// for the list and the parameter, 3 for the tag number and 2 for the value's header.
std::string thirtyByteMessage() {
    MpMessage message(30);
    message.addString(4, std::string(16, 'z'));
    return encode(message);
}

TEST(Splitting, OneMessagePerCall) {
    Buffer buffer;
    buffer.append(fromHex("30 05 02 01 00 30 00"));
    buffer.append(fromHex("30 10 02 02 01 04 30 0A 30 08 02 01 04 04 03 61 62 63"));
    auto first = buffer.split();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getType(), 0u);
    // Of the 7 + 18 bytes the first message has taken its 7, and the second is still whole.
    EXPECT_EQ(buffer.length, 18);
    auto second = buffer.split();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->getType(), 260u);
    EXPECT_EQ(second->getString(4, std::string()), "abc");
    EXPECT_EQ(buffer.length, 0);
    EXPECT_FALSE(buffer.split());
}

TEST(Splitting, IncompleteMessageWaitsForTheRest) {
    std::string whole = thirtyByteMessage();
    ASSERT_EQ(whole.size(), 30u);
    Buffer buffer;
    buffer.append(whole.substr(0, 10));
    engine::Log::startCapture();
    EXPECT_FALSE(buffer.split());
    // The second call repeats the first to show that waiting uses nothing up: an incomplete
    // message is no error, is not logged and stays in the buffer byte for byte.
    EXPECT_FALSE(buffer.split());
    EXPECT_EQ(engine::Log::stopCapture(), "");
    EXPECT_EQ(buffer.held(), whole.substr(0, 10));
    buffer.append(whole.substr(10));
    auto message = buffer.split();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->getType(), 30u);
    EXPECT_EQ(buffer.length, 0);
}

TEST(Splitting, InvalidBytesAreSkippedOneAtATime) {
    Buffer buffer;
    buffer.append(fromHex("FF"));
    buffer.append(thirtyByteMessage());
    engine::Log::startCapture();
    // This call only drops the FF and returns null, although a whole message stands behind it. A
    // null result therefore does not mean that the buffer is empty or has to wait for more bytes.
    EXPECT_FALSE(buffer.split());
    EXPECT_EQ(engine::Log::stopCapture(), "RC_FAIL\n");
    EXPECT_EQ(buffer.held(), thirtyByteMessage());
    auto message = buffer.split();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->getType(), 30u);
}

TEST(Splitting, OutOfRangeMessageIsDroppedWholeAndTheNextOneFollows) {
    Buffer buffer;
    // These 11 bytes are well formed but carry the type 2147483648. Since their end is known they
    // go in one step, and the very next call already finds type 7.
    buffer.append(fromHex("30 09 02 05 00 80 00 00 00 30 00"));
    buffer.append(fromHex("30 05 02 01 07 30 00"));
    engine::Log::startCapture();
    EXPECT_FALSE(buffer.split());
    EXPECT_EQ(engine::Log::stopCapture(), "RC_FAIL\n");
    auto message = buffer.split();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->getType(), 7u);
}

TEST(Splitting, PastInvalidBytesInOneCallStillOneMessageAtATime) {
    // The bytes 30 03 04 01 00 inside the junk look like a start, but an octet string follows
    // where the type must stand, so the skip has to go on past them.
    const std::string junk = fromHex("FF 05 00 30 03 04 01 00 13");
    const std::string outOfRange = fromHex("30 09 02 05 00 80 00 00 00 30 00");
    const std::string seven = fromHex("30 05 02 01 07 30 00");
    struct Case {
        const char* name;
        std::string bytes;
        unsigned type;     // of the message split off; 0: none
        std::string left;  // what the buffer holds afterwards
        const char* log;
    };
    // However many bytes are passed over, one call logs a single RC_FAIL. Skipping stops at a
    // start that may still become a message, so its 10 bytes are kept for later arrivals. Junk
    // behind a message is left alone, and not logged, until a call meets it at the front.
    const Case cases[] = {
        {"junk, then two messages", junk + seven + thirtyByteMessage(), 7, thirtyByteMessage(), "RC_FAIL\n"},
        {"an undecodable message, then one", outOfRange + seven, 7, "", "RC_FAIL\n"},
        {"junk, then the start of a message", junk + thirtyByteMessage().substr(0, 10), 0,
         thirtyByteMessage().substr(0, 10), "RC_FAIL\n"},
        {"junk alone", junk, 0, "", "RC_FAIL\n"},
        {"a message at the front", seven + junk, 7, junk, ""},
        {"nothing", "", 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Buffer buffer;
        buffer.append(c.bytes);
        engine::Log::startCapture();
        auto message = buffer.splitPastInvalid();
        EXPECT_EQ(engine::Log::stopCapture(), c.log);
        // Zero can stand for no message because none of the cases uses type 0.
        EXPECT_EQ(message ? message->getType() : 0u, c.type);
        EXPECT_EQ(toHex(buffer.held()), toHex(c.left));
    }
}

TEST(Splitting, CraftedJunkInAFullReceiveBufferIsSkippedInOneCall) {
    // Junk whose every candidate start walks all that follows, as much as the receive buffer holds.
    std::string bytes = "\xFF" + testing_bytes::craftedJunk(19 * 1024) + thirtyByteMessage();
    // The small Buffer above cannot hold this much, so the bytes get a vector of their own.
    std::vector<char> storage(bytes.begin(), bytes.end());
    char* data = storage.data();
    int length = static_cast<int>(storage.size());
    engine::Log::startCapture();
    MsgHeader* header = mp::protocol::getMsgPastInvalid(data, length);
    EXPECT_EQ(engine::Log::stopCapture(), "RC_FAIL\n");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(mp::protocol::getMsgType(header), 30);
    // The junk and the 30-byte message are both gone after one call, so a polling client need not
    // spend a poll on each junk byte.
    EXPECT_EQ(length, 0);
    mp::protocol::FreeMsg(header);
}

TEST(Splitting, EmptyBufferYieldsNothingQuietly) {
    Buffer buffer;
    engine::Log::startCapture();
    // A length of 0 is told apart from invalid bytes: there is nothing to skip, so nothing is
    // logged.
    EXPECT_FALSE(buffer.split());
    EXPECT_EQ(engine::Log::stopCapture(), "");
    EXPECT_EQ(buffer.length, 0);
}

}  // namespace
