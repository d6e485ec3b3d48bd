// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the benchmarks with the program-wide objects that the model needs; the window
// benchmarks (GLOSSMITH_BENCH_WINDOWS) get an offscreen application and the program's images.
#include "platform/Memory.h"
#include "platform/VectorState.h"
#include "shell/ProgramTables.h"

#ifdef GLOSSMITH_BENCH_WINDOWS
#include "ui/controls/IconList.h"

#include <QApplication>
using TBenchApplication = QApplication;
#else
#include <QCoreApplication>
using TBenchApplication = QCoreApplication;
#endif
#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
  gs::TuneAllocator();  // as the program does
#ifdef GLOSSMITH_BENCH_WINDOWS
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
  TBenchApplication app(argc, argv);
#ifdef GLOSSMITH_BENCH_WINDOWS
  gs::InitUiResources();
  app.installEventFilter(new gs::TVectorStateFilter(&app));  // as the window does
  gs::ClearUpperVectorState();
#endif
  benchmark::Initialize(&argc, argv);
  {
    const gs::TProgramTables tables;
    benchmark::RunSpecifiedBenchmarks();
  }
  benchmark::Shutdown();
  return 0;
}
