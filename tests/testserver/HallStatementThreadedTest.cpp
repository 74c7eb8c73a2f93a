// The hall's statement pages over a real socket against the hall served in the test: a player's
// lottery bets and their results listed under his full name with every value escaped, an empty
// list for a name nobody has, 404 for any other page or path; each request answered once and its
// connection closed, a head past 8 KiB and a silent client dropped; and the hall program's option
// and first line.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/support/TempFolder.h"
#include "support/HallProcess.h"
#include "support/ServedHall.h"
#include "support/WirePeer.h"
#include "tools/testserver/HallLottery.h"
#include "tools/testserver/HallPages.h"
#include "tools/testserver/HallStatement.h"
#include "tools/testserver/HallStore.h"

using testing_hall::askPages;
using testing_hall::ServedHall;
using testing_hall::WirePeer;
using testserver::HallLottery;
using testserver::HallStatement;
using testserver::Packet;

namespace {

const char kKey[] = "statement-test-key";
const char kPassword[] = "secret1";
constexpr int64_t kDaySeconds = 24 * 3600;
constexpr uint32_t kDay = 20000;
// The second at which the given hour begins on a day counted seven hours ahead of UTC, so day
// 20000 starts at 17:00 UTC of the day before. For example at(20000, 10) is 1728000000 - 25200 +
// 36000 = 1728010800.
constexpr int64_t at(uint32_t day, int hours) {
    return int64_t{day} * kDaySeconds - 7 * 3600 + hours * 3600;
}
// "Lan <b>&Pham</b>" in Base64, percent-encoded, and the lottery's page "2".
const char kName[] = "Lan <b>&Pham</b>";
const char kLottery[] = "act=Mg%3D%3D";

// Returns the answer with its status line and headers. Callers therefore test the status with
// rfind(text, 0) == 0, which matches only at the very start, and the body with find.
std::string get(uint16_t port, const std::string& target) {
    return askPages(port, "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
}

std::string idOf(const std::string& name) {
    // The same encoding the client's address uses, written out for the test's names.
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string b64;
    // Takes three bytes at a time as one 24-bit group and cuts it into four 6-bit digits: "Lan" is
    // 4C 61 6E, which gives 19, 6, 5, 46 and so "TGFu".
    for (size_t i = 0; i < name.size(); i += 3) {
        // Goes through unsigned char because a plain char may be signed; a byte from 128 up would
        // then spread ones over the higher bits of the group.
        const uint32_t a = static_cast<unsigned char>(name[i]);
        const uint32_t b = i + 1 < name.size() ? static_cast<unsigned char>(name[i + 1]) : 0;
        const uint32_t c = i + 2 < name.size() ? static_cast<unsigned char>(name[i + 2]) : 0;
        const uint32_t group = a << 16 | b << 8 | c;
        b64 += kDigits[group >> 18 & 63];
        b64 += kDigits[group >> 12 & 63];
        // Bytes missing at the end count as zero and their digits become "=". The single byte "2"
        // gives "Mg==", and two bytes left over give one "=".
        b64 += i + 1 < name.size() ? kDigits[group >> 6 & 63] : '=';
        b64 += i + 2 < name.size() ? kDigits[group & 63] : '=';
    }
    std::string out;
    // A bare "+" in a query reads as a blank, so it has to be escaped; "/" and "=" are escaped
    // along with it.
    for (char ch : b64)
        out += ch == '+' ? "%2B" : ch == '/' ? "%2F" : ch == '=' ? "%3D" : std::string(1, ch);
    return "id=" + out;
}

// The hall with its statements on a free port, on a calendar the test moves.
struct Fixture {
    // The order of the members matters. The calendar comes first because both clocks read it, the
    // served hall comes before the statement, whose path lies in the hall's folder, and the pages
    // come last, so they are destroyed before the statement whose responder they hold.
    Fixture()
        : calendar{at(kDay, 10)},
          served{kKey,
                 [this](testserver::HallSettings& settings) {
                     settings.wallClock = [this] {
                         return std::chrono::system_clock::time_point(std::chrono::seconds(calendar.load()));
                     };
                 }},
          statement{served.folder.path() + "data/" + testserver::HallStore::kFileName,
                    testserver::LotterySettings{}, [this] { return calendar.load(); }},
          pages{0, statement.responder()} {}

    // The calendar moves before tick is called, so the hall does its due work, such as the
    // lottery's draw, by the new time. What tick returns goes to the server.
    void moveTo(int64_t second) {
        calendar = second;
        served.server.post(served.hall->tick());
    }

    // Atomic because the test changes it while the clocks of the hall and of the statement may
    // read it on other threads.
    std::atomic<int64_t> calendar;
    ServedHall served;
    HallStatement statement;
    testserver::HallPages pages;
};

struct Player {
    WirePeer peer;
    std::string token;

    // Registers, signs in and then sets the full name, each step waiting for its reply. The
    // account thus exists before the sign-in, the token from field 0 is at hand for request 8, and
    // the name is set before a page asks for it.
    Player(Fixture& f, const std::string& userName, const std::string& fullName)
        : peer(f.served.server.port()) {
        peer.send(WirePeer::registration(userName, kPassword, kKey));
        peer.nextOfType(5);
        peer.send(WirePeer::signInRequest(userName, kPassword, kKey));
        token = WirePeer::value(peer.nextOfType(1), 0);
        peer.send(Packet(8).text(0, token).text(15, fullName));
        peer.nextOfType(9);
    }
    // Places one bet and returns the reply's code, 0 when it was taken. The numbers go into fields
    // 158, 159 and on, in the order given.
    int64_t bet(uint8_t kind, const std::vector<uint8_t>& numbers, uint32_t stake) {
        Packet bet = Packet(514).text(0, token);
        for (size_t i = 0; i < numbers.size(); ++i)
            bet.u8(static_cast<int32_t>(158 + i), numbers[i]);
        peer.send(bet.u8(54, kind).u32(18, stake));
        return WirePeer::number(peer.nextOfType(515), 1);
    }
};

// Opens a connection without sending anything, which askPages cannot do. Returns -1 when
// connecting fails; otherwise the caller owns the descriptor and closes it.
int connectTo(uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

TEST(HallStatement, APlayersLotteryBetsAndResultsAreListedUnderHisFullNameEscaped) {
    Fixture f;
    ASSERT_TRUE(f.pages.ok());
    Player lan(f, "lanpham01", kName);
    Player other(f, "otherone01", "Somebody Else");
    // The endings follow from the day alone, so the test can pick a winning and a losing bet
    // before the hall has drawn.
    const std::vector<uint8_t> endings = HallLottery::endings(kDay);
    // Finds the smallest number that is not among the endings. The bet on two numbers below
    // includes it and so must lose, although its other number does come up.
    uint8_t losing = 0;
    while (std::find(endings.begin(), endings.end(), losing) != endings.end())
        ++losing;
    ASSERT_EQ(lan.bet(0, {endings[0]}, 2000), 0);
    ASSERT_EQ(lan.bet(2, {losing, endings[1]}, 5000), 0);
    ASSERT_EQ(other.bet(0, {77}, 9000), 0);

    // Before the draw: the bets wait for it.
    std::string page = get(f.pages.port(), "/statement?" + idOf(kName) + "&" + kLottery);
    ASSERT_EQ(page.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << page;
    EXPECT_NE(page.find("Xo So bets of Lan &lt;b&gt;&amp;Pham&lt;/b&gt;"), std::string::npos) << page;
    EXPECT_EQ(page.find("<b>"), std::string::npos);
    EXPECT_NE(page.find("Any prize"), std::string::npos);
    EXPECT_NE(page.find("Two numbers"), std::string::npos);
    EXPECT_EQ(page.find("9.000"), std::string::npos);  // another player's bet
    EXPECT_NE(page.find("not drawn yet"), std::string::npos);

    // After the draw: what each paid.
    f.moveTo(at(kDay, 19));
    page = get(f.pages.port(), "/statement?" + idOf(kName) + "&" + kLottery);
    // A number may come up more than once, and each time pays three times the stake: a stake of
    // 2000 wins 6000 for one hit and 12000 for two.
    const uint64_t won =
        2000 * 3 * static_cast<uint64_t>(std::count(endings.begin(), endings.end(), endings[0]));
    // Dots go in from the right, so the positions still to come on the left stay valid: "12000"
    // becomes "12.000" at i = 2. Stopping before 0 keeps a number of three digits free of a
    // leading dot.
    std::string dotted = std::to_string(won);
    for (int i = static_cast<int>(dotted.size()) - 3; i > 0; i -= 3)
        dotted.insert(static_cast<size_t>(i), ".");
    EXPECT_NE(page.find("won " + dotted), std::string::npos) << page;
    EXPECT_NE(page.find("lost"), std::string::npos) << page;
    EXPECT_EQ(page.find("not drawn yet"), std::string::npos);

    // A name nobody has: an empty list; any other page or path, or a value that does not read: 404.
    EXPECT_NE(get(f.pages.port(), "/statement?" + idOf("Nobody") + "&" + kLottery).find("No bets."),
              std::string::npos);
    const struct {
        const char* why;
        std::string target;
    } kNotFound[] = {
        {"the Tai Xiu page", "/statement?" + idOf(kName) + "&act=MQ%3D%3D"},
        {"no page", "/statement?" + idOf(kName)},
        {"no name", std::string("/statement?") + kLottery},
        {"another path", "/statements?" + idOf(kName) + "&" + kLottery},
        {"no query", "/statement"},
        {"a half escape", "/statement?id=TGFu%3&" + std::string(kLottery)},
        {"not Base64", "/statement?id=%%%%&" + std::string(kLottery)},
    };
    for (const auto& c : kNotFound) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(get(f.pages.port(), c.target).rfind("HTTP/1.1 404 Not Found\r\n", 0), 0u);
    }
}

TEST(HallStatement, EachRequestIsAnsweredOnceAndAnOversizedOrSilentClientIsDropped) {
    Fixture f;
    ASSERT_TRUE(f.pages.ok());
    // Two requests on one connection: one answer, then the connection closes.
    const std::string one = "GET /statement?" + idOf("Nobody") + "&" + kLottery + " HTTP/1.1\r\n\r\n";
    const std::string answer = askPages(f.pages.port(), one + one);
    size_t answers = 0;
    // Counts the status lines in all that came back. Here at is a position and hides the helper of
    // the same name.
    for (size_t at = answer.find("HTTP/1.1 "); at != std::string::npos; at = answer.find("HTTP/1.1 ", at + 1))
        ++answers;
    EXPECT_EQ(answers, 1u) << answer;
    EXPECT_NE(answer.find("Connection: close"), std::string::npos);

    // A head past 8 KiB gets no answer.
    EXPECT_EQ(askPages(f.pages.port(), "GET /statement?" + std::string(9000, 'a') + " HTTP/1.1\r\n\r\n"), "");

    // A client that sends nothing is dropped within a few seconds, and the page serves again.
    const int silent = connectTo(f.pages.port());
    ASSERT_GE(silent, 0);
    // Closing the connection makes the socket readable, which ends the wait. The limit of 10 s
    // turns a server that keeps the client into a failure and not a hang.
    pollfd wait{silent, POLLIN, 0};
    ASSERT_EQ(::poll(&wait, 1, 10000), 1);
    char byte = 0;
    // 0 means the connection was closed and -1 that it was reset; both count as dropped, while 1
    // would be an answer nobody asked for.
    EXPECT_LE(::recv(silent, &byte, 1, 0), 0);
    ::close(silent);
    EXPECT_EQ(get(f.pages.port(), "/statement?" + idOf("Nobody") + "&" + kLottery).rfind("HTTP/1.1 200", 0),
              0u);
}

TEST(HallStatement, TheQueryIsReadBackThroughPercentDecodingAndBase64) {
    // A key that is missing or whose value has a broken escape gives no value at all, while "id="
    // gives an empty one. Hex digits count in either case, as "%2B%2f" shows.
    const struct {
        const char* query;
        const char* key;
        bool found;
        const char* value;
    } kQueries[] = {
        {"id=TGFu&act=Mg%3D%3D", "act", true, "Mg=="},
        {"id=TGFu&act=Mg%3D%3D", "id", true, "TGFu"},
        {"id=a+b", "id", true, "a b"},  // a "+" reads as a blank, which no Base64 holds
        {"id=%2B%2f", "id", true, "+/"},
        {"id=%G1", "id", false, ""},
        {"id=%4", "id", false, ""},
        {"act=Mg", "id", false, ""},
        {"id=", "id", true, ""},
    };
    for (const auto& q : kQueries) {
        SCOPED_TRACE(q.query);
        const auto value = HallStatement::queryValue(q.query, q.key);
        ASSERT_EQ(value.has_value(), q.found);
        if (q.found) {
            EXPECT_EQ(*value, q.value);
        }
    }
    // The refused texts break one rule each: "Mg=" is not a multiple of four long, "M===" has one
    // digit and so 6 bits, too few for a byte, "Mg=a" has a digit after the padding, "a b=" holds
    // a blank and "=Mg=" begins with padding.
    const struct {
        const char* text;
        bool read;
        const char* bytes;
    } kBase64[] = {
        {"Mg==", true, "2"}, {"TGFu", true, "Lan"}, {"TGFuPz4=", true, "Lan?>"}, {"+/8=", true, "\xfb\xff"},
        {"Mg=", false, ""},  {"M===", false, ""},   {"Mg=a", false, ""},         {"a b=", false, ""},
        {"", true, ""},      {"=Mg=", false, ""},
    };
    for (const auto& b : kBase64) {
        SCOPED_TRACE(b.text);
        const auto bytes = HallStatement::base64Decoded(b.text);
        ASSERT_EQ(bytes.has_value(), b.read);
        if (b.read) {
            EXPECT_EQ(*bytes, b.bytes);
        }
    }
    // An "&" of the text itself must be escaped, but not the one in an "&lt;" just written, or the
    // page would show the escape instead of the sign.
    EXPECT_EQ(HallStatement::escaped("<a href=\"x\">Tom & 'Jerry'</a>"),
              "&lt;a href=&quot;x&quot;&gt;Tom &amp; &#39;Jerry&#39;&lt;/a&gt;");
}

TEST(HallStatement, TheHallProgramServesTheStatementsOnThePortItIsGiven) {
    testsupport::TempFolder folder;
    const std::string keyFile = folder.path() + "signing.key";
    ASSERT_TRUE(engine::Files::writeAll(keyFile, "00112233445566778899aabbccddeeff\n", 0600));
    testing_hall::HallProcess hall(TABLORA_TESTSERVER_PROGRAM, folder.path() + "hall", keyFile);
    ASSERT_TRUE(hall.started()) << hall.errors();
    ASSERT_NE(hall.statementPort(), 0);
    // The statements have a port of their own beside the program's other pages; "/rules/12" is
    // therefore not found on this one.
    EXPECT_NE(hall.statementPort(), hall.pagePort());
    const std::string page = get(hall.statementPort(), "/statement?" + idOf("Nobody") + "&" + kLottery);
    EXPECT_EQ(page.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << page;
    EXPECT_NE(page.find("No bets."), std::string::npos);
    EXPECT_EQ(get(hall.statementPort(), "/rules/12").rfind("HTTP/1.1 404", 0), 0u);
    EXPECT_EQ(hall.stop(), 0) << hall.errors();
}
