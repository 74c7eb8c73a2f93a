// The Mau Binh table's messages as the hall sends them, built by a test: the join reply (and sit
// answer) 57, the start 260, the finish notify 272 and the seat pushes; and the hands the tests
// arrange. Header only.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "mplib/MpMessage.h"
#include "mplib/StructCard.h"
#include "tools/testserver/HallCatalogue.h"

namespace maubinh_messages {

using Message = mp::protocol::MpMessage;

struct Player {
    Player() = default;
    Player(std::string userName, std::string fullName)
        : user(std::move(userName)), name(std::move(fullName)) {}

    std::string user;
    std::string name;
    bool host = false;
    bool ready = false;
    // 0 out of the game, 1 arranging, 2 done.
    uint8_t state = 0;
    uint32_t balance = 100000;
    std::vector<StructCard> cards;
};

inline std::string packCards(const std::vector<StructCard>& cards) {
    std::string bytes;
    for (const StructCard& card : cards) {
        bytes += static_cast<char>(card.number);
        bytes += static_cast<char>(card.suit);
        bytes += '\0';
    }
    return bytes;
}

inline std::string packPlayers(const std::vector<Player>& players) {
    std::string packed;
    uint8_t seat = 0;
    for (const Player& p : players) {
        testserver::SeatedPlayer seated;
        seated.userName = p.user;
        seated.fullName = p.name.empty() ? p.user : p.name;
        seated.seat = seat++;
        seated.host = p.host;
        seated.ready = p.ready;
        seated.balance = p.balance;
        seated.playState = p.state;
        seated.cards = packCards(p.cards);
        packed += testserver::HallCatalogue::packPlayer(seated, testserver::PlayerForm::Hand);
    }
    return packed;
}

// The join reply (or the sit answer) with the server's room state (0 waiting, 2 dealing,
// 3 arranging) and the seconds left to arrange.
inline std::unique_ptr<Message> join(const std::vector<Player>& players, uint8_t serverState = 0,
                                     uint32_t seconds = 0) {
    auto message = std::make_unique<Message>(57);
    message->addUInt32(1, 0);
    message->addUInt8(37, serverState);
    message->addUInt32(18, 500);
    message->addUInt32(55, 100);
    message->addUInt32(47, seconds);
    message->addString(39, packPlayers(players));
    message->addUInt32(32, 17);
    return message;
}

// The start: the deal (the own cards, raw 34 = 0) or the opening of the arranging (no cards,
// 34 = 1, 47 the seconds).
inline std::unique_ptr<Message> start(const std::vector<std::string>& users,
                                      const std::vector<StructCard>& cards, uint8_t raw,
                                      uint32_t seconds = 0) {
    auto message = std::make_unique<Message>(260);
    std::string listed;
    for (const std::string& user : users)
        listed += user + '\0' + '\1';
    message->addString(39, listed);
    if (!cards.empty())
        message->addString(46, packCards(cards));
    message->addUInt8(34, raw);
    if (raw != 0)
        message->addUInt32(47, seconds);
    message->addUInt32(32, 17);
    return message;
}

inline std::unique_ptr<Message> swapDone(const std::string& user, uint8_t reopened) {
    auto message = std::make_unique<Message>(272);
    message->addString(4, user);
    message->addUInt8(54, reopened);
    return message;
}

inline std::unique_ptr<Message> named(unsigned type, const std::string& user) {
    auto message = std::make_unique<Message>(type);
    message->addString(4, user);
    return message;
}

inline std::unique_ptr<Message> joined(const std::string& user) {
    auto message = named(256, user);
    message->addString(15, user);
    message->addUInt32(18, 5000);
    return message;
}

struct Settled {
    std::string user;
    uint32_t balance;
    int32_t change;
};

inline std::string bigEndian(uint64_t value, int bytes) {
    std::string out;
    for (int i = bytes - 1; i >= 0; --i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

inline std::string packSettled(const std::vector<Settled>& list) {
    std::string packed;
    for (const Settled& s : list)
        packed += s.user + '\0' + bigEndian(s.balance, 4) + bigEndian(static_cast<uint32_t>(s.change), 4);
    return packed;
}

// The result: each hand (user, status byte, cards) in 39, then the lists of the stages that are
// not empty: 49 the specials, 60 to 62 the groups, 63 the sweeps, 157 the mis-sets, 2167 the
// final balances.
struct Hand {
    std::string user;
    uint8_t status;
    std::vector<StructCard> cards;
};

inline std::unique_ptr<Message> settlement(
    const std::vector<Hand>& hands, const std::vector<std::pair<unsigned, std::vector<Settled>>>& lists) {
    auto message = std::make_unique<Message>(265);
    std::string players;
    for (const Hand& h : hands)
        players += h.user + '\0' + static_cast<char>(h.status) + static_cast<char>(h.cards.size()) +
                   packCards(h.cards);
    message->addString(39, players);
    for (const auto& [tag, list] : lists)
        message->addString(tag, packSettled(list));
    return message;
}

inline StructCard card(int number, int suit) {
    return StructCard(static_cast<uint8_t>(number), static_cast<uint8_t>(suit), 0);
}

// Back 7-7-3-3-Q, middle 7-7-3-3-K (stronger than the back: out of order), front 2-5-9. Swapping
// positions 4 and 9 (the queen and the king) puts it in order.
inline std::vector<StructCard> unorderedHand() {
    return {card(7, 4), card(7, 3), card(3, 4),  card(3, 3), card(12, 1), card(7, 2), card(7, 1),
            card(3, 2), card(3, 1), card(13, 4), card(2, 4), card(5, 2),  card(9, 1)};
}

// Six pairs shown by the groups (A-A-K-K-2, Q-Q-J-J-5, 9-9-5): special hand 14.
inline std::vector<StructCard> sixPairs() {
    return {card(1, 4),  card(1, 3),  card(13, 4), card(13, 3), card(2, 1), card(12, 4), card(12, 3),
            card(11, 4), card(11, 3), card(5, 2),  card(9, 4),  card(9, 3), card(5, 4)};
}

}  // namespace maubinh_messages
