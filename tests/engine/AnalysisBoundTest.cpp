// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/AnalysisBound.h"
#include "engine/Analysis.h"
#include "engine/DistinctEstimate.h"
#include "engine/EngineTestSupport.h"
#include "model/TraceryImport.h"

#include <QSet>
#include <cmath>
#include <random>

using namespace gs;

namespace {

// Fixture for the bound tests: the base fixture's m_dir supplies the folder that BuildDictionary
// is handed and the path of the file each analysis writes.
class AnalysisBound : public TEngineTest {
protected:
  // Builds a dictionary from node JSON through BuildDictionary in the fixture's folder and returns
  // it as a shared pointer, because AnalyseDictionary takes one.
  std::shared_ptr<TDicFile> Build(const QString& json) {
    auto dic = std::make_shared<TDicFile>();
    BuildDictionary(ParseJson(json), m_dir.path(), *dic);
    return dic;
  }

  // Maps a Tracery grammar into a dictionary. A non-empty list from ImportTracery fails the test
  // and prints the grammar, but the dictionary is still returned. The function is static because
  // it never touches the folder.
  static std::shared_ptr<TDicFile> Import(const QString& grammar) {
    auto dic = std::make_shared<TDicFile>();
    EXPECT_TRUE(ImportTracery(ParseJson(grammar), {}, *dic).empty()) << grammar.toStdString();
    return dic;
  }

  // Every text the exact walk makes, letter case kept (so no fewer than the analysis's distinct
  // lines); exact tells whether the walk went through.
  QSet<QString> Texts(const std::shared_ptr<TDicFile>& dic, bool& exact, TAnalysisOptions o = {}) {
    // Duplicates collapse in the set, so its size is the number of different texts the walk
    // reached.
    QSet<QString> texts;
    // Any timeout the caller set is replaced, so every walk in these tests runs under the same
    // limit.
    o.timeout = 200;
    o.onLine = [&texts](const QString& text, double) { texts.insert(text); };
    const TAnalysis a = AnalyseDictionary(dic, m_dir.filePath(QStringLiteral("walked.qdx")), o);
    exact = a.exact;
    if (exact) {
      // Only an exact walk's distinct count can be compared. The set keeps letter case, so it
      // holds at least as many texts as the analysis counts as distinct.
      EXPECT_LE(a.distinct, double(texts.size()));
    }
    return texts;
  }
};

// An answer node whose tests become its children. For example, Answer(Text("a")) gives {"kind":
// "answer", "value": "a"}.
QString Answer(const QString& value, const QString& tests = QString()) {
  return QStringLiteral(R"({"kind": "answer", "value": %1%2})").arg(value, tests.isEmpty() ? QString() : QStringLiteral(R"(, "children": [%1])").arg(tests));
}
// Quotes the text as a JSON string with no escaping, so callers pass texts without quotes or
// backslashes.
QString Text(const QString& text) {
  return u'"' + text + u'"';
}
// A call node. The args text is placed verbatim inside braces, so it must already be a list of
// JSON members.
QString Call(const QString& function, const QString& args = QString()) {
  return QStringLiteral(R"({"call": "%1", "args": {%2}})").arg(function, args);
}
// An ident that starts with '{' is a node and becomes a computed ident, as in
// Compute(Variable("v")). Anything else is quoted as a constant: Compute("x") gives "Ident": "x".
QString Compute(const QString& ident) {
  return Call(QStringLiteral("Compute"), QStringLiteral(R"("Ident": %1)").arg(ident.startsWith(u'{') ? ident : Text(ident)));
}
QString Concat(const QString& a, const QString& b) {
  return Call(QStringLiteral("Concat"), QStringLiteral(R"("String1": %1, "String2": %2)").arg(a, b));
}
QString Variable(const QString& name) {
  return Call(QStringLiteral("Variable"), QStringLiteral(R"("Ident": "%1")").arg(name));
}
QString Assign(const QString& name, const QString& value) {
  return Call(QStringLiteral("Assign"), QStringLiteral(R"("Ident": "%1", "String": %2)").arg(name, value));
}
QString RandomOf(const QString& range) {
  return Call(QStringLiteral("Random"), QStringLiteral(R"("Range": %1)").arg(range));
}
// The second value is always a quoted constant. The sign is passed through as given, such as "='",
// "!=" or ">".
QString Condition(const QString& value, const QString& sign, const QString& constant) {
  return QStringLiteral(R"({"kind": "condition", "value": %1, "sign": "%2", "value2": "%3"})").arg(value, sign, constant);
}
// A block of the given order ("Random", "Direct" or "Loop") holding the given children.
QString Order(const QString& order, const QStringList& children) {
  return QStringLiteral(R"({"order": "%1", "children": [%2]})").arg(order, children.join(u','));
}
QString Request(const QString& request, const QStringList& children) {
  return QStringLiteral(R"({"request": "%1", "children": [%2]})").arg(request, children.join(u','));
}
// A "Compute" request of symbols: a selector on "Ident" with one case each.
QString Symbols(const std::vector<std::pair<QString, QStringList>>& cases, const QString& sign = QStringLiteral("='")) {
  // Each case's value is a symbol name. The selector compares the Ident call against it with the
  // given sign, "='" unless another is passed.
  QStringList list;
  for (const auto& [name, children] : cases)
    list.append(QStringLiteral(R"({"kind": "case", "value": "%1", "children": [%2]})").arg(name, children.join(u',')));
  return Request(QStringLiteral("Compute"),
                 {QStringLiteral(R"({"kind": "selector", "value": {"call": "Ident"}, "sign": "%1", "children": [%2]})").arg(sign, list.join(u','))});
}
// The top level of a dictionary: its requests in order. Nodes({}) is a dictionary with no line
// request.
QString Nodes(const QStringList& requests) {
  return QStringLiteral(R"({"nodes": [%1]})").arg(requests.join(u','));
}
// One answer per character: Letters("abc") gives the answers "a", "b" and "c".
QStringList Letters(const QString& letters) {
  QStringList answers;
  for (const QChar c : letters) answers.append(Answer(Text(c)));
  return answers;
}

} // namespace

// Shapes whose bound is known by hand: the bound is what the choices allow, and never below
// the texts the exact walk makes.
TEST_F(AnalysisBound, ChoicesAreCountedAsTheGeneratorMakesThem) {
  // Two symbols read one after the other. With x drawing from 3 letters and y from 4, the value
  // case counts 3 × 4 = 12.
  const QString pick = Concat(Compute(QStringLiteral("x")), Compute(QStringLiteral("y")));
  // The variable x is never assigned in these cases, so conditions on it test an unset value.
  const QString x = Variable(QStringLiteral("x"));
  // Each case pairs a dictionary with the bound worked out by hand. The Random block of "ab", "c",
  // "ab" counts 3 even though only two texts differ. A Direct block counts its first answer only,
  // 1. Nested blocks give 1 + 2 + 1 = 4, because the Direct inner block adds one. A symbol
  // computed twice gives 3 × 3 = 9. Random of "6" gives 6. A selector counts its largest case,
  // max(2, 3) = 3.
  const struct {
    const char* name;
    QString json;
    double bound;
  } cases[] = {
      {"a Random block: the sum of its answers", Nodes({Request("Line", {Order("Random", {Answer(Text("ab")), Answer(Text("c")), Answer(Text("ab"))})})}), 3},
      {"a Direct block: its first answer", Nodes({Request("Line", {Answer(Text("first")), Answer(Text("second"))})}), 1},
      {"nested blocks",
       Nodes({Request("Line", {Order("Random", {Answer(Text("a")), Order("Random", Letters("bc")), Order("Direct", Letters("de"))})})}), 4},
      {"a value: the product of its calls",
       Nodes({Request("Line", {Answer(pick)}), Symbols({{"x", {Order("Random", Letters("123"))}}, {"y", {Order("Random", Letters("abcd"))}}})}), 12},
      {"a symbol computed twice counts twice",
       Nodes({Request("Line", {Answer(Concat(Compute("x"), Compute("x")))}), Symbols({{"x", {Order("Random", Letters("123"))}}})}), 9},
      {"tests that draw nothing before a Random block (a symbol's pushed text)",
       Nodes({Request("Line", {Answer(Compute("s"))}),
              Symbols({{"s", {Answer(Text("p"), Condition(x, "='", "1")), Answer(x, Condition(x, "!'=", "")), Order("Random", Letters("abc"))}}})}),
       3},
      {"Random of a constant range", Nodes({Request("Line", {Answer(Concat(Text("n"), RandomOf(Text("6"))))})}), 6},
      {"a selector on a variable: its largest case",
       Nodes({Request("Line", {QStringLiteral(R"({"kind": "selector", "value": %1, "children": [
           {"kind": "case", "value": "elf", "children": [%2]}, {"kind": "case", "value": "dwarf", "children": [%3]}]})")
                                   .arg(Variable("Race"), Order("Random", Letters("ab")), Order("Random", Letters("cde")))})}),
       3},
      {"a Loop block whose rounds draw nothing",
       Nodes({Request("Line", {Order("Loop", {Answer(Text("done"), Condition(Call("Block Iteration"), ">", "3")),
                                              Order("Random", {Answer(Text("a"), Condition(Call("Block Iteration"), ">", "9"))})})})}),
       1},
      {"picks that may fail and leave nothing behind",
       Nodes({Request("Line", {Order("Random", {Answer(Text("a"), Condition(x, "='", "1")), Answer(Text("b")),
                                                Answer(Text("c"), Condition(RandomOf(Text("2")), "=", "1"))})})}),
       4},
      {"picks that leave something behind, in every order",
       Nodes({Request("Line", {Order("Random", {QStringLiteral(R"({"kind": "command", "value": %1})").arg(Assign("x", Concat(x, Text("a")))),
                                                QStringLiteral(R"({"kind": "command", "value": %1})").arg(Assign("x", Concat(x, Text("b")))),
                                                Answer(x)})})}),
       5},
      {"failed picks that move the iteration the answer reads",
       Nodes({Request("Line", {Order("Random", {QStringLiteral(R"({"order": "Direct"})"), QStringLiteral(R"({"order": "Direct"})"),
                                                Answer(Call("Block Iteration"))})})}),
       5},
      {"a common condition that draws nothing",
       Nodes({Request("Line", {QStringLiteral(R"({"requisite": "Precondition", "children": [%1]})").arg(Condition(x, "!=", "z")),
                               Order("Random", Letters("ab"))})}),
       3},
      {"a common condition that refuses an answer, not those after it",
       Nodes({Request("Line", {QStringLiteral(R"({"requisite": "Precondition", "children": [%1]})").arg(Condition(Call("Checked Answer"), "!=", "a")),
                               Answer(Text("a")), Order("Random", Letters("bcd"))})}),
       4},
      {"a common condition that leaves something behind at every answer it tests",
       Nodes({Request("Line", {QStringLiteral(R"({"requisite": "Precondition", "children": [{"kind": "command", "value": %1}, %2, %3]})")
                                   .arg(Assign("v", Concat(Variable("v"), Call("Checked Answer"))), Condition(Call("Checked Answer"), "!=", "a"),
                                        Condition(Call("Checked Answer"), "!=", "c")),
                               Order("Random", {Answer(Text("a")), Answer(Text("c")), Answer(Concat(Text("="), Variable("v")))})})}),
       54},
      {"the Ident of a constant compared without case",
       Nodes({Request("Line", {Answer(Compute("S"))}),
              Symbols({{"t", {Order("Random", Letters("ab"))}}, {"s", {Order("Random", Letters("cde"))}}, {"S", {Order("Random", Letters("fghi"))}}},
                      QStringLiteral("="))}),
       3},
      {"a computed ident: the largest case",
       Nodes({Request("Line", {Answer(Compute(Variable("v")))}), Symbols({{"", {Order("Random", Letters("ab"))}}, {"t", {Order("Random", Letters("cde"))}}})}),
       3},
      {"a request the line never reads", Nodes({Request("Line", {Answer(Text("a"))}), Request("Rating", {Order("Random", Letters("12"))})}), 1},
      {"no line request: the empty line", Nodes({}), 1},
  };
  // For every shape, the bound must equal the hand count exactly and give no reason. The exact
  // walk must also finish and make no more texts than that bound.
  for (const auto& c : cases) {
    const std::shared_ptr<TDicFile> dic = Build(c.json);
    QString why;
    // StructuralBound fills why only when it cannot count. An empty why is part of each
    // expectation here.
    const double bound = StructuralBound(*dic, &why);
    EXPECT_EQ(bound, c.bound) << c.name << ": " << why.toStdString();
    EXPECT_TRUE(why.isEmpty()) << c.name;
    bool exact = false;
    const QSet<QString> texts = Texts(dic, exact);
    EXPECT_TRUE(exact) << c.name;
    EXPECT_LE(double(texts.size()), bound) << c.name;
  }
}

// What cannot be counted gives no bound, for its own reason.
TEST_F(AnalysisBound, ShapesOutsideTheCountedOnesHaveNoBound) {
  // A one-line dictionary. The value Dictionary gives for it serves both as the link's file entry
  // and as the link the answer calls.
  const QString linked = Dictionary(Nodes({Request("Line", {Answer(Text("p"))})}).toUtf8().constData());
  const QString x = Variable(QStringLiteral("x"));
  // Each case pairs a shape with the reason expected from StructuralBound, compared word for word.
  const struct {
    const char* name;
    QString json;
    const char* why;
  } cases[] = {
      {"a Loop block that draws", Nodes({Request("Line", {Order("Loop", {Order("Random", Letters("ab"))})})}), "a Loop block draws"},
      {"Random Char", Nodes({Request("Line", {Answer(Call("Random Char", R"("String": "abc")"))})}), "it calls \"Random Char\""},
      {"Random Line", Nodes({Request("Line", {Answer(Call("Random Line", R"("FileName": "list.txt")"))})}), "it calls \"Random Line\""},
      {"Random Element", Nodes({Request("Line", {Answer(Call("Random Element", R"("Ident": "l")"))})}), "it calls \"Random Element\""},
      {"a file", Nodes({Request("Line", {Answer(Call("Line Count", R"("FileName": "list.txt")"))})}), "it calls \"Line Count\""},
      {"the chance", Nodes({Request("Line", {Answer(Call("Chance"))})}), "it calls \"Chance\""},
      {"a computed range", Nodes({Request("Line", {Answer(RandomOf(x))})}), "\"Random\" of a computed range"},
      {"a link", QStringLiteral(R"({"links": [{"file": "%1"}], "nodes": [%2]})").arg(linked, Request("Line", {Answer(QStringLiteral(R"({"link": "%1"})").arg(linked))})),
       "it calls a link"},
      {"Word", Nodes({Request("Line", {Answer(Text("a"))}), Request("Word", {Answer(Text("b"))})}), "the dictionary answers the request \"Word\""},
      {"Part", Nodes({Request("Part", {Answer(Text("b"))})}), "the dictionary answers the request \"Part\""},
      {"Spacer", Nodes({Request("Spacer", {Answer(Text(" "))})}), "the dictionary answers the request \"Spacer\""},
      {"Line Change", Nodes({Request("Line Change", {Answer(Text("b"))})}), "the dictionary answers the request \"Line Change\""},
      {"Randomize", Nodes({Request("Line", {Answer(Text("a"))}), Request("Randomize", {Answer(Text("7"))})}),
       "the dictionary answers the request \"Randomize\""},
      {"a symbol that reaches itself",
       Nodes({Request("Line", {Answer(Compute("s"))}), Symbols({{"s", {Order("Random", {Answer(Text("!")), Answer(Concat(Text("("), Compute("t")))})}},
                                                                 {"t", {Answer(Compute("s"))}}})}),
       "\"s\" can reach itself"},
      {"a computed ident that reaches itself", Nodes({Request("Line", {Answer(Compute(x))}), Symbols({{"s", {Answer(Compute(x))}}})}),
       "a computed ident can reach itself"},
      {"a common condition that draws",
       Nodes({Request("Line", {QStringLiteral(R"({"requisite": "Precondition", "children": [%1]})").arg(Condition(RandomOf(Text("2")), "=", "1")),
                               Answer(Text("a"))})}),
       "a common condition draws"},
  };
  // An uncountable shape gives an infinite bound, never a finite guess, together with exactly its
  // own reason.
  for (const auto& c : cases) {
    QString why;
    EXPECT_TRUE(std::isinf(StructuralBound(*Build(c.json), &why))) << c.name;
    EXPECT_EQ(why, QString::fromUtf8(c.why)) << c.name;
  }
}

// An imported grammar: symbols, modifiers (capitalizeAll is a Loop that draws nothing) and a
// push are counted exactly; thirty digits make 10^30 lines; recursion and a push of several
// rules (drawn from a computed range) give no bound.
TEST_F(AnalysisBound, ImportedGrammarsAreCounted) {
  // Three origin rules. The first gives animal × verb × animal = 3 × 2 × 3 = 18. The push of one
  // of two names gives 2. capitalizeAll over three animals gives 3. The total is 23.
  const std::shared_ptr<TDicFile> small = Import(QStringLiteral(R"({
      "origin": ["#animal.capitalize# #verb.ed# #animal.a#", "[hero:#name#]#hero# and #hero.s#", "#animal.capitalizeAll#"],
      "animal": ["cat", "owl", "ibis"], "verb": ["walk", "try"], "name": ["Ann", "Bo"]})"));
  // why is reused by every call below. Each call that fails to count writes into it.
  QString why;
  EXPECT_EQ(StructuralBound(*small, &why), 3 * 2 * 3 + 2 + 3) << why.toStdString();
  bool exact = false;
  // In this grammar no two derivations make the same text, so the walk makes exactly as many texts
  // as the bound.
  EXPECT_EQ(Texts(small, exact).size(), 23);
  EXPECT_TRUE(exact);

  // Grammars of every shape the import maps: the bound is the lines they make, but where two
  // derivations make one text (escapes, a symbol read again after its pushes were popped).
  const struct {
    const char* grammar;
    double bound;
  } shapes[] = {
      {R"({"origin": ["#greeting#, #name#!", "#name#"], "greeting": ["Hello", "Hi #name#"], "name": ["Ann", "Bob", "Cy"]})", 15},
      {R"({"origin": ["#w.capitalize# #w.s#", "#w.ed# #w.a#", "#p.capitalizeAll# / #p.firstS#"], "w": ["fox", "day", "fly", "y", "Bus"],
          "p": ["dark-elf lord", "2nd age", "old  fox"]})",
       59},
      {R"({"origin": ["#t.replace(ab,X)# \\#tag\\# #t.replace(-,+)#", "a\\\\b [#t#]"], "t": ["abcab-ab", "Ab-aB", "aab"]})", 12},
      {R"({"origin": ["[hero:#name#]#hero# meets #hero#", "#[hero:#name#]story# #hero#", "[hero:#name#][hero:#name#]#hero#[hero:POP] #hero#"],
          "story": ["#hero# sleeps", "#hero.capitalize# wakes"], "name": ["ann", "bob", "cy"], "hero": ["nobody"]})",
       18},
      {R"({"origin": ["[#setup#]#who# in #where#"], "setup": ["[who:#name#][where:town]", "[who:#name#][where:woods]"], "name": ["Ann", "Bob"]})", 4},
      {R"({"origin": ["#nothing# and #name.s#", "#name.a#"], "name": ["egg", "ham", ""]})", 6},
      {R"({"origin": ["[x:a]#x#[x:POP]#x#[x:POP]#x#[x:b]#x#", "[x:POP]#x# #x#", "#[x:c]x#[x:POP][x:POP]#x#"], "x": ["base", "own"]})", 24},
  };
  // Each imported shape must give its bound exactly and be walked through completely. Its texts
  // must stay at or under that bound.
  for (const auto& shape : shapes) {
    const std::shared_ptr<TDicFile> dic = Import(QString::fromUtf8(shape.grammar));
    EXPECT_EQ(StructuralBound(*dic, &why), shape.bound) << shape.grammar << why.toStdString();
    EXPECT_LE(double(Texts(dic, exact).size()), shape.bound) << shape.grammar;
    EXPECT_TRUE(exact) << shape.grammar;
  }

  // Thirty references to a rule of ten digits give 10^30 lines.
  QString digits;
  for (int i = 0; i < 30; ++i) digits += QStringLiteral("#d#");
  const double big = StructuralBound(*Import(QStringLiteral(R"({"origin": ["%1"], "d": ["0","1","2","3","4","5","6","7","8","9"]})").arg(digits)), &why);
  // Compared as a ratio near 1, since a product of thirty factors of ten is rounded in a double.
  EXPECT_NEAR(big / 1e30, 1, 1e-12) << why.toStdString();

  // A rule that reaches itself has no finite count. A push of several rules comes out as Random of
  // a computed range.
  const struct {
    const char* grammar;
    const char* why;
  } unbounded[] = {
      {R"g({"origin": ["#s#"], "s": ["a", "(#s#)"]})g", "\"s\" can reach itself"},
      {R"({"origin": ["[x:a,b]#x#"]})", "\"Random\" of a computed range"},
  };
  // Both grammars must give an infinite bound with the reason word for word.
  for (const auto& u : unbounded) {
    EXPECT_TRUE(std::isinf(StructuralBound(*Import(QString::fromUtf8(u.grammar)), &why))) << u.grammar;
    EXPECT_EQ(why, QString::fromUtf8(u.why)) << u.grammar;
  }
}

// A chain of symbols, each computing the next, is counted as deep as the generator nests it;
// deeper, the walk gives up rather than its stack.
TEST_F(AnalysisBound, ADeepChainIsCountedAndOneTooDeepIsNot) {
  // A chain of 1000 symbols must be counted, and one of 4000 must not. The depth limit lies
  // somewhere between the two.
  for (const int length : {1000, 4000}) {
    std::vector<std::pair<QString, QStringList>> symbols;
    // Symbol ai answers only by computing a(i+1), and the last symbol answers "end". Every link
    // has one answer, so the chain makes a single line.
    for (int i = 0; i < length; ++i)
      symbols.push_back({QStringLiteral("a%1").arg(i), {i + 1 < length ? Answer(Compute(QStringLiteral("a%1").arg(i + 1))) : Answer(Text("end"))}});
    QString why;
    const double bound = StructuralBound(*Build(Nodes({Request("Line", {Answer(Compute("a0"))}), Symbols(symbols)})), &why);
    // One line at the end of a counted chain gives a bound of exactly 1. Past the limit, the bound
    // is infinite with the depth reason.
    if (length == 1000) {
      EXPECT_EQ(bound, 1) << why.toStdString();
    } else {
      EXPECT_TRUE(std::isinf(bound));
      EXPECT_EQ(why, "nested too deep to count");
    }
  }
}

// A sampled analysis closes its interval with the bound, and its estimate never passes it:
// sixty lines sampled forty times, where Chao's estimate often claims more than sixty. With
// two inputs the lines are at most twice as many.
TEST_F(AnalysisBound, TheEstimateStaysWithinTheBound) {
  // Six letters times ten digits: exactly 60 lines, which is also the structural bound.
  const std::shared_ptr<TDicFile> dic = Build(Nodes({Request("Line", {Answer(Concat(Compute("a"), Compute("b")))}),
                                                     Symbols({{"a", {Order("Random", Letters("abcdef"))}}, {"b", {Order("Random", Letters("0123456789"))}}})}));
  // Counts the seeds whose raw estimate claims more than 60, so the test can check that the cap
  // was exercised.
  int above = 0;
  for (quint32 seed = 1; seed <= 30; ++seed) {
    QHash<QString, quint32> counts;
    TAnalysisOptions o;
    // One path is too few for the exact walk, so the analysis samples 40 lines. The assertion on
    // exact below holds this.
    o.maxPaths = 1;
    o.samples = 40;
    o.seed = seed;
    // Counts how often each text was drawn. These counts feed the same estimate computed by hand
    // below.
    o.onLine = [&counts](const QString& text, double) { ++counts[text]; };
    const TAnalysis a = AnalyseDictionary(dic, m_dir.filePath(QStringLiteral("sixty.qdx")), o);
    ASSERT_FALSE(a.exact);
    quint64 once = 0, twice = 0;
    // once and twice are the numbers of texts drawn exactly once and exactly twice.
    // EstimateDistinct takes them with the distinct count and the 40 samples.
    for (quint32 n : counts) once += n == 1, twice += n == 2;
    const TDistinctEstimate raw = EstimateDistinct(quint64(counts.size()), once, twice, 40);
    above += raw.value > 60;
    // The bound closes the interval at 60. The estimate and its lower end are the raw values,
    // capped at 60.
    EXPECT_EQ(a.distinctHigh, 60) << seed;
    EXPECT_EQ(a.distinct, std::min(raw.value, 60.0)) << seed;
    EXPECT_EQ(a.distinctLow, std::min(raw.low, 60.0)) << seed;
    EXPECT_TRUE(a.recursion.isEmpty());
  }
  // At least one seed must have had a raw estimate above 60, or the capping above was never
  // tested.
  EXPECT_GT(above, 0);

  // A Random block of the input and its upper case gives 2 lines per input. Two inputs give at
  // most 2 × 2 = 4.
  TAnalysisOptions o;
  o.maxPaths = 1;
  o.samples = 100;
  o.inputs = {QStringLiteral("ab"), QStringLiteral("c")};
  const TAnalysis inputs = AnalyseDictionary(
      Build(Nodes({Request("Line", {Order("Random", {Answer(Variable("String")), Answer(Call("Upper Case", QStringLiteral(R"("String": %1)").arg(Variable("String"))))})})})),
      m_dir.filePath(QStringLiteral("inputs.qdx")), o);
  EXPECT_EQ(inputs.distinctHigh, 4);
}

namespace {

// Small dictionaries of the shapes the bound counts, drawn at random: blocks of every order but
// Loop, empty ones, answers with tests that may fail or draw, commands and common conditions, symbols that
// compute later symbols (never earlier ones) by constant and by computed idents, Random of
// constant ranges, the iteration of Random blocks, and cases that differ only in letter case.
class TDictionaryMaker {
public:
  // A fixed seed makes the generator repeat, so each seed always makes the same dictionary, and a
  // failure can be reproduced from the seed that is printed.
  explicit TDictionaryMaker(quint32 seed) : m_random(seed) {}

  // Makes one to three symbols, each cased s0, s1, s2. One time in four, an upper-case decoy is
  // placed before a symbol. The sign, chosen at random, is "=" or "='". The first request is the
  // line and the second the Compute selector.
  QString Make() {
    m_symbols = 1 + int(Below(3));
    QStringList cases;
    for (int s = 0; s < m_symbols; ++s) {
      if (Below(4) == 0) cases.append(Case(QStringLiteral("S%1").arg(s), s));  // a decoy before it
      cases.append(Case(QStringLiteral("s%1").arg(s), s));
    }
    const QString sign = Below(2) ? QStringLiteral("=") : QStringLiteral("='");
    const QString compute = QStringLiteral(R"({"request": "Compute", "children": [{"kind": "selector", "value": {"call": "Ident"}, "sign": "%1", "children": [%2]}]})")
                                .arg(sign, cases.join(u','));
    // Often a common condition first, tested at every answer of the block after it.
    const QString line = Below(3) ? Node(0, -1) : Order(QStringLiteral("Direct"), {Requisite(), Node(0, -1)});
    return Nodes({Request("Line", {line}), compute});
  }

private:
  // A uniform value in 0 to n − 1. Callers pass n of at least 1.
  quint32 Below(quint32 n) { return std::uniform_int_distribution<quint32>(0, n - 1)(m_random); }

  // A case's body starts at depth 1 inside that symbol, so it may compute only symbols after it.
  QString Case(const QString& name, int symbol) {
    return QStringLiteral(R"({"kind": "case", "value": "%1", "children": [%2]})").arg(name, Node(1, symbol));
  }

  // A node of a block at this depth, inside symbol (-1: the line) which may compute only later ones.
  QString Node(int depth, int symbol) {
    // At depth 0 the kind is always a block (0 to 3). At depth 2 and below it is 5 to 9, which
    // never opens a block, so nesting stops there. Depth 1 may give any kind.
    const quint32 kind = depth == 0 ? Below(4) : depth >= 2 ? 5 + Below(5) : Below(10);
    // Kinds 0 to 2 make a Random block and kind 3 a Direct block, each with one to four children.
    if (kind < 4) {
      QStringList children;
      const int count = 1 + int(Below(4));
      for (int i = 0; i < count; ++i) children.append(Node(depth + 1, symbol));
      return Order(kind < 3 ? QStringLiteral("Random") : QStringLiteral("Direct"), children);
    }
    // Kind 4 is a command that appends a piece to v. Later answers and tests that read v then
    // depend on the order of picks.
    if (kind == 4) return QStringLiteral(R"({"kind": "command", "value": %1})").arg(Assign(QStringLiteral("v"), Concat(Variable("v"), Piece(symbol))));
    if (kind == 5 && Below(2) == 0) return Requisite();
    if (kind == 6 && Below(2) == 0) return QStringLiteral(R"({"order": "Direct"})");  // never answers, changes nothing
    // Kinds 5 and 6 fall through to here half the time. Half the answers join two pieces, and one
    // in three carries a test.
    return Answer(Below(2) ? Concat(Piece(symbol), Piece(symbol)) : Piece(symbol), Below(3) == 0 ? Test() : QString());
  }

  // A common condition: it may refuse the answers that start with a letter, and may leave a
  // trace of every answer it tests.
  QString Requisite() {
    // The trace appends each answer the condition checks to v, so the condition leaves something
    // behind at every answer it tests.
    const QString trace = QStringLiteral(R"({"kind": "command", "value": %1},)").arg(Assign(QStringLiteral("v"), Concat(Variable("v"), Call("Checked Answer"))));
    const QString refuse = Condition(Call("Checked Answer"), "<!", QString(QChar(u'a' + int(Below(4)))));
    // The trace is present half the time. Two times in three the condition is the refusal;
    // otherwise it is a random test, which may draw.
    return QStringLiteral(R"({"requisite": "Precondition", "children": [%1%2]})").arg(Below(2) ? trace : QString(), Below(3) ? refuse : Test());
  }

  // Pieces 3 and 4 compute a later symbol when there is one. Piece 5 gives a computed ident
  // through v one time in three, and only in the line. Everything else falls to a letter from a to
  // d, so no symbol can reach itself.
  QString Piece(int symbol) {
    switch (Below(8)) {
    case 0: return RandomOf(Text(QString::number(1 + Below(3))));
    case 1: return Variable("v");
    case 2: return Call(QStringLiteral("Block Iteration"));
    case 3:
    case 4:
      // The range passed to Below is at least 1 here, because symbol + 1 < m_symbols.
      if (symbol + 1 < m_symbols) return Compute(QStringLiteral("s%1").arg(symbol + 1 + int(Below(quint32(m_symbols - symbol - 1)))));
      [[fallthrough]];
    case 5:
      if (symbol < 0 && Below(3) == 0) return Compute(Variable("v"));
      [[fallthrough]];
    default: return Text(QString(QChar(u'a' + int(Below(4)))));
    }
  }

  // Four tests. The one on Random of "2" draws, and the others read the checked answer, v or the
  // iteration.
  QString Test() {
    switch (Below(4)) {
    case 3: return Condition(Call(QStringLiteral("Checked Answer")), "!=", "a");
    case 0: return Condition(RandomOf(Text("2")), "=", "1");
    case 1: return Condition(Variable("v"), "<?", "a");
    default: return Condition(Call(QStringLiteral("Block Iteration")), ">", "1");
    }
  }

  // Seeded once in the constructor. Every choice in Make draws from this sequence in call order.
  std::mt19937 m_random;
  // The number of symbols, set by Make before any node is built. Piece reads it to choose later
  // symbols.
  int m_symbols = 1;
};

} // namespace

// The bound is never below the texts the exact walk makes, whatever the shape.
TEST_F(AnalysisBound, NoDictionaryMakesMoreLinesThanItsBound) {
  int bounded = 0, walked = 0;
  // Five hundred seeded dictionaries. Only those walked through exactly and counted finitely are
  // compared.
  for (quint32 seed = 1; seed <= 500; ++seed) {
    const QString json = TDictionaryMaker(seed).Make();
    const std::shared_ptr<TDicFile> dic = Build(json);
    QString why;
    const double bound = StructuralBound(*dic, &why);
    bool exact = false;
    TAnalysisOptions o;
    // Tight limits: a dictionary whose walk cannot finish within them is not exact and is skipped.
    o.maxPaths = 20000;
    o.maxSeconds = 0.1;
    o.samples = 1;  // a dictionary the walk cannot go through is left out
    const QSet<QString> texts = Texts(dic, exact, o);
    if (!exact) continue;
    ++walked;
    // A dictionary with an infinite bound has nothing to compare against, so it counts as walked
    // but not as bounded.
    if (std::isinf(bound)) continue;
    ++bounded;
    ASSERT_LE(double(texts.size()), bound) << "seed " << seed << ": " << json.toStdString();
  }
  // Most seeds must take part, so the comparison above was not skipped for nearly all of them.
  EXPECT_GE(walked, 450);
  EXPECT_GE(bounded, 350);
}
