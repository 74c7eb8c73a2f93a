// What the game hall offers for money: SMS and card-payment packages, the scratch-card bonus
// steps, a few test scratch cards and test store receipts that top up the gold balance,
// gold-to-coin exchange offers, gold transfers between accounts with a fee and a limit, and the
// PIN that the older top-up screen sets up. The handlers are the hall's own
// (HallTopUp.cpp); balances go into the accounts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testserver {
namespace topup {

// A scratch card the hall takes: the carrier, number and serial as the player types them, and
// the gold it credits. Any other card is refused.
struct TestCard {
    std::string telco;
    std::string number;
    std::string serial;
    uint32_t gold = 0;
};
std::vector<TestCard> defaultTestCards();

// A card-payment package (bought through a store): its code, price in hundredths, the gold it
// credits and the bonus percent shown beside it.
struct CardPackage {
    const char* code;
    uint32_t priceHundredths;
    uint32_t gold;
    uint8_t bonus;
};
constexpr CardPackage kCardPackages[] = {
    {"CARD_1", 199, 20000, 0},
    {"CARD_5", 499, 55000, 10},
};

// A store receipt the hall takes: a transaction id of this prefix and digits only, as no real
// store writes one.
constexpr const char* kTestReceiptPrefix = "TEST-";
bool isTestReceipt(const std::string& transactionId);

// The PIN: 6 to 32 letters, digits and underscores, set up once.
constexpr size_t kShortestPin = 6;
constexpr size_t kLongestPin = 32;
bool isPin(const std::string& pin);

// An exchange offer: so much gold for so many coins (the free balance).
struct ExchangeOffer {
    const char* id;
    uint32_t price;  // gold paid
    uint32_t value;  // coins received
};
constexpr ExchangeOffer kExchangeOffers[] = {
    {"X100K", 1000, 100000},
    {"X550K", 5000, 550000},
    {"X1200K", 10000, 1200000},
};

// Transfers: the fee the receiver's share is cut by (percent), the most one transfer moves and
// the least.
constexpr uint8_t kDefaultTransferFee = 2;
constexpr uint32_t kDefaultTransferLimit = 10000000;
constexpr uint32_t kLeastTransfer = 10000;

// The refusals. The client shows its own text for each but the one marked "text".
constexpr uint32_t kBalanceTooLow = 58;
constexpr uint32_t kNoSuchOffer = 59;
constexpr uint32_t kNoSuchReceiver = 100;
constexpr uint32_t kWrongPassword = 20;
constexpr uint32_t kTransferRefused = 39;  // text
constexpr uint32_t kPinRefused = 39;       // text

// The kinds of the balance push: balances changed (a card the hall took, a transfer sent), and
// a card it refused.
constexpr uint8_t kBalanceChanged = 0;
constexpr uint8_t kCardRefused = 1;
// The kind of the push the receiver of a transfer gets: its text as a toast.
constexpr uint8_t kNoticeAsToast = 3;

// The gold the receiver gets of an amount at the fee.
uint32_t afterFee(uint32_t amount, uint8_t feePercent);

}  // namespace topup
}  // namespace testserver
