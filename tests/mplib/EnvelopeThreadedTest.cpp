// The envelope codes messages on several threads at once (the client's and the test server's
// threads, the one-shot sender) without sharing hidden state.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "mplib/MpMessage.h"
#include "support/Bytes.h"

using mp::protocol::MpMessage;

namespace {

// Encodes a message with a few tags, decodes it back and checks it; returns the failures.
int codeRoundTrips(int rounds, unsigned type) {
    int failures = 0;
    for (int i = 0; i < rounds; ++i) {
        MpMessage message(type);
        message.addUInt32(18, static_cast<uint32_t>(i));
        message.addString(4, "player" + std::to_string(i));
        std::string bytes = testing_bytes::encode(message);
        std::vector<char> buffer(bytes.begin(), bytes.end());
        char* data = buffer.data();
        int length = static_cast<int>(buffer.size());
        std::unique_ptr<MpMessage> decoded(MpMessage::create(data, length));
        uint32_t value = 0;
        if (!decoded || decoded->getType() != type || !decoded->getUInt32(18, value) ||
            value != static_cast<uint32_t>(i))
            ++failures;
    }
    return failures;
}

TEST(EnvelopeThreaded, FourThreadsCodeAtOnce) {
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < 4; ++t)
        threads.emplace_back([&failures, t] { failures += codeRoundTrips(300, 256 + t); });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
}

}  // namespace
