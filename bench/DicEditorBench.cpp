// SPDX-License-Identifier: GPL-3.0-or-later
// The dictionary editor over 100,020 nodes (ten requests, each with a random block of 10,000
// answers): opening, expanding everything, sorting 10,000 siblings, pasting 10,000 nodes, and
// one value edit with the tree fully expanded, with the undo of each.
#include "model/DicFiles.h"
#include "model/DicTextForm.h"
#include "shell/Buffers.h"
#include "shell/DicDocument.h"
#include "shell/Shell.h"
#include "ui/base/Commands.h"
#include "ui/dictionary/DicFrame.h"
#include "ui/dictionary/DicModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace gs;

namespace {

// Each request holds one Random order node with 10,000 answers. That gives 10 requests, 10 order
// nodes and 100,000 answers, the 100,020 nodes of the labels.
constexpr int kRequests = 10, kAnswers = 10000;

// Built once from its text form and saved.
const QString& BigDictionary() {
  // The static directory keeps the built file for the whole run, and the lambda builds it only on
  // the first call.
  static QTemporaryDir dir;
  static const QString file = [] {
    // One name per top-level node, in the order Block() indexes them: Block(1) is "Word" and
    // Block(5) is "Part".
    const char* const requests[kRequests] = {"Line", "Word", "Spacer", "Line Separation", "Part Count",
                                             "Part", "Template", "Word Length", "Inset", "Rating"};
    QString json = QStringLiteral(R"({"type": "dictionary", "nodes": [)");
    for (int r = 0; r < kRequests; ++r) {
      // Only the first request goes without a leading comma, which keeps the JSON list valid.
      json += QStringLiteral(R"(%1{"request": "%2", "children": [{"kind": "order", "order": "Random", "children": [)")
                  .arg(r ? u"," : u"")
                  .arg(QLatin1StringView(requests[r]));
      for (int a = 0; a < kAnswers; ++a)
        json += QStringLiteral(R"(%1{"kind": "answer", "value": "Name %2"})").arg(a ? u"," : u"").arg((a * 7919) % kAnswers);
      // This closes, in turn, the answer list, the order node, the request's children and the
      // request.
      json += QStringLiteral("]}]}");
    }
    json += QStringLiteral("]}");
    TDicFile dic;
    BuildDictionary(ParseJson(json), dir.path(), dic);
    const QString name = dir.filePath(QStringLiteral("big.qdx"));
    dic.SaveToFile(name);
    return name;
  }();
  return file;
}

// Member order matters as in any such editor: home before shell, window before commands, and all
// of them before frame.
struct TEditor {
  TEditor()
      : shell({home.path(), home.path(), QStringLiteral("glossmith"), false, 1}),
        commands(&window),
        frame(document, shell, {nullptr, &shell.Settings(), nullptr, nullptr, &commands, {}, nullptr, {}}) {
    frame.resize(800, 600);
    frame.show();
  }
  // Block(r) is the order node under request r, the parent of that request's 10,000 answers.
  TDicNode& Block(int request) { return document.Dictionary().Root().Child(request).Child(0); }
  QTemporaryDir home;
  TShell shell;
  QWidget window;
  TCommands commands;
  TDicDocument document;
  TDicDoc frame;
};

void BM_OpenDictionary(benchmark::State& state) {
  const QString file = BigDictionary();
  for (auto _ : state) {
    auto editor = std::make_unique<TEditor>();
    editor->document.LoadFromFile(file);
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(editor->frame.Model().rowCount());
    state.PauseTiming();
    editor.reset();
    state.ResumeTiming();
  }
  state.SetLabel("100,020 nodes");
}

void BM_ExpandAll(benchmark::State& state) {
  TEditor editor;
  editor.document.LoadFromFile(BigDictionary());
  for (auto _ : state) {
    editor.frame.Tree().expandAll();
    QCoreApplication::processEvents();
    state.PauseTiming();
    editor.frame.Tree().collapseAll();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  state.SetLabel("100,020 nodes");
}

void BM_SortSiblings(benchmark::State& state) {
  TEditor editor;
  editor.document.LoadFromFile(BigDictionary());
  // The tree stays fully expanded, so the sort and undo act on shown rows.
  editor.frame.Tree().expandAll();
  const bool undo = state.range(0) == 1;
  for (auto _ : state) {
    // This is fetched anew each iteration: the first answer of the first block.
    TDicNode& first = editor.Block(0).Child(0);
    if (!undo) editor.document.Sort(first, TNodeSort::Value);
    state.PauseTiming();
    if (undo) editor.document.Sort(first, TNodeSort::Value);
    // Events after the sort run paused in both modes. Only the undo's events, in argument 1, fall
    // inside the timing.
    QCoreApplication::processEvents();
    state.ResumeTiming();
    if (undo) {
      editor.document.Undo();
      QCoreApplication::processEvents();
    }
    state.PauseTiming();
    // In argument 0 the undo and its events are paused, so only the Sort call is timed.
    if (!undo) editor.document.Undo();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  state.SetLabel(undo ? "undo of sorting 10,000 siblings" : "10,000 siblings, the tree expanded");
}

void BM_Paste(benchmark::State& state) {
  TEditor editor;
  editor.document.LoadFromFile(BigDictionary());
  editor.frame.Tree().expandAll();
  TNodeList nodes;
  // This collects the 10,000 answers of the "Word" block. They are copied to the buffer once,
  // before timing starts.
  for (int i = 0; i < editor.Block(1).Count(); ++i) nodes.push_back(&editor.Block(1).Child(i));
  TDicDocument::CopyNodes(nodes);
  for (auto _ : state) {
    // Each iteration pastes at the first answer of the first block and then undoes it, paused, so
    // the block is back to 10,000 answers.
    editor.document.Paste(&editor.Block(0).Child(0));
    QCoreApplication::processEvents();
    state.PauseTiming();
    editor.document.Undo();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  // The dictionary buffer is program-wide, so it is emptied when the benchmark ends.
  DicBuffer().Clear();
  state.SetLabel("10,000 answers into a block of 10,000, the tree expanded");
}

void BM_EditValue(benchmark::State& state) {
  TEditor editor;
  editor.document.LoadFromFile(BigDictionary());
  editor.frame.Tree().expandAll();
  QCoreApplication::processEvents();
  // The first value of answer 5,000 in the "Part" block, near the middle of the expanded tree.
  TValue& value = *editor.Block(5).Child(5000).Value1();
  const bool undo = state.range(0) == 1;
  // Argument 0 times BeginEdit, ApplyEditResult and EndEdit with their events, and pauses the
  // undo. Argument 1 pauses the edit and times the undo with its events.
  for (auto _ : state) {
    if (undo) state.PauseTiming();
    editor.document.BeginEdit();
    editor.document.ApplyEditResult(value, QStringLiteral("TChanged"));
    editor.document.EndEdit();
    QCoreApplication::processEvents();
    if (undo) state.ResumeTiming();
    else state.PauseTiming();
    editor.document.Undo();
    QCoreApplication::processEvents();
    if (!undo) state.ResumeTiming();
  }
  state.SetLabel(undo ? "its undo" : "one answer's value, the tree expanded");
}

} // namespace

BENCHMARK(BM_OpenDictionary)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ExpandAll)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_SortSiblings)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Paste)->Unit(benchmark::kMillisecond)->Iterations(2);
// Ten iterations here, against two elsewhere, because a single edit is short.
BENCHMARK(BM_EditValue)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);
