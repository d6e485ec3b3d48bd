// The clipboard buffers: deep copies of the items last copied or cut in a document of a kind,
// so that pasting rebuilds whole items rather than text. Counts are full-width: a buffer holds
// any number of items.
#pragma once

#include "documents/ColFiles.h"
#include "documents/ConFiles.h"
#include "model/DicNodes.h"
#include "model/Links.h"

#include <memory>
#include <vector>

namespace gs {

// An empty item of the same kind, to copy into.
inline std::unique_ptr<TColLine> EmptyLike(const TColLine&) { return std::make_unique<TColLine>(); }
inline std::unique_ptr<TItem> EmptyLike(const TItem& item) { return std::make_unique<TItem>(item.Kind()); }
inline std::unique_ptr<TDicNode> EmptyLike(const TDicNode& node) { return std::make_unique<TDicNode>(node.Kind()); }

template <class T>
class TItemBuffer {
public:
  virtual ~TItemBuffer() = default;
  virtual void Clear() { m_items.clear(); }
  void AddCopy(const T& item) {
    std::unique_ptr<T> copy = EmptyLike(item);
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
using TConBuffer = TItemBuffer<TItem>;

// Dictionary nodes travel with the links they use, so that the target can re-create them.
class TDicBuffer : public TItemBuffer<TDicNode> {
public:
  void Clear() override {
    TItemBuffer::Clear();
    m_links = std::make_unique<TLinks>(nullptr);
  }
  TLinks& Links() { return *m_links; }

private:
  std::unique_ptr<TLinks> m_links = std::make_unique<TLinks>(nullptr);
};

// The program's buffers, one per document kind.
TColBuffer& ColBuffer();
TConBuffer& ConBuffer();
TDicBuffer& DicBuffer();
// Empties all three; the program does it before the stores their items refer to are freed.
void ClearBuffers();

} // namespace gs
