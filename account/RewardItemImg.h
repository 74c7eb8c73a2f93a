// The picture of a reward offer, named by the server: a placeholder shows until the picture has
// been fetched. It leaves the download queue when it is destroyed.
#pragma once

#include <string>

#include "kit/WSprite.h"

class RewardItemImg : public WSprite {
public:
    // Shown while the offer's own picture is not there.
    static constexpr const char* kPlaceholder = "img_reward_2_99.png";

    static RewardItemImg* create(const std::string& key);
    bool init() override;
    ~RewardItemImg() override;

    const std::string& getKey() const { return m_key; }

    explicit RewardItemImg(std::string key) : m_key(std::move(key)) {}

private:
    std::string m_key;
};
