// A raw TCP client for the test server's own tests: it writes and reads bytes on 127.0.0.1 with
// no protocol code of its own in the way, so tests see exactly what the server wrote.
#pragma once

#include <cstdint>
#include <string>

namespace testing_net {

class RawClient {
public:
    // Connects (blocking) to 127.0.0.1 on the port.
    explicit RawClient(uint16_t port);
    ~RawClient();

    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool connected() const { return m_fd >= 0; }
    bool send(const std::string& bytes);
    // Reads until `count` bytes came, waiting up to five seconds in all; less when time ran out
    // or the stream ended.
    std::string read(size_t count);
    // What has arrived so far, without waiting.
    std::string readAvailable();
    // Waits up to five seconds for the end of the stream: 0 for an orderly end, the error number
    // for a failed read (ECONNRESET after a reset), -1 when data came or time ran out instead.
    int waitForEnd();

private:
    bool waitReadable();

    int m_fd = -1;
};

}  // namespace testing_net
