// The hall's handlers: one per request type, each answering through an exchange that logs every
// message it sends. Sessions are known by their token, so a player keeps the session when the
// client moves from the lobby port to the game port; a seat belongs to the connection it was
// taken on.
#include "tools/testserver/Hall.h"

#include <sodium.h>

#include <algorithm>
#include <cstdio>

#include "tools/testserver/Md5.h"

namespace testserver {
namespace {

// Tags whose values never reach the log: the sign-in token, password digests, table passwords
// and PINs, request signatures, social access tokens, and the old and new password of a change.
bool isSecret(int64_t tag) {
    return tag == 0 || tag == 5 || tag == 10 || tag == 24 || tag == 42 || tag == 43;
}

const char* typeName(int64_t type) {
    struct Name {
        int64_t type;
        const char* name;
    };
    static const Name kNames[] = {
        {0, "sign-in"},
        {1, "sign-in reply"},
        {4, "registration"},
        {5, "registration reply"},
        {6, "forgot password"},
        {7, "forgot reply"},
        {10, "game list"},
        {11, "game list reply"},
        {12, "room list"},
        {13, "room list reply"},
        {14, "table list"},
        {15, "table list reply"},
        {30, "sit down"},
        {32, "keep-alive"},
        {34, "log-out"},
        {42, "leave table"},
        {80, "chat"},
        {98, "quick play"},
        {99, "quick play reply"},
        {134, "ask to leave"},
        {135, "leave reply"},
        {184, "bet rooms"},
        {185, "bet rooms reply"},
        {186, "bet room"},
        {187, "bet room reply"},
        {256, "seat taken"},
        {257, "seat left"},
        {258, "new host"},
    };
    for (const Name& name : kNames) {
        if (name.type == type)
            return name.name;
    }
    for (const GameInfo& game : HallCatalogue::games()) {
        if (game.joinReply == type)
            return "join reply";
    }
    return "";
}

std::string shown(const std::string& value) {
    const bool printable = !value.empty() && std::all_of(value.begin(), value.end(),
                                                         [](char c) { return c >= 0x20 && c < 0x7f; });
    std::string out;
    if (printable) {
        out = "\"";
        for (char c : value) {
            if (c == '"' || c == '\\')
                out += '\\';
            out += c;
        }
        return out + "\"";
    }
    char pair[3];
    for (unsigned char c : value) {
        std::snprintf(pair, sizeof(pair), "%02x", c);
        out += pair;
    }
    return out.empty() ? "\"\"" : out;
}

bool readU8(const Received& message, int32_t tag, uint8_t& out) {
    const std::string value = message.value(tag);
    if (value.empty())
        return false;
    out = static_cast<uint8_t>(value[0]);
    return true;
}

bool readU32(const Received& message, int32_t tag, uint32_t& out) {
    const std::string value = message.value(tag);
    if (value.size() < 4)
        return false;
    out = 0;
    for (int i = 0; i < 4; ++i)
        out = out << 8 | static_cast<uint8_t>(value[static_cast<size_t>(i)]);
    return true;
}

bool isDigest(const std::string& text) {
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// Names go into records as texts ended by a zero byte, and into the log: no control bytes.
bool isUserName(const std::string& name) {
    return name.size() >= 6 && name.size() <= 30 && std::all_of(name.begin(), name.end(), [](char c) {
               return static_cast<unsigned char>(c) >= 0x20 && c != 0x7f;
           });
}

std::string newToken() {
    unsigned char bytes[16];
    randombytes_buf(bytes, sizeof(bytes));
    std::string token;
    char pair[3];
    for (unsigned char c : bytes) {
        std::snprintf(pair, sizeof(pair), "%02x", c);
        token += pair;
    }
    return token;
}

const char kBadSignatureText[] = "The request signature does not match this server's signing key.";
const char kNotSignedInText[] = "Sign in first.";
const char kNoGameText[] = "This hall has no such game or room level.";

Packet failure(uint32_t type, uint32_t code, const std::string& text) {
    Packet reply(type);
    reply.u32(1, code);
    if (!text.empty())
        reply.text(2, text);
    return reply;
}

Packet success(uint32_t type) {
    return Packet(type).u32(1, 0);
}

void textIfAny(Packet& packet, int64_t tag, const std::string& text) {
    if (!text.empty())
        packet.text(tag, text);
}

}  // namespace

// One message being handled: what came, and what goes out, each logged as it is added.
class Hall::Exchange {
public:
    Exchange(const Hall& hall, const Received& in) : m_hall(hall), m_in(in) {}

    const Received& in() const { return m_in; }
    void reply(const Packet& packet) { send(m_in.connection, packet); }
    void send(int connection, const Packet& packet) {
        std::vector<std::pair<int64_t, std::string>> params;
        for (const Param& param : packet.params())
            params.emplace_back(param.tag, param.value);
        m_hall.log(describe(connection, false, packet.type(), params));
        m_out.push_back(Delivery{connection, Output::message(packet)});
    }
    std::vector<Delivery> take() { return std::move(m_out); }

private:
    const Hall& m_hall;
    const Received& m_in;
    std::vector<Delivery> m_out;
};

Hall::Hall(HallSettings settings) : m_settings(std::move(settings)), m_accounts(m_settings.dataFolder) {}

Hall::~Hall() {
    // The server runs its service with its lock held, so once this returns it calls no more.
    if (m_server)
        m_server->serve(Service(), Farewell());
}

bool Hall::ok() const {
    return error().empty();
}

std::string Hall::error() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_settings.signingKey.empty())
        return "no signing key was given";
    return m_accounts.error();
}

std::string Hall::takeDemoPassword() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_accounts.takeDemoPassword();
}

void Hall::log(const std::string& line) const {
    if (m_settings.log)
        m_settings.log(line);
}

std::string Hall::signature(const std::string& accountName, const std::string& key) {
    return md5Hex(Accounts::keyOf(accountName + key));
}

std::string Hall::describe(int connection, bool incoming, int64_t type,
                           const std::vector<std::pair<int64_t, std::string>>& params) {
    std::string line = "#" + std::to_string(connection) + (incoming ? " <- " : " -> ") + std::to_string(type);
    const std::string name = typeName(type);
    if (!name.empty())
        line += " (" + name + ")";
    for (const auto& [tag, value] : params)
        line += " " + std::to_string(tag) + "=" + (isSecret(tag) ? "<hidden>" : shown(value));
    return line;
}

void Hall::serveOn(TestServer& server) {
    m_server = &server;
    server.serve([this](const Received& message) { return handle(message); },
                 [this](int connection) { return connectionEnded(connection); });
}

std::vector<Delivery> Hall::handle(const Received& message) {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::pair<int64_t, std::string>> params;
    for (const ReceivedParam& param : message.params)
        params.emplace_back(param.tag, param.value);
    log(describe(message.connection, true, message.type, params));

    Exchange exchange(*this, message);
    switch (message.type) {
        case 0:
            signIn(exchange);
            break;
        case 4:
            registerAccount(exchange);
            break;
        case 6:
            forgotPassword(exchange);
            break;
        case 10:
            gameList(exchange);
            break;
        case 12:
            roomList(exchange);
            break;
        case 14:
            tableList(exchange);
            break;
        case 184:
            betRooms(exchange);
            break;
        case 186:
            joinBetRoom(exchange);
            break;
        case 98:
            quickPlay(exchange);
            break;
        case 30:
            joinTable(exchange);
            break;
        case 42:
        case 134:
            if (Session* player = session(message)) {
                leaveTable(exchange, player->account);
                if (message.type == 134)
                    exchange.reply(success(135));
            } else if (message.type == 134) {
                exchange.reply(failure(135, kNotSignedIn, kNotSignedInText));
            }
            break;
        case 80:
            chat(exchange);
            break;
        case 32:
            break;  // the keep-alive wants no answer
        case 34:
            logOut(exchange);
            break;
        default:
            break;  // not served: the client hears nothing
    }
    return exchange.take();
}

std::vector<Delivery> Hall::connectionEnded(int connection) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Received ended;
    ended.connection = connection;
    Exchange exchange(*this, ended);
    std::vector<std::string> leaving;
    for (const auto& [account, tableId] : m_seatedAt) {
        for (const auto& seat : m_tables[tableId].seats) {
            if (seat && seat->account == account && seat->connection == connection)
                leaving.push_back(account);
        }
    }
    for (const std::string& account : leaving)
        leaveTable(exchange, account);
    return exchange.take();
}

Hall::Session* Hall::session(const Received& message) {
    auto it = m_sessions.find(message.value(0));
    return it == m_sessions.end() || message.value(0).empty() ? nullptr : &it->second;
}

bool Hall::signatureMatches(const Received& message) const {
    const std::string expected = signature(message.value(4), m_settings.signingKey);
    const std::string given = message.value(10);
    return !m_settings.signingKey.empty() && given.size() == expected.size() &&
           sodium_memcmp(given.data(), expected.data(), expected.size()) == 0;
}

void Hall::signIn(Exchange& exchange) {
    const Received& in = exchange.in();
    if (!signatureMatches(in)) {
        exchange.reply(failure(1, kBadSignature, kBadSignatureText));
        return;
    }
    const Account* account = m_accounts.find(in.value(4));
    if (!account || !Accounts::matches(*account, in.value(5))) {
        exchange.reply(failure(1, kWrongPassword, "Wrong user name or password."));
        return;
    }
    const std::string key = Accounts::keyOf(account->name);
    // A new sign-in ends the account's older session.
    auto old = m_tokens.find(key);
    if (old != m_tokens.end())
        m_sessions.erase(old->second);
    const std::string token = newToken();
    m_tokens[key] = token;
    m_sessions[token] = Session{key, 0, 0, 0};

    Packet reply = success(1);
    reply.text(4, account->name).text(0, token);
    textIfAny(reply, 15, account->fullName);
    textIfAny(reply, 25, account->phone);
    textIfAny(reply, 17, account->email);
    reply.u32(18, account->freeBalance).u32(80, account->goldBalance);
    reply.u8(19, 1).u8(20, 0).u16(21, 1).u32(87, 0).u32(88, 0);
    exchange.reply(reply);
}

void Hall::registerAccount(Exchange& exchange) {
    const Received& in = exchange.in();
    if (!signatureMatches(in)) {
        exchange.reply(failure(5, kBadSignature, kBadSignatureText));
        return;
    }
    const std::string name = in.value(4);
    if (!isUserName(name)) {
        exchange.reply(
            failure(5, kRegisterFailed, "A user name has 6 to 30 bytes and no control characters."));
        return;
    }
    if (!isDigest(in.value(5))) {
        exchange.reply(failure(5, kRegisterFailed, "The password digest is not 32 hexadecimal digits."));
        return;
    }
    switch (m_accounts.add(name, in.value(5), in.value(17))) {
        case Accounts::Added::Ok:
            exchange.reply(success(5));
            return;
        case Accounts::Added::Taken:
            exchange.reply(failure(5, kRegisterFailed, "That user name is taken."));
            return;
        case Accounts::Added::Failed:
            exchange.reply(failure(5, kRegisterFailed, "The account could not be stored."));
            return;
    }
}

void Hall::forgotPassword(Exchange& exchange) {
    // No mail leaves a test server: a known name is only acknowledged.
    if (m_accounts.find(exchange.in().value(4)))
        exchange.reply(success(7));
    else
        exchange.reply(failure(7, kUnknownUser, "No account has that user name."));
}

void Hall::gameList(Exchange& exchange) {
    if (!session(exchange.in())) {
        exchange.reply(failure(11, kNotSignedIn, kNotSignedInText));
        return;
    }
    std::string ids, states;
    for (const GameInfo& game : HallCatalogue::games()) {
        ids += static_cast<char>(game.id);
        states += '\0';
    }
    exchange.reply(success(11).bytes(26, ids).bytes(18, states).u8(103, 0));
}

void Hall::roomList(Exchange& exchange) {
    const Received& in = exchange.in();
    Session* player = session(in);
    uint8_t game = 0, level = 0;
    Packet reply(13);
    if (!player) {
        reply = failure(13, kNotSignedIn, kNotSignedInText);
    } else if (!readU8(in, 27, game) || !readU8(in, 28, level) || !HallCatalogue::game(game) ||
               !HallCatalogue::isLevel(level)) {
        reply = failure(13, kNoGame, kNoGameText);
    } else {
        player->game = game;
        player->level = level;
        reply = success(13);
        reply.text(13, m_settings.gameHost).text(14, std::to_string(m_settings.gamePort));
        reply.bytes(30, roomRecords(game, level, false));
        exchange.reply(reply);
        return;
    }
    // The client stores the game server before it looks at the code.
    reply.text(13, m_settings.gameHost).text(14, std::to_string(m_settings.gamePort));
    exchange.reply(reply);
}

void Hall::tableList(Exchange& exchange) {
    const Received& in = exchange.in();
    uint32_t roomId = 0;
    TablePlace place;
    Packet reply(15);
    if (!session(in)) {
        reply = failure(15, kNotSignedIn, kNotSignedInText);
    } else if (!readU32(in, 12, roomId) || !HallCatalogue::placeOfRoom(roomId, place)) {
        reply = failure(15, kNoRoom, "This hall has no such room.");
    } else {
        std::string tables;
        const int seats = HallCatalogue::seats(place.game, place.level);
        for (int table = 1; table <= HallCatalogue::kTablesPerRoom; ++table) {
            place.table = table;
            const uint32_t id = HallCatalogue::tableId(place);
            tables += bigEndian(id, 4) + bigEndian(HallCatalogue::bet(place.room), 4) +
                      bigEndian(static_cast<uint32_t>(seatedCount(id)), 4) +
                      bigEndian(static_cast<uint32_t>(seats), 4) + bigEndian(0, 1) + bigEndian(0, 1);
        }
        reply = success(15);
        reply.text(13, m_settings.gameHost)
            .text(14, std::to_string(m_settings.gamePort))
            .bytes(31, tables)
            .u8(47, 10);
        exchange.reply(reply);
        return;
    }
    exchange.reply(reply);
}

void Hall::betRooms(Exchange& exchange) {
    const Received& in = exchange.in();
    Session* player = session(in);
    uint8_t game = 0, level = 0;
    if (!player) {
        exchange.reply(failure(185, kNotSignedIn, kNotSignedInText));
        return;
    }
    if (!readU8(in, 27, game) || !readU8(in, 28, level) || !HallCatalogue::game(game) ||
        !HallCatalogue::isLevel(level)) {
        exchange.reply(failure(185, kNoGame, kNoGameText));
        return;
    }
    player->game = game;
    player->level = level;
    Packet reply = success(185);
    reply.bytes(30, roomRecords(game, level, true))
        .text(13, m_settings.gameHost)
        .text(14, std::to_string(m_settings.gamePort));
    exchange.reply(reply);
}

void Hall::joinBetRoom(Exchange& exchange) {
    const Received& in = exchange.in();
    Session* player = session(in);
    uint32_t roomId = 0;
    TablePlace place;
    if (!player) {
        exchange.reply(failure(187, kNotSignedIn, kNotSignedInText));
        return;
    }
    if (!readU32(in, 12, roomId) || !HallCatalogue::placeOfRoom(roomId, place)) {
        exchange.reply(failure(187, kNoRoom, "This hall has no such room."));
        return;
    }
    const uint32_t table = tableForNewcomer(place.game, place.level, place.room);
    if (table == 0) {
        exchange.reply(failure(187, kTableFull, "Every table of this room is full."));
        return;
    }
    player->room = roomId;
    exchange.reply(success(187).u32(32, table));
}

void Hall::quickPlay(Exchange& exchange) {
    Session* player = session(exchange.in());
    if (!player) {
        exchange.reply(failure(99, kNotSignedIn, kNotSignedInText));
        return;
    }
    TablePlace place;
    if (!HallCatalogue::placeOfRoom(player->room, place)) {
        place.game = player->game ? player->game : HallCatalogue::games().front().id;
        place.level = player->level ? player->level : 2;
        place.room = 1;
    }
    const uint32_t table = tableForNewcomer(place.game, place.level, place.room);
    if (table == 0) {
        exchange.reply(failure(99, kNoFreeTable, "No table has a free seat."));
        return;
    }
    exchange.reply(success(99).u32(32, table));
}

void Hall::joinTable(Exchange& exchange) {
    const Received& in = exchange.in();
    uint32_t tableId = 0;
    TablePlace place;
    const bool read = readU32(in, 32, tableId);
    const bool known = read && HallCatalogue::placeOfTable(tableId, place);
    // A table id of no game has no join reply of its own; every join reply type shows a refusal
    // the same way, so the first game's carries it.
    const GameInfo* named = read ? HallCatalogue::game(static_cast<int>(tableId / 1000000)) : nullptr;
    const GameInfo& game = named ? *named : HallCatalogue::games().front();
    const uint32_t type = game.joinReply;
    Session* player = session(in);
    if (!player) {
        exchange.reply(failure(type, kNotSignedIn, kNotSignedInText));
        return;
    }
    if (!known) {
        exchange.reply(failure(type, kNoTable, "This hall has no such table."));
        return;
    }
    const Account* account = m_accounts.find(player->account);
    auto seated = m_seatedAt.find(player->account);
    if (seated != m_seatedAt.end() && seated->second != tableId) {
        exchange.reply(failure(type, kAtAnotherTable, "You are seated at another table."));
        return;
    }
    const uint32_t bet = HallCatalogue::bet(place.room);
    const uint32_t balance =
        HallCatalogue::moneyKind(place.level) == 1 ? account->goldBalance : account->freeBalance;
    if (seated != m_seatedAt.end()) {
        // Sitting down again where the player sits: the seat follows the connection.
        for (auto& seat : tableAt(tableId).seats) {
            if (seat && seat->account == player->account)
                seat->connection = in.connection;
        }
    } else {
        if (balance < bet) {
            exchange.reply(failure(type, kBalanceTooLow, std::to_string(bet)));
            return;
        }
        Table& table = tableAt(tableId);
        auto free =
            std::find_if(table.seats.begin(), table.seats.end(), [](const auto& seat) { return !seat; });
        if (free == table.seats.end()) {
            exchange.reply(failure(type, kTableFull, "This table is full."));
            return;
        }
        *free = Seat{player->account, in.connection};
        const int seat = static_cast<int>(free - table.seats.begin());
        if (table.host < 0)
            table.host = seat;
        m_seatedAt[player->account] = tableId;
        if (game.form != PlayerForm::None) {
            const SeatedPlayer newcomer = seatedPlayer(tableId, seat);
            Packet notice(256);
            notice.text(4, newcomer.userName).text(15, newcomer.fullName).u8(19, newcomer.avatar);
            notice.u16(21, newcomer.level).u32(18, newcomer.balance).u8(44, newcomer.seat);
            notice.u32(88, newcomer.vipLevel).u8(105, newcomer.host ? 1 : 0);
            pushToTable(exchange, tableId, notice, player->account);
        }
    }

    Packet reply = success(type);
    const Table& table = m_tables[tableId];
    for (JoinField field : game.fields) {
        switch (field) {
            case JoinField::State:
                reply.u8(37, 0);
                break;
            case JoinField::Bet:
                reply.u32(18, bet);
                break;
            case JoinField::OriginBet:
                reply.u32(55, bet);
                break;
            case JoinField::MaxBet:
                reply.u32(118, bet * 100);
                break;
            case JoinField::Time:
                reply.u32(47, 0);
                break;
            case JoinField::Players: {
                std::string players;
                for (size_t seat = 0; seat < table.seats.size(); ++seat) {
                    if (table.seats[seat])
                        players += HallCatalogue::packPlayer(seatedPlayer(tableId, static_cast<int>(seat)),
                                                             game.form);
                }
                reply.bytes(39, players);
                break;
            }
            case JoinField::BetBalance:
                reply.u32(53, bet);
                break;
            case JoinField::PlayerCount:
                reply.u32(92, static_cast<uint32_t>(seatedCount(tableId)));
                break;
        }
    }
    if (game.form != PlayerForm::None)
        reply.u32(32, tableId);
    exchange.reply(reply);
}

void Hall::chat(Exchange& exchange) {
    const Received& in = exchange.in();
    Session* player = session(in);
    if (!player)
        return;
    auto seated = m_seatedAt.find(player->account);
    if (seated == m_seatedAt.end())
        return;  // table chat needs a table
    const Account* account = m_accounts.find(player->account);
    Packet line(80);
    line.text(64, in.value(64)).text(4, account->name).text(15, account->fullName).u8(88, 0);
    uint32_t emotion = 0;
    if (readU32(in, 65, emotion))
        line.u32(65, emotion);
    pushToTable(exchange, seated->second, line, std::string());
}

void Hall::logOut(Exchange& exchange) {
    Session* player = session(exchange.in());
    if (!player)
        return;
    const std::string account = player->account;
    leaveTable(exchange, account);
    m_sessions.erase(exchange.in().value(0));
    m_tokens.erase(account);
}

SeatedPlayer Hall::seatedPlayer(uint32_t tableId, int seat) const {
    SeatedPlayer player;
    auto table = m_tables.find(tableId);
    TablePlace place;
    if (table == m_tables.end() || !HallCatalogue::placeOfTable(tableId, place) || seat < 0 ||
        seat >= static_cast<int>(table->second.seats.size()) ||
        !table->second.seats[static_cast<size_t>(seat)])
        return player;
    const Account* account = m_accounts.find(table->second.seats[static_cast<size_t>(seat)]->account);
    if (!account)
        return player;
    player.fullName = account->fullName;
    player.userName = account->name;
    player.balance = HallCatalogue::moneyKind(place.level) == 1 ? account->goldBalance : account->freeBalance;
    player.seat = static_cast<uint8_t>(seat);
    player.host = table->second.host == seat;
    return player;
}

int Hall::seatedCount(uint32_t tableId) const {
    auto table = m_tables.find(tableId);
    if (table == m_tables.end())
        return 0;
    return static_cast<int>(std::count_if(table->second.seats.begin(), table->second.seats.end(),
                                          [](const auto& seat) { return seat.has_value(); }));
}

std::string Hall::roomRecords(uint8_t game, uint8_t level, bool withFlag) const {
    std::string rooms;
    for (int room = 1; room <= HallCatalogue::kRooms; ++room) {
        rooms += bigEndian(HallCatalogue::roomId(game, level, room), 4) +
                 bigEndian(HallCatalogue::bet(room), 4) +
                 bigEndian(static_cast<uint32_t>(seatedInRoom(game, level, room)), 4);
        if (withFlag)
            rooms += bigEndian(0, 1);
    }
    return rooms;
}

int Hall::seatedInRoom(uint8_t game, uint8_t level, int room) const {
    int count = 0;
    for (int table = 1; table <= HallCatalogue::kTablesPerRoom; ++table)
        count += seatedCount(HallCatalogue::tableId(TablePlace{game, level, room, table}));
    return count;
}

uint32_t Hall::tableForNewcomer(uint8_t game, uint8_t level, int room) const {
    const int seats = HallCatalogue::seats(game, level);
    uint32_t best = 0;
    int bestCount = -1;
    for (int table = 1; table <= HallCatalogue::kTablesPerRoom; ++table) {
        const uint32_t id = HallCatalogue::tableId(TablePlace{game, level, room, table});
        const int count = seatedCount(id);
        if (count < seats && count > bestCount) {
            best = id;
            bestCount = count;
        }
    }
    return best;
}

Hall::Table& Hall::tableAt(uint32_t tableId) {
    Table& table = m_tables[tableId];
    TablePlace place;
    if (table.seats.empty() && HallCatalogue::placeOfTable(tableId, place))
        table.seats.resize(static_cast<size_t>(HallCatalogue::seats(place.game, place.level)));
    return table;
}

void Hall::leaveTable(Exchange& exchange, const std::string& account) {
    auto seated = m_seatedAt.find(account);
    if (seated == m_seatedAt.end())
        return;
    const uint32_t tableId = seated->second;
    m_seatedAt.erase(seated);
    Table& table = m_tables[tableId];
    const Account* leaver = m_accounts.find(account);
    bool wasHost = false;
    for (size_t seat = 0; seat < table.seats.size(); ++seat) {
        if (table.seats[seat] && table.seats[seat]->account == account) {
            table.seats[seat].reset();
            wasHost = table.host == static_cast<int>(seat);
        }
    }
    TablePlace place;
    HallCatalogue::placeOfTable(tableId, place);
    const bool pushes =
        HallCatalogue::game(place.game) && HallCatalogue::game(place.game)->form != PlayerForm::None;
    if (pushes && leaver)
        pushToTable(exchange, tableId, Packet(257).text(4, leaver->name).u8(45, 0), std::string());
    if (!wasHost)
        return;
    table.host = -1;
    for (size_t seat = 0; seat < table.seats.size() && table.host < 0; ++seat) {
        if (table.seats[seat])
            table.host = static_cast<int>(seat);
    }
    if (table.host >= 0 && pushes) {
        const SeatedPlayer host = seatedPlayer(tableId, table.host);
        pushToTable(exchange, tableId, Packet(258).text(4, host.userName).text(15, host.fullName),
                    std::string());
    }
}

void Hall::pushToTable(Exchange& exchange, uint32_t tableId, const Packet& packet,
                       const std::string& except) {
    auto table = m_tables.find(tableId);
    if (table == m_tables.end())
        return;
    for (const auto& seat : table->second.seats) {
        if (seat && seat->account != except)
            exchange.send(seat->connection, packet);
    }
}

}  // namespace testserver
