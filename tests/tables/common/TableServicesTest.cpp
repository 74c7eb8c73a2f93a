// The services every table offers on the rig: the invitation and its 30-second wait, profiles
// (never the own one during a game), the table password's dialog and limit, the tournament
// notices, the game information, the Sam result board, and the chat box's table callback.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/TextFormat.h"
#include "kit/WButtonSprite.h"
#include "kit/WXmlReader.h"
#include "lobby/BoxChat.h"
#include "lobby/BoxChatNew.h"
#include "mplib/MpViews.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/BoxDialog.h"
#include "overlay/BoxSetting.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "state/UserInfo.h"
#include "tables/common/BaseGameScene.h"
#include "tables/common/CardItem.h"
#include "tables/common/LayerThrowItem.h"
#include "tables/common/ResultBoard.h"
#include "tables/common/TableStandIn.h"

namespace {

// A Sam table whose running game the test switches on and off.
class ServiceTable : public TableStandInLook {
public:
    ServiceTable() : TableStandInLook(games::kSam) {}
    bool isPlaying() override { return playing; }
    using TableStandInLook::setPlayers;
    // Starts false, so a fresh table counts as outside a game until a test sets the flag.
    bool playing = false;
};

// Holds no cards. The full name and avatar live here because the result board looks them up by
// user name among the seated players.
StructTaLaPlayer seated(const std::string& userName, const std::string& fullName, uint8_t avatar) {
    StructTaLaPlayer p;
    p.userName = userName;
    p.fullName = fullName;
    p.avatarId = avatar;
    return p;
}

// Numbers cycle through 1 to 13 and types through 1 to 4: index 12 gives number 13 of type 1,
// index 13 gives number 1 of type 2. The full name stays unset, so a name shown on the board must
// have come from a seat.
StructTaLaPlayer withCards(const std::string& userName, size_t count) {
    StructTaLaPlayer p;
    p.userName = userName;
    for (size_t i = 0; i < count; ++i)
        p.cards.emplace_back(static_cast<uint8_t>(i % 13 + 1), static_cast<uint8_t>(i % 4 + 1));
    return p;
}

class TableServicesTest : public ::testing::Test {
public:
    void SetUp() override {
        WXmlReader::getInstance()->preload("strings.xml");
        user = UserInfo::getInstance();
        // This name makes seat "lan_pham" the own one in the tests below; it must match the first
        // seated player.
        user->setUserName("lan_pham");
        user->setTokenId("token-1");
        // The profile request carries this number under tag 27, and the game information builds
        // its title from it.
        user->setGameId(12);
        hub = BaseScene::getInstance();
        rig.stage().replaceScene(hub);
        rig.frame();
        table = engine::makeNode<ServiceTable>();
        table->setPlayers({seated("lan_pham", "Lan Pham", 3), seated("ann", "Ann Tran", 7)});
        rig.stage().replaceScene(table);
        rig.frame();
        // What the table sent on its way in is not what these tests look at.
        MpClientManager::getInstance()->disconnect(false);
    }
    static std::string text(const std::string& key) {
        return WXmlReader::getInstance()->getNodeTextByTagName(key);
    }
    // The messages queued for the game server, oldest first.
    static std::vector<const mp::protocol::MpMessage*> queued() {
        // The pointers are borrowed from the manager's queue, so they must not be used after
        // disconnect() has emptied it. The queue keeps its newest message in front, hence the walk
        // from the back.
        std::vector<const mp::protocol::MpMessage*> messages;
        const auto& all = MpClientManager::getInstance()->getQueuedMessages();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            messages.push_back(it->get());
        return messages;
    }
    // Whether the message carries a value under each tag, in the order of the tags asked.
    static std::vector<bool> carries(const mp::protocol::MpMessage& message, std::vector<unsigned int> tags) {
        // Only presence is compared; the value read is thrown away. Returning the whole pattern
        // lets one expectation check the tags that must be there together with those that must
        // not.
        std::vector<bool> found;
        std::string value;
        for (unsigned int tag : tags)
            found.push_back(message.getDataByTag(tag, value));
        return found;
    }
    static std::string lastToast() {
        const auto& queue = ToastLayer::getInstance()->getQueue();
        // Calling back() on an empty container is undefined, so an empty queue answers with an
        // empty string.
        return queue.empty() ? "" : queue.back();
    }
    BoxDialog* box() const { return TopLayer::getInstance()->getBoxDialog(); }
    // A hidden box may still hold the text of an earlier dialog, so its label counts only while
    // the box is visible.
    std::string shownMessage() const {
        return box()->isVisible() ? box()->getMessageLabel()->getString() : "";
    }

    engine::TestRig rig;
    UserInfo* user = nullptr;
    BaseScene* hub = nullptr;
    ServiceTable* table = nullptr;
};

}  // namespace

TEST_F(TableServicesTest, AnInvitationGoesOnceInThirtySecondsAndIsToldAsSent) {
    EXPECT_TRUE(table->getInviteAllowed());
    table->processLoadInvite();
    ASSERT_EQ(queued().size(), 1u);
    EXPECT_EQ(queued()[0]->getType(), 97u);
    // The token and nothing of the invitation box's own form.
    EXPECT_EQ(carries(*queued()[0], {0, 4, 32, 53}), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(lastToast(), text("txt_invite_success"));
    EXPECT_FALSE(table->getInviteAllowed());

    // The keep-alives go meanwhile; only the invitations count here.
    auto invitations = [] {
        // The list is taken afresh on each call, so the count follows messages queued after the
        // lambda was made.
        const auto all = queued();
        return std::count_if(all.begin(), all.end(), [](const auto* m) { return m->getType() == 97u; });
    };
    // 29.9 seconds is just inside the wait. The refused try there must not restart it: 0.2 seconds
    // later, 30.1 after the first invitation, the next one has to go out.
    rig.advance(29.9);
    table->processLoadInvite();
    EXPECT_EQ(invitations(), 1);
    EXPECT_EQ(lastToast(), text("txt_invite_intime_30_seconds"));
    rig.advance(0.2);
    EXPECT_TRUE(table->getInviteAllowed());
    table->processLoadInvite();
    EXPECT_EQ(invitations(), 2);
}

TEST_F(TableServicesTest, TheOwnSeatAsksForNoProfileDuringAGame) {
    // The asks field tells whether a profile request must be queued; remembered is the name the
    // table must hold afterwards.
    struct Case {
        const char* what;
        bool playing;
        const char* name;
        bool throwMode;
        bool asks;
        const char* remembered;
    };
    const Case cases[] = {
        {"own seat in a game", true, "lan_pham", false, false, "ann"},
        {"own seat in throw mode in a game", true, "lan_pham", true, false, "ann"},
        {"own seat outside a game", false, "lan_pham", false, true, "lan_pham"},
        {"another seat in a game", true, "ann", false, true, "ann"},
        {"another seat in throw mode", false, "ann", true, false, "ann"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a profile of another player asked for.
        table->playing = false;
        // Outside a game this request is accepted, so the table remembers "ann". An own-seat case
        // that is refused must leave that name standing, while an accepted one replaces it with
        // "lan_pham". The disconnect then drops this request, so the count below covers the case
        // alone.
        table->processLoadPlayerInfo(1, "ann", false);
        MpClientManager::getInstance()->disconnect(false);
        table->playing = c.playing;
        table->processLoadPlayerInfo(1, c.name, c.throwMode);
        EXPECT_EQ(table->getRememberedName(), c.remembered);
        // Throw mode at another seat opens the throw fan instead.
        EXPECT_EQ(table->getLayerThrowItem()->isVisible(), c.throwMode && std::string(c.name) != "lan_pham");
        // The table is shared by the cases, so a fan left open would spoil the visibility check of
        // the next one.
        table->getLayerThrowItem()->setVisible(false);
        // A fatal check, because the first queued message is read right after it.
        ASSERT_EQ(queued().size(), c.asks ? 1u : 0u);
        if (!c.asks)
            continue;
        const mp::protocol::MpMessage& ask = *queued()[0];
        EXPECT_EQ(ask.getType(), 28u);
        EXPECT_EQ(carries(ask, {0, 4, 27, 54}), (std::vector<bool>{true, true, true, false}));
        std::string name;
        uint8_t game = 0;
        ask.getString(4, name);
        ask.getUInt8(27, game);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(game, 12);
    }
}

TEST_F(TableServicesTest, TheTablePasswordHasAtMostTenBytes) {
    TopLayer* top = TopLayer::getInstance();
    // Runs the handler that the settings box keeps for its password button, without tapping
    // through the settings first.
    top->getBoxSetting()->getFuncOnChangePassClickedInGame()();
    ASSERT_TRUE(box()->isVisible());
    EXPECT_TRUE(box()->isEnableEditText());
    EXPECT_EQ(box()->getText(), "");

    // Eleven bytes, one over the limit. Button 1 confirms, and the refusal must keep the box open
    // so that the player can correct the entry.
    box()->setText("elevenbytes");
    ASSERT_TRUE(rig.tap(box()->getButton(1)));
    EXPECT_TRUE(queued().empty());
    EXPECT_TRUE(box()->isVisible());
    EXPECT_EQ(lastToast(), text("txt_login_password_table_error"));

    // Ten bytes, counted as bytes: five two-byte letters.
    const std::string tenBytes = "\xc3\xa2\xc3\xa2\xc3\xa2\xc3\xa2\xc3\xa2";
    box()->setText(tenBytes);
    ASSERT_TRUE(rig.tap(box()->getButton(1)));
    ASSERT_EQ(queued().size(), 1u);
    EXPECT_EQ(queued()[0]->getType(), 47u);
    // The password travels under tag 5, next to the token under tag 0.
    EXPECT_EQ(carries(*queued()[0], {0, 5, 18}), (std::vector<bool>{true, true, false}));
    std::string sent;
    queued()[0]->getString(5, sent);
    EXPECT_EQ(sent, tenBytes);
    EXPECT_FALSE(box()->isVisible());
    EXPECT_TRUE(top->getBoxSetting()->isVisible());

    // Cancel sends nothing and goes back to the settings; an empty password opens the table.
    MpClientManager::getInstance()->disconnect(false);
    // Opens the same dialog directly from the table; button 2 is its cancel button.
    table->showDialogChangeInfoTable("");
    ASSERT_TRUE(rig.tap(box()->getButton(2)));
    EXPECT_TRUE(queued().empty());
    EXPECT_TRUE(top->getBoxSetting()->isVisible());
    table->processChangeInfoTable("");
    ASSERT_EQ(queued().size(), 1u);
    EXPECT_EQ(queued()[0]->getType(), 47u);
    EXPECT_EQ(carries(*queued()[0], {0, 18}), (std::vector<bool>{true, false}));
}

TEST_F(TableServicesTest, TournamentNoticesShowTheTimeAndTheJoinAnswers) {
    mp::protocol::MpMessage invitation(292);
    // 3725 seconds are 1 x 3600 + 2 x 60 + 5, shown as 01:02:05.
    invitation.addUInt32(47, 3725);
    // The value 2 selects the text whose key ends in rank_2.
    invitation.addUInt8(170, 2);
    table->executeInviteToTournamentNotify(&invitation);
    EXPECT_EQ(TopLayer::getInstance()->getErrorCode(), 69);
    EXPECT_EQ(shownMessage(), TextFormat::fill(text("txt_match_invite_rank_2"), "01:02:05"));
    // The comparison above fills the same template on both sides and would also hold if the
    // template had no place for the time; this one proves that the time is shown.
    EXPECT_NE(shownMessage().find("01:02:05"), std::string::npos);
    // Nothing is expected afterwards: the test merely has to survive a null message.
    table->executeInviteToTournamentNotify(nullptr);

    struct Case {
        uint32_t code;
        int shownCode;
        std::string shown;
    };
    // Codes 118 and 119 have texts of their own, shown under dialog code 57. An unknown code such
    // as 9001 is shown under its own number with the server's text. The answer carries that text
    // in each case, so the first two also prove that the local text is preferred.
    const Case cases[] = {
        {118, 57, text("txt_match_table_not_exist")},
        {119, 57, text("txt_match_not_belong_this_table")},
        // The server's text is shown as it is, never read as a format.
        {9001, 9001, "Table %s is %d full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Closes the dialog of the step before, so that the code and message checked below belong
        // to this answer.
        TopLayer::getInstance()->dialogHidden(-1);
        mp::protocol::MpMessage answer(528);
        answer.addUInt32(1, c.code);
        answer.addString(2, "Table %s is %d full");
        table->executeJoinTableTournament(answer);
        EXPECT_EQ(TopLayer::getInstance()->getErrorCode(), c.shownCode);
        EXPECT_NE(shownMessage().find(c.shown), std::string::npos) << shownMessage();
        EXPECT_FALSE(user->getIsInTournament());
    }
    // Code 0 means joined. The dialog of the 9001 case is still open at this point, so the hidden
    // box below shows that success closes it as well as setting the tournament flag.
    mp::protocol::MpMessage joined(528);
    joined.addUInt32(1, 0);
    table->executeJoinTableTournament(joined);
    EXPECT_TRUE(user->getIsInTournament());
    EXPECT_FALSE(box()->isVisible());
}

TEST_F(TableServicesTest, TheGameInformationNamesGameLevelAreaTableAndBet) {
    // Game 12, room level 3 (gold), table number 5007: area 6, table 8.
    user->setTableID(12305007);
    table->processShowInfoGame(1500000);
    const std::string title = text("txt_game_room_title") + " " + text("txt_game_12_name");
    EXPECT_EQ(TopLayer::getInstance()->getErrorCode(), 57);
    // The number splits into 12, 3 and 05007. Of 5007, the five thousands give area 6 and the
    // remaining 7 gives table 8, both counted from one. Level 3 uses the third message but the
    // room name with key 2, one below the level.
    EXPECT_EQ(shownMessage(), TextFormat::fill(text("txt_game_show_info_3"), title,
                                               text("txt_game_room_level_2"), 6, 8, "1.500.000"));
    TopLayer::getInstance()->dialogHidden(-1);
    // Level 5 is a free-chips room named like level 2.
    user->setTableID(12500000);
    // With 00000 after game and level, area and table both come out as 1, the lowest numbers
    // shown.
    table->processShowInfoGame(100);
    EXPECT_EQ(shownMessage(), TextFormat::fill(text("txt_game_show_info_1"), title,
                                               text("txt_game_room_level_1"), 1, 1, "100"));
    TopLayer::getInstance()->dialogHidden(-1);
    // 42 is too short to hold a game, a level and a table number, so no dialog may open. The
    // previous one had to be closed first, or its box would still be visible.
    user->setTableID(42);
    table->processShowInfoGame(100);
    EXPECT_FALSE(box()->isVisible());
}

TEST_F(TableServicesTest, TheResultBoardShowsFiveRowsOfThirteenCardsAndHidesWhatANewResultLacks) {
    // The board is built by the first result shown, so there is none before.
    EXPECT_EQ(table->getBoxResult(), nullptr);
    // Both limits are exceeded at once: fourteen cards for a row of thirteen, and, with the five
    // bots, seven players for five rows. The bots have no seat, which matters for the names below.
    std::vector<StructTaLaPlayer> many = {withCards("lan_pham", 14), withCards("ann", 10)};
    for (int i = 0; i < 5; ++i)
        many.push_back(withCards("bot" + std::to_string(i), 2));
    table->showBoxResult(many);
    ResultBoard* board = table->getBoxResult();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getParent(), table);
    EXPECT_EQ(board->getZOrder(), ResultBoard::kZOrder);
    EXPECT_FLOAT_EQ(board->getScale(), 0.6f);
    EXPECT_EQ(board->getPosition(),
              engine::Vec2(table->getVisibleSize().width / 2, table->getVisibleSize().height / 2 - 40));
    EXPECT_TRUE(board->isVisible());
    for (int d = 0; d < ResultBoard::kRows; ++d)
        EXPECT_TRUE(board->getRow(d)->isVisible()) << d;
    // Row 0: thirteen of its fourteen cards, no tag of row 1 taken.
    for (int i = 0; i < 13; ++i)
        ASSERT_NE(board->getCard(0, i), nullptr) << i;
    EXPECT_EQ(board->getCard(0, 13), nullptr);
    // The cast gives null if the node under this slot is not a card, which the fatal check catches
    // before the card is read.
    auto* card = dynamic_cast<CardItem*>(board->getCard(0, 12));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getCardNumber(), 13);
    EXPECT_EQ(card->getCardType(), 1);
    // Thirteen cards close up to end before the row's amount; two keep their full step.
    EXPECT_FLOAT_EQ(card->getPositionX(), 470);
    EXPECT_FLOAT_EQ(board->getCard(ResultBoard::kRows - 1, 1)->getPositionX(), 184 + 43);
    const auto& log = rig.logLines();
    auto logged = [&](const std::string& part) {
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    };
    // Players and cards beyond the limits are left out of the board but reported in the log, with
    // the full counts.
    EXPECT_TRUE(logged("7 players in the result"));
    EXPECT_TRUE(logged("14 cards for lan_pham"));
    // Names and pictures come from the seated records.
    auto nameOf = [board](int d) {
        // Child tag 2 of a row is its name label; the static cast relies on that and checks
        // nothing.
        return static_cast<engine::Label*>(board->getRow(d)->getChildByTag(2))->getString();
    };
    EXPECT_EQ(nameOf(0), "Lan Pham");
    EXPECT_EQ(nameOf(1), "Ann Tran");
    // The first bot is in the result but not at the table, so its name stays empty.
    EXPECT_EQ(nameOf(2), "");

    // Without money records no row shows an amount.
    for (int d = 0; d < ResultBoard::kRows; ++d)
        EXPECT_FALSE(board->getAmount(d)->isVisible()) << d;

    // A smaller result: two rows, three and one cards, each with its change; the rest stays hidden.
    table->showBoxResult({withCards("ann", 3), withCards("lan_pham", 1)},
                         {{"lan_pham", 9000, 1500}, {"ann", 500, -1500}});
    // Money records are matched by user name, not by position: they list lan_pham first while ann
    // holds row 0. The amount shown is the third field, the change, with its sign; the second
    // field does not appear.
    EXPECT_EQ(board->getAmount(0)->getString(), "-1.500");
    EXPECT_EQ(board->getAmount(1)->getString(), "+1.500");
    EXPECT_TRUE(board->getAmount(1)->isVisible());
    EXPECT_FALSE(board->getAmount(2)->isVisible());
    // The same board is used again, so nodes of the larger result are still there and must be
    // hidden one by one.
    EXPECT_EQ(table->getBoxResult(), board);
    EXPECT_TRUE(board->getRow(0)->isVisible());
    EXPECT_TRUE(board->getRow(1)->isVisible());
    for (int d = 2; d < ResultBoard::kRows; ++d)
        EXPECT_FALSE(board->getRow(d)->isVisible()) << d;
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(board->getCard(0, i)->isVisible(), i < 3) << i;
    // Row 1 was built with ten cards by the first result, so ten are checked here against thirteen
    // in row 0.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(board->getCard(1, i)->isVisible(), i < 1) << i;
    EXPECT_EQ(nameOf(0), "Ann Tran");

    // Closing hides the board without destroying it, so the pointer can still be read.
    ASSERT_TRUE(rig.tap(board->getCloseButton()));
    EXPECT_FALSE(board->isVisible());
}

TEST_F(TableServicesTest, TheChatBoxTellsTheTableOfEveryChatLine) {
    BoxChat* chat = TopLayer::getInstance()->getBoxChat();
    // The table set the box up for table chat when it was built: empty, quick chat on.
    EXPECT_TRUE(chat->getIsChatInGame());
    EXPECT_TRUE(chat->getBoxChatNew()->getLines().empty());
    EXPECT_TRUE(chat->getBoxChatNew()->getQuickChatButton()->isTouchEnabled());
    EXPECT_EQ(chat->getBoxChatNew()->getListPanel()->getOpacity(), 190);
    std::vector<std::string> senders;
    // Tag 4 names the sender and tag 64 holds the text.
    mp::protocol::MpMessage line(80);
    line.addString(4, "ann");
    line.addString(64, "hi");
    // The same line is sent three times: before the test's callback is set, while it is set, and
    // after it is cleared. A single recorded sender proves that just the middle one reached it.
    chat->excuteChatNotify(line);
    chat->setFuncNewMessageCallback([&senders](const std::string& name) { senders.push_back(name); });
    chat->excuteChatNotify(line);
    chat->setFuncNewMessageCallback(nullptr);
    chat->excuteChatNotify(line);
    EXPECT_EQ(senders, std::vector<std::string>{"ann"});

    // A table that goes takes its callback back.
    chat->setFuncNewMessageCallback([&senders](const std::string& name) { senders.push_back(name); });
    BaseScene* lobby = BaseScene::getInstance();
    rig.stage().replaceScene(lobby);
    rig.frame();
    rig.frame();
    // An empty std::function converts to false, so this checks that no callback is left once the
    // lobby has replaced the table and two frames have run.
    EXPECT_FALSE(chat->getFuncNewMessageCallback());
}
