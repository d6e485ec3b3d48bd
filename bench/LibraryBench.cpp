// SPDX-License-Identifier: GPL-3.0-or-later
// The library pane over 10,000 entries: showing it (the refresh of every entry included),
// sorting it again, and refreshing a library in which nothing changed.
#include "documents/ColFiles.h"
#include "shell/Shell.h"
#include "ui/library/LibForm.h"
#include "ui/library/LibModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace gs;

namespace {

// Ten thousand collections: enough that showing, sorting and refreshing the pane each take
// measurable time.
constexpr int kEntries = 10000;

// A program folder whose library holds 10,000 collections, made once.
const QString& LibraryHome() {
  // The folder and its library are built on the first call only and kept until the process ends,
  // so every benchmark's TPane opens the same 10,000 entries.
  static QTemporaryDir dir;
  static const QString home = [] {
    const QString files = QDir(dir.path()).filePath("files");
    QDir().mkpath(files);
    // A shell over the new folder records each saved collection in its library through ShowFile,
    // and is gone before the folder's path is returned.
    TShell shell({dir.path(), dir.path(), QStringLiteral("glossmith"), false, 1});
    for (int i = 0; i < kEntries; ++i) {
      TColFile col;
      // 7919 shares no factor with 10,000, so each title appears once but in scrambled order,
      // which gives the sort real work: i = 2 gives Collection 5838.
      col.Info().Title().SetEnglishText(QStringLiteral("Collection %1").arg((i * 7919) % kEntries));
      // Authors repeat every 97 entries, so the author column holds many ties.
      col.Info().SetAuthor(QStringLiteral("Author %1").arg(i % 97));
      const QString name = QDir(files).filePath(QStringLiteral("c%1.qcu").arg(i));
      col.SaveToFile(name);
      shell.Library().ShowFile(name);
    }
    return dir.path();
  }();
  return home;
}

struct TPane {
  // Each pane opens its own shell over the shared folder and so reads the library that LibraryHome
  // built.
  TPane() : shell({LibraryHome(), LibraryHome(), QStringLiteral("glossmith"), false, 1}) {}
  TShell shell;
};

void BM_LibraryShow(benchmark::State& state) {
  TPane pane;
  for (auto _ : state) {
    // The form is made inside the loop, so each round times building the pane and refreshing every
    // entry.
    TLibForm form(pane.shell, {nullptr, &pane.shell.Settings(), nullptr, nullptr});
    form.resize(900, 600);
    form.show();
    // Lets the work queued by show run before the rows are counted.
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(form.Model().rowCount(form.Model().index(TLibModel::grCollections, 0)));
  }
  state.SetLabel("10,000 entries");
}

void BM_LibraryResort(benchmark::State& state) {
  TPane pane;
  TLibForm form(pane.shell, {nullptr, &pane.shell.Settings(), nullptr, nullptr});
  int column = 0;
  for (auto _ : state) {
    // Each round sorts by the next column, odd columns descending: column 3 descending, then
    // column 4 ascending, wrapping at colCount.
    form.Model().sort(column, column % 2 ? Qt::DescendingOrder : Qt::AscendingOrder);
    column = (column + 1) % TLibModel::colCount;
  }
}

void BM_LibraryRefreshAllUnchanged(benchmark::State& state) {
  TPane pane;
  TLibForm form(pane.shell, {nullptr, &pane.shell.Settings(), nullptr, nullptr});
  // The form stays open through the loop, so each refresh runs with the pane showing the library.
  for (auto _ : state) pane.shell.Library().RefreshAll();
}

} // namespace

BENCHMARK(BM_LibraryShow)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LibraryResort)->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_LibraryRefreshAllUnchanged)->Unit(benchmark::kMillisecond)->Iterations(3);
