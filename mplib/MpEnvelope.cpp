// The envelope functions on top of the asn1c run-time; the one file that sees the asn1c headers.
#include "mplib/MpEnvelope.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "mplib/EnvelopeScan.h"

#include "MsgHeader.h"
#include "MsgParam.h"
#include "ber_decoder.h"
#include "der_encoder.h"

namespace mp {
namespace protocol {
namespace {

// asn1c maps INTEGER to a 64-bit long here, while the wire values are signed 32-bit numbers.
bool fitsInt32(long value) {
    return value >= INT32_MIN && value <= INT32_MAX;
}

bool allNumbersFit(const MsgHeader* header) {
    if (!fitsInt32(header->msgType))
        return false;
    for (int i = 0; i < header->msgData.list.count; ++i) {
        const MsgParam* param = header->msgData.list.array[i];
        if (param && !fitsInt32(param->paramTag))
            return false;
    }
    return true;
}

DecodeCode fromAsn(enum asn_dec_rval_code_e code) {
    switch (code) {
        case RC_OK:
            return DecodeCode::RC_OK;
        case RC_WMORE:
            return DecodeCode::RC_WMORE;
        case RC_FAIL:
            break;
    }
    return DecodeCode::RC_FAIL;
}

void dropFront(char* buffer, int& length, size_t count) {
    size_t n = std::min(count, static_cast<size_t>(length));
    std::memmove(buffer, buffer + n, static_cast<size_t>(length) - n);
    length -= static_cast<int>(n);
}

}  // namespace

MsgHeader* makeMessage(int32_t type) {
    auto* header = static_cast<MsgHeader*>(std::calloc(1, sizeof(MsgHeader)));
    if (header)
        header->msgType = type;
    return header;
}

MsgParam* makeParam(int32_t tag, const void* data, size_t size) {
    auto* param = static_cast<MsgParam*>(std::calloc(1, sizeof(MsgParam)));
    if (!param)
        return nullptr;
    param->paramTag = tag;
    param->paramData = static_cast<OCTET_STRING_t*>(std::calloc(1, sizeof(OCTET_STRING_t)));
    if (param->paramData && size > 0) {
        // A terminator after the bytes, as asn1c keeps its own octet strings.
        param->paramData->buf = static_cast<uint8_t*>(std::malloc(size + 1));
        if (param->paramData->buf) {
            std::memcpy(param->paramData->buf, data, size);
            param->paramData->buf[size] = 0;
            param->paramData->size = static_cast<int>(size);
        }
    }
    if (!param->paramData || (size > 0 && !param->paramData->buf)) {
        ASN_STRUCT_FREE(asn_DEF_MsgParam, param);
        return nullptr;
    }
    return param;
}

void addParam(MsgHeader* header, MsgParam* param) {
    if (!header || !param)
        return;
    auto& list = header->msgData.list;
    // Messages hold a few dozen parameters at most, so the array grows one slot at a time.
    void* grown = std::realloc(list.array, sizeof(*list.array) * static_cast<size_t>(list.count + 1));
    if (!grown) {
        ASN_STRUCT_FREE(asn_DEF_MsgParam, param);
        return;
    }
    list.array = static_cast<MsgParam**>(grown);
    list.array[list.count++] = param;
    list.size = list.count;
}

void addParam(MsgHeader* header, int32_t tag, const void* data, size_t size) {
    if (!header || !data)
        return;
    addParam(header, makeParam(tag, data, size));
}

MsgHeader* getMessage(const char* data, size_t length, DecodeResult& result) {
    if (!data)
        length = 0;
    MsgHeader* header = nullptr;
    asn_dec_rval_t rval =
        ber_decode(nullptr, &asn_DEF_MsgHeader, reinterpret_cast<void**>(&header), data, length);
    result.code = fromAsn(rval.code);
    result.consumed = rval.consumed;
    if (result.code == DecodeCode::RC_OK && !allNumbersFit(header))
        result.code = DecodeCode::RC_FAIL;
    if (result.code != DecodeCode::RC_OK) {
        ASN_STRUCT_FREE(asn_DEF_MsgHeader, header);
        return nullptr;
    }
    return header;
}

MsgHeader* getMsgFromBuffer(char*& buffer, int& length) {
    if (!buffer || length <= 0)
        return nullptr;
    // Every call decodes from the first byte with a fresh structure: nothing of an earlier,
    // incomplete attempt survives, so bytes appended since then are simply seen this time.
    DecodeResult result;
    MsgHeader* header = getMessage(buffer, static_cast<size_t>(length), result);
    switch (result.code) {
        case DecodeCode::RC_OK:
            dropFront(buffer, length, result.consumed);
            return header;
        case DecodeCode::RC_WMORE:
            return nullptr;
        case DecodeCode::RC_FAIL:
            break;
    }
    // A stream that lost its alignment is skipped until a valid message starts at the front.
    engine::Log::print("RC_FAIL\n");
    dropFront(buffer, length, std::max<size_t>(result.consumed, 1));
    return nullptr;
}

MsgHeader* getMsgPastInvalid(char*& buffer, int& length) {
    if (!buffer || length <= 0)
        return nullptr;
    // Decoding moves along the bytes and the front is dropped once, so skipping a long run of
    // junk costs one move of the buffer, not one per byte. Past invalid bytes, the decoder is only
    // tried where the envelope scan finds that a message could start, and the scan looks at each
    // byte a bounded number of times: junk whose every candidate start walks all that follows
    // costs linear time, not quadratic.
    const size_t held = static_cast<size_t>(length);
    const std::string_view bytes(buffer, held);
    size_t offset = 0;
    // Past junk, the bytes the scan found to form a whole message: the decoder reads no further.
    size_t bound = held;
    bool skipped = false;
    std::vector<uint8_t> looks;
    EnvelopeScan scan(sizeof(long));
    MsgHeader* header = nullptr;
    while (offset < held && !header) {
        DecodeResult result;
        header = getMessage(buffer + offset, bound - offset, result);
        if (result.code == DecodeCode::RC_WMORE && bound == held)
            break;
        if (result.code != DecodeCode::RC_OK) {
            skipped = true;
            // A whole message the decoder refused (a number out of range) is skipped whole.
            offset = findMessageStart(bytes, offset + std::max<size_t>(result.consumed, 1), looks, scan);
            bound = scan.status() == ScanStatus::Complete ? offset + scan.size() : held;
            continue;
        }
        offset += result.consumed;
    }
    if (skipped)
        engine::Log::print("RC_FAIL\n");
    dropFront(buffer, length, offset);
    return header;
}

void FreeMsg(MsgHeader* header) {
    if (header)
        ASN_STRUCT_FREE(asn_DEF_MsgHeader, header);
}

int encodeMessage(const MsgHeader* header, char* out, size_t capacity) {
    if (!header || !out)
        return -1;
    asn_enc_rval_t rval =
        der_encode_to_buffer(&asn_DEF_MsgHeader, const_cast<MsgHeader*>(header), out, capacity);
    if (rval.encoded < 0 || rval.encoded > INT_MAX)
        return -1;
    return static_cast<int>(rval.encoded);
}

int getCountParam(const MsgHeader* header) {
    return header ? header->msgData.list.count : 0;
}

MsgParam* getParam(const MsgHeader* header, int index) {
    if (index < 0 || index >= getCountParam(header))
        return nullptr;
    return header->msgData.list.array[index];
}

MsgParam* getParamByTag(const MsgHeader* header, int32_t tag) {
    for (int i = 0; i < getCountParam(header); ++i) {
        MsgParam* param = header->msgData.list.array[i];
        if (param && param->paramTag == tag)
            return param;
    }
    return nullptr;
}

int32_t getMsgType(const MsgHeader* header) {
    return header ? static_cast<int32_t>(header->msgType) : 0;
}

int32_t getParamTag(const MsgParam* param) {
    return param ? static_cast<int32_t>(param->paramTag) : 0;
}

const uint8_t* getParamData(const MsgParam* param, size_t& size) {
    size = 0;
    if (!param || !param->paramData || param->paramData->size <= 0 || !param->paramData->buf) {
        return nullptr;
    }
    size = static_cast<size_t>(param->paramData->size);
    return param->paramData->buf;
}

}  // namespace protocol
}  // namespace mp
