// The hub's profile and account traffic without a server: the password checks before anything
// is sent, the profile reply's record with the own contact details and where it is shown, the
// share-link reply that opens the lucky screen, and the top-up link reply that only its screen
// takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/ChacScene.h"
#include "account/LuckyScene.h"
#include "account/PlayerInfoScene.h"
#include "kit/WXmlReader.h"
#include "lobby/FriendScene.h"
#include "mplib/support/Bytes.h"
#include "mplib/support/Deliver.h"
#include "overlay/BoxDialog.h"
#include "overlay/BoxPlayerInfo.h"
#include "overlay/TopLayer.h"
#include "shell/support/HubFixture.h"
#include "state/UserInfo.h"

using hub_test::HubFixture;
using view_fixture::Params;
using Lines = std::vector<std::string>;

namespace {

using testing_bytes::be32;

class HubProfileTest : public HubFixture {
public:
    void SetUp() override {
        HubFixture::SetUp();
        user = UserInfo::getInstance();
        user->setUserName("lan_pham");
        user->setPhoneNumber("0912345678");
        user->setEmail("lan@mail.vn");
        user->setFacebookId("fb-lan");
        hub->replaceScene(kSceneMain, 0, "");
    }
    BoxDialog* box() const { return TopLayer::getInstance()->getBoxDialog(); }
    std::string message() const { return box()->isVisible() ? box()->getMessageLabel()->getString() : ""; }
    static std::string text(const std::string& key) {
        return WXmlReader::getInstance()->getNodeTextByTagName(key);
    }
    void reply(unsigned int type, const Params& params) {
        view_fixture::deliver(type, params);
        tick();
        tick();
    }
    // A profile of `name` with every field, shown where `where` says.
    static Params profile(const std::string& name, char where) {
        return {{1, be32(0)},        {19, "\x07"},
                {15, "Ann Le"},      {4, name},
                {20, "\x01"},        {16, be32(744091)},
                {25, "0988888888"},  {18, be32(5000)},
                {80, be32(70)},      {21, std::string("\x00\x0c", 2)},
                {84, be32(11)},      {83, be32(4)},
                {17, "ann@mail.vn"}, {82, "\x01"},
                {81, "\x01"},        {88, be32(3)},
                {93, "fb-ann"},      {47, be32(3600)},
                {78, be32(90000)},   {54, std::string(1, where)}};
    }

    UserInfo* user = nullptr;
};

}  // namespace

TEST_F(HubProfileTest, ThePasswordChecksRunInOrderBehindTheWaitingIndicator) {
    struct Case {
        const char* oldPassword;
        std::string newPassword;
        std::string repeated;
        const char* key;
    };
    const Case kCases[] = {
        {"old_pass1", "abcde", "abcde", "txt_changepass_not_lenght"},
        {"old_pass1", std::string(21, 'p'), std::string(21, 'p'), "txt_changepass_over_lenght"},
        // The same password is named before the repeat is looked at.
        {"old_pass1", "old_pass1", "something_else", "txt_changepass_new_same_old"},
        {"old_pass1", "new_pass1", "new_pass2", "txt_changepass_wrong_confirm"},
        {"old_pass1", "new pass1", "new pass1", "txt_register_password_invalid"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.key);
        TopLayer::getInstance()->dialogHidden(-1);
        hub->progressChangePass(c.oldPassword, c.newPassword, c.repeated);
        EXPECT_FALSE(box()->isEnableProcess());
        EXPECT_EQ(message(), text(c.key));
    }
    // Six and twenty bytes pass: the request goes and the waiting indicator stays.
    for (const std::string& accepted : {std::string("pass_6"), std::string(20, 'q')}) {
        TopLayer::getInstance()->dialogHidden(-1);
        hub->progressChangePass("old_pass1", accepted, accepted);
        EXPECT_TRUE(box()->isEnableProcess());
    }
}

TEST_F(HubProfileTest, TheProfileReplyShowsTheOwnStoredContactsAndGoesWhereItsTypeSays) {
    hub->replaceScene(kScenePlayerInfo, 0, "lan_pham");
    auto* screen = current<PlayerInfoScene>();
    ASSERT_NE(screen, nullptr);
    screen->clearCalls();
    reply(29, profile("lan_pham", 0));
    EXPECT_FALSE(box()->isVisible());
    ASSERT_EQ(screen->calls(), Lines{"showInfo(lan_pham)"});
    const StructPlayerInfo& own = screen->getInfo();
    EXPECT_EQ(own.phoneNumber, "0912345678");
    EXPECT_EQ(own.email, "lan@mail.vn");
    EXPECT_EQ(own.facebookId, "fb-lan");
    EXPECT_EQ(own.avatarId, 7);
    EXPECT_EQ(own.fullName, "Ann Le");
    EXPECT_EQ(own.gender, 1);
    EXPECT_EQ(own.birthday, 744091u);
    EXPECT_EQ(own.balance, 5000u);
    EXPECT_EQ(own.goldBalance, 70u);
    EXPECT_EQ(own.level, 12u);
    EXPECT_EQ(own.winCounter, 11u);
    EXPECT_EQ(own.loseCounter, 4u);
    EXPECT_EQ(own.isInorceKick, 1);
    EXPECT_EQ(own.isFriend, 1);
    EXPECT_EQ(own.vipLevel, 3u);
    EXPECT_EQ(own.timePlayed, 3600u);
    EXPECT_EQ(own.biggestWin, 90000u);

    // Another player's come from the reply. Type 1 is for the box, which this screen never opens.
    screen->clearCalls();
    reply(29, profile("ann_le", 0));
    EXPECT_EQ(screen->getInfo().phoneNumber, "0988888888");
    EXPECT_EQ(screen->getInfo().email, "ann@mail.vn");
    EXPECT_EQ(screen->getInfo().facebookId, "fb-ann");
    reply(29, profile("ann_le", 1));
    EXPECT_EQ(screen->calls(), Lines{"showInfo(ann_le)"});
    BoxPlayerInfo* infoBox = TopLayer::getInstance()->getBoxPlayerInfo();
    EXPECT_FALSE(infoBox->isVisible());

    // Off the profile screen: type 0 is dropped, type 1 opens the box; other types do nothing.
    hub->replaceScene(kSceneFriend, 0, "");
    reply(29, profile("ann_le", 0));
    reply(29, profile("ann_le", 2));
    EXPECT_FALSE(infoBox->isVisible());
    reply(29, profile("ann_le", 1));
    EXPECT_TRUE(infoBox->isVisible());
    EXPECT_EQ(infoBox->getPlayer().userName, "ann_le");
    EXPECT_EQ(infoBox->getPlayer().vipLevel, 3u);

    // A refusal closes the waiting indicator and shows the server's code with its text.
    TopLayer::getInstance()->showProcess();
    reply(29, {{1, be32(27)}, {2, "No player has that user name."}});
    EXPECT_FALSE(box()->isEnableProcess());
    EXPECT_EQ(TopLayer::getInstance()->getErrorCode(), 27);
}

TEST_F(HubProfileTest, TheShareLinkOpensTheLuckyScreenAndTheTopUpLinkOnlyItsOwnScreen) {
    TopLayer::getInstance()->showProcess();
    reply(174, {{1, be32(0)}, {54, std::string(1, '\0')}, {104, "https://share.example/lan"}, {21, "\x28"}});
    ASSERT_EQ(currentTag(), kSceneLucky);
    EXPECT_FALSE(box()->isVisible());
    auto* lucky = current<LuckyScene>();
    ASSERT_NE(lucky, nullptr);
    EXPECT_EQ(lucky->calls(), Lines{"showBoxShare(0,https://share.example/lan,40)"});
    // On the lucky screen already, whatever the code: what is missing reads 0.
    lucky->clearCalls();
    reply(174, {{1, be32(47)}});
    EXPECT_EQ(current<LuckyScene>(), lucky);
    EXPECT_EQ(lucky->calls(), Lines{"showBoxShare(0,,0)"});

    const Params link{
        {1, be32(0)}, {79, std::string("Cards\0SMS\0", 10)}, {104, "https://pages.example/top-up"}};
    reply(183, link);
    EXPECT_EQ(lucky->calls().size(), 1u);
    hub->replaceScene(kSceneChac, 0, "");
    auto* chac = current<ChacScene>();
    ASSERT_NE(chac, nullptr);
    chac->clearCalls();
    reply(183, link);
    EXPECT_EQ(chac->calls(), Lines{"setTabString(2)"});
    reply(183, {{1, be32(0)}, {104, "https://pages.example/top-up"}});
    EXPECT_EQ(chac->calls().size(), 1u);
}

// The profile's change waits for the server: stored and shown on code 0; any refusal says the
// server's text and leaves the player's data, the full name included, and the form as typed.
TEST_F(HubProfileTest, TheProfilesChangeIsStoredOnlyWhenTheServerTakesIt) {
    struct Case {
        const char* what;
        uint32_t code;
        const char* reason;
        bool taken;
        std::string shown;
    };
    const Case kCases[] = {
        {"taken", 0, "", true, ""},
        {"refused with the server's own text", 50, "That phone number is in use.", false,
         "That phone number is in use."},
        // Codes the overlay has a text of its own for show that text, and still no prompt.
        {"refused with the full name's code", 34, "The change was not stored.", false,
         text("txt_fullname_changed")},
        {"refused with another sign-in code", 35, "The change was not stored.", false,
         text("txt_fullname_exist")},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        user->setFullName("Lan Pham");
        user->setGender(0);
        user->setBirthday(0);
        user->setPhoneNumber("");
        user->setEmail("");
        hub->replaceScene(kScenePlayerInfo, 0, "lan_pham");
        auto* screen = current<PlayerInfoScene>();
        reply(29, profile("lan_pham", 0));
        screen->btnEditClicked();
        screen->chooseGender(true);
        rig.typeText(screen->getEditBox(PlayerInfoScene::kBirthdayBox), "\b\b\b\b\b\b\b\b\b\b01/01/2000");
        rig.typeText(screen->getEditBox(PlayerInfoScene::kPhoneBox), "0912000111");
        rig.typeText(screen->getEditBox(PlayerInfoScene::kEmailBox), "lan@new.vn");
        forgetSent();
        screen->clearCalls();
        screen->btnUpdateClicked();
        const mp::protocol::MpMessage* sent = lastSent(8);
        ASSERT_NE(sent, nullptr);
        std::string phone;
        sent->getString(25, phone);
        EXPECT_EQ(phone, "0912000111");
        // Nothing is stored or redrawn before the answer.
        EXPECT_TRUE(hub->hasPendingProfileChange());
        EXPECT_EQ(user->getPhoneNumber(), "");
        EXPECT_EQ(screen->calls(), Lines{});
        EXPECT_TRUE(screen->isEditing());

        reply(9, {{1, be32(c.code)}, {2, c.reason}});
        EXPECT_FALSE(hub->hasPendingProfileChange());
        EXPECT_EQ(user->getFullName(), "Lan Pham");
        if (c.taken) {
            EXPECT_EQ(screen->calls(), Lines{"ChangeInfoSucess()"});
            EXPECT_FALSE(screen->isEditing());
            EXPECT_EQ(user->getPhoneNumber(), "0912000111");
            EXPECT_EQ(user->getEmail(), "lan@new.vn");
            EXPECT_EQ(user->getGender(), 1);
            EXPECT_EQ(user->getBirthday(), 2000u * 372 + 31 + 1);
            EXPECT_EQ(screen->getRowValue(PlayerInfoScene::kPhone)->getString(), "0912000111");
            EXPECT_EQ(screen->getRowValue(PlayerInfoScene::kBirthday)->getString(), "01/01/2000");
            EXPECT_EQ(message(), "");
        } else {
            EXPECT_EQ(message(), c.shown);
            EXPECT_EQ(TopLayer::getInstance()->getErrorCode(), static_cast<int>(c.code));
            EXPECT_EQ(screen->calls(), Lines{});
            EXPECT_TRUE(screen->isEditing());
            EXPECT_EQ(screen->getEditBox(PlayerInfoScene::kPhoneBox)->getText(), "0912000111");
            EXPECT_EQ(user->getPhoneNumber(), "");
            EXPECT_EQ(user->getEmail(), "");
            EXPECT_EQ(user->getBirthday(), 0u);
            // OK only closes the message: no full-name prompt follows.
            TopLayer::getInstance()->dialogHidden(-1);
            tick();
            EXPECT_FALSE(box()->isVisible());
        }
        TopLayer::getInstance()->dialogHidden(-1);
    }

    // Without a profile change on its way, the sign-in road's full-name prompt is as it was.
    hub->replaceScene(kSceneMain, 0, "");
    reply(9, {{1, be32(35)}});
    EXPECT_EQ(user->getFullName(), "");
    TopLayer::getInstance()->dialogHidden(-1);
}

// The hub's checks refuse a bad date, phone and e-mail with their notices; nothing is sent and
// the screen stays in edit mode.
TEST_F(HubProfileTest, TheHubsChecksKeepTheProfileInEditMode) {
    struct Case {
        const char* birthday;
        const char* phone;
        const char* email;
        int notice;
    };
    const Case kCases[] = {
        {"31/02/2000", "", "", 22},     {"1/13/1990", "", "", 22},  {"", "09123", "", 19},
        {"", "09123456789012", "", 19}, {"", "09a2345678", "", 19}, {"", "", "lan.mail.vn", 20},
    };
    user->setPhoneNumber("");
    user->setEmail("");
    hub->replaceScene(kScenePlayerInfo, 0, "lan_pham");
    auto* screen = current<PlayerInfoScene>();
    reply(29, profile("lan_pham", 0));
    screen->btnEditClicked();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.notice);
        TopLayer::getInstance()->dialogHidden(-1);
        screen->getEditBox(PlayerInfoScene::kBirthdayBox)->setText(c.birthday);
        screen->getEditBox(PlayerInfoScene::kPhoneBox)->setText(c.phone);
        screen->getEditBox(PlayerInfoScene::kEmailBox)->setText(c.email);
        forgetSent();
        screen->btnUpdateClicked();
        EXPECT_EQ(TopLayer::getInstance()->getErrorCode(), c.notice);
        EXPECT_EQ(lastSent(8), nullptr);
        EXPECT_FALSE(hub->hasPendingProfileChange());
        EXPECT_TRUE(screen->isEditing());
    }
    TopLayer::getInstance()->dialogHidden(-1);
}
