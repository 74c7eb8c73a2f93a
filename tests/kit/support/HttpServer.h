// A tiny HTTP/1.1 server on 127.0.0.1 for the download tests: it serves scripted answers by path
// on a thread of its own, one connection at a time, each closed after its answer. It is bounded:
// it takes at most kMaxConnections connections, every wait on a socket gives up after kWait,
// and its destructor ends whatever is under way.
#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_http {

struct Answer {
    int status = 200;
    std::string contentType = "application/octet-stream";
    std::string body;
    // Headers beyond the status line, the type and the length ("Location: /x").
    std::vector<std::string> headers;
    // Without it the body ends with the connection's close (no size announced).
    bool announceLength = true;
    // The size announced when not the body's own (a body cut short).
    long long claimedLength = -1;
    // When set, only the first holdAfter bytes of the body go out; the rest waits for
    // release(), for the client to close, or for the bound of the wait.
    size_t holdAfter = std::string::npos;
};

// The start of a PNG file of the given size: signature and header chunk, all the client reads.
std::string pngBytes(unsigned width, unsigned height);

class HttpServer {
public:
    static constexpr int kMaxConnections = 32;
    static constexpr std::chrono::seconds kWait{10};

    HttpServer();
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    bool ok() const { return m_listener >= 0; }
    // "http://127.0.0.1:<port><path>".
    std::string url(const std::string& path) const;
    // What a request for the path is answered with; other paths get a 404 page.
    void route(const std::string& path, Answer answer);

    // The paths requested so far, in order.
    std::vector<std::string> requests() const;
    // Waits (bounded) until a held answer has sent its first part.
    bool waitHolding();
    // Lets held answers go on.
    void release();
    // Waits (bounded) until the connection of a held answer was closed by the client.
    bool waitClientGone();

private:
    void run();
    void serve(int peer);
    // Sends the rest of a held answer once released; false when the client left first.
    bool holdThenSend(int peer, const std::string& rest);

    int m_listener = -1;
    unsigned short m_port = 0;
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<std::string, Answer> m_routes;
    std::vector<std::string> m_requests;
    bool m_stop = false;
    bool m_holding = false;
    bool m_released = false;
    bool m_clientGone = false;
    std::thread m_thread;
};

}  // namespace testing_http
