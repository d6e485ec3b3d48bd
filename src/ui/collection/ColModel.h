// SPDX-License-Identifier: GPL-3.0-or-later
// TColModel: the rows of a collection editor, a view over the TColFile in the order of the
// current sort. It keeps one pointer per line and never copies the lines. It tells the view
// exactly which rows went, came, changed or moved, so that the selection, the focus and the
// scroll position survive an edit; only a change of very many rows resets it.
#pragma once

#include "documents/ColFiles.h"

#include "ui/controls/HintMark.h"
#include "ui/controls/ModelReorder.h"

#include <QAbstractTableModel>
#include <functional>
#include <unordered_set>
#include <vector>

namespace gs {

class TColModel : public TReorderable<QAbstractTableModel> {
  Q_OBJECT
public:
  enum TColumn { colLine, colRating, colGroup, colChecked, colLength, colChanged, colCount };
  // The role that carries the line's hint text (empty without a hint).
  static constexpr int HintRole = kHintRole;
  // More lines than this coming or going in one update reset the model: telling the view of
  // each would cost more than laying it out anew.
  static constexpr std::size_t kMostRowChanges = 2000;

  explicit TColModel(TColFile& file, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  void sort(int column, Qt::SortOrder order) override;

  TColLine* LineAt(int row) const { return m_rows[size_t(row)]; }
  int RowOf(const TColLine* line) const;  // -1 when absent
  int SortColumn() const { return m_sortColumn; }
  Qt::SortOrder SortOrder() const { return m_sortOrder; }
  bool Updating() const { return m_depth > 0; }

  // Between the two the file's notifications are gathered; the end brings the rows in step.
  void BeginUpdate();
  void EndUpdate();
  // The file's notifications, forwarded by the editor.
  void LineInserted(TColLine& line);
  void LineDeleting(TColLine& line);
  void LineChanged(TColLine& line);
  void Retranslate();

Q_SIGNALS:
  // Around one row taken from one place to another (the rows between shift by one): a view's
  // selection goes with the rows.
  void RowMoving(int from, int to);
  void RowMoved(int from, int to);

public:
  // Editing the text of a line in place goes here (the editor records it).
  std::function<void(TColLine&, const QString&)> OnEditText;
  bool ShowGraphics = true;
  // The rows a view shows now (first, last): a row that moves tells only these of the rows it
  // passes. Unset: all of them.
  std::function<std::pair<int, int>()> ShownRows;

private:
  bool Less(const TColLine* a, const TColLine* b) const;
  void SortRows();
  void Rebuild();
  void RemoveGone();
  void PlaceChanged();
  void MergeChanged();
  void MoveToPlace(int row);
  void ReorderRows(const std::function<void()>& reorder);
  void InsertComing();

  TColFile& m_file;
  std::vector<TColLine*> m_rows;
  // Gathered during an update: lines that came in (not yet rows), rows whose lines went, rows
  // whose lines changed.
  std::vector<TColLine*> m_coming;
  std::unordered_set<const TColLine*> m_comingSet, m_gone, m_changedSet;
  std::vector<TColLine*> m_changed;
  int m_sortColumn = colLine;
  Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
  int m_depth = 0;
  bool m_tooMany = false;     // the end rebuilds the rows
  bool m_allChanged = false;  // the end sorts all rows again
};

// Where row r is after the row at from went to to (the rows between shift by one).
int MovedRow(int r, int from, int to);

} // namespace gs
