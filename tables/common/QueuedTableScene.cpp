// The queued table: the queue's rule for a result of type 1, one message a frame, the money texts.
#include "tables/common/QueuedTableScene.h"

#include <cstdlib>

#include "kit/WSupport.h"
#include "mplib/MpViews.h"

// Wires a message gate to three callbacks: hold the queue, overtake it, handle a message.
// executePacket feeds the gate on arrival and _frameQueue lets it release on a frame, and both
// ways lead to executeNotWaitPacket.
QueuedTableScene::QueuedTableScene()
    : m_queue([this] { return queueHolds(); }, &QueuedTableScene::passesAtOnce,
              [this](const Message& message) { executeNotWaitPacket(message); }) {}

bool QueuedTableScene::passesAtOnce(const Message& message) {
    uint8_t resultType = 0;
    // The type is tested first, so tag 48 is read only from a result notify; one whose tag cannot
    // be read waits.
    return message.getType() == MpResultGameNotifyMessage::kWireType &&
           message.getUInt8(kResultTypeTag, resultType) && resultType == kResultAtOnce;
}

void QueuedTableScene::executePacket(std::unique_ptr<Message> message) {
    m_queue.push(std::move(message));
}

void QueuedTableScene::_frameQueue() {
    m_queue.release();
}

std::string QueuedTableScene::_moneyText(int change) {
    const long long magnitude = std::llabs(static_cast<long long>(change));
    return std::string(change < 0 ? "-" : "+") +
           WSupport::convertMoneyAndAddDot(static_cast<unsigned>(magnitude));
}
