// The player-info box as the overlay opens it: what it shows of the record, which actions the
// place and the viewer allow, and what its buttons do when tapped.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Label.h"
#include "kit/Avatar.h"
#include "kit/WButtonSprite.h"
#include "overlay/BoxPlayerInfo.h"
#include "overlay/support/OverlayFixture.h"
#include "state/UserInfo.h"

using overlay_test::OverlayFixture;
using Action = BoxPlayerInfo::Action;

namespace {

// Everything but the names keeps the defaults of the record, and several tests rely on them, for
// instance for a player who is no friend yet. An empty user name still gives a non-empty full
// name.
StructPlayerInfo playerNamed(const std::string& userName) {
    StructPlayerInfo player;
    player.userName = userName;
    player.fullName = "Full " + userName;
    return player;
}

// The requests the box sends end up as lines in the journal, so a test can check with one
// comparison which were sent, for whom and in what order.
class BoxPlayerInfoTest : public OverlayFixture {
public:
    void SetUp() override {
        OverlayFixture::SetUp();
        info = top->getBoxPlayerInfo();
        // The box treats a player with this user name as the viewer, which is how the tests open
        // the viewer's own profile.
        UserInfo::getInstance()->setUserName("me_myself");
        // Makes one recorder per request. Capturing the bare pointer is fine because the words
        // passed in are string literals, which live as long as the program.
        const auto record = [this](const char* what) {
            return [this, what](std::string userName) {
                // Each request finds the box already gone from the screen.
                EXPECT_FALSE(info->isVisible());
                // Closing also moves the box here, and both steps must be done before the request
                // goes out.
                EXPECT_EQ(info->getPosition(), engine::Vec2(800, 0));
                journal.push_back(std::string(what) + " " + userName);
            };
        };
        info->setFuncAddFriend(record("add"));
        info->setFuncDeleteFriend(record("remove"));
        info->setFuncKickPlayer(record("kick"));
        // Kept apart from the requests: adding a friend reports 1 and removing one reports 2,
        // after the request itself.
        info->funcFriendChanged = [this](int event) {
            journal.push_back("changed " + std::to_string(event));
        };
    }
    // Opens the box at a table whose host test answers `host`.
    void showAtTable(const StructPlayerInfo& player, bool host) {
        // Has to be set before the box is shown, since opening it decides which buttons are
        // available. The false below means at a table; true means the lobby.
        top->setCheckIsHost([host] { return host; });
        top->showBoxPlayerInfo(player, false);
    }
    // Compares the text key and not the displayed string, so the tests don't depend on the chosen
    // language. A button without a label gives an empty text instead of a null access.
    static std::string label(const WButtonSprite* button) {
        const engine::Label* shown = BoxPlayerInfo::buttonLabel(button);
        return shown ? shown->getTextKey() : "";
    }
    // Availability is read from the opacity: a button that may be used is fully opaque, one that
    // may not is faded.
    static bool takesTouches(const WButtonSprite* button) { return button->getOpacity() == 255; }

    BoxPlayerInfo* info = nullptr;
};

}  // namespace

TEST_F(BoxPlayerInfoTest, GamesAndWinRateComeFromTheSumOfWinsAndLosses) {
    const struct {
        uint32_t wins, losses;
        const char* games;
        const char* rate;
    } kCases[] = {
        {3, 1, "4", "75%"},
        {2, 1, "3", "67%"},
        {0, 0, "0", "0%"},
        {1234, 1000, "2.234", "55%"},
        // Two full counters: a 32-bit sum would wrap to 4.294.967.294 and the rate with it.
        {UINT32_MAX, UINT32_MAX, "8.589.934.590", "50%"},
        {UINT32_MAX, 1, "4.294.967.296", "100%"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.games);
        StructPlayerInfo player = playerNamed("ann");
        player.winCounter = c.wins;
        player.loseCounter = c.losses;
        top->showBoxPlayerInfo(player, true);
        EXPECT_EQ(info->getLabelGames()->getString(), c.games);
        EXPECT_EQ(info->getLabelWinRate()->getString(), c.rate);
    }
}

TEST_F(BoxPlayerInfoTest, ShowsTheRecordWithTheRankHidden) {
    StructPlayerInfo player = playerNamed("ann");
    // A level above 255, so a box that squeezed it into one byte would show 44.
    player.level = 300;
    player.balance = 1500000;
    player.goldBalance = 30;
    player.vipLevel = 4;
    player.avatarId = 5;
    top->showBoxPlayerInfo(player, true);
    EXPECT_EQ(info->getAvatar()->getAvatar()->getimageNameNow(), "img_avatar_5.png");
    EXPECT_EQ(info->getLabelName()->getString(), "Full ann");
    EXPECT_EQ(info->getLabelLevel()->getString(), "300");
    // The large balance is shortened to thousands, 1500000 / 1000 = 1500 and a K, while the small
    // gold balance is shown as it is.
    EXPECT_EQ(info->getLabelXu()->getString(), "1500K");
    EXPECT_EQ(info->getLabelChip()->getString(), "30");
    EXPECT_EQ(info->getLabelRank()->getString(), "4");
    // The label is filled with the VIP level although it stays hidden, so its text and its
    // visibility are checked separately.
    EXPECT_FALSE(info->getLabelRank()->isVisible());
    EXPECT_EQ(info->getPlayer().userName, "ann");
    EXPECT_EQ(label(info->getButtonClose()), "txt_setting_close");
}

// The two conditions are independent: adding needs a player who is not yet a friend, kicking needs
// the viewer to be host and the player not to be exempt. A friend can therefore still be kicked,
// and an exempt player can still be added.
TEST_F(BoxPlayerInfoTest, AtATableTheViewersPartDecidesKickAndFriend) {
    const struct {
        const char* name;
        bool host;
        uint8_t isFriend, kickProof;
        bool addFriend, kick;
    } kCases[] = {
        {"not the host", false, 0, 0, true, false},
        {"the host", true, 0, 0, true, true},
        {"the host, a friend", true, 1, 0, false, true},
        {"the host, a player who may not be kicked", true, 0, 1, true, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        StructPlayerInfo player = playerNamed("bo");
        player.isFriend = c.isFriend;
        player.isInorceKick = c.kickProof;
        showAtTable(player, c.host);
        // The buttons keep their action and label in every case; what is not allowed is only
        // faded, not replaced.
        EXPECT_EQ(info->getFirstAction(), Action::AddFriend);
        EXPECT_EQ(label(info->getButtonFirst()), "txt_boc_player_info_them_ban");
        EXPECT_EQ(info->getSecondAction(), Action::Kick);
        EXPECT_EQ(label(info->getButtonSecond()), "txt_boc_player_info_kick");
        EXPECT_EQ(info->getButtonSecond()->getimageNameNow(), "img_btn_3.png");
        EXPECT_EQ(takesTouches(info->getButtonFirst()), c.addFriend);
        EXPECT_EQ(takesTouches(info->getButtonSecond()), c.kick);
        // The label has an opacity of its own and must fade along with its button.
        if (!c.kick) {
            EXPECT_EQ(info->getButtonSecond()->getOpacity(), 120);
            EXPECT_EQ(BoxPlayerInfo::buttonLabel(info->getButtonSecond())->getOpacity(), 120);
        }
        // Mail is faded at a table whatever the viewer's part, and more strongly than a refused
        // kick.
        EXPECT_EQ(info->getButtonMail()->getOpacity(), 50);
        EXPECT_EQ(info->getLabelMail()->getOpacity(), 50);
    }
    // A faded kick button takes no tap; the host's kicks the player.
    showAtTable(playerNamed("bo"), false);
    // The result of the tap is left unchecked on purpose, as a faded button need not accept it;
    // what counts is the empty journal.
    rig.tap(info->getButtonSecond());
    EXPECT_TRUE(journal.empty());
    showAtTable(playerNamed("bo"), true);
    ASSERT_TRUE(rig.tap(info->getButtonSecond()));
    // A kick is the only entry: unlike adding or removing a friend, it reports no friend change.
    EXPECT_EQ(journal, std::vector<std::string>{"kick bo"});
    ASSERT_FALSE(rig.audio().calls().empty());
    EXPECT_EQ(rig.audio().calls().back().file, "snd_button_clicked.mp3");
}

// In the lobby the first button opens the details and the second one handles the friendship, so no
// kick is offered. Friend states 1 and 2 differ in their label but lead to the same request.
TEST_F(BoxPlayerInfoTest, InTheLobbyTheFriendStateNamesTheSecondButton) {
    const struct {
        uint8_t isFriend;
        const char* text;
        Action action;
        const char* sent;
    } kCases[] = {
        {0, "txt_boc_player_info_them_ban", Action::AddFriend, "add ann"},
        {1, "txt_boc_player_info_xoa_ban", Action::RemoveFriend, "remove ann"},
        // A pending request is withdrawn by removing the friend.
        {2, "txt_boc_player_info_huy_ket_ban", Action::RemoveFriend, "remove ann"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        // Each case taps a button, so the entries of the case before have to go first.
        journal.clear();
        StructPlayerInfo player = playerNamed("ann");
        player.isFriend = c.isFriend;
        top->showBoxPlayerInfo(player, true);
        EXPECT_EQ(info->getFirstAction(), Action::Details);
        EXPECT_EQ(label(info->getButtonFirst()), "txt_boc_player_info_chi_tiet");
        EXPECT_EQ(info->getButtonSecond()->getimageNameNow(), "img_btn_1.png");
        EXPECT_EQ(label(info->getButtonSecond()), c.text);
        EXPECT_TRUE(takesTouches(info->getButtonSecond()));
        EXPECT_EQ(info->getButtonMail()->getOpacity(), 255);
        ASSERT_TRUE(rig.tap(info->getButtonSecond()));
        // The expected order is the request and then the change event. For state 2 that is "remove
        // ann" followed by "changed 2".
        const std::string changed = c.action == Action::AddFriend ? "changed 1" : "changed 2";
        EXPECT_EQ(journal, (std::vector<std::string>{c.sent, changed}));
    }
}

TEST_F(BoxPlayerInfoTest, DetailsAndMailKeepTheBoxOpen) {
    // The profile request is set on the overlay, the mail request on the box itself. Neither uses
    // the recorder of the fixture, because that one expects the box to be closed and these two
    // leave it open.
    top->setFunLoadInfo([this](std::string userName) { journal.push_back("profile " + userName); });
    info->setFuncSendMail([this](std::string userName, std::string fullName) {
        journal.push_back("mail " + userName + "/" + fullName);
    });
    top->showBoxPlayerInfo(playerNamed("ann"), true);
    ASSERT_TRUE(rig.tap(info->getButtonFirst()));
    // Calls the stored function directly instead of tapping, so this covers what the mail button
    // does but not whether a touch reaches it.
    info->getButtonMail()->getFunction()();
    EXPECT_EQ(journal, (std::vector<std::string>{"profile ann", "mail ann/Full ann"}));
    EXPECT_TRUE(info->isVisible());
    ASSERT_TRUE(rig.tap(info->getButtonClose()));
    EXPECT_FALSE(info->isVisible());
    EXPECT_EQ(info->getPosition(), engine::Vec2(800, 0));
}

// At a table both actions concern the other player, so on the viewer's own profile both fade, even
// for the host. In the lobby the details stay available and only the friend button fades.
TEST_F(BoxPlayerInfoTest, TheOwnProfileAndATournamentLeaveNoFriendOrKickAction) {
    showAtTable(playerNamed("me_myself"), true);
    EXPECT_FALSE(takesTouches(info->getButtonFirst()));
    EXPECT_FALSE(takesTouches(info->getButtonSecond()));
    top->showBoxPlayerInfo(playerNamed("me_myself"), true);
    EXPECT_TRUE(takesTouches(info->getButtonFirst()));
    EXPECT_FALSE(takesTouches(info->getButtonSecond()));
    rig.tap(info->getButtonSecond());
    EXPECT_TRUE(journal.empty());

    // The flag sits in the shared user state and is read when the box opens, so each change needs
    // a new showBoxPlayerInfo() before it can be seen.
    UserInfo::getInstance()->setIsInTournament(true);
    top->showBoxPlayerInfo(playerNamed("ann"), true);
    EXPECT_FALSE(takesTouches(info->getButtonSecond()));
    // Nothing of the previous player stays once another is shown.
    UserInfo::getInstance()->setIsInTournament(false);
    top->showBoxPlayerInfo(playerNamed("ann"), true);
    // Available again for the same player, so the fading left by the tournament does not stick to
    // the button.
    EXPECT_TRUE(takesTouches(info->getButtonSecond()));
}

TEST_F(BoxPlayerInfoTest, ABoxWithoutAUserNameClosesAndAsksNothing) {
    top->showBoxPlayerInfo(playerNamed(""), true);
    // The button looks and reacts as usual and the box closes, but without a user name neither a
    // request nor a change event may follow.
    ASSERT_TRUE(rig.tap(info->getButtonSecond()));
    EXPECT_FALSE(info->isVisible());
    EXPECT_TRUE(journal.empty());
}
