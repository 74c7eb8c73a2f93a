// The top-up screen in its tab set.
#include "account/ShorechaScene.h"

ShorechaScene* ShorechaScene::scene() {
    return engine::makeNode<ShorechaScene>();
}
