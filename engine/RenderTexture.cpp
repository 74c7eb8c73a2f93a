// The off-screen picture.
#include "engine/RenderTexture.h"

#include <cassert>

namespace engine {

// Records subtrees into a draw list of its own instead of painting them. Between begin and end,
// each capture appends one subtree to that list through visit, while an ordinary draw adds just a
// single item that stands for the whole picture.
RenderTexture* RenderTexture::create(int width, int height) {
    RenderTexture* texture = makeNode<RenderTexture>();
    texture->setContentSize(Size(float(width), float(height)));
    return texture;
}

void RenderTexture::beginWithClear(const Color4& clear) {
    // Dropping the old items here, not in end(), keeps a finished capture readable until the next
    // one begins.
    m_capture.clear();
    m_clear = clear;
    m_capturing = true;
    ++m_captures;
}

void RenderTexture::capture(Node* node) {
    assert(m_capturing && "capture() comes between begin() and end().");
    assert(node && "capture() needs a node.");
    AffineTransform parent =
        node->getParent() ? node->getParent()->nodeToWorldTransform() : AffineTransform();
    node->visit(m_capture, parent);
}

void RenderTexture::draw(DrawList& list, const AffineTransform& world) {
    list.add("render-texture", *this, world);
}

}  // namespace engine
