// The seated-player record is copied member by member with its own texts and card list, and a
// move takes the source's texts and cards over.
#include <gtest/gtest.h>

#include <utility>

#include "mplib/StructTaLaPlayer.h"

namespace {

// Checks copy construction, copy assignment, move construction and move assignment on one filled
// record. Both tests start from fullRecord and compare with expectSameFields. Equal values alone
// do not tell a copy from a move, so buffer addresses are compared too: they must differ after a
// copy and stay the same after a move. The texts are long for that reason, since a short one can
// live inside the string object and change address even when moved.
StructTaLaPlayer fullRecord() {
    StructTaLaPlayer p;
    p.fullName = "Ann Tran, the long display name that no small-string buffer holds";
    p.facebookId = "100200300400500600700800900";
    p.userName = "ann_tran_with_a_long_account_name";
    p.avatarId = 7;
    p.level = 300;
    p.balance = 4000000000u;
    p.position = 3;
    p.roomMaster = 1;
    p.ready = 1;
    p.state = 2;
    p.seatRole = 4;
    p.stake = 5000;
    p.joinValue = 9;
    p.vipLevel = 6;
    p.spare2 = 0;
    p.cardCount = 3;
    p.cards = {StructCard(1, 4), StructCard(12, 2, 1), StructCard(7, 3)};
    return p;
}

void expectSameFields(const StructTaLaPlayer& a, const StructTaLaPlayer& b) {
    EXPECT_EQ(a.fullName, b.fullName);
    EXPECT_EQ(a.facebookId, b.facebookId);
    EXPECT_EQ(a.userName, b.userName);
    EXPECT_EQ(a.avatarId, b.avatarId);
    EXPECT_EQ(a.level, b.level);
    EXPECT_EQ(a.balance, b.balance);
    EXPECT_EQ(a.position, b.position);
    EXPECT_EQ(a.roomMaster, b.roomMaster);
    EXPECT_EQ(a.ready, b.ready);
    EXPECT_EQ(a.state, b.state);
    EXPECT_EQ(a.seatRole, b.seatRole);
    EXPECT_EQ(a.stake, b.stake);
    EXPECT_EQ(a.joinValue, b.joinValue);
    EXPECT_EQ(a.vipLevel, b.vipLevel);
    EXPECT_EQ(a.spare2, b.spare2);
    EXPECT_EQ(a.cardCount, b.cardCount);
    // ASSERT leaves just this helper, not the calling test; it keeps the loop from indexing past
    // the end of a shorter b.cards.
    ASSERT_EQ(a.cards.size(), b.cards.size());
    for (size_t i = 0; i < a.cards.size(); ++i) {
        EXPECT_EQ(a.cards[i].number, b.cards[i].number);
        EXPECT_EQ(a.cards[i].suit, b.cards[i].suit);
        EXPECT_EQ(a.cards[i].flag, b.cards[i].flag);
    }
}

TEST(PlayerRecord, ACopySharesNoTextAndNoCardList) {
    const StructTaLaPlayer original = fullRecord();
    StructTaLaPlayer assigned;
    // Assigning to an existing object runs the assignment operator; an initializer would run the
    // copy constructor, which the loop covers with its heap copy.
    assigned = original;
    for (StructTaLaPlayer* copy : {new StructTaLaPlayer(original), &assigned}) {
        expectSameFields(*copy, original);
        EXPECT_NE(copy->cards.data(), original.cards.data());
        EXPECT_NE(copy->userName.data(), original.userName.data());
        copy->cards[0].number = 13;
        copy->cards.pop_back();
        copy->userName[0] = 'X';
        EXPECT_EQ(original.cards.size(), 3u);
        EXPECT_EQ(original.cards[0].number, 1);
        EXPECT_EQ(original.userName[0], 'a');
        if (copy != &assigned)
            delete copy;
    }
}

TEST(PlayerRecord, AMoveTakesTheTextsAndCardsOver) {
    StructTaLaPlayer source = fullRecord();
    // Both addresses are taken before the move, as the source's contents are not to be relied on
    // afterwards.
    const StructCard* cards = source.cards.data();
    const char* name = source.fullName.data();
    StructTaLaPlayer moved(std::move(source));
    expectSameFields(moved, fullRecord());
    EXPECT_EQ(moved.cards.data(), cards);
    EXPECT_EQ(moved.fullName.data(), name);

    StructTaLaPlayer target;
    // Gives the target a list of its own, so the move has to replace one card by three rather than
    // fill an empty list.
    target.cards = {StructCard(2, 1)};
    target = std::move(moved);
    expectSameFields(target, fullRecord());
    EXPECT_EQ(target.cards.data(), cards);
}

}  // namespace
