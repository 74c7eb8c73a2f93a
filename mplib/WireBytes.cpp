// Bounded byte reading and packing for the records and lists carried in one message parameter.
#include "mplib/WireBytes.h"

#include <algorithm>
#include <cstring>

namespace mp::wire {

bool ByteReader::u8(uint8_t& out) {
    if (remaining() < 1) {
        return false;
    }
    out = m_data[m_pos++];
    return true;
}

bool ByteReader::be16(uint16_t& out) {
    if (remaining() < 2) {
        return false;
    }
    // High byte first: 0x01 0x2C reads as 300.
    out = static_cast<uint16_t>((m_data[m_pos] << 8) | m_data[m_pos + 1]);
    m_pos += 2;
    return true;
}

bool ByteReader::be32(uint32_t& out) {
    if (remaining() < 4) {
        return false;
    }
    const uint8_t* p = m_data + m_pos;
    // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would
    // overflow at 24 bits.
    out = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
    m_pos += 4;
    return true;
}

bool ByteReader::le32(uint32_t& out) {
    if (remaining() < 4) {
        return false;
    }
    const uint8_t* p = m_data + m_pos;
    out = (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | uint32_t(p[0]);
    m_pos += 4;
    return true;
}

bool ByteReader::text(std::string& out) {
    const uint8_t* begin = m_data + m_pos;
    const uint8_t* end = m_data + m_size;
    const uint8_t* zero = std::find(begin, end, uint8_t(0));
    // Neither the position nor `out` has changed here, which lets lastText retry from the same
    // place.
    if (zero == end) {
        return false;
    }
    out.assign(reinterpret_cast<const char*>(begin), size_t(zero - begin));
    m_pos += size_t(zero - begin) + 1;
    return true;
}

// Never fails: with no bytes left it gives an empty text.
bool ByteReader::lastText(std::string& out) {
    if (text(out)) {
        return true;
    }
    out.assign(reinterpret_cast<const char*>(m_data + m_pos), remaining());
    m_pos = m_size;
    return true;
}

bool ByteReader::cards(size_t count, std::vector<StructCard>& out) {
    // Dividing the room keeps a huge count from wrapping, as `count * 3` could. With 7 bytes left,
    // 2 cards fit and 3 are refused.
    if (count > remaining() / 3) {
        return false;
    }
    for (size_t i = 0; i < count; ++i, m_pos += 3) {
        out.emplace_back(m_data[m_pos], m_data[m_pos + 1], m_data[m_pos + 2]);
    }
    return true;
}

bool ByteWriter::put(const uint8_t* bytes, size_t n) {
    // m_size never exceeds kCapacity, so this subtraction cannot wrap, while `m_size + n` could.
    if (n > kCapacity - m_size) {
        return false;
    }
    if (n > 0) {
        std::memcpy(m_buffer.data() + m_size, bytes, n);
    }
    m_size += n;
    return true;
}

bool ByteWriter::u8(uint8_t v) {
    return put(&v, 1);
}

bool ByteWriter::be16(uint16_t v) {
    const uint8_t b[2] = {uint8_t(v >> 8), uint8_t(v)};
    return put(b, 2);
}

bool ByteWriter::be32(uint32_t v) {
    const uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    return put(b, 4);
}

bool ByteWriter::le32(uint32_t v) {
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    return put(b, 4);
}

bool ByteWriter::text(const std::string& s) {
    // Without a 0x00, find gives npos, the largest size_t, so the minimum is the full size.
    const size_t n = std::min(s.size(), s.find('\0'));
    // Room for text and terminator is checked together, so neither write below can fail and leave
    // an unterminated text.
    if (n + 1 > kCapacity - m_size) {
        return false;
    }
    put(reinterpret_cast<const uint8_t*>(s.data()), n);
    return u8(0);
}

bool ByteWriter::card(const StructCard& c) {
    const uint8_t b[3] = {c.number, c.suit, c.flag};
    return put(b, 3);
}

bool ByteWriter::cards(size_t, const std::vector<StructCard>& list) {
    // Checking the whole list first means no card below can fail, so their results are ignored and
    // no partial list is packed.
    if (3 * list.size() > kCapacity - m_size) {
        return false;
    }
    for (const StructCard& c : list) {
        card(c);
    }
    return true;
}

bool ByteWriter::cardCount(uint8_t, const std::vector<StructCard>& list) {
    // The size is tested before the cast, which would turn 256 into 0.
    return list.size() <= 255 && u8(uint8_t(list.size()));
}

}  // namespace mp::wire
