// SPDX-License-Identifier: GPL-3.0-or-later
// Dragging nodes of a dictionary tree: what a drag carries (the nodes, copies of them with the
// links they call, and the document they came from) and where a drop puts them. Inside its own
// dictionary a drop moves the nodes (Ctrl: copies them); into another dictionary it copies
// them, links included, as Paste does. Either is one step of the target's history; a drop the
// rules of Cut and Paste refuse is refused while the drag is over it.
#pragma once

#include "shell/Buffers.h"
#include "shell/DicDocument.h"

#include <QMimeData>
#include <optional>

namespace gs {

class TNodeDrag : public QMimeData {
public:
  static QString MimeType() { return QStringLiteral("application/x-glossmith-dictionary-nodes"); }
  // nodes: siblings or not, in tree order (a node inside another one goes with it).
  TNodeDrag(const TDicDocument& source, TNodeList nodes);

  const TDicDocument* Source() const { return m_source; }
  const TNodeList& Nodes() const { return m_nodes; }
  const TDicBuffer& Copies() const { return m_copies; }

private:
  const TDicDocument* m_source;
  TNodeList m_nodes;
  TDicBuffer m_copies;
};

// Where a drop on a row (row < 0) or between rows (row: the place among parent's children)
// puts the nodes: into the row when it can hold their first kind, else after it, as Paste
// places them. Nothing when no place takes them.
std::optional<TDicDocument::TPlace> DropPlace(const TNodeDrag& drag, TDicNode& parent, int row, TDicNode* onto);
// Whether the drop may happen there, and doing it; move: the drag's own dictionary without Ctrl.
bool CanDropNodes(TDicDocument& target, const TNodeDrag& drag, const TDicDocument::TPlace& place, bool move);
bool DropNodes(TDicDocument& target, const TNodeDrag& drag, const TDicDocument::TPlace& place, bool move);

} // namespace gs
