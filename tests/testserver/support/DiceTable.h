// What the hall's dice table tests share: the bowl tables' ids and settings, a table of two or
// three players with the next coins or dice given, bets and deals sent as a player sends them,
// and the money records, refusals and messages read back.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "GameDesk.h"

namespace testing_hall {

constexpr uint32_t kXocDia = 13201001;
constexpr uint32_t kTomCuaCa = 2201001;
constexpr uint32_t kTaiXiu = 14201001;
constexpr uint32_t kSelling = 21201001;

testserver::games::GameSettings diceSettings(int bots, bool botHosts = true);

std::string be32(uint32_t value);
std::string byte(uint8_t value);

// The money records of a result: user name, then balance and signed change.
struct Money {
    uint32_t balance = 0;
    int32_t change = 0;
};
std::map<std::string, Money> moneyOf(const testserver::Packet& result);
int64_t sumOf(const std::map<std::string, Money>& money);

// The clock moves a second at a time until the player hears the type, at most `limit` seconds.
std::vector<testserver::Packet> until(GameDesk& desk, const DeskPlayer& player, int64_t type,
                                      int limit = 120);

void bet(GameDesk& desk, const DeskPlayer& player, uint8_t door, uint32_t amount);
void taiXiuBet(GameDesk& desk, const DeskPlayer& player, uint8_t type, uint8_t index, uint32_t amount);
// A door selling request: 0 bets, 1 sells, 2 buys (with no amount).
void deal(GameDesk& desk, const DeskPlayer& player, uint8_t kind, uint8_t door, uint32_t amount = 0);

// The refusals logged since the last look at the log.
int refusals(GameDesk& desk);

// Two players at a bowl table with the coins or dice of its next game given, both ready.
struct DiceTable {
    GameDesk desk;
    DeskPlayer ann, bob, carl;
    uint32_t annBefore = 0, bobBefore = 0, carlBefore = 0;

    // `third` names a third player who sits and is ready with them.
    DiceTable(const testserver::games::GameSettings& settings, std::vector<uint8_t> faces,
              uint32_t tableId = kXocDia, const std::string& third = "");
};

}  // namespace testing_hall
