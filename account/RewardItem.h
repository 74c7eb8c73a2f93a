// One offer of the VIP reward catalogue as a picture cell: the reward's picture, fetched when it
// is not on the device yet, over a plate with its price in gold. A horizontal card for kind 0
// (telco cards), a vertical one for any other kind. The owner places it and installs the tap.
#pragma once

#include <functional>

#include "account/RewardItemImg.h"
#include "engine/Label.h"
#include "kit/WSprite.h"
#include "mplib/Records.h"

class RewardItem : public WSprite {
public:
    static constexpr const char* kHorizontal = "img_rewarditem_bg_hoz.png";
    static constexpr const char* kVertical = "img_rewarditem_bg_ver.png";
    static constexpr const char* kFooter = "img_charge_item_money_bg_shop.png";
    static constexpr const char* kIcon = "img_task_2.png";
    // The file a fetched picture of the reward stays in.
    static constexpr const char* kCachedSuffix = ".load";

    static RewardItem* create(unsigned char kind, const StructRewardVIP& offer);
    bool init() override;

    virtual int getId() const { return m_id; }
    virtual void setId(int id) { m_id = id; }
    virtual std::function<void()> getFunCallback() const { return m_funCallback; }
    virtual void setFunCallback(std::function<void()> fn) { m_funCallback = std::move(fn); }

    RewardItemImg* getPicture() const { return m_picture; }
    WSprite* getFooter() const { return m_footer; }
    engine::Label* getPriceLabel() const { return m_price; }

    RewardItem(unsigned char kind, StructRewardVIP offer) : m_kind(kind), m_offer(std::move(offer)) {}

private:
    unsigned char m_kind;
    // Read while building only.
    StructRewardVIP m_offer;
    int m_id = 0;
    std::function<void()> m_funCallback;
    RewardItemImg* m_picture = nullptr;
    WSprite* m_footer = nullptr;
    engine::Label* m_price = nullptr;
};
