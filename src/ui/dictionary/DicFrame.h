// SPDX-License-Identifier: GPL-3.0-or-later
// TDicDoc: the frame that edits one dictionary: its toolbar, the tree of nodes in three
// columns with a focused cell, the commands of the dictionary editor, its menus and the
// in-place editors. A blocked dictionary is shown read-only, without toolbar.
#pragma once

#include "shell/DicDocument.h"
#include "ui/base/DocFrame.h"

#include <unordered_set>
#include <vector>

class QLabel;
class QMenu;
class QSplitter;

namespace gs {

class TDicEditing;
class TDicModel;
class TPreviewPane;
struct TAnalysis;
struct TErrorReport;

class TDicDoc : public TDocFrame, public TDicView {
  Q_OBJECT
public:
  TDicDoc(TDicDocument& document, TShell& shell, const TUiContext& context, QWidget* parent = nullptr);
  ~TDicDoc() override;

  TDicDocument& Document() { return m_document; }
  TDicModel& Model() { return *m_model; }
  TDicEditing& Editing() { return *m_editing; }
  TPreviewPane& PreviewPane() { return *m_preview; }
  // The selected nodes in tree order (siblings only, unless SelectNodes spread them); the
  // focused node and cell.
  TNodeList SelectedNodes() const;
  TDicNode* FocusedNode() const;
  int FocusedColumn() const;
  // The value of the focused cell; null when it shows none.
  TValue* FocusedValue() const;
  static void BuildDocumentMenu(TCommands& commands, QMenu* menu);
  // The node's row shown, selected and focused.
  void SelectNode(const TDicNode& node) { SelectObjects({&node}); }
  // Selects nodes wherever they stand (the answers a result line came from), their parents
  // expanded, and focuses the first. Once the user changes the selection it keeps to the
  // focused node's siblings again.
  void SelectNodes(const std::vector<const TDicNode*>& nodes);
  // The reach of the nodes from an analysis of this dictionary as it is saved: the Reach
  // column shows, the rows are shaded, until the tree changes.
  void ShowReach(const TAnalysis& analysis);

  // TDicView
  void BeginViewUpdate() override;
  void EndViewUpdate() override;
  void UpdateView() override;
  // Inside a view update the rows may still stand for nodes that left: the commands are
  // updated when it ends.
  void HistoryChanged() override;
  void FinishEditing() override { TDocFrame::FinishEditing(); }
  void NodeInserting(TDicNode& parent, int index) override;
  void NodeInserted(TDicNode& node) override;
  void NodeDeleting(TDicNode& node) override;
  void NodeDeleted(TDicNode& parent, int index) override;
  void NodeChanged(TDicNode& node, int column) override;
  void LinksChanged() override;
  void ClearSelection() override { NoteSelectionCleared(); }
  void ExpectChanges(qsizetype count) override;

  void Translate() override;
  void SaveColumns() const override;

protected:
  QModelIndex IndexOfObject(const void* object) const override;
  void resizeEvent(QResizeEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void EnterPressed(bool shift) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BindCommands();
  // The properties dialog as one step of the history.
  void EditProperties();
  void BindInsertCommands();
  void BindEditCommands();
  void BuildPopup();
  // Where the focus may stand: column 0 of any row, 1 of a selector, any of a condition.
  static bool CanFocus(const TDicNode& node, int column);
  void KeepFocusAllowed(const QModelIndex& current);
  void KeepSelectionAmongSiblings();
  void ShowRoomReason();
  void NoteArrival(const TDicNode& node);
  void FocusCell(const TDicNode& node, int column);
  // The preview beside the tree (under it when the frame is narrow).
  void BuildPreview();
  // The Insert commands' tips name what they insert where; an empty tree says how to begin.
  void UpdateInsertTips();
  void UpdateEmptyHint();
  void SelectAnswers(const std::vector<quint32>& numbers, quint64 revision);
  void LocateFailure(const TErrorReport& report, quint64 revision);

  TDicDocument& m_document;
  TShell& m_shell;
  TDicModel* m_model;
  TDicEditing* m_editing;
  QSplitter* m_split = nullptr;
  TPreviewPane* m_preview = nullptr;
  QLabel* m_emptyHint = nullptr;
  QMenu* m_popup = nullptr;
  const TDicNode* m_focusAfterDelete = nullptr;
  const TDicNode* m_focusGone = nullptr;
  bool m_inserting = false;  // between NodeInserting and NodeInserted
  // Nodes an edit takes out selected, and those of them it put back (a move), to select again.
  std::unordered_set<const TDicNode*> m_movedSelected;
  std::vector<const TDicNode*> m_reselect;  // the node that took the focus away with it
  mutable TNodeList m_selection;  // SelectedNodes, until the selection or the rows change
  mutable bool m_selectionValid = false;
  bool m_spreading = false;  // SelectNodes is selecting beyond the siblings
  // The cell an undo or a redo changed, focused once its row is selected.
  std::pair<const TDicNode*, int> m_stepFocus{nullptr, 0};
};

} // namespace gs
