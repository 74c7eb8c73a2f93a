// The overlay's share of the received messages. Until its own packets and the mini games' are
// handled here, each message it is handed writes one log line with its type, so that what the
// scenes forward to it can be followed.
#include "engine/Log.h"
#include "overlay/TopLayer.h"

void TopLayer::executePacket(const mp::protocol::MpMessage* message) {
    if (message)
        engine::Log::print("TopLayer::executePacket %u\n", message->getType());
}
