// The types of the messages waiting in the connection manager's outgoing queue, oldest first.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "mplib/connection/MpClientManager.h"

namespace table_support {

inline std::vector<unsigned int> queuedTypes() {
    std::vector<unsigned int> types;
    const auto& messages = MpClientManager::getInstance()->getQueuedMessages();
    for (auto it = messages.rbegin(); it != messages.rend(); ++it)
        types.push_back((*it)->getType());
    return types;
}

inline size_t queuedCount(unsigned int type) {
    const std::vector<unsigned int> types = queuedTypes();
    return static_cast<size_t>(std::count(types.begin(), types.end(), type));
}

}  // namespace table_support
