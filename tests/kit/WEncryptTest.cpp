// The coding helpers against their standard vectors, and the file toolbox's round trips.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/support/TempFolder.h"
#include "kit/WEncrypt.h"

TEST(WEncrypt, Md5MatchesTheRfc1321TestSuite) {
    struct Case {
        const char* text;
        const char* digest;
    };
    // The last two texts are 62 and 80 bytes long. At 62 the padding and length no longer fit into
    // the first 64-byte block, and 80 fills one block and starts another.
    const Case kCases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WEncrypt::Md5::md5(c.text), c.digest);
    }
}

TEST(WEncrypt, Md5FedInPiecesEqualsMd5OfTheWhole) {
    std::string text;
    // Multiplying by 7 gives 200 different byte values, among them zero and values above 127, so a
    // piece handled as text or as signed characters would change the digest.
    for (int i = 0; i < 200; ++i)
        text += static_cast<char>(i * 7);
    // Lengths around the 56- and 64-byte block edges, fed in uneven pieces.
    for (size_t length : {55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 128u, 200u}) {
        SCOPED_TRACE(length);
        WEncrypt::Md5 pieces;
        const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
        // Pieces grow as 1, 3, 7, 15, 31 and so on, and the last is cut to what is left: length 55
        // is fed as 1, 3, 7, 15 and 29. Bytes waiting for a full block must therefore carry over
        // from one call to the next.
        for (size_t at = 0, step = 1; at < length; at += step, step = step * 2 + 1) {
            pieces.update(bytes + at, std::min(step, length - at));
        }
        EXPECT_EQ(pieces.hexdigest(), WEncrypt::Md5::md5(text.substr(0, length)));
    }
}

TEST(WEncrypt, Base64MatchesRfc4648) {
    struct Case {
        const char* bytes;
        const char* text;
    };
    // The rows cover each remainder of the length divided by three: one byte left over gives two
    // padding signs, two give one, none gives none.
    const Case kCases[] = {{"", ""},
                           {"f", "Zg=="},
                           {"fo", "Zm8="},
                           {"foo", "Zm9v"},
                           {"foob", "Zm9vYg=="},
                           {"fooba", "Zm9vYmE="},
                           {"foobar", "Zm9vYmFy"},
                           {"abc", "YWJj"},
                           {"ab", "YWI="},
                           {"a", "YQ=="}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(WEncrypt::Base64::base64_encode(c.bytes), c.text);
        EXPECT_EQ(WEncrypt::Base64::base64_decode(c.text), c.bytes);
    }
    // Covers each byte value, including zero, so neither direction may treat the data as a
    // zero-ended text.
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    EXPECT_EQ(WEncrypt::Base64::base64_decode(WEncrypt::Base64::base64_encode(all)), all);
    // Reaches the last two characters of the alphabet: the bits 111110, 111111 and 1111 filled up
    // to 111100 give 62, 63 and 60, that is "+", "/" and "8".
    EXPECT_EQ(WEncrypt::Base64::base64_encode("\xfb\xff"), "+/8=");
}

TEST(WEncrypt, Base64DecodingStopsAtTheFirstForeignCharacter) {
    struct Case {
        const char* text;
        const char* bytes;
    };
    // What was decoded before the stop is kept, but only whole bytes: "YW" carries 12 bits and
    // yields "a", and the single fifth character of "YWJjY" carries 6 and yields nothing. A
    // padding sign ends the text too, so "YWI=YWJj" gives "ab".
    const Case kCases[] = {{"YWJj YWJj", "abc"}, {"YWJj\nYWJj", "abc"}, {"YW Jj", "a"},
                           {"YWJjY", "abc"},     {"YWI=YWJj", "ab"},    {"*YWJj", ""}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WEncrypt::Base64::base64_decode(c.text), c.bytes);
    }
}

TEST(WEncrypt, XxteaRoundTripsAndRefusesShortInput) {
    int key[4] = {0x01234567, -0x76543211, -0x1234567, 0x7654321};
    char out[64];
    // A known filler makes a stray write visible when the call below refuses its input.
    std::memset(out, '#', sizeof out);
    // Four bytes make one 32-bit word, and the cipher mixes neighbouring words, so it needs at
    // least two.
    EXPECT_FALSE(WEncrypt::XXTEA::XXTEAEncode(out, "abcd", 4, key));
    EXPECT_EQ(out[0], '#');  // nothing written
    // Five bytes fill two words, 8 bytes, which take 16 hexadecimal digits and a terminator. The
    // other way, 16 digits give 8 bytes and a terminator.
    EXPECT_EQ(WEncrypt::XXTEA::XXTEAGetBufferLength(5, true), 17u);
    EXPECT_EQ(WEncrypt::XXTEA::XXTEAGetBufferLength(16, false), 9u);

    int one[1] = {42};
    EXPECT_EQ(WEncrypt::XXTEA::btea(one, 1, key), 1);
    EXPECT_EQ(one[0], 42);

    char text[] = "a secret note to keep";
    // The returned arrays belong to the caller and are freed with delete[], hence the array form
    // of unique_ptr.
    std::unique_ptr<char[]> hex(WEncrypt::Data::xxTeaEncryption(text, key));
    const std::string hexText = hex.get();
    // The terminator is encrypted along with the text: 22 bytes round up to 6 words of 8 digits
    // each, 48 in all.
    EXPECT_EQ(hexText.size(), 8u * ((sizeof text + 3) / 4));
    EXPECT_EQ(hexText.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(hexText.find("7365637265"), std::string::npos);  // "secre" is not visible
    std::unique_ptr<char[]> back(WEncrypt::Data::xxTeaDecryption(hexText, key));
    EXPECT_STREQ(back.get(), text);

    char bytes[8];
    WEncrypt::XXTEA::StringToHex("\x01\xab", 2, bytes);
    EXPECT_STREQ(bytes, "01AB");
    // The buffer still holds "01AB" here. Without a terminator after the third byte the comparison
    // would see "ABCB".
    EXPECT_EQ(WEncrypt::XXTEA::HexToString("414243", bytes), 3);
    EXPECT_STREQ(bytes, "ABC");
}

TEST(WEncrypt, ShiftsAndFileHelpers) {
    // The shift is an addition that wraps at 256: 255 + 2 gives 1. The opposite amount therefore
    // restores any byte.
    EXPECT_EQ(WEncrypt::Data::moveBits('\xff', 2), '\x01');
    EXPECT_EQ(WEncrypt::Data::moveBits(WEncrypt::Data::moveBits(std::string("a\0z", 3), 100), -100),
              std::string("a\0z", 3));
    std::unique_ptr<char[]> copy(WEncrypt::Convert::stdStringToChar("copy"));
    EXPECT_STREQ(copy.get(), "copy");

    testsupport::TempFolder temp;
    const std::string plain = temp.path() + "plain", shifted = temp.path() + "shifted",
                      back = temp.path() + "back";
    // The explicit length of 15 keeps the zero byte and what follows it; without it the string
    // would end after "picture".
    const std::string bytes("picture\0\xff bytes", 15);
    WEncrypt::writefileByBinary(plain.c_str(), bytes);
    EXPECT_EQ(WEncrypt::readfileByBinary(plain.c_str()), bytes);
    WEncrypt::Image::moveBitImage(plain.c_str(), shifted.c_str(), 3);
    WEncrypt::Image::moveBitImage(shifted.c_str(), back.c_str(), -3);
    EXPECT_EQ(WEncrypt::readfileByLine(back.c_str()), bytes);
    EXPECT_EQ(WEncrypt::readfileByBinary((temp.path() + "missing").c_str()), "");

    int key[4] = {1, 2, 3, 4};
    WEncrypt::writefileByLine(plain.c_str(), "text of a file");
    // Both directions take the same key and the same last number. Unlike moveBitImage above, the
    // sign is not turned round for the way back.
    WEncrypt::File::xxTeaEncryptionFileData(plain.c_str(), shifted.c_str(), key, 5);
    WEncrypt::File::xxTeaDecryptionFileData(shifted.c_str(), back.c_str(), key, 5);
    EXPECT_EQ(WEncrypt::readfileByBinary(back.c_str()), "text of a file");
}

namespace {
// Packs and unpacks one input and hands back both results. An unreadable file becomes "?", which
// tells a missing file from an empty one, as the empty input needs. The log is captured to keep
// the helpers' output out of the test run.
std::string roundTrip(const testsupport::TempFolder& temp, const std::string& bytes, std::string* packed) {
    const std::string in = temp.path() + "in", mid = temp.path() + "mid", out = temp.path() + "out";
    EXPECT_TRUE(engine::Files::writeAll(in, bytes));
    engine::Log::startCapture();
    WEncrypt::Huffman::encrytionFileData(in.c_str(), mid.c_str(), false);
    WEncrypt::Huffman::decrytionFileData(mid.c_str(), out.c_str(), false);
    engine::Log::stopCapture();
    *packed = engine::Files::readFile(mid).value_or("?");
    return engine::Files::readFile(out).value_or("?");
}
}  // namespace

TEST(WEncrypt, HuffmanRoundTripsByteForByte) {
    testsupport::TempFolder temp;
    std::string everyByte, skewed;
    for (int i = 0; i < 256; ++i)
        everyByte += static_cast<char>(i);
    // Six of seven bytes are one of three letters and the rest are spread over many values, which
    // gives a lopsided tree with short codes for the letters and long ones for rare bytes.
    for (int i = 0; i < 3000; ++i)
        skewed += static_cast<char>(i % 7 == 0 ? i % 256 : 'e' + i % 3);
    const std::string kInputs[] = {"the quick brown fox jumps over the lazy dog",
                                   everyByte,
                                   skewed,
                                   std::string(1000, 'z'),
                                   "x",
                                   std::string("\0\0\1", 3)};
    // Two of the inputs hold a single distinct byte value. Their tree has no branch to take a code
    // from, so they need care of their own.
    for (const auto& input : kInputs) {
        SCOPED_TRACE(input.size());
        std::string packed;
        EXPECT_EQ(roundTrip(temp, input, &packed), input);
        // The count table alone takes 256 times 4 bytes, 1024, and at least one byte follows it.
        EXPECT_GE(packed.size(), 1025u);
    }
}

TEST(WEncrypt, HuffmanFileLayout) {
    testsupport::TempFolder temp;
    std::string packed;
    EXPECT_EQ(roundTrip(temp, "", &packed), "");
    EXPECT_EQ(packed, std::string(1025, '\0'));  // an all-zero count table and one byte

    // "aab": counts a = 2, b = 1; the lighter b takes code 0, a code 1: bits 110, padded.
    EXPECT_EQ(roundTrip(temp, "aab", &packed), "aab");
    ASSERT_EQ(packed.size(), 1026u);
    // The table is indexed by byte value, four bytes for each, highest byte first: the count of
    // 'a' (97) starts at offset 388.
    EXPECT_EQ(packed.substr(4 * 'a', 4), std::string("\0\0\0\2", 4));
    EXPECT_EQ(packed.substr(4 * 'b', 4), std::string("\0\0\0\1", 4));
    // The bits 110 are filled up with zeros to 11000000, which is 0xc0. One zero byte comes after
    // them, as it does in the empty file.
    EXPECT_EQ(packed.substr(1024), std::string("\xc0\0", 2));

    // Verbose runs list each leaf with its code, depth first, blanks and control bytes in octal.
    // Line break and a (one each) are joined first; the blank (two) then leaves the heap before
    // their equally heavy pair and takes code 0.
    const std::string in = temp.path() + "in", mid = temp.path() + "mid";
    ASSERT_TRUE(engine::Files::writeAll(in, "a  \n"));
    engine::Log::startCapture();
    WEncrypt::Huffman::encrytionFileData(in.c_str(), mid.c_str(), true);
    EXPECT_EQ(engine::Log::stopCapture(), "/040 0\n/012 10\na 11\n");
}

TEST(WEncrypt, HuffmanRestoringACutFileKeepsWhatItCould) {
    testsupport::TempFolder temp;
    const std::string text = "abcabcabcabcabcabcabc";
    std::string packed;
    roundTrip(temp, text, &packed);
    const std::string cut = temp.path() + "cut", out = temp.path() + "out";
    // Keeps the full count table but only the first byte of codes. Its 8 bits stand for at most 8
    // characters, while the counts promise 21.
    ASSERT_TRUE(engine::Files::writeAll(cut, packed.substr(0, 1025)));
    engine::Log::startCapture();
    WEncrypt::Huffman::decrytionFileData(cut.c_str(), out.c_str(), false);
    EXPECT_NE(engine::Log::stopCapture().find("ends after"), std::string::npos);
    const std::string restored = engine::Files::readFile(out).value_or("?");
    EXPECT_LT(restored.size(), text.size());
    // What comes out must be a true beginning of the text, with no wrong or invented characters at
    // the cut.
    EXPECT_EQ(restored, text.substr(0, restored.size()));
}
