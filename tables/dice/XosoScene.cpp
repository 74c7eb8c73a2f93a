// The lottery screen's stand-in.
#include "tables/dice/XosoScene.h"

#include "state/UserInfo.h"

XosoScene* XosoScene::scene() {
    return engine::makeNode<XosoScene>();
}

bool XosoScene::init() {
    if (!StandInScreen::init())
        return false;
    m_money = addLabel("", engine::Vec2(700, getVisibleSize().height - 35), 0.4f);
    return true;
}

void XosoScene::updateResult(std::string result) {
    note("updateResult(" + result + ")");
}

void XosoScene::failLoadResult() {
    note("failLoadResult()");
}

void XosoScene::updateResultLoadBetted(std::string bets) {
    note("updateResultLoadBetted(" + bets + ")");
}

void XosoScene::succesBet() {
    note("succesBet()");
    reloadMoney();
}

void XosoScene::reloadMoney() {
    note("reloadMoney()");
    showAmount(m_money, "txt_room_balance_gold", UserInfo::getInstance()->getBalanceGold());
}
