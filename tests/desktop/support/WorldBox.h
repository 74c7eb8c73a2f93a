// A node's box on screen, for the snapshot tests that check where things stand.
// Header only.
#pragma once

#include "engine/Geometry.h"
#include "engine/Node.h"

namespace snapshot_geometry {

// The node's bounding box in world units.
inline engine::Rect worldBox(const engine::Node* node) {
    const engine::Rect box = node->getBoundingBox();
    const engine::Vec2 low = node->getParent()->convertToWorldSpace(box.origin);
    const engine::Vec2 high = node->getParent()->convertToWorldSpace(
        engine::Vec2(box.origin.x + box.size.width, box.origin.y + box.size.height));
    return engine::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}

}  // namespace snapshot_geometry
