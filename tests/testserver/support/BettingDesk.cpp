// The hall's betting tables without sockets for the betting tests.
#include "testserver/support/BettingDesk.h"

#include <chrono>

#include "tools/testserver/BerWriter.h"

using testing_hall::cards;
using namespace std::chrono_literals;

namespace betting_desk {

// The seed is fixed, so draws made from it repeat from run to run. A bot thinks for 1000 ms, the
// same second by which playHand moves the clock when it waits.
testserver::games::GameSettings settings(int bots) {
    testserver::games::GameSettings games;
    games.botsPerNewTable = bots;
    games.botThink = 1000ms;
    games.turnSeconds = 20;
    games.showSeconds = 10;
    games.seed = 11;
    return games;
}

std::string be32(uint32_t value) {
    return testserver::bigEndian(value, 4);
}

// Built by length, so a zero value still gives one byte; made from a C string it would come out
// empty.
std::string byte(uint8_t value) {
    return std::string(1, static_cast<char>(value));
}

// Walks the records of tag 49: a name, a zero byte, four bytes of balance and four of change. For
// "ann_player" the zero byte is at 10, the balance at 11, the change at 15 and the next record at
// 19. Whole records are a precondition, as the lengths are not checked here.
std::vector<Result> results(const Packet& result) {
    std::vector<Result> out;
    const std::string bytes = GameDesk::value(result, 49);
    for (size_t at = 0; at < bytes.size();) {
        const size_t end = bytes.find('\0', at);
        Result r;
        r.name = bytes.substr(at, end - at);
        auto word = [&](size_t from) {
            uint32_t v = 0;
            // The highest byte comes first. The cast to unsigned keeps a byte above 127 from
            // spreading its sign over the bytes already read.
            for (size_t i = 0; i < 4; ++i)
                v = v << 8 | static_cast<uint8_t>(bytes[from + i]);
            return v;
        };
        r.balance = word(end + 1);
        // The change is signed, in two's complement: FF FF FF 9C reads as -100, a loss.
        r.change = static_cast<int32_t>(word(end + 5));
        out.push_back(r);
        at = end + 9;
    }
    return out;
}

// Lines without the word "refused" are dropped from what takeLog gave, so a test that needs other
// lines must take the log itself.
std::vector<std::string> refusals(GameDesk& desk) {
    std::vector<std::string> out;
    for (const std::string& line : desk.takeLog()) {
        if (line.find("refused") != std::string::npos)
            out.push_back(line);
    }
    return out;
}

// The amount is sent with every action, as zero when the caller names none.
void bet(GameDesk& desk, const DeskPlayer& player, uint8_t action, uint32_t amount) {
    desk.send(player, 51, {{54, byte(action)}, {18, be32(amount)}});
}

std::string words(const Cards& list) {
    std::string out;
    for (const Card& card : list)
        out += (out.empty() ? "" : " ") + std::to_string(card.number) + "/" + std::to_string(card.suit);
    return out;
}

Cards cardsOf(const Packet& packet, int64_t tag) {
    Cards out;
    testserver::games::readCards(GameDesk::value(packet, tag), out);
    return out;
}

// One cursor passes over every field in order, so a field skipped by the wrong length shifts all
// that follow, the later players' too. `poker` must match the table's game for the same reason.
std::vector<BettingRecord> bettingPlayers(const std::string& bytes, bool poker) {
    std::vector<BettingRecord> out;
    auto word = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i)
            v = v << 8 | static_cast<uint8_t>(bytes[at + i]);
        return v;
    };
    for (size_t at = 0; at < bytes.size();) {
        BettingRecord r;
        at = bytes.find('\0', at) + 1;  // full name
        const size_t end = bytes.find('\0', at);
        r.name = bytes.substr(at, end - at);
        // The search starts just past the user name's zero byte, so an empty id is passed over
        // correctly: its own zero byte is found at once.
        at = bytes.find('\0', end + 1) + 1;  // the social id
        at += 1 + 2 + 4 + 1 + 1;             // avatar, level, balance, seat, host
        r.ready = bytes[at++] != 0;
        r.playState = static_cast<uint8_t>(bytes[at++]);
        // Read at another game, this byte would be the first one of the bet.
        if (poker)
            r.regency = static_cast<uint8_t>(bytes[at++]);
        r.bet = word(at);
        at += 4;
        // The count stands before eight bytes that are not read, and the cards follow those. With
        // a count of 3 the next record starts nine bytes after the first card.
        const size_t count = static_cast<uint8_t>(bytes[at++]);
        at += 8;
        // Placeholders are no cards of a deck: the bytes as they come.
        for (size_t c = 0; c < count; ++c, at += 3)
            r.cards.push_back(Card{static_cast<uint8_t>(bytes[at]), static_cast<uint8_t>(bytes[at + 1]),
                                   static_cast<uint8_t>(bytes[at + 2])});
        out.push_back(r);
    }
    return out;
}

// Compares only the first two bytes of each packed card. A match counts at offsets divisible by
// three, where a list of three-byte cards has its starts, but at any offset in tag 46.
bool shows(const std::vector<Packet>& packets, const Cards& hidden) {
    for (const Packet& packet : packets) {
        for (const auto& param : packet.params()) {
            for (const Card& card : hidden) {
                const std::string bytes = testserver::games::packCards({card});
                // The search goes on one byte further, not two, so that a match overlapping a
                // rejected one is still tried.
                for (size_t at = param.value.find(bytes.substr(0, 2)); at != std::string::npos;
                     at = param.value.find(bytes.substr(0, 2), at + 1)) {
                    if (at % 3 == 0 || param.tag == 46)
                        return true;
                }
            }
        }
    }
    return false;
}

// The deal is fixed before anyone sits, so it is in place by the time both players have sent their
// 40.
TwoAt::TwoAt(uint32_t tableId, const std::string& deal) : table(tableId) {
    desk.hall().fixNextDeal(table, cards(deal));
    ann = desk.player("ann_player");
    bob = desk.player("bob_player");
    desk.sit(ann, table);
    desk.sit(bob, table);
    desk.send(ann, 40);
    desk.send(bob, 40);
}

// Gives up after 60 steps and returns what was heard, so the caller must look for the 265 to know
// that the hand ended. `players` must hold "ann_player", or at() throws.
std::vector<Packet> playHand(GameDesk& desk, const std::map<std::string, DeskPlayer*>& players,
                             const std::function<void(const DeskPlayer&, int)>& act) {
    std::vector<Packet> heard;
    std::map<std::string, int> acted;
    for (int step = 0; step < 60; ++step) {
        for (Packet& packet : desk.take(*players.at("ann_player")))
            heard.push_back(std::move(packet));
        // Checked before looking for a turn: an old 269 is still among the packets and would make
        // somebody act after the result.
        if (!GameDesk::ofType(heard, 265).empty())
            return heard;
        std::string next;
        // Older turns stay in `heard`, so the search runs from the end and stops at the first 269,
        // even one that names nobody.
        for (auto it = heard.rbegin(); it != heard.rend(); ++it) {
            if (it->type() == 269) {
                next = GameDesk::has(*it, 52) ? GameDesk::value(*it, 52) : std::string();
                break;
            }
        }
        // A name outside `players`, such as a bot's, is treated like no name: the clock moves on
        // until the turn passes.
        if (next.empty() || players.count(next) == 0) {
            desk.advance(1s);
            continue;
        }
        // The count is passed before it grows, so a player's first move gets 0 and his second 1.
        act(*players.at(next), acted[next]++);
    }
    return heard;
}

}  // namespace betting_desk
