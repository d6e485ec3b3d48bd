// The collection editor over a million lines: opening, sorting, deleting everything and
// undoing it. The window runs offscreen.
#include "shell/ColDocument.h"
#include "shell/Settings.h"
#include "ui/ColDocs.h"
#include "ui/ColModel.h"
#include "ui/IconList.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace gs;

namespace {

const int kLines = qEnvironmentVariableIsSet("GLOSSMITH_BENCH_LINES") ? qEnvironmentVariableIntValue("GLOSSMITH_BENCH_LINES") : 1000000;

// A saved collection of a million lines with ratings, groups and check marks, made once.
const QString& MillionFile() {
  static QTemporaryDir dir;
  static const QString file = [] {
    const QString name = dir.filePath("million.qcu");
    TColDocument d;
    TColFile& f = d.Collection();
    for (int i = 0; i < kLines; ++i) {
      auto line = std::make_unique<TColLine>(QStringLiteral("line %1 of the bench").arg((i * 7919) % kLines), quint8(i % 6),
                                             i % 3 ? QString() : QStringLiteral("Group %1").arg(i % 17), i % 2 == 0, 45000.0 + i);
      f.Add(std::move(line));
    }
    d.SaveToFile(name);
    return name;
  }();
  return file;
}

struct TEditor {
  TEditor() : frame(document, {nullptr, &settings, nullptr, nullptr}) {}
  TSettings settings;
  TColDocument document;
  TColDoc frame;
};

void BM_OpenMillionLines(benchmark::State& state) {
  const QString file = MillionFile();
  for (auto _ : state) {
    auto editor = std::make_unique<TEditor>();
    editor->document.LoadFromFile(file);
    benchmark::DoNotOptimize(editor->frame.Model().rowCount());
    state.PauseTiming();
    editor.reset();  // freeing is not part of opening
    state.ResumeTiming();
  }
}

void BM_SortMillionLines(benchmark::State& state) {
  TEditor editor;
  editor.document.LoadFromFile(MillionFile());
  int column = 0;
  for (auto _ : state) {
    editor.frame.Model().sort(column, column % 2 ? Qt::DescendingOrder : Qt::AscendingOrder);
    column = (column + 1) % TColModel::colCount;
  }
}

void BM_DeleteAllThenUndo(benchmark::State& state) {
  TEditor editor;
  editor.document.LoadFromFile(MillionFile());
  const bool undo = state.range(0) == 1;
  for (auto _ : state) {
    state.PauseTiming();
    editor.frame.List().selectAll();
    state.ResumeTiming();
    if (!undo) editor.frame.Run(TEditCommand::Delete);
    state.PauseTiming();
    if (undo) editor.frame.Run(TEditCommand::Delete);
    state.ResumeTiming();
    if (undo) editor.document.Undo();
    state.PauseTiming();
    if (!undo) editor.document.Undo();
    state.ResumeTiming();
  }
  state.SetLabel(undo ? "undo" : "select all + delete");
}

} // namespace

BENCHMARK(BM_OpenMillionLines)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SortMillionLines)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_DeleteAllThenUndo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  InitUiResources();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
