// The money sums of the transfer form: the amount typed, read without wrapping, and what the
// receiver gets after the fee, counted exactly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace topup {

// The share the receiver gets: amount x (100 - fee) / 100 in whole numbers, rounded down (a fee
// above 100 counts as 100).
uint32_t afterFee(uint32_t amount, uint8_t feePercent);

// The amount a text names. `wholeText`: only digits are a number (an empty text is 0); otherwise
// the leading digits are read and anything after them ignored (none: 0). Digits past
// 4,294,967,295 are not a number.
std::optional<uint32_t> amountOf(const std::string& text, bool wholeText);

}  // namespace topup
