// What the game hall offers for money: SMS and card-payment packages, the scratch-card bonus
// steps, a few test scratch cards that top up the gold balance, chip-to-coin exchange offers, and
// gold transfers between accounts with a fee and a limit. The handlers are the hall's own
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

// An exchange offer: so many chips (the free balance) for so many coins (the gold balance).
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
