// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dictionary/VarListModel.h"

#include "platform/Paths.h"
#include "model/Values.h"
#include "ui/controls/TreeColumns.h"

#include <QApplication>
#include <QPalette>

namespace gs {
namespace {

// One caption per column in colName, colValue order, each with a language id and a default text.
const TColumnCaption kCaptions[] = {{3323, u"Name"}, {3324, u"Value"}};

// The raw default. It feeds the Value tooltip, the placeholder test and ValueText.
QString DefaultOf(const TVariable& v) {
  return v.options->Default().DisplayText();
}



} // namespace

TVarListModel::TVarListModel(TVariables& variables, QObject* parent)
    : QAbstractTableModel(parent), m_variables(variables) {}

void TVarListModel::Reset() {
  // Nothing sits between the two calls. The views re-read every row from m_variables, which the
  // caller has already changed.
  beginResetModel();
  endResetModel();
}

void TVarListModel::RowChanged(int row) {
  // Rows out of range are ignored. A valid row repaints both columns.
  if (row >= 0 && row < rowCount()) Q_EMIT dataChanged(index(row, 0), index(row, colCount - 1));
}

int TVarListModel::rowCount(const QModelIndex& parent) const {
  // A flat table: a valid parent has no rows.
  return parent.isValid() ? 0 : m_variables.Count();
}

int TVarListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : colCount;
}

QString TVarListModel::ValueText(int row) const {
  const TVariable& v = m_variables.Item(row);
  const QString shown = v.options->DisplayConstant(DefaultOf(v));
  const QString marker = BlankMarker(shown);
  // When BlankMarker gives a text for the shown value, that text replaces it.
  return marker.isEmpty() ? shown : marker;
}

bool TVarListModel::IsPlaceholder(int row) const {
  const TVariable& v = m_variables.Item(row);
  const QString text = DefaultOf(v);
  if (!BlankMarker(text).isEmpty()) return true;
  // Example: a file-name default "dir/a.txt" has a directory part and is shown grey, while "a.txt"
  // is not.
  return v.options->Style() == esFileName && !ExtractFileDir(text).isEmpty();
}

QVariant TVarListModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
  const int row = index.row();
  const TVariable& v = m_variables.Item(row);
  const bool name = index.column() == colName;
  switch (role) {
  case Qt::DisplayRole: return name ? m_variables.DisplayName(row) : ValueText(row);
  case Qt::ToolTipRole: return name ? v.hint.DisplayText() : DefaultOf(v);
  case Qt::ForegroundRole:
    // Greys the Name of a non-parameter and the Value of a placeholder. An empty variant leaves
    // the view's own colour.
    if (name ? !v.isParameter : IsPlaceholder(row)) return QApplication::palette().color(QPalette::Disabled, QPalette::Text);
    return {};
  default: return {};
  }
}

QVariant TVarListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  return ColumnHeader(kCaptions, colCount, section, orientation, role);
}

} // namespace gs
