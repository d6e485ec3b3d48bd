// SPDX-License-Identifier: GPL-3.0-or-later
// Generation from the window: a run of a million lines from the main window against the same
// lines through `glossmith generate`, with the longest stall of the window's event loop during
// the run, each on one stream (argument 0) and on all cores (1: "Use all processor cores",
// `generate --jobs 0`); sorting the Result page of a million lines and showing them anew, and sorting the
// Parse page of 100,000 elements.
// The window runs offscreen.
#include "BenchSupport.h"
#include "engine/Session.h"
#include "shell/CommandLine.h"
#include "shell/Fields.h"
#include "shell/GenerateCommand.h"
#include "shell/Shell.h"
#include "ui/base/Commands.h"
#include "ui/generator/GenRun.h"
#include "ui/generator/ParseModel.h"
#include "ui/generator/ResultList.h"
#include "ui/generator/ResultModel.h"
#include "ui/main/MainFrm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <malloc.h>
#include <unistd.h>

using namespace gs;

namespace {

const int kLines = qEnvironmentVariableIsSet("GLOSSMITH_BENCH_LINES") ? qEnvironmentVariableIntValue("GLOSSMITH_BENCH_LINES") : 1000000;

const QString& SyllableFile() {
  static QTemporaryDir dir;
  static const QString file = SaveDictionary(SyllableDictionary(""), dir);
  return file;
}

// `glossmith generate SYLLABLES -n LINES` with its output going to a file; argument 1 adds
// `--jobs 0`.
void BM_GenerateCommand(benchmark::State& state) {
  QTemporaryDir home;
  QStringList words{QStringLiteral("generate"), SyllableFile(), QStringLiteral("-n"), QString::number(kLines),
                    QStringLiteral("--seed"), QStringLiteral("1"), QStringLiteral("--home"), home.path()};
  if (state.range(0) != 0) words << QStringLiteral("--jobs") << QStringLiteral("0");
  const TParsedArgs args = ParseArgs(words);
  for (auto _ : state) {
    QFile file(home.filePath(QStringLiteral("out.txt")));
    file.open(QIODevice::WriteOnly);
    QTextStream out(&file);
    QString errors;
    QTextStream err(&errors);
    benchmark::DoNotOptimize(RunGenerate(args, out, err));
  }
  state.counters["lines/s"] = benchmark::Counter(double(state.iterations()) * kLines, benchmark::Counter::kIsRate);
}

// A window over a shell of its own, shown and with its first painting done (icons and fonts
// are not a run's work), the syllable dictionary as master and the count set.
struct TBenchWindow {
  std::unique_ptr<TShell> shell;
  std::unique_ptr<TMainForm> window;

  TBenchWindow(const QString& home, bool allCores)
      : shell(std::make_unique<TShell>(TStartOptions{home, home, QStringLiteral("glossmith"), false, 1})),
        window(std::make_unique<TMainForm>(*shell)) {
    shell->Settings().allCores = allCores;
    window->show();
    shell->AssignMasterDictionary(SyllableFile());
    shell->Fields().SetCount(kLines);
    window->UpdateActions();
    for (QElapsedTimer settle; !settle.isValid() || settle.elapsed() < 300;) {
      if (!settle.isValid()) settle.start();
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
  }
  ~TBenchWindow() {
    window.reset();
    shell.reset();
  }

  // The phases of a run, in ms from Ctrl+G: the run ended, and the Result page showed the
  // lines sorted.
  struct TPhases {
    double runMs = 0;
    double sortedMs = 0;
  };

  // Run (Ctrl+G) until the Result page shows the lines sorted.
  TPhases Run() {
    QElapsedTimer clock;
    clock.start();
    TPhases phases;
    bool sorted = false;
    window->Results().Model().OnSorted = [&sorted] { sorted = true; };
    window->Commands()["GeneratorRun"]->trigger();
    // Blocks until something comes, as the window's own loop does (the overload with a time
    // limit returns at once when nothing is pending, which would make this loop spin).
    while (window->Run().Running()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    phases.runMs = double(clock.nsecsElapsed()) / 1e6;
    // The Result page sorts the lines after the run, off the window's thread.
    while (!sorted) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    phases.sortedMs = double(clock.nsecsElapsed()) / 1e6;
    if (qEnvironmentVariableIsSet("GLOSSMITH_BENCH_GAPS"))
      std::fprintf(stderr, "run monotonic %.3f to %.3f s, sorted at %.3f s\n", double(clock.msecsSinceReference()) / 1e3,
                   (double(clock.msecsSinceReference()) + phases.runMs) / 1e3, (double(clock.msecsSinceReference()) + phases.sortedMs) / 1e3);
    return phases;
  }
};

// The longest times the window's event loop went without serving a 10 ms timer, during the
// run and after it until the lines show sorted. With GLOSSMITH_BENCH_GAPS set, every gap over
// 20 ms is printed with its ends on the monotonic clock (to match a profile's samples).
class TGapMeter {
public:
  TGapMeter() {
    m_tick.setInterval(10);
    QObject::connect(&m_tick, &QTimer::timeout, [this] { Tick(); });
  }
  void Start() {
    m_since.start();
    m_tick.start();
  }
  // The gap until now counts too; then the ones that follow count after the run.
  void RunEnded() {
    Tick();
    m_afterRun = true;
  }
  void Stop() {
    Tick();
    m_tick.stop();
  }
  double maxRun = 0, maxAfter = 0;

private:
  void Tick() {
    const double gap = double(m_since.nsecsElapsed()) / 1e6;
    double& max = m_afterRun ? maxAfter : maxRun;
    max = std::max(max, gap);
    if (gap > 20 && m_print) {
      const double end = double(m_since.msecsSinceReference()) + gap;
      std::fprintf(stderr, "gap %.1f ms %s, monotonic %.3f to %.3f s\n", gap, m_afterRun ? "after" : "during",
                   double(m_since.msecsSinceReference()) / 1e3, end / 1e3);
    }
    m_since.restart();
  }
  QTimer m_tick;
  QElapsedTimer m_since;
  bool m_afterRun = false;
  const bool m_print = qEnvironmentVariableIsSet("GLOSSMITH_BENCH_GAPS");
};

// Run (Ctrl+G) in the main window until the run has ended and the Result page holds the lines
// sorted. maxGapMs: the longest gap of the window's event loop (TGapMeter), of maxGapRunMs
// during the run and maxGapAfterMs after it; runMs until the run ended, sortedMs until the
// lines showed sorted. Argument 1: on all cores.
void BM_WindowRun(benchmark::State& state) {
  QTemporaryDir home;
  double maxRun = 0, maxAfter = 0, runMs = 0, sortedMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto bench = std::make_unique<TBenchWindow>(home.path(), state.range(0) != 0);
    TGapMeter gaps;
    bench->window->Run().OnFinished = [&gaps, old = bench->window->Run().OnFinished] {
      gaps.RunEnded();
      if (old) old();
    };
    state.ResumeTiming();
    gaps.Start();
    const TBenchWindow::TPhases phases = bench->Run();
    gaps.Stop();
    runMs += phases.runMs;
    sortedMs += phases.sortedMs;
    maxRun = std::max(maxRun, gaps.maxRun);
    maxAfter = std::max(maxAfter, gaps.maxAfter);
    benchmark::DoNotOptimize(bench->shell->Session().ResultCount());
    state.PauseTiming();
    bench.reset();
    state.ResumeTiming();
  }
  state.counters["maxGapMs"] = std::max(maxRun, maxAfter);
  state.counters["maxGapRunMs"] = maxRun;
  state.counters["maxGapAfterMs"] = maxAfter;
  state.counters["runMs"] = runMs / double(state.iterations());
  state.counters["sortedMs"] = sortedMs / double(state.iterations());
  state.counters["lines/s"] = benchmark::Counter(double(state.iterations()) * kLines, benchmark::Counter::kIsRate);
}

// The process's resident memory and the heap in use, in MB.
double ResidentMB() {
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> fields = statm.readAll().split(' ');
  return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024 * 1024) : 0;
}
double HeapMB() {
  return double(mallinfo2().uordblks) / (1024 * 1024);
}

// Five runs in a row in one window, each replacing the session: the memory the window holds
// after the first and after the fifth (a new run frees the session it replaces). The figures
// include the window without a session (emptyMB).
void BM_WindowFiveRuns(benchmark::State& state) {
  QTemporaryDir home;
  for (auto _ : state) {
    TBenchWindow bench(home.path(), state.range(0) != 0);
    state.counters["emptyRssMB"] = ResidentMB();
    state.counters["emptyHeapMB"] = HeapMB();
    for (int run = 1; run <= 5; ++run) {
      bench.Run();
      if (run == 1 || run == 5) {
        const std::string at = run == 1 ? "first" : "fifth";
        state.counters[at + "RssMB"] = ResidentMB();
        state.counters[at + "HeapMB"] = HeapMB();
      }
    }
  }
}

void FillResults(TSession& session) {
  TParse none;
  for (int i = 0; i < kLines; ++i) {
    const TResultLine line{i % 10 == 0 ? QString::number((i * 7919) % kLines) : QStringLiteral("Kalo%1mir").arg((i * 7919) % kLines)};
    session.AddResult(&line, none, 46000.0, 46000.0);
  }
}

void BM_ResultSort(benchmark::State& state) {
  TSession session;
  FillResults(session);
  TResultModel model(session);
  Qt::SortOrder order = Qt::AscendingOrder;
  for (auto _ : state) {
    model.sort(0, order);
    order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
  }
}

// The Result page takes a million rows anew (as after a sort): the model's reset and the
// list's layout, which the window's thread does at the end of a run.
void BM_ResultViewReset(benchmark::State& state) {
  TSession session;
  FillResults(session);
  TResultModel model(session);
  TResultList list(model, nullptr);
  list.resize(300, 400);
  list.show();
  QCoreApplication::processEvents();
  for (auto _ : state) {
    model.Reload();
    QCoreApplication::processEvents();
  }
}

// 100,000 elements: 90,000 in ten groups, the rest without a group.
void BM_ParseSort(benchmark::State& state) {
  TSession session;
  TParse parse;
  for (int i = 0; i < 100000; ++i) {
    const QString group = i % 10 == 9 ? QString() : QStringLiteral("Group %1").arg(i % 9);
    const QString text = i % 7 == 0 ? QString::number(i * 31 % 100000) : QStringLiteral("el%1").arg(i * 31 % 100000);
    for (int k = 0; k <= i % 3; ++k) parse.Add(group, text);
  }
  const TResultLine line;
  session.AddResult(&line, parse, 46000.0, 46000.0);
  TParseModel model(session);
  int column = 0;
  for (auto _ : state) {
    model.sort(column == 0 ? pcValue : pcCount, Qt::AscendingOrder);
    column = 1 - column;
  }
}

BENCHMARK(BM_GenerateCommand)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_WindowRun)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_WindowFiveRuns)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_ResultViewReset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResultSort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseSort)->Unit(benchmark::kMillisecond);

} // namespace
