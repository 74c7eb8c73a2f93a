// The window of the floating Tai Xiu mini game, which stands above any screen. The overlay keeps
// one instance, made by the first join answer, and only hides it when it closes. It has the
// windows' shared frame; until its game is built it records what it is told.
#pragma once

#include "overlay/StandInJournal.h"
#include "tables/dice/minigames/MiniGameWindow.h"

class TaiXiuMini : public MiniGameWindow, public StandInJournal {
public:
    static TaiXiuMini* create();

    void executeJoinGame(const mp::protocol::MpMessage& message) override;
    void executePacket(const mp::protocol::MpMessage* message) override;
    void disableGetInfo() override;
    void reloadBalanceDisplay() override;

    TaiXiuMini() = default;
};
