// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Generator.h"

#include "engine/EngineErrors.h"
#include "engine/StdFunctions.h"
#include "engine/Random.h"
#include "engine/WalkProgram.h"
#include "platform/Clock.h"
#include "platform/StackRoom.h"
#include "platform/Text.h"

#include <QThread>

namespace gs {

// Counts the nesting of blocks, evaluations and link calls; beyond the limit, or where the
// thread's stack would not hold more, the recursion failure replaces the stack overflow.
class TGenerator::TDepthGuard {
public:
  explicit TDepthGuard(TGenerator& g) : m_g(g) {
    // The stack is asked every few levels: the reserve it keeps is far more than they take.
    if (++m_g.m_depth > kMaxWalkDepth || ((m_g.m_depth & 7) == 0 && StackRunningOut())) [[unlikely]] {
      --m_g.m_depth;
      throw ERecursionError();
    }
  }
  ~TDepthGuard() { --m_g.m_depth; }

private:
  TGenerator& m_g;
};

// ---- Requests

const TValue* TGenerator::Answer(int code, const QString& fallback) {
  return AnswerOf(code, &fallback, 0);
}

TValue* TGenerator::AnswerOf(int code, const QString* fallback, qint32 integerFallback) {
  if (!m_dictionary || !m_dictionary->HasRequest(code)) return nullptr;
  const QString* savedDefault = std::exchange(m_defaultAnswer, fallback);
  const qint32 savedInteger = std::exchange(m_defaultInteger, integerFallback);
  if (code != rcRandomize) DrawChance();
  TValue* answer = nullptr;
  // The program stays while its entries are walked: a request raised inside never compiles
  // another one before the line ends (Program keeps the one it replaces until then).
  const TWalkProgram& program = Program();
  for (const TWalkEntry& entry : program.Requests(code)) {
    if (m_visitObserver) [[unlikely]]
      m_visitObserver->NodeVisited(*this, *entry.request);
    // A plain request with no common conditions in force takes the program's walk (when its
    // nesting stays below the limit, so that no recursion failure is skipped).
    const bool plain = entry.op >= 0 && Preconditions.empty() && Postconditions.empty() &&
                       m_depth + entry.depth < kMaxWalkDepth && (entry.depth < 64 || !StackRunningOut());
    answer = plain ? RunProgramRequest(program, program.Op(quint32(entry.op))) : RunBlock(*entry.request);
    if (answer) break;
  }
  m_defaultAnswer = savedDefault;
  m_defaultInteger = savedInteger;
  return answer;
}

QString TGenerator::RaiseRequest(int code, const QString& fallback) {
  const TValue* answer = Answer(code, fallback);
  return answer ? answer->Text() : fallback;
}

qint32 TGenerator::RaiseIntRequest(int code, qint32 fallback) {
  // An unanswered request gives its default back unchanged: no text round trip.
  if (!m_dictionary || !m_dictionary->HasRequest(code)) return fallback;
  const TValue* answer = AnswerOf(code, nullptr, fallback);
  if (!answer) return fallback;
  if (const std::optional<qint32> value = answer->Integer()) return *value;
  throw EConvertError(answer->Text());
}

// ---- Blocks and nodes

namespace {

// The children of a block still to be tried, in their order, held inline for the usual small
// blocks: indices of a node's enabled children, or ops of a program's block.
class TTryList {
public:
  explicit TTryList(const TDicNode& node) {
    for (int i = 0; i < node.Count(); ++i)
      if (!node.Child(i).Disabled()) Push(quint32(i));
  }
  // The ops of a block but the one at skip.
  TTryList(const quint32* ops, quint32 count, quint32 skip) {
    for (quint32 i = 0; i < count; ++i)
      if (i != skip) Push(ops[i]);
  }
  quint32 Size() const { return m_size; }
  quint32 operator[](quint32 k) const { return m_heap.empty() ? m_inline[k] : m_heap[k]; }
  void RemoveAt(quint32 k) {
    if (m_heap.empty()) std::copy(m_inline + k + 1, m_inline + m_size, m_inline + k);
    else m_heap.erase(m_heap.begin() + k);
    --m_size;
  }

private:
  void Push(quint32 index) {
    if (m_heap.empty() && m_size < kInline) {
      m_inline[m_size++] = index;
      return;
    }
    if (m_heap.empty()) m_heap.assign(m_inline, m_inline + m_size);
    m_heap.push_back(index);
    ++m_size;
  }
  static constexpr quint32 kInline = 64;
  quint32 m_inline[kInline];
  std::vector<quint32> m_heap;
  quint32 m_size = 0;
};

} // namespace

// A Direct block: the enabled children in order until one answers.
template <typename TExecute>
TValue* TGenerator::RunDirect(TDicNode& node, const TExecute& execute) {
  TValue* v = nullptr;
  for (int i = 0; i < node.Count(); ++i) {
    TDicNode& child = node.Child(i);
    if (child.Disabled()) continue;
    v = execute(child);
    if (v || IsStopped(false)) break;
  }
  return v;
}

// A Random block: each enabled child tried at most once, in random order, until one answers;
// every failed pick adds one to iteration.
template <typename TExecute>
TValue* TGenerator::RunRandom(TDicNode& node, const TExecute& execute, qint32& iteration) {
  // The first pick needs no list: it is the k-th enabled child. Most blocks answer at once.
  const int enabled = node.EnabledCount();
  const int first = int(RandomOf(quint32(enabled), dkPick));
  int index = first;
  if (enabled != node.Count()) {
    for (int i = 0, seen = 0; i < node.Count(); ++i)
      if (!node.Child(i).Disabled() && seen++ == first) {
        index = i;
        break;
      }
  }
  TValue* v = execute(node.Child(index));
  if (v) return v;
  TTryList list(node);
  list.RemoveAt(first);
  ++iteration;
  if (IsStopped(false)) return v;
  while (list.Size() > 0) {
    const quint32 k = RandomOf(list.Size(), dkPick);
    v = execute(node.Child(int(list[k])));
    if (v) break;
    list.RemoveAt(k);
    ++iteration;
    if (IsStopped(false)) break;
  }
  return v;
}

TValue* TGenerator::RunBlock(TDicNode& node) {
  if (node.EnabledCount() == 0) return nullptr;
  TDepthGuard depth(*this);
  // The condition lists only grow inside a block: their sizes are all there is to restore.
  const size_t pre = Preconditions.size(), post = Postconditions.size();
  TDicNode* savedNode = CurrentNode;
  const qint32 savedIteration = BlockIteration;
  CurrentNode = &node;
  BlockIteration = 1;
  const quint8 order = node.Kind() == nkOrder ? node.Option() : quint8(okDirect);
  TValue* v = RunOrdered(node, order);
  BlockIteration = savedIteration;
  CurrentNode = savedNode;
  if (Preconditions.size() > pre) Preconditions.resize(pre);
  if (Postconditions.size() > post) Postconditions.resize(post);
  return v;
}

// Inlined: the one caller is the hottest function of the walk.
[[gnu::always_inline]] inline TValue* TGenerator::RunOrdered(TDicNode& node, quint8 order) {
  TValue* v = nullptr;
  if (order == okRandom) {
    v = RunRandom(node, [this](TDicNode& child) { return ExecuteNode(child); }, BlockIteration);
  } else if (order == okLoop) {
    const TTryList list(node);
    quint32 k = 0;
    do {
      v = ExecuteNode(node.Child(int(list[k])));
      if (k + 1 < list.Size()) {
        ++k;
      } else {
        k = 0;
        ++BlockIteration;
      }
    } while (!IsStopped(true) && !v);
  } else {
    v = RunDirect(node, [this](TDicNode& child) { return ExecuteNode(child); });
  }
  return v;
}

TValue* TGenerator::ExecuteNode(TDicNode& node) {
  TDicNode* savedNode = CurrentNode;
  CurrentNode = &node;
  CheckedValue = nullptr;
  if (IsStopped(false)) {
    CurrentNode = savedNode;
    return nullptr;
  }
  if (m_visitObserver) [[unlikely]]
    m_visitObserver->NodeVisited(*this, node);
  TValue* v = nullptr;
  switch (node.Kind()) {
  case nkOrder: v = RunBlock(node); break;
  case nkSelector: v = RunSelector(node); break;
  case nkAnswer: v = TryAnswer(node); break;
  case nkRequisite:
    if (node.Option() == rkPrecondition) Preconditions.push_back(&node);
    else if (node.Option() == rkPostcondition) Postconditions.push_back(&node);
    break;
  case nkCommand: RunCommand(node); break;
  default: break;
  }
  CurrentNode = savedNode;
  return v;
}

// An answer is taken when the common conditions in force and its own conditions hold.
[[gnu::always_inline]] inline TValue* TGenerator::TryAnswer(TDicNode& node) {
  TValue* value = node.Value1();
  CheckedDone = false;
  CheckedValue = value;
  if (!Preconditions.empty() && !CheckRequisites(Preconditions)) return nullptr;
  if (node.EnabledCount() > 0 && !TestChildren(node)) return nullptr;
  if (!Postconditions.empty() && !CheckRequisites(Postconditions)) return nullptr;
  if (CheckedDone) value->Validate();
  else if (value->Kind() != vkText) value->SetComputedText(Evaluate(value, true));
  else CheckConstant(*value, true);  // a constant's text is its own result
  if (m_observer) [[unlikely]]
    m_observer->AnswerTaken(*this, node);
  return value;
}

bool TGenerator::CheckRequisites(std::vector<TDicNode*>& list) {
  bool r = true;
  // By index: a nested block may add to the list and take its additions back meanwhile.
  for (size_t i = 0; i < list.size(); ++i) {
    r = TestChildren(*list[i]);
    if (!r || IsStopped(false)) break;
  }
  return r;
}

bool TGenerator::TestChildren(TDicNode& node) {
  if (node.EnabledCount() == 0) return true;
  int first = 0;
  while (first < node.Count() && node.Child(first).Disabled()) ++first;
  if (first >= node.Count()) return true;
  const quint8 connective = node.Kind() == nkLogic ? node.Option() : quint8(lkAnd);
  TDicNode* savedNode = CurrentNode;
  CurrentNode = &node;
  bool a = TestNode(node.Child(first));
  for (int i = first + 1; i < node.Count(); ++i) {
    TDicNode& child = node.Child(i);
    if (child.Disabled()) continue;
    if (IsStopped(false)) break;
    if (connective == lkOr) {
      if (a) break;
      a = TestNode(child);
      if (a) break;
    } else {
      if (!a) break;
      a = TestNode(child);
      if (!a) break;
    }
  }
  CurrentNode = savedNode;
  return connective == lkNot ? !a : a;
}

bool TGenerator::TestNode(TDicNode& node) {
  TDicNode* savedNode = CurrentNode;
  CurrentNode = &node;
  if (m_visitObserver) [[unlikely]]
    m_visitObserver->NodeVisited(*this, node);
  bool result = true;
  switch (node.Kind()) {
  case nkLogic: result = TestChildren(node); break;
  case nkCondition: {
    if (TestMeasure(node, result)) break;
    QString xs, ys;
    const QString& x = EvaluateView(node.Value1(), true, xs);
    const QString& y = EvaluateView(node.Value2(), true, ys);
    if (!IsStopped(false)) result = CompareBySign(x, y, node.Option());
    break;
  }
  case nkCommand: RunCommand(node); break;
  default: break;
  }
  CurrentNode = savedNode;
  return result;
}

namespace {

// "measure <sign> constant" as the texts would compare: equal when the measure's decimal text
// is the constant's, ordered as integers (a constant that is none fails the line).
bool CompareMeasure(qint32 n, const TValue& y, quint8 sign) {
  if (sign == rsEqual || sign == rsNotEqual) return SameText(IntegerText(n), y.Text()) == (sign == rsEqual);
  const std::optional<qint32> m = y.Integer();
  if (!m) throw EConvertError(y.Text());
  return sign == rsLess ? n < *m : sign == rsLessOrEqual ? n <= *m : sign == rsGreater ? n > *m : n >= *m;
}

} // namespace

// A condition that compares an integer measure of the line with a constant, the usual test of
// spacers and parts, compared without making the measure's text. True when it was such a one.
bool TGenerator::TestMeasure(TDicNode& node, bool& result) {
  TValue* x = node.Value1();
  TValue* y = node.Value2();
  const quint8 sign = node.Option();
  if (sign > rsGreaterOrEqual || !x || !y || x->Kind() != vkFunc || y->Kind() != vkText || x->ArgCount() != 0) return false;
  const TFunction* f = x->Function();
  qint32 n = 0;
  // At the nesting limit the measure's evaluation is what fails; a measure whose options
  // restrict its text is validated on the way with texts.
  if (!f || f->LineRead() != lrLineInteger || m_depth >= kMaxWalkDepth || !x->Options()->AcceptsAnyText() ||
      !IntegerMeasure(*this, f->Id(), n))
    return false;
  CheckConstant(*y, true);
  if (IsStopped(false)) return true;
  result = CompareMeasure(n, *y, sign);
  return true;
}

void TGenerator::RunCommand(TDicNode& node) {
  if (TestChildren(node)) Evaluate(node.Value1(), true);
}

TValue* TGenerator::RunSelector(TDicNode& node) {
  if (node.EnabledCount() == 0) return nullptr;
  TDicNode* savedNode = CurrentNode;
  CurrentNode = &node;
  QString ss, ts;
  const QString& s = EvaluateView(node.Value1(), false, ss);
  TValue* v = nullptr;
  for (int i = 0; i < node.Count(); ++i) {
    TDicNode& c = node.Child(i);
    if (c.Disabled()) continue;
    const QString& t = EvaluateView(c.Value1(), true, ts);
    if (CompareBySign(t, s, node.Option())) {
      if (m_visitObserver) [[unlikely]]
        m_visitObserver->NodeVisited(*this, c);
      v = RunBlock(c);
      break;
    }
  }
  CurrentNode = savedNode;
  return v;
}

bool TGenerator::CompareBySign(const QString& x, const QString& y, int sign) {
  const auto starts = [&](Qt::CaseSensitivity cs) { return y.size() <= x.size() && x.startsWith(y, cs); };
  const auto ends = [&](Qt::CaseSensitivity cs) { return !y.isEmpty() && y.size() <= x.size() && x.endsWith(y, cs); };
  const auto contains = [&](Qt::CaseSensitivity cs) { return !y.isEmpty() && x.contains(y, cs); };
  constexpr Qt::CaseSensitivity without = Qt::CaseInsensitive, with = Qt::CaseSensitive;
  switch (sign) {
  case rsEqual: return SameText(x, y);
  case rsNotEqual: return !SameText(x, y);
  case rsLess: return ToInteger(x) < ToInteger(y);
  case rsLessOrEqual: return ToInteger(x) <= ToInteger(y);
  case rsGreater: return ToInteger(x) > ToInteger(y);
  case rsGreaterOrEqual: return ToInteger(x) >= ToInteger(y);
  case rsStartsWith: return starts(without);
  case rsNotStartsWith: return !starts(without);
  case rsEndsWith: return ends(without);
  case rsNotEndsWith: return !ends(without);
  case rsContains: return contains(without);
  case rsNotContains: return !contains(without);
  case rsExactEqual: return x == y;
  case rsExactNotEqual: return x != y;
  case rsExactStartsWith: return starts(with);
  case rsExactNotStartsWith: return !starts(with);
  case rsExactEndsWith: return ends(with);
  case rsExactNotEndsWith: return !ends(with);
  case rsExactContains: return contains(with);
  case rsExactNotContains: return !contains(with);
  default: return true;
  }
}

// ---- The program's walk

// What the tree's walk of a plain request would do, without the bookkeeping no plain node
// reads (the iteration, the block's start, the condition lists, the block being run);
// conditions are tested in the tree, so their failures carry the same context. What the walk
// leaves behind is kept exactly: the random draws, CheckedValue, CheckedDone and the validity
// memo.

const TWalkProgram& TGenerator::Program() {
  if (!m_program || m_program->Revision() != m_dictionary->Revision()) [[unlikely]]
    Recompile();
  return *m_program;
}

// Out of line: the requests' frames stay small.
[[gnu::noinline]] void TGenerator::Recompile() {
  // An outer frame of this line may still walk the old one.
  if (m_program) m_retiredPrograms.push_back(std::move(m_program));
  m_program = std::make_unique<TWalkProgram>(*m_dictionary);
}

// Inlined where it is called: a call less for every answer.
[[gnu::always_inline]] inline TValue* TGenerator::RunProgramOp(const TWalkProgram& program, const TWalkOp& op) {
  CheckedValue = nullptr;
  if (IsStopped(false)) return nullptr;
  if (m_visitObserver) [[unlikely]]
    m_visitObserver->NodeVisited(*this, *op.node);
  if (op.kind != TWalkOp::Answer) return RunProgramBlock(program, op);
  TValue* value = op.value;
  CheckedDone = false;
  CheckedValue = value;
  if (op.tested && !(op.measured ? TestProgram(program, op) : TestChildren(*op.node))) return nullptr;
  if (!value->KnownValid(OptionsRevision())) {
    // A failure names the answer, as the full walk would.
    TDicNode* savedNode = CurrentNode;
    CurrentNode = op.node;
    ValidateConstant(*value, true);
    CurrentNode = savedNode;
  }
  if (m_observer) [[unlikely]]
    m_observer->AnswerTaken(*this, *op.node);
  return value;
}

// A Direct block (a request's node is one): the children in order until one answers. Inlined
// into the request's walk too, a call less for every request.
[[gnu::always_inline]] inline TValue* TGenerator::RunProgramDirect(const TWalkProgram& program, const TWalkOp& block) {
  const quint32* children = program.Children(block);
  TValue* v = nullptr;
  for (quint32 i = 0; i < block.count; ++i) {
    v = RunProgramOp(program, program.Op(children[i]));
    if (v || IsStopped(false)) break;
  }
  return v;
}

[[gnu::always_inline]] inline TValue* TGenerator::RunProgramRequest(const TWalkProgram& program, const TWalkOp& request) {
  return request.kind == TWalkOp::Direct ? RunProgramDirect(program, request) : RunProgramBlock(program, request);
}

TValue* TGenerator::RunProgramBlock(const TWalkProgram& program, const TWalkOp& block) {
  const quint32 count = block.count;
  if (count == 0) return nullptr;
  if (block.kind == TWalkOp::Direct) return RunProgramDirect(program, block);
  const quint32* children = program.Children(block);
  TValue* v = nullptr;
  // Random: each child tried at most once, in random order, until one answers. The first pick
  // needs no list: most blocks answer at once.
  const quint32 first = RandomOf(count, dkPick);
  v = RunProgramOp(program, program.Op(children[first]));
  if (v || IsStopped(false)) return v;
  return RunProgramRetries(program, block, first);
}

// The picks of a Random block after its first failed: out of line, so that the list of
// children left stays out of the usual block's frame.
[[gnu::noinline]] TValue* TGenerator::RunProgramRetries(const TWalkProgram& program, const TWalkOp& block, quint32 first) {
  TValue* v = nullptr;
  TTryList list(program.Children(block), block.count, first);
  while (list.Size() > 0) {
    const quint32 k = RandomOf(list.Size(), dkPick);
    v = RunProgramOp(program, program.Op(list[k]));
    if (v) break;
    list.RemoveAt(k);
    if (IsStopped(false)) break;
  }
  return v;
}

// An answer's compiled conditions, as TestChildren tests them. Each is compared at once when
// nothing in its test could validate, fail or be watched: its measure takes any text, its
// constant is known valid (and an integer, for an order); else the tree tests it.
bool TGenerator::TestProgram(const TWalkProgram& program, const TWalkOp& answer) {
  if (m_visitObserver || m_depth >= kMaxWalkDepth) return TestChildren(*answer.node);
  const quint64 revision = OptionsRevision();
  const std::span<const TWalkTest> tests = program.Tests(answer);
  bool a = true;
  for (size_t k = 0; k < tests.size(); ++k) {
    if (k > 0 && (IsStopped(false) || !a)) break;
    const TWalkTest& t = tests[k];
    qint32 n = 0;
    if (t.measure->Options()->AcceptsAnyText() && t.constant->KnownValid(revision) &&
        (t.sign <= rsNotEqual || t.constant->Integer()) && IntegerMeasure(*this, t.function, n))
      a = IsStopped(false) || CompareMeasure(n, *t.constant, t.sign);
    else
      a = TestNode(*t.node);
  }
  return a;
}

// ---- Values

QString TGenerator::Evaluate(TValue* value, bool validate) {
  if (!value) {
    Stop();
    return {};
  }
  TDepthGuard depth(*this);
  TValue* savedValue = CurrentValue;
  CurrentValue = value;
  QString result = value->Kind() == vkText ? value->Text() : value->Kind() == vkFunc ? EvaluateCall(*value) : QString();
  CheckLength(result.size());
  if (validate && !IsStopped(false)) ValidateResult(*value, result);
  CurrentValue = savedValue;
  return result;
}

void TGenerator::ValidateConstant(TValue& value, bool validate) {
  TDepthGuard depth(*this);
  TValue* savedValue = CurrentValue;
  CurrentValue = &value;
  if (validate && !IsStopped(false)) ValidateResult(value, value.Text());
  CurrentValue = savedValue;
}

// Evaluate for a reader that only looks at the text: a constant gives its own text (constants
// keep their texts while lines are generated), anything else is evaluated into scratch.
const QString& TGenerator::EvaluateView(TValue* value, bool validate, QString& scratch) {
  if (!value) return scratch = Evaluate(value, validate);
  if (value->Kind() == vkText) {
    CheckConstant(*value, validate);
    return value->Text();
  }
  if (m_depth < kMaxWalkDepth && ReadsOnlyTheLine(*value)) {
    // A measure of the line is read at once: it takes no arguments and cannot fail, so the
    // call needs no bookkeeping; its validation keeps Evaluate's context.
    TValue* savedValue = CurrentValue;
    CurrentValue = value;
    scratch = CallStandardFunction(*this, value->Function()->Id(), TArgList(m_argStack, 0, 0));
    if (validate && !IsStopped(false)) value->Options()->Validate(scratch);
    CurrentValue = savedValue;
    return scratch;
  }
  return scratch = Evaluate(value, validate);
}

// A constant found valid stays valid until its text or any options change.
void TGenerator::ValidateResult(const TValue& value, const QString& result) {
  if (value.Kind() != vkText) {
    value.Options()->Validate(result);
    return;
  }
  const quint64 revision = OptionsRevision();
  if (value.KnownValid(revision)) return;
  value.Options()->Validate(result);
  value.SetKnownValid(revision);
}

QString TGenerator::EvaluateCall(TValue& value) {
  TFunction* savedFunction = CurrentFunction;
  CurrentFunction = value.Function();
  const size_t begin = m_argStack.size();
  const int count = std::min(value.ArgCount(), 255);
  for (int i = 0; i < count; ++i) {
    const int savedParam = CurrentParam;
    CurrentParam = i;
    QString text;
    try {
      text = Evaluate(&value.Arg(i), true);
    } catch (const ERecursionError&) {
      CurrentParam = -1;  // the report names the recursion, not this parameter
      throw ERecursionError();
    }
    m_argStack.push_back({&value.ArgName(i), std::move(text)});
    CurrentParam = savedParam;
  }
  const TArgList args(m_argStack, begin, m_argStack.size());
  QString result;
  if (auto* link = value.Function()->Category() == fcLinks ? dynamic_cast<TLink*>(value.Function()) : nullptr)
    result = CallLink(*link, args);
  else
    result = CallStandardFunction(*this, value.Function()->Id(), args);
  m_argStack.resize(begin);
  CurrentFunction = savedFunction;
  return result;
}

// ---- Lines

void TGenerator::ResetLine(const TNameValues& parameters) {
  m_runner.store(QThread::currentThreadId(), std::memory_order_release);
  m_stopRequest.store(false, std::memory_order_relaxed);  // a stop ends one line, never the next
  m_idle.store(false, std::memory_order_release);
  CurrentNode = nullptr;
  CurrentFunction = nullptr;
  CurrentValue = nullptr;
  CurrentParam = -1;
  Parameters = &parameters;
  Ident.clear();
  BlockIteration = Position = PartCount = PartIndex = PassCount = PassIndex = 1;
  Sample.clear();
  CopyInto(Word, NoText());  // keeps the buffer for this line's words
  WordCount = WordIndex = WordLength = 1;
  // A link's line is part of its caller's: it counts its nesting and its time from there.
  m_lineStart = m_level == 0 ? MonotonicMs() : m_callerStart;
  m_checksLeft = kChecksPerClockRead;
  m_textLimit = LineLimit();
  m_depth = m_baseDepth;
  m_argStack.clear();
  m_retiredPrograms.clear();
  m_defaultAnswer = &NoText();  // a failed line may have left it on a request that is gone
  LineParse.Clear();
  Variables = parameters;
  Words.Clear();
  Postconditions.clear();
  Preconditions.clear();
}

void TGenerator::Generate(const TNameValues& parameters, TLineResult& result) {
  // The text's buffer serves this line too when nobody else holds it.
  QString buffer = std::move(result.text);
  result = TLineResult();
  MakeEmpty(buffer);
  result.text = std::move(buffer);
  ApplyPendingReload();  // asked for between lines
  TGenerator* savedActive = ActiveGenerator();
  SetActiveGenerator(this);
  ResetLine(parameters);
  if (m_observer) [[unlikely]]
    m_observer->LineBegun(*this);
  WalkLine(result);
  if (m_observer) [[unlikely]]
    m_observer->LineEnded(*this, result, Idle());
  // Finished or stopped: the line is left, and a reload asked for meanwhile can run.
  SetActiveGenerator(savedActive);
  m_idle.store(true, std::memory_order_release);
  ApplyPendingReload();
}

// The line of Generate; returns early when the generator is stopped.
void TGenerator::WalkLine(TLineResult& result) {
  const QString templ = RaiseRequest(rcLine, QString());
  static const QString kWord = QStringLiteral("Word");
  if (m_dictionary && m_dictionary->HasRequest(rcLineSeparation)) {
    Words.Split(templ, [this](int p, QChar c) {
      Position = p;
      Sample.resize(1);
      Sample[0] = c;
      return RaiseRequest(rcLineSeparation, kWord) == u"Spacer";
    });
  } else if (!templ.isEmpty()) {
    // Unanswered, every character is a word character: the template is one word.
    Words.SetSpacer(0, QString());
    Words.SetWord(1, templ);
    Position = int(templ.size());
    Sample = templ.back();
  }
  if (Words.Count() > 0) WordCount = Words.Count();
  WordCount = RaiseIntRequest(rcWordCount, WordCount);

  if (WordCount >= 0) {
    // What the words made so far hold, each counted as one character at least: the limit
    // bounds a line of many empty words too (and the count never wraps around).
    qsizetype length = 0;
    for (int i = 0; i <= WordCount; ++i) {
      WordIndex = i;
      CopyInto(Word, Words.GetWord(i));
      if (i > 0 && !BuildWord(i)) return;
      // Unanswered, the spacer stays; setting it still makes room for it.
      const TValue* spacer = Answer(rcSpacer, Words.GetSpacer(i));
      Words.SetSpacer(i, spacer ? spacer->Text() : Words.GetSpacer(i));
      length += std::max<qsizetype>(Words.GetWord(i).size(), i > 0) + Words.GetSpacer(i).size();
      CheckLength(length);
      if (IsStopped(false)) return;
    }
  }

  Words.LineInto(result.text);
  if (const TValue* change = Answer(rcLineChange, result.text)) result.text = change->Text();
  if (m_level == 0) {
    result.rating = quint8(RaiseIntRequest(rcRating, 0));
    if (const TValue* group = Answer(rcGroup, NoText())) result.group = group->Text();
    static const QString kFalse = QStringLiteral("False");
    const TValue* checked = Answer(rcChecked, kFalse);
    result.checked = checked && SameText(checked->Text(), u"True");
  }
}

// Word i: given whole or built from parts, then reworked by the inset passes. False when the
// line is abandoned.
bool TGenerator::BuildWord(int index) {
  if (const TValue* whole = Answer(rcWord, Word)) CopyInto(Word, whole->Text());
  if (Word.isEmpty()) {
    PartCount = RaiseIntRequest(rcPartCount, 1);
    for (int k = 1; k <= PartCount; ++k) {
      PartIndex = k;
      if (const TValue* part = Answer(rcPart, NoText())) AppendTo(Word, part->Text());
      CheckLength(Word.size());
      if (IsStopped(false)) return false;
    }
    WordLength = int(Word.size());
  }
  PassCount = RaiseIntRequest(rcPassCount, 1);
  if (m_dictionary && m_dictionary->HasRequest(rcInset) && !Word.isEmpty() && PassCount > 0 && !InsetPasses())
    return false;
  WordLength = int(Word.size());
  Words.SetWord(index, Word);
  return true;
}

bool TGenerator::InsetPasses() {
  static const QString kPosition = QStringLiteral("Position");
  for (int s = 1; s <= PassCount; ++s) {
    WordLength = int(Word.size());
    QString marks(Word.size(), u'0');
    PassIndex = s;
    const bool byPosition = RaiseRequest(rcPassOrder, kPosition).compare(kPosition, Qt::CaseInsensitive) == 0;
    Ident = QStringLiteral("Minimal");
    const int minLen = RaiseIntRequest(rcSampleLength, 1);
    Ident = QStringLiteral("Maximal");
    const int maxLen = RaiseIntRequest(rcSampleLength, int(Word.size()));
    int len = maxLen;
    // A sample longer than the word would never come back to the first position by length.
    if (!byPosition && len > int(Word.size())) len = int(Word.size());
    Position = 1;
    bool last = false;
    while (!last) {
      WordLength = int(Word.size());
      if (len <= minLen && int(Word.size()) - len + 1 <= Position) last = true;
      CopyInto(Sample, SubstringView(Word, Position, len));  // the buffer serves every step
      QString r;
      if (!SubstringView(marks, Position, len).contains(u'1')) {
        r = RaiseRequest(rcInset, Sample);
        r = RaiseRequest(rcInsetChange, r);
      } else {
        r = Sample;
      }
      if (r != Sample) {
        const qsizetype before = std::max(Position - 1, 0);
        const qsizetype after = std::clamp<qsizetype>(qsizetype(Position) - 1 + len, 0, marks.size());
        marks = marks.left(before) + QString(r.size(), u'1') + marks.mid(after);
        Word = WordStart(Word, Position) + r + WordEnd(Word, WordLength, Position, Sample);
        CheckLength(Word.size());
        if (byPosition && r.size() != Sample.size()) {
          Position += int(r.size() - Sample.size());
          len = maxLen + 1;
        }
      }
      if (byPosition) {
        if (len > minLen) {
          --len;
        } else {
          len = maxLen;
          ++Position;
        }
        if (len > int(Word.size()) - Position + 1) len = int(Word.size()) - Position + 1;
      } else if (int(Word.size()) - len + 1 > Position) {
        ++Position;
      } else {
        Position = 1;
        --len;
      }
      if (IsStopped(true)) return false;
    }
  }
  return true;
}

} // namespace gs
