// The mini-game windows' shared operations, recording what they are told.
#include "tables/dice/MiniGameWindow.h"

#include <string>

// Turns each operation of the mini-game windows into one journal line; messages are noted by their
// type number only.
void MiniGameWindow::executeJoinGame(const mp::protocol::MpMessage& message) {
    note("executeJoinGame(" + std::to_string(message.getType()) + ")");
}

// A null message is accepted and noted as executePacket(null) rather than being dereferenced.
void MiniGameWindow::executePacket(const mp::protocol::MpMessage* message) {
    note("executePacket(" + (message ? std::to_string(message->getType()) : std::string("null")) + ")");
}

void MiniGameWindow::disableGetInfo() {
    note("disableGetInfo");
}

void MiniGameWindow::reloadBalanceDisplay() {
    note("reloadBalanceDisplay");
}

void MiniGameSpinWindow::disableAutoPlay() {
    note("disableAutoPlay");
}
