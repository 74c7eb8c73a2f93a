// The draw list: what one visit of the running scene would paint, item by item in drawing order.
// Back ends paint it; tests read it.
//
// An item names its node and reads the node's own picture and text strings rather than copying
// them, so a frame of thousands of items allocates and copies nothing; those strings stay valid
// while the node lives and keeps them. A list that outlives the frame it was made in (a render
// texture's capture) keeps copies instead.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

class Node;

struct DrawItem {
    std::string_view kind;       // "sprite", "label", "color", "fade", ... (a string literal)
    const Node* node = nullptr;  // the node that drew it; valid while that node lives
    AffineTransform world;       // node space to world space
    Rect rect;                   // the node's content rectangle in world space (axis-aligned bounds)
    Size size;                   // the content size in node space
    uint8_t opacity = 255;       // the node's own opacity (never cascaded)
    Color3 color;                // the node's own colour

    // The picture or frame name, where the node shows one; else empty.
    const std::string& picture() const { return m_picture ? *m_picture : m_ownPicture; }
    // The text, where the node shows one; else empty.
    const std::string& text() const { return m_text ? *m_text : m_ownText; }
    // The font file or system font name of a text; else empty.
    const std::string& font() const { return m_font ? *m_font : m_ownFont; }
    // The string must live as long as the item is read: a member of the node.
    void setPicture(const std::string& picture);
    void setText(const std::string& text);
    void setFont(const std::string& font);

private:
    friend class DrawList;
    const std::string* m_picture = nullptr;
    const std::string* m_text = nullptr;
    const std::string* m_font = nullptr;
    std::string m_ownPicture;
    std::string m_ownText;
    std::string m_ownFont;
    bool m_keepCopies = false;
};

class DrawList {
public:
    // Whether items point at their nodes' strings (a frame's list) or copy them (a capture).
    enum class Strings { Borrowed, Copied };

    explicit DrawList(Strings strings = Strings::Borrowed) : m_strings(strings) {}

    // Appends an item filled from the node's state; the caller adds picture, text or its own
    // kind. The kind is a string literal.
    DrawItem& add(std::string_view kind, const Node& node, const AffineTransform& world);
    // Appends an empty item (for items that belong to no node, such as a fade).
    DrawItem& addBlank(std::string_view kind);
    void clear() { m_count = 0; }

    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    const DrawItem& operator[](size_t i) const { return m_items[i]; }
    const DrawItem* begin() const { return m_items.data(); }
    const DrawItem* end() const { return m_items.data() + m_count; }

    // The first item of the node, or null.
    const DrawItem* find(const Node* node) const;
    size_t count(std::string_view kind) const;
    // The texts and the pictures drawn, in drawing order.
    std::vector<std::string> texts() const;
    std::vector<std::string> pictures() const;

private:
    DrawItem& next();
    std::vector<std::string> nonEmpty(const std::string& (DrawItem::*field)() const) const;

    // Items are reused from frame to frame.
    std::vector<DrawItem> m_items;
    size_t m_count = 0;
    Strings m_strings;
};

}  // namespace engine
