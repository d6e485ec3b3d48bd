// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/LinkCache.h"

#include "platform/Paths.h"

namespace gs {

// A linear search by SamePath. Callers hold m_mutex. The pointer points into m_items and stays
// valid only until the next push_back.
TLinkCache::TItem* TLinkCache::FindItem(const QString& fileName) {
  for (TItem& i : m_items)
    if (SamePath(i.fileName, fileName)) return &i;
  return nullptr;
}

// Returns the first entry whose key equals key exactly; the file name alone goes through SamePath.
std::optional<QString> TLinkCache::Find(const QString& fileName, const QString& key) {
  std::lock_guard lock(m_mutex);
  if (TItem* item = FindItem(fileName))
    for (const TResult& r : item->results)
      if (r.key == key) return r.lineText;
  return std::nullopt;
}

// An unknown file gets a new item with no results. A known key is overwritten, so each key appears
// at most once per file.
void TLinkCache::Store(const QString& fileName, const QString& key, const QString& text) {
  std::lock_guard lock(m_mutex);
  TItem* item = FindItem(fileName);
  if (!item) {
    m_items.push_back({fileName, {}});
    item = &m_items.back();
  }
  for (TResult& r : item->results)
    if (r.key == key) {
      r.lineText = text;
      return;
    }
  item->results.push_back({key, text});
}

// Forgets every file and all of its results.
void TLinkCache::Clear() {
  std::lock_guard lock(m_mutex);
  m_items.clear();
}

} // namespace gs
