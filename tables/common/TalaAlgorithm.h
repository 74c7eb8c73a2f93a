// The Ta La meld search: arranges a hand into melds and leftover cards, every eaten card inside a
// meld of its own, preferring arrangements that put more card points into melds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "mplib/StructCard.h"

class TalaAlgorithm {
public:
    using Cards = std::vector<StructCard>;
    using MeldList = std::vector<Cards>;

    static TalaAlgorithm* create();
    // Sort mode 1 orders the leftovers by number, 0 by suit.
    void reset();
    void changeTypeSort();
    uint8_t typeSort() const { return m_typeSort; }

    // The melds found, then one last element with the leftover cards; third byte 1 marks eaten cards.
    MeldList calculatorMultiCardDeck(Cards hand);
    Cards _merge(MeldList lists);
    // Cards not eaten first; the order inside each group stays.
    void sortCardByType(Cards& cards);

    // The steps of the search.
    MeldList calculatorMultiCardDeck_new(Cards hand);
    MeldList getCardSetByList(Cards hand, Cards pending, bool check, bool keep);
    MeldList getCardSetByListSort(Cards hand, Cards pending, int type);
    void getCardSetComplete(MeldList& melds, Cards& rest, const Cards& entry, int pass);
    void checkCardTop(MeldList& melds, size_t index, bool& failed, Cards& rest, const Cards& entry);
    void checkCardBot(MeldList& melds, size_t index, bool& failed, Cards& rest, const Cards& entry);
    void checkCardNearTop(MeldList& melds, size_t index, bool& failed, Cards& rest, const Cards& entry);
    void checkCardNearBot(MeldList& melds, size_t index, bool& failed, Cards& rest, const Cards& entry);
    bool checkSetCardValid(Cards& cards, bool unused = true);
    bool checkSetCardValidForGetAmongCard(const MeldList& list, const StructCard& card);
    void _sortCardByNumberAndType(Cards& cards);
    void _sortCardByNumberAndTypeInOutside(Cards& cards);
    void _sortCardByNumberAndTypeForDeckType(Cards& cards);
    Cards _getHalfDeckInTwoVector(const Cards& first, const Cards& second);

private:
    TalaAlgorithm() = default;
    MeldList pickHeavier(const MeldList& a, const MeldList& d) const;
    MeldList preferSameNumberMeld(MeldList free, const Cards& rest);
    MeldList cutRunsAroundEatenCards(const Cards& hand, const MeldList& result, int best, size_t eaten);
    void completeFour(MeldList& melds, size_t index, Cards& rest);
    bool breakUpThree(MeldList& melds, size_t index, Cards& rest, const MeldList (&around)[3]);
    void completeThree(MeldList& melds, size_t index, Cards& rest);
    void completeRunOfThree(MeldList& melds, size_t index, Cards& rest);
    void shortenRun(MeldList& melds, size_t index, Cards& rest, const Cards& entry, int pass);
    void checkEnd(MeldList& melds, size_t index, bool& failed, Cards& rest, const Cards& entry, bool top);
    void checkNearEnd(MeldList& melds, size_t index, bool& failed, Cards& rest, const Cards& entry, bool top);
    bool conflicts(const MeldList& around, const StructCard& card);
    int tryEnd(const Cards& rest, const StructCard& card, MeldList& found);

    uint8_t m_typeSort = 1;
};
