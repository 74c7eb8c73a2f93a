// The start of a game and the deal on the manual clock: the gate and its end per table, the Ta La
// card timings, the Sam declaration start and the watcher's start, the end of a deal that belongs
// to its deal, and the card pool kept whole through deals and returns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ActionInstant.h"
#include "support/DealTables.h"
#include "tables/common/SamAlgorithm.h"
#include "tables/common/TLMNAlgorithm.h"

using namespace shedding_test;

namespace {

constexpr double kFrame = 1.0 / 40;

class SheddingDealTest : public DealTables {
public:
    // Steps to the last frame before `seconds` since the deal began (before), or to the first
    // frame at or after it (at): what is due at `seconds` has not happened, or has.
    void before(double seconds) { stepTo(seconds - 1e-3); }
    void at(double seconds) { stepTo(seconds + kFrame - 1e-3); }
    void stepTo(double seconds) {
        while (m_elapsed + kFrame <= seconds + 1e-9) {
            rig.frame();
            m_elapsed += kFrame;
        }
    }
    void begin() { m_elapsed = 0; }

    double m_elapsed = 0;
};

// The opacity a card shows: a face-down card shows it on its back.
int shown(CardItem* card) {
    return card->isFaceDown() ? card->getBack()->getOpacity() : card->getOpacity();
}

std::vector<StructCard> sortedByTlmn(std::vector<StructCard> cards) {
    TLMNAlgorithm::create()->sortCardByNumber(cards);
    return cards;
}

}  // namespace

TEST_F(SheddingDealTest, TienLenDealHoldsTheQueueFor1Point6SecondsThenTheHandIsInNumberOrder) {
    for (Table t : {kTlmn, kTlmn123}) {
        SCOPED_TRACE(kNames[t]);
        SheddingScene* scene = table(t);
        scene->executePacket(start(thirteen(), gaming({"lan_pham", "ann", "binh", "chi"})));
        scene->executePacket(std::make_unique<mp::protocol::MpMessage>(259));
        rig.frame();  // the start notify is served
        ASSERT_TRUE(scene->state().dealing);
        begin();
        before(1.6);
        EXPECT_TRUE(scene->state().dealing);
        EXPECT_EQ(scene->queuedCount(), 1u);
        at(1.6);
        EXPECT_FALSE(scene->state().dealing);
        rig.frame();
        EXPECT_EQ(scene->queuedCount(), 0u);
        EXPECT_EQ(cardsOf(scene->ownHand()), sortedByTlmn(thirteen()));
        for (CardItem* card : scene->ownHand())
            EXPECT_FALSE(card->isFaceDown());
        for (int s = 1; s < 4; ++s) {
            EXPECT_EQ(scene->seatAt(s)->cards.size(), 13u) << s;
            EXPECT_TRUE(scene->seatAt(s)->cards.front()->isFaceDown());
        }
        // Four hands of thirteen take the whole pool.
        EXPECT_TRUE(scene->cardPool().empty());
        EXPECT_TRUE(scene->checkCardPool());
        EXPECT_EQ(scene->state().roomState, RoomState::Running);
        EXPECT_EQ(scene->state().ownState, static_cast<OwnState>(1));
        EXPECT_EQ(scene->screen().tableNumber->getString(), "#7");
    }
}

TEST_F(SheddingDealTest, SamDealEndsAt1Point3AndTheStartWithoutCardsOpensTheDeclarationWindow) {
    SheddingScene* scene = table(
        kSam, 5, true,
        {player("lan_pham", 0), player("ann", 1), player("binh", 2), player("chi", 3), player("dung", 4)});
    const std::vector<StructCard> ten = firstOf(10);
    const auto players = gaming({"lan_pham", "ann", "binh", "chi", "dung"});
    scene->excuteStartNotify(*start(ten, players));
    EXPECT_EQ(scene->state().ownState, static_cast<OwnState>(5));
    begin();
    before(1.3);
    EXPECT_TRUE(scene->state().dealing);
    at(1.3);
    EXPECT_FALSE(scene->state().dealing);
    std::vector<StructCard> sorted = ten;
    SamAlgorithm::create()->sortCardByNumber(sorted);
    EXPECT_EQ(cardsOf(scene->ownHand()), sorted);
    for (int s = 1; s < 5; ++s)
        EXPECT_EQ(scene->seatAt(s)->cards.size(), 10u) << s;
    EXPECT_TRUE(scene->checkCardPool());

    scene->excuteStartNotify(*start({}, players, false));
    EXPECT_EQ(scene->state().ownState, static_cast<OwnState>(4));
    EXPECT_EQ(scene->state().roomState, RoomState::Running);
    EXPECT_FALSE(scene->state().dealing);
    EXPECT_EQ(cardsOf(scene->ownHand()), sorted);
    EXPECT_EQ(scene->seatAt(2)->cards.size(), 10u);
}

TEST_F(SheddingDealTest, SamStartWithTheDeclaredTagOnlySetsOwnState5ForAWatcher) {
    SheddingScene* scene =
        table(kSam, 5, false, {player("ann", 0), player("binh", 1), player("chi", 2), player("dung", 3)});
    scene->state().roomState = static_cast<RoomState>(RoomState::Ready);
    auto message = start({}, gaming({"ann", "binh"}), false);
    message->addUInt8(34, 1);
    const size_t pool = scene->cardPool().size();
    scene->excuteStartNotify(*message);
    EXPECT_EQ(scene->state().ownState, static_cast<OwnState>(5));
    EXPECT_EQ(scene->state().roomState, RoomState::Ready);
    EXPECT_FALSE(scene->state().dealing);
    EXPECT_EQ(scene->cardPool().size(), pool);
    rig.advance(2);
    EXPECT_EQ(scene->cardPool().size(), pool);

    // Without the tag the watcher sees the game dealt face down, the gate left open.
    scene->excuteStartNotify(*start({}, gaming({"ann", "binh"}), false));
    EXPECT_FALSE(scene->state().dealing);
    EXPECT_EQ(scene->seatAt(0)->cards.size(), 10u);
    EXPECT_EQ(scene->seatAt(1)->cards.size(), 10u);
    EXPECT_TRUE(scene->seatAt(0)->cards.front()->isFaceDown());
    EXPECT_TRUE(scene->checkCardPool());

    // On a tournament table the watcher's start is dealt once.
    scene->state().tournament = true;
    const unsigned deals = scene->dealNumber();
    scene->excuteStartNotify(*start({}, gaming({"ann", "binh"}), false));
    EXPECT_EQ(scene->dealNumber(), deals + 1);
    EXPECT_EQ(scene->seatAt(1)->cards.size(), 10u);
}

TEST_F(SheddingDealTest, TaLaCardsAreReleasedAtTheCentreOnTheirStepAndTheDealEndsWithIt) {
    struct Case {
        int seats;
        const char* card;  // the player whose card is watched
        size_t j;
        double releasedAt;
        double endsAt;
    };
    // Four players: step 0.06 s, the starter's tenth card after 36 steps; two: step 0.08 s, the
    // second player's ninth card after 17 steps.
    const Case cases[] = {{4, "lan_pham", 9, 2.16, 2.34}, {2, "ann", 8, 1.36, 1.5 + 12 * 0.08}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seats);
        std::vector<StructTaLaPlayer> players = {player("lan_pham", 0), player("ann", 1)};
        std::vector<std::string> names = {"lan_pham", "ann"};
        if (c.seats == 4) {
            players = fourPlayers();
            names = {"lan_pham", "ann", "binh", "chi"};
        }
        SheddingScene* scene = table(kTala, c.seats, true, players);
        const std::vector<StructCard> own = firstOf(10);
        scene->excuteStartNotify(*start(own, gaming(names, "lan_pham")));
        EXPECT_EQ(scene->state().startingPlayer, "lan_pham");
        EXPECT_EQ(scene->state().currentSeat, 0);
        EXPECT_EQ(scene->state().ownState, static_cast<OwnState>(6));
        const int seat = std::string(c.card) == "lan_pham" ? 0 : 1;
        const std::vector<CardItem*>& list = seat == 0 ? scene->ownHand() : scene->seatAt(seat)->hand;
        ASSERT_EQ(list.size(), seat == 0 ? 10u : 9u);
        CardItem* card = list[c.j];
        begin();
        before(c.releasedAt);
        EXPECT_EQ(shown(card), 0);
        EXPECT_FALSE(card->getCardMove());
        at(c.releasedAt);
        EXPECT_EQ(shown(card), 255);
        EXPECT_TRUE(card->getCardMove());
        EXPECT_EQ(card->getPosition(), engine::Vec2(400, 240));
        before(c.endsAt);
        EXPECT_TRUE(scene->state().dealing);
        at(c.endsAt);
        EXPECT_FALSE(scene->state().dealing);
        EXPECT_TRUE(scene->checkCardPool());
    }
    EXPECT_FLOAT_EQ(SheddingScene::taLaDealStep(4), 0.06f);
    EXPECT_EQ(SheddingScene::taLaDealStep(4), static_cast<float>(0.1 - 0.04));
}

TEST_F(SheddingDealTest, TaLa8ShowsTheOwnCardsFaceUpAndDealsEightOrNine) {
    SheddingScene* scene = table(kTala8, 4, false);
    const std::vector<StructCard> nine = firstOf(9);
    scene->excuteStartNotify(*start(nine, gaming({"lan_pham", "ann", "binh", "chi"}, "lan_pham")));
    ASSERT_EQ(scene->ownHand().size(), 9u);
    for (CardItem* card : scene->ownHand())
        EXPECT_FALSE(card->isFaceDown());
    for (int s = 1; s < 4; ++s)
        EXPECT_EQ(scene->seatAt(s)->hand.size(), 8u) << s;
    rig.advance(3);
    EXPECT_FALSE(scene->state().dealing);
    EXPECT_TRUE(scene->checkCardPool());
    // At plain Ta La a watcher's seat-0 cards stay face down.
    SheddingScene* watched = table(kTala, 4, false);
    watched->excuteStartNotify(*start({}, gaming({"lan_pham", "ann"}, "ann")));
    ASSERT_EQ(watched->ownHand().size(), 9u);
    EXPECT_TRUE(watched->ownHand().front()->isFaceDown());
    EXPECT_EQ(watched->seatAt(1)->hand.size(), 10u);
}

TEST_F(SheddingDealTest, TheEndOfADealNeverActsOnALaterDeal) {
    const auto players = gaming({"lan_pham", "ann", "binh", "chi"});
    const std::vector<StructCard> own = thirteen();
    // A result of type 1 ends the deal (gate open, cards back) and a new deal follows at once: the
    // first deal's end at 1.6 s leaves the second gate shut until its own end.
    SheddingScene* scene = table(kTlmn);
    scene->excuteStartNotify(*start(own, players));
    begin();
    at(1.0);
    auto result = std::make_unique<mp::protocol::MpMessage>(265);
    result->addUInt8(48, 1);
    scene->executePacket(std::move(result));
    EXPECT_FALSE(scene->state().dealing);
    EXPECT_TRUE(scene->ownHand().empty());
    EXPECT_TRUE(scene->checkCardPool());
    scene->excuteStartNotify(*start(own, players));
    begin();
    at(0.6);
    EXPECT_TRUE(scene->state().dealing);
    // The first deal's end would have put the own hand in order while the cards still fly.
    EXPECT_EQ(cardsOf(scene->ownHand()), own);
    before(1.6);
    EXPECT_TRUE(scene->state().dealing);
    at(1.6);
    EXPECT_FALSE(scene->state().dealing);
    EXPECT_EQ(cardsOf(scene->ownHand()), sortedByTlmn(own));

    // A play notify that finds the deal running ends it at once; its timed end then does nothing,
    // not even when the player has rearranged the hand since.
    scene = table(kTlmn);
    scene->excuteStartNotify(*start(own, players));
    begin();
    at(0.5);
    scene->_endDeal(true);
    EXPECT_FALSE(scene->state().dealing);
    for (CardItem* card : scene->ownHand()) {
        EXPECT_TRUE(card->getCardMove());
        EXPECT_EQ(card->getOpacity(), 255);
    }
    std::vector<CardItem*>& hand = scene->ownHand();
    std::reverse(hand.begin(), hand.end());
    const std::vector<StructCard> arranged = cardsOf(hand);
    at(2.0);
    EXPECT_EQ(cardsOf(scene->ownHand()), arranged);

    // A new start notify replaces a running deal: its gate stays shut past the first deal's end.
    scene = table(kTala);
    scene->excuteStartNotify(*start(firstOf(10), gaming({"lan_pham", "ann", "binh", "chi"}, "ann")));
    begin();
    at(1.0);
    scene->excuteStartNotify(*start(firstOf(9), gaming({"lan_pham", "ann", "binh", "chi"}, "lan_pham")));
    EXPECT_TRUE(scene->checkCardPool());
    begin();
    at(2.34 - 1.0);
    EXPECT_TRUE(scene->state().dealing);
    before(2.34);
    EXPECT_TRUE(scene->state().dealing);
    at(2.34);
    EXPECT_FALSE(scene->state().dealing);
    EXPECT_TRUE(scene->checkCardPool());
}

TEST_F(SheddingDealTest, ThePoolStaysWholeThroughDealsReturnsAndReturnsFromInsideACardsAction) {
    for (Table t : kTables) {
        SCOPED_TRACE(kNames[t]);
        const bool sam = t == kSam;
        SheddingScene* scene = table(t);
        const int size = scene->variant().cardPool;
        EXPECT_EQ(static_cast<int>(scene->cardPool().size()), size);
        EXPECT_TRUE(scene->checkCardPool());
        const size_t count = sam ? 10 : t == kTala8 ? 9 : 13;
        scene->excuteStartNotify(
            *start(firstOf(count), gaming({"lan_pham", "ann", "binh", "chi"}, "lan_pham")));
        EXPECT_TRUE(scene->checkCardPool());
        rig.advance(0.3);
        // The own cards go back from inside an action of one of them, while the deal still runs.
        CardItem* first = scene->ownHand().front();
        first->runAction(engine::CallFunc::create([scene] { scene->_removeAllCardUser(0); }));
        rig.frames(2);
        EXPECT_TRUE(scene->ownHand().empty());
        EXPECT_TRUE(scene->checkCardPool());
        rig.advance(3);
        EXPECT_FALSE(first->isVisible());
        for (int s = -1; s < 4; ++s)
            scene->_removeAllCardUser(s);
        EXPECT_EQ(static_cast<int>(scene->cardPool().size()), size);
        EXPECT_TRUE(scene->checkCardPool());
    }
}

TEST_F(SheddingDealTest, ThePoolCheckNamesACardListedTwiceOrMissing) {
    SheddingScene* scene = table(kTlmn);
    scene->ownHand().push_back(scene->cardPool().back());
    EXPECT_FALSE(scene->checkCardPool());
    scene->ownHand().clear();
    EXPECT_TRUE(scene->checkCardPool());
    CardItem* lost = scene->cardPool().back();
    scene->cardPool().pop_back();
    EXPECT_FALSE(scene->checkCardPool());
    scene->cardPool().push_back(lost);
    EXPECT_TRUE(scene->checkCardPool());
}

TEST_F(SheddingDealTest, AWatcherAtTienLenSeesSeat0DealtFaceDown) {
    struct Case {
        Table table;
        bool fromDealer;  // TLMN deals a watcher's seat 0 from the dealer's corner
    };
    for (const Case& c : {Case{kTlmn, true}, Case{kTlmn123, false}}) {
        SCOPED_TRACE(kNames[c.table]);
        SheddingScene* scene = table(
            c.table, 4, false, {player("ann", 0), player("binh", 1), player("chi", 2), player("dung", 3)});
        scene->excuteStartNotify(*start({}, gaming({"ann", "binh", "chi", "dung"})));
        EXPECT_TRUE(scene->ownHand().empty());
        const std::vector<CardItem*>& seat0 = scene->seatAt(0)->cards;
        ASSERT_EQ(seat0.size(), 13u);
        EXPECT_TRUE(seat0.front()->isFaceDown());
        EXPECT_FLOAT_EQ(seat0.front()->getScaleX(), 0.18f);
        EXPECT_EQ(seat0.front()->getCardMove(), !c.fromDealer);
        if (c.fromDealer) {
            const float W = scene->getVisibleSize().width;
            EXPECT_EQ(seat0.front()->getPosition(),
                      engine::Vec2(W - 70, scene->seatAt(0)->avatar->getPositionY() + 40));
        }
        begin();
        at(1.6);
        EXPECT_FALSE(scene->state().dealing);
        rig.advance(1);
        // The row of a watched seat 0 stands 30 above its invite button.
        const engine::Vec2 button = scene->seatAt(0)->invite->getPosition();
        EXPECT_NEAR(seat0[6]->getPosition().x, button.x, 1);
        EXPECT_NEAR(seat0[6]->getPosition().y, button.y + 30, 1);
        EXPECT_TRUE(scene->checkCardPool());
    }
}

TEST_F(SheddingDealTest, ATournamentStartShowsTheMatchesLeftGrowingInOrTheFinal) {
    SheddingScene* scene = open(kTlmn);
    MpJoinTableTLMNResponseMessage reply;
    reply.setErrorCode(0);
    reply.setStateRoom(1);
    reply.setLstPlayer({player("lan_pham", 0, true), player("ann", 1)});
    reply.addUInt8(105, 1);
    reply.addUInt32(178, 4);
    scene->_executeJoinTable(reply);
    rig.frame();
    ASSERT_TRUE(scene->isTournament());
    ASSERT_NE(scene->matchesLeftNumber(), nullptr);
    auto message = start(thirteen(), gaming({"lan_pham", "ann"}));
    message->addUInt32(178, 3);
    scene->excuteStartNotify(*message);
    engine::Label* number = scene->matchesLeftNumber();
    EXPECT_EQ(number->getString(), "3");
    EXPECT_EQ(number->getOpacity(), 0);
    EXPECT_FLOAT_EQ(number->getScaleX(), 0);
    rig.advance(0.2);
    EXPECT_EQ(number->getOpacity(), 255);
    EXPECT_FLOAT_EQ(number->getScaleX(), 1.8f);
    rig.advance(0.1);
    EXPECT_FLOAT_EQ(number->getScaleX(), 1.2f);
    rig.advance(2);
    // The final: no number, the final's picture on the sign.
    auto final = start(thirteen(), gaming({"lan_pham", "ann"}));
    final->addUInt32(178, 0);
    scene->excuteStartNotify(*final);
    EXPECT_FALSE(number->isVisible());
    EXPECT_EQ(scene->matchesLeftSign()->getFrameName(), "img_match_new_chungket.png");
}
