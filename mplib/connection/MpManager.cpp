// The incoming queue of received messages.
#include "mplib/connection/MpManager.h"

#include "engine/ResetRegistry.h"

namespace {
MpManager* g_instance = nullptr;
}

MpManager* MpManager::getInstance() {
    return engine::makeOnce(g_instance, "MpManager", [] { return new MpManager(); });
}

MpManager::~MpManager() {
    clear();
}

void MpManager::push_back(mp::protocol::MpMessage* message) {
    // Nulls are kept out so that a null from takeMessenger() can only mean an empty queue.
    if (message)
        m_messages.emplace_back(message);
}

std::unique_ptr<mp::protocol::MpMessage> MpManager::takeMessenger() {
    if (m_messages.empty())
        return nullptr;
    // Ownership moves out before the pop, which would otherwise delete the message along with its
    // slot.
    std::unique_ptr<mp::protocol::MpMessage> oldest = std::move(m_messages.front());
    m_messages.pop_front();
    return oldest;
}

mp::protocol::MpMessage* MpManager::getMessenger() {
    // With an empty queue this releases a null pointer, so the caller gets null.
    return takeMessenger().release();
}

void MpManager::clear() {
    m_messages.clear();
}
