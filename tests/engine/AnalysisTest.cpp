// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Analysis.h"
#include "engine/EngineTestSupport.h"
#include "engine/Random.h"

#include <cmath>

using namespace gs;

namespace {

class Analysis : public TEngineTest {
protected:
  TAnalysis Analyse(const char* json, TAnalysisOptions o = {}) {
    o.timeout = o.timeout == 1000 ? 200 : o.timeout;
    return AnalyseDictionary(Dictionary(json), o);
  }
  static double Reach(const TAnalysis& a, const char* path) {
    const TNodeAnalysis* n = a.Find(QString::fromUtf8(path));
    EXPECT_NE(n, nullptr) << path;
    return n ? n->reach : -1;
  }
  static QString Reason(const TAnalysis& a, const char* path) {
    for (const TUnreachableNode& u : a.unreachable)
      if (u.path == QString::fromUtf8(path)) return u.reason;
    return {};
  }
};

// Part Count 1 or 2, each part x or y.
const char* kParts = R"({"nodes": [
  {"request": "Part Count", "children": [{"order": "Random", "children": [
    {"kind": "answer", "value": "1"}, {"kind": "answer", "value": "2"}]}]},
  {"request": "Part", "children": [{"order": "Random", "children": [
    {"kind": "answer", "value": "x"}, {"kind": "answer", "value": "y"}]}]}]})";

} // namespace

// Small dictionaries whose figures are known by hand.
TEST_F(Analysis, FiguresOfSmallDictionariesAreExact) {
  const struct {
    const char* name;
    const char* json;
    double distinct, paths;
    int minLength, maxLength;
    double meanLength;
    std::vector<std::pair<const char*, double>> reach;
  } cases[] = {
      // Two paths make one text.
      {"two paths, one text", R"({"nodes": [{"request": "Line", "children": [{"order": "Random", "children": [
          {"kind": "answer", "value": "ab"}, {"kind": "answer", "value": "c"}, {"kind": "answer", "value": "ab"}]}]}]})",
       2, 3, 1, 2, 5.0 / 3, {{"0", 1}, {"0/0", 1}, {"0/0/0", 1.0 / 3}, {"0/0/1", 1.0 / 3}, {"0/0/2", 1.0 / 3}}},
      // x and y: 1/2 for one part and 3/4 of the half with two parts take x.
      {"parts", kParts, 6, 6, 1, 2, 1.5, {{"0/0/0", 0.5}, {"0/0/1", 0.5}, {"1/0/0", 0.625}, {"1/0/1", 0.625}}},
      // A Direct block takes its first answer.
      {"direct", R"({"nodes": [{"request": "Line", "children": [
          {"kind": "answer", "value": "first"}, {"kind": "answer", "value": "second"}]}]})",
       1, 1, 5, 5, 5, {{"0/0", 1}, {"0/1", 0}}},
  };
  for (const auto& c : cases) {
    const TAnalysis a = Analyse(c.json);
    EXPECT_TRUE(a.exact) << c.name << ": " << a.inexactReason.toStdString();
    EXPECT_EQ(a.distinct, c.distinct) << c.name;
    EXPECT_EQ(a.paths, c.paths) << c.name;
    EXPECT_EQ(a.minLength, c.minLength) << c.name;
    EXPECT_EQ(a.maxLength, c.maxLength) << c.name;
    EXPECT_NEAR(a.meanLength, c.meanLength, 1e-9) << c.name;
    EXPECT_EQ(a.failed, 0) << c.name;
    for (const auto& [path, reach] : c.reach) EXPECT_NEAR(Reach(a, path), reach, 1e-9) << c.name << " " << path;
  }
}

TEST_F(Analysis, UnreachableNodesAreListedWithTheirReasons) {
  const TAnalysis a = Analyse(R"({"variables": [{"name": "Race", "options": {"fixed": true, "default": "elf", "pickList": ["elf", "dwarf"]}}],
    "nodes": [
    {"request": "Line", "children": [
      {"kind": "answer", "value": "never", "children": [{"kind": "condition", "value": "a", "sign": "=", "value2": "b"}]},
      {"kind": "selector", "value": {"call": "Variable", "args": {"Ident": "Race"}}, "sign": "='", "children": [
        {"kind": "case", "value": "elf", "children": [{"kind": "answer", "value": "Elf"}]},
        {"kind": "case", "value": "ELF", "children": [{"kind": "answer", "value": "Elf in capitals"}]},
        {"kind": "case", "value": "elf", "children": [{"kind": "answer", "value": "Elf again"}]},
        {"kind": "case", "value": "dwarf", "children": [{"kind": "answer", "value": "Dwarf"}]}]},
      {"kind": "answer", "value": "fallback"},
      {"kind": "answer", "value": "after"},
      {"kind": "answer", "value": "off", "disabled": true}]},
    {"request": "Template", "children": [{"kind": "answer", "value": "t"}]},
    {"request": "Word", "children": [{"kind": "answer", "value": "w", "children": [
      {"kind": "condition", "value": {"call": "Variable", "args": {"Ident": "Race"}}, "sign": "='", "value2": "DWARF"}]}]}]})");
  ASSERT_TRUE(a.exact) << a.inexactReason.toStdString();
  EXPECT_EQ(Reason(a, "0/0"), "its condition 0/0/0 never holds");
  EXPECT_EQ(Reason(a, "0/1/1"), "no value of the parameter \"Race\" matches it");
  EXPECT_EQ(Reason(a, "0/1/2"), "the case 0/1/0 before it takes the same text");
  EXPECT_EQ(Reason(a, "0/3"), "comes after 0/2, which always answers");
  EXPECT_EQ(Reason(a, "0/4"), "disabled");
  EXPECT_EQ(Reason(a, "1"), "the request \"Template\" is never raised");
  EXPECT_EQ(Reason(a, "2/0"), "its condition 2/0/0 holds for no value of the parameter \"Race\"");
  // Fixed values are corrected to the list (a case "orc" would be read as the default elf); the
  // exact sign tells "ELF" from "elf". With the default elf, the dwarf's case is not reached:
  // found by the walk.
  EXPECT_EQ(Reason(a, "0/1/3"), "no line reaches it with these parameter values");
  EXPECT_EQ(a.distinct, 1);
  EXPECT_NEAR(Reach(a, "0/1/0/0"), 1, 1e-12);
  // Nothing is listed below a node listed.
  EXPECT_TRUE(Reason(a, "0/0/0").isEmpty());
}

TEST_F(Analysis, ADisabledNodeIsListedAsDisabled) {
  const TAnalysis a = Analyse(R"({"nodes": [{"request": "Line", "children": [
      {"kind": "answer", "value": "off", "disabled": true}, {"kind": "answer", "value": "on"}]}]})");
  EXPECT_EQ(Reason(a, "0/0"), "disabled");
  EXPECT_EQ(a.unreachable.size(), 1u);
  EXPECT_EQ(Reach(a, "0/1"), 1);
}

TEST_F(Analysis, LinksAreFollowedAndTheirCacheLeftAside) {
  const QString linked = Dictionary(R"({"nodes": [{"request": "Line", "children": [{"order": "Random", "children": [
      {"kind": "answer", "value": "p"}, {"kind": "answer", "value": "q"}, {"kind": "answer", "value": "r"}]}]}]})");
  const QString json = QStringLiteral(R"({"links": [{"file": "%1", "caching": true}], "nodes": [{"request": "Line", "children": [
      {"kind": "answer", "value": {"call": "Concat", "args": {"String1": {"link": "%1"}, "String2": "!"}}}]}]})")
                           .arg(linked);
  const TAnalysis a = Analyse(json.toUtf8().constData());
  ASSERT_TRUE(a.exact) << a.inexactReason.toStdString();
  EXPECT_EQ(a.distinct, 3);
  EXPECT_EQ(a.paths, 3);
  EXPECT_EQ(a.minLength, 2);
  EXPECT_EQ(a.nodes.size(), 2u);  // the linked dictionary's nodes are its own
}

TEST_F(Analysis, ALoopThatEndsIsWalkedAndOneThatRunsOutIsSampled) {
  const TAnalysis ends = Analyse(R"({"nodes": [{"request": "Line", "children": [{"order": "Loop", "children": [
      {"kind": "answer", "value": "done", "children": [{"kind": "condition", "value": {"call": "Block Iteration"}, "sign": ">", "value2": "3"}]},
      {"order": "Random", "children": [{"kind": "answer", "value": "a", "children": [
        {"kind": "condition", "value": {"call": "Block Iteration"}, "sign": ">", "value2": "9"}]}]}]}]}]})");
  EXPECT_TRUE(ends.exact) << ends.inexactReason.toStdString();
  EXPECT_EQ(ends.distinct, 1);
  EXPECT_EQ(ends.paths, 1);

  TAnalysisOptions o;
  o.timeout = 30;
  o.samples = 3;
  const TAnalysis forever = Analyse(R"({"nodes": [{"request": "Line", "children": [{"order": "Loop", "children": [
      {"kind": "answer", "value": "never", "children": [{"kind": "condition", "value": {"call": "Block Iteration"}, "sign": "<", "value2": "0"}]}]}]}]})",
                                    o);
  EXPECT_FALSE(forever.exact);
  // The Loop's own time-out and the line's (a bound on its whole work) are the same here:
  // whichever is checked first stops the line.
  EXPECT_TRUE(forever.inexactReason == u"a line was stopped by the time-out of a Loop block" ||
              forever.inexactReason == u"a line took longer than the time-out")
      << forever.inexactReason.toStdString();
  EXPECT_EQ(forever.samples, 3u);
  EXPECT_EQ(forever.failed, 1);
  EXPECT_EQ(forever.distinct, 0);
  EXPECT_FALSE(forever.nodes.front().exact);
}

TEST_F(Analysis, FailuresCountAndListInputsAddUp) {
  // An answer that breaks its options fails its try; the other half of the lines is made.
  const TAnalysis a = Analyse(R"({"nodes": [
    {"request": "Word Count", "children": [{"order": "Random", "children": [
      {"kind": "answer", "value": {"call": "Concat", "args": {"String1": "x"}}}, {"kind": "answer", "value": "1"}]}]}]})");
  EXPECT_TRUE(a.exact);
  EXPECT_NEAR(a.failed, 0.5, 1e-12);
  EXPECT_EQ(a.paths, 1);

  TAnalysisOptions o;
  o.inputs = {QStringLiteral("ab"), QStringLiteral("c")};
  const TAnalysis list = Analyse(R"({"variables": [{"name": "String"}], "nodes": [{"request": "Line", "children": [{"order": "Random", "children": [
      {"kind": "answer", "value": {"call": "Variable", "args": {"Ident": "String"}}},
      {"kind": "answer", "value": {"call": "Upper Case", "args": {"String": {"call": "Variable", "args": {"Ident": "String"}}}}}]}]}]})",
                                 o);
  EXPECT_TRUE(list.exact);
  // ab and AB, c and C: texts that differ only in letter case are one line, as the unique
  // filter and a collection's duplicates have it; their derivations are four.
  EXPECT_EQ(list.distinct, 2);
  EXPECT_EQ(list.paths, 4);
  EXPECT_NEAR(list.meanLength, 1.5, 1e-12);
  EXPECT_NEAR(Reach(list, "0/0/0"), 0.5, 1e-12);
}

// 8000 lines of equal probability (three parts of twenty), walked no further than 1000 paths:
// sampled, and the interval of the estimate holds the true count for nearly every seed.
TEST_F(Analysis, TheEstimateOfDistinctLinesHoldsTheTrueCount) {
  QString answers;
  for (int i = 0; i < 20; ++i) answers += QStringLiteral(R"({"kind": "answer", "value": "%1"},)").arg(QChar(u'a' + i));
  answers.chop(1);
  const QByteArray json = QStringLiteral(R"({"nodes": [{"request": "Part Count", "children": [{"kind": "answer", "value": "3"}]},
      {"request": "Part", "children": [{"order": "Random", "children": [%1]}]}]})")
                              .arg(answers)
                              .toUtf8();
  const QString file = Dictionary(json.constData());
  int held = 0, pathsHeld = 0;
  for (quint32 seed = 1; seed <= 20; ++seed) {
    TAnalysisOptions o;
    o.maxPaths = 1000;
    o.seed = seed;
    const TAnalysis a = AnalyseDictionary(file, o);
    ASSERT_FALSE(a.exact);
    EXPECT_EQ(a.inexactReason, "more derivations than the limit");
    EXPECT_LE(a.distinctLow, a.distinct);
    EXPECT_LE(a.distinct, a.distinctHigh);
    if (a.distinctLow <= 8000 && 8000 <= a.distinctHigh) ++held;
    // One derivation a line here.
    if (a.pathsLow <= 8000 && 8000 <= a.pathsHigh) ++pathsHeld;
    EXPECT_GT(a.coverage, 0.5);
    EXPECT_LT(a.coverage, 0.9);
    // The measured reach of one syllable: 1 - (19/20)^3, within five standard errors.
    EXPECT_NEAR(Reach(a, "1/0/0"), 1 - std::pow(0.95, 3), 5 * std::sqrt(0.1426 * 0.8574 / 10000));
  }
  EXPECT_GE(held, 19);
  EXPECT_GE(pathsHeld, 19);
}

TEST_F(Analysis, TheRandomSourceIsLeftAsItWas) {
  RandomSeed(1234);
  TAnalysisOptions o;
  o.maxPaths = 1;
  Analyse(kParts, o);
  EXPECT_EQ(RandomState(), 1234u);
}

namespace {

// Symbols as "Compute" cases, the way an imported grammar has them, each a Random block of
// answers: "!" answers the symbol's name, "t" computes t, "t+" computes t twice.
QByteArray Symbols(const std::vector<std::pair<QString, QStringList>>& symbols, const QString& start) {
  const auto compute = [](const QString& name) { return QStringLiteral(R"({"call": "Compute", "args": {"Ident": "%1"}})").arg(name); };
  QString cases;
  for (const auto& [name, calls] : symbols) {
    QStringList answers;
    for (const QString& call : calls) {
      QString value = call == u"!" ? QStringLiteral("\"%1\"").arg(name) : compute(call);
      if (call.contains(u'+')) value = QStringLiteral(R"({"call": "Concat", "args": {"String1": %1, "String2": %1}})").arg(compute(call.section(u'+', 0, 0)));
      answers.append(QStringLiteral(R"({"kind": "answer", "value": %1})").arg(value));
    }
    cases += QStringLiteral(R"({"kind": "case", "value": "%1", "children": [{"order": "Random", "children": [%2]}]},)").arg(name, answers.join(u','));
  }
  cases.chop(1);
  return QStringLiteral(R"({"nodes": [{"request": "Line", "children": [{"kind": "answer", "value": %1}]},
      {"request": "Compute", "children": [{"kind": "selector", "value": {"call": "Ident"}, "sign": "='", "children": [%2]}]}]})")
      .arg(compute(start), cases)
      .toUtf8();
}

} // namespace

// Forty levels of a symbol made of two of the next (2^40 nodes a line): the analysis ends
// within its budget, each sampled line stopped at the time-out wherever it was.
TEST_F(Analysis, AGrammarThatNeverEndsStopsWithinItsBudget) {
  std::vector<std::pair<QString, QStringList>> symbols;
  for (int i = 0; i < 40; ++i) symbols.push_back({QStringLiteral("a%1").arg(i), {QStringLiteral("a%1+").arg(i + 1)}});
  symbols.push_back({QStringLiteral("a40"), {QStringLiteral("!")}});
  const QByteArray json = Symbols(symbols, QStringLiteral("a0"));
  TAnalysisOptions o;
  o.timeout = 50;
  o.budgetSeconds = 1;
  o.samples = 100000;
  const TAnalysis a = AnalyseDictionary(Dictionary(json.constData()), o);
  EXPECT_EQ(a.failed, 1);
  EXPECT_EQ(a.distinct, 0);
  // The line doubles at every level: an optimised build reaches the line limit (a bound on the
  // line's work too) before the time-out, and then every line fails the same way, exactly.
  if (a.exact) {
    EXPECT_TRUE(a.stopped.isEmpty()) << a.stopped.toStdString();
  } else {
    EXPECT_EQ(a.inexactReason, "a line took longer than the time-out");
    EXPECT_EQ(a.stopped, "the analysis ran out of its time");
    EXPECT_LT(a.samples, 100000u);
  }
}

// A symbol that reaches itself, directly or through others, makes the lines unbounded; one
// that does not, or is never reached from a line, does not.
TEST_F(Analysis, ASymbolThatReachesItselfIsTold) {
  const struct {
    const char* name;
    std::vector<std::pair<QString, QStringList>> symbols;
    const char* recursion;
  } cases[] = {
      {"itself", {{"s", {"!", "s"}}}, "s"},
      {"through another", {{"s", {"t"}}, {"t", {"!", "u"}}, {"u", {"t", "!"}}}, "t"},
      {"a chain", {{"s", {"t", "u"}}, {"t", {"u+"}}, {"u", {"!", "!"}}}, ""},
      {"out of reach", {{"s", {"!", "!"}}, {"t", {"t"}}}, ""},
  };
  for (const auto& c : cases) {
    TAnalysisOptions o;
    o.maxPaths = 1;  // sampled
    o.samples = 200;
    const TAnalysis a = AnalyseDictionary(Dictionary(Symbols(c.symbols, QStringLiteral("s")).constData()), o);
    ASSERT_FALSE(a.exact) << c.name;
    EXPECT_EQ(a.recursion, QString::fromUtf8(c.recursion)) << c.name;
    for (const TNodeAnalysis& n : a.nodes) EXPECT_LE(n.reach, 1.0) << c.name;
  }
}
