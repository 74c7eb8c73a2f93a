// The rooms of one game: its bet rooms as buttons that join them, quick play, the balances and
// Back. A plain stand-in of the full room screen.
#pragma once

#include <functional>
#include <vector>

#include "lobby/StandInScreen.h"
#include "mplib/Records.h"

class RoomScene : public StandInScreen {
    SCREEN_CALLBACK(FuncChargeShow, void(int tab))
    SCREEN_CALLBACK(FuncLoadBetRoom, void(unsigned char playType, unsigned char coinType))
    SCREEN_CALLBACK(FuncJoinTable, void(int roomId))
    SCREEN_CALLBACK(FuncQuickplay, void())

public:
    static constexpr int kRoomsPerRow = 4;
    // At most this many bet rooms fit the screen; the rest of a longer list is left out.
    static constexpr size_t kMaxRooms = 16;

    static RoomScene* scene();
    bool init() override;

    // One button per bet room, captioned with its bet, whose press joins that room.
    void loadTables(std::vector<StructRoomBet> rooms);
    // Kind 1: the free balance; kind 0: the gold balance.
    void setMoney(int kind, int amount);

    const std::vector<WButtonSprite*>& getRoomButtons() const { return m_roomButtons; }
    WButtonSprite* getQuickplayButton() const { return m_quickplay; }
    engine::Label* getMoneyLabel(int kind) const { return kind == 1 ? m_free : m_gold; }

public:
    RoomScene() : StandInScreen("txt_title_room_scene") {}

private:
    std::vector<WButtonSprite*> m_roomButtons;
    WButtonSprite* m_quickplay = nullptr;
    engine::Label* m_free = nullptr;
    engine::Label* m_gold = nullptr;
};
