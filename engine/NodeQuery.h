// Look-ups over a scene tree by what its nodes show, the checks a tap on a node must pass, and the
// tree as indented text: for screen tests through the test rig and for the program's script
// driver, so that both find and describe nodes the same way.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

class Node;

// Every node of the subtree, the root included, that `match` accepts: each node before its
// children, children in drawing order.
std::vector<Node*> findNodes(Node* root, const std::function<bool(const Node&)>& match);
// The first such node that shows exactly this text (getShownText), this picture
// (getShownPicture) or whose text was filled from this key (getTextKey); null when none does.
Node* findNodeByText(Node* root, const std::string& text);
Node* findNodeByPicture(Node* root, const std::string& picture);
Node* findNodeByTextKey(Node* root, const std::string& key);

// The node's class name without the engine's namespace: "Label", "Sprite", "WButtonSprite".
std::string nodeKind(const Node& node);
// One line: kind, tag and name where set, position in the parent, visibility, then the text key,
// text and picture where there are any.
//   Label tag=3 pos=(400, 240) visible key="label_play" text="Play"
std::string describeNode(const Node& node);
// The subtree, one describeNode() line a node, each child two spaces deeper than its parent.
std::string dumpTree(const Node& root);

// The centre of the node's content rectangle, in world coordinates.
Vec2 worldCentre(const Node& node);
// Why a touch at `point` cannot reach the node, or empty: it is not on the running scene, it or
// an ancestor is hidden, or a clipping ancestor keeps the point from its children. (Whether a
// widget in front takes the touch first only the touch itself can tell.)
std::string untappableReason(const Node& node, const Vec2& point);
// Whether `a` is drawn in front of `b`, for two nodes of one tree of which neither holds the other.
bool drawsInFrontOf(const Node& a, const Node& b);
// Whether `a` is `b` or one holds the other.
bool sameBranch(const Node& a, const Node& b);

}  // namespace engine
