// A reward offer of the reward screen: its picture, name and price. A stand-in.
#pragma once

#include "account/RewardItemImg.h"
#include "engine/Node.h"
#include "mplib/Records.h"

class RewardItem : public engine::Node {
public:
    static RewardItem* create(const StructRewardVIP& offer);
    bool init() override;

    const StructRewardVIP& getOffer() const { return m_offer; }
    RewardItemImg* getPicture() const { return m_picture; }

    explicit RewardItem(StructRewardVIP offer) : m_offer(std::move(offer)) {}

private:
    StructRewardVIP m_offer;
    RewardItemImg* m_picture = nullptr;
};
