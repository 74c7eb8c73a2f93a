// The handlers and actions both families have: each goes to its family's own member, so the Sam
// and Tien len code and the Ta La code stay apart.
#include "tables/shedding/SheddingScene.h"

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
    if (family() == SheddingFamily::TaLa)
        _taLaPutCardNotify(message);
    else
        _samPutCardNotify(message);
}

void SheddingScene::excuteDownCardNotify(const Message& message) {
    if (family() == SheddingFamily::TaLa)
        _taLaDownCardNotify(message);
    else
        _samDownCardNotify(message);
}

void SheddingScene::excuteResultNotify(const Message& message) {
    if (family() == SheddingFamily::TaLa)
        _taLaResultNotify(message);
    else
        _samResultNotify(message);
}
