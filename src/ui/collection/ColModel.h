// TColModel: the rows of a collection editor, a view over the TColFile in the order of the
// current sort. It keeps one pointer per line and never copies the lines.
#pragma once

#include "documents/ColFiles.h"

#include "ui/controls/ModelReorder.h"

#include <QAbstractTableModel>
#include <functional>
#include <vector>

namespace gs {

class TColModel : public TReorderable<QAbstractTableModel> {
  Q_OBJECT
public:
  enum TColumn { colLine, colRating, colGroup, colChecked, colLength, colChanged, colCount };
  // The role that carries the line's hint text (empty without a hint).
  static constexpr int HintRole = Qt::UserRole + 1;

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

  // Between the two the rows are not kept in step; the end rebuilds and re-sorts them.
  void BeginUpdate();
  void EndUpdate();
  // The file's notifications, forwarded by the editor.
  void LineInserted(TColLine& line);
  void LineDeleting(TColLine& line);
  void LineChanged(TColLine& line);
  void Retranslate();

  // Editing the text of a line in place goes here (the editor records it).
  std::function<void(TColLine&, const QString&)> OnEditText;
  bool ShowGraphics = true;

private:
  bool Less(const TColLine* a, const TColLine* b) const;
  void SortRows();

  TColFile& m_file;
  std::vector<TColLine*> m_rows;
  int m_sortColumn = colLine;
  Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
  int m_depth = 0;
  bool m_structureChanged = false;
};

// The hint as a tooltip: word-wrapped at 45 characters.
QString WrapHint(const QString& text, int width = 45);

} // namespace gs
