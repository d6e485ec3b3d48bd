// SPDX-License-Identifier: GPL-3.0-or-later
// TDicModel: the dictionary's tree, one row per node under the invisible root, in three
// columns ("Value 1", "Sign", "Value 2"). The model reads the nodes themselves: each index
// points at its node, so a node keeps its rows (expanded, selected, current) through moves.
// Single changes are told row by row; an update that brings many (a sort, a paste, a large
// delete, their undo) is told as one change of layout, and a load as a reset.
#pragma once

#include "ui/controls/TreeColumns.h"
#include "shell/DicDocument.h"
#include "ui/dictionary/DicReach.h"

#include <QAbstractItemModel>
#include <QFont>
#include <QIcon>
#include <array>
#include <optional>

namespace gs {

class TDicDocument;
class TNodeDrag;
class TDicNode;
class TValue;

class TDicModel : public QAbstractItemModel {
  Q_OBJECT
public:
  enum TColumn { cValue1 = 0, cSign = 1, cValue2 = 2, cReach = 3, ColumnCount = 4 };

  explicit TDicModel(TDicDocument& document, QObject* parent = nullptr);

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Nodes are dragged within and between dictionaries (DicDrag.h).
  Qt::DropActions supportedDragActions() const override { return Qt::CopyAction | Qt::MoveAction; }
  Qt::DropActions supportedDropActions() const override { return Qt::CopyAction | Qt::MoveAction; }
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                       const QModelIndex& parent) const override;
  bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent) override;

  TDicNode* NodeAt(const QModelIndex& index) const;
  QModelIndex IndexOf(const TDicNode* node, int column = 0) const;
  // The text of a cell, as the tree shows it.
  QString CellTextOf(const TDicNode& node, int column) const;
  // The image of a kind, ghosted for a disabled node.
  static QIcon KindIcon(quint8 kind, bool disabled = false);
  // The columns' widths and which of them show, as the settings keep them (section
  // "Dictionary"): every tree of dictionary nodes lays its columns out alike.
  static const TColumnLayoutDef& ColumnLayout();

  // The reach of the nodes after an analysis: the Reach column and the rows' shades. Any change
  // of the tree takes them away.
  void SetReach(TReachMarks marks);
  void ClearReach();
  bool HasReach() const { return !m_reach.empty(); }

  // The document's notifications, forwarded by the frame.
  void BeginUpdate();
  void EndUpdate();
  void NodeInserting(TDicNode& parent, int index);
  void NodeInserted();
  void NodeDeleting(TDicNode& node);
  void NodeDeleted();
  void NodeChanged(TDicNode& node, int column);
  bool Updating() const { return m_depth > 0; }
  // The node is in the dictionary's tree (not held by a change record).
  bool Attached(const TDicNode& node) const;
  // The current update is told as one change of layout.
  bool TellsLayout() const { return m_mode == TMode::Layout; }
  // Inside an update: a change this large is told as one change of layout from the start, so
  // every held row (the current one, the open ones) keeps its node.
  void ExpectChanges(qsizetype count);

private:
  std::optional<TDicDocument::TPlace> DropPlaceOf(const TNodeDrag& drag, int row, const QModelIndex& parent) const;
  enum class TMode { Rows, Layout, Reset };
  // Many changes in one update: the rest of it is one change of layout.
  static constexpr int kRowChangesPerUpdate = 64;
  bool CountChange();
  void AllChanged();
  void ReachGoes();
  void TellReachGone();
  void EnterLayout();
  void LeaveLayout();
  bool IsGrey(const TDicNode& node, int column) const;
  bool IsBold(const TDicNode& node, int column) const;

  TDicDocument& m_document;
  QFont m_bold;
  int m_depth = 0;
  TReachMarks m_reach;
  bool m_reachGone = false;
  bool m_removing = false;  // between NodeDeleting and NodeDeleted  // dropped inside an update, to be told at its end
  int m_changes = 0;  // told row by row in this update
  TMode m_mode = TMode::Rows;
  bool m_inserting = false;  // between beginInsertRows and endInsertRows
  QModelIndexList m_persistent;  // taken when the layout change began
  std::vector<std::pair<TDicNode*, int>> m_persistentNodes;
};

} // namespace gs
