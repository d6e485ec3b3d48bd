// SPDX-License-Identifier: GPL-3.0-or-later
// TGenDialog: "Generator Settings", the count, time-out, try count, master dictionary, list
// file, sorting of the runs and whether they use every core. OK assigns the dictionary first and stays open when that fails.
#pragma once

#include "ui/controls/LangForm.h"

#include <QDialog>

class QCheckBox;
class QFormLayout;

namespace gs {

class TEditor;
class TShell;

class TGenDialog : public QDialog, public TLangForm {
  Q_OBJECT
public:
  // running: a generation is under way; the dictionary and the list then stay as they are.
  TGenDialog(QWidget* parent, TShell& shell, bool running = false);

  TEditor& Count() { return *m_count; }
  TEditor& TimeOut() { return *m_timeOut; }
  TEditor& TryCount() { return *m_tryCount; }
  TEditor& Dictionary() { return *m_dictionary; }
  TEditor& List() { return *m_list; }
  QCheckBox& Sort() { return *m_sort; }
  QCheckBox& AllCores() { return *m_allCores; }
  // OK: false (the dialog stays open) when the dictionary could not be assigned.
  bool Apply();

  void accept() override;

private:
  TEditor* AddEditor(QFormLayout* form, quint16 id, const char16_t* caption, const char* list, const QString& value);

  TShell& m_shell;
  bool m_running;
  TEditor* m_count;
  TEditor* m_timeOut;
  TEditor* m_tryCount;
  TEditor* m_dictionary;
  TEditor* m_list;
  QCheckBox* m_sort;
  QCheckBox* m_allCores;
};

} // namespace gs
