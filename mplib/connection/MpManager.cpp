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
    if (message)
        m_messages.emplace_back(message);
}

mp::protocol::MpMessage* MpManager::getMessenger() {
    if (m_messages.empty())
        return nullptr;
    mp::protocol::MpMessage* oldest = m_messages.front().release();
    m_messages.pop_front();
    return oldest;
}

void MpManager::clear() {
    m_messages.clear();
}
