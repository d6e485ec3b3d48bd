// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis of every sample (a whole analyse, walk or samples included) and the import of
// Tracery grammars from 1 KB to 25 MB (read, mapped and written), with their peak memory.
#include "engine/Analysis.h"
#include "engine/TextFileList.h"
#include "formats/Stream.h"
#include "model/TraceryImport.h"

#include <QFile>
#include <algorithm>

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

// A grammar of about the given size: as many symbols as fit (up to 60,000, a dictionary holds
// 65,535 cases), each with more rules as the size grows.
QString GrammarOfSize(qint64 bytes) {
  const int symbols = int(std::clamp<qint64>(bytes / 200, 5, 60000));
  QString json = QStringLiteral("{\"origin\": [\"#s0# and #s1.capitalize#\"]");
  const qint64 perSymbol = bytes / symbols;
  for (int i = 0; i < symbols; ++i) {
    json += QStringLiteral(", \"s%1\": [").arg(i);
    const qsizetype start = json.size();
    for (int r = 0; json.size() - start < perSymbol - 40 || r == 0; ++r) {
      const int a = (i * 7 + r + 1) % symbols, b = (i * 13 + r * 3 + 2) % symbols;
      json += QStringLiteral("%1\"word%2 #s%3.s# of #s%4#%5\"")
                  .arg(r ? QStringLiteral(", ") : QString())
                  .arg(r)
                  .arg(a > i ? a : symbols - 1)
                  .arg(b > i ? b : symbols - 1)
                  .arg(i % 10 == 0 ? QStringLiteral(" [hero:#s%1#]#hero#").arg(a) : QString());
    }
    json += u']';
  }
  return json + u'}';
}

// The high-water mark of the process's resident memory, in MB.
double PeakMb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').front().toDouble() / 1024;
  return 0;
}

// Read, mapped and written to a file, as `glossmith import` does; sizes from 1 KB to 25 MB.
// The peak is the process's: the sizes run in rising order, so each one's is its own.
void BM_ImportTracery(benchmark::State& state) {
  const QByteArray json = GrammarOfSize(state.range(0)).toUtf8();
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("grammar.qdx"));
  for (auto _ : state) {
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly)) state.SkipWithError("no file");
    TStreamWriter stream(&out);
    TTraceryImportOptions o;
    o.title = QStringLiteral("grammar");
    const auto omitted = WriteTracery(ReadGrammar(json), o, stream);
    stream.Flush();
    if (!omitted.empty()) state.SkipWithError("the grammar did not import whole");
  }
  state.counters["MB"] = double(json.size()) / (1 << 20);
  state.counters["peakMB"] = PeakMb();
  state.SetBytesProcessed(qint64(state.iterations()) * json.size());
}
BENCHMARK(BM_ImportTracery)->Arg(1 << 10)->Arg(100 << 10)->Arg(1 << 20)->Arg(5 << 20)->Arg(25 << 20)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
