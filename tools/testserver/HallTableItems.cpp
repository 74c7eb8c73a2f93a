// The hall's share of a table's items: the throws of one player at another, which everyone at the
// table sees fly, and the jackpot icon's list of the latest jackpot winners.
#include "tools/testserver/Hall.h"
#include "tools/testserver/HallExchange.h"

namespace testserver {
namespace {

constexpr uint32_t kThrow = 166;
constexpr int64_t kItemTag = 34;
constexpr int64_t kThrowerTag = 4;
constexpr int64_t kTargetTag = 113;
constexpr uint32_t kWinnersReply = 214;
constexpr int64_t kWinnersTag = 64;

// A jackpot win as the winners list carries it: when (calendar seconds), who, the bet, the
// prize and the jackpot it came from.
struct Win {
    int64_t secondsAgo;
    const char* name;
    uint32_t bet;
    uint32_t prize;
    uint32_t jackpot;
};

// The hall pays out no jackpots of its own, so the icon's list shows these, oldest first.
constexpr Win kWins[] = {
    {3 * 86400 + 5400, "minh_tran", 1000, 1250000, 2500000},
    {86400 + 600, "thu_ha", 5000, 4800000, 9600000},
    {7200, "quang_le", 500, 310000, 620000},
};

}  // namespace

void Hall::throwItem(Exchange& exchange) {
    const Received& in = exchange.in();
    Session* player = session(in);
    if (!player)
        return;
    uint8_t item = 0;
    readU8(in, kItemTag, item);
    const Account* account = m_accounts.find(player->account);
    // The thrower is the signed-in player, whatever name the request carries.
    Packet thrown(kThrow);
    thrown.u8(kItemTag, item).text(kThrowerTag, account->name).text(kTargetTag, in.value(kTargetTag));
    if (const auto cardTable = m_games.tableOf(player->account)) {
        for (int connection : m_games.audience(*cardTable))
            exchange.send(connection, thrown);
        return;
    }
    auto seated = m_seatedAt.find(player->account);
    if (seated == m_seatedAt.end())
        return;  // a throw needs a table
    pushToTable(exchange, seated->second, thrown, std::string());
}

void Hall::jackpotWinners(Exchange& exchange) {
    if (!session(exchange.in())) {
        exchange.reply(failure(kWinnersReply, kNotSignedIn, kNotSignedInText));
        return;
    }
    const int64_t now = calendarSeconds();
    std::string list;
    for (const Win& win : kWins) {
        if (!list.empty())
            list += '!';
        list += std::to_string(now - win.secondsAgo) + '|' + win.name + '|' + std::to_string(win.bet) + '|' +
                std::to_string(win.prize) + '|' + std::to_string(win.jackpot);
    }
    exchange.reply(Packet(kWinnersReply).u32(1, 0).text(kWinnersTag, list));
}

}  // namespace testserver
