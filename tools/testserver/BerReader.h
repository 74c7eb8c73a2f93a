// A hand-written BER reader for the message envelope: the test server reads what the client sent
// with code of its own, so a fault shared by the client's encoder and decoder cannot hide itself.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "tools/testserver/BerWriter.h"

namespace testserver {

enum class ReadStatus {
    Complete,  // one whole message was read
    NeedMore,  // the bytes are only the beginning of a message
    Invalid,   // the bytes at the front are no message of the envelope
};

// Reads one MsgHeader in any BER form from the front of the bytes into `out`; `consumed` is its
// length when complete. A type or tag outside the signed 32-bit range makes the message invalid.
ReadStatus readBer(std::string_view bytes, Packet& out, size_t& consumed);

}  // namespace testserver
