/*
 * Presents the session's result lines as a list model that holds pointers into the session's
 * results and reads them under the session's lock. Reload takes all lines again and sorts them
 * when a sort was asked; Refresh appends the lines a running job added; Clear drops the pointers.
 * Sorting puts numbers before texts, using precomputed keys and, for long lists, two threads.
 * SortLater sorts on a QThread and applies the order only if no reset or append came in between,
 * which m_generation tracks.
 */
#include "ui/ResultModel.h"

#include "engine/Session.h"
#include "platform/Text.h"
#include "shell/Buffers.h"

#include <QApplication>
#include <QPalette>
#include <QThread>
#include <algorithm>
#include <thread>

namespace gs {

bool IsSent(const TColLine& line) {
  return line.Checked();
}

void MarkSent(TColLine& line) {
  line.SetChecked(true);
}

// Numbers come before texts; two numbers compare by value, and equal numbers or two texts fall to
// a code-unit comparison: "9" < "12" < "abc" < "b" when StrToIntOpt reads the first two as
// numbers.
bool ResultLess(const QString& a, const QString& b) {
  const std::optional<qint32> x = StrToIntOpt(a), y = StrToIntOpt(b);
  if (x.has_value() != y.has_value()) return x.has_value();
  if (x && *x != *y) return *x < *y;
  return a.compare(b, Qt::CaseSensitive) < 0;
}

TResultModel::TResultModel(TSession& session, QObject* parent) : QAbstractListModel(parent), m_session(session) {
  Reload();
}

namespace {

// A result line with its text read as a number once and its first eight code units packed in
// order, so that most comparisons neither parse nor reach the texts scattered over the heap.
// Orders as ResultLess does.
struct TSortKey {
  bool text;  // not a number
  qint32 number;
  quint64 head[2];
  QStringView view;
  TColLine* line;
};

// Packs the first eight UTF-16 units, four per word from the high bits down, zero-padded: "AB"
// gives head[0] = 0x0041 << 48 | 0x0042 << 32 and head[1] = 0. Comparing the words compares these
// units in order, and equal heads leave the decision to the full text.
void PackHead(QStringView text, quint64 (&head)[2]) {
  head[0] = head[1] = 0;
  for (qsizetype i = 0; i < 8 && i < text.size(); ++i)
    head[i / 4] |= quint64(text[i].unicode()) << (48 - 16 * (i % 4));
}

bool KeyLess(const TSortKey& a, const TSortKey& b) {
  // A number sorts before a text: when only b is a text, a is the lesser.
  if (a.text != b.text) return b.text;
  // Texts all carry number 0, so values are compared only between two numbers.
  if (!a.text && a.number != b.number) return a.number < b.number;
  if (a.head[0] != b.head[0]) return a.head[0] < b.head[0];
  if (a.head[1] != b.head[1]) return a.head[1] < b.head[1];
  return a.view.compare(b.view, Qt::CaseSensitive) < 0;
}

} // namespace

void TResultModel::Reload() {
  // Bumping the generation drops the order of any sort still running.
  ++m_generation;
  beginResetModel();
  {
    const auto lock = m_session.Lock();
    const TColFile& results = m_session.Results();
    m_rows.resize(size_t(results.Count()));
    // The rows are pointers into the session's results, valid only while the session holds those
    // lines.
    for (int i = 0; i < results.Count(); ++i) m_rows[size_t(i)] = &results.Line(i);
    // Sorted in place, under the lock, when a sort was asked before.
    if (m_sorted) SortRows();
  }
  endResetModel();
}

// texts[i] is the text of lines[i]; the lines are carried, never read.
void SortLines(const std::vector<QStringView>& texts, std::vector<TColLine*>& lines, Qt::SortOrder order) {
  std::vector<TSortKey> keys;
  keys.reserve(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::optional<qint32> n = StrToIntOpt(texts[i]);
    keys.push_back({!n.has_value(), n.value_or(0), {0, 0}, texts[i], lines[i]});
    PackHead(texts[i], keys.back().head);
  }
  const auto less = [order](const TSortKey& a, const TSortKey& b) {
    // Descending swaps the arguments, so equal keys keep their original order in both directions.
    return order == Qt::AscendingOrder ? KeyLess(a, b) : KeyLess(b, a);
  };
  // A long list is sorted in two halves at once and merged; both steps are stable.
  constexpr size_t kParallelFrom = 65536;
  const auto middle = keys.begin() + std::ptrdiff_t(keys.size() / 2);
  // With 65536 or more lines and more than one hardware thread, a new thread sorts the first half
  // while this one sorts the second; the join must come before the merge.
  if (keys.size() >= kParallelFrom && std::thread::hardware_concurrency() > 1) {
    std::thread first([&] { std::stable_sort(keys.begin(), middle, less); });
    std::stable_sort(middle, keys.end(), less);
    first.join();
    std::inplace_merge(keys.begin(), middle, keys.end(), less);
  } else {
    std::stable_sort(keys.begin(), keys.end(), less);
  }
  // Only the carried pointers are written back; the lines themselves are not touched.
  for (size_t i = 0; i < keys.size(); ++i) lines[i] = keys[i].line;
}

void TResultModel::SortRows() {
  std::vector<QStringView> texts;
  texts.reserve(m_rows.size());
  for (const TColLine* line : m_rows) texts.push_back(line->Text());
  SortLines(texts, m_rows, m_order);
}

void TResultModel::SortLater(Qt::SortOrder order) {
  m_sorted = true;
  m_order = order;
  // The handler below compares this value; any later reset, append or sort bumps it.
  const quint64 generation = ++m_generation;
  // The worker gets copies of the texts (shared, not duplicated) and the line pointers, which
  // it only carries: lines freed meanwhile are never touched, and their order is dropped.
  auto texts = std::make_shared<std::vector<QString>>();
  auto lines = std::make_shared<std::vector<TColLine*>>(m_rows);
  {
    const auto lock = m_session.Lock();
    texts->reserve(m_rows.size());
    for (const TColLine* line : m_rows) texts->push_back(line->Text());
  }
  // The previous thread must have finished before its QThread object is replaced.
  WaitForSorter();
  m_sorter.reset(QThread::create([texts, lines, order] {
    const std::vector<QStringView> views(texts->begin(), texts->end());
    SortLines(views, *lines, order);
  }));
  // The handler runs on the model's thread, where the model is reset with the sorted rows and
  // OnSorted is called.
  connect(m_sorter.get(), &QThread::finished, this, [this, lines, generation] {
    // The order is dropped when the rows changed since the sort started: a newer generation or a
    // different count.
    if (generation != m_generation || lines->size() != m_rows.size()) return;
    beginResetModel();
    m_rows = std::move(*lines);
    endResetModel();
    if (OnSorted) OnSorted();
  });
  m_sorter->start();
}

void TResultModel::WaitForSorter() {
  if (m_sorter) m_sorter->wait();
}

TResultModel::~TResultModel() {
  // The worker has to end before the model goes.
  WaitForSorter();
}

void TResultModel::Refresh() {
  const auto lock = m_session.Lock();
  const TColFile& results = m_session.Results();
  const int count = results.Count();
  // Fewer lines than rows means the session's results were replaced, so everything is taken again.
  if (count < int(m_rows.size())) return Reload();
  if (count == int(m_rows.size())) return;
  // Rows appended while a sort runs make its order stale.
  ++m_generation;
  beginInsertRows({}, int(m_rows.size()), count - 1);
  // New lines go at the end, unsorted even when a sort was asked, until the next Reload.
  for (int i = int(m_rows.size()); i < count; ++i) m_rows.push_back(&results.Line(i));
  endInsertRows();
}

void TResultModel::Clear() {
  ++m_generation;
  beginResetModel();
  m_rows.clear();
  endResetModel();
}

int TResultModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TResultModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
  const TColLine& line = *m_rows[size_t(index.row())];
  const auto lock = m_session.Lock();
  switch (role) {
  // Tabs are removed from the shown text: "a\tb" shows as "ab".
  case Qt::DisplayRole: return QString(line.Text()).remove(u'\t');
  case Qt::ForegroundRole:
    // A line already sent is drawn in the disabled text colour.
    if (IsSent(line)) return QApplication::palette().color(QPalette::Disabled, QPalette::Text);
    break;
  }
  return {};
}

Qt::ItemFlags TResultModel::flags(const QModelIndex& index) const {
  // Rows can be selected but not edited.
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

void TResultModel::sort(int column, Qt::SortOrder order) {
  // Only the single column sorts, and Reload sorts synchronously.
  if (column != 0) return;
  m_sorted = true;
  m_order = order;
  Reload();
}

QString TResultModel::Copy(const std::vector<int>& rows) const {
  const auto lock = m_session.Lock();
  // The buffer is cleared even for an empty selection, which gives an empty text.
  ColBuffer().Clear();
  QString text;
  for (int row : rows) {
    const TColLine& line = *m_rows[size_t(row)];
    ColBuffer().AddCopy(line);
    // Each line ends in a line break, so rows "a" and "b" give "a\nb\n".
    text += QString(line.Text()).remove(u'\t');
    text += u'\n';
  }
  return text;
}

void TResultModel::MarkRowsSent(const std::vector<int>& rows) {
  {
    const auto lock = m_session.Lock();
    for (int row : rows) MarkSent(*m_rows[size_t(row)]);
  }
  // The repaint signals are sent after the lock is released; data, which the views call to
  // repaint, takes the lock itself.
  for (int row : rows) Q_EMIT dataChanged(index(row), index(row));
}

} // namespace gs
