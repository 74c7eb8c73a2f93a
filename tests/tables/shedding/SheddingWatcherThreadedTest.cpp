// A watcher of a running game, through the hub against the game hall served in the test: a guest
// plays with a bot, a seat stays free; the demo player comes to the table, sees the game as it
// stands and watches; he takes the free seat with the table's sit button, goes on watching the
// game to its result, and the next game deals to him and he plays his turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "kit/WXmlReader.h"
#include "mplib/MpViews.h"
#include "overlay/ToastLayer.h"
#include "state/UserInfo.h"
#include "tables/common/support/TableRoad.h"
#include "tables/shedding/SheddingScene.h"
#include "tables/shedding/TaLaPlay.h"
#include "tools/testserver/Accounts.h"

using namespace table_road;
using testing_hall::WirePeer;

namespace {

using Cards = std::vector<StructCard>;

// The moves of a game a table sends: Sam's declaration, the plays and passes, the Ta La turns.
bool isMove(uint32_t type) {
    return type == 41 || type == 43 || type == 44 || type == 45 || type == 49 || type == 77;
}

Cards withFlag(const StructTaLaPlayer& player, uint8_t flag) {
    Cards cards;
    for (const StructCard& card : player.cards) {
        if (card.flag == flag)
            cards.emplace_back(card.number, card.suit);
    }
    return cards;
}

// The running game as the hall tells a watcher of it: the players with their cards, whose turn it
// is and the cards on the table.
struct Told {
    std::vector<StructTaLaPlayer> players;
    std::string current;
    Cards lastCard;
};

Told toldIn(const testserver::Packet& packet, int game) {
    mp::protocol::MpMessage message(static_cast<unsigned>(packet.type()));
    for (const auto& param : packet.params())
        message.addComponent(static_cast<unsigned>(param.tag), param.value.data(),
                             static_cast<int>(param.value.size()));
    Told told;
    told.current = WirePeer::value(packet, 4);
    if (game == 12) {
        MpJoinTableSamResponseMessage::Reader(message).getLstPlayer(told.players);
        MpJoinTableSamResponseMessage::Reader(message).getLastCard(told.lastCard);
    } else if (game == 15) {
        MpJoinTableTalaResponseMessage::Reader(message).getLstPlayer(told.players);
    } else if (game == 22) {
        MpJoinTableTaLa8CardResponseMessage::Reader(message).getLstPlayer(told.players);
    } else if (game == 20) {
        MpJoinTableTLMN1234ResponseMessage::Reader(message).getLstPlayer(told.players);
        MpJoinTableTLMN1234ResponseMessage::Reader(message).getLastCard(told.lastCard);
    } else {
        MpJoinTableTLMNResponseMessage::Reader(message).getLstPlayer(told.players);
        MpJoinTableTLMNResponseMessage::Reader(message).getLastCard(told.lastCard);
    }
    return told;
}

bool toasted(const char* key) {
    const auto& queue = ToastLayer::getInstance()->getQueue();
    return std::find(queue.begin(), queue.end(), WXmlReader::getInstance()->getNodeTextByTagName(key)) !=
           queue.end();
}

class SheddingWatcherRoad : public TableRoad, public ::testing::WithParamInterface<Game> {
public:
    // The guest plays with a bot at the game's table, a seat or more left free, and the demo
    // player comes to the running table through the hub. The table, or null.
    SheddingScene* watchRunning(int game) {
        openHall(1, [](testserver::HallSettings& s) {
            // Quick turns: the guest's go by time-outs.
            s.games.turnSeconds = 1;
            s.games.samCallSeconds = 1;
            s.games.botThink = std::chrono::milliseconds(250);
        });
        if (HasFatalFailure())
            return nullptr;
        player = guest("player_one");
        EXPECT_EQ(WirePeer::number(player->sit(tableId(game)), 1), 0u);
        player->ready();
        EXPECT_EQ(player->nextOfType(260).type(), 260);
        // Into the play (past Sam's declaration window).
        run(1.5);
        return joinTable<SheddingScene>(tableId(game));
    }

    // The demo player's game moves the hall has seen since `after`.
    size_t ownMoves(size_t after) const {
        const std::vector<testserver::Received> seen = served->server.received();
        size_t n = 0;
        for (size_t i = after; i < seen.size(); ++i)
            n += isMove(seen[i].type) && seen[i].value(0) == UserInfo::getInstance()->getTokenId();
        return n;
    }

    // The table shows what the hall tells a watcher who comes now: each player's cards (the
    // hand, and at Ta La the discards), whose turn it is and the table pile.
    void expectShows(SheddingScene* at, const Told& told) {
        const bool taLa = at->family() == SheddingFamily::TaLa;
        for (const StructTaLaPlayer& player : told.players) {
            SCOPED_TRACE(player.userName);
            const int s = at->_getPlayer(player.userName);
            ASSERT_NE(at->seatAt(s), nullptr);
            const SheddingSeat& seat = at->seatSlots()[static_cast<size_t>(s)];
            if (taLa) {
                const std::vector<CardItem*>& hand = s == 0 ? at->ownHand() : seat.hand;
                EXPECT_EQ(hand.size(), withFlag(player, 0).size() + withFlag(player, 1).size());
                EXPECT_EQ(sorted(recordsOf(seat.discards)), sorted(withFlag(player, 2)));
            } else {
                EXPECT_EQ(seat.cards.size(), player.cards.size());
            }
            // A player of the running game shows no ready mark: the game took his readiness.
            if (!player.cards.empty()) {
                EXPECT_FALSE(seat.readyMark->isVisible());
            }
        }
        EXPECT_EQ(at->state().currentSeat, told.current.empty() ? -1 : at->_getPlayer(told.current));
        if (!taLa) {
            EXPECT_EQ(recordsOf(at->tablePile()), told.lastCard);
        }
    }

    // Plays the demo player's first move of his game through the buttons: Sam's declaration
    // declined, a play (the quick-play pick), or at Ta La a draw, an eat or a discard; true once
    // the move reached the hall.
    bool playOwnMove(SheddingScene* at) {
        const size_t first = hallSeen();
        for (int frame = 0; frame < 40 * 120 && !HasFatalFailure(); ++frame) {
            step();
            if (ownMoves(first) > 0)
                return true;
            const SheddingState& st = at->state();
            if (st.dealing || resulted(at))
                continue;
            const bool moving = std::any_of(at->ownHand().begin(), at->ownHand().end(),
                                            [](CardItem* c) { return c->isMove(); });
            if (moving)
                continue;
            if (at->variant().bit == kBitSam && st.ownState == static_cast<OwnState>(4) &&
                at->screen().right->isVisible()) {
                EXPECT_TRUE(rig.tap(at->screen().right));
                continue;
            }
            if (st.currentSeat != 0)
                continue;
            if (at->family() == SheddingFamily::SamTienLen) {
                WButtonSprite* play = at->variant().bit == kBitSam ? at->screen().left : at->screen().right;
                if (!play->isVisible() || !at->screen().quickPlay->isVisible())
                    continue;
                EXPECT_TRUE(rig.tap(at->screen().quickPlay));
                EXPECT_TRUE(rig.tap(play));
                continue;
            }
            if (!at->screen().right->isVisible())
                continue;
            if (st.ownState == static_cast<OwnState>(2)) {
                auto card = std::find_if(at->ownHand().begin(), at->ownHand().end(),
                                         [&](CardItem* c) { return at->taLaPlay()._isPutCardUser(c); });
                if (card == at->ownHand().end())
                    continue;
                if (!(*card)->isRaised()) {
                    EXPECT_TRUE(rig.tap(*card));
                }
            }
            EXPECT_TRUE(rig.tap(at->screen().right));
        }
        return ownMoves(first) > 0;
    }

    bool resulted(SheddingScene* at) const {
        return at->family() == SheddingFamily::TaLa ? at->state().ownState == static_cast<OwnState>(5)
                                                    : at->state().afterResult;
    }

    std::unique_ptr<Guest> player;
};

}  // namespace

TEST_P(SheddingWatcherRoad, AWatcherOfARunningGameSitsDownAndPlaysTheNextGame) {
    const int game = GetParam().id;
    const uint32_t id = tableId(game);
    SheddingScene* at = watchRunning(game);
    ASSERT_NE(at, nullptr) << message();
    EXPECT_TRUE(at->state().watching);
    EXPECT_FALSE(at->isSeated());
    EXPECT_EQ(at->_getPlayer(testserver::Accounts::kDemoName), -1);
    // Only the Tien len table by places and Ta La toast the watcher who enters.
    EXPECT_EQ(toasted("txt_gaming_playing"), game == 20 || game == 15);
    // What the table shows once it has taken in what came: what the hall tells a watcher now.
    quietFrames(20);
    auto observer = guest("observer_one");
    expectShows(at, toldIn(observer->sit(id), game));
    EXPECT_TRUE(at->checkCardPool());

    // A seat is free: the sit button is offered, and a tap sits him down in the running game,
    // where he goes on watching.
    ASSERT_TRUE(at->screen().sit->isVisible());
    ASSERT_TRUE(quietUntil([] { return ToastLayer::getInstance()->getQueue().empty(); }, 40 * 10));
    EXPECT_FALSE(at->screen().ready->isVisible());
    const size_t before = hallSeen();
    EXPECT_TRUE(rig.tap(at->screen().sit));
    EXPECT_EQ(awaitOn(30, before).value(54), testserver::bigEndian(1, 4));
    ASSERT_TRUE(runUntil([&] { return at->isSeated(); }, 200)) << message();
    EXPECT_FALSE(at->screen().sit->isVisible());
    EXPECT_TRUE(at->state().watching);
    EXPECT_TRUE(toasted("txt_gaming_playing"));
    EXPECT_EQ(at->_getPlayer(testserver::Accounts::kDemoName), 0);
    EXPECT_FALSE(at->screen().ready->isVisible());
    // The others sit round him as the hall tells a newcomer now.
    quietFrames(20);
    expectShows(at, toldIn(guest("observer_two")->sit(id), game));

    // The game runs on to its result without him: no cards, and his touches go nowhere.
    const size_t seated = hallSeen();
    const engine::Size size = at->getVisibleSize();
    for (int frame = 0; frame < 40 * 240 && !resulted(at) && !HasFatalFailure(); ++frame) {
        step();
        EXPECT_TRUE(at->ownHand().empty());
        if (frame % 40 == 0)
            rig.tap(engine::Vec2(size.width / 2, 60));
    }
    ASSERT_TRUE(resulted(at)) << message();
    EXPECT_EQ(ownMoves(seated), 0u);
    EXPECT_TRUE(at->checkCardPool());

    // The next game: the guest readies, and so does the demo player, whose auto-ready clock runs
    // (by the Ready button, the quicker way; at Ta La the left button that resumes); the deal
    // comes to him and he makes his move.
    player->ready();
    EXPECT_TRUE(at->screen().readyClock->isVisible());
    step();
    WButtonSprite* ready = at->family() == SheddingFamily::TaLa ? at->screen().left : at->screen().ready;
    ASSERT_TRUE(ready->isVisible());
    EXPECT_TRUE(rig.tap(ready));
    ASSERT_TRUE(runUntil([&] { return !at->ownHand().empty() && !at->state().dealing; }, 40 * 30))
        << message();
    EXPECT_FALSE(at->state().watching);
    EXPECT_TRUE(playOwnMove(at)) << message();
    EXPECT_TRUE(at->checkCardPool());
}

INSTANTIATE_TEST_SUITE_P(Tables, SheddingWatcherRoad, ::testing::ValuesIn(kGames, kGames + 4), gameName);

// The eight-card table has no sit button: its watcher sees the running game and its result (his
// table's auto-ready clock runs, as at every eight-card table), and the next game is dealt to the
// players without him.
TEST_F(SheddingWatcherRoad, AnEightCardWatcherWatchesOnWithoutASeat) {
    const uint32_t id = tableId(22);
    SheddingScene* at = watchRunning(22);
    ASSERT_NE(at, nullptr) << message();
    EXPECT_TRUE(at->state().watching);
    EXPECT_TRUE(toasted("txt_gaming_playing"));
    quietFrames(20);
    expectShows(at, toldIn(guest("observer_one")->sit(id), 22));
    EXPECT_EQ(at->screen().sit, nullptr);
    EXPECT_FALSE(at->screen().ready->isVisible());

    const size_t joined = hallSeen();
    const engine::Size size = at->getVisibleSize();
    for (int frame = 0; frame < 40 * 240 && !resulted(at) && !HasFatalFailure(); ++frame) {
        step();
        if (frame % 40 == 0)
            rig.tap(engine::Vec2(size.width / 2, 60));
    }
    ASSERT_TRUE(resulted(at)) << message();
    EXPECT_EQ(ownMoves(joined), 0u);
    EXPECT_TRUE(at->screen().readyClock->isVisible());

    // The next game is dealt to the players, and he watches on.
    player->ready();
    ASSERT_TRUE(runUntil([&] { return at->state().dealing; }, 40 * 5)) << message();
    EXPECT_TRUE(runUntil([&] { return !at->state().dealing; }, 40 * 5));
    std::vector<std::string> inGame;
    for (const StructPlayerGaming& p : at->inGamePlayers())
        inGame.push_back(p.userName);
    EXPECT_EQ(inGame, (std::vector<std::string>{"player_one", "bot_2"}));
    EXPECT_TRUE(at->ownHand().empty());
    // The turns at his seat 0 are the dealt player's: no action button is offered him.
    const size_t dealt = hallSeen();
    bool offered = false;
    for (int frame = 0; frame < 40 * 120 && !resulted(at) && !HasFatalFailure(); ++frame) {
        step();
        offered =
            offered || (!resulted(at) && (at->screen().left->isVisible() || at->screen().right->isVisible()));
    }
    EXPECT_TRUE(resulted(at));
    EXPECT_FALSE(offered);
    EXPECT_EQ(ownMoves(dealt), 0u);
    EXPECT_TRUE(at->checkCardPool());
}
