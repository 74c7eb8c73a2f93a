// A table's per-seat slots, reached only through a checked seat number: a seat outside the
// layout (a server seat the table has no place for) is logged once and answers null.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

#include "mplib/CheckedIndex.h"

template <class Seat, size_t N>
class SeatSlots {
public:
    static constexpr size_t kSlots = N;

    // The slot of `seat` when it lies below `count` (and below N), else null with one log line.
    Seat* at(int seat, int count) {
        const int laidOut = std::min(static_cast<int>(N), count);
        if (!mp::inRange(seat, static_cast<size_t>(std::max(laidOut, 0)), "screen seat"))
            return nullptr;
        return &m_slots[static_cast<size_t>(seat)];
    }
    const Seat* at(int seat, int count) const { return const_cast<SeatSlots*>(this)->at(seat, count); }

    // Every slot, laid out or not, for the layout itself.
    std::array<Seat, N>& all() { return m_slots; }
    const std::array<Seat, N>& all() const { return m_slots; }
    Seat& operator[](size_t slot) { return m_slots[slot]; }
    const Seat& operator[](size_t slot) const { return m_slots[slot]; }
    auto begin() { return m_slots.begin(); }
    auto end() { return m_slots.end(); }
    auto begin() const { return m_slots.begin(); }
    auto end() const { return m_slots.end(); }

private:
    std::array<Seat, N> m_slots{};
};
