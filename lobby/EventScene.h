// The events screen: a stand-in with its title, Back, and what the hub hands it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lobby/StandInScreen.h"
#include "mplib/Records.h"
#include "shell/SceneType.h"

class EventScene : public StandInScreen {
    SCREEN_CALLBACK(FuncLoadTopGame, void(int gameId, unsigned char type))
    SCREEN_CALLBACK(FuncLoadTopHeader, void())
    SCREEN_CALLBACK(FuncGoToInfoScene, void(SceneType type, int value, std::string flag))
    SCREEN_CALLBACK(FuncLoadPlayerInfo, void(unsigned char type, std::string userName, unsigned char gameId))
    SCREEN_CALLBACK(FuncReLoadWhenOverTime, void())
    SCREEN_CALLBACK(FuncCheckPoint, void())
    SCREEN_CALLBACK(FuncLoadBlackMarket, void(bool showWait))
    SCREEN_CALLBACK(FuncExchange, void(uint32_t amount))

public:
    static EventScene* scene();

    void setListTopGame(std::vector<StructTopInfo> list);
    void setListTopHeader(std::vector<StructTop_Header> list);
    void showInfo(const std::string& text, unsigned char state, unsigned int seconds);
    void reloadTableView();
    void showExchangePackage(unsigned int rate, unsigned int gold);
    // Shows the stored balances again (the hub passes 0 after a mini game changed them).
    void exchangeSuccess(unsigned int chips);

public:
    EventScene() : StandInScreen("txt_title_event_scene") {}

private:
    std::vector<StructTopInfo> m_listTopGame;
    std::vector<StructTop_Header> m_listTopHeader;
};
