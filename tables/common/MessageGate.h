// The gate a table's messages pass: held in order while the table says so (a deal or an
// animation runs), one let through a frame once it opens; a message that must pass at once does.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>

#include "mplib/MpMessage.h"

class MessageGate {
public:
    using Message = mp::protocol::MpMessage;
    // Whether the gate holds now.
    using Holds = std::function<bool()>;
    // Whether a message passes at once, held or not.
    using AtOnce = std::function<bool(const Message&)>;
    // What a message that passes is handed to.
    using Handler = std::function<void(const Message&)>;

    MessageGate(Holds holds, AtOnce atOnce, Handler handler);

    // A message in: one that passes at once goes to the handler now, the rest wait in order. The
    // gate owns each waiting message until its handler has run.
    void push(std::unique_ptr<Message> message);
    // The oldest waiting message to the handler unless the gate holds or nothing waits; whether
    // one passed.
    bool release();
    size_t size() const { return m_waiting.size(); }
    bool empty() const { return m_waiting.empty(); }
    void clear() { m_waiting.clear(); }

private:
    Holds m_holds;
    AtOnce m_atOnce;
    Handler m_handler;
    std::deque<std::unique_ptr<Message>> m_waiting;
};
