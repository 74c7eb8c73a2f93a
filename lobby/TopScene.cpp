// The rankings screen's stand-in.
#include "lobby/TopScene.h"

TopScene* TopScene::scene() {
    return engine::makeNode<TopScene>();
}

void TopScene::setListTopGame(std::vector<StructTopInfo> list) {
    note("setListTopGame(" + std::to_string(list.size()) + ")");
    m_listTopGame = std::move(list);
}

void TopScene::setListTopLevel(std::vector<StructTopInfo> list) {
    note("setListTopLevel(" + std::to_string(list.size()) + ")");
    m_listTopLevel = std::move(list);
}

void TopScene::setListTopTime(std::vector<StructTopInfo> list) {
    note("setListTopTime(" + std::to_string(list.size()) + ")");
    m_listTopTime = std::move(list);
}

void TopScene::set_listTopBalanceGem(std::vector<StructTopInfo> list) {
    note("set_listTopBalanceGem(" + std::to_string(list.size()) + ")");
    m_listTopBalanceGem = std::move(list);
}

void TopScene::set_listTopBalanceNormal(std::vector<StructTopInfo> list) {
    note("set_listTopBalanceNormal(" + std::to_string(list.size()) + ")");
    m_listTopBalanceNormal = std::move(list);
}

void TopScene::setListTopHeader(std::vector<StructTop_Header> list) {
    note("setListTopHeader(" + std::to_string(list.size()) + ")");
    m_listTopHeader = std::move(list);
}

void TopScene::reloadTableView(unsigned char tab) {
    note("reloadTableView(" + std::to_string(tab) + ")");
}

void TopScene::resortListGame(bool byCurrentGame) {
    note(std::string("resortListGame(") + (byCurrentGame ? "true" : "false") + ")");
}

void TopScene::_itemClicked(int index, TopItem*, unsigned char tab) {
    note("_itemClicked(" + std::to_string(index) + "," + std::to_string(tab) + ")");
}
