// The eight-card Ta La meld search: lists every candidate meld of a hand, settles the candidates
// that share a card, and keeps what is left; also picks the two best melds for the table to show.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "mplib/StructCard.h"

// One candidate meld: references to cards of the searched hand and its bookkeeping.
struct Struct8CardSet {
    std::vector<StructCard*> cards;
    int32_t id = 0;     // running number within one search
    int32_t last = 0;   // number of the last card when made or last shortened
    int32_t eaten = 0;  // cards whose third byte is 1
    int32_t kind = 0;   // 0 run, 1 same number
    uint8_t busy = 0;   // being settled, or a settling attempt failed
};

class TaLa8CardAlgorithm {
public:
    using Cards = std::vector<StructCard>;
    using MeldList = std::vector<Cards>;
    using CardRefs = std::vector<StructCard*>;

    static TaLa8CardAlgorithm* getInstance();
    // Sort mode 1 orders the leftovers by number, 0 by suit.
    void reset();
    void changeTypeSort();
    uint8_t typeSort() const { return m_typeSort; }

    // The kept candidates' cards, then one last element with the leftover cards.
    MeldList calculatorMultiCardDeck(Cards hand);
    // The two melds with the greatest sums joined, the greater first.
    Cards getBestList(MeldList lists);
    Cards _merge(MeldList lists);
    void sortCardByType(Cards& cards);

    // The steps of the search; the references point into the hand being searched.
    std::vector<Struct8CardSet> getCardSet(CardRefs cards);
    bool findAllCardSet(std::vector<Struct8CardSet>& candidates, CardRefs& cards);
    void compareCardSet(size_t a, size_t b, std::vector<Struct8CardSet>& candidates);
    bool eraserCardWrong(CardRefs& cards, CardRefs& cut);
    bool checkValidCardSet(CardRefs& cards);
    bool getSameCard(StructCard& out, const CardRefs& first, const CardRefs& second);
    int calculatorScore(const std::vector<Struct8CardSet>& candidates);
    int getScoreListCard(const Cards& cards);
    void _sortCardByNumberAndType(Cards& cards);
    void _sortCardByNumberAndTypeInOutside(Cards& cards);
    void _sortCardByNumberAndTypeForDeckType(Cards& cards);
    Cards _getHalfDeckInTwoVector(const Cards& first, const Cards& second);

private:
    TaLa8CardAlgorithm() = default;
    Struct8CardSet makeCandidate(const CardRefs& cards, int32_t kind);
    bool giveUpCard(Struct8CardSet& set, const StructCard& card);
    bool settleSharedCards();

    int32_t m_counter = 0;
    std::vector<Struct8CardSet> m_kept;
    uint8_t m_typeSort = 1;
    // The records the candidates refer to; kept until the next search.
    Cards m_hand;
};
