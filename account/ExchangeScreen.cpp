// The shared stand-in of the top-up and reward screens.
#include "account/ExchangeScreen.h"

bool ExchangeScreen::init() {
    if (!StandInScreen::init())
        return false;
    const float top = getVisibleSize().height - 35;
    m_free = addLabel("", engine::Vec2(560, top), 0.4f);
    m_gold = addLabel("", engine::Vec2(720, top), 0.4f);
    return true;
}

void ExchangeScreen::showTab(unsigned char tab) {
    note("showTab(" + std::to_string(tab) + ")");
    m_tab = tab;
}

void ExchangeScreen::setMoney(int kind, int amount) {
    note("setMoney(" + std::to_string(kind) + "," + std::to_string(amount) + ")");
    if (kind != 1 && kind != 2)
        return;
    showAmount(kind == 1 ? m_free : m_gold, kind == 1 ? "txt_room_balance_free" : "txt_room_balance_gold",
               static_cast<unsigned>(amount));
}

void ExchangeScreen::showHistoryReward(std::vector<StructHistoryExchange> history) {
    note("showHistoryReward(" + std::to_string(history.size()) + ")");
}

void ExchangeScreen::showListAgents(std::string agents) {
    note("showListAgents(" + agents + ")");
}

void ExchangeScreen::resetBoxTranfer() {
    note("resetBoxTranfer()");
}
