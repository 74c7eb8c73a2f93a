// A row per player's record in the database, with the columns taskday, tasks, turnday, turns,
// rolls, cardday, cardturns, carddraws, codes, items, claims and history (claims as
// "id|name|state|value|time|code" joined by ";"; the lists by ","). The older rewards file, read once for the
// import, held one line per field, keyed "<account key>.<field>", with the same values.
#include "tools/testserver/HallRewards.h"

#include <algorithm>
#include <limits>
#include <sstream>

#include "engine/Settings.h"
#include "tools/testserver/DataFiles.h"
#include "tools/testserver/Events.h"
#include "tools/testserver/HallExchange.h"
#include "tools/testserver/HallProfile.h"
#include "tools/testserver/HallTypes.h"
#include "tools/testserver/Residents.h"

namespace testserver {
namespace {

// Closes a text with a null byte, which is what ends it inside the packed rows of a reply. The
// byte is added as a char, since a "\0" literal would count as empty.
std::string str(const std::string& text) {
    return text + '\0';
}

// Keeps empty parts: "a,,b" gives three and "a," gives two, while empty text gives none.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    if (text.empty())
        return parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    // getline reports no empty part after a last separator, so it is added here. A history entry
    // whose code is empty ends in "|" and would otherwise come out as five parts, which load
    // refuses.
    if (text.back() == separator)
        parts.emplace_back();
    return parts;
}

// Serves both the sets of numbers and the set of gift codes. Nothing is escaped, so a value with a
// comma in it would be read back by split as two.
template <class Set>
std::string joined(const Set& values) {
    std::string out;
    for (const auto& value : values) {
        std::ostringstream one;
        one << value;
        out += (out.empty() ? "" : ",") + one.str();
    }
    return out;
}

// Adds to what `out` already holds. When a part does not read, the numbers before it have been
// inserted already, so a caller has to drop the result on false.
bool numbers(const std::string& text, std::set<uint32_t>& out) {
    for (const std::string& part : split(text, ',')) {
        uint32_t value = 0;
        if (!datafiles::number(part, value))
            return false;
        out.insert(value);
    }
    return true;
}

// The pointer leads into the static list of items(), which is not altered after it is built, so it
// stays good for the life of the program.
const HallRewards::Item* findItem(uint32_t id) {
    for (const HallRewards::Item& item : HallRewards::items()) {
        if (item.id == id)
            return &item;
    }
    return nullptr;
}

const char* const kNotStoredText = "The hall could not store that; nothing was changed.";

}  // namespace

// The ids are kept in each player's record of the day, so an id given to another task would count
// as taken for those who had the old one. A task with zero wins is open to everyone at once.
const std::vector<HallRewards::Task>& HallRewards::tasks() {
    static const std::vector<Task> kTasks = {
        {1, "Daily visit", "Sign in today.", 0, 5000, 0},
        {2, "First win", "Win a game.", 1, 0, 5},
        {3, "Ten wins", "Win ten games.", 10, 20000, 10},
    };
    return kTasks;
}

// luckyRoll walks these slots in order and sends the slot's index to the client, so moving an
// entry changes both what a turn wins and what an index stands for. A slot of {0, 0} wins nothing.
const std::vector<HallRewards::Prize>& HallRewards::wheel() {
    static const std::vector<Prize> kWheel = {{5000, 0}, {0, 2},    {1000, 0}, {20000, 0},
                                              {0, 0},    {2000, 0}, {0, 10},   {500, 0}};
    return kWheel;
}

// openCard walks this list in order and starts over after the last entry. Changing its length
// shifts what each player draws next, since the position comes from the player's total of draws.
const std::vector<HallRewards::CardPrize>& HallRewards::cardPrizes() {
    static const std::vector<CardPrize> kCards = {
        {CardKind::Coins, 2000}, {CardKind::Gold, 5},      {CardKind::Item, 1}, {CardKind::Coins, 500},
        {CardKind::None, 0},     {CardKind::Coins, 10000}, {CardKind::Gold, 2},
    };
    return kCards;
}

// Codes have to stand here in upper case, because giftCode raises what the player typed before it
// compares. They must also hold no comma, the separator of the stored list.
const std::vector<HallRewards::GiftCode>& HallRewards::giftCodes() {
    static const std::vector<GiftCode> kCodes = {
        {"WELCOME", 10000, 0},
        {"CHIPS5", 0, 5},
        {"TABLORA", 5000, 2},
    };
    return kCodes;
}

const std::vector<HallRewards::Item>& HallRewards::items() {
    // Ids below 200 are avatars: 1 to kAvatars everyone owns, the rest are sold for 30 days, odd
    // ones for coins and even ones for gold. Ids from 201 are items, sold for gold.
    static const std::vector<Item> kItems = [] {
        std::vector<Item> items;
        for (uint32_t avatar = 1; avatar <= kLastAvatar; ++avatar) {
            const bool owned = avatar <= kAvatars;
            const bool gold = avatar % 2 == 0;
            items.push_back({avatar, owned ? 0 : (gold ? 100u : 10000u), owned ? 0 : 30u, gold});
        }
        items.push_back({201, 50, 7, true});
        items.push_back({202, 200, 30, true});
        items.push_back({203, 50000, 0, true});
        return items;
    }();
    return kItems;
}

// The first number is the reward type, 0 for cards and 1 for goods. Names and codes are copied
// into the claim history, which is stored unescaped, so they must not contain "|" or ";".
const std::vector<HallRewards::Offer>& HallRewards::offers() {
    // Card values are in thousands; a card's name holds its network's name, which the shop's
    // reward mode looks for in any letter case.
    static const std::vector<Offer> kOffers = {
        {0, "CARD20", "Viettel 20.000", 20, 200},
        {0, "CARD50", "MOBIPHONE 50.000", 50, 500},
        {0, "CARD100", "Vinaphone 100.000", 100, 1000},
        {1, "SHIRT", "Tablora T-shirt", 1, 2000},
        {1, "CUP", "Tablora cup", 1, 800},
    };
    return kOffers;
}

std::string HallRewards::imageOf(const Offer& offer) {
    // An address of the hall's pages; the client shows its own picture until it has one.
    return std::string(profile::kPagesBase) + "rewards/" + offer.code + ".png";
}

const char* HallRewards::agents() {
    // Agents by ";", their fields by ",": user name (a resident, who can receive transfers), two
    // texts shown in the row, and the address of the agent's social page.
    return "resident01,Agent North,0912 345 678,https://pages.tablora.invalid/agents/resident01;"
           "resident02,Agent Centre,0987 654 321,https://pages.tablora.invalid/agents/resident02;"
           "resident03,Agent South,0903 111 222,https://pages.tablora.invalid/agents/resident03";
}

// One request being answered.
class HallRewards::Request {
public:
    // Keeps references, so the message and the account key have to outlive the request. handle
    // builds it on the stack and finishes with it before it returns.
    Request(const Received& in, const std::string& account) : in(in), account(account) {}

    const Received& in;
    const std::string& account;
    // Empty until a handler sets it. Handlers either assign a reply or leave through refuse, and
    // handle passes on whatever stands here at the end.
    std::optional<Packet> answer;

    // The size must be exactly one byte before the value is read, so a longer value is refused and
    // not cut. On false the refusal is already in `answer`, and the handler only has to return.
    bool byte(int32_t tag, const char* what, uint8_t& out) {
        return (in.value(tag).size() == 1 && readU8(in, tag, out)) || bad(what);
    }
    bool u32(int32_t tag, const char* what, uint32_t& out) {
        return (in.value(tag).size() == 4 && readU32(in, tag, out)) || bad(what);
    }
    // Returns false so that it can stand as the last operand of the || in the two readers above.
    bool bad(const char* what) {
        refuse(kBadField, std::string("The request has no valid ") + what + ".");
        return false;
    }
    // Replaces any answer set before. As it returns nothing, a void handler can refuse and leave
    // in one statement.
    void refuse(uint32_t code, const std::string& text) {
        Packet reply(replyOf(in.type));
        reply.u32(1, code).text(2, text);
        answer = std::move(reply);
    }
    Packet ok() const {
        Packet reply(replyOf(in.type));
        reply.u32(1, 0);
        return reply;
    }
};

namespace {

struct Route {
    uint32_t type;
    uint32_t reply;
};
// serves and replyOf go by this table, while handle goes by its own map of handlers. A new request
// needs an entry in both: without a handler it gets no answer, and without a route its reply would
// carry type 0.
const Route kRoutes[] = {{24, 25},   {26, 27},   {100, 101}, {102, 103}, {104, 105}, {126, 127}, {128, 129},
                         {140, 141}, {154, 155}, {156, 157}, {162, 163}, {164, 165}, {251, 252}, {535, 536}};

}  // namespace

bool HallRewards::serves(uint32_t type) {
    return replyOf(type) != 0;
}

// Zero means that the type is not one of the rewards' requests, which is all that serves tests.
uint32_t HallRewards::replyOf(uint32_t type) {
    for (const Route& route : kRoutes) {
        if (route.type == type)
            return route.reply;
    }
    return 0;
}

// Fills m_records from one of two sources. A store without the table takes the older file and
// writes every record it gave; otherwise the table's rows are read. With a store that is not ok,
// the records start empty.
HallRewards::HallRewards(Accounts& accounts, std::function<int64_t()> now, const Residents* residents)
    : m_accounts(accounts), m_residents(residents), m_now(std::move(now)) {
    HallStore& store = m_accounts.store();
    if (!store.ok())
        return;
    if (!store.made(kTable)) {
        store.firstStart(
            kTable, kFileName,
            [this](const std::string& text, std::string& error) { return load(text, error); }, {},
            [this] {
                // The first row that cannot be written ends the run with false, so a partly
                // written import is not reported as done.
                for (const auto& [key, record] : m_records) {
                    if (!storeRecord(key, record))
                        return false;
                }
                return true;
            });
        return;
    }
    // The rows in the older file's form, so that one reader checks both.
    std::string text, problem;
    // The twelve names go with the selected columns after the account, in the same order. The
    // row's prefix is the account key and a dot, which gives load the same "<key>.<field>" lines
    // as the file.
    if (!store.olderText(
            "SELECT account, taskday, tasks, turnday, turns, rolls, cardday, cardturns, carddraws, codes, "
            "items, claims, history FROM rewards",
            {"taskday", "tasks", "turnday", "turns", "rolls", "cardday", "cardturns", "carddraws", "codes",
             "items", "claims", "history"},
            [](const HallStore::Row& row) { return HallStore::text(row[0]) + "."; }, text) ||
        !load(text, problem))
        store.refuseRows("rewards", problem);
}

// Stops at the first line that does not read, with the reason in `error`. Records read up to then
// stay in m_records, so false means that the contents are not complete.
bool HallRewards::load(const std::string& text, std::string& error) {
    auto lines = datafiles::readLines(text, error);
    if (!lines)
        return false;
    std::set<std::string> countedTurns;  // the records that say how many card turns they took
    for (const datafiles::Line& line : *lines) {
        // The last dot separates the field, so an account key may hold dots itself: "a.b.turns" is
        // field "turns" of "a.b".
        const size_t dot = line.key.rfind('.');
        const std::string key = dot == std::string::npos ? std::string() : line.key.substr(0, dot);
        const std::string field = dot == std::string::npos ? std::string() : line.key.substr(dot + 1);
        Record& record = m_records[key];
        // The pointers lead into the record of this very line, which is why the table is made anew
        // for each one.
        const std::map<std::string, uint32_t*> counts = {
            {"taskday", &record.taskDay},     {"turnday", &record.turnDay},     {"turns", &record.turnsTaken},
            {"rolls", &record.rolls},         {"cardday", &record.cardDay},     {"claims", &record.claims},
            {"cardturns", &record.cardTurns}, {"carddraws", &record.cardDraws},
        };
        // A line without an account key starts as unread. The empty branch below then keeps it
        // away from the field readers, and it ends in the error after the chain.
        bool read = !key.empty();
        if (!read) {
        } else if (auto count = counts.find(field); count != counts.end()) {
            read = datafiles::number(line.value, *count->second);
            if (field == "cardturns")
                countedTurns.insert(key);
        } else if (field == "tasks") {
            read = numbers(line.value, record.tasksTaken);
        } else if (field == "items") {
            read = numbers(line.value, record.itemsOwned);
            // An older file numbered the items 101 to 103.
            std::set<uint32_t> renumbered;
            // 101 becomes 201 and 103 becomes 203, while 7 stays 7. A second set is filled because
            // the members of a set cannot be changed in place.
            for (uint32_t id : record.itemsOwned)
                renumbered.insert(id >= 101 && id <= 103 ? id + 100 : id);
            record.itemsOwned = renumbered;
        } else if (field == "codes") {
            for (const std::string& code : split(line.value, ','))
                record.codesUsed.insert(code);
        } else if (field == "history") {
            for (const std::string& entry : split(line.value, ';')) {
                const std::vector<std::string> parts = split(entry, '|');
                Record::Claim claim;
                // Entries of an older file have no time and no code.
                read = read && (parts.size() == 4 || parts.size() == 6) &&
                       datafiles::number(parts[0], claim.id) && datafiles::number(parts[3], claim.value) &&
                       (parts.size() == 4 || datafiles::number(parts[4], claim.time));
                // Leaves only the loop over the entries. The line is then refused by the common
                // check below, before the half-read claim is added.
                if (!read)
                    break;
                claim.name = parts[1];
                claim.state = parts[2];
                if (parts.size() == 6)
                    claim.code = parts[5];
                record.history.push_back(claim);
            }
        } else {
            // An unknown field fails the whole load rather than being passed over.
            read = false;
        }
        if (!read) {
            error = "line " + std::to_string(line.number) + ": \"" + datafiles::printable(line.key) +
                    "\" is no field of a player's rewards, or its value does not read";
            return false;
        }
    }
    // An older file knew one card a day: its card day is a day with one turn taken.
    for (auto& [key, record] : m_records) {
        // A record with a card day but no "cardturns" line gets one turn for that day. A record
        // that states its turns keeps them, even when they are zero.
        if (record.cardDay != 0 && !countedTurns.count(key))
            record.cardTurns = 1;
    }
    return true;
}

// Replaces the account's whole row, so the record passed in must be complete and not just the
// changed fields. It leaves m_records alone; pay updates that after the store has succeeded.
bool HallRewards::storeRecord(const std::string& account, const Record& record) {
    std::string history;
    for (const Record::Claim& claim : record.history) {
        // A claim is written like "7|Tablora cup|Being delivered|800|1700000000|CUP", six parts in
        // the order load expects. An empty code still leaves its last "|", so the count stays six.
        history += (history.empty() ? "" : ";") + std::to_string(claim.id) + "|" + claim.name + "|" +
                   claim.state + "|" + std::to_string(claim.value) + "|" + std::to_string(claim.time) + "|" +
                   claim.code;
    }
    // Values are bound by position, so the column list, the question marks and the braces below
    // must keep the same order and number, thirteen each.
    return m_accounts.store().exec(
        "INSERT OR REPLACE INTO rewards (account, taskday, tasks, turnday, turns, rolls, cardday, cardturns, "
        "carddraws, codes, items, claims, history) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {account, int64_t{record.taskDay}, joined(record.tasksTaken), int64_t{record.turnDay},
         int64_t{record.turnsTaken}, int64_t{record.rolls}, int64_t{record.cardDay},
         int64_t{record.cardTurns}, int64_t{record.cardDraws}, joined(record.codesUsed),
         joined(record.itemsOwned), int64_t{record.claims}, history});
}

// Daily limits hang on this number alone: nothing is reset at midnight. A count stored with
// another day is simply taken as zero by those who read it. Without a clock the day is that of
// time 0.
uint32_t HallRewards::today() const {
    return Events::dayOf(m_now ? m_now() : 0);
}

// Gives no packet for a type it has no handler for. Otherwise the handler does its work and leaves
// the reply, good or refusing, in the request.
std::optional<Packet> HallRewards::handle(const Received& in, const std::string& account) {
    using Handler = void (HallRewards::*)(Request&);
    static const std::map<uint32_t, Handler> kHandlers = {
        {types::kItemDetail, &HallRewards::itemDetail},
        {types::kBuyItem, &HallRewards::buyItem},
        {types::kLuckyRoll, &HallRewards::luckyRoll},
        {types::kInventory, &HallRewards::inventory},
        {types::kUseItem, &HallRewards::useItem},
        {types::kRewardOffers, &HallRewards::rewardOffers},
        {types::kTakeReward, &HallRewards::takeReward},
        {types::kGiftCode, &HallRewards::giftCode},
        {types::kLuckyInfo, &HallRewards::luckyInfo},
        {types::kOpenCard, &HallRewards::openCard},
        {types::kTaskList, &HallRewards::taskList},
        {types::kTaskReward, &HallRewards::taskReward},
        {types::kRewardHistory, &HallRewards::rewardHistory},
        {types::kAgentList, &HallRewards::agentList},
    };
    const auto handler = kHandlers.find(in.type);
    if (handler == kHandlers.end())
        return std::nullopt;
    Request request(in, account);
    (this->*handler->second)(request);
    return request.answer;
}

// Moves money and changes the record as one step. Positive amounts are credited and negative ones
// taken. On true the handler still has to set its answer; on false the refusal is set already and
// it should just return.
bool HallRewards::pay(Request& request, int64_t coins, int64_t chips,
                      const std::function<void(Record&)>& edit) {
    // The edit works on a copy, and it has run before the balance is checked. It should therefore
    // touch nothing but the record it is given, since a refused payment throws only that copy
    // away.
    Record changed = m_records[request.account];
    edit(changed);
    // The row is written from within the move, so that a failed write makes the move fail too and
    // coins and record do not part ways.
    const Accounts::Moved moved = m_accounts.move({{request.account, coins, chips}},
                                                  [&] { return storeRecord(request.account, changed); });
    if (moved == Accounts::Moved::Ok) {
        // The record is overwritten in place, so a reference to it that a handler took before the
        // payment shows the new counts from here on.
        m_records[request.account] = changed;
        return true;
    }
    if (moved == Accounts::Moved::TooLow)
        request.refuse(kTooLittle, "Your balance does not cover the price.");
    else
        request.refuse(kNotStored, kNotStoredText);
    return false;
}

// --- Daily tasks ---

void HallRewards::taskList(Request& request) {
    const Account* account = m_accounts.find(request.account);
    const Record& record = m_records[request.account];
    std::string rows;
    for (const Task& task : tasks()) {
        // A task without wins is shown as 1 of 1. Ten wins with 4 won shows 4 of 10 and state 0;
        // with 12 won the progress is held at 10 and the state is 1.
        const uint32_t target = std::max<uint32_t>(task.wins, 1);
        const uint32_t progress = task.wins == 0 ? 1 : std::min(account ? account->numbers.wins : 0, target);
        const bool taken = record.taskDay == today() && record.tasksTaken.count(task.id);
        // State 2 is a reward taken today, 1 one that can be taken and 0 one not reached. The task
        // list left from another day is ignored, so a taken task opens again the next day.
        const uint8_t state = taken ? 2 : progress >= target ? 1 : 0;
        // The client gets five four-byte numbers, one state byte and two null-closed texts per
        // task. The lengths are part of the format, since nothing else marks where a field ends.
        rows += bigEndian(task.id, 4) + bigEndian(progress, 4) + bigEndian(target, 4) +
                bigEndian(task.coins, 4) + bigEndian(task.chips, 4) + bigEndian(state, 1) + str(task.name) +
                str(task.detail);
    }
    request.answer = request.ok().bytes(95, rows);
}

void HallRewards::taskReward(Request& request) {
    uint32_t id = 0;
    if (!request.u32(96, "task id", id))
        return;
    const auto task =
        std::find_if(tasks().begin(), tasks().end(), [id](const Task& t) { return t.id == id; });
    if (task == tasks().end())
        return request.refuse(kNoSuchThing, "There is no such task.");
    const Account* account = m_accounts.find(request.account);
    // The same condition as state 1 in taskList, so a task shown as ready is not refused here.
    // Zero wins needed passes for any account.
    if (!account || account->numbers.wins < task->wins)
        return request.refuse(kNotYet, "That task is not done yet.");
    const Record& record = m_records[request.account];
    const uint32_t day = today();
    if (record.taskDay == day && record.tasksTaken.count(id))
        return request.refuse(kAlreadyTaken, "You have had that task's reward today.");
    // The list is cleared only when the day has changed, and before the new day is set. In the
    // other order the days would match and yesterday's tasks would count as taken today.
    if (!pay(request, task->coins, task->chips, [day, id](Record& r) {
            if (r.taskDay != day)
                r.tasksTaken.clear();
            r.taskDay = day;
            r.tasksTaken.insert(id);
        }))
        return;
    // Looked up again because the reply carries the balances after the payment.
    account = m_accounts.find(request.account);
    Packet reply = request.ok();
    reply.u32(18, account->freeBalance).u32(96, id).u32(80, account->goldBalance);
    // An amount of zero is left out of the reply: the "First win" task pays 5 chips and no coins,
    // so tag 102 is sent and tag 97 is not.
    if (task->coins)
        reply.u32(97, task->coins);
    if (task->chips)
        reply.u32(102, task->chips);
    request.answer = reply;
}

// --- The wheel, the card and gift codes ---

uint32_t HallRewards::cardTurnsLeft(const std::string& account) {
    const Record& record = m_records[account];
    // Turns counted on another day do not matter today, so such a record has its full allowance.
    const uint32_t taken = record.cardDay == today() ? record.cardTurns : 0;
    // The cap keeps the unsigned subtraction from wrapping: with 2 turns allowed and 3 on record
    // the result is 0, not 4294967295.
    return kCardTurnsADay - std::min(taken, kCardTurnsADay);
}

void HallRewards::luckyInfo(Request& request) {
    request.answer = request.ok().u32(86, cardTurnsLeft(request.account));
}

void HallRewards::luckyRoll(Request& request) {
    uint8_t type = 0;
    if (!request.byte(54, "turn type (0 free, 1 paid)", type))
        return;
    if (type > 1)
        return request.refuse(kBadField, "The turn type is 0 (free) or 1 (paid).");
    // The day is read once and used for both the check and the edit, so a turn taken around
    // midnight is counted on the day it was checked against.
    const uint32_t day = today();
    const Record& record = m_records[request.account];
    const uint32_t taken = record.turnDay == day ? record.turnsTaken : 0;
    const Account* account = m_accounts.find(request.account);
    if (!account)
        return request.refuse(kNotStored, kNotStoredText);
    if (type == 0 && taken >= kFreeTurnsADay)
        return request.refuse(kAlreadyTaken, "You have no free turn left today.");
    // The full price must be in hand before the turn, even when the slot about to come up would
    // pay more than it costs.
    if (type == 1 && account->freeBalance < kRollPrice)
        return request.refuse(kTooLittle, "A turn costs " + std::to_string(kRollPrice) + " coins.");
    // Turns go round the wheel in order. After 10 turns the next is slot 10 % 8 = 2, which pays
    // 1000 coins. The slot is worked out before pay, which raises the count that `record` refers
    // to.
    const uint32_t slot = record.rolls % wheel().size();
    const Prize prize = wheel()[slot];
    // A paid turn's price comes off the prize.
    const int64_t price = type == 1 ? kRollPrice : 0;
    // Prize and price are settled as one movement, which can be negative: a paid turn on an empty
    // slot just takes the price. A free turn moves the prize alone.
    const bool paid = pay(request, int64_t{prize.coins} - price, prize.chips, [day, type](Record& r) {
        if (r.turnDay != day)
            r.turnsTaken = 0;
        r.turnDay = day;
        // Only free turns use up the day's allowance, but both kinds advance `rolls`, so a paid
        // turn also moves the wheel on for the next free one.
        if (type == 0)
            ++r.turnsTaken;
        ++r.rolls;
    });
    if (!paid)
        return;
    account = m_accounts.find(request.account);
    request.answer = request.ok()
                         .u8(34, static_cast<uint8_t>(slot))
                         .u32(18, account->freeBalance)
                         .u32(80, account->goldBalance);
}

void HallRewards::openCard(Request& request) {
    const uint32_t day = today();
    if (cardTurnsLeft(request.account) == 0)
        return request.refuse(kAlreadyTaken, "You have turned today's cards already.");
    // The count of draws is not reset with the day, so the order goes on where it stopped. After 9
    // draws the next card is 9 % 7 = 2, the item.
    const CardPrize prize = cardPrizes()[m_records[request.account].cardDraws % cardPrizes().size()];
    // A card with an item or with nothing leaves both amounts at zero. pay still runs for it,
    // because the turn has to be stored all the same.
    const int64_t coins = prize.kind == CardKind::Coins ? prize.amount : 0;
    const int64_t gold = prize.kind == CardKind::Gold ? prize.amount : 0;
    // The turn, the draw and an item won are stored with the credit, all or none.
    if (!pay(request, coins, gold, [day, prize](Record& r) {
            // The old card day must be compared before the next line overwrites it; otherwise
            // turns of earlier days would be carried into today.
            r.cardTurns = r.cardDay == day ? r.cardTurns + 1 : 1;
            r.cardDay = day;
            ++r.cardDraws;
            if (prize.kind == CardKind::Item)
                r.itemsOwned.insert(kCardItem);
        }))
        return;
    // Tag 18 holds the prize's amount here, not the balance that it carries in luckyRoll's reply.
    request.answer = request.ok().u8(54, static_cast<uint8_t>(prize.kind)).u32(18, prize.amount);
}

void HallRewards::giftCode(Request& request) {
    std::string code = request.in.value(101);
    // Makes "welcome" match "WELCOME". The code is also remembered in this raised form, so typing
    // it in another case does not make it new. toupper needs the unsigned value, since a negative
    // one is undefined.
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const auto found = std::find_if(giftCodes().begin(), giftCodes().end(),
                                    [&code](const GiftCode& g) { return code == g.code; });
    if (found == giftCodes().end())
        return request.refuse(kNoSuchThing, "There is no such gift code.");
    if (m_records[request.account].codesUsed.count(code))
        return request.refuse(kCodeUsed, "You have used that gift code already.");
    // The code is marked as used in the same step that pays for it, so a failed store leaves it
    // unused and a paid one cannot be paid again.
    if (!pay(request, found->coins, found->chips, [&code](Record& r) { r.codesUsed.insert(code); }))
        return;
    const Account* account = m_accounts.find(request.account);
    request.answer = request.ok().u32(80, account->goldBalance).u32(18, account->freeBalance);
}

// --- The shop, the inventory and avatars ---

// The item the request names in tag 34; null, with the request refused, when there is none.
const HallRewards::Item* HallRewards::askedItem(Request& request) {
    uint32_t id = 0;
    if (!request.u32(34, "item id", id))
        return nullptr;
    const Item* item = findItem(id);
    if (!item)
        request.refuse(kNoSuchThing, "There is no such item.");
    return item;
}

void HallRewards::itemDetail(Request& request) {
    const Item* item = askedItem(request);
    if (!item)
        return;
    // Tag 54 is the currency of the price: 0 coins, 1 gold.
    request.answer = request.ok().u32(36, item->price).u32(35, item->lifetime).u8(54, item->gold ? 1 : 0);
}

// Avatars up to kAvatars belong to everyone without standing in a record; other ids count only
// when the record holds them. `account` has to be an account key, as the records are kept by it.
bool HallRewards::owns(const std::string& account, uint32_t id) {
    return isAvatar(id) && id <= kAvatars ? true : m_records[account].itemsOwned.count(id) != 0;
}

void HallRewards::buyItem(Request& request) {
    const Item* item = askedItem(request);
    if (!item)
        return;
    const uint32_t id = item->id;
    // Tested before the price, which also keeps the avatars that cost nothing from being bought.
    if (owns(request.account, id))
        return request.refuse(kAlreadyTaken, "You have that item already.");
    const Account* account = m_accounts.find(request.account);
    // Only the balance in the item's own currency counts. A missing account is treated as having
    // nothing and is refused by the price.
    const uint32_t balance = !account ? 0 : item->gold ? account->goldBalance : account->freeBalance;
    if (balance < item->price)
        return request.refuse(kTooLittle, "That item costs " + std::to_string(item->price) +
                                              (item->gold ? " gold." : " coins."));
    // Widened before the sign is changed: negating the unsigned 100 would give 4294967196 and turn
    // the price into a credit.
    const int64_t price = -int64_t{item->price};
    if (!pay(request, item->gold ? 0 : price, item->gold ? price : 0,
             [id](Record& r) { r.itemsOwned.insert(id); }))
        return;
    // A bought avatar is taken into use at once, as the shop shows it.
    if (isAvatar(id) && !m_accounts.update(request.account, [id](Account& a) { a.numbers.avatar = id; }))
        return request.refuse(kNotStored, kNotStoredText);
    request.answer = request.ok();
}

void HallRewards::inventory(Request& request) {
    uint8_t type = 0;
    if (!request.byte(54, "inventory type (0 avatars, 4 items)", type))
        return;
    // An empty name in tag 4 means the player's own inventory; a name shows that player's. It is
    // looked up first among the accounts and then among the residents.
    const std::string name = request.in.value(4);
    const Account* account = m_accounts.find(name.empty() ? request.account : name);
    // A row has 13 bytes: id, days and a zero of four bytes each, then one byte that is 1 for what
    // is in use.
    const auto row = [](uint32_t id, uint32_t days, bool inUse) {
        return bigEndian(id, 4) + bigEndian(days, 4) + bigEndian(0, 4) + bigEndian(inUse ? 1 : 0, 1);
    };
    std::string rows;
    if (!account) {
        // A resident owns no account's goods: a fixed list, its avatar and the first item.
        const Resident* resident = m_residents ? m_residents->find(name) : nullptr;
        if (!resident)
            return request.refuse(kNoSuchThing, "There is no such player.");
        if (type == 0)
            rows = row(resident->numbers.avatar, 0, true);
        else if (type == 4)
            rows = row(201, findItem(201)->lifetime, false);
        request.answer = request.ok().u8(54, type).bytes(85, rows);
        return;
    }
    // The name in the request may be written differently from the key, so the key is made from the
    // account found. With the raw name, m_records would open a new, empty record.
    const std::string key = Accounts::keyOf(account->name);
    // The avatars are tried one by one through owns, since the ones everyone has are in no record.
    // A type other than 0 or 4 is answered with an empty list, not refused.
    if (type == 0) {
        for (uint32_t avatar = 1; avatar <= kLastAvatar; ++avatar) {
            if (owns(key, avatar))
                rows += row(avatar, 0, avatar == account->numbers.avatar);
        }
    } else if (type == 4) {
        for (uint32_t id : m_records[key].itemsOwned)
            rows += row(id, findItem(id) ? findItem(id)->lifetime : 0, id == account->numbers.avatar);
    }
    request.answer = request.ok().u8(54, type).bytes(85, rows);
}

void HallRewards::useItem(Request& request) {
    uint32_t id = 0;
    if (!request.u32(34, "item id", id))
        return;
    // The avatars a player owns are the items he uses from the profile.
    if (!isAvatar(id) || !owns(request.account, id))
        return request.refuse(kItemNotUsable, "That item cannot be used.");
    // Only the number of the avatar in use changes; the player's record and balances are not
    // touched, so this goes past pay.
    if (!m_accounts.update(request.account, [id](Account& a) { a.numbers.avatar = id; }))
        return request.refuse(kNotStored, kNotStoredText);
    request.answer = request.ok();
}

// --- VIP rewards, their history and the agents ---

void HallRewards::rewardOffers(Request& request) {
    uint8_t type = 0;
    if (!request.byte(54, "reward type (0 cards, 1 items)", type))
        return;
    std::string rows;
    // A type that no offer has gives an empty list with a good result. takeReward differs in this:
    // it treats any type but 0 as goods.
    for (const Offer& offer : offers()) {
        if (offer.type == type)
            rows += str(offer.code) + str(offer.name) + str(imageOf(offer)) + bigEndian(offer.value, 4) +
                    bigEndian(offer.price, 4);
    }
    request.answer = request.ok().u8(54, type).bytes(85, rows);
}

void HallRewards::takeReward(Request& request) {
    uint8_t type = 0;
    if (!request.byte(54, "reward type (0 cards, 1 items)", type))
        return;
    const std::string code = request.in.value(34);
    const auto offer = std::find_if(offers().begin(), offers().end(), [&](const Offer& o) {
        // Types are compared as card or not card, so any non-zero type finds the goods. A code
        // asked for under the wrong kind is not found, which keeps goods from being taken without
        // the address check below.
        return o.code == code && (o.type == 0) == (type == 0);
    });
    if (offer == offers().end())
        return request.refuse(kNoSuchThing, "There is no such reward.");
    if (type != 0) {
        // Goods need all five fields filled. They are checked for content here and are not written
        // into the claim.
        for (int32_t tag : {15, 25, 94, 4, 17}) {
            if (request.in.value(tag).empty())
                return request.refuse(kBadField, "The delivery address is not complete.");
        }
    }
    const Account* account = m_accounts.find(request.account);
    if (!account || account->goldBalance < offer->price)
        return request.refuse(kTooLittle, "That reward costs " + std::to_string(offer->price) + " chips.");
    // Numbers start at 1 and come from a counter of their own. The history's length would not do,
    // since old entries are dropped and numbers would then repeat.
    const uint32_t claim = m_records[request.account].claims + 1;
    const bool stored = pay(request, 0, -int64_t{offer->price}, [&](Record& r) {
        r.claims = claim;
        // The time is clamped because the claim keeps it in 32 bits: a clock below zero gives 0
        // and one beyond the limit gives 4294967295. Goods and cards differ in the state text
        // alone.
        r.history.push_back({claim, offer->name, type == 0 ? "Sent" : "Being delivered", offer->price,
                             static_cast<uint32_t>(std::clamp<int64_t>(m_now ? m_now() : 0, 0,
                                                                       std::numeric_limits<uint32_t>::max())),
                             offer->code});
        // One claim is added at a time, so dropping the oldest one is enough to hold a list that
        // was within the limit.
        if (r.history.size() > kHistoryKept)
            r.history.erase(r.history.begin());
    });
    if (!stored)
        return;
    Packet reply = request.ok();
    reply.u8(54, type);
    // Claim 7 gives "TEST-100007" and "SERIAL-7". The numbers follow from the claim, so two claims
    // of one player differ, but different players can get the same ones.
    if (type == 0) {
        // Test cards: plainly not real ones.
        reply.text(78, "TEST-" + std::to_string(100000 + claim)).text(77, "SERIAL-" + std::to_string(claim));
    }
    request.answer = reply;
}

void HallRewards::rewardHistory(Request& request) {
    std::string rows;
    // Claims go out oldest first, as they were appended. A row is the value, the two texts, four
    // zero bytes and the time; the state text stays in the record and is not sent.
    for (const Record::Claim& claim : m_records[request.account].history)
        rows += bigEndian(claim.value, 4) + str(claim.code) + str(claim.name) + bigEndian(0, 4) +
                bigEndian(claim.time, 4);
    request.answer = request.ok().bytes(85, rows);
}

void HallRewards::agentList(Request& request) {
    request.answer = request.ok().text(79, agents());
}

}  // namespace testserver
