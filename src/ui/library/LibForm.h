// SPDX-License-Identifier: GPL-3.0-or-later
// TLibForm: the library pane of the document area. One list of the library's collections,
// dictionaries and containers under their group rows, with the commands that open an entry,
// make a dictionary the master dictionary, hide an entry, describe it, show it in the file
// manager, move its file to the trash, add files and refresh the library.
#pragma once

#include "ui/base/CommandContext.h"
#include "ui/base/UiContext.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QMenu;
class QTreeView;

namespace gs {

class TLibItem;
class TLibModel;
class TShell;

class TLibForm : public QWidget {
  Q_OBJECT
public:
  TLibForm(TShell& shell, const TUiContext& context, QWidget* parent = nullptr);
  ~TLibForm() override;

  TLibModel& Model() { return *m_model; }
  QTreeView& List() { return *m_list; }
  TCommandContext& Context() { return m_commands; }
  QMenu& Popup() { return *m_popup; }
  // The entry of the focused row; null for none or a group row.
  TLibItem* FocusedItem() const;
  // Double click and Enter: a dictionary that is not the master one becomes it; anything
  // else opens.
  void Activate();
  void Translate();
  void UpdateView();
  // The master dictionary may have changed elsewhere: the underline follows it.
  void UpdateMaster();
  void SaveLayout() const;
  // The text an empty library shows; it says so too when no document is open.
  QString EmptyText() const;
  void SetNoDocuments(bool none);

  // Showing the pane (the library tab) when an entry comes in.
  std::function<void()> OnShowPane;

private:
  void BuildList();
  void BuildCommands();
  void BuildPopup();
  void UpdateGroups();
  void ShowEntry(const QModelIndex& index);
  void Open();
  void AssignMaster();
  void Describe();
  void Recycle();
  void Register();
  bool IsMaster(const TLibItem& item) const;
  void RestoreLayout();
  void UpdateEmptyText();

  TShell& m_shell;
  TUiContext m_context;
  TLibModel* m_model = nullptr;
  QTreeView* m_list = nullptr;
  QMenu* m_popup = nullptr;
  TCommandContext m_commands;
  bool m_noDocuments = true;
  std::array<bool, 3> m_collapsed{};  // by group
};

} // namespace gs
