// SPDX-License-Identifier: GPL-3.0-or-later
// TDicDocument: a dictionary being edited. The document is the one subscriber of its file's
// notifications (nodes, values, hints, options, the info block, the links) and turns each into a
// change record of its history, which it plays back on undo and redo; every command runs as one
// step and is refused while the dictionary is blocked. No widgets here: the window attaches
// itself as the view.
#pragma once

#include "model/DicFiles.h"
#include "shell/Detached.h"
#include "shell/Docs.h"
#include "shell/HeaderRecord.h"

#include <memory>
#include <vector>

namespace gs {

using TNodeList = std::vector<TDicNode*>;

// What the dictionary's window hears beyond the common view calls.
class TDicBuffer;

class TDicView : public TDocumentView {
public:
  // Around an insertion: before the node enters parent at index, and after.
  virtual void NodeInserting(TDicNode& parent, int index) = 0;
  virtual void NodeInserted(TDicNode& node) = 0;
  // Around a removal: before the node leaves, and after it left parent's index.
  virtual void NodeDeleting(TDicNode& node) = 0;
  virtual void NodeDeleted(TDicNode& parent, int index) = 0;
  // A node shows something else; column: the cell that changed (0 to 2), -1 for the row.
  virtual void NodeChanged(TDicNode& node, int column) = 0;
  // The links changed: values calling them show other titles.
  virtual void LinksChanged() = 0;
  virtual void ClearSelection() = 0;
  // About this many nodes change in the current update: the view may tell them as one change.
  virtual void ExpectChanges(qsizetype count) = 0;
};

// How Sort orders a node's siblings: by their text (numbers first, by number), by its length,
// or by their kind; ties keep their order.
enum class TNodeSort { Value, Length, Type };

class TDicDocument : public TDocument {
public:
  TDicDocument();
  ~TDicDocument() override;

  TFile& File() override { return m_file; }
  TDicFile& Dictionary() { return m_file; }
  const TDicFile& Dictionary() const { return m_file; }
  bool Blocked() const { return m_file.Info().Blocked(); }
  void SetDicView(TDicView* view);

  // The names of the dictionary's variables as a fixed list with their titles as aliases, for
  // the editors of values that name a variable: this dictionary's own, never the program's
  // eoVarIdent, which a run may read meanwhile.
  const TEditorOptions& NamesOptions() const { return m_file.Info().Variables().NamesOptions(); }

  // ---- Commands: each one step, refused (null, false) while the dictionary is blocked.
  // The reason a node cannot take more children (its list is full); empty when it can.
  static QString NoRoomReason(const TDicNode& parent, int more = 1);
  // After focused, the default kind of its parent's children; with nothing focused, a request
  // at the top.
  TDicNode* InsertSibling(TDicNode* focused);
  bool CanInsertSibling(const TDicNode* focused) const;
  // At the end of focused: its default child kind, or the kind given.
  TDicNode* InsertChild(TDicNode& focused, quint8 kind = nkRoot);
  bool CanInsertChild(const TDicNode& focused, quint8 kind = nkRoot) const;
  // One place earlier or later among its siblings; the node stays itself.
  void MoveUp(TDicNode& node);
  void MoveDown(TDicNode& node);
  void SetDisabled(const TNodeList& nodes, bool disabled);
  // Checked: at least one disabled and the disabled ones at least half (rounded half to even).
  static bool DisabledState(const TNodeList& nodes);
  void SetHint(TDicNode& node, const TLangStr& hint);
  void Sort(TDicNode& focused, TNodeSort by);
  // From the last to the first; a node inside another one goes with it.
  void DeleteNodes(const TNodeList& nodes);
  // The node buffer gets copies of the nodes in this order, calling links of its own.
  static void CopyNodes(const TNodeList& nodes);
  // Where the buffer would go: into focused when it can hold the first node's kind (at its
  // end), else right after focused in its parent; with nothing focused at the top of the root.
  // Null parent: nowhere.
  struct TPlace {
    TDicNode* parent = nullptr;
    int index = 0;
  };
  TPlace PasteTarget(TDicNode* focused) const;
  bool CanPaste(TDicNode* focused) const;
  TNodeList Paste(TDicNode* focused);
  // Copies of a buffer's nodes into parent at index (their links brought along, as Paste
  // brings them), in one step; the nodes kept.
  TNodeList InsertCopies(const TDicBuffer& buffer, TDicNode& parent, int index);

  // Drag and drop inside the dictionary: the nodes go into parent at index (an index among its
  // children as they are before the move), each the same node, in one step. Refused when
  // parent cannot hold one of them, has no room, or lies inside one of them.
  bool CanMoveNodes(const TNodeList& nodes, const TDicNode& parent) const;
  bool MoveNodes(const TNodeList& nodes, TDicNode& parent, int index);

  // The kinds a node may become in its place: those its parent may hold, its own left out.
  std::vector<quint8> ConvertKinds(const TDicNode& node) const;
  // In one step the node becomes one of another kind in its place: its values, sign, hint and
  // disabled flag go with it where the new kind has them, and its children where the new kind
  // may hold them (the others are left out, undoably). The new node; null when refused.
  TDicNode* ConvertTo(TDicNode& node, quint8 kind);
  // How many children the last ConvertTo left out.
  int LeftOut() const { return m_leftOut; }

  // The value clipboard (ValueClipboard) gets a copy of the value.
  static void CopyValue(const TValue& value);
  // In one step: the value becomes the clipboard's, calling this dictionary's links and
  // keeping its own options.
  void PasteValue(TValue& value);

  // ---- In-place edits: a group opened first, the result applied, then ended (one step) or
  // cancelled (the whole edit reverted).
  void BeginEdit();
  void EndEdit();
  void CancelEdit();
  bool Editing() const { return m_editDepth > 0; }
  // Whether a cell takes an in-place edit: column 0 of any node, 1 of a selector or a
  // condition, 2 of a condition; never on a blocked dictionary or a request the generator
  // raises itself.
  bool CanEdit(const TDicNode& node, int column) const;
  static bool IsFixedRequest(const TDicNode& node);
  // The value a cell shows; null for a cell that shows none.
  static TValue* ValueOfCell(const TDicNode& node, int column);
  // "T<text>": a constant with that text; "F<token>": a call of the function (EditToken).
  // False, and nothing changed, for any other result.
  bool ApplyEditResult(TValue& value, const QString& result) const;
  // A request code with the options of its subtree, a sign with the node's, or a kind.
  void ApplyOption(TDicNode& node, quint8 option);
  // The token of a function in an edit result: its place in the catalogue, or for a link
  // kLinkToken + its place among this dictionary's links.
  static constexpr int kLinkToken = 0x10000;
  QString EditToken(const TFunction* function) const;
  TFunction* FunctionOfToken(QStringView token) const;

  void AssignHeader(const TDicInfo& copy);

  // The dictionary as it stands, unsaved changes included: its bytes, taken on this thread in
  // one quick pass over the tree, and a dictionary of its own read from them on any thread,
  // which a preview or a run walks while the editor goes on changing the tree. baseFolder:
  // the folder of the document's file (links and lists are found from it).
  QByteArray SnapshotBytes() const;
  static std::shared_ptr<TDicFile> FromSnapshot(const QByteArray& bytes, const QString& baseFolder);
  std::shared_ptr<TDicFile> Snapshot() const { return FromSnapshot(SnapshotBytes(), SnapshotFolder()); }
  QString SnapshotFolder() const;

protected:
  void HistoryStepDone() override { m_detached.Done(); }
  void StepPlaying(int records) override { Expect(records); }

private:
  void Expect(qsizetype changes) { if (m_dicView) m_dicView->ExpectChanges(changes); }
  class TNodeRecord;
  class THintRecord;
  class TByteRecord;
  class TValueRecord;
  class TLinkRecord;

  void Wire();
  void WireLinks();
  std::unique_ptr<TDicNode>* NodeDeleting(TDicNode& node);
  void ValueChanging(TDicNode& node, bool first);
  void ValueChanged(TDicNode& node, bool first);
  void PlayRecord(THistoryRecord& record, bool& first, bool undo);
  void PlayNode(TNodeRecord& record, bool& first, bool undo);
  void PlayValue(TValueRecord& record, bool undo);
  void PlayLink(TLinkRecord& record, bool undo);
  void ClearSelectionOnce(bool& first);
  TPlace SiblingPlace(TDicNode* focused);
  quint8 SiblingKind(const TDicNode* focused) const;
  void MoveTo(TDicNode& parent, TDicNode& node, int index);

  TDicFile m_file;
  TDicView* m_dicView = nullptr;
  THeaderRecorder<TDicInfo> m_header;
  TDetachedSlots<TDicNode> m_detached;
  std::unique_ptr<TValue> m_valueSnapshot;  // before a value changes, while recording
  std::unique_ptr<TLink> m_linkSnapshot;
  std::unique_ptr<TLink>* m_expectedLink = nullptr;  // where an undo or redo takes a link out
  int m_editDepth = 0;
  int m_leftOut = 0;
};

} // namespace gs
