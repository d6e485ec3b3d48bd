// SPDX-License-Identifier: GPL-3.0-or-later
// The plain requests of a dictionary compiled into a flat program, which the generator walks
// instead of the node tree. A plain request holds only Direct and Random blocks and answers
// that are constants, whose conditions (if any) compare constants and the line's own measures:
// nothing evaluated in one reads the state the full walk keeps for its blocks, so the program
// keeps only what its walk needs. Each block is an op whose enabled children are a run of op
// indices; disabled nodes are left out at compile time. Requests of any other shape are walked
// in the tree. An answer's conditions that each compare an integer measure of the line with a
// constant are compiled too, as tests; other conditions are tested in the tree. The program
// belongs to one revision of one dictionary: any change of the tree gives it a new revision,
// and the generator compiles again.
#pragma once

#include <QtGlobal>

#include <span>
#include <vector>

namespace gs {

class TDicFile;
class TDicNode;
class TValue;

// Whether a value only reads the word and line being built: a constant, or a standard function
// without arguments of that kind.
bool ReadsOnlyTheLine(const TValue& value);

struct TWalkOp {
  enum TKind : quint8 { Direct, Random, Answer };
  TDicNode* node = nullptr;  // for the observers and the context of failures
  TValue* value = nullptr;   // an answer's constant
  // A block's enabled children: Children()[first, first + count); a measured answer's
  // conditions: Tests()[first, first + count).
  quint32 first = 0;
  quint32 count = 0;
  TKind kind = Direct;
  bool tested = false;    // an answer with enabled conditions
  bool measured = false;  // ... all of them compiled tests; else they are tested in the tree
};

// An enabled condition of an answer that compares an integer measure of the line (a standard
// function without arguments, such as "Word Index") with a constant by one of = != < <= > >=.
struct TWalkTest {
  TDicNode* node = nullptr;  // the condition, for the tree's test when the quick one may not serve
  const TValue* measure = nullptr;
  TValue* constant = nullptr;
  quint16 function = 0;
  quint8 sign = 0;
};

// One enabled request node of a code: the op of its block when it is plain, else -1, and the
// nesting its plain walk adds.
struct TWalkEntry {
  TDicNode* request = nullptr;
  qint32 op = -1;
  qint32 depth = -1;
};

class TWalkProgram {
public:
  explicit TWalkProgram(const TDicFile& dictionary);

  // The dictionary's revision the program was compiled from (unique in the process).
  quint64 Revision() const { return m_revision; }
  std::span<const TWalkEntry> Requests(int code) const;
  const TWalkOp& Op(quint32 index) const { return m_ops[index]; }
  const quint32* Children(const TWalkOp& block) const { return m_children.data() + block.first; }
  std::span<const TWalkTest> Tests(const TWalkOp& answer) const { return {m_tests.data() + answer.first, answer.count}; }

private:
  // The op of a plain node and the nesting its walk adds, or -1; limit: the nesting allowed.
  qint32 Compile(TDicNode& node, int limit, qint32& depth);
  // The answer's op, its conditions compiled when each is a measure's test.
  qint32 CompileAnswer(TDicNode& node, TValue& value);

  quint64 m_revision;
  std::vector<TWalkOp> m_ops;
  std::vector<quint32> m_children;
  std::vector<TWalkTest> m_tests;
  std::vector<TWalkEntry> m_entries;
  std::vector<quint32> m_entryStart;  // per request code, into m_entries (one more at the end)
};

} // namespace gs
