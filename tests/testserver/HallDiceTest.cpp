// The hall's dice tables' join replies without sockets, on a clock the test moves: every stage of a
// running game at each bowl table, read back through the client's views.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "mplib/MpMessage.h"
#include "mplib/views/JoinReplies.h"
#include "support/DiceTable.h"
#include "tools/testserver/BerWriter.h"

using testing_hall::bet;
using testing_hall::deal;
using testing_hall::DeskPlayer;
using testing_hall::diceSettings;
using testing_hall::DiceTable;
using testing_hall::GameDesk;
using testing_hall::kSelling;
using testing_hall::kTaiXiu;
using testing_hall::kTomCuaCa;
using testing_hall::kXocDia;
using testing_hall::refusals;
using testing_hall::taiXiuBet;
using testing_hall::until;
using testserver::Packet;
using namespace std::chrono_literals;

namespace {

// A reply of the hall as the client decodes it.
std::unique_ptr<mp::protocol::MpMessage> asClient(const Packet& packet) {
    // The packet is turned into its wire bytes and decoded again, so the views read what a client
    // would receive and not the hall's own fields. create takes a writable pointer and a length it
    // can be given by name, hence the two locals. Callers assert the result before they build a
    // view on it.
    std::string bytes = testserver::writeBer(packet);
    char* buffer = bytes.data();
    int length = static_cast<int>(bytes.size());
    return std::unique_ptr<mp::protocol::MpMessage>(mp::protocol::MpMessage::create(buffer, length));
}

// Sits the player down and returns the last message of the given type among those he received.
// Without such a message the result has type -1, which the callers' checks on its contents then
// reject.
Packet joinOf(GameDesk& desk, const DeskPlayer& player, uint32_t tableId, int64_t type) {
    desk.sit(player, tableId);
    const auto replies = GameDesk::ofType(desk.take(player), type);
    return replies.empty() ? Packet(-1) : replies.back();
}

}  // namespace

// Each block builds a table or desk of its own, so stage, bets and clock start afresh and no block
// depends on another.
TEST(HallDice, JoinRepliesOfARunningGameReadBackThroughTheClientsViews) {
    {
        // Xoc Dia while betting, then while the coins show: a newcomer sits with play state 0.
        DiceTable table(diceSettings(0, false), {0, 1, 1, 1});
        GameDesk& desk = table.desk;
        // Ann's 145 moves the table on to betting without any clock time, so the join below finds
        // all 15 seconds of state 3 left.
        desk.send(table.ann, 145);
        bet(desk, table.bob, 3, 300);
        DeskPlayer carl = desk.player("carl_player");
        auto m = asClient(joinOf(desk, carl, kXocDia, 150));
        ASSERT_TRUE(m);
        MpJoinTableXocDiaResponseMessage::Reader view(*m);
        uint8_t state = 0;
        uint32_t time = 0;
        std::vector<int> doors;
        std::vector<StructTaLaPlayer> players;
        // The getters report whether their field was there, and the chain stops at the first one
        // missing, so no value is compared that the reply did not carry.
        ASSERT_TRUE(view.getStateRoom(state) && view.getTime(time) && view.getListBet(doors) &&
                    view.getLstPlayer(players));
        EXPECT_EQ(state, 3);
        EXPECT_EQ(time, 15u);
        // The index is the door: Bob's 300 on door 3 is the fourth entry.
        EXPECT_EQ(doors, (std::vector<int>{0, 0, 0, 300, 0, 0}));
        ASSERT_EQ(players.size(), 3u);
        for (const StructTaLaPlayer& player : players)
            EXPECT_EQ(player.state, player.userName == "carl_player" ? 0 : 1) << player.userName;
        // Exactly the betting time, which takes the table from state 3 to state 4, where the reply
        // carries the coins fixed at the top.
        desk.advance(15000ms);
        DeskPlayer dan = desk.player("dan_player");
        m = asClient(joinOf(desk, dan, kXocDia, 150));
        MpJoinTableXocDiaResponseMessage::Reader opening(*m);
        std::vector<int> coins;
        ASSERT_TRUE(opening.getStateRoom(state) && opening.getListResult(coins));
        EXPECT_EQ(state, 4);
        EXPECT_EQ(coins, (std::vector<int>{0, 1, 1, 1}));
    }
    {
        // Tom Cua Ca while shaking: the door cap and the game's number.
        DiceTable table(diceSettings(0, false), {3, 3, 3}, kTomCuaCa);
        // Nobody sends 145 here and the clock stands still, so the table is still in state 2 when
        // Carl sits down.
        DeskPlayer carl = table.desk.player("carl_player");
        const Packet reply = joinOf(table.desk, carl, kTomCuaCa, 146);
        auto m = asClient(reply);
        MpJoinTableBauCuaResponseMessage::Reader view(*m);
        uint8_t state = 0;
        uint32_t cap = 0;
        ASSERT_TRUE(view.getStateRoom(state) && view.getMaxBalance(cap));
        EXPECT_EQ(state, 2);
        EXPECT_EQ(cap, 100u);
        EXPECT_EQ(GameDesk::number(reply, 32), 1u);
    }
    {
        // Door selling while buying: the shares on sale and their buyers.
        DiceTable table(diceSettings(0, false), {0, 0, 0, 0}, kSelling, "carl_player");
        GameDesk& desk = table.desk;
        // One deal per stage, in this order: Bob's 400 on door 2 in state 3, Ann's sale of 100
        // from it after 15 seconds in state 4, and Carl's purchase after 8 more in state 5. Dan
        // joins before that stage runs out.
        desk.send(table.ann, 145);
        deal(desk, table.bob, 0, 2, 400);
        desk.advance(15000ms);
        deal(desk, table.ann, 1, 2, 100);
        desk.advance(8000ms);
        deal(desk, table.carl, 2, 2);
        DeskPlayer dan = desk.player("dan_player");
        auto m = asClient(joinOf(desk, dan, kSelling, 179));
        MpJoinTableXocDia2ResponseMessage::Reader view(*m);
        uint8_t state = 0;
        std::vector<int> onSale;
        std::vector<StructPlayerGaming> buyers;
        ASSERT_TRUE(view.getStateRoom(state) && view.getListSell(onSale) && view.getListPlayerBuy(buyers));
        EXPECT_EQ(state, 5);
        EXPECT_EQ(onSale, (std::vector<int>{0, 0, 100, 0, 0, 0}));
        ASSERT_EQ(buyers.size(), 1u);
        EXPECT_EQ(buyers[0].userName, "carl_player");
        // The value is the door Carl bought at, not an amount.
        EXPECT_EQ(buyers[0].value, 2);
    }
    {
        // Tai Xiu while betting, after one roll: the asker's own bets and the history.
        auto settings = diceSettings(0);
        settings.dice.taiXiuBetSeconds = 5;
        GameDesk desk(settings);
        desk.hall().fixNextDice(kTaiXiu, {0, 1, 2});
        DeskPlayer ann = desk.player("ann_player");
        desk.sit(ann, kTaiXiu);
        // The first round has to end (265) before the next betting opens (260): that leaves one
        // roll in the history and a stage that takes Ann's bet.
        until(desk, ann, 265, 10);
        until(desk, ann, 260, 10);
        taiXiuBet(desk, ann, 5, 2, 300);
        // Ann sits down a second time at the same table, and the reply brings back the bet she has
        // just made.
        auto m = asClient(joinOf(desk, ann, kTaiXiu, 178));
        MpJoinTableSicboResponseMessage::Reader view(*m);
        uint8_t state = 0;
        uint32_t players = 0;
        std::vector<StructBetSicbo> own;
        std::vector<std::vector<int>> history;
        ASSERT_TRUE(view.getState(state) && view.getPlayerCounter(players) && view.getListBet(own) &&
                    view.getGameHistory(history));
        EXPECT_EQ(state, 2);
        EXPECT_GE(players, 1u);
        ASSERT_EQ(own.size(), 1u);
        // The two numbers of the bet come back as one position: 5 * 1000 + 2 = 5002.
        EXPECT_EQ(own[0].position, 5002u);
        EXPECT_EQ(own[0].amount, 300u);
        EXPECT_EQ(history, (std::vector<std::vector<int>>{{0, 1, 2}}));
        EXPECT_GE(view.getTotalBalance(), 300u);
    }
}

namespace {

// A join reply's stage, seconds left and coins or dice, read through the table's own view.
struct Restored {
    // These defaults remain when a reply cannot be decoded or lacks a field; state 0 matches no
    // stage the test expects.
    uint8_t state = 0;
    uint32_t seconds = 0;
    std::vector<int> faces;
};

// The getters' results are ignored on purpose: before the last stage the faces are expected to be
// empty, which is a valid answer here. The Bau Cua view reads its dice through a getter of another
// name, so the branch is chosen at compile time.
template <class View>
Restored restoredBy(const Packet& reply) {
    Restored out;
    auto m = asClient(reply);
    if (!m)
        return out;
    typename View::Reader view(*m);
    view.getStateRoom(out.state);
    view.getTime(out.seconds);
    if constexpr (std::is_same_v<View, MpJoinTableBauCuaResponseMessage>)
        view.getResultInt(out.faces);
    else
        view.getListResult(out.faces);
    return out;
}

}  // namespace

// The host stays silent, so the clock alone drives each game through its stages while Dan joins
// anew at every one.
TEST(HallDice, JoinRepliesNameEveryStageOfARunningGame) {
    struct Stage {
        uint8_t state;
        int seconds;  // the stage's time, which ends it when the host does nothing
    };
    struct Case {
        uint32_t table;
        int64_t reply;
        Restored (*read)(const Packet&);
        // Both the throw fixed for the table and the faces expected in the last stage.
        std::vector<uint8_t> faces;
        std::vector<Stage> stages;
    };
    const std::vector<Case> cases = {
        {kXocDia,
         150,
         restoredBy<MpJoinTableXocDiaResponseMessage>,
         {1, 0, 0, 0},
         {{2, 10}, {3, 15}, {4, 10}}},
        {kSelling,
         179,
         restoredBy<MpJoinTableXocDia2ResponseMessage>,
         {0, 0, 0, 1},
         {{2, 10}, {3, 15}, {4, 8}, {5, 8}, {6, 10}}},
        {kTomCuaCa, 146, restoredBy<MpJoinTableBauCuaResponseMessage>, {4, 5, 0}, {{2, 10}, {3, 15}, {4, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        DiceTable table(diceSettings(0, false), c.faces, c.table);
        GameDesk& desk = table.desk;
        DeskPlayer dan = desk.player("dan_player");
        for (const Stage& stage : c.stages) {
            SCOPED_TRACE(int{stage.state});
            // The join comes right at the start of a stage, so the seconds left equal its whole
            // length.
            const Restored restored = c.read(joinOf(desk, dan, c.table, c.reply));
            EXPECT_EQ(restored.state, stage.state);
            EXPECT_EQ(restored.seconds, static_cast<uint32_t>(stage.seconds));
            // The coins or dice once they show, and not before.
            const bool shown = &stage == &c.stages.back();
            // The last stage is found by its address, which works because the loop holds a
            // reference into the vector. For Tom Cua Ca the list is empty in states 2 and 3 and
            // {4, 5, 0} in state 4.
            EXPECT_EQ(restored.faces,
                      shown ? std::vector<int>(c.faces.begin(), c.faces.end()) : std::vector<int>{});
            desk.send(dan, 134);
            // The steps add up to one whole game, for Xoc Dia 10 + 15 + 10 = 35 seconds.
            desk.advance(std::chrono::seconds(stage.seconds));
        }
        // Bob sat through the whole game, so exactly one 265 shows that it ended once; a join
        // after it finds state 1.
        EXPECT_EQ(GameDesk::ofType(desk.take(table.bob), 265).size(), 1u);
        const Restored between = c.read(joinOf(desk, dan, c.table, c.reply));
        EXPECT_EQ(between.state, 1);
        EXPECT_EQ(refusals(desk), 0);
    }
}
