// A deliberately crowded card-table frame of 2,000 sprites and labels at the sizes the game's
// screens use: the felt, hands of cards put together from their parts (background, ranks and
// suits in both corners, the big suit or the court figure), buttons with their captions, icons,
// avatars with their names and balances, and lines of table text. Cards in a hand overlap as
// they do on a table. The painter benchmark paints it; a snapshot test checks it is painted.
#pragma once

#include <vector>

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace testsupport {

struct BusyTable {
    static constexpr int kItems = 2000;

    // Sprites nothing else is drawn over, at their centres (the last card of each hand).
    std::vector<engine::Sprite*> uncovered;

    // Builds the frame on the scene (800 x 480); the card and family pictures of the test
    // manifests must be on the search path.
    void build(engine::Node* scene);
};

}  // namespace testsupport
