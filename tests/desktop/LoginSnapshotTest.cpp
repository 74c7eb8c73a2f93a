// The start as the window paints it: the splash with its bar part-way, the login screen's sign-in
// panel, its register panel and the saved-accounts box, each written to the snapshot folder;
// their controls painted over the backdrop where the tree puts them, inside the screen and none
// lying over another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/Snapshot.h"
#include "desktop/support/WorldBox.h"
#include "engine/EditBox.h"
#include "engine/Files.h"
#include "engine/ProgressTimer.h"
#include "engine/Settings.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/WXmlReader.h"
#include "shell/BaseScene.h"
#include "shell/LoginScene.h"
#include "shell/SplashScene.h"

namespace {

using snapshot_geometry::worldBox;

class LoginSnapshot : public ::testing::Test {
public:
    void SetUp() override {
        engine::Files::instance().addSearchPath(TABLORA_PICTURES_DIR);
        WXmlReader::getInstance()->preload("strings.xml");
        rig.settings().setString("HOTLINE", "1900 1234");
    }
    LoginScene* show() {
        hub = BaseScene::getInstance();
        rig.stage().replaceScene(hub);
        rig.frame();
        return dynamic_cast<LoginScene*>(hub->getCurrentScene());
    }
    void write(const char* name) {
        rig.frame();
        ASSERT_TRUE(snapshot.isValid());
        snapshot.paint(rig.draws());
        snapshot.writePng(std::string(TABLORA_SNAPSHOT_DIR "/") + name);
    }
    // Whether the last painted frame shows, at the middle of the node, a pixel unlike the backdrop
    // at the same height `backdropX` along (the backdrops change colour from top to bottom only).
    bool standsOut(engine::Node* node, int backdropX) {
        if (!node)
            return false;
        const engine::Rect box = worldBox(node);
        const int x = static_cast<int>(box.origin.x + box.size.width / 2);
        const int y = 480 - static_cast<int>(box.origin.y + box.size.height / 2);
        return snapshot.pixel(x, y) != snapshot.pixel(backdropX, y);
    }
    // The controls lie inside the 800 x 480 screen, and no two of them overlap.
    static void expectApart(const std::vector<engine::Node*>& controls) {
        for (size_t i = 0; i < controls.size(); ++i) {
            const engine::Rect a = worldBox(controls[i]);
            EXPECT_GE(a.origin.x, 0) << i;
            EXPECT_GE(a.origin.y, 0) << i;
            EXPECT_LE(a.origin.x + a.size.width, 800) << i;
            EXPECT_LE(a.origin.y + a.size.height, 480) << i;
            for (size_t j = i + 1; j < controls.size(); ++j) {
                const engine::Rect b = worldBox(controls[j]);
                const bool apart =
                    a.origin.x + a.size.width <= b.origin.x || b.origin.x + b.size.width <= a.origin.x ||
                    a.origin.y + a.size.height <= b.origin.y || b.origin.y + b.size.height <= a.origin.y;
                EXPECT_TRUE(apart) << i << " and " << j;
            }
        }
    }

    engine::TestRig rig;
    desktop::Snapshot snapshot;
    BaseScene* hub = nullptr;
};

}  // namespace

TEST_F(LoginSnapshot, TheSignInAndRegisterPanelsKeepTheirControlsApart) {
    LoginScene* login = show();
    ASSERT_NE(login, nullptr);
    write("login.png");
    // The left edge shows only the backdrop at the fields' and the button's heights.
    EXPECT_TRUE(standsOut(login->getUserNameField(), 5));
    EXPECT_TRUE(standsOut(login->getPasswordField(), 5));
    EXPECT_TRUE(standsOut(rig.findByPicture("btn_login_loginscene.png"), 5));
    expectApart({login->getUserNameField()->getParent(), login->getPasswordField()->getParent(),
                 rig.findByPicture("img_rememberbg.png"), rig.findByTextKey("txt_login_remember"),
                 rig.findByTextKey("txt_login_forget"), rig.findByPicture("btn_login_loginscene.png"),
                 rig.findByPicture("img_btn_2.png"), rig.findByPicture("img_btn_loginwithgoogle.png"),
                 rig.findByPicture("btn_login_facebook.png"), rig.findByPicture("img_hotlinebg.png"),
                 rig.findByPicture("img_btn_back.png"), rig.findByPicture("img_banner_login.png")});

    ASSERT_TRUE(rig.tap(rig.findByTextKey("txt_login_register")));
    rig.advance(0.8);
    write("login-register.png");
    EXPECT_TRUE(standsOut(login->getRegisterUserNameField(), 5));
    EXPECT_TRUE(standsOut(rig.findByPicture("img_btn_1.png"), 5));
    expectApart(
        {rig.findByPicture("img_login_register_title.png"), login->getRegisterUserNameField()->getParent(),
         login->getRegisterPasswordField()->getParent(), login->getRepeatPasswordField()->getParent(),
         rig.findByPicture("img_editbox_login_short_left.png"),
         rig.findByPicture("img_editbox_login_short_right.png"), rig.findByPicture("img_recaptcha.png"),
         rig.findByPicture("img_btn_1.png"), rig.findByPicture("img_btn_3.png"),
         rig.findByPicture("img_hotlinebg.png"), rig.findByPicture("img_btn_back.png")});
}

TEST_F(LoginSnapshot, TheSavedAccountsBoxListsItsRows) {
    rig.settings().setInt("TAG_MAX_ACC", 2);
    rig.settings().setString("TAG_USER_1", "lan_pham");
    rig.settings().setString("TAG_USER_2", "lan@mail.vn");
    rig.settings().setInt("TAG_USER_TYPE_2", 2);
    LoginScene* login = show();
    ASSERT_TRUE(login->getBoxAccs()->isVisible());
    write("login-accounts.png");
    std::vector<engine::Node*> rows;
    for (engine::Label* name : login->getBoxAccs()->getNameLabels())
        rows.push_back(name->getParent());
    ASSERT_EQ(rows.size(), 2u);
    rows.push_back(rig.findByPicture("btn_close_box-changeavatar.png"));
    expectApart(rows);
}

TEST_F(LoginSnapshot, TheSplashShowsItsFrameBarAndCaption) {
    SplashScene* splash = SplashScene::scene();
    rig.stage().replaceSceneNow(splash);
    splash->getProgressBar()->setPercentage(60);
    write("splash.png");
    // Beside the frame, at x 100, only the splash's backdrop shows.
    engine::Node* frame = splash->getProgressBar()->getParent();
    const engine::Rect box = worldBox(frame);
    EXPECT_EQ(box.origin.x + box.size.width / 2, 400);  // the pictures stand by their middles
    EXPECT_TRUE(standsOut(rig.findByPicture("img_splash_processbg.png"), 100));
    EXPECT_TRUE(standsOut(rig.findByPicture("txt_splash_load.png"), 100));
    // The bar fills from the left: 60 percent of it reaches past the frame's middle.
    const int row = 480 - static_cast<int>(box.origin.y + box.size.height / 2);
    const int filled = static_cast<int>(box.origin.x + box.size.width * 0.55f);
    const int empty = static_cast<int>(box.origin.x + box.size.width * 0.65f);
    EXPECT_NE(snapshot.pixel(filled, row), snapshot.pixel(empty, row));
}
