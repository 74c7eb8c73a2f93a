// The connection manager: the one object through which the program talks to the game server. It
// owns the protocol client, decides when a new connection is needed, sends one queued message
// per frame, moves received messages into the incoming queue, keeps the reply time-out, retries
// failed sends and hands a message that cannot be sent to the one-shot sender. A connection
// worker thread completes pending connects once a second.
//
// Threads: everything runs on the main thread except the worker's check. One lock guards the
// singleton pointer, the status, the ready flag, the connection target and every call on the
// client; the outgoing queue, the failure counter, the waiting flag and the time-out are the
// main thread's alone. The lock is never held while the resolver or the overlay is called.
//
// A lost connection (the client failed, or the server closed it) is made again at once when it
// had delivered a message; after connections that delivered none, the reconnects wait pauses
// that double up to a limit, and the queue waits with them.
//
// Every connect is watched: one that fails (refused, unreachable, a host without an address) or
// does not complete within its limit is given up. The first connection of a request that never
// came up tells the player the server cannot be reached; a reconnect after a lost connection
// that does not come up runs the lost-connection road (notice 1, back to the login screen). A
// keep-alive must be answered within a few seconds, or the server is taken for gone as well.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/Ref.h"
#include "mplib/MpClient.h"
#include "mplib/MpMessage.h"

namespace engine {
class Node;
}

enum class MpClientStatus : int {
    Idle = 0,        // no connection is wanted, or a host name is being resolved
    Connecting = 1,  // a connect has been started and is not complete
    Connected = 2,   // messages are sent and received every frame
};

class MpClientManager {
public:
    // Seconds a send that awaits a reply waits for any received message.
    static constexpr double kReplySeconds = 30.0;
    // Failed sends in a row after which the next failure goes to the one-shot sender.
    static constexpr int kSendRetries = 30;
    // Client notice shown when the connection is given up.
    static constexpr int kLostConnectionNotice = 1;
    // The action tag of the reply time-out on the timer node.
    static constexpr int kReplyTimeoutTag = 1;
    // The action tag of a reconnect waiting out its pause on the timer node.
    static constexpr int kReconnectPauseTag = 2;
    // The pause before a reconnect after connections that were lost without delivering a
    // message: the first such reconnect goes at once, the next after the shortest pause, each
    // later one after twice the pause before, up to the longest.
    static constexpr double kShortestReconnectPause = 1.0;
    static constexpr double kLongestReconnectPause = 30.0;
    // Client notice shown when a connection could not be made at all.
    static constexpr int kUnreachableNotice = 150;
    // Seconds a first connect may take before it is given up (an address that never answers).
    static constexpr double kConnectSeconds = 10.0;
    // Seconds a reconnect after a lost connection may take: the loss is told within seconds.
    static constexpr double kReconnectSeconds = 2.0;
    // The keep-alive request, the server's answer to it, and the seconds within which some
    // message must arrive after a keep-alive went out.
    static constexpr uint32_t kKeepAliveType = 32;
    static constexpr uint32_t kKeepAliveAnswerType = 33;
    static constexpr double kKeepAliveAnswerSeconds = 5.0;
    // The action tag of the keep-alive's answer wait on the timer node.
    static constexpr int kKeepAliveAnswerTag = 3;

    // The manager; the first call creates it, and the first manager starts the connection worker.
    // The test rig's reset destroys the manager and stops the worker.
    static MpClientManager* getInstance();
    // Stops the per-frame update and destroys the manager; the next getInstance() makes a fresh
    // one, with no connection target. The worker stays and skips its rounds meanwhile.
    static void detroyInstance();
    // Stops and joins the connection worker (tests); the next manager starts it again.
    static void stopWorker();

    // --- What the overlay and the hub install at start-up (main thread; any may stay empty) ---
    using NoticeHook =
        std::function<void(int code, std::function<void()> callbackOne, std::function<void()> callbackTwo)>;
    // TopLayer::notificationInClient: shows a client notice with its OK and Cancel actions.
    static void setNotificationInClient(NoticeHook hook);
    // TopLayer::resetClient: a received message has reached the incoming queue.
    static void setResetClient(std::function<void()> hook);
    // The OK action of the lost-connection notice: the hub becomes the running scene and shows
    // its login screen.
    static void setBackToLogin(std::function<void()> hook);

    // Asks for a connection to host:port. An empty host or port 0 does nothing; so does a request
    // for the server already wanted, unless force is set. A fresh connection discards the queue.
    void connect(const std::string& host, unsigned short port, const bool& force);
    // The same with the port as decimal text (its low 16 bits; no digits gives 0).
    void connect(const std::string& host, const std::string& port, const bool& force);
    // Queues the message (taking ownership). awaitReply arms the reply time-out; any send
    // cancels the time-out pending before it.
    void sendMessage(mp::protocol::MpMessage* message, bool awaitReply);
    // Drops the connection target and the queue; with showNotice, shows client notice 1 whose OK
    // goes back to the login screen. Cancels a pending reply time-out and a reconnect waiting
    // out its pause.
    void disconnect(bool showNotice);
    // The log-out flush: sends every queued message at once, newest first, then disconnects
    // without a notice.
    void close();
    // Sends every queued message at once, oldest first, over the current connection and empties
    // the queue; the connection stays. Without a connection it does nothing. Called before a connect
    // elsewhere, which would discard what is still queued for this server.
    void flushQueue();
    // The per-frame step while a connection is wanted.
    void update(float seconds);
    bool isReady() const { return m_ready.load(); }
    // The messages waiting to be sent, newest first (main thread; tests read what was queued).
    const std::deque<std::unique_ptr<mp::protocol::MpMessage>>& getQueuedMessages() const {
        return m_messages;
    }

    virtual MpClientStatus getClientStatus() { return m_clientStatus.load(); }
    virtual void setClientStatus(MpClientStatus status) { m_clientStatus.store(status); }
    virtual bool getReady() { return m_ready.load(); }
    virtual void setReady(bool ready) { m_ready.store(ready); }
    virtual bool getThreadStart() { return m_threadStart; }
    virtual void setThreadStart(bool threadStart) { m_threadStart = threadStart; }
    virtual bool getWaittingResponse() { return m_waittingResponse; }
    virtual void setWaittingResponse(bool waiting) { m_waittingResponse = waiting; }
    virtual ~MpClientManager();

    MpClientManager(const MpClientManager&) = delete;
    MpClientManager& operator=(const MpClientManager&) = delete;

private:
    MpClientManager();

    // The one lock of the class.
    static std::mutex& managerMutex();
    // The worker's round: completes a pending connect.
    static void logicConnect();

    void singleConnect(const std::string& host, unsigned short port);
    // The resolver's answer for the current connect request.
    void stepConnect(const std::string& address);
    // A new connect to the resolved address and stored port, without the resolver.
    void reconnect();
    // The client has failed or the server has closed: reconnects, at once or after a pause.
    void connectionLost();
    // The pause before the next reconnect (0: none), given the connections lost in a row.
    double reconnectPause() const;
    void cancelReconnectPause();
    // How the connect in progress stands (call with the lock held): still going, or given up
    // because it failed or ran past its limit.
    enum class ConnectCheck { Going, NeverMade, LostForGood };
    ConnectCheck checkConnect() const;
    // Ends a connection that cannot go on: closes the socket, drops the target and tells the
    // player (lost: notice 1 and the login screen; else the server cannot be reached).
    void giveUp(bool lost, const char* why);
    void armKeepAliveAnswer();
    void cancelKeepAliveAnswer();
    // Connects the client to the resolved address and stored port, and checks it at once.
    // Call with the lock held.
    void connectClient();
    void attackMessage();
    void getMessageOutThread();
    void rePopback(std::unique_ptr<mp::protocol::MpMessage> message);
    std::unique_ptr<mp::protocol::MpMessage> getMessage();
    // These four: call with the lock held.
    int getState();
    bool getReadyForMpClient();
    mp::protocol::MpMessage* getMessageForMpClient();
    bool isMpClientNull() const { return !m_client; }
    // Cancels the reply time-out.
    void getMessageInThread();
    void armReplyTimeout();
    void scheduleUpdate();
    void unscheduleUpdate();
    void clearQueue();
    // Whether two address texts name one server: equal, or the two addresses of the main pair.
    static bool isSameServer(const std::string& a, const std::string& b);

    std::atomic<MpClientStatus> m_clientStatus{MpClientStatus::Idle};
    std::atomic<bool> m_ready{false};
    bool m_threadStart = false;
    bool m_waittingResponse = false;
    // Newest at the front, oldest at the back.
    std::deque<std::unique_ptr<mp::protocol::MpMessage>> m_messages;
    engine::RefPtr<engine::Node> m_timerNode;
    std::shared_ptr<mp::protocol::MpClient> m_client;
    int m_sendFailures = 0;
    // Connections lost in a row without delivering a message since the last fresh connect; a
    // received message sets it back to 0.
    int m_lostInARow = 0;
    // A reconnect is waiting out its pause (under the lock): the worker leaves the dead client be.
    bool m_reconnectPaused = false;
    // Under the lock: whether this connect request has been connected at least once, whether the
    // resolver found no address, and the stage time at which the current connect began.
    bool m_connectedOnce = false;
    bool m_noAddress = false;
    double m_connectStarted = 0;

    // The connection target, under the lock.
    std::string m_storedHost;
    unsigned short m_storedPort = 80;
    std::string m_resolvedAddress;
    // Renewed at every connect request; a resolver answer for an older request, or for a manager
    // that is gone, finds its token expired and is dropped.
    std::shared_ptr<int> m_connectToken;
};
