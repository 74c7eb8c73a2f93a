// What the lists of chat lines share (the chat panel's and the lobby chat box's): a clipped
// vertical list, and the layout with the newest line at the bottom, each earlier one standing on
// the line after it.
#pragma once

#include <vector>

#include "engine/Geometry.h"

namespace engine {
class Node;
class ScrollView;
}  // namespace engine
class ItemChatBox;

// A vertical list of `size` without bounce inside a clip of the same size at `position` in
// `parent`; the list does no clipping of its own.
engine::ScrollView* addClippedChatList(engine::Node* parent, const engine::Vec2& position,
                                       const engine::Size& size);

// Stands the listed lines, oldest first in `lines`, above a new line of height `newHeight` whose
// top is `gap` above the list's bottom: each line's top where the line below it ends. The list's
// new height is returned: the new line, the gap and every listed line, at least `minHeight`. The
// lines slide there in `seconds` when `mayMove` is set and that height equals `currentHeight`;
// otherwise they are placed at once.
float stackChatLines(const std::vector<ItemChatBox*>& lines, float newHeight, float gap, float minHeight,
                     float currentHeight, bool mayMove, double seconds);
