// The Ta La turns on the rig: the button guard and what each button sends by turn mode, the
// refusals, the lay-down and its melds, sending with the suggestion, the turn mode and flags
// after each card notify, the eat notify, the pile balancing and the laid-down rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "mplib/views/TableRequests.h"
#include "support/TaLaTables.h"
#include "tables/shedding/TaLaPlay.h"

using namespace shedding_test;

namespace {

// Two melds and three strays.
constexpr const char* kHand = "3/1 4/1 5/1 7/2 7/3 7/4 13/4 2/3 9/2";

// The tests write a card as "number/suit", with a star for an eaten card, and raise cards by their
// index in the hand text. The own player is lan_pham at seat 0, followed by bac, chi and dung at
// seats 1 to 3. The helpers below turn cards and requests into comparable strings, so a failed
// check prints readable cards or the encoded message.
class TaLaPlayTest : public TaLaTables {
public:
    // The cards of a text in one order.
    static std::string sorted(const std::string& shown) {
        // Sorts the tokens as text, not as cards, so "13/4" comes before "2/3". That is enough for
        // comparing two card lists regardless of their order, but both sides of the comparison
        // must pass through here.
        std::istringstream in(shown);
        std::vector<std::string> tokens{std::istream_iterator<std::string>(in), {}};
        std::sort(tokens.begin(), tokens.end());
        std::string out;
        for (const std::string& t : tokens)
            out += t + " ";
        return out;
    }
    static std::string key(const char* name) { return WXmlReader::getInstance()->getNodeTextByTagName(name); }
    // Reads a lay-down request back into its groups and closes each with a bar, so one meld gives
    // "3/1 4/1 5/1 | ". Searching for the cards together with the bar proves that the meld ends
    // there, not just that its cards were sent.
    static std::string meldsSent(const mp::protocol::MpMessage& message) {
        std::vector<std::vector<StructCard>> groups;
        MpDownCardRequestMessage::Reader(message).getLstDownCard(groups);
        std::string out;
        for (const auto& group : groups) {
            for (const StructCard& c : group)
                out += std::to_string(c.number) + "/" + std::to_string(c.suit) + " ";
            out += "| ";
        }
        return out;
    }
    // Builds the expected discard by hand to compare encoded bytes. The fields must be added in
    // this order, token, suit, number, because the same fields in another order would encode
    // differently.
    static std::string discardOf(int number, int suit) {
        mp::protocol::MpMessage message(43);
        message.addString(0, "token-1");
        message.addUInt8(51, static_cast<uint8_t>(suit));
        message.addUInt8(50, static_cast<uint8_t>(number));
        return encoded(message);
    }
};

// Presses both buttons in each situation. The guard has three parts: dealing, turn mode 6 and an
// unseated player each block the buttons, but the last applies at Ta La and not at Ta La 8, where
// the same unseated state still acts.
TEST_F(TaLaPlayTest, TheButtonsDoNothingWhileDealingInTurnModeSixOrForAWatcher) {
    struct Case {
        const char* what;
        Table table;
        bool dealing;
        int mode;
        bool seated;
        bool acts;
    };
    for (const Case& c :
         {Case{"dealing", kTala, true, 0, true, false}, Case{"game starting", kTala, false, 6, true, false},
          Case{"watcher", kTala, false, 0, false, false},
          Case{"Ta La 8 has no seated test", kTala8, false, 0, false, true},
          Case{"seated in turn mode 0", kTala, false, 0, true, true}}) {
        SCOPED_TRACE(c.what);
        SheddingScene* scene = table(c.table);
        scene->state().dealing = c.dealing;
        scene->state().ownState = static_cast<OwnState>(c.mode);
        scene->state().seated = c.seated;
        // The list of sent messages keeps growing over the cases, so each case counts from here.
        const size_t before = sent().size();
        scene->_actionExecuteLeft();
        scene->_actionExecuteRight();
        // In turn mode 0 both buttons have something to send, so two presses give two messages and
        // two clicks. A blocked press must give neither, which shows that the guard comes before
        // the click sound.
        EXPECT_EQ(sent().size() - before, c.acts ? 2u : 0u);
        EXPECT_EQ(playsOf("snd_click.mp3"), c.acts ? 2u : 0u);
        // The sound count above has no starting mark as the messages do, so the record is emptied
        // here; otherwise the clicks of one case would be counted in the next.
        rig.audio().clear();
    }
}

// Fixes the request types for each pair of turn mode and button. Type 44 goes out from the left
// button in mode 0 and from the right one in mode 1, so its place changes with the mode. The left
// button sends nothing in modes 1, 2 and 3 here.
TEST_F(TaLaPlayTest, EachButtonSendsWhatItsTurnModeAsks) {
    struct Case {
        int mode;
        bool drawn;
        bool right;
        std::vector<unsigned int> types;
    };
    // In mode 4 the right button sends two messages in a fixed order: 49 first, which ends the
    // sending with no card, then 43 with the raised card. The modes 2 and 5 send the 43 alone.
    for (const Case& c :
         {Case{0, false, true, {45}}, Case{0, false, false, {44}}, Case{1, false, true, {44}},
          Case{1, false, false, {}}, Case{2, true, true, {43}}, Case{2, true, false, {}},
          Case{3, false, false, {}}, Case{4, false, true, {49, 43}}, Case{5, true, true, {43}}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.right ? " right" : " left"));
        SheddingScene* scene = table();
        hand(scene, kHand);
        // Index 8 is the last card of the hand, 9/2. It belongs to neither meld, so the discard is
        // not refused, and it is the card that the check of the encoded message expects.
        raise(scene, {8});
        scene->state().ownState = static_cast<OwnState>(c.mode);
        scene->state().drawn = c.drawn;
        const size_t before = sent().size();
        c.right ? scene->_actionExecuteRight() : scene->_actionExecuteLeft();
        std::vector<unsigned int> types = sentTypes();
        // Drops the types sent before the press, leaving those of this case in the order they went
        // out.
        types.erase(types.begin(), types.begin() + static_cast<std::ptrdiff_t>(before));
        EXPECT_EQ(types, c.types);
        // The discard carries the suit (51) before the number (50); the send before it carries no card.
        if (!c.types.empty() && c.types.back() == 43) {
            EXPECT_EQ(encoded(*sent().back()), discardOf(9, 2));
            if (c.types.size() == 2) {
                EXPECT_EQ(encoded(*sent()[sent().size() - 2]), bare(49));
            }
        } else if (!c.types.empty()) {
            EXPECT_EQ(encoded(*sent().back()), bare(c.types.back()));
        }
    }
}

// A discard is judged by what stays in the hand: each eaten card must still fit in a meld. Raising
// 3/1 leaves 4/1 5/1*, two cards and no meld, so it is refused; raising 9/2 leaves the run whole
// and is sent. With 9/2 and 3/1 both raised, 3/1 is judged, since it comes first in the hand,
// whatever order they were raised in.
TEST_F(TaLaPlayTest, ADiscardIsRefusedWithoutARaisedCardOrWhenAnEatenCardWouldBeLeftOver) {
    struct Case {
        const char* what;
        std::vector<size_t> raised;
        const char* toast;  // null: sent
    };
    // 5/1 was eaten: it must stay in the run 3/1 4/1 5/1*.
    for (const Case& c : {Case{"nothing raised", {}, "txt_gaming_please_choose_card"},
                          Case{"the eaten card", {2}, "txt_gaming_cannot_putcard"},
                          Case{"a card the eaten card's meld needs", {0}, "txt_gaming_cannot_putcard"},
                          Case{"only the first raised card counts", {8, 0}, "txt_gaming_cannot_putcard"},
                          Case{"a stray card", {8}, nullptr}}) {
        SCOPED_TRACE(c.what);
        SheddingScene* scene = table();
        hand(scene, "3/1 4/1 5/1* 7/2 7/3 7/4 13/4 2/3 9/2");
        raise(scene, c.raised);
        scene->state().ownState = static_cast<OwnState>(OwnState::MustDiscard);
        scene->state().drawn = true;
        const size_t before = sent().size();
        // Called for its effect: it takes away a toast left from before, so that the one read
        // after the press belongs to this press.
        toast();
        scene->_actionExecuteRight();
        if (c.toast) {
            EXPECT_EQ(sent().size(), before);
            EXPECT_EQ(toast(), key(c.toast));
        } else {
            ASSERT_EQ(sent().size(), before + 1);
            EXPECT_EQ(encoded(*sent().back()), discardOf(9, 2));
        }
    }
}

// The two tables treat a stray card differently. Ta La refuses the whole lay-down when a raised
// card fits no meld, while Ta La 8 picks the melds out of the raised cards and leaves the stray
// behind. With no meld among them, Ta La 8 still sends an empty lay-down, as Ta La does when
// nothing is raised.
TEST_F(TaLaPlayTest, ALayDownSendsExactMeldsAtTaLaAndTheMeldsFoundAtTaLa8) {
    struct Case {
        const char* what;
        Table table;
        std::vector<size_t> raised;
        // An empty text expects a request without melds. The "x" is a mark for a request with
        // melds; its contents are checked below and not compared with the letter.
        const char* melds;  // null: refused
    };
    for (const Case& c :
         {Case{"nothing raised", kTala, {}, ""}, Case{"two melds", kTala, {0, 1, 2, 3, 4, 5}, "x"},
          Case{"two melds and a stray", kTala, {0, 1, 2, 3, 4, 5, 6}, nullptr},
          Case{"a stray alone", kTala, {6}, nullptr},
          Case{"Ta La 8: two melds and a stray", kTala8, {0, 1, 2, 3, 4, 5, 6}, "x"},
          Case{"Ta La 8: a stray alone", kTala8, {6}, ""}}) {
        SCOPED_TRACE(c.what);
        SheddingScene* scene = table(c.table);
        // The Ta La 8 hand is one card shorter, but its first seven cards are the same, so the
        // raised indices mean the same melds and the same stray 13/4 at both tables.
        hand(scene, c.table == kTala8 ? "3/1 4/1 5/1 7/2 7/3 7/4 13/4 9/2" : kHand);
        raise(scene, c.raised);
        scene->state().ownState = static_cast<OwnState>(OwnState::LayDownTurn);
        const size_t before = sent().size();
        toast();
        scene->_actionExecuteRight();
        if (!c.melds) {
            EXPECT_EQ(sent().size(), before);
            EXPECT_EQ(toast(), key("txt_gaming_deck_isnt_invalid"));
            continue;
        }
        ASSERT_EQ(sent().size(), before + 1);
        EXPECT_EQ(toast(), "");
        const mp::protocol::MpMessage& message = *sent().back();
        EXPECT_EQ(message.getType(), 41u);
        if (std::string(c.melds).empty()) {
            EXPECT_EQ(encoded(message), bare(41));
        } else {
            const std::string melds = meldsSent(message);
            // The bar in the searched text makes sure the run is a group of its own. For the
            // sevens just their presence is checked, which leaves the order of the suits open, and
            // 13/4 must not travel with either meld.
            EXPECT_NE(melds.find("3/1 4/1 5/1 |"), std::string::npos) << melds;
            EXPECT_NE(melds.find("7/"), std::string::npos) << melds;
            EXPECT_EQ(melds.find("13/4"), std::string::npos) << melds;
        }
        // The cards stay in the hand until the hall's notify moves them.
        EXPECT_EQ(scene->ownHand().size(), c.table == kTala8 ? 8u : 9u);
    }
}

// Melds are taken in order, and one that holds a card already used is dropped whole, not trimmed.
// In the second case the third meld shares 1/3 with the second and goes, while the fourth, which
// shares nothing, stays. A meld that repeats a card within itself is dropped too. The flag reports
// whether that happened.
TEST_F(TaLaPlayTest, ALayDownSendsEachCardOnce) {
    struct Case {
        std::vector<std::string> melds;
        std::vector<std::string> kept;
        bool repeated;
    };
    for (const Case& c : {Case{{"1/2 1/3* 1/4*", "1/3* 2/3 3/3"}, {"1/2 1/3* 1/4*"}, true},
                          Case{{"2/4 3/4 4/4", "1/2 1/3 1/4", "1/3 2/3 3/3", "5/1 6/1 7/1"},
                               {"2/4 3/4 4/4", "1/2 1/3 1/4", "5/1 6/1 7/1"},
                               true},
                          Case{{"5/1 5/1 5/2"}, {}, true},
                          Case{{"5/1 6/1 7/1", "7/2 7/3 7/4"}, {"5/1 6/1 7/1", "7/2 7/3 7/4"}, false}}) {
        std::vector<std::vector<StructCard>> melds;
        for (const std::string& meld : c.melds)
            melds.push_back(cards(meld));
        bool repeated = false;
        const auto kept = TaLaPlay::_taLaMeldsSentOnce(melds, repeated);
        EXPECT_EQ(repeated, c.repeated);
        ASSERT_EQ(kept.size(), c.kept.size());
        for (size_t i = 0; i < kept.size(); ++i) {
            const std::vector<StructCard> expected = cards(c.kept[i]);
            EXPECT_TRUE(kept[i] == expected) << i;
        }
    }
}

// The left button works in two steps. The first press raises the cards that fit and sets the send
// phase without sending; a press in that phase sends what is raised. A refusal clears the phase,
// and a successful send leaves it set. The steps share one scene, so their order matters.
TEST_F(TaLaPlayTest, SendingRaisesTheSuggestionFirstThenSendsTheRaisedCards) {
    SheddingScene* scene = table();
    const size_t built = sent().size();
    // Seat 1 laid down 9 10 J of hearts: the 8 fits, and the 7 once the 8 is on.
    laid(scene, 1, "9/1 10/1 11/1");
    hand(scene, "7/1 2/3 8/1 13/4 12/1*");
    scene->state().ownState = static_cast<OwnState>(OwnState::MaySend);
    scene->_actionExecuteLeft();
    EXPECT_EQ(sent().size(), built);
    // The eaten queen fits too but is never sent.
    EXPECT_EQ(raised(scene), "7/1 8/1 12/1*");
    EXPECT_TRUE(scene->state().sendPhase);
    scene->_actionExecuteLeft();
    EXPECT_EQ(sent().size(), built);
    EXPECT_EQ(toast(), key("txt_gaming_cannot_sendcard"));
    EXPECT_FALSE(scene->state().sendPhase);
    // Index 4 is the eaten queen. With her lowered, 7/1 and 8/1 remain raised and the next press
    // can send them.
    scene->taLaPlay()._taLaLower(scene->ownHand()[4]);
    scene->_actionExecuteLeft();
    ASSERT_EQ(sent().size(), built + 1);
    std::vector<StructCard> sentCards;
    MpSentCardRequestMessage::Reader(*sent().back()).getLstCardSent(sentCards);
    EXPECT_TRUE(sentCards == cards("7/1 8/1"));
    EXPECT_TRUE(scene->state().sendPhase);
    // Nothing raised and nothing fits: the send says the player sends nothing.
    for (CardItem* card : scene->ownHand()) {
        if (card->isRaised())
            scene->taLaPlay()._taLaLower(card);
    }
    // The sent cards are still in the hand, as no notify has come. The first erase takes 7/1,
    // which moves 8/1 to index 1 for the second, and the last removes the eaten queen. What stays
    // is 2/3 13/4, and neither fits the run 9 10 J on the table.
    scene->ownHand().erase(scene->ownHand().begin());
    scene->ownHand().erase(scene->ownHand().begin() + 1);
    scene->ownHand().pop_back();
    scene->_actionExecuteLeft();
    ASSERT_EQ(sent().size(), built + 2);
    EXPECT_EQ(encoded(*sent().back()), bare(49));
    EXPECT_FALSE(scene->state().send);
    EXPECT_FALSE(scene->state().sendPhase);
}

// Each row starts a fresh table in a given turn mode, delivers one notify and checks the mode, the
// drawn flag, the seat on turn, the requests sent in answer and the three button flags.
TEST_F(TaLaPlayTest, TheTurnModeAndFlagsFollowEachNotify) {
    using Notify = std::function<void(SheddingScene*)>;
    struct Case {
        const char* what;
        const char* hand;
        const char* ownPile;
        int startMode;
        Notify notify;
        int mode;
        bool drawn;
        int current;
        std::vector<unsigned int> sent;
        int flags;  // 4 lay-down, 2 send, 1 send-phase
    };
    const Notify ownDraw = [](SheddingScene* s) {
        s->taLaPlay().excuteGetCardNotify(*drawOf("lan_pham", "12/2"));
    };
    // The notify is built when the returned function runs, after this call has ended, so the
    // arguments are captured by value. The second name is the player whose turn comes next.
    const auto put = [](const char* user, const char* next, const char* card) -> Notify {
        return [=](SheddingScene* s) { s->taLaPlay()._taLaPutCardNotify(*discard(user, next, card)); };
    };
    const auto layDown = [](const char* user, const char* next, std::vector<std::string> melds) -> Notify {
        return [=](SheddingScene* s) { s->excuteDownCardNotify(*layDownOf(user, next, melds)); };
    };
    const Notify ownSend = [](SheddingScene* s) {
        MpSentCardNotifyMessage m;
        m.setUsername("lan_pham");
        m.setNextUsername("lan_pham");
        s->taLaPlay().excuteSendCardNotify(m);
    };
    // The button flags after the notify: lay-down, send, send-phase (all set before).
    constexpr int kAll = 7, kNoLayDown = 3, kNoSendPhase = 6, kOnlySend = 2;
    // A draw leads to a discard, mode 2, until three own discards lie in the pile; then it leads
    // to the lay-down, mode 3. The own discard counts: with 1/1 1/2 in the pile, putting 9/2 makes
    // three. If no meld is held, an empty 41 goes out at once, and after a lay-down with nothing
    // to send an empty 49 does. Another player's discard gives mode 0 if it fits the hand and mode
    // 1 if not.
    const std::vector<Case> cases = {
        {"own draw", kHand, "", 1, ownDraw, 2, true, -1, {}, kAll},
        {"own draw after three own discards", kHand, "1/1 1/2 1/3", 1, ownDraw, 3, true, -1, {}, kAll},
        {"own draw after three own discards with no meld",
         "13/4 2/3 9/2",
         "1/1 1/2 1/3",
         1,
         ownDraw,
         3,
         true,
         -1,
         {41},
         kNoLayDown},
        {"the previous player's discard fits",
         kHand,
         "",
         2,
         put("dung", "lan_pham", "6/1"),
         0,
         false,
         0,
         {},
         kAll},
        {"the previous player's discard does not fit",
         kHand,
         "",
         2,
         put("dung", "lan_pham", "12/2"),
         1,
         false,
         0,
         {},
         kAll},
        {"own discard hands the turn on", kHand, "", 2, put("lan_pham", "bac", "9/2"), 2, false, 1, {}, kAll},
        {"own discard keeps the turn with no meld",
         "13/4 2/3 9/2",
         "1/1 1/2",
         2,
         put("lan_pham", "lan_pham", "9/2"),
         3,
         true,
         -1,
         {41},
         kOnlySend},
        {"the first discard of a game", kHand, "", 6, put("bac", "chi", "9/2"), 2, true, 2, {}, kAll},
        {"own lay-down keeps the turn with nothing to send",
         kHand,
         "",
         3,
         layDown("lan_pham", "lan_pham", {"3/1 4/1 5/1", "7/2 7/3 7/4"}),
         4,
         false,
         0,
         {49},
         kNoSendPhase},
        {"own empty lay-down",
         kHand,
         "",
         3,
         layDown("lan_pham", "lan_pham", {}),
         4,
         false,
         0,
         {49},
         kNoSendPhase},
        {"a lay-down naming nobody", kHand, "", 1, layDown("", "bac", {}), 1, true, -1, {}, kAll},
        {"own send keeps the turn", kHand, "", 4, ownSend, 2, true, 0, {}, kNoSendPhase},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SheddingScene* scene = table();
        const size_t before = sent().size();
        // Set to true beforehand, so a row that expects false proves that the notify cleared it,
        // and a row that expects true shows it was left or set so.
        scene->state().drawn = true;
        scene->state().ownState = static_cast<OwnState>(c.startMode);
        hand(scene, c.hand);
        pile(scene, 0, c.ownPile);
        c.notify(scene);
        EXPECT_EQ(static_cast<int>(scene->state().ownState), c.mode);
        EXPECT_EQ(scene->state().drawn, c.drawn);
        EXPECT_EQ(scene->state().currentSeat, c.current);
        EXPECT_EQ(sentTypes(before), c.sent);
        const SheddingState& st = scene->state();
        // Packs the flags into one number: 7 means all are still set, 3 that the lay-down flag was
        // cleared, 6 that the send phase was, and 2 that just the send flag remains.
        EXPECT_EQ((st.layDown ? 4 : 0) | (st.send ? 2 : 0) | (st.sendPhase ? 1 : 0), c.flags);
    }
}

TEST_F(TaLaPlayTest, TheLayDownTurnRaisesTheMeldsOrLaysDownNothing) {
    SheddingScene* scene = table();
    hand(scene, kHand);
    pile(scene, 0, "1/1 1/2 1/3");
    scene->taLaPlay().excuteGetCardNotify(*drawOf("lan_pham", "12/2"));
    // Compared sorted, since the order of the hand after a draw is not what is tested. The drawn
    // 12/2 joins no meld and stays down.
    EXPECT_EQ(sorted(raised(scene)), sorted("3/1 4/1 5/1 7/2 7/3 7/4"));
    EXPECT_TRUE(scene->state().layDown);
    // Without a meld the table says so and lays down nothing at once.
    SheddingScene* bare = table();
    hand(bare, "13/4 2/3 9/2");
    pile(bare, 0, "1/1 1/2 1/3");
    bare->taLaPlay().excuteGetCardNotify(*drawOf("lan_pham", "12/2"));
    EXPECT_EQ(toast(), key("txt_gaming_user_havent_deck"));
    EXPECT_FALSE(bare->state().layDown);
    // Ta La 8 waits for a fourth discard and raises the two best melds.
    SheddingScene* eight = table(kTala8);
    hand(eight, "3/1 4/1 5/1 7/2 7/3 7/4 13/4");
    pile(eight, 0, "1/1 1/2 1/3");
    eight->taLaPlay().excuteGetCardNotify(*drawOf("lan_pham", "12/2"));
    // Three discards are one short at Ta La 8, so the draw asks for an ordinary discard and no
    // meld is raised, although the hand holds two.
    EXPECT_EQ(eight->state().ownState, OwnState::MustDiscard);
    EXPECT_EQ(raised(eight), "");
}

TEST_F(TaLaPlayTest, SeatZeroOutsideTheRunningGameAnswersNoTurnOfItsOwnAccord) {
    // The own player is no part of the running game (a watcher; at Ta La one who sat down while
    // it ran): the lay-down turn without a meld and the lay-down that keeps the turn, which the
    // table answers for a player of the game with an empty request, send nothing.
    for (Table t : {kTala, kTala8}) {
        for (bool layDownKeeps : {false, true}) {
            SCOPED_TRACE(std::string(kNames[t]) + (layDownKeeps ? " lay-down" : " draw"));
            SheddingScene* scene = table(t);
            auto& inGame = scene->inGamePlayers();
            // The first player in the list is lan_pham. Removing him leaves the seat and its cards
            // as they are, so the one thing that differs from a player's turn is that he is not in
            // the running game.
            inGame.erase(inGame.begin());
            const size_t before = sent().size();
            toast();
            hand(scene, "13/4 2/3 9/2");
            // The pile must be long enough to reach the lay-down turn, four discards at Ta La 8
            // and three at Ta La. With a shorter pile nothing would be sent anyway, and the test
            // would prove nothing.
            pile(scene, 0, t == kTala8 ? "1/1 1/2 1/3 1/4" : "1/1 1/2 1/3");
            if (layDownKeeps) {
                scene->excuteDownCardNotify(*layDownOf("lan_pham", "lan_pham", {}));
            } else {
                scene->taLaPlay().excuteGetCardNotify(*drawOf("lan_pham", "12/2"));
            }
            EXPECT_EQ(sentTypes(before), std::vector<unsigned int>{});
            EXPECT_EQ(toast(), "");
        }
    }
}

// An eat needs exactly two result records, the giver and the eater. With one or with three, the
// notify changes nothing: the turn mode, the pile, the hand of nine and the labels all stay. With
// two, the card passes from dung's pile to the hand and the turn moves on to the discard.
TEST_F(TaLaPlayTest, AnEatNotifyMovesTheCardMarkedEatenAndShowsTheMoney) {
    // The own player eats the six of hearts that dung discarded.
    const auto eat = [this](const std::vector<StructPlayerResult>& records) {
        SheddingScene* scene = table();
        hand(scene, kHand);
        pile(scene, 3, "6/1");
        scene->state().ownState = static_cast<OwnState>(OwnState::MayEat);
        MpEatCardNotifyMessage m;
        m.setCardNumber(6);
        m.setCardFormat(1);
        m.setType(1);
        m.setLstPlayerResult(records);
        scene->taLaPlay().excuteEatCardNotify(m);
        return scene;
    };
    const StructPlayerResult giver{"dung", 900, -100};
    const StructPlayerResult eater{"lan_pham", 1100, 100};
    for (const std::vector<StructPlayerResult>& records :
         {std::vector<StructPlayerResult>{giver}, std::vector<StructPlayerResult>{giver, eater, eater}}) {
        SCOPED_TRACE(records.size());
        SheddingScene* scene = eat(records);
        EXPECT_EQ(scene->state().ownState, OwnState::MayEat);
        EXPECT_EQ(scene->seatSlots()[3].discards.size(), 1u);
        EXPECT_EQ(scene->ownHand().size(), 9u);
        EXPECT_TRUE(scene->screen().labels.used.empty());
    }
    {
        // A pile that lacks the eaten card on screen: the eater still gets it and the turn goes on.
        SheddingScene* scene = table();
        hand(scene, kHand);
        scene->state().ownState = static_cast<OwnState>(OwnState::MayEat);
        MpEatCardNotifyMessage m;
        m.setCardNumber(6);
        m.setCardFormat(1);
        m.setLstPlayerResult({giver, eater});
        scene->taLaPlay().excuteEatCardNotify(m);
        EXPECT_EQ(scene->state().ownState, OwnState::MustDiscard);
        ASSERT_EQ(scene->ownHand().size(), 10u);
        EXPECT_EQ(std::count_if(scene->ownHand().begin(), scene->ownHand().end(),
                                [](CardItem* c) { return c->getCardEat() && c->getCardNumber() == 6; }),
                  1);
    }
    // The eat in the block above may have left sounds in the record; emptying it lets the count
    // below stand for this one eat.
    rig.audio().clear();
    SheddingScene* scene = eat({giver, eater});
    EXPECT_EQ(scene->state().ownState, OwnState::MustDiscard);
    EXPECT_TRUE(scene->state().drawn);
    EXPECT_EQ(scene->state().lastDiscarder, "dung");
    EXPECT_TRUE(scene->seatSlots()[3].discards.empty());
    ASSERT_EQ(scene->ownHand().size(), 10u);
    auto found = std::find_if(scene->ownHand().begin(), scene->ownHand().end(),
                              [](CardItem* c) { return c->getCardNumber() == 6 && c->getCardType() == 1; });
    ASSERT_NE(found, scene->ownHand().end());
    CardItem* eaten = *found;
    EXPECT_TRUE(eaten->getCardEat());
    // The two records, -100 for the giver and 100 for the eater, come with two labels and two
    // sprites in use.
    EXPECT_EQ(scene->screen().labels.used.size(), 2u);
    EXPECT_EQ(scene->screen().sprites.used.size(), 2u);
    EXPECT_EQ(playsOf("snd_anbai.mp3"), 1u);
    // The eaten card is never discarded.
    scene->taLaPlay()._taLaRaise(eaten);
    scene->taLaPlay()._putCardMainUser();
    EXPECT_EQ(toast(), key("txt_gaming_cannot_putcard"));
    // The labels of an eat rise and go back to their pool by themselves.
    rig.advance(6.0);
    EXPECT_TRUE(scene->screen().labels.used.empty());
    rig.advance(1.0);
    EXPECT_TRUE(scene->screen().sprites.used.empty());
}

// The search starts after the eaten player's seat and goes round the table to the first pile
// longer than his. From chi with one card it wraps to lan_pham with two, whose last discard 2/1
// goes to the front of chi's pile, although bac has two as well. The player who gave the card
// becomes the starting player. A pile of equal length gives nothing, and then the starting player
// stays empty.
TEST_F(TaLaPlayTest, BalancingMovesOneDiscardToTheEatenPlayersPile) {
    struct Case {
        const char* what;
        std::vector<std::string> piles;  // lan_pham, bac, chi
        std::string eaten;
        std::vector<std::string> after;
        std::string starting;
    };
    for (const Case& c : {Case{"the walk wraps to the first player",
                               {"1/1 2/1", "3/2 4/2", "5/3"},
                               "chi",
                               {"1/1", "3/2 4/2", "2/1 5/3"},
                               "lan_pham"},
                          Case{"equal piles", {"1/1", "3/2", "5/3"}, "chi", {"1/1", "3/2", "5/3"}, ""},
                          Case{"no pile longer than the eaten player's",
                               {"1/1 2/1", "3/2", "5/3 6/3"},
                               "lan_pham",
                               {"1/1 2/1", "3/2", "5/3 6/3"},
                               ""}}) {
        SCOPED_TRACE(c.what);
        SheddingScene* scene = table(kTala, 3);
        hand(scene, "13/4");
        for (int s = 0; s < 3; ++s) {
            if (s > 0)
                list(scene, scene->seatSlots()[static_cast<size_t>(s)].hand, "1/4");
            pile(scene, s, c.piles[static_cast<size_t>(s)]);
        }
        scene->taLaPlay()._sortDropCardEquilibrate(c.eaten);
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(text(scene->seatSlots()[static_cast<size_t>(s)].discards),
                      c.after[static_cast<size_t>(s)])
                << s;
        EXPECT_EQ(scene->state().startingPlayer, c.starting);
    }
}

TEST_F(TaLaPlayTest, LaidDownCardsOfTheOwnSeatAreSmallAndSqueezedIntoAThirdOfTheWidth) {
    for (size_t count : {3u, 16u}) {
        SCOPED_TRACE(count);
        SheddingScene* scene = table();
        std::string shown;
        // Counts through the thirteen numbers and then moves to the next suit, so sixteen cards
        // run from 1/1 to 13/1 and on to 3/2 without a repeat.
        for (size_t i = 0; i < count; ++i)
            shown += std::to_string(i % 13 + 1) + "/" + std::to_string(i / 13 + 1) + " ";
        laid(scene, 0, shown);
        scene->_sortDownOtherUser(0, false);
        const auto& laidDown = scene->seatSlots()[0].laidDown;
        const engine::Vec2 anchor = scene->seatSlots()[0].invite->getPosition() + engine::Vec2(0, 100);
        // The card is drawn at 0.18 of its size, and neighbours overlap by 3 units.
        const float step = laidDown.front()->getContentSize().width * 0.18f - 3;
        const float width = scene->getVisibleSize().width;
        const float span = laidDown.back()->getPositionX() - laidDown.front()->getPositionX();
        const float n = static_cast<float>(count);
        // When the row would be too wide, the spacing becomes 0.36 of the width divided by the
        // number of cards. The span covers one gap fewer than there are cards: for sixteen it is
        // 0.36 * 15 / 16, or 0.3375 of the width. In both branches the row stays centred on the
        // anchor.
        if (n * step < 0.36f * width)
            EXPECT_NEAR(span, (n - 1) * step, 0.01);
        else
            EXPECT_NEAR(span, 0.36f * width * (n - 1) / n, 0.01);
        EXPECT_NEAR((laidDown.back()->getPositionX() + laidDown.front()->getPositionX()) / 2, anchor.x, 0.01);
        EXPECT_FLOAT_EQ(laidDown.front()->getPositionY(), anchor.y);
        EXPECT_EQ(laidDown.front()->getZOrder(), 300);
    }
}

}  // namespace

namespace {

// Ta La asks whether the candidate completes a meld, as 5/1 does with 3/1 4/1. Ta La 8 is stricter
// once two eaten cards are held: 11/3 would complete 9/3 10/3, but as a third meld, so it is
// refused. Eaten cards already laid down count as held. There 7/1 joins the sevens if 9/3 alone is
// left over, and is refused when 10/4 is left as well.
TEST_F(TaLaPlayTest, AnEatMustPutTheCardInAMeldAndTaLa8CountsTheEatenCardsHeld) {
    struct Case {
        Table table;
        const char* hand;
        const char* laid;  // own laid-down cards
        const char* candidate;
        bool eats;
    };
    for (const Case& c : {
             Case{kTala, "3/1 4/1 7/2 7/3 9/3", "", "5/1", true},
             Case{kTala, "3/1 4/1 7/2 7/3 9/3", "", "12/4", false},
             Case{kTala8, "3/1 4/1 7/2 7/3 9/3", "", "5/1", true},
             Case{kTala8, "3/1 4/1 7/2 7/3 9/3", "", "12/4", false},
             // Two eaten cards held: a third only into one or two melds that leave one card at most.
             Case{kTala8, "3/1 4/1 5/1* 6/1 7/2* 7/3 7/4 9/3", "", "7/1", true},
             Case{kTala8, "3/1 4/1 5/1* 7/2* 7/3 7/4 9/3 10/3", "", "11/3", false},
             Case{kTala8, "3/1 4/1 5/1* 7/2* 7/3 7/4 9/3 10/3", "", "13/4", false},
             Case{kTala8, "7/2* 7/3 7/4 9/3", "3/1 4/1 5/1*", "7/1", true},
             Case{kTala8, "7/2* 7/3 7/4 9/3 10/4", "3/1 4/1 5/1*", "7/1", false},
             // Three eaten cards held: no more.
             Case{kTala8, "3/1 4/1 5/1* 7/2* 7/3 7/4 9/3* 10/3 11/3", "", "12/3", false},
         }) {
        SCOPED_TRACE(std::string(kNames[c.table]) + " " + c.hand + " + " + c.candidate);
        SheddingScene* scene = table(c.table);
        hand(scene, c.hand);
        laid(scene, 0, c.laid);
        // The candidate sits in a list of its own and in no player's pile, so the answer depends
        // on the own hand and laid-down cards.
        std::vector<CardItem*> discards;
        list(scene, discards, c.candidate);
        EXPECT_EQ(scene->taLaPlay()._isEatCardUser(discards.front()), c.eats);
    }
}

}  // namespace

namespace {

// Sets up a finished game with cards in three places, a rank sign and a starting player, then
// presses the left button, which in this mode clears the table and readies the player in one go.
TEST_F(TaLaPlayTest, TheNextGameButtonClearsTheTableForTheReady) {
    for (Table t : {kTala, kTala8}) {
        SCOPED_TRACE(kNames[t]);
        SheddingScene* scene = table(t);
        hand(scene, kHand);
        pile(scene, 1, "9/2");
        laid(scene, 2, "3/2 4/2 5/2");
        scene->seatSlots()[3].rankSign->setVisible(true);
        // Hidden on purpose: the ready must go out from the left button even though the ready
        // button itself is not on screen.
        scene->screen().ready->setVisible(false);
        scene->state().ownState = static_cast<OwnState>(OwnState::Finished);
        scene->state().startingPlayer = "bac";
        const size_t pooled = scene->cardPool().size();
        const size_t before = sent().size();
        scene->_actionExecuteLeft();
        const SheddingState& st = scene->state();
        EXPECT_EQ(st.roomState, RoomState::Waiting);
        EXPECT_EQ(st.ownState, OwnState::Waiting);
        EXPECT_EQ(st.currentSeat, -1);
        EXPECT_TRUE(st.drawn);
        EXPECT_TRUE(st.startingPlayer.empty());
        EXPECT_FALSE(scene->seatSlots()[2].laidDownFlag);
        EXPECT_TRUE(scene->ownHand().empty());
        // The first three added numbers are the cards placed above: nine in the hand, one discard
        // and three laid down. Every card taken off the table must return to the pool, so a lower
        // count would mean that some were lost.
        EXPECT_EQ(scene->cardPool().size(), pooled + 9 + 1 + 3 + 27);
        EXPECT_FALSE(scene->seatSlots()[3].rankSign->isVisible());
        // The ready button's own action runs at once: the ready goes out and the button hides.
        EXPECT_EQ(sentTypes(before), std::vector<unsigned int>{40});
        EXPECT_FALSE(scene->screen().ready->isVisible());
        // Ta La 8's ready caption reads the resume text from now on.
        EXPECT_EQ(scene->texts().ready == scene->texts().resume, t == kTala8);
    }
}

}  // namespace
