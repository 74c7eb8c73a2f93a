// Pictures of a frame without a window: the draw list painted into a surface with the same
// painter the window uses, and written as a PNG file. Needs no display.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/DrawList.h"
#include "engine/Geometry.h"

namespace desktop {

class Painter;

class Snapshot {
public:
    // An off-screen frame of that many pixels for the 800 x 480 design.
    explicit Snapshot(int width = 800, int height = 480);
    ~Snapshot();
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    // False (with a log line) when SDL could give no surface.
    bool isValid() const { return m_surface != nullptr; }
    // Paints the list over black.
    void paint(const engine::DrawList& list);
    // The surface painted last (ARGB8888).
    SDL_Surface* surface() const { return m_surface; }
    // The pixel at (x, y), y down, as 0xAARRGGBB.
    uint32_t pixel(int x, int y) const;
    // Writes the surface as a PNG; false (with a log line) on failure.
    bool writePng(const std::string& path) const;

    // The one step the program's --snapshot takes: paints the list and writes it.
    static bool write(const engine::DrawList& list, const std::string& path);

    // Called with the list painted last and the path each time a snapshot is written, while the
    // list's nodes still live (the tests check every frame they keep). Empty: nothing is called.
    using WriteWatch = std::function<void(const engine::DrawList& list, const std::string& path)>;
    static void setWriteWatch(WriteWatch watch);

private:
    SDL_Surface* m_surface = nullptr;
    const engine::DrawList* m_painted = nullptr;
    std::unique_ptr<Painter> m_painter;
};

}  // namespace desktop
