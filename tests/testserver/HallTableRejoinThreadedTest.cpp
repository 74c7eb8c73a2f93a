// Coming back to a running Ba Cay or Xi Dzach game over loopback: a scripted player drops out
// after the deal, signs in again (the reply names his table), sits down and plays on to the
// result, and a newcomer arrives during the game. No join reply, deal (260), draw (262) or turn
// push (264) shows anyone a card that is not his to see.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "mplib/ListForms.h"
#include "mplib/StructTaLaPlayer.h"
#include "support/ClockedHall.h"
#include "support/HallPlayer.h"
#include "support/TablePlayer.h"
#include "tools/testserver/Accounts.h"
#include "tools/testserver/HallCatalogue.h"

using mp::protocol::MpMessage;
using testing_hall::ClockedHall;
using testing_hall::TablePlayer;
namespace push = testing_hall::push;

namespace {

const char kKey[] = "rejoin-test-key";

struct Game {
    const char* name;
    int id;
    size_t dealt;  // the cards of a deal
};
const Game kGames[] = {{"BaCay", 1, 3}, {"XiDzach", 19, 2}};

bool sameCards(std::vector<StructCard> a, std::vector<StructCard> b) {
    auto order = [](const StructCard& x, const StructCard& y) {
        return x.number * 8 + x.suit < y.number * 8 + y.suit;
    };
    std::sort(a.begin(), a.end(), order);
    std::sort(b.begin(), b.end(), order);
    return a == b;
}

}  // namespace

class HallTableRejoin : public ::testing::TestWithParam<Game> {
protected:
    void SetUp() override { engine::Log::setSilenced(true); }
    void TearDown() override { engine::Log::setSilenced(false); }

    uint32_t table() const { return static_cast<uint32_t>(GetParam().id) * 1000000u + 201001u; }

    std::unique_ptr<TablePlayer> seated(const std::string& name, const std::string& token) {
        auto player = std::make_unique<TablePlayer>(name, token, GetParam().id);
        watch(*player);
        if (!player->connect(hall.served->server.port(testserver::Listener::Game)) ||
            !player->sit(table(), testserver::HallCatalogue::game(GetParam().id)->joinReply))
            return nullptr;
        return player;
    }

    // Every message the player hears goes through the checks; the own hand is kept.
    void watch(TablePlayer& player) {
        const std::string me = player.name();
        player.watch([this, me](const MpMessage& message) { look(me, message); });
    }

    void look(const std::string& me, const MpMessage& message) {
        SCOPED_TRACE(me + " hears " + std::to_string(message.getType()));
        switch (message.getType()) {
            case 260: {
                const auto cards = push::cardsOf(message, 46);
                EXPECT_LE(cards.size(), GetParam().dealt);
                if (!cards.empty())
                    hands[me] = cards;
                return;
            }
            case 262: {
                uint8_t number = 0, suit = 0;
                const bool shown = message.getUInt8(50, number) || message.getUInt8(51, suit);
                if (push::text(message, 4) != me)
                    EXPECT_FALSE(shown) << "another's drawn card";
                else if (message.getUInt8(50, number) && message.getUInt8(51, suit))
                    hands[me].emplace_back(number, suit, 0);
                return;
            }
            case 264:
                // Ba Cay's turned hand is everyone's to see; a Xi Dzach turn push shows no card.
                if (GetParam().id == 19) {
                    EXPECT_TRUE(push::cardsOf(message, 46).empty());
                    turnsOpen = true;
                } else {
                    turned.insert(push::text(message, 4));
                }
                return;
            case 267:
                staked.insert(push::text(message, 4));
                return;
            case 291:
                if (push::byte(message, 105) == 1)
                    chicken.insert(push::text(message, 4));
                return;
            case 265: {
                partial = partial || (GetParam().id == 19 && push::byte(message, 48) == 0);
                std::string hands39;
                message.getDataByTag(39, hands39);
                std::vector<StructTaLaPlayer> settledNow;
                mp::wire::readList<mp::wire::ResultPlayerForm>(hands39, settledNow);
                for (const StructTaLaPlayer& player : settledNow)
                    settled.insert(player.userName);
                return;
            }
            default:
                break;
        }
        if (message.getType() == testserver::HallCatalogue::game(GetParam().id)->joinReply)
            lookAtJoin(me, message);
    }

    // The join reply: the own record holds the own hand whole; another's shows cards only once
    // they are everyone's (Ba Cay: turned, state 1; Xi Dzach: settled, flag 1), else placeholders.
    void lookAtJoin(const std::string& me, const MpMessage& reply) {
        const std::vector<StructTaLaPlayer> players = push::seated(reply);
        EXPECT_FALSE(players.empty());
        ++joins[me];
        for (const StructTaLaPlayer& player : players) {
            SCOPED_TRACE(me + " sees " + player.userName);
            if (player.userName == me) {
                if (hands.count(me)) {
                    EXPECT_TRUE(sameCards(player.cards, hands[me]));
                }
                continue;
            }
            for (const StructCard& card : player.cards) {
                if (card.number == 0 && card.suit == 0)
                    continue;
                if (GetParam().id == 19) {
                    EXPECT_TRUE(card.flag == 1 && settled.count(player.userName));
                } else {
                    EXPECT_TRUE(player.state == 1 && turned.count(player.userName));
                }
            }
            if (hands.count(player.userName) && !player.cards.empty() && player.cards[0].number != 0) {
                EXPECT_TRUE(sameCards(player.cards, hands[player.userName]));
            }
        }
    }

    // Runs the table until `done` holds after the players' polls, their moves and the clock
    // permitting; `moving` are the ones who may make their moves.
    bool until(const std::function<bool()>& done, std::vector<TablePlayer*> moving) {
        for (int round = 0; round < 2000; ++round) {
            bool busy = false;
            for (auto& player : players) {
                while (player && player->poll())
                    busy = true;
            }
            if (done())
                return true;
            for (TablePlayer* player : moving)
                busy = player->act() || busy;
            if (!busy)
                hall.second();
        }
        return false;
    }

    ClockedHall hall{kKey, 2};
    std::vector<std::unique_ptr<TablePlayer>> players;
    std::map<std::string, std::vector<StructCard>> hands;
    std::set<std::string> turned, settled, staked, chicken;
    bool partial = false;  // a Xi Dzach host settled with some players before the rest
    std::map<std::string, int> joins;
    bool turnsOpen = false;
};

TEST_P(HallTableRejoin, APlayerComesBackMidGameAndANewcomerSeesNoHiddenCard) {
    for (const char* name : {"player_one", "player_two"}) {
        players.push_back(seated(name, hall.signIn(name)));
        ASSERT_NE(players.back(), nullptr);
    }
    for (auto& player : players)
        player->ready();
    TablePlayer* one = players[0].get();
    TablePlayer* two = players[1].get();
    // Dealt; at Ba Cay the first player turns his cards, at Xi Dzach the turns open; the second
    // has made no move yet.
    ASSERT_TRUE(until([&] { return hands.count("player_two") && hands.count("player_one"); }, {}));
    if (GetParam().id == 1)
        ASSERT_TRUE(until([&] { return turned.count("player_one") > 0; }, {one}));
    else
        ASSERT_TRUE(until([&] { return turnsOpen; }, {one}));

    // The second drops out and signs in again: the reply names the table.
    players[1].reset();
    testing_hall::HallPlayer lobby;
    ASSERT_TRUE(lobby.connect(hall.served->server.port()));
    lobby.send(*testing_hall::HallPlayer::signIn("player_two", "secret1", kKey));
    const auto signedIn = lobby.await(1);
    ASSERT_NE(signedIn, nullptr);
    std::string token;
    uint32_t named = 0;
    signedIn->getString(0, token);
    signedIn->getUInt32(32, named);
    EXPECT_EQ(named, table());
    players[1] = seated("player_two", token);
    ASSERT_NE(players[1], nullptr);
    two = players[1].get();
    EXPECT_EQ(joins["player_two"], 2);

    // A newcomer mid-game sees the table as everyone may.
    players.push_back(seated("player_new", hall.signIn("player_new")));
    ASSERT_NE(players.back(), nullptr);
    EXPECT_EQ(joins["player_new"], 1);
    EXPECT_FALSE(hands.count("player_new"));

    ASSERT_TRUE(until([&] { return one->finished() && two->finished(); }, {one, two}));
    // The scripted players' moves between games and the host's: the host (the first to sit)
    // banks, the other stakes and both join the chicken; the Xi Dzach host settles one first.
    if (GetParam().id == 1) {
        EXPECT_EQ(staked, std::set<std::string>{"player_two"});
        EXPECT_EQ(chicken, (std::set<std::string>{"player_one", "player_two"}));
    } else {
        EXPECT_TRUE(partial);
    }
    for (const std::string& line : hall.refused())
        EXPECT_EQ(line.find("refused"), std::string::npos) << line;
    testserver::Accounts accounts(hall.served->folder.path() + "data");
    for (TablePlayer* player : {one, two}) {
        SCOPED_TRACE(player->name());
        EXPECT_GT(player->moves(), 0);
        for (const char* name : {"player_one", "player_two"}) {
            ASSERT_TRUE(player->balances().count(name));
            EXPECT_EQ(accounts.find(name)->freeBalance, player->balances().at(name));
        }
    }
    EXPECT_TRUE(hall.served->server.problems().empty());
}

INSTANTIATE_TEST_SUITE_P(EachGame, HallTableRejoin, ::testing::ValuesIn(kGames),
                         [](const ::testing::TestParamInfo<Game>& info) {
                             return std::string(info.param.name);
                         });
