// The table scene of each game, built from its join reply: the scene column of the game catalogue.
#include "engine/Log.h"
#include "shell/BaseScene.h"
#include "state/GameCatalogue.h"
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

// A game that is not a table opens no scene.
struct NoScene;

using Opener = engine::Scene* (*)(const mp::protocol::MpMessage& reply);

// Builds the table and feeds it the join reply, read as the type the table names JoinReply. If the
// scene cannot be made, the reply is skipped and null is returned, which the caller also gets for
// a game with no table.
template <class Table>
engine::Scene* open(const mp::protocol::MpMessage& reply) {
    Table* table = Table::scene();
    if (table)
        table->executeJoinTable(typename Table::JoinReply(reply));
    return table;
}

template <class Table>
constexpr Opener openerOf() {
    return &open<Table>;
}
// Keeps open from being instantiated for NoScene, which is declared but has no members to call. It
// must stand before kScenes, whose rows use it.
template <>
constexpr Opener openerOf<NoScene>() {
    return nullptr;
}

// One row for each GAME entry of the catalogue; a null opener marks a game without a table.
struct SceneRow {
    int gameId;
    Opener open;
};

// The scene column of the game catalogue.
constexpr SceneRow kScenes[] = {
#define GAME(Name, id, nameKey, JoinReply, family, seats, countChoice, topUp, jackpot, enabled, quickChat, \
             Scene)                                                                                        \
    {id, openerOf<Scene>()},
#include "state/GameCatalogue.def"
#undef GAME
};

}  // namespace

// A row with a null opener does not match, so such a game ends in the log line and null, just like
// an unknown id.
engine::Scene* BaseScene::openTableScene(int gameId, const Message& reply) {
    for (const SceneRow& row : kScenes) {
        if (row.gameId == gameId && row.open)
            return row.open(reply);
    }
    engine::Log::print("BaseScene: no table scene for game %d\n", gameId);
    return nullptr;
}
