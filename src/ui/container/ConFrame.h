// TConDoc: the frame that edits one container: the document's toolbar, the tree of folders
// and file entries, in-place renaming, the document menu and its commands. A blocked
// container is a read-only catalogue.
#pragma once

#include "shell/ConDocument.h"
#include "ui/main/DocFrame.h"

#include <QTreeView>
#include <unordered_set>

class QMenu;
class QToolBar;

namespace gs {

class TCommands;
class TConModel;

// The tree of items; it tells whether a name is being edited.
class TConTreeView : public QTreeView {
public:
  using QTreeView::QTreeView;
  bool Editing() const { return state() == EditingState; }
};

class TConDoc : public TDocFrame, public TConView {
  Q_OBJECT
public:
  TConDoc(TConDocument& document, TShell& shell, const TUiContext& context, QWidget* parent = nullptr);
  ~TConDoc() override;

  TConDocument& Document() { return m_document; }
  TConModel& Model() { return *m_model; }
  TConTreeView& Tree() { return *m_tree; }
  TCommands& Commands() { return *m_commands; }
  QMenu* DocumentMenu() const override { return m_menu; }
  QAbstractItemView& ItemView() override;
  // The selected items in display order; the focused one.
  TItemList SelectedItems() const;
  TItem* FocusedItem() const;
  // Double click and Enter on a file: a dictionary becomes the master dictionary, a text the
  // list file, anything else opens.
  void Activate(TItem& item);

  // TConView
  void BeginViewUpdate() override;
  void EndViewUpdate() override;
  void UpdateView() override;
  void ItemInserted(TItem& item) override;
  void ItemDeleting(TItem& item) override;
  void ItemChanged(TItem& item) override;
  void ClearSelection() override;

  // TEditTarget
  bool CanRun(TEditCommand command) const override;
  void Run(TEditCommand command) override;

  void Translate() override;
  void SaveColumns() const override {}

  // The file dialogs of Insert and Pack go through FileDialogs(); Pack asks to save first.
  void InsertFiles(bool asChildren);
  void Pack();
  void OpenFile(const TItem& item);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildCommands();
  void BuildMenus();
  void EditItemWindow();
  void EditHint();
  void EditProperties();
  void SelectItems(const TItemList& items);
  void RevealMarked();
  bool IsMaster(const TItem& item) const;
  bool IsListFile(const TItem& item) const;

  TConDocument& m_document;
  TShell& m_shell;
  TUiContext m_context;
  TConModel* m_model;
  TConTreeView* m_tree;
  QToolBar* m_toolbar;
  QMenu* m_menu = nullptr;
  QMenu* m_popup = nullptr;
  QMenu* m_shortPopup = nullptr;
  std::unique_ptr<TCommands> m_commands;
  // Kept across a view update.
  std::unordered_set<const TItem*> m_expanded, m_gone;
  TItemList m_keptSelection, m_inserted;
  const TItem* m_keptFocus = nullptr;
  mutable TItemList m_selection;  // SelectedItems, until the selection or the rows change
  mutable bool m_selectionValid = false;
  int m_updateDepth = 0;
  bool m_selectionCleared = false;
};

} // namespace gs
