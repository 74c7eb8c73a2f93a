// The hall's card spins over loopback, played by a player seated at a Sam table whose requests
// come on the game port: every answer's balance is the accounts file's, a jackpot empties the
// fund, the top list takes the big win, and a game switched off in a currency refuses with 81.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "support/GameDesk.h"
#include "support/ServedHall.h"
#include "support/WirePeer.h"
#include "tools/testserver/Accounts.h"
#include "tools/testserver/Hall.h"
#include "tools/testserver/games/MiniSpins.h"

using testing_hall::ServedHall;
using testing_hall::WirePeer;
using testserver::Accounts;
using testserver::Packet;
using testserver::games::MiniSpins;
using testserver::games::SpinGame;

namespace {

const char kKey[] = "mini-spins-test-key";
constexpr uint32_t kSamTable = 12201001;
// Short names for the peer's static readers of a packet's fields.
constexpr auto number = &WirePeer::number;
constexpr auto value = &WirePeer::value;

// A signed-in player at a Sam table, asking on the game port.
struct Spinner {
    // The order of the members matters: the hall must be serving before the lobby peer connects,
    // and the token must exist before the constructor joins a table with it. They are destroyed in
    // reverse, so the peers go before the hall.
    ServedHall served;
    WirePeer lobby{served.server.port()};
    std::string token = lobby.registerAndSignIn("spin_player", "secret1", kKey);
    WirePeer game{served.server.port(testserver::Listener::Game)};

    explicit Spinner(const std::function<void(testserver::HallSettings&)>& adjust = {})
        : served(kKey, [adjust](testserver::HallSettings& settings) {
              // Logging is turned off before the test's own changes are applied, so a test can
              // still override it.
              settings.logLevel = testserver::LogLevel::Off;
              if (adjust)
                  adjust(settings);
          }) {
        game.send(Packet(30).text(0, token).u32(32, kSamTable));
        // Waiting for the join reply makes sure the player is seated before the first spin is
        // sent.
        EXPECT_EQ(number(game.nextOfType(76), 1), 0u);
    }
    // Each request carries the token in field 0, and the answer is awaited before the next one is
    // sent, so spins never overlap.
    Packet ask(uint32_t type, uint8_t currency, uint8_t level) {
        game.send(Packet(type).text(0, token).u8(54, currency).u8(18, level));
        return game.nextOfType(type + 1);
    }
    uint32_t balance(uint8_t currency) {
        // Asks the hall for the stored account instead of trusting the reply, which is what the
        // tests compare it with.
        const testserver::Account account = served.hall->accountNamed("spin_player");
        return currency == 1 ? account.goldBalance : account.freeBalance;
    }
};

struct Game {
    SpinGame game;
    uint32_t join, fund, spin, top;
    const char* jackpot;
    uint8_t jackpotLevel;
};
// Jackpot levels are written out as numbers, 9 and 7, so the test holds the values sent to the
// client and would notice if they changed.
const Game kGames[] = {{SpinGame::Poker, 198, 192, 194, 208, "10/4 11/4 12/4 13/4 1/4", 9},
                       {SpinGame::BaCay, 204, 200, 202, 210, "1/1 1/3 1/4", 7}};

TEST(HallMiniSpins, AtASamTableSpinsPayIntoTheAccountsFileAndAJackpotEmptiesTheFund) {
    for (const Game& g : kGames) {
        SCOPED_TRACE(g.join);
        // A new hall for each game, while both currencies are played in the same seat. The second
        // currency must therefore find its own fund untouched by the first one's jackpot.
        Spinner s;
        for (uint8_t currency : {0, 1}) {
            // The starting fund is read from the join reply, not worked out, and serves as the
            // base for both the growth and the reset below.
            const uint32_t seed = number(s.ask(g.join, currency, 0), 18);
            // A spin that loses grows the fund by its share.
            s.served.hall->fixNextSpin(
                g.game,
                testing_hall::cards(g.game == SpinGame::Poker ? "2/1 5/2 7/3 9/4 13/1" : "2/1 3/2 9/3"));
            const Packet lost = s.ask(g.spin, currency, 0);
            EXPECT_EQ(number(lost, 1), 0u);
            EXPECT_EQ(number(lost, 18), s.balance(currency));
            const uint32_t grown = number(s.ask(g.fund, currency, 0), 18);
            EXPECT_EQ(grown, seed + MiniSpins::stake(currency, 0) * MiniSpins::kFundShare / 100);

            s.served.hall->fixNextSpin(g.game, testing_hall::cards(g.jackpot));
            // Taken after the losing spin, so only the jackpot spin's stake and win lie between
            // this and the reply.
            const uint32_t before = s.balance(currency);
            const Packet won = s.ask(g.spin, currency, 0);
            EXPECT_EQ(number(won, 117), g.jackpotLevel);
            EXPECT_EQ(number(won, 54), 1u);
            // Strictly more than the fund just read, because the jackpot spin adds its own share
            // first. In gold, with a stake of 100, the win is the seed plus twice kFundShare.
            EXPECT_GT(number(won, 97), grown);
            EXPECT_EQ(number(won, 18), before - MiniSpins::stake(currency, 0) + number(won, 97));
            EXPECT_EQ(number(won, 18), s.balance(currency));
            EXPECT_EQ(number(s.ask(g.fund, currency, 0), 18), seed);
            // The jackpot is a big win of the currency's list.
            EXPECT_NE(value(s.ask(g.top, currency, 0), 64).find("|spin_player|"), std::string::npos);
        }
    }
}

TEST(HallMiniSpins, AGameSwitchedOffInACurrencyRefusesItsSpinsThereWith81) {
    Spinner s([](testserver::HallSettings& settings) {
        // One game is closed in gold and the other in Xu, so a switch that acted on the wrong game
        // or on both currencies would show.
        settings.minis.poker.gold = false;
        settings.minis.baCay.xu = false;
    });
    struct Case {
        uint32_t spin;
        uint8_t currency;
        uint32_t status;
    };
    // Each game is tried in both currencies: the closed one must give 81 and the open one 0.
    // Currency 1 is gold and 0 is Xu.
    for (const Case& c : {Case{194, 1, 81}, Case{194, 0, 0}, Case{202, 0, 81}, Case{202, 1, 0}}) {
        SCOPED_TRACE(std::to_string(c.spin) + " in " + std::to_string(c.currency));
        const uint32_t before = s.balance(c.currency);
        const Packet answer = s.ask(c.spin, c.currency, 0);
        EXPECT_EQ(number(answer, 1), c.status);
        if (c.status != 0) {
            // A refusal also carries a text in field 2 and takes no stake. For the spins that go
            // through, the balance is not checked, since their hands are not fixed.
            EXPECT_FALSE(value(answer, 2).empty());
            EXPECT_EQ(s.balance(c.currency), before);
        }
    }
}

}  // namespace
