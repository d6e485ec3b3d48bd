// SPDX-License-Identifier: GPL-3.0-or-later
// The container editor over 100,000 items in nested folders: opening, expanding a folder of
// 10,000 items, sorting those 10,000 siblings and pasting 10,000 items, with the undo of each.
#include "documents/ConFiles.h"
#include "shell/Buffers.h"
#include "shell/ConDocument.h"
#include "shell/Shell.h"
#include "ui/base/Commands.h"
#include "ui/container/ConFrame.h"
#include "ui/container/ConModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace gs;

namespace {

// These two constants set the container's shape: 10 folders of 10,000 files each, so 100,000 files
// plus the 10 folders, which is the 100,010 items in BM_OpenContainer's label.
constexpr int kFolders = 10, kPerFolder = 10000;

std::unique_ptr<TItem> FileItem(int i) {
  auto item = std::make_unique<TItem>(ikFile);
  TLangStr name;
  // Names are scrambled by multiplying by 7919 modulo 10,000. The two numbers share no factor, so
  // each of "Entry 0" to "Entry 9999" appears once per folder, in shuffled order. For example, i =
  // 1 gives "Entry 7919" and i = 2 gives "Entry 5838", which gives the sort real work.
  name.SetCurrentText(QStringLiteral("Entry %1").arg((i * 7919) % kPerFolder));
  item->SetName(name);
  item->SetFileName(QStringLiteral("/nowhere/file%1.qcu").arg(i));
  return item;
}

// Ten folders of 10,000 files each, saved once.
const QString& BigContainer() {
  // The static directory lives until the program ends, so the saved file stays on disk for every
  // benchmark. The lambda runs only on the first call, and later calls return the same path.
  static QTemporaryDir dir;
  static const QString file = [] {
    TConFile con;
    for (int f = 0; f < kFolders; ++f) {
      auto folder = std::make_unique<TItem>(ikFolder);
      TLangStr name;
      name.SetCurrentText(QStringLiteral("Folder %1").arg(f));
      folder->SetName(name);
      for (int i = 0; i < kPerFolder; ++i) folder->AddChild(FileItem(i));
      con.Root().AddChild(std::move(folder));
    }
    const QString name = dir.filePath("big.qpc");
    con.SaveToFile(name);
    return name;
  }();
  return file;
}

// Members are built in declaration order. home must exist before shell takes its path, window
// before commands takes its address, and document, shell and commands before frame uses them.
// Reordering these fields would hand unbuilt objects to the constructors.
struct TEditor {
  TEditor()
      : shell({home.path(), home.path(), QStringLiteral("glossmith"), false, 1}),
        commands(&window),
        frame(document, shell, {nullptr, &shell.Settings(), nullptr, nullptr, &commands, {}}) {
    document.SetLibrary(&shell.Library());
    frame.resize(800, 600);
    // The frame is shown so that the processEvents calls in the benchmarks include the tree's
    // layout and painting.
    frame.show();
  }
  QTemporaryDir home;
  TShell shell;
  QWidget window;
  TCommands commands;
  TConDocument document;
  TConDoc frame;
};

// Each iteration times a fresh editor being built, the load, and the events that follow. Tearing
// the editor down is paused out.
void BM_OpenContainer(benchmark::State& state) {
  const QString file = BigContainer();
  for (auto _ : state) {
    auto editor = std::make_unique<TEditor>();
    editor->document.LoadFromFile(file);
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(editor->frame.Model().rowCount());
    state.PauseTiming();
    editor.reset();
    state.ResumeTiming();
  }
  state.SetLabel("100,010 items");
}

void BM_ExpandFolder(benchmark::State& state) {
  TEditor editor;
  editor.document.LoadFromFile(BigContainer());
  // Row 0, column 0 at the top level is the first folder.
  const QModelIndex folder = editor.frame.Model().index(0, 0);
  for (auto _ : state) {
    editor.frame.Tree().expand(folder);
    QCoreApplication::processEvents();
    // The collapse runs paused, so every iteration expands the same 10,000 children from the same
    // collapsed state.
    state.PauseTiming();
    editor.frame.Tree().collapse(folder);
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  state.SetLabel("10,000 children");
}

void BM_SortSiblings(benchmark::State& state) {
  TEditor editor;
  editor.document.LoadFromFile(BigContainer());
  editor.frame.Tree().expand(editor.frame.Model().index(0, 0));
  // Argument 0 times the sort and argument 1 times its undo. The other step still runs, paused, so
  // each iteration starts from the loaded order.
  const bool undo = state.range(0) == 1;
  // The texts the window shows, as the frame sorts by them.
  const auto shown = [&editor](const TItem& item) { return editor.frame.Model().DisplayText(item); };
  for (auto _ : state) {
    // This is looked up anew each iteration: the first item of the first folder, whose 10,000
    // siblings are what the label counts.
    TItem& first = editor.document.Container().Root().Child(0).Child(0);
    if (!undo) editor.document.SortByName(first, shown);
    state.PauseTiming();
    if (undo) editor.document.SortByName(first, shown);
    state.ResumeTiming();
    if (undo) editor.document.Undo();
    state.PauseTiming();
    if (!undo) editor.document.Undo();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  state.SetLabel(undo ? "undo of sorting 10,000 siblings" : "10,000 siblings");
}

void BM_Paste(benchmark::State& state) {
  TEditor editor;
  editor.document.LoadFromFile(BigContainer());
  TItemList items;
  // The second folder's 10,000 children are copied once. Each iteration pastes them into the first
  // folder, then undoes the paste while paused.
  TItem& source = editor.document.Container().Root().Child(1);
  for (int i = 0; i < source.ChildCount(); ++i) items.push_back(&source.Child(i));
  TConDocument::CopyItems(items);
  for (auto _ : state) {
    editor.document.Paste(&editor.document.Container().Root().Child(0));
    QCoreApplication::processEvents();
    state.PauseTiming();
    editor.document.Undo();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  // The buffer is program-wide, so it is cleared to leave no copied items behind for later
  // benchmarks.
  ConBuffer().Clear();
  state.SetLabel("10,000 items into a folder of 10,000");
}

} // namespace

// Two iterations each, since every one of these benchmarks loads or changes a tree of 100,000
// items.
BENCHMARK(BM_OpenContainer)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ExpandFolder)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_SortSiblings)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Paste)->Unit(benchmark::kMillisecond)->Iterations(2);
