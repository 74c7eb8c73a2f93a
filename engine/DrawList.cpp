// The draw list.
#include "engine/DrawList.h"

#include "engine/Node.h"

namespace engine {

namespace {
// Points at the node's string, or keeps a copy of it where the list keeps copies.
void keep(const std::string& value, bool copy, const std::string*& borrowed, std::string& own) {
    // In copy mode the pointer must end up null, since the accessors prefer it over the item's own
    // string.
    if (copy) {
        own = value;
        borrowed = nullptr;
    } else {
        borrowed = &value;
    }
}
}  // namespace

void DrawItem::setPicture(const std::string& picture) {
    keep(picture, m_keepCopies, m_picture, m_ownPicture);
}

void DrawItem::setText(const std::string& text) {
    keep(text, m_keepCopies, m_text, m_ownText);
}

void DrawItem::setFont(const std::string& font) {
    keep(font, m_keepCopies, m_font, m_ownFont);
}

// Hands out the next slot, growing the vector only when all are in use. clear() merely resets the
// count, so old items and their string buffers are reused. Growth can move the items, so a
// returned reference holds only until the next add.
DrawItem& DrawList::next() {
    if (m_count == m_items.size())
        m_items.emplace_back();
    DrawItem& item = m_items[m_count++];
    // A reused slot still points at strings of the previous frame's nodes, which may be gone by
    // now.
    item.m_picture = nullptr;
    item.m_text = nullptr;
    item.m_font = nullptr;
    item.m_ownPicture.clear();
    item.m_ownText.clear();
    item.m_ownFont.clear();
    // Set before the caller gets the item, because setPicture(), setText() and setFont() choose
    // between pointing and copying by it.
    item.m_keepCopies = m_strings == Strings::Copied;
    return item;
}

DrawItem& DrawList::add(std::string_view kind, const Node& node, const AffineTransform& world) {
    DrawItem& item = next();
    item.kind = kind;
    item.node = &node;
    item.world = world;
    item.size = node.getContentSize();
    item.rect = world.apply(Rect(Vec2(), item.size));
    item.opacity = node.getOpacity();
    item.color = node.getColor();
    return item;
}

DrawItem& DrawList::addBlank(std::string_view kind) {
    DrawItem& item = next();
    item.kind = kind;
    // Every public field is written here, since next() resets only the strings and the copy mode
    // and the slot may hold an old item.
    item.node = nullptr;
    item.world = AffineTransform();
    item.rect = Rect();
    item.size = Size();
    item.opacity = 255;
    item.color = Color3();
    return item;
}

const DrawItem* DrawList::find(const Node* node) const {
    for (const DrawItem& item : *this) {
        if (item.node == node)
            return &item;
    }
    return nullptr;
}

size_t DrawList::count(std::string_view kind) const {
    size_t n = 0;
    for (const DrawItem& item : *this)
        n += item.kind == kind ? 1 : 0;
    return n;
}

std::vector<std::string> DrawList::texts() const {
    return nonEmpty(&DrawItem::text);
}

std::vector<std::string> DrawList::pictures() const {
    return nonEmpty(&DrawItem::picture);
}

// The accessor is passed as a member pointer so that borrowed and copied strings read alike. The
// results are copies and outlive the list.
std::vector<std::string> DrawList::nonEmpty(const std::string& (DrawItem::*field)() const) const {
    std::vector<std::string> out;
    for (const DrawItem& item : *this) {
        const std::string& value = (item.*field)();
        if (!value.empty())
            out.push_back(value);
    }
    return out;
}

}  // namespace engine
