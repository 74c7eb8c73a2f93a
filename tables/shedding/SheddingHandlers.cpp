// The handlers and actions both families have: the buttons go to the table's play, the notifies
// by the route table's row.
#include "tables/shedding/SheddingScene.h"

namespace {

constexpr unsigned int kPutNotify = 261;
constexpr unsigned int kDownNotify = 264;
constexpr unsigned int kResultNotify = 265;

}  // namespace

void SheddingScene::_actionExecuteLeft() {
    m_play->actionLeft();
}

void SheddingScene::_actionExecuteRight() {
    m_play->actionRight();
}

void SheddingScene::excutePutCardNotify(const Message& message) {
    _routed(kPutNotify, message);
}

void SheddingScene::excuteDownCardNotify(const Message& message) {
    _routed(kDownNotify, message);
}

void SheddingScene::excuteResultNotify(const Message& message) {
    _routed(kResultNotify, message);
}
