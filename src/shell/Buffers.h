// The clipboard buffers: deep copies of the items last copied or cut in a document of a kind,
// so that pasting rebuilds whole items rather than text. Counts are full 32-bit.
#pragma once

#include "documents/ColFiles.h"

#include <memory>
#include <vector>

namespace gs {

template <class T>
class TItemBuffer {
public:
  void Clear() { m_items.clear(); }
  void AddCopy(const T& item) {
    auto copy = std::make_unique<T>();
    copy->Assign(item);
    m_items.push_back(std::move(copy));
  }
  qsizetype Count() const { return qsizetype(m_items.size()); }
  bool IsEmpty() const { return m_items.empty(); }
  const T& Item(qsizetype index) const { return *m_items[size_t(index)]; }

private:
  std::vector<std::unique_ptr<T>> m_items;
};

using TColBuffer = TItemBuffer<TColLine>;

// The program's one buffer of collection lines.
TColBuffer& ColBuffer();

} // namespace gs
