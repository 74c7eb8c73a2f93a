// The eight-card Ta La meld search: candidate listing, conflict settling between candidates that
// share a card, and the trace of the search.
#include "tables/common/TaLa8CardAlgorithm.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "tables/common/MeldRules.h"
#include "tables/common/RuleCallCounts.h"

namespace {

using CardRefs = TaLa8CardAlgorithm::CardRefs;
using Candidates = std::vector<Struct8CardSet>;

// Puts the cards of one suit side by side in rising number, so findAllCardSet can collect runs in
// a single pass.
bool sortCardByFormat_and_Number(const StructCard* a, const StructCard* b) {
    if (a->suit != b->suit)
        return a->suit < b->suit;
    return a->number < b->number;
}

bool sortCardByNumber(const StructCard* a, const StructCard* b) {
    return a->number < b->number;
}

void sortRefsByNumber(CardRefs& cards) {
    // The sort is stable, so cards of equal number keep the order they had.
    std::stable_sort(cards.begin(), cards.end(), sortCardByNumber);
}

// More eaten cards first; on equal counts the greater last number first.
bool sortCardSet(const Struct8CardSet& a, const Struct8CardSet& b) {
    if (a.eaten != b.eaten)
        return a.eaten > b.eaten;
    return a.last > b.last;
}

int eatenOf(const CardRefs& cards) {
    // A flag of 1 marks an eaten card.
    return static_cast<int>(
        std::count_if(cards.begin(), cards.end(), [](const StructCard* c) { return c->flag == 1; }));
}

int sumOf(const CardRefs& cards) {
    int sum = 0;
    for (const StructCard* c : cards)
        sum += c->number;
    return sum;
}

// Compares the cards themselves, not the pointers, so a card is found even through another
// pointer.
bool holds(const CardRefs& cards, const StructCard& card) {
    return std::any_of(cards.begin(), cards.end(), [&](const StructCard* c) { return *c == card; });
}

bool share(const Struct8CardSet& a, const Struct8CardSet& b) {
    return std::any_of(a.cards.begin(), a.cards.end(),
                       [&](const StructCard* c) { return holds(b.cards, *c); });
}

void traceCards(const CardRefs& cards) {
    std::string line;
    for (const StructCard* c : cards)
        line += "[" + std::to_string(c->number) + ":" + std::to_string(c->suit) + "]";
    engine::Log::line(line);
}

}  // namespace

TaLa8CardAlgorithm* TaLa8CardAlgorithm::getInstance() {
    static TaLa8CardAlgorithm* instance = nullptr;
    return engine::makeOnce(instance, "TaLa8CardAlgorithm", [] { return new TaLa8CardAlgorithm(); });
}

void TaLa8CardAlgorithm::reset() {
    m_typeSort = 1;
}

// Switches between 0 and 1, starting from the 1 that reset sets. The value goes to withLeftovers
// with each result.
void TaLa8CardAlgorithm::changeTypeSort() {
    m_typeSort = static_cast<uint8_t>(1 - m_typeSort);
}

// Runs the search on pointers and turns the result back into card values. A refused hand or a
// failed search yields no melds, so the whole hand is passed on as leftovers.
TaLa8CardAlgorithm::MeldList TaLa8CardAlgorithm::calculatorMultiCardDeck(Cards hand) {
    if (rules::refusesLongHand(hand, "TaLa8CardAlgorithm"))
        return rules::withLeftovers({}, hand, m_typeSort);
    // The pointers refer to this member copy, not to the parameter. It must not grow or shrink
    // while they are in use, and m_kept still holds such pointers after the call.
    m_hand = hand;
    CardRefs refs;
    for (StructCard& c : m_hand)
        refs.push_back(&c);
    MeldList melds;
    for (const Struct8CardSet& set : getCardSet(refs)) {
        Cards meld;
        for (const StructCard* c : set.cards)
            meld.push_back(*c);
        melds.push_back(meld);
    }
    return rules::withLeftovers(melds, hand, m_typeSort);
}

// Keeps the two lists with the greatest sums and joins them: of sums 30, 24 and 12 the last is
// dropped. Lists of equal sum keep their given order.
TaLa8CardAlgorithm::Cards TaLa8CardAlgorithm::getBestList(MeldList lists) {
    std::stable_sort(lists.begin(), lists.end(),
                     [](const Cards& a, const Cards& b) { return rules::cardSum(a) > rules::cardSum(b); });
    if (lists.size() > 2)
        lists.resize(2);
    return rules::mergeLists(lists);
}

TaLa8CardAlgorithm::Cards TaLa8CardAlgorithm::_merge(MeldList lists) {
    return rules::mergeLists(lists);
}

void TaLa8CardAlgorithm::sortCardByType(Cards& cards) {
    rules::sortByFlag(cards);
}

void TaLa8CardAlgorithm::_sortCardByNumberAndType(Cards& cards) {
    rules::sortLeftoversByNumber(cards);
}

void TaLa8CardAlgorithm::_sortCardByNumberAndTypeInOutside(Cards& cards) {
    rules::pairLeftoversAcross(cards);
}

void TaLa8CardAlgorithm::_sortCardByNumberAndTypeForDeckType(Cards& cards) {
    rules::sortLeftoversBySuit(cards);
}

TaLa8CardAlgorithm::Cards TaLa8CardAlgorithm::_getHalfDeckInTwoVector(const Cards& first,
                                                                      const Cards& second) {
    return rules::halfDeck(first, second);
}

// Adds up set by set, so a card shared by two candidates counts twice.
int TaLa8CardAlgorithm::calculatorScore(const std::vector<Struct8CardSet>& candidates) {
    int sum = 0;
    for (const Struct8CardSet& set : candidates)
        sum += sumOf(set.cards);
    return sum;
}

int TaLa8CardAlgorithm::getScoreListCard(const Cards& cards) {
    return rules::cardSum(cards);
}

// Ids start at 1 and are unique within one search, because getCardSet resets the counter. Kind 0
// is a run of one suit and kind 1 a same-number set.
Struct8CardSet TaLa8CardAlgorithm::makeCandidate(const CardRefs& cards, int32_t kind) {
    Struct8CardSet set;
    set.cards = cards;
    set.id = ++m_counter;
    set.last = cards.empty() ? 0 : cards.back()->number;
    set.eaten = eatenOf(cards);
    set.kind = kind;
    return set;
}

// Lists the runs and same-number sets and tells whether each eaten card has a place in at least
// one of them. It reorders `cards`, first by suit and then by number. A card may enter one run and
// one same-number set; such conflicts are settled later.
bool TaLa8CardAlgorithm::findAllCardSet(std::vector<Struct8CardSet>& candidates, CardRefs& cards) {
    std::stable_sort(cards.begin(), cards.end(), sortCardByFormat_and_Number);
    CardRefs rest = cards;

    // Runs of one suit; a third eaten card in a row never continues a run.
    CardRefs run;
    // A stretch shorter than three cards is dropped without becoming a candidate.
    auto closeRun = [&] {
        if (run.size() >= 3)
            candidates.push_back(makeCandidate(run, 0));
        run.clear();
    };
    for (StructCard* c : cards) {
        const size_t n = run.size();
        // With 4, 5, 6 of one suit eaten and 7, 8 not, the run closes before the 6. The stretch 4,
        // 5 is too short and is dropped, and 6, 7, 8 becomes the candidate.
        const bool twoEatenBefore = n >= 2 && run[n - 1]->flag == 1 && run[n - 2]->flag == 1;
        const bool continues = n > 0 && c->suit == run.back()->suit && c->number == run.back()->number + 1 &&
                               !(c->flag == 1 && twoEatenBefore);
        if (!continues)
            closeRun();
        run.push_back(c);
    }
    // The loop closes a run only when a card breaks it, so the last one has to be closed here.
    closeRun();

    // Same-number candidates; runs and same-number candidates may share cards.
    std::stable_sort(cards.begin(), cards.end(), sortCardByNumber);
    // Each turn takes one block of equal numbers and jumps to its end; only blocks of three or
    // four cards are candidates.
    for (size_t i = 0; i < cards.size();) {
        size_t j = i;
        while (j < cards.size() && cards[j]->number == cards[i]->number)
            ++j;
        if (j - i == 3 || j - i == 4) {
            candidates.push_back(makeCandidate(
                CardRefs(cards.begin() + static_cast<long>(i), cards.begin() + static_cast<long>(j)), 1));
        }
        i = j;
    }

    // Removal goes by pointer. A card in two candidates is already gone the second time, hence the
    // check against the end.
    for (const Struct8CardSet& set : candidates) {
        for (const StructCard* c : set.cards) {
            auto it = std::find(rest.begin(), rest.end(), c);
            if (it != rest.end())
                rest.erase(it);
        }
    }
    return std::none_of(rest.begin(), rest.end(), [](const StructCard* c) { return c->flag == 1; });
}

// Lists the candidates, drops those with too few cards of the player's own, lets pairs settle
// through compareCardSet and decides what is still shared in settleSharedCards. The counter and
// the kept list are reset first, since both belong to a single search. An empty result means no
// melds or a hand that cannot be settled.
std::vector<Struct8CardSet> TaLa8CardAlgorithm::getCardSet(CardRefs cards) {
    m_counter = 0;
    m_kept.clear();
    Candidates candidates;
    if (!findAllCardSet(candidates, cards)) {
        engine::Log::line("Invalid card set");
        return {};
    }
    engine::Log::line("BEGIN");
    // Walks backwards so that an erase does not shift the candidates still to be visited.
    for (size_t i = candidates.size(); i-- > 0;) {
        traceCards(candidates[i].cards);
        const int notEaten = static_cast<int>(candidates[i].cards.size()) - eatenOf(candidates[i].cards);
        // A meld needs at least two cards that were not eaten: three cards of which two are eaten
        // leave only one, so the candidate goes.
        if (notEaten <= 1)
            candidates.erase(candidates.begin() + static_cast<long>(i));
    }
    std::stable_sort(candidates.begin(), candidates.end(), sortCardSet);

    // The candidates stay in place while they are walked; settling appends new ones to the kept list.
    for (size_t a = 0; a < candidates.size(); ++a) {
        // Once a candidate has been emptied it has nothing left to compare, so its inner loop
        // stops.
        for (size_t b = a + 1; b < candidates.size() && !candidates[a].cards.empty(); ++b) {
            compareCardSet(a, b, candidates);
        }
    }
    m_kept.insert(m_kept.end(), candidates.begin(), candidates.end());
    if (!settleSharedCards()) {
        engine::Log::line("Invalid card set");
        m_kept.clear();
        return {};
    }
    // Losing candidates are only emptied while pairs are compared, which keeps indexes and
    // references valid; they are removed here, when the walks are over.
    m_kept.erase(
        std::remove_if(m_kept.begin(), m_kept.end(), [](const Struct8CardSet& s) { return s.cards.empty(); }),
        m_kept.end());
    engine::Log::line("AFTER");
    for (const Struct8CardSet& set : m_kept)
        traceCards(set.cards);
    return m_kept;
}

// Settles the pairs that still share a card by emptying one whole set. It returns false when both
// sets need the shared card's place, and getCardSet then gives up the search.
bool TaLa8CardAlgorithm::settleSharedCards() {
    for (size_t p = 0; p < m_kept.size(); ++p) {
        for (size_t q = p + 1; q < m_kept.size() && !m_kept[p].cards.empty(); ++q) {
            Struct8CardSet& first = m_kept[p];
            Struct8CardSet& second = m_kept[q];
            StructCard shared;
            if (second.cards.empty() || !getSameCard(shared, first.cards, second.cards))
                continue;
            // A candidate gives way when the shared card is its only eaten card (or it has none).
            const bool firstGives = first.eaten == shared.flag;
            const bool secondGives = second.eaten == shared.flag;
            // For example, the shared card is not eaten and each set holds an eaten card: dropping
            // either would leave an eaten card without a meld.
            if (!firstGives && !secondGives)
                return false;
            // If both can go, the smaller sum goes, and on equal sums the earlier one: 3, 4, 5
            // with sum 12 gives way to three fives with sum 15.
            if (firstGives && secondGives) {
                (sumOf(first.cards) <= sumOf(second.cards) ? first : second).cards.clear();
            } else {
                (firstGives ? first : second).cards.clear();
            }
        }
    }
    return true;
}

// Settles one run against one same-number set that share a card. Losers are emptied, not erased,
// so the indexes held by the callers stay valid.
void TaLa8CardAlgorithm::compareCardSet(size_t a, size_t b, std::vector<Struct8CardSet>& candidates) {
    ++rules::ruleCallCounts().candidateCompares;
    Struct8CardSet& first = candidates[a];
    Struct8CardSet& second = candidates[b];
    // Two sets of one kind are skipped because the listing puts a card into at most one run and
    // one same-number set. A pair already marked busy on both sides is left for settleSharedCards.
    if (first.kind == second.kind || (first.busy && second.busy))
        return;
    if (first.cards.empty() || second.cards.empty() || first.id == second.id)
        return;
    const Struct8CardSet& run = first.kind == 0 ? first : second;
    const Struct8CardSet& same = first.kind == 0 ? second : first;
    const int number = same.last;
    // A run covers the numbers from last - size + 1 to last: with last 7 and three cards, only 5,
    // 6 and 7 can meet it. This rules out most pairs before the cards are searched.
    if (!(run.last - static_cast<int>(run.cards.size()) < number && number <= run.last))
        return;
    StructCard shared;
    if (!getSameCard(shared, first.cards, second.cards))
        return;

    auto isThird = [&](const Struct8CardSet& s) { return s.id != first.id && s.id != second.id; };
    // A set that also conflicts with a third candidate is dropped whole. The second is tested
    // before the first, so it gives way if both have such a conflict.
    for (const Struct8CardSet& s : candidates) {
        if (isThird(s) && share(s, second)) {
            second.cards.clear();
            return;
        }
    }
    for (const Struct8CardSet& s : candidates) {
        if (isThird(s) && share(s, first)) {
            first.cards.clear();
            return;
        }
    }
    // The first set cannot be busy here, or the pair would have been skipped above. A second set
    // still marked from an earlier unsettled pair is dropped.
    if (second.busy) {
        second.cards.clear();
        return;
    }
    second.busy = 1;
    for (size_t k = 0; k < candidates.size() && !second.cards.empty(); ++k) {
        if (isThird(candidates[k]))
            compareCardSet(k, b, candidates);
    }
    if (second.cards.empty())
        return;
    second.busy = 0;

    // The second set tries to do without the shared card, and the first is asked only if that
    // fails. The short circuit matters: otherwise both could lose the card.
    if (giveUpCard(second, shared) || giveUpCard(first, shared))
        return;
    // Neither set can spare the card, so both keep it and are marked; settleSharedCards decides
    // between them later.
    first.busy = 1;
    second.busy = 1;
}

// Takes the card out and keeps the change only if a valid meld remains. A same-number set of four
// can thus spare one card, while one of three cannot.
bool TaLa8CardAlgorithm::giveUpCard(Struct8CardSet& set, const StructCard& card) {
    sortRefsByNumber(set.cards);
    auto it =
        std::find_if(set.cards.begin(), set.cards.end(), [&](const StructCard* c) { return *c == card; });
    if (it == set.cards.end())
        return false;
    // The pointer is saved before the erase invalidates the iterator; it is needed again if the
    // attempt fails.
    StructCard* given = *it;
    set.cards.erase(it);
    CardRefs cut;
    // Only a run can be torn apart by the removal, so other sets skip the cut. The call also trims
    // set.cards, and true means that the cut begins with an eaten card, which ends the attempt.
    const bool stoppedAtEaten = set.kind == 0 && eraserCardWrong(set.cards, cut);
    if (!stoppedAtEaten && checkValidCardSet(set.cards)) {
        // checkValidCardSet has just sorted the cards, so the back card is the highest.
        set.last = set.cards.back()->number;
        if (given->flag == 1)
            --set.eaten;
        // A long enough cut-off piece becomes a candidate of its own. It goes to m_kept and not to
        // `candidates`, which the callers are still walking by reference.
        if (cut.size() >= 3)
            m_kept.push_back(makeCandidate(cut, set.kind));
        return true;
    }
    // The attempt failed: the card and the cut-off cards go back at the end.
    set.cards.push_back(given);
    set.cards.insert(set.cards.end(), cut.begin(), cut.end());
    return false;
}

// Splits a torn run and keeps the longer end: 3, 4, 5, 7, 8 keeps 3, 4, 5 and cuts 7, 8, while 3,
// 4, 6, 7, 8 keeps 6, 7, 8. On equal lengths the upper end stays. Returns whether the cut card
// next to the gap is eaten.
bool TaLa8CardAlgorithm::eraserCardWrong(CardRefs& cards, CardRefs& cut) {
    cut.clear();
    if (cards.empty())
        return false;
    sortRefsByNumber(cards);
    const size_t n = cards.size();
    size_t head = 1;
    while (head < n && cards[head]->suit == cards[0]->suit &&
           cards[head]->number == cards[head - 1]->number + 1) {
        ++head;
    }
    size_t tail = 1;
    while (tail < n && cards[n - 1 - tail]->suit == cards[n - 1]->suit &&
           cards[n - 1 - tail]->number + 1 == cards[n - tail]->number) {
        ++tail;
    }
    // A run without a gap has both lengths equal to its size and takes the lower branch, where
    // nothing is cut. In this branch a gap therefore exists and the cut is not empty.
    if (head > tail) {
        cut.assign(cards.begin() + static_cast<long>(head), cards.end());
        cards.resize(head);
        return cut.front()->flag == 1;
    }
    // The trailing stretch stays; the cards before it are cut off, nearest first.
    cut.assign(cards.rbegin() + static_cast<long>(tail), cards.rend());
    cards.erase(cards.begin(), cards.end() - static_cast<long>(tail));
    return !cut.empty() && cut.front()->flag == 1;
}

// Accepts three or more cards, at least two of them not eaten, that form a run of one suit or
// share one number. The cards are left in rising order, which giveUpCard uses to read the new last
// number.
bool TaLa8CardAlgorithm::checkValidCardSet(CardRefs& cards) {
    if (cards.size() < 3 || static_cast<int>(cards.size()) - eatenOf(cards) < 2)
        return false;
    sortRefsByNumber(cards);
    bool run = true;
    bool sameNumber = true;
    for (size_t i = 1; i < cards.size(); ++i) {
        run = run && cards[i]->suit == cards[0]->suit && cards[i]->number == cards[i - 1]->number + 1;
        sameNumber = sameNumber && cards[i]->number == cards[0]->number;
    }
    return run || sameNumber;
}

// Reports the first shared card in the order of `first` and leaves `out` untouched when there is
// none. A run and a same-number set can share only one card, since a run holds each number once.
bool TaLa8CardAlgorithm::getSameCard(StructCard& out, const CardRefs& first, const CardRefs& second) {
    for (const StructCard* c : first) {
        if (holds(second, *c)) {
            out = *c;
            return true;
        }
    }
    return false;
}
