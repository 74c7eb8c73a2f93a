// The lobby's handlers, one per request type, each reading its fields through a request that
// refuses the first missing or bad one with a code and a text.
#include "tools/testserver/HallLobby.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "tools/testserver/HallCatalogue.h"
#include "tools/testserver/HallTypes.h"

namespace testserver {
namespace {

// The names of the ranking categories: the fixed ones, then one per game.
struct Category {
    uint8_t code;
    const char* name;
};
const Category kFixedCategories[] = {
    {HallLobby::kChipsCategory, "Top Chip"},
    {HallLobby::kLevelCategory, "Top Cấp độ"},
    {HallLobby::kCoinsCategory, "Top Xu"},
    {HallLobby::kPlayTimeCategory, "Top Thời gian chơi"},
};
std::string gameName(int game) {
    const GameInfo* known = HallCatalogue::game(game);
    return known ? known->name : "Game " + std::to_string(game);
}

// Ends a text inside a packed record. An empty text becomes a single zero byte, so the fields
// after it keep their place.
std::string str(const std::string& text) {
    return text + '\0';
}

Packet success(uint32_t type) {
    return Packet(type).u32(1, 0);
}

// Leaves the field out of the packet altogether when there is no text, instead of sending an empty
// one.
void textIfAny(Packet& packet, int64_t tag, const std::string& text) {
    if (!text.empty())
        packet.text(tag, text);
}

// ASCII letters made small, the other bytes as they are.
std::string folded(std::string text) {
    for (char& c : text) {
        // Bytes of letters beyond ASCII fall outside this range in UTF-8, so they stay whole. The
        // price is that an accented capital does not match its small form in a search.
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

uint32_t addCapped(uint32_t balance, uint32_t amount) {
    // Added in 64 bits, since a 32-bit sum would wrap to a small balance: 4,294,967,290 plus 10
    // gives 4,294,967,300, which is cut to 4,294,967,295.
    const uint64_t sum = static_cast<uint64_t>(balance) + amount;
    return sum > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                      : static_cast<uint32_t>(sum);
}

const char kNotStoredText[] = "The hall could not store the change; nothing was changed.";
const char kNoPlayerText[] = "No player has that user name.";

}  // namespace

// One request being answered: its fields, read by kind, and the one answer it gets.
class HallLobby::Request {
public:
    Request(const Received& in, const std::string& account,
            const std::function<bool(const std::string&)>& online)
        : in(in), account(account), online(online) {}

    // These refer to the arguments of handle(), so a request must not outlive that call.
    const Received& in;
    const std::string& account;  // the asker's key
    const std::function<bool(const std::string&)>& online;
    // Stays empty until a handler replies or refuses; a later answer replaces an earlier one.
    std::optional<Packet> answer;

    // The readers share one pattern: on a bad field they store the refusal, leave a number's
    // output as it was and return false. A handler can chain them with || and simply return, and
    // the first bad field is the one the client hears about.
    bool byte(int32_t tag, const char* what, uint8_t& out) {
        const std::string value = in.value(tag);
        if (value.size() != 1)
            return bad(what);
        out = static_cast<uint8_t>(value[0]);
        return true;
    }
    bool u32(int32_t tag, const char* what, uint32_t& out) {
        const std::string value = in.value(tag);
        if (value.size() != 4)
            return bad(what);
        out = 0;
        // Most significant byte first: the bytes 0, 0, 1, 44 give 300. Reading them as unsigned
        // char keeps a byte of 128 or more from turning negative and spoiling the higher bits.
        for (unsigned char c : value)
            out = out << 8 | c;
        return true;
    }
    bool text(int32_t tag, const char* what, std::string& out) {
        out = in.value(tag);
        return !out.empty() || bad(what);
    }
    bool bad(const char* what) {
        refuse(kBadField, std::string("The request has no valid ") + what + ".");
        return false;
    }
    // The same refusal without a result, so that handlers returning void can end with it in one
    // statement.
    void badField(const char* what) { bad(what); }
    void reply(Packet packet) { answer = std::move(packet); }
    void refuse(uint32_t code, const std::string& text) { answer = refusal(in.type, code, text); }
};

// A reply type of 0 marks a request that has no reply of its own; its refusals go out as a notice.
struct HallLobby::Route {
    uint32_t type;
    uint32_t reply;
    void (HallLobby::*handler)(Request&);
};

// The one table behind serves(), replyOf() and handle(): a request type is served exactly when it
// has a row here, and a null result means it has none.
const HallLobby::Route* HallLobby::route(uint32_t type) {
    using namespace types;
    constexpr uint32_t kNoReply = 0;
    static const Route kRoutes[] = {
        {kTopBalances, replyTo(kTopBalances), &HallLobby::topBalanceOrLevel},
        {kTopLevels, replyTo(kTopLevels), &HallLobby::topBalanceOrLevel},
        {kTopGame, replyTo(kTopGame), &HallLobby::topGame},
        {kTopHeader, replyTo(kTopHeader), &HallLobby::topHeader},
        {kProfile, replyTo(kProfile), &HallLobby::profile},
        {kLoadFriends, replyTo(kLoadFriends), &HallLobby::loadFriends},
        {kAddFriend, replyTo(kAddFriend), &HallLobby::addFriend},
        {kRemoveFriend, replyTo(kRemoveFriend), &HallLobby::removeFriend},
        {kAnswerFriend, kNoReply, &HallLobby::answerFriend},
        {kFindFriend, replyTo(kFindFriend), &HallLobby::findFriend},
        {kBlackMarket, replyTo(kBlackMarket), &HallLobby::blackMarket},
        {kCheckPoint, replyTo(kCheckPoint), &HallLobby::checkPoint},
        {kBlackMarketExchange, replyTo(kBlackMarketExchange), &HallLobby::exchange},
    };
    for (const Route& route : kRoutes) {
        if (route.type == type)
            return &route;
    }
    return nullptr;
}

// m_events is built with a call to m_now, and members are initialised in the order the class
// declares them, so m_now must stay declared before m_events. The parameter now cannot stand in
// for it, having been moved from.
HallLobby::HallLobby(Accounts& accounts, std::function<int64_t()> now,
                     std::function<void(const std::string&)> log)
    : m_accounts(accounts),
      m_now(std::move(now)),
      m_log(std::move(log)),
      m_residents(accounts.store()),
      m_friends(accounts.store()),
      m_events(accounts.store(), m_now()) {
    // player() looks among the accounts first, so a resident with an account's name could never be
    // found, and everyone() would list that account twice.
    const std::vector<std::string> clashes =
        m_residents.leaveOut([this](const std::string& name) { return m_accounts.find(name) != nullptr; });
    for (const std::string& name : clashes) {
        if (m_log)
            m_log("the resident " + name + " is left out: an account has that name");
    }
}

bool HallLobby::serves(uint32_t type) {
    return route(type) != nullptr;
}

uint32_t HallLobby::replyOf(uint32_t type) {
    const Route* served = route(type);
    return served ? served->reply : 0;
}

Packet HallLobby::refusal(uint32_t type, uint32_t code, const std::string& text) {
    const uint32_t reply = replyOf(type);
    // A reply type of 0 leaves no packet to refuse in, so the refusal becomes a notice, which has
    // its text under tag 64 instead of 2.
    if (reply == 0)
        return Packet(kNotice).u32(1, code).text(64, text);
    return Packet(reply).u32(1, code).text(2, text);
}

// Empty in two cases: the type has no row in the table, or its handler had nothing to say, as when
// answerFriend succeeds. A caller tells them apart with serves().
std::optional<Packet> HallLobby::handle(const Received& in, const std::string& account,
                                        const std::function<bool(const std::string&)>& online) {
    const Route* served = route(in.type);
    if (!served)
        return std::nullopt;
    Request request(in, account, online);
    (this->*served->handler)(request);
    return std::move(request.answer);
}

std::optional<HallLobby::Player> HallLobby::player(const std::string& name) const {
    Player found;
    // Generic, so that accounts and residents fill the shared fields through the same code. The
    // result is a copy: it does not follow later changes to the account.
    const auto common = [&found](const auto& source) {
        found.key = Accounts::keyOf(source.name);
        found.name = source.name;
        found.fullName = source.fullName;
        found.freeBalance = source.freeBalance;
        found.goldBalance = source.goldBalance;
        found.numbers = source.numbers;
    };
    if (const Account* account = m_accounts.find(name)) {
        common(*account);
        found.phone = account->phone;
        found.email = account->email;
        found.birthday = account->birthday;
        return found;
    }
    if (const Resident* resident = m_residents.find(name)) {
        common(*resident);
        found.resident = true;
        return found;
    }
    return std::nullopt;
}

// Accounts come first, then residents. findFriend stops at a fixed number of matches, so this
// order decides who is shown when there are too many.
std::vector<HallLobby::Player> HallLobby::everyone() const {
    std::vector<Player> players;
    for (const auto& [key, account] : m_accounts.all()) {
        if (auto found = player(account.name))
            players.push_back(*found);
    }
    for (const Resident& resident : m_residents.all()) {
        if (auto found = player(resident.name))
            players.push_back(*found);
    }
    return players;
}

int64_t HallLobby::secondsLeft() const {
    // Never negative, so a result of 0 means the season is over, the very second of its end
    // included.
    return std::max<int64_t>(0, season().end - m_now());
}

// When this returns nothing the refusal has already been stored, whether the name was missing or
// unknown, so callers just return.
std::optional<HallLobby::Player> HallLobby::namedPlayer(Request& request) const {
    std::string name;
    if (!request.text(4, "user name", name))
        return std::nullopt;
    auto found = player(name);
    if (!found)
        request.refuse(kNoPlayer, kNoPlayerText);
    return found;
}

void HallLobby::profile(Request& request) {
    std::string name;
    uint8_t type = 0, game = 0;
    // A table asks without a profile type: the plain profile.
    const bool typed = !request.in.value(54).empty();
    if (!request.text(4, "user name", name) || (typed && !request.byte(54, "profile type", type)) ||
        !request.byte(27, "game id", game))
        return;
    // Game 0 passes without a lookup. Apart from this check the game id has no effect on the
    // reply.
    if (game != 0 && !HallCatalogue::game(game))
        return request.refuse(kNoGame, "This hall has no such game.");
    const auto found = player(name);
    if (!found)
        return request.refuse(kNoPlayer, kNoPlayerText);
    // Phone and e-mail are the player's own business: only the player's own profile shows them.
    const bool own = found->key == request.account;
    const PlayerNumbers& numbers = found->numbers;
    Packet reply = success(29);
    reply.u8(19, static_cast<uint8_t>(numbers.avatar));
    textIfAny(reply, 15, found->fullName);
    reply.text(4, found->name).u8(20, static_cast<uint8_t>(numbers.gender)).u32(16, found->birthday);
    if (own)
        textIfAny(reply, 25, found->phone);
    reply.u32(18, found->freeBalance)
        .u32(80, found->goldBalance)
        .u16(21, static_cast<uint16_t>(numbers.level));
    reply.u32(84, numbers.wins).u32(83, numbers.losses);
    if (own)
        textIfAny(reply, 17, found->email);
    // A request still waiting for its answer, in either direction, counts as no friendship here.
    const bool isFriend = m_friends.between(request.account, found->key) == Friends::Relation::Friends;
    reply.u8(82, 0).u8(81, isFriend ? 1 : 0).u32(88, numbers.vipLevel);
    reply.u32(47, numbers.playTime).u32(78, numbers.biggestWin).u8(54, type);
    request.reply(reply);
}

std::string HallLobby::ranking(const std::function<uint32_t(const Player&)>& ranked,
                               const std::function<uint32_t(const Player&)>& balance, bool byBalance) const {
    std::vector<Player> players = everyone();
    // Only the sort order depends on byBalance; the rows carry the ranked number and the balance
    // either way.
    const auto value = [&](const Player& player) { return byBalance ? balance(player) : ranked(player); };
    std::stable_sort(players.begin(), players.end(), [&](const Player& a, const Player& b) {
        const uint32_t first = value(a), second = value(b);
        // Equal values are ordered by key, so players with the same number keep their places from
        // one request to the next.
        return first != second ? first > second : a.key < b.key;
    });
    std::string rows;
    for (size_t i = 0; i < players.size() && i < kRankingRows; ++i) {
        const Player& player = players[i];
        // A row is three zero-ended texts, the third one empty, and three numbers of four bytes.
        // User name "an" with full name "An B" takes 3 + 5 + 1 + 12 = 21 bytes.
        rows += str(player.name) + str(player.fullName) + str(std::string()) +
                bigEndian(player.numbers.avatar, 4) + bigEndian(ranked(player), 4) +
                bigEndian(balance(player), 4);
    }
    return rows;
}

void HallLobby::topBalanceOrLevel(Request& request) {
    using Value = uint32_t (*)(const Player&);
    // These lambdas capture nothing, which lets them convert to the plain function pointers the
    // tables below hold.
    const Value level = [](const Player& player) { return player.numbers.level; };
    const Value playTime = [](const Player& player) { return player.numbers.playTime; };
    const Value chips = [](const Player& player) { return player.goldBalance; };
    const Value coins = [](const Player& player) { return player.freeBalance; };
    struct Ranking {
        Value ranked;
        Value balance;
        bool byBalance;
    };
    // By the type byte: 16 ranks chips or coins, 18 the level or the play time.
    const Ranking balances[2] = {{level, chips, true}, {level, coins, true}};
    const Ranking levels[2] = {{level, coins, false}, {playTime, coins, false}};
    const bool isBalance = request.in.type == types::kTopBalances;
    uint8_t type = 0;
    if (!request.byte(54, "ranking type", type))
        return;
    // Must come before the lookup below, as the type is used as an index into tables of two
    // entries.
    if (type > 1)
        return request.badField(isBalance ? "ranking type (0 chips, 1 coins)"
                                          : "ranking type (0 level, 1 play time)");
    const Ranking& chosen = (isBalance ? balances : levels)[type];
    // Two request types share this handler, so the reply type is worked out from the request: one
    // higher.
    request.reply(success(request.in.type + 1)
                      .bytes(33, ranking(chosen.ranked, chosen.balance, chosen.byBalance))
                      .u8(54, type));
}

void HallLobby::topGame(Request& request) {
    uint8_t game = 0, type = 0;
    if (!request.byte(27, "game id", game) || !request.byte(54, "ranking type", type))
        return;
    if (type > 1)
        return request.badField("ranking type (0 the game, 1 its event)");
    if (!HallCatalogue::game(game))
        return request.refuse(kNoGame, "This hall has no such game.");
    const auto& events = season().events;
    // The type only decides whether an event at this game is required. Both types rank by the
    // player's score at the game, with the coins in the balance column.
    if (type == 1 && std::none_of(events.begin(), events.end(),
                                  [game](const HallEvent& event) { return event.code == game; }))
        return request.refuse(kNoGame, "No event of this season is played at that game.");
    const auto score = [game](const Player& player) { return player.numbers.score(game); };
    const auto coins = [](const Player& player) { return player.freeBalance; };
    request.reply(success(21).bytes(33, ranking(score, coins, false)).u8(54, type));
}

void HallLobby::topHeader(Request& request) {
    uint8_t type = 0;
    if (!request.byte(54, "ranking type", type))
        return;
    std::string headers;
    Packet reply = success(23);
    if (type == 0) {
        for (const Category& category : kFixedCategories)
            headers += bigEndian(category.code, 1) + str(category.name);
        for (const GameInfo& game : HallCatalogue::games())
            headers += bigEndian(game.id, 1) + str(gameName(game.id));
        request.reply(reply.bytes(33, headers).u8(54, type));
        return;
    }
    // Any type other than 0 gets the headers of the season's events, each in the same form as
    // above: a code byte and a zero-ended name.
    for (const HallEvent& event : season().events)
        headers += bigEndian(event.code, 1) + str(event.name);
    const int64_t left = secondsLeft();
    reply.bytes(33, headers).u8(54, type).text(104, season().link);
    // The remaining seconds are cut to what four bytes can hold. Tag 105 then says 1 while the
    // season runs and 2 once no time is left.
    reply.u32(47, static_cast<uint32_t>(std::min<int64_t>(left, std::numeric_limits<uint32_t>::max())));
    request.reply(reply.u8(105, left > 0 ? 1 : 2));
}

std::string HallLobby::friendRecord(const Player& player, uint8_t state, bool online) const {
    // Shared by the friend list and the search, so both must be read the same way: three texts,
    // the third empty, then 13 bytes (1 + 2 + 4 + 4 + 1 + 1). The avatar takes one byte here, but
    // four in the rankings.
    return str(player.fullName) + str(player.name) + str(std::string()) +
           bigEndian(player.numbers.avatar, 1) + bigEndian(player.numbers.level, 2) +
           bigEndian(player.freeBalance, 4) + bigEndian(player.goldBalance, 4) + bigEndian(state, 1) +
           bigEndian(online ? 1 : 0, 1);
}

void HallLobby::loadFriends(Request& request) {
    uint8_t type = 0;
    uint32_t page = 0;
    if (!request.byte(54, "list type", type) || !request.u32(70, "page", page))
        return;
    if (type != 0)
        return request.badField("list type (0 friends)");
    std::string rows;
    size_t index = 0;
    // Worked out in 64 bits because the page number comes from the client and a large one would
    // wrap round to an early page. With 10 friends a page, page 2 would start at index 20 and end
    // at 29; a page past the end gives an empty list.
    const uint64_t first = static_cast<uint64_t>(page) * kFriendsPerPage;
    for (const Friends::Entry& entry : m_friends.of(request.account)) {
        const auto found = player(entry.key);
        if (!found)
            continue;  // a relation of a player the hall no longer knows
        // The index counts only players who were found, so a forgotten one leaves no gap in a
        // page. Entries that are not friends yet are listed too, with state 0, and residents are
        // always shown as offline.
        if (index >= first && index < first + kFriendsPerPage)
            rows +=
                friendRecord(*found, entry.isFriend ? 1 : 0, !found->resident && request.online(found->key));
        ++index;
    }
    request.reply(success(109).bytes(39, rows));
}

void HallLobby::addFriend(Request& request) {
    const auto found = namedPlayer(request);
    if (!found)
        return;
    if (found->key == request.account)
        return request.refuse(kToYourself, "You cannot ask yourself to be your friend.");
    bool stored = false;
    // The relation is seen from the asker's side, so the asker's key must come first here and in
    // the calls below.
    switch (m_friends.between(request.account, found->key)) {
        case Friends::Relation::Friends:
            return request.refuse(kAlreadyFriends, "You are friends already.");
        case Friends::Relation::Asked:
            return request.refuse(kAlreadyAsked, "You have asked that player already.");
        case Friends::Relation::AskedBy:
            // The other asked first: asking back is saying yes.
            stored = m_friends.befriend(request.account, found->key);
            break;
        case Friends::Relation::None:
            // Residents say yes at once.
            stored = found->resident ? m_friends.befriend(request.account, found->key)
                                     : m_friends.ask(request.account, found->key);
            break;
    }
    if (!stored)
        return request.refuse(kNotStored, kNotStoredText);
    request.reply(success(111));
}

void HallLobby::removeFriend(Request& request) {
    const auto found = namedPlayer(request);
    if (!found)
        return;
    // Anything but None may be dropped, so this also takes back a request the player made or
    // clears one made to him.
    if (m_friends.between(request.account, found->key) == Friends::Relation::None)
        return request.refuse(kNoRelation,
                              "That player is not your friend and no request waits between you.");
    if (!m_friends.drop(request.account, found->key))
        return request.refuse(kNotStored, kNotStoredText);
    request.reply(success(113));
}

// Its route has no reply type, so a stored answer is met with silence and every refusal arrives as
// a notice.
void HallLobby::answerFriend(Request& request) {
    uint8_t answer = 0;
    const auto found = namedPlayer(request);
    if (!found || !request.byte(54, "answer", answer))
        return;
    if (answer > 1)
        return request.badField("answer (1 yes, 0 no)");
    // Without this check a yes could make friends of two players although the other never asked.
    if (m_friends.between(request.account, found->key) != Friends::Relation::AskedBy)
        return request.refuse(kNoRelation, "That player has not asked to be your friend.");
    const bool stored = answer == 1 ? m_friends.befriend(request.account, found->key)
                                    : m_friends.drop(request.account, found->key);
    if (!stored)
        request.refuse(kNotStored, kNotStoredText);
}

void HallLobby::findFriend(Request& request) {
    std::string text;
    if (!request.text(4, "text to search for", text))
        return;
    const std::string wanted = folded(text);
    std::string rows;
    size_t count = 0;
    for (const Player& found : everyone()) {
        if (count == kFoundPlayers)
            break;
        // The asker is left out, and a match anywhere in either name is enough. Both sides are
        // folded, so "AN" finds "Lan".
        if (found.key == request.account || (folded(found.name).find(wanted) == std::string::npos &&
                                             folded(found.fullName).find(wanted) == std::string::npos))
            continue;
        const bool isFriend = m_friends.between(request.account, found.key) == Friends::Relation::Friends;
        rows += friendRecord(found, isFriend ? 1 : 0, !found.resident && request.online(found.key));
        ++count;
    }
    request.reply(success(116).bytes(39, rows));
}

void HallLobby::blackMarket(Request& request) {
    const Account* account = m_accounts.find(request.account);
    if (!account)
        return request.refuse(kNoPlayer, kNoPlayerText);
    const int64_t left = secondsLeft();
    request.reply(
        success(168)
            .u32(47, static_cast<uint32_t>(std::min<int64_t>(left, std::numeric_limits<uint32_t>::max())))
            .u32(80, account->goldBalance)
            .u32(36, season().rate));
}

void HallLobby::checkPoint(Request& request) {
    const Account* account = m_accounts.find(request.account);
    if (!account)
        return request.refuse(kNoPlayer, kNoPlayerText);
    if (secondsLeft() == 0)
        return request.refuse(kSeasonOver, "The season is over: there are no more check points.");
    // Read once, so the day that is checked and the day that is stored are the same even if
    // midnight passes in between.
    const uint32_t today = Events::dayOf(m_now());
    if (account->checkPointDay == today)
        return request.refuse(kCheckedInToday, "You have checked in today already; come back tomorrow.");
    uint32_t coins = 0, chips = 0;
    const bool stored = m_accounts.update(request.account, [&](Account& changed) {
        const uint32_t free = addCapped(changed.freeBalance, season().checkPointCoins);
        const uint32_t gold = addCapped(changed.goldBalance, season().checkPointChips);
        // The reply tells what was really added, not what the season offers: a balance of
        // 4,294,967,290 with 10 coins due grows by 5 before it reaches the limit, and 5 is
        // reported.
        coins = free - changed.freeBalance;
        chips = gold - changed.goldBalance;
        changed.freeBalance = free;
        changed.goldBalance = gold;
        changed.checkPointDay = today;
    });
    if (!stored)
        return request.refuse(kNotStored, kNotStoredText);
    account = m_accounts.find(request.account);
    request.reply(success(170)
                      .u32(18, account->freeBalance)
                      .u32(97, coins)
                      .u32(80, account->goldBalance)
                      .u32(102, chips));
}

void HallLobby::exchange(Request& request) {
    uint32_t chips = 0;
    if (!request.u32(80, "chip amount", chips))
        return;
    if (chips == 0)
        return request.badField("chip amount (at least 1)");
    const Account* account = m_accounts.find(request.account);
    if (!account)
        return request.refuse(kNoPlayer, kNoPlayerText);
    const uint32_t today = Events::dayOf(m_now());
    // The count belongs to the day stored beside it. On any other day it reads as 0, so nothing
    // has to reset it at midnight.
    const uint32_t bought = account->exchangeDay == today ? account->exchangedChips : 0;
    const uint32_t cap = season().dailyChips;
    // With a cap of 100 and 70 bought, a request for 40 makes 110 and is refused with 30 left. The
    // min in the text keeps the difference from wrapping below zero if the cap is now lower than
    // what was already bought.
    if (static_cast<uint64_t>(bought) + chips > cap)
        return request.refuse(kOverDailyCap, "You may buy " + std::to_string(cap - std::min(cap, bought)) +
                                                 " more chips today (at most " + std::to_string(cap) +
                                                 " a day).");
    // Needs 64 bits: 50,000 chips at a rate of 100,000 cost 5,000,000,000 coins, more than a
    // 32-bit number holds. Once the next check has passed, the cost fits the balance, so the casts
    // to 32 bits below lose nothing.
    const uint64_t cost = static_cast<uint64_t>(chips) * season().rate;
    if (cost > account->freeBalance)
        return request.refuse(kTooFewCoins, std::to_string(chips) + " chips cost " + std::to_string(cost) +
                                                " coins; you have " + std::to_string(account->freeBalance) +
                                                ".");
    // Refused rather than capped as in checkPoint(): a cap here would take the full cost and hand
    // over fewer chips.
    if (static_cast<uint64_t>(account->goldBalance) + chips > std::numeric_limits<uint32_t>::max())
        return request.badField("chip amount (the chip balance would pass its limit)");
    // Payment, chips and the day's count change in one update, so a refused store leaves none of
    // them half done.
    const bool stored = m_accounts.update(request.account, [&](Account& changed) {
        changed.freeBalance -= static_cast<uint32_t>(cost);
        changed.goldBalance += chips;
        changed.exchangeDay = today;
        changed.exchangedChips = bought + chips;
    });
    if (!stored)
        return request.refuse(kNotStored, kNotStoredText);
    account = m_accounts.find(request.account);
    request.reply(success(172)
                      .u32(18, account->freeBalance)
                      .u32(97, static_cast<uint32_t>(cost))
                      .u32(80, account->goldBalance)
                      .u32(102, chips));
}

}  // namespace testserver
