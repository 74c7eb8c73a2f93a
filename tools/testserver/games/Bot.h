// The hall's bots: plain players that always move legally. A shedding bot leads its weakest card in
// the longest combination that holds it and beats the table as cheaply as it can, keeping its
// bombs for twos; a Ta La bot eats what it can, lays its best melds, sends what fits and throws
// away the card its melds miss least.
#pragma once

#include <vector>

#include "tools/testserver/games/SheddingRules.h"
#include "tools/testserver/games/TaLaRules.h"

namespace testserver::games::bot {

// Every combination the hand holds, as the rules classify them (bots and tests draw from these).
std::vector<Cards> combinations(const SheddingRules& rules, const Cards& hand);
// The cards to play on the table (a free lead when its kind is None); empty: pass.
Cards shed(const SheddingRules& rules, const Cards& hand, const Combo& table);
// The weakest card of the hand in the game's order.
Card weakest(const SheddingRules& rules, const Cards& hand);

// The card to discard: one the rules allow whose loss leaves the most points in melds.
Card discard(const TaLaRules& rules, const Cards& hand);
// The cards of the hand that extend the laid melds, leaving at least one card to discard.
Cards sendable(const Cards& hand, const std::vector<Cards>& laidMelds);

}  // namespace testserver::games::bot
