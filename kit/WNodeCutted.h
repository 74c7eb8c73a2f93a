// A node that draws its children only inside a rectangle of its own space (the player picture
// clips its pictures with it). Inside another clip it draws only where both rectangles meet, and
// nothing when they do not. Touches are not clipped.
#pragma once

#include "engine/Node.h"

class WNodeCutted : public engine::Node {
public:
    static WNodeCutted* create(const engine::Rect& rect);

    void setRect(const engine::Rect& rect) { m_rect = rect; }
    const engine::Rect& getRect() const { return m_rect; }
    // The clip rectangle in world points: moved and scaled by the node and its ancestors, a
    // mirrored axis turned back to a positive size.
    engine::Rect getViewRect() const;

    void visit(engine::DrawList& list, const engine::AffineTransform& parentWorld) override;

    WNodeCutted() = default;

private:
    engine::Rect m_rect;
};
