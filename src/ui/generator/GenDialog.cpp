// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/generator/GenDialog.h"

#include "platform/Paths.h"
#include "shell/Shell.h"
#include "ui/controls/Editors.h"
#include "ui/controls/RecentEditor.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace gs {
namespace {

// Paths are shown whole (they are held whole): the program folder of an installed program is a
// hidden data folder, and a path relative to it says nothing. A path typed relative to it still
// counts.
QString Expanded(const TShell& shell, const QString& text) {
  return text.trimmed().isEmpty() ? QString() : ExpandRelative(shell.Folders().programDir, text.trimmed());
}

} // namespace

TGenDialog::TGenDialog(QWidget* parent, TShell& shell, bool running)
    : QDialog(parent), TLangForm(this), m_shell(shell), m_running(running) {
  setWindowTitle(QStringLiteral("Generator Settings"));
  SetLangId(this, 2100);
  auto* form = new QFormLayout;
  const TSettings& s = shell.Settings();
  m_count = AddEditor(form, 2101, u"Co&unt:", "GenCount", QString::number(shell.Fields().Count()));
  m_timeOut = AddEditor(form, 2102, u"&Timeout, ms:", "TimeOut", QString::number(shell.Generator().Timeout()));
  m_tryCount = AddEditor(form, 2103, u"T&ry count:", "TryCount", QString::number(s.tryCount));
  m_dictionary = AddEditor(form, 2104, u"&Dictionary:", "DicFile", shell.Generator().DicFile());
  m_list = AddEditor(form, 2105, u"&List:", "ListFile", shell.AppIniFile().ListFile());
  m_dictionary->SetReadOnly(running);
  m_list->SetReadOnly(running);
  m_sort = new QCheckBox(QStringLiteral("&Sort result"), this);
  SetLangId(m_sort, 2106);
  m_sort->setChecked(s.sort);
  form->addRow(QString(), m_sort);
  m_allCores = new QCheckBox(QStringLiteral("Use all &processor cores"), this);
  SetLangId(m_allCores, 2107);
  m_allCores->setChecked(s.allCores);
  form->addRow(QString(), m_allCores);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(OkCancel(this));
  Translate();
}

TEditor* TGenDialog::AddEditor(QFormLayout* form, quint16 id, const char16_t* caption, const char* list, const QString& value) {
  // No base folder: a browsed path is kept whole.
  TEditor* editor = RecentEditor(this, m_shell, QString::fromLatin1(list), QString());
  editor->setMinimumWidth(320);
  editor->SetText(value);
  AddLabelledRow(form, this, id, caption, editor);
  return editor;
}

bool TGenDialog::Apply() {
  // The dictionary first: when it cannot be used nothing else changes.
  const QString dictionary = Expanded(m_shell, m_dictionary->Text());
  if (!m_running && dictionary != m_shell.Generator().DicFile()) {
    if (dictionary.isEmpty()) m_shell.ClearMasterDictionary();
    else if (!m_shell.AssignMasterDictionary(dictionary)) return false;
  }
  const QString list = Expanded(m_shell, m_list->Text());
  if (!m_running && list != m_shell.AppIniFile().ListFile()) m_shell.SetListFile(list);
  m_shell.Fields().SetCountText(m_count->Text());
  TSettings& s = m_shell.Settings();
  s.timeOut = int(m_timeOut->Position());
  m_shell.Generator().SetTimeout(quint32(std::max<qint64>(0, m_timeOut->Position())));
  m_shell.SetTryCount(int(m_tryCount->Position()));
  s.sort = m_sort->isChecked();
  s.allCores = m_allCores->isChecked();  // from the next run on
  m_shell.Recent().Add(QStringLiteral("TimeOut"), m_timeOut->Text());
  m_shell.Recent().Add(QStringLiteral("TryCount"), m_tryCount->Text());
  return true;
}

void TGenDialog::accept() {
  if (Apply()) QDialog::accept();
}

} // namespace gs
