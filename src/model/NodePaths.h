// Index paths of nodes: the indices of the node and its ancestors among their siblings, from
// the root's child down, joined by "/" ("1/0/3": the second request, its first child, that
// one's fourth). Disabled nodes count, so a path names one node of the tree as the editor
// shows it.
#pragma once

#include <QString>

namespace gs {

class TDicNode;

// The path of a node under its root; empty for the root itself.
QString NodeIndexPath(const TDicNode& node);
// The node at a path under root, or null when the path names none.
TDicNode* NodeAtPath(const TDicNode& root, QStringView path);

} // namespace gs
