// Follows the message envelope's BER structure one element header at a time, without copying
// values: it tells where a message ends, resumes where it stopped when more bytes arrive, and
// finds where a message could start after bytes that are none, looking at each byte a bounded
// number of times.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace mp {
namespace protocol {

enum class ScanStatus {
    Complete,  // a whole message: size() bytes
    NeedMore,  // the bytes are the beginning of a message
    Invalid,   // the bytes at the front are no message of the envelope
};

class EnvelopeScan {
public:
    // How many times a junk skip may look at one byte. A probe that would look again at a byte
    // this many earlier probes looked at is taken for junk: crafted junk whose every candidate
    // start walks all that follows costs a bounded amount of work per byte.
    static constexpr uint8_t kLooksPerByte = 16;

    // `integerBytes`: how many significant bytes a type or tag may have. The hall takes signed
    // 32-bit numbers only (4); the client's decoder takes what fits its 64-bit numbers (8) and
    // refuses the rest of the range once the message is whole.
    explicit EnvelopeScan(size_t integerBytes = 4) : m_integerBytes(integerBytes) {}

    // Scans the message at the front of `bytes` (every byte since its start, the bytes of earlier
    // calls included, possibly more of them now) on from where the last call stopped. With
    // `looks`, each byte read counts in looks[position], and a byte already read kLooksPerByte
    // times makes the scan Invalid.
    ScanStatus scan(std::string_view bytes, uint8_t* looks = nullptr);
    // The message's length once Complete.
    size_t size() const { return m_pos; }
    ScanStatus status() const { return m_status; }
    // Starts over, for a message at another place (keeping the frames' room: a server resets a
    // scan for every message).
    void reset() {
        m_frames.clear();
        m_pos = 0;
        m_started = false;
        m_status = ScanStatus::NeedMore;
    }

private:
    enum class Kind : uint8_t { Header, Data, Param, Octets };
    struct Frame {
        Kind kind;
        uint8_t step;  // children read so far (Header, Param)
        bool indefinite;
        size_t end;  // where a definite frame's content ends
    };
    // Reads what comes at m_pos inside the innermost frame; false when the scan stops there.
    bool step(std::string_view bytes, uint8_t* looks);
    bool fail(ScanStatus status);

    size_t m_integerBytes;
    std::vector<Frame> m_frames;
    size_t m_pos = 0;
    bool m_started = false;
    ScanStatus m_status = ScanStatus::NeedMore;
};

// Where the next message could start at or after `from`: the first SEQUENCE tag whose scan is not
// Invalid, or bytes.size() when there is none. `looks` (one count per byte of `bytes`, kept
// between calls while the bytes stay) bounds the work; `scan` is left holding the found start's
// scan, to be resumed when it needed more.
size_t findMessageStart(std::string_view bytes, size_t from, std::vector<uint8_t>& looks, EnvelopeScan& scan);

}  // namespace protocol
}  // namespace mp
