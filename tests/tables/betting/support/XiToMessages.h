// The Xi To table's messages as the tests build them: the start, the picks, the deals, the bets,
// the result and a running hand's player records.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "mplib/MpMessage.h"
#include "mplib/StructCard.h"

namespace xito_messages {

using Message = mp::protocol::MpMessage;

// Cards as the wire holds them: number, suit and the shown flag.
inline std::string cardBytes(const std::vector<StructCard>& cards) {
    std::string out;
    for (const StructCard& c : cards)
        out += std::string{static_cast<char>(c.number), static_cast<char>(c.suit), static_cast<char>(c.flag)};
    return out;
}

inline std::unique_ptr<Message> startOf(const std::vector<StructCard>& own,
                                        const std::vector<std::string>& in) {
    auto message = std::make_unique<Message>(260);
    std::string players;
    for (const std::string& name : in)
        players += name + '\0' + '\0';
    message->addString(39, players);
    message->addString(46, cardBytes(own));
    message->addUInt32(47, 20);
    message->addUInt32(32, 17);
    return message;
}

inline std::unique_ptr<Message> pickOf(const std::string& user, const StructCard& card) {
    auto message = std::make_unique<Message>(270);
    message->addString(4, user);
    message->addUInt8(50, card.number);
    message->addUInt8(51, card.suit);
    return message;
}

// One card for each listed player, in the same order.
inline std::unique_ptr<Message> dealOf(const std::vector<std::string>& names,
                                       const std::vector<StructCard>& cards) {
    auto message = std::make_unique<Message>(271);
    std::string listed;
    for (const std::string& name : names)
        listed += name + '\0';
    message->addString(39, listed);
    message->addString(46, cardBytes(cards));
    return message;
}

// A 269: the acting user (empty for none), the next one (empty for none); no action tag below 0.
inline std::unique_ptr<Message> betOf(const std::string& acting, const std::string& next, int action,
                                      uint32_t amount) {
    auto message = std::make_unique<Message>(269);
    if (!acting.empty())
        message->addString(4, acting);
    if (!next.empty())
        message->addString(52, next);
    if (action >= 0)
        message->addUInt8(54, static_cast<uint8_t>(action));
    message->addUInt32(18, amount);
    message->addUInt32(47, 20);
    return message;
}

struct Line {
    std::string name;
    uint32_t balance;
    int32_t change;
    // The hand listed with the result; empty for a player whose hand is not shown.
    std::vector<StructCard> cards;
};

inline std::string be32(uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16 & 0xFF),
                       static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v & 0xFF)};
}

inline std::unique_ptr<Message> resultOf(const std::vector<Line>& lines) {
    auto message = std::make_unique<Message>(265);
    std::string results;
    std::string hands;
    for (const Line& l : lines) {
        results += l.name + '\0' + be32(l.balance) + be32(static_cast<uint32_t>(l.change));
        hands += l.name + '\0' + '\x01' + static_cast<char>(l.cards.size()) + cardBytes(l.cards);
    }
    message->addUInt8(48, 0);
    message->addString(49, results);
    message->addString(39, hands);
    return message;
}

}  // namespace xito_messages
