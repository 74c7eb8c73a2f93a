// What the betting tables' end-to-end tests share over the hall served in the test: the hall's
// accounts, a fixed deck laid out by seat, the Ready button with the deal it starts, the balances
// checked against the hall's, and the sounds played.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "state/UserInfo.h"
#include "tables/betting/BettingScene.h"
#include "tables/common/support/TableRoad.h"
#include "tools/testserver/Accounts.h"

namespace betting_hall {

using testserver::games::Card;
using testserver::games::Cards;

class BettingHallRoad : public table_road::TableRoad {
public:
    static std::string own() { return testserver::Accounts::kDemoName; }

    testserver::Account account(const std::string& name) {
        testserver::Accounts accounts(served->folder.path() + "data");
        const testserver::Account* found = accounts.find(name);
        return found ? *found : testserver::Account();
    }

    // The deck of the next deal: each seated player's cards in server-seat order, as the hall
    // deals them, then `board` (Poker's community cards), then every other card.
    static Cards deckFor(const BettingScene* t, const std::map<std::string, Cards>& hands,
                         const Cards& board = {}) {
        std::vector<StructTaLaPlayer> bySeat = t->getPlayers();
        std::sort(bySeat.begin(), bySeat.end(), [](const StructTaLaPlayer& a, const StructTaLaPlayer& b) {
            return a.position < b.position;
        });
        Cards deck;
        for (const StructTaLaPlayer& p : bySeat) {
            const auto it = hands.find(p.userName);
            EXPECT_NE(it, hands.end()) << p.userName;
            if (it != hands.end())
                deck.insert(deck.end(), it->second.begin(), it->second.end());
        }
        deck.insert(deck.end(), board.begin(), board.end());
        for (uint8_t suit = 1; suit <= 4; ++suit) {
            for (uint8_t number = 1; number <= 13; ++number) {
                const Card card{number, suit, 0};
                if (std::find(deck.begin(), deck.end(), card) == deck.end())
                    deck.push_back(card);
            }
        }
        return deck;
    }

    // Readies by the button and steps until the deal has begun.
    bool readyAndDeal(BettingScene* t) {
        const size_t before = hallSeen();
        if (t->screen().ready->isVisible())
            EXPECT_TRUE(rig.tap(t->screen().ready));
        else
            EXPECT_TRUE(rig.tap(t->screen().next));
        awaitOn(40, before);
        return runUntil([&] { return t->state().playing && !t->state().gameOver; }, 40 * 30);
    }

    // The balances on the seats and in UserInfo are the hall's accounts (bots hold none).
    void balancesAreTheHalls(BettingScene* t) {
        EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), account(own()).goldBalance);
        for (const StructTaLaPlayer& p : t->getPlayers()) {
            const testserver::Account held = account(p.userName);
            if (held.name.empty())
                continue;
            EXPECT_EQ(t->seatOf(p.userName)->avatar->getMoney(), held.goldBalance) << p.userName;
        }
    }

    size_t plays(const std::string& file) const {
        size_t n = 0;
        for (const engine::AudioCall& call : rig.audio().calls())
            n += call.what == "play" && call.file == file;
        return n;
    }
};

}  // namespace betting_hall
