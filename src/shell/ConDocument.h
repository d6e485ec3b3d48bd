// SPDX-License-Identifier: GPL-3.0-or-later
// TConDocument: a container being edited. Every change of its tree and header goes through the
// undo history; the document is the one subscriber of its file's notifications and forwards
// each to the history and to the view.
#pragma once

#include "documents/ConFiles.h"
#include "shell/Detached.h"
#include "shell/Docs.h"
#include "shell/HeaderRecord.h"

#include <QStringList>
#include <memory>
#include <unordered_map>
#include <vector>

namespace gs {

class TLibrary;

// What the container's window hears beyond the common view calls.
class TConView : public TDocumentView {
public:
  // Around an insertion: before the item enters parent at index, and after.
  virtual void ItemInserting(TItem& parent, int index) = 0;
  virtual void ItemInserted(TItem& item) = 0;
  // Around a removal: before the item leaves, and after it left parent's index.
  virtual void ItemDeleting(TItem& item) = 0;
  virtual void ItemDeleted(TItem& parent, int index) = 0;
  virtual void ItemChanged(TItem& item) = 0;
  virtual void ClearSelection() = 0;
};

using TItemList = std::vector<TItem*>;

class TConDocument : public TDocument {
public:
  TConDocument();
  ~TConDocument() override;

  TFile& File() override { return m_file; }
  TConFile& Container() { return m_file; }
  const TConFile& Container() const { return m_file; }
  bool Blocked() const { return m_file.Info().Blocked(); }
  void SetConView(TConView* view);
  // Where the files of a loaded container are entered; may be null.
  void SetLibrary(TLibrary* library) { m_library = library; }

  void LoadFromFile(const QString& fileName) override;

  // Each runs in one history group with the view's update around it and returns the items
  // it made. Siblings go after the focused item in its parent (at the top of the root when
  // nothing is focused); children at the end of the focused folder.
  TItemList InsertFiles(TItem* focused, const QStringList& files, bool asChildren);
  TItem* InsertFolder(TItem* focused, const QString& name);
  // One place earlier or later among the siblings.
  void MoveUp(TItem& item);
  void MoveDown(TItem& item);
  // A non-empty text becomes the current-language text of a copy of the name.
  void Rename(TItem& item, const QString& text);
  // The item dialog's OK: name, file name and hidden, each recorded when it changes.
  void ApplyItem(TItem& item, const TLangStr& name, const QString& fileName, bool hidden);
  void SetHidden(const TItemList& items, bool hidden);
  void SetHint(TItem& item, const TLangStr& hint);
  // By the text each item shows (its name, or else what the window shows for its file).
  void SortByName(TItem& focused, const std::function<QString(const TItem&)>& shownText);
  void SortByFileName(TItem& focused);
  void AssignHeader(const TConInfo& copy);
  void DeleteItems(const TItemList& items);
  // Copy: the buffer holds copies of the items; the file names for the system clipboard.
  static QString CopyItems(const TItemList& items);
  TItemList Paste(TItem* focused);

  // Where a paste or a new sibling goes: the parent and the index of the first new item.
  TItem& InsertTarget(TItem* focused, bool intoFolder, int& index);
  // "Hidden" shows checked when at least one item is hidden and the hidden ones are at least
  // half of them (rounded half to even).
  static bool HiddenState(const TItemList& items);

protected:
  void HistoryStepDone() override { m_detached.Done(); }

private:
  class TItemRecord;
  class TValueRecord;

  void Wire();
  void ItemInserted(TItem& item);
  std::unique_ptr<TItem>* ItemDeleting(TItem& item);
  void UndoRecord(THistoryRecord& record, bool& first, bool undo);
  void ClearSelectionOnce(bool& first);
  void Changed(TItem& item);
  // Takes the siblings out and puts them back in the given order.
  void Reorder(TItem& parent, const TItemList& order);
  void MoveTo(TItem& parent, TItem& item, int index);

  TConFile m_file;
  TConView* m_conView = nullptr;
  TLibrary* m_library = nullptr;
  THeaderRecorder<TConInfo> m_header;
  TDetachedSlots<TItem> m_detached;
};

} // namespace gs
