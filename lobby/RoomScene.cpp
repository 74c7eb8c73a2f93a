// The room screen's stand-in.
#include "lobby/RoomScene.h"

#include "engine/Log.h"
#include "kit/WSupport.h"

namespace {
constexpr float kGridTop = 330;
constexpr float kGridLeft = 130;
constexpr float kGridStepX = 180;
constexpr float kGridStepY = 62;
}  // namespace

RoomScene* RoomScene::scene() {
    return engine::makeNode<RoomScene>();
}

bool RoomScene::init() {
    if (!StandInScreen::init())
        return false;
    const float top = getVisibleSize().height - 35;
    m_free = addLabel("", engine::Vec2(560, top), 0.4f);
    m_gold = addLabel("", engine::Vec2(720, top), 0.4f);
    m_quickplay = addKeyButton(this, "txt_room_quickplay", engine::Vec2(getVisibleSize().width / 2, 50),
                               [this] { call(m_FuncQuickplay); });
    return true;
}

void RoomScene::loadTables(std::vector<StructRoomBet> rooms) {
    note("loadTables(" + std::to_string(rooms.size()) + ")");
    for (WButtonSprite* button : m_roomButtons)
        button->removeFromParent();
    m_roomButtons.clear();
    if (rooms.size() > kMaxRooms) {
        engine::Log::print("RoomScene: %zu bet rooms, the first %zu shown\n", rooms.size(), kMaxRooms);
        rooms.resize(kMaxRooms);
    }
    int index = 0;
    for (const StructRoomBet& room : rooms) {
        const engine::Vec2 at(kGridLeft + kGridStepX * (index % kRoomsPerRow),
                              kGridTop - kGridStepY * (index / kRoomsPerRow));
        const int roomId = static_cast<int>(room.roomId);
        m_roomButtons.push_back(addTextButton(this, WSupport::convertMoneyAndAddDot(room.betAmount), at,
                                              [this, roomId] { call(m_FuncJoinTable, roomId); }));
        ++index;
    }
}

void RoomScene::setMoney(int kind, int amount) {
    note("setMoney(" + std::to_string(kind) + "," + std::to_string(amount) + ")");
    if (kind != 0 && kind != 1)
        return;
    showAmount(getMoneyLabel(kind), kind == 1 ? "txt_room_balance_free" : "txt_room_balance_gold",
               static_cast<unsigned>(amount));
}
