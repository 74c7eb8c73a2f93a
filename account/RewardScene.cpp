// The rewards screen's stand-in.
#include "account/RewardScene.h"

RewardScene* RewardScene::scene() {
    return engine::makeNode<RewardScene>();
}

void RewardScene::showCardsReward(std::vector<StructRewardVIP> offers) {
    note("showCardsReward(" + std::to_string(offers.size()) + ")");
}

void RewardScene::showItemsReward(std::vector<StructRewardVIP> offers) {
    note("showItemsReward(" + std::to_string(offers.size()) + ")");
}

void RewardScene::rewardItemSuccess() {
    note("rewardItemSuccess()");
}

void RewardScene::showPheTranfer(unsigned char percent) {
    note("showPheTranfer(" + std::to_string(percent) + ")");
}
