// The Xoc Dia table in the program's window under Xvfb, as its host: holding the S key shakes the
// bowl (the window's strong samples, one a frame) and letting it go calms it, the shake request
// then leaves 1.8 s after the shake began; a mouse drag across the table opens the bowl.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <algorithm>
#include <memory>
#include <string>

#include "desktop/DesktopWindow.h"
#include "desktop/support/Xvfb.h"
#include "engine/Audio.h"
#include "engine/Files.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/WXmlReader.h"
#include "mplib/MpViews.h"
#include "mplib/connection/MpClientManager.h"
#include "state/UserInfo.h"
#include "tables/dice/XocDiaScene.h"

namespace {

class XocDiaWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testsupport::Xvfb::installed())
            GTEST_SKIP() << "Xvfb is not installed (setup.sh installs it)";
#if defined(__SANITIZE_ADDRESS__)
        // The X libraries keep a few allocations to the end (as the window tests say).
        __lsan_disable();
#endif
        xvfb = std::make_unique<testsupport::Xvfb>();
        ASSERT_TRUE(xvfb->running());
        ::setenv("DISPLAY", xvfb->display().c_str(), 1);
        window = desktop::DesktopWindow::open(rig.stage());
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        window.reset();
        ::unsetenv("DISPLAY");
    }
    void push(SDL_Event event) {
        event.common.timestamp = SDL_GetTicks();
        SDL_PushEvent(&event);
    }
    void key(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = SDL_GetWindowID(window->window());
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = SDLK_s;
        push(e);
    }
    void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = SDL_GetWindowID(window->window());
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = SDL_GetWindowID(window->window());
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
        }
        push(e);
    }
    // One frame of the program's loop: the window's events, then the stage.
    void frame() {
        window->handleEvents();
        rig.frame();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    size_t sent(unsigned int type) const {
        const auto& all = MpClientManager::getInstance()->getQueuedMessages();
        return static_cast<size_t>(
            std::count_if(all.begin(), all.end(), [type](const auto& m) { return m->getType() == type; }));
    }
    size_t plays(const std::string& file) const {
        size_t n = 0;
        for (const engine::AudioCall& call : rig.audio().calls())
            n += call.what == "play" && call.file == file;
        return n;
    }

    engine::TestRig rig;
    std::unique_ptr<testsupport::Xvfb> xvfb;
    std::unique_ptr<desktop::DesktopWindow> window;
};

TEST_F(XocDiaWindow, TheSKeyShakesTheBowlAsHostAndAMouseDragOpensIt) {
    engine::Files::instance().addSearchPath(TABLORA_PICTURES_DIR);
    WXmlReader::getInstance()->preload("strings.xml");
    UserInfo::getInstance()->setUserName("demo_player");
    UserInfo::getInstance()->setRoomLevel(3);
    StructTaLaPlayer me;
    me.userName = "demo_player";
    me.fullName = "Demo Player";
    me.roomMaster = 1;
    StructTaLaPlayer ann;
    ann.userName = "ann";
    ann.fullName = "Ann Tran";
    ann.position = 1;
    MpJoinTableXocDiaResponseMessage reply;
    reply.setLstPlayer({me, ann});
    reply.setBalance(1000);
    XocDiaScene* table = XocDiaScene::scene();
    table->executeJoinTable(XocDiaScene::JoinReply(reply));
    rig.stage().replaceScene(table);
    frame();
    ASSERT_TRUE(table->ownSeatIsHost());
    auto start = std::make_unique<MpXocDiaStartGameNotifyMessage>();
    start->setLstPlayer({{"demo_player", 0}, {"ann", 0}});
    table->executePacket(std::move(start));
    frame();
    ASSERT_EQ(table->state(), XocDiaState::Shaking);
    const size_t shakes = sent(145);
    frames(8);
    // Held for half a second: one shake, its sound, the bowl off the dish centre.
    key(SDL_KEYDOWN);
    frame();
    EXPECT_TRUE(table->shaking());
    EXPECT_EQ(plays(XocDiaScene::kShakeSound), 1u);
    frames(19);
    EXPECT_TRUE(table->shaking());
    EXPECT_EQ(plays(XocDiaScene::kShakeSound), 1u);
    EXPECT_NE(table->bowl()->getPosition(), table->dishCentre());
    key(SDL_KEYUP);
    frame();
    EXPECT_FALSE(table->shaking());
    EXPECT_EQ(table->bowl()->getPosition(), table->dishCentre());
    // 1.8 s after the shake began the request leaves, once.
    frames(50);
    EXPECT_EQ(sent(145), shakes);
    frames(25);
    EXPECT_EQ(sent(145), shakes + 1);

    auto shaken = std::make_unique<MpShakeRequestMessage>();
    shaken->setTime(10);
    table->executePacket(std::move(shaken));
    frame();
    auto coins = std::make_unique<MpChangeStateNotifyMessage>();
    coins->setListResult({1, 1, 0, 0});
    table->executePacket(std::move(coins));
    frames(16);
    ASSERT_EQ(table->state(), XocDiaState::Opening);
    // A drag with the mouse, 60 window points up and right, opens the bowl.
    const size_t opens = sent(147);
    mouse(SDL_MOUSEBUTTONDOWN, 400, 240);
    frame();
    mouse(SDL_MOUSEMOTION, 430, 220);
    frame();
    mouse(SDL_MOUSEMOTION, 460, 200);
    frame();
    mouse(SDL_MOUSEBUTTONUP, 460, 200);
    frame();
    EXPECT_EQ(sent(147), opens + 1);
    EXPECT_TRUE(table->dragLock());
    frames(45);
    EXPECT_EQ(table->bowl()->getOpacity(), 0);
}

}  // namespace
