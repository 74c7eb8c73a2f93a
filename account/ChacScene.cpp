// The older top-up screen's stand-in.
#include "account/ChacScene.h"

ChacScene* ChacScene::scene() {
    return engine::makeNode<ChacScene>();
}

void ChacScene::changeTab(unsigned char tab) {
    note("changeTab(" + std::to_string(tab) + ")");
    if (tab == 1 || tab == 2)
        m_tab = tab;
}

void ChacScene::setTabString(std::vector<std::string> labels) {
    note("setTabString(" + std::to_string(labels.size()) + ")");
    m_tabLabels = std::move(labels);
}

void ChacScene::executePacket(const mp::protocol::MpMessage* message) {
    note("executePacket(" + std::to_string(message ? message->getType() : 0) + ")");
}

void ChacScene::resetBoxTranfer() {
    note("resetBoxTranfer()");
}

void ChacScene::reloadTableView() {
    note("reloadTableView()");
}
