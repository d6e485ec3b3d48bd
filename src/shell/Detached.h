// SPDX-License-Identifier: GPL-3.0-or-later
// TDetachedSlots: where a document's history keeps the items it takes out of its tree. Every
// removal hands the item to the slot of a record, so that each detached item has exactly one
// owner and is freed once, with that record. A move takes an item out under one record and puts
// the very same item back under another (what points at the item, a selection, an open folder,
// an error report, stays with it): a record that puts back an item it does not hold takes it
// from the slot the item last went to in the same command or step.
#pragma once

#include <memory>
#include <unordered_map>

namespace gs {

template <class T>
class TDetachedSlots {
public:
  // An undo or redo is about to take item out into slot (its record's own).
  void Expect(const T* item, std::unique_ptr<T>* slot) { m_expected[item] = slot; }
  // The slot an undo or redo asked for item; null when it asked for none.
  std::unique_ptr<T>* Expected(const T* item) {
    const auto it = m_expected.find(item);
    if (it == m_expected.end()) return nullptr;
    std::unique_ptr<T>* slot = it->second;
    m_expected.erase(it);
    return slot;
  }
  // The item went out into slot.
  void WentTo(const T* item, std::unique_ptr<T>* slot) {
    if (slot) m_last[item] = slot;
  }
  // The item to put back: the record's own, or the one another record of this step holds.
  std::unique_ptr<T> Take(const T* item, std::unique_ptr<T>& own) {
    if (own) return std::move(own);
    const auto it = m_last.find(item);
    if (it == m_last.end() || !*it->second || it->second->get() != item) return nullptr;
    return std::move(*it->second);
  }
  // A command or a step is over: nothing of it is looked up again.
  void Done() {
    m_expected.clear();
    m_last.clear();
  }

private:
  std::unordered_map<const T*, std::unique_ptr<T>*> m_expected, m_last;
};

} // namespace gs
