// The home screen on its own: the bars' pictures and callbacks, the balances, the badges, the shop
// animation, its own requests, the chat box's slide and the back key.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TestRig.h"
#include "kit/WButtonSprite.h"
#include "kit/WXmlReader.h"
#include "lobby/BoxChat.h"
#include "lobby/BoxChatNew.h"
#include "lobby/MainScene.h"
#include "lobby/support/ChatLineText.h"
#include "mplib/MpMessage.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/TopLayer.h"
#include "state/Config.h"
#include "state/UserInfo.h"

namespace {

// Fixture for the home screen: SetUp fills the shared UserInfo, then a test builds the screen and
// looks at its labels, the queued requests, the recorded sounds and the callbacks. Several tests
// compare absolute counts of queued messages, so nothing of those types may be queued before the
// screen is built.
class HomeScreen : public testing::Test {
protected:
    void SetUp() override {
        // The texts are loaded before a screen exists, because the tests look up captions by their
        // text keys.
        WXmlReader::getInstance()->preload("strings.xml");
        UserInfo* user = UserInfo::getInstance();
        user->setTokenId("tok-1");
        user->setUserName("lan_pham");
        user->setFullName("Lan Pham");
        user->setLevel(7);
        // This balance shows the short form: 1234567 becomes "1234.56K", cut after two decimals
        // and not rounded to 1234.57. The gold balance of 8900 below is still written out in full.
        user->setBalanceFree(1234567);
        user->setBalanceGold(8900);
        rig.scene()->addChild(TopLayer::getInstance(), 998);
        // No lobby host: the screen's connect call changes nothing and its requests stay queued.
        configuration::Config::setDeploymentValue("host", "");
    }
    // Adds the screen and runs one frame, so what it does on entering has happened before a test
    // looks. Tests that need the state before that frame, or several screens in turn, call
    // MainScene::scene() themselves.
    MainScene* build() {
        MainScene* main = MainScene::scene();
        rig.scene()->addChild(main);
        rig.frame();
        return main;
    }
    // Counts the requests of one type still waiting in the client manager. The count is a running
    // total, so a repeated request shows as a higher number and not as a new 1.
    static int queued(unsigned int type) {
        const auto& messages = MpClientManager::getInstance()->getQueuedMessages();
        return static_cast<int>(std::count_if(messages.begin(), messages.end(),
                                              [type](const auto& m) { return m->getType() == type; }));
    }
    // Counts the click sounds played since the rig started. Callers take the number before an
    // action and compare the difference. The file name is searched for as a part, so folder and
    // extension don't matter.
    int clicks() const {
        const auto& calls = rig.audio().calls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const engine::AudioCall& c) {
            return c.what == "play" && c.file.find("snd_button_clicked") != std::string::npos;
        }));
    }
    // Reads the picture the sprite shows at this moment, which a running animation changes. The
    // cast is unchecked, so the node must really be a Sprite.
    static std::string frameOf(engine::Node* node) {
        return static_cast<engine::Sprite*>(node)->getFrameName();
    }

    engine::TestRig rig;
};

}  // namespace

TEST_F(HomeScreen, ShowsThePlayerAndAsksForJackpotsEveryFiveSecondsAndTheFanPageOnce) {
    MainScene* main = build();
    EXPECT_EQ(main->getLevelLabel()->getString(), "Level: 7");
    EXPECT_EQ(main->getAvatar()->getName(), "Lan Pham");
    EXPECT_EQ(main->getCoinLabel()->getString(), "1234.56K");
    EXPECT_EQ(main->getChipLabel()->getString(), "8900");
    EXPECT_EQ(main->getChipLabel()->getColor(), engine::Color3(255, 255, 0));
    // Both requests are already queued after the first frame: 215 starts its five-second repeat
    // without waiting for the first interval to pass.
    EXPECT_EQ(queued(215), 1);
    EXPECT_EQ(queued(227), 1);
    const auto& messages = MpClientManager::getInstance()->getQueuedMessages();
    EXPECT_EQ(messages.front()->getString(0, ""), "tok-1");
    // The steps straddle the interval: 4.9 s is just short of it, 0.2 s more makes 5.1 s and the
    // second request, and another 5.0 s makes 10.1 s and the third.
    rig.advance(4.9);
    EXPECT_EQ(queued(215), 1);
    rig.advance(0.2);
    EXPECT_EQ(queued(215), 2);
    rig.advance(5.0);
    EXPECT_EQ(queued(215), 3);
    EXPECT_EQ(queued(227), 1);

    // The name follows UserInfo every frame; a balance change shows on reloadMoney.
    UserInfo::getInstance()->setFullName("Lan P.");
    // 2500000000 is above 2147483647, the largest signed 32-bit value, so a balance that went
    // through a signed int would turn negative. As whole millions it shows no decimals.
    UserInfo::getInstance()->setBalanceGold(2500000000u);
    rig.frame();
    EXPECT_EQ(main->getAvatar()->getName(), "Lan P.");
    main->reloadMoney();
    EXPECT_EQ(main->getChipLabel()->getString(), "2500M");
}

// Each callback writes its name into one list, so a button wired to the wrong callback shows up as
// the wrong word.
TEST_F(HomeScreen, EachBarButtonReachesItsCallbackAfterTheClickUnlessItHasNone) {
    MainScene* main = build();
    std::vector<std::string> called;
    // The returned closure copies the name but refers to the list, so the list has to live as long
    // as the callbacks can run.
    const auto record = [&called](std::string what) { return [&called, what] { called.push_back(what); }; };
    main->setFuncBack(record("back"));
    main->setfuncSettingShow(record("settings"));
    main->setfuncTopShow(record("top"));
    main->setfuncMailShow(record("mail"));
    main->setFuncShopShow(record("shop"));
    main->setFuncFriendShow(record("friends"));
    main->setFuncEventShow(record("events"));
    main->setFuncMissionShow(record("tasks"));
    main->setFuncChargeShow([&called](int tab) { called.push_back("charge " + std::to_string(tab)); });
    main->setFuncGoToInfoScene([&called](SceneType type, int value, std::string flag) {
        called.push_back("info " + std::to_string(type) + " " + std::to_string(value) + " " + flag);
    });
    // The last column is the number of click sounds expected from one tap. Mail and the two
    // balance buttons expect 0, as their callbacks run without that sound.
    const struct {
        const char* picture;
        const char* called;
        int clicks;
    } cases[] = {
        {"btn_main_exit.png", "back", 1},          {"btn_main_setting.png", "settings", 1},
        {"btn_main_leader.png", "top", 1},         {"btn_main_mail.png", "mail", 0},
        {"btn_main_cuahang1.png", "shop", 1},      {"btn_main_friend.png", "friends", 1},
        {"btn_main_event_0.png", "events", 1},     {"btn_main_gift.png", "tasks", 1},
        {"btn_add_balance_xu.png", "charge 3", 0}, {"btn_add_balance_chip.png", "charge 0", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        called.clear();
        const int before = clicks();
        ASSERT_TRUE(rig.tap(rig.findByPicture(c.picture)));
        // The bar buttons' callbacks run after the click, so the test lets half a second pass
        // before it looks.
        rig.advance(0.5);
        // The whole list is compared, so a callback that ran twice or a second one that ran along
        // with it fails too.
        EXPECT_EQ(called, std::vector<std::string>{c.called});
        EXPECT_EQ(clicks() - before, c.clicks);
    }
    called.clear();
    // The avatar is checked straight after the tap, with no time in between. It passes the user
    // name "lan_pham", not the full name shown beside it.
    ASSERT_TRUE(rig.tap(main->getAvatar()->getAvatar()));
    EXPECT_EQ(called, std::vector<std::string>{"info 6 0 lan_pham"});

    // Captions sit under their buttons.
    for (const char* key :
         {"txt_main_btn_out", "txt_main_btn_setting", "txt_main_btn_top", "txt_main_btn_friend",
          "txt_main_btn_mail", "txt_main_btn_mission", "txt_main_btn_fanpage"}) {
        SCOPED_TRACE(key);
        engine::Node* caption = rig.findByTextKey(key);
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->getPositionY(), -10);
    }
}

TEST_F(HomeScreen, TheShopButtonAnimatesTheShopOrTheRewardFrames) {
    const struct {
        int status;
        const char* first;
        const char* second;
    } cases[] = {
        {0, "btn_main_cuahang1.png", "btn_main_cuahang2.png"},
        {1, "btn_main_thuongdoi1.png", "btn_main_thuongdoi2.png"},
        {2, "btn_main_thuongdoi1.png", "btn_main_thuongdoi2.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // The status is set before the screen is made, because the first picture is already
        // checked before a frame has run.
        UserInfo::getInstance()->setPurcharseStatus(static_cast<uint8_t>(c.status));
        MainScene* main = MainScene::scene();
        rig.scene()->addChild(main);
        EXPECT_EQ(main->getShopButton()->getimageNameNow(), c.first);
        rig.frame(0.01);
        // With the 0.01 s frame before it this reaches 0.11 s, where the second picture is on. The
        // next step reaches 0.41 s, where the first is back, as four pictures of 0.1 s each give.
        rig.advance(0.1);
        EXPECT_EQ(frameOf(main->getShopButton()), c.second);
        rig.advance(0.3);
        EXPECT_EQ(frameOf(main->getShopButton()), c.first);  // four frames, then again
        main->removeFromParent();
    }
}

// Each case sets the counters, builds a new screen and removes it again. The mail and event badges
// are looked for as children that may be missing, while the gift badge and its count stay in place
// and are hidden.
TEST_F(HomeScreen, BadgesHideAtZeroAndShrinkWideCounts) {
    const struct {
        int unread;
        uint32_t gifts;
        int events;
        bool mailBadge;
        bool giftBadge;
        bool eventBadge;
        // The flag stands for both the gift and the mail count: 123456 and 1000000 are too wide at
        // scale 0.3, while one-digit counts keep it.
        bool shrunk;  // both counts narrower than at the plain scale
    } cases[] = {
        {0, 0, 0, false, false, false, false},
        {-4, 0, 1, false, false, true, false},
        {3, 2, 1, true, true, true, false},
        {123456, 1000000, 2, true, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unread);
        UserInfo* user = UserInfo::getInstance();
        user->setUnreadMessCounter(c.unread);
        user->setGiftCounter(c.gifts);
        user->setEventStatus(c.events);
        MainScene* main = MainScene::scene();
        rig.scene()->addChild(main);
        // The mail badge is checked after this call, which brings it in line with the unread
        // counter. A negative counter such as -4 gives no badge, just like 0.
        main->refreshCounterUnreadMess();
        engine::Node* mailBadge = main->getMailButton()->getChildByTag(MainScene::kMailBadgeTag);
        EXPECT_EQ(mailBadge != nullptr, c.mailBadge);
        EXPECT_EQ(main->getMailBadgeCount(), c.mailBadge ? std::to_string(c.unread) : "");
        engine::Node* giftBadge = main->getGiftButton()->getChildByTag(MainScene::kBadgeTag);
        auto* giftCount =
            static_cast<engine::Label*>(main->getGiftButton()->getChildByTag(MainScene::kBadgeLabelTag));
        ASSERT_NE(giftBadge, nullptr);
        ASSERT_NE(giftCount, nullptr);
        EXPECT_EQ(giftBadge->isVisible(), c.giftBadge);
        EXPECT_EQ(giftCount->isVisible(), c.giftBadge);
        // The count's text is set even when it is hidden, so with no gifts the label still holds
        // "0".
        EXPECT_EQ(giftCount->getString(), std::to_string(c.gifts));
        // The event badge goes with status 1 alone among the tested values: 0 and 2 both leave it
        // out.
        EXPECT_EQ(main->getEventButton()->getChildByTag(MainScene::kBadgeTag) != nullptr, c.eventBadge);
        EXPECT_EQ(giftCount->getScale() < 0.3f, c.shrunk);
        EXPECT_LE(giftCount->getContentSize().width * giftCount->getScale(),
                  giftBadge->getContentSize().width);
        if (mailBadge) {
            // The mail count is a child of its badge, whereas the gift count sits beside its badge
            // under the button. The cast needs the label to be the badge's first child.
            auto* mailCount = static_cast<engine::Label*>(mailBadge->getChildren().front());
            EXPECT_EQ(mailCount->getScale() < 0.3f, c.shrunk);
            EXPECT_LE(mailCount->getContentSize().width * mailCount->getScale(),
                      mailBadge->getContentSize().width);
        }
        // A counter that drops to 0 takes the mail badge away.
        user->setUnreadMessCounter(0);
        main->refreshCounterUnreadMess();
        EXPECT_EQ(main->getMailButton()->getChildByTag(MainScene::kMailBadgeTag), nullptr);
        main->removeFromParent();
    }
}

TEST_F(HomeScreen, TheChatBoxSlidesInAndOutAndASecondCallWhileItMovesDoesNothing) {
    MainScene* main = build();
    BoxChatRoomscene* box = main->getBoxChat();
    // The box is placed by its middle, so x = -half puts it just outside the left edge and x =
    // half puts it fully inside, flush with that edge.
    const float half = box->getContentSize().width / 2;
    EXPECT_EQ(box->getPositionX(), -half);
    EXPECT_EQ(box->getPositionY(), 240 - 25);
    EXPECT_EQ(main->getGameArea()->getPosition(), engine::Vec2(0, 68));

    // The handle's tap slides the box in.
    ASSERT_TRUE(rig.tap(box->getHandle()));
    // The game area and its scroll view take their new width as soon as the slide starts, 800 down
    // to 590, while the area's position is checked once the slide is over.
    EXPECT_EQ(main->getGameArea()->getRect().size.width, 590);
    EXPECT_EQ(main->getGameScrollView()->getViewSize().width, 590);
    rig.advance(0.3);
    const float moving = box->getPositionX();
    // Being at neither end proves the box is still under way. Otherwise the next call would be a
    // real toggle and the test of the ignored call would mean nothing.
    EXPECT_NE(moving, -half);
    EXPECT_NE(moving, half);
    main->showHideBoxChat();  // ignored: the box still moves
    // Had the call counted, the width would have gone back to 800 at once.
    EXPECT_EQ(main->getGameArea()->getRect().size.width, 590);
    rig.advance(1.3);
    EXPECT_EQ(box->getPositionX(), half);
    EXPECT_EQ(main->getGameArea()->getPosition(), engine::Vec2(200, 68));

    main->showHideBoxChat();
    EXPECT_EQ(main->getGameArea()->getRect().size.width, 800);
    EXPECT_EQ(main->getGameScrollView()->getViewSize().width, 800);
    // 0.7 s is still inside the slide, so the call after it must not turn the box round. By 1.5 s
    // the box has to be at its outer end.
    rig.advance(0.7);
    main->showHideBoxChat();  // ignored again
    rig.advance(0.8);
    EXPECT_EQ(box->getPositionX(), -half);
    EXPECT_EQ(main->getGameArea()->getPosition(), engine::Vec2(0, 68));
    EXPECT_EQ(main->getGameArea()->getRect().size.width, 800);
}

TEST_F(HomeScreen, TheBackKeyClosesTheChooserFirstElseAsksToLogOut) {
    MainScene* main = build();
    int backs = 0;
    main->setFuncBack([&backs] { ++backs; });
    main->selectGaming(true);
    // Lets the chooser finish opening. State 1 means open and 0 closed, and the key acts
    // differently in the two.
    rig.advance(2);
    ASSERT_EQ(main->getChooserState(), 1);
    int before = clicks();
    // The first press closes the chooser and plays a click but leaves the back callback alone. The
    // second press, with the chooser closed, calls it straight away.
    main->onKeyBack();
    rig.advance(2);
    EXPECT_EQ(main->getChooserState(), 0);
    EXPECT_EQ(backs, 0);
    EXPECT_EQ(clicks() - before, 1);
    before = clicks();
    main->onKeyBack();
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(clicks() - before, 1);
    // Without a callback nothing is called.
    main->setFuncBack(nullptr);
    main->onKeyBack();
    EXPECT_EQ(backs, 1);
}

TEST_F(HomeScreen, TurnsTheOverlaysChatBackToTheLobbysAfterATable) {
    BoxChat* chat = TopLayer::getInstance()->getBoxChat();
    // The overlay's chat belongs to TopLayer and not to the screen, so it keeps its table settings
    // when a screen goes. Both are set before build(), since the home screen has to undo them as
    // it comes up.
    chat->setIsChatInGame(true);
    chat->resetChatBackground(false);
    build();
    EXPECT_FALSE(chat->getIsChatInGame());
    // No quick chat in the lobby.
    EXPECT_FALSE(chat->getBoxChatNew()->getQuickChatButton()->isTouchEnabled());
}

TEST_F(HomeScreen, RoomChatLinesReachTheChatBoxInTheirColours) {
    MainScene* main = build();
    // Records are split at "|", fields at ";" and the colour at ",". "broken" has a single field
    // and is dropped, so four records give three lines. bob has no colour and gets green; cat's
    // incomplete colour doesn't cost the line.
    main->showChatHistory("ann;hi;255,0,0|bob;yo|broken|cat;hey;1,2");
    // This refers to the box's own list, so the line added by the notice below shows up in it
    // without asking again.
    const auto& lines = main->getBoxChat()->getLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(chat_test::nameColour(lines[0]), engine::Color3(255, 0, 0));
    EXPECT_EQ(chat_test::nameColour(lines[1]), engine::Color3(0, 255, 0));
    EXPECT_EQ(chat_test::lineText(lines[2]), "cat:  hey");
    mp::protocol::MpMessage notice(289);
    notice.addString(4, "dan");
    // The percent signs must come out unchanged: the text is data and may not end up as a format
    // string.
    notice.addString(64, "100% %s");
    notice.addString(100, "300,0,0");
    main->executeChatRoomNotify(notice);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(chat_test::lineText(lines[3]), "dan:  100% %s");
    EXPECT_EQ(lines[3]->getUsername(), "");
    // A colour part keeps its low eight bits: 300 - 256 = 44.
    EXPECT_EQ(chat_test::nameColour(lines[3]), engine::Color3(44, 0, 0));
}
