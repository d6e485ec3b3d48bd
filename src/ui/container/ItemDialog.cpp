// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/container/ItemDialog.h"

#include "formats/FileFilter.h"
#include "formats/LangFrm.h"
#include "ui/controls/FileDialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace gs {

// The file dialog starts at browseFolder unless the file field names an existing file.
TItemDialog::TItemDialog(QWidget* parent, const TItem& item, const QString& browseFolder) : QDialog(parent), TLangForm(this) {
  // Ids 3230 to 3234 belong to this dialog.
  setWindowTitle(QStringLiteral("Container Item"));
  SetLangId(this, 3230);
  // The whole name table is copied, so Name() can replace just the current language's text.
  m_name.AssignFrom(item.Name());
  m_nameEdit = new QLineEdit(item.Name().DisplayText(), this);
  m_nameEdit->setMinimumWidth(360);
  auto* form = new QFormLayout;
  auto* nameLabel = new QLabel(QStringLiteral("&Name:"), this);
  SetLangId(nameLabel, 3231);
  nameLabel->setBuddy(m_nameEdit);
  form->addRow(nameLabel, m_nameEdit);
  // Folders have no file.
  if (item.Kind() == ikFile) {
    m_fileEdit = new QLineEdit(item.FileName(), this);
    auto* browse = new QToolButton(this);
    browse->setText(QStringLiteral("..."));
    browse->setToolTip(QStringLiteral("Browse"));
    SetLangId(browse, 3234);
    connect(browse, &QToolButton::clicked, this, [this, browseFolder] {
      const QString start = QFileInfo(m_fileEdit->text()).isFile() ? m_fileEdit->text() : browseFolder;
      const QStringList files = FileDialogs().OpenFiles(this, QString(), start, NameFilters(BuildFileFilter({}, true, true)), false);
      // Only the first chosen file is taken, and a cancelled dialog leaves the field as it was.
      if (!files.isEmpty()) m_fileEdit->setText(files.front());
    });
    auto* row = new QHBoxLayout;
    row->addWidget(m_fileEdit, 1);
    row->addWidget(browse);
    auto* fileLabel = new QLabel(QStringLiteral("&Filename:"), this);
    SetLangId(fileLabel, 3232);
    fileLabel->setBuddy(m_fileEdit);
    form->addRow(fileLabel, row);
  }
  m_hidden = new QCheckBox(QStringLiteral("&Hidden"), this);
  SetLangId(m_hidden, 3233);
  m_hidden->setChecked(item.Hidden());
  form->addRow(QString(), m_hidden);
  QDialogButtonBox* buttons = OkCancel(this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  // This comes after every SetLangId, so every widget tagged above is covered.
  Translate();
}

const TLangStr& TItemDialog::Name() {
  // An untouched field leaves the table exactly as it was copied from the item.
  if (m_nameEdit->text() != m_name.DisplayText()) m_name.SetCurrentText(m_nameEdit->text());
  return m_name;
}

QString TItemDialog::FileName() const {
  // Spaces around the typed path are dropped.
  return m_fileEdit ? m_fileEdit->text().trimmed() : QString();
}

bool TItemDialog::Hidden() const {
  return m_hidden->isChecked();
}

} // namespace gs
