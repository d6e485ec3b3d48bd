// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/AppIniFile.h"

#include "engine/TextFileList.h"
#include "platform/Text.h"
#include "shell/Folders.h"
#include "shell/Recent.h"

namespace gs {

// Read as UTF-8, with trimmed values and write-through. recent may be null; ReloadList checks it
// before use.
TAppIniFile::TAppIniFile(const QString& fileName, TRecent* recent)
    : TIniFileEx(fileName, TTextEncoding::Utf8, /*trimValues=*/true, /*writeThrough=*/true), m_recent(recent) {}

QString TAppIniFile::ListFile() const {
  return ExpandStoredPath(ReadString(u"Generator", u"ListFile", QString()));
}

void TAppIniFile::SetListFile(const QString& fileName) {
  // The old expanded name is read before writing, so OnListFileChanged fires only when SameText
  // finds the names different. The list is reloaded either way.
  const QString old = ListFile();
  WriteString(u"Generator", u"ListFile", StoredPath(fileName));
  ReloadList();
  if (!SameText(old, ListFile()) && OnListFileChanged) OnListFileChanged(*this);
}

void TAppIniFile::ReloadList() {
  const QString fileName = ListFile();
  QStringList lines;
  bool loaded = false;
  if (!fileName.isEmpty()) {
    // A failed read is swallowed: the list empties and ListLoaded reports false, but the stored
    // name stays.
    try {
      lines = TextFileList().Get(fileName)->Lines();
      loaded = true;
    } catch (const std::exception&) {
      // The setting keeps the name; the list stays empty.
    }
  }
  {
    // The lock covers only the swap, so a reader on another thread sees either the old list or the
    // new one.
    std::lock_guard lock(m_listMutex);
    m_list = std::move(lines);
    m_listLoaded = loaded;
  }
  // The recent list is touched only for a non-empty name and a non-null recent.
  if (m_recent && !fileName.isEmpty()) {
    if (loaded) m_recent->Add(QStringLiteral("ListFile"), fileName);
    else m_recent->Remove(QStringLiteral("ListFile"), fileName);
  }
  if (OnListLoaded) OnListLoaded(*this);
}

bool TAppIniFile::ListLoaded() const {
  std::lock_guard lock(m_listMutex);
  return m_listLoaded;
}

QStringList TAppIniFile::List() const {
  std::lock_guard lock(m_listMutex);
  return m_list;
}

} // namespace gs
