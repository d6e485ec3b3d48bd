// SPDX-License-Identifier: GPL-3.0-or-later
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
    Adopt(*copy);
    m_items.push_back(std::move(copy));
  }
  qsizetype Count() const { return qsizetype(m_items.size()); }
  bool IsEmpty() const { return m_items.empty(); }
  const T& Item(qsizetype index) const { return *m_items[size_t(index)]; }

protected:
  // A copy just made: a kind makes it independent of the document it came from.
  virtual void Adopt(T&) {}

private:
  std::vector<std::unique_ptr<T>> m_items;
};

using TColBuffer = TItemBuffer<TColLine>;
using TConBuffer = TItemBuffer<TItem>;

// Dictionary nodes travel with the links they use, so that the target can re-create them:
// each copy calls the buffer's own links and holds only the program's options, so that it
// outlives the dictionary it came from.
class TDicBuffer : public TItemBuffer<TDicNode> {
public:
  void Clear() override {
    TItemBuffer::Clear();
    m_links = std::make_unique<TLinks>(nullptr);
  }
  TLinks& Links() { return *m_links; }

protected:
  void Adopt(TDicNode& copy) override {
    copy.RelinkLinks(*m_links);
    copy.DropOptions(true);
  }

private:
  std::unique_ptr<TLinks> m_links = std::make_unique<TLinks>(nullptr);
};

// The value clipboard: the value last copied in a dictionary, calling links of its own and
// holding only the program's options, so that it outlives its dictionary. Before any copy it
// holds an empty constant.
class TValueClipboard {
public:
  void Copy(const TValue& value);
  const TValue& Value();
  void Clear();

private:
  std::unique_ptr<TLinks> m_links;
  std::unique_ptr<TValue> m_value;  // destroyed before the links it calls
};

// The program's buffers, one per document kind, and the value clipboard.
TColBuffer& ColBuffer();
TConBuffer& ConBuffer();
TDicBuffer& DicBuffer();
TValueClipboard& ValueClipboard();
// Empties them all; the program does it before the stores their items refer to are freed.
void ClearBuffers();

} // namespace gs
