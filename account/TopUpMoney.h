// The money sums of the top-up screens: the amount typed, read without wrapping, what the receiver
// gets after the fee, counted exactly, and a card's value with the promotion's bonus.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mplib/Records.h"

namespace topup {

// The share the receiver gets: amount x (100 - fee) / 100 in whole numbers, rounded down (a fee
// above 100 counts as 100).
uint32_t afterFee(uint32_t amount, uint8_t feePercent);

// The amount a text names. `wholeText`: only digits are a number (an empty text is 0); otherwise
// the leading digits are read and anything after them ignored (none: 0). Digits past
// 4,294,967,295 are not a number.
std::optional<uint32_t> amountOf(const std::string& text, bool wholeText);

// Whether every byte of the text is a digit 0 to 9 (an empty text is).
bool isDigits(const std::string& text);

// The promotion step a card of the value takes: the first whose card value in thousands reaches
// it, else the first step; null for no steps.
const StructPromotion* promotionFor(const std::vector<StructPromotion>& steps, uint32_t cardValue);

// The card's value with the bonus percent added, (value / 100) x percent, counted in 64 bits.
uint64_t withBonus(uint32_t cardValue, uint32_t percent);

// An amount of any size with dot thousands separators ("20.000.000.500.000").
std::string dotted(uint64_t amount);

}  // namespace topup
