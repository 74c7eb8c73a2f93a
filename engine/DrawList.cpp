// The draw list.
#include "engine/DrawList.h"

#include "engine/Node.h"

namespace engine {

DrawItem& DrawList::next() {
    if (m_count == m_items.size())
        m_items.emplace_back();
    DrawItem& item = m_items[m_count++];
    item.picture.clear();
    item.text.clear();
    item.font.clear();
    return item;
}

DrawItem& DrawList::add(const std::string& kind, const Node& node, const AffineTransform& world) {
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

DrawItem& DrawList::addBlank(const std::string& kind) {
    DrawItem& item = next();
    item = DrawItem();
    item.kind = kind;
    return item;
}

const DrawItem* DrawList::find(const Node* node) const {
    for (const DrawItem& item : *this) {
        if (item.node == node)
            return &item;
    }
    return nullptr;
}

size_t DrawList::count(const std::string& kind) const {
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

std::vector<std::string> DrawList::nonEmpty(std::string DrawItem::*field) const {
    std::vector<std::string> out;
    for (const DrawItem& item : *this) {
        if (!(item.*field).empty())
            out.push_back(item.*field);
    }
    return out;
}

}  // namespace engine
