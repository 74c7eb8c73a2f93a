// The running games that the join reply and the sit answer put back: the replies, the fixture and
// the table of cases.
#include "tables/shedding/support/RestoreReplies.h"

#include <algorithm>

#include "kit/WXmlReader.h"
#include "overlay/ToastLayer.h"
#include "state/UserInfo.h"

using testserver::games::Card;

namespace table_road {

namespace {

constexpr const char* kOwn = testserver::Accounts::kDemoName;

Cards faceDown(size_t count) {
    return Cards(count, Card{0, 0, 0});
}

Cards operator+(Cards a, const Cards& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The first `count` cards of a deck in order: aces to kings, suit by suit within a number.
Cards firstOf(size_t count) {
    Cards cards;
    for (uint8_t number = 1; number <= 13 && cards.size() < count; ++number) {
        for (uint8_t suit = 1; suit <= 4 && cards.size() < count; ++suit)
            cards.push_back(Card{number, suit, 0});
    }
    return cards;
}

// The turn ring of the seat runs down from the reply's seconds (none: it stands at 0).
float ringOf(SheddingScene* at, int seat) {
    return at->seatAt(seat)->avatar->getTurnRing()->getPercentage();
}

bool sameCards(const std::vector<CardItem*>& items, const Cards& cards) {
    if (items.size() != cards.size())
        return false;
    for (CardItem* item : items) {
        const Card card{static_cast<uint8_t>(item->getCardNumber()),
                        static_cast<uint8_t>(item->getCardType()), 0};
        if (!testserver::games::contains(cards, card))
            return false;
    }
    return true;
}

// Four players of a Tien len game or Sam, each holding `held` cards (the own ones face up).
std::vector<Listed> four(size_t own, size_t others) {
    return {{kOwn, 0, firstOf(own)},
            {"ann", 1, faceDown(others)},
            {"binh", 2, faceDown(others)},
            {"chi", 3, faceDown(others)}};
}

Reply shedding(int game, const std::string& current, std::vector<Listed> players, Cards lastCard = {}) {
    Reply r;
    r.game = game;
    r.current = current;
    r.players = std::move(players);
    r.lastCard = std::move(lastCard);
    return r;
}

// A Ta La game at the own turn in the phase `stateOfPlayer`, with the hand and the cards of ann
// (seat 1) and of chi (seat 3, the player before the own one).
Reply taLa(int game, int stateOfPlayer, Cards hand, Cards ann, Cards chi) {
    Reply r;
    r.game = game;
    r.current = kOwn;
    r.stateOfPlayer = stateOfPlayer;
    r.maxCard = "binh";
    r.players = {{kOwn, 0, std::move(hand)},
                 {"ann", 1, std::move(ann)},
                 {"binh", 2, faceDown(9)},
                 {"chi", 3, std::move(chi)}};
    return r;
}

// What a Ta La own turn shows: the turn mode, the drawn flag, the cards raised and by how much,
// and the empty request (41 or 49) sent at once, if any.
Check ownTurn(int mode, bool drawn, Cards up, float by, uint32_t sent) {
    return [=](RestoreReplies& t, SheddingScene* at) {
        EXPECT_EQ(at->state().currentSeat, 0);
        EXPECT_EQ(static_cast<int>(at->state().ownState), mode);
        EXPECT_EQ(at->state().drawn, drawn);
        float raisedBy = 0;
        const Cards raised = RestoreReplies::raised(at, raisedBy);
        EXPECT_EQ(raised.size(), up.size());
        for (const Card& card : up)
            EXPECT_TRUE(testserver::games::contains(raised, card))
                << int(card.number) << "/" << int(card.suit);
        if (!up.empty()) {
            EXPECT_FLOAT_EQ(raisedBy, by);
        }
        for (uint32_t type : {41u, 49u}) {
            const auto requests = t.sentSinceEntry(type);
            ASSERT_EQ(requests.size(), type == sent ? 1u : 0u) << type;
            // Nothing laid down and nothing sent: no card list at all.
            if (!requests.empty()) {
                EXPECT_EQ(hub_road::tagsOf(requests.front()), (std::vector<int32_t>{0}));
            }
        }
        if (sent == 41) {
            EXPECT_TRUE(t.toasted("txt_gaming_user_havent_deck"));
            EXPECT_FALSE(at->state().layDown);
        }
        if (sent == 49) {
            EXPECT_FALSE(at->state().send);
            EXPECT_FALSE(at->state().sendPhase);
        } else if (mode == 4) {
            EXPECT_TRUE(at->state().sendPhase);
        }
    };
}

// The free-lead flag of a sit answer at the own turn with nothing on the table.
Check freeLead(bool set) {
    return [set](RestoreReplies&, SheddingScene* at) {
        EXPECT_FALSE(at->state().watching);
        EXPECT_EQ(at->state().currentSeat, 0);
        EXPECT_EQ(at->state().freeLead, set);
    };
}

// The Ta La hands of the own turn: a run of diamonds 4-5-6 with two strays; strays only; the six
// of diamonds on top of chi's discards and a hand it makes a run with; ann's laid-down run of
// diamonds 7-8-9 and a hand with the ten of diamonds, or with nothing that fits.
const Cards kRun = {{4, 2, 0}, {5, 2, 0}, {6, 2, 0}};
const Cards kMeldHand = kRun + Cards{{1, 3, 0}, {9, 4, 0}};
const Cards kNoMeldHand = {{1, 3, 0}, {5, 1, 0}, {9, 4, 0}, {12, 2, 0}};
const Cards kSixOnTop = faceDown(8) + Cards{{6, 2, 2}};
const Cards kEater = {{4, 2, 0}, {5, 2, 0}, {11, 3, 0}};
const Cards kAnnsRun = Cards{{7, 2, 3}, {8, 2, 3}, {9, 2, 3}} + faceDown(5);

const std::vector<ReplyCase> kCases = {
    {"SamOwnTurnWithoutLastCardLeadsFreely", shedding(12, kOwn, four(9, 10)), false,
     [](RestoreReplies&, SheddingScene* at) {
         EXPECT_FALSE(at->state().watching);
         EXPECT_EQ(at->state().currentSeat, 0);
         EXPECT_TRUE(at->state().freeLead);
         // Sam plays on the left button and passes on the right.
         EXPECT_TRUE(at->screen().left->isVisible());
         EXPECT_FALSE(at->screen().right->isVisible());
         EXPECT_TRUE(at->tablePile().empty());
         // The own clock runs from the reply's 20 s.
         EXPECT_GT(ringOf(at, 0), 90.0f);
         EXPECT_LT(ringOf(at, 0), 100.0f);
         EXPECT_FLOAT_EQ(ringOf(at, 1), 0.0f);
     }},
    {"SamOwnTurnWithCardsOnTheTableMayPass", shedding(12, kOwn, four(9, 10), Cards{{13, 1, 0}, {13, 3, 0}}),
     false,
     [](RestoreReplies&, SheddingScene* at) {
         EXPECT_FALSE(at->state().freeLead);
         EXPECT_TRUE(at->screen().left->isVisible());
         EXPECT_TRUE(at->screen().right->isVisible());
         EXPECT_TRUE(sameCards(at->tablePile(), Cards{{13, 1, 0}, {13, 3, 0}}));
         for (CardItem* card : at->tablePile()) {
             EXPECT_FALSE(card->isFaceDown());
             EXPECT_TRUE(card->isVisible());
         }
     }},
    {"TienLenSitAnswerWithEveryDealtCardHeldLeadsFreely", shedding(16, kOwn, four(13, 13)), true,
     freeLead(true)},
    {"TienLenSitAnswerWithFewerCardsKeepsTheFlag", shedding(16, kOwn, four(12, 13)), true, freeLead(false)},
    {"SamSitAnswerWithEveryDealtCardHeldLeadsFreely", shedding(12, kOwn, four(10, 10)), true, freeLead(true)},
    {"SamSitAnswerWithFewerCardsKeepsTheFlag", shedding(12, kOwn, four(10, 9)), true, freeLead(false)},
    {"SamOneCardLeftWigglesAndItsSignPulses",
     shedding(12, "ann", {{kOwn, 0, firstOf(10)}, {"ann", 1, faceDown(1)}, {"binh", 2, faceDown(4)}}), false,
     [](RestoreReplies& t, SheddingScene* at) {
         t.quietSeconds(20.0);
         const SheddingSeat& ann = at->seatSlots()[1];
         const SheddingSeat& binh = at->seatSlots()[2];
         ASSERT_EQ(ann.cards.size(), 1u);
         EXPECT_NE(ann.cards.front()->getActionByTag(99), nullptr);
         ASSERT_NE(ann.announce, nullptr);
         EXPECT_TRUE(ann.announce->isVisible());
         EXPECT_EQ(ann.announce->getFrameName(), "img_sam_bao.png");
         EXPECT_GT(ann.announce->getNumberOfRunningActions(), 0u);
         ASSERT_EQ(binh.cards.size(), 4u);
         EXPECT_EQ(binh.cards.front()->getActionByTag(99), nullptr);
         EXPECT_FALSE(binh.announce->isVisible());
     }},
    {"TienLenOwnPlayerWithoutCardsWatchesWithoutAToast", shedding(16, "ann", four(0, 9)), false,
     [](RestoreReplies& t, SheddingScene* at) {
         EXPECT_TRUE(at->state().watching);
         EXPECT_FALSE(t.toasted("txt_gaming_playing"));
         EXPECT_EQ(at->inGamePlayers().size(), 3u);
         EXPECT_EQ(at->state().currentSeat, 1);
         EXPECT_GT(ringOf(at, 1), 90.0f);
         EXPECT_LT(ringOf(at, 1), 100.0f);
     }},
    {"TaLaOtherTurnNamesTheLastDiscarderAndTheStartingPlayer",
     [] {
         Reply r = taLa(15, 0, kMeldHand, faceDown(9), faceDown(9));
         r.current = "chi";
         return r;
     }(),
     false,
     [](RestoreReplies& t, SheddingScene* at) {
         EXPECT_EQ(at->state().lastDiscarder, "chi");
         EXPECT_EQ(at->state().startingPlayer, "binh");
         EXPECT_EQ(at->state().currentSeat, 3);
         EXPECT_TRUE(t.sentSinceEntry(41).empty());
         // A Ta La table starts no clock from the reply: the next turn notify does.
         EXPECT_FLOAT_EQ(ringOf(at, 3), 0.0f);
     }},
    {"TaLaEightOwnTurnNamesTheLastDiscarderAndTheStartingPlayer",
     taLa(22, 3, firstOf(9), faceDown(8), faceDown(8)), false,
     [](RestoreReplies&, SheddingScene* at) {
         EXPECT_EQ(at->state().lastDiscarder, kOwn);
         EXPECT_EQ(at->state().startingPlayer, "binh");
     }},
    {"TaLaMeldSlotsAndDeckCountChangeNothing",
     [] {
         Reply r = taLa(15, 3, kMeldHand, kAnnsRun, kSixOnTop);
         r.slotsAndCounter = true;
         return r;
     }(),
     false,
     [](RestoreReplies&, SheddingScene* at) {
         EXPECT_TRUE(sameCards(at->seatSlots()[1].laidDown, Cards{{7, 2, 0}, {8, 2, 0}, {9, 2, 0}}));
         EXPECT_TRUE(sameCards(at->seatSlots()[3].discards, Cards{{6, 2, 0}}));
         for (int s = 0; s < 4; ++s) {
             for (CardItem* card : at->seatSlots()[static_cast<size_t>(s)].laidDown)
                 EXPECT_NE(card->getCardType(), 4) << "no card of the slot is laid down";
         }
         EXPECT_TRUE(at->checkCardPool());
     }},
    {"TaLaDiscardsNext", taLa(15, 3, kMeldHand, faceDown(9), faceDown(9)), false, ownTurn(2, true, {}, 0, 0)},
    {"TaLaDraws", taLa(15, 0, kNoMeldHand, faceDown(9), kSixOnTop), false, ownTurn(1, false, {}, 0, 0)},
    {"TaLaEatsTheFittingDiscard", taLa(15, 0, kEater, faceDown(9), kSixOnTop), false,
     ownTurn(0, false, {}, 0, 0)},
    {"TaLaLayDownRaisesTheMelds", taLa(15, 1, kMeldHand, faceDown(9), faceDown(9)), false,
     ownTurn(3, true, kRun, 25, 0)},
    {"TaLaLayDownWithoutAMeldLaysDownNothing", taLa(15, 1, kNoMeldHand, faceDown(9), faceDown(9)), false,
     ownTurn(3, true, {}, 0, 41)},
    {"TaLaEightLayDownRaisesTheBestMelds", taLa(22, 1, kMeldHand, faceDown(8), faceDown(8)), false,
     ownTurn(3, true, kRun, 25, 0)},
    {"TaLaEightLayDownWithoutAMeldLaysDownNothing", taLa(22, 1, kNoMeldHand, faceDown(8), faceDown(8)), false,
     ownTurn(3, true, {}, 0, 41)},
    {"TaLaSendRaisesTheFittingCard", taLa(15, 2, Cards{{10, 2, 0}, {1, 3, 0}}, kAnnsRun, faceDown(9)), false,
     ownTurn(4, true, Cards{{10, 2, 0}}, 40, 0)},
    {"TaLaSendWithNothingThatFitsSendsNothing",
     taLa(15, 2, Cards{{1, 3, 0}, {12, 4, 0}}, kAnnsRun, faceDown(9)), false, ownTurn(4, true, {}, 0, 49)},
};

}  // namespace

std::string caseName(const ::testing::TestParamInfo<ReplyCase>& info) {
    return info.param.name;
}

void PrintTo(const ReplyCase& c, std::ostream* os) {
    *os << c.name;
}

testserver::Packet Reply::packet(uint32_t tableId) const {
    const testserver::GameInfo* info = testserver::HallCatalogue::game(game);
    std::string list;
    for (const Listed& p : players) {
        testserver::SeatedPlayer record;
        record.userName = p.name;
        record.fullName = p.name;
        record.seat = p.seat;
        record.host = p.seat == 0;
        record.balance = 500000;
        record.playState = p.state;
        record.cards = testserver::games::packCards(p.cards);
        list += testserver::HallCatalogue::packPlayer(record, info->form);
    }
    testserver::Packet reply(info->joinReply);
    reply.u32(1, 0).u8(37, roomState).u32(18, 100).u32(55, 100).bytes(39, list).u32(32, tableId);
    reply.u32(47, turnSeconds);
    if (!current.empty())
        reply.text(4, current);
    if (!lastCard.empty())
        reply.bytes(46, testserver::games::packCards(lastCard));
    if (stateOfPlayer >= 0)
        reply.u8(56, static_cast<uint8_t>(stateOfPlayer));
    if (!maxCard.empty())
        reply.text(57, maxCard);
    if (slotsAndCounter) {
        // A meld slot and a deck count that agree with nothing the players hold.
        const Cards slot = {{9, 4, 0}, {10, 4, 0}, {11, 4, 0}};
        reply.bytes(40, std::string(1, '\0') + std::string(1, '\3') + testserver::games::packCards(slot));
        reply.u8(38, 3);
    }
    return reply;
}

SheddingScene* RestoreReplies::enter() {
    const ReplyCase& c = GetParam();
    UserInfo::getInstance()->setGameId(c.reply.game);
    UserInfo::getInstance()->setRoomLevel(kLevel);
    const uint32_t id = tableId(c.reply.game);
    Reply first = c.reply;
    if (c.sitAnswer) {
        // Watching: the others play, the own player is not listed yet.
        first.current = "ann";
        first.players.erase(std::remove_if(first.players.begin(), first.players.end(),
                                           [](const Listed& p) { return p.name == kOwn; }),
                            first.players.end());
    }
    m_toastsBefore = ToastLayer::getInstance()->getQueue().size();
    m_sentFrom = server.received().size();
    SheddingScene* at = scriptedTable<SheddingScene>(id, first.packet(id));
    if (!at)
        return nullptr;
    quietFrames(3);
    if (c.sitAnswer) {
        EXPECT_TRUE(at->state().watching);
        EXPECT_FALSE(at->state().freeLead);
        server.respond(30, std::vector<testserver::Output>{testserver::Output::message(c.reply.packet(id))});
        m_toastsBefore = ToastLayer::getInstance()->getQueue().size();
        m_sentFrom = server.received().size();
        EXPECT_TRUE(at->screen().sit->isVisible());
        EXPECT_TRUE(rig.tap(at->screen().sit));
        EXPECT_TRUE(quietUntil([&] { return at->isSeated(); }, kWait)) << message();
    }
    quietFrames(3);
    return at;
}

bool RestoreReplies::toasted(const char* key) const {
    const auto& queue = ToastLayer::getInstance()->getQueue();
    const std::string text = WXmlReader::getInstance()->getNodeTextByTagName(key);
    return std::find(queue.begin() + static_cast<long>(std::min(m_toastsBefore, queue.size())), queue.end(),
                     text) != queue.end();
}

std::vector<testserver::Received> RestoreReplies::sentSinceEntry(uint32_t type) const {
    std::vector<testserver::Received> out;
    const std::vector<testserver::Received> seen = server.received();
    for (size_t i = m_sentFrom; i < seen.size(); ++i) {
        if (seen[i].type == type)
            out.push_back(seen[i]);
    }
    return out;
}

Cards RestoreReplies::raised(SheddingScene* at, float& by) {
    Cards cards;
    for (CardItem* card : at->ownHand()) {
        if (!card->isRaised())
            continue;
        cards.push_back(
            Card{static_cast<uint8_t>(card->getCardNumber()), static_cast<uint8_t>(card->getCardType()), 0});
        by = card->getPositionPrivate().y - (at->seatAt(0)->invite->getPosition().y + 20);
    }
    std::sort(cards.begin(), cards.end(), [](const Card& a, const Card& b) { return a.number < b.number; });
    return cards;
}

const std::vector<ReplyCase>& restoreReplyCases() {
    return kCases;
}

}  // namespace table_road
