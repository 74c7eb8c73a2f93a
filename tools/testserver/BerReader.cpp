// The hand-written BER reader: a cursor over the bytes that opens one TLV at a time, knows the end
// of every definite container around it, and tells running out of bytes from bytes that are wrong.
#include "tools/testserver/BerReader.h"

#include <cstdint>
#include <limits>
#include <utility>

namespace testserver {
namespace {

constexpr uint8_t kInteger = 0x02;
constexpr uint8_t kOctetString = 0x04;
constexpr uint8_t kConstructedOctetString = 0x24;
constexpr uint8_t kSequence = 0x30;
constexpr uint8_t kConstructedBit = 0x20;
// Stands for "no definite container around this one"; open() then checks a length only against the
// bytes present.
constexpr size_t kNoLimit = std::numeric_limits<size_t>::max();
// Constructed strings nest; a bound keeps a hostile nesting from exhausting the stack.
constexpr int kMaxNesting = 16;

// Reads one message by recursive descent over a shared cursor and status. message() opens the two
// outer sequences and calls param() for each parameter, which uses integer() and octets(); all of
// them advance through open() and atEnd(). After a failure the cursor is left where it stopped, so
// a Reader serves for one attempt.
class Reader {
public:
    explicit Reader(std::string_view bytes) : m_bytes(bytes) {}

    ReadStatus message(Packet& out) {
        Span header;
        int64_t type = 0;
        Span data;
        if (!open(kSequence, kNoLimit, header) || !integer(inner(header, kNoLimit), type) ||
            !open(kSequence, inner(header, kNoLimit), data))
            return m_status;
        Packet packet(type);
        bool done = false;
        // The loop ends on a failure as well as on the end of the list, so the status is checked
        // after it.
        while (atEnd(data, done) && !done) {
            if (!param(inner(data, inner(header, kNoLimit)), packet))
                return m_status;
        }
        // Nothing may follow the parameter list inside the outer sequence. If atEnd() ran out of
        // bytes instead, NeedMore is already set and fail() keeps it.
        if (m_status == ReadStatus::Complete && (!atEnd(header, done) || !done))
            fail(ReadStatus::Invalid);
        if (m_status == ReadStatus::Complete)
            out = std::move(packet);
        return m_status;
    }

    size_t position() const { return m_pos; }

private:
    // One opened TLV: where its content ends, unless its length is indefinite.
    struct Span {
        size_t end = 0;
        bool indefinite = false;
    };

    // The first failure wins; the false result lets callers fail and return in one expression.
    bool fail(ReadStatus status) {
        if (m_status == ReadStatus::Complete)
            m_status = status;
        return false;
    }

    // The cursor never passes the end of the bytes, so the subtraction cannot wrap.
    bool need(size_t count) { return m_bytes.size() - m_pos >= count || fail(ReadStatus::NeedMore); }

    uint8_t byteAt(size_t at) const { return static_cast<uint8_t>(m_bytes[at]); }

    // The limit for the children of `span`: its own end when definite, else the outer limit.
    static size_t inner(const Span& span, size_t outer) { return span.indefinite ? outer : span.end; }

    // Leaves the cursor on the first content byte. A definite length is accepted only when its
    // whole content is present.
    bool open(uint8_t tag, size_t limit, Span& span) {
        if (!need(1))
            return false;
        // Checked before the length byte is asked for, so a wrong first byte is Invalid at once,
        // not NeedMore.
        if (byteAt(m_pos) != tag)
            return fail(ReadStatus::Invalid);
        if (!need(2))
            return false;
        uint8_t first = byteAt(m_pos + 1);
        m_pos += 2;
        if (first == 0x80) {
            span = Span{0, true};
            return (tag & kConstructedBit) != 0 || fail(ReadStatus::Invalid);
        }
        size_t length = first;
        // The low seven bits count the length bytes that follow: 0x82 0x01 0x00 gives 256.
        if (first > 0x80) {
            size_t width = first & 0x7F;
            if (width > 8)
                return fail(ReadStatus::Invalid);
            if (!need(width))
                return false;
            length = 0;
            for (size_t i = 0; i < width; ++i) {
                if (length >> 56)
                    return fail(ReadStatus::Invalid);
                length = (length << 8) | byteAt(m_pos++);
            }
        }
        // Comes before the check for missing bytes, because a child that overruns its parent stays
        // wrong however many bytes arrive. With the cursor at 6 and a limit of 10, a length of 5
        // is Invalid.
        if (limit != kNoLimit && (m_pos > limit || length > limit - m_pos))
            return fail(ReadStatus::Invalid);
        if (length > m_bytes.size() - m_pos)
            return fail(ReadStatus::NeedMore);
        span = Span{m_pos + length, false};
        return true;
    }

    // Whether the content of `span` ends here (consuming the end-of-contents of an indefinite one).
    bool atEnd(const Span& span, bool& done) {
        if (!span.indefinite) {
            done = m_pos == span.end;
            // An indefinite child's closing zeros are consumed without a limit check, so the
            // cursor can land beyond a definite parent's end; that is caught here.
            return m_pos <= span.end || fail(ReadStatus::Invalid);
        }
        if (!need(2))
            return false;
        done = byteAt(m_pos) == 0 && byteAt(m_pos + 1) == 0;
        if (done)
            m_pos += 2;
        return true;
    }

    bool integer(size_t limit, int64_t& out) {
        Span span;
        if (!open(kInteger, limit, span))
            return false;
        size_t start = m_pos;
        size_t size = span.end - start;
        if (size == 0)
            return fail(ReadStatus::Invalid);
        // Redundant sign bytes are allowed in BER; what is left must fit a signed 32-bit value.
        while (size > 1 && ((byteAt(start) == 0x00 && byteAt(start + 1) < 0x80) ||
                            (byteAt(start) == 0xFF && byteAt(start + 1) >= 0x80))) {
            ++start;
            --size;
        }
        if (size > 4)
            return fail(ReadStatus::Invalid);
        // Starting from all ones extends the sign: FF 7F becomes -129, while 00 80 stays 128.
        uint64_t value = byteAt(start) >= 0x80 ? ~uint64_t{0} : 0;
        for (size_t i = 0; i < size; ++i)
            value = (value << 8) | byteAt(start + i);
        out = static_cast<int64_t>(value);
        m_pos = span.end;
        return true;
    }

    // Appends to `out`, so the pieces of a constructed string join in order through the recursion.
    bool octets(size_t limit, std::string& out, int depth = 0) {
        if (!need(1))
            return false;
        if (depth > kMaxNesting)
            return fail(ReadStatus::Invalid);
        Span span;
        if (byteAt(m_pos) == kOctetString) {
            if (!open(kOctetString, limit, span))
                return false;
            out.append(m_bytes.data() + m_pos, span.end - m_pos);
            m_pos = span.end;
            return true;
        }
        if (!open(kConstructedOctetString, limit, span))
            return false;
        bool done = false;
        while (atEnd(span, done) && !done) {
            if (!octets(inner(span, limit), out, depth + 1))
                return false;
        }
        return m_status == ReadStatus::Complete;
    }

    bool param(size_t limit, Packet& packet) {
        Span span;
        int64_t tag = 0;
        bool done = false;
        if (!open(kSequence, limit, span) || !integer(inner(span, limit), tag) || !atEnd(span, done))
            return false;
        // No string at all is recorded as absent, while a string of length zero goes through
        // bytes() as an empty value.
        if (done) {
            packet.absent(tag);
            return true;
        }
        std::string value;
        if (!octets(inner(span, limit), value) || !atEnd(span, done))
            return false;
        // A parameter holds at most a tag and one string.
        if (!done)
            return fail(ReadStatus::Invalid);
        packet.bytes(tag, std::move(value));
        return true;
    }

    std::string_view m_bytes;
    size_t m_pos = 0;
    ReadStatus m_status = ReadStatus::Complete;
};

}  // namespace

// Each call parses from the front again, so after NeedMore the caller repeats it with the longer
// input. Unless the result is Complete, `out` is untouched and `consumed` is 0; bytes after a
// complete message are not examined.
ReadStatus readBer(std::string_view bytes, Packet& out, size_t& consumed) {
    Reader reader(bytes);
    ReadStatus status = reader.message(out);
    consumed = status == ReadStatus::Complete ? reader.position() : 0;
    return status;
}

}  // namespace testserver
