// The download tests' HTTP server over plain sockets and poll.
#include "HttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/support/SocketBytes.h"

namespace testing_http {
namespace {
// Serves prepared answers to a download client on the loopback address, one connection at a time,
// on a thread of its own. The constructor opens the listener and starts run(), which hands each
// accepted socket to serve(); that records the path, picks the answer and may pause partway
// through the body in holdThenSend(). The test and the thread share routes, requests and flags
// under m_mutex. m_changed wakes a waiting test, while a byte in the wake pipe gets the thread out
// of poll. A route has to be added before its request arrives, or the client gets a 404.
const char* reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 302:
            return "Found";
        case 404:
            return "Not Found";
        default:
            return "Status";
    }
}

// Writes the highest byte first, as PNG numbers need: 13 becomes 00 00 00 0D.
void putBigEndian(std::string& out, unsigned value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}
}  // namespace

// Gives only the start of a PNG, enough to read its size: 8 bytes of signature, 4 of length, 4 of
// type, 13 of data and 4 for the check value, 33 in all. There is no image data behind it.
std::string pngBytes(unsigned width, unsigned height) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    putBigEndian(png, 13);
    png += "IHDR";
    putBigEndian(png, width);
    putBigEndian(png, height);
    // The length is given because the text contains zero bytes, and a plain literal would end at
    // the first of them.
    png += std::string("\x08\x06\x00\x00\x00", 5);
    png += std::string(4, '\0');  // the chunk's check value: not read by the client
    return png;
}

HttpServer::HttpServer() {
    int pipeEnds[2];
    // Neither end blocks, so a wake-up cannot stall on a full pipe, nor draining on an empty one.
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_wakeRead = pipeEnds[0];
    m_wakeWrite = pipeEnds[1];
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    // The port stays 0 from the initialisation, so the system picks a free one; getsockname reads
    // it back for url().
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(fd, 8) != 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        if (fd >= 0)
            ::close(fd);
        return;
    }
    m_listener = fd;
    m_port = ntohs(address.sin_port);
    // Started last, because run() uses the listener and the pipe at once. After a failed step
    // above there is no thread, which is why the destructor asks joinable().
    m_thread = std::thread([this] { run(); });
}

HttpServer::~HttpServer() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        // An answer that is being held has to be let go as well, or the join below would wait
        // until the hold runs out.
        m_released = true;
    }
    m_changed.notify_all();
    if (m_wakeWrite >= 0) {
        char byte = 0;
        (void)!::write(m_wakeWrite, &byte, 1);
    }
    // The thread still polls these descriptors, so it has to end before they are closed.
    if (m_thread.joinable())
        m_thread.join();
    for (int fd : {m_listener, m_wakeRead, m_wakeWrite}) {
        if (fd >= 0)
            ::close(fd);
    }
}

std::string HttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void HttpServer::route(const std::string& path, Answer answer) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_routes[path] = std::move(answer);
}

std::vector<std::string> HttpServer::requests() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

// Returns false if no answer reaches its hold within kWait. Nothing here clears the flag, so once
// a hold has been seen later calls return true at once.
bool HttpServer::waitHolding() {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, kWait, [this] { return m_holding; });
}

// Stays in force: an answer that reaches its hold after this call sends the rest straight away.
void HttpServer::release() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
    }
    m_changed.notify_all();
    // The holding thread sits in poll and not on m_changed, so this byte is what wakes it.
    char byte = 0;
    (void)!::write(m_wakeWrite, &byte, 1);
}

bool HttpServer::waitClientGone() {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, kWait, [this] { return m_clientGone; });
}

void HttpServer::run() {
    for (int served = 0; served < kMaxConnections;) {
        pollfd waits[2] = {{m_listener, POLLIN, 0}, {m_wakeRead, POLLIN, 0}};
        if (::poll(waits, 2, static_cast<int>(std::chrono::milliseconds(kWait).count())) <= 0)
            return;  // nothing for the whole bound: the test has moved on
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stop)
                return;
        }
        // Only the wake pipe had something. It is emptied, since poll would otherwise return at
        // once in every round.
        if (!(waits[0].revents & POLLIN)) {
            char drain[16];
            (void)!::read(m_wakeRead, drain, sizeof drain);
            continue;
        }
        int peer = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (peer < 0)
            continue;
        ++served;
        serve(peer);
        ::close(peer);
    }
}

void HttpServer::serve(int peer) {
    // The request head: up to its blank line, within the bound.
    std::string head;
    // The head may arrive in several pieces, so reading goes on until the blank line is in; the
    // size limit stops a head that never ends.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
        pollfd wait{peer, POLLIN, 0};
        if (::poll(&wait, 1, static_cast<int>(std::chrono::milliseconds(kWait).count())) <= 0)
            return;
        char chunk[4096];
        ssize_t n = ::recv(peer, chunk, sizeof chunk, 0);
        if (n <= 0)
            return;
        head.append(chunk, static_cast<size_t>(n));
    }
    // The path lies between the first two blanks: in "GET /a.png HTTP/1.1" it starts at 4 and is
    // 10 - 4 = 6 characters long.
    const size_t start = head.find(' ') + 1;
    const std::string path = head.substr(start, head.find(' ', start) - start);
    Answer answer;
    answer.status = 404;
    answer.contentType = "text/html";
    answer.body = "<html><body>Not Found</body></html>";
    {
        // The answer is copied under the lock, so the test may change the route while the bytes
        // are being sent.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(path);
        auto found = m_routes.find(path);
        if (found != m_routes.end())
            answer = found->second;
    }
    std::string out = "HTTP/1.1 " + std::to_string(answer.status) + " " + reason(answer.status) + "\r\n";
    out += "Content-Type: " + answer.contentType + "\r\nConnection: close\r\n";
    // The announced length may differ from the real one: a claim of 100 with a body of 40 makes
    // the client see a transfer that ends early. A negative claim means the body's true size.
    if (answer.announceLength)
        out +=
            "Content-Length: " +
            std::to_string(answer.claimedLength >= 0 ? static_cast<unsigned long long>(answer.claimedLength)
                                                     : answer.body.size()) +
            "\r\n";
    for (const std::string& header : answer.headers)
        out += header + "\r\n";
    out += "\r\n";
    // A hold at or beyond the end of the body means no pause, and the whole answer goes out in one
    // piece.
    if (answer.holdAfter >= answer.body.size()) {
        socket_bytes::sendAll(peer, out + answer.body);
        ::shutdown(peer, SHUT_WR);
        return;
    }
    // With a body of 10 bytes and a hold after 4, the head and 4 bytes go out now and the other 6
    // wait in holdThenSend.
    if (!socket_bytes::sendAll(peer, out + answer.body.substr(0, answer.holdAfter)))
        return;
    if (holdThenSend(peer, answer.body.substr(answer.holdAfter)))
        ::shutdown(peer, SHUT_WR);
}

// Returns true only if the rest was sent; a client that leaves, a hold that outlasts kWait and a
// failed send all give false.
bool HttpServer::holdThenSend(int peer, const std::string& rest) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_holding = true;
    }
    m_changed.notify_all();
    // Set once for the whole hold, so a wake-up in between shortens the remaining wait and does
    // not start it again.
    const auto deadline = std::chrono::steady_clock::now() + kWait;
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Looked at before each poll, so a release that came before the hold began is not
            // missed.
            if (m_released)
                break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        // The client's close shows as readable with nothing to read.
        pollfd waits[2] = {{peer, POLLIN, 0}, {m_wakeRead, POLLIN, 0}};
        if (::poll(waits, 2, static_cast<int>(left.count())) <= 0)
            continue;
        if (waits[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            char byte;
            // A byte that does arrive is dropped and the hold goes on; only a close or an error
            // counts as the client having gone.
            if (::recv(peer, &byte, 1, MSG_DONTWAIT) <= 0) {
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_clientGone = true;
                }
                m_changed.notify_all();
                return false;
            }
        }
        if (waits[1].revents & POLLIN) {
            char drain[16];
            (void)!::read(m_wakeRead, drain, sizeof drain);
        }
    }
    return socket_bytes::sendAll(peer, rest);
}

}  // namespace testing_http
