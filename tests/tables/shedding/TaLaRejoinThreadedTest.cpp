// Through the hub, at the Ta La tables: the demo player comes back to his game after his
// connection drops in each phase of his turn, sees it as the hall holds it and plays it on to the
// result.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "mplib/views/JoinReplies.h"
#include "state/UserInfo.h"
#include "support/TaLaPlayer.h"
#include "support/TaLaShown.h"

using namespace table_road;
using testing_hall::WirePeer;

namespace {

using Cards = std::vector<StructCard>;

// Ta La 8: the bot eats the demo player's first discard, the king of spades, and so lays down
// first (his aces and kings, the eaten king among them); his last discard, the six of hearts, fits
// the demo player's run 3-4-5 of hearts.
constexpr const char* kRejoinTaLa8Deck =
    "3/1 4/1 5/1 7/2 7/3 7/4 13/4 12/3 "
    "1/1 1/2 1/3 2/1 2/2 13/1 13/2 5/4 "
    "11/2 "
    "6/3 10/4 8/1 9/1 9/3 6/4 10/1 6/1 11/1";

struct TaLaRejoin {
    const char* name;
    int game;
    const char* deck;
    size_t dropAfter;              // his game requests before his connection drops, in his turn
    uint8_t stateOfPlayer;         // the hall's phase of his turn then
    int ownState;                  // the turn mode the table takes up
    std::vector<unsigned> played;  // his game requests, before the drop and after it
    const char* ownRank;
    const char* botRank;
};

void PrintTo(const TaLaRejoin& road, std::ostream* out) {
    *out << road.name;
}

std::string rejoinName(const ::testing::TestParamInfo<TaLaRejoin>& info) {
    return info.param.name;
}

class TaLaRejoinRoad : public TaLaPlayer, public ::testing::WithParamInterface<TaLaRejoin> {
public:
    size_t requestsSince(size_t first) const { return gameRequests(first).size(); }
    std::vector<unsigned> typesSince(size_t first) const {
        std::vector<unsigned> types;
        for (const testserver::Received& request : gameRequests(first))
            types.push_back(request.type);
        return types;
    }
};

}  // namespace

// The demo player plays with a bot through the buttons; his connection drops in his turn; the
// hub sits him back and the table shows the game as the hall holds it (a watcher of the test's
// own sees the hall's card lists) and as it stood before the drop; he takes up his turn where
// it stands and plays on to the result, which comes as it would have come without the drop.
TEST_P(TaLaRejoinRoad, HeComesBackToHisGameAsTheHallHoldsItAndPlaysOnToTheResult) {
    const TaLaRejoin& road = GetParam();
    SheddingScene* at = dealtAt(road.game, deckOf(road.deck));
    ASSERT_NE(at, nullptr) << message();
    const uint32_t tableId = static_cast<uint32_t>(UserInfo::getInstance()->getTableID());
    const size_t first = hallSeen();
    const Played before = play(at, [&] { return requestsSince(first) >= road.dropAfter; });
    ASSERT_TRUE(before.stopped) << message();
    const std::vector<SeatShown> shown = shownAt(at);
    const std::vector<std::string> hand = ownShown(at);
    const Cards raised = raisedCards(at);
    EXPECT_EQ(raised.empty(), road.stateOfPlayer == 0 || road.stateOfPlayer == 3);

    at = signInAgain<SheddingScene>(tableId);
    ASSERT_NE(at, nullptr) << message();
    auto watcher = guest("watcher_one");
    const testserver::Packet hall = watcher->sit(tableId);
    ASSERT_EQ(WirePeer::number(hall, 1), 0u);
    EXPECT_EQ(WirePeer::value(hall, 4), testserver::Accounts::kDemoName);
    EXPECT_EQ(WirePeer::number(hall, 56), road.stateOfPlayer);
    std::vector<StructTaLaPlayer> players;
    uint8_t roomState = 0;
    if (road.game == 15)
        read<MpJoinTableTalaResponseMessage>(*asMessage(hall), players, roomState);
    else
        read<MpJoinTableTaLa8CardResponseMessage>(*asMessage(hall), players, roomState);
    EXPECT_EQ(at->variant().bit, road.game == 15 ? kBitTala : kBitTala8);
    EXPECT_FALSE(at->state().watching);
    EXPECT_EQ(at->_getPlayer(testserver::Accounts::kDemoName), 0);
    EXPECT_EQ(shownAt(at), shownBy(players));
    EXPECT_EQ(shownAt(at), shown);
    EXPECT_EQ(ownShown(at), hand);
    // His turn, in the phase the hall holds; the join reply starts no turn clock at Ta La.
    EXPECT_EQ(at->state().currentSeat, 0);
    EXPECT_EQ(static_cast<int>(at->state().ownState), road.ownState);
    EXPECT_EQ(at->state().drawn, road.stateOfPlayer != 0);
    // The cards the table had raised for him (the melds to lay down, the cards to send).
    EXPECT_EQ(raisedCards(at), raised);
    for (int s = 0; s < 2; ++s)
        EXPECT_EQ(at->seatAt(s)->avatar->getTurnRing()->getNumberOfRunningActions(), 0u) << s;
    EXPECT_TRUE(at->checkCardPool());

    // A notify after his first move back runs his clock again (the next turn's, or his own
    // lay-down's); then he plays on to the result.
    const size_t back = hallSeen();
    const Played after = play(at, [&] {
        return requestsSince(back) > 0 &&
               at->seatAt(0)->avatar->getTurnRing()->getNumberOfRunningActions() > 0;
    });
    EXPECT_TRUE(after.stopped) << message();
    play(at);
    ASSERT_EQ(at->state().ownState, static_cast<OwnState>(5)) << message();
    EXPECT_EQ(typesSince(first), road.played);
    EXPECT_EQ(at->seatSlots()[0].rankSign->getimageNameNow(), road.ownRank);
    EXPECT_EQ(at->seatSlots()[1].rankSign->getimageNameNow(), road.botRank);
    EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(),
              served->hall->accountNamed(testserver::Accounts::kDemoName).goldBalance);
    EXPECT_TRUE(at->checkCardPool());
}

// The drop in each phase of his turn the hall tells (StateOfPlayer):
// - Ta La, 3: the bot's first discard fits his run; he eats it, and the drop comes with his
//   discard to come (the eaten six in his hand, the piles balanced by the eat);
// - Ta La, 2: he has laid down; the drop comes with his ace of spades raised to send onto the
//   bot's aces;
// - Ta La 8, 0: his lay-down turn begins, the bot's melds laid (the eaten king among them) and
//   the bot's last discard, the six of hearts, his to eat;
// - Ta La 8, 1: he has eaten it; his melds are raised to lay down.
INSTANTIATE_TEST_SUITE_P(Tables, TaLaRejoinRoad,
                         ::testing::Values(TaLaRejoin{"TaLa",
                                                      15,
                                                      kTaLaDeck,
                                                      2,
                                                      3,
                                                      2,
                                                      {43, 45, 43, 44, 43, 44, 43, 44, 41, 49, 43},
                                                      "img_result_1.png",
                                                      "img_result_2.png"},
                                           TaLaRejoin{"TaLaSend",
                                                      15,
                                                      kTaLaDeck,
                                                      9,
                                                      2,
                                                      4,
                                                      {43, 45, 43, 44, 43, 44, 43, 44, 41, 49, 43},
                                                      "img_result_1.png",
                                                      "img_result_2.png"},
                                           TaLaRejoin{"TaLaEightCards",
                                                      22,
                                                      kRejoinTaLa8Deck,
                                                      9,
                                                      0,
                                                      0,
                                                      {43, 44, 43, 44, 43, 44, 43, 44, 43, 45, 41, 49, 43},
                                                      "img_result_2.png",
                                                      "img_result_1.png"},
                                           TaLaRejoin{"TaLaEightCardsLayDown",
                                                      22,
                                                      kRejoinTaLa8Deck,
                                                      10,
                                                      1,
                                                      3,
                                                      {43, 44, 43, 44, 43, 44, 43, 44, 43, 45, 41, 49, 43},
                                                      "img_result_2.png",
                                                      "img_result_1.png"}),
                         rejoinName);
