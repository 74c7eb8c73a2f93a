// The floating Tai Xiu window: the shared frame, recording what it is told.
#include "tables/dice/minigames/TaiXiuMini.h"

#include <string>

TaiXiuMini* TaiXiuMini::create() {
    TaiXiuMini* window = engine::makeNode<TaiXiuMini>();
    window->initFrame({MINI_TAI_XIU, "background_mini_taixiu.png", 55, 20, 0.35f, 0.4f, 2.0});
    return window;
}

void TaiXiuMini::executeJoinGame(const mp::protocol::MpMessage& message) {
    note("executeJoinGame(" + std::to_string(message.getType()) + ")");
}

void TaiXiuMini::executePacket(const mp::protocol::MpMessage* message) {
    note("executePacket(" + (message ? std::to_string(message->getType()) : std::string("null")) + ")");
}

void TaiXiuMini::disableGetInfo() {
    MiniGameWindow::disableGetInfo();
    note("disableGetInfo");
}

void TaiXiuMini::reloadBalanceDisplay() {
    MiniGameWindow::reloadBalanceDisplay();
    note("reloadBalanceDisplay");
}
