// A scene: the root node the stage runs. Its content size is the visible size; its tag tells the
// game code which kind of screen it is.
#pragma once

#include "engine/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

}  // namespace engine
