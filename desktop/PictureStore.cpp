// The renderer's pictures.
#include "desktop/PictureStore.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/Files.h"
#include "engine/Log.h"

namespace desktop {

SDL_Texture* takeIntoTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    if (texture)
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

PictureStore::~PictureStore() {
    for (auto& entry : m_pictures) {
        if (entry.second.texture)
            SDL_DestroyTexture(entry.second.texture);
    }
}

const PictureStore::Picture& PictureStore::get(const std::string& name) {
    auto found = m_pictures.find(name);
    if (found != m_pictures.end())
        return found->second;
    Picture& picture = m_pictures[name];
    engine::Files& files = engine::Files::instance();
    if (name.empty() || !files.exists(name))
        return picture;
    SDL_Surface* surface = IMG_Load(files.fullPath(name).c_str());
    if (!surface) {
        engine::Log::print("Desktop: cannot read the picture %s: %s\n", name.c_str(), IMG_GetError());
        return picture;
    }
    picture.width = surface->w;
    picture.height = surface->h;
    picture.texture = takeIntoTexture(m_renderer, surface);
    return picture;
}

}  // namespace desktop
