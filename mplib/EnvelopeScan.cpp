// The envelope scan: a stack of the open constructed elements and the place of the next element
// header, so that a scan stopped for want of bytes goes on from there instead of from the start.
#include "mplib/EnvelopeScan.h"

#include <cstring>
#include <limits>

namespace mp {
namespace protocol {
namespace {

constexpr uint8_t kInteger = 0x02;
constexpr uint8_t kOctetString = 0x04;
constexpr uint8_t kConstructedOctetString = 0x24;
constexpr uint8_t kSequence = 0x30;
constexpr uint8_t kConstructedBit = 0x20;
constexpr size_t kNoLimit = std::numeric_limits<size_t>::max();
// Constructed strings may nest this deep, as far as the test hall's reader follows them.
constexpr size_t kMaxNesting = 16;

// Reads bytes for the scan, counting each look when counts are kept.
class Looker {
public:
    Looker(std::string_view bytes, uint8_t* looks) : m_bytes(bytes), m_looks(looks) {}

    // False with `status` set when the byte is not there yet or was looked at too often.
    bool at(size_t position, uint8_t& out, ScanStatus& status) {
        if (position >= m_bytes.size()) {
            status = ScanStatus::NeedMore;
            return false;
        }
        if (m_looks) {
            if (m_looks[position] >= EnvelopeScan::kLooksPerByte) {
                status = ScanStatus::Invalid;
                return false;
            }
            ++m_looks[position];
        }
        out = static_cast<uint8_t>(m_bytes[position]);
        return true;
    }

    size_t size() const { return m_bytes.size(); }

private:
    std::string_view m_bytes;
    uint8_t* m_looks;
};

}  // namespace

bool EnvelopeScan::fail(ScanStatus status) {
    m_status = status;
    return false;
}

ScanStatus EnvelopeScan::scan(std::string_view bytes, uint8_t* looks) {
    if (m_status != ScanStatus::NeedMore)
        return m_status;
    while (step(bytes, looks)) {
    }
    return m_status;
}

bool EnvelopeScan::step(std::string_view bytes, uint8_t* looks) {
    Looker look(bytes, looks);
    ScanStatus status = ScanStatus::NeedMore;
    uint8_t byte = 0;
    size_t limit = kNoLimit;
    size_t nesting = 0;
    for (const Frame& frame : m_frames) {
        if (!frame.indefinite)
            limit = frame.end;
        nesting += frame.kind == Kind::Octets ? 1 : 0;
    }
    Frame* top = m_frames.empty() ? nullptr : &m_frames.back();
    if (top) {
        const bool mayEnd = top->kind == Kind::Data || top->kind == Kind::Octets ||
                            (top->kind == Kind::Header && top->step == 2) ||
                            (top->kind == Kind::Param && top->step >= 1);
        bool ends = false;
        size_t after = m_pos;
        // What an indefinite element ended with may already lie past a definite parent's end.
        if (limit != kNoLimit && m_pos > limit)
            return fail(ScanStatus::Invalid);
        if (!top->indefinite) {
            ends = m_pos == top->end;
        } else {
            if (!look.at(m_pos, byte, status))
                return fail(status);
            if (byte == 0) {
                // No child begins with a zero byte: it can only be the end of the contents.
                if (!mayEnd)
                    return fail(ScanStatus::Invalid);
                if (!look.at(m_pos + 1, byte, status))
                    return fail(status);
                if (byte != 0)
                    return fail(ScanStatus::Invalid);
                ends = true;
                after = m_pos + 2;
            }
        }
        if (ends) {
            if (!mayEnd)
                return fail(ScanStatus::Invalid);
            m_frames.pop_back();
            m_pos = after;
            return m_frames.empty() ? fail(ScanStatus::Complete) : true;
        }
    } else if (m_started) {
        return fail(ScanStatus::Complete);
    }

    // What may come next inside the innermost frame.
    bool integer = false;
    bool sequence = false;
    bool octets = false;
    if (!top) {
        sequence = true;
    } else if (top->kind == Kind::Header) {
        integer = top->step == 0;
        sequence = top->step == 1;
    } else if (top->kind == Kind::Data) {
        sequence = true;
    } else if (top->kind == Kind::Param) {
        integer = top->step == 0;
        octets = top->step == 1;
    } else {
        octets = true;
    }

    uint8_t tag = 0;
    if (!look.at(m_pos, tag, status))
        return fail(status);
    const bool allowed = (integer && tag == kInteger) || (sequence && tag == kSequence) ||
                         (octets && (tag == kOctetString || tag == kConstructedOctetString));
    if (!allowed || (octets && nesting > kMaxNesting))
        return fail(ScanStatus::Invalid);
    uint8_t first = 0;
    if (!look.at(m_pos + 1, first, status))
        return fail(status);
    size_t content = m_pos + 2;
    size_t length = first;
    const bool indefinite = first == 0x80;
    if (indefinite && !(tag & kConstructedBit))
        return fail(ScanStatus::Invalid);
    if (first > 0x80) {
        const size_t width = first & 0x7F;
        if (width > 8)
            return fail(ScanStatus::Invalid);
        length = 0;
        for (size_t i = 0; i < width; ++i) {
            if (!look.at(content + i, byte, status))
                return fail(status);
            if (length >> 56)
                return fail(ScanStatus::Invalid);
            length = (length << 8) | byte;
        }
        content += width;
    }
    if (limit != kNoLimit && (content > limit || (!indefinite && length > limit - content)))
        return fail(ScanStatus::Invalid);

    if (tag == kInteger) {
        if (length > look.size() - content)
            return fail(ScanStatus::NeedMore);
        if (length == 0)
            return fail(ScanStatus::Invalid);
        // Redundant sign bytes are allowed in BER; what is left must fit the numbers taken.
        size_t start = content;
        size_t size = length;
        uint8_t next = 0;
        while (size > 1) {
            if (!look.at(start, byte, status) || !look.at(start + 1, next, status))
                return fail(status);
            if (!((byte == 0x00 && next < 0x80) || (byte == 0xFF && next >= 0x80)))
                break;
            ++start;
            --size;
        }
        if (size > m_integerBytes)
            return fail(ScanStatus::Invalid);
        m_pos = content + length;
        ++top->step;
        return true;
    }
    if (tag == kOctetString) {
        // The value is never looked at: only that it has arrived.
        if (length > look.size() - content)
            return fail(ScanStatus::NeedMore);
        m_pos = content + length;
        if (top->kind == Kind::Param)
            ++top->step;
        return true;
    }
    Kind kind = Kind::Octets;
    if (tag == kSequence)
        kind = !top ? Kind::Header : top->kind == Kind::Header ? Kind::Data : Kind::Param;
    if (top && (top->kind == Kind::Header || top->kind == Kind::Param))
        ++top->step;
    m_frames.push_back(Frame{kind, 0, indefinite, indefinite ? 0 : content + length});
    m_started = true;
    m_pos = content;
    return true;
}

size_t findMessageStart(std::string_view bytes, size_t from, std::vector<uint8_t>& looks,
                        EnvelopeScan& scan) {
    if (looks.size() < bytes.size())
        looks.resize(bytes.size(), 0);
    for (size_t at = from; at < bytes.size(); ++at) {
        const void* found = std::memchr(bytes.data() + at, kSequence, bytes.size() - at);
        if (!found)
            break;
        at = static_cast<size_t>(static_cast<const char*>(found) - bytes.data());
        scan.reset();
        if (scan.scan(bytes.substr(at), looks.data() + at) != ScanStatus::Invalid)
            return at;
    }
    scan.reset();
    return bytes.size();
}

}  // namespace protocol
}  // namespace mp
