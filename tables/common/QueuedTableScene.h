// A table that takes its messages through a queue of its own: a result of result type 1 is
// handled at once, every other message waits in arrival order and one is handed on a frame (while
// the table does not hold the queue); what still waits when the table goes is freed with it. It
// also keeps the money texts every such table shows: the stake label's shrink and a change's
// signed amount.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "tables/common/BaseGameScene.h"
#include "tables/common/MessageGate.h"

class QueuedTableScene : public BaseGameScene {
public:
    // The result notify's result-type tag, and the result type handled at once.
    static constexpr int kResultTypeTag = 48;
    static constexpr uint8_t kResultAtOnce = 1;

    // A result of result type 1 to executeNotWaitPacket now, everything else queued.
    void executePacket(std::unique_ptr<Message> message) override;
    // Hands one message to the handler of its type; a type without one is dropped.
    virtual void executeNotWaitPacket(const Message& message) = 0;
    size_t queuedCount() const { return m_queue.size(); }
    // Whether the message overtakes the queue.
    static bool passesAtOnce(const Message& message);

    // The money text of a change: "+1.500", "-1.500", "+0"; the magnitude is taken in 64 bits, so
    // the lowest int prints as it is.
    static std::string _moneyText(int change);

protected:
    QueuedTableScene();

    // The frame's one message: the oldest waiting one, unless the table holds the queue.
    void _frameQueue();
    // While this answers true the queue stands still (a deal running); never, here.
    virtual bool queueHolds() const { return false; }

private:
    MessageGate m_queue;
};
