// The pictures a renderer paints with, by name: each PNG decoded once from the program's search
// paths into a texture of that renderer. A name with no readable file is remembered as missing,
// and the painter shows a plain stand-in of the picture's size in its place.
#pragma once

#include <map>
#include <string>

struct SDL_Renderer;
struct SDL_Texture;

struct SDL_Surface;

namespace desktop {

// A blending texture of the surface for the renderer (null on failure); the surface is freed.
SDL_Texture* takeIntoTexture(SDL_Renderer* renderer, SDL_Surface* surface);

class PictureStore {
public:
    struct Picture {
        SDL_Texture* texture = nullptr;  // null: no file could be read
        int width = 0;
        int height = 0;
    };

    explicit PictureStore(SDL_Renderer* renderer) : m_renderer(renderer) {}
    ~PictureStore();
    PictureStore(const PictureStore&) = delete;
    PictureStore& operator=(const PictureStore&) = delete;

    // The picture of that name, decoded on first use.
    const Picture& get(const std::string& name);

private:
    SDL_Renderer* m_renderer;
    std::map<std::string, Picture> m_pictures;
};

}  // namespace desktop
