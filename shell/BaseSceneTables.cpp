// The table scene of each game, built from its join reply.
#include "engine/Log.h"
#include "shell/BaseScene.h"
#include "tables/betting/LiengScene.h"
#include "tables/betting/MauBinhScene.h"
#include "tables/betting/PokerScene.h"
#include "tables/betting/ThreeTreeScene.h"
#include "tables/betting/XiToScene.h"
#include "tables/betting/XidzachScene.h"
#include "tables/dice/TaiXiuScene.h"
#include "tables/dice/TomCuaCaScene.h"
#include "tables/dice/XocDiaScene.h"
#include "tables/dice/Xocdia2Scene.h"
#include "tables/shedding/SamScene.h"
#include "tables/shedding/TLMN123Scene.h"
#include "tables/shedding/TLMNScene.h"
#include "tables/shedding/Tala8CardScene.h"
#include "tables/shedding/TalaScene.h"

namespace {

template <class Table>
engine::Scene* open(const mp::protocol::MpMessage& reply) {
    Table* table = Table::scene();
    if (table)
        table->executeJoinTable(typename Table::JoinReply(reply));
    return table;
}

}  // namespace

engine::Scene* BaseScene::openTableScene(int gameId, const Message& reply) {
    switch (gameId) {
        case 1:
            return open<ThreeTreeScene>(reply);
        case 2:
            return open<TomCuaCaScene>(reply);
        case 9:
            return open<LiengScene>(reply);
        case 10:
            return open<MauBinhScene>(reply);
        case 11:
            return open<PokerScene>(reply);
        case 12:
            return open<SamScene>(reply);
        case 13:
            return open<XocDiaScene>(reply);
        case 14:
            return open<TaiXiuScene>(reply);
        case 15:
            return open<TalaScene>(reply);
        case 16:
            return open<TLMNScene>(reply);
        case 17:
            return open<XiToScene>(reply);
        case 19:
            return open<XidzachScene>(reply);
        case 20:
            return open<TLMN123Scene>(reply);
        case 21:
            return open<Xocdia2Scene>(reply);
        case 22:
            return open<Tala8CardScene>(reply);
        default:
            engine::Log::print("BaseScene: no table scene for game %d\n", gameId);
            return nullptr;
    }
}
