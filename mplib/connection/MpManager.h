// The queue of received messages: the network side appends each decoded message, and the one
// scene poller active at a time takes them out oldest first. Main thread only.
#pragma once

#include <deque>
#include <memory>

#include "mplib/MpMessage.h"

class MpManager {
public:
    // The queue; made on first use and kept until the process ends (the test rig resets it).
    static MpManager* getInstance();

    // Appends a received message and takes ownership of it; a null message is ignored.
    void push_back(mp::protocol::MpMessage* message);
    // Removes and returns the oldest message, or null when none waits. The pollers take with
    // it: the message has one owner from the queue to the handler, and a handler that keeps it
    // moves the pointer on.
    std::unique_ptr<mp::protocol::MpMessage> takeMessenger();
    // The same as a raw pointer that the caller must delete; kept for the documented interface,
    // new code takes with takeMessenger().
    mp::protocol::MpMessage* getMessenger();
    // Frees every queued message (tests reset the queue with it too).
    void clear();

    ~MpManager();
    MpManager(const MpManager&) = delete;
    MpManager& operator=(const MpManager&) = delete;

private:
    MpManager() = default;

    std::deque<std::unique_ptr<mp::protocol::MpMessage>> m_messages;
};
