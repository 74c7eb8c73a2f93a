// The desktop window under a virtual X display: its size and title, a click reaching a button's
// tap at the right design point before and after a resize, Escape as the back key, typed text
// into the focused edit box, the minimise hooks, the program ending with status 0 when its
// window is closed, and a person's sign-in through the program's window with the mouse and the
// keyboard (XTest); Escape and typing over the login screen's dialogs, the wheel, a resize that
// keeps the design's shape and the minimum size; the program minimised at a Sam table against
// the hall; at a Xoc Dia table the S key's shake and a mouse drag. Each test starts its own Xvfb; without one
// installed the tests are skipped.
#include <gtest/gtest.h>

#include <SDL_image.h>
#include <poll.h>

#include <algorithm>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <memory>
#include <string>
#include <vector>

#include "desktop/DesktopWindow.h"
#include "desktop/Snapshot.h"
#include "desktop/support/Child.h"
#include "desktop/support/LayoutWatch.h"
#include "desktop/support/Xvfb.h"
#include "engine/Audio.h"
#include "engine/EditBox.h"
#include "engine/Files.h"
#include "engine/Input.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/Settings.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/TableView.h"
#include "engine/TestRig.h"
#include "engine/support/TempFolder.h"
#include "kit/WXmlReader.h"
#include "lobby/MainScene.h"
#include "mplib/MpViews.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/BoxDialog.h"
#include "overlay/BoxSetting.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "shell/BoxAccsLogin.h"
#include "shell/LoginScene.h"
#include "shell/SceneType.h"
#include "state/UserInfo.h"
#include "tables/dice/XocDiaScene.h"
#include "tests/support/UnansweredNames.h"
#include "testserver/support/HallProcess.h"

// Last: the X headers define macros (None, Bool, Status...) that the headers above must not see.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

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
    void wheel(int x, int y, int notches) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = SDL_GetWindowID(window->window());
        e.wheel.y = notches;
        e.wheel.preciseY = static_cast<float>(notches);
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        e.wheel.mouseX = x;
        e.wheel.mouseY = y;
        push(e);
        window->handleEvents();
    }
    void escape() {
        keyEvent(SDL_KEYDOWN, SDLK_ESCAPE);
        keyEvent(SDL_KEYUP, SDLK_ESCAPE);
        window->handleEvents();
        rig.frame();
    }
    // A click on the middle of a node, the window at 800 x 480.
    void clickOn(engine::Node* node);
    // The hub on its login screen, over the real pictures and texts.
    LoginScene* showLogin();
    // The last frame painted into the window and written to the snapshot folder.
    void snapshot(const std::string& name) {
        rig.frame();
        window->paint(rig.draws());
        SDL_Surface* shown = SDL_GetWindowSurface(window->window());
        ASSERT_NE(shown, nullptr);
        const std::string path = std::string(TABLORA_SNAPSHOT_DIR "/") + name;
        ASSERT_EQ(IMG_SavePNG(shown, path.c_str()), 0);
        layout_watch::check(rig.draws(), path);
    }
    // Waits for the window to take the size the display gave it.
    void settle() {
        SDL_Event e;
        for (int i = 0; i < kEventRounds / 4; ++i) {
            if (SDL_WaitEventTimeout(&e, kEventWaitMs))
                window->handleEvent(e);
        }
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

// The program's window as one waits for it: mapped, titled "Tablora"; 0 when it did not come.
::Window awaitProgramWindow(Display* x) {
    for (int i = 0; i < kEventRounds; ++i) {
        pollfd entry{ConnectionNumber(x), POLLIN, 0};
        if (!XPending(x) && ::poll(&entry, 1, 100) <= 0)
            continue;
        XEvent event;
        XNextEvent(x, &event);
        if (event.type == MapNotify && titleOf(x, event.xmap.window) == "Tablora")
            return event.xmap.window;
    }
    return 0;
}

// What a window manager sends when the person closes the window, sent again while the program
// has not ended (in case it came before the program was ready for it); the program's status.
int closeWindow(Display* x, ::Window window, testsupport::Child& program) {
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    int status = testsupport::Child::kStillRunning;
    for (int i = 0; i < 30 && status == testsupport::Child::kStillRunning; ++i) {
        XSendEvent(x, window, False, NoEventMask, &close);
        XFlush(x);
        status = program.wait(1000, testsupport::Child::Overstay::Allow);
    }
    return status;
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
    const ::Window shown = awaitProgramWindow(x);
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(x, shown, &attributes));
    EXPECT_EQ(attributes.width, 800);
    EXPECT_EQ(attributes.height, 480);
    const int status = closeWindow(x, shown, program);
    EXPECT_EQ(status, 0) << engine::Files::readFile(folder.path() + "output.txt").value_or("");
    XCloseDisplay(x);
}

// The pixels (0xRRGGBB) of rows [top, bottom) of an 800-wide frame, from a PNG or from a window.
using Rows = std::vector<uint32_t>;
Rows pngRows(const std::string& path, int top, int bottom) {
    Rows rows;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded)
        return rows;
    SDL_Surface* frame = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!frame)
        return rows;
    for (int y = top; y < bottom && y < frame->h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(frame->pixels) + y * frame->pitch);
        for (int x = 0; x < frame->w; ++x)
            rows.push_back(row[x] & 0xFFFFFFu);
    }
    SDL_FreeSurface(frame);
    return rows;
}
Rows windowRows(Display* x, ::Window window, int top, int bottom) {
    Rows rows;
    XImage* image =
        XGetImage(x, window, 0, top, 800, static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap);
    if (!image)
        return rows;
    for (int y = 0; y < bottom - top; ++y) {
        for (int col = 0; col < 800; ++col)
            rows.push_back(static_cast<uint32_t>(XGetPixel(image, col, y)) & 0xFFFFFFu);
    }
    XDestroyImage(image);
    return rows;
}
// The share of pixels that two grabs have alike (0 when their sizes differ).
double alike(const Rows& a, const Rows& b) {
    if (a.empty() || a.size() != b.size())
        return 0;
    size_t same = 0;
    for (size_t i = 0; i < a.size(); ++i)
        same += a[i] == b[i];
    return static_cast<double>(same) / static_cast<double>(a.size());
}

// Synthetic input as the display's own: the pointer and the keyboard of the X server.
void xClick(Display* x, ::Window window, Vec2 design) {
    // Design units are window pixels at 800 x 480, y up; the pointer moves in the root's pixels.
    int rootX = 0, rootY = 0;
    ::Window child = 0;
    XTranslateCoordinates(x, window, DefaultRootWindow(x), static_cast<int>(design.x),
                          480 - static_cast<int>(design.y), &rootX, &rootY, &child);
    XTestFakeMotionEvent(x, -1, rootX, rootY, CurrentTime);
    XTestFakeButtonEvent(x, 1, True, CurrentTime);
    XTestFakeButtonEvent(x, 1, False, CurrentTime);
    XFlush(x);
}
void xType(Display* x, const std::string& text) {
    const KeyCode shift = XKeysymToKeycode(x, XK_Shift_L);
    for (char c : text) {
        const KeySym sym = c == '_' ? XK_underscore : c == '-' ? XK_minus : static_cast<KeySym>(c);
        const KeyCode code = XKeysymToKeycode(x, sym);
        const bool shifted = XkbKeycodeToKeysym(x, code, 0, 0) != sym;
        if (shifted)
            XTestFakeKeyEvent(x, shift, True, CurrentTime);
        XTestFakeKeyEvent(x, code, True, CurrentTime);
        XTestFakeKeyEvent(x, code, False, CurrentTime);
        if (shifted)
            XTestFakeKeyEvent(x, shift, False, CurrentTime);
    }
    XFlush(x);
}

// The middle of a node on the screen, in design units.
Vec2 middleOf(engine::Node* node) {
    const engine::Rect box = node->getBoundingBox();
    return node->getParent()->convertToWorldSpace(
        Vec2(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2));
}

// A person at the window: the program against the hall program, the demo account's name and
// password typed with the keyboard into the login fields picked with the mouse, the login button
// clicked, the main screen shown in the window as the headless program paints it; closing the
// window ends the program with status 0, the stored settings kept.
TEST_F(Window, APersonSignsInThroughTheProgramsWindowAndTheSettingsOutliveIt) {
    Display* x = XOpenDisplay(xvfb->display().c_str());
    ASSERT_NE(x, nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    ASSERT_TRUE(XTestQueryExtension(x, &event, &error, &major, &minor)) << "the display has no XTest";
    testsupport::TempFolder folder;
    const std::string keyFile = folder.path() + "signing.key";
    ASSERT_TRUE(engine::Files::writeAll(keyFile, "00112233445566778899aabbccddeeff\n", 0600));
    testing_hall::HallProcess hall(TABLORA_TESTSERVER_PROGRAM, folder.path() + "hall", keyFile);
    ASSERT_TRUE(hall.started()) << hall.errors();
    const std::string password = hall.demoPassword();
    ASSERT_FALSE(password.empty());
    const std::vector<std::string> deployment = {
        "--host", "127.0.0.1", "--port", std::to_string(hall.lobbyPort()), "--signing-key-file", keyFile};

    // Where the login screen puts its fields and button, from the screen itself.
    engine::Files::instance().addSearchPath(TABLORA_PICTURES_DIR);
    WXmlReader::getInstance()->preload("strings.xml");
    BaseScene* hub = BaseScene::getInstance();
    rig.stage().replaceScene(hub);
    rig.frame();
    auto* login = dynamic_cast<LoginScene*>(hub->getCurrentScene());
    ASSERT_NE(login, nullptr);
    const Vec2 userField = middleOf(login->getUserNameField());
    const Vec2 passwordField = middleOf(login->getPasswordField());
    const Vec2 loginButton = middleOf(rig.findByTextKey("txt_login_login"));

    // The two screens as the headless program paints them, over data folders of their own.
    const std::string loginPicture = folder.path() + "login.png";
    const std::string mainPicture = folder.path() + "main.png";
    const std::string script = folder.path() + "reference.script";
    ASSERT_TRUE(engine::Files::writeAll(
        script, "wait until screen kSceneLogin 10\nwait 0.5\nsnapshot " + loginPicture +
                    "\ntype text \"User name\" \"demo_player\"\n"
                    "type text \"Password\" file " +
                    folder.path() +
                    "hall.demo-password\n"
                    "tap key txt_login_login\nwait until screen kSceneMain 20\n"
                    // Past the game strip's entrance.
                    "wait 1.5\nsnapshot " +
                    mainPicture + "\n"));
    std::vector<std::string> headless = {TABLORA_PROGRAM, "--headless", layout_watch::kProgramOption,
                                         "--script", script};
    headless.insert(headless.end(), deployment.begin(), deployment.end());
    ASSERT_EQ(testsupport::runProgram(headless, 60000,
                                      {"XDG_DATA_HOME=" + folder.path() + "reference/data",
                                       "XDG_CONFIG_HOME=" + folder.path() + "reference/config"}),
              0);
    // The game buttons' rows (design y 17 to 123) and the whole frame.
    const int top = 357, bottom = 463;
    const Rows loginShown = pngRows(loginPicture, 0, 480);
    const Rows mainButtons = pngRows(mainPicture, top, bottom);
    ASSERT_FALSE(loginShown.empty());
    ASSERT_FALSE(mainButtons.empty());
    ASSERT_LT(alike(pngRows(loginPicture, top, bottom), mainButtons), 0.9);  // the check means something
    layout_watch::expectCheckedByTheProgram(loginPicture);
    layout_watch::expectCheckedByTheProgram(mainPicture);

    XSelectInput(x, DefaultRootWindow(x), SubstructureNotifyMask);
    XSync(x, False);
    const std::string data = folder.path() + "window/data";
    std::vector<std::string> windowed = {TABLORA_PROGRAM};
    windowed.insert(windowed.end(), deployment.begin(), deployment.end());
    testsupport::Child program(
        windowed,
        {"DISPLAY=" + xvfb->display(), "XDG_DATA_HOME=" + data,
         "XDG_CONFIG_HOME=" + folder.path() + "window/config", "ASAN_OPTIONS=" + noLeakCheck()},
        folder.path() + "output.txt");
    ASSERT_TRUE(program.started());
    const ::Window shown = awaitProgramWindow(x);
    ASSERT_NE(shown, 0u);
    const auto output = [&folder] {
        return engine::Files::readFile(folder.path() + "output.txt").value_or("");
    };
    // Until the window shows the login screen (the splash and its fade come first).
    const auto showsWithin = [&](const Rows& wanted, int rowTop, int rowBottom) {
        for (int i = 0; i < 600; ++i) {
            if (alike(windowRows(x, shown, rowTop, rowBottom), wanted) > 0.98)
                return true;
            pollfd none{-1, 0, 0};
            ::poll(&none, 0, 50);  // the program paints in its own time
        }
        return false;
    };
    ASSERT_TRUE(showsWithin(loginShown, 0, 480)) << output();

    xClick(x, shown, userField);
    xType(x, "demo_player");
    xClick(x, shown, passwordField);
    xType(x, password);
    xClick(x, shown, loginButton);
    EXPECT_TRUE(showsWithin(mainButtons, top, bottom)) << output();

    const int status = closeWindow(x, shown, program);
    EXPECT_EQ(status, 0) << output();
    XCloseDisplay(x);
    // The first start's sound settings and the remembered account are in the settings file.
    const std::string settings = engine::Files::readFile(data + "/tablora/settings.txt").value_or("");
    EXPECT_NE(settings.find("KEY_DEFAULT=false\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("LOGIN_ID=demo_player\n"), std::string::npos) << settings;
    EXPECT_EQ(settings.find(password), std::string::npos);
    EXPECT_EQ(hall.stop(), 0);
}

void Window::clickOn(engine::Node* node) {
    ASSERT_NE(node, nullptr);
    const Vec2 at = middleOf(node);
    click(static_cast<int>(at.x), 480 - static_cast<int>(at.y));
    rig.frame();
}

LoginScene* Window::showLogin() {
    engine::Files::instance().addSearchPath(TABLORA_PICTURES_DIR);
    WXmlReader::getInstance()->preload("strings.xml");
    rig.settings().setString("HOTLINE", "1900 1234");
    BaseScene* hub = BaseScene::getInstance();
    rig.stage().replaceScene(hub);
    rig.frame();
    rig.advance(0.5);
    return dynamic_cast<LoginScene*>(hub->getCurrentScene());
}

// Escape through the window, over each thing the login screen can show: each closes by its own
// road and the program runs on; the bare screen asks, and Cancel keeps the program.
TEST_F(Window, EscapeClosesWhatIsOnTopOfTheLoginScreenAndTheBareScreenAsks) {
    // A saved account: the saved-accounts box opens over the screen at the start.
    rig.settings().setInt("TAG_MAX_ACC", 1);
    rig.settings().setString("TAG_USER_1", "saved_one");
    LoginScene* login = showLogin();
    ASSERT_NE(login, nullptr);
    TopLayer* top = TopLayer::getInstance();
    ASSERT_TRUE(login->getBoxAccs()->isVisible());
    snapshot("window-saved-accounts.png");
    escape();
    EXPECT_FALSE(login->getBoxAccs()->isVisible());
    EXPECT_EQ(top->getErrorCode(), -1);

    clickOn(rig.findByTextKey("txt_login_register"));
    rig.advance(0.7);
    ASSERT_TRUE(login->isRegisterPanelShowing());
    escape();
    rig.advance(1.0);
    EXPECT_FALSE(login->isRegisterPanelShowing());
    EXPECT_EQ(top->getErrorCode(), -1);

    clickOn(rig.findByTextKey("txt_login_forget"));
    ASSERT_TRUE(top->getBoxDialog()->isVisible());
    snapshot("window-dialog-forgotten-password.png");
    ASSERT_TRUE(top->getBoxDialog()->isEnableEditText());
    escape();
    EXPECT_FALSE(top->getBoxDialog()->isVisible());

    top->showProcess();
    snapshot("window-dialog-waiting.png");
    escape();
    EXPECT_TRUE(top->getBoxDialog()->isVisible()) << "the spinner stays until its answer";
    top->dialogHidden(-1);

    escape();
    EXPECT_EQ(top->getErrorCode(), 257);
    snapshot("window-dialog-close-question.png");
    clickOn(top->getBoxDialog()->getButton(2));
    EXPECT_FALSE(top->getBoxDialog()->isVisible());
    EXPECT_FALSE(rig.stage().isEnded());
    window->handleEvents();
    EXPECT_FALSE(rig.stage().isEnded());
}

// While a message box shows, what is typed changes no field behind it, and Return presses the
// box's first button (the hotline question's OK, not the sign-in behind it).
TEST_F(Window, TypingWhileAMessageBoxShowsReachesNoFieldBehindItAndReturnIsItsFirstButton) {
    LoginScene* login = showLogin();
    ASSERT_NE(login, nullptr);
    TopLayer* top = TopLayer::getInstance();
    engine::EditBox* user = login->getUserNameField();
    user->setText("");
    clickOn(user);
    text("ab");
    window->handleEvents();
    ASSERT_EQ(user->getText(), "ab");

    clickOn(rig.findByPicture("img_hotlinebg.png"));
    ASSERT_EQ(top->getErrorCode(), 258);
    snapshot("window-dialog-hotline.png");
    text("zz");
    keyEvent(SDL_KEYDOWN, SDLK_BACKSPACE);
    window->handleEvents();
    EXPECT_EQ(user->getText(), "ab");
    keyEvent(SDL_KEYDOWN, SDLK_RETURN);
    window->handleEvents();
    rig.frame();
    EXPECT_FALSE(top->getBoxDialog()->isVisible()) << "Return is the OK, and no sign-in waits";
    EXPECT_EQ(top->getErrorCode(), -1);
    text("c");
    window->handleEvents();
    EXPECT_EQ(user->getText(), "abc");
}

// The wheel over the home screen's game strip scrolls it sideways; over the settings box's list
// of rules it scrolls the list by a row a notch.
TEST_F(Window, TheWheelScrollsTheGameStripAndAList) {
    // No game server here: the home screen's requests connect nowhere, so no "cannot be reached"
    // message comes up over the screen and takes the wheel.
    testing_net::UnansweredNames names;
    engine::Files::instance().addSearchPath(TABLORA_PICTURES_DIR);
    WXmlReader::getInstance()->preload("strings.xml");
    MainScene* main = MainScene::scene();
    rig.stage().replaceScene(main);
    rig.frame();
    rig.advance(1.5);
    engine::ScrollView* strip = main->getGameScrollView();
    const Vec2 stripMiddle =
        strip->convertToWorldSpace(Vec2(strip->getViewSize().width / 2, strip->getViewSize().height / 2));
    const float left = strip->getContentOffset().x;
    wheel(static_cast<int>(stripMiddle.x), 480 - static_cast<int>(stripMiddle.y), -1);
    EXPECT_LT(strip->getContentOffset().x, left);
    wheel(static_cast<int>(stripMiddle.x), 480 - static_cast<int>(stripMiddle.y), 3);
    EXPECT_EQ(strip->getContentOffset().x, left);

    UserInfo::getInstance()->setLstGameId({1, 2, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 20, 21, 22});
    main->addChild(TopLayer::getInstance(), 100);
    TopLayer::getInstance()->showBoxSetting();
    rig.frame();
    BoxSetting* settings = TopLayer::getInstance()->getBoxSetting();
    clickOn(settings->getEntry(BoxSetting::kEntryRules));
    rig.advance(0.5);
    engine::TableView* rules = settings->getRulesList();
    ASSERT_TRUE(rules->isVisibleWithAncestors());
    const Vec2 listMiddle =
        rules->convertToWorldSpace(Vec2(rules->getViewSize().width / 2, rules->getViewSize().height / 2));
    const float top = rules->getContentOffset().y;
    wheel(static_cast<int>(listMiddle.x), 480 - static_cast<int>(listMiddle.y), -1);
    EXPECT_FLOAT_EQ(rules->getContentOffset().y, top + 75);
    snapshot("window-settings-rules-scrolled.png");
    // The strip behind the open box does not move.
    const float stripNow = strip->getContentOffset().x;
    wheel(static_cast<int>(stripMiddle.x), 480 - static_cast<int>(stripMiddle.y), -1);
    EXPECT_EQ(strip->getContentOffset().x, stripNow);
}

// Resized to 1000 x 400 the design keeps its shape: scaled evenly by 400 / 480 and centred
// between black margins, a disc stays round, a click lands on the design point under it; the
// window refuses a size below its minimum.
TEST_F(Window, AResizeKeepsTheDesignsShapeAndMapsTheMouseAndTheWindowHasAMinimumSize) {
    // A disc of 120 pixels across, as a picture of its own.
    testsupport::TempFolder folder;
    {
        SDL_Surface* disc = SDL_CreateRGBSurfaceWithFormat(0, 120, 120, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(disc, nullptr);
        for (int y = 0; y < 120; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(disc->pixels) + y * disc->pitch);
            for (int x = 0; x < 120; ++x) {
                const float dx = x + 0.5f - 60, dy = y + 0.5f - 60;
                row[x] = dx * dx + dy * dy <= 60 * 60 ? 0xFFFF0000u : 0x00000000u;
            }
        }
        ASSERT_EQ(IMG_SavePNG(disc, (folder.path() + "disc.png").c_str()), 0);
        SDL_FreeSurface(disc);
    }
    engine::Files::instance().addSearchPath(folder.path());
    engine::LayerColor* backdrop = engine::LayerColor::create(engine::Color4(40, 80, 160, 255));
    rig.scene()->addChild(backdrop);
    engine::Sprite* disc = engine::Sprite::create("disc.png");
    ASSERT_NE(disc, nullptr);
    disc->setAnchorPoint(Vec2(0.5f, 0.5f));
    disc->setPosition(400, 240);
    rig.scene()->addChild(disc);
    std::vector<Vec2> taps;
    auto* listener = engine::TouchListener::create();
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    listener->onTouchEnded = [&taps](engine::Touch* touch, engine::Event*) {
        taps.push_back(touch->getLocation());
    };
    rig.stage().input().addListener(listener, backdrop);

    SDL_SetWindowSize(window->window(), 1000, 400);
    SDL_Event e;
    for (int i = 0; i < kEventRounds && rig.stage().getFrameSize() != engine::Size(1000, 400); ++i) {
        if (SDL_WaitEventTimeout(&e, kEventWaitMs))
            window->handleEvent(e);
    }
    ASSERT_EQ(rig.stage().getFrameSize(), engine::Size(1000, 400));
    settle();
    snapshot("window-resized-1000x400.png");
    SDL_Surface* shown = SDL_GetWindowSurface(window->window());
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->w, 1000);
    ASSERT_EQ(shown->h, 400);
    const auto at = [shown](int x, int y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(shown->pixels) + y * shown->pitch);
        return row[x] & 0xFFFFFFu;
    };
    const auto red = [&](int x, int y) {
        const uint32_t p = at(x, y);
        return (p >> 16) > 200 && ((p >> 8) & 0xFF) < 60;
    };
    // The disc's extent across and down through its middle.
    int across = 0, down = 0;
    for (int x = 0; x < 1000; ++x)
        across += red(x, 200);
    for (int y = 0; y < 400; ++y)
        down += red(500, y);
    EXPECT_NEAR(across, 100, 2);
    EXPECT_NEAR(down, 100, 2);
    EXPECT_EQ(across, down) << "a circle stays round";
    // Plain margins left and right of the design's 667 pixels.
    EXPECT_EQ(at(10, 200), 0u);
    EXPECT_EQ(at(990, 200), 0u);
    EXPECT_NE(at(200, 200), 0u);
    // A click at the design's point (600, 120): 166 + 600 * 5 / 6 across, (480 - 120) * 5 / 6 down.
    click(666, 300);
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_NEAR(taps[0].x, 600, 1);
    EXPECT_NEAR(taps[0].y, 120, 1);

    int minW = 0, minH = 0;
    SDL_GetWindowMinimumSize(window->window(), &minW, &minH);
    EXPECT_EQ(minW, desktop::DesktopWindow::kMinimumWidth);
    EXPECT_EQ(minH, desktop::DesktopWindow::kMinimumHeight);
    SDL_SetWindowSize(window->window(), 200, 120);
    settle();
    const engine::Size refused = window->size();
    EXPECT_GE(refused.width, 640);
    EXPECT_GE(refused.height, 384);
}

// The program in its window at a Sam table against the hall program, run by a script: signed in,
// seated at the first bet room's table, minimised (the steps that follow, `after`), restored.
struct SamTableRun {
    testsupport::TempFolder folder;
    std::unique_ptr<testing_hall::HallProcess> hall;
    std::string keyFile;

    SamTableRun() {
        keyFile = folder.path() + "signing.key";
        EXPECT_TRUE(engine::Files::writeAll(keyFile, "00112233445566778899aabbccddeeff\n", 0600));
        hall = std::make_unique<testing_hall::HallProcess>(
            TABLORA_TESTSERVER_PROGRAM, folder.path() + "hall", keyFile,
            std::vector<std::string>{"--log", folder.path() + "hall.log", "--demo-password-file",
                                     folder.path() + "demo.password"});
    }
    std::string hallLog() const { return engine::Files::readFile(folder.path() + "hall.log").value_or(""); }
    std::string output() const { return engine::Files::readFile(folder.path() + "output.txt").value_or(""); }
    // Starts the program under the display with the script; the program's child.
    std::unique_ptr<testsupport::Child> start(const std::string& display, const std::string& whileMinimised,
                                              const std::string& afterRestore) {
        const std::string script = folder.path() + "sam.script";
        EXPECT_TRUE(engine::Files::writeAll(script,
                                            "wait until screen kSceneLogin 10\n"
                                            "type text \"User name\" \"demo_player\"\n"
                                            "type text \"Password\" file \"" +
                                                folder.path() +
                                                "demo.password\"\n"
                                                "tap key txt_login_login\n"
                                                "wait until screen kSceneMain 20\n"
                                                "wait until picture ico_game_0_12.png 10\n"
                                                "wait 1\n"
                                                "tap picture ico_game_0_12.png\n"
                                                "wait until screen kSceneRoom 10\n"
                                                "wait until text \"100\" 10\n"
                                                "wait 1\n"
                                                "tap text \"100\"\n"
                                                "wait until screen 2 10\n"
                                                "wait 1\n"
                                                "dump\n"
                                                "minimise\n" +
                                                whileMinimised + "restore\n" + afterRestore));
        return std::make_unique<testsupport::Child>(
            std::vector<std::string>{TABLORA_PROGRAM, layout_watch::kProgramOption, "--script", script,
                                     "--host", "127.0.0.1", "--port", std::to_string(hall->lobbyPort()),
                                     "--signing-key-file", keyFile},
            std::vector<std::string>{"DISPLAY=" + display, "XDG_DATA_HOME=" + folder.path() + "data",
                                     "XDG_CONFIG_HOME=" + folder.path() + "config",
                                     "ASAN_OPTIONS=" + noLeakCheck()},
            folder.path() + "output.txt");
    }
};

size_t occurrences(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// Minimised for 20 s at a Sam table and restored: the same table and seat, the game going on
// meanwhile (the seat readied and was dealt), no leave and no second sign-in in the hall's log.
TEST_F(Window, MinimisedForTwentySecondsAtASamTableThePlayerKeepsHisSeat) {
    SamTableRun run;
    ASSERT_TRUE(run.hall->started()) << run.hall->errors();
    const auto program = run.start(xvfb->display(), "wait 20\n",
                                   "wait 1\nexpect screen 2\ndump\nsnapshot " TABLORA_SNAPSHOT_DIR
                                   "/window-sam-restored.png\n");
    ASSERT_TRUE(program->started());
    const int status = program->wait(120000);
    ASSERT_EQ(status, 0) << run.output();
    // Both dumps, before and after, show the table with the player at his seat.
    const std::string output = run.output();
    EXPECT_EQ(occurrences(output, "SamScene tag=2"), 2u) << output;
    EXPECT_EQ(occurrences(output, "text=\"Demo Player\""), 2u) << output;
    layout_watch::expectCheckedByTheProgram(TABLORA_SNAPSHOT_DIR "/window-sam-restored.png");
    EXPECT_EQ(run.hall->stop(), 0);
    const std::string log = run.hallLog();
    EXPECT_EQ(occurrences(log, "<- 0 (sign-in)"), 1u) << log;
    EXPECT_EQ(occurrences(log, "<- 30 (sit down)"), 1u) << log;
    EXPECT_EQ(log.find("(leave table)"), std::string::npos) << log;
    EXPECT_EQ(log.find("(ask to leave)"), std::string::npos) << log;
    // The seat readied by itself and the game was dealt while the window was minimised.
    EXPECT_NE(log.find("<- 40 (ready)"), std::string::npos) << log;
    EXPECT_NE(log.find("-> 260"), std::string::npos) << log;
}

// The hall killed while the window is minimised at a Sam table: restoring runs the road of a
// lost connection, back to the login screen, which signs in again (and waits here for a hall that
// is gone).
TEST_F(Window, TheHallLostWhileMinimisedAtATableRestoresOntoTheLostConnectionRoad) {
    SamTableRun run;
    ASSERT_TRUE(run.hall->started()) << run.hall->errors();
    const std::string minimised = run.folder.path() + "minimised.png";
    const auto program =
        run.start(xvfb->display(), "snapshot " + minimised + "\nwait 10\n",
                  "wait until screen kSceneLogin 10\nwait 2\ndump\nsnapshot " TABLORA_SNAPSHOT_DIR
                  "/window-sam-hall-lost.png\n");
    ASSERT_TRUE(program->started());
    // Once the window is minimised at the table, the hall goes.
    bool seen = false;
    for (int i = 0; i < 600 && !seen; ++i) {
        seen = engine::Files::instance().exists(minimised);
        if (!seen) {
            pollfd none{-1, 0, 0};
            ::poll(&none, 0, 100);
        }
    }
    ASSERT_TRUE(seen) << run.output();
    run.hall->stop();
    const int status = program->wait(120000);
    ASSERT_EQ(status, 0) << run.output();
    const std::string output = run.output();
    const size_t after = output.rfind("BaseScene tag=1");
    ASSERT_NE(after, std::string::npos) << output;
    EXPECT_NE(output.find("LoginScene", after), std::string::npos) << output;
    EXPECT_EQ(output.find("SamScene", after), std::string::npos) << output;
    layout_watch::expectCheckedByTheProgram(TABLORA_SNAPSHOT_DIR "/window-sam-hall-lost.png");
}

// The Xoc Dia table as its host: holding the S key shakes the bowl (the window's strong samples,
// one a frame) and letting it go calms it, the shake request then leaves 1.8 s after the shake
// began; a mouse drag across the table opens the bowl.
namespace xocdia_window {

size_t sent(unsigned int type) {
    const auto& all = MpClientManager::getInstance()->getQueuedMessages();
    return static_cast<size_t>(
        std::count_if(all.begin(), all.end(), [type](const auto& m) { return m->getType() == type; }));
}

}  // namespace xocdia_window

TEST_F(Window, AtAXocDiaTableTheSKeyShakesTheBowlAsHostAndAMouseDragOpensIt) {
    // One frame of the program's loop: the window's events, then the stage.
    auto frame = [this] {
        window->handleEvents();
        rig.frame();
    };
    auto frames = [&frame](int n) {
        for (int k = 0; k < n; ++k)
            frame();
    };
    auto mouse = [this](Uint32 type, int x, int y) {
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
    };
    auto playsOf = [this](const std::string& file) {
        size_t n = 0;
        for (const engine::AudioCall& call : rig.audio().calls())
            n += call.what == "play" && call.file == file;
        return n;
    };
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
    const size_t shakes = xocdia_window::sent(145);
    frames(8);
    // Held for half a second: one shake, its sound, the bowl off the dish centre.
    keyEvent(SDL_KEYDOWN, SDLK_s);
    frame();
    EXPECT_TRUE(table->shaking());
    EXPECT_EQ(playsOf(XocDiaScene::kShakeSound), 1u);
    frames(19);
    EXPECT_TRUE(table->shaking());
    EXPECT_EQ(playsOf(XocDiaScene::kShakeSound), 1u);
    EXPECT_NE(table->bowl()->getPosition(), table->dishCentre());
    keyEvent(SDL_KEYUP, SDLK_s);
    frame();
    EXPECT_FALSE(table->shaking());
    EXPECT_EQ(table->bowl()->getPosition(), table->dishCentre());
    // 1.8 s after the shake began the request leaves, once.
    frames(50);
    EXPECT_EQ(xocdia_window::sent(145), shakes);
    frames(25);
    EXPECT_EQ(xocdia_window::sent(145), shakes + 1);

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
    const size_t opens = xocdia_window::sent(147);
    mouse(SDL_MOUSEBUTTONDOWN, 400, 240);
    frame();
    mouse(SDL_MOUSEMOTION, 430, 220);
    frame();
    mouse(SDL_MOUSEMOTION, 460, 200);
    frame();
    mouse(SDL_MOUSEBUTTONUP, 460, 200);
    frame();
    EXPECT_EQ(xocdia_window::sent(147), opens + 1);
    EXPECT_TRUE(table->dragLock());
    frames(45);
    EXPECT_EQ(table->bowl()->getOpacity(), 0);
}

}  // namespace
