// The tournaments screen: a stand-in with its title, Back, and what the hub hands it.
#pragma once

#include <cstdint>
#include <string>

#include "lobby/StandInScreen.h"

class MatchScene : public StandInScreen {
    SCREEN_CALLBACK(FuncLoadTournamentDetail, void(uint32_t tournamentId))
    SCREEN_CALLBACK(FuncRegisterTournament, void(uint32_t tournamentId))
    SCREEN_CALLBACK(FuncLoadTablesTournament, void(uint32_t tournamentId))

public:
    static MatchScene* scene();

    void showListTournament(std::string list);
    void showTournamentDetail(std::string detail, unsigned int seconds, std::string state, std::string extra,
                              unsigned char status);
    void registerSuccess();
    void showTopRound1(const std::string& text);
    void setPlayerWinRound1(std::string text) { m_playerWinRound1 = std::move(text); }
    void showTables(unsigned char state, std::string title, unsigned int count, std::string text);
    void reloadMoney();

public:
    MatchScene() : StandInScreen("txt_title_match_scene") {}

private:
    std::string m_playerWinRound1;
};
