// A message's optional number fields read with a default: 0 when the message does not carry them.
// Header only.
#pragma once

#include <cstdint>

#include "mplib/MpMessage.h"

namespace message_fields {

inline uint32_t u32Of(const mp::protocol::MpMessage& message, int tag) {
    uint32_t value = 0;
    message.getUInt32(static_cast<unsigned>(tag), value);
    return value;
}

inline uint8_t u8Of(const mp::protocol::MpMessage& message, int tag) {
    uint8_t value = 0;
    message.getUInt8(static_cast<unsigned>(tag), value);
    return value;
}

}  // namespace message_fields
