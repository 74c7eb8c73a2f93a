// A game in progress put back on the table: the players' cards by their flag bytes, and the
// running game of a join reply or sit answer at each table (who plays, whose turn, the table pile,
// Sam's declaration and one-card warning, the own Ta La turn phase), as tables of replies.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/WXmlReader.h"
#include "mplib/connection/MpClientManager.h"
#include "mplib/views/JoinReplies.h"
#include "mplib/views/TableRequests.h"
#include "overlay/ToastLayer.h"
#include "support/DealTables.h"
#include "tables/common/support/QueuedTypes.h"

using namespace shedding_test;

namespace {

using Cards = std::vector<StructCard>;

// A card given as number 0, type 0, flag 0 stands for one whose face the receiver is not told, so
// faceDown(13) is how another player's thirteen-card hand is listed.
Cards faceDown(size_t count) {
    return Cards(count, StructCard(0, 0, 0));
}

// The left list is taken by value, so it can grow in place and be handed back without touching the
// caller's cards. Order is kept: the known cards of the left operand come first, then the right
// operand's.
Cards operator+(Cards a, const Cards& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Works on its own copy of the player record and returns it. The count is read from p.cards after
// the move, because the parameter cards no longer holds the list by then. The state is the
// player's own field in the record, separate from the reply's stateOfPlayer.
StructTaLaPlayer holding(StructTaLaPlayer p, Cards cards, uint8_t state = 0) {
    p.cards = std::move(cards);
    p.cardCount = static_cast<uint8_t>(p.cards.size());
    p.state = state;
    return p;
}

// What a running game's reply says, for any of the five tables.
struct Reply {
    // Room state 3 is the one used for most running games here; the Sam declaration cases override
    // it with 2 or 4.
    uint8_t roomState = 3;
    std::string current;
    // Only the Sam and Tien len replies carry this; build() leaves it out for both Ta La tables.
    Cards lastCard;
    std::vector<StructTaLaPlayer> players;
    // 255 lies outside the values 0 to 3 that the own-turn cases use to name a Ta La phase.
    uint8_t stateOfPlayer = 255;
    std::string maxCard;
};

// Each table has its own message class with its own setters, so the switch makes the concrete type
// and hands it back through the common base. A value outside the five tables gives null, and the
// callers dereference the result at once, so only these five may be passed.
std::unique_ptr<mp::protocol::MpMessage> build(Table table, const Reply& r) {
    // Generic because the five message classes are handled by the same setter names here. The
    // unique_ptr moves in, gets the three shared fields, and moves out again with its concrete
    // type intact, so that table-specific setters can still be called.
    auto fill = [&r](auto message) {
        message->setStateRoom(r.roomState);
        message->setCurrentPlayer(r.current);
        message->setLstPlayer(r.players);
        return message;
    };
    switch (table) {
        case kSam: {
            auto m = fill(std::make_unique<MpJoinTableSamResponseMessage>());
            m->setLastCard(r.lastCard);
            return m;
        }
        case kTlmn: {
            auto m = fill(std::make_unique<MpJoinTableTLMNResponseMessage>());
            m->setLastCard(r.lastCard);
            return m;
        }
        case kTlmn123: {
            auto m = fill(std::make_unique<MpJoinTableTLMN1234ResponseMessage>());
            m->setLastCard(r.lastCard);
            return m;
        }
        case kTala: {
            auto m = fill(std::make_unique<MpJoinTableTalaResponseMessage>());
            m->setStateOfPlayer(r.stateOfPlayer);
            m->setPlayerHaveMaxCard(r.maxCard);
            // Neither the meld slots nor the deck count take any part.
            m->setLeftCardCounter(3);
            // A full three-card run is put in the slot, so if the restore did read it, extra cards
            // would turn up in the rows that the tests compare.
            StructCardSlot slot;
            slot.cards = {{9, 4}, {10, 4}, {11, 4}};
            slot.cardCount = 3;
            m->setCardSlot(std::vector<StructCardSlot>{slot});
            return m;
        }
        case kTala8: {
            auto m = fill(std::make_unique<MpJoinTableTaLa8CardResponseMessage>());
            m->setStateOfPlayer(r.stateOfPlayer);
            m->setPlayerHaveMaxCard(r.maxCard);
            return m;
        }
    }
    return nullptr;
}

class SheddingRestoreTest : public DealTables {
public:
    // The base fixture is set up first, then the connection is dropped. The client manager is a
    // single shared instance, and the tests below count the messages queued on it.
    void SetUp() override {
        DealTables::SetUp();
        MpClientManager::getInstance()->disconnect(false);
    }
    void TearDown() override { MpClientManager::getInstance()->disconnect(false); }

    // The table with its seats and the reply's players placed (their cards put back), then the
    // reply's running game restored.
    SheddingScene* enter(Table t, const Reply& r, bool sitAnswer = false, bool seated = true) {
        // The seat count also bounds the loop below that gives each Sam seat its sign.
        const int seats = t == kSam ? 5 : 4;
        SheddingScene* scene = table(t, seats, seated, r.players);
        // The one-card warning shows and pulses a sign at the seat, so every Sam seat gets one,
        // hidden at first. A sign that is visible afterwards was therefore shown by the restore.
        if (t == kSam) {
            for (int s = 0; s < seats; ++s) {
                WSprite* sign = WSprite::create("img_sam_bao.png");
                sign->setVisible(false);
                scene->addChild(sign);
                scene->seatSlots()[static_cast<size_t>(s)].announce = sign;
            }
        }
        // The order matters: the room state of the reply is in place first, then the listed cards
        // go to their seats, and only then is the running game restored on top of them.
        scene->state().roomState = static_cast<RoomState>(r.roomState);
        scene->_setPlayerInfo(r.players);
        // Emptied between the two calls, so that whatever the list holds afterwards was put there
        // by the restore of the running game.
        UserInfo::getInstance()->setLstPlayer({});
        // Marks where this case's toasts begin.
        ToastLayer::getInstance()->push_back("-");
        // The built reply is a temporary that lives only until this call returns.
        scene->_restoreRunningGame(*build(t, r), sitAnswer);
        return scene;
    }
    // Looks at the newest toast only. Since enter() pushes "-" just before the restore, the same
    // text left by an earlier case does not count, and the queue has a last entry to read even
    // when nothing was toasted.
    static bool toasted(const char* key) {
        return ToastLayer::getInstance()->getQueue().back() ==
               WXmlReader::getInstance()->getNodeTextByTagName(key);
    }
    // Where a hand lives depends on the seat and the game: seat 0 has the scene's own hand, while
    // other seats keep theirs in hand at the Ta La tables and in cards at the Sam and Tien len
    // tables. The result is a reference to the scene's row, not a copy.
    static std::vector<CardItem*>& handOf(SheddingScene* scene, int seat) {
        if (seat == 0)
            return scene->ownHand();
        SheddingSeat& slot = scene->seatSlots()[static_cast<size_t>(seat)];
        return scene->family() == SheddingFamily::TaLa ? slot.hand : slot.cards;
    }
};

// ---- the cards by flag byte ----

TEST_F(SheddingRestoreTest, EachListedPlayersCardsGoBackToTheirRowsByFlagByte) {
    // The eaten cards are part of the hand and are not counted on top of it: {3, 1, 2, 3} means
    // three cards in hand, one of them eaten, plus two discards and three laid down.
    struct Rows {
        size_t hand, eaten, discards, laid;
        bool laidFlag;
    };
    struct Case {
        const char* what;
        Table table;
        Cards own, ann;
        Rows ownRows, annRows;
        bool ownLaidEaten;  // the own laid-down cards carry the eaten mark
    };
    const Cards three = {{3, 1}, {4, 1}, {5, 1}};
    // The third number of a card is its flag. In the own Ta La list the three sevens (flag 3) go
    // to the laid-down row, {12, 2} and {2, 3} (flag 2) to the discards, and {9, 1} (flag 1) stays
    // in hand marked as eaten beside the two unflagged cards, which makes a hand of three. At the
    // eight-card table flag 4 on {8, 1} is a laid-down card that also carries the eaten mark.
    const Case cases[] = {
        {"Tien len hands",
         kTlmn,
         thirteen(),
         faceDown(13),
         {13, 0, 0, 0, false},
         {13, 0, 0, 0, false},
         false},
        {"Sam hands", kSam, firstOf(10), faceDown(1), {10, 0, 0, 0, false}, {1, 0, 0, 0, false}, false},
        // Given melds first: the flag order puts the hand back before anything leaves it.
        {"Ta La: eaten, discards, melds",
         kTala,
         Cards{{7, 3, 3}, {7, 4, 3}, {7, 1, 3}, {12, 2, 2}, {2, 3, 2}, {9, 1, 1}, {1, 1}, {13, 2}},
         Cards{{5, 1, 3}, {6, 1, 3}, {7, 2, 2}, {4, 1, 3}} + faceDown(5),
         {3, 1, 2, 3, true},
         {5, 0, 1, 3, true},
         false},
        {"Ta La 8: melds with an eaten card",
         kTala8,
         Cards{{8, 1, 4}, {8, 2, 3}, {8, 3, 3}, {2, 2}},
         faceDown(4),
         {1, 0, 0, 3, true},
         {4, 0, 0, 0, false},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SheddingScene* scene = table(c.table, c.table == kSam ? 5 : 4);
        scene->_setPlayerInfo({holding(player("lan_pham", 0, true), c.own), holding(player("ann", 1), c.ann),
                               player("binh", 2), player("chi", 3)});
        // Indexed by seat: 0 is the own player, 1 is ann. The other two players are listed without
        // cards and their rows are not compared.
        const Rows* want[] = {&c.ownRows, &c.annRows};
        for (int s = 0; s < 2; ++s) {
            SCOPED_TRACE(s);
            const SheddingSeat& slot = scene->seatSlots()[static_cast<size_t>(s)];
            const std::vector<CardItem*>& hand = handOf(scene, s);
            EXPECT_EQ(hand.size(), want[s]->hand);
            // Only face-up cards with the mark are counted, so an eaten card put back with its
            // face hidden would make the count fall short.
            EXPECT_EQ(static_cast<size_t>(
                          std::count_if(hand.begin(), hand.end(),
                                        [](CardItem* k) { return k->getCardEat() && !k->isFaceDown(); })),
                      want[s]->eaten);
            EXPECT_EQ(slot.discards.size(), want[s]->discards);
            EXPECT_EQ(slot.laidDown.size(), want[s]->laid);
            EXPECT_EQ(slot.laidDownFlag, want[s]->laidFlag);
            for (CardItem* card : slot.discards)
                EXPECT_FALSE(card->isFaceDown());
            for (CardItem* card : slot.laidDown) {
                EXPECT_FALSE(card->isFaceDown());
                // Checked for the own seat only. The three eights differ in type, so type 1
                // singles out the card listed with flag 4; where ownLaidEaten is false, no
                // laid-down card may carry the mark.
                if (s == 0) {
                    EXPECT_EQ(card->getCardEat(), c.ownLaidEaten && card->getCardType() == 1);
                }
            }
        }
        // Sizes alone would not show that the right cards went to each row, so this case also
        // compares faces. The own discards must keep the order in which they were listed.
        if (c.table == kTala) {
            // The other seat's discard and melds are the listed cards, not its face-down ones.
            const SheddingSeat& ann = scene->seatSlots()[1];
            EXPECT_EQ(DealTables::cardsOf(ann.discards), (Cards{{7, 2}}));
            EXPECT_EQ(DealTables::cardsOf(ann.laidDown).size(), 3u);
            EXPECT_EQ(DealTables::cardsOf(scene->seatSlots()[0].discards), (Cards{{12, 2}, {2, 3}}));
        }
        EXPECT_TRUE(scene->checkCardPool());
    }
}

TEST_F(SheddingRestoreTest, CardsThePoolHasNoSpriteForAreLeftOut) {
    // One table from each family, since they keep their hands and rows differently.
    for (Table t : {kTlmn, kTala}) {
        SCOPED_TRACE(kNames[t]);
        SheddingScene* scene = table(t);
        // Two sprites left in the pool: the rest of the deck is on another seat already.
        std::vector<CardItem*>& pool = scene->cardPool();
        std::vector<CardItem*>& parked = scene->seatSlots()[2].discards;
        // The surplus sprites are moved to the third seat's discards rather than dropped, so they
        // stay on the table while the pool runs short.
        while (pool.size() > 2) {
            parked.push_back(pool.back());
            pool.pop_back();
        }
        // A discard and a meld card beyond the pool must not take a sprite from anywhere else.
        scene->_setPlayerInfo(
            {holding(player("lan_pham", 0, true), Cards{{1, 1}, {2, 1}, {3, 1, 2}, {4, 1, 3}}),
             player("ann", 1)});
        // The two unflagged cards come first and use up both sprites. The discard {3, 1} and the
        // meld card {4, 1} then find the pool empty and are skipped, which leaves both of their
        // rows empty and the hand at two.
        EXPECT_EQ(scene->ownHand().size(), 2u);
        EXPECT_TRUE(scene->seatSlots()[0].discards.empty());
        EXPECT_TRUE(scene->seatSlots()[0].laidDown.empty());
        EXPECT_TRUE(pool.empty());
        EXPECT_TRUE(scene->checkCardPool());
    }
}

// ---- the running game ----

TEST_F(SheddingRestoreTest, WhoPlaysWatchingAndItsToasts) {
    struct Case {
        Table table;
        bool sitAnswer;
        bool ownCards;
        bool toast;
    };
    // Among the watching cases each sit answer brings the toast, while a join brings it only at
    // kTlmn123, kTala and kTala8. The two cases with own cards expect none, even on a sit answer.
    const Case cases[] = {
        {kSam, false, false, false}, {kTlmn, false, false, false},  {kTlmn123, false, false, true},
        {kTala, false, false, true}, {kTala8, false, false, true},  {kSam, true, false, true},
        {kTlmn, true, false, true},  {kTlmn123, true, false, true}, {kTala, true, false, true},
        {kTlmn, false, true, false}, {kTala, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(kNames[c.table]) + (c.sitAnswer ? " sit answer" : " join") +
                     (c.ownCards ? " playing" : " watching"));
        Reply r;
        r.current = "ann";
        // Holding cards is what counts as playing: the own player is seated in every case, yet
        // with an empty list he watches. For the same reason binh, who is listed without cards, is
        // missing from the expected players.
        r.players = {holding(player("lan_pham", 0, true), c.ownCards ? firstOf(9) : Cards{}),
                     holding(player("ann", 1), faceDown(9)), player("binh", 2),
                     holding(player("chi", 3), faceDown(9))};
        SheddingScene* scene = enter(c.table, r, c.sitAnswer);
        EXPECT_EQ(scene->state().watching, !c.ownCards);
        EXPECT_EQ(toasted("txt_gaming_playing"), c.toast);
        std::vector<std::string> inGame;
        for (const StructPlayerGaming& p : scene->inGamePlayers())
            inGame.push_back(p.userName);
        EXPECT_EQ(inGame, c.ownCards ? (std::vector<std::string>{"lan_pham", "ann", "chi"})
                                     : (std::vector<std::string>{"ann", "chi"}));
        // A player who is in the game gets the reply's whole list stored, all four records
        // including the one without cards. For a watcher the list stays as empty as enter() left
        // it.
        EXPECT_EQ(UserInfo::getInstance()->getLstPlayer().size(), c.ownCards ? 4u : 0u);
        EXPECT_EQ(scene->state().currentSeat, 1);
    }
}

TEST_F(SheddingRestoreTest, SamAndTienLenTurnTablePileAndDeclaration) {
    struct Case {
        const char* what;
        Table table;
        uint8_t roomState;
        const char* current;
        Cards lastCard;
        size_t ownCards, othersCards;  // each other player of three
        bool freeLeadBefore;
        bool freeLead;
        bool play, pass;
        int ownState;  // -1: left as it was
        uint8_t ownRecordState;
    };
    const Cards pair = {{9, 1}, {9, 3}};
    // With no last card, an own turn sets freeLead when the hand is still as large as the others'
    // (10 of 10, 13 of 13); with fewer cards it keeps its earlier value, as the two rows with 9 of
    // 10 show by starting from true and from false. Cards on the table clear it. With nobody's
    // turn, Sam sets it and Tien len clears it.
    const Case cases[] = {
        {"Sam own turn, no last card", kSam, 3, "lan_pham", {}, 9, 10, true, true, true, false, 3, 0},
        {"Sam own turn, all dealt cards held",
         kSam,
         3,
         "lan_pham",
         {},
         10,
         10,
         false,
         true,
         true,
         false,
         3,
         0},
        {"Sam own turn, fewer cards held", kSam, 3, "lan_pham", {}, 9, 10, false, false, true, false, 3, 0},
        {"Sam own turn, cards on the table", kSam, 3, "lan_pham", pair, 10, 10, true, false, true, true, 3,
         0},
        {"Sam nobody's turn", kSam, 3, "", {}, 4, 10, false, true, false, false, 3, 0},
        {"Sam another's turn", kSam, 3, "ann", pair, 4, 10, true, false, false, false, 3, 0},
        {"Sam declaration window", kSam, 4, "ann", {}, 10, 10, false, true, false, false, 4, 0},
        {"Sam just dealt", kSam, 2, "ann", {}, 10, 10, true, false, false, false, 5, 0},
        {"Sam own record playing", kSam, 3, "ann", {}, 10, 10, true, false, false, false, 1, 1},
        {"TLMN own turn, all dealt cards held",
         kTlmn,
         3,
         "lan_pham",
         {},
         13,
         13,
         false,
         true,
         true,
         false,
         -1,
         0},
        {"TLMN own turn, fewer cards held",
         kTlmn,
         3,
         "lan_pham",
         {},
         12,
         13,
         false,
         false,
         true,
         false,
         -1,
         0},
        {"TLMN nobody's turn", kTlmn, 3, "", {}, 12, 13, true, false, false, false, -1, 0},
        {"TLMN123 own turn, cards on the table", kTlmn123, 2, "lan_pham", pair, 11, 13, true, false, true,
         true, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reply r;
        r.roomState = c.roomState;
        r.current = c.current;
        r.lastCard = c.lastCard;
        const size_t seats = c.table == kSam ? 5 : 4;
        r.players = {holding(player("lan_pham", 0, true), firstOf(c.ownCards), c.ownRecordState),
                     holding(player("ann", 1), faceDown(c.othersCards)),
                     holding(player("binh", 2), faceDown(c.othersCards)),
                     holding(player("chi", 3), faceDown(c.othersCards))};
        // Built step by step instead of through enter(), because freeLead and the own state have
        // to be given known values before the restore runs.
        SheddingScene* scene = table(c.table, static_cast<int>(seats));
        scene->state().freeLead = c.freeLeadBefore;
        // None of the rows expects 7 as a result, so a row marked -1 can tell that the own state
        // was left alone.
        scene->state().ownState = static_cast<OwnState>(static_cast<OwnState>(7));
        scene->state().roomState = static_cast<RoomState>(c.roomState);
        scene->_setPlayerInfo(r.players);
        scene->_restoreRunningGame(*build(c.table, r), false);
        const bool sam = c.table == kSam;
        const SheddingScreen& screen = scene->screen();
        EXPECT_EQ(scene->state().freeLead, c.freeLead);
        // The two games mirror their buttons: Sam plays with the left one and passes with the
        // right, Tien len the other way round. Passing is offered only when there are cards on the
        // table to pass on, so an own turn with an empty pile shows the play button alone.
        if (c.play) {
            EXPECT_TRUE((sam ? screen.left : screen.right)->isVisible());
            EXPECT_EQ((sam ? screen.right : screen.left)->isVisible(), c.pass);
        }
        EXPECT_EQ(static_cast<int>(scene->state().ownState), c.ownState == -1 ? 7 : c.ownState);
        // Sam runs its declaration window and its play in room state 3.
        EXPECT_EQ(static_cast<int>(scene->state().roomState), sam ? 3 : c.roomState);
        // Also covers the empty case: a reply without a last card must leave the pile empty.
        EXPECT_EQ(DealTables::cardsOf(scene->tablePile()), c.lastCard);
        for (CardItem* card : scene->tablePile()) {
            EXPECT_FALSE(card->isFaceDown());
            EXPECT_TRUE(card->isVisible());
        }
        // Tested against the reply's room state, since the scene's own has already become 3 by
        // now.
        if (sam && (c.roomState == 2 || c.roomState == 4)) {
            EXPECT_EQ(screen.leftCaption->getString(),
                      WXmlReader::getInstance()->getNodeTextByTagName("txt_sam_samcall"));
            EXPECT_EQ(screen.rightCaption->getString(),
                      WXmlReader::getInstance()->getNodeTextByTagName("txt_sam_sambreak"));
        }
        EXPECT_TRUE(scene->checkCardPool());
    }
}

TEST_F(SheddingRestoreTest, TheCombinationOnTheTableShowsItsEffect) {
    struct Case {
        Cards lastCard;
        size_t effects;
    };
    // A pair of nines lies there without an effect, while four nines bring exactly one. The count
    // is of effect sprites in use.
    const Case cases[] = {{{{9, 1}, {9, 3}}, 0}, {{{9, 1}, {9, 2}, {9, 3}, {9, 4}}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastCard.size());
        Reply r;
        r.current = "ann";
        r.lastCard = c.lastCard;
        r.players = {holding(player("lan_pham", 0, true), firstOf(9)),
                     holding(player("ann", 1), faceDown(9))};
        SheddingScene* scene = enter(kTlmn, r);
        EXPECT_EQ(scene->screen().sprites.used.size(), c.effects);
    }
}

TEST_F(SheddingRestoreTest, SamSeatsWithOneCardWiggleAndTheirAnnounceSignPulses) {
    Reply r;
    r.current = "ann";
    // Seats 1 and 3 are down to one card, and seat 2 with two cards is the counterexample that
    // must stay still with its sign hidden.
    r.players = {holding(player("lan_pham", 0, true), firstOf(10)), holding(player("ann", 1), faceDown(1)),
                 holding(player("binh", 2), faceDown(2)), holding(player("chi", 3), faceDown(1))};
    SheddingScene* scene = enter(kSam, r);
    for (int s = 1; s < 4; ++s) {
        SCOPED_TRACE(s);
        const SheddingSeat& seat = scene->seatSlots()[static_cast<size_t>(s)];
        const bool one = seat.cards.size() == 1;
        // Tag 99 identifies the wiggle on the card. Reading the front card needs a non-empty row,
        // which holds because each of these seats was given at least one card.
        EXPECT_EQ(seat.cards.front()->getActionByTag(99) != nullptr, one);
        EXPECT_EQ(seat.announce->isVisible(), one);
        EXPECT_EQ(seat.announce->getNumberOfRunningActions() > 0, one);
    }
    // The wiggle and the pulse never end.
    rig.advance(30.0);
    EXPECT_NE(scene->seatSlots()[1].cards.front()->getActionByTag(99), nullptr);
    EXPECT_GT(scene->seatSlots()[3].announce->getNumberOfRunningActions(), 0u);
}

TEST_F(SheddingRestoreTest, TaLaTheLastDiscarderAndStartingPlayerWhoeverPlays) {
    for (Table t : {kTala, kTala8}) {
        // Once on the own turn and once on another player's, since both fields must be filled in
        // either way.
        for (const char* current : {"lan_pham", "binh"}) {
            SCOPED_TRACE(std::string(kNames[t]) + " " + current);
            Reply r;
            r.current = current;
            r.maxCard = "chi";
            // 7 is none of the phases 0 to 3, so this case rests on the names in the reply and not
            // on a particular turn phase.
            r.stateOfPlayer = 7;
            r.players = {holding(player("lan_pham", 0, true), firstOf(9)),
                         holding(player("ann", 1), faceDown(9)), holding(player("binh", 2), faceDown(9)),
                         holding(player("chi", 3), faceDown(10))};
            SheddingScene* scene = enter(t, r);
            // The restore takes the reply's current player as the last discarder, and the starting
            // player from the name in maxCard, here chi, whoever is on turn.
            EXPECT_EQ(scene->state().lastDiscarder, current);
            EXPECT_EQ(scene->state().startingPlayer, "chi");
        }
    }
}

TEST_F(SheddingRestoreTest, TaLaOwnTurnByStateOfPlayer) {
    // Hands: a run of diamonds 4-5-6 and two strays; without a meld: strays only.
    const Cards run = {{4, 2}, {5, 2}, {6, 2}};
    const Cards meld = run + Cards{{1, 3}, {9, 4}};
    // No two cards share a number and none are neighbours of one type, so neither a set nor a run
    // can be made.
    const Cards noMeld = {{1, 3}, {5, 1}, {9, 4}, {12, 2}};
    struct Case {
        const char* what;
        Table table;
        uint8_t stateOfPlayer;
        Cards hand;
        Cards chi;  // the previous player's cards (a discard: flag 2)
        Cards ann;  // ann's cards (laid-down melds: flag 3)
        int ownState;
        bool drawn;
        Cards raised;
        int raisedBy;
        unsigned sent;  // 0, 41 or 49
    };
    // ann has the run 7-8-9 of type 2 laid down, and five cards hidden in her hand.
    const Cards annMeld = Cards{{7, 2, 3}, {8, 2, 3}, {9, 2, 3}} + faceDown(5);
    // {10, 2} extends ann's run to 7-8-9-10; {1, 3} fits nowhere and has to stay down.
    const Cards fits = {{10, 2}, {1, 3}};
    const Cards strays = {{1, 3}, {12, 4}};
    // The previous player's top discard, the six of diamonds, and a hand it makes a run with.
    const Cards discard6 = faceDown(8) + Cards{{6, 2, 2}};
    // With the discarded six this makes 4-5-6 of type 2, so the eating case applies; noMeld holds
    // no such pair for it.
    const Cards eater = {{4, 2}, {5, 2}, {11, 3}};
    // The phase byte decides the own state: 3 gives 2, 1 gives 3, 2 gives 4, and 0 gives 1, or 0
    // when the previous discard can be eaten. Only phase 0 leaves drawn false. In phases 1 and 2
    // there is either something raised for the player to confirm, or an immediate message, 41 or
    // 49, because he has nothing to offer.
    const Case cases[] = {
        {"3: discards next", kTala, 3, meld, faceDown(9), faceDown(9), 2, true, {}, 0, 0},
        {"0: draws", kTala, 0, noMeld, discard6, faceDown(9), 1, false, {}, 0, 0},
        {"0: eats the fitting discard", kTala, 0, eater, discard6, faceDown(9), 0, false, {}, 0, 0},
        {"1: melds raised", kTala, 1, meld, faceDown(9), faceDown(9), 3, true, run, 25, 0},
        {"1: no meld lays down nothing", kTala, 1, noMeld, faceDown(9), faceDown(9), 3, true, {}, 0, 41},
        {"1: eight cards, melds raised", kTala8, 1, meld, faceDown(8), faceDown(8), 3, true, run, 25, 0},
        {"1: eight cards, no meld", kTala8, 1, noMeld, faceDown(8), faceDown(8), 3, true, {}, 0, 41},
        {"2: the fitting card raised", kTala, 2, fits, faceDown(9), annMeld, 4, true, {{10, 2}}, 40, 0},
        {"2: nothing fits sends nothing", kTala, 2, strays, faceDown(9), annMeld, 4, true, {}, 0, 49},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Dropped again for each case, because the checks below expect an exact number of queued
        // messages and read the one at the front.
        MpClientManager::getInstance()->disconnect(false);
        Reply r;
        r.current = "lan_pham";
        r.stateOfPlayer = c.stateOfPlayer;
        r.players = {holding(player("lan_pham", 0, true), c.hand), holding(player("ann", 1), c.ann),
                     holding(player("binh", 2), faceDown(9)), holding(player("chi", 3), c.chi)};
        SheddingScene* scene = enter(c.table, r);
        const SheddingState& state = scene->state();
        EXPECT_EQ(static_cast<int>(state.ownState), c.ownState);
        EXPECT_EQ(state.drawn, c.drawn);
        Cards raised;
        for (CardItem* card : scene->ownHand()) {
            if (card->isRaised()) {
                raised.emplace_back(static_cast<uint8_t>(card->getCardNumber()),
                                    static_cast<uint8_t>(card->getCardType()));
                // The resting line of the hand is taken from the invite button, 20 above it. A
                // meld card raised by 25 is thus expected 45 above the button, and a fitting card
                // raised by 40 is expected 60 above.
                const engine::Vec2 row = scene->seatAt(0)->invite->getPosition() + engine::Vec2(0, 20);
                EXPECT_FLOAT_EQ(card->getPositionPrivate().y, row.y + static_cast<float>(c.raisedBy));
            }
        }
        // The hand's order is the scene's own, so both sides are compared in order of number.
        std::sort(raised.begin(), raised.end(),
                  [](const StructCard& a, const StructCard& b) { return a.number < b.number; });
        EXPECT_EQ(raised, c.raised);
        EXPECT_EQ(table_support::queuedCount(41), c.sent == 41 ? 1u : 0u);
        EXPECT_EQ(table_support::queuedCount(49), c.sent == 49 ? 1u : 0u);
        if (c.sent == 41) {
            EXPECT_FALSE(state.layDown);
            EXPECT_TRUE(toasted("txt_gaming_user_havent_deck"));
            // Laying down nothing still goes out as a message. Reading it back may give no melds
            // or a single empty one, and both count as nothing laid down.
            std::vector<std::vector<StructCard>> melds = {{}};
            MpDownCardRequestMessage::Reader(*MpClientManager::getInstance()->getQueuedMessages().front())
                .getLstDownCard(melds);
            EXPECT_EQ(MpClientManager::getInstance()->getQueuedMessages().front()->getType(), 41u);
            EXPECT_TRUE(melds.empty() || melds == std::vector<std::vector<StructCard>>{{}});
        }
        // With nothing to send, the phase is over as soon as the message is queued, so both flags
        // are down. When a fitting card is raised the phase stays open, since the player has yet
        // to act on it.
        if (c.sent == 49) {
            EXPECT_FALSE(state.send);
            EXPECT_FALSE(state.sendPhase);
        } else if (c.stateOfPlayer == 2) {
            EXPECT_TRUE(state.sendPhase);
        }
    }
}

TEST_F(SheddingRestoreTest, TaLaAWatcherTakesUpNoTurnOfTheSeatZeroPlayer) {
    // The watcher sees dao at seat 0, on his turn; the hand is face down to him, so no meld and
    // nothing to send would be found in it.
    const Cards annMeld = Cards{{7, 2, 3}, {8, 2, 3}, {9, 2, 3}} + faceDown(5);
    for (Table t : {kTala, kTala8}) {
        // All four phases that an own turn can be in above, so each of them is shown to be skipped
        // for a watcher.
        for (uint8_t stateOfPlayer : {0, 1, 2, 3}) {
            SCOPED_TRACE(std::string(kNames[t]) + " " + std::to_string(stateOfPlayer));
            MpClientManager::getInstance()->disconnect(false);
            Reply r;
            r.current = "dao";
            r.stateOfPlayer = stateOfPlayer;
            // The last card of chi is the same flagged six that the eating case uses, so phase 0
            // also has a discard to react to.
            r.players = {holding(player("dao", 0, true), faceDown(9)), holding(player("ann", 1), annMeld),
                         holding(player("chi", 3), faceDown(9) + Cards{{6, 2, 2}})};
            // Built for someone without a seat, and by hand, because the own state must be read
            // before the restore in order to show that it did not change.
            SheddingScene* scene = table(t, 4, false, r.players);
            const OwnState before = scene->state().ownState;
            scene->state().roomState = static_cast<RoomState>(r.roomState);
            scene->_setPlayerInfo(r.players);
            ToastLayer::getInstance()->push_back("-");
            scene->_restoreRunningGame(*build(t, r), false);
            EXPECT_TRUE(scene->state().watching);
            // The turn itself is still shown at seat 0; only the choices and messages that belong
            // to the player there are left out.
            EXPECT_EQ(scene->state().currentSeat, 0);
            EXPECT_EQ(scene->state().ownState, before);
            EXPECT_EQ(scene->state().lastDiscarder, "dao");
            // In phases 1 and 2 a seated player with nothing to lay down or send would have queued
            // 41 or 49 at once, so neither may be there.
            EXPECT_EQ(table_support::queuedCount(41) + table_support::queuedCount(49), 0u);
            EXPECT_FALSE(toasted("txt_gaming_user_havent_deck"));
            for (CardItem* card : scene->ownHand())
                EXPECT_FALSE(card->isRaised());
        }
    }
}

}  // namespace
