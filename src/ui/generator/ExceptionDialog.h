// SPDX-License-Identifier: GPL-3.0-or-later
// TExceptionDialog: "Generator Exception", shown while a run waits on a failed try: which file
// failed, where and why, the chain of nodes down to the failing one, and Continue or Terminate.
// The nodes are drawn as the dictionary editor draws them (its model over a read-only copy of
// the chain), every row open for good.
#pragma once

#include "engine/ErrorReport.h"
#include "ui/controls/LangForm.h"

#include <QDialog>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QTreeView;

namespace gs {

class TDicDocument;
class TDicModel;
class TIniFileEx;

class TExceptionDialog : public QDialog, public TLangForm {
  Q_OBJECT
public:
  // ini: where the editor's column layout is kept (null: the defaults); grid: the editor's
  // grid lines ("Dictionary"/"ShowGrid").
  TExceptionDialog(QWidget* parent, const TErrorReport& report, const TIniFileEx* ini = nullptr, bool grid = false);
  ~TExceptionDialog() override;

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
  void BuildNodes(const TIniFileEx* ini, bool grid);
  void FitNodesHeight();
  void FitNodesWidth();

protected:
  void showEvent(QShowEvent* event) override;

  QLabel* m_heading;
  QLabel* m_message;
  QTreeView* m_nodes;
  QPushButton* m_continue;
  QPushButton* m_terminate;
  TErrorReport m_report;
  // What the tree shows. The model goes first, and the view (a child, freed later) lets go of
  // it then.
  std::unique_ptr<TDicDocument> m_chain;
  std::unique_ptr<TDicModel> m_model;
};

} // namespace gs
