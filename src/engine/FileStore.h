// SPDX-License-Identifier: GPL-3.0-or-later
// A process-wide store of files loaded from disk: every caller that asks for one path gets the
// same object while the file stays as it was. A changed file is loaded into a new object that
// replaces the store's entry; whoever still holds the old one (a generator walking it, a caller
// reading its lines) keeps it until it lets go. Objects handed out are never changed by the
// store, so no reload can pull a tree from under a walk. Safe from any thread.
#pragma once

#include "formats/Exceptions.h"
#include "platform/FileTimes.h"
#include "platform/Paths.h"

#include <memory>
#include <mutex>
#include <vector>

namespace gs {

// T provides Load(fileName), which raises the reader's exceptions.
template <class T>
class TFileStore {
public:
  // Raises EWrongFileName when no file exists at path (checked on every call) and the reader's
  // exceptions when loading fails (the entry keeps what it had; the next call tries again).
  std::shared_ptr<T> Get(const QString& path) {
    const qint64 stamp = FileChangeStamp(path);
    if (stamp < 0) throw EWrongFileName(path);
    std::lock_guard lock(m_mutex);
    TItem* item = Find(path);
    if (item && item->loadedStamp == stamp) return item->object;
    auto object = std::make_shared<T>();
    object->Load(path);
    if (!item) {
      m_items.push_back({path, stamp, std::move(object)});
      return m_items.back().object;
    }
    item->loadedStamp = stamp;
    item->object = std::move(object);
    return item->object;
  }

  void Clear() {
    std::lock_guard lock(m_mutex);
    m_items.clear();
  }

private:
  struct TItem {
    QString fileName;
    qint64 loadedStamp;  // the file's change stamp when it was loaded
    std::shared_ptr<T> object;
  };

  TItem* Find(const QString& path) {
    for (TItem& i : m_items)
      if (SamePath(i.fileName, path)) return &i;
    return nullptr;
  }

  std::mutex m_mutex;
  std::vector<TItem> m_items;
};

} // namespace gs
