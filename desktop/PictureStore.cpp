// The painter's pictures.
#include "desktop/PictureStore.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/Files.h"
#include "engine/Log.h"

namespace desktop {

// Looks a name up in the map and, on a miss, adds an empty entry before trying the file, so a name
// that failed is found empty next time and neither read nor logged again.
const PictureStore::Picture& PictureStore::get(const std::string& name) {
    auto found = m_pictures.find(name);
    if (found != m_pictures.end())
        return found->second;
    // Adding to a std::map moves no other entry, so references returned earlier stay valid.
    Picture& picture = m_pictures[name];
    engine::Files& files = engine::Files::instance();
    if (name.empty() || !files.exists(name))
        return picture;
    SDL_Surface* surface = IMG_Load(files.fullPath(name).c_str());
    if (!surface) {
        engine::Log::print("Desktop: cannot read the picture %s: %s\n", name.c_str(), IMG_GetError());
        return picture;
    }
    picture.image = PixelImage::fromSurface(surface);
    SDL_FreeSurface(surface);
    return picture;
}

}  // namespace desktop
