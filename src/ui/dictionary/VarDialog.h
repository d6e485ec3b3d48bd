// SPDX-License-Identifier: GPL-3.0-or-later
// TVarDialog ("Variable"): one variable of a dictionary's header: its identifier, title,
// default value with the options that govern it, comment and whether it is a parameter.
// Works on copies; the caller applies the results after OK.
#pragma once

#include "formats/LangStr.h"
#include "model/EO.h"
#include "ui/controls/LangForm.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace gs {

class TEditor;
class TShell;
class TVariables;

class TVarDialog : public QDialog, public TLangForm {
public:
  // variables: not owned, for the test that names are unique. Read-only: nothing is applied.
  TVarDialog(QWidget* parent, bool readOnly, const TVariables& variables, TShell& shell);

  // An existing variable; the identifier is the one it may keep in any letter case.
  void SetVariable(const QString& ident, const TLangStr& title, const TEditorOptions& options, const TLangStr& hint,
                   bool isParameter);

  QString Ident() const;
  const TLangStr& Title() const { return m_title; }
  const TEditorOptions& Options() const { return m_options; }
  const TLangStr& Hint() const { return m_hint; }
  bool IsParameter() const { return m_isParameter; }

  void Translate() override;
  void accept() override;
  // Opens the editor options of the value.
  void EditOptions();

  TEditor* IdentEditor() const { return m_ident; }
  QLineEdit* NameEdit() const { return m_name; }
  TEditor* ValueEditor() const { return m_value; }
  QCheckBox* ParamCheckBox() const { return m_param; }
  QPlainTextEdit* Memo() const { return m_memo; }
  QPushButton* OkButton() const { return m_ok; }

private:
  void Connect();
  void ShowOptions();

  const TVariables& m_variables;
  TShell& m_shell;
  bool m_readOnly;
  QString m_initialIdent;
  TLangStr m_title;
  TLangStr m_hint;
  bool m_isParameter = true;
  TEditorOptions m_options;
  bool m_showing = false;  // the fields take the copies' texts, not the reverse
  TEditor* m_ident;
  QLineEdit* m_name;
  TEditor* m_value;
  QPushButton* m_optionsButton;
  QCheckBox* m_param;
  QPlainTextEdit* m_memo;
  QPushButton* m_ok;
};

} // namespace gs
