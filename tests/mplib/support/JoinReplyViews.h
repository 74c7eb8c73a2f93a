// The replies to the sit request as hand-written fixtures of their views, each with its players in
// the form of its game: built once here for the join reply tests.
#pragma once

#include <string>
#include <vector>

#include "ViewFixture.h"
#include "mplib/StructTaLaPlayer.h"

namespace join_replies {

using Players = std::vector<StructTaLaPlayer>;

enum class Form { Betting, Poker, Hand, Shedding, Dice };

// Two seated players in one form, as bytes and as records: Ann holding two cards (where the form
// carries cards) and Bob, without a Facebook id, with zeros where the form allows.
struct Seated {
    std::string bytes;
    Players players;
};
Seated seated(Form form);

// The balance and the balance the player sat down with, which most replies carry.
template <class P>
void stakes(P& p) {
    FIELD(p, Balance, uint32_t, 18, view_fixture::x("00 00 03 E8"), 1000);
    FIELD(p, OriginBalance, uint32_t, 55, view_fixture::x("00 00 01 F4"), 500);
}

// The card tables' replies.
std::vector<view_fixture::View> cardTableViews();
// The dice tables' replies.
std::vector<view_fixture::View> diceTableViews();

}  // namespace join_replies
