// A plain rectangle of one colour and alpha; full screen (the visible size) unless sized.
#pragma once

#include "engine/Node.h"

namespace engine {

class LayerColor : public Node {
public:
    // Full screen, transparent black.
    static LayerColor* create();
    static LayerColor* create(const Color4& color);
    static LayerColor* create(const Color4& color, float width, float height);

    // The colour is the node colour, the alpha its opacity.
    void setColor4(const Color4& color);
    Color4 getColor4() const { return Color4(getColor(), getOpacity()); }

    LayerColor() = default;

protected:
    void draw(DrawList& list, const AffineTransform& world) override;
};

}  // namespace engine
