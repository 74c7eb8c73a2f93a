// The Sam rule engine: classifies and compares Sam plays and suggests what to play.
#pragma once

#include <cstdint>
#include <vector>

#include "mplib/StructCard.h"

// A Sam combination: its id (0 when the cards form none) and its strength within that id.
struct ___SamCardSetInfo {
    int32_t id = 0;
    int32_t point = 0;
};

class SamAlgorithm {
public:
    static SamAlgorithm* create();

    // Display order of the own hand: 2 < 3 < ... < K < A.
    void sortCardByNumber(std::vector<StructCard>& cards) const;
    ___SamCardSetInfo _calculatorNormalListCard(const std::vector<StructCard>& cards) const;
    int getTypeForListCard(std::vector<StructCard> cards) const;
    // The id of cards when they may be played on table, else 0.
    int analyzeTwoListCard(const std::vector<StructCard>& cards, const std::vector<StructCard>& table) const;
    // The cards of the lowest combination of the wanted id beating the wanted point (length 0: any).
    std::vector<StructCard> getCardSet(std::vector<StructCard> hand, ___SamCardSetInfo wanted,
                                       unsigned length) const;
    std::vector<StructCard> getCardPlay(std::vector<StructCard> hand, std::vector<StructCard> passedOn,
                                        bool oneCard, ___SamCardSetInfo table,
                                        std::vector<StructCard> tableCards, bool rerun) const;
    // The quick-play suggestion.
    std::vector<StructCard> getCardDeck(std::vector<StructCard> hand, bool oneCard,
                                        std::vector<StructCard> tableCards) const;
    // The first suggestion, played out in turn, that holds the given card.
    std::vector<StructCard> getCardDeck(std::vector<StructCard> hand, StructCard card, bool oneCard,
                                        std::vector<StructCard> tableCards) const;
    bool _getPointForSpecialPut(const std::vector<StructCard>& a, const std::vector<StructCard>& b) const;

private:
    SamAlgorithm() = default;
    std::vector<StructCard> suggestLead(std::vector<StructCard>& working, bool& oneCard) const;
    std::vector<StructCard> suggestOnSingle(std::vector<StructCard>& working, bool& oneCard, int point) const;
};
