// A node whose children are drawn only inside a rectangle of its own space, and take no touch
// outside it. Drawing brackets the children with "clip" and "unclip" items; the "clip" item's
// rectangle is the clipping rectangle in world space.
#pragma once

#include "engine/Node.h"

namespace engine {

class ClippingRect : public Node {
public:
    static ClippingRect* create();
    static ClippingRect* create(const Rect& region);

    void setClippingRegion(const Rect& region) { m_region = region; }
    const Rect& getClippingRegion() const { return m_region; }
    // Off: children are drawn and touched as under a plain node.
    void setClippingEnabled(bool enabled) { m_enabled = enabled; }
    bool isClippingEnabled() const { return m_enabled; }
    // Whether a world point lies inside the clipping rectangle.
    bool containsWorldPoint(const Vec2& world) const;

    void visit(DrawList& list, const AffineTransform& parentWorld) override;
    bool passesTouchesToChildren(const Vec2& world) const override;

    ClippingRect() = default;

private:
    Rect m_region;
    bool m_enabled = true;
};

// Brackets a subtree's drawing with "clip" / "unclip" items for a clipping rectangle in `node`'s
// space (shared with the scroll view). Inside an enclosing clip the "clip" item's rectangle is the
// part both have in common, and a rectangle that does not meet the enclosing one draws nothing.
void visitClipped(Node& node, const Rect& region, DrawList& list, const AffineTransform& parentWorld,
                  void (*visitInside)(Node&, DrawList&, const AffineTransform&));

}  // namespace engine
