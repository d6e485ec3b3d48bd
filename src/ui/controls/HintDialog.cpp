// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/HintDialog.h"

#include "formats/IniFilesEx.h"
#include "ui/controls/Memo.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace gs {

// Edits a hint in a TMemo, working on a copy of the TLangStr. PlainText turns the stored '\r\n'
// breaks into '\n' for the field, and Result turns them back and sets the copy's current text. The
// dialog's size is read from the settings in the constructor and written back in the destructor,
// under 'HintDialog'. An event filter on the memo makes Return accept the dialog and Ctrl+Return
// insert a line break.
QString PlainText(const QString& text) {
  return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

THintDialog::THintDialog(QWidget* parent, const TLangStr& hint, TIniFileEx* settings) : QDialog(parent), TLangForm(this), m_settings(settings) {
  m_copy.AssignFrom(hint);
  setWindowTitle(QStringLiteral("Hint"));
  SetLangId(this, 3420);
  m_text = new TMemo(PlainText(hint.DisplayText()), this);
  m_text->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_text);
  layout->addWidget(OkCancel(this));
  resize(360, 220);
  // Without settings, the 360 by 220 size stays; with settings, that size is also the default for
  // any value not yet stored.
  if (m_settings)
    resize(m_settings->ReadInteger(u"HintDialog", u"Width", width()), m_settings->ReadInteger(u"HintDialog", u"Height", height()));
  Translate();
}

THintDialog::~THintDialog() {
  if (!m_settings) return;
  m_settings->WriteInteger(u"HintDialog", u"Width", width());
  m_settings->WriteInteger(u"HintDialog", u"Height", height());
}

const TLangStr& THintDialog::Result() {
  QString text = m_text->toPlainText();
  m_copy.SetCurrentText(text.replace(u'\n', QStringLiteral("\r\n")));
  return m_copy;
}

bool THintDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_text && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      if (key->modifiers() & Qt::ControlModifier) m_text->insertPlainText(QStringLiteral("\n"));
      else accept();
      // Returning true swallows the key, so the memo itself never breaks a line on a plain Return.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

} // namespace gs
