// The desk's hall answers in the calling thread: no server, no workers.
#include "GameDesk.h"

#include <sstream>

#include "WirePeer.h"
#include "tools/testserver/BerReader.h"
#include "tools/testserver/Md5.h"

namespace testing_hall {

// Runs the hall in the test's own thread: a request becomes a Received value, goes to
// Hall::handle, and the deliveries that come back are decoded by keep() into one inbox per
// connection. take() empties such an inbox, and the waiting helpers are built on it. Hall time is
// a member that moves only in advance(), which then lets the hall run what fell due. A player must
// come from player() first, as send() puts the token gained there before the other parameters.
// Balances are read from the data folder, not from messages.
testserver::games::Cards cards(const std::string& text) {
    testserver::games::Cards out;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        testserver::games::Card card;
        // stoi stops at the first character that is no digit, so "10/1*" gives number 10 here,
        // suit 1 from the text after the slash, and flag 1 from the last character. A word that
        // does not begin with a number throws.
        card.number = static_cast<uint8_t>(std::stoi(word));
        card.suit = static_cast<uint8_t>(std::stoi(word.substr(word.find('/') + 1)));
        card.flag = word.back() == '*' ? 1 : 0;
        out.push_back(card);
    }
    return out;
}

using testserver::Packet;
using testserver::Received;
using testserver::ReceivedParam;

GameDesk::GameDesk(const testserver::games::GameSettings& games,
                   const std::function<void(testserver::HallSettings&)>& adjust) {
    testserver::HallSettings settings;
    settings.dataFolder = m_folder.path() + "data";
    settings.signingKey = kKey;
    settings.gamePort = 4321;
    // The log and clock callbacks hold this desk's address, so the desk must stay where it was
    // built while the hall lives. Both members they use are declared before m_hall and so outlive
    // it.
    settings.log = [this](const std::string& line) { m_log.push_back(line); };
    settings.clock = [this] { return m_now; };
    settings.games = games;
    // Runs after the desk's own settings, so a test can replace any of them, the log and the clock
    // included; a replaced clock no longer follows advance().
    if (adjust)
        adjust(settings);
    m_hall = std::make_unique<testserver::Hall>(settings);
}

// Packets are kept in the order of the deliveries, and only the first write of a delivery is
// decoded. A delivery without writes, or one whose bytes are not a complete message, leaves
// nothing in the inbox.
void GameDesk::keep(const std::vector<testserver::Delivery>& deliveries) {
    for (const testserver::Delivery& delivery : deliveries) {
        if (delivery.output.writes().empty())
            continue;
        Packet packet(-1);
        size_t used = 0;
        if (testserver::readBer(delivery.output.writes().front().bytes, packet, used) ==
            testserver::ReadStatus::Complete)
            m_inbox[delivery.connection].push_back(packet);
    }
}

namespace {

Received message(int connection, uint32_t type, std::vector<ReceivedParam> params) {
    Received in;
    in.connection = connection;
    in.type = type;
    in.params = std::move(params);
    return in;
}

}  // namespace

// Registration (type 4) has to come before the sign-in (type 0), and both carry the same digest
// and signature.
DeskPlayer GameDesk::player(const std::string& name) {
    DeskPlayer player;
    player.name = name;
    player.connection = m_nextConnection++;
    const std::string digest = testserver::md5Hex("secret1");
    const std::string signature = testserver::Hall::signature(name, kKey);
    keep(m_hall->handle(message(player.connection, 4, {{4, name}, {5, digest}, {10, signature}})));
    keep(m_hall->handle(message(player.connection, 0, {{4, name}, {5, digest}, {10, signature}})));
    // Taking the inbox here also clears away the replies to both requests, so a test's first
    // take() starts after the sign-in. With no type 1 reply the token stays empty.
    for (const Packet& reply : ofType(take(player), 1))
        player.token = value(reply, 0);
    return player;
}

Packet GameDesk::signInAgain(DeskPlayer& player) {
    // The old connection is not ended, and packets for it stay in the inbox under its old number.
    // A copy of the player made before this call still reads that one.
    player.connection = m_nextConnection++;
    keep(m_hall->handle(message(player.connection, 0,
                                {{4, player.name},
                                 {5, testserver::md5Hex("secret1")},
                                 {10, testserver::Hall::signature(player.name, kKey)}})));
    const std::vector<Packet> replies = ofType(take(player), 1);
    // Without a reply the player keeps the old token but is already on the new connection.
    if (replies.empty())
        return Packet(-1);
    player.token = value(replies.back(), 0);
    return replies.back();
}

void GameDesk::send(const DeskPlayer& player, uint32_t type, std::vector<ReceivedParam> params) {
    params.insert(params.begin(), ReceivedParam{0, player.token});
    keep(m_hall->handle(message(player.connection, type, std::move(params))));
}

void GameDesk::sit(const DeskPlayer& player, uint32_t tableId) {
    send(player, 30, {{32, testserver::bigEndian(tableId, 4)}, {54, testserver::bigEndian(1, 4)}});
}

void GameDesk::drop(const DeskPlayer& player) {
    keep(m_hall->connectionEnded(player.connection));
}

bool GameDesk::swapSeats(uint32_t tableId, int a, int b) {
    const std::vector<testserver::Delivery> deliveries = m_hall->swapSeats(tableId, a, b);
    // The result tells whether the hall returned deliveries, not whether keep() could decode one
    // of them. The two pushes below answer in the same way.
    keep(deliveries);
    return !deliveries.empty();
}

bool GameDesk::pushRemoval(const std::string& name, uint8_t reason) {
    const std::vector<testserver::Delivery> deliveries = m_hall->pushRemoval(name, reason);
    keep(deliveries);
    return !deliveries.empty();
}

bool GameDesk::pushBalanceChange(const std::string& name, const testserver::Packet& tags) {
    const std::vector<testserver::Delivery> deliveries = m_hall->pushBalanceChange(name, tags);
    keep(deliveries);
    return !deliveries.empty();
}

void GameDesk::advance(std::chrono::milliseconds by) {
    // The clock must move before the tick, because the hall reads the time through its callback. A
    // long step is still a single tick.
    m_now += by;
    keep(m_hall->tick());
}

std::vector<Packet> GameDesk::untilResult(const DeskPlayer& player, int limitSeconds) {
    std::vector<Packet> heard;
    for (int second = 0; second < limitSeconds; ++second) {
        // The inbox is looked at before the clock moves, so a result that is already waiting
        // returns at once with no time passed. With a limit of 3 it is read at 0, 1 and 2 seconds;
        // what the third step brings stays there for the next take().
        for (Packet& packet : take(player))
            heard.push_back(packet);
        if (!ofType(heard, 265).empty())
            return heard;
        advance(std::chrono::milliseconds(1000));
    }
    return heard;
}

std::vector<Packet> GameDesk::take(const DeskPlayer& player) {
    std::vector<Packet> packets = std::move(m_inbox[player.connection]);
    // A moved-from vector has no promised content, so it is emptied explicitly.
    m_inbox[player.connection].clear();
    return packets;
}

// A record is the name, a zero byte, four bytes of balance and four of change, high byte first.
// For "ann", 00 00 03 E8, FF FF FF 9C the zero is at 3, the balance is read from 4 as 1000, the
// change from 8 as -100, and the next record starts at 12, which is end + 9.
std::vector<MoneyLine> GameDesk::moneyLines(const Packet& packet, int64_t tag) {
    std::vector<MoneyLine> out;
    const std::string bytes = value(packet, tag);
    auto word = [&](size_t from) {
        uint32_t v = 0;
        // The bound keeps a cut-off record from being read past its end, and the cast keeps bytes
        // above 127 from becoming negative.
        for (size_t i = 0; i < 4 && from + i < bytes.size(); ++i)
            v = v << 8 | static_cast<uint8_t>(bytes[from + i]);
        return v;
    };
    for (size_t at = 0; at < bytes.size();) {
        const size_t end = bytes.find('\0', at);
        if (end == std::string::npos)
            break;
        out.push_back(
            MoneyLine{bytes.substr(at, end - at), word(end + 1), static_cast<int32_t>(word(end + 5))});
        at = end + 9;
    }
    return out;
}

// The first record of the name counts. A result of 0 can mean an unchanged balance as well as an
// absent name.
int64_t GameDesk::changeOf(const Packet& packet, const std::string& name) {
    for (const MoneyLine& line : moneyLines(packet)) {
        if (line.name == name)
            return line.change;
    }
    return 0;
}

bool GameDesk::refused(const std::string& text) {
    bool found = false;
    // This empties the log, so a second question about the same lines finds nothing. Both words
    // must stand in one line to count.
    for (const std::string& line : takeLog())
        found = found || (line.find("refused") != std::string::npos && line.find(text) != std::string::npos);
    return found;
}

std::vector<std::string> GameDesk::takeLog() {
    return std::move(m_log);
}

uint32_t GameDesk::freeBalance(const std::string& name) const {
    // A fresh Accounts reads the hall's folder at each call, and the pointer from find() is used
    // only while that object lives. An unknown name gives 0, the same as an empty balance.
    testserver::Accounts accounts(m_folder.path() + "data");
    const testserver::Account* account = accounts.find(name);
    return account ? account->freeBalance : 0;
}

uint32_t GameDesk::goldBalance(const std::string& name) const {
    testserver::Accounts accounts(m_folder.path() + "data");
    const testserver::Account* account = accounts.find(name);
    return account ? account->goldBalance : 0;
}

std::string GameDesk::value(const Packet& packet, int64_t tag) {
    return WirePeer::value(packet, tag);
}

uint32_t GameDesk::number(const Packet& packet, int64_t tag) {
    return WirePeer::number(packet, tag);
}

bool GameDesk::has(const Packet& packet, int64_t tag) {
    for (const auto& param : packet.params()) {
        if (param.tag == tag)
            return true;
    }
    return false;
}

std::vector<Packet> GameDesk::ofType(const std::vector<Packet>& packets, int64_t type) {
    std::vector<Packet> found;
    for (const Packet& packet : packets) {
        if (packet.type() == type)
            found.push_back(packet);
    }
    return found;
}

}  // namespace testing_hall
