// The Mau Binh hand scoring: group points and levels, special hands, the cards that make a
// group's combination, the display order, and the arrangement check of a 13-card hand.
#pragma once

#include <array>
#include <vector>

#include "mplib/StructCard.h"

// The arrangement check of a 13-card hand (back 0-4, middle 5-9, front 10-12).
struct MauBinhArrangement {
    bool checked = false;                              // false: no 13-card hand of cards, nothing checked
    bool valid = false;                                // every group at most as strong as the one before it
    std::array<bool, 3> inOrder = {true, true, true};  // back, middle, front
    std::array<int, 3> points = {};                    // group points
    std::array<int, 3> levels = {};                    // display levels 1 to 11
    int special = 0;                                   // getSpecialGroupCard of the hand
    int handLevel = 0;                                 // the larger of special and the display levels
};

class MauBinhAlgorithm {
public:
    // The group point of three or five cards (four read alike); 0 for an empty list, any other
    // count or a card that is no card.
    static int getPointCard(std::vector<StructCard> cards);
    static int getLevelByPoint(int point);
    // 0, or 12 to 16 for a 13-card hand in arrangement order; 0 for any other count.
    static int getSpecialGroupCard(std::vector<StructCard> hand);
    // Positions within the group of the cards that make its combination, to tint them.
    static std::vector<int> checkSmallCard(std::vector<StructCard> group);
    // The same cards in display order: a group, or a 13-card hand group by group.
    static std::vector<StructCard> reSortListCard(std::vector<StructCard> cards);
    static bool checkExist(const std::vector<int>& list, int value);

    // The strength of a group as the terms of its point in the order of their weights: the level,
    // then the ranks from the heaviest. Compared as sequences, a shorter one below a longer one
    // with the same start. Empty for the groups getPointCard scores 0.
    static std::vector<int> getStrengthKey(std::vector<StructCard> cards);

    // The arrangement check of the table's checkGroupCard: groups compared place by place by
    // their strength keys, equal ones in order; points and display levels as getPointCard and
    // getLevelByPoint give them. Takes exactly 13 cards of numbers 1 to 13 and suits 1 to 4.
    static MauBinhArrangement checkArrangement(const std::vector<StructCard>& hand);
};
