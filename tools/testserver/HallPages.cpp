// The hall's web pages.
#include "tools/testserver/HallPages.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "tools/testserver/HallCatalogue.h"

namespace testserver {
namespace {

// A request's head is read up to this size; a longer one is refused.
constexpr size_t kLongestHead = 8192;
// A client that has not sent its whole head this long after it connected is dropped, however
// it trickles.
constexpr int kReadWaitMs = 3000;

// Title and body are put in as they are, the title twice, so both must already be valid HTML.
std::string page(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + title +
           "</title></head>\n<body><h1>" + title + "</h1>\n" + body + "</body></html>\n";
}

// Appended to the rules of the Sam, Tien len and Ta La tables. The waiting times are plain text
// here, so a change of the tables' own times has to be repeated in it.
const char kShedding[] =
    "<p>Readiness: when every seated player (two or more) is ready the deal starts. A ready "
    "player needs the bet in his balance; a player still not ready 60 seconds after the others "
    "is sent away.</p>\n"
    "<p>Turns: a move counts only from the player whose turn it is, with cards he holds. A turn "
    "lasts 20 seconds; when it runs out the hall passes for him, or plays his weakest single on a "
    "free lead.</p>\n";

// The rules each kind of the hall's tables plays by, as those tables judge them.
std::string rulesOf(HallRules rules) {
    // There is no default label, so a compiler with switch warnings on can point out a kind that
    // was added without a case. A kind that breaks out gets the general line at the end.
    switch (rules) {
        case HallRules::Sam:
            // The first text is made a std::string because two character arrays cannot be joined
            // with a plus.
            return std::string(
                       "<p>Ten cards each. Singles, pairs, triples, fours and straights of three or "
                       "more; a two is the highest card. A bomb (four of a number, or two fours) "
                       "beats twos: one bet moves per two beaten.</p>\n"
                       "<p>After the deal comes an 8-second declaration window: a player who "
                       "declares Sam leads and must go out first. Declared and won: 20 bets from "
                       "each; stopped: he pays each 20.</p>\n"
                       "<p>Results: a loser pays a bet per card left (a full hand 15). A winning "
                       "deal takes 20 from each. Leaving a running game costs 15 bets.</p>\n") +
                   kShedding;
        case HallRules::TienLen:
            return std::string(
                       "<p>Thirteen cards each. Singles, pairs, triples, fours, straights and runs of "
                       "three to six pairs; a two is the highest card, and bombs beat twos.</p>\n"
                       "<p>Results: each loser pays the winner a bet (a full hand 2); a winning "
                       "deal takes three. Leaving a running game costs 2 bets.</p>\n") +
                   kShedding;
        // With four players the places come to +2, +1, -1 and -2 bets, which add up to nothing.
        case HallRules::TienLenByPlaces:
            return std::string(
                       "<p>Thirteen cards each, played as Tien len. Results by places: the last pays "
                       "the first two bets, the third pays the second one. Leaving a running game "
                       "costs 2 bets.</p>\n") +
                   kShedding;
        // The eats are counted over the game: three of them cost their givers 1, 2 and 3 bets, 6
        // in all.
        case HallRules::TaLa:
            return std::string(
                       "<p>Nine cards each; the starter (the last winner, the first game seat 0) "
                       "gets a tenth. A turn draws from the pile or eats the last discard into a "
                       "meld, then discards. Melds are three or more of a number, or runs of three "
                       "or more of a suit. The k-th eat of a game costs its giver k bets.</p>\n"
                       "<p>Results by melds, then by the points left: the second pays a bet, the "
                       "third two, the fourth three, one without melds four. A U (every card in "
                       "melds) takes five from each. Leaving a running game costs 4 bets.</p>\n") +
                   kShedding;
        // A level 14 U that holds brings 14 - 10 = 4 bets from each player; one that does not hold
        // costs the declarer 4 to each.
        case HallRules::TaLaEightCards:
            return std::string(
                       "<p>Eight cards each, played as Ta La. A U names its level: 12 at most one "
                       "card outside melds, 13 none outside, 14 no eaten card, 15 a meld of four of "
                       "a number, 16 a run of five or more, 17 only melds of one number. The level "
                       "holds: level minus 10 bets from each; it does not: the declarer pays each "
                       "as much.</p>\n") +
                   kShedding;
        // Cards of 3, 8 and 9 add up to 20; with the tens dropped that is 0, which counts as 10,
        // the best points. This text and the two after it go without the shared notes, which speak
        // of passing and free leads.
        case HallRules::BaCay:
            return "<p>Three cards each; the host banks. Every other player stakes one to five "
                   "table stakes and wins or loses it against the host's hand: a straight flush "
                   "beats three alike, which beat the points (the sum of the cards, the tens "
                   "dropped, 0 counting as 10); equal hands go to the host. The chicken's members "
                   "each put a table stake in, and the best hand among them takes it.</p>\n";
        case HallRules::XiDzach:
            return "<p>Two cards each; the host deals and plays last. A player draws up to five "
                   "cards or stands from 16 points (an ace counts 11, 10 or 1 in up to three "
                   "cards, 1 in more). Two aces, an ace with a ten-value card, and five cards not "
                   "over 20 beat every other hand. On his turn the host, from 16, settles with one "
                   "player or all: the better hand takes a stake, a bust or a hand under 16 loses "
                   "to a standing one, and equal hands draw.</p>\n";
        // Winning all three groups brings 3 stakes and 3 more, 6 together, as much as a mis-set
        // hand pays.
        case HallRules::MauBinh:
            return "<p>Thirteen cards each, arranged within 60 seconds into a back group of five, a "
                   "middle group of five and a front group of three, each at most as strong as the "
                   "one before it. Every two players then settle: a declared special hand (three "
                   "straights, three flushes or six pairs 6 stakes, ace to king 12, of one suit 24) "
                   "wins outright; a mis-set hand (a group stronger than the one before it) pays 6; "
                   "else each group won takes a stake, and winning all three takes 3 more.</p>\n";
        // Tables whose rules page is not written yet get the general line below.
        case HallRules::Lieng:
        case HallRules::Poker:
        case HallRules::XiTo:
        case HallRules::XocDia:
        case HallRules::XocDiaSelling:
        case HallRules::TomCuaCa:
        case HallRules::TaiXiu:
        case HallRules::None:
            break;
    }
    return "<p>The test hall seats players at this game's tables but does not play it.</p>\n";
}

// A stake of 1,000 gold on one number that ends two of the prizes pays 2 x 3 x 1,000 = 6,000.
const char kLotteryRules[] =
    "<p>Every day the hall draws 27 prizes at 18:30 (Vietnam time, unless the hall is set otherwise); "
    "bets on the day close at 18:00, and later bets go to the next day. A stake is whole thousands "
    "of gold, at most your gold. A bet pays, in stakes: one number, 3 for each prize that ends in "
    "it; the first prize's number, 70; two, three or four numbers that all end prizes, 12, 50 or "
    "200.</p>\n";

// A game id of one to three digits, else -1.
int gameIdOf(const std::string& text) {
    // Three digits at most keep the id within 999, so the sum below cannot overflow.
    if (text.empty() || text.size() > 3)
        return -1;
    int id = 0;
    for (char c : text) {
        // Signs, spaces and letters refuse the whole text, but leading zeros pass: "007" is game
        // 7.
        if (c < '0' || c > '9')
            return -1;
        id = id * 10 + (c - '0');
    }
    return id;
}

}  // namespace

// Picks a page by the method and the exact path: "/notice/" or "/tournament/rule" without its last
// slash is not found. The path must come without a query, which serveOne cuts off. HEAD gets the
// same answer as GET, and serveOne leaves out the body.
HallPages::Answer HallPages::answer(const std::string& method, const std::string& path) {
    if (method != "GET" && method != "HEAD")
        return {405, page("Not allowed", "<p>The hall's pages only answer GET.</p>\n")};
    const std::string rulesPrefix = "/rules/";
    // A path shorter than the prefix simply compares unequal, so no length check is needed before
    // it.
    if (path.compare(0, rulesPrefix.size(), rulesPrefix) == 0) {
        const std::string game = path.substr(rulesPrefix.size());
        if (game == "lottery")
            return {200, page("Rules of Xo So", kLotteryRules)};
        // Text that is no id is looked up as -1; a null entry leads to the 404 below.
        if (const GameInfo* info = HallCatalogue::game(gameIdOf(game)))
            return {200, page(std::string("Rules of ") + info->name, rulesOf(info->rules))};
        return {404, page("Not found", "<p>No such game.</p>\n")};
    }
    if (path == "/tournament/rule/")
        return {200, page("Tournament rules",
                          "<p>Register before a tournament starts; its tables seat the players "
                          "registered. The first round ranks every player; the last rounds are "
                          "a bracket.</p>\n")};
    if (path == "/notice")
        return {200, page("Notice",
                          "<p>Welcome to the Tablora test hall. Nothing is due for "
                          "maintenance.</p>\n")};
    if (path == "/fanpage")
        return {200, page("Tablora fan page", "<p>News from the Tablora test hall.</p>\n")};
    return {404, page("Not found", "<p>The hall has no such page.</p>\n")};
}

// Opens the listener and the wake pipe, then starts the thread. If a step fails the constructor
// returns without throwing and no thread runs.
HallPages::HallPages(uint16_t port, Responder responder) : m_responder(std::move(responder)) {
    int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0)
        return;
    // Lets a restarted hall bind its port again while old connections on it are still running out.
    int yes = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Bound to the loopback address, so only programs on the same machine can connect.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    socklen_t length = sizeof address;
    // The checks stop at the first failure. getsockname writes the bound address back, which is
    // how the real port becomes known when port 0 let the system choose one.
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 16) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        ::pipe2(m_wake, O_CLOEXEC) != 0) {
        ::close(listener);
        return;
    }
    // Set only after every step has succeeded: the failure path closes the local descriptor
    // itself, and the destructor would otherwise close it a second time.
    m_listener = listener;
    m_port = ntohs(address.sin_port);
    // Started last, since serve() reads the listener and the pipe from its first turn on.
    m_thread = std::thread([this] { serve(); });
}

// The order matters: raise the flag, wake the thread, join it, and only then close the descriptors
// it polls. The join also waits for a client that is being served.
HallPages::~HallPages() {
    m_stop = true;
    // serve() polls without a time limit, so the flag alone would go unseen until the next client
    // came; a byte in the pipe ends the wait.
    if (m_wake[1] >= 0) {
        const char wake = 1;
        [[maybe_unused]] ssize_t written = ::write(m_wake[1], &wake, 1);
    }
    // No thread exists when the constructor gave up, and joining one then would throw.
    if (m_thread.joinable())
        m_thread.join();
    for (int fd : {m_listener, m_wake[0], m_wake[1]}) {
        if (fd >= 0)
            ::close(fd);
    }
}

// Ends without a slash, so a path such as "/notice" can be appended directly.
std::string HallPages::root() const {
    return "http://127.0.0.1:" + std::to_string(m_port);
}

// Serves one client at a time on this thread; others wait in the listener's queue meanwhile.
void HallPages::serve() {
    while (!m_stop) {
        pollfd waits[2] = {{m_listener, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        // A poll cut short, by a signal for example, goes round again and so tests the flag anew.
        if (::poll(waits, 2, -1) < 0)
            continue;
        // Looked at before the listener, so a client that is waiting when the hall stops does not
        // delay it.
        if (m_stop || (waits[1].revents & POLLIN))
            break;
        if (!(waits[0].revents & POLLIN))
            continue;
        // The close-on-exec flag is given again because an accepted socket does not inherit it
        // from the listener.
        const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        // serveOne returns early in several places without closing; the close after this call
        // covers them all.
        serveOne(connection);
        ::close(connection);
    }
}

// Reads one request head, answers it and returns. A client that is too slow, sends too much or
// hangs up early gets no answer at all.
void HallPages::serveOne(int connection) {
    std::string head;
    char buffer[1024];
    // One deadline covers the whole head, so a client sending a byte each second is still dropped
    // after three. The steady clock is not moved by changes of the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReadWaitMs);
    // Either form of blank line ends the head. The whole text is searched each time, because the
    // blank line may be split between two reads.
    while (head.find("\r\n\r\n") == std::string::npos && head.find("\n\n") == std::string::npos) {
        if (head.size() >= kLongestHead)
            return;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd wait{connection, POLLIN, 0};
        // The time left is tested first because a negative timeout would make poll wait without
        // end.
        if (left.count() <= 0 || ::poll(&wait, 1, static_cast<int>(left.count())) <= 0)
            return;
        // The last read is shortened to keep the limit: with 8,000 bytes held, at most 192 more
        // are asked for.
        const ssize_t got =
            ::recv(connection, buffer, std::min(sizeof buffer, kLongestHead - head.size()), 0);
        if (got <= 0)
            return;
        head.append(buffer, static_cast<size_t>(got));
    }
    // Only the request line is used; header fields are read past, and a request body is not waited
    // for.
    const size_t lineEnd = head.find_first_of("\r\n");
    const std::string line = head.substr(0, lineEnd);
    // In "GET /rules/7 HTTP/1.1" the spaces are at 3 and 12, so the path is the 8 characters from
    // 4. A line without a second space keeps the 400 set below.
    const size_t first = line.find(' ');
    const size_t second = first == std::string::npos ? first : line.find(' ', first + 1);
    Answer result{400, page("Bad request", "<p>The request line is not understood.</p>\n")};
    std::string method;
    if (second != std::string::npos) {
        method = line.substr(0, first);
        std::string path = line.substr(first + 1, second - first - 1);
        // A responder gets the path with its query; the built-in pages get it cut, so
        // "/notice?x=1" finds "/notice".
        if (m_responder) {
            result = m_responder(method, path);
        } else {
            const size_t query = path.find('?');
            if (query != std::string::npos)
                path.erase(query);
            result = answer(method, path);
        }
    }
    // A status other than 200, 404 and 405 is worded as a bad request, so a new one needs its
    // phrase here.
    const char* reason = result.status == 200   ? "OK"
                         : result.status == 404 ? "Not Found"
                         : result.status == 405 ? "Method Not Allowed"
                                                : "Bad Request";
    // The length is that of the body in bytes even for HEAD, which then sends none, so both
    // methods report the same size. The connection closes after one answer.
    std::string response = "HTTP/1.1 " + std::to_string(result.status) + " " + reason +
                           "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                           std::to_string(result.body.size()) + "\r\nConnection: close\r\n\r\n";
    if (method != "HEAD")
        response += result.body;
    size_t sent = 0;
    while (sent < response.size()) {
        // send may take only part of the data, so the loop goes on from what was sent.
        // MSG_NOSIGNAL turns a client that has gone into an error return instead of a SIGPIPE,
        // which by default ends the process.
        const ssize_t n = ::send(connection, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += static_cast<size_t>(n);
    }
}

}  // namespace testserver
