// The reward screen in its tab set.
#include "account/RewardScene.h"

RewardScene* RewardScene::scene() {
    return engine::makeNode<RewardScene>();
}
