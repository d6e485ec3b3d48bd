// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/AnalysisBound.h"

#include "engine/EngineErrors.h"
#include "engine/Generator.h"
#include "engine/WalkLimits.h"
#include "model/DicFiles.h"
#include "platform/StackRoom.h"
#include "platform/Text.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>

namespace gs {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// A count beyond this is taken as no bound at all.
constexpr double kMost = 1e300;
// The walk's own bounds: steps (nodes, calls, case comparisons) and nesting.
constexpr quint64 kMaxSteps = 20'000'000;
constexpr int kMaxDepth = kMaxWalkDepth;

double Saturated(double x) {
  return x > kMost || std::isnan(x) ? kInfinity : x;
}
double Plus(double a, double b) {
  return Saturated(a + b);
}
// Nothing times anything is nothing: a part that is never reached adds no outcome.
double Times(double a, double b) {
  return a == 0 || b == 0 ? 0 : Saturated(a * b);
}

// No bound can be told, and why.
struct EUnbounded {
  QString why;
};

// The requests that the line procedure raises after the template, or before every request
// ("Randomize"): a dictionary that answers one may make more lines than its templates.
constexpr int kReworkingRequests[] = {rcWordCount,    rcWord,      rcSpacer,    rcLineSeparation, rcPartCount,   rcPart,     rcSampleLength,
                                      rcPassOrder,    rcPassCount, rcInset,     rcLineChange,     rcInsetChange, rcRandomize};

// Standard functions that draw nothing and read nothing beyond the line's own state, its
// parameters and constants: their text follows from their arguments and what the line did
// before. "Compute" and "Random" are counted apart; anything not listed (files, links, the
// chance, the other random functions, the interface language) gives no bound.
bool Deterministic(quint16 id) {
  switch (id) {
  case fnAdd: case fnSubtract: case fnMultiply: case fnDivide: case fnMod: case fnSquare:
  case fnConcat: case fnLength: case fnSubstring: case fnLeftString: case fnRightString: case fnEntryCount:
  case fnSearch: case fnReplace: case fnRepeat: case fnReverse: case fnExtractCount: case fnExtractWord:
  case fnExtractMark: case fnExtractSpacer: case fnScheme: case fnCase: case fnUpperCase: case fnLowerCase:
  case fnCopyCase: case fnRim:
  case fnSize: case fnElement: case fnElementIndex: case fnAddElement: case fnCounter: case fnLeaderIndex:
  case fnMillipercent: case fnMilliratio:
  case fnAssign: case fnVariable: case fnLine: case fnWordCount: case fnWordIndex: case fnWordLength:
  case fnPosition: case fnTemplate: case fnWord: case fnIdent: case fnSample: case fnCheckedAnswer:
  case fnBlockIteration: case fnMaster: case fnPartCount: case fnPartIndex: case fnDefaultAnswer: case fnWords:
  case fnSpacers: case fnPassCount: case fnPassIndex: case fnTerminate: case fnLengthToEnd: case fnWordStart:
  case fnWordEnd: case fnWordScheme: case fnWordSchemeStart: case fnWordSchemeEnd:
    return true;
  default:
    return false;
  }
}

// Functions that change nothing a later node could read: a failed pick that calls only these
// leaves the line as it found it. (Those that assign, add elements, compute a variable, stop the
// line, or read the iteration a failed pick moves, are not among them. "Checked Answer" keeps
// the text it computes for the answer under test alone, and that answer's value is looked at
// with the pick's own.)
bool CallLeavesNoTrace(quint16 id) {
  switch (id) {
  case fnAssign: case fnAddElement: case fnCompute: case fnTerminate: case fnBlockIteration:
    return false;
  case fnRandom:
    return true;
  default:
    return Deterministic(id);
  }
}

bool IsCall(const TValue* v) {
  return v && v->Kind() == vkFunc && v->Function() && v->Function()->Category() != fcLinks;
}

// The text an argument gives when it is a constant (or absent: the empty text), as the
// function reads it: the first argument of that name among those evaluated.
bool ConstantArg(const TValue& call, QStringView name, QString& text) {
  const int count = std::min(call.ArgCount(), 255);
  for (int i = 0; i < count; ++i) {
    if (!SameText(call.ArgName(i), name)) continue;
    const TValue& arg = call.Arg(i);
    if (arg.Kind() == vkFunc) return false;
    text = arg.Kind() == vkText ? arg.Text() : QString();
    return true;
  }
  text.clear();
  return true;
}

// "Random" of a constant range: Random(range) + 1, the range read as the generator reads it.
double RandomCount(const QString& range) {
  try {
    return std::max(1.0, double(quint32(ToInteger(range))));
  } catch (const std::exception&) {
    return 1;  // not an integer: the try fails
  }
}

// The outcomes of a node as a block runs it, each with what it leaves behind: those that
// answer, those that answer nothing (the block goes on), and all of them (at most the sum of
// both; 1 for a node that draws nothing, whatever it does).
struct TOutcomes {
  double answers = 0;
  double nones = 1;
  double total = 1;
};

// The most x + k y over the outcomes so far, x of them answered and y going on (x <= answers,
// y <= nones, x + y <= total): what the next node, with k outcomes for each, can make of them.
double Most(const TOutcomes& so, double k) {
  if (k < 1) return std::min(so.answers, so.total);
  const double y = std::min(so.nones, so.total);
  const double x = std::isinf(so.total) ? so.answers : std::min(so.answers, so.total - y);
  return Plus(x, Times(k, y));
}

// The outcomes of a Direct run after one more child, which runs for the outcomes that went on.
TOutcomes Then(const TOutcomes& so, const TOutcomes& child) {
  TOutcomes next;
  next.total = Most(so, child.total);
  next.answers = std::min(Most(so, child.answers), next.total);
  next.nones = std::min(Times(std::min(so.nones, so.total), child.nones), next.total);
  return next;
}

TOutcomes Scaled(const TOutcomes& o, double by) {
  return {Times(o.answers, by), Times(o.nones, by), Times(o.total, by)};
}

class TBoundWalk {
public:
  explicit TBoundWalk(const TDicFile& dic) : m_dic(dic) {}

  // The outcomes of the line's template: the "Line" request's answer, or its default.
  double Line() { return Raise(rcLine, nullptr).total; }

private:
  // What the walk knows where it is: the ident "Ident" gives (during a "Compute" of a constant;
  // null when unknown), whether common conditions are in force (an answer may then fail), and
  // whether testing one of them leaves something behind (a command among its conditions).
  struct TContext {
    const QString* ident = nullptr;
    bool conditions = false;
    bool tracingConditions = false;
  };

  // A common condition from now on, for the answers it is tested at.
  void Register(const TDicNode& requisite, TContext& context) {
    context.conditions = true;
    for (int i = 0; i < requisite.Count() && !context.tracingConditions; ++i)
      context.tracingConditions = !requisite.Child(i).Disabled() && !LeavesNoTrace(requisite.Child(i));
  }

  class TDepth {
  public:
    explicit TDepth(TBoundWalk& w) : m_w(w) {
      if (++m_w.m_depth > kMaxDepth || ((m_w.m_depth & 7) == 0 && StackRunningOut())) {
        --m_w.m_depth;
        throw EUnbounded{QStringLiteral("nested too deep to count")};
      }
    }
    ~TDepth() { --m_w.m_depth; }
    TDepth(const TDepth&) = delete;
    TDepth& operator=(const TDepth&) = delete;

  private:
    TBoundWalk& m_w;
  };

  void Step() {
    if (++m_steps > kMaxSteps) throw EUnbounded{QStringLiteral("too large to count")};
  }

  // A request raised: its request nodes in order until one answers; no node, the default.
  // Common conditions of the caller are never in force here ("Compute" sets them aside).
  TOutcomes Raise(int code, const QString* ident) {
    TOutcomes so;
    if (!m_dic.HasRequest(code)) return so;
    const TContext context{ident, false};
    for (const TDicNode* request : m_dic.RequestNodes(code)) {
      if (so.nones == 0) break;
      so = Then(so, Block(*request, context));
    }
    return so;
  }

  // A "Compute": the outcomes of its request for that ident, once for each ident.
  double Computed(const QString* ident) {
    TDepth depth(*this);
    if (ident) {
      if (const auto found = m_computed.constFind(*ident); found != m_computed.constEnd()) return *found;
      if (m_computing.contains(*ident)) throw EUnbounded{QStringLiteral("\"%1\" can reach itself").arg(*ident)};
      m_computing.insert(*ident);
      const double n = Raise(rcCompute, ident).total;
      m_computing.remove(*ident);
      m_computed.insert(*ident, n);
      return n;
    }
    if (m_anyComputed >= 0) return m_anyComputed;
    if (m_computingAny) throw EUnbounded{QStringLiteral("a computed ident can reach itself")};
    m_computingAny = true;
    m_anyComputed = Raise(rcCompute, nullptr).total;
    m_computingAny = false;
    return m_anyComputed;
  }

  // The outcomes of evaluating a value: the product of its arguments' and its function's own.
  double Value(const TValue* v) {
    if (!v || v->Kind() != vkFunc) return 1;  // a constant (an absent value stops the line)
    Step();
    TDepth depth(*this);
    const TFunction* f = v->Function();
    if (!f || f->Category() == fcLinks) throw EUnbounded{QStringLiteral("it calls a link")};
    double n = 1;
    const int count = std::min(v->ArgCount(), 255);
    for (int i = 0; i < count; ++i) n = Times(n, Value(&v->Arg(i)));
    QString text;
    switch (f->Id()) {
    case fnCompute: {
      const bool known = ConstantArg(*v, u"Ident", text);
      return Times(n, Computed(known ? &text : nullptr));
    }
    case fnRandom:
      if (!ConstantArg(*v, u"Range", text)) throw EUnbounded{QStringLiteral("\"Random\" of a computed range")};
      return Times(n, RandomCount(text));
    default:
      if (!Deterministic(f->Id())) throw EUnbounded{QStringLiteral("it calls \"%1\"").arg(f->Title().EnglishText())};
      return n;
    }
  }

  // The outcomes of testing a node's condition children (commands among them run).
  double Tests(const TDicNode& node) {
    double n = 1;
    for (int i = 0; i < node.Count(); ++i) {
      const TDicNode& child = node.Child(i);
      if (child.Disabled()) continue;
      Step();
      if (child.Kind() == nkCondition) n = Times(n, Times(Value(child.Value1()), Value(child.Value2())));
      else if (child.Kind() == nkLogic) n = Times(n, Tests(child));
      else if (child.Kind() == nkCommand) n = Times(n, Times(Tests(child), Value(child.Value1())));
    }
    return n;
  }

  // A node as a block runs it.
  TOutcomes Execute(const TDicNode& node, const TContext& context) {
    Step();
    switch (node.Kind()) {
    case nkOrder: return Block(node, context);
    case nkSelector: return Selector(node, context);
    case nkAnswer: return Answer(node, context);
    case nkCommand: {
      const double n = Times(Tests(node), Value(node.Value1()));
      return {0, n, n};
    }
    case nkRequisite:
      // Tested again at every answer after it: one that draws would multiply them all.
      if (Tests(node) != 1) throw EUnbounded{QStringLiteral("a common condition draws")};
      return {};
    default: return {};
    }
  }

  // An answer is taken when its tests hold: for each outcome of the tests, the value's outcomes
  // or a failure.
  TOutcomes Answer(const TDicNode& node, const TContext& context) {
    const double tests = Tests(node);
    const double value = Value(node.Value1());
    bool canFail = context.conditions;
    for (int i = 0; i < node.Count() && !canFail; ++i) {
      const TDicNode& child = node.Child(i);
      canFail = !child.Disabled() && (child.Kind() == nkCondition || child.Kind() == nkLogic);
    }
    const double answers = Times(tests, value);
    return {answers, canFail ? tests : 0, answers};
  }

  TOutcomes Block(const TDicNode& node, const TContext& context) {
    if (node.EnabledCount() == 0) return {};
    TDepth depth(*this);
    const quint8 order = node.Kind() == nkOrder ? node.Option() : quint8(okDirect);
    if (order == okRandom) return Random(node, context);
    if (order == okLoop) return Loop(node, context);
    return Direct(node, context);
  }

  // The children in order until one answers; a common condition holds for the siblings after it.
  TOutcomes Direct(const TDicNode& node, TContext context) {
    TOutcomes so;
    for (int i = 0; i < node.Count() && so.nones > 0; ++i) {
      const TDicNode& child = node.Child(i);
      if (child.Disabled()) continue;
      so = Then(so, Execute(child, context));
      if (child.Kind() == nkRequisite) Register(child, context);
    }
    return so;
  }

  // Each child picked at most once, at random, until one answers. When a failed pick leaves
  // nothing behind (the child, and the common conditions it was tested by), the pick that
  // answers finds the line as the block did: the sum of the children's answers. Otherwise the
  // failed picks count too, in every order.
  TOutcomes Random(const TDicNode& node, TContext context) {
    std::vector<const TDicNode*> children;
    for (int i = 0; i < node.Count(); ++i)
      if (!node.Child(i).Disabled()) children.push_back(&node.Child(i));
    // A common condition holds for the picks after its own, whichever they are.
    for (const TDicNode* child : children)
      if (child->Kind() == nkRequisite) Register(*child, context);
    std::vector<TOutcomes> outcomes;
    for (const TDicNode* child : children) outcomes.push_back(Execute(*child, context));
    if (outcomes.size() == 1) return outcomes.front();
    double answers = 0;
    std::vector<double> failing;
    bool clean = !context.tracingConditions && !CallsIn(node, fnBlockIteration);
    for (size_t i = 0; i < outcomes.size(); ++i) {
      answers = Plus(answers, outcomes[i].answers);
      if (outcomes[i].nones == 0) continue;
      failing.push_back(std::min(outcomes[i].nones, outcomes[i].total));
      clean = clean && LeavesNoTrace(*children[i]);
    }
    const bool allFail = failing.size() == children.size();
    if (clean) {
      const double nones = allFail ? 1 : 0;
      return {answers, nones, Plus(answers, nones)};
    }
    // j failed picks, each one of the children that can fail and are left (at most the sum of
    // the largest of them), then one that answers; or every child failed.
    std::sort(failing.begin(), failing.end(), std::greater<>());
    std::vector<double> largest(failing.size() + 1, 0);
    for (size_t m = 0; m < failing.size(); ++m) largest[m + 1] = Plus(largest[m], failing[m]);
    double ways = 1, sum = 1;
    for (size_t j = 1; j <= failing.size(); ++j) {
      ways = Times(ways, largest[failing.size() - j + 1]);
      sum = Plus(sum, ways);
    }
    const double picked = Times(answers, sum), nones = allFail ? ways : 0;
    return {picked, nones, Plus(picked, nones)};
  }

  // A Loop block runs until an answer or the time-out (which abandons the line): with rounds
  // that draw nothing it has one outcome; rounds that draw could repeat without end.
  TOutcomes Loop(const TDicNode& node, TContext context) {
    for (int i = 0; i < node.Count(); ++i)
      if (!node.Child(i).Disabled() && node.Child(i).Kind() == nkRequisite) Register(node.Child(i), context);
    for (int i = 0; i < node.Count(); ++i) {
      const TDicNode& child = node.Child(i);
      if (child.Disabled()) continue;
      if (Execute(child, context).total != 1) throw EUnbounded{QStringLiteral("a Loop block draws")};
    }
    return {1, 0, 1};
  }

  // The first matching case runs. On "Ident" during a "Compute" of a constant the case is known;
  // otherwise every case's values may be evaluated, and the case run has the most outcomes.
  TOutcomes Selector(const TDicNode& node, const TContext& context) {
    if (node.EnabledCount() == 0) return {};
    const double own = Value(node.Value1());
    if (context.ident && IsCall(node.Value1()) && node.Value1()->Function()->Id() == fnIdent) {
      if (const std::optional<int> hit = CaseOf(node, *context.ident)) {
        if (*hit < 0) return {0, own, own};
        return Scaled(Block(node.Child(*hit), context), own);
      }
    }
    double evaluated = own;
    TOutcomes most;
    for (int i = 0; i < node.Count(); ++i) {
      const TDicNode& c = node.Child(i);
      if (c.Disabled()) continue;
      evaluated = Times(evaluated, Value(c.Value1()));
      const TOutcomes o = Block(c, context);
      most = {std::max(most.answers, o.answers), std::max(most.nones, o.nones), std::max(most.total, o.total)};
    }
    return Scaled(most, evaluated);
  }

  // The index of the case a selector on "Ident" runs for ident, -1 for none; nothing when it
  // cannot be told (a case value that is no constant, a comparison that fails).
  std::optional<int> CaseOf(const TDicNode& selector, const QString& ident) {
    if (selector.Option() == rsExactEqual) {
      const TCaseIndex& index = IndexOf(selector);
      if (!index.constant) return std::nullopt;
      return index.first.value(ident, -1);
    }
    for (int i = 0; i < selector.Count(); ++i) {
      const TDicNode& c = selector.Child(i);
      if (c.Disabled()) continue;
      Step();
      if (!c.Value1() || c.Value1()->Kind() != vkText) return std::nullopt;
      try {
        if (TGenerator::CompareBySign(c.Value1()->Text(), ident, selector.Option())) return i;
      } catch (const std::exception&) {
        return std::nullopt;
      }
    }
    return -1;
  }

  // The first enabled case of each constant text, for selectors that compare exactly: an imported
  // grammar computes thousands of symbols from one selector.
  struct TCaseIndex {
    bool constant = true;
    QHash<QString, int> first;
  };
  const TCaseIndex& IndexOf(const TDicNode& selector) {
    const auto [at, made] = m_indexes.try_emplace(&selector);
    TCaseIndex& index = at->second;
    if (!made) return index;
    for (int i = 0; i < selector.Count() && index.constant; ++i) {
      const TDicNode& c = selector.Child(i);
      if (c.Disabled()) continue;
      Step();
      index.constant = c.Value1() && c.Value1()->Kind() == vkText;
      if (index.constant && !index.first.contains(c.Value1()->Text())) index.first.insert(c.Value1()->Text(), i);
    }
    return index;
  }

  // Whether a node and everything below it change nothing a later node reads when it fails: no
  // command, no common condition, and only calls that leave no trace.
  bool LeavesNoTrace(const TDicNode& node) {
    TDepth depth(*this);
    Step();
    if (node.Kind() == nkCommand || node.Kind() == nkRequisite) return false;
    if (!ValueLeavesNoTrace(node.Value1()) || !ValueLeavesNoTrace(node.Value2())) return false;
    for (int i = 0; i < node.Count(); ++i)
      if (!node.Child(i).Disabled() && !LeavesNoTrace(node.Child(i))) return false;
    return true;
  }

  bool ValueLeavesNoTrace(const TValue* v) {
    if (!v || v->Kind() != vkFunc) return true;
    TDepth depth(*this);
    Step();
    if (!IsCall(v) || !CallLeavesNoTrace(v->Function()->Id())) return false;
    for (int i = 0; i < v->ArgCount(); ++i)
      if (!ValueLeavesNoTrace(&v->Arg(i))) return false;
    return true;
  }

  // Whether a value of the node's subtree calls the function.
  bool CallsIn(const TDicNode& node, quint16 id) {
    TDepth depth(*this);
    Step();
    if (ValueCalls(node.Value1(), id) || ValueCalls(node.Value2(), id)) return true;
    for (int i = 0; i < node.Count(); ++i)
      if (!node.Child(i).Disabled() && CallsIn(node.Child(i), id)) return true;
    return false;
  }

  bool ValueCalls(const TValue* v, quint16 id) {
    if (!v || v->Kind() != vkFunc) return false;
    TDepth depth(*this);
    Step();
    if (IsCall(v) && v->Function()->Id() == id) return true;
    for (int i = 0; i < v->ArgCount(); ++i)
      if (ValueCalls(&v->Arg(i), id)) return true;
    return false;
  }

  const TDicFile& m_dic;
  quint64 m_steps = 0;
  int m_depth = 0;
  QHash<QString, double> m_computed;  // by ident, exactly as the request compares it
  QSet<QString> m_computing;
  double m_anyComputed = -1;  // a "Compute" of an ident not known
  bool m_computingAny = false;
  std::unordered_map<const TDicNode*, TCaseIndex> m_indexes;
};

} // namespace

double StructuralBound(const TDicFile& dic, QString* why) {
  QString reason;
  double bound = kInfinity;
  for (const int code : kReworkingRequests)
    if (dic.HasRequest(code)) reason = QStringLiteral("the dictionary answers the request \"%1\"").arg(RequestTitle(code));
  if (reason.isEmpty()) {
    try {
      bound = TBoundWalk(dic).Line();
      if (std::isinf(bound)) reason = QStringLiteral("too many to count");
    } catch (const EUnbounded& e) {
      reason = e.why;
    }
  }
  if (why) *why = reason;
  return reason.isEmpty() ? bound : kInfinity;
}

} // namespace gs
