// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/generator/ParamModel.h"

#include "engine/Generator.h"
#include "formats/LangFrm.h"
#include "platform/Paths.h"
#include "shell/AppIniFile.h"
#include "shell/DicIniFile.h"
#include "shell/Fields.h"
#include "shell/Shell.h"
#include "shell/Library.h"

#include <QApplication>
#include <QPalette>

namespace gs {
namespace {

// The count row's caption, looked up in the language strings.
constexpr std::uint16_t kCountCaption = 2518;

} // namespace

TParamModel::TParamModel(TShell& shell, QObject* parent) : QAbstractTableModel(parent), m_shell(shell) {
  Rebuild();
}

void TParamModel::Rebuild() {
  beginResetModel();
  // With no master file the table is rebuilt empty, whatever dictionary the generator still holds.
  m_table.Rebuild(m_shell.Generator().DicFile().isEmpty() ? nullptr : m_shell.Generator().Dictionary());
  endResetModel();
}

void TParamModel::Repaint() {
  if (rowCount() > 0) Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, colCount - 1));
}

int TParamModel::rowCount(const QModelIndex& parent) const {
  // The parameters plus one count row unless HasString holds: five parameters without it give six
  // rows.
  return parent.isValid() ? 0 : m_table.Count() + (m_table.HasString() ? 0 : 1);
}

int TParamModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : colCount;
}

const TEditorOptions& TParamModel::OptionsOf(int row) const {
  if (!IsCountRow(row)) return *m_table.Item(row).options;
  // Integer options serve when no recent options exist for "GenCount"; being static, the returned
  // reference stays valid.
  static const TEditorOptions fallback(esInteger);
  const TEditorOptions* count = m_shell.RecentOptions(QStringLiteral("GenCount"));
  return count ? *count : fallback;
}

QString TParamModel::Value(int row) const {
  // The count lives in Fields, not in the dictionary's ini file like the parameter values.
  if (IsCountRow(row)) return QString::number(m_shell.Fields().Count());
  const TParameter& p = m_table.Item(row);
  // The stored value, or the parameter's default when none is stored.
  return m_shell.DicIniFile().ReadValue(p.ident, p.DefaultValue());
}

TShownContext TParamModel::Context() const {
  TShownContext c;
  const QString master = m_shell.Generator().DicFile();
  c.masterFolder = master.isEmpty() ? QString() : ExtractFileDir(master);
  if (c.masterFolder.endsWith(u'/')) c.masterFolder.chop(1);
  c.listFile = m_shell.AppIniFile().ListFile();
  c.listLoaded = m_shell.AppIniFile().ListLoaded();
  c.listLines = int(m_shell.AppIniFile().List().size());
  TLibrary& library = m_shell.Library();
  // A path's title is its library entry's title, else just its file name.
  c.titleOf = [&library](const QString& path) {
    const TLibItem* item = library.FindEntry(path);
    const QString title = item ? item->DisplayTitle() : QString();
    return title.isEmpty() ? ExtractFileName(path) : title;
  };
  c.listTitle = c.listFile.isEmpty() ? QString() : c.titleOf(c.listFile);
  // Fits is handed on as the view set it; it is empty until a view has set it.
  c.fits = Fits;
  return c;
}

TShownValue TParamModel::Shown(int row) const {
  // The count is shown as it is, never as a placeholder.
  if (IsCountRow(row)) return {Value(row), false, Value(row)};
  const TParameter& p = m_table.Item(row);
  return ShowParamValue(p.ident, Value(row), *p.options, Context());
}

QVariant TParamModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
  const int row = index.row();
  if (index.column() == colName) {
    if (role == Qt::DisplayRole)
      return IsCountRow(row) ? LangString(TLangSection::Strings, kCountCaption) : m_table.Item(row).Caption();
    if (role == Qt::ToolTipRole && !IsCountRow(row)) {
      const QString& hint = m_table.Item(row).description.DisplayText();
      if (!hint.isEmpty()) return hint;
    }
    return {};
  }
  switch (role) {
  case Qt::DisplayRole: return Shown(row).text;
  case Qt::EditRole: return Value(row);
  case Qt::ForegroundRole:
    // A placeholder is drawn in the disabled text colour.
    if (Shown(row).placeholder) return QApplication::palette().color(QPalette::Disabled, QPalette::Text);
    return {};
  case Qt::ToolTipRole: {
    const TShownValue shown = Shown(row);
    // A placeholder's tooltip names where its value comes from, when that is known.
    if (shown.placeholder && !shown.source.isEmpty()) return shown.source;
    return {};
  }
  default: return {};
  }
}

Qt::ItemFlags TParamModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
  // Only the value column is editable.
  if (index.column() == colValue) f |= Qt::ItemIsEditable;
  return f;
}

bool TParamModel::Toggles(int row) const {
  if (IsCountRow(row)) return false;
  const TEditorOptions& o = OptionsOf(row);
  // Only a fixed list of exactly two entries switches; longer lists and free text open an editor.
  return o.Fixed() && o.PickList().Count() == 2;
}

void TParamModel::Write(int row, const QString& text) {
  if (IsCountRow(row)) {
    // The text is corrected by the row's options before it is stored, for the count as for any
    // parameter.
    m_shell.Fields().SetCountText(OptionsOf(row).Correct(text));
  } else {
    const TParameter& p = m_table.Item(row);
    m_shell.DicIniFile().WriteValue(p.ident, p.options->Correct(text));
  }
}

bool TParamModel::Step(int row, int delta) {
  // When SteppedValue gives no next value, nothing is written and Step returns false.
  const std::optional<QString> next = SteppedValue(OptionsOf(row), Value(row), delta);
  if (!next) return false;
  Write(row, *next);
  return true;
}

void TParamModel::ResetValue(int row) {
  if (IsCountRow(row)) m_shell.Fields().SetCountText(OptionsOf(row).Default().DisplayText());
  else m_shell.DicIniFile().ResetOne(m_table.Item(row).ident);
}

bool TParamModel::CanClear(int row) const {
  if (IsCountRow(row)) return true;
  const TEditorOptions& o = OptionsOf(row);
  // A fixed list never clears, nor does a value already equal to what clearing would write (the
  // corrected empty text).
  return !o.Fixed() && Value(row) != o.Correct(QString());
}

void TParamModel::ClearValue(int row) {
  // An empty count is no count: clearing it brings its default back, as Reset does.
  if (IsCountRow(row)) ResetValue(row);
  else if (CanClear(row)) Write(row, QString());
}

} // namespace gs
