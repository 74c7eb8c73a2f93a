// The pictures the painter paints with, by name: each PNG decoded once from the program's search
// paths into the canvas's form. A name with no readable file is remembered as missing, and the
// painter shows a plain stand-in of the picture's size in its place.
#pragma once

#include <map>
#include <string>

#include "desktop/PixelImage.h"

namespace desktop {

class PictureStore {
public:
    struct Picture {
        PixelImage image;  // empty: no file could be read
        bool loaded() const { return !image.empty(); }
    };

    // The picture of that name, decoded on first use. The reference stays valid while the
    // store lives.
    const Picture& get(const std::string& name);

private:
    std::map<std::string, Picture> m_pictures;
};

}  // namespace desktop
