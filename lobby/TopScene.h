// The rankings screen: a stand-in with its title, Back, and the lists the hub hands it.
#pragma once

#include <string>
#include <vector>

#include "lobby/StandInScreen.h"
#include "mplib/Records.h"
#include "shell/SceneType.h"

class TopItem;

class TopScene : public StandInScreen {
    SCREEN_CALLBACK(FuncLoadTopBalance, void(unsigned char type))
    SCREEN_CALLBACK(FuncLoadTopLevel, void(unsigned char type))
    SCREEN_CALLBACK(FuncLoadTopGame, void(int gameId, unsigned char type))
    SCREEN_CALLBACK(FuncLoadTopHeader, void())
    SCREEN_CALLBACK(FuncGoToInfoScene, void(SceneType type, int value, std::string flag))
    SCREEN_CALLBACK(FuncLoadPlayerInfo, void(unsigned char type, std::string userName, unsigned char gameId))

public:
    static TopScene* scene();

    // Read before the screen's first requests.
    void setIspriority(bool priority) { m_isPriority = priority; }
    bool getIspriority() const { return m_isPriority; }

    void setListTopGame(std::vector<StructTopInfo> list);
    void setListTopLevel(std::vector<StructTopInfo> list);
    void setListTopTime(std::vector<StructTopInfo> list);
    void set_listTopBalanceGem(std::vector<StructTopInfo> list);
    void set_listTopBalanceNormal(std::vector<StructTopInfo> list);
    void setListTopHeader(std::vector<StructTop_Header> list);
    void reloadTableView(unsigned char tab);
    void resortListGame(bool byCurrentGame);
    void _itemClicked(int index, TopItem* item, unsigned char tab);
    void reloadMoney() {}

public:
    TopScene() : StandInScreen("txt_title_top_scene") {}

private:
    bool m_isPriority = false;
    std::vector<StructTopInfo> m_listTopGame;
    std::vector<StructTopInfo> m_listTopLevel;
    std::vector<StructTopInfo> m_listTopTime;
    std::vector<StructTopInfo> m_listTopBalanceGem;
    std::vector<StructTopInfo> m_listTopBalanceNormal;
    std::vector<StructTop_Header> m_listTopHeader;
};
