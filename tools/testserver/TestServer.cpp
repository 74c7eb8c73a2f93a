// The test server's thread: one poll loop over the wake pipe, both listeners and every accepted
// connection. All state is guarded by one lock; every socket is touched by the server thread only,
// so that closing a socket can never race with a wait on it.
#include "tools/testserver/TestServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "mplib/EnvelopeScan.h"
#include "tools/testserver/BerReader.h"

namespace testserver {
namespace {

// Enough for a burst of simultaneous connects; the kernel may cap it lower.
constexpr int kBacklog = 512;
// The client's keep-alive and a game server's answer to it.
constexpr uint32_t kKeepAlive = 32;
constexpr uint32_t kKeepAliveAnswer = 33;
// While new connections are held back at the descriptor limit, the wait retries this often, in
// case the descriptors went to something other than a connection of this server.
constexpr int kAcceptRetryMs = 1000;
// A message starts with a SEQUENCE tag; no other byte can begin one.
constexpr char kMessageStart = 0x30;
// What is drained from a closing connection so that the close is orderly; a client that writes
// more is not waited for.
constexpr size_t kMaxDrain = 1024 * 1024;

int openListener(uint16_t port, uint16_t& bound) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    socklen_t size = sizeof(address);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(fd, kBacklog) != 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        ::close(fd);
        return -1;
    }
    bound = ntohs(address.sin_port);
    return fd;
}

int index(Listener listener) {
    return listener == Listener::Lobby ? 0 : 1;
}

// The packet's values move into the message: a request's token is not copied on its way in.
Received decoded(Packet&& packet, std::string bytes) {
    Received message;
    message.type = static_cast<uint32_t>(static_cast<int32_t>(packet.type()));
    message.bytes = std::move(bytes);
    std::vector<Param> params = packet.takeParams();
    message.params.reserve(params.size());
    for (Param& param : params)
        message.params.push_back(ReceivedParam{static_cast<int32_t>(param.tag), std::move(param.value)});
    return message;
}

}  // namespace

struct TestServer::Connection {
    int fd = -1;
    int id = 0;
    Listener listener = Listener::Lobby;
    std::string in;  // received bytes; those before `start` are decoded
    size_t start = 0;
    // How far the message at `start` is followed: a message that arrives slowly is not read
    // again from its first byte in every round.
    mp::protocol::EnvelopeScan scan;
    // How often the junk skip looked at each byte of `in` (it looks at none more than a few times).
    std::vector<uint8_t> looks;
    size_t skipped = 0;       // bytes of the current run that are no message
    size_t waiting = 0;       // bytes of the queue and of `out` not written yet
    std::deque<Write> queue;  // writes waiting for their turn or their gate
    int polls = 0;            // client polls noted since the queue's head became next
    std::string out;          // the part of the current write that the socket has not taken yet
    Ending ending = Ending::None;
    bool gone = false;     // the peer closed or the socket failed
    bool cut = false;      // the server closes it for going over a bound
    bool backlog = false;  // it holds requests beyond this round's share
    size_t dropped = 0;    // droppable writes dropped since the last notice of it
    size_t droppable = 0;  // bytes of the queue's droppable writes
    bool open() const { return !gone && !cut && ending == Ending::None; }
};

TestServer::TestServer(uint16_t lobbyPort, uint16_t gamePort) {
    m_listeners[0] = openListener(lobbyPort, m_ports[0]);
    m_listeners[1] = openListener(gamePort, m_ports[1]);
    int pipe[2];
    if (::pipe2(pipe, O_NONBLOCK | O_CLOEXEC) == 0) {
        m_wakeRead = pipe[0];
        m_wakeWrite = pipe[1];
    }
    if (m_listeners[0] >= 0 && m_listeners[1] >= 0 && m_wakeRead >= 0)
        m_thread = std::thread(&TestServer::run, this);
}

TestServer::~TestServer() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable()) {
        wake();
        m_thread.join();
    }
    for (auto& connection : m_connections)
        ::close(connection->fd);
    for (int fd : {m_listeners[0], m_listeners[1], m_wakeRead, m_wakeWrite}) {
        if (fd >= 0)
            ::close(fd);
    }
}

uint16_t TestServer::port(Listener listener) const {
    return m_ports[index(listener)];
}

void TestServer::nameGameServer(Packet& reply) const {
    reply.text(13, host()).text(14, std::to_string(port(Listener::Game)));
}

void TestServer::expect(const Expect& expect, std::vector<Output> answers) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_script.push_back(Step{expect, std::move(answers)});
}

void TestServer::respond(uint32_t type, std::vector<Output> answers) {
    respond(type, [answers](const Received&) { return answers; });
}

void TestServer::respond(uint32_t type, Handler handler) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_handlers[type] = std::move(handler);
}

void TestServer::serve(Service service, Farewell farewell) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_service = std::move(service);
    m_farewell = std::move(farewell);
}

void TestServer::greet(std::vector<Output> outputs, Listener listener) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_greetings[index(listener)] = std::move(outputs);
}

void TestServer::post(std::vector<Delivery> deliveries) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stop || !m_thread.joinable())
        return;
    m_work.push_back(
        [this, deliveries = std::move(deliveries)]() mutable { deliver(std::move(deliveries)); });
    wake();
}

void TestServer::setNotice(Notice notice) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_notice = std::move(notice);
}

void TestServer::setRoundEnd(std::function<void()> roundEnd) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_roundEnd = std::move(roundEnd);
}

void TestServer::setHeldLimit(size_t bytes) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_heldLimit = bytes;
}

void TestServer::setOutgoingLimit(size_t bytes) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_outgoingLimit = bytes;
}

bool TestServer::push(const Output& output, Listener listener) {
    bool queued = false;
    runOnServer([&] {
        for (auto it = m_connections.rbegin(); it != m_connections.rend(); ++it) {
            Connection& connection = **it;
            if (connection.listener == listener && connection.open()) {
                enqueue(connection, {output});
                queued = true;
                return;
            }
        }
    });
    return queued;
}

void TestServer::notePoll() {
    runOnServer([this] {
        for (auto& connection : m_connections) {
            if (!connection->queue.empty())
                ++connection->polls;
        }
    });
}

void TestServer::trigger(const std::string& name) {
    runOnServer([this, name] { ++m_triggers[name]; });
}

void TestServer::silence(bool silent) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_silent = silent;
}

void TestServer::keepRecords(bool keep) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_keepRecords = keep;
}

std::vector<Received> TestServer::received() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received;
}

std::vector<std::string> TestServer::problems() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> problems = m_problems;
    if (m_problemsDropped > 0)
        problems.push_back(std::to_string(m_problemsDropped) + " further problems were not kept");
    return problems;
}

void TestServer::problem(const std::string& text) {
    if (m_problems.size() < kMaxProblems)
        m_problems.push_back(text);
    else
        ++m_problemsDropped;
}

int TestServer::connections() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_accepted;
}

int TestServer::disconnects() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_ended;
}

uint64_t TestServer::idleRounds() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_idleRounds;
}

bool TestServer::waitForMessages(size_t count, std::chrono::milliseconds limit) const {
    return waitFor(limit, [&] { return m_received.size() >= count; });
}

bool TestServer::waitForConnections(int count, std::chrono::milliseconds limit) const {
    return waitFor(limit, [&] { return m_accepted >= count; });
}

bool TestServer::waitForDisconnects(int count, std::chrono::milliseconds limit) const {
    return waitFor(limit, [&] { return m_ended >= count; });
}

bool TestServer::waitForScriptDone(std::chrono::milliseconds limit) const {
    return waitFor(limit, [&] {
        return m_script.empty() && std::all_of(m_connections.begin(), m_connections.end(), [](const auto& c) {
                   return c->queue.empty() && c->out.empty();
               });
    });
}

bool TestServer::waitFor(std::chrono::milliseconds limit, const std::function<bool()>& done) const {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, limit, done);
}

void TestServer::wake() const {
    char byte = 1;
    // A full pipe already holds a wake-up, so a failed write loses nothing.
    [[maybe_unused]] ssize_t written = ::write(m_wakeWrite, &byte, 1);
}

void TestServer::runOnServer(std::function<void()> work) {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_thread.joinable() || m_stop)
        return;
    m_work.push_back(std::move(work));
    uint64_t ticket = ++m_workPosted;
    wake();
    if (!m_changed.wait_for(lock, kWait, [&] { return m_workDone >= ticket || m_stop; }))
        problem("the server thread did not take a request in time");
}

void TestServer::run() {
    // Kept from round to round: a busy server does not make them again for every round.
    std::vector<pollfd> polled;
    std::vector<Ready> ready;
    for (;;) {
        polled.clear();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stop)
                return;
            polled.push_back(pollfd{m_wakeRead, POLLIN, 0});
            // A negative descriptor is left out of the wait and reports nothing.
            for (int fd : m_listeners)
                polled.push_back(pollfd{m_acceptPaused ? -1 : fd, POLLIN, 0});
            for (const auto& connection : m_connections) {
                short events = POLLIN;
                if (!connection->out.empty())
                    events |= POLLOUT;
                polled.push_back(pollfd{connection->fd, events, 0});
            }
        }
        int timeout = -1;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            timeout = m_acceptPaused ? kAcceptRetryMs : -1;
            // Requests held over from the last round are served in the next one, at once.
            if (anyBacklog())
                timeout = 0;
        }
        const int woken = ::poll(polled.data(), polled.size(), timeout);
        if (woken < 0 && errno != EINTR) {
            std::lock_guard<std::mutex> lock(m_mutex);
            problem("the server's wait failed, errno " + std::to_string(errno));
            m_stop = true;
            m_changed.notify_all();
            return;
        }
        ready.clear();
        for (const pollfd& entry : polled)
            ready.push_back(Ready{entry.fd, woken < 0 ? short(0) : entry.revents});
        std::lock_guard<std::mutex> lock(m_mutex);
        // A wait of 0 (for held-over requests) timing out is no retry time passing.
        serveRound(ready, woken == 0 && timeout != 0);
        m_changed.notify_all();
    }
}

void TestServer::serveRound(const std::vector<Ready>& ready, bool timedOut) {
    bool busy = timedOut || ready[0].events != 0;
    if (ready[0].events != 0) {
        char drain[64];
        while (::read(m_wakeRead, drain, sizeof(drain)) > 0) {
        }
    }
    // Only this thread changes the connection list, so it still lines up with what was polled.
    for (size_t i = 3; i < ready.size(); ++i) {
        Connection& connection = *m_connections[i - 3];
        if (ready[i].events & (POLLIN | POLLHUP | POLLERR)) {
            readFrom(connection);
        } else if (connection.backlog) {
            // Its socket may have nothing new: the requests it already holds get their turn.
            decodeFrom(connection);
            dropDecoded(connection);
            busy = true;
        }
        busy = busy || ready[i].events != 0;
    }
    boundHeldInAll();
    if (m_acceptPaused && timedOut)
        m_acceptPaused = false;
    if ((ready[1].events & POLLIN) || timedOut)
        busy = acceptOn(Listener::Lobby) || busy;
    if ((ready[2].events & POLLIN) || timedOut)
        busy = acceptOn(Listener::Game) || busy;
    if (!busy)
        ++m_idleRounds;
    // Nothing can post work while this thread holds the lock, so all of it is done here.
    while (!m_work.empty()) {
        auto work = std::move(m_work.front());
        m_work.pop_front();
        work();
    }
    // Before the writes: what this round logged is out before its replies reach anyone.
    if (m_roundEnd)
        m_roundEnd();
    for (auto& connection : m_connections)
        pump(*connection);
    endFinishedConnections();
    m_workDone = m_workPosted;
}

void TestServer::endFinishedConnections() {
    // What the farewell writes can end further connections, so this runs until none is left.
    for (;;) {
        std::vector<int> ended;
        for (auto it = m_connections.begin(); it != m_connections.end();) {
            if (!(*it)->open()) {
                endSkippedRun(**it);
                endConnection(**it);
                ended.push_back((*it)->id);
                it = m_connections.erase(it);
                ++m_ended;
            } else {
                ++it;
            }
        }
        // A descriptor came free: the listeners may be waited on again.
        if (!ended.empty())
            m_acceptPaused = false;
        if (ended.empty() || !m_farewell)
            return;
        for (int id : ended)
            deliver(m_farewell(id));
        for (auto& connection : m_connections)
            pump(*connection);
    }
}

bool TestServer::acceptOn(Listener which) {
    bool took = false;
    while (!m_acceptPaused) {
        int fd = ::accept4(m_listeners[index(which)], nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0 && (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)) {
            // The connection stays queued, so the listener stays readable: waiting on it now would
            // spin. It is taken once a connection of this server ends (or at the next retry).
            const int error = errno;
            m_acceptPaused = true;
            if (m_notice)
                m_notice("out of descriptors (" + std::string(std::strerror(error)) +
                         "): new connections wait until one closes");
            return took;
        }
        if (fd < 0 && (errno == EINTR || errno == ECONNABORTED || errno == EPROTO || errno == EPERM))
            continue;
        if (fd < 0)
            return took;
        took = true;
        // Each scripted write leaves as its own segment, so split replies really arrive split.
        int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
        auto connection = std::make_unique<Connection>();
        connection->fd = fd;
        connection->id = m_accepted++;
        connection->listener = which;
        enqueue(*connection, m_greetings[index(which)]);
        m_connections.push_back(std::move(connection));
    }
    return took;
}

void TestServer::readFrom(Connection& connection) {
    if (connection.cut)
        return;
    char chunk[65536];
    size_t taken = 0;
    // A connection that still holds a round's worth of requests waits for them to be served
    // before it reads more: what it sends meanwhile stays in the socket. An unfinished message
    // goes on being read, up to the bounds of what may be held.
    if (connection.backlog && connection.in.size() - connection.start >= kReadPerRound)
        taken = kReadPerRound;
    // What is left waits for the next round, which comes at once: the socket is still readable.
    while (taken < kReadPerRound) {
        ssize_t n = ::recv(connection.fd, chunk, sizeof(chunk), MSG_DONTWAIT);
        if (n > 0) {
            connection.in.append(chunk, static_cast<size_t>(n));
            taken += static_cast<size_t>(n);
            // A short read took all there was: asking again would only answer EAGAIN. What comes
            // meanwhile makes the socket readable for the next round.
            if (static_cast<size_t>(n) < sizeof(chunk))
                break;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            connection.gone = true;
        break;
    }
    decodeFrom(connection);
    // Decoded bytes leave once per round, so a burst of small messages costs linear time.
    dropDecoded(connection);
    if (connection.in.size() > kMaxHeld && !connection.cut)
        cut(connection, "sent " + std::to_string(connection.in.size()) + " bytes that form no message");
}

void TestServer::boundHeldInAll() {
    for (;;) {
        size_t total = 0;
        Connection* most = nullptr;
        for (auto& connection : m_connections) {
            if (connection->cut)
                continue;
            total += connection->in.size();
            if (!most || connection->in.size() > most->in.size())
                most = connection.get();
        }
        if (total <= m_heldLimit || !most)
            return;
        cut(*most, "holds " + std::to_string(most->in.size()) +
                       " bytes of unfinished input while all connections together hold more than " +
                       std::to_string(m_heldLimit));
    }
}

void TestServer::decodeFrom(Connection& connection) {
    int served = 0;
    connection.backlog = false;
    // A peer that has closed gets no later round: all it sent before the close is served now.
    const bool limited = !connection.gone;
    while (connection.start < connection.in.size() && !connection.cut) {
        if (limited && served == kRequestsPerRound) {
            connection.backlog = true;
            return;
        }
        const std::string_view rest(connection.in.data() + connection.start,
                                    connection.in.size() - connection.start);
        Packet packet(0);
        size_t consumed = 0;
        // Nearly every message has come whole: it is read at once, and the reader ends it where
        // the scan would. Only a message that has not come whole is followed by the scan, which
        // goes on from where it stopped, so that it is not read again from its first byte in
        // every round.
        ReadStatus status =
            connection.scan.size() == 0 ? readBer(rest, packet, consumed) : ReadStatus::NeedMore;
        if (status != ReadStatus::Complete) {
            const mp::protocol::ScanStatus scanned = connection.scan.scan(rest);
            // The scan has found the message's end: it is read once, whole.
            status = scanned == mp::protocol::ScanStatus::Invalid ? ReadStatus::Invalid
                     : scanned == mp::protocol::ScanStatus::NeedMore
                         ? ReadStatus::NeedMore
                         : readBer(rest.substr(0, connection.scan.size()), packet, consumed);
            if (status == ReadStatus::Invalid ||
                (scanned == mp::protocol::ScanStatus::Complete && status != ReadStatus::Complete)) {
                skipGarbage(connection);
                continue;
            }
            if (status == ReadStatus::NeedMore)
                return;
        }
        // A run of junk ends at a whole message: a pause for more bytes at a place that only
        // looked like a start does not split it.
        endSkippedRun(connection);
        connection.scan.reset();
        Received message = decoded(std::move(packet), std::string(rest.substr(0, consumed)));
        connection.start += consumed;
        message.connection = connection.id;
        message.listener = connection.listener;
        if (m_keepRecords)
            m_received.push_back(message);
        dispatch(connection, message);
        ++served;
    }
}

bool TestServer::anyBacklog() const {
    for (const auto& connection : m_connections) {
        if (connection->backlog && connection->open())
            return true;
    }
    return false;
}

void TestServer::skipGarbage(Connection& connection) {
    // The client skips a byte at a time; skipping straight to the next place where a message
    // could begin ends at the same byte, in one step. The scan that finds the place looks at each
    // byte a bounded number of times, so junk whose every possible start walks all that follows
    // still costs linear time; the counts stay with the bytes until they are dropped.
    const size_t next = mp::protocol::findMessageStart(connection.in, connection.start + 1, connection.looks,
                                                       connection.scan);
    connection.skipped += next - connection.start;
    connection.start = next;
}

void TestServer::dropDecoded(Connection& connection) {
    connection.in.erase(0, connection.start);
    connection.looks.erase(connection.looks.begin(),
                           connection.looks.begin() + std::min(connection.start, connection.looks.size()));
    connection.start = 0;
}

void TestServer::endSkippedRun(Connection& connection) {
    if (connection.skipped == 0)
        return;
    problem("connection " + std::to_string(connection.id) + " sent " + std::to_string(connection.skipped) +
            " bytes that are no message");
    connection.skipped = 0;
}

void TestServer::cut(Connection& connection, const std::string& why) {
    const std::string text = "connection " + std::to_string(connection.id) + " closed: it " + why;
    problem(text);
    if (m_notice)
        m_notice(text);
    connection.cut = true;
}

void TestServer::dispatch(Connection& connection, const Received& message) {
    if (!m_script.empty() && m_script.front().expect.matches(message)) {
        std::vector<Output> answers = std::move(m_script.front().answers);
        m_script.pop_front();
        enqueue(connection, answers);
        return;
    }
    auto handler = m_handlers.find(message.type);
    if (handler != m_handlers.end()) {
        enqueue(connection, handler->second(message));
        return;
    }
    if (m_service) {
        deliver(m_service(message));
        return;
    }
    if (message.type == kKeepAlive) {
        enqueue(connection, {Output::message(Packet(kKeepAliveAnswer))});
        return;
    }
    if (!m_script.empty())
        problem("expected " + m_script.front().expect.describe() + ", got " + message.describe());
}

void TestServer::deliver(std::vector<Delivery>&& deliveries) {
    for (Delivery& delivery : deliveries) {
        // Connections are numbered as they come and keep their order when one ends: every reply
        // of a busy server finds its connection by halving, not by a walk over all of them.
        auto found = std::lower_bound(m_connections.begin(), m_connections.end(), delivery.connection,
                                      [](const auto& connection, int id) { return connection->id < id; });
        // Writes for a connection that has ended or is ending are dropped.
        if (found != m_connections.end() && (*found)->id == delivery.connection && (*found)->open())
            enqueue(**found, std::move(delivery.output));
    }
}

void TestServer::enqueue(Connection& connection, const std::vector<Output>& outputs) {
    for (const Output& output : outputs)
        enqueue(connection, output);
}

void TestServer::enqueue(Connection& connection, const Output& output) {
    Output copy = output;
    enqueue(connection, std::move(copy));
}

void TestServer::enqueue(Connection& connection, Output&& output) {
    if (m_silent)
        return;
    if (connection.queue.empty())
        connection.polls = 0;
    // A reply's bytes move on into the queue: they are not copied again on their way out.
    for (Write& write : output.takeWrites()) {
        if (connection.cut)
            return;
        if (connection.waiting + write.bytes.size() > m_outgoingLimit && connection.droppable > 0)
            dropBehind(connection);
        if (connection.waiting + write.bytes.size() > m_outgoingLimit) {
            if (write.droppable) {
                ++connection.dropped;
                continue;
            }
            cut(connection, "reads too slowly: more than " + std::to_string(m_outgoingLimit) +
                                " bytes would wait to be written to it");
            return;
        }
        connection.waiting += write.bytes.size();
        if (write.droppable)
            connection.droppable += write.bytes.size();
        connection.queue.push_back(std::move(write));
    }
}

void TestServer::dropBehind(Connection& connection) {
    // Down to half the bound at once, so that a flood costs one pass over the queue now and then
    // rather than one per write.
    std::deque<Write> kept;
    for (Write& write : connection.queue) {
        if (write.droppable && connection.waiting > m_outgoingLimit / 2) {
            connection.waiting -= write.bytes.size();
            connection.droppable -= write.bytes.size();
            ++connection.dropped;
        } else {
            kept.push_back(std::move(write));
        }
    }
    connection.queue = std::move(kept);
    if (m_notice && connection.dropped > 0)
        m_notice("connection " + std::to_string(connection.id) + " reads too slowly: " +
                 std::to_string(connection.dropped) + " writes that may be lost were dropped, oldest first");
    connection.dropped = 0;
}

bool TestServer::gateOpen(const Connection& connection, const Write& write) const {
    if (connection.polls < write.polls)
        return false;
    if (write.trigger.empty())
        return true;
    auto fired = m_triggers.find(write.trigger);
    return fired != m_triggers.end() && fired->second > 0;
}

void TestServer::pump(Connection& connection) {
    while (connection.open()) {
        if (!connection.out.empty()) {
            ssize_t n = ::send(connection.fd, connection.out.data(), connection.out.size(),
                               MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                connection.out.erase(0, static_cast<size_t>(n));
                connection.waiting -= static_cast<size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;  // the rest goes when the socket is writable again
            connection.gone = true;
            return;
        }
        if (connection.queue.empty() || !gateOpen(connection, connection.queue.front()))
            return;
        Write next = std::move(connection.queue.front());
        connection.queue.pop_front();
        if (next.droppable)
            connection.droppable -= next.bytes.size();
        connection.polls = 0;
        if (!next.trigger.empty())
            --m_triggers[next.trigger];
        if (next.ending != Ending::None) {
            connection.ending = next.ending;
            return;
        }
        connection.out = std::move(next.bytes);
    }
}

void TestServer::endConnection(Connection& connection) {
    if (!connection.gone && !connection.cut) {
        // Unread input would turn an orderly close into a reset, so it is read and dropped first,
        // up to a bound: a client that keeps writing is not waited for.
        char drain[4096];
        size_t drained = 0;
        ssize_t n = 0;
        while (drained < kMaxDrain && (n = ::recv(connection.fd, drain, sizeof(drain), MSG_DONTWAIT)) > 0)
            drained += static_cast<size_t>(n);
        if (connection.ending == Ending::Reset) {
            linger abort{1, 0};
            ::setsockopt(connection.fd, SOL_SOCKET, SO_LINGER, &abort, sizeof(abort));
        }
    }
    ::close(connection.fd);
}

}  // namespace testserver
