// A hand-written BER writer for the message envelope: the test server's own encoder, which writes
// DER and the other BER forms a conforming reader must accept, independent of the client's encoder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testserver {

// `value` as a big-endian number of `width` bytes (1 to 8): the value form of number parameters.
std::string bigEndian(uint64_t value, int width);

// One parameter as the server writes it.
struct Param {
    int64_t tag = 0;
    std::string value;
    // The parameter leaves its OCTET STRING out altogether (the value must then be empty).
    bool absent = false;
};

// A message as the server writes it: a type and its parameters in order, all by number. Numbers
// are written as given, so a type or tag beyond the signed 32-bit range can be sent on purpose.
class Packet {
public:
    explicit Packet(int64_t type) : m_type(type) {}

    Packet& bytes(int64_t tag, std::string value);
    Packet& text(int64_t tag, std::string value) { return bytes(tag, std::move(value)); }
    Packet& u8(int64_t tag, uint8_t value) { return bytes(tag, bigEndian(value, 1)); }
    Packet& u16(int64_t tag, uint16_t value) { return bytes(tag, bigEndian(value, 2)); }
    Packet& u32(int64_t tag, uint32_t value) { return bytes(tag, bigEndian(value, 4)); }
    Packet& u64(int64_t tag, uint64_t value) { return bytes(tag, bigEndian(value, 8)); }
    // A parameter without paramData.
    Packet& absent(int64_t tag);

    int64_t type() const { return m_type; }
    const std::vector<Param>& params() const { return m_params; }
    // The parameters moved out, leaving none.
    std::vector<Param> takeParams() { return std::move(m_params); }

private:
    int64_t m_type;
    std::vector<Param> m_params;
};

// How definite lengths and constructed values give their length.
enum class Lengths {
    Shortest,    // DER: one byte below 128, else 0x81 to 0x84 and the fewest bytes
    LongForm,    // every length as 0x84 and four bytes, even the short ones
    Indefinite,  // every SEQUENCE and constructed string as 0x80 ... 00 00
};

// The BER form of an encoding; the default is DER.
struct BerForm {
    Lengths lengths = Lengths::Shortest;
    // Above 0: every non-empty value goes as a constructed OCTET STRING of pieces of this size.
    size_t pieceSize = 0;
    // Every INTEGER with one redundant leading 0x00 (or 0xFF for a negative number).
    bool paddedIntegers = false;
};

// The packet's encoding as one MsgHeader in the given form.
std::string writeBer(const Packet& packet, const BerForm& form = BerForm());

}  // namespace testserver
