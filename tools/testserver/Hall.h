// The test game hall: the lobby that the desktop client and the end-to-end tests play against.
// It signs players in (checking each request's signature against the signing key it is given),
// registers accounts, lists games, rooms and tables, seats players and lets them leave, relays
// table chat and invitations, runs the lobby chat room, lets a host kick, logs reports, runs a
// lottery, keeps what players change of their own accounts (profile, password, link reward),
// and writes one log line per request, reply and push with every secret masked.
// Password hashes run on a few worker threads once the hall serves on a server, so that no other
// connection waits for them; a connection's own requests are still answered in order.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/testserver/Accounts.h"
#include "tools/testserver/HallCatalogue.h"
#include "tools/testserver/HallLobby.h"
#include "tools/testserver/HallLottery.h"
#include "tools/testserver/HallMail.h"
#include "tools/testserver/HallRewards.h"
#include "tools/testserver/HallTopUp.h"
#include "tools/testserver/HallTournaments.h"
#include "tools/testserver/TestServer.h"
#include "tools/testserver/WorkerPool.h"
#include "tools/testserver/games/GameTables.h"
#include "tools/testserver/games/MiniSpins.h"
#include "tools/testserver/games/MiniTaiXiu.h"

namespace testserver {

// How much the hall logs.
enum class LogLevel {
    Off,       // nothing
    Requests,  // one line per request, reply and push; list bodies as their length; no keep-alives
    Full,      // also the keep-alives and the bodies of lists
};

struct HallSettings {
    std::string dataFolder;  // holds the hall's database
    std::string signingKey;  // shared with the client; never logged
    // The demo account's password when this start makes the account; empty: a random one.
    std::string demoPassword;
    std::string gameHost = "127.0.0.1";
    uint16_t gamePort = 0;  // the game server that the room replies name
    // The support telephone text every sign-in reply carries (tag 183); empty: none.
    std::string hotline;
    // The fan-page address that answer 228 carries (tag 122).
    std::string fanpageLink = "http://tablora.example/fanpage";
    std::function<void(const std::string&)> log;
    // Told the number of a connection once it has ended and its farewell is logged: a log that
    // keeps something for each connection lets it go.
    std::function<void(int connection)> logEnded;
    LogLevel logLevel = LogLevel::Requests;
    // The threads that hash passwords while the hall serves on a server; each hash takes 64 MiB.
    int hashWorkers = 2;
    // The time that failed sign-ins are slowed down by and the card tables keep; empty: the
    // steady clock.
    std::function<std::chrono::steady_clock::time_point()> clock;
    // The calendar time of the events' season and of the daily check point; empty: the system clock.
    std::function<std::chrono::system_clock::time_point()> wallClock;
    // How the card tables of Sam, Tien len and Ta La play: their bots, times and shuffle.
    games::GameSettings games;
    // The password of the one locked table of every room (its last table) until a host sets
    // another.
    std::string lockedTablePassword = "secret";
    // A session that sends nothing but keep-alives this long is ended (push 257, reason 3);
    // zero: never.
    std::chrono::seconds idleLimit{0};
    // The server notice pushed after each sign-in, in its colour (RRRGGGBBB); empty: none.
    std::string signInNotice;
    uint32_t signInNoticeColour = 255255000;
    // The switches every sign-in reply carries, 1 (on) or 0: the reward screens (tag 108), the
    // gift-code entry (111) and purchases in the shop and top-up screens (112).
    uint8_t rewardStatus = 1;
    uint8_t giftCodeStatus = 1;
    uint8_t purchaseStatus = 1;
    // The tables' top-up button (tag 120): the hall serves the in-game top-up box's card and
    // exchange pages, so it says so.
    uint8_t inGameTopUpStatus = 1;
    // Money: the scratch cards that top up (any other is refused), how long after the card the
    // balance push comes (zero: with the reply), and the transfers' fee in percent and limit.
    std::vector<topup::TestCard> testCards = topup::defaultTestCards();
    std::chrono::milliseconds topUpDelay{2000};
    uint8_t transferFee = topup::kDefaultTransferFee;
    uint32_t transferLimit = topup::kDefaultTransferLimit;
    // Mail: how many mails an account may send in an hour of the calendar, and hold in each of
    // its boxes (the receiver's inbox, the sender's sent box); beyond either a mail is refused
    // with error code 51 and a text.
    uint32_t mailsPerHour = 20;
    uint32_t mailboxSize = 200;
    // New accounts: how many registrations one connection, and all together, may ask for in a
    // minute of the hall's clock (each costs a password hash); beyond them a registration is
    // refused with error code 48 and a text.
    uint32_t registrationsPerConnection = 5;
    uint32_t registrationsInAll = 60;
    // Chat, at tables and in the lobby room: how many lines one account may say in any window of
    // this length; beyond it a line is refused with server notice 279 (code 52 and a text).
    uint32_t chatLines = 5;
    std::chrono::milliseconds chatWindow{5000};
    // The first room list (12 or 184) of each level in a session is followed by an invitation from the
    // hall to the first eight-card Ta La table of that level, which the lobby lists no game for. The
    // program turns it on; the library leaves it off, so the tests' room screens get no box.
    bool eightCardInvite = false;
    // The same for Xoc Dia (game 13), which the lobby lists no game for either: the first room
    // list of each level of a dice game (Tom Cua Ca, door selling) brings the invitation to that
    // level's first Xoc Dia table in place of the eight-card one.
    bool xocDiaInvite = false;
    // The tournaments' times and field.
    TournamentTimes tournaments;
    // The floating mini games: which currencies each takes, and the Tai Xiu's times and bots.
    games::MiniGameSettings minis;
    // The lottery's switch and its closing and draw times.
    LotterySettings lottery;
};

class Hall {
public:
    // Error codes of the replies. The client shows its own text for most; for the codes marked
    // "text" it shows the text the hall sends with them.
    static constexpr uint32_t kRegisterFailed = 3;
    static constexpr uint32_t kWrongPassword = 6;
    static constexpr uint32_t kUnknownUser = 7;
    static constexpr uint32_t kBalanceTooLow = 10;  // the text is the bet the player lacks
    static constexpr uint32_t kNoGame = 13;
    static constexpr uint32_t kNoRoom = 15;
    static constexpr uint32_t kNoTable = 16;
    static constexpr uint32_t kTableFull = 18;
    static constexpr uint32_t kAtAnotherTable = 19;
    static constexpr uint32_t kContentInvalid = 21;  // a text of the request is too long
    static constexpr uint32_t kNoFreeTable = 24;
    static constexpr uint32_t kWrongTablePassword = 32;
    static constexpr uint32_t kBadSignature = 30;  // text
    static constexpr uint32_t kNotSignedIn = 47;   // text
    static constexpr uint32_t kTooManyTries = 48;  // text
    // The server notice a request without a reply of its own is refused with (tag 1 the code,
    // tag 64 the text the client shows).
    static constexpr uint32_t kNotice = 279;
    // The push that takes a player off a table or the hall (tag 4 the name, tag 45 the reason),
    // and the reasons the client acts on for its own player.
    static constexpr uint32_t kLeftPush = 257;
    static constexpr uint8_t kIdleTooLong = 3;
    static constexpr uint8_t kSignedInElsewhere = 4;
    // The push that tells a kicker the kick was refused (tag 4 the player).
    static constexpr uint32_t kKickRefused = 277;
    // The floating mini game's tables, one per money kind; joined with tag 54 = 1.
    static constexpr uint32_t kMiniGameTables[] = {50000000, 50000001};
    // The home screen: the games with a jackpot (the game list's order is the catalogue's), each
    // starting at an amount that grows by its step with every jackpot answer (216).
    struct Jackpot {
        uint8_t game;
        uint32_t start;
        uint32_t step;
    };
    static constexpr Jackpot kJackpots[] = {{14, 1500000, 1250}, {12, 250000, 500}};
    // The floating Tai Xiu's game id in its room request (12).
    static constexpr uint8_t kMiniTaiXiu = 50;
    static constexpr uint8_t kEightCardTaLa = 22;
    static constexpr uint8_t kXocDiaGame = 13;
    // The table of every room that asks for a password.
    static constexpr int kLockedTable = HallCatalogue::kTablesPerRoom;
    // The free chips paid per social-network friend invited, for the first few.
    static constexpr uint32_t kInvitationReward = 1000;
    static constexpr uint32_t kRewardedInvitations = 5;
    // The refusal of a social sign-in (2, 537), which this hall does not offer; with a text.
    static constexpr uint32_t kSocialNotOffered = 49;
    // Mail: the operator's account that the client's settings write to, and the refusal of a
    // mail change the hall could not store (with a text).
    static constexpr const char* kMailOperator = "admin";
    static constexpr uint32_t kMailNotStored = 30;
    static constexpr uint32_t kMailLimit = 51;    // text
    static constexpr uint32_t kChatTooFast = 52;  // text
    static constexpr const char* kMailNotStoredText =
        "The hall could not store the mail; nothing was changed.";
    // The password change, whose old digest is checked and new one hashed like a sign-in's.
    static constexpr uint32_t kPasswordChange = 38;
    // The gold transfer, whose password digest is checked like a sign-in's.
    static constexpr uint32_t kTransfer = 249;
    // The PIN set-up of the older top-up screen, whose PIN is hashed like a password.
    static constexpr uint32_t kPinSetUp = 245;

    // The lengths, in bytes, of the texts a client sends; the hall refuses longer ones.
    static constexpr size_t kMinUserName = 6;
    static constexpr size_t kMaxUserName = 30;
    static constexpr size_t kMaxFullName = 60;
    static constexpr size_t kMaxEmail = 254;
    static constexpr size_t kMaxChatLine = 500;
    // The lobby chat room: the longest line it passes on, and the lines its history keeps.
    static constexpr size_t kMaxRoomLine = 200;
    static constexpr size_t kRoomHistoryLines = 30;
    static constexpr size_t kMaxMailTitle = 200;
    // A full mailbox page of ten mails at these lengths stays within what the client reads.
    static constexpr size_t kMaxMailText = 1500;
    static constexpr size_t kMaxOtherText = 1024;  // every other parameter of every request
    static constexpr size_t kMaxTablePassword = 10;
    // The most the client reads as one message; the hall never sends a longer one.
    static constexpr size_t kClientReadLimit = 20240;
    // Failed sign-ins for one account or from one connection that go unhindered; each further
    // one makes the next wait twice as long, from one second up to a minute.
    static constexpr int kFreeTries = 5;
    // Requests that one connection may send while its password is checked; more close it.
    static constexpr size_t kMaxHeldRequests = 100;

    explicit Hall(HallSettings settings);
    // Takes the hall off the server it serves, so that the server may outlive it.
    ~Hall();
    Hall(const Hall&) = delete;
    Hall& operator=(const Hall&) = delete;

    bool ok() const;
    std::string error() const;
    // The demo account's password when this start made it; empty afterwards.
    std::string takeDemoPassword();

    // The outputs a message calls for: its reply to the sender and pushes to other players.
    // While the hall serves on a server, a request that hashes a password is answered later
    // through the server, and the sender's further requests wait for it.
    std::vector<Delivery> handle(const Received& message);
    // A connection ended: whoever sat at a table through it leaves the table.
    std::vector<Delivery> connectionEnded(int connection);
    // The card tables' time-outs and bot moves that fell due on the clock (the program ticks it
    // ten times a second; tests after moving their clock).
    std::vector<Delivery> tick();
    // Test hooks of the card tables: the order of a table's next deal, and a swap of two seats of
    // an eight-card Ta La table between games (push 281).
    void fixNextDeal(uint32_t tableId, const std::vector<games::Card>& cards);
    // Test hook of the dice tables: the coins (0 black, 1 white) or dice (faces 0 to 5) of a
    // table's next game.
    void fixNextDice(uint32_t tableId, const std::vector<uint8_t>& faces);
    // Test hook of the card spins: the cards of the game's next spin.
    void fixNextSpin(games::SpinGame game, const std::vector<games::Card>& cards) {
        m_spins.fixNext(game, cards);
    }
    // Test hook of the floating Tai Xiu: the dice (1 to 6) of a currency's next game.
    void fixNextMiniDice(uint8_t currency, const games::MiniTaiXiu::Dice& dice);
    std::vector<Delivery> swapSeats(uint32_t tableId, int a, int b);
    // Test hook: a copy of the named account as the hall keeps it now (an empty one when there is
    // none), for tests that hold the client's balances against the hall's.
    Account accountNamed(const std::string& name);
    // Test hooks of the table-wide pushes, to the signed-in account's last connection (nothing
    // when it has no session): its removal (257) for the reason the test chooses, and a balance
    // push (275) naming it (tag 4) with the further tags of `tags` as the test sets them.
    std::vector<Delivery> pushRemoval(const std::string& accountName, uint8_t reason);
    std::vector<Delivery> pushBalanceChange(const std::string& accountName, const Packet& tags);
    // Makes the hall the server's last resort for every message and ended connection, and starts
    // the hash workers, until the hall is destroyed. The server must outlive the hall.
    void serveOn(TestServer& server);

    // The request signature: MD5 of the account name and the key, ASCII capitals made small.
    static std::string signature(const std::string& accountName, const std::string& key);
    // One log line for a message; secrets show as <hidden>, long values are cut with a note of
    // their length, and below the full level list bodies show only their length.
    static std::string describe(int connection, bool incoming, int64_t type,
                                const std::vector<std::pair<int64_t, std::string>>& params,
                                LogLevel level = LogLevel::Full);
    // The same for a message as it came and as a handler built it, without a copy of its values.
    static std::string describe(int connection, bool incoming, int64_t type,
                                const std::vector<ReceivedParam>& params, LogLevel level = LogLevel::Full);
    static std::string describe(int connection, bool incoming, int64_t type, const std::vector<Param>& params,
                                LogLevel level = LogLevel::Full);

private:
    struct Session {
        std::string account;  // Accounts::keyOf
        uint8_t game = 0;     // the game and level of the last room list, for quick play
        uint8_t level = 0;
        uint32_t room = 0;                               // the last bet room joined
        uint32_t eightCardInvited = 0;                   // the levels invited to (bit 1 << level)
        uint32_t xocDiaInvited = 0;                      // the same for Xoc Dia
        int connection = -1;                             // the connection of its last request
        std::chrono::steady_clock::time_point active{};  // its last request but keep-alives
    };
    struct Seat {
        std::string account;
        int connection = 0;
    };
    struct Table {
        std::vector<std::optional<Seat>> seats;
        int host = -1;
    };
    class Exchange;
    struct Route;
    // A reply that stays the same while the hall runs, with the bytes it was encoded to once.
    struct KeptReply {
        Packet packet;
        std::string bytes;
    };
    // Sign-in tries that failed, for an account or a connection.
    struct Tries {
        int failures = 0;
        std::chrono::steady_clock::time_point until{};  // no try before this
    };
    // What the hall keeps of one open connection.
    struct Peer {
        bool hashing = false;       // a password of its is being checked or hashed
        std::deque<Received> held;  // its requests since, in order
        bool closing = false;       // it sent too many of them
        Tries tries;
    };
    // A password check or hash that runs on a worker, and what it found.
    struct HashJob {
        Received message;
        Account account;       // sign-in, password change: the account as it was when the request came
        bool matched = false;  // sign-in, password change: the (old) digest is the account's
        std::string madeHash;  // registration, password change, PIN: the hash of the (new) digest
    };

    static const Route* route(uint32_t type);
    void dispatch(Exchange& exchange);
    bool withinLimits(Exchange& exchange, const Route& route);
    // Runs the job's hash here (no server to answer through) or on a worker.
    void startHash(Exchange& exchange, HashJob job);
    static void runHash(HashJob& job);
    void finishHash(Exchange& exchange, const HashJob& job);
    // On a worker: the hash is done; answers it and the requests the sender sent meanwhile.
    void hashDone(HashJob job);
    std::chrono::steady_clock::time_point now() const;
    // Seconds the next sign-in of the account (key) through the connection must still wait.
    long waitBeforeTry(const std::string& account, int connection) const;
    void noteFailedTry(const std::string& account, int connection);

    void signIn(Exchange& exchange);
    void finishSignIn(Exchange& exchange, const HashJob& job);
    void registerAccount(Exchange& exchange);
    void finishRegistration(Exchange& exchange, const HashJob& job);
    void forgotPassword(Exchange& exchange);
    // Facebook (2) and Google (537) sign-ins: refused, with a text saying they are not offered.
    void socialSignIn(Exchange& exchange);
    // The account's own edits (HallProfile.cpp): the profile change 8 (full name, gender,
    // birthday, phone and e-mail into the account), the password change 38 with its hash,
    // the share link 173, the one-time link reward 175 and the private top-up link 182.
    void changeProfile(Exchange& exchange);
    void changePassword(Exchange& exchange);
    void finishPasswordChange(Exchange& exchange, const HashJob& job);
    void shareLink(Exchange& exchange);
    void linkAccount(Exchange& exchange);
    void privateLink(Exchange& exchange);
    // The home screen's fan-page link: 227 is answered by 228.
    void fanpageLink(Exchange& exchange);
    void gameList(Exchange& exchange);
    void jackpots(Exchange& exchange);
    void roomList(Exchange& exchange);
    void tableList(Exchange& exchange);
    void betRooms(Exchange& exchange);
    // After a room list, with eightCardInvite: the invitation to the level's first eight-card table.
    void inviteToEightCard(Exchange& exchange, uint8_t game, uint8_t level);
    // With xocDiaInvite, after a dice game's room list: the invitation to the level's first Xoc
    // Dia table (HallXocDiaInvite.cpp); whether the room list was a dice game's.
    bool inviteToXocDia(Exchange& exchange, uint8_t game, uint8_t level);
    void joinBetRoom(Exchange& exchange);
    void quickPlay(Exchange& exchange);
    void joinTable(Exchange& exchange);
    void leave(Exchange& exchange);
    void askToLeave(Exchange& exchange);
    void chat(Exchange& exchange);
    // The requests of a card table of Sam, Tien len or Ta La.
    void tablePlay(Exchange& exchange);
    void deliver(Exchange& exchange, games::Outbox& out);
    void keepAlive(Exchange& exchange);
    void answerKeepAlive(Exchange& exchange);
    void logOut(Exchange& exchange);
    // The lobby chat room (HallChatRoom.cpp): 224 joins it and is answered with 225 and the
    // room's last lines, 226 leaves it, 223 says a line to every member, the sender too (push
    // 289). A log-out, an ended session or a dropped connection leaves it as well.
    void joinChatRoom(Exchange& exchange);
    void leaveChatRoom(Exchange& exchange);
    void sayInChatRoom(Exchange& exchange);
    // Whether the account may say one more chat line now; refuses it with the notice if not.
    bool chatLineAllowed(Exchange& exchange, const std::string& account);
    void dropFromChatRoom(const std::string& account);
    void dropConnectionFromChatRoom(int connection);
    // One test push to an account's last connection.
    std::vector<Delivery> pushToAccount(const std::string& accountName, Packet packet);
    // Profiles, rankings, events and friends: the lobby's requests.
    void lobbyRequest(Exchange& exchange);
    // Daily tasks, the wheel, the card and gift codes, items, VIP rewards and agents.
    void rewardsRequest(Exchange& exchange);
    // Invitations to a table and to the game, kicks and reports (HallInvites.cpp).
    void inviteList(Exchange& exchange);
    void invite(Exchange& exchange);
    void kick(Exchange& exchange);
    void report(Exchange& exchange);
    // Request 47: the host's new table password (tag 5; empty opens the table), and a bet (tag
    // 18) for the card tables.
    void changeTableInfo(Exchange& exchange);
    // The password a newcomer to the table must give; empty: none.
    std::string passwordOf(uint32_t tableId) const;
    bool hosts(const std::string& account, uint32_t tableId) const;
    void socialInvite(Exchange& exchange);
    void socialInviteOpen(Exchange& exchange);
    // The table's items (HallTableItems.cpp): a throw (166) goes to everyone at the thrower's
    // table, the thrower too; the jackpot winners (213) are answered with a fixed list (214).
    void throwItem(Exchange& exchange);
    void jackpotWinners(Exchange& exchange);
    // Money (HallTopUp.cpp): the SMS packages 148, the card-payment packages 91, the card bonus
    // steps 138, the scratch card 89 (its balance push 275 after the top-up delay), the exchange
    // offers 158 and the exchange 160, the transfer information 247 and the transfer 249, whose
    // password digest is checked on a worker; both players get the push.
    void smsPackages(Exchange& exchange);
    void cardPackages(Exchange& exchange);
    void cardBonusSteps(Exchange& exchange);
    void scratchCard(Exchange& exchange);
    void exchangeOffers(Exchange& exchange);
    void exchangeChips(Exchange& exchange);
    void transferInfo(Exchange& exchange);
    void transfer(Exchange& exchange);
    void finishTransfer(Exchange& exchange, const HashJob& job);
    // The older top-up screen (HallTopUp.cpp): its account information 237 (238: the coins and
    // whether a PIN is set) and the PIN set-up 245 (246), the PIN hashed on a worker; and a
    // store's receipt 144, which comes on a connection of its own and is answered by nothing but
    // the owner's balance push.
    void topUpAccount(Exchange& exchange);
    void setUpPin(Exchange& exchange);
    void finishPinSetUp(Exchange& exchange, const HashJob& job);
    void purchaseReceipt(Exchange& exchange);
    // Sends the balance pushes of the scratch cards whose delay is over.
    void pushDueTopUps(Exchange& exchange);
    // The push of an account's balances to its connection when it is signed in.
    void pushBalances(Exchange& exchange, const std::string& key, uint8_t kind, const std::string& text);
    // The table an account sits at, at the hall's own tables or the card tables.
    std::optional<uint32_t> tableOfAccount(const std::string& account) const;
    // Ends the sessions that have been idle for longer than the limit.
    void endIdleSessions(Exchange& exchange);
    // Request 30 for a mini game table.
    void joinMiniGame(Exchange& exchange, uint32_t tableId);
    // The lottery (HallLotteryRequests.cpp): a day's result, the bets of a kind, a bet; the
    // payment of the draws that fell due, with the winners' balance pushes.
    void lotteryResult(Exchange& exchange);
    void lotteryBets(Exchange& exchange);
    void lotteryBet(Exchange& exchange);
    void drawLottery(Exchange& exchange);
    // The card spins (HallMiniGames.cpp): a join, the fund, a spin, of Poker and Ba Cay.
    void spinRequest(Exchange& exchange);
    // The floating Tai Xiu (HallMiniTaiXiu.cpp): the join 196, the info 188, a bet 190, a game's
    // details 531 and the top list 206; its games run on the hall's clock, pushed to the accounts
    // that joined in their sessions.
    void miniTaiXiuRequest(Exchange& exchange);
    void runMiniTaiXiu(Exchange& exchange);
    // Every join reply, a refusal too, tells the client to keep its floating mini games open
    // (tag 2166 = 1 after the status) unless the setting is off. Nothing when the packet goes as
    // it stands (every other reply), so that it is not copied.
    std::optional<Packet> withMiniGamesKept(const Packet& packet) const;
    int64_t calendarSeconds() const;
    // Mail (HallMail.cpp): the mailbox pages, sending, deleting and reading mail, the unread count.
    struct MailParty {
        std::string name;   // the user name
        std::string shown;  // the name the mail list shows
    };
    void mailRequest(Exchange& exchange);
    MailParty mailParty(const std::string& key) const;
    // Why `name` may not be shown as the account's name (the account of key `self`, empty for a
    // new one): it is another account's user or full name, a resident's, a bot's or a reserved
    // one, compared without case and with runs of blanks as one; null when it may.
    const char* nameShownByOthers(const std::string& name, const std::string& self) const;
    // A value as the log shows it: quoted when printable, else as hexadecimal digits.
    static std::string logged(const std::string& value);

    // Tournaments (HallTournamentRequests.cpp): the list 517, a detail 519, registration 521 (the
    // fee from the coins), the first round's ranking 523, the tables 525, sitting at a table 527
    // (528, then the game's join reply) and watching one 529; an open tournament whose countdown
    // ended on the hall's clock is played (HallTournamentPlay.cpp).
    void tournamentRequest(Exchange& exchange);
    uint32_t secondsToNextStep(const Tournament& tournament) const;
    uint32_t secondsSinceStart() const;
    // The fee paid and the registration stored, together or neither.
    Accounts::Moved payAndRegister(Tournament& tournament, const std::string& accountKey,
                                   const std::string& shownName);
    // Registers the account for every open tournament it is not registered for, paying the fee.
    void registerForOpenTournaments(const std::string& name);
    void runTournaments(Exchange& exchange);
    void startTournament(Exchange& exchange, Tournament& tournament);
    void openStage(Exchange& exchange, Tournament& tournament, LiveTournament& live, uint8_t stage,
                   const std::vector<std::vector<size_t>>& draw);
    void playTournament(Exchange& exchange, Tournament& tournament, LiveTournament& live);
    void endTournament(Exchange& exchange, Tournament& tournament, LiveTournament& live);
    // The tournament's tables, ranking and winners texts from its live state, stored.
    void describeLive(Tournament& tournament, const LiveTournament& live, bool store = true);
    const LiveTournament* liveTournamentOf(uint32_t tableId, const LiveTournament::Table** table) const;
    // 527 and 529 at a table the hall plays now; false for any other table.
    bool joinLiveTournamentTable(Exchange& exchange, bool seat);
    // The connection of the account's session, or -1.
    int connectionOf(const std::string& accountKey) const;
    void joinTournamentTable(Exchange& exchange, bool seat);
    // A leave request (134) at a tournament table: answered with 135 and tag 105 = 1.
    bool leaveTournamentTable(Exchange& exchange);

    void log(const std::string& line) const;
    // Logs the line of a message from or to the connection (`line` makes it), made again only
    // when the message's bytes differ from the last one's in that direction.
    void logMessage(int connection, bool incoming, const std::string& bytes,
                    const std::function<std::string()>& line) const;
    Session* session(const Received& message);
    bool signatureMatches(const Received& message) const;
    SeatedPlayer seatedPlayer(uint32_t tableId, int seat) const;
    int seatedCount(uint32_t tableId) const;
    int seatedInRoom(uint8_t game, uint8_t level, int room) const;
    // The rooms of a game and level: id, bet and seated players, and for the bet rooms a flag.
    std::string roomRecords(uint8_t game, uint8_t level, bool withFlag) const;
    // The table of the room a newcomer should sit at: the fullest one with a free seat.
    uint32_t tableForNewcomer(uint8_t game, uint8_t level, int room) const;
    Table& tableAt(uint32_t tableId);
    void leaveTable(Exchange& exchange, const std::string& account);
    void pushToTable(Exchange& exchange, uint32_t tableId, const Packet& packet, const std::string& except);

    HallSettings m_settings;
    TestServer* m_server = nullptr;
    std::unique_ptr<WorkerPool> m_workers;
    mutable std::mutex m_mutex;
    Accounts m_accounts;
    std::map<std::string, Session> m_sessions;    // by token
    std::map<std::string, std::string> m_tokens;  // account key to its session's token
    std::map<uint32_t, Table> m_tables;
    std::map<std::string, uint32_t> m_seatedAt;  // account key to table id
    std::map<int, Peer> m_peers;                 // by connection
    // The last line logged for a message from and to each connection, with the bytes it described:
    // a client that repeats a request is not described again, nor is the answer it gets again.
    struct LoggedLines {
        std::string inBytes, inLine, outBytes, outLine;
    };
    mutable std::map<int, LoggedLines> m_loggedLines;
    std::map<std::string, Tries> m_accountTries;  // by account key; known accounts only
    std::unique_ptr<HallLobby> m_lobby;           // made once the accounts are read
    std::unique_ptr<Mailboxes> m_mail;            // made once the accounts are read
    // The calendar seconds of each account's mails sent in the last hour, oldest first.
    std::map<std::string, std::deque<int64_t>> m_mailSent;
    std::unique_ptr<HallRewards> m_rewards;  // made once the accounts are read
    games::GameTables m_games;
    games::MiniSpins m_spins{m_settings.games.seed + 1};
    games::MiniTaiXiu m_miniTaiXiu{m_settings.minis, m_settings.games.seed + 2};
    // The accounts (keys) that joined the floating Tai Xiu, with the token of the session they
    // joined in: its pushes go to them while that session lasts.
    std::map<std::string, std::string> m_miniTaiXiuJoined;
    // The passwords the hosts set, by table id; an empty one opens even the locked table.
    std::map<uint32_t, std::string> m_tablePasswords;
    std::map<std::string, std::set<std::string>> m_invitedFriends;  // account key to friend ids
    uint32_t m_jackpotRounds = 0;                                   // jackpot answers given
    std::optional<KeptReply> m_gameListReply;                       // made at the first game list
    std::unique_ptr<HallLottery> m_lottery;                         // made once the accounts are read
    struct PendingTopUp {
        std::chrono::steady_clock::time_point due;
        std::string account;  // key
        uint8_t kind = 0;     // topup::kBalanceChanged or kCardRefused
    };
    std::vector<PendingTopUp> m_pendingTopUps;  // in the order of their cards
    // Tournaments: made once the residents are read; the countdowns run from the hall's start.
    std::unique_ptr<HallTournaments> m_tournaments;
    std::chrono::steady_clock::time_point m_startedAt{};
    std::map<std::string, uint32_t> m_tournamentSeats;     // account key to tournament table id
    std::map<uint32_t, LiveTournament> m_liveTournaments;  // by tournament id
    // The lobby chat room: its members with the connection each joined through, and its last
    // lines, oldest first.
    struct RoomLine {
        std::string sender;
        std::string text;
        std::string colour;
    };
    std::map<std::string, int> m_chatRoom;  // by account key
    std::deque<RoomLine> m_roomHistory;
    // When the registrations of the last minute were asked for, oldest first: by connection, and
    // all of them.
    std::map<int, std::deque<std::chrono::steady_clock::time_point>> m_registeredBy;
    std::deque<std::chrono::steady_clock::time_point> m_registered;
    // When each account's chat lines of the last window were said, oldest first.
    std::map<std::string, std::deque<std::chrono::steady_clock::time_point>> m_chatSaid;
};

}  // namespace testserver
