// The Tien len rule engine: classifies and compares Tien len plays, pair runs and bombs, and
// suggests what to play.
#pragma once

#include <cstdint>
#include <vector>

#include "mplib/StructCard.h"

// A Tien len combination: its id (0 when the cards form none) and its strength within that id.
struct ___TLMNCardSetInfo {
    int32_t id = 0;
    int32_t point = 0;
};

class TLMNAlgorithm {
public:
    static TLMNAlgorithm* create();

    // Display order of the own hand: 3 < ... < K < A < 2.
    void sortCardByNumber(std::vector<StructCard>& cards) const;
    ___TLMNCardSetInfo _calculatorNormalListCard(const std::vector<StructCard>& cards) const;
    int getTypeForListCard(std::vector<StructCard> cards) const;
    // The id of cards when they may be played on table, else 0.
    int analyzeTwoListCard(const std::vector<StructCard>& cards, const std::vector<StructCard>& table) const;
    // The special rank under which different combinations meet (0: none).
    int _getPointForSpecialPut(const ___TLMNCardSetInfo& info) const;
    // The cards of the lowest combination of the wanted id beating the wanted point (length 0: any).
    std::vector<StructCard> getCardSet(std::vector<StructCard> hand, ___TLMNCardSetInfo wanted,
                                       unsigned length) const;
    std::vector<StructCard> getCardPlay(std::vector<StructCard> hand, std::vector<StructCard> passedOn,
                                        bool oneCard, ___TLMNCardSetInfo table,
                                        std::vector<StructCard> tableCards, bool rerun) const;
    // The quick-play suggestion.
    std::vector<StructCard> getCardDeck(std::vector<StructCard> hand, std::vector<StructCard> tableCards,
                                        bool oneCard) const;
    // The first suggestion, played out in turn, that holds the given card.
    std::vector<StructCard> getCardDeck(std::vector<StructCard> hand, StructCard card,
                                        std::vector<StructCard> tableCards, bool oneCard) const;

private:
    TLMNAlgorithm() = default;
    std::vector<StructCard> suggestLead(const std::vector<StructCard>& working,
                                        const std::vector<StructCard>& full, bool oneCard) const;
    std::vector<StructCard> suggestOnSingle(const std::vector<StructCard>& working,
                                            const std::vector<StructCard>& full, bool oneCard,
                                            int point) const;
    std::vector<StructCard> beatTwos(const std::vector<StructCard>& hand,
                                     const std::vector<StructCard>& four) const;
    std::vector<StructCard> suggestOnPairRun(const std::vector<StructCard>& working,
                                             const std::vector<StructCard>& tableCards, int point) const;
};
