// The hall's social traffic around the tables: the players one may invite, invitations to a
// table, invitations of social-network friends with their reward, kicks, reports of cheats, the
// floating mini game's tables, and the sessions that went idle.
#include <algorithm>

#include "tools/testserver/Hall.h"
#include "tools/testserver/HallExchange.h"

namespace testserver {
namespace {

// Carries its text under tag 64, where failure() uses tag 2 of the request's own reply type. The
// handlers below send it when they have something to tell the player but no reply packet of their
// own to put it in.
Packet notice(uint32_t code, const std::string& text) {
    return Packet(Hall::kNotice).u32(1, code).text(64, text);
}

// The texts of a string list: each ended by a zero byte, the last one perhaps not.
std::vector<std::string> stringList(const std::string& bytes) {
    std::vector<std::string> texts;
    size_t start = 0;
    // For the bytes a, zero, b the first pass takes "a" and moves start to 2; no zero follows, so
    // the second takes "b" up to the size and start becomes 4, which ends the loop. Two zeros in a
    // row give an empty text, which the caller has to drop; empty input gives no texts.
    while (start < bytes.size()) {
        size_t end = bytes.find('\0', start);
        if (end == std::string::npos)
            end = bytes.size();
        texts.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return texts;
}

}  // namespace

// Seats are kept in two places: the hall's own map, asked first, and the tables run by m_games.
// Callers that want to know whether a player sits anywhere must come through here, since either
// place alone misses the other's players.
std::optional<uint32_t> Hall::tableOfAccount(const std::string& account) const {
    auto seated = m_seatedAt.find(account);
    if (seated != m_seatedAt.end())
        return seated->second;
    return m_games.tableOf(account);
}

void Hall::inviteList(Exchange& exchange) {
    const Session* player = session(exchange.in());
    if (!player) {
        exchange.reply(failure(96, kNotSignedIn, kNotSignedInText));
        return;
    }
    // Everyone signed in who sits at no table, the asker aside.
    TablePlace place;
    // The asker's table picks the balance the records show. placeOfTable must run before
    // moneyKind, because it fills in the place; an asker without a table sees free balances.
    const auto table = tableOfAccount(player->account);
    const bool gold =
        table && HallCatalogue::placeOfTable(*table, place) && HallCatalogue::moneyKind(place.level) == 1;
    std::string records;
    for (const auto& [key, token] : m_tokens) {
        const Account* account = m_accounts.find(key);
        if (key == player->account || !account || tableOfAccount(key))
            continue;
        // The zeros are added as single characters, so they really end up in the record. The third
        // text is empty but still needs its ending zero, or the reader would take the numbers
        // after it for text.
        records += account->fullName + '\0' + account->name + '\0' + '\0';
        // Seven fixed bytes close a record (one, two and four), so the next record starts right
        // behind them without a separator.
        records += bigEndian(1, 1) + bigEndian(1, 2) +
                   bigEndian(gold ? account->goldBalance : account->freeBalance, 4);
    }
    exchange.reply(Packet(96).u32(1, 0).bytes(39, records));
}

void Hall::invite(Exchange& exchange) {
    const Received& in = exchange.in();
    const Session* player = session(in);
    if (!player)
        return;
    const auto table = tableOfAccount(player->account);
    TablePlace place;
    if (!table || !HallCatalogue::placeOfTable(*table, place)) {
        exchange.reply(notice(kNoTable, "Sit down at a table to invite a player to it."));
        return;
    }
    // The table's invite button names no one: it asks for the players one may invite.
    if (in.value(4).empty()) {
        inviteList(exchange);
        return;
    }
    const Account* invitee = m_accounts.find(in.value(4));
    // Name, token and session are looked up in a chain, and a step that fails hands the end
    // iterator on. The one test below therefore covers an unknown name, a player not signed in and
    // a session without a connection (a negative number).
    const auto token = invitee ? m_tokens.find(Accounts::keyOf(invitee->name)) : m_tokens.end();
    const auto session = token != m_tokens.end() ? m_sessions.find(token->second) : m_sessions.end();
    if (session == m_sessions.end() || session->second.connection < 0 ||
        session->second.account == player->account) {
        exchange.reply(notice(kUnknownUser, "That player is not in the hall."));
        return;
    }
    const Account* inviter = m_accounts.find(player->account);
    // The push goes to the invitee alone, and the inviter gets no reply when it works. It holds
    // what the invitee needs to follow: the table id, the bet of its room, and the game host and
    // port, the port written as text.
    exchange.send(session->second.connection, Packet(97)
                                                  .text(4, inviter->name)
                                                  .text(15, inviter->fullName)
                                                  .u32(53, HallCatalogue::bet(place.room))
                                                  .u32(32, *table)
                                                  .text(13, m_settings.gameHost)
                                                  .text(14, std::to_string(m_settings.gamePort)));
}

void Hall::kick(Exchange& exchange) {
    const Received& in = exchange.in();
    const Session* player = session(in);
    if (!player)
        return;
    const std::string targetName = in.value(4);
    const Account* target = m_accounts.find(targetName);
    const std::string targetKey = target ? Accounts::keyOf(target->name) : std::string();
    // Only the host of a table may send a player of that table away; the card tables keep their
    // players while they play.
    auto kicker = m_seatedAt.find(player->account);
    auto kicked = m_seatedAt.find(targetKey);
    int targetConnection = -1;
    // An unknown target has an empty key, so the test of target comes first. Both players must sit
    // at the same one of the hall's own tables, and nobody can kick himself.
    bool allowed = target && targetKey != player->account && kicker != m_seatedAt.end() &&
                   kicked != m_seatedAt.end() && kicker->second == kicked->second;
    if (allowed) {
        const Table& table = m_tables[kicker->second];
        // Sharing a table is not enough, so the answer starts again at no and turns to yes only at
        // the asker's own seat, if that is the host's. The loop runs through every seat because it
        // also needs the target's connection, which may come before or after the host's.
        allowed = false;
        for (size_t seat = 0; seat < table.seats.size(); ++seat) {
            const auto& taken = table.seats[seat];
            if (taken && taken->account == player->account)
                allowed = table.host == static_cast<int>(seat);
            if (taken && taken->account == targetKey)
                targetConnection = taken->connection;
        }
    }
    // Asked only when the asker has no seat in the hall's own map, so a guest refused above gets
    // no second try here. The outbox is delivered whether or not the kick went through; a negative
    // connection means it did not.
    if (!allowed && target && m_seatedAt.find(player->account) == m_seatedAt.end()) {
        // At a card table the host sends away only a player who is in no running game.
        games::Outbox out;
        targetConnection = m_games.kick(player->account, targetKey, out);
        deliver(exchange, out);
        allowed = targetConnection >= 0;
    }
    if (!allowed) {
        exchange.reply(Packet(kKickRefused).text(4, targetName));
        return;
    }
    if (kicked != m_seatedAt.end())
        leaveTable(exchange, targetKey);
    // The player sent away hears it as the others do.
    exchange.send(targetConnection, Packet(kLeftPush).text(4, target->name).u8(45, 0));
}

void Hall::report(Exchange& exchange) {
    const Received& in = exchange.in();
    const Session* player = session(in);
    if (!player)
        return;
    const Account* reporter = m_accounts.find(player->account);
    // A report changes nothing and gets no reply; it only leaves a line in the log. A request
    // without a reason is logged as reason 0.
    const std::string reason = in.value(54);
    log("report: " + logged(reporter->name) + " reports " + logged(in.value(4)) + " for reason " +
        std::to_string(reason.empty() ? 0 : static_cast<uint8_t>(reason[0])));
}

void Hall::socialInvite(Exchange& exchange) {
    const Received& in = exchange.in();
    const Session* player = session(in);
    if (!player) {
        exchange.reply(failure(137, kNotSignedIn, kNotSignedInText));
        return;
    }
    std::vector<std::string> ids = stringList(in.value(39));
    ids.erase(std::remove(ids.begin(), ids.end(), std::string()), ids.end());
    if (ids.empty()) {
        exchange.reply(failure(137, kContentInvalid, "No friend was invited."));
        return;
    }
    // Each friend counts once; the first few earn the reward.
    std::set<std::string>& invited = m_invitedFriends[player->account];
    uint32_t reward = 0;
    for (const std::string& id : ids) {
        // The insert comes first, so the size already counts the new friend and a repeated id
        // fails before the size is looked at. Were the limit 3 with two friends invited before,
        // the ids A, A, B would earn one reward: A makes three, the second A is no insert, B makes
        // four.
        if (invited.insert(id).second && invited.size() <= kRewardedInvitations)
            reward += kInvitationReward;
    }
    // Without a reward the account is not touched, and the request still succeeds.
    if (reward > 0 &&
        !m_accounts.update(player->account, [reward](Account& account) { account.freeBalance += reward; })) {
        exchange.reply(failure(137, kContentInvalid, "The reward could not be stored."));
        return;
    }
    // Looked up after the update, so the reply shows the balance with the reward in it. The set of
    // friends may grow past the limit, but the count under tag 98 stops there.
    const Account* account = m_accounts.find(player->account);
    exchange.reply(Packet(137)
                       .u32(1, 0)
                       .u32(18, account->freeBalance)
                       .u32(97, reward)
                       .u32(98, static_cast<uint32_t>(std::min<size_t>(invited.size(), kRewardedInvitations)))
                       .u32(99, kRewardedInvitations));
}

void Hall::socialInviteOpen(Exchange& exchange) {
    if (!session(exchange.in())) {
        exchange.reply(failure(143, kNotSignedIn, kNotSignedInText));
        return;
    }
    exchange.reply(Packet(143).u32(1, 0));
}

void Hall::joinMiniGame(Exchange& exchange, uint32_t tableId) {
    const GameInfo* taiXiu = HallCatalogue::game(14);
    const uint32_t type = taiXiu ? taiXiu->joinReply : 178;
    const Session* player = session(exchange.in());
    if (!player) {
        exchange.reply(failure(type, kNotSignedIn, kNotSignedInText));
        return;
    }
    // The chooser's tables are Tai Xiu tables of the hall's games, played for their currency.
    games::Outbox out;
    // The chooser switches between its two tables: the player leaves the one he is at.
    if (const auto at = m_games.tableOf(player->account);
        at && *at != tableId &&
        std::find(std::begin(kMiniGameTables), std::end(kMiniGameTables), *at) != std::end(kMiniGameTables))
        m_games.leave(player->account, out);
    // Leaving and joining write to the same outbox, so what the old table has to say goes out
    // ahead of the new table's answer. Asking again for the table one already sits at skips the
    // leave and goes straight to join.
    m_games.join(player->account, exchange.in().connection, tableId, out);
    deliver(exchange, out);
}

void Hall::endIdleSessions(Exchange& exchange) {
    if (m_settings.idleLimit.count() <= 0)
        return;
    const auto at = now();
    // The tokens are gathered first because erasing from m_sessions inside the loop over it would
    // break the iteration.
    std::vector<std::string> idle;
    for (const auto& [token, session] : m_sessions) {
        if (at - session.active >= m_settings.idleLimit)
            idle.push_back(token);
    }
    for (const std::string& token : idle) {
        // A copy, not a reference: the account key is still needed after the session has been
        // erased, to clear the token and the chat room.
        const Session ended = m_sessions[token];
        const Account* account = m_accounts.find(ended.account);
        if (account && ended.connection >= 0)
            exchange.send(ended.connection, Packet(kLeftPush).text(4, account->name).u8(45, kIdleTooLong));
        leaveTable(exchange, ended.account);
        games::Outbox out;
        m_games.leave(ended.account, out);
        deliver(exchange, out);
        m_sessions.erase(token);
        m_tokens.erase(ended.account);
        dropFromChatRoom(ended.account);
    }
}

std::string Hall::passwordOf(uint32_t tableId) const {
    // A password set by a host counts before the default, even an empty one: a host who clears it
    // opens the table that is locked by default.
    auto set = m_tablePasswords.find(tableId);
    if (set != m_tablePasswords.end())
        return set->second;
    TablePlace place;
    return HallCatalogue::placeOfTable(tableId, place) && place.table == kLockedTable
               ? m_settings.lockedTablePassword
               : std::string();
}

bool Hall::hosts(const std::string& account, uint32_t tableId) const {
    // The millions of a table id are its game: 14,203,007 is game 14, level 2, room 3, table 7.
    // For games that m_games serves the answer comes from there, for the others from the hall's
    // own tables.
    if (games::GameTables::serves(static_cast<int>(tableId / 1000000)))
        return m_games.hosts(account, tableId);
    auto table = m_tables.find(tableId);
    // A negative host means the table has none; it must be ruled out before the number is used as
    // a seat index.
    if (table == m_tables.end() || table->second.host < 0)
        return false;
    const auto& seat = table->second.seats[static_cast<size_t>(table->second.host)];
    return seat && seat->account == account;
}

void Hall::changeTableInfo(Exchange& exchange) {
    const Received& in = exchange.in();
    const Session* player = session(in);
    if (!player)
        return;
    // What counts is that the field is there, not that it holds anything: an empty password is a
    // valid request and opens the table.
    const bool withPassword =
        std::any_of(in.params.begin(), in.params.end(), [](const auto& param) { return param.tag == 5; });
    if (withPassword) {
        const auto table = tableOfAccount(player->account);
        const std::string password = in.value(5);
        if (!table || !hosts(player->account, *table)) {
            exchange.reply(notice(kNoTable, "Only the host of a table sets its password."));
        } else if (password.size() > kMaxTablePassword) {
            exchange.reply(notice(kContentInvalid, "A table password has at most 10 characters."));
        } else {
            m_tablePasswords[*table] = password;
            log("table " + std::to_string(*table) + (password.empty() ? " opened" : " locked") +
                " by its host");
        }
    }
    // A bet in the same request is the card tables' to judge.
    if (!in.value(18).empty())
        tablePlay(exchange);
}

}  // namespace testserver
