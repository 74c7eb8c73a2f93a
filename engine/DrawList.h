// The draw list: what one visit of the running scene would paint, item by item in drawing order.
// Back ends paint it; tests read it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

class Node;

struct DrawItem {
    std::string kind;            // "sprite", "label", "color", "fade", ... set by the node class
    const Node* node = nullptr;  // the node that drew it; valid while that node lives
    AffineTransform world;       // node space to world space
    Rect rect;                   // the node's content rectangle in world space (axis-aligned bounds)
    Size size;                   // the content size in node space
    uint8_t opacity = 255;       // the node's own opacity (never cascaded)
    Color3 color;                // the node's own colour
    std::string picture;         // picture or frame name, where the node shows one
    std::string text;            // text, where the node shows one
    std::string font;            // the font file or system font name of a text
};

class DrawList {
public:
    // Appends an item filled from the node's state; the caller adds picture, text or its own kind.
    DrawItem& add(const std::string& kind, const Node& node, const AffineTransform& world);
    // Appends an empty item (for items that belong to no node, such as a fade).
    DrawItem& addBlank(const std::string& kind);
    void clear() { m_count = 0; }

    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    const DrawItem& operator[](size_t i) const { return m_items[i]; }
    const DrawItem* begin() const { return m_items.data(); }
    const DrawItem* end() const { return m_items.data() + m_count; }

    // The first item of the node, or null.
    const DrawItem* find(const Node* node) const;
    size_t count(const std::string& kind) const;
    // The texts and the pictures drawn, in drawing order.
    std::vector<std::string> texts() const;
    std::vector<std::string> pictures() const;

private:
    DrawItem& next();
    std::vector<std::string> nonEmpty(std::string DrawItem::*field) const;

    // Items are reused from frame to frame so that their strings keep their capacity.
    std::vector<DrawItem> m_items;
    size_t m_count = 0;
};

}  // namespace engine
