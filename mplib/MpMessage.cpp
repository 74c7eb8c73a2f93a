// The message class over the envelope functions: value encodings, getters and encoding.
#include "mplib/MpMessage.h"

#include "mplib/MpEnvelope.h"

namespace mp {
namespace protocol {
namespace {

// Reads up to `width` leading bytes as a big-endian number.
uint64_t readBigEndian(const uint8_t* data, size_t size, size_t width) {
    // Bytes 01 02 give 258 at width 4, and so do bytes 01 02 03 at width 2, since the loop ends at
    // whichever of size and width comes first.
    uint64_t value = 0;
    for (size_t i = 0; i < size && i < width; ++i)
        value = (value << 8) | data[i];
    return value;
}

// Fills the array from its last byte backwards, so 0x0102 becomes 01 02 whatever the byte order of
// the machine. The array's length is tied to T, so a buffer of the wrong size does not compile.
template <typename T>
void writeBigEndian(T value, uint8_t (&out)[sizeof(T)]) {
    for (size_t i = 0; i < sizeof(T); ++i) {
        out[sizeof(T) - 1 - i] = static_cast<uint8_t>(value & 0xFF);
        value = static_cast<T>(value >> 8);
    }
}

}  // namespace

MpMessage::MpMessage() = default;

// Envelope types are signed, so a type above INT32_MAX is held as a negative number and getType()
// casts it back. If memory runs out the header stays null, and the message then acts like a
// default-made one.
MpMessage::MpMessage(unsigned int type) : m_header(makeMessage(static_cast<int32_t>(type))) {}

MpMessage::~MpMessage() {
    FreeMsg(m_header);
}

MpMessage* MpMessage::create(char*& buffer, int& length) {
    // Even when this yields null, length may have shrunk, because invalid bytes at the front are
    // dropped; an incomplete message leaves it unchanged.
    MsgHeader* header = getMsgFromBuffer(buffer, length);
    return header ? new MpMessage(header) : nullptr;
}

unsigned int MpMessage::getType() const {
    return static_cast<uint32_t>(getMsgType(m_header));
}

void MpMessage::addBytes(unsigned int tag, const void* data, size_t size) {
    // The value is copied into the new parameter, which is why the callers can pass local arrays.
    addParam(m_header, static_cast<int32_t>(tag), data, size);
}

void MpMessage::addUInt8(unsigned int tag, uint8_t value) {
    addBytes(tag, &value, 1);
}

void MpMessage::addUInt16(unsigned int tag, uint16_t value) {
    uint8_t bytes[2];
    writeBigEndian(value, bytes);
    addBytes(tag, bytes, sizeof(bytes));
}

void MpMessage::addUInt32(unsigned int tag, uint32_t value) {
    uint8_t bytes[4];
    writeBigEndian(value, bytes);
    addBytes(tag, bytes, sizeof(bytes));
}

void MpMessage::addUInt64(unsigned int tag, uint64_t value) {
    uint8_t bytes[8];
    writeBigEndian(value, bytes);
    addBytes(tag, bytes, sizeof(bytes));
}

bool MpMessage::addString(unsigned int tag, const std::string& value) {
    // data() is never null, so an empty string still adds a parameter with an empty value.
    addBytes(tag, value.data(), value.size());
    return true;
}

void MpMessage::addComponent(unsigned int tag, const void* data, int length) {
    // A negative length would turn into a huge size_t in the cast below.
    if (length < 0)
        return;
    addBytes(tag, data, static_cast<size_t>(length));
}

const uint8_t* MpMessage::findValue(unsigned int tag, size_t& size) const {
    // Only the first parameter with the tag counts, even when its value is empty.
    return getParamData(getParamByTag(m_header, static_cast<int32_t>(tag)), size);
}

bool MpMessage::getDataByTag(unsigned int tag, std::string& out) const {
    size_t size = 0;
    const uint8_t* data = findValue(tag, size);
    if (!data)
        return false;
    out.assign(reinterpret_cast<const char*>(data), size);
    return true;
}

bool MpMessage::getString(unsigned int tag, std::string& out) const {
    return getDataByTag(tag, out);
}

std::string MpMessage::getString(unsigned int tag, const std::string& fallback) const {
    std::string out = fallback;
    // The result can be ignored: on failure the call leaves out alone, so it still holds the
    // fallback.
    getDataByTag(tag, out);
    return out;
}

bool MpMessage::getNumber(unsigned int tag, size_t width, uint64_t& out) const {
    size_t size = 0;
    const uint8_t* data = findValue(tag, size);
    if (!data)
        return false;
    out = readBigEndian(data, size, width);
    return true;
}

bool MpMessage::getUInt8(unsigned int tag, uint8_t& out) const {
    uint64_t value = 0;
    if (!getNumber(tag, 1, value))
        return false;
    out = static_cast<uint8_t>(value);
    return true;
}

bool MpMessage::getUInt16(unsigned int tag, uint16_t& out) const {
    uint64_t value = 0;
    if (!getNumber(tag, 2, value))
        return false;
    out = static_cast<uint16_t>(value);
    return true;
}

bool MpMessage::getUInt32(unsigned int tag, uint32_t& out) const {
    uint64_t value = 0;
    if (!getNumber(tag, 4, value))
        return false;
    out = static_cast<uint32_t>(value);
    return true;
}

int64_t MpMessage::getInt(unsigned int tag) const {
    size_t size = 0;
    const uint8_t* data = findValue(tag, size);
    // A 3-byte value gives 0 here, though getUInt32 would read it as a number. An 8-byte value
    // with its top bit set comes back negative, and casting it to uint64_t restores it.
    if (!data || (size != 1 && size != 2 && size != 4 && size != 8))
        return 0;
    return static_cast<int64_t>(readBigEndian(data, size, size));
}

bool MpMessage::getRawData(char* out, int& length) const {
    if (length < 0)
        return false;
    // Without a header this returns -1, so a default-made message cannot be encoded. On failure
    // length keeps the capacity passed in.
    int encoded = encodeMessage(m_header, out, static_cast<size_t>(length));
    if (encoded < 0)
        return false;
    length = encoded;
    return true;
}

}  // namespace protocol
}  // namespace mp
