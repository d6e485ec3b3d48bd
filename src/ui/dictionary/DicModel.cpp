// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dictionary/DicModel.h"

#include "model/Functions.h"
#include "shell/DicDocument.h"
#include "ui/controls/HintMark.h"
#include "ui/controls/TreeColumns.h"
#include "ui/dictionary/DicDrag.h"

#include <QApplication>
#include <QPalette>
#include <unordered_map>
#include <utility>

namespace gs {
namespace {

// Header captions, each a language-string id with its fallback text, in the order of TColumn:
// Value 1, Sign, Value 2, Reach.
const TColumnCaption kColumns[] = {{3521, u"Value 1"}, {3522, u"Sign"}, {3523, u"Value 2"}, {3524, u"Reach"}};

// Resource base names indexed by node kind; KindIcon turns a name into ":/images/<name>.svg", so
// the array needs exactly NodeKindCount entries.
const char* const kKindImages[NodeKindCount] = {
    "", "node-request", "node-order", "node-selector", "node-case", "node-answer", "node-logic", "node-condition",
    "node-requisite", "node-command"};

// True for a text value made only of spaces; a text with no characters also passes, since the loop
// finds nothing to reject. Any other kind is false. Such values are drawn grey and never bold.
bool IsBlankConstant(const TValue& value) {
  if (value.Kind() != vkText) return false;
  for (QChar ch : value.Text())
    if (ch != u' ') return false;
  return true;
}

} // namespace

// One bold copy of the default font, handed out by data() for every bold cell.
TDicModel::TDicModel(TDicDocument& document, QObject* parent) : QAbstractItemModel(parent), m_document(document) {
  m_bold.setBold(true);
}

// Every index this model creates carries its TDicNode as the internal pointer, so the lookup is a
// cast. The invalid index stands for the root and yields null.
TDicNode* TDicModel::NodeAt(const QModelIndex& index) const {
  return index.isValid() ? static_cast<TDicNode*>(index.internalPointer()) : nullptr;
}

// The root has no parent and is the invalid index; any other node's row is its position among its
// parent's children.
QModelIndex TDicModel::IndexOf(const TDicNode* node, int column) const {
  if (!node || !node->Parent()) return {};
  return createIndex(node->Index(), column, const_cast<TDicNode*>(node));
}

QModelIndex TDicModel::index(int row, int column, const QModelIndex& parent) const {
  // Only column 0 of a parent has children, the usual rule for a tree model.
  if (row < 0 || column < 0 || column >= ColumnCount || parent.column() > 0) return {};
  const TDicNode& p = parent.isValid() ? *NodeAt(parent) : m_document.Dictionary().Root();
  // Example: row 2 under the invalid parent is the root's third child; a row at or past Count()
  // gives an invalid index.
  return row < p.Count() ? createIndex(row, column, &p.Child(row)) : QModelIndex();
}

QModelIndex TDicModel::parent(const QModelIndex& child) const {
  const TDicNode* node = NodeAt(child);
  // For a top-level node this asks IndexOf for the root, which returns the invalid index Qt
  // expects as a top-level parent.
  return node ? IndexOf(node->Parent()) : QModelIndex();
}

int TDicModel::rowCount(const QModelIndex& parent) const {
  // While a reset is open (a load inside an update) the tree reports no rows, so views touch no
  // node until endResetModel.
  if (parent.column() > 0 || m_mode == TMode::Reset) return 0;
  const TDicNode& p = parent.isValid() ? *NodeAt(parent) : m_document.Dictionary().Root();
  return p.Count();
}

int TDicModel::columnCount(const QModelIndex&) const {
  return ColumnCount;
}

QString TDicModel::CellTextOf(const TDicNode& node, int column) const {
  if (column == cReach) {
    // The Reach column comes only from m_reach; a node without a mark shows an empty cell.
    const auto mark = m_reach.find(&node);
    return mark == m_reach.end() ? QString() : ReachText(mark->second);
  }
  // Values that name a variable show its title: this dictionary's, not the program's.
  const TVarNamesDisplay names(&m_document.NamesOptions());
  return NodeCellText(node, column);
}

bool TDicModel::IsGrey(const TDicNode& node, int column) const {
  // A disabled node and everything under it take no part in a line.
  for (const TDicNode* n = &node; n; n = n->Parent())
    if (n->Disabled()) return true;
  if (column == cValue1 && TDicDocument::IsFixedRequest(node)) return true;
  const TValue* value = TDicDocument::ValueOfCell(node, column);
  if (!value) return false;
  // A function value is grey only when its function is hidden; other values are grey only when
  // blank.
  if (value->Kind() == vkFunc) return IsHiddenFunction(value->Function()->Id());
  return IsBlankConstant(*value);
}

bool TDicModel::IsBold(const TDicNode& node, int column) const {
  const TValue* value = TDicDocument::ValueOfCell(node, column);
  return value && value->Kind() == vkText && !IsBlankConstant(*value);
}

const TColumnLayoutDef& TDicModel::ColumnLayout() {
  // Four widths in column order, each with whether the column shows: Reach (70, false) is hidden
  // until shown.
  static const TColumnLayoutDef layout = {QStringLiteral("Dictionary"), {{200, true}, {125, true}, {125, true}, {70, false}}};
  return layout;
}

QIcon TDicModel::KindIcon(quint8 kind, bool disabled) {
  // Icons are built on first request for each kind and kept for the process; the ghosted icon is
  // made from the Disabled-mode pixmaps at 16, 24 and 32 pixels.
  static std::array<QIcon, NodeKindCount> normal, ghosted;
  // The root's kind and out-of-range kinds get an empty icon, which also keeps the index inside
  // both arrays.
  if (kind == nkRoot || kind >= NodeKindCount) return {};
  if (normal[kind].isNull()) {
    normal[kind] = QIcon(QStringLiteral(":/images/%1.svg").arg(QLatin1String(kKindImages[kind])));
    for (int size : {16, 24, 32}) ghosted[kind].addPixmap(normal[kind].pixmap(size, QIcon::Disabled));
  }
  return disabled ? ghosted[kind] : normal[kind];
}

QVariant TDicModel::data(const QModelIndex& index, int role) const {
  const TDicNode* node = NodeAt(index);
  if (!node) return {};
  const int column = index.column();
  switch (role) {
  case Qt::DisplayRole: return CellTextOf(*node, column);
  // Only the Value 1 column carries the kind icon.
  case Qt::DecorationRole: return column == cValue1 ? QVariant(KindIcon(node->Kind(), node->Disabled())) : QVariant();
  case Qt::FontRole: return IsBold(*node, column) ? QVariant(m_bold) : QVariant();
  case Qt::ForegroundRole:
    // Grey text uses the palette's disabled text colour; cells that are not grey fall through to
    // the view's default.
    if (IsGrey(*node, column)) return QApplication::palette().color(QPalette::Disabled, QPalette::Text);
    break;
  case Qt::ToolTipRole: {
    QString tip = node->Hint().IsEmpty() ? QString() : WrapHint(node->Hint().DisplayText());
    if (const auto mark = m_reach.find(node); mark != m_reach.end() && !mark->second.unreachable.isEmpty())
      tip = tip.isEmpty() ? UnreachableText(mark->second) : UnreachableText(mark->second) + u'\n' + tip;
    if (!tip.isEmpty()) return tip;
    break;
  }
  case Qt::BackgroundRole:
    // Every marked node gets a shade, including one with zero reach; unmarked rows keep the
    // default background.
    if (const auto mark = m_reach.find(node); mark != m_reach.end()) return ReachShade(mark->second, QApplication::palette());
    break;
  case Qt::TextAlignmentRole:
    if (column == cReach) return int(Qt::AlignRight | Qt::AlignVCenter);
    break;
  case kHintRole:
    // The hint mark shows only in the first column; every other cell gets an empty string.
    return column == cValue1 && !node->Hint().IsEmpty() ? node->Hint().DisplayText() : QString();
  }
  return {};
}

QVariant TDicModel::headerData(int section, Qt::Orientation orientation, int role) const {
  return ColumnHeader(kColumns, ColumnCount, section, orientation, role);
}

Qt::ItemFlags TDicModel::flags(const QModelIndex& index) const {
  const TDicNode* node = NodeAt(index);
  // While the document is blocked nothing may be dropped, though rows can still be dragged out.
  const bool open = !m_document.Blocked();
  // The top level takes drops between its rows.
  if (!node) return open ? Qt::ItemIsDropEnabled : Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
  if (open) f |= Qt::ItemIsDropEnabled;
  if (m_document.CanEdit(*node, index.column())) f |= Qt::ItemIsEditable;
  // Condition nodes are leaves, so the view draws no expander for them.
  if (node->Kind() == nkCondition) f |= Qt::ItemNeverHasChildren;
  return f;
}

// ---- Drag and drop

QStringList TDicModel::mimeTypes() const {
  return {TNodeDrag::MimeType()};
}

QMimeData* TDicModel::mimeData(const QModelIndexList& indexes) const {
  std::vector<QModelIndex> rows;
  for (const QModelIndex& index : indexes)
    if (index.isValid()) rows.push_back(index.siblingAtColumn(0));
  // In tree order, each row once.
  std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) {
    // Each node's path of rows from the top is compared lexicographically, which is tree order:
    // [0,2] < [1] < [1,0]. Paths are rebuilt for every comparison, so the cost grows with depth.
    std::vector<int> pa, pb;
    for (QModelIndex i = a; i.isValid(); i = i.parent()) pa.insert(pa.begin(), i.row());
    for (QModelIndex i = b; i.isValid(); i = i.parent()) pb.insert(pb.begin(), i.row());
    return pa < pb;
  });
  // Sorting puts equal indexes side by side, so unique leaves each row once.
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  TNodeList nodes;
  for (const QModelIndex& index : rows)
    if (TDicNode* node = NodeAt(index)) nodes.push_back(node);
  // With no valid row there is nothing to drag, and null tells Qt so.
  if (nodes.empty()) return nullptr;
  return new TNodeDrag(m_document, std::move(nodes));
}

// A drop on a row (row < 0) goes into it or after it; between rows, among parent's children.
std::optional<TDicDocument::TPlace> TDicModel::DropPlaceOf(const TNodeDrag& drag, int row, const QModelIndex& parent) const {
  TDicNode& root = m_document.Dictionary().Root();
  TDicNode* target = parent.isValid() ? NodeAt(parent) : &root;
  // A drop on a row itself: the row's parent is the container and the row is the target, which
  // DropPlace places into or after. Example: dropping onto the second child of A passes A, row -1
  // and that child.
  if (row < 0 && parent.isValid()) return DropPlace(drag, *target->Parent(), row, target);
  // A drop between rows: the parent, or the root for the top level, holds the nodes at the given
  // row.
  return DropPlace(drag, *target, row, nullptr);
}

bool TDicModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int, const QModelIndex& parent) const {
  // Only drags made by TNodeDrag are accepted; other mime data fails the cast.
  const auto* drag = dynamic_cast<const TNodeDrag*>(data);
  if (!drag) return false;
  const auto place = DropPlaceOf(*drag, row, parent);
  return place && CanDropNodes(m_document, *drag, *place, action == Qt::MoveAction);
}

bool TDicModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int, const QModelIndex& parent) {
  const auto* drag = dynamic_cast<const TNodeDrag*>(data);
  // Only move and copy are carried out, matching supportedDropActions.
  if (!drag || (action != Qt::MoveAction && action != Qt::CopyAction)) return false;
  const auto place = DropPlaceOf(*drag, row, parent);
  return place && DropNodes(m_document, *drag, *place, action == Qt::MoveAction);
}

// ---- Reach

void TDicModel::SetReach(TReachMarks marks) {
  m_reach = std::move(marks);
  AllChanged();
}

void TDicModel::ClearReach() {
  // Nothing is emitted when no marks exist, sparing the views a full repaint.
  if (m_reach.empty()) return;
  m_reach.clear();
  AllChanged();
}

// The cells of every row changed: one change of layout repaints them all.
void TDicModel::AllChanged() {
  // The two layout signals, with no persistent index changed, make the views re-read every visible
  // cell while no row moves.
  Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::NoLayoutChangeHint);
  Q_EMIT layoutChanged({}, QAbstractItemModel::NoLayoutChangeHint);
}

// ---- Changes

bool TDicModel::Attached(const TDicNode& node) const {
  const TDicNode* n = &node;
  while (n->Parent()) n = n->Parent();
  return n == &m_document.Dictionary().Root();
}

void TDicModel::BeginUpdate() {
  // Updates nest; only the outermost one resets the count of row changes.
  if (m_depth++ == 0) m_changes = 0;
}

void TDicModel::EndUpdate() {
  // An unmatched EndUpdate is ignored and inner ones only decrement. Example: Begin, Begin, End,
  // End finishes on the second End alone.
  if (m_depth == 0 || --m_depth > 0) return;
  if (m_mode == TMode::Layout) LeaveLayout();
  else if (m_mode == TMode::Reset) {
    m_mode = TMode::Rows;
    endResetModel();
  }
  // Reach dropped during the update is repainted once, now that m_depth is zero.
  TellReachGone();
}

// The tree changed: the reach it had is no longer known.
void TDicModel::ReachGoes() {
  // Marks are cleared without a signal, since this can run inside a row change; m_reachGone asks
  // TellReachGone to repaint later.
  if (m_reach.empty()) return;
  m_reach.clear();
  m_reachGone = true;
}

void TDicModel::TellReachGone() {
  // Not between the two halves of a row change.
  if (m_depth > 0 || m_inserting || m_removing || !std::exchange(m_reachGone, false)) return;
  AllChanged();
}

void TDicModel::ExpectChanges(qsizetype count) {
  // With 10 changes already told, a count of 60 gives 70 > 64, so the layout change starts before
  // the first of them. A load is left to CountChange, which opens a reset instead.
  if (m_depth > 0 && m_mode == TMode::Rows && !m_document.Dictionary().Loading() &&
      m_changes + count > kRowChangesPerUpdate)
    EnterLayout();
}

// True when the change is to be told row by row.
bool TDicModel::CountChange() {
  // In Layout or Reset mode the grouped notification already covers the change.
  if (m_mode != TMode::Rows) return false;
  if (m_document.Dictionary().Loading() && m_depth > 0) {
    // rowCount returns 0 from here until EndUpdate closes the reset.
    beginResetModel();
    m_mode = TMode::Reset;
    return false;
  }
  // Outside an update every change is told by row. Inside one, changes 1 to 64 are told by row and
  // the 65th switches to a layout change for the rest.
  if (m_depth > 0 && ++m_changes > kRowChangesPerUpdate) {
    EnterLayout();
    return false;
  }
  return true;
}

void TDicModel::EnterLayout() {
  // Qt requires the signal before the persistent indexes are read; their rows will be stale after
  // the change, so each is kept as a node and a column.
  Q_EMIT layoutAboutToBeChanged();
  m_mode = TMode::Layout;
  m_persistent = persistentIndexList();
  m_persistentNodes.clear();
  m_persistentNodes.reserve(size_t(m_persistent.size()));
  for (const QModelIndex& index : m_persistent) m_persistentNodes.emplace_back(NodeAt(index), index.column());
}

void TDicModel::LeaveLayout() {
  // Rows are found from the nodes: one pass over each parent's children, however many of its
  // rows are held.
  std::unordered_map<const TDicNode*, std::unordered_map<const TDicNode*, int>> rows;
  QModelIndexList moved;
  moved.reserve(m_persistent.size());
  for (const auto& [node, column] : m_persistentNodes) {
    // Nodes taken out of the tree, and the root, map to the invalid index, so views drop those
    // persistent indexes.
    if (!node || !node->Parent() || !Attached(*node)) {
      moved.append(QModelIndex());
      continue;
    }
    auto& siblings = rows[node->Parent()];
    // A parent's child-to-row map is built on first use, one pass over its children; later lookups
    // for the same parent cost nothing more.
    if (siblings.empty())
      for (int i = 0; i < node->Parent()->Count(); ++i) siblings.emplace(&node->Parent()->Child(i), i);
    moved.append(createIndex(siblings.at(node), column, node));
  }
  // Persistent indexes must be replaced before layoutChanged, as Qt requires.
  changePersistentIndexList(m_persistent, moved);
  m_persistent.clear();
  m_persistentNodes.clear();
  m_mode = TMode::Rows;
  Q_EMIT layoutChanged();
}

void TDicModel::NodeInserting(TDicNode& parent, int index) {
  ReachGoes();
  // When the change is grouped, m_inserting stays false, so NodeInserted calls no endInsertRows.
  if (!CountChange()) return;
  beginInsertRows(IndexOf(&parent), index, index);
  m_inserting = true;
}

void TDicModel::NodeInserted() {
  // std::exchange makes endInsertRows run only after a matching beginInsertRows.
  if (std::exchange(m_inserting, false)) endInsertRows();
  // The row change is closed, so reach dropped by this insertion can now be repainted.
  TellReachGone();
}

void TDicModel::NodeDeleting(TDicNode& node) {
  ReachGoes();
  // Set even for a grouped change, so TellReachGone waits for NodeDeleted.
  m_removing = true;
  if (!CountChange()) return;
  // The row is read while the node is still among its parent's children.
  const int row = node.Index();
  beginRemoveRows(IndexOf(node.Parent()), row, row);
}

void TDicModel::NodeDeleted() {
  m_removing = false;
  if (m_mode == TMode::Rows) endRemoveRows();
  TellReachGone();
}

void TDicModel::NodeChanged(TDicNode& node, int column) {
  ReachGoes();
  // Outside an update and outside a row change, this repaints the cleared reach at once.
  TellReachGone();
  // A node being inserted takes its options: its row is new anyway.
  if (m_mode != TMode::Rows || m_inserting || !node.Parent() || !Attached(node)) return;
  // A negative column means the whole row: columns 0 through 3.
  const QModelIndex first = IndexOf(&node, column < 0 ? 0 : column);
  const QModelIndex last = IndexOf(&node, column < 0 ? ColumnCount - 1 : column);
  Q_EMIT dataChanged(first, last);
}


} // namespace gs
