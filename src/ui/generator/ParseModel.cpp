// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/generator/ParseModel.h"

#include "engine/Session.h"
#include "formats/LangFrm.h"
#include "platform/Text.h"
#include "ui/generator/ShownValue.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <algorithm>

namespace gs {
namespace {

// Top rows carry id 0, and a child carries its group's index in m_groups plus one. Group 0's
// elements therefore have id 1, so the two kinds never collide.
constexpr quintptr kTop = 0;
// These are caption ids for headerData, in pcColumn order. The names beside them are used when no
// caption is found.
const std::uint16_t kColumnIds[pcColumnCount] = {510, 515, 511, 512, 513, 514};
const char16_t* const kColumnNames[pcColumnCount] = {u"Value", u"Size", u"Length", u"Count", u"Percent", u"Ratio"};

// What a row is compared by; a group has no percent or ratio, an element no size.
struct TSortKey {
  // The value is held by reference, so a key may only live for the single comparison it was built
  // for.
  const QString& value;
  qint64 size;
  qint64 count;
  double percent, ratio;
};

template <class T>
int Sign(T a, T b) {
  // Only operator< is used, giving -1, 0 or 1; two values neither less than the other count as
  // equal.
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Lengths and sizes ascend; counts, percentages and ratios descend, so that the largest come
// first in ascending order.
int CompareBy(int column, const TSortKey& a, const TSortKey& b) {
  switch (column) {
  // Equal values under ParseValueLess compare as 0, so the stable sorts keep their present order.
  case pcValue: return ParseValueLess(a.value, b.value) ? -1 : (ParseValueLess(b.value, a.value) ? 1 : 0);
  case pcSize: return Sign(a.size, b.size);
  // Length is the value's size in UTF-16 code units.
  case pcLength: return Sign(a.value.size(), b.value.size());
  // The swapped arguments put larger figures first: counts 5 and 9 in ascending order show 9
  // first.
  case pcCount: return Sign(b.count, a.count);
  case pcPercent: return Sign(b.percent, a.percent);
  case pcRatio: return Sign(b.ratio, a.ratio);
  // Any other column, including -1, compares equal and leaves the order as it is.
  default: return 0;
  }
}

} // namespace

bool ParseValueLess(const QString& a, const QString& b) {
  const std::optional<qint32> x = StrToIntOpt(a), y = StrToIntOpt(b);
  // A number sorts before any text: "10" comes before "abc", and "9" before "10" by value.
  if (x.has_value() != y.has_value()) return x.has_value();
  // Equal numbers, and two texts, fall through to the text comparison.
  if (x && *x != *y) return *x < *y;
  const int c = a.compare(b, Qt::CaseInsensitive);
  // Case decides only on a tie. "a" and "A" are equal without case, and then "A" (code 65) comes
  // before "a" (97).
  return c != 0 ? c < 0 : a.compare(b, Qt::CaseSensitive) < 0;
}

TParseModel::TParseModel(TSession& session, QObject* parent) : TReorderable(parent), m_session(session) {
  Reload();
}

TParseModel::TNode TParseModel::NodeOf(const QModelIndex& index) const {
  if (index.internalId() != kTop) {
    // A child's id minus one gives its group, and the row goes through that group's order to reach
    // the element.
    const int g = int(index.internalId() - 1);
    return {g, m_groups[size_t(g)].order[size_t(index.row())]};
  }
  // Top rows up to TopGroups() are named groups through m_top. Rows past them are the unnamed
  // group's elements: with 2 named groups, top row 4 is element order[2].
  if (index.row() < TopGroups()) return {m_top[size_t(index.row())], -1};
  return {m_unnamed, m_groups[size_t(m_unnamed)].order[size_t(index.row() - TopGroups())]};
}

QModelIndex TParseModel::GroupIndex(int group) const {
  return createIndex(m_topRow[size_t(group)], 0, kTop);
}

QModelIndex TParseModel::index(int row, int column, const QModelIndex& parent) const {
  if (!hasIndex(row, column, parent)) return {};
  if (!parent.isValid()) return createIndex(row, column, kTop);
  // The child's id names the group by its place in m_groups, not by its display row. That lets
  // NodeOf and parent() find the group without the current sort.
  return createIndex(row, column, quintptr(m_top[size_t(parent.row())]) + 1);
}

QModelIndex TParseModel::parent(const QModelIndex& child) const {
  if (!child.isValid() || child.internalId() == kTop) return {};
  return GroupIndex(int(child.internalId() - 1));
}

int TParseModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid())
    return TopGroups() + (m_unnamed >= 0 ? int(m_groups[size_t(m_unnamed)].elements.size()) : 0);
  // Only a named group's row in column 0 has children. Elements, including the unnamed group's top
  // rows, have none.
  if (parent.column() != 0 || parent.internalId() != kTop || parent.row() >= TopGroups()) return 0;
  return int(m_groups[size_t(m_top[size_t(parent.row())])].elements.size());
}

int TParseModel::columnCount(const QModelIndex&) const {
  return pcColumnCount;
}

bool TParseModel::IsGroup(const QModelIndex& index) const {
  return index.isValid() && NodeOf(index).element < 0;
}

QString TParseModel::Value(const QModelIndex& index) const {
  const TNode node = NodeOf(index);
  const TGroup& g = m_groups[size_t(node.group)];
  return node.element < 0 ? g.key : g.elements[size_t(node.element)].value;
}

std::optional<TParseChoice> TParseModel::Choice(const QModelIndex& index) const {
  if (!index.isValid()) return std::nullopt;
  const TNode node = NodeOf(index);
  if (node.element < 0) return std::nullopt;
  const TElement& e = m_groups[size_t(node.group)].elements[size_t(node.element)];
  return TParseChoice{e.value, e.ratio};
}

QVariant TParseModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
  const TNode node = NodeOf(index);
  const TGroup& g = m_groups[size_t(node.group)];
  const int column = index.column();
  if (node.element < 0) {
    // Group rows are drawn bold in every column.
    if (role == Qt::FontRole) {
      QFont bold = QApplication::font();
      bold.setBold(true);
      return bold;
    }
    if (role != Qt::DisplayRole) return {};
    switch (column) {
    case pcValue: return g.key;
    // A group's Size is its number of elements, and its Length is that of its key. Percent and
    // Ratio stay empty for a group.
    case pcSize: return qint64(g.elements.size());
    case pcLength: return qint64(g.key.size());
    case pcCount: return qint64(g.count);
    default: return {};
    }
  }
  const TElement& e = g.elements[size_t(node.element)];
  // When BlankPlaceholder gives text for the value, that text is shown instead and drawn in the
  // disabled text colour.
  const std::optional<QString> blank = column == pcValue ? BlankPlaceholder(e.value) : std::nullopt;
  switch (role) {
  case Qt::DisplayRole:
    switch (column) {
    case pcValue: return blank ? *blank : e.value;
    case pcLength: return qint64(e.value.size());
    case pcCount: return qint64(e.count);
    // A percent or ratio of zero or less shows an empty cell rather than 0.
    case pcPercent: return e.percent > 0 ? QVariant(ShortDecimal(e.percent)) : QVariant();
    case pcRatio: return e.ratio > 0 ? QVariant(ShortDecimal(e.ratio)) : QVariant();
    default: return {};
    }
  case Qt::ForegroundRole:
    if (blank) return QApplication::palette().color(QPalette::Disabled, QPalette::Text);
    return {};
  case Qt::TextAlignmentRole:
    // The figures are right-aligned, as their headers are.
    if (column == pcPercent || column == pcRatio) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return {};
  default: return {};
  }
}

QVariant TParseModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= pcColumnCount) return {};
  if (role == Qt::DisplayRole)
    return GetLangString(TLangSection::Captions, kColumnIds[section], QString::fromUtf16(kColumnNames[section]));
  if (role == Qt::TextAlignmentRole && (section == pcPercent || section == pcRatio))
    return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  return {};
}

Qt::ItemFlags TParseModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // Marking elements as never having children lets the view skip asking them for children.
  if (!IsGroup(index)) f |= Qt::ItemNeverHasChildren;
  return f;
}

bool TParseModel::TakeFigures(int group) {
  // The elements were appended in the parse's item order, so element i is item i. Refresh appends
  // before it calls this, so the source has at least as many items as the group has elements.
  const TParseGroup& source = m_session.SessionParse().Group(group);
  TGroup& g = m_groups[size_t(group)];
  // Percentages and ratios follow from the counts and the total.
  bool changed = g.count != source.Total();
  g.count = source.Total();
  for (size_t i = 0; i < g.elements.size(); ++i) {
    const TParseItem& item = source.Item(int(i));
    // Only a changed total or count marks the group as changed; percent and ratio are copied
    // either way.
    changed = changed || g.elements[i].count != item.Count;
    g.elements[i].count = item.Count;
    g.elements[i].percent = item.Percent;
    g.elements[i].ratio = item.Ratio;
  }
  return changed;
}

void TParseModel::Reload() {
  // The reset empties the view, and Refresh then adds every group and element as inserted rows.
  Clear();
  Refresh();
}

void TParseModel::Clear() {
  beginResetModel();
  m_groups.clear();
  m_top.clear();
  m_topRow.clear();
  m_unnamed = -1;
  endResetModel();
}

void TParseModel::Refresh() {
  bool changed = false;
  {
    // Row inserts are signalled while the lock is held. The dataChanged signals and the sort come
    // after the block ends.
    const auto lock = m_session.Lock();
    TParse& parse = m_session.SessionParse();
    // The parse has shrunk if it has fewer groups, or any group has fewer items than the model
    // holds.
    bool shrank = parse.GroupCount() < int(m_groups.size());
    for (size_t i = 0; i < m_groups.size() && !shrank; ++i)
      shrank = parse.Group(int(i)).Count() < int(m_groups[i].elements.size());
    if (shrank) {
      Clear();
      // After Clear the model holds no groups, so the second pass finds nothing shrunk and takes
      // the parse whole.
      return Refresh();
    }
    parse.ComputeAll();
    for (int gi = int(m_groups.size()); gi < parse.GroupCount(); ++gi) {
      // The unnamed group is recognised by its address. It adds no row of its own; its elements
      // become top rows below.
      const bool unnamed = &parse.Group(gi) == parse.Unnamed();
      changed = true;
      // A new named group is appended as the last group row, ahead of the unnamed group's
      // elements. The sort further down places it.
      if (!unnamed) beginInsertRows({}, TopGroups(), TopGroups());
      m_groups.push_back({parse.Group(gi).GroupName(), 0, {}, {}});
      m_topRow.push_back(unnamed ? -1 : TopGroups());
      if (unnamed) {
        m_unnamed = gi;
      } else {
        m_top.push_back(gi);
        endInsertRows();
      }
    }
    for (int gi = 0; gi < int(m_groups.size()); ++gi) {
      TGroup& g = m_groups[size_t(gi)];
      const TParseGroup& source = parse.Group(gi);
      const int had = int(g.elements.size()), has = source.Count();
      if (has > had) {
        changed = true;
        const bool top = gi == m_unnamed;
        // For the unnamed group with 3 named groups, had 5 and has 8 inserts root rows 8 to 10.
        // For a named group the same counts insert rows 5 to 7 under its row.
        const int first = (top ? TopGroups() : 0) + had;
        beginInsertRows(top ? QModelIndex() : GroupIndex(gi), first, first + has - had - 1);
        for (int i = had; i < has; ++i) {
          g.elements.push_back({source.Item(i).Element, 0, 0, 0});
          // New elements go to the end of the display order, which matches the rows just inserted.
          g.order.push_back(i);
        }
        endInsertRows();
      }
      // The figures are taken for every group, new ones included.
      if (TakeFigures(gi)) changed = true;
    }
  }
  // Nothing new: nothing to repaint or sort again (the page refreshes often during a run).
  if (!changed) return;
  const int rows = rowCount();
  // Figures may have changed in any row, so every top row and then every named group's children
  // are reported.
  if (rows > 0) Q_EMIT dataChanged(index(0, 0), index(rows - 1, pcColumnCount - 1));
  for (int row = 0; row < TopGroups(); ++row) {
    const QModelIndex parent = index(row, 0);
    const int children = rowCount(parent);
    if (children > 0) Q_EMIT dataChanged(index(0, 0, parent), index(children - 1, pcColumnCount - 1, parent));
  }
  if (m_sortColumn >= 0) SortRows();
}

bool TParseModel::Less(const TGroup& group, int a, int b) const {
  const TElement &x = group.elements[size_t(a)], &y = group.elements[size_t(b)];
  // Elements have no size, so 0 stands in both keys and the Size column leaves their order
  // unchanged.
  const int c = CompareBy(m_sortColumn, {x.value, 0, x.count, x.percent, x.ratio}, {y.value, 0, y.count, y.percent, y.ratio});
  return m_order == Qt::AscendingOrder ? c < 0 : c > 0;
}

void TParseModel::SortRows() {
  // Reorder gets three parts. keyOf turns each index into the node it shows, reorder sorts, and
  // place turns those nodes back into indexes at their new rows.
  const auto keyOf = [this](const QModelIndex& index) { return NodeOf(index); };
  const auto reorder = [this] {
    // Groups compare by key, element count and total. Percent and ratio are 0, so those columns
    // keep the group order.
    std::stable_sort(m_top.begin(), m_top.end(), [this](int a, int b) {
      const TGroup &x = m_groups[size_t(a)], &y = m_groups[size_t(b)];
      const int c = CompareBy(m_sortColumn, {x.key, qint64(x.elements.size()), x.count, 0, 0},
                              {y.key, qint64(y.elements.size()), y.count, 0, 0});
      return m_order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    // m_topRow is rebuilt for the named groups only; the unnamed group keeps -1.
    for (size_t row = 0; row < m_top.size(); ++row) m_topRow[size_t(m_top[row])] = int(row);
    for (TGroup& g : m_groups)
      std::stable_sort(g.order.begin(), g.order.end(), [this, &g](int a, int b) { return Less(g, a, b); });
  };
  const auto place = [this](const std::vector<TNode>& nodes, const QModelIndexList& before) {
    // Where each group and element is shown now.
    std::vector<std::vector<int>> rowOf(m_groups.size());
    for (size_t gi = 0; gi < m_groups.size(); ++gi) {
      const std::vector<int>& order = m_groups[gi].order;
      rowOf[gi].resize(order.size());
      // rowOf inverts order, mapping element to display row: order {2, 0, 1} gives rowOf {1, 2,
      // 0}.
      for (size_t row = 0; row < order.size(); ++row) rowOf[gi][size_t(order[row])] = int(row);
    }
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
      const TNode n = nodes[size_t(i)];
      const int column = before[i].column();
      // Each index keeps its column. A group maps to its new top row, an unnamed element to
      // TopGroups() plus its row, and any other element to its row under the group's id.
      if (n.element < 0) after.push_back(createIndex(m_topRow[size_t(n.group)], column, kTop));
      else if (n.group == m_unnamed) after.push_back(createIndex(TopGroups() + rowOf[size_t(n.group)][size_t(n.element)], column, kTop));
      else after.push_back(createIndex(rowOf[size_t(n.group)][size_t(n.element)], column, quintptr(n.group) + 1));
    }
    return after;
  };
  Reorder(keyOf, reorder, place);
}

void TParseModel::sort(int column, Qt::SortOrder order) {
  // An out-of-range column, -1 included, is ignored, so the current sort and order stay as they
  // are.
  if (column < 0 || column >= pcColumnCount) return;
  m_sortColumn = column;
  m_order = order;
  SortRows();
}

} // namespace gs
