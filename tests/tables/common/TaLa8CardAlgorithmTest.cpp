// The eight-card Ta La meld search: candidate listing, settling shared cards, its trace and the
// choice of the two best melds.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "tables/common/TaLa8CardAlgorithm.h"
#include "tables/common/support/CardText.h"

using cardtext::cards;
using cardtext::Cards;
using cardtext::text;

namespace {

TaLa8CardAlgorithm& tala8() {
    return *TaLa8CardAlgorithm::getInstance();
}

TEST(TaLa8CardAlgorithm, WholeAnswersAndTheirTrace) {
    struct Case {
        const char* name;
        const char* hand;
        const char* expected;  // elements joined by " | ", the leftovers last
        const char* trace;
    };
    const Case kCases[] = {
        {"no candidate", "2/1 5/2 9/3 13/4 7/1 11/2 3/3 8/4", "2/1 3/3 5/2 7/1 8/4 9/3 11/2 13/4",
         "BEGIN\nAFTER\n"},
        {"an eaten card in no candidate", "5/1 6/1 7/1 9/2*", "5/1 6/1 7/1 9/2*", "Invalid card set\n"},
        // Its eaten cards stay among the leftovers beside the other meld, with no "Invalid card set".
        {"a run of three with two eaten cards goes", "5/1* 6/1* 7/1 10/2 10/3 10/4",
         "10/2 10/3 10/4 | 5/1* 6/1* 7/1",
         "BEGIN\n[10:2][10:3][10:4]\n[5:1][6:1][7:1]\nAFTER\n[10:2][10:3][10:4]\n"},
        {"a third eaten card in a row starts a new run", "3/1 4/1* 5/1* 6/1* 7/1 8/1",
         "6/1* 7/1 8/1 | 3/1 4/1* 5/1*", "BEGIN\n[6:1][7:1][8:1]\n[3:1][4:1][5:1]\nAFTER\n[6:1][7:1][8:1]\n"},
        {"three eaten cards in a row leave two out", "4/1* 5/1* 6/1* 7/1 8/1", "4/1* 5/1* 6/1* 7/1 8/1",
         "Invalid card set\n"},
        // Neither can give the 6 up, both end busy, and the lighter same-number candidate gives way.
        {"run against three of its number", "4/1 5/1 6/1 7/1 8/1 6/2 6/3", "7/1 8/1 6/1 5/1 4/1 | 6/3 6/2",
         "BEGIN\n[6:1][6:2][6:3]\n[4:1][5:1][6:1][7:1][8:1]\nAFTER\n[7:1][8:1][6:1][5:1][4:1]\n"},
        {"a four gives its card to the run", "4/1 5/1 6/1 7/1 7/2 7/3 7/4",
         "4/1 5/1 6/1 7/1 | 7/2 7/3 7/4 | ",
         "BEGIN\n[7:1][7:2][7:3][7:4]\n[4:1][5:1][6:1][7:1]\nAFTER\n[4:1][5:1][6:1][7:1]\n[7:2][7:3][7:4]\n"},
        // The run gives its 6 up and keeps its trailing end; its cut-off front becomes a candidate.
        {"a long run splits around the shared card", "3/1 4/1 5/1 6/1 7/1 8/1 9/1 6/2 6/3",
         "5/1 4/1 3/1 | 7/1 8/1 9/1 | 6/2 6/3 6/1 | ",
         "BEGIN\n[6:1][6:2][6:3]\n[3:1][4:1][5:1][6:1][7:1][8:1][9:1]\nAFTER\n[5:1][4:1][3:1]\n[7:1][8:1][9:"
         "1]\n"
         "[6:2][6:3][6:1]\n"},
        {"neither holder can give the shared card way", "5/1* 6/1 7/1 7/2 7/3*", "5/1* 6/1 7/2 7/3* 7/1",
         "BEGIN\n[7:1][7:2][7:3]\n[5:1][6:1][7:1]\nInvalid card set\n"},
        // The same-number candidate took its card back at its end after a failed attempt.
        {"a shared eaten card stays in the heavier meld", "5/1 6/1 7/1* 7/2 7/3", "7/2 7/3 7/1* | 5/1 6/1",
         "BEGIN\n[7:1][7:2][7:3]\n[5:1][6:1][7:1]\nAFTER\n[7:2][7:3][7:1]\n"},
        {"two eaten cards in a four", "10/1* 10/2 10/3 10/4*", "10/1* 10/2 10/3 10/4* | ",
         "BEGIN\n[10:1][10:2][10:3][10:4]\nAFTER\n[10:1][10:2][10:3][10:4]\n"},
        {"only the holder without an eaten card gives way", "12/3 8/1 12/4 10/3 11/2* 10/2 12/2 5/1 13/3",
         "10/2 11/2* 12/2 | 5/1 8/1 10/3 12/4 12/3 13/3",
         "BEGIN\n[12:2][12:3][12:4]\n[10:2][11:2][12:2]\nAFTER\n[10:2][11:2][12:2]\n"},
        {"a run that shares cards with two others loses them", "1/3 3/3 4/4* 11/3 4/3 2/3 6/2 3/2* 3/4 4/1",
         "4/1 4/3 4/4* | 3/2* 3/3 3/4 | 1/3 2/3 6/2 11/3",
         "BEGIN\n[4:1][4:3][4:4]\n[3:2][3:3][3:4]\n[1:3][2:3][3:3][4:3]\nAFTER\n[4:1][4:3][4:4]\n[3:2][3:3]["
         "3:4]\n"},
        // The run, candidate A, shares 8/2 with a third candidate and loses; its eaten 7/2* is left over.
        {"the first of the pair loses to a third candidate", "9/4* 8/2 7/2* 8/3 9/2 8/4 8/1* 9/1",
         "9/1 9/2 9/4* | 8/1* 8/2 8/3 8/4 | 7/2*",
         "BEGIN\n[9:1][9:2][9:4]\n[8:1][8:2][8:3][8:4]\n[7:2][8:2][9:2]\nAFTER\n[9:1][9:2][9:4]\n[8:1][8:2]["
         "8:3][8:4]\n"},
        // The three 10s lie outside the run; the run gives way to the heavier three 8s.
        {"a same-number candidate outside the run", "11/3 8/1 6/2 10/3 10/4 10/1 8/2 13/4 7/2 8/3",
         "10/1 10/3 10/4 | 8/1 8/3 8/2 | 6/2 7/2 11/3 13/4",
         "BEGIN\n[10:1][10:3][10:4]\n[8:1][8:2][8:3]\n[6:2][7:2][8:2]\nAFTER\n[10:1][10:3][10:4]\n[8:1][8:3]["
         "8:2]\n"},
        // Both could give way and their sums are equal: the earlier one, the run, does.
        {"equal sums", "8/1 9/1 8/3 8/4 11/1 7/1", "8/3 8/4 8/1 | 7/1 9/1 11/1",
         "BEGIN\n[8:1][8:3][8:4]\n[7:1][8:1][9:1]\nAFTER\n[8:3][8:4][8:1]\n"},
        // The run gives 5/1 up and keeps 2-4; the two cut-off cards make no candidate.
        {"a short cut-off", "3/1 5/3 2/1 7/1 5/2* 4/1* 6/1 5/1", "2/1 3/1 4/1* | 5/2* 5/3 5/1 | 6/1 7/1",
         "BEGIN\n[5:1][5:2][5:3]\n[2:1][3:1][4:1][5:1][6:1][7:1]\nAFTER\n[2:1][3:1][4:1]\n[5:2][5:3][5:1]\n"},
        // Without 7/3 the run would keep one card that is not eaten, so the 7s give way.
        {"a run that keeps too few cards not eaten", "7/1 6/3* 7/3 5/3* 7/2 4/3",
         "4/3 5/3* 6/3* 7/3 | 7/2 7/1",
         "BEGIN\n[7:1][7:2][7:3]\n[4:3][5:3][6:3][7:3]\nAFTER\n[4:3][5:3][6:3][7:3]\n"},
        // The run cannot spare 2/4*, the four can; the run keeps it in the order 3, 2, 1.
        {"a four gives its eaten card to the run", "2/2 1/4 2/4* 3/2 2/1* 2/3 1/3 3/4",
         "2/1* 2/2 2/3 | 3/4 2/4* 1/4 | 1/3 3/2",
         "BEGIN\n[2:1][2:2][2:3][2:4]\n[1:4][2:4][3:4]\nAFTER\n[2:1][2:2][2:3]\n[3:4][2:4][1:4]\n"},
    };
    tala8().reset();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        cardtext::CapturedLog log;
        EXPECT_EQ(text(tala8().calculatorMultiCardDeck(cards(c.hand))), c.expected);
        EXPECT_EQ(log.text(), c.trace);
    }
}

TEST(TaLa8CardAlgorithm, GetBestListJoinsTheTwoHeaviestMelds) {
    struct Case {
        std::vector<Cards> lists;
        const char* expected;
    };
    const Case kCases[] = {
        {{cards("3/1 4/1 5/1"), cards("9/1 10/1 11/1"), cards("7/1 7/2 7/3")}, "9/1 10/1 11/1 7/1 7/2 7/3"},
        {{cards("3/1 4/1 5/1"), cards("4/2 4/3 4/4")},
         "3/1 4/1 5/1 4/2 4/3 4/4"},  // equal sums keep their order
        {{cards("3/1 4/1 5/1")}, "3/1 4/1 5/1"},
        {{}, ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(text(tala8().getBestList(c.lists)), c.expected);
    }
}

TEST(TaLa8CardAlgorithm, EraserCardWrongKeepsTheLongerEnd) {
    struct Case {
        const char* cards;
        const char* kept;
        const char* cut;
        bool stoppedAtEaten;
    };
    const Case kCases[] = {
        {"3/1 4/1 5/1 7/1 8/1", "3/1 4/1 5/1", "7/1 8/1", false},
        {"3/1 4/1 5/1 7/1* 8/1", "3/1 4/1 5/1", "7/1* 8/1", true},
        {"4/1 5/1 7/1 8/1", "7/1 8/1", "5/1 4/1", false},  // equal ends: the trailing one stays
        {"3/1 4/1* 6/1 7/1 8/1", "6/1 7/1 8/1", "4/1* 3/1", true},
        {"6/1 7/1 8/1", "6/1 7/1 8/1", "", false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.cards);
        Cards list = cards(c.cards);
        TaLa8CardAlgorithm::CardRefs refs;
        for (StructCard& card : list)
            refs.push_back(&card);
        TaLa8CardAlgorithm::CardRefs cut;
        EXPECT_EQ(tala8().eraserCardWrong(refs, cut), c.stoppedAtEaten);
        auto toCards = [](const TaLa8CardAlgorithm::CardRefs& r) {
            Cards out;
            for (const StructCard* p : r)
                out.push_back(*p);
            return out;
        };
        EXPECT_EQ(text(toCards(refs)), c.kept);
        EXPECT_EQ(text(toCards(cut)), c.cut);
    }
}

TEST(TaLa8CardAlgorithm, SortModeAndRefusal) {
    tala8().reset();
    tala8().changeTypeSort();
    EXPECT_EQ(tala8().typeSort(), 0);
    cardtext::CapturedLog log;
    EXPECT_EQ(text(tala8().calculatorMultiCardDeck(cards("2/3 11/4 9/3 9/4"))), "11/4 9/4 9/3 2/3");
    tala8().reset();
    EXPECT_EQ(tala8().typeSort(), 1);
    engine::Log::clearCaptured();
    Cards hand = cards("1/1 2/1 3/1 4/1 5/1 6/1 7/1 8/1 9/1 10/1 11/1 12/1 13/1 1/2");
    TaLa8CardAlgorithm::MeldList answer = tala8().calculatorMultiCardDeck(hand);
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_TRUE(cardtext::sameCards(answer[0], hand));
    EXPECT_EQ(log.text(), "TaLa8CardAlgorithm: refused a hand of 14 cards (at most 13)\n");
}

}  // namespace
