// The desktop window: 800 x 480, "Tablora", resizable, with the design stretched to it. Paints
// each frame's draw list and turns what the person does into engine input: the mouse as touch 0
// in design coordinates, Escape as the back key (pressed and released), typed text, Backspace
// ("\b") and Return ("\n") to the focused edit box. Closing the window ends the stage;
// minimising and restoring it call the hooks the program installs. Main thread only.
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

    SDL_Window* window() const { return m_window; }
    // The window's size in pixels.
    engine::Size size() const;

private:
    DesktopWindow(engine::Stage& stage, SDL_Window* window);
    void mouse(const SDL_Event& event);
    void key(const SDL_KeyboardEvent& event);
    void windowEvent(const SDL_WindowEvent& event);
    // Typed text goes to the box being edited, if any.
    static void typeIntoFocusedBox(const std::string& text);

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
