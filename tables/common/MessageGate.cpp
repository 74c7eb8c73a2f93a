// The message gate: the hold, the pass at once and the release of one waiting message.
#include "tables/common/MessageGate.h"

#include <utility>

MessageGate::MessageGate(Holds holds, AtOnce atOnce, Handler handler)
    : m_holds(std::move(holds)), m_atOnce(std::move(atOnce)), m_handler(std::move(handler)) {}

void MessageGate::push(std::unique_ptr<Message> message) {
    if (m_atOnce && m_atOnce(*message)) {
        m_handler(*message);
        return;
    }
    m_waiting.push_back(std::move(message));
}

bool MessageGate::release() {
    if (m_waiting.empty() || (m_holds && m_holds()))
        return false;
    // Out of the queue before the handler runs: the handler may push or release again.
    std::unique_ptr<Message> message = std::move(m_waiting.front());
    m_waiting.pop_front();
    m_handler(*message);
    return true;
}
