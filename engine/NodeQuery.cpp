// Node look-ups, tap checks and tree dumps.
#include "engine/NodeQuery.h"

#include <cxxabi.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Stage.h"

namespace engine {
namespace {
// Answers questions about a node tree: finding nodes by what they show, describing them as text,
// and telling whether one can be tapped or draws in front of another. Searches and dumps go down
// from a root, parent before children and children in drawing order. The tap and order checks
// instead climb the parent links with pathTo() or holds() and compare the ancestors they meet.
// Nothing here changes a node or keeps state between calls.
void collect(Node* node, const std::function<bool(const Node&)>& match, std::vector<Node*>& out) {
    if (match(*node))
        out.push_back(node);
    for (Node* child : node->getChildren())
        collect(child, match, out);
}

Node* findFirst(Node* root, const std::function<bool(const Node&)>& match) {
    if (!root)
        return nullptr;
    if (match(*root))
        return root;
    for (Node* child : root->getChildren()) {
        if (Node* found = findFirst(child, match))
            return found;
    }
    return nullptr;
}

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // Line breaks are escaped so that a text with several lines still takes one line in a
        // dump.
        if (c == '\n')
            out += "\\n";
        else if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else
            out += c;
    }
    return out + "\"";
}

std::string number(float value) {
    char buffer[32];
    // The %g format drops trailing zeros and keeps six significant digits: 100 prints as 100, 12.5
    // as 12.5.
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

// The nodes from the root of the node's tree down to the node.
std::vector<const Node*> pathTo(const Node& node) {
    std::vector<const Node*> path;
    // Each ancestor goes in at the front, so the root ends up first. The path holds at least the
    // node itself, so callers may use front() unchecked.
    for (const Node* at = &node; at; at = at->getParent())
        path.insert(path.begin(), at);
    return path;
}

bool holds(const Node& ancestor, const Node& node) {
    for (const Node* at = &node; at; at = at->getParent()) {
        if (at == &ancestor)
            return true;
    }
    return false;
}
}  // namespace

std::vector<Node*> findNodes(Node* root, const std::function<bool(const Node&)>& match) {
    std::vector<Node*> found;
    if (root)
        collect(root, match, found);
    return found;
}

Node* findNodeByText(Node* root, const std::string& text) {
    // An empty text matches nothing; otherwise the first node that shows no text would be found.
    // The picture and key searches follow the same rule.
    return findFirst(root, [&](const Node& n) { return !text.empty() && n.getShownText() == text; });
}

Node* findNodeByPicture(Node* root, const std::string& picture) {
    return findFirst(root, [&](const Node& n) { return !picture.empty() && n.getShownPicture() == picture; });
}

Node* findNodeByTextKey(Node* root, const std::string& key) {
    return findFirst(root, [&](const Node& n) { return !key.empty() && n.getTextKey() == key; });
}

std::string nodeKind(const Node& node) {
    // typeid on a reference to a polymorphic class gives the type of the actual object, so a
    // subclass is named even through a Node reference.
    const char* mangled = typeid(node).name();
    int status = 0;
    // __cxa_demangle() returns memory from malloc(), hence free() as the deleter. If it fails, the
    // raw type name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string kind = status == 0 && demangled ? demangled.get() : mangled;
    const std::string ours = "engine::";
    // Only a leading namespace is cut, so engine::LayerColor becomes LayerColor and types from
    // elsewhere keep their full name.
    if (kind.compare(0, ours.size(), ours) == 0)
        kind.erase(0, ours.size());
    return kind;
}

std::string describeNode(const Node& node) {
    std::string line = nodeKind(node);
    // Unset fields are left out to keep lines short; a tagged layer may read: LayerColor tag=3
    // pos=(10, 20.5) visible.
    if (node.getTag() != Node::kNoTag)
        line += " tag=" + std::to_string(node.getTag());
    if (!node.getName().empty())
        line += " name=" + quoted(node.getName());
    line += " pos=(" + number(node.getPositionX()) + ", " + number(node.getPositionY()) + ")";
    line += node.isVisible() ? " visible" : " hidden";
    if (!node.getTextKey().empty())
        line += " key=" + quoted(node.getTextKey());
    const std::string text = node.getShownText();
    if (!text.empty())
        line += " text=" + quoted(text);
    const std::string picture = node.getShownPicture();
    if (!picture.empty())
        line += " picture=" + quoted(picture);
    return line;
}

namespace {
void dumpInto(const Node& node, int depth, std::string& out) {
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += describeNode(node);
    out += '\n';
    for (const Node* child : node.getChildren())
        dumpInto(*child, depth + 1, out);
}
}  // namespace

std::string dumpTree(const Node& root) {
    std::string out;
    dumpInto(root, 0, out);
    return out;
}

Vec2 worldCentre(const Node& node) {
    // Half the content size is a point in the node's own space, (50, 25) for 100 by 50, so scale,
    // rotation and ancestors are all accounted for by the conversion.
    const Size& size = node.getContentSize();
    return node.convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
}

std::string untappableReason(const Node& node, const Vec2& point) {
    const Stage* stage = Stage::existing();
    const std::vector<const Node*> path = pathTo(node);
    // The first entry is the root of the node's tree, so a node in a detached tree or another
    // scene fails here.
    if (!stage || path.front() != stage->getRunningScene())
        return "is not on the running scene";
    // The path runs from the root down, so with several hidden ancestors the topmost is reported.
    // An empty result at the end means that no obstacle was found.
    for (const Node* at : path) {
        if (at->isVisible())
            continue;
        return at == &node ? "is hidden" : "is hidden: its ancestor " + describeNode(*at) + " is hidden";
    }
    // The loop stops before the node itself, because clipping concerns a node's children and not
    // the node.
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        if (!path[i]->passesTouchesToChildren(point))
            return "lies outside the clipping of " + describeNode(*path[i]);
    }
    return std::string();
}

bool sameBranch(const Node& a, const Node& b) {
    // A node holds itself, so passing the same node twice gives true.
    return holds(a, b) || holds(b, a);
}

bool drawsInFrontOf(const Node& a, const Node& b) {
    const std::vector<const Node*> pa = pathTo(a);
    const std::vector<const Node*> pb = pathTo(b);
    size_t split = 0;
    // Counts the ancestors both paths share. For S, M, A and S, M, B, C the split is 2: M is the
    // last common ancestor, and the order of A and B among its children decides.
    while (split < pa.size() && split < pb.size() && pa[split] == pb[split])
        ++split;
    if (split == 0 || split == pa.size() || split == pb.size())
        return false;  // different trees, or one holds the other
    // Siblings under their common ancestor: its children are kept in drawing order.
    const auto& children = pa[split - 1]->getChildren();
    for (const Node* child : children) {
        // Later children draw on top, so whichever branch is met first lies behind.
        if (child == pa[split])
            return false;
        if (child == pb[split])
            return true;
    }
    return false;
}

}  // namespace engine
