// The events screen's stand-in.
#include "lobby/EventScene.h"

EventScene* EventScene::scene() {
    return engine::makeNode<EventScene>();
}

void EventScene::setListTopGame(std::vector<StructTopInfo> list) {
    note("setListTopGame(" + std::to_string(list.size()) + ")");
    m_listTopGame = std::move(list);
}

void EventScene::setListTopHeader(std::vector<StructTop_Header> list) {
    note("setListTopHeader(" + std::to_string(list.size()) + ")");
    m_listTopHeader = std::move(list);
}

void EventScene::showInfo(const std::string& text, unsigned char state, unsigned int seconds) {
    note("showInfo(" + text + "," + std::to_string(state) + "," + std::to_string(seconds) + ")");
}

void EventScene::reloadTableView() {
    note("reloadTableView()");
}

void EventScene::showExchangePackage(unsigned int rate, unsigned int gold) {
    note("showExchangePackage(" + std::to_string(rate) + "," + std::to_string(gold) + ")");
}

void EventScene::exchangeSuccess(unsigned int chips) {
    note("exchangeSuccess(" + std::to_string(chips) + ")");
}
