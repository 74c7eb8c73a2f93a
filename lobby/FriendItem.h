// One row of the friends screen: a player's picture, name, level, gold balance and online marker,
// or, for a friend request that waits for an answer on the list tab, an accept and a decline
// button. The row knows the tab it belongs to, since the two tabs lay it out differently; it hands
// taps and answers to its owner and never talks to the server.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Label.h"
#include "kit/WButtonSprite.h"
#include "kit/WSprite.h"

class Avatar;

class FriendItem : public WSprite {
public:
    // The owner's tabs.
    static constexpr int kTabList = 1;
    static constexpr int kTabSearch = 2;
    // How long the money box takes to slide back after an accept.
    static constexpr float kSlideSeconds = 0.15f;
    static constexpr const char* kOnlinePicture = "img_friend_on.png";
    static constexpr const char* kOfflinePicture = "img_friend_off.png";

    static FriendItem* create();
    bool init() override;

    // Run with (user name, 1) on accept and (user name, 0) on decline.
    std::function<void(std::string userName, int answer)> funcAnswer;
    // Run with the user name when the row is tapped.
    std::function<void(std::string userName)> funcShowInfo;

    virtual std::string getUserName() { return m_userName; }
    virtual engine::Vec2 getPosNow() { return m_posNow; }
    virtual void setPosNow(engine::Vec2 position) { m_posNow = position; }
    virtual int getTabNow() { return m_tabNow; }
    // Set before the data setters: the layout follows the tab.
    virtual void setTabNow(int tab) { m_tabNow = tab; }

    void setUserName(std::string userName) { m_userName = std::move(userName); }
    void setFullName(const std::string& fullName);
    void setAvatarID(int avatarId, std::string socialId);
    void setLevel(int level);
    void setGoldMoney(uint32_t amount);
    void setFreeMoney(uint32_t amount);
    void setStatusOnline(uint8_t online);
    void setStatusFriend(uint8_t state);

    uint8_t getStatusOnline() const { return m_online; }
    uint8_t getStatusFriend() const { return m_friendState; }
    Avatar* getAvatar() const { return m_avatar; }
    engine::Label* getNameLabel() const { return m_name; }
    engine::Label* getLevelLabel() const { return m_levelValue; }
    WSprite* getMoneyBox(int which) const { return which == 1 ? m_moneyBox1 : m_moneyBox2; }
    engine::Label* getMoneyLabel(int which) const { return which == 1 ? m_moneyLabel1 : m_moneyLabel2; }
    WSprite* getOnlineMarker() const { return m_marker; }
    WButtonSprite* getAcceptButton() const { return m_accept; }
    WButtonSprite* getDeclineButton() const { return m_decline; }

    FriendItem() = default;

private:
    void _layout();
    void _showMarker();
    void _accept();
    void _decline();

    std::string m_userName;
    engine::Vec2 m_posNow;
    int m_tabNow = 0;
    uint8_t m_friendState = 0;
    uint8_t m_online = 0;
    Avatar* m_avatar = nullptr;
    engine::Label* m_name = nullptr;
    engine::Label* m_levelValue = nullptr;
    WSprite* m_moneyBox1 = nullptr;
    WSprite* m_moneyBox2 = nullptr;
    engine::Label* m_moneyLabel1 = nullptr;
    engine::Label* m_moneyLabel2 = nullptr;
    WSprite* m_marker = nullptr;
    WButtonSprite* m_accept = nullptr;
    WButtonSprite* m_decline = nullptr;
};
