// The lucky screen's stand-in.
#include "account/LuckyScene.h"

LuckyScene* LuckyScene::scene() {
    return engine::makeNode<LuckyScene>();
}

void LuckyScene::setResultOpenCard(const unsigned char& card, const unsigned int& amount) {
    note("setResultOpenCard(" + std::to_string(card) + "," + std::to_string(amount) + ")");
}

void LuckyScene::setFreeTurn(unsigned int turns) {
    note("setFreeTurn(" + std::to_string(turns) + ")");
}

void LuckyScene::stopRule() {
    note("stopRule()");
}

void LuckyScene::updateListTask(std::vector<StructTaskInfo> tasks) {
    note("updateListTask(" + std::to_string(tasks.size()) + ")");
}

void LuckyScene::completeTask(std::string taskId) {
    note("completeTask(" + taskId + ")");
}

void LuckyScene::showBoxShare(int kind, std::string link, unsigned char state) {
    note("showBoxShare(" + std::to_string(kind) + "," + link + "," + std::to_string(state) + ")");
}
