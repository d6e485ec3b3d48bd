// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/WalkProgram.h"

#include "engine/WalkLimits.h"
#include "model/DicFiles.h"
#include "model/Functions.h"

namespace gs {

bool ReadsOnlyTheLine(const TValue& value) {
  if (value.Kind() == vkText) return true;
  const TFunction* f = value.Function();
  // A function of the links category, any argument, or a function marked lrMore makes the value
  // read more than the line.
  return value.Kind() == vkFunc && f && f->Category() != fcLinks && value.ArgCount() == 0 && f->LineRead() != lrMore;
}

namespace {

// Condition children that only compare such values (logic blocks of them included); the other
// kinds that the walk passes over do no harm, commands do.
bool PlainTests(const TDicNode& node) {
  for (int i = 0; i < node.Count(); ++i) {
    const TDicNode& child = node.Child(i);
    if (child.Disabled()) continue;
    switch (child.Kind()) {
    case nkCommand: return false;
    case nkLogic:
      if (!PlainTests(child)) return false;
      break;
    case nkCondition:
      // A missing side counts as not plain.
      if (!child.Value1() || !child.Value2() || !ReadsOnlyTheLine(*child.Value1()) || !ReadsOnlyTheLine(*child.Value2()))
        return false;
      break;
    default: break;
    }
  }
  return true;
}

// The test of a condition comparing a measure with a constant; its node is null for any other.
TWalkTest MeasureTest(TDicNode& node) {
  TValue* x = node.Value1();
  TValue* y = node.Value2();
  // Only signs up to rsGreaterOrEqual qualify, with an argument-free function on the left and a
  // text constant on the right.
  if (node.Kind() != nkCondition || node.Option() > rsGreaterOrEqual || !x || !y || x->Kind() != vkFunc ||
      y->Kind() != vkText || x->ArgCount() != 0)
    return {};
  const TFunction* f = x->Function();
  // Only functions marked lrLineInteger measure the line as an integer.
  if (!f || f->Category() == fcLinks || f->LineRead() != lrLineInteger) return {};
  return {&node, x, y, f->Id(), node.Option()};
}

} // namespace

TWalkProgram::TWalkProgram(const TDicFile& dictionary) : m_revision(dictionary.Revision()) {
  m_entryStart.reserve(MaxRecordedRequest + 2);
  for (int code = 0; code <= MaxRecordedRequest; ++code) {
    // The start is recorded before codes without requests are skipped, so those get an empty run.
    m_entryStart.push_back(quint32(m_entries.size()));
    if (!dictionary.HasRequest(code)) continue;
    for (TDicNode* request : dictionary.RequestNodes(code)) {
      TWalkEntry entry{request, -1, -1};
      // An op of -1 leaves the request to the tree's walk.
      entry.op = Compile(*request, kMaxWalkDepth, entry.depth);
      m_entries.push_back(entry);
    }
  }
  // The closing end lets Requests slice [start[code], start[code + 1]) for the last code too.
  m_entryStart.push_back(quint32(m_entries.size()));
}

qint32 TWalkProgram::CompileAnswer(TDicNode& node, TValue& value) {
  // The answer's tests would begin at the current end of m_tests; it is tested when it has any
  // enabled child.
  TWalkOp op{&node, &value, quint32(m_tests.size()), 0, TWalkOp::Answer, node.EnabledCount() > 0, false};
  if (op.tested) {
    op.measured = true;
    for (int i = 0; i < node.Count() && op.measured; ++i) {
      TDicNode& child = node.Child(i);
      if (child.Disabled()) continue;
      const TWalkTest test = MeasureTest(child);
      op.measured = test.node != nullptr;
      // A failed test is pushed too; the loop then stops and the whole run is dropped below.
      m_tests.push_back(test);
      ++op.count;
    }
    if (!op.measured) {
      // One condition that is not a measure's test sends all of them to the tree, so m_tests
      // shrinks back to where this answer began.
      m_tests.resize(op.first);
      op.count = 0;
    }
  }
  m_ops.push_back(op);
  return qint32(m_ops.size() - 1);
}

std::span<const TWalkEntry> TWalkProgram::Requests(int code) const {
  // Codes outside the recorded range give an empty span.
  if (code < 0 || code > MaxRecordedRequest) return {};
  return {m_entries.data() + m_entryStart[size_t(code)], m_entries.data() + m_entryStart[size_t(code) + 1]};
}

qint32 TWalkProgram::Compile(TDicNode& node, int limit, qint32& depth) {
  depth = -1;
  const quint8 kind = node.Kind();
  if (kind == nkAnswer) {
    TValue* value = node.Value1();
    if (!value || value->Kind() != vkText || !PlainTests(node)) return -1;
    depth = 1;
    return CompileAnswer(node, *value);
  }
  // A block deeper than the walk may nest is never walked plainly: compiling stops there.
  if ((kind != nkRequest && (kind != nkOrder || node.Option() == okLoop)) || limit <= 1) return -1;
  // Sizes taken to roll back what the children compile if one of them is not plain.
  const size_t opsBefore = m_ops.size(), childrenBefore = m_children.size();
  std::vector<quint32> children;
  // Children are gathered here, since nested compiles append their own runs to m_children; the
  // block's run is added only after them, so it stays contiguous.
  children.reserve(size_t(node.EnabledCount()));
  qint32 deepest = 0;
  for (int i = 0; i < node.Count(); ++i) {
    TDicNode& child = node.Child(i);
    if (child.Disabled()) continue;
    qint32 below = -1;
    const qint32 op = Compile(child, limit - 1, below);
    if (op < 0) {
      // Not plain: what its plain parts compiled is given back.
      m_ops.resize(opsBefore);
      m_children.resize(childrenBefore);
      return -1;
    }
    children.push_back(quint32(op));
    deepest = std::max(deepest, below);
  }
  // Request, then order, then answer: the answer gives 1, the order 2, the request 3.
  depth = deepest + 1;
  // Requests and non-random orders are walked Direct.
  const TWalkOp::TKind order = kind == nkOrder && node.Option() == okRandom ? TWalkOp::Random : TWalkOp::Direct;
  m_ops.push_back({&node, nullptr, quint32(m_children.size()), quint32(children.size()), order, false});
  m_children.insert(m_children.end(), children.begin(), children.end());
  return qint32(m_ops.size() - 1);
}

} // namespace gs
