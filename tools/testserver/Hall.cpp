// The hall's handlers: one per request type, each answering through an exchange that logs every
// message it sends. Sessions are known by their token, so a player keeps the session when the
// client moves from the lobby port to the game port; a seat belongs to the connection it was
// taken on. A request is first checked against the text limits, then handed to the handler its
// type routes to.
#include "tools/testserver/Hall.h"

#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <limits>

#include "tools/testserver/HallExchange.h"
#include "tools/testserver/HallProfile.h"
#include "tools/testserver/HallTypes.h"
#include "tools/testserver/Md5.h"

namespace testserver {
namespace {

// Values that never reach the log: the sign-in token, password digests, table passwords and
// PINs, request signatures, social access tokens, the old and new password of a change, and the
// serial and number of a top-up card.
bool isSecret(int64_t type, int64_t tag) {
    // The card numbers and serials of a top-up card and of a claimed reward card.
    constexpr int64_t kCardTopUp = 89;
    // Tags 77 and 78 are hidden for these two types only; in other messages they are logged like
    // ordinary values.
    constexpr int64_t kRewardTaken = 129;
    if ((type == kCardTopUp || type == kRewardTaken) && (tag == 77 || tag == 78))
        return true;
    // These tags are hidden whatever the type and in both directions. What is not named in this
    // function is written to the log, so a new parameter that carries a secret has to be added
    // here.
    return tag == 0 || tag == 5 || tag == 10 || tag == 24 || tag == 42 || tag == 43;
}

const char* typeName(int64_t type) {
    struct Name {
        int64_t type;
        const char* name;
    };
    // Used for the log alone: a type without an entry is still served and is logged by its number.
    static const Name kNames[] = {
        {0, "sign-in"},
        {1, "sign-in reply"},
        {2, "Facebook sign-in"},
        {3, "social sign-in reply"},
        {4, "registration"},
        {5, "registration reply"},
        {6, "forgot password"},
        {7, "forgot reply"},
        {8, "profile change"},
        {9, "profile change reply"},
        {38, "password change"},
        {39, "password change reply"},
        {173, "share link"},
        {174, "share link reply"},
        {175, "link account"},
        {176, "link account reply"},
        {182, "top-up page"},
        {183, "top-up page reply"},
        {227, "fan-page link"},
        {228, "fan-page link reply"},
        {89, "scratch card"},
        {90, "scratch card reply"},
        {91, "card packages"},
        {92, "card packages reply"},
        {138, "card bonus steps"},
        {139, "card bonus steps reply"},
        {148, "SMS packages"},
        {149, "SMS packages reply"},
        {158, "exchange offers"},
        {159, "exchange offers reply"},
        {160, "exchange chips"},
        {161, "exchange chips reply"},
        {247, "transfer information"},
        {248, "transfer information reply"},
        {249, "transfer"},
        {250, "transfer reply"},
        {237, "top-up account"},
        {238, "top-up account reply"},
        {245, "PIN set-up"},
        {246, "PIN set-up reply"},
        {144, "store receipt"},
        {275, "balance push"},
        {10, "game list"},
        {11, "game list reply"},
        {12, "room list"},
        {13, "room list reply"},
        {14, "table list"},
        {15, "table list reply"},
        {16, "top balances"},
        {17, "top balances reply"},
        {18, "top levels"},
        {19, "top levels reply"},
        {20, "top of a game"},
        {21, "top of a game reply"},
        {22, "top categories"},
        {23, "top categories reply"},
        {28, "profile"},
        {29, "profile reply"},
        {30, "sit down"},
        {32, "keep-alive"},
        {33, "keep-alive answer"},
        {34, "log-out"},
        {42, "leave table"},
        {80, "chat"},
        {223, "lobby chat"},
        {224, "join lobby chat"},
        {225, "join lobby chat reply"},
        {226, "leave lobby chat"},
        {289, "lobby chat line"},
        {95, "players to invite"},
        {96, "players to invite reply"},
        {97, "invitation"},
        {121, "kick"},
        {136, "social invitations"},
        {137, "social invitations reply"},
        {142, "social invitations open"},
        {143, "social invitations open reply"},
        {151, "report"},
        {254, "lottery result"},
        {255, "lottery result reply"},
        {512, "lottery bets"},
        {513, "lottery bets reply"},
        {514, "lottery bet"},
        {515, "lottery bet reply"},
        {277, "kick refused"},
        {279, "server notice"},
        {98, "quick play"},
        {99, "quick play reply"},
        {108, "friend list"},
        {109, "friend list reply"},
        {110, "add friend"},
        {111, "add friend reply"},
        {112, "remove friend"},
        {113, "remove friend reply"},
        {114, "answer friend"},
        {115, "find player"},
        {116, "find player reply"},
        {81, "mailbox"},
        {82, "mailbox reply"},
        {83, "send mail"},
        {84, "send mail reply"},
        {85, "delete mail"},
        {86, "read mail"},
        {125, "unread count"},
        {278, "unread count push"},
        {94, "left the lobby"},
        {134, "ask to leave"},
        {135, "leave reply"},
        {167, "black market"},
        {168, "black market reply"},
        {169, "check point"},
        {170, "check point reply"},
        {171, "exchange coins"},
        {172, "exchange reply"},
        {184, "bet rooms"},
        {185, "bet rooms reply"},
        {186, "bet room"},
        {187, "bet room reply"},
        {215, "jackpots"},
        {216, "jackpots reply"},
        {537, "Google sign-in"},
        {256, "seat taken"},
        {257, "seat left"},
        {258, "new host"},
        {40, "ready"},
        {41, "pass or lay down"},
        {43, "play"},
        {44, "draw"},
        {45, "eat"},
        {49, "send"},
        {77, "Sam"},
        {180, "U level"},
        {51, "bet"},
        {54, "show a card"},
        {259, "ready push"},
        {260, "deal"},
        {261, "played"},
        {262, "drawn"},
        {263, "eaten"},
        {264, "passed or laid down"},
        {265, "result"},
        {268, "sent"},
        {55, "swap cards"},
        {56, "arranged"},
        {74, "special hand"},
        {272, "arranged push"},
        {166, "thrown item"},
        {213, "jackpot winners"},
        {214, "jackpot winners reply"},
        {517, "tournaments"},
        {518, "tournaments reply"},
        {519, "tournament"},
        {520, "tournament reply"},
        {521, "tournament registration"},
        {522, "tournament registration reply"},
        {523, "first round ranking"},
        {524, "first round ranking reply"},
        {525, "tournament tables"},
        {526, "tournament tables reply"},
        {527, "tournament table"},
        {528, "tournament table reply"},
        {529, "watch tournament table"},
    };
    for (const Name& name : kNames) {
        if (name.type == type)
            return name.name;
    }
    // Each game can have its own join reply type, so these names come from the catalogue and a new
    // game needs no row above.
    for (const GameInfo& game : HallCatalogue::games()) {
        if (game.joinReply == type)
            return "join reply";
    }
    return "";
}

// Logged values are cut to this many bytes, with a note of the full length.
constexpr size_t kLoggedBytes = 100;

// Appends the value as the log shows it: printable text quoted, other bytes in hex, both cut to
// kLoggedBytes with a note of the full length. Every logged request passes here, so it appends in
// place rather than through copies.
void appendShown(std::string& out, const std::string& whole) {
    static constexpr char kHex[] = "0123456789abcdef";
    // All that follows works on this part only, including the choice between text and hex: an
    // unprintable byte after the first 100 does not turn the value into hex.
    const size_t size = std::min(whole.size(), kLoggedBytes);
    const auto end = whole.begin() + static_cast<std::ptrdiff_t>(size);
    // Without the quotes an empty value would leave nothing after the "=" of its tag.
    if (size == 0) {
        out += "\"\"";
        return;
    }
    if (std::all_of(whole.begin(), end, [](char c) { return c >= 0x20 && c < 0x7f; })) {
        out += '"';
        for (auto c = whole.begin(); c != end; ++c) {
            // Escaped so that a quote inside the value cannot be read as its end, and the next
            // words as further parameters of the line.
            if (*c == '"' || *c == '\\')
                out += '\\';
            out += *c;
        }
        out += '"';
    } else {
        for (auto c = whole.begin(); c != end; ++c) {
            // Made unsigned first: a char above 0x7f may be negative, and its shift would index
            // outside kHex. The byte 0x1f gives "1f". Hex is written without quotes, which tells
            // it from a text of the same letters.
            const auto byte = static_cast<unsigned char>(*c);
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        }
    }
    // The full length is given only when something was cut: 150 bytes show as the first 100 and
    // then "...(150 bytes)".
    if (whole.size() > kLoggedBytes)
        out.append("...(").append(std::to_string(whole.size())).append(" bytes)");
}

std::string shown(const std::string& whole) {
    std::string out;
    appendShown(out, whole);
    return out;
}

bool isListBody(int64_t type, int64_t tag) {
    // The parameters that carry packed records. describeLine() gives just their size in outgoing
    // messages below the full level, as a long run of hex would bury the rest of the log. The last
    // two cases hold for one type only, since those tags mean other things elsewhere.
    return tag == 30 || tag == 31 || tag == 33 || tag == 39 || (type == 11 && (tag == 26 || tag == 18)) ||
           (type == 82 && tag == 72);
}

// Whether others read a text, and whether it may span lines.
enum class Shown { No, OneLine, Lines };

// The limits on what a client sends, by request type and tag; every other parameter has
// Hall::kMaxOtherText. The rows of requests the hall does not serve yet wait for their handlers.
struct TextLimit {
    uint32_t type;  // kAnyRequest: every request
    int32_t tag;
    size_t max;
    const char* what;
    // What others read (chat lines, mail): no control bytes but, where a text may span lines,
    // line feeds. A zero byte would end the text early in the records the client reads, and what
    // follows it would read as further fields: a mail that forges mails.
    Shown shown = Shown::No;
};
// The largest value of the type, so that it cannot be mistaken for a request type in the table.
constexpr uint32_t kAnyRequest = std::numeric_limits<uint32_t>::max();
// withinLimits() takes the first row that fits, so a row for a single type has to stand before a
// kAnyRequest row of the same tag. The lengths count bytes, not letters: an accented Vietnamese
// letter takes two or three in UTF-8.
constexpr TextLimit kTextLimits[] = {
    {0, 4, Hall::kMaxUserName, "user name"},
    {6, 4, Hall::kMaxUserName, "user name"},
    {28, 4, Hall::kMaxUserName, "user name"},
    {97, 4, Hall::kMaxUserName, "user name"},
    {121, 4, Hall::kMaxUserName, "user name"},
    {151, 4, Hall::kMaxUserName, "user name"},
    {110, 4, Hall::kMaxUserName, "user name"},
    {112, 4, Hall::kMaxUserName, "user name"},
    {114, 4, Hall::kMaxUserName, "user name"},
    {115, 4, Hall::kMaxUserName, "text to search for"},
    {kAnyRequest, 15, Hall::kMaxFullName, "full name"},
    {kAnyRequest, 17, Hall::kMaxEmail, "e-mail address"},
    {80, 64, Hall::kMaxChatLine, "chat line", Shown::OneLine},
    {223, 64, Hall::kMaxChatLine, "chat line", Shown::OneLine},
    {83, 66, Hall::kMaxMailTitle, "mail title", Shown::OneLine},
    {83, 64, Hall::kMaxMailText, "mail text", Shown::Lines},
};

bool controlFree(const std::string& text, Shown shown) {
    return std::all_of(text.begin(), text.end(), [shown](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass, so UTF-8 text is allowed; they need the unsigned value, as a
        // negative char would count as below 0x20. Tabs and carriage returns are refused even in a
        // text that may span lines.
        return (byte >= 0x20 && byte != 0x7f) || (shown == Shown::Lines && c == '\n');
    });
}

// The client's register screen's rule: a letter, then letters, digits and underscores. A name
// that passes it has no blanks to pose with and no control bytes to cut records with.
bool isUserName(const std::string& name) {
    // Compared by range rather than with isalpha, whose answer depends on the locale; accented
    // letters are refused this way.
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    // The length is tested first, so that name[0] is read only when the name has a first
    // character.
    return name.size() >= Hall::kMinUserName && name.size() <= Hall::kMaxUserName && letter(name[0]) &&
           std::all_of(name.begin(), name.end(),
                       [&](char c) { return letter(c) || (c >= '0' && c <= '9') || c == '_'; });
}

std::string newToken() {
    unsigned char bytes[16];
    // Sixteen bytes of libsodium's random source, written as 32 hexadecimal digits. The token
    // alone identifies a session, so it must not be guessable from earlier ones, which rules out
    // an ordinary random generator.
    randombytes_buf(bytes, sizeof(bytes));
    std::string token;
    // Two digits and the zero byte that snprintf adds.
    char pair[3];
    for (unsigned char c : bytes) {
        std::snprintf(pair, sizeof(pair), "%02x", c);
        token += pair;
    }
    return token;
}

const char kBadSignatureText[] = "The request signature does not match this server's signing key.";
const char kNoGameText[] = "This hall has no such game or room level.";
const char kWrongPasswordText[] = "Wrong user name or password.";
const char kNameTakenText[] = "That user name is taken.";

Packet success(uint32_t type) {
    // Built in place: a copy out of the chain would keep room for one parameter only.
    Packet reply(type);
    reply.u32(1, 0);
    return reply;
}

void textIfAny(Packet& packet, int64_t tag, const std::string& text) {
    // An empty text is left out altogether, so the client gets no parameter rather than an empty
    // one.
    if (!text.empty())
        packet.text(tag, text);
}

}  // namespace

// A request type the hall serves: the handler, the type of its reply (0: none, so a refusal goes
// as a server notice), and whether it is logged only at the full level.
struct Hall::Route {
    uint32_t type;
    // Read by withinLimits() to choose the form of a refusal; the handlers name their reply types
    // themselves, so the two have to agree.
    uint32_t reply;
    void (Hall::*handler)(Exchange&);
    bool quiet;
};

namespace {
using namespace types;

// A request answered by its reply type, and one answered by pushes or not at all.
constexpr uint32_t kNoReply = 0;
}  // namespace

const Hall::Route* Hall::route(uint32_t type) {
    // The table is the one list of what the hall answers: a handler without a row here is not
    // reached by any request. Entries are static, so the pointer handed out stays valid. Should a
    // type stand here twice, the first row is used.
    static const Route kRoutes[] = {
        // Sign-in, the lobby's lists and the road to a table.
        {kSignIn, replyTo(kSignIn), &Hall::signIn, false},
        {kRegister, replyTo(kRegister), &Hall::registerAccount, false},
        {kForgotPassword, replyTo(kForgotPassword), &Hall::forgotPassword, false},
        {kGameList, replyTo(kGameList), &Hall::gameList, false},
        {kRoomList, replyTo(kRoomList), &Hall::roomList, false},
        {kTableList, replyTo(kTableList), &Hall::tableList, false},
        {kJoinTable, kNoReply, &Hall::joinTable, false},  // the join reply's type depends on the game
        // Answered with 33, the keep-alive's refusals still go as server notices.
        {kKeepAlive, kNoReply, &Hall::answerKeepAlive, true},
        {kLogOut, kNoReply, &Hall::logOut, false},
        {kLeaveTable, kNoReply, &Hall::leave, false},
        // A table's word that the player left the lobby's lists: nothing to answer.
        {kLeftLobbyLists, kNoReply, &Hall::keepAlive, false},
        {kTableChat, kNoReply, &Hall::chat, false},
        {kChatRoomLine, kNoReply, &Hall::sayInChatRoom, false},
        {kJoinChatRoom, replyTo(kJoinChatRoom), &Hall::joinChatRoom, false},
        {kLeaveChatRoom, kNoReply, &Hall::leaveChatRoom, false},
        {kQuickPlay, replyTo(kQuickPlay), &Hall::quickPlay, false},
        {kAskToLeave, replyTo(kAskToLeave), &Hall::askToLeave, false},
        {kBetRooms, replyTo(kBetRooms), &Hall::betRooms, false},
        {kJoinBetRoom, replyTo(kJoinBetRoom), &Hall::joinBetRoom, false},
        {kJackpotAmounts, replyTo(kJackpotAmounts), &Hall::jackpots, true},  // every 5 s from the home screen
        // The card tables answer with pushes only.
        {kReady, kNoReply, &Hall::tablePlay, false},
        {kLayDown, kNoReply, &Hall::tablePlay, false},
        {kPutCards, kNoReply, &Hall::tablePlay, false},
        {kDrawCard, kNoReply, &Hall::tablePlay, false},
        {kEatCard, kNoReply, &Hall::tablePlay, false},
        {kChangeTableInfo, kNoReply, &Hall::changeTableInfo, false},
        {kChangeBet, kNoReply, &Hall::tablePlay, false},
        {kSendCard, kNoReply, &Hall::tablePlay, false},
        {kDeclareSam, kNoReply, &Hall::tablePlay, false},
        {kBetMoney, kNoReply, &Hall::tablePlay, false},
        {kShowCard, kNoReply, &Hall::tablePlay, false},
        {kCallU, kNoReply, &Hall::tablePlay, false},
        {kTableJackpot, kNoReply, &Hall::tablePlay, true},
        {kChicken, kNoReply, &Hall::tablePlay, false},
        {kSettle, kNoReply, &Hall::tablePlay, false},
        {kSwapCards, kNoReply, &Hall::tablePlay, false},
        {kSwapDone, kNoReply, &Hall::tablePlay, false},
        {kDeclareSpecial, kNoReply, &Hall::tablePlay, false},
        // The dice tables answer with pushes only too.
        {kDiceBet, kNoReply, &Hall::tablePlay, false},
        {kShake, kNoReply, &Hall::tablePlay, false},
        {kOpenBowl, kNoReply, &Hall::tablePlay, false},
        {kCancelBets, kNoReply, &Hall::tablePlay, false},
        // Profiles, rankings, events and friends: the lobby's services answer them.
        {kTopBalances, replyTo(kTopBalances), &Hall::lobbyRequest, false},
        {kTopLevels, replyTo(kTopLevels), &Hall::lobbyRequest, false},
        {kTopGame, replyTo(kTopGame), &Hall::lobbyRequest, false},
        {kTopHeader, replyTo(kTopHeader), &Hall::lobbyRequest, false},
        {kProfile, replyTo(kProfile), &Hall::lobbyRequest, false},
        {kLoadFriends, replyTo(kLoadFriends), &Hall::lobbyRequest, false},
        {kAddFriend, replyTo(kAddFriend), &Hall::lobbyRequest, false},
        {kRemoveFriend, replyTo(kRemoveFriend), &Hall::lobbyRequest, false},
        {kAnswerFriend, kNoReply, &Hall::lobbyRequest, false},
        {kFindFriend, replyTo(kFindFriend), &Hall::lobbyRequest, false},
        {kBlackMarket, replyTo(kBlackMarket), &Hall::lobbyRequest, false},
        {kCheckPoint, replyTo(kCheckPoint), &Hall::lobbyRequest, false},
        {kBlackMarketExchange, replyTo(kBlackMarketExchange), &Hall::lobbyRequest, false},
        // Invitations, kicks, reports and the lottery.
        {kInviteList, replyTo(kInviteList), &Hall::inviteList, false},
        {kInvite, kNoReply, &Hall::invite, false},
        {kKick, kNoReply, &Hall::kick, false},
        {kSocialInvite, replyTo(kSocialInvite), &Hall::socialInvite, false},
        {kSocialInviteOpen, replyTo(kSocialInviteOpen), &Hall::socialInviteOpen, false},
        {kReport, kNoReply, &Hall::report, false},
        {kLotteryResult, replyTo(kLotteryResult), &Hall::lotteryResult, false},
        {kLotteryBets, replyTo(kLotteryBets), &Hall::lotteryBets, false},
        {kLotteryBet, replyTo(kLotteryBet), &Hall::lotteryBet, false},
        // The card spins; the fund is asked every 5 s while a window is open.
        {kPokerJoin, replyTo(kPokerJoin), &Hall::spinRequest, false},
        {kPokerFund, replyTo(kPokerFund), &Hall::spinRequest, true},
        {kPokerSpin, replyTo(kPokerSpin), &Hall::spinRequest, false},
        {kBaCayJoin, replyTo(kBaCayJoin), &Hall::spinRequest, false},
        {kBaCayFund, replyTo(kBaCayFund), &Hall::spinRequest, true},
        {kBaCaySpin, replyTo(kBaCaySpin), &Hall::spinRequest, false},
        {kPokerTop, replyTo(kPokerTop), &Hall::spinRequest, false},
        {kBaCayTop, replyTo(kBaCayTop), &Hall::spinRequest, false},
        // The floating Tai Xiu; its info is asked every 2 s while its window is open.
        {kTaiXiuMiniJoin, replyTo(kTaiXiuMiniJoin), &Hall::miniTaiXiuRequest, false},
        {kTaiXiuMiniInfo, replyTo(kTaiXiuMiniInfo), &Hall::miniTaiXiuRequest, true},
        {kTaiXiuMiniBet, replyTo(kTaiXiuMiniBet), &Hall::miniTaiXiuRequest, false},
        {kTaiXiuMiniDetail, replyTo(kTaiXiuMiniDetail), &Hall::miniTaiXiuRequest, false},
        {kTaiXiuMiniTop, replyTo(kTaiXiuMiniTop), &Hall::miniTaiXiuRequest, false},
        // Items thrown at a table and the table's jackpot winners.
        {kThrowItem, kNoReply, &Hall::throwItem, false},
        {kJackpotWinners, replyTo(kJackpotWinners), &Hall::jackpotWinners, false},
        // Mail and the unread count; the count is answered with its push.
        {kLoadMail, replyTo(kLoadMail), &Hall::mailRequest, false},
        {kSendMail, replyTo(kSendMail), &Hall::mailRequest, false},
        {kDeleteMail, kNoReply, &Hall::mailRequest, false},
        {kReadMail, kNoReply, &Hall::mailRequest, false},
        {kUnreadCount, kNoReply, &Hall::mailRequest, false},
        // Tasks, the wheel, the card, gift codes, items, VIP rewards and agents.
        {kItemDetail, replyTo(kItemDetail), &Hall::rewardsRequest, false},
        {kBuyItem, replyTo(kBuyItem), &Hall::rewardsRequest, false},
        {kLuckyRoll, replyTo(kLuckyRoll), &Hall::rewardsRequest, false},
        {kInventory, replyTo(kInventory), &Hall::rewardsRequest, false},
        {kUseItem, replyTo(kUseItem), &Hall::rewardsRequest, false},
        {kRewardOffers, replyTo(kRewardOffers), &Hall::rewardsRequest, false},
        {kTakeReward, replyTo(kTakeReward), &Hall::rewardsRequest, false},
        {kGiftCode, replyTo(kGiftCode), &Hall::rewardsRequest, false},
        {kLuckyInfo, replyTo(kLuckyInfo), &Hall::rewardsRequest, false},
        {kOpenCard, replyTo(kOpenCard), &Hall::rewardsRequest, false},
        {kTaskList, replyTo(kTaskList), &Hall::rewardsRequest, false},
        {kTaskReward, replyTo(kTaskReward), &Hall::rewardsRequest, false},
        {kRewardHistory, replyTo(kRewardHistory), &Hall::rewardsRequest, false},
        {kAgentList, replyTo(kAgentList), &Hall::rewardsRequest, false},
        // The account's own edits, and the social sign-ins this hall turns down.
        {kSocialSignIn, kSocialSignInReply, &Hall::socialSignIn, false},
        {kSecondSocialSignIn, kSocialSignInReply, &Hall::socialSignIn, false},
        {kChangeProfile, replyTo(kChangeProfile), &Hall::changeProfile, false},
        {kChangePassword, replyTo(kChangePassword), &Hall::changePassword, false},
        {kShareLink, replyTo(kShareLink), &Hall::shareLink, false},
        {kLinkAccount, replyTo(kLinkAccount), &Hall::linkAccount, false},
        {kPrivateLink, replyTo(kPrivateLink), &Hall::privateLink, false},
        {kFanpageLink, replyTo(kFanpageLink), &Hall::fanpageLink, false},
        // Money: top-up packages, scratch cards, exchange and transfers.
        {kSmsPackages, replyTo(kSmsPackages), &Hall::smsPackages, false},
        {kCardPackages, replyTo(kCardPackages), &Hall::cardPackages, false},
        {kCardBonusSteps, replyTo(kCardBonusSteps), &Hall::cardBonusSteps, false},
        {kScratchCard, replyTo(kScratchCard), &Hall::scratchCard, false},
        {kExchangeOffers, replyTo(kExchangeOffers), &Hall::exchangeOffers, false},
        {kExchangeChips, replyTo(kExchangeChips), &Hall::exchangeChips, false},
        {kTransferInfo, replyTo(kTransferInfo), &Hall::transferInfo, false},
        {kTransferMoney, replyTo(kTransferMoney), &Hall::transfer, false},
        {kTopUpAccount, replyTo(kTopUpAccount), &Hall::topUpAccount, false},
        {kSetUpPin, replyTo(kSetUpPin), &Hall::setUpPin, false},
        {kPurchaseReceipt, kNoReply, &Hall::purchaseReceipt, false},  // no reply: a one-shot sender
        // Tournaments; watching a table is answered with the game's join reply.
        {kTournamentList, replyTo(kTournamentList), &Hall::tournamentRequest, false},
        {kTournamentDetail, replyTo(kTournamentDetail), &Hall::tournamentRequest, false},
        {kTournamentRegister, replyTo(kTournamentRegister), &Hall::tournamentRequest, false},
        {kTournamentFirstRound, replyTo(kTournamentFirstRound), &Hall::tournamentRequest, false},
        {kTournamentTables, replyTo(kTournamentTables), &Hall::tournamentRequest, false},
        {kTournamentJoin, replyTo(kTournamentJoin), &Hall::tournamentRequest, false},
        {kTournamentWatch, kNoReply, &Hall::tournamentRequest, false},
    };
    for (const Route& route : kRoutes) {
        if (route.type == type)
            return &route;
    }
    // No route: dispatch() then logs the request and sends nothing back.
    return nullptr;
}

// The members are built in the order the class declares them. The settings have to come before the
// accounts and the games, which are given values from them and callbacks that use m_settings
// through `this`.
Hall::Hall(HallSettings settings)
    : m_settings(std::move(settings)),
      m_accounts(m_settings.dataFolder, m_settings.demoPassword,
                 [this](const std::string& line) { log(line); }),
      m_games(
          m_accounts, m_settings.games, [this] { return now(); },
          [this](const std::string& line) { log(line); }) {
    // After a failed start the lobby, mail, rewards, tournaments and lottery stay null. That is
    // why handlers such as lobbyRequest() test their pointer, and error() gives the reason.
    if (!m_accounts.ok())
        return;
    // Wall-clock seconds since 1970, for what follows the calendar. It hides the method of the
    // same name, which gives the steady clock used for waits and idle times.
    const auto now = [this] {
        const auto at = m_settings.wallClock ? m_settings.wallClock() : std::chrono::system_clock::now();
        return static_cast<int64_t>(std::chrono::floor<std::chrono::seconds>(at.time_since_epoch()).count());
    };
    m_lobby = std::make_unique<HallLobby>(m_accounts, now, m_settings.log);
    m_mail = std::make_unique<Mailboxes>(m_accounts.store());
    // The lobby has to exist by now, as the rewards keep the address of its residents and the
    // tournaments are given the list of them.
    m_rewards = std::make_unique<HallRewards>(m_accounts, now, &m_lobby->residents());
    m_tournaments = std::make_unique<HallTournaments>(m_accounts.store(), m_lobby->residents().all());
    m_lottery = std::make_unique<HallLottery>(m_accounts, m_settings.lottery, now);
    // What the start imported or made is kept in one transaction, or nothing is.
    m_accounts.finishStart();
    // `this->` is needed to reach the steady clock: a plain now() would call the lambda above.
    m_startedAt = this->now();
    // When the settings give a registration time, it replaces the countdown of each tournament in
    // state 3; the others keep theirs.
    if (const auto registration = m_settings.tournaments.registration) {
        for (Tournament& tournament : m_tournaments->all()) {
            if (tournament.state == 3)
                tournament.countdown = static_cast<uint32_t>(registration->count());
        }
    }
    for (const std::string& name : m_settings.tournaments.players)
        registerForOpenTournaments(name);
}

Hall::~Hall() {
    // The server runs its service with its lock held, so once this returns it calls no more, and
    // no new hash starts; the workers finish the hashes they are on and post what they found.
    if (m_server)
        m_server->serve(Service(), Farewell());
    // Done by hand, not left to the members' own destruction: a worker's hashDone() still locks
    // m_mutex and uses m_peers and m_server, so these have to outlive the pool.
    m_workers.reset();
}

bool Hall::ok() const {
    // Goes through error(), which takes the lock. m_mutex is not recursive, so code that already
    // holds it must not call either of them.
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

void Hall::logMessage(int connection, bool incoming, const std::string& bytes,
                      const std::function<std::string()>& line) const {
    // A connection that has ended keeps no line: what goes to it is described each time, as is a
    // message handed over without its bytes.
    if (bytes.empty() || m_peers.count(connection) == 0) {
        log(line());
        return;
    }
    // Made on first use and removed by connectionEnded(). The test for a known peer above keeps a
    // late message from making an entry that nothing would remove.
    LoggedLines& logged = m_loggedLines[connection];
    std::string& last = incoming ? logged.inLine : logged.outLine;
    std::string& lastBytes = incoming ? logged.inBytes : logged.outBytes;
    // A client that polls sends the same bytes again and again, so the line is built only when
    // they differ from the last ones of this direction. The two directions are kept apart, or a
    // reply would push out the line of its request each time.
    if (last.empty() || lastBytes != bytes) {
        last = line();
        lastBytes = bytes;
    }
    log(last);
}

std::string Hall::signature(const std::string& accountName, const std::string& key) {
    // The name and the signing key are joined first and go through keyOf() together, not the name
    // alone. The signer has to treat both in the same way, or the digests differ.
    return md5Hex(Accounts::keyOf(accountName + key));
}

namespace {

// The tag and value of a parameter as a handler builds it, as it came, or as a caller lists it.
template <typename P>
int64_t tagOf(const P& param) {
    return param.tag;
}
template <typename P>
const std::string& valueOf(const P& param) {
    return param.value;
}
// Chosen over the template for a pair, which has no member `tag`. These overloads must stand
// before describeLine(): a call with a std::pair looks for later declarations in namespace std
// only, so one placed further down would not be found.
int64_t tagOf(const std::pair<int64_t, std::string>& param) {
    return param.first;
}
const std::string& valueOf(const std::pair<int64_t, std::string>& param) {
    return param.second;
}

// The line of Hall::describe for any list of parameters with a tag and a value, built in one string.
template <typename Params>
std::string describeLine(int connection, bool incoming, int64_t type, const Params& params, LogLevel level) {
    std::string line;
    // Room for an ordinary line, so that the appends below seldom have to move it. A line looks
    // like: #3 <- 115 (find player) 0=<hidden> 4="binh".
    line.reserve(96);
    line.append("#").append(std::to_string(connection)).append(incoming ? " <- " : " -> ");
    line.append(std::to_string(type));
    const char* name = typeName(type);
    if (*name != '\0')
        line.append(" (").append(name).append(")");
    for (const auto& param : params) {
        const int64_t tag = tagOf(param);
        const std::string& value = valueOf(param);
        line.append(" ").append(std::to_string(tag)).append("=");
        // Tested before the level, so the secret values stay out of the log at the full level too.
        if (isSecret(type, tag))
            line += "<hidden>";
        else if (level != LogLevel::Full && !incoming && isListBody(type, tag))
            line.append("<").append(std::to_string(value.size())).append(" bytes>");
        else
            appendShown(line, value);
    }
    return line;
}

}  // namespace

std::string Hall::describe(int connection, bool incoming, int64_t type,
                           const std::vector<std::pair<int64_t, std::string>>& params, LogLevel level) {
    return describeLine(connection, incoming, type, params, level);
}

std::string Hall::describe(int connection, bool incoming, int64_t type,
                           const std::vector<ReceivedParam>& params, LogLevel level) {
    return describeLine(connection, incoming, type, params, level);
}

std::string Hall::describe(int connection, bool incoming, int64_t type, const std::vector<Param>& params,
                           LogLevel level) {
    return describeLine(connection, incoming, type, params, level);
}

void Hall::serveOn(TestServer& server) {
    {
        // The lock is held for the set-up only and released before serve(). The server calls the
        // hall with its own lock held, so taking the two in the other order here could leave both
        // sides waiting for each other.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_server = &server;
        // Made once, even when the hall is put on a second server, and before the first request
        // can arrive. A hall that was not given a server has no workers, and startHash() then
        // computes on the calling thread.
        if (!m_workers)
            m_workers = std::make_unique<WorkerPool>(m_settings.hashWorkers);
    }
    server.serve([this](const Received& message) { return handle(message); },
                 [this](int connection) { return connectionEnded(connection); });
}

std::vector<Delivery> Hall::handle(const Received& message) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Exchange exchange(*this, message);
    // The entry is made by the first message of a connection and lasts until connectionEnded(). It
    // holds the failed tries, the hash that is running and the requests that wait for it.
    Peer& peer = m_peers[message.connection];
    if (!peer.hashing) {
        dispatch(exchange);
        return exchange.take();
    }
    // The connection's requests are answered in order, so this one waits for the hash.
    if (peer.held.size() < kMaxHeldRequests) {
        // A copy of the message is kept, since it is answered by hashDone() long after this call
        // has returned. It reaches the log only then, when it is dispatched.
        peer.held.push_back(message);
    } else if (!peer.closing) {
        peer.closing = true;
        log("#" + std::to_string(message.connection) + " closed: more than " +
            std::to_string(kMaxHeldRequests) + " requests came while its password was checked");
        exchange.close();
    }
    return exchange.take();
}

void Hall::dispatch(Exchange& exchange) {
    const Received& in = exchange.in();
    const Route* served = route(in.type);
    const LogLevel level = m_settings.logLevel;
    // The full level logs each request, the requests level all but the quiet routes. A type
    // without a route is logged at both, which is how an unanswered request can be noticed.
    if (level == LogLevel::Full || (level == LogLevel::Requests && !(served && served->quiet))) {
        logMessage(in.connection, true, in.bytes,
                   [&] { return describe(in.connection, true, in.type, in.params, level); });
    }
    if (!served)
        return;  // not served: the client hears nothing
    if (withinLimits(exchange, *served))
        (this->*served->handler)(exchange);
}

bool Hall::withinLimits(Exchange& exchange, const Route& route) {
    for (const ReceivedParam& param : exchange.in().params) {
        // The limits for a parameter that has no row of its own.
        size_t max = kMaxOtherText;
        const char* what = "text";
        Shown shown = Shown::No;
        for (const TextLimit& limit : kTextLimits) {
            // The type of the route is that of the request, so a row for type 83 leaves the same
            // tag in type 80 alone.
            if ((limit.type == kAnyRequest || limit.type == route.type) && limit.tag == param.tag) {
                max = limit.max;
                what = limit.what;
                shown = limit.shown;
                break;
            }
        }
        const bool tooLong = param.value.size() > max;
        // Control bytes are looked for only in the texts that other players read; binary
        // parameters pass with the length test alone.
        if (!tooLong && (shown == Shown::No || controlFree(param.value, shown)))
            continue;
        const std::string text = tooLong ? std::string("The ") + what +
                                               " is too long: " + std::to_string(param.value.size()) +
                                               " bytes, at most " + std::to_string(max) + "."
                                         : std::string("The ") + what + " holds a control character.";
        // A request whose route has no reply type is refused by a notice, as the client would not
        // connect another message with it. The first bad parameter ends the check, and the handler
        // is not called.
        if (route.reply != 0)
            exchange.reply(failure(route.reply, kContentInvalid, text));
        else
            exchange.reply(Packet(kNotice).u32(1, kContentInvalid).text(64, text));
        return false;
    }
    return true;
}

std::chrono::steady_clock::time_point Hall::now() const {
    // Tests can put their own clock here. The steady clock is used because waits measured on it
    // are not changed when the system time is set.
    return m_settings.clock ? m_settings.clock() : std::chrono::steady_clock::now();
}

long Hall::waitBeforeTry(const std::string& account, int connection) const {
    const auto at = now();
    const auto left = [at](const Tries& tries) {
        // The time itself no longer waits: at `until` the next try is allowed.
        if (tries.until <= at)
            return 0L;
        // Rounded up, so that 200 ms left give 1 and not 0, which the callers read as no wait at
        // all.
        const auto wait = std::chrono::ceil<std::chrono::seconds>(tries.until - at);
        return static_cast<long>(wait.count());
    };
    long wait = 0;
    auto known = m_accountTries.find(account);
    if (known != m_accountTries.end())
        wait = left(known->second);
    auto peer = m_peers.find(connection);
    if (peer != m_peers.end())
        wait = std::max(wait, left(peer->second.tries));
    return wait;
}

void Hall::noteFailedTry(const std::string& account, int connection) {
    const auto at = now();
    const auto failed = [at](Tries& tries) {
        // The failures below kFreeTries cost nothing; the one that reaches the number is the first
        // to bring a wait.
        if (++tries.failures < kFreeTries)
            return;
        // The wait doubles with each further failure: 1, 2, 4, 8, 16 and 32 s, then 64 cut to 60
        // s. Holding the exponent at 6 keeps the shift within an int however many failures come.
        const int doublings = std::min(tries.failures - kFreeTries, 6);
        tries.until = at + std::chrono::seconds(std::min(1 << doublings, 60));
    };
    // A name without an account is counted against the connection alone, so made-up names do not
    // fill the map.
    if (!account.empty())
        failed(m_accountTries[account]);
    // A connection that ended meanwhile has nothing left to slow down.
    auto peer = m_peers.find(connection);
    if (peer != m_peers.end())
        failed(peer->second.tries);
}

void Hall::startHash(Exchange& exchange, HashJob job) {
    // Without workers the hash runs here, under the lock that the caller holds, and the answer is
    // in the same exchange.
    if (!m_workers) {
        runHash(job);
        finishHash(exchange, job);
        return;
    }
    // From here until hashDone() handle() queues what this connection sends. It is set under the
    // hall's lock, so no request can slip in between.
    m_peers[job.message.connection].hashing = true;
    // A registration makes a new hash, which costs as much as a sign-in's check: sign-ins, which
    // a waiting player is watching, go first.
    const auto turn = job.message.type == kRegister ? WorkerPool::Turn::Later : WorkerPool::Turn::First;
    // The job carries copies of the message and the account, so the worker needs nothing of the
    // hall while it computes. The lambda is mutable because runHash() writes its result into the
    // job. `turn` is worked out above, before the job is moved away.
    m_workers->run(
        [this, job = std::move(job)]() mutable {
            runHash(job);
            hashDone(std::move(job));
        },
        turn);
}

void Hall::runHash(HashJob& job) {
    // This runs without the hall's lock and so may touch the job only. Each branch leaves its
    // result in `matched` or `madeHash`, which finishHash() later uses under the lock.
    if (job.message.type == kTransfer) {
        // The transfer is confirmed by the password or, once there is one, the PIN.
        const std::string digest = job.message.value(5);
        job.matched = Accounts::matches(job.account, digest) || Accounts::matchesPin(job.account, digest);
        return;
    }
    if (job.message.type == kPinSetUp) {
        // Kept as a transfer sends it: the hash of the PIN's MD5 digest.
        job.madeHash = Accounts::hash(md5Hex(job.message.value(5)));
        return;
    }
    if (job.message.type == kPasswordChange) {
        // The new digest is hashed only for the one who knows the old password.
        job.matched = Accounts::matches(job.account, job.message.value(42));
        if (job.matched)
            job.madeHash = Accounts::hash(job.message.value(43));
        return;
    }
    const std::string digest = job.message.value(5);
    // Type 0 is the sign-in, which compares with the stored hash. What is left counts as a
    // registration, so another request type that hashes needs its own branch both here and in
    // finishHash().
    if (job.message.type == 0)
        job.matched = Accounts::matches(job.account, digest);
    else
        job.madeHash = Accounts::hash(digest);
}

void Hall::finishHash(Exchange& exchange, const HashJob& job) {
    // Called with the lock held, from startHash() or hashDone(). The branches follow those of
    // runHash(), so that each job ends with the handler that knows which result was filled.
    if (job.message.type == 0)
        finishSignIn(exchange, job);
    else if (job.message.type == kPasswordChange)
        finishPasswordChange(exchange, job);
    else if (job.message.type == kTransfer)
        finishTransfer(exchange, job);
    else if (job.message.type == kPinSetUp)
        finishPinSetUp(exchange, job);
    else
        finishRegistration(exchange, job);
}

// The second half of a hashed request, on a worker's thread. Under the lock it completes the
// request and then catches up with what the connection sent in the meantime.
void Hall::hashDone(HashJob job) {
    std::vector<Delivery> out;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Exchange exchange(*this, job.message);
        finishHash(exchange, job);
        auto peer = m_peers.find(job.message.connection);
        // The connection may have ended during the hash. The request is completed all the same, so
        // a registration is still stored, but there is no queue left to work off.
        if (peer != m_peers.end()) {
            peer->second.hashing = false;
            // What the sender sent meanwhile, in order, until one of them hashes again.
            while (!peer->second.hashing && !peer->second.held.empty()) {
                // Taken out of the queue before it is dispatched, and kept in a local because
                // `later` is built on it. When it starts a hash itself, the loop stops and the
                // rest waits for the next hashDone().
                const Received next = std::move(peer->second.held.front());
                peer->second.held.pop_front();
                Exchange later(*this, next);
                dispatch(later);
                // Added behind the hash's own answer, so the client gets its replies in the order
                // of its requests.
                exchange.add(later.take());
            }
        }
        out = exchange.take();
    }
    // Posted without the hall's lock: the server calls the hall with its own lock held.
    m_server->post(std::move(out));
}

std::vector<Delivery> Hall::connectionEnded(int connection) {
    // Ends what belongs to the connection: seats, chat room, counts and log lines. The session
    // stays, so the player can go on with the same token over another connection.
    std::lock_guard<std::mutex> lock(m_mutex);
    Received ended;
    ended.connection = connection;
    Exchange exchange(*this, ended);
    // Collected first and left afterwards, because leaveTable() erases from m_seatedAt, which must
    // not happen inside the loop over it.
    std::vector<std::string> leaving;
    for (const auto& [account, tableId] : m_seatedAt) {
        for (const auto& seat : m_tables[tableId].seats) {
            // The connection of the seat is compared too: a player who has sat down again over a
            // newer connection keeps the seat when the old one ends.
            if (seat && seat->account == account && seat->connection == connection)
                leaving.push_back(account);
        }
    }
    for (const std::string& account : leaving)
        leaveTable(exchange, account);
    games::Outbox out;
    // The games keep their own seats and decide for themselves what an ended connection means for
    // a running game; what they want to send comes back in `out`.
    m_games.connectionEnded(connection, out);
    deliver(exchange, out);
    dropConnectionFromChatRoom(connection);
    m_registeredBy.erase(connection);
    // Erased after the pushes above. From now on logMessage() treats the number as ended and keeps
    // no line for it.
    m_peers.erase(connection);
    m_loggedLines.erase(connection);
    if (m_settings.logEnded)
        m_settings.logEnded(connection);
    return exchange.take();
}

Hall::Session* Hall::session(const Received& message) {
    // Nearly every request passes here: the token is looked up where it lies.
    const std::string* token = message.find(0);
    if (!token || token->empty())
        return nullptr;
    auto it = m_sessions.find(*token);
    if (it == m_sessions.end())
        return nullptr;
    // Each request moves the session to the connection it came on, which is where later pushes to
    // the account go, and renews the time for the idle check. The pointer returned is into
    // m_sessions and must not be used after the session is erased.
    it->second.connection = message.connection;
    it->second.active = now();
    return &it->second;
}

std::string Hall::logged(const std::string& value) {
    return shown(value);
}

bool Hall::signatureMatches(const Received& message) const {
    const std::string expected = signature(message.value(4), m_settings.signingKey);
    const std::string given = message.value(10);
    // The lengths are compared first, since sodium_memcmp reads expected.size() bytes from both.
    // It takes the same time wherever the first difference lies. With an empty signing key no
    // request matches, rather than each one signed with nothing.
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
    // The key comes from the account's own name, not from the text sent, so different spellings
    // that find the same account share one count of failures.
    const std::string key = account ? Accounts::keyOf(account->name) : std::string();
    // Tested before the hash is started, so a try that has to wait costs the hall no work and does
    // not count as another failure.
    if (const long wait = waitBeforeTry(key, in.connection)) {
        exchange.reply(
            failure(1, kTooManyTries,
                    "Too many failed sign-ins: wait " + std::to_string(wait) + " s and try again."));
        return;
    }
    if (!account) {
        noteFailedTry(std::string(), in.connection);
        // The same code and text as for a wrong password, so the reply does not tell which of the
        // two was wrong.
        exchange.reply(failure(1, kWrongPassword, kWrongPasswordText));
        return;
    }
    HashJob job;
    job.message = in;
    // A copy, as the worker compares with it while the lock is free and the stored account may
    // change.
    job.account = *account;
    startHash(exchange, std::move(job));
}

void Hall::finishSignIn(Exchange& exchange, const HashJob& job) {
    const Received& in = job.message;
    // Looked up again rather than taken from the job: other requests were served during the hash,
    // and the reply has to show the balances and names of now.
    const Account* account = m_accounts.find(in.value(4));
    const std::string key = account ? Accounts::keyOf(account->name) : std::string();
    if (!account || !job.matched) {
        noteFailedTry(key, in.connection);
        exchange.reply(failure(1, kWrongPassword, kWrongPasswordText));
        return;
    }
    // A success clears the count of the account and that of the connection, so earlier mistakes do
    // not slow down the next sign-in.
    m_accountTries.erase(key);
    auto peer = m_peers.find(in.connection);
    if (peer != m_peers.end())
        peer->second.tries = Tries();
    // A new sign-in ends the account's older session, and tells its connection why.
    auto old = m_tokens.find(key);
    if (old != m_tokens.end()) {
        auto ended = m_sessions.find(old->second);
        // The older connection is told only when it is another one; a client that signs in twice
        // over the same connection is not sent away from itself.
        if (ended != m_sessions.end() && ended->second.connection >= 0 &&
            ended->second.connection != in.connection)
            exchange.send(ended->second.connection,
                          Packet(kLeftPush).text(4, account->name).u8(45, kSignedInElsewhere));
        // Only the session and the place in the chat room end here. Seats are held by account, so
        // the player keeps his, and joinTable() can move it to the new connection.
        m_sessions.erase(old->second);
        dropFromChatRoom(key);
    }
    const std::string token = newToken();
    // m_tokens leads from the account to its one token, m_sessions from the token to the session.
    // They have to change together, as pushToAccount() goes through both.
    m_tokens[key] = token;
    Session& started = m_sessions[token];
    started.account = key;
    started.connection = in.connection;
    started.active = now();

    Packet reply = success(1);
    reply.text(4, account->name).text(0, token);
    textIfAny(reply, 15, account->fullName);
    textIfAny(reply, 25, account->phone);
    textIfAny(reply, 17, account->email);
    textIfAny(reply, 183, m_settings.hotline);
    reply.u32(18, account->freeBalance).u32(80, account->goldBalance);
    reply.u8(19, static_cast<uint8_t>(account->numbers.avatar))
        .u8(20, static_cast<uint8_t>(account->numbers.gender))
        .u16(21, 1)
        .u32(87, 0)
        .u32(88, 0);
    reply.u32(16, account->birthday);
    // The events are open, the free card turns left show on the gift badge, and the home strip
    // shows the lottery while it is open.
    reply.u8(103, 1).u32(86, m_rewards ? m_rewards->cardTurnsLeft(key) : 0);
    // The clock shown is the setting of the moment of the sign-in; the client hears of it in this
    // reply.
    reply.u8(180, m_settings.lottery.open ? 1 : 0);
    reply.u8(108, m_settings.rewardStatus ? 1 : 0)
        .u8(111, m_settings.giftCodeStatus ? 1 : 0)
        .u8(112, m_settings.purchaseStatus ? 1 : 0)
        .u8(120, m_settings.inGameTopUpStatus ? 1 : 0);
    if (const auto table = m_games.rejoinTable(key)) {
        // A running game the player dropped out of waits for him there.
        TablePlace place;
        // A tournament table has no place in the catalogue, so only the game is known and the
        // level and room keep the initial values of TablePlace.
        if (!HallCatalogue::placeOfTable(*table, place))
            place.game = static_cast<uint8_t>(m_games.gameOf(*table));  // a tournament table
        reply.u32(12, HallCatalogue::roomId(place.game, place.level, place.room)).u32(27, place.game);
        reply.u32(28, place.level).u32(32, *table).text(13, m_settings.gameHost);
        reply.text(14, std::to_string(m_settings.gamePort));
    }
    exchange.reply(reply);
    // Sent after the reply, so the client is signed in when the notice arrives.
    if (!m_settings.signInNotice.empty())
        exchange.reply(Packet(kNotice)
                           .text(64, m_settings.signInNotice)
                           .u32(100, m_settings.signInNoticeColour)
                           .u8(54, 0));
}

void Hall::registerAccount(Exchange& exchange) {
    const Received& in = exchange.in();
    if (!signatureMatches(in)) {
        exchange.reply(failure(5, kBadSignature, kBadSignatureText));
        return;
    }
    const std::string name = in.value(4);
    // The tests that cost little come first, and the limits come last: a name that is refused here
    // does not use up one of the registrations of the minute.
    if (!isUserName(name)) {
        exchange.reply(
            failure(5, kRegisterFailed,
                    "A user name has 6 to 30 letters, digits or underscores and begins with a letter."));
        return;
    }
    if (!profile::isDigest(in.value(5))) {
        exchange.reply(failure(5, kRegisterFailed, "The password digest is not 32 hexadecimal digits."));
        return;
    }
    // Residents are no accounts but appear beside them under their names, so their names are taken
    // as well.
    if (m_accounts.find(name) || (m_lobby && m_lobby->isResident(name))) {
        exchange.reply(failure(5, kRegisterFailed, kNameTakenText));
        return;
    }
    // A new account shows its user name until it names itself: that must be no one else's.
    if (const char* taken = nameShownByOthers(name, std::string())) {
        exchange.reply(failure(5, kRegisterFailed, taken));
        return;
    }
    // Each registration costs a hash: a connection, or all of them, may ask for a few a minute.
    const auto at = now();
    std::deque<std::chrono::steady_clock::time_point>& mine = m_registeredBy[in.connection];
    // Both lists hold the last minute's times, oldest first, so it is enough to drop from the
    // front. A registration counts for just under a minute: one made at 10:00:00 is gone at
    // 10:01:00.
    for (auto* times : {&mine, &m_registered}) {
        while (!times->empty() && times->front() <= at - std::chrono::minutes(1))
            times->pop_front();
    }
    const char* tooMany = nullptr;
    // The connection's own limit is tested before the common one, so that the text names the cause
    // the player can do something about. With a limit of 3 the fourth within the minute is
    // refused.
    if (mine.size() >= m_settings.registrationsPerConnection)
        tooMany = "Too many new accounts from this connection: wait a minute and try again.";
    else if (m_registered.size() >= m_settings.registrationsInAll)
        tooMany = "The hall is making too many new accounts just now: wait a minute and try again.";
    if (tooMany) {
        exchange.reply(failure(5, kTooManyTries, tooMany));
        return;
    }
    // Counted when the hash is started, not when the account is stored, since the hash is the cost
    // being limited.
    mine.push_back(at);
    m_registered.push_back(at);
    HashJob job;
    job.message = in;
    startHash(exchange, std::move(job));
}

void Hall::finishRegistration(Exchange& exchange, const HashJob& job) {
    const Received& in = job.message;
    switch (m_accounts.addHashed(in.value(4), job.madeHash, in.value(17))) {
        case Accounts::Added::Ok:
            exchange.reply(success(5));
            return;
        // The name was free in registerAccount(), but another registration may have stored it
        // while this one was hashed. The later one gets the ordinary refusal.
        case Accounts::Added::Taken:
            exchange.reply(failure(5, kRegisterFailed, kNameTakenText));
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

void Hall::socialSignIn(Exchange& exchange) {
    // No social network vouches for anyone here; the client shows this text with the code.
    const char* network = exchange.in().type == 2 ? "Facebook" : "Google";
    exchange.reply(failure(3, kSocialNotOffered,
                           std::string("This hall does not offer sign-in with ") + network +
                               "; sign in with a user name and password."));
}

void Hall::gameList(Exchange& exchange) {
    // Tested for each request although the reply is kept: the session decides whether it is sent,
    // and the call also renews its time.
    if (!session(exchange.in())) {
        exchange.reply(failure(11, kNotSignedIn, kNotSignedInText));
        return;
    }
    // The hall's own order of its games and the games that carry a jackpot are fixed tables, so
    // the reply is the same for every player while the hall runs: it is made and encoded once.
    if (!m_gameListReply) {
        std::string ids;
        // One byte for each game, in the order the client is to show them.
        for (uint8_t id : HallCatalogue::gameOrder())
            ids += static_cast<char>(id);
        std::string jackpotGames;
        for (const Jackpot& jackpot : kJackpots)
            jackpotGames += static_cast<char>(jackpot.game);
        Packet reply = success(11).bytes(26, ids).bytes(18, jackpotGames).u8(103, 0);
        // Encoded before the packet is moved into the kept reply; the other way round there would
        // be nothing left to encode.
        std::string bytes = writeBer(reply);
        m_gameListReply = KeptReply{std::move(reply), std::move(bytes)};
    }
    exchange.reply(*m_gameListReply);
}

// Each answer finds every jackpot grown by its step.
void Hall::jackpots(Exchange& exchange) {
    if (!session(exchange.in())) {
        exchange.reply(failure(216, kNotSignedIn, kNotSignedInText));
        return;
    }
    // One counter for the whole hall: each answered request raises the amounts for all players, so
    // they climb faster the more clients ask.
    ++m_jackpotRounds;
    std::string amounts;
    for (const Jackpot& jackpot : kJackpots) {
        // Each entry is the game, a colon, the amount and a bar. A start of 1000 with a step of 5
        // gives 1015 in the third round. The step is widened before the product, so that a hall
        // that runs for long does not overflow 32 bits.
        amounts += std::to_string(jackpot.game) + ":" +
                   std::to_string(jackpot.start + uint64_t{jackpot.step} * m_jackpotRounds) + "|";
    }
    exchange.reply(success(216).text(18, amounts));
}

void Hall::roomList(Exchange& exchange) {
    const Received& in = exchange.in();
    Session* player = session(in);
    uint8_t game = 0, level = 0;
    Packet reply(13);
    if (!player) {
        reply = failure(13, kNotSignedIn, kNotSignedInText);
    } else if (readU8(in, 27, game) && game == kMiniTaiXiu) {
        // The floating Tai Xiu's rooms are its two tables, which the client joins by their ids.
        reply = success(13);
    } else if (!readU8(in, 27, game) || !readU8(in, 28, level) || !HallCatalogue::game(game) ||
               !HallCatalogue::isLevel(level)) {
        reply = failure(13, kNoGame, kNoGameText);
    } else {
        // Remembered for quickPlay(), which falls back on them when the player has no room yet.
        player->game = game;
        player->level = level;
        reply = success(13);
        reply.text(13, m_settings.gameHost).text(14, std::to_string(m_settings.gamePort));
        reply.bytes(30, roomRecords(game, level, false));
        // The room list goes first, so the invitation reaches a client that already has the rooms
        // to show.
        exchange.reply(reply);
        inviteToEightCard(exchange, game, level);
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
    Session* player = session(in);
    const bool read = readU32(in, 12, roomId);
    // A table the player leaves asks for the list of the room it keeps, which is none (0) when
    // he came by a bet room: that is the room he last joined, and without one an empty list.
    if (player && read && roomId == 0) {
        // Nothing joined yet: a success with an empty list rather than a refusal, as the client
        // asked in the ordinary course of leaving a table.
        if (player->room == 0) {
            exchange.reply(success(15)
                               .text(13, m_settings.gameHost)
                               .text(14, std::to_string(m_settings.gamePort))
                               .bytes(31, "")
                               .u8(47, 10));
            return;
        }
        roomId = player->room;
    }
    if (!player) {
        reply = failure(15, kNotSignedIn, kNotSignedInText);
    } else if (!read || !HallCatalogue::placeOfRoom(roomId, place)) {
        reply = failure(15, kNoRoom, "This hall has no such room.");
    } else {
        std::string tables;
        const int seats = HallCatalogue::seats(place.game, place.level);
        // Every table of the room is listed, empty ones too. `place` came from the room's id, and
        // only its table number changes from round to round.
        for (int table = 1; table <= HallCatalogue::kTablesPerRoom; ++table) {
            place.table = table;
            const uint32_t id = HallCatalogue::tableId(place);
            // A record has 18 bytes: the id, the bet, the players seated and the seats with four
            // bytes each, then two single bytes that are 0 here. The client reads by position, so
            // neither the order nor the widths may change.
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
    // The records of roomList() with one more byte each, which the last argument asks for.
    reply.bytes(30, roomRecords(game, level, true))
        .text(13, m_settings.gameHost)
        .text(14, std::to_string(m_settings.gamePort));
    exchange.reply(reply);
    inviteToEightCard(exchange, game, level);
}

void Hall::inviteToEightCard(Exchange& exchange, uint8_t game, uint8_t level) {
    // At most one invitation follows a room list: when the other one was sent, this one is left
    // for a later request.
    if (inviteToXocDia(exchange, game, level))
        return;
    // Nothing is offered to someone who is looking at that very game, or when the hall does not
    // have it.
    if (!m_settings.eightCardInvite || game == kEightCardTaLa || !HallCatalogue::game(kEightCardTaLa))
        return;
    // Once a level a session: a box on every room screen would stand in the way of its first tap.
    Session* player = session(exchange.in());
    // One bit for each level: level 3 is 1 << 3 = 8. A shift by 32 or more is undefined for a
    // 32-bit value, so such levels get 0 and are not invited at all.
    const uint32_t bit = level < 32 ? 1u << level : 0u;
    if (!player || bit == 0 || (player->eightCardInvited & bit) != 0)
        return;
    player->eightCardInvited |= bit;
    // The invitation names the first table of the first room of the level the player is looking
    // at, so the money is of the kind he chose.
    const TablePlace place{kEightCardTaLa, level, 1, 1};
    exchange.reply(Packet(97)
                       .text(4, "eight_card_hall")
                       .text(15, "Eight-card Ta La")
                       .u32(53, HallCatalogue::bet(place.room))
                       .u32(32, HallCatalogue::tableId(place))
                       .text(13, m_settings.gameHost)
                       .text(14, std::to_string(m_settings.gamePort)));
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
    // 0 is what tableForNewcomer() returns when nothing fits; it is no table's id.
    if (table == 0) {
        exchange.reply(failure(187, kTableFull, "Every table of this room is full."));
        return;
    }
    // Kept only when a table was found. tableList() goes back to this room when the player leaves
    // the table, and quickPlay() looks there first.
    player->room = roomId;
    // No seat is taken yet: the client joins the table with a request of its own, and the seat may
    // be gone by then.
    exchange.reply(success(187).u32(32, table));
}

void Hall::quickPlay(Exchange& exchange) {
    Session* player = session(exchange.in());
    if (!player) {
        exchange.reply(failure(99, kNotSignedIn, kNotSignedInText));
        return;
    }
    TablePlace place;
    // Without a room joined before, the game and level whose rooms the player last looked at are
    // used, and failing that the hall's first game and level 2; the room is then the first.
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
    uint8_t withType = 0;
    // The marker has to be there as well as the table's number, so that an ordinary join is not
    // taken for one of the small games.
    if (read && readU8(in, 54, withType) && withType == 1 &&
        std::find(std::begin(kMiniGameTables), std::end(kMiniGameTables), tableId) !=
            std::end(kMiniGameTables)) {
        joinMiniGame(exchange, tableId);
        return;
    }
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
    // Seats are kept in two places: m_seatedAt for the tables the hall runs itself, and m_games
    // for the games it serves. A player may have a seat in just one of them, so both are asked
    // below.
    auto seated = m_seatedAt.find(player->account);
    const bool there = tableOfAccount(player->account) == tableId;
    // What the last host of a table that emptied since set is forgotten.
    if (seatedCount(tableId) == 0)
        m_tablePasswords.erase(tableId);
    const std::string password = passwordOf(tableId);
    // Who already sits there is not asked again, or a player who comes back after a lost
    // connection would need the password in order to sit down in his own seat.
    if (!password.empty() && !there) {
        const std::string given = in.value(5);
        // The length first, as sodium_memcmp reads password.size() bytes from both texts.
        if (given.size() != password.size() ||
            sodium_memcmp(given.data(), password.data(), password.size()) != 0) {
            exchange.reply(failure(type, kWrongTablePassword, "Wrong table password."));
            return;
        }
    }
    // The games make their own checks of seats and balance and send the join reply themselves. A
    // player who still has a seat at one of the hall's own tables does not come here and is
    // refused below.
    if (games::GameTables::serves(place.game) && seated == m_seatedAt.end()) {
        games::Outbox out;
        m_games.join(player->account, in.connection, tableId, out);
        deliver(exchange, out);
        return;
    }
    const Account* account = m_accounts.find(player->account);
    const bool elsewhere =
        seated != m_seatedAt.end() ? seated->second != tableId : m_games.tableOf(player->account).has_value();
    if (elsewhere) {
        exchange.reply(failure(type, kAtAnotherTable, "You are seated at another table."));
        return;
    }
    const uint32_t bet = HallCatalogue::bet(place.room);
    const uint32_t balance =
        HallCatalogue::moneyKind(place.level) == 1 ? account->goldBalance : account->freeBalance;
    // The balance is not tested again for a seat already held, and the others get no push, since
    // for them nothing has changed.
    if (seated != m_seatedAt.end()) {
        // Sitting down again where the player sits: the seat follows the connection.
        for (auto& seat : tableAt(tableId).seats) {
            if (seat && seat->account == player->account)
                seat->connection = in.connection;
        }
    } else {
        if (balance < bet) {
            // The text is the bet alone, in digits, not a sentence as in the other refusals.
            exchange.reply(failure(type, kBalanceTooLow, std::to_string(bet)));
            return;
        }
        Table& table = tableAt(tableId);
        // The lowest free seat is taken; its position in the list is the seat number the players
        // see.
        auto free =
            std::find_if(table.seats.begin(), table.seats.end(), [](const auto& seat) { return !seat; });
        if (free == table.seats.end()) {
            exchange.reply(failure(type, kTableFull, "This table is full."));
            return;
        }
        *free = Seat{player->account, in.connection};
        const int seat = static_cast<int>(free - table.seats.begin());
        // A host below 0 means that there is none, so the first to sit down at an empty table
        // becomes the host.
        if (table.host < 0)
            table.host = seat;
        m_seatedAt[player->account] = tableId;
        if (game.form != PlayerForm::None) {
            // Goes to the others only: the newcomer finds himself among the players of his join
            // reply.
            pushToTable(exchange, tableId, HallCatalogue::seatTaken(seatedPlayer(tableId, seat)),
                        player->account);
        }
    }

    Packet reply = success(type);
    const Table& table = m_tables[tableId];
    // The parameters go out in the order the game's own list gives, which is how one handler can
    // serve games with different join replies.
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
                // Only taken seats are packed, so each record has to carry its seat number: gaps
                // between the players do not show otherwise.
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

void Hall::leave(Exchange& exchange) {
    if (Session* player = session(exchange.in())) {
        // Each of the two calls does nothing for a player it has no seat for, so it need not be
        // known here which side keeps the table. The request has no reply.
        leaveTable(exchange, player->account);
        games::Outbox out;
        m_games.leave(player->account, out);
        deliver(exchange, out);
    }
}

void Hall::askToLeave(Exchange& exchange) {
    // Tournament tables come first, since leaving one has rules of its own.
    if (leaveTournamentTable(exchange))
        return;
    if (Session* player = session(exchange.in())) {
        games::Outbox out;
        // A true result means that the games have taken the request and their answer is in `out`.
        // Only otherwise does the hall free its own seat and send the reply.
        if (m_games.askToLeave(player->account, exchange.in().connection, out)) {
            deliver(exchange, out);
            return;
        }
        leaveTable(exchange, player->account);
        exchange.reply(success(135));
    } else {
        exchange.reply(failure(135, kNotSignedIn, kNotSignedInText));
    }
}

void Hall::keepAlive(Exchange&) {
    // The word wants no answer.
}

void Hall::answerKeepAlive(Exchange& exchange) {
    // The answer tells the client the hall is there; like the keep-alive itself, it is logged
    // only at the full level.
    exchange.reply(Packet(33), true);
}

void Hall::chat(Exchange& exchange) {
    const Received& in = exchange.in();
    Session* player = session(in);
    if (!player)
        return;
    auto seated = m_seatedAt.find(player->account);
    const auto cardTable = m_games.tableOf(player->account);
    // A seat on either side will do; without one there is nobody to send the line to.
    if (seated == m_seatedAt.end() && !cardTable)
        return;  // table chat needs a table
    if (!chatLineAllowed(exchange, player->account))
        return;
    const Account* account = m_accounts.find(player->account);
    Packet line(80);
    // The names come from the account of the session, not from the request, so a line is shown
    // under the name of the one who sent it. Only the text and the emotion are the client's.
    line.text(64, in.value(64)).text(4, account->name).text(15, account->fullName).u8(88, 0);
    uint32_t emotion = 0;
    if (readU32(in, 65, emotion))
        line.u32(65, emotion);
    // The audience of a game's table is asked of the games, as the hall does not know who sits or
    // watches there.
    if (cardTable) {
        for (int connection : m_games.audience(*cardTable))
            exchange.send(connection, line);
        return;
    }
    // No one is left out: the speaker gets the line back with the others.
    pushToTable(exchange, seated->second, line, std::string());
}

void Hall::tablePlay(Exchange& exchange) {
    Session* player = session(exchange.in());
    if (!player)
        return;
    games::Outbox out;
    // The hall does not look into the move: the games check it against their own state and put the
    // answers for all players into `out`, which deliver() sends in that order.
    m_games.request(player->account, exchange.in(), out);
    deliver(exchange, out);
}

void Hall::deliver(Exchange& exchange, games::Outbox& out) {
    for (const games::Outgoing& outgoing : out)
        exchange.send(outgoing.connection, outgoing.packet);
}

std::vector<Delivery> Hall::tick() {
    std::lock_guard<std::mutex> lock(m_mutex);
    Received none;
    // No request stands behind this exchange, so there is no connection to reply to: everything
    // goes out by send() with a connection named.
    none.connection = -1;
    Exchange exchange(*this, none);
    endIdleSessions(exchange);
    pushDueTopUps(exchange);
    // Null after a failed start, as are the other services made in the constructor.
    if (m_tournaments)
        runTournaments(exchange);
    drawLottery(exchange);
    runMiniTaiXiu(exchange);
    games::Outbox out;
    m_games.advance(out);
    deliver(exchange, out);
    // Returned rather than sent: the lock ends with this call, and the caller hands the deliveries
    // on.
    return exchange.take();
}

std::optional<Packet> Hall::withMiniGamesKept(const Packet& packet) const {
    constexpr int64_t kKeepMiniGames = 2166;
    // Nothing returned means that the packet is to go out as it is.
    if (!m_settings.games.keepMiniGamesOpen)
        return std::nullopt;
    const auto& kept = HallCatalogue::games();
    const bool joinReply = std::any_of(kept.begin(), kept.end(),
                                       [&](const GameInfo& game) { return game.joinReply == packet.type(); });
    const auto& params = packet.params();
    // A reply that has the parameter already is left alone, so marking it a second time does not
    // add another.
    if (!joinReply ||
        std::any_of(params.begin(), params.end(), [](const Param& p) { return p.tag == kKeepMiniGames; }))
        return std::nullopt;
    Packet marked(packet.type());
    bool placed = false;
    for (const Param& param : params) {
        // The mark goes in right after the result code in tag 1, before the first other parameter:
        // 1, 37, 18 becomes 1, 2166, 37, 18.
        if (!placed && param.tag != 1) {
            marked.u8(kKeepMiniGames, 1);
            placed = true;
        }
        // An absent parameter has to stay absent, as bytes() would turn it into one that is
        // present with an empty value.
        if (param.absent)
            marked.absent(param.tag);
        else
            marked.bytes(param.tag, param.value);
    }
    // Reached when there was no parameter but the code, or none at all; the mark is then the last
    // one.
    if (!placed)
        marked.u8(kKeepMiniGames, 1);
    return marked;
}

void Hall::fixNextDeal(uint32_t tableId, const std::vector<games::Card>& cards) {
    // Called from outside the handlers, so it takes the lock itself, or the cards could change in
    // the middle of a request that deals.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_games.fixNextDeal(tableId, cards);
}

void Hall::fixNextDice(uint32_t tableId, const std::vector<uint8_t>& faces) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_games.fixNextDice(tableId, faces);
}

std::vector<Delivery> Hall::swapSeats(uint32_t tableId, int a, int b) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Received none;
    none.connection = -1;
    Exchange exchange(*this, none);
    games::Outbox out;
    m_games.swapSeats(tableId, a, b, out);
    deliver(exchange, out);
    return exchange.take();
}

Account Hall::accountNamed(const std::string& name) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const Account* account = m_accounts.find(name);
    // A copy, because a pointer into the accounts would be used after the lock is released. An
    // unknown name gives an Account with its initial values.
    return account ? *account : Account();
}

std::vector<Delivery> Hall::pushToAccount(const std::string& accountName, Packet packet) {
    // Takes the lock, and so do pushRemoval() and pushBalanceChange(), which go through here. No
    // handler may call any of them, as the lock is already held there.
    std::lock_guard<std::mutex> lock(m_mutex);
    Received none;
    none.connection = -1;
    Exchange exchange(*this, none);
    const auto token = m_tokens.find(Accounts::keyOf(accountName));
    // From the name to the token to the session. A player who is not signed in, or whose session
    // has no connection, gets nothing, and the list returned is empty.
    const auto player = token == m_tokens.end() ? m_sessions.end() : m_sessions.find(token->second);
    if (player != m_sessions.end() && player->second.connection >= 0)
        exchange.send(player->second.connection, packet);
    return exchange.take();
}

std::vector<Delivery> Hall::pushRemoval(const std::string& accountName, uint8_t reason) {
    return pushToAccount(accountName, Packet(kLeftPush).text(4, accountName).u8(45, reason));
}

std::vector<Delivery> Hall::pushBalanceChange(const std::string& accountName, const Packet& tags) {
    Packet push(275);
    push.text(4, accountName);
    // The name stands first and the caller's parameters follow in their own order with their
    // values unchanged.
    for (const Param& param : tags.params())
        push.bytes(param.tag, param.value);
    return pushToAccount(accountName, push);
}

void Hall::logOut(Exchange& exchange) {
    Session* player = session(exchange.in());
    if (!player)
        return;
    // A copy, not a reference: `player` points into m_sessions, and its entry is erased before the
    // account's key is used for the last time.
    const std::string account = player->account;
    leaveTable(exchange, account);
    games::Outbox out;
    m_games.leave(account, out);
    deliver(exchange, out);
    // Both maps lose their entry, so the token is no longer known and the account no longer counts
    // as online in lobbyRequest().
    m_sessions.erase(exchange.in().value(0));
    m_tokens.erase(account);
    dropFromChatRoom(account);
}

void Hall::rewardsRequest(Exchange& exchange) {
    const Received& in = exchange.in();
    const Session* player = session(in);
    if (!player || !m_rewards) {
        // The one refusal covers two cases: no session, and a hall whose start failed and that has
        // no rewards.
        exchange.reply(failure(HallRewards::replyOf(in.type), kNotSignedIn, kNotSignedInText));
        return;
    }
    // The service may have nothing to say, and then nothing is sent.
    if (auto answer = m_rewards->handle(in, player->account))
        exchange.reply(*answer);
}

void Hall::lobbyRequest(Exchange& exchange) {
    const Received& in = exchange.in();
    const Session* player = session(in);
    if (!player || !m_lobby) {
        exchange.reply(HallLobby::refusal(in.type, kNotSignedIn, kNotSignedInText));
        return;
    }
    // Online means that the account has a token, whether or not its connection is still open: it
    // ends with logOut() or when the idle session is ended. It is a callback because the lobby
    // does not know the sessions.
    const auto online = [this](const std::string& account) { return m_tokens.count(account) != 0; };
    if (auto answer = m_lobby->handle(in, player->account, online))
        exchange.reply(*answer);
}

SeatedPlayer Hall::seatedPlayer(uint32_t tableId, int seat) const {
    SeatedPlayer player;
    auto table = m_tables.find(tableId);
    TablePlace place;
    // The order of the tests matters: the seat is looked into only after its number was found to
    // be within the list. In each of these cases the caller gets a player with the initial values.
    if (table == m_tables.end() || !HallCatalogue::placeOfTable(tableId, place) || seat < 0 ||
        seat >= static_cast<int>(table->second.seats.size()) ||
        !table->second.seats[static_cast<size_t>(seat)])
        return player;
    const Account* account = m_accounts.find(table->second.seats[static_cast<size_t>(seat)]->account);
    if (!account)
        return player;
    player.fullName = account->fullName;
    player.userName = account->name;
    // The balance shown is the one this table is played with: gold at levels whose kind of money
    // is 1, the free money elsewhere.
    player.balance = HallCatalogue::moneyKind(place.level) == 1 ? account->goldBalance : account->freeBalance;
    player.seat = static_cast<uint8_t>(seat);
    player.host = table->second.host == seat;
    return player;
}

int Hall::seatedCount(uint32_t tableId) const {
    // The first digits of the id tell which side keeps the seats: the games count their own
    // tables, the hall those in m_tables.
    if (games::GameTables::serves(static_cast<int>(tableId / 1000000)))
        return m_games.seatedCount(tableId);
    // Found with find() and not with [], so counting a table nobody has used does not create it.
    auto table = m_tables.find(tableId);
    if (table == m_tables.end())
        return 0;
    return static_cast<int>(std::count_if(table->second.seats.begin(), table->second.seats.end(),
                                          [](const auto& seat) { return seat.has_value(); }));
}

std::string Hall::roomRecords(uint8_t game, uint8_t level, bool withFlag) const {
    std::string rooms;
    for (int room = 1; room <= HallCatalogue::kRooms; ++room) {
        // Twelve bytes for each room: its id, its bet and the players in it, four bytes each with
        // the highest first. The flag of the bet rooms makes it thirteen.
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
    // Below 0 so that a table with nobody at it can still be chosen.
    int bestCount = -1;

    for (int table = 1; table <= HallCatalogue::kTablesPerRoom; ++table) {
        const uint32_t id = HallCatalogue::tableId(TablePlace{game, level, room, table});
        const int count = seatedCount(id);
        // Quick play never seats anyone at a table that asks for a password.
        if (passwordOf(id).empty() && count < seats && count > bestCount) {
            best = id;
            bestCount = count;
        }
    }
    return best;
}

Hall::Table& Hall::tableAt(uint32_t tableId) {
    Table& table = m_tables[tableId];
    TablePlace place;
    // The seats are laid out the first time a table is used, as many as its game and level have.
    // An id that is no table stays without seats, so nobody can be seated there.
    if (table.seats.empty() && HallCatalogue::placeOfTable(tableId, place))
        table.seats.resize(static_cast<size_t>(HallCatalogue::seats(place.game, place.level)));
    return table;
}

void Hall::leaveTable(Exchange& exchange, const std::string& account) {
    auto seated = m_seatedAt.find(account);
    if (seated == m_seatedAt.end())
        return;
    const uint32_t tableId = seated->second;
    // The table's id was copied out first, as the iterator ends with the entry. `account` is still
    // used below, so it must not be a reference to the key erased here.
    m_seatedAt.erase(seated);
    Table& table = m_tables[tableId];
    const Account* leaver = m_accounts.find(account);
    bool wasHost = false;
    for (size_t seat = 0; seat < table.seats.size(); ++seat) {
        if (table.seats[seat] && table.seats[seat]->account == account) {
            table.seats[seat].reset();
            // Has to be noted while the seat number is at hand; the seat itself no longer tells
            // who sat there.
            wasHost = table.host == static_cast<int>(seat);
        }
    }
    TablePlace place;
    HallCatalogue::placeOfTable(tableId, place);
    const bool pushes =
        HallCatalogue::game(place.game) && HallCatalogue::game(place.game)->form != PlayerForm::None;
    // Sent after the seat was cleared, so it reaches those who stay and not the one who left.
    if (pushes && leaver)
        pushToTable(exchange, tableId, Packet(257).text(4, leaver->name).u8(45, 0), std::string());
    if (!wasHost)
        return;
    // The lowest taken seat becomes the host; the loop ends as soon as one is found. At a table
    // now empty the host stays -1, and joinTable() gives the place to the next who sits down.
    table.host = -1;
    for (size_t seat = 0; seat < table.seats.size() && table.host < 0; ++seat) {
        if (table.seats[seat])
            table.host = static_cast<int>(seat);
    }
    // A new host is announced only in games that show their players, and after the push about the
    // leaver, so the clients clear the seat first.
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
        // Knows only the tables the hall keeps itself; the games address their players through an
        // Outbox. The seat's own connection is used, not the session's, so the push goes to where
        // the player sat down.
        if (seat && seat->account != except)
            exchange.send(seat->connection, packet);
    }
}

}  // namespace testserver
