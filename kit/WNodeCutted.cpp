// The clipped node: its drawing goes through the engine's clip items.
#include "kit/WNodeCutted.h"

#include "engine/ClippingRect.h"

WNodeCutted* WNodeCutted::create(const engine::Rect& rect) {
    WNodeCutted* node = engine::makeNode<WNodeCutted>();
    node->setRect(rect);
    return node;
}

engine::Rect WNodeCutted::getViewRect() const {
    // The world transform turns a mirrored axis back to a positive size and keeps the
    // rectangle's own origin mirrored with it, the rectangle the clip item carries.
    return nodeToWorldTransform().apply(m_rect);
}

void WNodeCutted::visit(engine::DrawList& list, const engine::AffineTransform& parentWorld) {
    engine::visitClipped(*this, m_rect, list, parentWorld,
                         [](engine::Node& node, engine::DrawList& l, const engine::AffineTransform& w) {
                             node.engine::Node::visit(l, w);
                         });
}
