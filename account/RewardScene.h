// The reward screen (14): the reward tab set of the top-up and reward screen, with the card and
// item rewards, the agents, the reward history and the gold transfer.
#pragma once

#include "account/ExchangeScreen.h"

class RewardScene : public ExchangeScreen {
public:
    static RewardScene* scene();

    RewardScene() : ExchangeScreen(TabSet::Reward) {}
};
