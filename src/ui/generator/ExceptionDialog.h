// TExceptionDialog: "Generator Exception", shown while a run waits on a failed try: which file
// failed, where and why, the chain of nodes down to the failing one, and Continue or Terminate.
#pragma once

#include "engine/ErrorReport.h"
#include "ui/controls/LangForm.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QTreeView;
class QStandardItemModel;

namespace gs {

class TExceptionDialog : public QDialog, public TLangForm {
  Q_OBJECT
public:
  TExceptionDialog(QWidget* parent, const TErrorReport& report);

  // Accepted means Continue; anything else (Terminate, Escape, the close button) ends the run.
  bool Continues() const { return result() == QDialog::Accepted; }
  QLabel& Heading() { return *m_heading; }
  QLabel& Message() { return *m_message; }
  QTreeView& Nodes() { return *m_nodes; }
  QPushButton& ContinueButton() { return *m_continue; }
  QPushButton& TerminateButton() { return *m_terminate; }

  // A double click on the nodes shows the failing node in its dictionary; the main window
  // sets what does it.
  static std::function<void(const TErrorReport&)> OnLocate;

private:
  QLabel* m_heading;
  QLabel* m_message;
  QTreeView* m_nodes;
  QStandardItemModel* m_model;
  QPushButton* m_continue;
  QPushButton* m_terminate;
  TErrorReport m_report;
};

} // namespace gs
