// The scene root.
#include "engine/Scene.h"

#include "engine/Stage.h"

namespace engine {

Scene* Scene::create() {
    return makeNode<Scene>();
}

bool Scene::init() {
    setContentSize(Stage::instance().getVisibleSize());
    return true;
}

}  // namespace engine
