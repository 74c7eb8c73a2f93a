// The player picture shown wherever a player appears: a built-in picture chosen by avatar number
// or a picture downloaded from the player's social account, both cut to the picture rectangle,
// with a name line and a VIP badge, and a callback run when the picture is tapped.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Label.h"
#include "engine/Node.h"
#include "kit/WButtonSprite.h"
#include "kit/WNodeCutted.h"
#include "kit/WSprite.h"

class Avatar : public engine::Node {
public:
    // The picture rectangle, centred on the avatar's origin.
    static constexpr float kWidth = 91;
    static constexpr float kHeight = 69;

    // Initialised, with the name hidden.
    static Avatar* create();
    bool init() override;

    // Hands the avatar to the avatar manager, which shows the built-in picture of the number or
    // the downloaded picture of the social account.
    void setAvatarId(int avatarNumber, std::string socialId, std::string extra);
    // Above 0 the badge shows that level's frame; 0 or less hides it and keeps its frame.
    void setVipLevel(int level);
    void showVip(bool show);
    void showInfor(bool show);
    void setName(const std::string& name);
    std::string getName() const;
    // Both pictures take the opacity; the name and the badge keep theirs.
    void setOpacity(uint8_t opacity) override;
    // Taps on the default picture (they start off).
    void enableTouch(bool enabled);
    WButtonSprite* getAvatar() const { return m_avatar; }
    WSprite* getAvatarFacebook() const { return m_avatarFacebook; }
    // The picture rectangle; the node's own content size stays zero.
    const engine::Size& getContentSize() const override { return m_avatarSize; }
    // The name beside the picture, for the player's own avatar on the main screens.
    void resetPostionNameAndVipIcon();
    // A ring behind everything.
    void enableStroke();
    // The level and the picture scale are not shown by the avatar: both do nothing.
    void setLevel(int level);
    void setAvatarScale(float scale);

    virtual std::function<void()> getFuncShowInfo() { return m_funcShowInfo; }
    virtual void setFuncShowInfo(std::function<void()> fn) { m_funcShowInfo = std::move(fn); }
    virtual float getOriginScale() { return m_originScale; }
    virtual void setOriginScale(float scale) { m_originScale = scale; }

    engine::Label* getNameLabel() const { return m_name; }
    WSprite* getVipIcon() const { return m_vip; }

    Avatar() = default;
    ~Avatar() override;

private:
    std::function<void()> m_funcShowInfo;
    float m_originScale = 1;
    WButtonSprite* m_avatar = nullptr;
    WSprite* m_avatarFacebook = nullptr;
    engine::Label* m_name = nullptr;
    WSprite* m_vip = nullptr;
    engine::Size m_avatarSize{kWidth, kHeight};
};
