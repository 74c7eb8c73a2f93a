// The hall's small web pages on a port of their own on 127.0.0.1: the rules of each game as the
// hall plays them (/rules/<game id>, the lottery's at /rules/lottery), the tournament rules
// (/tournament/rule/), the operator's notice (/notice) and the fan page (/fanpage). GET and HEAD
// only; anything else is answered 404 or 405. One thread serves one request at a time and
// closes each connection after its answer; a request's head is read up to 8 KiB, and a client
// that has not sent it within a few seconds is dropped. The same server answers other pages
// through a responder of their own (the statements).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

namespace testserver {

class HallPages {
public:
    // The answer to a request line's method and path: the status and the page (HTML).
    struct Answer {
        int status = 404;
        std::string body;
    };
    // What a server answers to a request's method and target (the path with its query); it runs
    // on the server's thread.
    using Responder = std::function<Answer(const std::string& method, const std::string& target)>;

    // Listens on 127.0.0.1 at the port (0: a free one); ok() says whether it could. The hall's
    // pages are answered, or what `responder` gives when one is given.
    explicit HallPages(uint16_t port = 0, Responder responder = {});
    ~HallPages();
    HallPages(const HallPages&) = delete;
    HallPages& operator=(const HallPages&) = delete;

    bool ok() const { return m_listener >= 0; }
    uint16_t port() const { return m_port; }
    // "http://127.0.0.1:<port>", the root the page addresses hang from.
    std::string root() const;

    // The hall's own pages.
    static Answer answer(const std::string& method, const std::string& path);

private:
    void serve();
    void serveOne(int connection);

    Responder m_responder;
    int m_listener = -1;
    uint16_t m_port = 0;
    int m_wake[2] = {-1, -1};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

}  // namespace testserver
