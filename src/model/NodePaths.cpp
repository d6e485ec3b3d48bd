// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/NodePaths.h"

#include "model/DicFiles.h"

#include <vector>

namespace gs {

QString NodeIndexPath(const TDicNode& node) {
  std::vector<int> indices;
  // Walks up to the parentless node, collecting indices from the node upward, then reverses them:
  // a node that is child 0 of the root's child 2 collects {0, 2} and gives "2/0". The root itself
  // collects nothing.
  for (const TDicNode* n = &node; n->Parent(); n = n->Parent()) indices.push_back(n->Index());
  QString path;
  for (auto i = indices.rbegin(); i != indices.rend(); ++i) {
    if (!path.isEmpty()) path += u'/';
    path += QString::number(*i);
  }
  return path;
}

TDicNode* NodeAtPath(const TDicNode& root, QStringView path) {
  const TDicNode* node = &root;
  // An empty path gives null, not the root.
  if (path.isEmpty()) return nullptr;
  for (QStringView part : path.split(u'/')) {
    bool ok = false;
    const int index = part.toInt(&ok);
    // A part that is not a number, such as the empty part in "1//2", or is out of range ends the
    // walk with null.
    if (!ok || index < 0 || index >= node->Count()) return nullptr;
    node = &node->Child(index);
  }
  return const_cast<TDicNode*>(node);
}

std::unique_ptr<TDicFile> CopyNodeChain(const TDicNode& node) {
  auto chain = std::make_unique<TDicFile>();
  if (const TDicFile* source = node.OwningFile()) chain->Info().Assign(source->Info());
  std::vector<const TDicNode*> path;
  for (const TDicNode* n = &node; n->Parent(); n = n->Parent()) path.push_back(n);
  TDicNode* parent = &chain->Root();
  // Stops early if Add returns no node.
  for (auto n = path.rbegin(); n != path.rend() && parent; ++n) {
    auto copy = std::make_unique<TDicNode>(nkRoot);
    copy->AssignOwn(**n);
    parent = parent->Add(std::move(copy));
  }
  return chain;
}

} // namespace gs
