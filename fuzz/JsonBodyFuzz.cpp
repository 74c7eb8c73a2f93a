// Feeds arbitrary bytes to the physics-body reader as a rigid-body description and asks it for
// bodies by the names the input itself holds: whatever the document's shape, reading it must
// neither trip the JSON library's type checks nor read out of bounds, and every point it gives
// is a number.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "kit/WJsonBody.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::setSilenced(true);
    WJsonBody* bodies = WJsonBody::getInstance();
    engine::Node* node = engine::Node::create();
    node->setContentSize(engine::Size(64, 32));
    node->setAnchorPoint(engine::Vec2(0.5f, 0.25f));
    bodies->parseJsonBytes(reinterpret_cast<const char*>(data), size);
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Names: the empty one, and every run of letters in the input.
    std::string name;
    for (size_t i = 0; i <= text.size(); ++i) {
        const bool letter = i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]));
        if (letter) {
            name += text[i];
            continue;
        }
        if (auto body = bodies->getPhysicsBody(node, name)) {
            for (const auto& polygon : body->polygons) {
                for (const auto& point : polygon) {
                    if (std::isnan(point.x) || std::isnan(point.y))
                        __builtin_trap();
                }
            }
        }
        name.clear();
    }
    bodies->clear();
    engine::ReleasePool::drain();
    return 0;
}
