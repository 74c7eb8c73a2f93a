// The older top-up screen: top-up tabs, exchange rates, SMS and card packages, transfers. A
// stand-in with its title, Back and what the hub hands it.
#pragma once

#include <string>
#include <vector>

#include "lobby/StandInScreen.h"
#include "mplib/MpMessage.h"
#include "shell/LobbyForms.h"

class ChacScene : public StandInScreen {
    SCREEN_CALLBACK(FuncLoadExchangeRate, void(unsigned char type))
    SCREEN_CALLBACK(FuncLoadEtemetInfo, void(unsigned char kind))
    SCREEN_CALLBACK(FuncLoadVisaInfo, void(unsigned char kind))
    SCREEN_CALLBACK(FuncExchange, void(unsigned char kind))
    SCREEN_CALLBACK(FuncGetInfoTranferMoney, void())
    SCREEN_CALLBACK(FuncReChange, void(std::string telco, std::string number, std::string serial))
    SCREEN_CALLBACK(FuncOpenLink, void(int type))
    SCREEN_CALLBACK(FuncTranfer, void(StructTranferMoney form))

public:
    static ChacScene* scene();

    // 1 opens the free-currency tab, 2 the gold tab; other values do nothing.
    void changeTab(unsigned char tab);
    void setTabString(std::vector<std::string> labels);
    // The screen's own messages 238 (account data) and 246 (PIN saved); the caller keeps the
    // message.
    void executePacket(const mp::protocol::MpMessage* message);
    void resetBoxTranfer();
    void reloadTableView();

    unsigned char getTab() const { return m_tab; }

public:
    ChacScene() : StandInScreen("txt_title_chac_scene") {}

private:
    unsigned char m_tab = 0;
    std::vector<std::string> m_tabLabels;
};
