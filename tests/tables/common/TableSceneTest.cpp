// The table base and the stand-in look on it, reached from the room screen the way a player reaches a
// table: the table is laid out from a join reply with the seated players of the reply, the leave
// button stands the player up into a new hub on the room list, and the table's poll, seat pushes,
// balance push, top-up button and jackpot icon do their share. Every game's table is drawn in full
// now; the look stands in for a table of a game with a top-up button and a jackpot.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/TextFormat.h"
#include "kit/WXmlReader.h"
#include "lobby/BoxChat.h"
#include "mplib/MpViews.h"
#include "mplib/StructTaLaPlayer.h"
#include "mplib/connection/MpClientManager.h"
#include "mplib/connection/MpManager.h"
#include "overlay/BoxHuInGame.h"
#include "overlay/BoxRechacIngame.h"
#include "overlay/BoxSetting.h"
#include "overlay/BoxVip.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "state/UserInfo.h"
#include "tables/common/BaseGameScene.h"
#include "tables/common/IconHuInGame.h"
#include "tables/common/LayerThrowItem.h"
#include "tables/common/TableStandIn.h"
#include "tables/common/support/QueuedTypes.h"

using mp::wire::PlayerLayout;

namespace {

struct Game {
    unsigned int replyType;
    int gameId;
    PlayerLayout layout;
    bool listsPlayers;  // Tai Xiu lists none
    bool topUp;
    bool jackpot;
};

// No game's table stands in any more: the stand-in look is opened here for the catalogue row of a
// game with a top-up button and a jackpot (Xi Dzach's), in place of that game's own table.
const Game kProbe = {79, 19, PlayerLayout::Betting, true, true, true};

class StandInTable : public TableStandIn<StandInTable, MpJoinTableXiZachResponseMessage> {
public:
    StandInTable() : TableStandIn(games::kXiDzach) {}
};

const Game& withJackpot() {
    return kProbe;
}

StructTaLaPlayer player(const std::string& userName, const std::string& fullName, uint32_t balance,
                        bool host) {
    StructTaLaPlayer p;
    p.userName = userName;
    p.fullName = fullName;
    p.balance = balance;
    p.roomMaster = host ? 1 : 0;
    return p;
}

class TableSceneTest : public ::testing::Test {
public:
    static constexpr uint32_t kJoinJackpot = 4321;
    void SetUp() override {
        WXmlReader::getInstance()->preload("strings.xml");
        user = UserInfo::getInstance();
        user->setUserName("lan_pham");
        user->setTokenId("token-1");
        hub = BaseScene::getInstance();
        rig.stage().replaceScene(hub);
        rig.frame();
    }
    static std::string text(const std::string& key) {
        return WXmlReader::getInstance()->getNodeTextByTagName(key);
    }
    static std::vector<unsigned int> queued() { return table_support::queuedTypes(); }
    static bool queuedType(unsigned int type) { return table_support::queuedCount(type) > 0; }
    // The join reply of the game with the players in its own form and the table's jackpot after
    // them (as the hall writes it for every game), delivered on the room screen; the table it
    // opened.
    TableStandInLook* sitDown(const Game& game, const std::vector<StructTaLaPlayer>& players,
                              std::optional<uint32_t> jackpot = kJoinJackpot) {
        hub->replaceScene(kSceneMain, 0, "");
        hub->replaceScene(kSceneRoom, game.gameId, "1");
        TopLayer::getInstance()->dialogHidden(-1);
        auto* reply = new mp::protocol::MpMessage(game.replyType);
        reply->addUInt32(1, 0);
        if (game.listsPlayers) {
            mp::wire::ByteWriter writer;
            for (const StructTaLaPlayer& p : players)
                mp::wire::writePlayer(writer, p, game.layout);
            reply->addComponent(39, writer.data(), static_cast<int>(writer.size()));
            if (jackpot)
                reply->addUInt32(BaseGameScene::kJackpotTag, *jackpot);
        } else {
            reply->addUInt32(92, 23);
            reply->addUInt32(53, 5000);
        }
        // The room screen stands, then what the hub does with a join reply on it, with the
        // stand-in in place of the game's table.
        rig.advance(BaseScene::kPollSeconds);
        const std::unique_ptr<mp::protocol::MpMessage> held(reply);
        TopLayer::getInstance()->resetClient();
        TopLayer::getInstance()->resetServer();
        TopLayer::getInstance()->closeAllMiniGames();
        StandInTable* table = StandInTable::scene();
        table->executeJoinTable(StandInTable::JoinReply(*held));
        hub->replaceScene(table);
        rig.frame();
        return dynamic_cast<TableStandInLook*>(rig.scene());
    }

    // The hall's answer to the leave request: the player may go.
    void letGo() {
        MpManager::getInstance()->push_back(new MpAskLeaveTableResponseMessage());
        rig.frame();
        rig.frame();
    }

    engine::TestRig rig;
    UserInfo* user = nullptr;
    BaseScene* hub = nullptr;
};

}  // namespace

TEST_F(TableSceneTest, EveryGamesTableShowsItsNameItsPlayersAndStandsUpIntoTheRoomList) {
    for (const Game& game : {kProbe}) {
        SCOPED_TRACE(game.gameId);
        TableStandInLook* table = sitDown(
            game, {player("ann", "Ann Tran", 12000, true), player("lan_pham", "Lan Pham", 800, false)});
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->getTag(), BaseGameScene::kTableTag);
        EXPECT_EQ(BaseScene::existing(), nullptr);
        EXPECT_EQ(table->getTitleLabel()->getString(),
                  text(TextFormat::fill("txt_game_%d_name", game.gameId)));
        if (game.listsPlayers) {
            ASSERT_EQ(table->getSeatLabels().size(), 2u);
            EXPECT_EQ(table->getSeatLabels()[0]->getString(), "Ann Tran  12.000  " + text("txt_table_host"));
            EXPECT_EQ(table->getSeatLabels()[1]->getString(), "Lan Pham  800");
            EXPECT_FALSE(table->isHost());
            EXPECT_EQ(table->getPositionByUserName("lan_pham"), table->getSeatLabels()[1]->getPosition());
        } else {
            EXPECT_TRUE(rig.findByText(TextFormat::fill(text("txt_table_taixiu_players"), 23, "5.000")));
        }
        EXPECT_EQ(table->getTopUpButton() != nullptr, game.topUp);
        EXPECT_EQ(table->jackpotIcon() != nullptr, game.jackpot);
        EXPECT_EQ(table->getPositionByUserName("nobody"), engine::Vec2(0, 0));
        EXPECT_TRUE(TopLayer::getInstance()->getCheckIsHost());

        MpClientManager::getInstance()->disconnect(false);
        ASSERT_TRUE(rig.tap(table->getLeaveButton()));
        EXPECT_TRUE(queuedType(134));
        letGo();
        hub = BaseScene::existing();
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(rig.scene(), hub);
        EXPECT_EQ(hub->getCurrentScene()->getTag(), kSceneRoom);
        EXPECT_EQ(hub->getRoomGameId(), game.gameId);
        // The table's destruction asks for the table list and hands the overlay back.
        EXPECT_TRUE(queuedType(14));
        EXPECT_FALSE(TopLayer::getInstance()->getCheckIsHost());
        EXPECT_FALSE(TopLayer::getInstance()->getIsBaseScene());
    }
}

// The jackpot box shows the amount of the join reply, then the hall's answer (287) to each poll
// (212, every 10 s); a reply without an amount leaves the table without a box and without a poll.
TEST_F(TableSceneTest, TheJackpotBoxShowsTheHallsAmountFromTheJoinAndEachPoll) {
    const Game& game = withJackpot();
    TableStandInLook* table = sitDown(game, {player("lan_pham", "Lan Pham", 800, true)});
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->jackpotIcon(), nullptr);
    engine::Label* amount = table->jackpotIcon()->getAmountLabel();
    EXPECT_EQ(amount->getString(), "4.321");
    MpClientManager::getInstance()->disconnect(false);
    rig.advance(BaseGameScene::kJackpotPollSeconds + 0.1);
    EXPECT_EQ(table_support::queuedCount(212), 1u);
    const struct {
        std::optional<uint32_t> sent;
        const char* shown;
    } kAnswers[] = {{5000000u, "5.000.000"}, {std::nullopt, "0"}};
    for (const auto& answer : kAnswers) {
        auto* notify = new mp::protocol::MpMessage(287);
        if (answer.sent)
            notify->addUInt32(BaseGameScene::kJackpotTag, *answer.sent);
        MpManager::getInstance()->push_back(notify);
        rig.frame();
        EXPECT_EQ(amount->getString(), answer.shown);
    }
    letGo();
    hub = BaseScene::existing();
    ASSERT_NE(hub, nullptr);

    table = sitDown(game, {player("lan_pham", "Lan Pham", 800, true)}, std::nullopt);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->jackpotIcon(), nullptr);
    MpClientManager::getInstance()->disconnect(false);
    rig.advance(BaseGameScene::kJackpotPollSeconds + 0.1);
    EXPECT_EQ(table_support::queuedCount(212), 0u);
    // An answer reaching a table without a box changes nothing.
    MpManager::getInstance()->push_back(new mp::protocol::MpMessage(287));
    rig.frame();
    EXPECT_EQ(table->jackpotIcon(), nullptr);
}

TEST_F(TableSceneTest, AMiniGameTableLeavesToTheMainScreenAndTheBackKeyLeavesToo) {
    user->setGameId(50);
    TableStandInLook* table = sitDown(kProbe, {});
    ASSERT_NE(table, nullptr);
    user->setGameId(50);
    MpClientManager::getInstance()->disconnect(false);
    table->onKeyBack();
    EXPECT_TRUE(queuedType(134));
    letGo();
    hub = BaseScene::existing();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->getCurrentScene()->getTag(), kSceneMain);
}

TEST_F(TableSceneTest, SeatPushesKeepTheSeatsAndTheOwnRemovalLeaves) {
    TableStandInLook* table = sitDown(withJackpot(), {player("lan_pham", "Lan Pham", 800, true)});
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->isHost());
    auto* seated = new MpJoinTableNotifyMessage();
    seated->setUsername("ann");
    seated->setFullname("Ann Tran");
    seated->setBalance(12000);
    MpManager::getInstance()->push_back(seated);
    rig.frame();
    ASSERT_EQ(table->getSeatLabels().size(), 2u);
    EXPECT_EQ(table->getSeatLabels()[1]->getString(), "Ann Tran  12.000");
    auto left = [](const std::string& name, uint8_t reason) {
        auto* push = new MpLeaveTableNotifyMessage();
        push->setUsername(name);
        push->setReason(reason);
        MpManager::getInstance()->push_back(push);
    };
    left("ann", 0);
    rig.frame();
    EXPECT_EQ(table->getSeatLabels().size(), 1u);
    EXPECT_EQ(rig.scene(), table);
    // Sent away for the host's reasons: back to the room list.
    left("lan_pham", 5);
    rig.frame();
    rig.frame();
    ASSERT_NE(BaseScene::existing(), nullptr);
    EXPECT_EQ(rig.scene(), BaseScene::existing());
    EXPECT_EQ(BaseScene::existing()->getCurrentScene()->getTag(), kSceneRoom);
}

TEST_F(TableSceneTest, SignedInElsewhereAtATableAsksAndThenShowsTheLoginScreen) {
    TableStandInLook* table = sitDown(withJackpot(), {player("lan_pham", "Lan Pham", 800, true)});
    ASSERT_NE(table, nullptr);
    auto* push = new MpLeaveTableNotifyMessage();
    push->setUsername("lan_pham");
    push->setReason(4);
    MpManager::getInstance()->push_back(push);
    MpManager::getInstance()->push_back(new mp::protocol::MpMessage(80));
    rig.frame();
    EXPECT_EQ(TopLayer::getInstance()->getErrorCode(), 144);
    EXPECT_EQ(MpManager::getInstance()->takeMessenger(), nullptr);
    EXPECT_EQ(rig.scene(), table);
    ASSERT_TRUE(rig.tap(TopLayer::getInstance()->getBoxDialog()->getButton(1)));
    rig.frame();
    ASSERT_NE(BaseScene::existing(), nullptr);
    EXPECT_EQ(rig.scene(), BaseScene::existing());
    EXPECT_EQ(BaseScene::existing()->getCurrentScene()->getTag(), kSceneLogin);
}

TEST_F(TableSceneTest, TheBalancePushStoresTheVipLevelAndTheOverlayTypesReachTheOverlay) {
    user->setVipLevel(2);
    TableStandInLook* table = sitDown(withJackpot(), {player("lan_pham", "Lan Pham", 800, true)});
    ASSERT_NE(table, nullptr);
    struct Case {
        const char* name;
        uint32_t vipLevel;
        int stored;
    };
    for (const Case& c : {Case{"ann", 5, 2}, Case{"lan_pham", 1, 2}, Case{"lan_pham", 4, 4}}) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.vipLevel));
        auto* push = new MpBalanceChangeNotifyMessage();
        push->setUsername(c.name);
        push->setVipLevel(c.vipLevel);
        push->setVipExp(77);
        MpManager::getInstance()->push_back(push);
        rig.frame();
        EXPECT_EQ(user->getVipLevel(), c.stored);
    }
    EXPECT_EQ(user->getVipExp(), 77);
    // One level-up notice, for level 4.
    TopLayer* top = TopLayer::getInstance();
    EXPECT_EQ(
        std::count_if(top->getChildren().begin(), top->getChildren().end(),
                      [top](engine::Node* n) { return dynamic_cast<BoxVip*>(n) && n != top->getBoxVip(); }),
        1);
    // A jackpot won at the table.
    auto* jackpot = new MpBalanceChangeNotifyMessage();
    jackpot->setUsername("lan_pham");
    jackpot->setType(10);
    jackpot->setDescription("250000");
    MpManager::getInstance()->push_back(jackpot);
    rig.frame();
    EXPECT_TRUE(std::any_of(top->getChildren().begin(), top->getChildren().end(), [](engine::Node* n) {
        return n->getShownPicture().rfind("bg_nohuingame_", 0) == 0;
    }));
    ASSERT_NE(top->getJackpotLabel(), nullptr);
    rig.advance(3);
    EXPECT_EQ(top->getShownJackpot(), 250000u);
    EXPECT_EQ(top->getJackpotLabel()->getString(), "250.000");
}

TEST_F(TableSceneTest, TopUpJackpotAndTablePasswordButtons) {
    TableStandInLook* table = sitDown(withJackpot(), {player("lan_pham", "Lan Pham", 800, true)});
    ASSERT_NE(table, nullptr);
    TopLayer* top = TopLayer::getInstance();
    // A free-chips room (level 2) asks for the exchange offers; a gold room (level 1) opens the
    // card page of the in-game top-up box.
    user->setRoomLevel(2);
    MpClientManager::getInstance()->disconnect(false);
    ASSERT_TRUE(rig.tap(table->getTopUpButton()));
    EXPECT_EQ(queued(), (std::vector<unsigned int>{158}));
    top->dialogHidden(-1);
    user->setRoomLevel(1);
    ASSERT_TRUE(rig.tap(table->getTopUpButton()));
    EXPECT_TRUE(top->getBoxRechacInGame()->isVisible());
    EXPECT_EQ(top->getBoxRechacInGame()->getPosition(), engine::Vec2(0, 0));
    top->getBoxRechacInGame()->setVisible(false);
    top->visibleBlackLayer(false);

    user->setGameId(12);
    table->jackpotIcon()->loadHelp();
    rig.frame();
    BoxHuInGame* help = nullptr;
    for (engine::Node* child : top->getChildren()) {
        if (auto* box = dynamic_cast<BoxHuInGame*>(child))
            help = box;
    }
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->getRulesPicture()->getShownPicture(), "img_thele_game_12.png");
    EXPECT_TRUE(help->getRulesPicture()->isVisible());
    help->getFuncClose()();
    rig.advance(1);
    const auto& children = top->getChildren();
    EXPECT_TRUE(std::none_of(children.begin(), children.end(),
                             [](engine::Node* n) { return dynamic_cast<BoxHuInGame*>(n) != nullptr; }));

    // The settings box's table entry asks for the table's password and sends it.
    MpClientManager::getInstance()->disconnect(false);
    top->getBoxSetting()->getFuncOnChangePassClickedInGame()();
    top->getBoxDialog()->setText("newpass");
    ASSERT_TRUE(rig.tap(top->getBoxDialog()->getButton(1)));
    EXPECT_EQ(queued(), (std::vector<unsigned int>{47}));
}

TEST_F(TableSceneTest, TheKeepAliveGoesEveryTenSeconds) {
    // No jackpot, whose poll goes at the same pace.
    TableStandInLook* table =
        sitDown(withJackpot(), {player("lan_pham", "Lan Pham", 800, true)}, std::nullopt);
    ASSERT_NE(table, nullptr);
    MpClientManager::getInstance()->disconnect(false);
    rig.advance(9.9);
    EXPECT_FALSE(queuedType(32));
    rig.advance(0.2);
    EXPECT_EQ(queued(), (std::vector<unsigned int>{32}));
}

TEST_F(TableSceneTest, AJackpotPushWhoseTextIsNoAmountShowsNoJackpotEffect) {
    ASSERT_NE(sitDown(withJackpot(), {player("lan_pham", "Lan Pham", 800, false)}), nullptr);
    TopLayer* top = TopLayer::getInstance();
    for (const char* description :
         {"", "25x", "-250", "+250", " 250", "1.000", "4294967296", "99999999999"}) {
        SCOPED_TRACE(description);
        auto* jackpot = new MpBalanceChangeNotifyMessage();
        jackpot->setUsername("lan_pham");
        jackpot->setType(10);
        jackpot->setDescription(description);
        MpManager::getInstance()->push_back(jackpot);
        rig.frame();
        EXPECT_FALSE(std::any_of(top->getChildren().begin(), top->getChildren().end(), [](engine::Node* n) {
            return n->getShownPicture().rfind("bg_nohuingame_", 0) == 0;
        }));
    }
}

TEST_F(TableSceneTest, TheThrowFanTakesTheTouchThatClosesItAndAPolledThrowFliesBetweenSeats) {
    TableStandInLook* table = sitDown(
        withJackpot(), {player("ann", "Ann Tran", 12000, true), player("lan_pham", "Lan Pham", 800, false)});
    ASSERT_NE(table, nullptr);
    LayerThrowItem* layer = table->getLayerThrowItem();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getParent(), table);
    EXPECT_EQ(layer->getZOrder(), BaseGameScene::kThrowLayerZ);
    EXPECT_FALSE(layer->isVisible());

    layer->showAtPosition(table->getPositionByUserName("ann"));
    rig.advance(LayerThrowItem::kOpenSeconds);
    rig.frame();
    // The touch on Stand up only closes the fan.
    rig.tap(table->getLeaveButton()->getPosition());
    rig.frame();
    EXPECT_EQ(rig.scene(), table);
    rig.advance(LayerThrowItem::kCloseSeconds);
    rig.frame();
    EXPECT_FALSE(layer->isVisible());

    auto* thrown = new MpThrowItemRequestMessage();
    thrown->setUsername("ann");
    thrown->setItemID(3);
    thrown->addString(BaseGameScene::kThrowTargetTag, "lan_pham");
    MpManager::getInstance()->push_back(thrown);
    rig.frame();
    engine::Node* flying = nullptr;
    for (engine::Node* child : table->getChildren()) {
        if (child->getShownPicture() == "icon_throw4.png")
            flying = child;
    }
    ASSERT_NE(flying, nullptr);
    EXPECT_EQ(flying->getZOrder(), BaseGameScene::kThrowLayerZ);
    EXPECT_EQ(flying->getPosition(), table->getPositionByUserName("ann"));
}
