// The friends screen: a stand-in with its title, Back, and the lists the hub hands it.
#pragma once

#include <string>
#include <vector>

#include "lobby/StandInScreen.h"
#include "mplib/Records.h"

class FriendScene : public StandInScreen {
    SCREEN_CALLBACK(FuncProgressLoadFriend, void(int page))
    SCREEN_CALLBACK(FuncProgressAddUser, void(std::string userName))
    SCREEN_CALLBACK(FuncProgressRemoveUser, void(std::string userName))
    SCREEN_CALLBACK(FuncProgressFindUser, void(std::string text))
    SCREEN_CALLBACK(FuncProgressAnswer, void(std::string userName, int answer))
    SCREEN_CALLBACK(FuncLoadPlayerInfo, void(unsigned char type, std::string userName, unsigned char gameId))

public:
    static FriendScene* scene();

    void clear();
    void setFriendLoad(std::vector<StructFriend> friends);
    void setFriendFind(const std::vector<StructFriend>& found);

    const std::vector<StructFriend>& getShownList() const { return m_shown; }

public:
    FriendScene() : StandInScreen("txt_title_friend_scene") {}

private:
    std::vector<StructFriend> m_shown;
};
