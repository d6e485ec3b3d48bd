// The main of the window benchmarks: an offscreen application with the program's stores.
#include "engine/EngineStores.h"
#include "model/EO.h"
#include "model/Functions.h"
#include "ui/IconList.h"

#include <QApplication>
#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  gs::InitUiResources();
  gs::CreateStdOptions();
  gs::CreateStdFuncs();
  gs::CreateEngineStores();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  gs::FreeEngineStores();
  gs::FreeStdFuncs();
  gs::FreeStdOptions();
  return 0;
}
