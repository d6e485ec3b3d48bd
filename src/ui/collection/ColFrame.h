// SPDX-License-Identifier: GPL-3.0-or-later
// TColDoc: the frame that edits one collection: the document's toolbar, the sortable list of
// lines with stars and check marks, in-place editing, the popup menu and the commands of the
// collection editor.
#pragma once

#include "shell/ColDocument.h"
#include "ui/base/DocFrame.h"

class QMenu;

namespace gs {

class TColModel;

class TColDoc : public TDocFrame, public TColView {
  Q_OBJECT
public:
  TColDoc(TColDocument& document, const TUiContext& context, QWidget* parent = nullptr);
  ~TColDoc() override;

  TColDocument& Document() { return m_document; }
  TColModel& Model() { return *m_model; }
  TDocTree& List() { return Tree(); }
  // The selected lines in display order.
  TLineList SelectedLines() const;
  TColLine* FocusedLine() const;
  static void BuildDocumentMenu(TCommands& commands, QMenu* menu);

  // TColView
  void BeginViewUpdate() override;
  void EndViewUpdate() override;
  void UpdateView() override;
  void HistoryChanged() override { UpdateCommands(); }
  void FinishEditing() override { TDocFrame::FinishEditing(); }
  void LineInserted(TColLine& line) override;
  void LineDeleting(TColLine& line) override;
  void LineChanged(TColLine& line) override;
  void ClearSelection() override { NoteSelectionCleared(); }

  void Translate() override;
  // The column layout under "Collection" in the settings file.
  void SaveColumns() const override;

protected:
  QModelIndex IndexOfObject(const void* object) const override;
  void SelectObjects(const std::vector<const void*>& objects) override;

private:
  void BindCommands();
  void BindEditCommands();
  void BuildPopup();
  void BuildToolbar();
  void FillGroupMenu(QMenu* menu);
  void FillTransferMenu(QMenu* menu, bool move);
  void AddLine();
  void EditLineWindow();
  void EditProperties();
  void NewGroup();
  void Import();
  void Export();
  void RestoreColumns();
  void EditorClosed(QAbstractItemDelegate::EndEditHint hint);
  void KeepSelectedRows();
  void MoveSelectedRows(int from, int to);

  TColDocument& m_document;
  TColModel* m_model;
  QMenu* m_popup = nullptr;
  mutable TLineList m_selection;  // SelectedLines, until the selection or the rows change
  mutable bool m_selectionValid = false;
  std::vector<std::pair<int, int>> m_keptRanges;  // the selection while a row moves
};

} // namespace gs
