// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dictionary/DicDrag.h"

#include <algorithm>

namespace gs {

// The ancestors of each node are searched for in the list, and any node with a dragged ancestor is
// skipped. Example: a group dragged with one of its children carries only the group. The outer
// nodes are then copied in their order.
TNodeDrag::TNodeDrag(const TDicDocument& source, TNodeList nodes) : m_source(&source) {
  // A node inside another dragged one goes with it: only the outer ones travel.
  for (TDicNode* node : nodes) {
    bool inside = false;
    for (const TDicNode* p = node->Parent(); p && !inside; p = p->Parent())
      inside = std::find(nodes.begin(), nodes.end(), p) != nodes.end();
    if (!inside) m_nodes.push_back(node);
  }
  m_copies.Clear();
  QStringList texts;
  for (const TDicNode* node : m_nodes) {
    m_copies.AddCopy(*node);
    texts << NodeText(*node);
  }
  // The custom type carries no bytes, only marking the data as a node drag. The plain text holds
  // one line per outer node.
  setData(MimeType(), QByteArray());
  setText(texts.join(u'\n'));
}

std::optional<TDicDocument::TPlace> DropPlace(const TNodeDrag& drag, TDicNode& parent, int row, TDicNode* onto) {
  if (drag.Copies().IsEmpty()) return std::nullopt;
  // The kind of the first copy alone picks the place. Dropped onto a row, the nodes go at its end
  // when it can hold them, else just after it in its parent. Between rows, the row is clamped to
  // the parent's count, and -1 means the end.
  const quint8 kind = drag.Copies().Item(0).Kind();
  if (onto) {
    if (onto->CanContain(kind)) return TDicDocument::TPlace{onto, onto->Count()};
    TDicNode* holder = onto->Parent();
    if (holder && holder->CanContain(kind)) return TDicDocument::TPlace{holder, onto->Index() + 1};
    return std::nullopt;
  }
  if (!parent.CanContain(kind)) return std::nullopt;
  return TDicDocument::TPlace{&parent, row < 0 ? parent.Count() : std::min(row, parent.Count())};
}

bool CanDropNodes(TDicDocument& target, const TNodeDrag& drag, const TDicDocument::TPlace& place, bool move) {
  if (!place.parent || target.Blocked()) return false;
  // A move inside its own dictionary follows CanMoveNodes. A copy needs every copied kind to fit
  // the parent and room for the full count of copies.
  if (move && drag.Source() == &target) return target.CanMoveNodes(drag.Nodes(), *place.parent);
  for (qsizetype i = 0; i < drag.Copies().Count(); ++i)
    if (!place.parent->CanContain(drag.Copies().Item(i).Kind())) return false;
  return TDicDocument::NoRoomReason(*place.parent, int(drag.Copies().Count())).isEmpty();
}

bool DropNodes(TDicDocument& target, const TNodeDrag& drag, const TDicDocument::TPlace& place, bool move) {
  if (!CanDropNodes(target, drag, place, move)) return false;
  if (move && drag.Source() == &target) return target.MoveNodes(drag.Nodes(), *place.parent, place.index);
  // The copy counts as done when the insert returned any nodes.
  return !target.InsertCopies(drag.Copies(), *place.parent, place.index).empty();
}

} // namespace gs
