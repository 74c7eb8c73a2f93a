// The settings box: the switches and what they store, a new box reading them back, the rules of
// the games at a table and in the lobby's list, the close buttons of the pages, the fourth entry
// by place and host test, and the password page.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/TableView.h"
#include "kit/WAudioControl.h"
#include "kit/WHelper.h"
#include "overlay/BoxSetting.h"
#include "overlay/ToastLayer.h"
#include "overlay/support/OverlayFixture.h"
#include "platform/ScriptedHost.h"
#include "state/Config.h"
#include "state/UserInfo.h"

using overlay_test::OverlayFixture;

namespace {

// Opens the settings box through the overlay as a player would, taps its entries and checks three
// outlets: the stored settings, the audio volumes and the calls a scripted host records. The type
// given to open decides whether the box acts as in the lobby (0) or at a table (1), and it must be
// set before the box is shown. Texts come from an echo table that reads each key as its own name,
// so captions are compared with keys.
class BoxSettingTest : public OverlayFixture {
public:
    void SetUp() override {
        OverlayFixture::SetUp();
        overlay_test::loadEchoTable(rig);
        settings = top->getBoxSetting();
        WHelper::getInstance();
    }
    // May be called again while the box is still showing; the cases of the fourth entry rely on
    // the new type taking effect then.
    void open(int type) {
        top->setTypeSetting(type);
        top->showBoxSetting();
        rig.frame();
    }
    // The rules list's row of a game, once the list shows.
    engine::Node* ruleRow(size_t index) {
        // A cell may be missing while its row is not laid out, and a cell may be empty; both give
        // nullptr, which the tests assert on before they tap.
        engine::TableViewCell* cell = settings->getRulesList()->cellAtIndex(static_cast<ssize_t>(index));
        return cell && !cell->getChildren().empty() ? cell->getChildren().front() : nullptr;
    }
    // Gives the first argument of each openRule call since the test began. The list is not cleared
    // between steps, so an unchanged list means no further rules page was opened.
    std::vector<int> rulesOpened() const {
        std::vector<int> ids;
        for (const auto& call : host.callsOf("openRule"))
            ids.push_back(engine::platformInt(call.args, 0));
        return ids;
    }

    // Installed while the fixture is constructed, so the scripted host is already in place when
    // SetUp fetches the box.
    platform::ScriptedHost& host = platform::ScriptedHost::install();
    BoxSetting* settings = nullptr;
};

}  // namespace

TEST_F(BoxSettingTest, SoundAndVibrationStoreTheirKeysSetTheVolumesAndSurviveANewBox) {
    open(0);
    engine::Settings& stored = rig.settings();
    WAudioControl* audio = WAudioControl::getInstance();
    WButtonSprite* sound = settings->getEntry(BoxSetting::kEntrySound);
    // The caption names what the next tap will do, while the icon shows the present state: sound
    // that is on offers "soundoff".
    EXPECT_EQ(BoxSetting::captionOf(sound), "txt_setting_soundoff");

    ASSERT_TRUE(rig.tap(sound));
    // The fallback is the opposite of the value expected, so a key that was never stored fails the
    // check. The later checks of stored values use the same trick.
    EXPECT_FALSE(stored.getBool("KEY_MUSIC", true));
    EXPECT_FALSE(stored.getBool("KEY_SOUND", true));
    // One switch governs both music and effects: two keys and two volumes change with a single
    // tap.
    EXPECT_FLOAT_EQ(audio->getVolumeBackground(), 0.0f);
    EXPECT_FLOAT_EQ(audio->getVolumeEffect(), 0.0f);
    EXPECT_EQ(settings->getEntryIcon(BoxSetting::kEntrySound)->getShownPicture(), "icon_soundoff.png");
    EXPECT_EQ(BoxSetting::captionOf(sound), "txt_setting_soundon");

    ASSERT_TRUE(rig.tap(settings->getEntry(BoxSetting::kEntryVibrate)));
    EXPECT_FALSE(stored.getBool("KEY_VIBRATE", true));
    EXPECT_EQ(settings->getEntryIcon(BoxSetting::kEntryVibrate)->getShownPicture(), "icon_vibrateoff.png");

    // A new box starts from what is stored.
    engine::RefPtr<BoxSetting> fresh(BoxSetting::create());
    // The new box is created but never opened, so its state, icons and captions must be read from
    // the settings at creation.
    EXPECT_FALSE(fresh->isMusicOn());
    EXPECT_FALSE(fresh->isVibrateOn());
    EXPECT_EQ(fresh->getEntryIcon(BoxSetting::kEntrySound)->getShownPicture(), "icon_soundoff.png");
    EXPECT_EQ(BoxSetting::captionOf(fresh->getEntry(BoxSetting::kEntryVibrate)), "txt_setting_vibrateon");

    // The tap goes to the first box, whose own state is still off, and so turns the sound back on.
    ASSERT_TRUE(rig.tap(sound));
    EXPECT_TRUE(stored.getBool("KEY_MUSIC", false));
    EXPECT_TRUE(stored.getBool("KEY_SOUND", false));
    EXPECT_FLOAT_EQ(audio->getVolumeBackground(), 1.0f);
    EXPECT_FLOAT_EQ(audio->getVolumeEffect(), 1.0f);
    const std::vector<std::string> played = rig.audio().lines();
    // Three taps were made: sound, vibration, sound. The vibration tap counts too, although the
    // effect volume was 0 at that moment.
    EXPECT_EQ(std::count_if(played.begin(), played.end(),
                            [](const std::string& line) {
                                return line.find("snd_button_clicked.mp3") != std::string::npos;
                            }),
              3);
}

TEST_F(BoxSettingTest, AtATableTheRulesEntryOpensTheGamesPageAndKeepsThePage) {
    UserInfo::getInstance()->setGameId(12);
    // Type 1 is a table: the entry hands the current game's id straight to the host, and the list
    // of rules is passed over.
    open(1);
    ASSERT_TRUE(rig.tap(settings->getEntry(BoxSetting::kEntryRules)));
    EXPECT_EQ(rulesOpened(), std::vector<int>{12});
    EXPECT_EQ(settings->getPage(), BoxSetting::kPageMain);
    EXPECT_TRUE(settings->getPageNode(BoxSetting::kPageMain)->isVisible());
    EXPECT_FALSE(settings->getPageNode(BoxSetting::kPageRules)->isVisible());
}

TEST_F(BoxSettingTest, TheLobbysRulesListOpensEachGameAndTheLotteryItsFixedPage) {
    // Game 9 takes the ordinary way through openRule; 55 is the lottery, which opens a configured
    // page instead. The rows follow the order of this list.
    UserInfo::getInstance()->setLstGameId({9, 55});
    open(0);
    ASSERT_TRUE(rig.tap(settings->getEntry(BoxSetting::kEntryRules)));
    EXPECT_EQ(settings->getPage(), BoxSetting::kPageRules);
    EXPECT_EQ(settings->getTitle()->getShownPicture(), "img_txt_9.png");
    // The rows are looked up only after a frame has run with the rules page showing.
    rig.frame();
    ASSERT_NE(ruleRow(0), nullptr);
    ASSERT_NE(ruleRow(1), nullptr);
    // The caption joins two texts, the word for rules and the game's name; under the echo table
    // both appear as keys.
    EXPECT_EQ(BoxSetting::captionOf(ruleRow(0)), "txt_setting_title_rule txt_game_9_name");

    ASSERT_TRUE(rig.tap(ruleRow(0)));
    EXPECT_EQ(rulesOpened(), std::vector<int>{9});
    // Without a deployment address the lottery opens nothing and a toast names the setting.
    rig.scene()->addChild(ToastLayer::getInstance());
    ASSERT_TRUE(rig.tap(ruleRow(1)));
    // A missing setting shows up in three ways: no call to the host, the setting's name in the
    // log, and a toast.
    EXPECT_TRUE(host.callsOf("openFanpage").empty());
    EXPECT_NE(rig.logText().find("(lottery_rules_page)"), std::string::npos);
    // Gives the toast time to appear before it is searched for by its text.
    rig.advance(0.3);
    // The fixture reads each key as its name; the setting stands beside it.
    EXPECT_NE(rig.findByText("txt_page_not_configured lottery_rules_page"), nullptr);
    // Set while the box is open, and the same row then works, so the value is read at the tap and
    // not when the list is built.
    configuration::Config::setDeploymentValue("lottery_rules_page", "https://rules.example/lottery");
    ASSERT_TRUE(rig.tap(ruleRow(1)));
    const auto pages = host.callsOf("openFanpage");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(engine::platformText(pages[0].args, 0), "https://rules.example/lottery");
    // Still only game 9: neither lottery tap went through openRule.
    EXPECT_EQ(rulesOpened(), std::vector<int>{9});
}

TEST_F(BoxSettingTest, EachPagesCloseButtonLeadsBackOrClosesTheBox) {
    open(0);
    // Rules page: the close button and the corner button both lead back to the main page.
    for (WButtonSprite* close : {settings->getCloseButton(), settings->getCornerClose()}) {
        // Each round enters the rules page anew, because the tap of the round before led back to
        // the main page.
        settings->changeNode(BoxSetting::kPageRules);
        ASSERT_TRUE(rig.tap(close));
        EXPECT_EQ(settings->getPage(), BoxSetting::kPageMain);
        // The corner button belongs to the inner pages; on the main page the ordinary close button
        // closes the box.
        EXPECT_FALSE(settings->getCornerClose()->isVisible());
        EXPECT_TRUE(settings->isVisible());
    }
    // Password page: only the corner button closes it; the close button is hidden there.
    settings->changeNode(BoxSetting::kPagePassword);
    EXPECT_FALSE(settings->getCloseButton()->isVisible());
    EXPECT_TRUE(settings->getAcceptButton()->isVisible());
    ASSERT_TRUE(rig.tap(settings->getCornerClose()));
    EXPECT_EQ(settings->getPage(), BoxSetting::kPageMain);
    // Main page: the box closes.
    ASSERT_TRUE(rig.tap(settings->getCloseButton()));
    EXPECT_FALSE(settings->isVisible());
}

TEST_F(BoxSettingTest, TheFourthEntryIsTheNoticeInTheLobbyAndTheHostsPasswordEntryAtATable) {
    int runs = 0;
    settings->setFuncOnChangePassClickedInGame([&] { ++runs; });
    WButtonSprite* fourth = settings->getEntry(BoxSetting::kEntryFourth);
    struct Case {
        int type;
        int host;  // -1 none, 0 false, 1 true
        bool shown;
        const char* caption;
    };
    // The order matters, as one box goes through all the rows. The fourth row must bring back the
    // entry that the third hid, since the lobby shows it whatever the host test says. The last row
    // shows that at a table no host test counts the same as a false one.
    const Case cases[] = {{0, -1, true, "txt_dialog_title"},
                          {1, 1, true, "txt_setting_changepass_in_game"},
                          {1, 0, false, "txt_setting_changepass_in_game"},
                          {0, 0, true, "txt_dialog_title"},
                          {1, -1, false, "txt_setting_changepass_in_game"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.host));
        if (c.host < 0)
            top->setCheckIsHost(nullptr);
        else
            top->setCheckIsHost([answer = c.host == 1] { return answer; });
        // Nothing closes the box between rows, so the opening itself has to refresh the entry's
        // visibility, caption and icon.
        open(c.type);
        EXPECT_EQ(fourth->isVisible(), c.shown);
        EXPECT_EQ(BoxSetting::captionOf(fourth), c.caption);
        EXPECT_EQ(settings->getEntryIcon(BoxSetting::kEntryFourth)->getShownPicture(),
                  c.type == 0 ? "icon_notice_boxsetting.png" : "icon_changepass.png");
    }
    // The last row removed the host test, so it is set again to make the entry visible for the
    // tap.
    top->setCheckIsHost([] { return true; });
    open(1);
    ASSERT_TRUE(rig.tap(fourth));
    // Exactly one run: the openings in the loop did not trigger the callback.
    EXPECT_EQ(runs, 1);
}

TEST_F(BoxSettingTest, ThePasswordPageHandsOverTheThreeFieldsAndEmptiesThem) {
    std::vector<std::string> got;
    settings->setfuncChangePass([&](std::string a, std::string b, std::string c) { got = {a, b, c}; });
    open(0);
    settings->changeNode(BoxSetting::kPagePassword);
    EXPECT_EQ(settings->getTitle()->getShownPicture(), "img_txt_8.png");
    // The newline stands for Return. It moves the focus and is not kept: the value handed over
    // below is plain "old1".
    rig.typeText(settings->getPasswordField(1), "old1\n");
    // Return in the first field moves on to the second.
    EXPECT_EQ(engine::EditBox::focused(), settings->getPasswordField(2));
    rig.typeText(settings->getPasswordField(2), "new2");
    rig.typeText(settings->getPasswordField(3), "new3");
    ASSERT_TRUE(rig.tap(settings->getAcceptButton()));
    // The callback receives the fields in page order, 1 to 3.
    EXPECT_EQ(got, (std::vector<std::string>{"old1", "new2", "new3"}));
    EXPECT_EQ(settings->getPasswordField(1)->getText(), "");
    // Text is typed once more, so that the ignore button has something to empty.
    rig.typeText(settings->getPasswordField(1), "x");
    ASSERT_TRUE(rig.tap(settings->getIgnoreButton()));
    EXPECT_EQ(settings->getPasswordField(1)->getText(), "");
    EXPECT_EQ(settings->getPage(), BoxSetting::kPageMain);
}
