// The rewards screen: reward offers, claims, history, agents, exchange and transfers. A stand-in
// with its title, Back and what the hub hands it.
#pragma once

#include <vector>

#include "account/ExchangeScreen.h"
#include "mplib/Records.h"

class RewardScene : public ExchangeScreen {
public:
    static RewardScene* scene();

    void showCardsReward(std::vector<StructRewardVIP> offers);
    void showItemsReward(std::vector<StructRewardVIP> offers);
    void rewardItemSuccess();
    // The transfer fee, shown as "%d%%".
    void showPheTranfer(unsigned char percent);

public:
    RewardScene() : ExchangeScreen("txt_title_reward_scene") {}
};
