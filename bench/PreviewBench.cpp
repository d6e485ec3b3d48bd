// SPDX-License-Identifier: GPL-3.0-or-later
// The dictionary editor's preview at work, in the window (offscreen):
// - EditToNewSamples: from an edit of an answer in an ordinary dictionary (the forest names
//   sample) until the preview shows the samples of the edited tree (the goal: within 200 ms);
// - LongestGapWhileEditing: a dictionary of 100,020 nodes with the preview shown, edited twenty
//   times a tenth of a second apart: the longest time the window's event loop went without
//   turning (a 1 ms timer's ticks), each edit's own work and the preview's snapshots included
//   (the goal: under 50 ms), reported as the counter max_gap_ms.
#include "model/DicFiles.h"
#include "model/DicTextForm.h"
#include "platform/TextDecode.h"
#include "shell/DicDocument.h"
#include "shell/Shell.h"
#include "ui/base/Commands.h"
#include "ui/dictionary/DicFrame.h"
#include "ui/dictionary/PreviewModel.h"
#include "ui/dictionary/PreviewPane.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

using namespace gs;

namespace {

QString Saved(const QTemporaryDir& dir, const QString& json, const char* name) {
  TDicFile dic;
  BuildDictionary(ParseJson(json), dir.path(), dic);
  const QString file = dir.filePath(QString::fromLatin1(name));
  dic.SaveToFile(file);
  return file;
}

const QString& NamesSample() {
  static QTemporaryDir dir;
  static const QString file = [] {
    QFile json(QStringLiteral(GLOSSMITH_SAMPLES_SOURCE "/names.json"));
    json.open(QIODevice::ReadOnly);
    return Saved(dir, DecodeText(json.readAll()).text, "names.qdx");
  }();
  return file;
}

// Ten requests, each a random block of 10,000 answers.
const QString& BigDictionary() {
  static QTemporaryDir dir;
  static const QString file = [] {
    const char* const requests[] = {"Line", "Word", "Spacer", "Line Separation", "Part Count",
                                    "Part", "Template", "Word Length", "Inset", "Rating"};
    QString json = QStringLiteral(R"({"type": "dictionary", "nodes": [)");
    for (int r = 0; r < 10; ++r) {
      json += QStringLiteral(R"(%1{"request": "%2", "children": [{"kind": "order", "order": "Random", "children": [)")
                  .arg(r ? u"," : u"")
                  .arg(QLatin1StringView(requests[r]));
      for (int a = 0; a < 10000; ++a)
        json += QStringLiteral(R"(%1{"kind": "answer", "value": "Name %2"})").arg(a ? u"," : u"").arg((a * 7919) % 10000);
      json += QStringLiteral("]}]}");
    }
    json += QStringLiteral("]}");
    return Saved(dir, json, "big.qdx");
  }();
  return file;
}

struct TEditor {
  explicit TEditor(const QString& file)
      : shell({home.path(), home.path(), QStringLiteral("glossmith"), false, 1}),
        commands(&window),
        frame(document, shell, {nullptr, &shell.Settings(), nullptr, nullptr, &commands, {}}) {
    document.LoadFromFile(file);
    frame.resize(1000, 700);
    frame.show();
    Settle();
  }
  TPreviewPane& Pane() { return frame.PreviewPane(); }
  // Until the preview asked for has come.
  void Settle() {
    QElapsedTimer clock;
    clock.start();
    while ((Pane().Preview().Pending() || Pane().Preview().Busy()) && clock.elapsed() < 60000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  // An edit of the answer at path, as the in-place editor makes it.
  void Edit(TDicNode& answer, const QString& text) {
    document.BeginEdit();
    document.ApplyEditResult(*answer.Value1(), u'T' + text);
    document.EndEdit();
  }
  QTemporaryDir home;
  TShell shell;
  QWidget window;
  TCommands commands;
  TDicDocument document;
  TDicDoc frame;
};

// The first answer of the tree.
TDicNode* FirstAnswer(TDicNode& node) {
  for (int i = 0; i < node.Count(); ++i) {
    TDicNode& child = node.Child(i);
    if (child.Kind() == nkAnswer) return &child;
    if (TDicNode* found = FirstAnswer(child)) return found;
  }
  return nullptr;
}

void BM_EditToNewSamples(benchmark::State& state) {
  TEditor editor(NamesSample());
  TDicNode* answer = FirstAnswer(editor.document.Dictionary().Root());
  int n = 0;
  for (auto _ : state) {
    const quint64 revision = editor.document.Dictionary().Revision();
    QElapsedTimer clock;
    clock.start();
    editor.Edit(*answer, QStringLiteral("x%1").arg(++n));
    while (editor.Pane().Model().Result().revision == revision ||
           editor.Pane().Model().Result().revision != editor.document.Dictionary().Revision())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
  }
  state.SetLabel("forest names, 12 samples");
}

void BM_LongestGapWhileEditing(benchmark::State& state) {
  TEditor editor(BigDictionary());
  TDicNode& block = editor.document.Dictionary().Root().Child(0).Child(0);
  qint64 worst = 0;
  for (auto _ : state) {
    qint64 longest = 0;
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    QTimer ticks;
    ticks.setInterval(1);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
      const qint64 now = clock.nsecsElapsed();
      longest = std::max(longest, now - last);
      last = now;
    });
    int edits = 0;
    QTimer editing;
    editing.setInterval(100);
    QObject::connect(&editing, &QTimer::timeout, [&] {
      if (edits < 20) editor.Edit(block.Child(edits * 97), QStringLiteral("Edited %1").arg(edits));
      ++edits;
    });
    ticks.start();
    editing.start();
    last = clock.nsecsElapsed();
    while (edits < 22) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    editor.Settle();
    ticks.stop();
    editing.stop();
    worst = std::max(worst, longest);
    state.SetIterationTime(double(longest) / 1e9);
  }
  state.counters["max_gap_ms"] = double(worst) / 1e6;
  state.SetLabel("100,020 nodes, 20 edits, preview shown");
}

} // namespace

BENCHMARK(BM_EditToNewSamples)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_LongestGapWhileEditing)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
