// SPDX-License-Identifier: GPL-3.0-or-later
// TResultModel: the generator panel's Result page, one row a line of the session's results.
// It takes the count of lines under the session's lock and reads the lines below it without.
// A line that was sent to a collection is drawn grey. Column 1 holds the seed a line was drawn
// from, empty for a line without one; the page hides it unless the user shows it.
#pragma once

#include <QAbstractTableModel>
#include <functional>
#include <memory>
#include <vector>

namespace gs {

class TColLine;
class TResultSorter;
class TResultStore;
class TSession;

// A result line sent to a collection carries the mark in its Checked flag: the summary counts
// it and the session file keeps it.
bool IsSent(const TResultStore& results, int line);
void MarkSent(TResultStore& results, int line);

class TResultModel : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit TResultModel(TSession& session, QObject* parent = nullptr);
  ~TResultModel() override;

  enum TColumn { colText, colSeed, colCount };

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  void sort(int column, Qt::SortOrder order) override;

  // Takes the session's lines again (in session order, or sorted as last asked).
  void Reload();
  // Sorts the rows on a worker thread and shows the order when it is ready, unless the rows
  // changed meanwhile; the window stays responsive while a million lines are sorted.
  void SortLater(Qt::SortOrder order);
  // During a run that will be sorted: the lines are sorted in runs as they come, so that
  // SortLater only merges.
  void SetPresort(bool on);
  void WaitForSorter();
  std::function<void()> OnSorted;
  // During a run: the lines the job added since the last call come in at the end.
  void Refresh();
  // While the progress display covers the list the view is not told of new rows: laying out a
  // million rows again at every refresh would take the job's time. Letting go shows them, or
  // leaves them to a SortLater under way, which shows them sorted.
  void Hold(bool on);
  // During a run the view is told of new rows while there are few, and then each time they
  // have doubled: it lays out every row again each time. The end of the run shows the rest (or
  // leaves them to a SortLater under way).
  static constexpr size_t kFewRows = 20000;
  void SetRunning(bool on);
  // Before the session lets go of its lines.
  void Clear();
  // The index of the row's line among the session's results.
  int LineAt(int row) const { return int(m_rows[size_t(row)]); }
  // The lines' texts, one a line, and copies in the collection buffer.
  QString Copy(const std::vector<int>& rows) const;
  // Line objects for a collection: the rows' lines without the sent mark.
  std::vector<std::unique_ptr<TColLine>> LinesToSend(const std::vector<int>& rows) const;
  // Marks the rows sent and repaints them.
  void MarkRowsSent(const std::vector<int>& rows);
  // The rows that show these lines of the session, in row order; the lines changed in place.
  std::vector<int> RowsOf(const std::vector<int>& lines) const;
  void LinesChanged(const std::vector<int>& lines);

private:
  // Under the session's lock: the lines' texts are read.
  void SortRows();
  void ShowHeldRows();

  TSession& m_session;
  std::vector<quint32> m_rows;  // indexes of the session's result lines
  size_t m_shown = 0;  // the rows the view knows of, the first of m_rows
  quint64 m_generation = 0;  // moves with every change of the rows
  quint64 m_sortGeneration = 0;  // the generation SortLater works for
  TResultSorter* m_sorter;    // owned as a child
  bool m_presort = false;
  bool m_hold = false;
  bool m_running = false;
  bool m_sorted = false;
  Qt::SortOrder m_order = Qt::AscendingOrder;
};

} // namespace gs
