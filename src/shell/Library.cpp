// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Library.h"

#include "formats/Exceptions.h"
#include "formats/File.h"
#include "formats/FileFunctions.h"
#include "formats/Info.h"
#include "model/Values.h"
#include "platform/Paths.h"
#include "formats/FileMessages.h"
#include "shell/Folders.h"
#include "formats/LangFrm.h"

#include <QFile>
#include <QFileInfo>

namespace gs {
namespace {

// Kinds that RegisterFile accepts; installers and any other kind are refused without a message.
bool AcceptedKind(const QString& fileName) {
  switch (FileTypeOf(fileName)) {
  case ftCollection:
  case ftDictionary:
  case ftContainer:
  case ftText: return true;
  default: return false;
  }
}

// An EWrongFileName becomes the not-found message and any other failure that is not an
// EWrongFormat becomes the wrong-structure message. An EWrongFormat gets its full error text,
// under the version message when it is also an EWrongVersion.
void ShowRegisterFailure(const std::exception& error, const QString& fileName) {
  const QString name = ExtractFileName(fileName);
  if (dynamic_cast<const EWrongFileName*>(&error)) ShowLangMessage(msgFileNotFound, {name});
  else if (dynamic_cast<const EWrongFormat*>(&error)) ShowMessageText(dynamic_cast<const EWrongVersion*>(&error) ? msgWrongVersion : msgWrongFormat, FileErrorText(error, fileName, TFileErrorContext::Opening));
  else ShowLangMessage(msgWrongStructure, {name});
}

} // namespace

// Setting the value it already has does nothing, so OnShow and OnHide fire only on a real change.
void TLibItem::SetVisible(bool visible) {
  if (visible == m_visible) return;
  m_visible = visible;
  const TNotify& notify = visible ? OnShow : OnHide;
  if (notify) notify(*this);
}

QString TLibItem::DisplayTitle() const {
  const QString& title = Title.DisplayText();
  return title.isEmpty() ? FileNameWithoutExt(FileName) : title;
}

qint32 StandardImageIndex(const QString& fileName) {
  switch (FileTypeOf(fileName)) {
  case ftCollection: return 0;
  case ftDictionary: return 1;
  case ftContainer: return 2;
  case ftInstaller: return 3;
  default: return 4;
  }
}

// The lookup captures this, so the destructor clears it before the library goes; otherwise the
// lookup could be called on a destroyed library.
TLibrary::TLibrary() {
  SetLibraryTitleLookup([this](const QString& fileName) {
    // Values hold file names in the stored form, with "\" separators.
    const TLibItem* item = FindEntry(ExpandRelative(QString(), fileName));
    return item ? item->DisplayTitle() : QString();
  });
}

TLibrary::~TLibrary() {
  SetLibraryTitleLookup(nullptr);
}

// Linear search by SamePath; returns the first match, or null.
TLibItem* TLibrary::FindEntry(const QString& fileName) const {
  for (const auto& item : m_items)
    if (SamePath(item->FileName, fileName)) return item.get();
  return nullptr;
}

// The item's notifications are forwarded to the library's handlers. OnItemAdd runs after the push,
// so its handlers already find the item in the list.
void TLibrary::Add(std::unique_ptr<TLibItem> item) {
  TLibItem& i = *item;
  i.OnChange = [this](TLibItem& e) { if (OnItemChange) OnItemChange(*this, e); };
  i.OnShow = [this](TLibItem& e) { if (OnItemShow) OnItemShow(*this, e); };
  i.OnHide = [this](TLibItem& e) { if (OnItemHide) OnItemHide(*this, e); };
  m_items.push_back(std::move(item));
  if (OnItemAdd) OnItemAdd(*this, i);
}

TLibItem* TLibrary::RegisterFile(const QString& fileName, bool visible) {
  if (!AcceptedKind(fileName) || !QFileInfo(fileName).isFile()) return nullptr;
  // For a file already listed, the visible argument is ignored; only the metadata is refreshed.
  if (TLibItem* found = FindEntry(fileName)) {
    // A registered file damaged since (or of a newer version) is reported like a new one; its
    // entry stays until the library is refreshed.
    try {
      RefreshEntry(*found);
    } catch (const std::exception& e) {
      ShowRegisterFailure(e, fileName);
      return nullptr;
    }
    return found;
  }
  auto item = std::make_unique<TLibItem>();
  item->FileName = fileName;
  item->Added = Now();
  // Set directly, so no OnShow or OnHide fires for an entry not yet added.
  item->m_visible = visible;
  try {
    // The header is read before Add, so an entry whose header fails is never listed or announced.
    // With ContentStamp still 0, the header is read unless the file's content date is also 0.
    RefreshEntry(*item);
  } catch (const std::exception& e) {
    ShowRegisterFailure(e, fileName);
    return nullptr;
  }
  // The raw pointer is taken before the move, which empties item.
  TLibItem* kept = item.get();
  Add(std::move(item));
  return kept;
}

TLibItem* TLibrary::ShowFile(const QString& fileName) {
  TLibItem* item = RegisterFile(fileName, true);
  if (!item) return nullptr;
  item->SetVisible(true);
  if (OnShowRequest) OnShowRequest(*this, *item);
  return item;
}

TLibItem* TLibrary::HideFile(const QString& fileName) {
  // A file not yet listed is added as visible (OnItemAdd) and only then hidden, so OnHide follows.
  TLibItem* item = RegisterFile(fileName, true);
  if (item) item->SetVisible(false);
  return item;
}

// A pointer not in the list is ignored. OnItemDelete runs before the erase, so its handlers still
// see a live item.
void TLibrary::DeleteEntry(TLibItem* item) {
  const auto it = std::find_if(m_items.begin(), m_items.end(), [item](const auto& p) { return p.get() == item; });
  if (it == m_items.end()) return;
  if (OnItemDelete) OnItemDelete(*this, *item);
  m_items.erase(it);
}

void TLibrary::RefreshEntry(TLibItem& item) {
  // A missing file keeps its old metadata; only IconIndex is recomputed. If LoadHeader throws,
  // ContentStamp stays as it was, so the next refresh tries again.
  if (QFileInfo::exists(item.FileName)) {
    const TDateTime stamp = ContentDate(item.FileName);
    if (stamp != item.ContentStamp) {
      TInfo info(true);
      info.LoadHeader(item.FileName);
      item.Icon = info.Icon();
      item.Title = info.Title();
      item.Author = info.Author();
      item.Hint = info.Hint();
      item.ContentStamp = stamp;
      if (item.OnChange) item.OnChange(item);
    }
  }
  item.IconIndex = StandardImageIndex(item.FileName);
}

void TLibrary::RefreshAll() {
  // Both loops run from the end, so erasing entry i leaves the indexes still to be visited
  // unchanged.
  for (int i = Count() - 1; i >= 0; --i)
    if (!QFileInfo::exists(Item(i).FileName)) DeleteEntry(&Item(i));
  for (int i = Count() - 1; i >= 0; --i) {
    try {
      RefreshEntry(Item(i));
    } catch (const std::exception&) {
      DeleteEntry(&Item(i));
    }
  }
}

void TLibrary::BeginUpdate(int argument) {
  if (OnBeginUpdate) OnBeginUpdate(*this, argument);
}

void TLibrary::EndUpdate() {
  if (OnEndUpdate) OnEndUpdate(*this);
}

void TLibrary::LoadFromFile(const QString& fileName) {
  while (!m_items.empty()) DeleteEntry(m_items.back().get());
  m_keepNewerFile = false;
  m_loaded.clear();
  if (!QFileInfo::exists(fileName)) return;
  const QString base = Folders().programDir;
  try {
    const TFileBytes bytes(fileName);
    m_loaded = bytes.View().toByteArray();
    TStreamReader stream(bytes.View());
    // ReadDatabaseVersion also sets m_keepNewerFile, which SaveToFile then honours.
    m_readVersion = ReadDatabaseVersion(stream, kVersion, &m_keepNewerFile);
    const qint32 count = ReadEntryCount(stream);
    // A store of major version 1 holds only the file name, the dates, an English title and the
    // author; icon, hint and visibility keep their defaults.
    const bool current = m_readVersion.major >= 2;
    for (qint32 i = 0; i < count; ++i) {
      auto item = std::make_unique<TLibItem>();
      // Stored paths are relative to the program folder and are expanded against it here.
      item->FileName = ExpandRelative(base, stream.ReadWideText());
      item->Added = stream.ReadDateTime();
      item->ContentStamp = stream.ReadDateTime();
      if (current) {
        const QString icon = stream.ReadWideText();
        // An empty stored icon stays empty instead of becoming the program folder.
        item->Icon = icon.isEmpty() ? QString() : ExpandRelative(base, icon);
        item->Title.ReadFrom(stream);
        item->Author = stream.ReadWideText();
        item->Hint.ReadFrom(stream);
        item->m_visible = stream.ReadU8() != 0;
      } else {
        item->Title.SetEnglishText(stream.ReadWideText());
        item->Author = stream.ReadWideText();
      }
      Add(std::move(item));
    }
  } catch (const std::exception&) {
    // The entries read before the fault stay; the file is kept aside before it is written again.
    if (!m_keepNewerFile) KeepDamagedAside(fileName);
  }
}

bool TLibrary::SaveToFile(const QString& fileName) {
  // A library written by a newer program is not replaced by what this one could read of it.
  if (m_keepNewerFile) return false;
  const QString base = Folders().programDir;
  return WriteStoreIfChanged(fileName, m_loaded, [&](TStreamWriter& stream) {
    if (m_items.empty()) return;  // an empty library has no file
    // The current version is always written, so a version-1 store is rewritten in the full format
    // once anything changes.
    stream.WriteU8(kVersion.major);
    stream.WriteU8(kVersion.minor);
    stream.WriteI32(qint32(m_items.size()));
    for (const auto& item : m_items) {
      stream.WriteWideText(MakeRelative(base, item->FileName));
      stream.WriteDouble(item->Added);
      stream.WriteDouble(item->ContentStamp);
      stream.WriteWideText(MakeRelative(base, item->Icon));
      item->Title.WriteTo(stream);
      stream.WriteWideText(item->Author);
      item->Hint.WriteTo(stream);
      stream.WriteU8(item->m_visible ? 1 : 0);
    }
  });
}

} // namespace gs
