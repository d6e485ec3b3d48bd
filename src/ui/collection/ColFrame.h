// TColDoc: the frame that edits one collection: the document's toolbar, the sortable list of
// lines with stars and check marks, in-place editing, the document menu and its commands.
#pragma once

#include "shell/ColDocument.h"
#include "ui/main/DocFrame.h"
#include "ui/main/UiContext.h"

#include <QTreeView>
#include <QWidget>
#include <unordered_set>

class QMenu;
class QToolBar;

namespace gs {

class TColModel;
class TCommands;

// The list of lines; it tells whether a cell is being edited.
class TColListView : public QTreeView {
public:
  using QTreeView::QTreeView;
  bool Editing() const { return state() == EditingState; }
};

class TColDoc : public TDocFrame, public TColView {
  Q_OBJECT
public:
  TColDoc(TColDocument& document, const TUiContext& context, QWidget* parent = nullptr);
  ~TColDoc() override;

  TColDocument& Document() { return m_document; }
  TColModel& Model() { return *m_model; }
  TColListView& List() { return *m_list; }
  QMenu* DocumentMenu() const override { return m_menu; }
  QAbstractItemView& ItemView() override;
  TCommands& Commands() { return *m_commands; }
  // The selected lines in display order.
  TLineList SelectedLines() const;
  TColLine* FocusedLine() const;

  // TColView
  void BeginViewUpdate() override;
  void EndViewUpdate() override;
  void UpdateView() override;
  void LineInserted(TColLine& line) override;
  void LineDeleting(TColLine& line) override;
  void LineChanged(TColLine& line) override;
  void ClearSelection() override;

  // TEditTarget
  bool CanRun(TEditCommand command) const override;
  void Run(TEditCommand command) override;

  void Translate() override;
  // The column layout under "Collection" in the settings file.
  void SaveColumns() const override;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildCommands();
  void BuildMenus();
  void BuildToolbar();
  void FillGroupMenu(QMenu* menu);
  void FillTransferMenu(QMenu* menu, bool move);
  void AddLine();
  void EditLineWindow();
  void EditHint();
  void EditProperties();
  void NewGroup();
  void Import();
  void Export();
  void SelectLines(const std::vector<TColLine*>& lines);
  void RestoreColumns();

  TColDocument& m_document;
  TUiContext m_context;
  TColModel* m_model;
  TColListView* m_list;
  QToolBar* m_toolbar;
  QMenu* m_menu = nullptr;
  QMenu* m_popup = nullptr;
  std::unique_ptr<TCommands> m_commands;
  // Kept across a view update: what to select when it ends.
  std::vector<TColLine*> m_keptSelection, m_inserted;
  std::unordered_set<const TColLine*> m_gone;
  mutable TLineList m_selection;  // SelectedLines, until the selection or the rows change
  mutable bool m_selectionValid = false;
  int m_updateDepth = 0;
  bool m_selectionCleared = false;
};

} // namespace gs
