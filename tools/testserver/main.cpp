// The test game hall as a program: listens on 127.0.0.1, serves the hall until SIGINT or
// SIGTERM, and logs one line per request, reply and push. Its first line on standard output
// names the ports; every diagnostic goes to standard error.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sodium.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "tools/testserver/Hall.h"
#include "tools/testserver/HallLog.h"
#include "tools/testserver/HallPages.h"
#include "tools/testserver/HallStatement.h"
#include "tools/testserver/HallStore.h"
#include "tools/testserver/TestServer.h"

namespace {

// Printed on standard error when the options are refused or no signing key is found. The defaults
// and the option names in this text are typed by hand, so a change in Options or readOptions() has
// to be repeated here.
const char kUsage[] =
    "usage: tablora-testserver [--port N] [--game-port N] [--page-port N] [--statement-port N] [--data "
    "FOLDER] [--log FILE] "
    "[--log-level off|requests|full] [--signing-key-file PATH] [--bots N] [--bot-think-ms N]\n"
    "[--turn-seconds N] [--seed N] [--idle-seconds N] [--table-password TEXT] [--hotline TEXT]\n"
    "[--demo-password-file PATH] [--top-up-delay-ms N] [--transfer-fee N] [--eight-card-u] "
    "[--no-eight-card-invite] [--no-xoc-dia-invite] [--dice-player-hosts] [--ba-cay-bot-hosts] "
    "[--betting-bots-call] "
    "[--xi-dzach-bot-hosts] "
    "[--reward-status 0|1] "
    "[--gift-code-status 0|1] [--purchase-status 0|1]\n"
    "[--dice-shake-seconds N] [--dice-bet-seconds N] [--dice-open-seconds N] [--dice-pause-ms N]\n"
    "[--dice-sell-seconds N] [--dice-buy-seconds N] [--dice-show-seconds N] [--tai-xiu-bet-seconds N]\n"
    "[--tai-xiu-players N] [--tournament-start-seconds N] [--tournament-accept-seconds N]\n"
    "[--tournament-pause-seconds N] [--tournament-player NAME]...\n"
    "[--lottery-status 0|1] [--lottery-closing HH:MM] [--lottery-draw HH:MM] [--calendar-offset-seconds N]\n"
    "[--mini-off poker|bacay|taixiu:xu|gold]... [--mini-tai-xiu-bet-seconds N] [--mini-tai-xiu-pause-seconds "
    "N]\n"
    "The signing key comes from TABLORA_SIGNING_KEY, else from the file that --signing-key-file or\n"
    "TABLORA_SIGNING_KEY_FILE names. Port 0 takes a free port; the first line on standard output\n"
    "says which ports were taken. The log (standard output without --log) has one line per request,\n"
    "reply and push at the level requests (the default), also keep-alives and list bodies at full.\n"
    "Each new card table of Sam, Tien len and Ta La gets --bots bots (default 3, at most every seat\n"
    "but one), which think --bot-think-ms (default 1500) before each move; a turn lasts\n"
    "--turn-seconds (default 20); --seed fixes the shuffle (default: a new one each start).\n"
    "A Mau Binh deal shows for --mau-binh-deal-seconds (default 3), then the arranging lasts\n"
    "--arrange-seconds (default 60).\n"
    "A Xi Dzach deal shows for --xi-dzach-deal-seconds (default 3) before the turns open.\n"
    "At Xi To the players have --xi-to-show-seconds (default 10) to show one of their two cards.\n"
    "A session that sends nothing but keep-alives for --idle-seconds is ended (default 0: never).\n"
    "The last table of every room asks for --table-password (default \"secret\").\n"
    "--hotline names the support telephone that every sign-in reply carries (default 1900 1234;\n"
    "an empty text sends none).\n"
    "The first start makes the demo account demo_player with the password held in the file that\n"
    "--demo-password-file names (made with a random password, readable by this user alone, when it\n"
    "is not there); without that file the password is a random one that is never shown.\n"
    "A good test scratch card is answered with the balance push --top-up-delay-ms later (default\n"
    "2000; 0: with the reply); a transfer's receiver gets the amount less --transfer-fee percent\n"
    "(default 2).\n"
    "--reward-status, --gift-code-status and --purchase-status (default 1) turn the reward screens,\n"
    "the gift-code entry and purchases on (1) or off (0) in every sign-in reply.\n"
    "The lobby lists no eight-card Ta La game: the first room list of each level in a session comes\n"
    "with an invitation from the hall to an eight-card table of that level (--no-eight-card-invite:\n"
    "none). So does the first room list of each level of a dice game, to a Xoc Dia table\n"
    "(--no-xoc-dia-invite: none). --dice-player-hosts: a new dice table is hosted by its first\n"
    "player, not by a bot. --ba-cay-bot-hosts: a new Ba Cay table is hosted by its first bot, so\n"
    "that the player who opened it stakes an amount of his own. --xi-dzach-bot-hosts: a new Xi Dzach\n"
    "table is hosted by its first bot, who deals and settles last.\n"
    "--betting-bots-call: the bots at Lieng, Poker and Xi To call or check on every turn (they never\n"
    "fold nor raise), so that a hand played by calls reaches its showdown.\n"
    "--eight-card-u lets a person try the eight-card U by hand: every deal there gives the first\n"
    "player who is no bot a U.\n"
    "The dice tables' stages: shaking --dice-shake-seconds (default 10), betting --dice-bet-seconds\n"
    "(15), opening --dice-open-seconds (10), a pause of --dice-pause-ms after a result (8000); door\n"
    "selling's sale --dice-sell-seconds (8) and purchase --dice-buy-seconds (8); Tom Cua Ca shows its\n"
    "dice --dice-show-seconds (3) before the result; the Tai Xiu table bets for\n"
    "--tai-xiu-bet-seconds (30) and seats --tai-xiu-players (50).\n"
    "Open tournaments start --tournament-start-seconds after the hall's start (default: their stored\n"
    "countdown); an invited player has --tournament-accept-seconds (60) to come to his table before a\n"
    "bot plays his seat; the next round starts --tournament-pause-seconds (30) after a round's last\n"
    "table. --tournament-player NAME registers that account for the open tournaments at the start\n"
    "(its fee paid), since no button of the home screen leads to the tournament screen.\n"
    "The lottery (--lottery-status 1, the default; 0 switches it off) takes bets on the day until\n"
    "--lottery-closing (default 18:00) and draws and pays the day at --lottery-draw (18:30), times of\n"
    "the hall's day (UTC+7); later bets go to the next day. --calendar-offset-seconds sets the hall's\n"
    "calendar (its days, the lottery, events and mail) that many seconds after the system clock\n"
    "(negative: before it), to see a draw without waiting for it.\n"
    "The hall's web pages (each game's rules at /rules/ID, the lottery's at /rules/lottery, the\n"
    "tournament rules at /tournament/rule/, the notice at /notice, the fan page at /fanpage) are\n"
    "served on --page-port (default 0: a free one), which the first line names after the game port.\n"
    "The statement pages (/statement?id=...&act=..., the Base64 of a full name and of the page code,\n"
    "each percent-encoded; page 2 lists the lottery bets of the accounts of that name) are served on\n"
    "--statement-port (default 9080; 0: a free one), which the first line names last.\n"
    "--mini-off GAME:CURRENCY switches a floating mini game off in one currency (for example\n"
    "taixiu:gold); its plays there are refused with status 81 and a text.\n"
    "The floating Tai Xiu bets for --mini-tai-xiu-bet-seconds (default 47, at most 255), throws the\n"
    "dice 3 s after betting closes and starts the next game --mini-tai-xiu-pause-seconds (15) later.\n";

// The command line as read, with the defaults for what is not given. Numbers are long because
// readNumber() and readPort() write through a long; main() narrows them when it fills the hall's
// settings, which the ranges checked in readOptions() allow.
struct Options {
    long port = 8886;
    // Port 0 asks for a free port, so the number really taken has to be asked of the server or the
    // pages later, not read from here.
    long gamePort = 0;
    long pagePort = 0;
    long statementPort = testserver::HallStatement::kDefaultPort;
    std::string data;
    std::string log;
    std::string keyFile;
    std::string demoPasswordFile;
    std::string hotline = "1900 1234";
    testserver::LogLevel logLevel = testserver::LogLevel::Requests;
    long bots = 3;
    long botThinkMs = 1500;
    long turnSeconds = 20;
    long mauBinhDealSeconds = 3;
    long xiDzachDealSeconds = 3;
    long xiToShowSeconds = 10;
    long arrangeSeconds = 60;
    long diceShakeSeconds = 10, diceBetSeconds = 15, diceOpenSeconds = 10, dicePauseMs = 8000;
    long diceSellSeconds = 8, diceBuySeconds = 8, diceShowSeconds = 3;
    long taiXiuBetSeconds = 30, taiXiuPlayers = 50;
    // -1 stands for an option that was not given, and main() then leaves the hall's own
    // registration time alone. The option itself accepts 0 and up, so no user can enter the
    // marker.
    long tournamentStartSeconds = -1, tournamentAcceptSeconds = 60, tournamentPauseSeconds = 30;
    std::vector<std::string> tournamentPlayers;
    long idleSeconds = 0;
    std::string tablePassword = "secret";
    // Optional because 0 is a seed like any other; only an absent value makes main() draw a random
    // one.
    std::optional<uint64_t> seed;
    long topUpDelayMs = 2000;
    long transferFee = testserver::topup::kDefaultTransferFee;
    long rewardStatus = 1;
    long giftCodeStatus = 1;
    long purchaseStatus = 1;
    bool eightCardU = false;
    bool eightCardInvite = true;
    bool xocDiaInvite = true;
    bool dicePlayerHosts = false;
    bool baCayBotHosts = false;
    bool bettingBotsCall = false;
    bool xiDzachBotHosts = false;
    long lotteryStatus = 1;
    // Seconds after midnight, as readTimeOfDay() gives them: 18:00 is 64800 and 18:30 is 66600.
    long lotteryClosing = 18 * 3600, lotteryDraw = 18 * 3600 + 30 * 60;
    long calendarOffset = 0;
    // Keeps the defaults of its own type. readOptions() writes into it directly and main() copies
    // it whole.
    testserver::games::MiniGameSettings minis;
};

// "poker:gold" and the like: the mini game's currency switched off; false for another text.
bool readMiniOff(const std::string& text, testserver::games::MiniGameSettings& minis) {
    // Without a colon the whole text becomes the game and the currency stays empty, which the
    // check below refuses.
    const size_t colon = text.find(':');
    const std::string game = text.substr(0, colon);
    const std::string currency = colon == std::string::npos ? std::string() : text.substr(colon + 1);
    // Points at the switch inside the caller's settings, so clearing a flag through it changes
    // them directly.
    testserver::games::CurrencySwitch* which = game == "poker"    ? &minis.poker
                                               : game == "bacay"  ? &minis.baCay
                                               : game == "taixiu" ? &minis.taiXiu
                                                                  : nullptr;
    // Refuses before anything is changed. A second colon fails here as well: "poker:xu:gold" gives
    // the currency "xu:gold". An accepted text clears one flag only, so switching off both
    // currencies of a game takes the option twice.
    if (!which || (currency != "xu" && currency != "gold"))
        return false;
    (currency == "xu" ? which->xu : which->gold) = false;
    return true;
}

// Strips blanks and line ends at both ends and leaves those inside, so that a key or password
// saved with a closing newline still matches.
std::string trimmed(const std::string& text) {
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    // Text of blanks alone ends here; past this point there is a last nonblank character too. For
    // " key\n" the first is at 1 and the last at 3, which makes a length of 3.
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// An unset variable and an empty one look the same to the callers. The check is needed because a
// std::string must not be built from a null pointer.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string defaultDataFolder() {
    const std::string xdg = environment("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is passed over, since the folder would then depend on where the
    // program was started.
    if (!xdg.empty() && xdg[0] == '/')
        return xdg + "/tablora/testserver";
    // With HOME=/home/u the folder is /home/u/.local/share/tablora/testserver; without HOME it
    // lies under /tmp.
    const std::string home = environment("HOME");
    return (home.empty() ? std::string("/tmp") : home + "/.local/share") + "/tablora/testserver";
}

// Writes the port even when it returns false, so the value counts only after a true result.
bool readPort(const char* text, long& port) {
    char* end = nullptr;
    port = std::strtol(text, &end, 10);
    // The first test refuses an empty text, for which strtol() also stops at the end of the
    // string; the second refuses trailing characters such as "80a". The upper limit lets main()
    // narrow the port to 16 bits.
    return *text && *end == '\0' && port >= 0 && port <= 65535;
}

// Both limits are included. As in readPort(), out is overwritten even when the number is refused,
// which does no harm because readOptions() then gives up altogether.
bool readNumber(const char* text, long low, long high, long& out) {
    char* end = nullptr;
    // strtol() clamps a number too large for long to LONG_MAX or LONG_MIN, which then falls
    // outside any narrower range.
    out = std::strtol(text, &end, 10);
    return *text && *end == '\0' && out >= low && out <= high;
}

// A time of day "HH:MM" as seconds after midnight.
bool readTimeOfDay(const char* text, long& seconds) {
    int hours = 0;
    int minutes = 0;
    // Catches a character after the minutes. sscanf() must fill exactly two fields: "18:30" does,
    // while "1:230" reads 1, 23 and a spare "0", which makes three and is refused.
    char end = 0;
    if (std::strlen(text) != 5 || std::sscanf(text, "%2d:%2d%c", &hours, &minutes, &end) != 2 || hours < 0 ||
        hours > 23 || minutes < 0 || minutes > 59)
        return false;
    // Reached only with a valid time, so a refused text leaves the earlier value as it was:
    // "18:30" gives 64800 + 1800 = 66600.
    seconds = hours * 3600L + minutes * 60L;
    return true;
}

// Takes the three names exactly as written, in small letters, and leaves the level unchanged for
// another word.
bool readLogLevel(const char* text, testserver::LogLevel& level) {
    static const std::pair<const char*, testserver::LogLevel> kLevels[] = {
        {"off", testserver::LogLevel::Off},
        {"requests", testserver::LogLevel::Requests},
        {"full", testserver::LogLevel::Full},
    };
    for (const auto& [name, value] : kLevels) {
        if (std::strcmp(text, name) == 0) {
            level = value;
            return true;
        }
    }
    return false;
}

// Goes through the arguments once, left to right, so a repeated option overrides its earlier
// value, except those that add up: --tournament-player and --mini-off. It stops at the first bad
// argument; options may then be half filled, and main() ends without using them.
bool readOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        // An option that needs a value but stands last matches no branch below and ends in the
        // final else, as an unknown option does. Each branch steps i past its value with ++i, so
        // the value is not read as an option of its own.
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--port") == 0 && hasValue) {
            if (!readPort(argv[++i], options.port))
                return false;
        } else if (std::strcmp(argv[i], "--game-port") == 0 && hasValue) {
            if (!readPort(argv[++i], options.gamePort))
                return false;
        } else if (std::strcmp(argv[i], "--page-port") == 0 && hasValue) {
            if (!readPort(argv[++i], options.pagePort))
                return false;
        } else if (std::strcmp(argv[i], "--statement-port") == 0 && hasValue) {
            if (!readPort(argv[++i], options.statementPort))
                return false;
        } else if (std::strcmp(argv[i], "--data") == 0 && hasValue) {
            options.data = argv[++i];
        } else if (std::strcmp(argv[i], "--log") == 0 && hasValue) {
            options.log = argv[++i];
        } else if (std::strcmp(argv[i], "--log-level") == 0 && hasValue) {
            if (!readLogLevel(argv[++i], options.logLevel))
                return false;
        } else if (std::strcmp(argv[i], "--signing-key-file") == 0 && hasValue) {
            // Only the path is kept; signingKey() reads the file later and reports one that cannot
            // be read.
            options.keyFile = argv[++i];
        } else if (std::strcmp(argv[i], "--bots") == 0 && hasValue) {
            // The range belongs to the option, not to a table: the usage text says that a table
            // gets at most every seat but one.
            if (!readNumber(argv[++i], 0, 5, options.bots))
                return false;
        } else if (std::strcmp(argv[i], "--bot-think-ms") == 0 && hasValue) {
            if (!readNumber(argv[++i], 0, 60000, options.botThinkMs))
                return false;
        } else if (std::strcmp(argv[i], "--turn-seconds") == 0 && hasValue) {
            if (!readNumber(argv[++i], 1, 600, options.turnSeconds))
                return false;
        } else if (std::strcmp(argv[i], "--mau-binh-deal-seconds") == 0 && hasValue) {
            if (!readNumber(argv[++i], 0, 60, options.mauBinhDealSeconds))
                return false;
        } else if (std::strcmp(argv[i], "--xi-dzach-deal-seconds") == 0 && hasValue) {
            if (!readNumber(argv[++i], 0, 60, options.xiDzachDealSeconds))
                return false;
        } else if (std::strcmp(argv[i], "--xi-to-show-seconds") == 0 && hasValue) {
            if (!readNumber(argv[++i], 1, 600, options.xiToShowSeconds))
                return false;
        } else if (std::strcmp(argv[i], "--arrange-seconds") == 0 && hasValue) {
            if (!readNumber(argv[++i], 1, 600, options.arrangeSeconds))
                return false;
        } else if (std::strcmp(argv[i], "--dice-shake-seconds") == 0 && hasValue) {
            if (!readNumber(argv[++i], 1, 600, options.diceShakeSeconds))
                return false;
        } else if (std::strcmp(argv[i], "--dice-bet-seconds") == 0 && hasValue) {
            if (!readNumber(argv[++i], 1, 600, options.diceBetSeconds))
                return false;
        } else if (std::strcmp(argv[i], "--dice-open-seconds") == 0 && hasValue) {
            if (!readNumber(argv[++i], 1, 600, options.diceOpenSeconds))
                return false;
        } else if (std::strcmp(argv[i], "--dice-pause-ms") == 0 && hasValue) {
            if (!readNumber(argv[++i], 0, 600000, options.dicePauseMs))
                return false;
        } else if (std::strcmp(argv[i], "--dice-sell-seconds") == 0 && hasValue) {
            if (!readNumber(argv[++i], 1, 600, options.diceSellSeconds))
                return false;
        } else if (std::strcmp(argv[i], "--dice-buy-seconds") == 0 && hasValue) {
            if (!readNumber(argv[++i], 1, 600, options.diceBuySeconds))
                return false;
        } else if (std::strcmp(argv[i], "--dice-show-seconds") == 0 && hasValue) {
            if (!readNumber(argv[++i], 0, 600, options.diceShowSeconds))
                return false;
        } else if (std::strcmp(argv[i], "--tai-xiu-bet-seconds") == 0 && hasValue) {
            if (!readNumber(argv[++i], 1, 600, options.taiXiuBetSeconds))
                return false;
        } else if (std::strcmp(argv[i], "--tai-xiu-players") == 0 && hasValue) {
            if (!readNumber(argv[++i], 1, 1000, options.taiXiuPlayers))
                return false;
        } else if (std::strcmp(argv[i], "--tournament-start-seconds") == 0 && hasValue) {
            // Up to 30 days. 0 is a real value here, a start without delay, and differs from the
            // -1 of an option not given.
            if (!readNumber(argv[++i], 0, 86400 * 30, options.tournamentStartSeconds))
                return false;
        } else if (std::strcmp(argv[i], "--tournament-accept-seconds") == 0 && hasValue) {
            if (!readNumber(argv[++i], 1, 3600, options.tournamentAcceptSeconds))
                return false;
        } else if (std::strcmp(argv[i], "--tournament-pause-seconds") == 0 && hasValue) {
            if (!readNumber(argv[++i], 0, 3600, options.tournamentPauseSeconds))
                return false;
        } else if (std::strcmp(argv[i], "--tournament-player") == 0 && hasValue) {
            // Collects one name for each use of the option, in the order given.
            options.tournamentPlayers.push_back(argv[++i]);
        } else if (std::strcmp(argv[i], "--lottery-status") == 0 && hasValue) {
            if (!readNumber(argv[++i], 0, 1, options.lotteryStatus))
                return false;
        } else if (std::strcmp(argv[i], "--lottery-closing") == 0 && hasValue) {
            if (!readTimeOfDay(argv[++i], options.lotteryClosing))
                return false;
        } else if (std::strcmp(argv[i], "--lottery-draw") == 0 && hasValue) {
            if (!readTimeOfDay(argv[++i], options.lotteryDraw))
                return false;
        } else if (std::strcmp(argv[i], "--mini-tai-xiu-bet-seconds") == 0 && hasValue) {
            // Read into a long of its own because the setting is an int; the setting keeps its
            // default when the number is refused.
            long seconds = 0;
            if (!readNumber(argv[++i], 1, 255, seconds))
                return false;
            options.minis.taiXiuBetSeconds = static_cast<int>(seconds);
        } else if (std::strcmp(argv[i], "--mini-tai-xiu-pause-seconds") == 0 && hasValue) {
            long seconds = 0;
            if (!readNumber(argv[++i], 1, 3600, seconds))
                return false;
            options.minis.taiXiuResultSeconds = static_cast<int>(seconds);
        } else if (std::strcmp(argv[i], "--mini-off") == 0 && hasValue) {
            if (!readMiniOff(argv[++i], options.minis))
                return false;
        } else if (std::strcmp(argv[i], "--calendar-offset-seconds") == 0 && hasValue) {
            // Ten years of 365 days either way; a negative number sets the hall's calendar back.
            if (!readNumber(argv[++i], -86400L * 3650, 86400L * 3650, options.calendarOffset))
                return false;
        } else if (std::strcmp(argv[i], "--idle-seconds") == 0 && hasValue) {
            if (!readNumber(argv[++i], 0, 86400, options.idleSeconds))
                return false;
        } else if (std::strcmp(argv[i], "--table-password") == 0 && hasValue) {
            // The limit counts bytes, not letters, so accented characters in UTF-8 use it up
            // faster.
            options.tablePassword = argv[++i];
            if (options.tablePassword.empty() || options.tablePassword.size() > 10)
                return false;  // the client sends 1 to 10 bytes
        } else if (std::strcmp(argv[i], "--seed") == 0 && hasValue) {
            // Starts from 0 because a negative seed would turn into a huge number in the unsigned
            // cast below.
            long seed = 0;
            if (!readNumber(argv[++i], 0, LONG_MAX, seed))
                return false;
            options.seed = static_cast<uint64_t>(seed);
        } else if (std::strcmp(argv[i], "--eight-card-u") == 0) {
            // The switches from here on take no value, so they do not look at hasValue and leave i
            // alone.
            options.eightCardU = true;
        } else if (std::strcmp(argv[i], "--no-eight-card-invite") == 0) {
            options.eightCardInvite = false;
        } else if (std::strcmp(argv[i], "--no-xoc-dia-invite") == 0) {
            options.xocDiaInvite = false;
        } else if (std::strcmp(argv[i], "--dice-player-hosts") == 0) {
            options.dicePlayerHosts = true;
        } else if (std::strcmp(argv[i], "--ba-cay-bot-hosts") == 0) {
            options.baCayBotHosts = true;
        } else if (std::strcmp(argv[i], "--betting-bots-call") == 0) {
            options.bettingBotsCall = true;
        } else if (std::strcmp(argv[i], "--xi-dzach-bot-hosts") == 0) {
            options.xiDzachBotHosts = true;
        } else if (std::strcmp(argv[i], "--demo-password-file") == 0 && hasValue) {
            options.demoPasswordFile = argv[++i];
            // An empty path is refused because main() takes an empty demoPasswordFile to mean that
            // the option was not given, and would silently choose a random password.
            if (options.demoPasswordFile.empty())
                return false;
        } else if (std::strcmp(argv[i], "--hotline") == 0 && hasValue) {
            options.hotline = argv[++i];
        } else if (std::strcmp(argv[i], "--top-up-delay-ms") == 0 && hasValue) {
            if (!readNumber(argv[++i], 0, 600000, options.topUpDelayMs))
                return false;
        } else if (std::strcmp(argv[i], "--transfer-fee") == 0 && hasValue) {
            if (!readNumber(argv[++i], 0, 100, options.transferFee))
                return false;
        } else if (std::strcmp(argv[i], "--reward-status") == 0 && hasValue) {
            if (!readNumber(argv[++i], 0, 1, options.rewardStatus))
                return false;
        } else if (std::strcmp(argv[i], "--gift-code-status") == 0 && hasValue) {
            if (!readNumber(argv[++i], 0, 1, options.giftCodeStatus))
                return false;
        } else if (std::strcmp(argv[i], "--purchase-status") == 0 && hasValue) {
            if (!readNumber(argv[++i], 0, 1, options.purchaseStatus))
                return false;
        } else {
            // An unknown option, or a known one without its value.
            return false;
        }
    }
    // Bets close before the draw they go to, never after it.
    return options.lotteryClosing <= options.lotteryDraw;
}

// Warns when users other than this one may read or change a file that holds a secret.
void warnIfShared(const std::string& file, const char* what) {
    struct stat info {};
    // Any permission bit for the group or for others is enough: mode 0640 leaves 040 and warns,
    // 0600 leaves nothing. A failed stat() says nothing, and in no case is the start stopped.
    if (::stat(file.c_str(), &info) == 0 && (info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        std::fprintf(
            stderr,
            "tablora-testserver: warning: other users can read or change the %s file %s (chmod 600 it)\n",
            what, file.c_str());
}

// The demo password from its file, one word of printable characters; a file that is not there
// yet is made with a random password, readable by this user alone. False (after a message) when
// the file cannot be read or made, or holds something else.
bool readDemoPassword(const std::string& file, std::string& password) {
    // The next test reads errno, so nothing that could change it may come between this call and
    // that test.
    std::optional<std::string> text = engine::Files::readFile(file);
    // Only a missing file is made anew. One that exists but cannot be read must not be replaced,
    // since it may hold the password of an account already made; it falls through to the error
    // below.
    if (!text && errno == ENOENT) {
        text = testserver::Accounts::randomPassword() + "\n";
        // Mode 0600 from the start, so that the new password is at no moment readable by others
        // and warnIfShared() has no cause to complain.
        if (!engine::Files::writeAll(file, *text, 0600)) {
            std::fprintf(stderr, "tablora-testserver: cannot write the demo password file %s\n",
                         file.c_str());
            return false;
        }
    }
    if (!text) {
        std::fprintf(stderr, "tablora-testserver: cannot read the demo password file %s\n", file.c_str());
        return false;
    }
    // A password just made takes the same path as one read from the file: its newline is cut off
    // and its characters are checked.
    password = trimmed(*text);
    // Starts false for an empty word, which the loop below cannot turn true again. The loop admits
    // '!' to '~', so a blank inside the word or a byte of UTF-8 beyond ASCII is refused.
    bool printable = !password.empty();
    for (unsigned char c : password)
        printable = printable && c > ' ' && c < 0x7f;
    if (!printable) {
        std::fprintf(
            stderr,
            "tablora-testserver: the demo password file %s must hold one word of printable characters\n",
            file.c_str());
        return false;
    }
    warnIfShared(file, "demo password");
    return true;
}

// The same order the client reads its key in: the key itself, else the file named.
std::string signingKey(const Options& options) {
    // A variable holding only blanks counts as not set, and the search goes on to the file.
    const std::string key = trimmed(environment("TABLORA_SIGNING_KEY"));
    if (!key.empty())
        return key;
    // The option wins over the variable that names a file, but the key in TABLORA_SIGNING_KEY wins
    // over both.
    const std::string file =
        options.keyFile.empty() ? environment("TABLORA_SIGNING_KEY_FILE") : options.keyFile;
    if (file.empty())
        return std::string();
    auto text = engine::Files::readFile(file);
    // Returns the same empty text as when no key is named at all; main() refuses to start in
    // either case, and this message tells the two apart.
    if (!text) {
        std::fprintf(stderr, "tablora-testserver: cannot read the signing key file %s\n", file.c_str());
        return std::string();
    }
    warnIfShared(file, "signing key");
    return trimmed(*text);
}

}  // namespace

// Returns 0 after a stop signal, 1 when something cannot be set up, and 2 for bad options or a
// missing signing key. The steps depend on their order: signals are blocked before threads start,
// ports are taken before the settings that name them, and the hall is ready before the ports are
// announced.
int main(int argc, char** argv) {
    // Standard output carries the line naming the ports and the log; what else writes to it
    // (the engine's diagnostics) goes to standard error instead, so that it cannot come first.
    std::FILE* output = nullptr;
    // The real standard output has to be duplicated before dup2() below puts standard error in its
    // place, or there would be no way back to it.
    const int outputFd = ::dup(STDOUT_FILENO);
    if (outputFd >= 0)
        output = ::fdopen(outputFd, "w");
    // dup2() runs only when the copy is ready. From here on, printing to stdout lands on standard
    // error, and only output reaches the real one.
    if (!output || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        std::fputs("tablora-testserver: cannot set up standard output\n", stderr);
        return 1;
    }

    Options options;
    // Done before any port or folder is touched, so a mistyped option has no effect beyond the
    // usage text.
    if (!readOptions(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string key = signingKey(options);
    // Covers a key that is missing, blank or unreadable.
    if (key.empty()) {
        std::fputs("tablora-testserver: no signing key; sign-in cannot be checked without one\n", stderr);
        std::fputs(kUsage, stderr);
        return 2;
    }

    // The log names players and their tables: a file of its own is for this user's eyes only.
    std::unique_ptr<testserver::HallLog> hallLog = options.log.empty()
                                                       ? std::make_unique<testserver::HallLog>(output)
                                                       : std::make_unique<testserver::HallLog>(options.log);
    // Checked before the server exists, because the server's notices already go through this log.
    if (!hallLog->ok()) {
        std::fprintf(stderr, "tablora-testserver: cannot open the log %s\n", options.log.c_str());
        return 1;
    }
    // Written into the stream's buffer; the server flushes it once a round (setRoundEnd below),
    // so a busy hall does not pay a write for every line.
    auto log = [&hallLog](const std::string& line) { hallLog->write(line); };
    auto flushLog = [&hallLog] { hallLog->flush(); };

    // The signals wait for sigwait() below; every thread started from here on inherits the mask.
    sigset_t stopSignals;
    // sigtimedwait() needs its signals blocked: otherwise SIGINT or SIGTERM would end the process
    // at once, without the closing log line and its flush.
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Sets the mask of this thread only, and threads take it over when they are created. A thread
    // started earlier would still let the signals through, so this must stay above the server.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    testserver::TestServer server(static_cast<uint16_t>(options.port),
                                  static_cast<uint16_t>(options.gamePort));
    // The message names the ports asked for, so a 0 in it means that a free one was wanted.
    if (!server.ok()) {
        std::fprintf(stderr, "tablora-testserver: cannot listen on 127.0.0.1 port %ld and %ld\n",
                     options.port, options.gamePort);
        return 1;
    }
    server.keepRecords(false);
    server.setNotice(log);
    // Created before the settings are filled, as the fan page link below is built from the address
    // of these pages.
    testserver::HallPages pages(static_cast<uint16_t>(options.pagePort));
    if (!pages.ok()) {
        std::fprintf(stderr, "tablora-testserver: cannot serve the pages on 127.0.0.1 port %ld\n",
                     options.pagePort);
        return 1;
    }
    server.setRoundEnd(flushLog);

    testserver::HallSettings settings;
    // The statements further down open the database in this same folder, so both must go on using
    // settings.dataFolder.
    settings.dataFolder = options.data.empty() ? defaultDataFolder() : options.data;
    settings.signingKey = key;
    // Has to come before the random seed is drawn below. Only a negative result is a failure; 1
    // means that the library was already started.
    if (sodium_init() < 0) {
        std::fputs("tablora-testserver: the crypto library did not start\n", stderr);
        return 1;
    }
    // Without the option the password in the settings stays as it is. With it, a file that cannot
    // be used stops the start before the hall is made.
    if (!options.demoPasswordFile.empty() &&
        !readDemoPassword(options.demoPasswordFile, settings.demoPassword))
        return 1;
    settings.gameHost = testserver::TestServer::host();
    // Asked of the server, not of the options: with --game-port 0 the option still says 0, while
    // clients need the port that was taken.
    settings.gamePort = server.port(testserver::Listener::Game);
    settings.log = log;
    settings.logEnded = [&hallLog](int connection) { hallLog->ended(connection); };
    settings.logLevel = options.logLevel;
    settings.games.botsPerNewTable = static_cast<int>(options.bots);
    settings.games.botThink = std::chrono::milliseconds(options.botThinkMs);
    settings.games.turnSeconds = static_cast<int>(options.turnSeconds);
    settings.games.mauBinhDealSeconds = static_cast<int>(options.mauBinhDealSeconds);
    settings.games.xiDzachDealSeconds = static_cast<int>(options.xiDzachDealSeconds);
    settings.games.showSeconds = static_cast<int>(options.xiToShowSeconds);
    settings.games.arrangeSeconds = static_cast<int>(options.arrangeSeconds);
    settings.games.dice.shakeSeconds = static_cast<int>(options.diceShakeSeconds);
    settings.games.dice.betSeconds = static_cast<int>(options.diceBetSeconds);
    settings.games.dice.openSeconds = static_cast<int>(options.diceOpenSeconds);
    settings.games.dice.resultPause = std::chrono::milliseconds(options.dicePauseMs);
    settings.games.dice.sellSeconds = static_cast<int>(options.diceSellSeconds);
    settings.games.dice.buySeconds = static_cast<int>(options.diceBuySeconds);
    settings.games.dice.diceShowSeconds = static_cast<int>(options.diceShowSeconds);
    settings.games.dice.taiXiuBetSeconds = static_cast<int>(options.taiXiuBetSeconds);
    settings.games.dice.taiXiuPlayers = static_cast<int>(options.taiXiuPlayers);
    // Skipped for the -1 of an option not given, so the default in the settings survives.
    if (options.tournamentStartSeconds >= 0)
        settings.tournaments.registration = std::chrono::seconds(options.tournamentStartSeconds);
    settings.tournaments.accept = std::chrono::seconds(options.tournamentAcceptSeconds);
    settings.tournaments.pause = std::chrono::seconds(options.tournamentPauseSeconds);
    settings.tournaments.players = options.tournamentPlayers;
    settings.eightCardInvite = options.eightCardInvite;
    settings.xocDiaInvite = options.xocDiaInvite;
    // The option is worded the other way round from the setting: bots host unless
    // --dice-player-hosts is given.
    settings.games.dice.botHosts = !options.dicePlayerHosts;
    settings.games.eightCardU = options.eightCardU;
    settings.games.baCayBotHosts = options.baCayBotHosts;
    settings.games.bettingBotsCall = options.bettingBotsCall;
    settings.games.xiDzachBotHosts = options.xiDzachBotHosts;
    // 0 seconds means that no session is ended for being idle, as the usage text says.
    settings.idleLimit = std::chrono::seconds(options.idleSeconds);
    settings.lockedTablePassword = options.tablePassword;
    settings.signInNotice = "Welcome to the Tablora test hall.";
    // Without --seed, two 32-bit draws make one 64-bit seed. The first is widened before the
    // shift, because shifting a 32-bit value by 32 is undefined.
    settings.games.seed =
        options.seed ? *options.seed : uint64_t{randombytes_random()} << 32 | randombytes_random();
    settings.hotline = options.hotline;
    settings.fanpageLink = pages.root() + "/fanpage";
    settings.topUpDelay = std::chrono::milliseconds(options.topUpDelayMs);
    // The option allows 0 to 100, so the percentage fits in one byte.
    settings.transferFee = static_cast<uint8_t>(options.transferFee);
    settings.rewardStatus = static_cast<uint8_t>(options.rewardStatus);
    settings.giftCodeStatus = static_cast<uint8_t>(options.giftCodeStatus);
    settings.purchaseStatus = static_cast<uint8_t>(options.purchaseStatus);
    settings.lottery.open = options.lotteryStatus == 1;
    settings.lottery.closing = std::chrono::seconds(options.lotteryClosing);
    settings.lottery.draw = std::chrono::seconds(options.lotteryDraw);
    settings.minis = options.minis;
    // Without an offset wallClock stays empty, and whoever uses it has to test for that, as the
    // statements' clock below does. The offset is added at each call, so the shifted calendar
    // keeps running.
    if (options.calendarOffset != 0) {
        const auto offset = std::chrono::seconds(options.calendarOffset);
        settings.wallClock = [offset] { return std::chrono::system_clock::now() + offset; };
    }
    testserver::Hall hall(settings);
    if (!hall.ok()) {
        std::fprintf(stderr, "tablora-testserver: %s\n", hall.error().c_str());
        return 1;
    }
    // The password itself is never shown: it stays in its file, or nowhere.
    if (!hall.takeDemoPassword().empty()) {
        if (options.demoPasswordFile.empty())
            std::fprintf(
                stderr,
                "tablora-testserver: made the demo account \"%s\" with a random password that is not "
                "shown (--demo-password-file chooses it)\n",
                testserver::Accounts::kDemoName);
        else
            std::fprintf(stderr, "tablora-testserver: made the demo account \"%s\" with the password in %s\n",
                         testserver::Accounts::kDemoName, options.demoPasswordFile.c_str());
    }
    // The statements read the hall's database on their own thread, on the hall's calendar.
    const testserver::HallStatement statement(
        settings.dataFolder + "/" + testserver::HallStore::kFileName, settings.lottery,
        [wallClock = settings.wallClock] {
            const auto at = wallClock ? wallClock() : std::chrono::system_clock::now();
            // floor() rounds down on both sides of 1970, where a plain cast would round toward
            // zero: half a second before it gives -1, not 0.
            return static_cast<int64_t>(
                std::chrono::floor<std::chrono::seconds>(at.time_since_epoch()).count());
        });
    // A second page server, answering from the statements alone. It is declared after the
    // statement whose responder it uses, so it is destroyed first.
    testserver::HallPages statements(static_cast<uint16_t>(options.statementPort), statement.responder());
    if (!statements.ok()) {
        std::fprintf(stderr, "tablora-testserver: cannot serve the statements on 127.0.0.1 port %ld\n",
                     options.statementPort);
        return 1;
    }
    // The hall serves before the ports are named, so that the first client is heard.
    hall.serveOn(server);
    // The ports are asked of the servers, since any of the options may have been 0. Whoever starts
    // the program reads this line to find them, and the usage text promises the order: game port,
    // then page port, statement port last.
    const std::string listening = "tablora-testserver listening on " + std::string(server.host()) +
                                  " lobby port " + std::to_string(server.port()) + " game port " +
                                  std::to_string(server.port(testserver::Listener::Game)) + " page port " +
                                  std::to_string(pages.port()) + " statement port " +
                                  std::to_string(statements.port());
    std::fprintf(output, "%s\n", listening.c_str());
    // A pipe or a file is buffered in full, so without the flush a waiting reader would not get
    // the line yet.
    std::fflush(output);
    // With a log file the line is given to the log as well. Without one the log shares this
    // stream, which already has the line, so an empty text is passed.
    hallLog->open(options.log.empty() ? std::string() : listening);

    // The card tables keep time: what falls due goes out within a tenth of a second.
    int received = -1;
    // sigtimedwait() gives the signal's number, or -1 when the tenth of a second has passed or the
    // wait was interrupted; both lead to a tick, and only a signal ends the loop.
    while (received < 0) {
        // 100 million nanoseconds. A longer wait would delay what falls due at the tables but not
        // the stop, because a signal ends the wait at once.
        const timespec tenth{0, 100 * 1000 * 1000};
        received = sigtimedwait(&stopSignals, nullptr, &tenth);
        // The hall's timed work is done on this thread, and what it yields is handed to the server
        // to be sent.
        if (received < 0)
            server.post(hall.tick());
    }
    // Flushed by hand right after, so that this last line does not depend on another server round.
    log("stopping on signal " + std::to_string(received));
    flushLog();
    return 0;
}
