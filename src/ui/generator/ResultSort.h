// SPDX-License-Identifier: GPL-3.0-or-later
// Sorting result lines fast: each line's text read as a number once and its first code units
// and its length packed into the key, so that most comparisons never read the text; long lists
// sorted in two halves at once; sorted runs merged in one pass by two threads, one from the
// front and one from the back; and, during a run, the lines sorted in runs on a worker as they
// come so that the sort after the run only merges.
// Rows are indexes of the session's result lines. The worker reads the lines' texts without
// the session's lock (lines once added never move): whoever clears the results first calls
// Reset, which waits.
#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <span>
#include <thread>
#include <vector>

namespace gs {

class TResultStore;
using TResultRow = quint32;  // the index of a result line

// The order of result lines: whole numbers first by value, then the other texts, case counting
// (one total order, so sorting is well defined). The keys below sort in this order, faster.
bool ResultLess(const QString& a, const QString& b);

struct TResultKey {
  static constexpr int kHead = 16;  // code units packed into head: most names whole
  quint64 head[kHead / 4];  // the first code units, zeros after the end
  TResultRow line;
  qint32 number;
  quint32 length : 31;  // up to 2^31 - 1
  quint32 text : 1;  // not a number
};
using TResultRun = std::vector<TResultKey>;
using TResultSpan = std::span<const TResultKey>;

TResultRun ResultKeys(const TResultStore& results, const TResultRow* rows, size_t count);
// Stable: equal texts keep their order.
void SortResultRun(const TResultStore& results, TResultRun& run, Qt::SortOrder order);
// Runs sorted in order, each holding lines that came before the next run's, merged into out
// (as many places as the runs have keys): stable, one pass, two threads. The runs stay. Once
// stop is set it ends early, leaving out half written.
void MergeResultRuns(const TResultStore& results, const std::vector<TResultSpan>& runs, Qt::SortOrder order, TResultRow* out,
                     const std::atomic<bool>* stop = nullptr);
// The rows in runs of TResultSorter::kRun, each sorted, two at once where there are many and
// twoThreads allows. Once stop is set the runs not begun stay empty.
std::vector<TResultRun> SortedRuns(const TResultStore& results, const TResultRow* rows, size_t count, Qt::SortOrder order,
                                   const std::atomic<bool>& stop, bool twoThreads);
// Stable.
void SortResultLines(const TResultStore& results, std::vector<TResultRow>& rows, Qt::SortOrder order);

class TResultSorter : public QObject {
  Q_OBJECT
public:
  // Lines come in runs of at least this many (and more as they grow).
  static constexpr size_t kRun = 65536;

  TResultSorter(const TResultStore& results, QObject* parent = nullptr);
  ~TResultSorter() override;

  // During a run: rows has grown; a run of what the worker has not seen yet is sorted when
  // it is long enough and the worker is free. Ascending order.
  void Feed(const std::vector<TResultRow>& rows);
  // Sorts rows on the worker, merging the runs sorted so far, and hands the order to done on
  // this object's thread.
  void SortAll(std::vector<TResultRow> rows, Qt::SortOrder order, std::function<void(std::vector<TResultRow>)> done);
  // Stops the worker, waits for it (a run of kRun lines at most) and forgets the runs (the rows
  // are about to change or go). A sort under way is given up: its done is not called.
  void Reset();
  void Wait();

private:
  void Start(std::function<void()> work, std::function<void()> finished);

  const TResultStore& m_results;  // not owned
  std::thread m_worker;  // joined before the next work and before anything it reads goes
  std::shared_ptr<std::vector<TResultRun>> m_runs;  // sorted, covering rows [0, m_pending)
  size_t m_pending = 0;  // rows the runs cover once the one under way is added
  std::atomic<bool> m_busy{false};  // a run is being sorted
  std::atomic<bool> m_stop{false};  // set by Reset: the worker's work is of no more use
};

} // namespace gs
