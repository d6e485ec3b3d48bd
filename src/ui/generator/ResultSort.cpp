// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/generator/ResultSort.h"

#include "documents/ResultStore.h"
#include "platform/Memory.h"
#include "platform/Text.h"
#include "platform/VectorState.h"

#include <algorithm>

namespace gs {
namespace {

bool TwoThreads(size_t count) {
  return count >= TResultSorter::kRun && std::thread::hardware_concurrency() > 1;
}

void PackHead(QStringView text, TResultKey& key) {
  std::fill(std::begin(key.head), std::end(key.head), 0);
  for (qsizetype i = 0; i < TResultKey::kHead && i < text.size(); ++i)
    key.head[i / 4] |= quint64(text[i].unicode()) << (48 - 16 * (i % 4));
}

// Three-way, in the order of ResultLess: numbers first by value, then texts by code units.
// Equal heads with one text no longer than the head: the shorter is the other's prefix.
int KeyCompare(const TResultStore& results, const TResultKey& a, const TResultKey& b) {
  if (a.text != b.text) return a.text ? 1 : -1;
  if (!a.text && a.number != b.number) return a.number < b.number ? -1 : 1;
  for (int i = 0; i < TResultKey::kHead / 4; ++i)
    if (a.head[i] != b.head[i]) return a.head[i] < b.head[i] ? -1 : 1;
  if (a.length <= TResultKey::kHead || b.length <= TResultKey::kHead)
    return a.length == b.length ? 0 : a.length < b.length ? -1 : 1;
  return results.Text(int(a.line)).compare(results.Text(int(b.line)), Qt::CaseSensitive);
}

auto LessIn(const TResultStore& results, Qt::SortOrder order) {
  return [&results, order](const TResultKey& a, const TResultKey& b) {
    return (order == Qt::AscendingOrder ? KeyCompare(results, a, b) : KeyCompare(results, b, a)) < 0;
  };
}

// Where a run's merge stands: the next key from the front is *at, from the back at[-1]; the
// run is done when at reaches stop.
struct TCursor {
  const TResultKey* at;
  const TResultKey* stop;
  size_t run;
};

template <bool kFront>
const TResultKey& Next(const TCursor& c) {
  return kFront ? *c.at : c.at[-1];
}

// A binary heap of cursors with the one whose key goes out first on top.
template <class First>
void SiftDown(std::vector<TCursor>& heap, size_t i, First first) {
  for (;;) {
    size_t best = i;
    const size_t left = 2 * i + 1, right = left + 1;
    if (left < heap.size() && first(heap[left], heap[best])) best = left;
    if (right < heap.size() && first(heap[right], heap[best])) best = right;
    if (best == i) return;
    std::swap(heap[i], heap[best]);
    i = best;
  }
}

// Takes count keys from the front of the runs (smallest first, writing forwards from out) or
// from their back (largest first, writing backwards to out[-1]). Of equal keys the earlier
// run's goes out first, so both ends make the one stable order and meet without overlap.
template <bool kFront>
void MergeEnd(const TResultStore& results, const std::vector<TResultSpan>& runs, int sign, TResultRow* out, size_t count,
              const std::atomic<bool>* stop) {
  std::vector<TCursor> heap;
  for (size_t r = 0; r < runs.size(); ++r) {
    if (runs[r].empty()) continue;
    const TResultKey* begin = runs[r].data();
    const TResultKey* end = begin + runs[r].size();
    heap.push_back(kFront ? TCursor{begin, end, r} : TCursor{end, begin, r});
  }
  const auto first = [&results, sign](const TCursor& a, const TCursor& b) {
    const int c = sign * KeyCompare(results, Next<kFront>(a), Next<kFront>(b));
    return kFront ? c < 0 || (c == 0 && a.run < b.run) : c > 0 || (c == 0 && a.run > b.run);
  };
  for (size_t i = heap.size() / 2; i-- > 0;) SiftDown(heap, i, first);
  for (size_t n = 0; n < count; ++n) {
    if (stop && n % TResultSorter::kRun == 0 && stop->load(std::memory_order_relaxed)) return;
    TCursor& top = heap.front();
    if constexpr (kFront) {
      *out++ = top.at++->line;
    } else {
      *--out = (--top.at)->line;
    }
    if (top.at == top.stop) {
      top = heap.back();
      heap.pop_back();
    }
    if (!heap.empty()) SiftDown(heap, 0, first);
  }
}

// The keys sorted in order, in two halves at once when there are many: the sorted runs.
std::vector<TResultSpan> SortInHalves(const TResultStore& results, TResultRun& keys, Qt::SortOrder order) {
  if (!TwoThreads(keys.size())) {
    SortResultRun(results, keys, order);
    return {TResultSpan(keys)};
  }
  const TResultSpan all(keys);
  const size_t half = keys.size() / 2;
  const auto sort = [&results, &keys, order](size_t from, size_t to) {
    std::stable_sort(keys.begin() + std::ptrdiff_t(from), keys.begin() + std::ptrdiff_t(to), LessIn(results, order));
  };
  std::thread first = CleanThread([&sort, half] { sort(0, half); });
  sort(half, keys.size());
  first.join();
  return {all.first(half), all.subspan(half)};
}

} // namespace

std::vector<TResultRun> SortedRuns(const TResultStore& results, const TResultRow* rows, size_t count, Qt::SortOrder order,
                                   const std::atomic<bool>& stop, bool twoThreads) {
  const size_t runCount = (count + TResultSorter::kRun - 1) / TResultSorter::kRun;
  std::vector<TResultRun> runs(runCount);
  std::atomic<size_t> next{0};
  const auto sortRuns = [&] {
    for (size_t r; !stop.load(std::memory_order_relaxed) && (r = next.fetch_add(1, std::memory_order_relaxed)) < runCount;) {
      const size_t from = r * TResultSorter::kRun;
      runs[r] = ResultKeys(results, rows + from, std::min(TResultSorter::kRun, count - from));
      SortResultRun(results, runs[r], order);
    }
  };
  if (twoThreads && runCount > 1 && TwoThreads(count)) {
    std::thread other = CleanThread(sortRuns);
    sortRuns();
    other.join();
  } else {
    sortRuns();
  }
  return runs;
}

bool ResultLess(const QString& a, const QString& b) {
  const std::optional<qint32> x = StrToIntOpt(a), y = StrToIntOpt(b);
  if (x.has_value() != y.has_value()) return x.has_value();
  if (x && *x != *y) return *x < *y;
  return a.compare(b, Qt::CaseSensitive) < 0;
}

TResultRun ResultKeys(const TResultStore& results, const TResultRow* rows, size_t count) {
  TResultRun keys(count);
  for (size_t i = 0; i < count; ++i) {
    const QStringView text = results.Text(int(rows[i]));
    const std::optional<qint32> n = StrToIntOpt(text);
    TResultKey& key = keys[i];
    key.line = rows[i];
    key.number = n.value_or(0);
    key.length = quint32(std::min<qsizetype>(text.size(), 0x7fffffff));
    key.text = !n.has_value();
    PackHead(text, key);
  }
  return keys;
}

void SortResultRun(const TResultStore& results, TResultRun& run, Qt::SortOrder order) {
  std::stable_sort(run.begin(), run.end(), LessIn(results, order));
}

void MergeResultRuns(const TResultStore& results, const std::vector<TResultSpan>& runs, Qt::SortOrder order, TResultRow* out,
                     const std::atomic<bool>* stop) {
  size_t total = 0;
  for (const TResultSpan& run : runs) total += run.size();
  const int sign = order == Qt::AscendingOrder ? 1 : -1;
  if (runs.size() == 1) {
    for (size_t i = 0; i < total; ++i) out[i] = runs.front()[i].line;
  } else if (TwoThreads(total)) {
    const size_t front = total / 2;
    std::thread back = CleanThread([&] { MergeEnd<false>(results, runs, sign, out + total, total - front, stop); });
    MergeEnd<true>(results, runs, sign, out, front, stop);
    back.join();
  } else {
    MergeEnd<true>(results, runs, sign, out, total, stop);
  }
}

void SortResultLines(const TResultStore& results, std::vector<TResultRow>& rows, Qt::SortOrder order) {
  TResultRun keys = ResultKeys(results, rows.data(), rows.size());
  MergeResultRuns(results, SortInHalves(results, keys, order), order, rows.data());
}

TResultSorter::TResultSorter(const TResultStore& results, QObject* parent)
    : QObject(parent), m_results(results), m_runs(std::make_shared<std::vector<TResultRun>>()) {}

TResultSorter::~TResultSorter() {
  Wait();
}

void TResultSorter::Wait() {
  if (m_worker.joinable()) m_worker.join();
}

void TResultSorter::Reset() {
  // Whatever the worker does is of no more use: it stops at its next run.
  m_stop.store(true, std::memory_order_relaxed);
  Wait();
  m_stop.store(false, std::memory_order_relaxed);
  m_runs = std::make_shared<std::vector<TResultRun>>();
  m_pending = 0;
}

void TResultSorter::Start(std::function<void()> work, std::function<void()> finished) {
  Wait();
  // finished, if any, runs on this object's thread; a notice for an object already gone is
  // dropped.
  m_worker = CleanThread([this, work = std::move(work), finished = std::move(finished)] {
    work();
    if (finished && !m_stop.load(std::memory_order_relaxed)) QMetaObject::invokeMethod(this, finished, Qt::QueuedConnection);
  });
}

void TResultSorter::Feed(const std::vector<TResultRow>& rows) {
  // Runs grow with the rows (an eighth of those before at least), so that a long run of the
  // job leaves tens of runs to merge, not thousands.
  if (m_busy.load(std::memory_order_acquire) || rows.size() < m_pending + std::max(kRun, m_pending / 8)) return;
  m_busy.store(true, std::memory_order_release);
  auto lines = std::make_shared<std::vector<TResultRow>>(rows.begin() + std::ptrdiff_t(m_pending), rows.end());
  m_pending = rows.size();
  // One thread: the other core is the job's.
  Start([this, runs = m_runs, lines] {
    for (TResultRun& run : SortedRuns(m_results, lines->data(), lines->size(), Qt::AscendingOrder, m_stop, false))
      if (!run.empty()) runs->push_back(std::move(run));
    m_busy.store(false, std::memory_order_release);
  }, {});
}

void TResultSorter::SortAll(std::vector<TResultRow> rows, Qt::SortOrder order, std::function<void(std::vector<TResultRow>)> done) {
  // Runs sorted ascending serve an ascending sort of the same rows; anything else starts over.
  if (order != Qt::AscendingOrder || m_pending > rows.size()) {
    Reset();
  }
  auto result = std::make_shared<std::vector<TResultRow>>(std::move(rows));
  // The run under way, if any, is waited for on the worker: the window goes on meanwhile.
  const size_t covered = m_pending;
  auto previous = std::make_shared<std::thread>(std::move(m_worker));
  Start([this, previous, runs = m_runs, result, covered, order]() mutable {
    if (previous->joinable()) previous->join();
    {
      // In runs, so that Reset is never kept waiting long.
      const std::vector<TResultRun> rest = SortedRuns(m_results, result->data() + covered, result->size() - covered, order, m_stop, true);
      std::vector<TResultSpan> spans(runs->begin(), runs->end());
      spans.insert(spans.end(), rest.begin(), rest.end());
      if (!m_stop.load(std::memory_order_relaxed)) MergeResultRuns(m_results, spans, order, result->data(), &m_stop);
    }
    // The keys, as large as the rows' texts, are of no more use.
    runs.reset();
    ReleaseFreeMemory();
  }, [result, done = std::move(done)] { done(std::move(*result)); });
  // The rows are sorted whole now: later runs start afresh.
  m_runs = std::make_shared<std::vector<TResultRun>>();
  m_pending = 0;
}

} // namespace gs
