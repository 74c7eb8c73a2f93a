// The desktop window.
#include "desktop/DesktopWindow.h"

#include <cstdlib>

#include "desktop/Painter.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Stage.h"

namespace desktop {

// Puts the stage into an SDL window: SDL events become stage input, and each draw list is painted
// into the window's own surface. Instances come from open(), which starts SDL's video part and
// hands the window to the constructor; the destructor gives both back. handleEvents drains the
// queue and handleEvent shares the events out by kind. Pointer positions go through the stage's
// viewToDesign, so the stage is told the frame size at construction and at every size change. The
// pressed, shaking and minimised flags carry over from one event to the next.
bool DesktopWindow::displayPresent() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

std::unique_ptr<DesktopWindow> DesktopWindow::open(engine::Stage& stage) {
    // The frame goes to the window as the X server's own image, without a graphics driver.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SDL counts each successful start of the video part, so it has to be matched by one quit:
    // below when the window fails, else in the destructor.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        engine::Log::print("Desktop: no window (%s); running without one\n", SDL_GetError());
        return nullptr;
    }
    SDL_Window* window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                                          kHeight, SDL_WINDOW_RESIZABLE);
    // The painter paints into the window's own pixels, as into a snapshot's: the window shows
    // exactly what a snapshot shows, and needs no graphics driver.
    if (!window || !SDL_GetWindowSurface(window)) {
        // The error text is read before the clean-up, whose own SDL calls could replace it.
        engine::Log::print("Desktop: no window (%s); running without one\n", SDL_GetError());
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // From here the object owns the window and the started video part.
    return std::unique_ptr<DesktopWindow>(new DesktopWindow(stage, window));
}

DesktopWindow::DesktopWindow(engine::Stage& stage, SDL_Window* window)
    : m_stage(stage), m_window(window), m_painter(std::make_unique<Painter>()) {
    SDL_SetWindowMinimumSize(m_window, kMinimumWidth, kMinimumHeight);
    // Set before the first event is handled, so that its position can already be mapped to the
    // design.
    m_stage.setFrameSize(size());
    // Turns on the SDL_TEXTINPUT events that handleEvent passes to typeText.
    SDL_StartTextInput();
}

DesktopWindow::~DesktopWindow() {
    SDL_StopTextInput();
    m_painter.reset();
    if (m_frame)
        SDL_FreeSurface(m_frame);
    // The window's surface belongs to the window and goes with it; only m_frame is freed by hand.
    SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// In SDL's window coordinates, the units mouse events use too, so the frame size and the pointer
// positions agree.
engine::Size DesktopWindow::size() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    return engine::Size(static_cast<float>(w), static_cast<float>(h));
}

// Replaces both hooks and calls neither, even when the window is minimised already. An empty hook
// is allowed.
void DesktopWindow::setMinimiseHooks(Hook onMinimise, Hook onRestore) {
    m_onMinimise = std::move(onMinimise);
    m_onRestore = std::move(onRestore);
}

void DesktopWindow::handleEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        handleEvent(event);
    // A desktop has no accelerometer: while S is held the device shakes hard, plus and minus 1 on
    // both axes in turn, one sample a frame (40 a second).
    if (m_shakeHeld) {
        // The sign turns before it is used, so the first sample is -1 on both axes, the second +1.
        // It is not reset on release: the next hold goes on from the last sign.
        m_shakeSign = -m_shakeSign;
        m_stage.input().acceleration(engine::Acceleration{m_shakeSign, m_shakeSign, 0, 0});
    }
}

void DesktopWindow::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            m_stage.end();
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            mouse(event);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            key(event.key);
            break;
        case SDL_MOUSEWHEEL:
            wheel(event.wheel);
            break;
        case SDL_TEXTINPUT:
            m_stage.input().typeText(event.text.text);
            break;
        case SDL_WINDOWEVENT:
            windowEvent(event.window);
            break;
        default:
            break;
    }
}

// m_pressed keeps touch 0 in pairs: a second press while held, or a release without a press, is
// dropped, and movement counts only in between. Buttons other than the left one do nothing.
void DesktopWindow::mouse(const SDL_Event& event) {
    if (event.type == SDL_MOUSEMOTION) {
        if (m_pressed)
            m_stage.input().touchMoved(
                0, m_stage.viewToDesign(engine::Vec2(float(event.motion.x), float(event.motion.y))));
        return;
    }
    if (event.button.button != SDL_BUTTON_LEFT)
        return;
    engine::Vec2 at = m_stage.viewToDesign(engine::Vec2(float(event.button.x), float(event.button.y)));
    if (event.type == SDL_MOUSEBUTTONDOWN && !m_pressed) {
        m_pressed = true;
        m_stage.input().touchBegan(0, at);
    } else if (event.type == SDL_MOUSEBUTTONUP && m_pressed) {
        m_pressed = false;
        m_stage.input().touchEnded(0, at);
    }
}

// SDL repeats SDL_KEYDOWN while a key is held, so each case decides whether repeats count.
void DesktopWindow::key(const SDL_KeyboardEvent& event) {
    const bool down = event.type == SDL_KEYDOWN;
    switch (event.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            if (down && !event.repeat)
                m_stage.input().keyPressed(engine::kKeyBack);
            else if (!down)
                m_stage.input().keyReleased(engine::kKeyBack);
            break;
        // Repeats are let through here, so holding Backspace goes on erasing.
        case SDLK_BACKSPACE:
            if (down)
                m_stage.input().typeText("\b");
            break;
        // Repeats only set the flag again. The samples come from handleEvents, one per call, and
        // the letter itself still arrives as typed text.
        case SDLK_s:
            if (down) {
                m_shakeHeld = true;
            } else if (m_shakeHeld) {
                // Let go: one calm sample.
                m_shakeHeld = false;
                m_stage.input().acceleration(engine::Acceleration{0, 0, 0, 0});
            }
            break;
        // Return gives no SDL_TEXTINPUT event, so the line end is sent from here, once per press.
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            if (down && !event.repeat)
                m_stage.input().typeText("\n");
            break;
        default:
            break;
    }
}

void DesktopWindow::windowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        // SDL sends this for any change of size, whether the person or the program made it.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            m_stage.setFrameSize(size());
            break;
        // SDL can follow the close of the last window with SDL_QUIT, so the stage's end may be
        // called twice.
        case SDL_WINDOWEVENT_CLOSE:
            m_stage.end();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            setMinimised(true);
            break;
        // A minimised window can come back maximised, so both count as a restore; setMinimised
        // drops the second when both arrive.
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            setMinimised(false);
            break;
        default:
            break;
    }
}

void DesktopWindow::setMinimised(bool minimised) {
    if (minimised == m_minimised)
        return;
    // Changed before the hook runs, so a hook that asks isMinimised gets the new state.
    m_minimised = minimised;
    if (const Hook& hook = minimised ? m_onMinimise : m_onRestore)
        hook();
}

// Wheel events that SDL makes out of touches are left out.
void DesktopWindow::wheel(const SDL_MouseWheelEvent& event) {
    if (event.which == SDL_TOUCH_MOUSEID)
        return;
    // Where the pointer was when the wheel turned, and by how many notches (touch pads give parts).
    const engine::Vec2 at(float(event.mouseX), float(event.mouseY));
    float across = event.preciseX;
    float away = event.preciseY;
    // With flipped (natural) scrolling SDL reports the opposite signs. Turning them back gives one
    // meaning to both settings: a flipped -1.5 becomes 1.5 away from the person.
    if (event.direction == SDL_MOUSEWHEEL_FLIPPED) {
        across = -across;
        away = -away;
    }
    if (across != 0 || away != 0)
        m_stage.input().scroll(m_stage.viewToDesign(at), engine::Vec2(across, away));
}

void DesktopWindow::paint(const engine::DrawList& list) {
    // The window's pixels change place when it is resized: they are asked for every frame.
    SDL_Surface* surface = SDL_GetWindowSurface(m_window);
    // Without a surface this frame is skipped; the next call asks again.
    if (!surface)
        return;
    if (!m_painter->paint(list, surface)) {
        // A display whose pixels the painter cannot write: paint a frame beside them and let
        // SDL convert it.
        if (m_frame && (m_frame->w != surface->w || m_frame->h != surface->h)) {
            // The side frame must match the window: after a resize from 800 x 480 to 1000 x 600
            // the old one is freed and a new one made below.
            SDL_FreeSurface(m_frame);
            m_frame = nullptr;
        }
        if (!m_frame) {
            // On failure m_frame stays null, so the next frame tries again.
            m_frame = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_ARGB8888);
            if (!m_frame)
                return;
            // SDL blends surfaces that have alpha by default, which would mix the new frame with
            // the window's old pixels. Without blending the blit replaces them.
            SDL_SetSurfaceBlendMode(m_frame, SDL_BLENDMODE_NONE);
        }
        m_painter->paint(list, m_frame);
        SDL_BlitSurface(m_frame, nullptr, surface, nullptr);
    }
    // Both ways of painting end here: nothing written to the surface shows until this call.
    SDL_UpdateWindowSurface(m_window);
}

}  // namespace desktop
