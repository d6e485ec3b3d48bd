// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/AnswerIndex.h"

#include "model/DicNodes.h"
#include "model/Values.h"

namespace gs {
namespace {

// Depth first, parents before children, without recursion: the trees a reader accepts are
// deep enough to matter on a window's stack.
template <typename TVisit>
void WalkTree(const TDicNode& root, const TVisit& visit) {
  std::vector<const TDicNode*> stack{&root};
  while (!stack.empty()) {
    const TDicNode* node = stack.back();
    stack.pop_back();
    visit(*node);
    for (int i = node->Count() - 1; i >= 0; --i) stack.push_back(&node->Child(i));
  }
}

// FNV-1a, 64 bits: stable from run to run, unlike the seeded hashes of the containers.
class TFnv {
public:
  void Add(quint64 value) {
    for (int i = 0; i < 8; ++i, value >>= 8) AddByte(quint8(value));
  }
  void Add(const QString& text) {
    Add(quint64(text.size()));
    for (const QChar c : text) Add(quint64(c.unicode()));
  }
  quint64 Value() const { return m_hash; }

private:
  void AddByte(quint8 byte) {
    m_hash ^= byte;
    m_hash *= 0x100000001b3ULL;
  }
  quint64 m_hash = 0xcbf29ce484222325ULL;
};

void AddValue(TFnv& hash, const TValue* value) {
  if (!value) return hash.Add(quint64(0xFF));
  hash.Add(quint64(value->Kind()));
  // A call's text is what the generator computed last: only a constant's is the tree's own.
  if (value->Kind() == vkText) hash.Add(value->Text());
}

} // namespace

std::vector<const TDicNode*> AnswersInOrder(const TDicNode& root) {
  std::vector<const TDicNode*> answers;
  WalkTree(root, [&answers](const TDicNode& node) {
    if (node.Kind() == nkAnswer) answers.push_back(&node);
  });
  return answers;
}

quint64 TreeFingerprint(const TDicNode& root) {
  TFnv hash;
  WalkTree(root, [&hash](const TDicNode& node) {
    hash.Add(quint64(node.Kind()) | quint64(node.Option()) << 8 | quint64(node.Disabled()) << 16 | quint64(node.Count()) << 24);
    AddValue(hash, node.Value1());
    AddValue(hash, node.Value2());
  });
  return hash.Value();
}

} // namespace gs
