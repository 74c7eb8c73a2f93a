// The loopback test game server: listens on 127.0.0.1 (a lobby port and a game port), runs a
// script of expected client messages and scripted answers on its own thread, records everything
// the client sends, and misbehaves on demand.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/testserver/BerWriter.h"
#include "tools/testserver/Script.h"

namespace testserver {

// Answers a message that no script step took; runs on the server thread with the server locked,
// so it must not call the server back.
using Handler = std::function<std::vector<Output>(const Received&)>;

// An output for one connection, named by its number (Received::connection).
struct Delivery {
    int connection = 0;
    Output output;
};
// Answers a message that neither a script step nor a standing answer took, with outputs for any
// of the open connections (a game hall's pushes to the other players at a table).
using Service = std::function<std::vector<Delivery>(const Received&)>;
// Told the number of a connection that just ended, either side; may write to the others.
using Farewell = std::function<std::vector<Delivery>(int connection)>;

// Where the server tells of what it did to protect itself (a connection closed for a bound, new
// connections held back at the descriptor limit); runs on the server thread with the server locked.
using Notice = std::function<void(const std::string&)>;

class TestServer {
public:
    // The default bound of every wait: generous, so that a slow sanitized run still passes.
    static constexpr std::chrono::milliseconds kWait{10000};
    // A client that holds more undecoded bytes than this is misbehaving and is closed.
    static constexpr size_t kMaxHeld = 4 * 1024 * 1024;
    // What all connections together may hold undecoded: past it, the one holding the most (a
    // client trickling an endless message) is closed.
    static constexpr size_t kMaxHeldInAll = 64 * 1024 * 1024;
    // What one connection may deliver in one round, so that one busy client cannot starve the rest.
    static constexpr size_t kReadPerRound = 256 * 1024;
    // How many requests of one connection are handled in one round: a write full of costly
    // requests is served a few at a time, in turn with every other connection; the rest waits in
    // its buffer (and, past a round's read, in the socket).
    static constexpr int kRequestsPerRound = 16;
    // The default bound of what may wait to be written to one connection.
    static constexpr size_t kOutgoingLimit = 1024 * 1024;
    // problems() keeps this many records and counts the rest.
    static constexpr size_t kMaxProblems = 1000;

    // Opens both listeners (port 0: an ephemeral port) and starts the server thread.
    explicit TestServer(uint16_t lobbyPort = 0, uint16_t gamePort = 0);
    // Stops the thread, joins it and closes every socket.
    ~TestServer();

    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // Whether both listeners are open and the thread runs.
    bool ok() const { return m_thread.joinable(); }
    static const char* host() { return "127.0.0.1"; }
    uint16_t port(Listener listener = Listener::Lobby) const;
    // Adds the game server's address to a lobby reply: tag 13 the host, tag 14 the port as text.
    void nameGameServer(Packet& reply) const;

    // Appends a script step. Steps are met strictly in order: each message the client sends is
    // checked against the first unmet step only; when it matches, the step's answers go, in order,
    // to the connection the message came on. Set steps up before the client sends what they expect.
    void expect(const Expect& expect, std::vector<Output> answers = {});
    // A standing answer to every message of the type that the first unmet step does not take. A
    // message that neither takes is a problem while a step is pending, and is only recorded when
    // the script is empty. Without a service, a keep-alive (32) that nothing takes is answered
    // with 33, as a game server does.
    void respond(uint32_t type, std::vector<Output> answers);
    void respond(uint32_t type, Handler handler);
    // The last resort for every message that the script and the standing answers leave, and the
    // notice of each ended connection. Both run on the server thread with the server locked, so
    // they must not call the server back. A message the service takes is no problem.
    void serve(Service service, Farewell farewell = Farewell());
    // Outputs for open connections from any thread (work finished off the server thread); the
    // server writes them in its next round. Outputs for a connection that has ended are dropped.
    void post(std::vector<Delivery> deliveries);
    void setNotice(Notice notice);
    // Called once in every round of the server's loop, before the round's writes go out, on the
    // server thread with the server locked (it must not call the server back): where a log
    // written line by line is flushed once.
    void setRoundEnd(std::function<void()> roundEnd);
    // A connection whose writes waiting to go would pass this many bytes is closed (a client that
    // reads nothing must not make the server grow without bound), once the writes that may be
    // dropped (Output::droppable) are gone, oldest first.
    void setOutgoingLimit(size_t bytes);
    // The bound of what all connections together may hold undecoded (kMaxHeldInAll by default).
    void setHeldLimit(size_t bytes);

    // What the server writes to every connection that the listener accepts from now on (none when
    // empty): a server that ends each connection at once, or greets each with the same bytes.
    void greet(std::vector<Output> outputs, Listener listener = Listener::Lobby);
    // Queues the output on the newest open connection of the listener, behind anything still
    // waiting there; returns once the server has written what was free to go. False when no
    // connection is open on that port.
    bool push(const Output& output, Listener listener = Listener::Lobby);
    // Tells the server that the client polled once: it counts towards the next waiting write of
    // every connection. Returns once the writes it released went out.
    void notePoll();
    // Fires a named trigger: it opens one write that waits for the name, now or, when none waits
    // yet, the next one to come. Returns as notePoll does.
    void trigger(const std::string& name);

    // Silence: from now on the server answers nothing and closes nothing (every answer, push,
    // greeting and close is dropped), yet it still accepts, reads and records; a server that hangs
    // with its connections open. False lets it speak again.
    void silence(bool silent);
    // Whether received() keeps every message (the default); a server that runs for hours keeps none.
    void keepRecords(bool keep);
    // Every message the client sent, in order of arrival (what arrives on a connection after the
    // server ended it is dropped unread).
    std::vector<Received> received() const;
    // What went against the script or the protocol: unexpected or undecodable messages.
    std::vector<std::string> problems() const;
    // Connections accepted so far on both ports, and connections ended by either side.
    int connections() const;
    int disconnects() const;
    // Rounds of the server's wait that found nothing to do (a listener reported a connection
    // that could not be taken): a server that waits properly has next to none.
    uint64_t idleRounds() const;

    // Bounded waits on the server's progress; false when the time ran out first.
    bool waitForMessages(size_t count, std::chrono::milliseconds limit = kWait) const;
    bool waitForConnections(int count, std::chrono::milliseconds limit = kWait) const;
    bool waitForDisconnects(int count, std::chrono::milliseconds limit = kWait) const;
    // Every script step met and every answer written.
    bool waitForScriptDone(std::chrono::milliseconds limit = kWait) const;

private:
    struct Connection;
    struct Step {
        Expect expect;
        std::vector<Output> answers;
    };

    // A descriptor the server thread waited on, and what it reported.
    struct Ready {
        int fd;
        short events;
    };

    void run();
    void serveRound(const std::vector<Ready>& ready, bool timedOut);
    // Takes the listener's waiting connections; false when it took none.
    bool acceptOn(Listener which);
    void readFrom(Connection& connection);
    // Closes the connections holding the most undecoded bytes while all of them hold too many.
    void boundHeldInAll();
    void decodeFrom(Connection& connection);
    // Whether some connection still holds requests it was not served this round.
    bool anyBacklog() const;
    // Moves past bytes at the front that are no message, up to the next place a message could start.
    void skipGarbage(Connection& connection);
    // Drops the decoded and skipped bytes at the front of the connection's input.
    void dropDecoded(Connection& connection);
    // Records the run of skipped bytes, if any, as one problem.
    void endSkippedRun(Connection& connection);
    void problem(const std::string& text);
    // Closes a connection that went over a bound; the notice and problems() say which and why.
    void cut(Connection& connection, const std::string& why);
    void dispatch(Connection& connection, const Received& message);
    void enqueue(Connection& connection, const std::vector<Output>& outputs);
    void enqueue(Connection& connection, const Output& output);
    void enqueue(Connection& connection, Output&& output);
    // Drops droppable writes waiting for a connection that reads too slowly, oldest first.
    void dropBehind(Connection& connection);
    void deliver(std::vector<Delivery>&& deliveries);
    void endFinishedConnections();
    void pump(Connection& connection);
    bool gateOpen(const Connection& connection, const Write& write) const;
    void endConnection(Connection& connection);
    // Runs `work` on the server thread and waits until it and the writes it released are done.
    void runOnServer(std::function<void()> work);
    void wake() const;
    bool waitFor(std::chrono::milliseconds limit, const std::function<bool()>& done) const;

    int m_listeners[2] = {-1, -1};
    uint16_t m_ports[2] = {0, 0};
    int m_wakeRead = -1;
    int m_wakeWrite = -1;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    bool m_stop = false;
    bool m_keepRecords = true;
    bool m_silent = false;
    std::deque<Step> m_script;
    std::map<uint32_t, Handler> m_handlers;
    Service m_service;
    Farewell m_farewell;
    std::vector<Output> m_greetings[2];
    std::vector<std::unique_ptr<Connection>> m_connections;
    int m_accepted = 0;
    int m_ended = 0;
    std::map<std::string, int> m_triggers;
    std::vector<Received> m_received;
    std::vector<std::string> m_problems;
    size_t m_problemsDropped = 0;
    Notice m_notice;
    std::function<void()> m_roundEnd;
    size_t m_outgoingLimit = kOutgoingLimit;
    size_t m_heldLimit = kMaxHeldInAll;
    // At the descriptor limit the listeners are left out of the wait until a connection ends.
    bool m_acceptPaused = false;
    uint64_t m_idleRounds = 0;
    std::deque<std::function<void()>> m_work;
    uint64_t m_workPosted = 0;
    uint64_t m_workDone = 0;

    std::thread m_thread;
};

}  // namespace testserver
