#include "model/NodePaths.h"

#include "model/DicNodes.h"

#include <vector>

namespace gs {

QString NodeIndexPath(const TDicNode& node) {
  std::vector<int> indices;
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
  if (path.isEmpty()) return nullptr;
  for (QStringView part : path.split(u'/')) {
    bool ok = false;
    const int index = part.toInt(&ok);
    if (!ok || index < 0 || index >= node->Count()) return nullptr;
    node = &node->Child(index);
  }
  return const_cast<TDicNode*>(node);
}

} // namespace gs
