// SPDX-License-Identifier: GPL-3.0-or-later
// Index paths of nodes: the indices of the node and its ancestors among their siblings, from
// the root's child down, joined by "/" ("1/0/3": the second request, its first child, that
// one's fourth). Disabled nodes count, so a path names one node of the tree as the editor
// shows it.
#pragma once

#include <QString>
#include <memory>

namespace gs {

class TDicFile;
class TDicNode;

// The path of a node under its root; empty for the root itself.
QString NodeIndexPath(const TDicNode& node);
// The node at a path under root, or null when the path names none.
TDicNode* NodeAtPath(const TDicNode& root, QStringView path);
// A dictionary of the path down to node alone: a copy of the header of node's dictionary (its
// variables) and copies of node and its ancestors, each without its other children, so that
// the copy of node lies at the same depth (the links their values call come along). Outside a
// dictionary only the nodes are copied.
std::unique_ptr<TDicFile> CopyNodeChain(const TDicNode& node);

} // namespace gs
