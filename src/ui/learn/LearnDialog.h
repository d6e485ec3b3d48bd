// SPDX-License-Identifier: GPL-3.0-or-later
// File, New, Dictionary from Examples...: a dictionary learnt from a list file or from lines
// typed or pasted into the dialog (shell/Learn.h). The dialog tells, as the examples change,
// how many were read and what was ignored, or why they cannot be learnt from; OK writes the
// dictionary (and its examples' text list) where Save as says, and the window then opens it.
#pragma once

#include "model/LearnExamples.h"
#include "ui/controls/LangForm.h"

#include <QDialog>
#include <QTimer>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace gs {

class TLearnDialog : public QDialog, public TLangForm {
public:
  // folder: where the file dialogs start and a new dictionary is proposed.
  TLearnDialog(QWidget* parent, const QString& folder);

  // The dictionary written, once the dialog was accepted.
  const QString& ResultFile() const { return m_result; }
  // The status line: what was read, or why the examples cannot be learnt from.
  QString Status() const;
  // Reads the examples as they stand now and shows what was read; false when they cannot be
  // learnt from.
  bool Check();

  void accept() override;

private:
  void BrowseList();
  void BrowseTarget();
  void SourceChanged();
  void UseFileSource(bool fromFile);
  QString ProposedTarget() const;

  QString m_folder;
  QRadioButton* m_fromFile;
  QRadioButton* m_fromText;
  QLineEdit* m_file;
  QPushButton* m_browseFile;
  QPlainTextEdit* m_text;
  QSpinBox* m_order;
  QLineEdit* m_title;
  QSpinBox* m_copies;
  QLineEdit* m_target;
  QPushButton* m_browseTarget;
  QLabel* m_status;
  QTimer m_recheck;  // reads the examples again a moment after they change
  std::optional<TExampleList> m_list;
  QString m_fault;
  bool m_targetEdited = false;  // the user chose Save as: it no longer follows the list
  QString m_result;
};

} // namespace gs
