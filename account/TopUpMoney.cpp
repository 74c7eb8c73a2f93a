// The top-up screens' money sums.
#include "account/TopUpMoney.h"

#include <algorithm>
#include <limits>

namespace topup {

uint32_t afterFee(uint32_t amount, uint8_t feePercent) {
    // The cap keeps the subtraction from going below zero, which would become a huge unsigned
    // number.
    const uint64_t kept = 100 - std::min<uint8_t>(feePercent, 100);
    // The product is taken in 64 bits, since it can pass 32. For 999 at 2 percent: 999 x 98 / 100
    // = 979.
    return static_cast<uint32_t>(static_cast<uint64_t>(amount) * kept / 100);
}

std::optional<uint32_t> amountOf(const std::string& text, bool wholeText) {
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            if (wholeText)
                return std::nullopt;
            break;
        }
        value = value * 10 + static_cast<uint64_t>(c - '0');
        // Checked after each digit, so the 64-bit value can't wrap however long the text is.
        if (value > std::numeric_limits<uint32_t>::max())
            return std::nullopt;
    }
    return static_cast<uint32_t>(value);
}

bool isDigits(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

const StructPromotion* promotionFor(const std::vector<StructPromotion>& steps, uint32_t cardValue) {
    const auto step = std::find_if(steps.begin(), steps.end(), [cardValue](const StructPromotion& p) {
        // The steps are tried in their given order, so they need to rise for the nearest one to be
        // found.
        return uint64_t{p.cardValue} * 1000 >= cardValue;
    });
    if (step != steps.end())
        return &*step;
    return steps.empty() ? nullptr : &steps.front();
}

uint64_t withBonus(uint32_t cardValue, uint32_t percent) {
    // Dividing first drops the part below 100: 10,050 at 5 percent gives 10,050 + 100 x 5 =
    // 10,550.
    return uint64_t{cardValue} + uint64_t{cardValue / 100} * percent;
}

std::string dotted(uint64_t amount) {
    std::string digits = std::to_string(amount);
    // Working from the right keeps the positions still to come valid: 20500000 becomes 20500.000,
    // then 20.500.000.
    for (size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ".");
    return digits;
}

}  // namespace topup
