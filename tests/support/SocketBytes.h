// Raw byte transfer on a connected socket for test peers: the whole buffer out, or whatever has
// already arrived in.
#pragma once

#include <sys/socket.h>
#include <sys/types.h>

#include <cerrno>
#include <string>

namespace socket_bytes {

// Sends every byte (retrying interrupted and partial sends); false when the peer is gone.
inline bool sendAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Everything that can be read now without waiting.
inline std::string readAvailable(int fd) {
    std::string out;
    char chunk[65536];
    for (;;) {
        ssize_t n = ::recv(fd, chunk, sizeof(chunk), MSG_DONTWAIT);
        if (n <= 0)
            break;
        out.append(chunk, static_cast<size_t>(n));
    }
    return out;
}

}  // namespace socket_bytes
