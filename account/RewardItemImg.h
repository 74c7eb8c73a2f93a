// The picture of a reward offer, named by the server: a placeholder shows until the picture has
// been fetched. It leaves the download queue when it is destroyed.
#pragma once

#include <cstddef>
#include <string>

#include "kit/WSprite.h"

class RewardItemImg : public WSprite {
public:
    // Shown while the offer's own picture is not there.
    static constexpr const char* kPlaceholder = "img_reward_2_99.png";

    // A reward's code names its picture file ("img_" + code + suffix) only while it is letters,
    // digits, "_" and "-" of at most 64 bytes: the code comes from the server, and a "../" in it
    // would point the picture look-up outside the picture folders. Otherwise an empty name (the
    // picture counts as not fetched yet).
    static constexpr size_t kLongestCode = 64;
    static std::string cachedFile(const std::string& code, const char* suffix);

    static RewardItemImg* create(const std::string& key);
    bool init() override;
    ~RewardItemImg() override;

    const std::string& getKey() const { return m_key; }

    explicit RewardItemImg(std::string key) : m_key(std::move(key)) {}

private:
    std::string m_key;
};
