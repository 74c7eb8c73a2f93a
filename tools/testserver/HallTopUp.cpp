// The hall's money handlers: the top-up packages and bonus steps, the scratch card with its
// balance push after the top-up delay, the test store receipts, the gold-to-coin exchange, the
// gold transfer between accounts, whose password or PIN digest is checked on a worker like a
// sign-in's, and the older top-up screen's account information and PIN set-up.
#include "tools/testserver/HallTopUp.h"

#include <algorithm>
#include <cstdint>

#include "tools/testserver/HallExchange.h"
#include "tools/testserver/HallProfile.h"
#include "tools/testserver/Residents.h"

namespace testserver {
namespace topup {

std::vector<TestCard> defaultTestCards() {
    return {
        {"VTT", "111122223333", "10000000001", 50000},
        {"VMS", "444455556666", "20000000002", 100000},
    };
}

bool isTestReceipt(const std::string& transactionId) {
    const std::string prefix = kTestReceiptPrefix;
    return transactionId.size() > prefix.size() && transactionId.compare(0, prefix.size(), prefix) == 0 &&
           std::all_of(transactionId.begin() + static_cast<std::ptrdiff_t>(prefix.size()),
                       transactionId.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isPin(const std::string& pin) {
    return pin.size() >= kShortestPin && pin.size() <= kLongestPin &&
           std::all_of(pin.begin(), pin.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
           });
}

uint32_t afterFee(uint32_t amount, uint8_t feePercent) {
    // The receiver's share is rounded down, as the transfer screen shows it before sending.
    const uint64_t share = static_cast<uint64_t>(amount) * (100 - std::min<uint8_t>(feePercent, 100)) / 100;
    return static_cast<uint32_t>(share);
}

}  // namespace topup

namespace {

constexpr uint32_t kBalancePush = 275;

// A record text as the client reads it: its bytes and a zero byte.
std::string str(const std::string& text) {
    return text + std::string(1, '\0');
}

// Little-endian, as the bonus steps carry their numbers.
std::string littleEndian32(uint32_t value) {
    std::string out;
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xff);
    return out;
}

// The SMS packages and their carriers: carrier, two SMS texts, price, chips and bonus percent.
std::string smsPackageRecords() {
    struct Package {
        const char* carrier;
        const char* text1;
        const char* text2;
        uint32_t price;
        uint32_t amount;
        uint8_t bonus;
    };
    static const Package kPackages[] = {
        {"VTT", "TABLORA NAP", "8755", 15000, 15000, 0},
        {"VTT", "TABLORA NAP", "8655", 10000, 10000, 0},
        {"VMS", "TABLORA NAP", "8755", 15000, 15000, 5},
    };
    std::string rows;
    for (const Package& p : kPackages)
        rows += str(p.carrier) + str(p.text1) + str(p.text2) + bigEndian(p.price, 4) +
                bigEndian(p.amount, 4) + bigEndian(p.bonus, 1);
    return rows;
}

std::string carrierRecords() {
    return str("VTT") + str("Viettel") + bigEndian(1, 1) + bigEndian(15000, 4) + str("VMS") +
           str("Mobifone") + bigEndian(0, 1) + bigEndian(15000, 4);
}

// Card payments: package id, price in hundredths, gold and bonus percent.
std::string cardPackageRecords() {
    std::string rows;
    for (const topup::CardPackage& p : topup::kCardPackages)
        rows += str(p.code) + bigEndian(p.priceHundredths, 4) + bigEndian(p.gold, 4) + bigEndian(p.bonus, 1);
    return rows;
}

// Bonus steps: card value in thousands and bonus percent.
std::string bonusStepRecords() {
    return littleEndian32(50) + littleEndian32(5) + littleEndian32(100) + littleEndian32(10);
}

}  // namespace

void Hall::smsPackages(Exchange& exchange) {
    if (!session(exchange.in())) {
        exchange.reply(failure(149, kNotSignedIn, kNotSignedInText));
        return;
    }
    exchange.reply(Packet(149).u32(1, 0).bytes(79, smsPackageRecords()).bytes(46, carrierRecords()));
}

void Hall::cardPackages(Exchange& exchange) {
    if (!session(exchange.in())) {
        exchange.reply(failure(92, kNotSignedIn, kNotSignedInText));
        return;
    }
    exchange.reply(Packet(92).u32(1, 0).bytes(79, cardPackageRecords()));
}

void Hall::cardBonusSteps(Exchange& exchange) {
    if (!session(exchange.in())) {
        exchange.reply(failure(139, kNotSignedIn, kNotSignedInText));
        return;
    }
    exchange.reply(Packet(139).u32(1, 0).bytes(85, bonusStepRecords()));
}

void Hall::scratchCard(Exchange& exchange) {
    const Received& in = exchange.in();
    Session* player = session(in);
    if (!player) {
        exchange.reply(failure(90, kNotSignedIn, kNotSignedInText));
        return;
    }
    const auto card = std::find_if(
        m_settings.testCards.begin(), m_settings.testCards.end(), [&in](const topup::TestCard& c) {
            return c.telco == in.value(89) && c.number == in.value(78) && c.serial == in.value(77);
        });
    PendingTopUp pending{now() + m_settings.topUpDelay, player->account, topup::kCardRefused};
    if (card != m_settings.testCards.end()) {
        const uint32_t gold = card->gold;
        const bool stored = m_accounts.update(player->account, [gold](Account& account) {
            account.goldBalance =
                static_cast<uint32_t>(std::min<uint64_t>(uint64_t{account.goldBalance} + gold, UINT32_MAX));
        });
        if (!stored) {
            exchange.reply(failure(90, kContentInvalid, "The top-up could not be stored."));
            return;
        }
        pending.kind = topup::kBalanceChanged;
    }
    // The card is being looked at: the push says how it went.
    exchange.reply(Packet(90).u32(1, 0));
    m_pendingTopUps.push_back(std::move(pending));
    if (m_settings.topUpDelay.count() <= 0)
        pushDueTopUps(exchange);
}

void Hall::pushDueTopUps(Exchange& exchange) {
    const auto at = now();
    std::vector<PendingTopUp> waiting;
    for (PendingTopUp& pending : m_pendingTopUps) {
        if (pending.due > at) {
            waiting.push_back(std::move(pending));
            continue;
        }
        pushBalances(exchange, pending.account, pending.kind, std::string());
    }
    m_pendingTopUps = std::move(waiting);
}

void Hall::pushBalances(Exchange& exchange, const std::string& key, uint8_t kind, const std::string& text) {
    const Account* account = m_accounts.find(key);
    const auto token = m_tokens.find(key);
    const auto signedIn = token == m_tokens.end() ? m_sessions.end() : m_sessions.find(token->second);
    if (!account || signedIn == m_sessions.end())
        return;
    Packet push(kBalancePush);
    push.text(4, account->name).u8(54, kind);
    if (!text.empty())
        push.text(64, text);
    // A refused card changes nothing: the push carries no balance.
    if (kind != topup::kCardRefused)
        push.u32(18, account->freeBalance).u32(80, account->goldBalance);
    exchange.send(signedIn->second.connection, push);
}

void Hall::exchangeOffers(Exchange& exchange) {
    uint8_t type = 0;
    if (!session(exchange.in())) {
        exchange.reply(failure(159, kNotSignedIn, kNotSignedInText));
        return;
    }
    readU8(exchange.in(), 54, type);
    std::string rows;
    for (const topup::ExchangeOffer& offer : topup::kExchangeOffers)
        rows += str(offer.id) + bigEndian(offer.price, 4) + bigEndian(offer.value, 4);
    exchange.reply(Packet(159).u32(1, 0).u8(54, type).bytes(79, rows));
}

void Hall::exchangeChips(Exchange& exchange) {
    Session* player = session(exchange.in());
    if (!player) {
        exchange.reply(failure(161, kNotSignedIn, kNotSignedInText));
        return;
    }
    const std::string id = exchange.in().value(34);
    const auto offer = std::find_if(std::begin(topup::kExchangeOffers), std::end(topup::kExchangeOffers),
                                    [&id](const topup::ExchangeOffer& o) { return id == o.id; });
    if (offer == std::end(topup::kExchangeOffers)) {
        exchange.reply(failure(161, topup::kNoSuchOffer, ""));
        return;
    }
    const Account* account = m_accounts.find(player->account);
    // Gold for coins: the price comes off the gold balance, the value goes to the coins.
    if (!account || account->goldBalance < offer->price) {
        exchange.reply(failure(161, topup::kBalanceTooLow, ""));
        return;
    }
    const Accounts::Moved moved =
        m_accounts.move({{player->account, int64_t{offer->value}, -int64_t{offer->price}}});
    if (moved == Accounts::Moved::TooLow) {
        exchange.reply(failure(161, topup::kBalanceTooLow, ""));
        return;
    }
    if (moved != Accounts::Moved::Ok) {
        exchange.reply(failure(161, kContentInvalid, "The exchange could not be stored."));
        return;
    }
    account = m_accounts.find(player->account);
    exchange.reply(Packet(161).u32(1, 0).u32(18, account->freeBalance).u32(80, account->goldBalance));
}

void Hall::transferInfo(Exchange& exchange) {
    if (!session(exchange.in())) {
        exchange.reply(failure(248, kNotSignedIn, kNotSignedInText));
        return;
    }
    exchange.reply(Packet(248).u32(1, 0).u32(18, m_settings.transferLimit).u8(21, m_settings.transferFee));
}

void Hall::transfer(Exchange& exchange) {
    const Received& in = exchange.in();
    Session* player = session(in);
    const Account* account = player ? m_accounts.find(player->account) : nullptr;
    if (!account) {
        exchange.reply(failure(250, kNotSignedIn, kNotSignedInText));
        return;
    }
    if (!profile::isDigest(in.value(5)) || in.value(18).size() != 4) {
        exchange.reply(
            failure(250, kContentInvalid, "The transfer goes with an amount and the password's digest."));
        return;
    }
    // Wrong passwords count as failed sign-ins of the account, and are slowed down alike.
    if (const long wait = waitBeforeTry(player->account, in.connection)) {
        exchange.reply(
            failure(250, kTooManyTries,
                    "Too many wrong passwords: wait " + std::to_string(wait) + " s and try again."));
        return;
    }
    HashJob job;
    job.message = in;
    job.account = *account;
    startHash(exchange, std::move(job));
}

void Hall::finishTransfer(Exchange& exchange, const HashJob& job) {
    const Received& in = job.message;
    const std::string key = Accounts::keyOf(job.account.name);
    if (!job.matched) {
        noteFailedTry(key, in.connection);
        exchange.reply(failure(250, topup::kWrongPassword, ""));
        return;
    }
    m_accountTries.erase(key);
    // The receiver by user name alone: a full name may be anyone's choosing.
    const std::string receiverName = in.value(15);
    const Account* receiver = m_accounts.find(receiverName);
    // A resident (the agents are residents) takes transfers too; his roster stays as it is.
    const Resident* resident = receiver ? nullptr : m_lobby->residents().find(receiverName);
    uint32_t amount = 0;
    readU32(in, 18, amount);
    // The sender as it is now: what the worker checked against may have changed meanwhile.
    const Account* sender = m_accounts.find(key);
    const std::string receiverKey = receiver ? Accounts::keyOf(receiver->name) : std::string();
    const struct {
        bool refused;
        uint32_t code;
        std::string text;
    } kChecks[] = {
        {!sender, kNotSignedIn, kNotSignedInText},
        {!receiver && !resident, topup::kNoSuchReceiver, ""},
        {receiver && receiverKey == key, topup::kTransferRefused, "You cannot transfer gold to yourself."},
        {amount < topup::kLeastTransfer, topup::kTransferRefused,
         "The least transfer is " + std::to_string(topup::kLeastTransfer) + " gold."},
        {amount > m_settings.transferLimit, topup::kTransferRefused,
         "The most one transfer moves is " + std::to_string(m_settings.transferLimit) + " gold."},
        {sender && sender->goldBalance < amount, topup::kTransferRefused,
         "Your gold balance is too low for this transfer."},
    };
    for (const auto& check : kChecks) {
        if (check.refused) {
            exchange.reply(failure(250, check.code, check.text));
            return;
        }
    }
    const uint32_t received = topup::afterFee(amount, m_settings.transferFee);
    // Both sides in one transaction, the sender's balance checked in it: no half transfer.
    std::vector<Accounts::Move> moves = {{key, 0, -int64_t{amount}}};
    if (receiver)
        moves.push_back({receiverKey, 0, int64_t{received}});
    const Accounts::Moved moved = m_accounts.move(moves);
    if (moved == Accounts::Moved::TooLow) {
        exchange.reply(
            failure(250, topup::kTransferRefused, "Your gold balance is too low for this transfer."));
        return;
    }
    if (moved != Accounts::Moved::Ok) {
        exchange.reply(failure(250, kContentInvalid, "The transfer could not be stored."));
        return;
    }
    exchange.reply(Packet(250).u32(1, 0));
    const std::string senderName = m_accounts.find(key)->name;
    pushBalances(exchange, key, topup::kBalanceChanged, std::string());
    if (receiver)
        pushBalances(exchange, receiverKey, topup::kNoticeAsToast,
                     senderName + " sent you " + std::to_string(received) + " gold.");
}

// --- The older top-up screen ---

void Hall::topUpAccount(Exchange& exchange) {
    Session* player = session(exchange.in());
    const Account* account = player ? m_accounts.find(player->account) : nullptr;
    if (!account) {
        exchange.reply(failure(238, kNotSignedIn, kNotSignedInText));
        return;
    }
    // That screen shows the coins, and asks for a PIN before its exchange while none is set.
    exchange.reply(
        Packet(238).u32(1, 0).u32(80, account->freeBalance).u8(5, account->pinHash.empty() ? 0 : 1));
}

void Hall::setUpPin(Exchange& exchange) {
    Session* player = session(exchange.in());
    const Account* account = player ? m_accounts.find(player->account) : nullptr;
    if (!account) {
        exchange.reply(failure(246, kNotSignedIn, kNotSignedInText));
        return;
    }
    if (!account->pinHash.empty()) {
        exchange.reply(failure(246, topup::kPinRefused, "Your PIN is set up already."));
        return;
    }
    if (!topup::isPin(exchange.in().value(5))) {
        exchange.reply(failure(246, topup::kPinRefused,
                               "A PIN has " + std::to_string(topup::kShortestPin) + " to " +
                                   std::to_string(topup::kLongestPin) + " letters, digits or underscores."));
        return;
    }
    HashJob job;
    job.message = exchange.in();
    job.account = *account;
    startHash(exchange, std::move(job));
}

void Hall::finishPinSetUp(Exchange& exchange, const HashJob& job) {
    const std::string key = Accounts::keyOf(job.account.name);
    const Account* account = m_accounts.find(key);
    // Another set-up of the account may have been stored while this one was hashed.
    if (account && !account->pinHash.empty()) {
        exchange.reply(failure(246, topup::kPinRefused, "Your PIN is set up already."));
        return;
    }
    const std::string hash = job.madeHash;
    if (!account || hash.empty() || !m_accounts.update(key, [&hash](Account& a) { a.pinHash = hash; })) {
        exchange.reply(failure(246, kContentInvalid, "The PIN could not be stored."));
        return;
    }
    exchange.reply(Packet(246).u32(1, 0));
}

// --- Store receipts ---

void Hall::purchaseReceipt(Exchange& exchange) {
    const Received& in = exchange.in();
    const std::string id = in.value(113);
    const std::string product = in.value(115);
    const std::string user = in.value(4);
    const std::string about = "#" + std::to_string(in.connection) + " store receipt " + logged(id) + " of " +
                              logged(product) + " for " + logged(user) + ": ";
    // Only the hall's own test receipts credit, as only its test cards do: no store vouches here.
    const auto package = std::find_if(std::begin(topup::kCardPackages), std::end(topup::kCardPackages),
                                      [&product](const topup::CardPackage& p) { return product == p.code; });
    const Account* account = m_accounts.find(user);
    std::vector<HallStore::Row> used;
    const char* dropped = nullptr;
    if (!topup::isTestReceipt(id))
        dropped = "no test receipt";
    else if (package == std::end(topup::kCardPackages))
        dropped = "no package of the card payments";
    else if (!account)
        dropped = "no such account";
    else if (!m_accounts.store().query("SELECT id FROM receipts WHERE id = ?", {id}, used))
        dropped = "the used receipts cannot be read";
    else if (!used.empty())
        dropped = "credited already";
    if (dropped) {
        log(about + "dropped (" + dropped + ")");
        return;
    }
    const std::string key = Accounts::keyOf(account->name);
    const uint32_t gold = package->gold;
    // The credit and the used id in one transaction: a receipt credits once, also after a restart.
    const Accounts::Moved moved = m_accounts.move({{key, 0, int64_t{gold}}}, [&] {
        return m_accounts.store().exec(
            "INSERT INTO receipts (id, account, product, gold, time) VALUES (?, ?, ?, ?, ?)",
            {id, key, product, int64_t{gold}, calendarSeconds()});
    });
    if (moved != Accounts::Moved::Ok) {
        log(about + "dropped (it could not be stored)");
        return;
    }
    log(about + std::to_string(gold) + " gold credited");
    pushBalances(exchange, key, topup::kBalanceChanged, std::string());
}

}  // namespace testserver
