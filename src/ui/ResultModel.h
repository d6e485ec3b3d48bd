// TResultModel: the generator panel's Result page, one row a line of the session's results,
// read under the session's lock. A line that was sent to a collection is drawn grey.
#pragma once

#include <QAbstractListModel>
#include <vector>

namespace gs {

class TColLine;
class TSession;

// A result line sent to a collection carries the mark in its Checked flag: the summary counts
// it and the session file keeps it.
bool IsSent(const TColLine& line);
void MarkSent(TColLine& line);

// The order of result lines: whole numbers first by value, then the other texts, case counting
// (one total order, so sorting is well defined).
bool ResultLess(const QString& a, const QString& b);

class TResultModel : public QAbstractListModel {
  Q_OBJECT
public:
  explicit TResultModel(TSession& session, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  void sort(int column, Qt::SortOrder order) override;

  // Takes the session's lines again (in session order, or sorted as last asked).
  void Reload();
  // During a run: the lines the job added since the last call come in at the end.
  void Refresh();
  // Before the session lets go of its lines.
  void Clear();
  TColLine* LineAt(int row) const { return m_rows[size_t(row)]; }
  // The lines' texts, one a line, and copies in the collection buffer.
  QString Copy(const std::vector<int>& rows) const;
  // Marks the rows sent and repaints them.
  void MarkRowsSent(const std::vector<int>& rows);

private:
  TSession& m_session;
  std::vector<TColLine*> m_rows;
  bool m_sorted = false;
  Qt::SortOrder m_order = Qt::AscendingOrder;
};

} // namespace gs
