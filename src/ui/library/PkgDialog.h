// SPDX-License-Identifier: GPL-3.0-or-later
// TPkgDialog: "Packages", the installed packages with Install... and Uninstall.
#pragma once

#include "ui/base/UiContext.h"
#include "ui/controls/LangForm.h"

#include <QDialog>

class QPushButton;
class QTreeView;

namespace gs {

class TPackage;
class TPkgModel;
class TShell;

class TPkgDialog : public QDialog, public TLangForm {
  Q_OBJECT
public:
  TPkgDialog(QWidget* parent, TShell& shell, const TUiContext& context);
  ~TPkgDialog() override;

  void Translate() override;
  TPkgModel& Model() { return *m_model; }
  QTreeView& List() { return *m_list; }
  QPushButton& UninstallButton() { return *m_uninstall; }
  void Install();
  // Asks, then uninstalls the selected package.
  void Uninstall();

private:
  void UpdateButtons();

  TShell& m_shell;
  TUiContext m_context;
  TPkgModel* m_model = nullptr;
  QTreeView* m_list = nullptr;
  QPushButton* m_install = nullptr;
  QPushButton* m_uninstall = nullptr;
};

} // namespace gs
