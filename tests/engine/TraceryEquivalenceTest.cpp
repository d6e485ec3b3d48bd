// SPDX-License-Identifier: GPL-3.0-or-later
// The dictionaries imported from Tracery grammars make the lines tracery-grammar makes, with the
// same probabilities: both sides are walked over every draw and compared, and a run of 10,000
// lines of each is compared by a chi-square test. tracery-grammar runs under Node.js from the
// folder GLOSSMITH_TRACERY_DIR (scripts/check-tracery installs it there and runs these tests).
#include "engine/Analysis.h"
#include "engine/EngineTestSupport.h"
#include "engine/Random.h"
#include "model/TraceryImport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <cmath>
#include <map>

using namespace gs;

namespace {

class TraceryEquivalence : public TEngineTest {
protected:
  void SetUp() override {
    m_peer = qEnvironmentVariable("GLOSSMITH_TRACERY_DIR");
    // Without the tracery-grammar folder, the tests are skipped instead of failing.
    if (m_peer.isEmpty()) GTEST_SKIP() << "tracery-grammar is run by scripts/check-tracery (GLOSSMITH_TRACERY_DIR)";
  }

  QString Grammar(const char* json) {
    // Each grammar gets a new numbered file in the test folder.
    const QString file = m_dir.filePath(QStringLiteral("g%1.json").arg(++m_count));
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(json);
    return file;
  }

  QString Import(const QString& grammar) {
    QFile f(grammar);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    TDicFile dic;
    TTraceryImportOptions options;
    // Any construct the import omits would make the two sides incomparable, so none may be
    // omitted.
    const std::vector<TTraceryOmission> omitted = ImportTracery(ParseJson(QString::fromUtf8(f.readAll())), options, dic);
    EXPECT_TRUE(omitted.empty()) << omitted.front().reason.toStdString();
    const QString file = grammar + QStringLiteral(".qdx");
    dic.SaveToFile(file);
    return file;
  }

  QByteArray Peer(const QStringList& args) {
    QProcess node;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // NODE_PATH lets peer.js load tracery-grammar from the installed folder's node_modules.
    env.insert(QStringLiteral("NODE_PATH"), m_peer + QStringLiteral("/node_modules"));
    node.setProcessEnvironment(env);
    node.start(QStringLiteral("node"), QStringList{QStringLiteral(GLOSSMITH_TEST_DATA "/tracery/peer.js")} + args);
    // Waits up to two minutes. A non-zero exit shows the script's standard error.
    EXPECT_TRUE(node.waitForFinished(120000));
    EXPECT_EQ(node.exitCode(), 0) << node.readAllStandardError().toStdString();
    return node.readAllStandardOutput();
  }

  QString m_peer;
};

// Tracery's counts against ours over the lines either made: the two-sample chi-square statistic
// and its critical value at 0.1% (Wilson and Hilferty's approximation).
bool SameFrequencies(const std::map<QString, int>& a, const std::map<QString, int>& b, double& statistic, double& critical) {
  // Texts seen by one side only get 0 on the other, so every text in the union has a positive sum
  // and no term divides by zero.
  std::map<QString, std::pair<int, int>> both;
  for (const auto& [text, n] : a) both[text].first = n;
  for (const auto& [text, n] : b) both[text].second = n;
  statistic = 0;
  // This form of the two-sample statistic holds when both samples are the same size, as the 10,000
  // lines on each side are.
  for (const auto& [text, n] : both) statistic += std::pow(n.first - n.second, 2) / (n.first + n.second);
  const double df = double(both.size()) - 1, z = 3.09;
  // z = 3.09 is the normal quantile for 0.1%. Example: with df = 1, (1 − 0.2222 + 3.09 × 0.4714)^3
  // = 2.2345^3 ≈ 11.16, close to the exact 10.83.
  critical = df * std::pow(1 - 2 / (9 * df) + z * std::sqrt(2 / (9 * df)), 3);
  return statistic < critical;
}

// Each grammar's name for the failure messages, and its JSON text.
const struct {
  const char* name;
  const char* grammar;
} kGrammars[] = {
    {"nested symbols", R"({"origin": ["#greeting#, #name#!", "#name#"], "greeting": ["Hello", "Hi #name#"], "name": ["Ann", "Bob", "Cy"]})"},
    {"modifiers", R"({"origin": ["#w.capitalize# #w.s#", "#w.ed# #w.a#", "#p.capitalizeAll# / #p.firstS#"],
                      "w": ["fox", "day", "fly", "tree", "box", "wash", "unit", "umbrella", "y", "ox", "Bus"],
                      "p": ["dark-elf lord", "2nd age", "old  fox", "é clair"]})"},
    {"replace and escapes", R"({"origin": ["#t.replace(ab,X)# \\#tag\\# #t.replace(-,+)#", "a\\\\b [#t#]"], "t": ["abcab-ab", "Ab-aB", "aab"]})"},
    {"actions", R"({"origin": ["[hero:#name#]#hero# meets #hero#", "#[hero:#name#]story# #hero#", "[hero:#name#][hero:#name#]#hero#[hero:POP] #hero#"],
                    "story": ["#hero# sleeps", "#hero.capitalize# wakes"], "name": ["ann", "bob", "cy"], "hero": ["nobody"]})"},
    {"bare rule actions", R"({"origin": ["[#setup#]#who# in #where#"], "setup": ["[who:#name#][where:town]", "[who:#name#][where:woods]"],
                              "name": ["Ann", "Bob"]})"},
    {"missing symbols", R"({"origin": ["#nothing# and #name.s#", "#name.a#"], "name": ["egg", "ham", ""]})"},
    // Tracery applies modifiers before it removes escapes.
    {"escapes and modifiers", R"({"origin": ["#x.capitalize# #y.a# #z.s# #x.capitalizeAll#"], "x": ["\\xyz", "\\\\abc", "a\\#b"],
                                  "y": ["\\apple", "\\\\ox", "owl"], "z": ["bo\\x", "ke\\y"]})"},
    // Its tests of letters and vowels are ASCII-only.
    {"letters beyond ASCII", R"({"origin": ["#w.capitalizeAll#|#w.a#|#w.s#|#w.ed#|#w.capitalize#"],
                                 "w": ["ıxy ſa", "ıy", "Ünder", "ſy", "éa ıi", "ǆx", "ß"]})"},
    // Popping more than was pushed takes the symbol's own rules away too.
    {"pops past pushes", R"({"origin": ["[x:a]#x#[x:POP]#x#[x:POP]#x#[x:b]#x#", "[x:POP]#x# #x#", "#[x:c]x#[x:POP][x:POP]#x#"], "x": ["base", "own"]})"},
    {"pushes of several rules", R"({"origin": ["[x:a,b,#y#]#x# #x#", "#[z:c,d]z# #z#", "[y:g,#y#]#y#[y:POP]#y#"], "y": ["e", "f"]})"},
    // JSON.parse keeps the last of two members of one name.
    {"duplicate names", R"({"origin": ["#a#"], "a": ["first"], "b": ["x"], "a": ["last", "later"]})"},
};

} // namespace

TEST_F(TraceryEquivalence, EveryLineWithItsProbability) {
  for (const auto& g : kGrammars) {
    const QString grammar = Grammar(g.grammar);
    // "enumerate" prints a JSON object that maps each line to its probability.
    const QJsonObject tracery = QJsonDocument::fromJson(Peer({QStringLiteral("enumerate"), grammar})).object();
    std::map<QString, double> ours;
    TAnalysisOptions o;
    o.maxSeconds = 30;  // every line walked, however slow the build
    o.budgetSeconds = 120;
    // Different draws can make the same text, so their probabilities add up.
    o.onLine = [&](const QString& text, double p) { ours[text] += p; };
    const TAnalysis a = AnalyseDictionary(Import(grammar), o);
    // Only an exact analysis walks every draw; otherwise the comparison would mean nothing.
    ASSERT_TRUE(a.exact) << g.name << ": " << a.inexactReason.toStdString();
    EXPECT_EQ(a.failed, 0) << g.name;
    // Equal sizes plus the searches both ways show that the two sets of lines match.
    EXPECT_EQ(ours.size(), size_t(tracery.size())) << g.name;
    for (auto it = tracery.begin(); it != tracery.end(); ++it) {
      const auto found = ours.find(it.key());
      if (found == ours.end()) {
        ADD_FAILURE() << g.name << ": Tracery's line \"" << it.key().toStdString() << "\" is not made";
        continue;
      }
      EXPECT_NEAR(found->second, it.value().toDouble(), 1e-9) << g.name << ": " << it.key().toStdString();
    }
    for (const auto& [text, p] : ours)
      EXPECT_TRUE(tracery.contains(text)) << g.name << ": \"" << text.toStdString() << "\" is not Tracery's";
  }
}

TEST_F(TraceryEquivalence, FrequenciesOfTenThousandLines) {
  constexpr int kLines = 10000;
  for (const auto& g : kGrammars) {
    const QString grammar = Grammar(g.grammar);
    std::map<QString, int> tracery, ours;
    // "sample" prints a JSON array of 10,000 lines drawn with seed 7.
    for (const QJsonValue line : QJsonDocument::fromJson(Peer({QStringLiteral("sample"), grammar, QString::number(kLines), QStringLiteral("7")})).array())
      ++tracery[line.toString()];
    TGenerator generator;
    generator.SetTimeout(1000);
    generator.SetFileName(Import(grammar));
    // Seeds our generator so a failing run repeats. The two sides are compared by chi-square, not
    // line by line.
    RandomSeed(7);
    for (int i = 0; i < kLines; ++i) {
      TLineResult r;
      generator.Generate({}, r);
      ++ours[r.text];
    }
    double statistic = 0, critical = 0;
    // The failure message shows the statistic and the threshold it exceeded.
    EXPECT_TRUE(SameFrequencies(ours, tracery, statistic, critical)) << g.name << ": chi-square " << statistic << " above " << critical;
  }
}
