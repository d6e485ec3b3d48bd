// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/DicIniFile.h"

#include "shell/Folders.h"
#include "shell/Recent.h"

namespace gs {

// recent may be null: WriteValue checks it before each Add.
TDicIniFile::TDicIniFile(const QString& fileName, TRecent* recent)
    : m_ini(fileName, TTextEncoding::Utf8, /*trimValues=*/false, /*writeThrough=*/true), m_recent(recent) {}

void TDicIniFile::Load() {
  std::lock_guard lock(m_mutex);
  // Invalidate runs under the same lock as the reload, so a reader on the job's thread never pairs
  // the old cache with the new file, and Revision moves.
  Invalidate();
  m_ini.Load();
}

bool TDicIniFile::Save() {
  std::lock_guard lock(m_mutex);
  return m_ini.Save();
}

void TDicIniFile::SetDictionary(const QString& path) {
  std::lock_guard lock(m_mutex);
  // The cached values belong to the previous section, so they are dropped when the section
  // changes.
  Invalidate();
  m_section = StoredPath(path);
}

QString TDicIniFile::Section() const {
  std::lock_guard lock(m_mutex);
  return m_section;
}

QString TDicIniFile::ReadValue(const QString& ident, const QString& fallback) const {
  std::lock_guard lock(m_mutex);
  return m_ini.ReadString(m_section, ident, fallback);
}

bool TDicIniFile::HasValue(const QString& ident) const {
  std::lock_guard lock(m_mutex);
  return m_ini.ValueExists(m_section, ident);
}

void TDicIniFile::ReadAll(TNameValues& list) const {
  std::lock_guard lock(m_mutex);
  // The current section is read once and kept; Load, SetDictionary, every write and every reset
  // clear m_cacheValid, so the next call reads it again.
  if (!m_cacheValid) {
    m_cache = m_ini.SectionValues(m_section);
    m_cacheValid = true;
  }
  for (const auto& [key, value] : m_cache) list.SetValue(key, value);
}

void TDicIniFile::ReadAllOf(const QString& path, TNameValues& list) const {
  std::lock_guard lock(m_mutex);
  // Another dictionary's section is read directly each time; the cache only ever holds the current
  // section.
  for (const auto& [key, value] : m_ini.SectionValues(StoredPath(path))) list.SetValue(key, value);
}

void TDicIniFile::WriteValue(const QString& ident, const QString& value) {
  {
    std::lock_guard lock(m_mutex);
    // The replaced value is kept for UndoLast. Because the new value is the fallback, a key that
    // did not exist before is remembered as the new value, so undoing it rewrites that value and
    // leaves the key in place.
    m_lastValue = m_ini.ReadString(m_section, ident, value);
    m_lastIdent = ident;
    m_canUndo = true;
    Invalidate();
    m_ini.WriteString(m_section, ident, value);
  }
  // The recent list and OnChange run after the lock is released, so the job's reads do not wait on
  // them.
  if (m_recent) m_recent->Add(ident, value);
  Change();
}

void TDicIniFile::UndoLast() {
  QString ident, value;
  {
    std::lock_guard lock(m_mutex);
    if (!m_canUndo) return;
    ident = m_lastIdent;
    value = m_lastValue;
  }
  // The pair is copied out under the lock, and WriteValue takes it again, so an undo also reaches
  // the recent list and OnChange.
  WriteValue(ident, value);
}

bool TDicIniFile::CanUndo() const {
  std::lock_guard lock(m_mutex);
  return m_canUndo;
}

void TDicIniFile::ResetAll() {
  {
    std::lock_guard lock(m_mutex);
    Invalidate();
    m_ini.EraseSection(m_section);
  }
  // Both resets notify first and then save; the result of Save is ignored.
  Change();
  Save();
}

void TDicIniFile::ResetOne(const QString& ident) {
  {
    std::lock_guard lock(m_mutex);
    Invalidate();
    m_ini.DeleteKey(m_section, ident);
  }
  Change();
  Save();
}

void TDicIniFile::Change() {
  if (OnChange) OnChange(*this);
}

} // namespace gs
