// Checked use of numbers that come from the server: a seat number, a card index or a count is
// checked against what it indexes before it is used, and one that does not fit answers "out of
// range" with one log line instead of reading or writing outside the array.
//
//     if (Seat* seat = mp::checkedAt(m_seats, position, "seat")) seat->show(player);
//     for (size_t i = 0; i < mp::checkedCount(count, m_cards.size(), "card"); ++i) ...
#pragma once

#include <cstddef>
#include <iterator>
#include <type_traits>

#include "engine/Log.h"

namespace mp {

// Whether `index` lies in [0, size). Otherwise logs one line naming `what` and returns false.
template <class Index>
bool inRange(Index index, size_t size, const char* what) {
    static_assert(std::is_integral_v<Index>, "an index is a whole number");
    bool ok;
    if constexpr (std::is_signed_v<Index>) {
        ok = index >= 0 && static_cast<unsigned long long>(index) < size;
    } else {
        ok = static_cast<unsigned long long>(index) < size;
    }
    if (!ok) {
        if constexpr (std::is_signed_v<Index>) {
            engine::Log::print("[mp::inRange] %s %lld out of range (%zu)\n", what,
                               static_cast<long long>(index), size);
        } else {
            engine::Log::print("[mp::inRange] %s %llu out of range (%zu)\n", what,
                               static_cast<unsigned long long>(index), size);
        }
    }
    return ok;
}

// The element at `index` of an array, vector or anything with size() and [], or null (with one
// log line) when the index lies outside.
template <class Container, class Index>
auto checkedAt(Container& items, Index index, const char* what) -> decltype(&items[0]) {
    if (!inRange(index, std::size(items), what)) {
        return nullptr;
    }
    return &items[static_cast<size_t>(index)];
}

// A count cut to what there is room for: `count` when it fits in `room`, otherwise `room` (and
// one log line); a negative count is 0.
template <class Count>
size_t checkedCount(Count count, size_t room, const char* what) {
    static_assert(std::is_integral_v<Count>, "a count is a whole number");
    if constexpr (std::is_signed_v<Count>) {
        if (count < 0) {
            engine::Log::print("[mp::checkedCount] %s count %lld out of range (%zu)\n", what,
                               static_cast<long long>(count), room);
            return 0;
        }
    }
    if (static_cast<unsigned long long>(count) > room) {
        engine::Log::print("[mp::checkedCount] %s count %llu out of range (%zu)\n", what,
                           static_cast<unsigned long long>(count), room);
        return room;
    }
    return static_cast<size_t>(count);
}

}  // namespace mp
