// A running game put back from the game hall's own replies, at each of the five tables: a player
// of the test's own plays with the hall's bots, his connection drops in the middle of the game, he
// signs in again (the sign-in reply names his table) and asks for it; the table built from that
// join reply shows the game as it stands. A watcher who enters the running game sees it too.
// Through the hub: the demo player comes back to his game and plays it on to the result, at the
// Ta La tables in each phase of his turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "kit/WXmlReader.h"
#include "mplib/MpViews.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/ToastLayer.h"
#include "support/TaLaPlayer.h"
#include "tables/shedding/SamScene.h"
#include "tables/shedding/TLMN123Scene.h"
#include "tables/shedding/TLMNScene.h"
#include "tables/shedding/Tala8CardScene.h"
#include "tables/shedding/TalaScene.h"

using namespace table_road;
using testing_hall::WirePeer;

namespace {

using Cards = std::vector<StructCard>;

// The hall's packet as the client's connection hands it over.
std::unique_ptr<mp::protocol::MpMessage> asMessage(const testserver::Packet& packet) {
    auto message = std::make_unique<mp::protocol::MpMessage>(static_cast<unsigned>(packet.type()));
    for (const auto& param : packet.params())
        message->addComponent(static_cast<unsigned>(param.tag), param.value.data(),
                              static_cast<int>(param.value.size()));
    return message;
}

// The cards of a record with one of the flag bytes.
Cards withFlags(const StructTaLaPlayer& player, std::initializer_list<uint8_t> flags) {
    Cards cards;
    for (const StructCard& card : player.cards) {
        if (std::find(flags.begin(), flags.end(), card.flag) != flags.end())
            cards.emplace_back(card.number, card.suit);
    }
    return cards;
}

// The players and the room state of a join reply.
template <class View>
void read(const SheddingScene::Message& message, std::vector<StructTaLaPlayer>& players, uint8_t& roomState) {
    const typename View::Reader reply(message);
    reply.getLstPlayer(players);
    reply.getStateRoom(roomState);
}

class SheddingRestoreRoad : public TableRoad, public ::testing::WithParamInterface<Game> {
public:
    // The game's table made as the hub makes it, entered with `reply` as `userName`.
    SheddingScene* enter(const testserver::Packet& reply, const std::string& userName, bool seated) {
        UserInfo::getInstance()->setUserName(userName);
        SheddingScene* scene = nullptr;
        switch (GetParam().id) {
            case 12:
                scene = SamScene::scene();
                break;
            case 16:
                scene = TLMNScene::scene();
                break;
            case 20:
                scene = TLMN123Scene::scene();
                break;
            case 15:
                scene = TalaScene::scene();
                break;
            default:
                scene = Tala8CardScene::scene();
                break;
        }
        rig.stage().replaceScene(scene);
        quietFrame();
        m_reply = asMessage(reply);
        const SheddingScene::Message& message = *m_reply;
        scene->state().seated = seated;
        scene->_setMaxCounter(GetParam().id == 12 ? 5 : 4);
        std::vector<StructTaLaPlayer> players;
        uint8_t roomState = 0;
        readPlayers(message, players, roomState);
        scene->state().roomState = static_cast<RoomState>(roomState);
        scene->_setPlayerInfo(players);
        scene->_restoreRunningGame(message, false);
        return scene;
    }
    void readPlayers(const SheddingScene::Message& message, std::vector<StructTaLaPlayer>& players,
                     uint8_t& roomState) const {
        switch (GetParam().id) {
            case 12:
                read<MpJoinTableSamResponseMessage>(message, players, roomState);
                break;
            case 16:
                read<MpJoinTableTLMNResponseMessage>(message, players, roomState);
                break;
            case 20:
                read<MpJoinTableTLMN1234ResponseMessage>(message, players, roomState);
                break;
            case 15:
                read<MpJoinTableTalaResponseMessage>(message, players, roomState);
                break;
            default:
                read<MpJoinTableTaLa8CardResponseMessage>(message, players, roomState);
                break;
        }
    }
    std::string currentPlayer() const { return WirePeer::value(m_lastReply, 4); }

    // Every seat shows what the reply lists for its player.
    void expectSeatsAsListed(SheddingScene* scene, const std::vector<StructTaLaPlayer>& players) {
        const bool taLa = scene->family() == SheddingFamily::TaLa;
        for (const StructTaLaPlayer& player : players) {
            SCOPED_TRACE(player.userName);
            const int seat = scene->_getPlayer(player.userName);
            ASSERT_NE(scene->seatAt(seat), nullptr);
            const SheddingSeat& slot = scene->seatSlots()[static_cast<size_t>(seat)];
            // Nobody is ready in a running game: readiness is for the wait between games.
            ASSERT_NE(slot.readyMark, nullptr);
            EXPECT_FALSE(slot.readyMark->isVisible());
            const bool own = seat == 0 && scene->isSeated();
            // At Ta La seat 0's hand is the own hand row, watched or not.
            const bool ownRow = own || (seat == 0 && taLa);
            const std::vector<CardItem*>& hand = ownRow ? scene->ownHand() : taLa ? slot.hand : slot.cards;
            if (taLa) {
                EXPECT_EQ(hand.size(), withFlags(player, {0, 1}).size());
                EXPECT_EQ(sorted(recordsOf(slot.discards)), sorted(withFlags(player, {2})));
                EXPECT_EQ(sorted(recordsOf(slot.laidDown)), sorted(withFlags(player, {3, 4})));
            } else {
                EXPECT_EQ(hand.size(), player.cards.size());
            }
            if (own) {
                EXPECT_EQ(sorted(recordsOf(hand)), sorted(withFlags(player, {0, 1})));
            }
        }
    }

    testserver::Packet m_lastReply{-1};

private:
    std::unique_ptr<mp::protocol::MpMessage> m_reply;
};

}  // namespace

TEST_P(SheddingRestoreRoad, APlayerWhoComesBackSeesHisGameAsItStands) {
    // Short turns: the hall moves for the absent player, so the game goes on while he is away.
    openHall(3, [](testserver::HallSettings& s) { s.games.turnSeconds = 2; });
    ASSERT_FALSE(HasFatalFailure());
    const uint32_t id = tableId(GetParam().id);
    const std::string name = "rejoiner_one";
    {
        auto player = guest(name);
        ASSERT_EQ(WirePeer::number(player->sit(id), 1), 0u);
        player->ready();
        ASSERT_EQ(player->nextOfType(260).type(), 260);
        // The bots play on for a while; then the connection drops.
        run(4.0);
    }
    run(4.0);

    // Signed in again, the reply names the table of the running game.
    WirePeer lobby(served->server.port());
    lobby.send(WirePeer::signInRequest(name, "secret1", kKey));
    const testserver::Packet signedIn = lobby.nextOfType(1);
    ASSERT_EQ(WirePeer::number(signedIn, 1), 0u);
    EXPECT_EQ(WirePeer::number(signedIn, 32), id);
    WirePeer game(served->server.port(testserver::Listener::Game));
    game.send(testserver::Packet(30).text(0, WirePeer::value(signedIn, 0)).u32(32, id).u32(54, 1));
    m_lastReply = game.nextOfType(testserver::HallCatalogue::game(GetParam().id)->joinReply);
    ASSERT_EQ(WirePeer::number(m_lastReply, 1), 0u);

    UserInfo::getInstance()->setLstPlayer({});
    SheddingScene* scene = enter(m_lastReply, name, true);
    EXPECT_FALSE(scene->state().watching);
    std::vector<StructTaLaPlayer> players;
    uint8_t roomState = 0;
    readPlayers(*asMessage(m_lastReply), players, roomState);
    EXPECT_EQ(UserInfo::getInstance()->getLstPlayer().size(), players.size());
    EXPECT_EQ(scene->_getPlayer(name), 0);
    expectSeatsAsListed(scene, players);
    // Whose turn it is, and what lies on the table.
    const std::string current = currentPlayer();
    if (!current.empty()) {
        EXPECT_EQ(scene->state().currentSeat, scene->_getPlayer(current));
    }
    if (scene->family() == SheddingFamily::SamTienLen) {
        Cards lastCard;
        if (GetParam().id == 12)
            MpJoinTableSamResponseMessage::Reader(*asMessage(m_lastReply)).getLastCard(lastCard);
        else
            MpJoinTableTLMNResponseMessage::Reader(*asMessage(m_lastReply)).getLastCard(lastCard);
        EXPECT_EQ(recordsOf(scene->tablePile()), lastCard);
    } else {
        EXPECT_EQ(scene->state().lastDiscarder, current);
        EXPECT_EQ(scene->state().startingPlayer, WirePeer::value(m_lastReply, 57));
    }
    EXPECT_TRUE(scene->checkCardPool());
}

TEST_P(SheddingRestoreRoad, AWatcherWhoEntersARunningGameSeesItAndWatches) {
    openHall(3);
    ASSERT_FALSE(HasFatalFailure());
    const uint32_t id = tableId(GetParam().id);
    auto player = guest("player_one");
    ASSERT_EQ(WirePeer::number(player->sit(id), 1), 0u);
    player->ready();
    ASSERT_EQ(player->nextOfType(260).type(), 260);
    run(2.0);

    auto watcher = guest("watcher_one");
    m_lastReply = watcher->sit(id);
    ASSERT_EQ(WirePeer::number(m_lastReply, 1), 0u);
    SheddingScene* scene = enter(m_lastReply, "watcher_one", false);
    EXPECT_TRUE(scene->state().watching);
    std::vector<StructTaLaPlayer> players;
    uint8_t roomState = 0;
    readPlayers(*asMessage(m_lastReply), players, roomState);
    EXPECT_EQ(scene->_getPlayer("watcher_one"), -1);
    expectSeatsAsListed(scene, players);
    // The join toasts the watcher at the Tien len by places and both Ta La tables only.
    const bool toasts = GetParam().id == 20 || GetParam().id == 15 || GetParam().id == 22;
    const auto& queue = ToastLayer::getInstance()->getQueue();
    const std::string playing = WXmlReader::getInstance()->getNodeTextByTagName("txt_gaming_playing");
    EXPECT_EQ(std::find(queue.begin(), queue.end(), playing) != queue.end(), toasts);
    EXPECT_TRUE(scene->checkCardPool());
}

INSTANTIATE_TEST_SUITE_P(Tables, SheddingRestoreRoad, ::testing::ValuesIn(kGames), gameName);

// Through the hub: the demo player plays, his connection drops, he signs in again and the sign-in
// reply takes him back to his table, which shows his game; he plays a card there and the game
// runs on to its result (the hall moves for nobody but the absent).
class SheddingRejoinRoad : public TableRoad, public ::testing::WithParamInterface<int> {};

TEST_P(SheddingRejoinRoad, TheHubSitsAReturningPlayerBackAndHePlaysOnToTheResult) {
    openHall(1, [](testserver::HallSettings& s) { s.games.turnSeconds = 3; });
    ASSERT_FALSE(HasFatalFailure());
    SheddingScene* at = sitAt(GetParam());
    ASSERT_NE(at, nullptr) << message();
    const uint32_t tableId = static_cast<uint32_t>(UserInfo::getInstance()->getTableID());
    auto* ready = new MpReadyRequestMessage();
    ready->setTokenId(UserInfo::getInstance()->getTokenId());
    MpClientManager::getInstance()->sendMessage(ready, false);
    ASSERT_TRUE(runUntil([&] { return at->dealNumber() > 0 && !at->state().dealing; })) << message();
    const size_t dealt = at->ownHand().size();
    run(2.0);

    at = signInAgain(tableId);
    ASSERT_NE(at, nullptr) << message();
    EXPECT_FALSE(at->state().watching);
    EXPECT_EQ(at->_getPlayer(testserver::Accounts::kDemoName), 0);
    EXPECT_GT(at->ownHand().size(), 0u);
    EXPECT_LE(at->ownHand().size(), dealt);
    EXPECT_GT(at->seatAt(1)->cards.size() + at->seatAt(1)->hand.size(), 0u);
    EXPECT_TRUE(at->checkCardPool());

    // Back in Sam's declaration window: he declines, then plays.
    if (at->variant().bit == kBitSam) {
        EXPECT_EQ(at->state().ownState, static_cast<OwnState>(4));
        step();
        EXPECT_TRUE(rig.tap(at->screen().right));
    }
    // His own turn: a card played from the restored hand goes to the hall.
    ASSERT_TRUE(runUntil([&] { return at->state().currentSeat == 0 || at->state().afterResult; }, 40 * 20));
    if (!at->state().afterResult) {
        step();
        const size_t seen = hallSeen();
        EXPECT_TRUE(rig.tap(at->screen().quickPlay));
        EXPECT_TRUE(rig.tap(at->variant().bit == kBitSam ? at->screen().left : at->screen().right));
        EXPECT_TRUE(runUntil([&] { return countOn(43, seen) == 1 || countOn(41, seen) == 1; }, 200));
    }
    EXPECT_TRUE(runUntil([&] { return at->state().afterResult; }, 40 * 240)) << message();
    EXPECT_TRUE(at->checkCardPool());
}

INSTANTIATE_TEST_SUITE_P(Tables, SheddingRejoinRoad, ::testing::Values(12, 16, 20));

namespace {

// What a Ta La table shows of one player: his hand's size, the eaten cards in it (face up for
// all), his discards in order and his laid-down cards.
struct SeatShown {
    std::string name;
    size_t hand = 0;
    Cards eaten;
    Cards discards;
    Cards laid;
    bool operator==(const SeatShown& o) const {
        return name == o.name && hand == o.hand && eaten == o.eaten && discards == o.discards &&
               laid == o.laid;
    }
};

// "6/1 7/2": number/suit.
std::string textOf(const Cards& cards) {
    std::string text;
    for (const StructCard& c : cards)
        text += std::to_string(c.number) + '/' + std::to_string(c.suit) + ' ';
    return text;
}
std::ostream& operator<<(std::ostream& out, const SeatShown& s) {
    return out << s.name << ": hand " << s.hand << ", eaten " << textOf(s.eaten) << ", discards "
               << textOf(s.discards) << ", laid " << textOf(s.laid);
}

// The table's view, in the order of the players' names.
std::vector<SeatShown> shownAt(SheddingScene* at) {
    std::vector<SeatShown> shown;
    for (const StructTaLaPlayer& player : at->sortedPlayers()) {
        const int s = at->_getPlayer(player.userName);
        if (!at->seatAt(s))
            continue;
        const SheddingSeat& slot = at->seatSlots()[static_cast<size_t>(s)];
        const std::vector<CardItem*>& hand = s == 0 ? at->ownHand() : slot.hand;
        SeatShown seat{
            player.userName, hand.size(), {}, recordsOf(slot.discards), sorted(recordsOf(slot.laidDown))};
        for (CardItem* card : hand) {
            if (card->getCardEat())
                seat.eaten.emplace_back(static_cast<uint8_t>(card->getCardNumber()),
                                        static_cast<uint8_t>(card->getCardType()));
        }
        seat.eaten = sorted(seat.eaten);
        shown.push_back(seat);
    }
    std::sort(shown.begin(), shown.end(),
              [](const SeatShown& a, const SeatShown& b) { return a.name < b.name; });
    return shown;
}

// The same as the hall holds it: the players' card lists of a join reply (hand cards 0, eaten
// ones 1, discards 2, laid-down cards 3 and at Ta La 8 eaten laid-down ones 4).
std::vector<SeatShown> shownBy(const std::vector<StructTaLaPlayer>& players) {
    std::vector<SeatShown> shown;
    for (const StructTaLaPlayer& player : players) {
        if (player.cards.empty())
            continue;
        shown.push_back(SeatShown{player.userName, withFlags(player, {0, 1}).size(),
                                  sorted(withFlags(player, {1})), withFlags(player, {2}),
                                  sorted(withFlags(player, {3, 4}))});
    }
    std::sort(shown.begin(), shown.end(),
              [](const SeatShown& a, const SeatShown& b) { return a.name < b.name; });
    return shown;
}

// The own hand as shown, in card order: each card, "*" when eaten, and the marks it shows (the
// eaten mark "e", the meld mark "m").
std::vector<std::string> ownShown(SheddingScene* at) {
    std::vector<std::string> shown;
    for (CardItem* card : at->ownHand())
        shown.push_back(std::to_string(card->getCardNumber()) + '/' + std::to_string(card->getCardType()) +
                        (card->getCardEat() ? "*" : "") + (card->getEatMark()->isVisible() ? " e" : "") +
                        (card->getDeckMark()->isVisible() ? " m" : ""));
    std::sort(shown.begin(), shown.end());
    return shown;
}

// Ta La 8: the bot eats the demo player's first discard, the king of spades, and so lays down
// first (his aces and kings, the eaten king among them); his last discard, the six of hearts, fits
// the demo player's run 3-4-5 of hearts.
constexpr const char* kRejoinTaLa8Deck =
    "3/1 4/1 5/1 7/2 7/3 7/4 13/4 12/3 "
    "1/1 1/2 1/3 2/1 2/2 13/1 13/2 5/4 "
    "11/2 "
    "6/3 10/4 8/1 9/1 9/3 6/4 10/1 6/1 11/1";

// The raised own cards.
Cards raisedCards(SheddingScene* at) {
    std::vector<CardItem*> raised;
    for (CardItem* card : at->ownHand()) {
        if (card->isRaised())
            raised.push_back(card);
    }
    return sorted(recordsOf(raised));
}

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

    at = signInAgain(tableId);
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
