// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/DicDocument.h"

#include "platform/Paths.h"
#include "formats/LangFrm.h"
#include "model/EO.h"
#include "platform/Text.h"
#include "shell/Buffers.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace gs {

// ---- Change records. Each owns what it detached (a node, a link) while that is out of the
// dictionary, and copies of what changed; copies of values hold only the program's options.

// A node that entered (0) or left (1) the tree.
class TDicDocument::TNodeRecord : public THistoryRecord {
public:
  // Inserted and Deleted decide the direction in PlayNode: an undo takes out what was inserted and
  // puts back what was deleted, and a redo does the reverse.
  enum TKind { Inserted = 0, Deleted = 1 };
  TNodeRecord(TKind kind, TDicNode& node, TDicNode& parent, int index)
      : kind(kind), node(&node), parent(&parent), index(index) {}

  TKind kind;
  TDicNode* node;
  TDicNode* parent;
  // The index is read just after the insertion or just before the removal, so putting the node
  // back restores its exact place among the siblings.
  int index;
  // This holds the node while it is out of the tree. NodeDeleting hands this slot to the file, and
  // TDetachedSlots::Take empties it when the node goes back in.
  std::unique_ptr<TDicNode> owned;
};

// Holds full copies of the hint from before and after the change. Playing the record sets
// whichever side applies through SetHint.
class TDicDocument::THintRecord : public THistoryRecord {
public:
  explicit THintRecord(TDicNode& node) : node(&node) {}
  TDicNode* node;
  TLangStr before, after;
};

// Disabled (3) or the option (4).
class TDicDocument::TByteRecord : public THistoryRecord {
public:
  enum TKind { Disabled = 3, Option = 4 };
  TByteRecord(TKind kind, TDicNode& node, quint8 before, quint8 after)
      : kind(kind), node(&node), before(before), after(after) {}
  TKind kind;
  TDicNode* node;
  // These are raw bytes. For Disabled the bool is stored as 0 or 1 and played back as value != 0.
  quint8 before, after;
};

// Value1 (5) or Value2 (6).
class TDicDocument::TValueRecord : public THistoryRecord {
public:
  // Both values come from DetachedCopy, so they carry no options. After playing one, the node must
  // give its options to the value again (PlayValue).
  TValueRecord(TDicNode& node, bool first, std::unique_ptr<TValue> before, std::unique_ptr<TValue> after)
      : node(&node), first(first), before(std::move(before)), after(std::move(after)) {}
  TDicNode* node;
  // True for Value1 and false for Value2. This chooses which of the node's values PlayValue writes
  // into.
  bool first;
  std::unique_ptr<TValue> before, after;
};

// A link added (8), changed (9) or removed (10).
class TDicDocument::TLinkRecord : public THistoryRecord {
public:
  enum TKind { Added = 8, Changed = 9, Removed = 10 };
  TLinkRecord(TKind kind, TLink& link) : kind(kind), link(&link) {}
  TKind kind;
  TLink* link;
  std::unique_ptr<TLink> owned;  // while the link is out of the dictionary
  // Filled only for Changed records, as copies taken around the edit. Added and Removed records
  // use the owned slot instead.
  std::unique_ptr<TLink> before, after;
};

namespace {

// Assigns the whole value and then drops its options, so the record keeps only the content. Two
// copies of one value made this way can then be compared by content alone.
std::unique_ptr<TValue> DetachedCopy(const TValue& value) {
  auto copy = std::make_unique<TValue>();
  copy->Assign(value);
  copy->DropOptions();
  return copy;
}

std::unique_ptr<TLink> LinkCopy(const TLink& link) {
  auto copy = std::make_unique<TLink>();
  copy->Assign(link);
  return copy;
}

// The requests the editor shows but never edits: the generator raises them itself.
bool IsFixedRequest(const TDicNode& node) {
  // Only request nodes can be fixed. A fixed request's option code is rcMark, rcParse, or any code
  // in the inclusive range rcTemplate through rcCharacterCase.
  if (node.Kind() != nkRequest) return false;
  const quint8 code = node.Option();
  return code == rcMark || (code >= rcTemplate && code <= rcCharacterCase) || code == rcParse;
}

} // namespace

// The file's notifications are wired before anything can change the tree. Both undo and redo go
// through PlayRecord, and its last argument gives the direction.
TDicDocument::TDicDocument() : TDocument(ftDictionary) {
  Wire();
  WireLinks();
  History().OnUndo = [this](THistoryRecord& r, bool& first) { PlayRecord(r, first, true); };
  History().OnRedo = [this](THistoryRecord& r, bool& first) { PlayRecord(r, first, false); };
}

TDicDocument::~TDicDocument() {
  // The tree and the links go with the file: nothing may be handed to the history any more.
  m_file.OnNodeDelete = nullptr;
  m_file.Links().OnDelete = nullptr;
}

// Keeps the typed pointer for the dictionary-specific calls, and also registers the same object as
// the document's general view.
void TDicDocument::SetDicView(TDicView* view) {
  m_dicView = view;
  SetView(view);
}

bool TDicDocument::IsFixedRequest(const TDicNode& node) {
  return gs::IsFixedRequest(node);
}

// ---- Notifications of the file

void TDicDocument::Wire() {
  // Only the view hears this. The record is made in OnNodeInsert, once the node's parent and index
  // exist.
  m_file.OnNodeInserting = [this](TDicFile&, TDicNode& parent, int index) {
    if (m_dicView) m_dicView->NodeInserting(parent, index);
  };
  m_file.OnNodeInsert = [this](TDicFile&, TDicNode& node) {
    // No record is added while the history is not accepting, so replayed insertions do not record
    // themselves again.
    if (History().Accepting())
      History().Add(std::make_unique<TNodeRecord>(TNodeRecord::Inserted, node, *node.Parent(), node.Index()));
    if (m_dicView) m_dicView->NodeInserted(node);
  };
  // The returned slot is where the file moves the node. A null slot leaves the node to be freed by
  // the tree.
  m_file.OnNodeDelete = [this](TDicFile&, TDicNode& node) { return NodeDeleting(node); };
  m_file.OnNodeDeleted = [this](TDicFile&, TDicNode& parent, int index) {
    if (m_dicView) m_dicView->NodeDeleted(parent, index);
  };
  // The Changing and Change calls come in pairs. The first takes a snapshot of the value and the
  // second compares it with the result, see ValueChanging and ValueChanged.
  m_file.OnValue1Changing = [this](TDicFile&, TDicNode& node) { ValueChanging(node, true); };
  m_file.OnValue2Changing = [this](TDicFile&, TDicNode& node) { ValueChanging(node, false); };
  m_file.OnValue1Change = [this](TDicFile&, TDicNode& node) { ValueChanged(node, true); };
  m_file.OnValue2Change = [this](TDicFile&, TDicNode& node) { ValueChanged(node, false); };
  m_file.OnHintChange = [this](TDicFile&, TDicNode& node, const TLangStr& hint) {
    if (History().Accepting()) {
      auto record = std::make_unique<THintRecord>(node);
      // The node still holds the old hint here, while the new one arrives as the argument. That is
      // why the before text is read from the node.
      record->before.AssignFrom(node.Hint());
      record->after.AssignFrom(hint);
      History().Add(std::move(record));
    }
    if (m_dicView) m_dicView->NodeChanged(node, 0);
  };
  m_file.OnDisabledChange = [this](TDicFile&, TDicNode& node, bool disabled) {
    // node.Disabled() is still the old state at this point, so the record gets the old state as
    // before and the argument as after.
    if (History().Accepting())
      History().Add(std::make_unique<TByteRecord>(TByteRecord::Disabled, node, node.Disabled(), disabled));
    if (m_dicView) m_dicView->NodeChanged(node, -1);
  };
  m_file.OnOptionChange = [this](TDicFile&, TDicNode& node, quint8 option) {
    if (History().Accepting()) History().Add(std::make_unique<TByteRecord>(TByteRecord::Option, node, node.Option(), option));
    // Column 1 is the sign column, which CanEdit allows only for conditions and selectors. Every
    // other node is refreshed at column 0.
    if (m_dicView) m_dicView->NodeChanged(node, node.Kind() == nkCondition || node.Kind() == nkSelector ? 1 : 0);
  };
  // The header recorder sees the info both before and after each change, and builds its record
  // from the pair.
  m_file.Info().OnChanging = [this](TInfo&) { m_header.Changing(History(), m_file.Info()); };
  m_file.Info().OnChange = [this](TInfo&) {
    m_header.Changed(History(), m_file.Info());
      UpdateView();  // blocking changes the whole appearance
  };
}

void TDicDocument::WireLinks() {
  TLinks& links = m_file.Links();
  links.OnAdd = [this](TLinks&, TLink& link) {
    if (History().Accepting()) History().Add(std::make_unique<TLinkRecord>(TLinkRecord::Added, link));
    if (m_dicView) m_dicView->LinksChanged();
  };
  links.OnLinkChanging = [this](TLinks&, TLink& link) {
    // A record is made later only if this snapshot exists. Resetting it when the history is not
    // accepting keeps a replayed change from recording itself.
    if (History().Accepting()) m_linkSnapshot = LinkCopy(link);
    else m_linkSnapshot.reset();
  };
  links.OnLinkChange = [this](TLinks&, TLink& link) {
    if (m_linkSnapshot) {
      auto record = std::make_unique<TLinkRecord>(TLinkRecord::Changed, link);
      record->before = std::move(m_linkSnapshot);
      record->after = LinkCopy(link);
      History().Add(std::move(record));
    }
    if (m_dicView) m_dicView->LinksChanged();
  };
  links.OnDelete = [this](TLinks&, std::unique_ptr<TLink> link) {
    // The raw pointer is taken before ownership moves, so it stays usable for the record and for
    // the view.
    TLink* gone = link.get();
    // PlayLink sets m_expectedLink while an undo or redo deletes a link. The link then goes back
    // into that record's own slot, and no new record is made.
    if (m_expectedLink) {
      *m_expectedLink = std::move(link);
      m_expectedLink = nullptr;
    } else if (History().Accepting()) {
      auto record = std::make_unique<TLinkRecord>(TLinkRecord::Removed, *gone);
      record->owned = std::move(link);
      History().Add(std::move(record));
    }
    if (m_dicView) m_dicView->LinksChanged();
  };
}

// The view is told first, while the node is still in the tree. The slot is then chosen in order:
// first the one an undo or redo expected, then a new Deleted record when the history accepts, and
// otherwise null.
std::unique_ptr<TDicNode>* TDicDocument::NodeDeleting(TDicNode& node) {
  if (m_dicView) m_dicView->NodeDeleting(node);
  // Expected removes its entry, so each expected slot is used by one removal only.
  std::unique_ptr<TDicNode>* slot = m_detached.Expected(&node);
  if (!slot && History().Accepting()) {
    auto record = std::make_unique<TNodeRecord>(TNodeRecord::Deleted, node, *node.Parent(), node.Index());
    slot = &record->owned;
    History().Add(std::move(record));
  }
  // WentTo records where the node went. A later Take in the same command or step (a move, a sort,
  // a conversion) can then get the node back from that record.
  m_detached.WentTo(&node, slot);
  return slot;  // null: not undoable, the tree frees it
}

void TDicDocument::ValueChanging(TDicNode& node, bool first) {
  const TValue* value = first ? node.Value1() : node.Value2();
  // There is no snapshot when the node lacks the value or the history is not accepting.
  // ValueChanged then adds no record.
  if (History().Accepting() && value) m_valueSnapshot = DetachedCopy(*value);
  else m_valueSnapshot.reset();
}

void TDicDocument::ValueChanged(TDicNode& node, bool first) {
  const TValue* value = first ? node.Value1() : node.Value2();
  // Moving the snapshot out uses it up, so a stale snapshot cannot pair with a later change.
  std::unique_ptr<TValue> before = std::move(m_valueSnapshot);
  // A change that leaves the content equal (by SameAs on option-free copies) makes no record.
  if (before && value && !before->SameAs(*value))
    History().Add(std::make_unique<TValueRecord>(node, first, std::move(before), DetachedCopy(*value)));
  // The columns follow ValueOfCell: column 0 shows Value1 and column 2 shows Value2.
  if (m_dicView) m_dicView->NodeChanged(node, first ? 0 : 2);
}

// ---- History handlers

void TDicDocument::ClearSelectionOnce(bool& first) {
  // The first flag belongs to the history's caller for the whole step. Because of it, the
  // selection is cleared at most once, before the first record that disables or puts something
  // back.
  if (first) return;
  first = true;
  if (m_dicView) m_dicView->ClearSelection();
}

// Records are matched in order: header records first, then node, value, link and hint records.
// Whatever is left is treated as a TByteRecord.
void TDicDocument::PlayRecord(THistoryRecord& r, bool& first, bool undo) {
  // A step puts back the texts it recorded: the options that nodes and values take on the way
  // are pointed at, never allowed to correct a text (what a forward edit corrected is a record
  // of its own step).
  const TKeepTexts keep;
  if (THeaderRecorder<TDicInfo>::Play(r, m_file.Info(), undo)) return;
  if (auto* node = dynamic_cast<TNodeRecord*>(&r)) return PlayNode(*node, first, undo);
  if (auto* value = dynamic_cast<TValueRecord*>(&r)) return PlayValue(*value, undo);
  if (auto* link = dynamic_cast<TLinkRecord*>(&r)) return PlayLink(*link, undo);
  if (auto* hint = dynamic_cast<THintRecord*>(&r)) return hint->node->SetHint(undo ? hint->before : hint->after);
  auto& byte = static_cast<TByteRecord&>(r);
  const quint8 value = undo ? byte.before : byte.after;
  if (byte.kind == TByteRecord::Disabled) {
    ClearSelectionOnce(first);
    return byte.node->SetDisabled(value != 0);
  }
  // This repeats ApplyOption. A request updates the options of its whole subtree, while a
  // condition or selector updates only its own.
  byte.node->SetOption(value);
  // What the code or the sign decides: the options of the subtree, or of the node.
  if (byte.node->Kind() == nkRequest) byte.node->UpdateOptions(true);
  else if (byte.node->Kind() == nkCondition || byte.node->Kind() == nkSelector) byte.node->UpdateOptions(false);
}

void TDicDocument::PlayNode(TNodeRecord& record, bool& first, bool undo) {
  // Undo takes an inserted node out and puts a removed one back; redo the reverse.
  const bool takeOut = (record.kind == TNodeRecord::Inserted) == undo;
  if (takeOut) {
    // Expect must come before Remove. NodeDeleting then places the node in this record's own slot
    // instead of recording a new deletion.
    m_detached.Expect(record.node, &record.owned);
    record.parent->Remove(record.node);
  } else {
    ClearSelectionOnce(first);
    // Take returns the record's own node if it holds one. Otherwise it takes the node from the
    // slot of the record that last removed it in this step, as happens in a move.
    record.parent->Insert(record.index, m_detached.Take(record.node, record.owned));
  }
}

void TDicDocument::PlayValue(TValueRecord& record, bool undo) {
  TValue* value = record.first ? record.node->Value1() : record.node->Value2();
  // A node kind without this value has nothing to restore.
  if (!value) return;
  // The copy holds neutral options: the value keeps its own, and the node gives them again.
  value->AssignContent(undo ? *record.before : *record.after);
  // The assigned content has neutral options, so the node gives its options to the value again.
  record.node->UpdateOptions(false);
}

void TDicDocument::PlayLink(TLinkRecord& record, bool undo) {
  TLinks& links = m_file.Links();
  if (record.kind == TLinkRecord::Changed) return record.link->Assign(undo ? *record.before : *record.after);
  const bool takeOut = (record.kind == TLinkRecord::Added) == undo;
  if (takeOut) {
    // m_expectedLink stays set only for the duration of Delete, so OnDelete stores the link in
    // this record. It is cleared afterwards so a later deletion makes a record of its own.
    m_expectedLink = &record.owned;
    links.Delete(record.link);
    m_expectedLink = nullptr;
  } else if (record.owned) {
    // record.link is set from what Add returns, so later plays of this record refer to the link as
    // it sits in the dictionary.
    record.link = links.Add(std::move(record.owned));
  }
}

// ---- Commands

QString TDicDocument::NoRoomReason(const TDicNode& parent, int more) {
  // An empty string means there is room. For example, a parent with 10 children and more set to 3
  // fits when 13 is at most MaxChildCount.
  if (parent.Count() + more <= MaxChildCount) return {};
  return FormatLang(LangString(TLangSection::Strings, 120), {QString::number(MaxChildCount)});
}

TDicDocument::TPlace TDicDocument::SiblingPlace(TDicNode* focused) {
  // With no focused node, or with the root focused, the new sibling goes first under the root.
  // Otherwise it goes just after the focused node.
  if (!focused || !focused->Parent()) return {&m_file.Root(), 0};
  return {focused->Parent(), focused->Index() + 1};
}

quint8 TDicDocument::SiblingKind(const TDicNode* focused) const {
  // The new sibling's kind follows from its parent's kind. At the root, a request is made.
  return focused && focused->Parent() ? DefaultSiblingKind(focused->Parent()->Kind()) : quint8(nkRequest);
}

bool TDicDocument::CanInsertSibling(const TDicNode* focused) const {
  if (Blocked()) return false;
  const TDicNode& parent = focused && focused->Parent() ? *focused->Parent() : m_file.Root();
  const quint8 kind = SiblingKind(focused);
  // An nkRoot kind is refused, as are kinds the parent cannot hold and parents that are already
  // full.
  return kind != nkRoot && parent.CanContain(kind) && NoRoomReason(parent).isEmpty();
}

TDicNode* TDicDocument::InsertSibling(TDicNode* focused) {
  if (!CanInsertSibling(focused)) return nullptr;
  const TPlace place = SiblingPlace(focused);
  TEditGroup group(*this);
  return place.parent->Insert(place.index, std::make_unique<TDicNode>(SiblingKind(focused)));
}

bool TDicDocument::CanInsertChild(const TDicNode& focused, quint8 kind) const {
  if (Blocked()) return false;
  // Passing nkRoot as the kind asks for the parent's default child kind. InsertChild repeats this
  // mapping, since the check here does not change its caller's kind.
  if (kind == nkRoot) kind = DefaultChildKind(focused.Kind());
  return kind != nkRoot && focused.CanContain(kind) && NoRoomReason(focused).isEmpty();
}

TDicNode* TDicDocument::InsertChild(TDicNode& focused, quint8 kind) {
  if (!CanInsertChild(focused, kind)) return nullptr;
  if (kind == nkRoot) kind = DefaultChildKind(focused.Kind());
  TEditGroup group(*this);
  return focused.Add(std::make_unique<TDicNode>(kind));
}

// Takes the node out and puts the same node back at index: what points at it (a selection,
// an open row, an error report) stays with it.
void TDicDocument::MoveTo(TDicNode& parent, TDicNode& node, int index) {
  // Among the same siblings the node's options stay what they were: no text is corrected.
  const TKeepTexts keep;
  // Remove goes through NodeDeleting, which records the removal and notes the slot with WentTo.
  // Take, given an empty own slot, then gets the node from that slot, and Insert records the
  // insertion.
  parent.Remove(&node);
  std::unique_ptr<TDicNode> none;
  if (std::unique_ptr<TDicNode> taken = m_detached.Take(&node, none)) parent.Insert(index, std::move(taken));
}

void TDicDocument::MoveUp(TDicNode& node) {
  TDicNode* parent = node.Parent();
  const int index = node.Index();
  // A node already first, or one without a parent, has nowhere to go.
  if (Blocked() || !parent || index <= 0) return;
  TEditGroup group(*this);
  MoveTo(*parent, node, index - 1);
  // Clearing the lookups keeps later commands from reaching the slots of this move.
  m_detached.Done();
}

void TDicDocument::MoveDown(TDicNode& node) {
  TDicNode* parent = node.Parent();
  const int index = node.Index();
  // index + 1 >= Count means the node is already last.
  if (Blocked() || !parent || index < 0 || index + 1 >= parent->Count()) return;
  TEditGroup group(*this);
  MoveTo(*parent, node, index + 1);
  m_detached.Done();
}

bool TDicDocument::DisabledState(const TNodeList& nodes) {
  qsizetype disabled = 0;
  // Counts the disabled nodes and compares that count with the total through AtLeastHalf.
  for (const TDicNode* node : nodes) disabled += node->Disabled() ? 1 : 0;
  return AtLeastHalf(disabled, qsizetype(nodes.size()));
}

void TDicDocument::SetDisabled(const TNodeList& nodes, bool disabled) {
  // A blocked dictionary or an empty list opens no group and makes no step.
  if (Blocked() || nodes.empty()) return;
  TEditGroup group(*this);
  for (TDicNode* node : nodes) node->SetDisabled(disabled);
}

void TDicDocument::SetHint(TDicNode& node, const TLangStr& hint) {
  if (Blocked()) return;
  TEditGroup group(*this);
  node.SetHint(hint);
}

void TDicDocument::Sort(TDicNode& focused, TNodeSort by) {
  TDicNode* parent = focused.Parent();
  if (Blocked() || !parent) return;
  struct TKey {
    TDicNode* node;
    QString text;
  };
  std::vector<TKey> keys;
  keys.reserve(size_t(parent->Count()));
  // The texts are all read before anything moves, so the moves cannot change the keys.
  for (int i = 0; i < parent->Count(); ++i) keys.push_back({&parent->Child(i), NodeText(parent->Child(i))});
  // One strict order for all three, stable: ties keep their order, so a sort is repeatable.
  std::stable_sort(keys.begin(), keys.end(), [by](const TKey& a, const TKey& b) {
    // By length, shorter texts come first. By type, the lower kind comes first. Ties in either
    // case, and the name order itself, fall to NumbersFirstLess.
    if (by == TNodeSort::Length && a.text.size() != b.text.size()) return a.text.size() < b.text.size();
    if (by == TNodeSort::Type && a.node->Kind() != b.node->Kind()) return a.node->Kind() < b.node->Kind();
    return NumbersFirstLess(a.text, b.text);
  });
  TEditGroup group(*this);
  Expect(parent->Count());
  for (int i = 0; i < int(keys.size()); ++i)
    if (keys[size_t(i)].node->Index() != i) MoveTo(*parent, *keys[size_t(i)].node, i);
  m_detached.Done();
}

void TDicDocument::DeleteNodes(const TNodeList& nodes) {
  if (Blocked() || nodes.empty()) return;
  TEditGroup group(*this);
  Expect(qsizetype(nodes.size()));
  // The list is walked from the end. A node is skipped when one of its ancestors is also listed,
  // because removing the ancestor takes the node with it. The root, which has no parent, is never
  // removed.
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    bool inside = false;
    for (TDicNode* p = (*it)->Parent(); p && !inside; p = p->Parent())
      inside = std::find(nodes.begin(), nodes.end(), p) != nodes.end();
    if (!inside && (*it)->Parent()) (*it)->Parent()->Remove(*it);
  }
}

void TDicDocument::CopyNodes(const TNodeList& nodes) {
  TDicBuffer& buffer = DicBuffer();
  // The buffer is emptied first, so it holds exactly these copies in list order.
  buffer.Clear();
  for (const TDicNode* node : nodes) buffer.AddCopy(*node);
}

// The place depends only on the kind of the first buffered item. With no focus the item goes first
// under the root. If the focused node can hold it, it goes at the end of that node. Otherwise it
// goes after the focused node in its parent. An empty place (null parent) means no paste.
TDicDocument::TPlace TDicDocument::PasteTarget(TDicNode* focused) const {
  const TDicBuffer& buffer = DicBuffer();
  if (buffer.IsEmpty()) return {};
  const quint8 kind = buffer.Item(0).Kind();
  // TPlace holds a non-const parent, and this const method takes the root through a const
  // reference.
  auto& root = const_cast<TDicNode&>(m_file.Root());
  if (!focused) return root.CanContain(kind) ? TPlace{&root, 0} : TPlace{};
  if (focused->CanContain(kind)) return {focused, focused->Count()};
  TDicNode* parent = focused->Parent();
  if (parent && parent->CanContain(kind)) return {parent, focused->Index() + 1};
  return {};
}

bool TDicDocument::CanPaste(TDicNode* focused) const {
  if (Blocked()) return false;
  const TPlace place = PasteTarget(focused);
  // Room is checked for the whole buffer, even though InsertCopies may later leave some items out.
  return place.parent && NoRoomReason(*place.parent, int(DicBuffer().Count())).isEmpty();
}

TNodeList TDicDocument::Paste(TDicNode* focused) {
  if (!CanPaste(focused)) return {};
  const TPlace place = PasteTarget(focused);
  return InsertCopies(DicBuffer(), *place.parent, place.index);
}

TNodeList TDicDocument::InsertCopies(const TDicBuffer& buffer, TDicNode& parent, int index) {
  TNodeList made;
  // The check is repeated here, since callers other than Paste can reach this method.
  if (Blocked() || buffer.IsEmpty() || !NoRoomReason(parent, int(buffer.Count())).isEmpty()) return made;
  TEditGroup group(*this);
  if (m_dicView) m_dicView->ClearSelection();
  Expect(buffer.Count());
  made.reserve(size_t(buffer.Count()));
  for (qsizetype i = 0; i < buffer.Count(); ++i) {
    auto copy = std::make_unique<TDicNode>(buffer.Item(i).Kind());
    copy->Assign(buffer.Item(i));
    // A node the target cannot hold is left out (Insert destroys it).
    if (TDicNode* kept = parent.Insert(index, std::move(copy))) {
      made.push_back(kept);
      ++index;
    }
  }
  return made;
}

namespace {

// The walk starts at inner itself, so a node counts as inside itself.
bool Inside(const TDicNode* inner, const TDicNode& outer) {
  for (; inner; inner = inner->Parent())
    if (inner == &outer) return true;
  return false;
}

} // namespace

bool TDicDocument::CanMoveNodes(const TNodeList& nodes, const TDicNode& parent) const {
  if (Blocked() || nodes.empty()) return false;
  int arriving = 0;
  for (const TDicNode* node : nodes) {
    // A move is refused for the root, for a kind the target cannot hold, and for a target that is
    // the moved node or lies below it.
    if (!node->Parent() || !parent.CanContain(node->Kind()) || Inside(&parent, *node)) return false;
    // Nodes already under the target are not counted as arriving, since they take no new room.
    arriving += node->Parent() == &parent ? 0 : 1;
  }
  return NoRoomReason(parent, arriving).isEmpty();
}

bool TDicDocument::MoveNodes(const TNodeList& nodes, TDicNode& parent, int index) {
  if (!CanMoveNodes(nodes, parent)) return false;
  TEditGroup group(*this);
  Expect(qsizetype(nodes.size()) * 2);
  for (TDicNode* node : nodes) {
    // Among its own siblings a node keeps its options, and its texts; elsewhere the new place
    // may correct them, recorded in this step.
    std::optional<TKeepTexts> keep;
    if (node->Parent() == &parent) {
      keep.emplace();
      // Removing a sibling that sits before the target index shifts the target left. For example,
      // in a, b, c, d, e, moving b to index 3 makes the index 2, giving a, c, b, d, e, so b still
      // lands before d.
      if (node->Index() < index) --index;
    }
    node->Parent()->Remove(node);
    std::unique_ptr<TDicNode> none;
    // The index grows after each insertion, so the moved nodes keep their list order at the
    // target.
    if (std::unique_ptr<TDicNode> taken = m_detached.Take(node, none)) parent.Insert(index++, std::move(taken));
  }
  m_detached.Done();
  return true;
}

std::vector<quint8> TDicDocument::ConvertKinds(const TDicNode& node) const {
  std::vector<quint8> kinds;
  const TDicNode* parent = node.Parent();
  if (Blocked() || !parent) return kinds;
  // Lists every kind the parent can hold except the node's own. The list is empty for the root and
  // for a blocked dictionary.
  for (quint8 kind = nkRequest; kind < NodeKindCount; ++kind)
    if (kind != node.Kind() && parent->CanContain(kind)) kinds.push_back(kind);
  return kinds;
}

namespace {

bool TakesSign(quint8 kind) {
  return kind == nkSelector || kind == nkCondition;
}

} // namespace

TDicNode* TDicDocument::ConvertTo(TDicNode& node, quint8 kind) {
  TDicNode* parent = node.Parent();
  // Reset first, so a caller reads zero after any early return.
  m_leftOut = 0;
  if (Blocked() || !parent || kind == node.Kind() || !parent->CanContain(kind)) return nullptr;
  // The new node is filled while it is outside the tree, so none of these settings are recorded.
  // Only its insertion is.
  auto made = std::make_unique<TDicNode>(kind);
  // What the new kind has of the old one's, set while it is out of the tree (no record).
  if (made->Value1() && node.Value1()) made->Value1()->AssignContent(*node.Value1());
  if (made->Value2() && node.Value2()) made->Value2()->AssignContent(*node.Value2());
  // The option is carried over only when both kinds take a sign.
  if (TakesSign(kind) && TakesSign(node.Kind())) made->SetOption(node.Option());
  made->SetHint(node.Hint());
  made->SetDisabled(node.Disabled());
  TEditGroup group(*this);
  Expect(node.Count() + 2);
  const int index = node.Index();
  // Inserted at the old node's index, which pushes the old node one place down until it is removed
  // below.
  TDicNode* converted = parent->Insert(index, std::move(made));
  if (!converted) return nullptr;
  // The children move, each the same node (its rows, what points at it); those the new kind
  // cannot hold stay with the history.
  while (node.Count() > 0) {
    // The method always takes child 0, because each removal moves the next child to the front.
    TDicNode& child = node.Child(0);
    const bool fits = converted->CanContain(child.Kind());
    node.Remove(&child);
    std::unique_ptr<TDicNode> none;
    // A child the new kind cannot hold is still removed, and it stays in its deletion record.
    // m_leftOut counts it for the caller.
    std::unique_ptr<TDicNode> taken = fits ? m_detached.Take(&child, none) : nullptr;
    if (taken) converted->Add(std::move(taken));
    else ++m_leftOut;
  }
  // Removed only once it is empty, so undoing the step can restore the old node together with its
  // children.
  parent->Remove(&node);
  m_detached.Done();
  return converted;
}

void TDicDocument::CopyValue(const TValue& value) {
  ValueClipboard().Copy(value);
}

// The clipboard's value, calling this dictionary's links (added to it in this step when they
// are new) and keeping the target's options.
void TDicDocument::PasteValue(TValue& value) {
  if (Blocked()) return;
  TEditGroup group(*this);
  // The clipboard's value is copied and relinked to this dictionary's links, and only its content
  // is assigned. The target therefore keeps its own options.
  TValue local;
  local.Assign(ValueClipboard().Value());
  local.RelinkLinks(m_file.Links());
  value.AssignContent(local);
}

// ---- In-place edits

void TDicDocument::BeginEdit() {
  // The depth lets EndEdit and CancelEdit ignore a call with no open edit, so they never close a
  // group they did not open.
  ++m_editDepth;
  History().BeginGroup();
  BeginViewUpdate();
}

void TDicDocument::EndEdit() {
  if (m_editDepth == 0) return;
  --m_editDepth;
  EndViewUpdate();
  History().EndGroup();
}

void TDicDocument::CancelEdit() {
  if (m_editDepth == 0) return;
  --m_editDepth;
  // A cancelled edit closes its history group before the view update ends, which is the reverse of
  // the order EndEdit uses.
  History().CancelGroup();
  EndViewUpdate();
}

// Column 0 can be edited for any node that is not fixed. Column 1 is for selectors and conditions,
// and column 2 only for conditions.
bool TDicDocument::CanEdit(const TDicNode& node, int column) const {
  if (Blocked() || IsFixedRequest(node)) return false;
  if (column == 0) return true;
  if (column == 1) return node.Kind() == nkSelector || node.Kind() == nkCondition;
  return column == 2 && node.Kind() == nkCondition;
}

TValue* TDicDocument::ValueOfCell(const TDicNode& node, int column) {
  switch (node.Kind()) {
  case nkSelector:
  case nkCase:
  case nkAnswer:
  case nkCommand: return column == 0 ? node.Value1() : nullptr;
  // A condition shows Value1 in column 0 and Value2 in column 2. The other kinds listed show
  // Value1 only in column 0.
  case nkCondition: return column == 0 ? node.Value1() : column == 2 ? node.Value2() : nullptr;
  default: return nullptr;
  }
}

// Standard functions are numbered from 0, and the dictionary's links from kLinkToken upwards. For
// example, the link at index 2 is numbered kLinkToken + 2. A function that is neither gives an
// empty token.
QString TDicDocument::EditToken(const TFunction* function) const {
  if (!function) return {};
  const int links = m_file.Links().IndexOf(function);
  if (links >= 0) return QString::number(kLinkToken + links);
  const int standard = StdFuncs().IndexOf(function);
  return standard >= 0 ? QString::number(standard) : QString();
}

TFunction* TDicDocument::FunctionOfToken(QStringView token) const {
  bool ok = false;
  const int number = token.toInt(&ok);
  if (!ok || number < 0) return nullptr;
  // Any number below kLinkToken is a standard function index. Numbers past either list give null.
  if (number >= kLinkToken) {
    const int index = number - kLinkToken;
    return index < m_file.Links().Count() ? m_file.Links().Item(index) : nullptr;
  }
  return number < StdFuncs().Count() ? StdFuncs().Item(number) : nullptr;
}

bool TDicDocument::ApplyEditResult(TValue& value, const QString& result) const {
  // A result starting with T sets the rest as text, so "Thello" becomes the text "hello". A result
  // starting with F must carry a function token. Any other result, or an F whose token is unknown,
  // returns false and leaves the value as it was.
  if (result.startsWith(u'T')) {
    value.SetKind(vkText);
    value.SetText(result.mid(1));
    return true;
  }
  if (!result.startsWith(u'F')) return false;
  TFunction* function = FunctionOfToken(QStringView(result).mid(1));
  if (!function) return false;
  value.SetKind(vkFunc);
  value.SetFunction(function);
  return true;
}

void TDicDocument::ApplyOption(TDicNode& node, quint8 option) {
  node.SetOption(option);
  if (node.Kind() == nkRequest) node.UpdateOptions(true);
  else if (node.Kind() == nkSelector || node.Kind() == nkCondition) node.UpdateOptions(false);
}

QString TDicDocument::SnapshotFolder() const {
  // An unsaved document has no folder, so the snapshot is written against an empty folder.
  return FileName().isEmpty() ? QString() : ExtractFileDir(FileName());
}

QByteArray TDicDocument::SnapshotBytes() const {
  TStreamWriter stream;
  m_file.SaveToStream(stream, SnapshotFolder());
  return stream.Bytes();
}

// Builds a separate dictionary from the bytes, loaded relative to baseFolder. It is not attached
// to this document or its history.
std::shared_ptr<TDicFile> TDicDocument::FromSnapshot(const QByteArray& bytes, const QString& baseFolder) {
  auto dictionary = std::make_shared<TDicFile>();
  TStreamReader stream(bytes.constData(), bytes.size());
  dictionary->LoadRestored(stream, baseFolder);
  return dictionary;
}

void TDicDocument::AssignHeader(const TDicInfo& copy) {
  // An unchanged header makes no step (and does not mark the document modified).
  if (m_file.Info().SameAs(copy)) return;
  TEditGroup group(*this);
  m_file.Info().Assign(copy);
}

} // namespace gs
