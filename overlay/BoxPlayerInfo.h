// The popup with another player's profile and the actions the place allows (profile, friend,
// mail in the lobby; friend and kick at a table). The overlay builds it once and keeps it
// hidden; until it is drawn it records what it is told.
#pragma once

#include <functional>
#include <string>

#include "engine/LayerColor.h"
#include "overlay/StandInJournal.h"
#include "overlay/StructPlayerInfo.h"

class BoxPlayerInfo : public engine::LayerColor, public StandInJournal {
public:
    using UserAction = std::function<void(std::string userName)>;

    static BoxPlayerInfo* create();

    // hostState: 1 the viewer is the table's host, 0 not, 3 outside a table.
    void showPlayerInfo(StructPlayerInfo player, bool inLobby, int hostState);
    // Shows the box at (0, 0), or hides it and moves it to the right of the screen; its action and
    // close buttons follow.
    void setVisible(bool visible) override;
    void hideElements(bool visible);
    void closeBox();

    UserAction getfuncGoToInfoScene() const { return m_goToInfoScene; }
    void setfuncGoToInfoScene(UserAction fn) { m_goToInfoScene = std::move(fn); }
    UserAction getFuncAddFriend() const { return m_addFriend; }
    void setFuncAddFriend(UserAction fn) { m_addFriend = std::move(fn); }
    UserAction getFuncDeleteFriend() const { return m_deleteFriend; }
    void setFuncDeleteFriend(UserAction fn) { m_deleteFriend = std::move(fn); }
    UserAction getFuncKickPlayer() const { return m_kickPlayer; }
    void setFuncKickPlayer(UserAction fn) { m_kickPlayer = std::move(fn); }
    std::function<void(std::string, std::string)> getFuncSendMail() const { return m_sendMail; }
    void setFuncSendMail(std::function<void(std::string, std::string)> fn) { m_sendMail = std::move(fn); }

    // The record last shown.
    const StructPlayerInfo& getPlayer() const { return m_player; }

    BoxPlayerInfo() = default;
    bool init() override;

private:
    UserAction m_goToInfoScene;
    UserAction m_addFriend;
    UserAction m_deleteFriend;
    UserAction m_kickPlayer;
    std::function<void(std::string, std::string)> m_sendMail;
    StructPlayerInfo m_player;
};
