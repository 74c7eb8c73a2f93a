// The Tai Xiu table's messages for its tests, in the hall's wire forms.
#include "tables/dice/support/TaiXiuWire.h"

namespace taixiu_wire {
namespace {

// Writes the table's messages tag by tag, so a test controls the exact bytes the table has to
// parse. Lists are first packed into a byte string, which then goes under a single tag through
// bytes. Numbers in the bets and the result records pass through bigEndian, highest byte first, so
// 1000 becomes 00 00 03 E8; the others' bet codes go lowest byte first instead. Each builder
// returns a new message that the caller owns.
void bigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

// The length travels with the data, because packed values contain zero bytes that would cut a C
// string short.
void bytes(mp::protocol::MpMessage& m, unsigned int tag, const std::string& value) {
    m.addComponent(tag, value.data(), static_cast<int>(value.size()));
}

}  // namespace

Message join(const Join& j) {
    auto m = std::make_unique<mp::protocol::MpMessage>(178);
    m->addUInt32(1, 0);
    m->addUInt8(37, j.state);
    m->addUInt32(47, j.time);
    m->addUInt64(71, j.total);
    m->addUInt32(53, 100);
    m->addUInt32(92, j.players);
    std::string bets;
    // A bet takes 8 bytes, position then amount, with no count in front: two bets make 16 bytes.
    for (const StructBetSicbo& bet : j.ownBets) {
        bigEndian(bets, bet.position);
        bigEndian(bets, bet.amount);
    }
    if (!bets.empty())
        bytes(*m, 79, bets);
    if (!j.lastRoll.empty())
        bytes(*m, 76, std::string(j.lastRoll.begin(), j.lastRoll.end()));
    std::string groups;
    for (const std::vector<uint8_t>& group : j.history) {
        // One length byte leads each group, so {0, 2, 5} becomes 03 00 02 05. A group can
        // therefore hold at most 255 values.
        groups += static_cast<char>(group.size());
        groups.append(group.begin(), group.end());
    }
    if (!groups.empty())
        bytes(*m, 117, groups);
    return m;
}

Message start(uint32_t seconds) {
    auto m = std::make_unique<mp::protocol::MpMessage>(260);
    m->addUInt32(47, seconds);
    return m;
}

Message ownBet(const std::string& name, uint8_t type, uint8_t index, uint32_t amount) {
    auto m = std::make_unique<mp::protocol::MpMessage>(269);
    m->addString(4, name);
    m->addUInt8(54, type);
    m->addUInt8(34, index);
    m->addUInt32(18, amount);
    return m;
}

// Shares type 269 with ownBet, but has no name, and its tag 18 holds the packed list instead of
// one amount. The list is attached even when codes is empty.
Message othersBets(const std::vector<uint32_t>& codes, uint32_t players, uint64_t total) {
    auto m = std::make_unique<mp::protocol::MpMessage>(269);
    std::string list;
    for (uint32_t code : codes) {
        // The shift rises from 0, so 0x01020304 goes out as 04 03 02 01.
        for (int shift = 0; shift < 32; shift += 8)
            list += static_cast<char>((code >> shift) & 0xFF);
    }
    bytes(*m, 18, list);
    m->addUInt32(92, players);
    m->addUInt64(71, total);
    return m;
}

Message cancelAnswer(uint32_t balance) {
    auto m = std::make_unique<mp::protocol::MpMessage>(218);
    m->addUInt32(18, balance);
    return m;
}

Message result(const std::vector<uint8_t>& dice, const std::vector<StructPlayerResult>& records) {
    auto m = std::make_unique<mp::protocol::MpMessage>(265);
    bytes(*m, 117, std::string(dice.begin(), dice.end()));
    std::string list;
    for (const StructPlayerResult& record : records) {
        list += record.userName;
        // The zero byte ends the name, whose length is written nowhere else, so a name must not
        // contain one.
        list += '\0';
        bigEndian(list, record.balance);
        // The cast keeps the bits of a loss: a change of -500 is written as FF FF FE 0C.
        bigEndian(list, static_cast<uint32_t>(record.change));
    }
    bytes(*m, 49, list);
    return m;
}

}  // namespace taixiu_wire
