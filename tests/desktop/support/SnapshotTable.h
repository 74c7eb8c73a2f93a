// What the card tables' snapshot tests share: a table scene on the stage with the pictures and
// texts the window uses, the own player seated in a layout of the given seats, and the players
// placed on their seats.
// Header only: the tests that paint a table include it.
#pragma once

#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/WXmlReader.h"
#include "state/UserInfo.h"
#include "tables/shedding/SheddingScene.h"

namespace snapshot_table {

inline StructTaLaPlayer seated(const std::string& userName, const std::string& fullName, uint8_t seat) {
    StructTaLaPlayer p;
    p.userName = userName;
    p.fullName = fullName;
    p.position = seat;
    p.balance = 50000;
    return p;
}

// The demo player at the bottom and three others round the table.
inline std::vector<StructTaLaPlayer> fourPlayers() {
    return {seated("demo_player", "Demo Player", 0), seated("ann", "Ann Tran", 1),
            seated("binh", "Binh Le", 2), seated("chi", "Chi Vo", 3)};
}

// A Tien len hand of thirteen cards out of number order (the threes lead once sorted, the two
// closes it).
inline const std::vector<StructCard> kTienLenHand = {{7, 3}, {3, 1},  {13, 4}, {2, 2}, {9, 1},
                                                     {1, 3}, {5, 4},  {12, 2}, {3, 3}, {10, 1},
                                                     {6, 2}, {11, 4}, {4, 1}};

template <class Table>
SheddingScene* openTable(engine::TestRig& rig, int seats, const std::vector<StructTaLaPlayer>& players) {
    engine::Files::instance().addSearchPath(TABLORA_PICTURES_DIR);
    WXmlReader::getInstance()->preload("strings.xml");
    UserInfo::getInstance()->setUserName("demo_player");
    SheddingScene* table = Table::scene();
    rig.stage().replaceScene(table);
    rig.frame();
    table->state().seated = true;
    table->_setMaxCounter(seats);
    table->_setPlayerInfo(players);
    return table;
}

}  // namespace snapshot_table
