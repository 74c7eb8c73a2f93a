// The hall's lobby chat room: the home screen joins it and hears every line said in it, and the
// player's own lines come back to him the same way. Its history is the room's last lines as one
// text, "sender;text;r,g,b|..." oldest first.
#include "tools/testserver/Hall.h"
#include "tools/testserver/HallExchange.h"

namespace testserver {
namespace {

constexpr uint32_t kJoinReply = 225;
constexpr uint32_t kRoomLine = 289;
constexpr int64_t kTextTag = 64;
constexpr int64_t kSenderTag = 4;
constexpr int64_t kColourTag = 100;
constexpr int64_t kKindTag = 105;
// Every player speaks in white; the client reads any other form as green.
constexpr const char* kPlayerColour = "255,255,255";

// The history's separators inside a name or a line would cut it into other fields: they become
// blanks there (the line itself goes out unchanged).
std::string forHistory(std::string text) {
    for (char& c : text) {
        if (c == ';' || c == '|')
            c = ' ';
    }
    return text;
}

}  // namespace

void Hall::joinChatRoom(Exchange& exchange) {
    const Received& in = exchange.in();
    Session* player = session(in);
    if (!player) {
        exchange.reply(failure(kJoinReply, kNotSignedIn, kNotSignedInText));
        return;
    }
    m_chatRoom[player->account] = in.connection;
    std::string history;
    for (const RoomLine& line : m_roomHistory) {
        if (!history.empty())
            history += '|';
        history += forHistory(line.sender) + ';' + forHistory(line.text) + ';' + line.colour;
    }
    exchange.reply(Packet(kJoinReply).u32(1, 0).text(kTextTag, history));
}

void Hall::leaveChatRoom(Exchange& exchange) {
    if (Session* player = session(exchange.in()))
        dropFromChatRoom(player->account);
}

void Hall::sayInChatRoom(Exchange& exchange) {
    const Received& in = exchange.in();
    Session* player = session(in);
    if (!player)
        return;
    const std::string text = in.value(kTextTag);
    const char* refused = nullptr;
    if (m_chatRoom.count(player->account) == 0)
        refused = "the sender is not in the lobby chat room";
    else if (text.empty())
        refused = "the line is empty";
    else if (text.size() > kMaxRoomLine)
        refused = "the line is longer than the room passes on";
    if (refused) {
        log("#" + std::to_string(in.connection) + " lobby chat line not passed on: " + refused);
        return;
    }
    if (!chatLineAllowed(exchange, player->account))
        return;
    const Account* account = m_accounts.find(player->account);
    const std::string sender = account->fullName.empty() ? account->name : account->fullName;
    Packet line(kRoomLine);
    line.text(kSenderTag, sender).text(kTextTag, text).text(kColourTag, kPlayerColour).u8(kKindTag, 0);
    for (const auto& [member, connection] : m_chatRoom)
        exchange.send(connection, line);
    m_roomHistory.push_back(RoomLine{sender, text, kPlayerColour});
    while (m_roomHistory.size() > kRoomHistoryLines)
        m_roomHistory.pop_front();
}

bool Hall::chatLineAllowed(Exchange& exchange, const std::string& account) {
    const auto at = now();
    std::deque<std::chrono::steady_clock::time_point>& said = m_chatSaid[account];
    while (!said.empty() && said.front() <= at - m_settings.chatWindow)
        said.pop_front();
    if (said.size() >= m_settings.chatLines) {
        exchange.reply(
            Packet(kNotice).u32(1, kChatTooFast).text(kTextTag, "You are chatting too fast; wait a moment."));
        return false;
    }
    said.push_back(at);
    return true;
}

void Hall::dropFromChatRoom(const std::string& account) {
    m_chatRoom.erase(account);
}

void Hall::dropConnectionFromChatRoom(int connection) {
    for (auto it = m_chatRoom.begin(); it != m_chatRoom.end();) {
        if (it->second == connection)
            it = m_chatRoom.erase(it);
        else
            ++it;
    }
}

}  // namespace testserver
