// SPDX-License-Identifier: GPL-3.0-or-later
// Text lists, link calls and the parse: the stores and functions around the interpreter.
#include "engine/Generator.h"
#include "engine/LinkCache.h"
#include "engine/Random.h"
#include "engine/TextFileList.h"
#include "model/DicTextForm.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace gs;

namespace {

// A folder with a list of a million lines, made once.
struct TFixture {
  QTemporaryDir dir;
  QString list;
  TFixture() {
    // One million lines, word0 to word999999, each ending in CR LF.
    list = dir.filePath(QStringLiteral("words.txt"));
    QFile f(list);
    f.open(QIODevice::WriteOnly);
    QByteArray text;
    // The whole text is built in memory and written once.
    for (int i = 0; i < 1000000; ++i) text += "word" + QByteArray::number(i) + "\r\n";
    f.write(text);
  }
  // Builds a dictionary from its JSON text and saves it under name in the same folder, beside
  // words.txt and the other dictionaries that it names by file name alone.
  QString Dictionary(const QString& name, const QString& json) {
    TDicFile dic;
    BuildDictionary(ParseJson(json), dir.path(), dic);
    const QString file = dir.filePath(name);
    dic.SaveToFile(file);
    return file;
  }
};

TFixture& Fixture() {
  // Made on first use and shared by every benchmark in the file, so the million-line list is
  // written only once.
  static TFixture fixture;
  return fixture;
}

void BM_LoadTextList(benchmark::State& state) {
  const QString list = Fixture().list;
  for (auto _ : state) {
    // A fresh TFileLines each round, so each round reads and splits the whole file again.
    TFileLines lines;
    lines.Load(list);
    benchmark::DoNotOptimize(lines.Count());
  }
}
BENCHMARK(BM_LoadTextList)->Unit(benchmark::kMillisecond);

void GenerateLines(benchmark::State& state, const QString& file) {
  TGenerator g;
  g.SetTimeout(1000);
  g.SetFileName(file);
  // A fixed seed, so every run makes the same random choices.
  RandomSeed(1);
  TLineResult r;
  g.Generate({}, r);  // loads the list once, outside the measure
  for (auto _ : state) {
    g.Generate({}, r);
    benchmark::DoNotOptimize(r.text.size());
  }
  // One line per round, so the rate of rounds is lines per second.
  state.counters["lines/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

QString Answer(const QString& value) {
  // The value is put in as raw JSON, so callers pass a string literal or a call object; the
  // dictionary has one request, Word, whose only child is that answer.
  return QStringLiteral(R"({"nodes": [{"request": "Word", "children": [{"kind": "answer", "value": %1}]}]})").arg(value);
}

void BM_LineIndex(benchmark::State& state) {
  // Searches the million-line list for a string on every line generated.
  GenerateLines(state, Fixture().Dictionary(QStringLiteral("index.qdx"),
      Answer(QStringLiteral(R"({"call": "Line Index", "args": {"String": "WORD777777", "FileName": "words.txt"}})"))));
}
BENCHMARK(BM_LineIndex);

void BM_RandomLine(benchmark::State& state) {
  GenerateLines(state, Fixture().Dictionary(QStringLiteral("random.qdx"),
      Answer(QStringLiteral(R"({"call": "Random Line", "args": {"FileName": "words.txt"}})"))));
}
BENCHMARK(BM_RandomLine);

// A link to a dictionary of one random syllable; the caller passes a parameter.
void LinkCall(benchmark::State& state, bool caching) {
  TFixture& f = Fixture();
  // The linked dictionary declares the variable p and answers one of three syllables at random.
  const QString linked = f.Dictionary(QStringLiteral("linked.qdx"), QStringLiteral(R"({
    "variables": [{"name": "p"}],
    "nodes": [{"request": "Word", "children": [{"kind": "order", "order": "Random", "children": [
      {"kind": "answer", "value": "ka"}, {"kind": "answer", "value": "lo"}, {"kind": "answer", "value": "mir"}]}]}]})"));
  // Each caching setting gets its own file name, so the cached and the uncached caller both stay
  // in the shared folder.
  const QString caller = f.Dictionary(caching ? QStringLiteral("cached.qdx") : QStringLiteral("uncached.qdx"),
      QStringLiteral(R"({"links": [{"file": "linked.qdx", "caching": %1, "params": [{"name": "p"}]}],
        "nodes": [{"request": "Word", "children": [{"kind": "answer", "value": {"link": "linked.qdx", "args": {"p": "x"}}}]}]})")
          .arg(caching ? QStringLiteral("true") : QStringLiteral("false")));
  GenerateLines(state, caller);
}
void BM_LinkCallCached(benchmark::State& state) { LinkCall(state, true); }
void BM_LinkCallUncached(benchmark::State& state) { LinkCall(state, false); }
BENCHMARK(BM_LinkCallCached);
BENCHMARK(BM_LinkCallUncached);

// Five elements a line in two groups, and the merge into a run's parse that follows each line.
void BM_ParseElements(benchmark::State& state) {
  QString commands;
  // With i % 2 the five elements go to groups g0, g1, g0, g1 and g0, each with a random value of
  // range 20.
  for (int i = 0; i < 5; ++i)
    commands += QStringLiteral(R"({"kind": "command", "value": {"call": "Add Element", "args": {"Ident": "g%1", "String": {"call": "Random", "args": {"Range": "20"}}}}},)")
                    .arg(i % 2);
  const QString file = Fixture().Dictionary(QStringLiteral("parse.qdx"),
      QStringLiteral(R"({"nodes": [{"request": "Word", "children": [%1 {"kind": "answer", "value": "x"}]}]})").arg(commands));
  TGenerator g;
  g.SetTimeout(1000);
  g.SetFileName(file);
  // Made outside the loop, so the run's parse gathers the elements of every line generated, as a
  // run's does.
  TParse run;
  TLineResult r;
  for (auto _ : state) {
    g.Generate({}, r);
    run.Merge(g.LineParse);
  }
  state.counters["lines/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ParseElements);

} // namespace
