// SPDX-License-Identifier: GPL-3.0-or-later
// TEODialog ("Editor Options"): what text a variable's value may hold, edited on a copy that
// OK assigns to the options.
#pragma once

#include "model/EO.h"
#include "ui/controls/LangForm.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;

namespace gs {

class TEditor;
class TShell;

class TEODialog : public QDialog, public TLangForm {
public:
  TEODialog(QWidget* parent, TEditorOptions& options, TShell& shell);  // options: not owned

  const TEditorOptions& Copy() const { return m_copy; }
  void Translate() override;
  void accept() override;

  QPlainTextEdit* PickListMemo() const { return m_pickList; }
  QPlainTextEdit* AliasListMemo() const { return m_aliasList; }
  QCheckBox* FixedCheckBox() const { return m_fixed; }
  QGroupBox* StyleGroup() const { return m_styleGroup; }
  QRadioButton* StyleButton(int style) const { return m_styles[style]; }
  QGroupBox* OptionsGroup(int style) const { return m_groups[style]; }
  TEditor* MinEditor() const { return m_min; }
  TEditor* MaxEditor() const { return m_max; }
  TEditor* MaxLengthEditor() const { return m_maxLength; }
  TEditor* FilterEditor() const { return m_filter; }
  TEditor* MaskEditor() const { return m_mask; }
  TEditor* DescEditor() const { return m_desc; }
  QCheckBox* ExcludeCheckBox() const { return m_exclude; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildStyleGroups(TShell& shell);
  void Connect();
  // The pick list as typed goes into the copy; typing alone does not, so that a default the
  // list holds is not corrected away while the list is half typed.
  void ApplyPickList();
  // What shows for a fixed list and what for a free one.
  void UpdateState();
  void SelectStyle(int style);
  void SetBound(bool minimal, TEditor& editor);

  TEditorOptions& m_options;
  TEditorOptions m_copy;
  QString m_openedDefault;  // the default before any bound was typed
  TShell& m_shell;
  QPlainTextEdit* m_pickList;
  QCheckBox* m_fixed;
  QLabel* m_aliasLabel;
  QPlainTextEdit* m_aliasList;
  QGroupBox* m_styleGroup;
  QRadioButton* m_styles[3];
  QGroupBox* m_groups[3];
  TEditor* m_maxLength;
  TEditor* m_filter;
  QCheckBox* m_exclude;
  TEditor* m_min;
  TEditor* m_max;
  TEditor* m_desc;
  TEditor* m_mask;
  bool m_coupling = false;
  bool m_showing = false;  // the fields take texts of the copy, not the reverse
};

} // namespace gs
