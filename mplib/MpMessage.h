// One message exchanged with the game server: an unsigned type and an ordered list of parameters,
// each a numeric tag and a byte string. The typed message views derive from it without data.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

struct MsgHeader;

namespace mp {
namespace protocol {

class MpMessage {
public:
    // A message without a header: every getter sees no parameters. Only for default-made views.
    MpMessage();
    // A new message of the given type with no parameters.
    explicit MpMessage(unsigned int type);
    // Adopts an already decoded header and owns it from then on. A template so that a literal 0
    // picks the type constructor above rather than being read as a null header.
    template <typename Header, typename = std::enable_if_t<std::is_same<Header, MsgHeader>::value>>
    explicit MpMessage(Header* header) : m_header(header) {}
    virtual ~MpMessage();

    MpMessage(const MpMessage&) = delete;
    MpMessage& operator=(const MpMessage&) = delete;

    // Splits one message off the front of a receive buffer of `length` filled bytes; null when no
    // complete message was decoded. The caller owns the result.
    static MpMessage* create(char*& buffer, int& length);

    unsigned int getType() const;

    // Appenders, in call order; the same tag may be added more than once. Numbers go big-endian.
    void addUInt8(unsigned int tag, uint8_t value);
    void addUInt16(unsigned int tag, uint16_t value);
    void addUInt32(unsigned int tag, uint32_t value);
    void addUInt64(unsigned int tag, uint64_t value);
    bool addString(unsigned int tag, const std::string& value);
    // Appends `length` bytes from `data` as they are; a null `data` adds nothing.
    void addComponent(unsigned int tag, const void* data, int length);

    // Getters look at the first parameter with the tag only; when it is missing or its value is
    // empty they report false (or 0, or the fallback) and leave the output untouched.
    bool getDataByTag(unsigned int tag, std::string& out) const;
    bool getString(unsigned int tag, std::string& out) const;
    std::string getString(unsigned int tag, const std::string& fallback) const;
    // The first 1, 2 or 4 bytes read big-endian; a shorter value is read as the number it holds.
    bool getUInt8(unsigned int tag, uint8_t& out) const;
    bool getUInt16(unsigned int tag, uint16_t& out) const;
    bool getUInt32(unsigned int tag, uint32_t& out) const;
    // A value of 1, 2, 4 or 8 bytes read as an unsigned big-endian number; 0 for any other length.
    int64_t getInt(unsigned int tag) const;

    // DER-encodes the message into `out`, whose capacity comes in `length`; on success `length`
    // receives the encoded size. False when the encoding does not fit or fails.
    bool getRawData(char* out, int& length) const;

private:
    void addBytes(unsigned int tag, const void* data, size_t size);
    const uint8_t* findValue(unsigned int tag, size_t& size) const;
    // The first `width` bytes of the tag's value, big-endian; false when absent or empty.
    bool getNumber(unsigned int tag, size_t width, uint64_t& out) const;

    MsgHeader* m_header = nullptr;
};

}  // namespace protocol
}  // namespace mp
