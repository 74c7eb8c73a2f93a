// The connection manager and its connection worker.
//
// Locking: the main thread takes the lock only around the shared values and the calls on the
// client, and lets it go before it calls the resolver (whose stored answers call back at once,
// into stepConnect), the one-shot sender or the overlay's hooks, which may call the manager again.
#include "mplib/connection/MpClientManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <thread>
#include <utility>

#include "engine/Action.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Pacer.h"
#include "engine/ResetRegistry.h"
#include "engine/Stage.h"
#include "mplib/connection/MpManager.h"
#include "mplib/connection/MpTcpManager.h"
#include "state/Config.h"

using mp::protocol::MpClient;
using mp::protocol::MpMessage;

namespace {

using Lock = std::lock_guard<std::mutex>;

MpClientManager* g_instance = nullptr;  // under the manager's lock

MpClientManager::NoticeHook g_notificationInClient;
std::function<void()> g_resetClient;
std::function<void()> g_backToLogin;

// The connection worker: started by the first manager, it runs until the process ends (or a
// test stops it); it waits on the engine's pacer, so a test's clock drives it.
class Worker {
public:
    ~Worker() { stop(); }

    void start(void (*round)()) {
        if (m_thread.joinable())
            return;
        m_stop = false;
        m_thread = std::thread([this, round] {
            while (engine::Pacer::wait(1.0, m_stop))
                round();
        });
    }
    void stop() {
        if (!m_thread.joinable())
            return;
        m_stop = true;
        engine::Pacer::wakeAll();
        m_thread.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

Worker& worker() {
    static Worker instance;
    return instance;
}

// Calls its function once its duration has passed (the reply time-out on the timer node).
class DelayedCall : public engine::Action {
public:
    DelayedCall(double seconds, std::function<void()> fn) : Action(seconds), m_fn(std::move(fn)) {}

    void update(float t) override {
        if (t < 1.0f || m_called)
            return;
        m_called = true;
        // The call may stop this action; keep what it needs on the stack.
        std::function<void()> fn = m_fn;
        fn();
    }

private:
    std::function<void()> m_fn;
    bool m_called = false;
};

}  // namespace

std::mutex& MpClientManager::managerMutex() {
    static std::mutex mutex;
    return mutex;
}

MpClientManager* MpClientManager::getInstance() {
    MpClientManager* made = nullptr;
    {
        Lock lock(managerMutex());
        if (g_instance)
            return g_instance;
        made = g_instance = new MpClientManager();
    }
    // After the manager is in place, so the worker's first round can already see it.
    worker().start(&MpClientManager::logicConnect);
    engine::ResetRegistry::add("MpClientManager", [] {
        detroyInstance();
        stopWorker();
    });
    return made;
}

void MpClientManager::detroyInstance() {
    MpClientManager* old = nullptr;
    {
        Lock lock(managerMutex());
        old = std::exchange(g_instance, nullptr);
    }
    if (old)
        old->unscheduleUpdate();
    delete old;
}

void MpClientManager::stopWorker() {
    worker().stop();
}

namespace {
// The hooks capture screens that end with their test; the test rig's reset drops them.
void registerHookReset() {
    engine::ResetRegistry::add("MpClientManager hooks", [] {
        g_notificationInClient = nullptr;
        g_resetClient = nullptr;
        g_backToLogin = nullptr;
    });
}
}  // namespace

void MpClientManager::setNotificationInClient(NoticeHook hook) {
    registerHookReset();
    g_notificationInClient = std::move(hook);
}

void MpClientManager::setResetClient(std::function<void()> hook) {
    registerHookReset();
    g_resetClient = std::move(hook);
}

void MpClientManager::setBackToLogin(std::function<void()> hook) {
    registerHookReset();
    g_backToLogin = std::move(hook);
}

MpClientManager::MpClientManager() {
    // The timer node belongs to no scene: starting it makes its actions run all the same.
    m_timerNode = engine::Node::create();
    m_timerNode->onEnter();
}

MpClientManager::~MpClientManager() {
    if (engine::Stage::existing()) {
        unscheduleUpdate();
        m_timerNode->stopAllActions();
        m_timerNode->onExit();
    }
    m_timerNode.reset();
    m_connectToken.reset();
    clearQueue();
}

// --- Connect requests ---

bool MpClientManager::isSameServer(const std::string& a, const std::string& b) {
    if (a == b)
        return true;
    const auto pair = configuration::Config::getMainServerPair();
    if (pair.first.empty() || pair.second.empty())
        return false;
    return (a == pair.first && b == pair.second) || (a == pair.second && b == pair.first);
}

void MpClientManager::connect(const std::string& host, unsigned short port, const bool& force) {
    if (host.empty() || port == 0)
        return;
    if (!force) {
        Lock lock(managerMutex());
        if (port == m_storedPort && (host == m_storedHost || isSameServer(host, m_resolvedAddress)))
            return;
    }
    singleConnect(host, port);
}

void MpClientManager::connect(const std::string& host, const std::string& port, const bool& force) {
    // strtoll saturates instead of overflowing; the cast keeps the low 16 bits.
    const long long value = std::strtoll(port.c_str(), nullptr, 10);
    connect(host, static_cast<unsigned short>(static_cast<unsigned long long>(value) & 0xFFFF), force);
}

void MpClientManager::singleConnect(const std::string& host, unsigned short port) {
    unscheduleUpdate();
    cancelReconnectPause();
    {
        Lock lock(managerMutex());
        m_clientStatus = MpClientStatus::Idle;
        m_storedHost = host;
        m_storedPort = port;
        m_ready = false;
        m_connectedOnce = false;
    }
    cancelKeepAliveAnswer();
    clearQueue();
    m_connectToken = std::make_shared<int>(0);
    std::weak_ptr<int> token = m_connectToken;
    // Without the lock: a stored answer comes back at once, into stepConnect.
    configuration::Config::getInstance()->getIpByHost(host, this, [this, token](const std::string& address) {
        if (!token.expired())
            stepConnect(address);
    });
}

void MpClientManager::stepConnect(const std::string& address) {
    {
        Lock lock(managerMutex());
        m_resolvedAddress = address;
        connectClient();
        engine::Log::line("start connect 1");
    }
    m_threadStart = false;
    m_sendFailures = 0;
    m_lostInARow = 0;
    scheduleUpdate();
}

void MpClientManager::reconnect() {
    unscheduleUpdate();
    // The wait belonged to the old connection; the new one answers keep-alives of its own.
    cancelKeepAliveAnswer();
    {
        Lock lock(managerMutex());
        m_reconnectPaused = false;
        connectClient();
    }
    m_threadStart = false;
    m_sendFailures = 0;
    scheduleUpdate();
}

void MpClientManager::connectClient() {
    if (engine::Stage* stage = engine::Stage::existing())
        m_connectStarted = stage->getTime();
    m_noAddress = m_resolvedAddress.empty();
    if (m_noAddress) {
        // The host has no address: connect nowhere. A fresh client drops any earlier connection,
        // so nothing goes to the previous server; the next frame's check gives the connect up.
        m_client = std::make_shared<MpClient>();
        m_ready = false;
        m_clientStatus = MpClientStatus::Connecting;
        return;
    }
    // Every attempt is a new socket and a new connect: the client closes what it had first.
    if (!m_client)
        m_client = std::make_shared<MpClient>();
    m_client->connect(m_resolvedAddress, m_storedPort);
    m_clientStatus = MpClientStatus::Connecting;
    m_ready = getReadyForMpClient();
    if (m_ready) {
        m_clientStatus = MpClientStatus::Connected;
        m_connectedOnce = true;
    }
}

MpClientManager::ConnectCheck MpClientManager::checkConnect() const {
    const bool failed = m_noAddress || !m_client || m_client->connectFailed();
    const engine::Stage* stage = engine::Stage::existing();
    const double waited = stage ? stage->getTime() - m_connectStarted : 0;
    const double limit = m_connectedOnce ? kReconnectSeconds : kConnectSeconds;
    if (!failed && waited < limit)
        return ConnectCheck::Going;
    return m_connectedOnce ? ConnectCheck::LostForGood : ConnectCheck::NeverMade;
}

void MpClientManager::giveUp(bool lost, const char* why) {
    engine::Log::print("[MpClientManager] %s\n", why);
    {
        Lock lock(managerMutex());
        // A connect in progress stops here too: no late handshake may revive a given-up target.
        if (m_client)
            m_client->close();
    }
    if (lost) {
        disconnect(true);
        return;
    }
    disconnect(false);
    if (g_notificationInClient)
        g_notificationInClient(kUnreachableNotice, nullptr, nullptr);
}

// --- The per-frame step ---

void MpClientManager::update(float) {
    ConnectCheck check = ConnectCheck::Going;
    {
        Lock lock(managerMutex());
        if (m_clientStatus == MpClientStatus::Idle) {
            connectClient();
            return;
        }
        if (m_clientStatus != MpClientStatus::Connected) {
            // The worker completes the connect; this frame only looks whether it has failed.
            check = checkConnect();
            if (check == ConnectCheck::Going)
                return;
        }
    }
    if (check == ConnectCheck::NeverMade) {
        giveUp(false, "the server cannot be reached");
        return;
    }
    if (check == ConnectCheck::LostForGood) {
        giveUp(true, "the connection was lost and could not be made again");
        return;
    }
    attackMessage();
    getMessageOutThread();
}

void MpClientManager::attackMessage() {
    std::unique_ptr<MpMessage> message = getMessage();
    if (!message)
        return;
    bool sent = false;
    {
        Lock lock(managerMutex());
        if (getState() == 1)
            return;  // the client is in error: the message is discarded unsent
        try {
            sent = m_client && m_client->sendMessage(message.get());
        } catch (const std::exception&) {
            sent = false;
        }
    }
    if (sent) {
        m_sendFailures = 0;
        if (message->getType() == kKeepAliveType)
            armKeepAliveAnswer();
        return;
    }
    if (m_sendFailures < kSendRetries) {
        ++m_sendFailures;
        rePopback(std::move(message));
        return;
    }
    engine::Log::line("send by mptcp");
    reconnect();
    MpTcpManager::create()->sendMessage(message.release(), m_waittingResponse);
    m_sendFailures = 0;
}

void MpClientManager::getMessageOutThread() {
    MpMessage* received = nullptr;
    int state = 0;
    {
        Lock lock(managerMutex());
        received = getMessageForMpClient();
        state = getState();
    }
    if (received) {
        cancelKeepAliveAnswer();
        // The keep-alive's answer only tells that the server is there: no screen reads it.
        if (received->getType() == kKeepAliveAnswerType)
            delete received;
        else
            MpManager::getInstance()->push_back(received);
        m_lostInARow = 0;
        m_waittingResponse = false;
        getMessageInThread();
        if (g_resetClient)
            g_resetClient();
        return;
    }
    if (state == 1) {
        engine::Log::line("start connect 2");
        connectionLost();
    }
}

void MpClientManager::connectionLost() {
    const double pause = reconnectPause();
    m_lostInARow = std::min(m_lostInARow + 1, 64);
    if (pause <= 0) {
        reconnect();
        return;
    }
    // Against a server that ends every connection, or sends what can never be read, reconnecting
    // every frame only hammers it. Meanwhile nothing is sent and nothing is dropped: the queue
    // waits for the new connection, and the reply time-out keeps running.
    unscheduleUpdate();
    {
        Lock lock(managerMutex());
        m_reconnectPaused = true;
        m_ready = false;
        m_clientStatus = MpClientStatus::Connecting;
    }
    auto* wait = engine::makeAction<DelayedCall>(pause, [this] { reconnect(); });
    wait->setTag(kReconnectPauseTag);
    m_timerNode->runAction(wait);
}

double MpClientManager::reconnectPause() const {
    // After a connection that delivered a message, or the first one of a connect request.
    if (m_lostInARow == 0)
        return 0;
    const int doublings = std::min(m_lostInARow - 1, 16);
    return std::min(kLongestReconnectPause, std::ldexp(kShortestReconnectPause, doublings));
}

void MpClientManager::cancelReconnectPause() {
    if (m_timerNode)
        m_timerNode->stopActionByTag(kReconnectPauseTag);
    m_lostInARow = 0;
    Lock lock(managerMutex());
    m_reconnectPaused = false;
}

// --- The outgoing queue and the reply time-out ---

void MpClientManager::sendMessage(MpMessage* message, bool awaitReply) {
    if (!message)
        return;
    m_messages.emplace_front(message);
    m_waittingResponse = awaitReply;
    getMessageInThread();
    if (awaitReply)
        armReplyTimeout();
}

void MpClientManager::rePopback(std::unique_ptr<MpMessage> message) {
    m_messages.push_back(std::move(message));
}

std::unique_ptr<MpMessage> MpClientManager::getMessage() {
    if (m_messages.empty())
        return nullptr;
    std::unique_ptr<MpMessage> oldest = std::move(m_messages.back());
    m_messages.pop_back();
    return oldest;
}

void MpClientManager::clearQueue() {
    m_messages.clear();
}

void MpClientManager::getMessageInThread() {
    if (m_timerNode)
        m_timerNode->stopActionByTag(kReplyTimeoutTag);
}

void MpClientManager::armKeepAliveAnswer() {
    // The first unanswered keep-alive sets the time; later ones do not move it on.
    if (m_timerNode->getActionByTag(kKeepAliveAnswerTag))
        return;
    auto* wait = engine::makeAction<DelayedCall>(kKeepAliveAnswerSeconds, [this] {
        // Connected, yet silent: reconnecting to it would only meet the same silence.
        giveUp(true, "the server does not answer the keep-alive");
    });
    wait->setTag(kKeepAliveAnswerTag);
    m_timerNode->runAction(wait);
}

void MpClientManager::cancelKeepAliveAnswer() {
    if (m_timerNode)
        m_timerNode->stopActionByTag(kKeepAliveAnswerTag);
}

void MpClientManager::armReplyTimeout() {
    auto* timeout = engine::makeAction<DelayedCall>(kReplySeconds, [this] { disconnect(true); });
    timeout->setTag(kReplyTimeoutTag);
    m_timerNode->runAction(timeout);
}

// --- Ending a connection ---

void MpClientManager::disconnect(bool showNotice) {
    unscheduleUpdate();
    cancelReconnectPause();
    // A deliberate disconnect (a kick, a log-out) must not come back later as a lost connection.
    getMessageInThread();
    cancelKeepAliveAnswer();
    {
        Lock lock(managerMutex());
        m_ready = false;
        m_storedPort = 80;
        m_storedHost.clear();
    }
    m_threadStart = false;
    m_sendFailures = 0;
    m_waittingResponse = false;
    clearQueue();
    if (showNotice && g_notificationInClient) {
        g_notificationInClient(
            kLostConnectionNotice,
            [] {
                if (g_backToLogin)
                    g_backToLogin();
            },
            nullptr);
    }
    Lock lock(managerMutex());
    m_clientStatus = MpClientStatus::Idle;
}

void MpClientManager::close() {
    unscheduleUpdate();
    {
        Lock lock(managerMutex());
        if (m_client) {
            for (const auto& message : m_messages) {
                try {
                    m_client->sendMessage(message.get());
                } catch (const std::exception&) {
                }
            }
        }
    }
    clearQueue();
    disconnect(false);
}

void MpClientManager::flushQueue() {
    {
        Lock lock(managerMutex());
        // Without a working connection the queue stays as it is: nothing could take it.
        if (!m_client || m_clientStatus != MpClientStatus::Connected || getState() == 1)
            return;
        for (auto it = m_messages.rbegin(); it != m_messages.rend(); ++it) {
            try {
                m_client->sendMessage(it->get());
            } catch (const std::exception&) {
            }
        }
    }
    clearQueue();
}

// --- The client, under the lock ---

int MpClientManager::getState() {
    return m_client ? m_client->getState() : 0;
}

bool MpClientManager::getReadyForMpClient() {
    if (!m_client)
        return false;
    try {
        return m_client->isReady();
    } catch (const std::exception&) {
        return false;
    }
}

MpMessage* MpClientManager::getMessageForMpClient() {
    return m_client ? m_client->getMessage() : nullptr;
}

// --- The worker ---

void MpClientManager::logicConnect() {
    try {
        Lock lock(managerMutex());
        MpClientManager* manager = g_instance;
        if (!manager || manager->isMpClientNull())
            return;
        if (manager->m_clientStatus != MpClientStatus::Connecting || manager->m_reconnectPaused)
            return;
        manager->m_ready = manager->getReadyForMpClient();
        if (manager->m_ready) {
            manager->m_clientStatus = MpClientStatus::Connected;
            manager->m_connectedOnce = true;
        }
    } catch (const std::exception&) {
    }
}

// --- Scheduling ---

void MpClientManager::scheduleUpdate() {
    engine::Stage::instance().scheduler().scheduleUpdate(this, [this](float dt) { update(dt); });
}

void MpClientManager::unscheduleUpdate() {
    if (engine::Stage* stage = engine::Stage::existing())
        stage->scheduler().unscheduleUpdate(this);
}
