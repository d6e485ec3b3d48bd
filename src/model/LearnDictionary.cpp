// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/LearnDictionary.h"

#include "formats/LangFrm.h"
#include "model/DicNodes.h"
#include "model/DicTextForm.h"
#include "model/TraceryForm.h"

#include <QHash>
#include <algorithm>
#include <limits>
#include <map>

namespace gs {

using namespace tracery_form;

namespace {

// kName and kNext are both the names of the dictionary's two variables and the values of the two
// Compute cases that the Ident selector picks between, so changing one changes both roles at once.
const QString kName = QStringLiteral("Name");
const QString kNext = QStringLiteral("Next");

// The interface text of this id in the Strings section, with args put into its placeholders by
// FormatLang.
QString Str(std::uint16_t id, const QStringList& args = {}) {
  return FormatLang(LangString(TLangSection::Strings, id), args);
}

QString Num(qint64 n) {
  return QString::number(n);
}

QString Quoted(const QString& text) {
  return QStringLiteral("\u00AB") + text + QStringLiteral("\u00BB");
}

// The hint goes in as the node's last field, after the fields given.
TJsonValue Hinted(const char16_t* kind, std::vector<TJsonValue::TMember> fields, const QString& hint, TNodes children = {}) {
  fields.emplace_back(QStringLiteral("hint"), Text(hint));
  return Node(kind, std::move(fields), std::move(children));
}

// The letter that follows a context, chosen as often as the examples show it: the only one as
// a plain answer, else a selector on Random(total) whose cases are the running totals.
TJsonValue NextLetters(const TLetterCounts::TContext& c) {
  // An answer's hint uses string 154 with count and total for the end of the line, and string 153
  // with the quoted letter as well for any other letter.
  const auto answer = [&c](const TLetterCounts::TNext& n) {
    const QString share = Str(n.letter.isEmpty() ? 154 : 153, n.letter.isEmpty() ? QStringList{Num(n.count), Num(c.total)}
                                                                                  : QStringList{Quoted(n.letter), Num(n.count), Num(c.total)});
    return Hinted(u"answer", {{QStringLiteral("value"), Text(n.letter)}}, share);
  };
  // A context with a single next letter needs no draw, so it is answered outright.
  if (c.nexts.size() == 1) return answer(c.nexts.front());
  TNodes cases;
  // Running totals: nexts a:3, b:2 and the end:1 give total 6 and cases 3, 5 and 6, and the last
  // case always equals total.
  int upTo = 0;
  for (const TLetterCounts::TNext& n : c.nexts) {
    upTo += n.count;
    cases.push_back(Case(Num(upTo), {answer(n)}));
  }
  return Hinted(u"selector",
                {{QStringLiteral("value"), Call(u"Random", {{u"Range", Text(Num(c.total))}})}, {QStringLiteral("sign"), Text(QStringLiteral(">="))}},
                Str(156, {Num(c.total)}), std::move(cases));
}

// The empty context is the start of a line (string 150); a context shorter than order can only
// occur while i < order in CountLetters, so it is a start too (151); a full context (152) also
// reports its total.
QString ContextHint(const TLetterCounts::TContext& c, int order) {
  if (c.text.isEmpty()) return Str(150, {Num(c.examples)});
  if (c.text.size() < order) return Str(151, {Quoted(c.text), Num(c.examples)});
  return Str(152, {Quoted(c.text), Num(c.total), Num(c.examples)});
}

// The Compute case "Next": one case per context.
TJsonValue NextCase(const TLetterCounts& counts, int order) {
  // One case per context, in the order CountLetters sorted them, each holding NextLetters of that
  // context.
  TNodes cases;
  for (const TLetterCounts::TContext& c : counts.contexts)
    cases.push_back(Hinted(u"case", {{QStringLiteral("value"), Text(c.text)}}, ContextHint(c, order), {NextLetters(c)}));
  // The selector's value is the last order letters of Name; the start contexts, with fewer than
  // order letters, are the ones it matches while the line is still short.
  TJsonValue context = Call(u"Right String", {{u"String", Var(kName)}, {u"Count", Text(Num(order))}});
  TJsonValue selector = Node(u"selector", {{QStringLiteral("value"), std::move(context)}, {QStringLiteral("sign"), Text(QStringLiteral("='"))}},
                             std::move(cases));
  return Hinted(u"case", {{QStringLiteral("value"), Text(kNext)}}, Str(149, {Num(order)}), {std::move(selector)});
}

// The Compute case "Name": the line, letter by letter, until the next letter is the end.
TJsonValue NameCase() {
  // Name starts empty; the loop answers it once Compute(Next) gives the empty letter, the end of
  // the line, and otherwise appends Next to it.
  TJsonValue done = Answer(Var(kName), {Condition(Compute(kNext), u"=", QString())});
  TJsonValue grow = Command(Assign(kName, Concat(Var(kName), Var(kNext))));
  return Hinted(u"case", {{QStringLiteral("value"), Text(kName)}}, Str(148),
                {Command(Assign(kName, Text(QString()))), Block(u"Loop", {std::move(done), std::move(grow)})});
}

// The Line request: a new line, made again while it is one of the examples.
TJsonValue LineRequest(const TLearnOptions& o) {
  // With copies of 100 or more every line is kept, so no example check is built and examplesFile
  // is never named.
  const TJsonValue request = Text(QStringLiteral("Line"));
  if (o.copies >= 100)
    return Hinted(u"request", {{QStringLiteral("request"), request}}, Str(158), {Answer(Compute(kName))});
  // A line counts as new when Line Index of the answer in the examples file is 0; the loop below
  // makes the line again otherwise.
  TJsonValue isNew = Condition(Call(u"Line Index", {{u"String", Call(u"Checked Answer")}, {u"FileName", Text(o.examplesFile)}}), u"=",
                               QStringLiteral("0"));
  TNodes tests;
  // With copies from 1 to 99 a copy of an example is still kept when Random(100) <= copies; zero
  // or a negative value falls to the plain newness test.
  if (o.copies > 0) {
    TJsonValue keep = Condition(Call(u"Random", {{u"Range", Text(QStringLiteral("100"))}}), u"<=", Num(o.copies));
    tests.push_back(Logic(u"OR", {std::move(isNew), std::move(keep)}));
  } else {
    tests.push_back(std::move(isNew));
  }
  TJsonValue line = Answer(Compute(kName), std::move(tests));
  // After MaxLearnTries iterations the block terminates, so a model that can only rebuild examples
  // ends instead of looping forever.
  TJsonValue giveUp = Hinted(u"command", {{QStringLiteral("value"), Call(u"Terminate")}}, Str(155, {Num(MaxLearnTries)}),
                             {Condition(Call(u"Block Iteration"), u">=", Num(MaxLearnTries))});
  const QString hint = o.copies > 0 ? Str(157, {o.examplesFile, Num(o.copies), Num(MaxLearnTries)}) : Str(147, {o.examplesFile, Num(MaxLearnTries)});
  return Hinted(u"request", {{QStringLiteral("request"), request}}, hint, {Block(u"Loop", {std::move(line), std::move(giveUp)})});
}

TJsonValue Variable(const QString& name, std::uint16_t hint) {
  return TJsonValue::MakeObject({{QStringLiteral("name"), Text(name)},
                                 {QStringLiteral("title"), Text(name)},
                                 {QStringLiteral("hint"), Text(Str(hint))},
                                 {QStringLiteral("parameter"), TJsonValue::MakeBool(false)}});
}

// The selector with the most cases and their number.
int LargestSelector(const TLetterCounts& counts) {
  // Starts from the number of contexts, since the Next selector holds one case per context, then
  // takes the largest number of next letters of any context; the result is capped to int.
  size_t most = counts.contexts.size();
  for (const TLetterCounts::TContext& c : counts.contexts) most = std::max(most, c.nexts.size());
  return int(std::min<size_t>(most, size_t(std::numeric_limits<int>::max())));
}

} // namespace

// Each position i from 0 up to and including the example's length is one step: the up to order
// letters before i are the context, and the letter at i, or the empty text when i equals the
// length, follows it. With order 2, "ab" gives "" then a, "a" then b, and "ab" then the end.
TLetterCounts CountLetters(const QStringList& examples, int order) {
  struct TTally {
    std::map<QString, int> nexts;
    int examples = 0;
    // lastExample lets a context that stands several times in one example count that example only
    // once.
    int lastExample = -1;
  };
  QHash<QString, TTally> tallies;
  for (int e = 0; e < examples.size(); ++e) {
    const QString& w = examples[e];
    for (qsizetype i = 0; i <= w.size(); ++i) {
      const qsizetype from = std::max<qsizetype>(0, i - order);
      TTally& t = tallies[w.mid(from, i - from)];
      // The std::map keeps the next letters ordered by text, the empty end first; the stable sort
      // below keeps that order among equal counts.
      ++t.nexts[i < w.size() ? QString(w[i]) : QString()];
      if (t.lastExample != e) {
        t.lastExample = e;
        ++t.examples;
      }
    }
  }
  // The start reads first (the contexts shorter than the order, the shortest first), then the
  // others by text. Sorting the keys keeps the contexts from being moved about.
  QStringList keys = tallies.keys();
  // With order 2 the examples "ab" and "ba" give the order "", "a", "b", "ab", "ba".
  std::sort(keys.begin(), keys.end(), [order](const QString& a, const QString& b) {
    const bool startA = a.size() < order, startB = b.size() < order;
    if (startA != startB) return startA;
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
  TLetterCounts counts;
  counts.contexts.reserve(size_t(keys.size()));
  for (const QString& key : keys) {
    // Every key came from tallies, so this lookup never adds an entry.
    const TTally& t = tallies[key];
    TLetterCounts::TContext& c = counts.contexts.emplace_back();
    c.text = key;
    c.examples = t.examples;
    for (const auto& [letter, count] : t.nexts) {
      c.nexts.push_back({letter, count});
      c.total += count;
    }
    // The most frequent letters come first; this is the order NextLetters builds its cases in.
    std::stable_sort(c.nexts.begin(), c.nexts.end(), [](const auto& a, const auto& b) { return a.count > b.count; });
  }
  return counts;
}

TLearnStats LearnDictionary(const TExampleList& list, const TLearnOptions& options, TDicFile& dic) {
  // An order of 0 or less becomes 1, and one above MaxLearnOrder becomes MaxLearnOrder.
  const int order = std::clamp(options.order, 1, MaxLearnOrder);
  const TLetterCounts counts = CountLetters(list.examples, order);
  const int largest = LargestSelector(counts);
  // Checked before anything is built or handed to BuildDictionary, which is why dic stays
  // untouched when this throws.
  if (largest > MaxChildCount) throw ELearnInput(ELearnInput::TooManyNodes, largest, MaxChildCount);
  TLearnStats stats;
  stats.contexts = int(counts.contexts.size());
  // choices counts every answer, the end of the line included, across all contexts.
  for (const TLetterCounts::TContext& c : counts.contexts) stats.choices += int(c.nexts.size());
  TNodes computeCases;
  computeCases.push_back(NameCase());
  computeCases.push_back(NextCase(counts, order));
  // The Compute request dispatches on Ident: the case Name builds a whole line, and the case Next
  // draws one letter.
  TJsonValue ident = Node(u"selector", {{QStringLiteral("value"), Call(u"Ident")}, {QStringLiteral("sign"), Text(QStringLiteral("='"))}},
                          std::move(computeCases));
  TNodes nodes;
  nodes.push_back(LineRequest(options));
  nodes.push_back(Hinted(u"request", {{QStringLiteral("request"), Text(QStringLiteral("Compute"))}}, Str(159), {std::move(ident)}));
  const TJsonValue document = TJsonValue::MakeObject(
      {{QStringLiteral("type"), Text(QStringLiteral("dictionary"))},
       {QStringLiteral("title"), Text(options.title)},
       {QStringLiteral("hint"), Text(Str(146, {Num(list.examples.size()), options.source, Num(order)}))},
       {QStringLiteral("variables"), TJsonValue::MakeArray({Variable(kName, 160), Variable(kNext, 161)})},
       {QStringLiteral("nodes"), TJsonValue::MakeArray(std::move(nodes))}});
  // dic is replaced only here, after every node has been built.
  BuildDictionary(document, options.baseFolder, dic);
  return stats;
}

} // namespace gs
