// What the top-up screen (13) and the reward screen (14) share: the same eleven request
// callbacks, Back, the balances, the tabs, the agents, the exchange history and the transfer box.
// A stand-in base of the two screens.
#pragma once

#include <string>
#include <vector>

#include "lobby/StandInScreen.h"
#include "shell/LobbyForms.h"
#include "shell/SceneType.h"

class ExchangeScreen : public StandInScreen {
    SCREEN_CALLBACK(FuncReChange, void(std::string telco, std::string number, std::string serial))
    SCREEN_CALLBACK(FuncTranferMoney, void(StructTranferMoney form))
    SCREEN_CALLBACK(FuncLoadExchangeRate, void(unsigned char type))
    SCREEN_CALLBACK(FuncLoadListReward, void(unsigned char type))
    SCREEN_CALLBACK(FuncLoadVisaInfo, void(unsigned char kind))
    SCREEN_CALLBACK(FuncLoadEtemetInfo, void(unsigned char kind))
    SCREEN_CALLBACK(FuncExchange, void(std::string offer))
    SCREEN_CALLBACK(FuncTakeReward, void(unsigned char type, StructTakeReward form))
    SCREEN_CALLBACK(FuncLoadRechargeRate, void())
    SCREEN_CALLBACK(FuncLoadAgents, void())
    SCREEN_CALLBACK(FuncLoadHisstoryReward, void())
    SCREEN_CALLBACK(FuncGoToInfoScene, void(SceneType type, int value, std::string flag))

public:
    bool init() override;

    // The tab shown when the player may not buy in the store (`PurcharseStatus` 0).
    static constexpr unsigned char kStoreClosedTab = 6;

    void showTab(unsigned char tab);
    unsigned char getTab() const { return m_tab; }
    // Kind 1: the free balance; kind 2: the gold balance.
    void setMoney(int kind, int amount);
    void showHistoryReward(std::vector<StructHistoryExchange> history);
    void showListAgents(std::string agents);
    // Empties the transfer fields and shows the stored balance.
    void resetBoxTranfer();

protected:
    explicit ExchangeScreen(std::string titleKey) : StandInScreen(std::move(titleKey)) {}

private:
    unsigned char m_tab = 0;
    engine::Label* m_free = nullptr;
    engine::Label* m_gold = nullptr;
};
