// The desktop window under a virtual X display: its size and title, a click reaching a button's
// tap at the right design point before and after a resize, Escape as the back key, typed text
// into the focused edit box, the minimise hooks, and the program ending with status 0 when its
// window is closed. Each test starts its own Xvfb; without one installed the tests are skipped.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <memory>
#include <string>
#include <vector>

#include "desktop/DesktopWindow.h"
#include "desktop/support/Child.h"
#include "desktop/support/Xvfb.h"
#include "engine/EditBox.h"
#include "engine/Files.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "engine/support/TempFolder.h"

namespace {
using engine::Vec2;

// Waits for display events, bounded: the display server answers in its own time.
constexpr int kEventWaitMs = 50;
constexpr int kEventRounds = 200;

class Window : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testsupport::Xvfb::installed())
            GTEST_SKIP() << "Xvfb is not installed (setup.sh installs it)";
#if defined(__SANITIZE_ADDRESS__)
        // The X and session-bus libraries keep a few allocations to the end without a pointer to
        // them; the window tests (one process each) leave leak checks to the headless tests,
        // which paint with the same code.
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

    // Events as the display would deliver them, taken in between frames.
    void push(SDL_Event event) {
        event.common.timestamp = SDL_GetTicks();
        SDL_PushEvent(&event);
    }
    void click(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.windowID = SDL_GetWindowID(window->window());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = SDL_PRESSED;
        e.button.x = x;
        e.button.y = y;
        push(e);
        e.type = SDL_MOUSEBUTTONUP;
        e.button.state = SDL_RELEASED;
        push(e);
        window->handleEvents();
    }
    void keyEvent(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = SDL_GetWindowID(window->window());
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        push(e);
    }
    void text(const std::string& typed) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = SDL_GetWindowID(window->window());
        SDL_strlcpy(e.text.text, typed.c_str(), sizeof(e.text.text));
        push(e);
    }
    void windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(window->window());
        e.window.event = what;
        push(e);
    }

    engine::TestRig rig;
    std::unique_ptr<testsupport::Xvfb> xvfb;
    std::unique_ptr<desktop::DesktopWindow> window;
};

TEST_F(Window, OpensAt800By480TitledAndResizable) {
    EXPECT_EQ(window->size(), engine::Size(800, 480));
    EXPECT_STREQ(SDL_GetWindowTitle(window->window()), "Tablora");
    EXPECT_TRUE(SDL_GetWindowFlags(window->window()) & SDL_WINDOW_RESIZABLE);
    EXPECT_EQ(rig.stage().getFrameSize(), engine::Size(800, 480));
    rig.frame();
    window->paint(rig.draws());  // paints into the real window without complaint
}

TEST_F(Window, AClickReachesTheButtonsTapAtTheDesignPointAlsoAfterAResize) {
    // A test button over the middle of the design, answering its taps with the touch point.
    std::vector<Vec2> taps;
    engine::Node* button = engine::Node::create();
    button->setContentSize(engine::Size(200, 100));
    button->setPosition(300, 190);
    rig.scene()->addChild(button);
    auto* listener = engine::TouchListener::create();
    listener->onTouchBegan = [button](engine::Touch* touch, engine::Event*) {
        return button->getBoundingBox().contains(touch->getLocation());
    };
    listener->onTouchEnded = [&taps](engine::Touch* touch, engine::Event*) {
        taps.push_back(touch->getLocation());
    };
    rig.stage().input().addListener(listener, button);

    click(400, 240);  // the window's middle, y down: design (400, 240)
    click(20, 20);    // outside the button
    ASSERT_EQ(taps, std::vector<Vec2>{Vec2(400, 240)});

    SDL_SetWindowSize(window->window(), 1000, 600);
    SDL_Event e;
    for (int i = 0; i < kEventRounds && rig.stage().getFrameSize() != engine::Size(1000, 600); ++i) {
        if (SDL_WaitEventTimeout(&e, kEventWaitMs))
            window->handleEvent(e);
    }
    ASSERT_EQ(rig.stage().getFrameSize(), engine::Size(1000, 600));
    // What the display still says about the resize comes first.
    while (SDL_WaitEventTimeout(&e, kEventWaitMs))
        window->handleEvent(e);
    click(600, 350);  // stretched by 1.25: design (480, 200)
    ASSERT_EQ(taps.size(), 2u);
    EXPECT_EQ(taps[1], Vec2(480, 200));
}

TEST_F(Window, EscapeIsTheBackKeyPressedAndReleased) {
    std::vector<std::string> keys;
    auto* listener = engine::KeyListener::create();
    listener->onKeyPressed = [&keys](int code, engine::Event*) {
        keys.push_back("pressed " + std::to_string(code));
    };
    listener->onKeyReleased = [&keys](int code, engine::Event*) {
        keys.push_back("released " + std::to_string(code));
    };
    rig.stage().input().addListener(listener, rig.scene());
    keyEvent(SDL_KEYDOWN, SDLK_ESCAPE);
    keyEvent(SDL_KEYUP, SDLK_ESCAPE);
    keyEvent(SDL_KEYDOWN, SDLK_a);  // other keys are typed text, not key codes
    window->handleEvents();
    EXPECT_EQ(keys, (std::vector<std::string>{"pressed 6", "released 6"}));
}

TEST_F(Window, TypedTextBackspaceAndReturnReachTheFocusedEditBox) {
    struct Returns : engine::EditBoxDelegate {
        int count = 0;
        void editBoxReturn(engine::EditBox*) override { ++count; }
    } returns;
    engine::EditBox* other = engine::EditBox::create(engine::Size(100, 30), nullptr);
    engine::EditBox* box = engine::EditBox::create(engine::Size(200, 30), nullptr);
    box->setDelegate(&returns);
    rig.scene()->addChild(other);
    rig.scene()->addChild(box);
    text("ignored");  // no box has the focus yet
    window->handleEvents();
    box->openKeyboard();
    text("Tiến");
    text("x");
    keyEvent(SDL_KEYDOWN, SDLK_BACKSPACE);
    text(" lên");
    keyEvent(SDL_KEYDOWN, SDLK_RETURN);
    window->handleEvents();
    EXPECT_EQ(box->getText(), "Tiến lên");
    EXPECT_EQ(other->getText(), "");
    EXPECT_EQ(returns.count, 1);
    EXPECT_FALSE(box->isEditing());  // the return key ends the editing
}

TEST_F(Window, MinimisingAndRestoringCallTheProgramsHooks) {
    std::vector<std::string> calls;
    window->setMinimiseHooks([&calls] { calls.push_back("minimised"); },
                             [&calls] { calls.push_back("restored"); });
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    windowEvent(SDL_WINDOWEVENT_RESTORED);  // restoring a window that is not minimised: nothing
    window->handleEvents();
    EXPECT_EQ(calls, (std::vector<std::string>{"minimised", "restored"}));
    EXPECT_FALSE(rig.stage().isEnded());
    windowEvent(SDL_WINDOWEVENT_CLOSE);
    window->handleEvents();
    EXPECT_TRUE(rig.stage().isEnded());
}

// The sanitizer options of the test with leak checks off, for the program under the display.
std::string noLeakCheck() {
    const char* options = std::getenv("ASAN_OPTIONS");
    return (options && *options ? std::string(options) + ":" : std::string()) + "detect_leaks=0";
}

// A window's title; empty when it has none (or is gone).
std::string titleOf(Display* x, ::Window window) {
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });  // a window may vanish meanwhile
    char* name = nullptr;
    std::string title;
    if (XFetchName(x, window, &name) && name)
        title = name;
    if (name)
        XFree(name);
    return title;
}

// The program under the display: its window appears at 800 x 480, and the window manager's close
// request ends the program with status 0.
TEST_F(Window, ClosingTheProgramsWindowEndsItWithStatusZero) {
    Display* x = XOpenDisplay(xvfb->display().c_str());
    ASSERT_NE(x, nullptr);
    XSelectInput(x, DefaultRootWindow(x), SubstructureNotifyMask);
    XSync(x, False);
    testsupport::TempFolder folder;
    testsupport::Child program(
        {TABLORA_PROGRAM},
        {"DISPLAY=" + xvfb->display(), "XDG_DATA_HOME=" + folder.path() + "data",
         "XDG_CONFIG_HOME=" + folder.path() + "config", "ASAN_OPTIONS=" + noLeakCheck()},
        folder.path() + "output.txt");
    ASSERT_TRUE(program.started());
    // The program's window: the mapped top-level window named "Tablora".
    ::Window shown = 0;
    for (int i = 0; i < kEventRounds && !shown; ++i) {
        pollfd entry{ConnectionNumber(x), POLLIN, 0};
        if (!XPending(x) && ::poll(&entry, 1, 100) <= 0)
            continue;
        XEvent event;
        XNextEvent(x, &event);
        if (event.type == MapNotify && titleOf(x, event.xmap.window) == "Tablora")
            shown = event.xmap.window;
    }
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(x, shown, &attributes));
    EXPECT_EQ(attributes.width, 800);
    EXPECT_EQ(attributes.height, 480);
    // What a window manager sends when the person closes the window; sent again while the
    // program has not ended, in case it came before the program was ready for it.
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = shown;
    close.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    int status = testsupport::Child::kStillRunning;
    for (int i = 0; i < 30 && status == testsupport::Child::kStillRunning; ++i) {
        XSendEvent(x, shown, False, NoEventMask, &close);
        XFlush(x);
        status = program.wait(1000, testsupport::Child::Overstay::Allow);
    }
    EXPECT_EQ(status, 0) << engine::Files::readFile(folder.path() + "output.txt").value_or("");
    XCloseDisplay(x);
}

}  // namespace
