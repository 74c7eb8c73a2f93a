// Feeds arbitrary bytes to the receive-buffer splitter and to every getter of each message it
// splits off, and checks that a decoded message encodes, decodes and encodes again the same, and
// that the splitter that skips invalid bytes in one call splits off the same messages and keeps
// the same incomplete tail where no byte is invalid; past invalid bytes its bounded skip may
// resume elsewhere than a byte-at-a-time skip, so there every message it splits off must still
// read back the same and what it keeps must be the input's tail.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "mplib/MpEnvelope.h"
#include "mplib/MpMessage.h"

using mp::protocol::MpMessage;

namespace {

void readEveryWay(const MpMessage& message, unsigned tag) {
    std::string text;
    uint8_t u8 = 0;
    uint16_t u16 = 0;
    uint32_t u32 = 0;
    message.getDataByTag(tag, text);
    message.getString(tag, text);
    message.getString(tag, std::string("fallback"));
    message.getUInt8(tag, u8);
    message.getUInt16(tag, u16);
    message.getUInt32(tag, u32);
    message.getInt(tag);
}

std::string encode(const MpMessage& message) {
    std::vector<char> out(20480);
    int length = static_cast<int>(out.size());
    if (!message.getRawData(out.data(), length))
        return std::string();
    return std::string(out.data(), static_cast<size_t>(length));
}

void checkRoundTrip(const MpMessage& message) {
    std::string first = encode(message);
    if (first.empty())
        return;  // too long for the send buffer
    mp::protocol::DecodeResult result;
    MsgHeader* header = mp::protocol::getMessage(first.data(), first.size(), result);
    if (!header || result.consumed != first.size())
        __builtin_trap();
    MpMessage again(header);
    if (again.getType() != message.getType() || encode(again) != first)
        __builtin_trap();
}

// The encodings of the messages that getMsgPastInvalid splits off, and the bytes it leaves.
std::vector<std::string> splitPastInvalid(const uint8_t* data, size_t size, std::string& left) {
    std::vector<char> storage(data, data + size);
    storage.push_back(0);
    char* buffer = storage.data();
    int length = static_cast<int>(size);
    std::vector<std::string> messages;
    while (MsgHeader* header = mp::protocol::getMsgPastInvalid(buffer, length))
        messages.push_back(encode(MpMessage(header)));
    left.assign(buffer, static_cast<size_t>(length));
    return messages;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setSilenced(true);  // the "RC_FAIL" lines
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 20240)
        return 0;  // the client never holds more
    std::vector<char> storage(data, data + size);
    storage.push_back(0);
    char* buffer = storage.data();
    int length = static_cast<int>(size);
    std::vector<std::string> split;
    bool dropped = false;
    while (length > 0) {
        int before = length;
        MsgHeader* header = mp::protocol::getMsgFromBuffer(buffer, length);
        if (!header) {
            if (length == before)
                break;  // an incomplete message: it waits for more bytes
            dropped = true;
            continue;
        }
        std::vector<unsigned> tags;
        for (int i = 0; i <= mp::protocol::getCountParam(header); ++i) {
            const MsgParam* param = mp::protocol::getParam(header, i);
            size_t valueSize = 0;
            const uint8_t* value = mp::protocol::getParamData(param, valueSize);
            // Copying the value lets the sanitizer check every byte the accessor claims.
            std::string copy(reinterpret_cast<const char*>(value ? value : data), value ? valueSize : 0);
            if (param)
                tags.push_back(static_cast<unsigned>(mp::protocol::getParamTag(param)));
        }
        MpMessage message(header);
        readEveryWay(message, 0);
        for (unsigned tag : tags) {
            readEveryWay(message, tag);
            readEveryWay(message, tag + 1);
        }
        checkRoundTrip(message);
        split.push_back(encode(message));
    }
    std::string left;
    const std::vector<std::string> pastInvalid = splitPastInvalid(data, size, left);
    if (!dropped && (pastInvalid != split || left != std::string(buffer, static_cast<size_t>(length))))
        __builtin_trap();
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (left.size() > size || input.compare(size - left.size(), left.size(), left) != 0)
        __builtin_trap();
    for (const std::string& bytes : pastInvalid) {
        std::vector<char> copy(bytes.begin(), bytes.end());
        char* at = copy.data();
        int held = static_cast<int>(copy.size());
        MsgHeader* again = mp::protocol::getMsgFromBuffer(at, held);
        if (!again || held != 0)
            __builtin_trap();
        checkRoundTrip(MpMessage(again));
    }
    return 0;
}
