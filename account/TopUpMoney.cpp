// The transfer form's money sums.
#include "account/TopUpMoney.h"

#include <algorithm>
#include <limits>

namespace topup {

uint32_t afterFee(uint32_t amount, uint8_t feePercent) {
    const uint64_t kept = 100 - std::min<uint8_t>(feePercent, 100);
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
        if (value > std::numeric_limits<uint32_t>::max())
            return std::nullopt;
    }
    return static_cast<uint32_t>(value);
}

}  // namespace topup
