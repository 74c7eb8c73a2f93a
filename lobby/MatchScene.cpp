// The tournaments screen's stand-in.
#include "lobby/MatchScene.h"

MatchScene* MatchScene::scene() {
    return engine::makeNode<MatchScene>();
}

void MatchScene::showListTournament(std::string list) {
    note("showListTournament(" + list + ")");
}

void MatchScene::showTournamentDetail(std::string detail, unsigned int seconds, std::string state,
                                      std::string extra, unsigned char status) {
    note("showTournamentDetail(" + detail + "," + std::to_string(seconds) + "," + state + "," + extra + "," +
         std::to_string(status) + ")");
}

void MatchScene::registerSuccess() {
    note("registerSuccess()");
}

void MatchScene::showTopRound1(const std::string& text) {
    note("showTopRound1(" + text + ")");
}

void MatchScene::showTables(unsigned char state, std::string title, unsigned int count, std::string text) {
    note("showTables(" + std::to_string(state) + "," + title + "," + std::to_string(count) + "," + text +
         ")");
}

void MatchScene::reloadMoney() {
    note("reloadMoney()");
}
