// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis of every sample (a whole analyse, walk or samples included) and the import of a
// Tracery grammar of 1,000 symbols (read, mapped, built and saved).
#include "engine/Analysis.h"
#include "engine/TextFileList.h"
#include "model/TraceryImport.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace gs;

namespace {

void BM_AnalyseSample(benchmark::State& state, const char* name) {
  const QString file = QStringLiteral(GLOSSMITH_SAMPLES "/%1.qdx").arg(QString::fromUtf8(name));
  TAnalysisOptions o;
  if (QByteArray(name) == "transform") o.inputs = TextFileList().Get(QStringLiteral(GLOSSMITH_SAMPLES "/lists/english.txt"))->Lines();
  TAnalysis a;
  for (auto _ : state) {
    a = AnalyseDictionary(file, o);
    benchmark::DoNotOptimize(a.distinct);
  }
  state.counters["exact"] = a.exact ? 1 : 0;
  state.counters["distinct"] = a.distinct;
  state.counters["paths"] = a.paths;
}
BENCHMARK_CAPTURE(BM_AnalyseSample, names, "names")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_AnalyseSample, places, "places")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_AnalyseSample, titles, "titles")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_AnalyseSample, phrases, "phrases")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_AnalyseSample, transform, "transform")->Unit(benchmark::kMillisecond)->Iterations(3);

// 1,000 symbols of five rules, each naming two other symbols, one with a modifier, and every
// tenth pushing a symbol for its tale.
QString Grammar(int symbols) {
  QString json = QStringLiteral("{\"origin\": [\"#s0# and #s1.capitalize#\"]");
  for (int i = 0; i < symbols; ++i) {
    json += QStringLiteral(", \"s%1\": [").arg(i);
    for (int r = 0; r < 5; ++r) {
      const int a = (i * 7 + r + 1) % symbols, b = (i * 13 + r * 3 + 2) % symbols;
      json += QStringLiteral("%1\"word%2 #s%3.s# of #s%4#%5\"")
                  .arg(r ? QStringLiteral(", ") : QString())
                  .arg(r)
                  .arg(a)
                  .arg(b)
                  .arg(i % 10 == 0 ? QStringLiteral(" [hero:#s%1#]#hero#").arg(a) : QString());
    }
    json += u']';
  }
  return json + u'}';
}

void BM_ImportTracery(benchmark::State& state) {
  const QString json = Grammar(int(state.range(0)));
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("grammar.qdx"));
  for (auto _ : state) {
    TDicFile dic;
    TTraceryImportOptions o;
    o.title = QStringLiteral("grammar");
    const auto omitted = ImportTracery(ParseJson(json), o, dic);
    if (!omitted.empty()) state.SkipWithError("the grammar did not import whole");
    dic.SaveToFile(file);
  }
}
BENCHMARK(BM_ImportTracery)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
