// Speed of the protocol: messages per second building and encoding, and decoding, the envelope's
// example messages and a 200-byte one; and the total cost of receiving a 20,000-byte message
// that arrives in 1,460-byte pieces with one poll per piece, in memory and over loopback; and the
// junk skips of the hall and the client over junk crafted so that every candidate start walks all
// that follows: bytes per second stay flat as the junk doubles.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "mplib/EnvelopeScan.h"
#include "mplib/MpClient.h"
#include "mplib/MpEnvelope.h"
#include "mplib/MpMessage.h"
#include "support/CraftedJunk.h"
#include "support/PlainListener.h"

using mp::protocol::MpMessage;

namespace {

struct Sample {
    const char* name;
    unsigned type;
    std::function<void(MpMessage&)> fill;
};

const std::vector<Sample>& samples() {
    static const std::vector<Sample> all = {
        {"empty", 0, [](MpMessage&) {}},
        {"text", 260, [](MpMessage& m) { m.addString(4, "abc"); }},
        {"empty_text", 32, [](MpMessage& m) { m.addString(2167, ""); }},
        {"two_numbers", 30,
         [](MpMessage& m) {
             m.addUInt32(32, 12100005);
             m.addUInt8(54, 1);
         }},
        {"value_200_bytes", 80, [](MpMessage& m) { m.addString(64, std::string(200, 'x')); }},
    };
    return all;
}

std::string encode(const MpMessage& message) {
    std::string out(mp::protocol::MpClient::kBufferSize, '\0');
    int length = static_cast<int>(out.size());
    if (!message.getRawData(&out[0], length))
        return std::string();
    out.resize(static_cast<size_t>(length));
    return out;
}

std::string encodeSample(const Sample& sample) {
    MpMessage message(sample.type);
    sample.fill(message);
    return encode(message);
}

void BM_BuildAndEncode(benchmark::State& state) {
    const Sample& sample = samples()[static_cast<size_t>(state.range(0))];
    state.SetLabel(sample.name);
    char out[mp::protocol::MpClient::kBufferSize];
    for (auto _ : state) {
        MpMessage message(sample.type);
        sample.fill(message);
        int length = sizeof(out);
        benchmark::DoNotOptimize(message.getRawData(out, length));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BuildAndEncode)->DenseRange(0, 4);

void BM_Decode(benchmark::State& state) {
    const Sample& sample = samples()[static_cast<size_t>(state.range(0))];
    state.SetLabel(sample.name);
    const std::string bytes = encodeSample(sample);
    std::vector<char> buffer(bytes.size());
    for (auto _ : state) {
        std::copy(bytes.begin(), bytes.end(), buffer.begin());
        char* data = buffer.data();
        int length = static_cast<int>(bytes.size());
        std::unique_ptr<MpMessage> message(MpMessage::create(data, length));
        benchmark::DoNotOptimize(message.get());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Decode)->DenseRange(0, 4);

std::string bigMessage() {
    MpMessage message(300);
    message.addString(1, std::string(20000 - 23, 'b'));  // 23 bytes of envelope around the value
    return encode(message);
}

constexpr size_t kPiece = 1460;

// The splitter alone: each piece is appended and the whole buffer decoded again, as a poll does.
void BM_ReceiveInPiecesInMemory(benchmark::State& state) {
    const std::string bytes = bigMessage();
    if (bytes.size() != 20000)
        state.SkipWithError("the message is not 20,000 bytes long");
    std::vector<char> buffer(mp::protocol::MpClient::kBufferSize);
    for (auto _ : state) {
        char* data = buffer.data();
        int length = 0;
        std::unique_ptr<MpMessage> message;
        for (size_t at = 0; at < bytes.size(); at += kPiece) {
            size_t n = std::min(kPiece, bytes.size() - at);
            std::copy(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + n),
                      buffer.begin() + length);
            length += static_cast<int>(n);
            message.reset(MpMessage::create(data, length));
        }
        if (!message)
            state.SkipWithError("the message did not complete");
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ReceiveInPiecesInMemory);

// The polled client over loopback: the peer writes one piece, the client polls once.
void BM_ReceiveInPiecesOverLoopback(benchmark::State& state) {
    engine::Log::setSilenced(true);
    const std::string bytes = bigMessage();
    testing_net::PlainListener listener;
    mp::protocol::MpClient client;
    client.connect("127.0.0.1", listener.port());
    for (int i = 0; i < 20 && !client.isReady(); ++i) {
    }
    if (!listener.accept()) {
        state.SkipWithError("no connection");
        return;
    }
    for (auto _ : state) {
        std::unique_ptr<MpMessage> message;
        for (size_t at = 0; at < bytes.size(); at += kPiece) {
            listener.write(bytes.substr(at, kPiece));
            message.reset(client.getMessage());
        }
        // A piece still on its way is waited for by further polls, counted in the cost.
        for (int i = 0; i < 100 && !message; ++i)
            message.reset(client.getMessage());
        if (!message)
            state.SkipWithError("the message did not complete");
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
    engine::Log::setSilenced(false);
}
BENCHMARK(BM_ReceiveInPiecesOverLoopback);

// The hall's skip: from past the first byte to the end of 64 KiB .. 1 MiB of crafted junk.
void BM_SkipCraftedJunk(benchmark::State& state) {
    const std::string junk = "\xFF" + testing_bytes::craftedJunk(static_cast<size_t>(state.range(0)) * 1024);
    for (auto _ : state) {
        std::vector<uint8_t> looks;
        mp::protocol::EnvelopeScan scan;
        benchmark::DoNotOptimize(mp::protocol::findMessageStart(junk, 1, looks, scan));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * junk.size()));
}
BENCHMARK(BM_SkipCraftedJunk)->RangeMultiplier(2)->Range(64, 1024)->Unit(benchmark::kMillisecond);

// The client's skip: a receive buffer nearly full of crafted junk, then one message.
void BM_ClientSkipsCraftedJunk(benchmark::State& state) {
    const size_t size = static_cast<size_t>(state.range(0)) * 1024;
    MpMessage message(30);
    message.addString(4, "after the junk");
    const std::string bytes = "\xFF" + testing_bytes::craftedJunk(size) + encode(message);
    std::vector<char> storage(bytes.size());
    engine::Log::setSilenced(true);  // its "RC_FAIL" lines
    for (auto _ : state) {
        std::copy(bytes.begin(), bytes.end(), storage.begin());
        char* data = storage.data();
        int length = static_cast<int>(storage.size());
        MsgHeader* header = mp::protocol::getMsgPastInvalid(data, length);
        if (!header)
            state.SkipWithError("the message after the junk was lost");
        mp::protocol::FreeMsg(header);
    }
    engine::Log::setSilenced(false);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ClientSkipsCraftedJunk)->Arg(5)->Arg(10)->Arg(19)->Unit(benchmark::kMicrosecond);

}  // namespace
