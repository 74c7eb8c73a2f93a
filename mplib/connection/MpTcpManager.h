// The one-shot sender: a connection of its own to the configured game server that sends a few
// messages, optionally waits for one received message, and then ends itself (at the latest 15 s
// after it was made). The connection manager hands it a message that keeps failing, the purchase
// reporter its store receipt. Main thread only.
#pragma once

#include <deque>
#include <memory>

#include "engine/Ref.h"
#include "kit/WClock.h"
#include "mplib/MpClient.h"
#include "mplib/MpMessage.h"

class MpTcpManager : public engine::Ref {
public:
    // Spacing of the steps and the longest life, in seconds.
    static constexpr double kStepSeconds = 0.2;
    static constexpr double kLifeSeconds = 15.0;

    // Makes a sender that holds its own reference and starts connecting. The caller hands it its
    // messages at once and keeps no pointer: the sender ends (and is destroyed) by itself.
    static MpTcpManager* create();

    // Asks the configuration's resolver for the configured server; the answer connects this
    // sender's client on the configured port. An answer after the sender ended goes nowhere.
    void _connect();
    // Appends the message (taking ownership), sets whether one received message is awaited and
    // starts the per-frame steps.
    void sendMessage(mp::protocol::MpMessage* message, bool awaitReply);
    // One step, at most every 0.2 s: send what is queued, then read once while a reply is due.
    void update(float seconds);

protected:
    ~MpTcpManager() override;

private:
    MpTcpManager();
    // Stops the steps, forgets the resolver's answer and drops the sender's own reference.
    void finish();

    std::deque<std::unique_ptr<mp::protocol::MpMessage>> m_messages;
    std::unique_ptr<mp::protocol::MpClient> m_client;
    bool m_awaitReply = false;
    bool m_finished = false;
    WClock m_stepClock;
    WClock m_lifeClock;
};
