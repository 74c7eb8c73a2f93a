// Off-screen frames.
#include "desktop/Snapshot.h"

#include <SDL_image.h>

#include "desktop/Painter.h"
#include "engine/Log.h"

namespace desktop {
namespace {
// Paints a draw list into an ARGB surface of its own and saves that as a PNG, then tells the one
// watch that all snapshots share.
Snapshot::WriteWatch& writeWatch() {
    static Snapshot::WriteWatch watch;
    return watch;
}
}  // namespace

void Snapshot::setWriteWatch(WriteWatch watch) {
    writeWatch() = std::move(watch);
}

Snapshot::Snapshot(int width, int height) {
    m_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!m_surface) {
        engine::Log::print("Desktop: no off-screen surface: %s\n", SDL_GetError());
        return;
    }
    // Made only once there is a surface, so paint() needs to test m_surface alone.
    m_painter = std::make_unique<Painter>();
}

Snapshot::~Snapshot() {
    m_painter.reset();
    if (m_surface)
        SDL_FreeSurface(m_surface);
}

void Snapshot::paint(const engine::DrawList& list) {
    if (m_surface) {
        m_painter->paint(list, m_surface);
        // Only the address is kept: the list must still be alive when writePng() hands it to the
        // watch.
        m_painted = &list;
    }
}

uint32_t Snapshot::pixel(int x, int y) const {
    if (!m_surface || x < 0 || y < 0 || x >= m_surface->w || y >= m_surface->h)
        return 0;
    // The pitch counts bytes, so the row is found in bytes before it is read as 32-bit pixels.
    const auto* row = static_cast<const uint8_t*>(m_surface->pixels) + y * m_surface->pitch;
    return reinterpret_cast<const uint32_t*>(row)[x];
}

bool Snapshot::writePng(const std::string& path) const {
    if (!m_surface || IMG_SavePNG(m_surface, path.c_str()) != 0) {
        engine::Log::print("Desktop: cannot write the snapshot %s: %s\n", path.c_str(), IMG_GetError());
        return false;
    }
    // Reached only after a successful save; a surface that was never painted has no list to
    // report.
    if (m_painted && writeWatch())
        writeWatch()(*m_painted, path);
    return true;
}

bool Snapshot::write(const engine::DrawList& list, const std::string& path) {
    Snapshot snapshot;
    if (!snapshot.isValid())
        return false;
    snapshot.paint(list);
    return snapshot.writePng(path);
}

}  // namespace desktop
