// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/ConFiles.h"

#include "documents/ColFiles.h"
#include "model/DicFiles.h"
#include "model/Limits.h"
#include "platform/Paths.h"

#include <algorithm>

namespace gs {

// ---- TItem

TConFile* TItem::OwnerFile() const {
  const TItem* i = this;
  while (i->m_parent) i = i->m_parent;
  return i->m_file;
}

// Self-assignment returns early: without it, ClearChildren would destroy the source's own children
// before they could be copied.
void TItem::Assign(const TItem& source) {
  if (&source == this) return;
  m_kind = source.m_kind;
  m_hint.AssignFrom(source.m_hint);
  m_name.AssignFrom(source.m_name);
  m_fileName = source.m_fileName;
  // Existing children are dropped without going through DeleteChild, so OnItemDelete hears nothing
  // of them. The copies enter through AddChild, which fires the insertion notifications when this
  // item sits under a file.
  ClearChildren();
  for (const auto& c : source.m_children) {
    auto copy = std::make_unique<TItem>();
    copy->Assign(*c);
    AddChild(std::move(copy));
  }
}

void TItem::SetName(const TLangStr& name) {
  // Equal values return early, so subscribers hear only of real changes. The notification comes
  // before the assignment, so the item still holds the old name while the new one is passed as the
  // argument.
  if (name.SameAs(m_name)) return;
  if (TConFile* f = OwnerFile(); f && f->OnItemNameChanging) f->OnItemNameChanging(*f, *this, name);
  m_name.AssignFrom(name);
}

void TItem::SetHint(const TLangStr& hint) {
  if (hint.SameAs(m_hint)) return;
  if (TConFile* f = OwnerFile(); f && f->OnItemHintChanging) f->OnItemHintChanging(*f, *this, hint);
  m_hint.AssignFrom(hint);
}

void TItem::SetFileName(const QString& fileName) {
  if (fileName == m_fileName) return;
  // Unlike name and hint, file names are compared with plain QString equality, which is
  // case-sensitive.
  if (TConFile* f = OwnerFile(); f && f->OnItemFileNameChanging) f->OnItemFileNameChanging(*f, *this, fileName);
  m_fileName = fileName;
}

void TItem::SetHidden(bool hidden) {
  if (hidden == m_hidden) return;
  if (TConFile* f = OwnerFile(); f && f->OnItemHiddenChanging) f->OnItemHiddenChanging(*f, *this, hidden);
  m_hidden = hidden;
}

int TItem::IndexOf(const TItem* child) const {
  for (int i = 0; i < ChildCount(); ++i)
    if (m_children[size_t(i)].get() == child) return i;
  return -1;
}

int TItem::Index() const {
  return m_parent ? m_parent->IndexOf(this) : -1;
}

int TItem::VisibleChildCount() const {
  return int(std::count_if(m_children.begin(), m_children.end(), [](const auto& c) { return !c->m_hidden; }));
}

TItem* TItem::InsertChild(int index, std::unique_ptr<TItem> item) {
  // Refused cases are a null item, a file entry as parent, or a parent that already holds 65535
  // children, the most that WriteTo's 16-bit count can store. The refused item is destroyed when
  // the parameter goes out of scope.
  if (!item || !CanHaveChildren() || ChildCount() >= 0xFFFF) return nullptr;
  // The pointer is taken before the move, because the unique_ptr is empty once it is in the
  // vector.
  TItem* kept = item.get();
  // Out-of-range indices are clamped. For example, with 3 children an index of 7 appends at 3, and
  // an index of -2 inserts at 0.
  index = std::clamp(index, 0, ChildCount());
  TConFile* f = OwnerFile();
  // OnItemInserting fires before the child is in the list and before its parent link is set, and
  // it receives the clamped index.
  if (f && f->OnItemInserting) f->OnItemInserting(*f, *this, index);
  kept->m_parent = this;
  m_children.insert(m_children.begin() + index, std::move(item));
  if (f && f->OnItemInsert) f->OnItemInsert(*f, *kept);
  return kept;
}

void TItem::DeleteChild(TItem* child) {
  // A child that is not in this item's list, including null, leaves everything unchanged.
  const int index = IndexOf(child);
  if (index < 0) return;
  TConFile* f = OwnerFile();
  // The subscriber is asked while the child is still in place. If it returns a slot, that slot
  // takes ownership; otherwise taken destroys the child when the method ends.
  std::unique_ptr<TItem>* slot = f && f->OnItemDelete ? f->OnItemDelete(*f, *child) : nullptr;
  std::unique_ptr<TItem> taken = std::move(m_children[size_t(index)]);
  m_children.erase(m_children.begin() + index);
  // A child kept by a subscriber is detached, so its Index is -1 and it has no owner file.
  taken->m_parent = nullptr;
  if (slot) *slot = std::move(taken);
  if (f && f->OnItemDeleted) f->OnItemDeleted(*f, *this, index);
}

void TItem::ReadFrom(TStreamReader& stream, quint8 formatVersion, const QString& baseFolder, int depth) {
  // Failures point at the start of this record rather than at the byte that was being read.
  const qint64 start = stream.Position();
  if (depth > MaxNestingDepth) stream.FailAt(start);
  m_kind = stream.ReadU8();
  // The first record is the root; the others are folders and files.
  if (m_kind > ikFile || (m_file && m_kind != ikRoot) || (!m_file && m_kind == ikRoot)) stream.FailAt(start);
  if (m_kind != ikRoot) {
    ReadLangStr(stream, formatVersion, m_name);
    // The stream holds file names relative to baseFolder; they are expanded back to full paths
    // here.
    if (m_kind == ikFile) m_fileName = ExpandRelative(baseFolder, stream.ReadWideText());
    m_hidden = stream.ReadU8() != 0;
    ReadLangStr(stream, formatVersion, m_hint);
  }
  // Old children go without delete notifications.
  ClearChildren();
  if (m_kind == ikFile) return;
  // A root or folder record must be followed by its 16-bit child count.
  if (stream.AtEnd()) stream.Fail();
  const int count = stream.ReadU16();
  stream.CheckCount(count, 3);  // a kind byte, a name and a hidden byte at least
  for (int i = 0; i < count; ++i) {
    // The child starts as a folder but takes its kind from the stream. Because its m_file is null,
    // a nested root kind fails.
    auto child = std::make_unique<TItem>(ikFolder);
    child->ReadFrom(stream, formatVersion, baseFolder, depth + 1);
    // Each child is read completely before it is attached, so its own descendants are added while
    // it has no owner file. Only the root's direct additions reach the file's notifications.
    AddChild(std::move(child));
  }
}

void TItem::WriteTo(TStreamWriter& stream, const QString& baseFolder) const {
  stream.WriteU8(m_kind);
  if (m_kind != ikRoot) {
    m_name.WriteTo(stream);
    // This mirrors ReadFrom field by field; the path is stored relative to baseFolder.
    if (m_kind == ikFile) stream.WriteWideText(MakeRelative(baseFolder, m_fileName));
    stream.WriteU8(m_hidden ? 1 : 0);
    m_hint.WriteTo(stream);
  }
  if (m_kind == ikFile) return;
  stream.WriteU16(quint16(ChildCount()));
  for (const auto& c : m_children) c->WriteTo(stream, baseFolder);
}

// ---- TConInfo

void TConInfo::AssignExtra(const TInfo& source) {
  // The blocked flag is copied only when the source is also a TConInfo; any other info leaves it
  // as it is.
  if (const auto* con = dynamic_cast<const TConInfo*>(&source)) m_blocked = con->m_blocked;
}

void TConInfo::ReadFromStream(TStreamReader& stream, const QString& baseFolder) {
  TInfo::ReadFromStream(stream, baseFolder);
  // The blocked byte follows the base header, and any nonzero value reads as true.
  m_blocked = stream.ReadU8() != 0;
}

void TConInfo::WriteToStream(TStreamWriter& stream, const QString& baseFolder) const {
  TInfo::WriteToStream(stream, baseFolder);
  stream.WriteU8(m_blocked ? 1 : 0);
}

void TConInfo::SetBlocked(bool blocked) {
  if (blocked == m_blocked) return;
  // Changing and Changed bracket only a real change of value.
  Changing();
  m_blocked = blocked;
  Changed();
}

// ---- TConFile

TConFile::TConFile() : m_root(std::make_unique<TItem>(ikRoot)) {
  // This back-pointer is how OwnerFile finds the file from any item under the root.
  m_root->m_file = this;
}

void TConFile::LoadFromStream(TStreamReader& stream, const QString& baseFolder) {
  TFile::LoadFromStream(stream, baseFolder);
  // The base load reads the header first, which supplies the format version the item records need.
  m_root->ReadFrom(stream, m_info.FormatVersion(), baseFolder);
}

void TConFile::SaveToStream(TStreamWriter& stream, const QString& baseFolder) const {
  TFile::SaveToStream(stream, baseFolder);
  m_root->WriteTo(stream, baseFolder);
}

namespace {

// Adds name to the sorted list; false when it was there already.
bool AddSorted(QStringList& list, const QString& name) {
  // Binary search requires the list to be sorted in QString's order. Only the entry at the found
  // position is compared, using SamePath.
  const auto it = std::lower_bound(list.begin(), list.end(), name);
  if (it != list.end() && SamePath(*it, name)) return false;
  list.insert(it, name);
  return true;
}

void CollectItem(const TItem& item, QStringList& list, const QString& baseFolder) {
  const QString& name = item.FileName();
  // Empty names, files on another drive and names already listed are not followed. Adding before
  // loading means each file is opened at most once, which also stops containers that refer to each
  // other from recursing forever.
  if (!name.isEmpty() && SameDrive(baseFolder, name) && AddSorted(list, name)) {
    if (std::unique_ptr<TFile> doc = CreateDocument(FileKindOf(name))) {
      try {
        doc->LoadFromFile(name);
        doc->CollectFiles(list, baseFolder);
      } catch (...) {
        // A file that cannot be followed stays in the list as it is.
      }
    }
  }
  // Children are visited even when this item's file was already listed.
  for (int i = 0; i < item.ChildCount(); ++i) CollectItem(item.Child(i), list, baseFolder);
}

} // namespace

void TConFile::CollectFiles(QStringList& list, const QString& baseFolder) const {
  CollectItem(*m_root, list, baseFolder);
}

// Kinds other than these three give null, so CollectItem lists such files without opening them.
std::unique_ptr<TFile> CreateDocument(TFileType kind) {
  switch (kind) {
  case ftCollection: return std::make_unique<TColFile>();
  case ftDictionary: return std::make_unique<TDicFile>();
  case ftContainer: return std::make_unique<TConFile>();
  default: return nullptr;
  }
}

} // namespace gs
