// SPDX-License-Identifier: GPL-3.0-or-later
// The collection editor over a million lines: opening, sorting, deleting everything and
// undoing it. The window runs offscreen.
#include "engine/EngineStores.h"
#include "engine/Session.h"
#include "model/EO.h"
#include "model/Functions.h"
#include "shell/ColDocument.h"
#include "shell/Settings.h"
#include "shell/Shell.h"
#include "ui/base/Commands.h"
#include "ui/collection/ColFrame.h"
#include "ui/collection/ColModel.h"
#include "ui/controls/IconList.h"
#include "ui/main/MainFrm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <functional>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace gs;

namespace {

// Read once, at static initialisation. It defaults to 1,000,000 lines, and every benchmark here
// sizes itself by it.
const int kLines = qEnvironmentVariableIsSet("GLOSSMITH_BENCH_LINES") ? qEnvironmentVariableIntValue("GLOSSMITH_BENCH_LINES") : 1000000;

// A saved collection of a million lines with ratings, groups and check marks, made once.
const QString& MillionFile() {
  // The static directory keeps the file and the session store for the whole run. Each lambda runs
  // only on its first call.
  static QTemporaryDir dir;
  static const QString file = [] {
    const QString name = dir.filePath("million.qcu");
    TColDocument d;
    TColFile& f = d.Collection();
    for (int i = 0; i < kLines; ++i) {
      // Texts are scrambled by 7919 modulo kLines. Ratings run 0 to 5, every third line gets one
      // of 17 groups, even lines are checked, and the last argument rises by one per line.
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
  // Unlike the other editors, this one needs no shell; the frame takes the editor's own settings.
  // settings is declared before frame, so it is built before the frame takes its address.
  TEditor() : commands(&window), frame(document, {nullptr, &settings, nullptr, nullptr, &commands, {}}) {}
  QWidget window;
  TCommands commands;
  TSettings settings;
  TColDocument document;
  TColDoc frame;
};

// The frame is never shown, so opening is timed without layout or painting.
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
    // The column steps through every column, with odd ones sorted descending, so each sort changes
    // the order left by the one before.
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
    // The selection is made anew, paused, before each delete, so the timing covers only the delete
    // or its undo.
    editor.frame.List().selectAll();
    state.ResumeTiming();
    if (!undo) editor.frame.Run("EditDelete");
    state.PauseTiming();
    if (undo) editor.frame.Run("EditDelete");
    state.ResumeTiming();
    if (undo) editor.document.Undo();
    state.PauseTiming();
    if (!undo) editor.document.Undo();
    state.ResumeTiming();
  }
  state.SetLabel(undo ? "undo" : "select all + delete");
}

// One line's text changed (it moves to its sorted place) and that change undone, each with the
// events that follow (the view's layout and painting), in a shown editor scrolled to the middle.
void BM_EditOneLine(benchmark::State& state) {
  TEditor editor;
  editor.document.LoadFromFile(MillionFile());
  editor.frame.resize(900, 700);
  editor.frame.show();
  QCoreApplication::processEvents();
  TColModel& model = editor.frame.Model();
  // Scrolling to the middle row puts the edited line on screen, so the events after each change
  // include repainting it.
  editor.frame.List().scrollTo(model.index(kLines / 2, 0), QAbstractItemView::PositionAtCenter);
  QCoreApplication::processEvents();
  const bool undo = state.range(0) == 1;
  int round = 0;
  QElapsedTimer clock;
  double changing = 0, showing = 0;  // the change itself, and the events after it
  // The change and the events it queues are timed apart. Both go from nanoseconds into
  // milliseconds and add up across iterations.
  const auto timed = [&](const std::function<void()>& change) {
    clock.start();
    change();
    changing += double(clock.nsecsElapsed()) / 1e6;
    clock.start();
    QCoreApplication::processEvents();
    showing += double(clock.nsecsElapsed()) / 1e6;
  };
  for (auto _ : state) {
    state.PauseTiming();
    // The line is picked by row, so each round edits whatever line stands at the middle at that
    // moment.
    TColLine* line = model.LineAt(kLines / 2);
    const QString text = QStringLiteral("line %1 edited").arg(round++ % 2 ? 100 : 900000);
    if (undo) {
      // In undo mode the change and its events happen while paused, which leaves only the undo and
      // what follows it inside the timing.
      editor.document.SetText(*line, text);
      QCoreApplication::processEvents();
    }
    state.ResumeTiming();
    if (undo) timed([&] { editor.document.Undo(); });
    else timed([&] { editor.document.SetText(*line, text); });
  }
  // These are averages per iteration, in ms, of the two parts that timed splits apart.
  state.counters["change_ms"] = benchmark::Counter(changing / double(state.iterations()));
  state.counters["events_ms"] = benchmark::Counter(showing / double(state.iterations()));
  state.SetLabel(undo ? "undo of one line's change" : "one line's text changed");
}

// A program folder whose last run left a session of a million results and ten unsaved
// collections of 10,000 lines each.
const QString& BusyHome() {
  static QTemporaryDir dir;
  static const QString home = [] {
    TSession session;
    TParse parse;
    for (int i = 0; i < kLines; ++i) {
      // Every result is the same apart from its text, and all share one empty parse.
      const TResultLine line{QStringLiteral("result %1").arg(i), 0, QString(), false, 45000.0};
      session.AddResult(&line, parse, 45000.0, 45000.0);
    }
    session.SaveToFile(dir.filePath("Session.qgs"));
    TDocuments documents;
    // The factory makes only collection documents, so the static_cast on each document from New
    // holds.
    documents.SetFactory([](TFileType) { return std::make_unique<TColDocument>(); });
    for (int d = 0; d < 10; ++d) {
      auto& doc = static_cast<TColDocument&>(*documents.New(ftCollection, false));
      QStringList texts;
      for (int i = 0; i < 10000; ++i) texts << QStringLiteral("document %1 line %2").arg(d).arg(i);
      doc.AddTexts(texts);
    }
    // The ten documents are only added, never saved, and are written to the store as they are.
    documents.WriteStore(dir.filePath("Docs.db"));
    return dir.path();
  }();
  return home;
}

// Each iteration times building a shell and a main window over BusyHome's folder, showing the
// window, and the first round of events. Teardown is paused.
void BM_MainWindowStart(benchmark::State& state) {
  const QString home = BusyHome();
  for (auto _ : state) {
    auto shell = std::make_unique<TShell>(TStartOptions{home, home, QStringLiteral("glossmith"), false, 1});
    auto window = std::make_unique<TMainForm>(*shell);
    window->show();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(window->Documents().Count());
    state.PauseTiming();
    window.reset();
    shell.reset();  // writes nothing new: the stores are unchanged
    state.ResumeTiming();
  }
  state.SetLabel("1,000,000 results, 10 documents of 10,000 lines");
}

} // namespace

// Few iterations, since each one loads a million lines or results.
BENCHMARK(BM_MainWindowStart)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenMillionLines)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SortMillionLines)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_EditOneLine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_DeleteAllThenUndo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);
