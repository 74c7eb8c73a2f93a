// The hall's tables of games, levels and bets, and the packing of seated-player records.
#include "tools/testserver/HallCatalogue.h"

#include <algorithm>

#include "tools/testserver/BerWriter.h"

namespace testserver {
namespace {

// Appends an explicit zero byte that becomes part of the string's length, so the text stays
// delimited when packPlayer joins fields. An empty text still takes one byte.
std::string str(const std::string& text) {
    return text + '\0';
}

// The fields of a row, named without their enum in the table.
constexpr JoinField State = JoinField::State, Bet = JoinField::Bet, OriginBet = JoinField::OriginBet,
                    MaxBet = JoinField::MaxBet, Time = JoinField::Time, Players = JoinField::Players,
                    BetBalance = JoinField::BetBalance, PlayerCount = JoinField::PlayerCount;

}  // namespace

// The table is built on the first call and lives until the program ends, so pointers into it from
// game() stay valid. Each HALL_GAME row is expanded in the member order of GameInfo, with its
// trailing arguments forming the braced list after the form; a change to that order must be made
// in the macro too.
const std::vector<GameInfo>& HallCatalogue::games() {
    static const std::vector<GameInfo> kGames = {
#define HALL_GAME(id, name, joinReply, form, seats, rules, jackpotInJoin, listPlace, ...) \
    {id, name, joinReply, PlayerForm::form, {__VA_ARGS__}, seats, HallRules::rules, jackpotInJoin, listPlace},
#include "tools/testserver/HallGames.def"
#undef HALL_GAME
    };
    return kGames;
}

// Scans the rows in table order and gives null for an unknown id, which callers must test for.
const GameInfo* HallCatalogue::game(int id) {
    for (const GameInfo& info : games()) {
        if (info.id == id)
            return &info;
    }
    return nullptr;
}

// Sorts pointers, leaving the shared table in its own order. Rows with equal listPlace come out in
// no guaranteed order.
std::vector<uint8_t> HallCatalogue::gameOrder() {
    std::vector<const GameInfo*> rows;
    for (const GameInfo& info : games())
        rows.push_back(&info);
    std::sort(rows.begin(), rows.end(),
              [](const GameInfo* a, const GameInfo* b) { return a->listPlace < b->listPlace; });
    std::vector<uint8_t> ids;
    for (const GameInfo* info : rows)
        ids.push_back(info->id);
    return ids;
}

// False both for an unknown id and for a listed game whose rules are None.
bool HallCatalogue::plays(int id) {
    const GameInfo* info = game(id);
    return info && info->rules != HallRules::None;
}

int HallCatalogue::moneyKind(int level) {
    return level == 1 || level == 3 || level == 4 ? 1 : 0;
}

int HallCatalogue::seats(int game, int level) {
    // The same seat counts the client lays its tables out for; its Tom Cua Ca, Xi Dzach and Mau
    // Binh tables have the same seats everywhere.
    const GameInfo* info = HallCatalogue::game(game);
    const bool fixedSeats = info && (info->rules == HallRules::XiDzach || info->rules == HallRules::MauBinh);
    // This test comes before the row's own count: a game listed with 4 seats, not exempted here,
    // gets 2 at level 1 but 4 at level 2. An unknown game gets 2 at any level.
    if ((level == 1 || level == 5) && game != 2 && !fixedSeats)
        return 2;
    return info ? info->seats : 2;
}

// Rooms count from 1, so room 3 reads kBets[2], which is 1000. A room out of range gives 0.
uint32_t HallCatalogue::bet(int room) {
    static const uint32_t kBets[kRooms] = {100, 500, 1000, 5000, 10000, 50000};
    return room >= 1 && room <= kRooms ? kBets[room - 1] : 0;
}

// Packs the place into decimal digits: game 14, level 1, room 2, table 5 gives 14102005. Level
// must stay below 10, room below 100 and table below 1000, or they carry into the neighbouring
// part and decode() reads another place.
uint32_t HallCatalogue::tableId(const TablePlace& place) {
    return place.game * 1000000u + place.level * 100000u + static_cast<uint32_t>(place.room) * 1000u +
           static_cast<uint32_t>(place.table);
}

// Table 0 stands for the room itself, which is what placeOfRoom() checks for.
uint32_t HallCatalogue::roomId(uint8_t game, uint8_t level, int room) {
    return tableId(TablePlace{game, level, room, 0});
}

namespace {

// The game, level and room of the id, whatever its table part; false when they are none of the hall's.
bool decode(uint32_t id, TablePlace& place) {
    // Must precede the narrowing cast: 270102005 would otherwise wrap from game 270 to 14 and pass
    // as a real table.
    if (id / 1000000 > 255)
        return false;
    place.game = static_cast<uint8_t>(id / 1000000);
    place.level = static_cast<uint8_t>(id / 100000 % 10);
    place.room = static_cast<int>(id / 1000 % 100);
    place.table = static_cast<int>(id % 1000);
    // By now place has been overwritten even if the answer is false, so callers decode into a
    // local and copy it only on success.
    return HallCatalogue::game(place.game) && HallCatalogue::isLevel(place.level) && place.room >= 1 &&
           place.room <= HallCatalogue::kRooms;
}

}  // namespace

bool HallCatalogue::placeOfRoom(uint32_t id, TablePlace& place) {
    TablePlace found;
    // Accepts 14102000 but refuses 14102005, which names a table.
    if (!decode(id, found) || found.table != 0)
        return false;
    place = found;
    return true;
}

bool HallCatalogue::placeOfTable(uint32_t id, TablePlace& place) {
    TablePlace found;
    // decode() leaves the table part unchecked, so its range is tested here.
    if (!decode(id, found) || found.table < 1 || found.table > kTablesPerRoom)
        return false;
    place = found;
    return true;
}

// These two ids don't follow the digit scheme; decode() would read room 0 and refuse them. Both
// map to room 1, table 1 of game 14, at level 1 for 50000001 and level 2 for 50000000. Passing the
// result to tableId() therefore doesn't give the same id back.
bool HallCatalogue::placeOfMiniTable(uint32_t id, TablePlace& place) {
    if (id != 50000000 && id != 50000001)
        return false;
    place = TablePlace{14, static_cast<uint8_t>(id == 50000001 ? 1 : 2), 1, 1};
    return true;
}

// The record carries no field names, so a reader depends on the exact order and widths for the
// given form. The pieces are built once and each form picks those it needs.
std::string HallCatalogue::packPlayer(const SeatedPlayer& player, PlayerForm form) {
    std::string out = str(player.fullName) + str(player.userName) + str(player.facebookId);
    const std::string head = bigEndian(player.avatar, 1) + bigEndian(player.level, 2) +
                             bigEndian(player.balance, 4) + bigEndian(player.seat, 1) +
                             bigEndian(player.host ? 1 : 0, 1) + bigEndian(player.ready ? 1 : 0, 1);
    const std::string playState = bigEndian(player.playState, 1);
    const std::string bet = bigEndian(player.bet, 4);
    // Cards take three bytes each, so 39 bytes give a count of 13.
    const std::string cardCount = bigEndian(player.cards.size() / 3, 1);
    // Extra amount, VIP level, then the cards.
    const std::string tail = bigEndian(0, 4) + bigEndian(player.vipLevel, 4) + player.cards;
    switch (form) {
        case PlayerForm::Betting:
            return out + head + playState + bet + cardCount + tail;
        case PlayerForm::Poker:
            return out + head + playState + bigEndian(player.regency, 1) + bet + cardCount + tail;
        case PlayerForm::Hand:
            return out + head + playState + cardCount + tail;
        case PlayerForm::Shedding:
            return out + head + cardCount + tail;
        case PlayerForm::Dice:
            // Repeats the start of tail by hand because this form carries neither a card count nor
            // cards.
            return out + head + playState + bet + bigEndian(0, 4) + bigEndian(player.vipLevel, 4);
        case PlayerForm::None:
            break;
    }
    // Reached for None, which yields an empty record without even the names.
    return std::string();
}

// Here each value is added under its own number, unlike the purely positional record of
// packPlayer(). The ready flag, play state, bet and cards are not sent.
Packet HallCatalogue::seatTaken(const SeatedPlayer& player) {
    Packet notice(256);
    notice.text(4, player.userName).text(15, player.fullName).u8(19, player.avatar);
    notice.u16(21, player.level).u32(18, player.balance).u8(44, player.seat);
    notice.u32(88, player.vipLevel).u8(105, player.host ? 1 : 0);
    return notice;
}

}  // namespace testserver
