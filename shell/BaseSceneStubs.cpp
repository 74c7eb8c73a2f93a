// The request builders and handlers of the lobby traffic that are not built yet: each writes one
// log line with its name (never its arguments: some carry what the player typed), so that the
// dispatch and the screens' wiring can be followed. Each moves to its own source when its area
// of the traffic is built.
#include "engine/Log.h"
#include "shell/BaseScene.h"

void BaseScene::notBuiltYet(const char* name) {
    engine::Log::print("BaseScene::%s\n", name);
}

// A builder or handler of no result, with its parameter types.
#define NOT_BUILT_YET(name, ...)        \
    void BaseScene::name(__VA_ARGS__) { \
        notBuiltYet(#name);             \
    }
