// The low-level envelope functions over the asn1c structures of the message envelope: building,
// encoding, decoding and splitting messages off a receive buffer.
//
// Only MpEnvelope.cpp includes the asn1c headers (their macros clash with ordinary code); everyone
// else sees the structures as opaque and reads them through the accessors at the end of this file.
#pragma once

#include <cstddef>
#include <cstdint>

// The structures asn1c generates for the envelope module (global, C linkage layout).
struct MsgHeader;
struct MsgParam;

namespace mp {
namespace protocol {

// The BER decoder's verdict on the bytes at the front of a buffer.
enum class DecodeCode {
    RC_OK,     // one whole message was decoded
    RC_WMORE,  // the bytes are only the beginning of a message
    RC_FAIL,   // the bytes at the front are no valid message
};

struct DecodeResult {
    DecodeCode code = DecodeCode::RC_WMORE;
    size_t consumed = 0;
};

// A zeroed header with the given type and no parameters; null when memory runs out.
MsgHeader* makeMessage(int32_t type);
// A parameter whose value is always present: `size` bytes copied from `data` (none when 0).
MsgParam* makeParam(int32_t tag, const void* data, size_t size);
// Appends the parameter, which the header then owns; does nothing when either pointer is null
// (the caller then keeps the parameter).
void addParam(MsgHeader* header, MsgParam* param);
// makeParam then append; does nothing when `data` is null. On memory exhaustion nothing is added.
void addParam(MsgHeader* header, int32_t tag, const void* data, size_t size);

// BER-decodes one header from the front of the bytes. Returns it on RC_OK, else null (the partial
// structure is freed). A type or tag outside the signed 32-bit range fails the whole message.
MsgHeader* getMessage(const char* data, size_t length, DecodeResult& result);
// Splits one message off the front of a receive buffer holding `length` bytes: on success the
// rest moves to the front and `length` shrinks; an incomplete message leaves both untouched;
// invalid bytes print "RC_FAIL" and are dropped (at least one byte). The caller owns the result.
MsgHeader* getMsgFromBuffer(char*& buffer, int& length);
// The same, except that invalid bytes do not end the call: it goes on dropping them until a
// message decodes at the front or the bytes run out (an incomplete message stays), and prints
// "RC_FAIL" once when it dropped any. Still at most one message per call.
MsgHeader* getMsgPastInvalid(char*& buffer, int& length);
// Frees a header with its parameters and their values; null is ignored.
void FreeMsg(MsgHeader* header);

// DER-encodes the header into `out` of `capacity` bytes. Returns the encoded size, or -1 when
// the encoding does not fit or fails.
int encodeMessage(const MsgHeader* header, char* out, size_t capacity);

int getCountParam(const MsgHeader* header);
// The parameter at `index`, or null when the index is not below the count.
MsgParam* getParam(const MsgHeader* header, int index);
// The first non-null parameter with the tag, or null.
MsgParam* getParamByTag(const MsgHeader* header, int32_t tag);

// Accessors for code that cannot see the structures.
int32_t getMsgType(const MsgHeader* header);
int32_t getParamTag(const MsgParam* param);
// The value's bytes and size; a null pointer and 0 for an absent or empty value.
const uint8_t* getParamData(const MsgParam* param, size_t& size);

}  // namespace protocol
}  // namespace mp
