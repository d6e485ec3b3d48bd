#include "ui/collection/ColModel.h"

#include "formats/LangFrm.h"
#include "platform/FileTimes.h"
#include "platform/Text.h"
#include "ui/controls/TreeColumns.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace gs {
namespace {

// Ids 3130 to 3135 in "Captions".
const TColumnCaption kColumns[TColModel::colCount] = {
    {3130, u"Line"}, {3131, u"Rating"}, {3132, u"Group"}, {3133, u"Checked"}, {3134, u"Length"}, {3135, u"Changed"},
};

} // namespace

TColModel::TColModel(TColFile& file, QObject* parent) : TReorderable(parent), m_file(file) {
  m_rows.reserve(size_t(file.Count()));
  for (int i = 0; i < file.Count(); ++i) m_rows.push_back(&file.Line(i));
  SortRows();
}

int TColModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(m_rows.size());
}

int TColModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : colCount;
}

QVariant TColModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const TColLine& line = *m_rows[size_t(index.row())];
  switch (role) {
  case Qt::DisplayRole:
    switch (index.column()) {
    case colLine: return line.Text();
    case colRating: return ShowGraphics || line.Rating() == 0 ? QString() : QString::number(line.Rating());
    case colGroup: return line.Group();
    case colChecked: return ShowGraphics ? QString() : LangString(TLangSection::Strings, line.Checked() ? 7 : 8);
    case colLength: return QString::number(line.Text().size());
    case colChanged: return CompactDateTime(line.Changed());
    }
    break;
  case Qt::EditRole:
    if (index.column() == colLine) return line.Text();
    break;
  case Qt::ToolTipRole:
    if (!line.Hint().IsEmpty()) return WrapHint(line.Hint().DisplayText());
    break;
  case HintRole:
    return line.Hint().IsEmpty() ? QString() : line.Hint().DisplayText();
  case Qt::UserRole:
    if (index.column() == colRating) return int(line.Rating());
    if (index.column() == colChecked) return line.Checked();
    break;
  case Qt::TextAlignmentRole:
    if (index.column() == colChecked) return int(Qt::AlignCenter);
    if (index.column() == colLength) return int(Qt::AlignRight | Qt::AlignVCenter);
    break;
  }
  return {};
}

QVariant TColModel::headerData(int section, Qt::Orientation orientation, int role) const {
  return ColumnHeader(kColumns, colCount, section, orientation, role);
}

Qt::ItemFlags TColModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
  if (index.column() == colLine) f |= Qt::ItemIsEditable;
  return f;
}

bool TColModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || index.column() != colLine || !checkIndex(index, CheckIndexOption::IndexIsValid)) return false;
  TColLine& line = *m_rows[size_t(index.row())];
  if (OnEditText) OnEditText(line, value.toString());
  else line.SetText(value.toString());
  return true;
}

bool TColModel::Less(const TColLine* a, const TColLine* b) const {
  const bool down = m_sortOrder == Qt::DescendingOrder;
  if (down) std::swap(a, b);
  switch (m_sortColumn) {
  case colRating: return a->Rating() < b->Rating();
  case colGroup: return a->Group() < b->Group();
  case colChecked: return a->Checked() < b->Checked();
  case colLength: return a->Text().size() < b->Text().size();
  case colChanged: return a->Changed() < b->Changed();
  default: return CompareText(a->Text(), b->Text()) < 0;
  }
}

void TColModel::SortRows() {
  const auto less = [this](const TColLine* a, const TColLine* b) { return Less(a, b); };
  if (!std::is_sorted(m_rows.begin(), m_rows.end(), less)) std::stable_sort(m_rows.begin(), m_rows.end(), less);
}

void TColModel::sort(int column, Qt::SortOrder order) {
  if (column < 0 || column >= colCount) return;
  Reorder([this](const QModelIndex& index) { return m_rows[size_t(index.row())]; },
          [&] {
            m_sortColumn = column;
            m_sortOrder = order;
            SortRows();
          },
          [this](const std::vector<TColLine*>& lines, const QModelIndexList& before) {
            // Where each row went: one pass over the new order.
            QHash<const TColLine*, int> rows;
            rows.reserve(before.size());
            for (const TColLine* line : lines) rows.insert(line, -1);
            for (int r = 0; r < int(m_rows.size()); ++r)
              if (auto it = rows.find(m_rows[size_t(r)]); it != rows.end()) *it = r;
            QModelIndexList after;
            for (int i = 0; i < before.size(); ++i) after.push_back(index(rows.value(lines[size_t(i)]), before[i].column()));
            return after;
          });
}

int TColModel::RowOf(const TColLine* line) const {
  const auto it = std::find(m_rows.begin(), m_rows.end(), line);
  return it == m_rows.end() ? -1 : int(it - m_rows.begin());
}

void TColModel::BeginUpdate() {
  if (m_depth++ == 0) {
    m_structureChanged = false;
    beginResetModel();
  }
}

void TColModel::EndUpdate() {
  if (m_depth == 0 || --m_depth > 0) return;
  if (m_structureChanged) {
    m_rows.clear();
    m_rows.reserve(size_t(m_file.Count()));
    for (int i = 0; i < m_file.Count(); ++i) m_rows.push_back(&m_file.Line(i));
  }
  SortRows();
  endResetModel();
}

void TColModel::LineInserted(TColLine& line) {
  if (Updating()) {
    m_structureChanged = true;
    return;
  }
  const auto at = std::upper_bound(m_rows.begin(), m_rows.end(), &line,
                                   [this](const TColLine* a, const TColLine* b) { return Less(a, b); });
  const int row = int(at - m_rows.begin());
  beginInsertRows({}, row, row);
  m_rows.insert(m_rows.begin() + row, &line);
  endInsertRows();
}

void TColModel::LineDeleting(TColLine& line) {
  if (Updating()) {
    m_structureChanged = true;
    return;
  }
  const int row = RowOf(&line);
  if (row < 0) return;
  beginRemoveRows({}, row, row);
  m_rows.erase(m_rows.begin() + row);
  endRemoveRows();
}

void TColModel::LineChanged(TColLine& line) {
  if (Updating()) return;  // the end of the update re-sorts
  const int row = RowOf(&line);
  if (row < 0) return;
  Q_EMIT dataChanged(index(row, 0), index(row, colCount - 1));
  sort(m_sortColumn, m_sortOrder);
}

void TColModel::Retranslate() {
  Q_EMIT headerDataChanged(Qt::Horizontal, 0, colCount - 1);
  if (!m_rows.empty()) Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, colCount - 1));
}

QString WrapHint(const QString& text, int width) {
  QStringList out;
  for (const QString& paragraph : text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
    QString line;
    for (const QString& word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
      if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
        out << line;
        line.clear();
      }
      if (!line.isEmpty()) line += u' ';
      line += word;
    }
    out << line;
  }
  return out.join(u'\n');
}

} // namespace gs
