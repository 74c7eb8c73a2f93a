// The clipping node.
#include "engine/ClippingRect.h"

namespace engine {

void visitClipped(Node& node, const Rect& region, DrawList& list, const AffineTransform& parentWorld,
                  void (*visitInside)(Node&, DrawList&, const AffineTransform&)) {
    if (!node.isVisible())
        return;
    AffineTransform world = parentWorld.after(node.nodeToParentTransform());
    DrawItem& clip = list.add("clip", node, world);
    clip.rect = world.apply(region);
    visitInside(node, list, parentWorld);
    list.add("unclip", node, world);
}

ClippingRect* ClippingRect::create() {
    return makeNode<ClippingRect>();
}

ClippingRect* ClippingRect::create(const Rect& region) {
    ClippingRect* node = create();
    node->setClippingRegion(region);
    return node;
}

bool ClippingRect::containsWorldPoint(const Vec2& world) const {
    return m_region.contains(convertToNodeSpace(world));
}

void ClippingRect::visit(DrawList& list, const AffineTransform& parentWorld) {
    if (!m_enabled) {
        Node::visit(list, parentWorld);
        return;
    }
    visitClipped(*this, m_region, list, parentWorld,
                 [](Node& node, DrawList& l, const AffineTransform& w) { node.Node::visit(l, w); });
}

bool ClippingRect::passesTouchesToChildren(const Vec2& world) const {
    return !m_enabled || containsWorldPoint(world);
}

}  // namespace engine
