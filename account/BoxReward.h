// The detail box of a reward offer, with its picture. A stand-in.
#pragma once

#include "account/RewardItemImg.h"
#include "engine/Node.h"
#include "mplib/Records.h"

class BoxReward : public engine::Node {
public:
    static BoxReward* create();

    void showItemDetail(const StructRewardVIP& offer);

    RewardItemImg* getPicture() const { return m_picture; }

    BoxReward() = default;

private:
    RewardItemImg* m_picture = nullptr;
};
