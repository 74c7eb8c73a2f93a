// The shape of the overlay's process-wide layers (the overlay, the notice strip, the toasts):
// made on first use, holding a reference of their own, running on their own until a scene takes
// them as a child, and handed from scene to scene without cleanup so that their timers and
// actions go on. The test rig's reset takes them down.
#pragma once

#include <functional>
#include <utility>

#include "engine/Node.h"
#include "engine/ResetRegistry.h"

namespace shared_layer {

// Takes the layer off its scene (or stops it, when no scene holds it) and gives up the process's
// reference.
inline void drop(engine::Node* layer) {
    if (layer->getParent()) {
        layer->removeFromParent(engine::Cleanup::Yes);
    } else {
        layer->cleanup();
        layer->onExit();
    }
    layer->release();
}

// The layer in `slot`, made with `engine::makeNode<T>()` and started when the slot is empty;
// `made` runs once on a new layer, `dropped` after the reset took it down.
template <class T>
T* instance(T*& slot, const char* name, const std::function<void(T*)>& made = nullptr,
            std::function<void()> dropped = nullptr) {
    if (!slot) {
        slot = engine::makeNode<T>();
        slot->retain();
        slot->onEnter();
        if (made)
            made(slot);
        engine::ResetRegistry::add(name, [&slot, dropped = std::move(dropped)] {
            drop(std::exchange(slot, nullptr));
            if (dropped)
                dropped();
        });
    }
    return slot;
}

}  // namespace shared_layer
