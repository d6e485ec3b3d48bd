// SPDX-License-Identifier: GPL-3.0-or-later
// What a generation job adds to the bare Generate, and the session's file and memory at a
// million results.
#include "BenchSupport.h"
#include "engine/GenThread.h"
#include "engine/Generator.h"
#include "engine/Random.h"
#include "shell/DicIniFile.h"
#include "engine/Session.h"

#include <QEventLoop>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

using namespace gs;

namespace {

constexpr int kLines = 100000;

// The CPU time of the whole process, in ms: the job's thread works while this one waits.
double ProcessCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1000 + double(t.tv_usec) / 1000; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The heap in use, in MB.
double HeapMB() {
  return double(mallinfo2().uordblks) / (1024 * 1024);
}

// withListFile: the parameter list that a job passes (it always names the list file).
void Generate100k(benchmark::State& state, bool withListFile) {
  QTemporaryDir dir;
  TGenerator g;
  g.SetTimeout(1000);
  g.SetFileName(SaveDictionary(SyllableDictionary(""), dir));
  RandomSeed(1);
  TNameValues params;
  if (withListFile) params.SetValue(QStringLiteral("ListFile"), QString());
  TLineResult r;
  for (auto _ : state)
    for (int i = 0; i < kLines; ++i) {
      g.Generate(params, r);
      benchmark::DoNotOptimize(r.text.size());
    }
  state.counters["lines/s"] = benchmark::Counter(double(state.iterations()) * kLines, benchmark::Counter::kIsRate);
}

void BM_Generate100k(benchmark::State& state) { Generate100k(state, false); }
void BM_Generate100kWithListFile(benchmark::State& state) { Generate100k(state, true); }

// The same lines through a job as the window starts it: parameter values read again when they
// changed, results and parse recorded; with origins, each line's origin kept as well (window
// runs keep those of their first 100,000 lines). heapMB: the heap in use after the last round,
// the session's lines included.
void Job100k(benchmark::State& state, bool origins) {
  QTemporaryDir dir;
  TGenerator g;
  g.SetTimeout(1000);
  g.SetFileName(SaveDictionary(SyllableDictionary(""), dir));
  TDicIniFile parameters(dir.filePath(QStringLiteral("Dictionaries.ini")), nullptr);
  parameters.SetDictionary(g.DicFile());
  TSession session;
  RandomSeed(1);
  double cpuMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    session.Clear();  // the results of the last round are not this round's work
    const double cpuBefore = ProcessCpuMs();
    state.ResumeTiming();
    TJobInputs in;
    in.count = kLines;
    in.storedValues = [&](TNameValues& list) { parameters.ReadAll(list); };
    in.storedRevision = [&] { return parameters.Revision(); };  // as the window passes them
    in.recordOrigins = origins;
    TGenThread job(g, session, std::move(in), false);
    QEventLoop loop;
    job.OnTerminate = [&](TGenThread&) { loop.quit(); };
    job.Start();
    loop.exec();
    job.wait();
    benchmark::DoNotOptimize(session.ResultCount());
    cpuMs += ProcessCpuMs() - cpuBefore;
  }
  state.counters["lines/s"] = benchmark::Counter(double(state.iterations()) * kLines, benchmark::Counter::kIsRate);
  // Less disturbed by other work on the machine than the real time: compare with the CPU
  // time of BM_Generate100k.
  state.counters["cpuMs"] = cpuMs / double(state.iterations());
  state.counters["heapMB"] = HeapMB();
}

void BM_Job100k(benchmark::State& state) { Job100k(state, false); }
void BM_Job100kOrigins(benchmark::State& state) { Job100k(state, true); }

// A session of a million results in memory and in its file.
void FillSession(TSession& session) {
  TParse lineParse;
  lineParse.Add(QStringLiteral("Syllable"), QStringLiteral("ka"));
  for (int i = 0; i < 1000000; ++i) {
    const TResultLine line{QStringLiteral("Kalomir Anthal %1").arg(i), 0, QString(), false, 46000.0};
    session.AddResult(&line, lineParse, 46000.0, 46000.0);
  }
}

void BM_Session1MSave(benchmark::State& state) {
  const double before = HeapMB();
  TSession session;
  FillSession(session);
  state.counters["MB"] = HeapMB() - before;
  QTemporaryDir dir;
  for (auto _ : state) session.SaveToFile(dir.filePath(QStringLiteral("s.qgs")));
}

void BM_Session1MLoad(benchmark::State& state) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("s.qgs"));
  {
    TSession session;
    FillSession(session);
    session.SaveToFile(file);
  }
  const double before = HeapMB();
  TSession session;
  for (auto _ : state) session.LoadFromFile(file);
  state.counters["MB"] = HeapMB() - before;
}

BENCHMARK(BM_Generate100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generate100kWithListFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Job100k)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Job100kOrigins)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Session1MSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Session1MLoad)->Unit(benchmark::kMillisecond);

} // namespace
