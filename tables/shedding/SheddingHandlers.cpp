// The handlers and actions both families have: each goes to its family's own member, so the Sam
// and Tien len code and the Ta La code stay apart. The notifies go by the route table's row.
#include "tables/shedding/SheddingScene.h"

namespace {

constexpr unsigned int kPutNotify = 261;
constexpr unsigned int kDownNotify = 264;
constexpr unsigned int kResultNotify = 265;

}  // namespace

void SheddingScene::_actionExecuteLeft() {
    if (family() == SheddingFamily::TaLa)
        _taLaActionLeft();
    else
        _samActionLeft();
}

void SheddingScene::_actionExecuteRight() {
    if (family() == SheddingFamily::TaLa)
        _taLaActionRight();
    else
        _samActionRight();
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
