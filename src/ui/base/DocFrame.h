// SPDX-License-Identifier: GPL-3.0-or-later
// TDocFrame: the frame that shows one document in the window, whatever its kind. It lays out
// the document's toolbar over its tree and holds the context of the commands the kind
// implements (it serves while the focus is in the frame, and while the document is active). It
// does what every kind does alike: undo and redo of the document's history, Enter and
// Shift+Enter on the tree, the hint dialog, ending an open in-place edit before the document is
// saved or closed, and selecting what an edit, an undo or a redo brings in.
#pragma once

#include "formats/FileFunctions.h"
#include "ui/base/CommandContext.h"
#include "ui/base/UiContext.h"

#include <QTreeView>
#include <QWidget>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

class QMenu;
class QToolBar;

namespace gs {

class TCommands;
class TDocument;
class TLangStr;
class TShell;

// The tree of a document frame; it tells whether a cell is being edited.
class TDocTree : public QTreeView {
public:
  using QTreeView::QTreeView;
  bool Editing() const { return state() == EditingState; }
  // Hands the open in-place editor's text to the model and closes it.
  void CommitEdit();
};

class TDocFrame : public QWidget {
  Q_OBJECT
public:
  // scope: the kind's bit of TCommandScope, whose shortcuts work inside the frame.
  TDocFrame(TDocument& document, const TUiContext& context, quint8 scope, QWidget* parent);
  ~TDocFrame() override;

  TDocument& Document() const { return m_document; }
  TCommandContext& Context() { return m_commands; }
  TDocTree& Tree() const { return *m_tree; }
  QToolBar& ToolBar() const { return *m_toolbar; }
  // Runs a command as this frame binds it; false when it does not or it is disabled.
  bool Run(const char* name);
  bool Enabled(const char* name) const;

  virtual void Translate() = 0;
  virtual void SaveColumns() const {}
  // An open in-place edit ends as if the user had pressed Enter: the document then holds
  // what the user typed (before it is saved, stored or closed).
  virtual void FinishEditing();

Q_SIGNALS:
  // The selection, the focus or what the commands read changed.
  void StateChanged();

protected:
  // The tree goes below the toolbar; the frame's own edit commands are bound.
  void SetTree(TDocTree* tree);
  TCommands& Registry() const { return *m_ui.commands; }
  const TUiContext& Ui() const { return m_ui; }
  void UpdateCommands();

  // Enter edits the focused item in place, Shift+Enter in a dialog.
  virtual void EnterPressed(bool shift);
  // The hint dialog on hint; OK hands the result to apply.
  void EditHint(const TLangStr& hint, const std::function<void(const TLangStr&)>& apply);
  void ShowPopup(QMenu* menu, const QPoint& at);

  // What an edit brings in becomes the selection when the view update around it ends; a
  // step that clears the selection first leaves only what it brings in selected. An object
  // that goes and comes back within one update (a sort, Move Up) is moved: it keeps its
  // selection and the focus it had.
  void BeginSelectionUpdate();
  void EndSelectionUpdate();
  void NoteInserted(const void* object);
  void NoteGone(const void* object);
  // The same, for an object that may come back moved: its row (still there) tells whether it
  // is selected and has the focus.
  void NoteGone(const void* object, const QModelIndex& index);
  bool NotedGone(const void* object) const { return m_gone.count(object) > 0; }
  void NoteSelectionCleared();
  bool SelectionUpdating() const { return m_updateDepth > 0; }
  // The index of an object the frame shows; invalid when it shows none.
  virtual QModelIndex IndexOfObject(const void* object) const = 0;
  // Selects the rows of objects (in one parent each run of neighbours); the last one gets the
  // focus and is scrolled into view.
  virtual void SelectObjects(const std::vector<const void*>& objects);

  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // The moved objects that were selected are selected again; the one that had the focus has
  // it again.
  void KeepMoved();

  TDocument& m_document;
  TUiContext m_ui;
  TCommandContext m_commands;
  TDocTree* m_tree = nullptr;
  QToolBar* m_toolbar;
  std::vector<const void*> m_inserted;
  std::unordered_set<const void*> m_gone;
  std::vector<const void*> m_moved;
  std::unordered_set<const void*> m_goneSelected;
  const void* m_goneCurrent = nullptr;
  int m_updateDepth = 0;
  bool m_selectionCleared = false;
};

} // namespace gs
