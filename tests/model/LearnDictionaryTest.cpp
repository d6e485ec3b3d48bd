// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Analysis.h"
#include "engine/EngineTestSupport.h"
#include "model/DicNodes.h"
#include "model/DicTextForm.h"
#include "model/LearnDictionary.h"

#include <QFile>
#include <map>
#include <set>

using namespace gs;

namespace {

// The tree as the editor shows it, one node a line: its kind, its text and its hint.
void Outline(const TDicNode& node, int depth, QString& out) {
  // Prints the children of node, not node itself, in pre-order. Each line is indented two spaces
  // per level and gives the kind name, then the text if it is non-empty, then " # " and the hint
  // if that is non-empty. The recursion at depth + 1 puts a node's children right below it, so the
  // string's indentation matches the tree's nesting.
  for (int i = 0; i < node.Count(); ++i) {
    const TDicNode& c = node.Child(i);
    out += QString(depth * 2, u' ') + NodeKindName(c.Kind());
    if (const QString text = NodeText(c); !text.isEmpty()) out += u' ' + text;
    if (const QString hint = c.Hint().DisplayText(); !hint.isEmpty()) out += QStringLiteral(" # ") + hint;
    out += u'\n';
    Outline(c, depth + 1, out);
  }
}

// Starting at depth 0 with the root leaves the root's own children unindented, which is how the
// expected outlines below are written.
QString Outline(const TDicFile& dic) {
  QString out;
  Outline(dic.Root(), 0, out);
  return out;
}

// Fixture for the learning tests. Every file it writes goes into m_dir, which comes from
// TEngineTest, so a test's dictionary and its example list lie side by side.
class LearnDictionary : public TEngineTest {
protected:
  // Learns from the examples into a file beside their text list; returns the dictionary's path.
  QString Learn(const QStringList& examples, TLearnOptions o = {}) {
    // Whatever the caller put in baseFolder, examplesFile and source is overwritten, so tests can
    // shape only the other options, such as order, copies and title.
    TExampleList list;
    list.examples = examples;
    o.baseFolder = m_dir.path();
    o.examplesFile = QStringLiteral("tiny.examples.txt");
    o.source = QStringLiteral("tiny.txt");
    // The list is written out before learning because the learnt dictionary names
    // tiny.examples.txt in its Line Index condition, and the generator must find it beside
    // tiny.qdx.
    QFile f(m_dir.filePath(o.examplesFile));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(examples.join(u'\n').toUtf8());
    f.close();
    TDicFile dic;
    gs::LearnDictionary(list, o, dic);
    // Every call saves to the same tiny.qdx, replacing any earlier dictionary of the test.
    const QString file = m_dir.filePath(QStringLiteral("tiny.qdx"));
    dic.SaveToFile(file);
    return file;
  }

  // Generates count lines from the saved dictionary and returns the distinct texts. The seed is
  // fixed at 7, so a run gives the same set each time. A line during which OnStop fires is
  // recorded as "<stopped>" in place of its text, so a stop shows up in the set comparison.
  std::set<QString> LinesOf(const QString& file, int count) {
    TGenerator g;
    g.SetTimeout(1000);
    g.SetFileName(file);
    bool stopped = false;
    g.OnStop = [&](TGenerator&) { stopped = true; };
    RandomSeed(7);
    std::set<QString> lines;
    for (int i = 0; i < count; ++i) {
      // The flag is reset for each line so that one stop does not mark the lines after it.
      stopped = false;
      TLineResult r;
      g.Generate({}, r);
      lines.insert(stopped ? QStringLiteral("<stopped>") : r.text);
    }
    return lines;
  }
};

} // namespace

// Order 2 over abc, bcd and bcbc. The start context "" has a first letter of a once and b twice,
// giving 3/3 b=2 a=1. Contexts shorter than 2 occur only at the start: "a" is followed by b, and
// "b" by c twice. "bc" appears 4 times in 3 examples: it ends abc and bcbc ($ twice), is followed
// by d in bcd and by b inside bcbc.
TEST_F(LearnDictionary, CountsTheLettersAfterEachContext) {
  const TLetterCounts counts = CountLetters({"abc", "bcd", "bcbc"}, 2);
  std::map<QString, QString> seen;  // context: examples, then letter=count in order
  for (const auto& c : counts.contexts) {
    QString s = QString::number(c.examples) + u'/' + QString::number(c.total);
    // The empty letter is the end of an example and is shown as "$". The letters are most frequent
    // first; b=1 comes before d=1 although d is met first.
    for (const auto& n : c.nexts) s += u' ' + (n.letter.isEmpty() ? QStringLiteral("$") : n.letter) + u'=' + QString::number(n.count);
    seen[c.text] = s;
  }
  const std::map<QString, QString> expected = {
      {"", "3/3 b=2 a=1"}, {"a", "1/1 b=1"}, {"b", "2/2 c=2"}, {"ab", "1/1 c=1"},
      {"bc", "3/4 $=2 b=1 d=1"}, {"cb", "1/1 c=1"}, {"cd", "1/1 $=1"},
  };
  EXPECT_EQ(seen, expected);
  // Contexts run from the start, then the one-letter ones, then the two-letter ones, each length
  // in letter order.
  QStringList order;
  for (const auto& c : counts.contexts) order << c.text;
  EXPECT_EQ(order, QStringList({"", "a", "b", "ab", "bc", "cb", "cd"}));  // the start first
}

// Two examples whose letters, two by two, can make four lines: the examples and two new ones.
#define RUNNING "A random number from 1 to 2 takes the first case at or above it: each case is the running total of the counts."

// From abc and bcd the chain can make only four lines. Start a: ab, abc, then the end (abc) or d,
// giving abcd. Start b: bc, then the end (bc) or d, giving bcd. abc and bcd equal examples and are
// made again, so only abcd and bc remain.
TEST_F(LearnDictionary, ATinyListGivesAKnownDictionary) {
  const QString file = Learn({"abc", "bcd"});
  TDicFile dic;
  dic.LoadFromFile(file);
  // No title was asked for, so the learnt title stays empty.
  EXPECT_EQ(dic.Info().Title().DisplayText(), QString());
  EXPECT_EQ(dic.Info().Hint().DisplayText().toStdString(),
            std::string("Learnt from 2 examples (tiny.txt): each letter follows the 2 before it as often as it does in the examples."));
  const QString expected =
      "request Line # A new line: made again while it equals a line of tiny.examples.txt, at most 100 times (then the line fails).\n"
      "  order Loop\n"
      "    answer Compute («Name»)\n"
      "      condition Line Index (Checked Answer, «tiny.examples.txt») = 0\n"
      "    command # After 100 tries the line fails.\n"
      "      condition Block Iteration >= 100\n"
      "request Compute # The parts of a line: Name, the whole line; Next, the letter after the line so far.\n"
      "  selector Ident\n"
      "    case Name # The whole line, letter by letter: the next letter is added until the next is the end.\n"
      "      command\n"
      "      order Loop\n"
      "        answer <Name>\n"
      "          condition Compute («Next») = \n"
      "        command\n"
      "    case Next # The letter after the last 2 of the line so far, as often as the examples have it there; empty: the line ends.\n"
      "      selector Right String (<Name>, 2)\n"
      "        case # At the start. Examples: 2\n"
      "          selector Random (2) # " RUNNING "\n"
      "            case 1\n"
      "              answer a # «a»: 1 of 2\n"
      "            case 2\n"
      "              answer b # «b»: 1 of 2\n"
      "        case a # After «a» at the start. Examples: 1\n"
      "          answer b # «b»: 1 of 1\n"
      "        case b # After «b» at the start. Examples: 1\n"
      "          answer c # «c»: 1 of 1\n"
      "        case ab # After «ab». Seen: 1, in examples: 1\n"
      "          answer c # «c»: 1 of 1\n"
      "        case bc # After «bc». Seen: 2, in examples: 2\n"
      "          selector Random (2) # " RUNNING "\n"
      "            case 1\n"
      "              answer # The end: 1 of 2\n"
      "            case 2\n"
      "              answer d # «d»: 1 of 2\n"
      "        case cd # After «cd». Seen: 1, in examples: 1\n"
      "          answer # The end: 1 of 1\n";
  EXPECT_EQ(Outline(dic).toStdString(), expected.toStdString());
  // The signs: contexts and names compare exactly, the weights as numbers.
  const TDicNode& next = dic.Root().Child(1).Child(0).Child(1).Child(0);
  EXPECT_EQ(SignText(next.Option()), "='");
  // The Random selector under the start case uses ">=", so a draw of 1 takes case 1 and a draw of
  // 2 takes case 2.
  EXPECT_EQ(SignText(next.Child(0).Child(0).Option()), ">=");
  EXPECT_EQ(SignText(dic.Root().Child(1).Child(0).Option()), "='");
  // The lines it makes: the two that are not examples, never an example.
  EXPECT_EQ(LinesOf(file, 200), (std::set<QString>{"abcd", "bc"}));
}

// With copies at 100 an example line is always kept, so no Line Index check is made. Each of the
// four lines then has probability 1/2 for the first letter times 1/2 at "bc", which is 0.25.
TEST_F(LearnDictionary, EveryLineItCanMakeWithItsProbability) {
  TLearnOptions o;
  o.copies = 100;
  const QString file = Learn({"abc", "bcd"}, o);
  TDicFile dic;
  dic.LoadFromFile(file);
  EXPECT_EQ(dic.Root().Child(0).Hint().DisplayText(), "A new line; it may equal an example.");
  EXPECT_EQ(NodeText(dic.Root().Child(0).Child(0)), "Compute («Name»)");
  std::map<QString, double> lines;
  TAnalysisOptions a;
  a.onLine = [&lines](const QString& text, double weight) { lines[text] += weight; };
  const TAnalysis analysis = AnalyseDictionary(file, a);
  // exact means the analysis walked every branch rather than estimating.
  EXPECT_TRUE(analysis.exact);
  const std::map<QString, double> expected = {{"abc", 0.25}, {"abcd", 0.25}, {"bc", 0.25}, {"bcd", 0.25}};
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(LinesOf(file, 200), (std::set<QString>{"abc", "abcd", "bc", "bcd"}));
}

// Order 1 with copies at 30: a line equal to an example is kept when Random (100) draws 30 or
// less, and is otherwise made again.
TEST_F(LearnDictionary, OptionsShapeTheDictionary) {
  TLearnOptions o;
  o.order = 1;
  o.copies = 30;
  o.title = QStringLiteral("Tiny");
  const QString file = Learn({"abc", "bcd"}, o);
  TDicFile dic;
  dic.LoadFromFile(file);
  EXPECT_EQ(dic.Info().Title().DisplayText(), "Tiny");
  QString outline = Outline(dic);
  // A copy is kept with the chance asked for.
  EXPECT_TRUE(outline.contains("    answer Compute («Name»)\n"
                               "      logic OR\n"
                               "        condition Line Index (Checked Answer, «tiny.examples.txt») = 0\n"
                               "        condition Random (100) <= 30\n"))
      << outline.toStdString();
  EXPECT_TRUE(outline.contains("kept with a chance of 30 %, else made again"));
  // One letter of context: the last letter alone, after the start.
  EXPECT_TRUE(outline.contains("      selector Right String (<Name>, 1)\n"));
  // After c, abc ends and bcd goes on to d, so "c" is seen twice in two examples.
  EXPECT_TRUE(outline.contains("        case c # After «c». Seen: 2, in examples: 2\n"));
  const TVariables& variables = dic.Info().Variables();
  // The learnt dictionary declares exactly two variables, Name then Next, and Name is not a
  // parameter.
  ASSERT_EQ(variables.Count(), 2);
  EXPECT_EQ(variables.Item(0).name, "Name");
  EXPECT_FALSE(variables.Item(0).isParameter);
  EXPECT_EQ(variables.Item(1).name, "Next");
}

TEST_F(LearnDictionary, RefusesASelectorPastTheNodeLimit) {
  // Long lines of varied letters: nearly every nine letters a context of their own.
  QStringList examples;
  // A fixed seed and a multiply-and-add step make the same 800 lines of 100 letters on every run.
  // Each letter is taken from the top byte of the state, modulo 26.
  quint32 s = 12345;
  for (int i = 0; i < 800; ++i) {
    QString line;
    for (int j = 0; j < 100; ++j) {
      s = s * 134775813u + 1;
      line += QChar(u'a' + (s >> 24) % 26);
    }
    examples << line;
  }
  TExampleList list;
  list.examples = examples;
  TLearnOptions o;
  o.order = MaxLearnOrder;
  TDicFile dic;
  // Learning at the highest order must throw. FAIL marks the test failed if it returns.
  try {
    gs::LearnDictionary(list, o, dic);
    FAIL() << "learnt";
  } catch (const ELearnInput& e) {
    EXPECT_EQ(e.Kind(), ELearnInput::TooManyNodes);
    // A is the number of cases the selector would need, which is the context count, and B is the
    // limit it broke.
    EXPECT_GT(e.A(), MaxChildCount);
    EXPECT_EQ(e.B(), MaxChildCount);
    EXPECT_EQ(e.A(), qint64(CountLetters(examples, MaxLearnOrder).contexts.size()));
  }
  // The failed learning leaves dic with no nodes.
  EXPECT_EQ(dic.Root().Count(), 0);
  // A lower order fits.
  o.order = 1;
  const TLearnStats stats = gs::LearnDictionary(list, o, dic);
  // At order 1 the contexts are the start plus one for each of the 26 letters, and all 26 occur in
  // these lines. The root then holds just its two requests, Line and Compute.
  EXPECT_EQ(stats.contexts, 1 + 26);
  EXPECT_EQ(dic.Root().Count(), 2);
}
