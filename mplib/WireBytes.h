// Bounded byte reading and packing for the records and lists carried in one message parameter.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "mplib/StructCard.h"

namespace mp::wire {

// Reads fields from the front of a byte range; no read ever passes its end. A failed read
// consumes nothing, so a record cut by the end of the value can be dropped whole.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    explicit ByteReader(const std::string& value)
        : ByteReader(reinterpret_cast<const uint8_t*>(value.data()), value.size()) {}

    bool atEnd() const { return m_pos >= m_size; }
    size_t position() const { return m_pos; }
    size_t remaining() const { return m_size - m_pos; }

    bool u8(uint8_t& out);
    bool be16(uint16_t& out);
    bool be32(uint32_t& out);
    bool le32(uint32_t& out);
    // A text ended by a 0x00, which is consumed; false when no 0x00 comes before the end.
    bool text(std::string& out);
    // The last text of a record: ended by a 0x00 or by the end of the bytes.
    bool lastText(std::string& out);
    // `count` cards of three bytes each, appended to `out`; false (nothing appended) when they do not fit.
    bool cards(size_t count, std::vector<StructCard>& out);
    // A card count byte (the writer's counterpart writes the size of its list).
    bool cardCount(uint8_t& count, const std::vector<StructCard>&) { return u8(count); }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// Packs a list into a fixed stack buffer. A write that would pass the buffer writes nothing
// and fails; the list setters then drop the whole list rather than send part of it. Its
// operations mirror ByteReader's, so one field walk can serve reading and packing.
class ByteWriter {
public:
    static constexpr size_t kCapacity = 10240;
    // Lists that check a size limit stop before a record once this many bytes are packed.
    static constexpr size_t kLimit = 10230;

    bool underLimit() const { return m_size < kLimit; }
    size_t size() const { return m_size; }
    const uint8_t* data() const { return m_buffer.data(); }

    bool u8(uint8_t v);
    bool be16(uint16_t v);
    bool be32(uint32_t v);
    bool le32(uint32_t v);
    // The text's bytes and a 0x00. A text cannot hold a 0x00 on the wire, so bytes from its
    // first 0x00 on are left out: the terminator must stay the only one.
    bool text(const std::string& s);
    bool lastText(const std::string& s) { return text(s); }
    bool card(const StructCard& c);
    // Every card of the list (the count is that of the list).
    bool cards(size_t, const std::vector<StructCard>& list);
    // The number of cards in the list as one byte. More than 255 cards cannot be counted in one
    // byte, so such a record fails instead of going out with a wrong count.
    bool cardCount(uint8_t, const std::vector<StructCard>& list);

private:
    bool put(const uint8_t* bytes, size_t n);

    std::array<uint8_t, kCapacity> m_buffer;
    size_t m_size = 0;
};

}  // namespace mp::wire
