// SPDX-License-Identifier: GPL-3.0-or-later
// TConDoc: the frame that edits one container: the document's toolbar, the tree of folders
// and file entries, in-place renaming, the popup menus and the commands of the container
// editor. A blocked container is a read-only catalogue.
#pragma once

#include "shell/ConDocument.h"
#include "ui/base/DocFrame.h"

class QMenu;

namespace gs {

class TConModel;

class TConDoc : public TDocFrame, public TConView {
  Q_OBJECT
public:
  TConDoc(TConDocument& document, TShell& shell, const TUiContext& context, QWidget* parent = nullptr);
  ~TConDoc() override;

  TConDocument& Document() { return m_document; }
  TConModel& Model() { return *m_model; }
  // The selected items in display order; the focused one.
  TItemList SelectedItems() const;
  TItem* FocusedItem() const;
  // Double click and Enter on a file: a dictionary becomes the master dictionary, a text the
  // list file, anything else opens.
  void Activate(TItem& item);
  static void BuildDocumentMenu(TCommands& commands, QMenu* menu);

  // TConView
  void BeginViewUpdate() override;
  void EndViewUpdate() override;
  void UpdateView() override;
  void HistoryChanged() override { UpdateCommands(); }
  void FinishEditing() override { TDocFrame::FinishEditing(); }
  void ItemInserting(TItem& parent, int index) override;
  void ItemInserted(TItem& item) override;
  void ItemDeleting(TItem& item) override;
  void ItemDeleted(TItem& parent, int index) override;
  void ItemChanged(TItem& item) override;
  void ClearSelection() override { NoteSelectionCleared(); }

  void Translate() override;

  // The file dialogs of Insert and Pack go through FileDialogs(); Pack asks to save first.
  void InsertFiles(bool asChildren);
  void Pack();
  void OpenFile(const TItem& item);

protected:
  QModelIndex IndexOfObject(const void* object) const override;
  void EnterPressed(bool shift) override;

private:
  void BindCommands();
  void BindItemCommands();
  void BindEditCommands();
  void BuildPopups();
  void EditItemWindow();
  void EditProperties();
  void RevealMarked();
  bool IsMaster(const TItem& item) const;
  bool IsListFile(const TItem& item) const;

  TConDocument& m_document;
  TShell& m_shell;
  TConModel* m_model;
  QMenu* m_popup = nullptr;
  QMenu* m_shortPopup = nullptr;
  mutable TItemList m_selection;  // SelectedItems, until the selection or the rows change
  mutable bool m_selectionValid = false;
  bool m_shownBlocked = false;
};

} // namespace gs
