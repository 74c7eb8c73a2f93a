// The nine-slice sprite of the kit.
#include "kit/WScale9Sprite.h"

#include "kit/WSupport.h"

// Creates nine-slice sprites and sets a named frame only once the cache check has passed,
// returning the empty sprite otherwise.
WScale9Sprite* WScale9Sprite::create() {
    return engine::makeNode<WScale9Sprite>();
}

WScale9Sprite* WScale9Sprite::create(const std::string& name) {
    WScale9Sprite* sprite = create();
    if (WSupport::checkTextureCache(name.c_str(), true))
        sprite->setSpriteFrame(name);
    return sprite;
}
