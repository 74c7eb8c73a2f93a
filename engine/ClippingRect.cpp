// The clipping node.
#include "engine/ClippingRect.h"

#include <algorithm>
#include <string_view>

namespace engine {
namespace {
// The innermost clip still open at the end of the list (its "unclip" not yet added), or null.
const DrawItem* openClip(const DrawList& list) {
    int closed = 0;
    for (size_t i = list.size(); i-- > 0;) {
        const std::string_view kind = list[i].kind;
        if (kind == "unclip") {
            ++closed;
        } else if (kind == "clip") {
            if (closed == 0)
                return &list[i];
            --closed;
        }
    }
    return nullptr;
}

Rect intersection(const Rect& a, const Rect& b) {
    const float left = std::max(a.minX(), b.minX());
    const float bottom = std::max(a.minY(), b.minY());
    return Rect(left, bottom, std::min(a.maxX(), b.maxX()) - left, std::min(a.maxY(), b.maxY()) - bottom);
}
}  // namespace

void visitClipped(Node& node, const Rect& region, DrawList& list, const AffineTransform& parentWorld,
                  void (*visitInside)(Node&, DrawList&, const AffineTransform&)) {
    if (!node.isVisible())
        return;
    AffineTransform world = parentWorld.after(node.nodeToParentTransform());
    Rect shown = world.apply(region);
    // Inside another clip only the common part shows: the item carries it, so a painter needs no
    // stack of its own. A clip outside the enclosing one shows nothing at all.
    if (const DrawItem* outer = openClip(list)) {
        if (!outer->rect.intersects(shown))
            return;
        shown = intersection(outer->rect, shown);
    }
    DrawItem& clip = list.add("clip", node, world);
    clip.rect = shown;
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
