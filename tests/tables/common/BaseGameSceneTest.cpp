// The table base on its own, on a probe table that records what reaches the table: what the
// construction and initScene set up, the keep-alive, the first dispatch of every received message
// and who frees it, the leave request and its answers, the own player's removals and the balance
// push.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "mplib/MpViews.h"
#include "mplib/connection/MpClientManager.h"
#include "mplib/connection/MpManager.h"
#include "overlay/BoxDialog.h"
#include "overlay/BoxVip.h"
#include "overlay/NotificationLayer.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "state/UserInfo.h"
#include "tables/common/BaseGameScene.h"
#include "tables/common/TableStandIn.h"
#include "tables/common/support/QueuedTypes.h"

namespace {

using Message = mp::protocol::MpMessage;

// One balance update as the table received it. The balance test compares whole values, so a wrong
// field in any position fails the case.
struct Change {
    std::string userName;
    unsigned int gold;
    unsigned int free;
    int vipLevel;
    bool operator==(const Change& o) const {
        return userName == o.userName && gold == o.gold && free == o.free && vipLevel == o.vipLevel;
    }
};

// Lets a failed comparison print the fields instead of raw bytes. It has to stay in the namespace
// of Change for the test library to find it.
std::ostream& operator<<(std::ostream& out, const Change& c) {
    return out << c.userName << " gold " << c.gold << " free " << c.free << " vip " << c.vipLevel;
}

// Records what gets past the base's own handling. An empty received list after a delivery
// therefore means that the message was dealt with before the table.
class ProbeTable : public TableStandInLook {
public:
    ProbeTable() : TableStandInLook(games::kSam) {}
    // The type is read before the move, because the message belongs to the parent's handler
    // afterwards.
    void executePacket(std::unique_ptr<Message> message) override {
        received.push_back(message->getType());
        TableStandInLook::executePacket(std::move(message));
    }
    // Only records and does not pass the call on to the parent, so a case sees the figures the
    // base worked out and nothing the table would do with them.
    void updateChangeBalance(std::string userName, unsigned int gold, unsigned int free,
                             int vipLevel) override {
        changes.push_back({userName, gold, free, vipLevel});
    }
    // Opens setPlayers to the tests, which can then seat players without a join reply.
    void seat(std::vector<StructTaLaPlayer> players) { setPlayers(std::move(players)); }

    std::vector<unsigned int> received;
    std::vector<Change> changes;
};

// A received message that counts how often it is freed.
class CountedMessage : public Message {
public:
    // The counter is held by reference and must outlive the message. A count of 0 after delivery
    // would mean the message is still held or leaked, and 2 a double free.
    CountedMessage(unsigned int type, int& freed) : Message(type), m_freed(freed) {}
    ~CountedMessage() override { ++m_freed; }

private:
    int& m_freed;
};

class BaseGameSceneTest : public ::testing::Test {
public:
    // Also called again inside the loops of several tests, since a case that leaves the table
    // needs a new one. The rig stays the same across those calls, and so do the singletons, apart
    // from what is set here.
    void SetUp() override {
        WXmlReader::getInstance()->preload("strings.xml");
        user = UserInfo::getInstance();
        user->setUserName("lan_pham");
        user->setTokenId("token-1");
        user->setGameId(12);
        user->setRoomLevel(1);
        // The hub runs first and the table then replaces it. The queue is emptied between the two,
        // so the hub's requests are gone but those from the table's construction remain; a test
        // that needs an empty queue clears it itself.
        BaseScene* hub = BaseScene::getInstance();
        rig.stage().replaceScene(hub);
        rig.frame();
        MpClientManager::getInstance()->disconnect(false);
        table = engine::makeNode<ProbeTable>();
        rig.stage().replaceScene(table);
        rig.frame();
        // Closes a dialog left from an earlier case, which could otherwise be mistaken for one the
        // next message opens.
        TopLayer::getInstance()->dialogHidden(-1);
    }
    static std::vector<unsigned int> queued() { return table_support::queuedTypes(); }
    static size_t queuedCount(unsigned int type) { return table_support::queuedCount(type); }
    static std::string text(const std::string& key) {
        return WXmlReader::getInstance()->getNodeTextByTagName(key);
    }
    // Gives the message away: the receiving side frees it, so the caller must add every tag
    // beforehand and not touch it later. One frame is enough to dispatch it.
    void deliver(Message* message) {
        MpManager::getInstance()->push_back(message);
        rig.frame();
    }
    // The screen of the hub that replaced the table; -1 while the table runs.
    int landedOn() {
        // The frame comes first so that a scene change asked for just before has taken effect. A
        // hub without a current screen also gives -1.
        rig.frame();
        BaseScene* hub = BaseScene::existing();
        if (!hub || rig.scene() != hub || !hub->getCurrentScene())
            return -1;
        return hub->getCurrentScene()->getTag();
    }
    // Returns a bare pointer because deliver() takes it over. Callers add the optional tags, such
    // as the penalty or the refusal text, in between.
    static Message* leaveAnswer(uint32_t code) {
        auto* answer = new MpAskLeaveTableResponseMessage();
        answer->setErrorCode(code);
        return answer;
    }
    // Falls back to the label when nothing waits, so it can return an old toast. Tests for no new
    // toast save the value first and compare.
    static std::string lastToast() {
        const auto& queue = ToastLayer::getInstance()->getQueue();
        return queue.empty() ? ToastLayer::getInstance()->getLabel()->getString() : queue.back();
    }

    engine::TestRig rig;
    UserInfo* user = nullptr;
    ProbeTable* table = nullptr;
};

TEST_F(BaseGameSceneTest, ConstructionAsksOffTheLobbyAndInitSceneTakesTheGlobalLayersOver) {
    // The leave-game request (94) went with the construction, before anything else.
    MpClientManager::getInstance()->disconnect(false);
    // Built by hand on an emptied queue, so whatever is queued now comes from the construction
    // alone, before the scene runs.
    auto* fresh = engine::makeNode<ProbeTable>();
    ASSERT_FALSE(queued().empty());
    EXPECT_EQ(queued().front(), 94u);
    // New requests go in at the front of this queue, so its back is the oldest one.
    EXPECT_EQ(MpClientManager::getInstance()->getQueuedMessages().back()->getType(), 94u);
    rig.stage().replaceScene(fresh);
    rig.frame();
    // The fixture's table was replaced, so the pointer has to follow the running one.
    table = fresh;

    EXPECT_EQ(table->getTag(), BaseGameScene::kTableTag);
    // The layers are shared singletons, so the new table must have taken them from the previous
    // scene. The casts give the list one element type.
    for (engine::Node* layer : {static_cast<engine::Node*>(TopLayer::getInstance()),
                                static_cast<engine::Node*>(NotificationLayer::getInstance()),
                                static_cast<engine::Node*>(ToastLayer::getInstance())}) {
        EXPECT_EQ(layer->getParent(), table);
        EXPECT_EQ(layer->getZOrder(), BaseGameScene::kLayersZ);
    }
    NotificationLayer* notice = NotificationLayer::getInstance();
    const engine::Size& size = table->getVisibleSize();
    // Centred across, with the top edge on the screen's top: a layer 40 high on a screen 640 high
    // sits at y 620.
    EXPECT_EQ(notice->getPosition(),
              engine::Vec2(size.width / 2, size.height - notice->getContentSize().height / 2));
    EXPECT_TRUE(table->getRememberedName().empty());
    EXPECT_EQ(table->getResultBoard(), nullptr);
    EXPECT_TRUE(table->getInviteAllowed());
}

TEST_F(BaseGameSceneTest, TheKeepAliveGoesAtTenTwentyAndThirtySecondsAndStopsWithTheTable) {
    MpClientManager::getInstance()->disconnect(false);
    // From 10 s after initScene, every 10 s: none at 9.9 s, one at 10.1 s, and so on.
    for (size_t sent = 0; sent < 3; ++sent) {
        // The checks fall at 9.9 and 10.1 s, then 19.9 and 20.1, then 29.9 and 30.1. The 0.1 s on
        // either side leaves room for the frame SetUp has already run and for frame rounding.
        rig.advance(sent == 0 ? 9.9 : 9.8);
        EXPECT_EQ(queuedCount(32), sent);
        rig.advance(0.2);
        EXPECT_EQ(queuedCount(32), sent + 1);
    }
    // Leaves without the server's answer. The 30 seconds that follow would hold three more
    // keep-alives if the timer had outlived the table.
    table->progressQuitTable();
    ASSERT_EQ(landedOn(), kSceneRoom);
    MpClientManager::getInstance()->disconnect(false);
    rig.advance(30);
    EXPECT_EQ(queuedCount(32), 0u);
}

TEST_F(BaseGameSceneTest, EveryReceivedTypeReachesItsHandlerAndIsFreedExactlyOnce) {
    // Who should consume the message: the overlay, the table base or the table itself. Only the
    // last one shows in received; the test does not tell the first two apart.
    enum Road { Overlay, Base, Table };
    std::vector<std::pair<unsigned int, Road>> cases;
    for (unsigned int type :
         {29u,  80u,  96u,  111u, 159u, 161u, 189u, 191u, 193u, 195u, 197u, 199u, 201u, 203u,
          205u, 207u, 209u, 211u, 214u, 277u, 279u, 282u, 283u, 284u, 285u, 286u, 532u})
        cases.push_back({type, Overlay});
    for (unsigned int type : {135u, 166u, 275u, 292u, 528u})
        cases.push_back({type, Base});
    // Types the overlay also knows reach the table, as do the deal start and the result, and any
    // type nobody lists.
    for (unsigned int type : {137u, 143u, 288u, 289u, 260u, 265u, 261u, 9999u})
        cases.push_back({type, Table});
    for (const auto& [type, road] : cases) {
        SCOPED_TRACE(type);
        // A new counter for each message, so that a late free of one cannot be counted for
        // another.
        int freed = 0;
        auto* message = new CountedMessage(type, freed);
        if (type == 135)
            message->addUInt32(1, 77);  // a refusal: the player stays
        table->received.clear();
        deliver(message);
        EXPECT_EQ(freed, 1);
        // The table must see its own types exactly once, so a message dispatched twice fails as
        // well as a lost one.
        EXPECT_EQ(table->received.size(), road == Table ? 1u : 0u);
        // Some of these messages may open a dialog, which must not stay for the next type.
        TopLayer::getInstance()->dialogHidden(-1);
    }
    // A player leaving: another one's push becomes the table's; the own one is the base's.
    for (const auto& [name, reaches] : {std::pair<const char*, bool>{"ann", true}, {"lan_pham", false}}) {
        SCOPED_TRACE(name);
        int freed = 0;
        // Both pushes have the same type and the same tag 45, so the name in tag 4 alone decides
        // who handles them.
        auto* message = new CountedMessage(257, freed);
        message->addString(4, name);
        message->addString(45, std::string(1, '\x09'));
        table->received.clear();
        deliver(message);
        EXPECT_EQ(freed, 1);
        EXPECT_EQ(table->received.size(), reaches ? 1u : 0u);
    }
    // An empty queue dispatches nothing.
    table->received.clear();
    rig.frame();
    EXPECT_TRUE(table->received.empty());
}

TEST_F(BaseGameSceneTest, TheLeaveAnswerLandsWhereTheTableBelongs) {
    // The expected landing follows from the game id and the tournament tag together: game 12 goes
    // to the room without the tag or with 0, and to the match screen with 1.
    struct Case {
        const char* what;
        int gameId;
        int tournamentTag;  // -1: absent
        int lands;
    };
    for (const Case& c :
         {Case{"a game's table", 12, -1, kSceneRoom}, Case{"a mini-game table", 50, -1, kSceneMain},
          Case{"a tournament table", 12, 1, kSceneMatch}, Case{"not a tournament", 12, 0, kSceneRoom}}) {
        SCOPED_TRACE(c.what);
        // The case before ended on the hub, so each one starts from a new table. SetUp also puts
        // the game id back to 12, which is why the case's own id is set after it.
        SetUp();
        user->setGameId(c.gameId);
        MpClientManager::getInstance()->disconnect(false);
        table->btnBackClick();
        // Compares the whole list, so the button must send its one request and nothing else. The
        // player is still at the table here and leaves only on the answer.
        EXPECT_EQ(queued(), (std::vector<unsigned int>{134}));
        EXPECT_TRUE(TopLayer::getInstance()->getBoxDialog()->isEnableProcess());
        Message* answer = leaveAnswer(0);
        // A tag present with value 0 is a case of its own, different from no tag, so it is added
        // only for 0 and above.
        if (c.tournamentTag >= 0)
            answer->addComponent(105, std::string(1, static_cast<char>(c.tournamentTag)).data(), 1);
        deliver(answer);
        EXPECT_EQ(landedOn(), c.lands);
        // This road sends no leave request.
        EXPECT_EQ(queuedCount(42), 0u);
    }
}

TEST_F(BaseGameSceneTest, ARefusedLeaveKeepsThePlayerAtTheTable) {
    // This code is answered by a toast alone, while the refusal below carries its own text and
    // shows in the dialog under its own code. In both cases the player stays.
    deliver(leaveAnswer(43));
    EXPECT_EQ(lastToast(), text("txt_three_tree_out_when_gaming"));
    EXPECT_EQ(landedOn(), -1);
    auto* refusal = leaveAnswer(61);
    refusal->addString(2, "Not now");
    deliver(refusal);
    EXPECT_EQ(TopLayer::getInstance()->getErrorCode(), 61);
    EXPECT_EQ(landedOn(), -1);
    EXPECT_EQ(queuedCount(42), 0u);
}

// Levels 1, 3 and 4 pay in gold, 2 and 5 in free money, and the other balance must not move. A
// penalty of 1200 leaves 3800 of 5000 gold; one of 9000 takes the balance to 0, where a plain
// unsigned subtraction would wrap to a huge number.
TEST_F(BaseGameSceneTest, ThePenaltyIsPaidInTheRoomsMoneyKindAndThenThePlayerLeaves) {
    struct Case {
        int roomLevel;
        uint32_t penalty;
        unsigned int gold;  // after paying (gold 5000, free 3000 before)
        unsigned int free;
    };
    for (const Case& c : {Case{1, 1200, 3800, 3000}, Case{2, 1200, 5000, 1800}, Case{3, 1200, 3800, 3000},
                          Case{4, 9000, 0, 3000}, Case{5, 9000, 5000, 0}}) {
        SCOPED_TRACE(c.roomLevel);
        SetUp();
        // Set after SetUp, which puts the level back to 1.
        user->setRoomLevel(c.roomLevel);
        user->setBalanceGold(5000);
        user->setBalanceFree(3000);
        auto* answer = leaveAnswer(44);
        answer->addUInt32(18, c.penalty);
        deliver(answer);
        BoxDialog* box = TopLayer::getInstance()->getBoxDialog();
        ASSERT_TRUE(box->isVisible());
        // The dialog is registered under 34, not under the answer's code 44.
        EXPECT_EQ(TopLayer::getInstance()->getErrorCode(), 34);
        EXPECT_NE(box->getMessageLabel()->getString().find(WSupport::convertMoneyAndAddDot(c.penalty)),
                  std::string::npos);
        // Nothing is paid until this button is tapped. The balance change is made on the client at
        // once, with no further message delivered.
        ASSERT_TRUE(rig.tap(box->getButton(1)));
        EXPECT_EQ(user->getBalanceGold(), c.gold);
        EXPECT_EQ(user->getBalanceFree(), c.free);
        // The leave request reaching the game server before the lobby's: LeaveRoadThreadedTest.
        EXPECT_EQ(landedOn(), kSceneRoom);
    }
}

TEST_F(BaseGameSceneTest, TheOwnPlayersRemovalTellsWhyAndLandsByTheReason) {
    // A row has either an immediate landing or a notice. With a notice the table keeps running
    // until the player taps the button, which leads to the login screen.
    struct Case {
        uint8_t reason;
        const char* toast;  // null: none
        int notice;         // -1: none
        int lands;          // at once; -1: the table stays until the notice's button
    };
    const Case cases[] = {
        {1, "txt_kick_not_ready", -1, kSceneRoom},
        {2, nullptr, -1, kSceneRoom},
        {3, nullptr, 145, -1},
        {4, nullptr, 144, -1},
        {5, "txt_kick_by_host", -1, kSceneRoom},
        {6, "txt_kick_by_not_play_in_long_time", -1, kSceneMain},
        {7, "txt_kick_by_end_tournament", -1, kSceneMatch},
        {9, nullptr, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.reason));
        SetUp();
        // The flag lives in UserInfo and SetUp does not touch it, so the value from reason 2 would
        // carry over to the rows after it.
        user->setIsKickByOutMoney(false);
        // Needed for the rows without a toast, because lastToast() still returns the text of an
        // earlier row.
        const std::string toastBefore = lastToast();
        auto* push = new MpLeaveTableNotifyMessage();
        push->setUsername("lan_pham");
        push->setReason(c.reason);
        deliver(push);
        EXPECT_EQ(lastToast(), c.toast ? text(c.toast) : toastBefore);
        EXPECT_EQ(user->getIsKickByOutMoney(), c.reason == 2);
        // The own removal is handled by the base alone, whatever the reason.
        EXPECT_TRUE(table->received.empty());
        if (c.notice < 0) {
            EXPECT_EQ(landedOn(), c.lands);
            continue;
        }
        EXPECT_EQ(TopLayer::getInstance()->getErrorCode(), c.notice);
        EXPECT_EQ(landedOn(), -1);
        ASSERT_TRUE(rig.tap(TopLayer::getInstance()->getBoxDialog()->getButton(1)));
        EXPECT_EQ(landedOn(), kSceneLogin);
    }
}

TEST_F(BaseGameSceneTest, TheBalancePushKeepsWhatItLeavesOut) {
    // A seated player has a single balance. It fills in for both money kinds when a push leaves
    // them out, so ann is reported with 4400 gold and 4400 free in the last row, but with 900 free
    // when the push gives that.
    StructTaLaPlayer ann;
    ann.userName = "ann";
    ann.balance = 4400;
    ann.vipLevel = 3;
    table->seat({ann});
    struct Case {
        const char* what;
        const char* name;
        int type;
        // Signed and wider than the 32-bit values sent, so -1 can mark an absent tag without
        // colliding with a real amount.
        int64_t free, gold, vipLevel;  // -1: the tag is absent
        Change expected;
        const char* toastKey;  // null: no new toast
    };
    const Case cases[] = {
        {"a jackpot type for another player is a plain change",
         "ann",
         10,
         900,
         -1,
         -1,
         {"ann", 4400, 900, 3},
         nullptr},
        {"only gold", "lan_pham", 0, -1, 7000, -1, {"lan_pham", 7000, 3000, 2}, "txt_rechac_gem_notify"},
        {"only xu", "lan_pham", 0, 1500, -1, -1, {"lan_pham", 5000, 1500, 2}, "txt_rechac_coin_notify"},
        {"the same VIP level", "lan_pham", 0, -1, -1, 2, {"lan_pham", 5000, 3000, 2}, nullptr},
        {"every tag absent", "lan_pham", 0, -1, -1, -1, {"lan_pham", 5000, 3000, 2}, nullptr},
        {"another player, every tag absent", "ann", 0, -1, -1, -1, {"ann", 4400, 4400, 3}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A push for the own player may change these, so each row starts again from 5000, 3000 and
        // 2. Those are the figures expected wherever the push leaves a tag out.
        user->setBalanceGold(5000);
        user->setBalanceFree(3000);
        user->setVipLevel(2);
        // A VIP box would be added as a child of this layer, so an unchanged count shows that none
        // was opened.
        const size_t vipBoxes = TopLayer::getInstance()->getChildren().size();
        const std::string toastBefore = lastToast();
        auto* push = new MpBalanceChangeNotifyMessage();
        push->setUsername(c.name);
        push->setType(static_cast<uint8_t>(c.type));
        // The setter is skipped, not called with a default, because a 0 would be sent as a real
        // balance of zero.
        if (c.free >= 0)
            push->setBalance(static_cast<uint32_t>(c.free));
        if (c.gold >= 0)
            push->setGoldBalance(static_cast<uint32_t>(c.gold));
        if (c.vipLevel >= 0)
            push->setVipLevel(static_cast<uint32_t>(c.vipLevel));
        table->changes.clear();
        deliver(push);
        // Stops here if the table was not told exactly once, since the next line reads the first
        // entry.
        ASSERT_EQ(table->changes.size(), 1u);
        EXPECT_EQ(table->changes[0], c.expected);
        // Searching backwards from position 0 tests for a prefix: the toast must begin with this
        // text and may go on after it.
        if (c.toastKey)
            EXPECT_EQ(lastToast().rfind(text(c.toastKey), 0), 0u) << lastToast();
        else
            EXPECT_EQ(lastToast(), toastBefore);
        // Holds for ann's rows too: her level 3 is reported to the table but must not overwrite
        // the own level.
        EXPECT_EQ(user->getVipLevel(), 2);
        EXPECT_EQ(TopLayer::getInstance()->getChildren().size(), vipBoxes);
    }
}

TEST_F(BaseGameSceneTest, AJackpotTextThatIsNoNumberShowsNoJackpot) {
    // Among the texts, 12ab has letters after its digits, 99999999999 is above the 32-bit limit of
    // 4294967295, and -5 is negative. Type 10 sent to the own player is the jackpot push, so only
    // the text can keep the label from being made.
    for (const char* description : {"12ab", "", "99999999999", "-5"}) {
        SCOPED_TRACE(description);
        auto* push = new MpBalanceChangeNotifyMessage();
        push->setUsername("lan_pham");
        push->setType(10);
        push->setDescription(description);
        deliver(push);
        EXPECT_EQ(TopLayer::getInstance()->getJackpotLabel(), nullptr);
    }
}

// Needs no fixture, as itos is called without a table. The width of two is a minimum: 5 is padded
// to 05, while 123 keeps all its digits.
TEST(BaseGameSceneItos, TwoDigitsAtLeast) {
    for (const auto& [value, shown] :
         {std::pair<int, const char*>{5, "05"}, {0, "00"}, {10, "10"}, {123, "123"}}) {
        EXPECT_EQ(BaseGameScene::itos(value), shown);
    }
    // 3725 seconds is one hour with 125 left over, which is 2 minutes and 5 seconds. The remainder
    // by 3600 has to come before the division by 60, or the minutes would read 62.
    const int seconds = 3725;
    EXPECT_EQ(BaseGameScene::itos(seconds / 3600) + ":" + BaseGameScene::itos(seconds % 3600 / 60) + ":" +
                  BaseGameScene::itos(seconds % 60),
              "01:02:05");
}

}  // namespace
