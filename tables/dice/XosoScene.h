// The lottery screen: the results of a day, the player's bets and new bets. A stand-in with its
// title, Back and what the hub hands it.
#pragma once

#include <string>

#include "lobby/StandInScreen.h"
#include "shell/LobbyForms.h"

class XosoScene : public StandInScreen {
    SCREEN_CALLBACK(FuncGetResult, void(int day))
    SCREEN_CALLBACK(FuncLoadBetted, void(int kind))
    SCREEN_CALLBACK(FuncBet, void(StructXoso bet))

public:
    static XosoScene* scene();
    bool init() override;

    void updateResult(std::string result);
    // The result of the day asked for is not there yet.
    void failLoadResult();
    // The player's bets: records separated by ';', fields by ','.
    void updateResultLoadBetted(std::string bets);
    void succesBet();
    // The gold balance in the money label.
    void reloadMoney();

    XosoScene() : StandInScreen("txt_title_xoso_scene") {}

private:
    engine::Label* m_money = nullptr;
};
