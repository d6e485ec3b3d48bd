// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ConDocument.h"

#include "shell/Buffers.h"
#include "shell/Library.h"
#include "platform/Text.h"

#include <algorithm>
#include <unordered_set>

namespace gs {

// An item that entered or left the tree. The record owns the item whenever it is out of the
// tree, so exactly one owner exists at any time and disposing of records never frees twice.
class TConDocument::TItemRecord : public THistoryRecord {
public:
  // The values 0 and 1 stay apart from the value kinds, which start at 2.
  enum TKind { Inserted = 0, Deleted = 1 };
  // Parent and index are read when the record is made, while the item still sits in the tree, and
  // are where an undo puts it back.
  TItemRecord(TKind kind, TItem& item) : kind(kind), item(&item), parent(item.ParentItem()), index(item.Index()) {}

  TKind kind;
  // Stays valid: either the tree or owned holds the item.
  TItem* item;
  TItem* parent;
  int index;
  // Empty while the item is in the tree; holds it while it is out.
  std::unique_ptr<TItem> owned;
};

// A changed name, hint, file name or hidden flag.
class TConDocument::TValueRecord : public THistoryRecord {
public:
  enum TKind { Name = 2, FileName = 3, Hidden = 4, Hint = 5 };
  TValueRecord(TKind kind, TItem& item) : kind(kind), item(&item) {}

  TKind kind;
  TItem* item;
  // Only the pair that matches kind is filled and played; the others stay at their defaults.
  TLangStr textBefore, textAfter;
  QString fileBefore, fileAfter;
  bool hiddenBefore = false, hiddenAfter = false;
};

TConDocument::TConDocument() : TDocument(ftContainer) {
  Wire();
  // Undo and redo share one handler; the flag picks the before or the after values.
  History().OnUndo = [this](THistoryRecord& r, bool& first) { UndoRecord(r, first, true); };
  History().OnRedo = [this](THistoryRecord& r, bool& first) { UndoRecord(r, first, false); };
}

TConDocument::~TConDocument() {
  // The tree goes with the file: nothing may be handed to the history any more.
  m_file.OnItemDelete = nullptr;
}

void TConDocument::SetConView(TConView* view) {
  m_conView = view;
  SetView(view);
}

void TConDocument::Wire() {
  // Insertion and removal around the change only reach the view; the history hears of them through
  // the other two handlers.
  m_file.OnItemInserting = [this](TConFile&, TItem& parent, int index) {
    if (m_conView) m_conView->ItemInserting(parent, index);
  };
  m_file.OnItemInsert = [this](TConFile&, TItem& item) { ItemInserted(item); };
  m_file.OnItemDelete = [this](TConFile&, TItem& item) { return ItemDeleting(item); };
  m_file.OnItemDeleted = [this](TConFile&, TItem& parent, int index) {
    if (m_conView) m_conView->ItemDeleted(parent, index);
  };
  // Returns null while the history takes no records, for instance while a step is played; the
  // record joins the history first and is filled through the kept pointer, which the history now
  // owns.
  const auto value = [this](TValueRecord::TKind kind, TItem& item) -> TValueRecord* {
    if (!History().Accepting()) return nullptr;
    auto record = std::make_unique<TValueRecord>(kind, item);
    TValueRecord* kept = record.get();
    History().Add(std::move(record));
    return kept;
  };
  // Runs before the change, so item.Name() still gives the old value for the record.
  m_file.OnItemNameChanging = [this, value](TConFile&, TItem& item, const TLangStr& name) {
    if (TValueRecord* r = value(TValueRecord::Name, item)) {
      r->textBefore.AssignFrom(item.Name());
      r->textAfter.AssignFrom(name);
    }
    Changed(item);
  };
  m_file.OnItemHintChanging = [this, value](TConFile&, TItem& item, const TLangStr& hint) {
    if (TValueRecord* r = value(TValueRecord::Hint, item)) {
      r->textBefore.AssignFrom(item.Hint());
      r->textAfter.AssignFrom(hint);
    }
    Changed(item);
  };
  m_file.OnItemFileNameChanging = [this, value](TConFile&, TItem& item, const QString& fileName) {
    if (TValueRecord* r = value(TValueRecord::FileName, item)) {
      r->fileBefore = item.FileName();
      r->fileAfter = fileName;
    }
    Changed(item);
  };
  m_file.OnItemHiddenChanging = [this, value](TConFile&, TItem& item, bool hidden) {
    if (TValueRecord* r = value(TValueRecord::Hidden, item)) {
      r->hiddenBefore = item.Hidden();
      r->hiddenAfter = hidden;
    }
    Changed(item);
  };
  // The recorder takes the header before the change and after it, and makes the step from the
  // pair.
  m_file.Info().OnChanging = [this](TInfo&) { m_header.Changing(History(), m_file.Info()); };
  m_file.Info().OnChange = [this](TInfo&) {
    m_header.Changed(History(), m_file.Info());
    UpdateView();  // blocking changes the whole appearance
  };
}

void TConDocument::LoadFromFile(const QString& fileName) {
  // The library hears of every file once the whole container is in, not entry by entry.
  if (m_library) m_library->BeginUpdate(0);
  try {
    TDocument::LoadFromFile(fileName);
  } catch (...) {
    if (m_library) m_library->EndUpdate();
    throw;
  }
  if (m_library) m_library->EndUpdate();
}

// ---- Notifications of the file

void TConDocument::ItemInserted(TItem& item) {
  // No record while the history takes none: an undo that re-inserts an item makes no new step.
  if (History().Accepting()) History().Add(std::make_unique<TItemRecord>(TItemRecord::Inserted, item));
  if (m_conView) m_conView->ItemInserted(item);
}

std::unique_ptr<TItem>* TConDocument::ItemDeleting(TItem& item) {
  if (m_conView) m_conView->ItemDeleting(item);
  // A slot prepared by UndoRecord is used first, so the item goes back to its own record instead
  // of into a new one.
  std::unique_ptr<TItem>* slot = m_detached.Expected(&item);
  if (!slot && History().Accepting()) {
    auto record = std::make_unique<TItemRecord>(TItemRecord::Deleted, item);
    slot = &record->owned;
    History().Add(std::move(record));
  }
  // Noted so that a later Take of this item finds where it went.
  m_detached.WentTo(&item, slot);
  return slot;  // null: not undoable, the tree frees it
}

void TConDocument::Changed(TItem& item) {
  if (m_conView) m_conView->ItemChanged(item);
}

// ---- History handlers

void TConDocument::ClearSelectionOnce(bool& first) {
  // first is shared by all records of one step, so the selection is cleared at most once per undo
  // or redo; true means already cleared.
  if (first) return;
  first = true;
  if (m_conView) m_conView->ClearSelection();
}

void TConDocument::UndoRecord(THistoryRecord& r, bool& first, bool undo) {
  // Header records are played by the recorder and need nothing more.
  if (THeaderRecorder<TConInfo>::Play(r, m_file.Info(), undo)) return;
  if (auto* value = dynamic_cast<TValueRecord*>(&r)) {
    switch (value->kind) {
    case TValueRecord::Name: value->item->SetName(undo ? value->textBefore : value->textAfter); break;
    case TValueRecord::Hint: value->item->SetHint(undo ? value->textBefore : value->textAfter); break;
    case TValueRecord::FileName: value->item->SetFileName(undo ? value->fileBefore : value->fileAfter); break;
    case TValueRecord::Hidden:
      // Cleared before the item's visibility changes.
      ClearSelectionOnce(first);
      value->item->SetHidden(undo ? value->hiddenBefore : value->hiddenAfter);
      break;
    }
    return;
  }
  auto& record = static_cast<TItemRecord&>(r);
  // Undo takes an inserted item out and puts a deleted one back; redo the reverse.
  const bool takeOut = (record.kind == TItemRecord::Inserted) == undo;
  if (takeOut) {
    // ItemDeleting will then give record.owned as the slot, so the record owns the item again.
    m_detached.Expect(record.item, &record.owned);
    record.parent->DeleteChild(record.item);
  } else {
    ClearSelectionOnce(first);
    // Ownership moves out of record.owned back into the tree at the saved index.
    record.parent->InsertChild(record.index, m_detached.Take(record.item, record.owned));
  }
}

// ---- Commands

TItem& TConDocument::InsertTarget(TItem* focused, bool intoFolder, int& index) {
  // Without a focus, new items go to the start of the root.
  if (!focused) {
    index = 0;
    return m_file.Root();
  }
  // A focused folder, when asked, receives at its end; otherwise items go right after the focused
  // one in its parent, which must then have one.
  if (intoFolder && focused->Kind() == ikFolder) {
    index = focused->ChildCount();
    return *focused;
  }
  index = focused->Index() + 1;
  return *focused->ParentItem();
}

TItemList TConDocument::InsertFiles(TItem* focused, const QStringList& files, bool asChildren) {
  TItemList made;
  // Inserting as children needs a focused folder; otherwise nothing happens and the list is empty.
  if (files.isEmpty() || (asChildren && (!focused || focused->Kind() != ikFolder))) return made;
  TEditGroup group(*this);
  int index = 0;
  TItem& parent = InsertTarget(focused, asChildren, index);
  for (const QString& file : files) {
    auto item = std::make_unique<TItem>(ikFile);
    item->SetFileName(file);
    // A refused insertion neither joins the result nor advances the index; three files after an
    // item at index 2 land at 3, 4 and 5.
    if (TItem* kept = parent.InsertChild(index, std::move(item))) {
      made.push_back(kept);
      ++index;
    }
  }
  return made;
}

TItem* TConDocument::InsertFolder(TItem* focused, const QString& name) {
  TEditGroup group(*this);
  int index = 0;
  TItem& parent = InsertTarget(focused, false, index);
  auto item = std::make_unique<TItem>(ikFolder);
  TLangStr text;
  // A new name has only the current language's text.
  text.SetCurrentText(name);
  item->SetName(text);
  return parent.InsertChild(index, std::move(item));
}

// Takes item out and puts the same item back at index: a move keeps the item itself (what is
// open, selected or pointed at stays with it).
void TConDocument::MoveTo(TItem& parent, TItem& item, int index) {
  // Within the caller's group this records a deletion, and the insertion below records one more
  // step: the pair undoes as a move.
  parent.DeleteChild(&item);
  std::unique_ptr<TItem> none;
  // With nothing to take, the item stays out of the tree.
  if (std::unique_ptr<TItem> taken = m_detached.Take(&item, none)) parent.InsertChild(index, std::move(taken));
}

void TConDocument::Reorder(TItem& parent, const TItemList& order) {
  // Puts order[i] at i in turn; earlier places are settled: A,B,C ordered C,A,B needs only one
  // move, C to index 0.
  for (int i = 0; i < int(order.size()); ++i)
    if (order[size_t(i)]->Index() != i) MoveTo(parent, *order[size_t(i)], i);
  m_detached.Done();
}

void TConDocument::MoveUp(TItem& item) {
  TItem* parent = item.ParentItem();
  const int index = item.Index();
  // The first child and the root stay where they are.
  if (!parent || index <= 0) return;
  TEditGroup group(*this);
  MoveTo(*parent, item, index - 1);
  m_detached.Done();
}

void TConDocument::MoveDown(TItem& item) {
  TItem* parent = item.ParentItem();
  const int index = item.Index();
  // The last child stays where it is.
  if (!parent || index < 0 || index + 1 >= parent->ChildCount()) return;
  TEditGroup group(*this);
  MoveTo(*parent, item, index + 1);
  m_detached.Done();
}

void TConDocument::Rename(TItem& item, const QString& text) {
  // An empty text leaves the name unchanged; the other languages of the name are kept.
  if (text.isEmpty()) return;
  TLangStr name;
  name.AssignFrom(item.Name());
  name.SetCurrentText(text);
  TEditGroup group(*this);
  item.SetName(name);
}

void TConDocument::ApplyItem(TItem& item, const TLangStr& name, const QString& fileName, bool hidden) {
  TEditGroup group(*this);
  item.SetName(name);
  // Only a file item has its file name set; all three changes make one step.
  if (item.Kind() == ikFile) item.SetFileName(fileName);
  item.SetHidden(hidden);
}

void TConDocument::SetHidden(const TItemList& items, bool hidden) {
  TEditGroup group(*this);
  for (TItem* item : items) item->SetHidden(hidden);
}

void TConDocument::SetHint(TItem& item, const TLangStr& hint) {
  TEditGroup group(*this);
  item.SetHint(hint);
}

void TConDocument::SortByName(TItem& focused, const std::function<QString(const TItem&)>& shownText) {
  TItem* parent = focused.ParentItem();
  if (!parent) return;
  TItemList order;
  // Each shown text is computed once per item, not once per comparison; the stable sort keeps
  // equal texts in their order.
  std::unordered_map<const TItem*, QString> texts;
  for (int i = 0; i < parent->ChildCount(); ++i) {
    order.push_back(&parent->Child(i));
    texts.emplace(order.back(), shownText(*order.back()));
  }
  std::stable_sort(order.begin(), order.end(),
                   [&texts](const TItem* a, const TItem* b) { return NumbersFirstLess(texts.at(a), texts.at(b)); });
  TEditGroup group(*this);
  Reorder(*parent, order);
}

void TConDocument::SortByFileName(TItem& focused) {
  // The sort covers the focused item's siblings; the root cannot be sorted this way.
  TItem* parent = focused.ParentItem();
  if (!parent) return;
  TItemList order;
  for (int i = 0; i < parent->ChildCount(); ++i) order.push_back(&parent->Child(i));
  std::stable_sort(order.begin(), order.end(), [](const TItem* a, const TItem* b) {
    // File names compare first, Latin letters without case; equal ones fall back to the display
    // names.
    const int files = CompareLatinNoCase(a->FileName(), b->FileName());
    if (files != 0) return files < 0;
    return NumbersFirstLess(a->Name().DisplayText(), b->Name().DisplayText());
  });
  TEditGroup group(*this);
  Reorder(*parent, order);
}

void TConDocument::AssignHeader(const TConInfo& copy) {
  // An unchanged header makes no step (and does not mark the document modified).
  if (m_file.Info().SameAs(copy)) return;
  TEditGroup group(*this);
  m_file.Info().Assign(copy);
}

void TConDocument::DeleteItems(const TItemList& items) {
  if (items.empty()) return;
  TEditGroup group(*this);
  // From the last to the first; an item inside another deleted one goes with it.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    bool inside = false;
    // Walks up the ancestors; any ancestor in the list means the item leaves with it.
    for (TItem* p = (*it)->ParentItem(); p && !inside; p = p->ParentItem())
      inside = std::find(items.begin(), items.end(), p) != items.end();
    // An item without a parent, the root, is never deleted.
    if (!inside && (*it)->ParentItem()) (*it)->ParentItem()->DeleteChild(*it);
  }
}

QString TConDocument::CopyItems(const TItemList& items) {
  // The buffer is cleared even when items is empty.
  ConBuffer().Clear();
  QString text;
  for (const TItem* item : items) {
    ConBuffer().AddCopy(*item);
    // One file name per line; a folder adds an empty line.
    text += item->FileName();
    text += u'\n';
  }
  return text;
}

TItemList TConDocument::Paste(TItem* focused) {
  TItemList made;
  const TConBuffer& buffer = ConBuffer();
  // An empty buffer makes no step.
  if (buffer.IsEmpty()) return made;
  TEditGroup group(*this);
  if (m_conView) m_conView->ClearSelection();
  int index = 0;
  // The paste goes to the end of a focused folder, else after the focused item, else to the start
  // of the root.
  TItem& parent = InsertTarget(focused, true, index);
  for (qsizetype i = 0; i < buffer.Count(); ++i) {
    auto copy = std::make_unique<TItem>(buffer.Item(i).Kind());
    copy->Assign(buffer.Item(i));
    if (TItem* kept = parent.InsertChild(index, std::move(copy))) {
      made.push_back(kept);
      ++index;
    }
  }
  return made;
}

bool TConDocument::HiddenState(const TItemList& items) {
  qsizetype hidden = 0;
  for (const TItem* item : items) hidden += item->Hidden() ? 1 : 0;
  // Counts the hidden items and leaves the judgement to AtLeastHalf with that count and the total.
  return AtLeastHalf(hidden, qsizetype(items.size()));
}

} // namespace gs
