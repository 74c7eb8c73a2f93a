// A gallery scene of everything the painter draws: a picture of each family the picture tool
// makes, cards put together from their parts, a nine-slice, labels in a bitmap and a TrueType
// font with Vietnamese letters, a colour layer, nested and side-by-side clips, both kinds of
// progress and an edit box. The nodes the checks look at are kept by name.
#pragma once

#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace engine {
class EditBox;
class Label;
class Node;
class Sprite;
}  // namespace engine

namespace testsupport {

struct Gallery {
    static constexpr engine::Color3 kBackground{34, 82, 58};

    std::vector<engine::Sprite*> pictures;  // drawn whole, nothing over their centres
    std::vector<engine::Label*> labels;     // on plain background with room around them
    engine::EditBox* editBox = nullptr;
    // Design rectangles that a sprite covers but a clip hides, and the clips' insides.
    std::vector<engine::Rect> clippedAway;
    std::vector<engine::Rect> clippedIn;

    // Builds the gallery on the node (a scene of 800 x 480).
    void build(engine::Node* scene);
};

}  // namespace testsupport
