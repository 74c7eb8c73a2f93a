// The desktop window: 800 x 480, "Tablora", resizable down to 640 x 384, with the design scaled
// evenly to fit it and centred. Paints each frame's draw list and turns what the person does into
// engine input: the mouse as touch 0 in design coordinates, the wheel as a scroll at the pointer,
// Escape as the back key (pressed and released), typed text, Backspace ("\b") and Return ("\n")
// as typed text (to a modal box that shows, else the focused edit box). Closing the window ends
// the stage; minimising and restoring it call the hooks the program installs. Main thread only.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/DrawList.h"
#include "engine/Geometry.h"

namespace engine {
class Stage;
}

namespace desktop {

class Painter;

class DesktopWindow {
public:
    static constexpr const char* kTitle = "Tablora";
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 480;
    // The smallest window: the design at 0.8, where the smallest texts still read.
    static constexpr int kMinimumWidth = 640;
    static constexpr int kMinimumHeight = 384;

    // Whether the environment names a display to open a window on.
    static bool displayPresent();
    // Opens the window for the stage; null (with a log line) when no window can be opened.
    static std::unique_ptr<DesktopWindow> open(engine::Stage& stage);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Feeds every waiting event to the stage (input goes in between frames).
    void handleEvents();
    void handleEvent(const SDL_Event& event);
    // Paints the list and shows it.
    void paint(const engine::DrawList& list);

    using Hook = std::function<void()>;
    void setMinimiseHooks(Hook onMinimise, Hook onRestore);
    // What minimising (true) or restoring the window does: the hooks, once per change.
    void setMinimised(bool minimised);

    SDL_Window* window() const { return m_window; }
    bool isMinimised() const { return m_minimised; }
    // The window's size in pixels.
    engine::Size size() const;

private:
    DesktopWindow(engine::Stage& stage, SDL_Window* window);
    void mouse(const SDL_Event& event);
    void key(const SDL_KeyboardEvent& event);
    void windowEvent(const SDL_WindowEvent& event);
    void wheel(const SDL_MouseWheelEvent& event);

    // The S key's shake: held, and the sign of the next sample.
    bool m_shakeHeld = false;
    double m_shakeSign = 1;
    engine::Stage& m_stage;
    SDL_Window* m_window;
    std::unique_ptr<Painter> m_painter;
    SDL_Surface* m_frame = nullptr;  // painted into when the window's pixels are of another format
    bool m_pressed = false;
    bool m_minimised = false;
    Hook m_onMinimise;
    Hook m_onRestore;
};

}  // namespace desktop
