// An off-screen picture: a capture of subtrees drawn into it, kept as their draw list. The back
// end that paints can turn the capture into pixels (or a file); headless it is inspected.
#pragma once

#include "engine/DrawList.h"
#include "engine/Node.h"

namespace engine {

class RenderTexture : public Node {
public:
    static RenderTexture* create(int width, int height);

    // Starts a new capture on the given background.
    void beginWithClear(const Color4& clear);
    void begin() { beginWithClear(Color4(0, 0, 0, 0)); }
    // Adds the subtree, drawn where it stands in its parent (or at its own position, alone).
    void capture(Node* node);
    void end() { m_capturing = false; }
    bool isCapturing() const { return m_capturing; }

    const DrawList& getCapture() const { return m_capture; }
    const Color4& getClearColor() const { return m_clear; }
    size_t getCaptureCount() const { return m_captures; }

    RenderTexture() = default;

protected:
    void draw(DrawList& list, const AffineTransform& world) override;

private:
    DrawList m_capture{DrawList::Strings::Copied};
    Color4 m_clear{0, 0, 0, 0};
    bool m_capturing = false;
    size_t m_captures = 0;
};

}  // namespace engine
