// The table template of the five shedding tables: the queue behind the dealing gate and the
// message ownership, the dispatch of each table, the chat badge, the back key with the bet box,
// isPlaying, the exit hook, the checked seat accessor, what initScene builds and the play each
// table holds.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "lobby/BoxChat.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/TopLayer.h"
#include "support/SheddingTables.h"
#include "tables/shedding/SamTienLenPlay.h"
#include "tables/shedding/TaLaPlay.h"

using namespace shedding_test;

namespace {

// A message that notes when it is freed.
class NotedMessage : public mp::protocol::MpMessage {
public:
    NotedMessage(unsigned int type, int id, std::vector<int>& freed)
        : MpMessage(type), m_id(id), m_freed(freed) {}
    ~NotedMessage() override { m_freed.push_back(m_id); }

private:
    int m_id;
    std::vector<int>& m_freed;
};

std::unique_ptr<mp::protocol::MpMessage> noted(unsigned int type, int id, std::vector<int>& freed) {
    return std::make_unique<NotedMessage>(type, id, freed);
}

std::unique_ptr<mp::protocol::MpMessage> result(uint8_t resultType, int id, std::vector<int>& freed) {
    auto message = noted(265, id, freed);
    message->addUInt8(48, resultType);
    return message;
}

class SheddingSceneTest : public SheddingTables {};

}  // namespace

TEST_F(SheddingSceneTest, WhileCardsAreDealtTheQueueWaitsThenServesOneAFrameOldestFirst) {
    std::vector<int> freed;
    SheddingScene* table = open(kTlmn);
    table->state().dealing = true;
    table->executePacket(noted(256, 1, freed));
    table->executePacket(noted(259, 2, freed));
    table->executePacket(result(2, 3, freed));
    table->executePacket(noted(261, 4, freed));
    // A result of result type 1 is handled at once, deal or no deal.
    table->executePacket(result(1, 5, freed));
    EXPECT_EQ(freed, (std::vector<int>{5}));
    // That result also ends the deal; a deal still running holds the queue.
    EXPECT_FALSE(table->state().dealing);
    table->state().dealing = true;
    rig.frames(5);
    EXPECT_EQ(freed, (std::vector<int>{5}));
    EXPECT_EQ(table->queuedCount(), 4u);
    table->state().dealing = false;
    for (const std::vector<int>& after : {std::vector<int>{5, 1}, {5, 1, 2}, {5, 1, 2, 3}, {5, 1, 2, 3, 4}}) {
        rig.frame();
        EXPECT_EQ(freed, after);
    }
    // An unlisted type is dropped and freed like the rest.
    table->executePacket(noted(999, 6, freed));
    rig.frame();
    EXPECT_EQ(freed.back(), 6);
}

TEST_F(SheddingSceneTest, MessagesStillQueuedAreFreedWithTheTable) {
    std::vector<int> freed;
    SheddingScene* table = open(kTala);
    table->state().dealing = true;
    table->executePacket(noted(260, 1, freed));
    table->executePacket(noted(262, 2, freed));
    rig.stage().replaceScene(engine::Scene::create());
    rig.frames(2);
    EXPECT_EQ(freed, (std::vector<int>{1, 2}));
}

TEST_F(SheddingSceneTest, EachTableRoutesItsOwnTypesToTheirHandlers) {
    const std::string shared[] = {"excuteJoinTableNotify", "excuteLeaveTableNotify", "excuteNewHostNotify",
                                  "excuteReadyNotify",     "excuteStartNotify",      "excutePutCardNotify"};
    struct Case {
        unsigned int type;
        const char* handler[5];  // Sam, TLMN, TLMN123, Ta La, Ta La 8; null: dropped
    };
    const char* sit = "executeSitAndPlay";
    const Case cases[] = {
        {76, {sit, nullptr, nullptr, nullptr, nullptr}},
        {52, {nullptr, sit, nullptr, nullptr, nullptr}},
        {177, {nullptr, nullptr, sit, nullptr, nullptr}},
        {31, {nullptr, nullptr, nullptr, sit, nullptr}},
        {181, {nullptr, nullptr, nullptr, nullptr, nullptr}},
        {262, {nullptr, nullptr, nullptr, "excuteGetCardNotify", "excuteGetCardNotify"}},
        {263, {nullptr, nullptr, nullptr, "excuteEatCardNotify", "excuteEatCardNotify"}},
        {264,
         {"excuteDownCardNotify", "excuteDownCardNotify", "excuteDownCardNotify", "excuteDownCardNotify",
          "excuteDownCardNotify"}},
        {265,
         {"excuteResultNotify", "excuteResultNotify", "excuteResultNotify", "excuteResultNotify",
          "excuteResultNotify"}},
        {266,
         {"excuteChangeTableInfo", "excuteChangeTableInfo", "excuteChangeTableInfo", "excuteChangeTableInfo",
          "excuteChangeTableInfo"}},
        {268, {nullptr, nullptr, nullptr, "excuteSendCardNotify", "excuteSendCardNotify"}},
        {273, {"excuteSamNotify", nullptr, nullptr, nullptr, nullptr}},
        {274, {"excuteSamOneCardNotify", nullptr, nullptr, nullptr, nullptr}},
        {281, {nullptr, nullptr, nullptr, nullptr, "excuteSwapPosition"}},
        {287, {"executeGetHuBalanceNotify", "executeGetHuBalanceNotify", nullptr, nullptr, nullptr}},
        {137, {nullptr, nullptr, nullptr, nullptr, nullptr}},
        {999, {nullptr, nullptr, nullptr, nullptr, nullptr}},
    };
    for (Table t : kTables) {
        SCOPED_TRACE(kNames[t]);
        SheddingScene* table = open(t);
        for (unsigned int type = 256; type <= 261; ++type) {
            const SheddingScene::Route* route = table->routeOf(type);
            ASSERT_NE(route, nullptr) << type;
            EXPECT_EQ(route->name, shared[type - 256]);
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(c.type);
            const SheddingScene::Route* route = table->routeOf(c.type);
            if (!c.handler[t]) {
                EXPECT_EQ(route, nullptr);
            } else {
                ASSERT_NE(route, nullptr);
                EXPECT_EQ(std::string(route->name), c.handler[t]);
            }
        }
    }
}

TEST_F(SheddingSceneTest, EachTableHoldsThePlayOfItsFamilyAndItsRowsNameOnlyItsTables) {
    const bool taLa[] = {false, false, false, true, true};  // Sam, TLMN, TLMN123, Ta La, Ta La 8
    for (Table t : kTables) {
        SCOPED_TRACE(kNames[t]);
        SheddingScene* table = open(t);
        EXPECT_EQ(dynamic_cast<TaLaPlay*>(&table->play()) != nullptr, taLa[t]);
        EXPECT_EQ(dynamic_cast<SamTienLenPlay*>(&table->play()) != nullptr, !taLa[t]);
        const uint8_t family = taLa[t] ? (kBitTala | kBitTala8) : (kBitSam | kBitTlmn | kBitTlmn123);
        for (const SheddingRoute& row : table->play().routes())
            EXPECT_EQ(row.tables & ~family, 0) << row.name;
    }
}

TEST_F(SheddingSceneTest, TheChatBadgeCountsLinesOfStrangersWhileTheChatIsClosed) {
    SheddingScene* table = open(kSam, {player("lan_pham", 0), player("ann", 1)});
    BoxChat* chat = TopLayer::getInstance()->getBoxChat();
    ASSERT_TRUE(chat->getFuncNewMessageCallback());
    WSprite* badge = table->screen().chatBadge;
    chat->setVisible(false, false);
    chat->getFuncNewMessageCallback()("lan_pham");
    chat->getFuncNewMessageCallback()("ann");
    EXPECT_FALSE(badge->isVisible());
    EXPECT_EQ(table->chrome().unread(), 0u);
    for (int i = 1; i <= 100; ++i) {
        table->newMessageEffect("guest");
        if (i == 99) {
            EXPECT_EQ(table->screen().chatCount->getString(), "99");
        }
    }
    EXPECT_TRUE(badge->isVisible());
    EXPECT_EQ(table->screen().chatCount->getString(), "99+");
    EXPECT_EQ(playsOf("sound_new_message.mp3"), 100u);
    // With the chat open the badge goes and the count stays.
    chat->setVisible(true, false);
    table->newMessageEffect("guest");
    EXPECT_FALSE(badge->isVisible());
    EXPECT_EQ(table->chrome().unread(), 100u);
    // The chat button resets the count and opens the chat (the open panel takes every touch).
    chat->setVisible(false, false);
    table->newMessageEffect("guest");
    ASSERT_TRUE(rig.tap(table->screen().chat));
    EXPECT_FALSE(badge->isVisible());
    EXPECT_EQ(table->chrome().unread(), 0u);
    EXPECT_EQ(table->screen().chatCount->getString(), "0");
    EXPECT_TRUE(chat->isVisible());
    chat->setVisible(false, false);

    // Ta La 8 has no badge and hands the chat box no callback.
    chat->setFuncNewMessageCallback(nullptr);
    SheddingScene* eight = open(kTala8);
    EXPECT_EQ(eight->screen().chatBadge, nullptr);
    EXPECT_FALSE(chat->getFuncNewMessageCallback());
    ASSERT_TRUE(rig.tap(eight->screen().chat));
    EXPECT_TRUE(chat->isVisible());
}

TEST_F(SheddingSceneTest, TheBackKeyWithTheBetBoxOpenClosesOnlyTheBox) {
    SheddingScene* table = open(kTlmn);
    BoxBets* bets = table->getBetBox();
    ASSERT_NE(bets, nullptr);
    EXPECT_EQ(bets->getParent(), TopLayer::getInstance());
    EXPECT_EQ(bets->getZOrder(), 5);
    MpClientManager::getInstance()->disconnect(false);
    bets->setVisible(true);
    table->onKeyBack();
    EXPECT_FALSE(bets->isVisible());
    EXPECT_TRUE(MpClientManager::getInstance()->getQueuedMessages().empty());
    // Without the box the key asks to leave (134).
    table->onKeyBack();
    ASSERT_FALSE(MpClientManager::getInstance()->getQueuedMessages().empty());
    EXPECT_EQ(MpClientManager::getInstance()->getQueuedMessages().back()->getType(), 134u);
    // Leaving the node tree takes the box off the overlay.
    engine::RefPtr<BoxBets> kept(bets);
    rig.stage().replaceScene(engine::Scene::create());
    rig.frame();
    EXPECT_EQ(bets->getParent(), nullptr);
}

TEST_F(SheddingSceneTest, IsPlayingOnlyInARunningGameThatIncludesTheOwnPlayer) {
    struct Case {
        Table table;
        int roomState;
        int ownState;
        bool playing;
    };
    const Case cases[] = {
        {kSam, 3, 0, true},  {kSam, 3, 3, false},  {kSam, 1, 0, false},   {kTlmn123, 3, 5, true},
        {kTala, 3, 3, true}, {kTala, 3, 5, false}, {kTala8, 3, 5, false}, {kTala8, 0, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(kNames[c.table]) + " " + std::to_string(c.roomState) + " " +
                     std::to_string(c.ownState));
        SheddingScene* table = open(c.table);
        table->state().roomState = static_cast<RoomState>(c.roomState);
        table->state().ownState = static_cast<OwnState>(c.ownState);
        EXPECT_EQ(table->isPlaying(), c.playing);
    }
}

TEST_F(SheddingSceneTest, ASeatOutsideTheArraysOrTheSeatCountIsNoSeat) {
    SheddingScene* sam = open(kSam);
    seat(sam, 5);
    EXPECT_NE(sam->seatAt(4), nullptr);
    for (int s : {-1, 5, 7, 255}) {
        EXPECT_EQ(sam->seatAt(s), nullptr) << s;
    }
    SheddingScene* tala = open(kTala);
    seat(tala, 2);
    EXPECT_NE(tala->seatAt(1), nullptr);
    EXPECT_EQ(tala->seatAt(2), nullptr);
    // Even a seat count beyond the arrays stays inside them.
    tala->state().seatCount = 9;
    EXPECT_NE(tala->seatAt(3), nullptr);
    EXPECT_EQ(tala->seatAt(4), nullptr);
    // A watcher's lone player at server seat 7 reaches no seat: the frame passes it over.
    tala->allPlayers() = {player("ann", 7)};
    rig.frames(2);
    EXPECT_NE(rig.logText().find("screen seat 7 out of range"), std::string::npos);
}
