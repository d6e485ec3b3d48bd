#include "ui/ResultSort.h"

#include "documents/ColFiles.h"
#include "platform/Text.h"

#include <algorithm>
#include <thread>

namespace gs {
namespace {

void PackHead(QStringView text, quint64 (&head)[2]) {
  head[0] = head[1] = 0;
  for (qsizetype i = 0; i < 8 && i < text.size(); ++i)
    head[i / 4] |= quint64(text[i].unicode()) << (48 - 16 * (i % 4));
}

// The order of ResultLess: numbers first by value, then texts by code units.
bool KeyLess(const TResultKey& a, const TResultKey& b) {
  if (a.text != b.text) return b.text;
  if (!a.text && a.number != b.number) return a.number < b.number;
  if (a.head[0] != b.head[0]) return a.head[0] < b.head[0];
  if (a.head[1] != b.head[1]) return a.head[1] < b.head[1];
  return a.view.compare(b.view, Qt::CaseSensitive) < 0;
}

auto LessFor(Qt::SortOrder order) {
  return [order](const TResultKey& a, const TResultKey& b) {
    return order == Qt::AscendingOrder ? KeyLess(a, b) : KeyLess(b, a);
  };
}

// Two adjacent runs, the earlier first: stable.
std::vector<TResultKey> MergeTwo(std::vector<TResultKey>& a, std::vector<TResultKey>& b, Qt::SortOrder order) {
  std::vector<TResultKey> both(a.size() + b.size());
  std::merge(a.begin(), a.end(), b.begin(), b.end(), both.begin(), LessFor(order));
  std::vector<TResultKey>().swap(a);
  std::vector<TResultKey>().swap(b);
  return both;
}

// Adjacent runs merged in pairs, earlier before later: stable. The pairs of a pass are shared
// between two threads.
std::vector<TResultKey> MergeRuns(std::vector<std::vector<TResultKey>> runs, Qt::SortOrder order) {
  if (runs.empty()) return {};
  while (runs.size() > 1) {
    const size_t pairs = runs.size() / 2;
    std::vector<std::vector<TResultKey>> merged(pairs);
    const auto mergePairs = [&](size_t from, size_t to) {
      for (size_t p = from; p < to; ++p) merged[p] = MergeTwo(runs[2 * p], runs[2 * p + 1], order);
    };
    if (pairs > 1 && std::thread::hardware_concurrency() > 1) {
      std::thread first(mergePairs, 0, pairs / 2);
      mergePairs(pairs / 2, pairs);
      first.join();
    } else {
      mergePairs(0, pairs);
    }
    if (runs.size() % 2) merged.push_back(std::move(runs.back()));
    runs = std::move(merged);
  }
  return std::move(runs.front());
}

} // namespace

bool ResultLess(const QString& a, const QString& b) {
  const std::optional<qint32> x = StrToIntOpt(a), y = StrToIntOpt(b);
  if (x.has_value() != y.has_value()) return x.has_value();
  if (x && *x != *y) return *x < *y;
  return a.compare(b, Qt::CaseSensitive) < 0;
}

std::vector<TResultKey> ResultKeys(TColLine* const* lines, size_t count) {
  std::vector<TResultKey> keys;
  keys.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const QString& text = lines[i]->Text();
    const std::optional<qint32> n = StrToIntOpt(text);
    keys.push_back({!n.has_value(), n.value_or(0), {0, 0}, text, lines[i]});
    PackHead(text, keys.back().head);
  }
  return keys;
}

void SortResultKeys(std::vector<TResultKey>& keys, Qt::SortOrder order) {
  const auto less = LessFor(order);
  // A long list is sorted in two halves at once and merged; both steps are stable.
  const auto middle = keys.begin() + std::ptrdiff_t(keys.size() / 2);
  if (keys.size() >= TResultSorter::kRun && std::thread::hardware_concurrency() > 1) {
    std::thread first([&] { std::stable_sort(keys.begin(), middle, less); });
    std::stable_sort(middle, keys.end(), less);
    first.join();
    std::inplace_merge(keys.begin(), middle, keys.end(), less);
  } else {
    std::stable_sort(keys.begin(), keys.end(), less);
  }
}

TResultSorter::TResultSorter(QObject* parent)
    : QObject(parent), m_runs(std::make_shared<std::vector<std::vector<TResultKey>>>()) {}

TResultSorter::~TResultSorter() {
  Wait();
}

void TResultSorter::Wait() {
  if (m_worker.joinable()) m_worker.join();
}

void TResultSorter::Reset() {
  Wait();
  m_runs = std::make_shared<std::vector<std::vector<TResultKey>>>();
  m_pending = 0;
}

void TResultSorter::Start(std::function<void()> work, std::function<void()> finished) {
  Wait();
  // finished, if any, runs on this object's thread; a notice for an object already gone is
  // dropped.
  m_worker = std::thread([this, work = std::move(work), finished = std::move(finished)] {
    work();
    if (finished) QMetaObject::invokeMethod(this, finished, Qt::QueuedConnection);
  });
}

void TResultSorter::Feed(const std::vector<TColLine*>& rows) {
  if (m_busy.load(std::memory_order_acquire) || rows.size() < m_pending + kRun) return;
  m_busy.store(true, std::memory_order_release);
  auto lines = std::make_shared<std::vector<TColLine*>>(rows.begin() + std::ptrdiff_t(m_pending), rows.end());
  m_pending = rows.size();
  Start([this, runs = m_runs, lines] {
    std::vector<TResultKey> keys = ResultKeys(lines->data(), lines->size());
    SortResultKeys(keys, Qt::AscendingOrder);
    runs->push_back(std::move(keys));
    // Runs of like length are merged as they come (like the carries of a binary counter), so
    // that few are left for the end, while the job still works.
    while (runs->size() >= 2 && (*runs)[runs->size() - 2].size() <= 2 * runs->back().size()) {
      std::vector<TResultKey> both = MergeTwo((*runs)[runs->size() - 2], runs->back(), Qt::AscendingOrder);
      runs->pop_back();
      runs->back() = std::move(both);
    }
    m_busy.store(false, std::memory_order_release);
  }, {});
}

void TResultSorter::SortAll(std::vector<TColLine*> rows, Qt::SortOrder order, std::function<void(std::vector<TColLine*>)> done) {
  // Runs sorted ascending serve an ascending sort of the same rows; anything else starts over.
  if (order != Qt::AscendingOrder || m_pending > rows.size()) {
    Reset();
  }
  auto result = std::make_shared<std::vector<TColLine*>>(std::move(rows));
  // The run under way, if any, is waited for on the worker: the window goes on meanwhile.
  const size_t covered = m_pending;
  auto previous = std::make_shared<std::thread>(std::move(m_worker));
  Start([previous, runs = m_runs, result, covered, order] {
    if (previous->joinable()) previous->join();
    std::vector<TResultKey> rest = ResultKeys(result->data() + covered, result->size() - covered);
    SortResultKeys(rest, order);
    std::vector<std::vector<TResultKey>> all = std::move(*runs);  // the worker's alone now
    all.push_back(std::move(rest));
    const std::vector<TResultKey> keys = MergeRuns(std::move(all), order);
    for (size_t i = 0; i < keys.size(); ++i) (*result)[i] = keys[i].line;
  }, [result, done = std::move(done)] { done(std::move(*result)); });
  // The rows are sorted whole now: later runs start afresh.
  m_runs = std::make_shared<std::vector<std::vector<TResultKey>>>();
  m_pending = 0;
}

} // namespace gs
