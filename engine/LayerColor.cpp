// The colour layer.
#include "engine/LayerColor.h"

#include "engine/Stage.h"

namespace engine {

// Builds rectangle nodes of one colour: the shorter create() overloads fill in transparent black
// or the stage's visible size and pass on to the longest, which makes the node, and draw() adds a
// single item for it.
LayerColor* LayerColor::create() {
    return create(Color4(0, 0, 0, 0));
}

LayerColor* LayerColor::create(const Color4& color) {
    const Size& size = Stage::instance().getVisibleSize();
    return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(const Color4& color, float width, float height) {
    LayerColor* layer = makeNode<LayerColor>();
    layer->setColor4(color);
    layer->setContentSize(Size(width, height));
    return layer;
}

void LayerColor::setColor4(const Color4& color) {
    setColor(color.rgb());
    setOpacity(color.a);
}

void LayerColor::draw(DrawList& list, const AffineTransform& world) {
    list.add("color", *this, world);
}

}  // namespace engine
