// The hall's dice tables as the tests play them: settings, seated players, bets and money records.
#include "DiceTable.h"

#include "tools/testserver/BerWriter.h"

using namespace std::chrono_literals;

namespace testing_hall {

namespace {

// Reads four bytes without checking the length, so the caller must know they are there. 00 00 01
// F4 gives 500.
uint32_t be32At(const std::string& bytes, size_t at) {
    uint32_t out = 0;
    for (size_t i = 0; i < 4; ++i)
        out = out << 8 | static_cast<uint8_t>(bytes[at + i]);
    return out;
}

}  // namespace

// Short fixed stages, counted on the desk's own clock, and a fixed seed for draws that repeat.
testserver::games::GameSettings diceSettings(int bots, bool botHosts) {
    testserver::games::GameSettings settings;
    settings.botsPerNewTable = bots;
    settings.botThink = 1000ms;
    settings.seed = 11;
    settings.dice.shakeSeconds = 10;
    settings.dice.betSeconds = 15;
    settings.dice.openSeconds = 10;
    settings.dice.botHosts = botHosts;
    return settings;
}

std::string be32(uint32_t value) {
    return testserver::bigEndian(value, 4);
}

// Door 0 must still travel as one byte, hence the string built by length.
std::string byte(uint8_t value) {
    return std::string(1, static_cast<char>(value));
}

// Keyed by name, so if a name came twice the last record would stand.
std::map<std::string, Money> moneyOf(const testserver::Packet& result) {
    std::map<std::string, Money> out;
    const std::string records = GameDesk::value(result, 49);
    size_t at = 0;
    while (at < records.size()) {
        const size_t end = records.find('\0', at);
        // Nine bytes are the zero byte, the balance and the change. A record for "bob" at 0 ends
        // its name at 3 and needs 12 bytes; a cut one ends the reading and the records before it
        // are kept.
        if (end == std::string::npos || end + 9 > records.size())
            break;
        out[records.substr(at, end - at)] =
            Money{be32At(records, end + 1), static_cast<int32_t>(be32At(records, end + 5))};
        at = end + 9;
    }
    return out;
}

// Summed in 64 bits, so several large 32-bit changes cannot overflow. A gain of 500 and a loss of
// 500 give 0.
int64_t sumOf(const std::map<std::string, Money>& money) {
    int64_t sum = 0;
    for (const auto& [name, record] : money)
        sum += record.change;
    return sum;
}

// Listens before each step, so a packet already waiting is found without moving the clock. A limit
// of 3 listens four times. When the type never comes, all that was heard is returned, and the
// caller tells by its absence.
std::vector<testserver::Packet> until(GameDesk& desk, const DeskPlayer& player, int64_t type, int limit) {
    std::vector<testserver::Packet> heard;
    for (int second = 0; second <= limit; ++second) {
        for (testserver::Packet& packet : desk.take(player))
            heard.push_back(packet);
        if (!GameDesk::ofType(heard, type).empty())
            return heard;
        desk.advance(1000ms);
    }
    return heard;
}

void bet(GameDesk& desk, const DeskPlayer& player, uint8_t door, uint32_t amount) {
    desk.send(player, 51, {{54, byte(door)}, {18, be32(amount)}});
}

// Tag 34 carries the index here, while deal() puts the kind of move in the same tag.
void taiXiuBet(GameDesk& desk, const DeskPlayer& player, uint8_t type, uint8_t index, uint32_t amount) {
    desk.send(player, 51, {{54, byte(type)}, {34, byte(index)}, {18, be32(amount)}});
}

// Kind 2, a purchase, goes without an amount; the other kinds carry one.
void deal(GameDesk& desk, const DeskPlayer& player, uint8_t kind, uint8_t door, uint32_t amount) {
    std::vector<testserver::ReceivedParam> params = {{34, byte(kind)}, {54, byte(door)}};
    if (kind != 2)
        params.push_back({18, be32(amount)});
    desk.send(player, 51, params);
}

int refusals(GameDesk& desk) {
    int count = 0;
    for (const std::string& line : desk.takeLog())
        count += line.find("refused") != std::string::npos ? 1 : 0;
    return count;
}

// The dice are fixed before anyone sits, and each balance is read before its player sits down, so
// later differences include whatever the table takes from him.
DiceTable::DiceTable(const testserver::games::GameSettings& settings, std::vector<uint8_t> faces,
                     uint32_t tableId, const std::string& third)
    : desk(settings) {
    desk.hall().fixNextDice(tableId, faces);
    ann = desk.player("ann_player");
    bob = desk.player("bob_player");
    annBefore = desk.freeBalance(ann.name);
    bobBefore = desk.freeBalance(bob.name);
    desk.sit(ann, tableId);
    desk.sit(bob, tableId);
    // An empty name leaves two players, with `carl` unset. A third sits and sends his 40 ahead of
    // the other two, so he is ready before they are.
    if (!third.empty()) {
        carl = desk.player(third);
        carlBefore = desk.freeBalance(third);
        desk.sit(carl, tableId);
        desk.send(carl, 40);
    }
    desk.send(ann, 40);
    desk.send(bob, 40);
}

}  // namespace testing_hall
