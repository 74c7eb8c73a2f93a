// The log line of a message type that no route takes.
#include "mplib/MpRoutes.h"

#include "engine/Log.h"

namespace mp {

void logUnhandled(const char* poller, unsigned int type) {
    engine::Log::print("[route] %s: no handler for type %u\n", poller, type);
}

}  // namespace mp
