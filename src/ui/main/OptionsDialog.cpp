// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/OptionsDialog.h"

#include "platform/Paths.h"
#include "shell/Settings.h"
#include "ui/controls/LangForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace gs {

// Ids 2500 to 2514 belong to this dialog.
TOptionsDialog::TOptionsDialog(QWidget* parent, const TSettings& s, const QString& languagesDir, const QString& current)
    : QDialog(parent), TLangForm(this), m_languages(LanguageChoices(languagesDir)) {
  setWindowTitle(QStringLiteral("Options"));
  // Each widget gets a language id from this dialog's block; Translate() runs as the last step,
  // once every widget made here has its id.
  SetLangId(this, 2500);
  m_language = new QComboBox(this);
  for (const TLanguageEntry& entry : m_languages) {
    m_language->addItem(entry.title, entry.fileName);
    // Each item keeps its entry's file name as data. The entry matching the language in use
    // becomes current; if none matches, the first item added stays current.
    if (IsCurrentLanguage(entry, current)) m_language->setCurrentIndex(m_language->count() - 1);
  }
  auto* label = new QLabel(QStringLiteral("&Language:"), this);
  // The buddy lets the label's &L mnemonic move focus to the combo box.
  label->setBuddy(m_language);
  SetLangId(label, 2501);
  auto* shutdown = new QGroupBox(QStringLiteral("On program shutdown"), this);
  SetLangId(shutdown, 2510);
  m_recent = new QCheckBox(QStringLiteral("Store recent &values"), shutdown);
  m_session = new QCheckBox(QStringLiteral("Store generation &session"), shutdown);
  m_docs = new QCheckBox(QStringLiteral("Store open &documents"), shutdown);
  SetLangId(m_recent, 2511);
  SetLangId(m_session, 2512);
  SetLangId(m_docs, 2513);
  m_recent->setChecked(s.storeRecent);
  m_session->setChecked(s.storeSession);
  m_docs->setChecked(s.storeDocs);
  auto* group = new QVBoxLayout(shutdown);
  group->addWidget(m_recent);
  group->addWidget(m_session);
  group->addWidget(m_docs);
  auto* form = new QFormLayout;
  form->addRow(label, m_language);
  QDialogButtonBox* buttons = OkCancel(this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(shutdown);
  layout->addWidget(buttons);
  Translate();
}

// Returns the file name stored with the chosen item; with no items the data is invalid and the
// result is an empty string.
QString TOptionsDialog::Language() const {
  return m_language->currentData().toString();
}

// Copies only the three shutdown switches; the language is read on its own through Language().
void TOptionsDialog::Apply(TSettings& s) const {
  s.storeRecent = m_recent->isChecked();
  s.storeSession = m_session->isChecked();
  s.storeDocs = m_docs->isChecked();
}

} // namespace gs
