// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dictionary/VarDialog.h"

#include "formats/LangFrm.h"
#include "model/Values.h"
#include "platform/Text.h"
#include "ui/controls/Editors.h"
#include "ui/controls/HintDialog.h"
#include "ui/controls/Memo.h"
#include "ui/controls/RecentEditor.h"
#include "ui/dictionary/EODialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace gs {

TVarDialog::TVarDialog(QWidget* parent, bool readOnly, const TVariables& variables, TShell& shell)
    : QDialog(parent), TLangForm(this), m_variables(variables), m_shell(shell), m_readOnly(readOnly) {
  // Leaves OK disabled in read-only mode; accept() also returns early in that case, so nothing can
  // be applied by either path.
  setWindowTitle(QStringLiteral("Variable"));
  SetLangId(this, 3700);
  m_ident = RecentEditor(this, shell, QStringLiteral("Ident"));
  m_ident->setMinimumWidth(280);
  m_name = new QLineEdit(this);
  m_value = new TEditor(this, {}, QString(), m_options);
  m_optionsButton = new QPushButton(QStringLiteral("Op&tions..."), this);
  m_optionsButton->setToolTip(QStringLiteral("Edit the editor options"));
  SetLangId(m_optionsButton, 3704);
  m_param = new QCheckBox(QStringLiteral("&Parameter"), this);
  // m_isParameter starts as true, so a new variable begins as a parameter until SetVariable says
  // otherwise.
  m_param->setChecked(m_isParameter);
  SetLangId(m_param, 3705);
  m_memo = new TMemo(this);
  auto* form = new QFormLayout;
  AddLabelledRow(form, this, 3701, u"&Ident:", m_ident);
  AddLabelledRow(form, this, 3702, u"&Name:", m_name);
  AddLabelledRow(form, this, 3703, u"&Value:", m_value);
  auto* optionsRow = new QHBoxLayout;
  optionsRow->addWidget(m_optionsButton);
  optionsRow->addStretch(1);
  form->addRow(QString(), optionsRow);
  form->addRow(QString(), m_param);
  AddLabelledRow(form, this, 3706, u"Co&mment:", m_memo);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  QDialogButtonBox* buttons = OkCancel(this);
  m_ok = buttons->button(QDialogButtonBox::Ok);
  m_ok->setEnabled(!readOnly);
  layout->addWidget(buttons);
  if (readOnly) {
    m_ident->SetReadOnly(true);
    m_name->setReadOnly(true);
    m_memo->setReadOnly(true);
    m_param->setEnabled(false);
  }
  // Connect runs before Translate. Translate fills the fields while m_showing is set, so the
  // handlers do not write those texts back into the copies.
  Connect();
  Translate();
}

void TVarDialog::Connect() {
  connect(m_name, &QLineEdit::textChanged, this, [this](const QString& text) {
    // Typing a name replaces only the current language's text of the title copy.
    if (!m_showing) m_title.SetCurrentText(text);
  });
  connect(m_memo, &QPlainTextEdit::textChanged, this, [this] {
    QString text = m_memo->toPlainText();
    // The hint copy keeps its line breaks as CR LF. Example: "a\nb" is stored as "a\r\nb".
    if (!m_showing) m_hint.SetCurrentText(text.replace(u'\n', QStringLiteral("\r\n")));
  });
  connect(m_param, &QCheckBox::toggled, this, [this](bool on) { m_isParameter = on; });
  connect(m_optionsButton, &QPushButton::clicked, this, [this] { EditOptions(); });
}

void TVarDialog::SetVariable(const QString& ident, const TLangStr& title, const TEditorOptions& options,
                             const TLangStr& hint, bool isParameter) {
  m_showing = true;
  m_ident->SetText(ident);
  // Kept so that accept() lets the variable keep this identifier without the uniqueness test.
  m_initialIdent = ident;
  m_title.AssignFrom(title);
  m_hint.AssignFrom(hint);
  m_options.Assign(options);
  m_isParameter = isParameter;
  // This fires toggled, which writes the same value back into m_isParameter.
  m_param->setChecked(isParameter);
  m_showing = false;
  // Refreshes the name, the comment and the value from the copies just assigned.
  Translate();
}

QString TVarDialog::Ident() const {
  return m_ident->Text().trimmed();
}

void TVarDialog::ShowOptions() {
  m_showing = true;
  // The text shown is the options' own default, taken as it is: an integer "5" stays "5".
  m_value->OnChange = nullptr;
  m_value->SetOptions(m_options);
  m_value->SetText(m_options.Default().DisplayText());
  m_value->SetReadOnly(m_readOnly);
  m_value->OnChange = [this](TEditor& e) {
    // Each edit of the value becomes the default of the options copy.
    if (!m_showing) m_options.SetDefault(e.Text());
  };
  m_showing = false;
}

void TVarDialog::Translate() {
  TLangForm::Translate();
  m_showing = true;
  m_name->setText(m_title.DisplayText());
  m_memo->setPlainText(PlainText(m_hint.DisplayText()));
  m_showing = false;
  // Called after m_showing is cleared, since ShowOptions sets and clears that flag itself.
  ShowOptions();
}

void TVarDialog::EditOptions() {
  TEODialog dialog(this, m_options, m_shell);
  // Only an accepted options dialog rebuilds the value editor from m_options.
  if (dialog.exec() == QDialog::Accepted) ShowOptions();
}

void TVarDialog::accept() {
  if (m_readOnly) return;
  const QString ident = Ident();
  // Example: initial "Count", typed "COUNT". If SameText treats these as the same, this is not a
  // rename and no uniqueness test runs.
  const bool renamed = !SameText(ident, m_initialIdent);
  if (ident.isEmpty() || (renamed && m_variables.IndexOf(ident) >= 0)) {
    // An empty identifier only moves the focus back. Message 507 is shown only for a renamed
    // identifier that another variable already has.
    if (!ident.isEmpty()) ShowLangMessage(507, {ident});
    m_ident->setFocus();
    return;
  }
  // Only an identifier that passed the checks goes into the recent list.
  AddRecent(m_shell, QStringLiteral("Ident"), ident);
  QDialog::accept();
}

} // namespace gs
