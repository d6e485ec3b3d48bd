// SPDX-License-Identifier: GPL-3.0-or-later
// glossmith_screens: builds named states of the main window in a temporary program folder and
// writes a picture of the screen for each: `glossmith_screens OUTDIR LINES.txt NAME...`.
// scripts/screenshot runs it under a virtual X server.
#include "documents/InsFiles.h"
#include "engine/EngineStores.h"
#include "formats/LangFrm.h"
#include "model/EO.h"
#include "model/Functions.h"
#include "shell/ColDocument.h"
#include "shell/Shell.h"
#include "ui/base/Commands.h"
#include "ui/collection/ColFrame.h"
#include "ui/collection/ColModel.h"
#include "ui/container/ConFrame.h"
#include "ui/container/ConModel.h"
#include "ui/dictionary/CellEditors.h"
#include "ui/dictionary/DicEditing.h"
#include "ui/dictionary/DicFrame.h"
#include "ui/dictionary/DicModel.h"
#include <QHeaderView>
#include "ui/dictionary/ValueDialog.h"
#include "ui/dictionary/DicDialog.h"
#include "ui/dictionary/EODialog.h"
#include "ui/dictionary/LinkDialog.h"
#include "ui/dictionary/VarDialog.h"
#include <QTabWidget>
#include <QTreeView>
#include "engine/Session.h"
#include "model/DicFiles.h"
#include "model/DicTextForm.h"
#include "shell/DicIniFile.h"
#include "shell/Fields.h"
#include "ui/base/Panels.h"
#include "ui/chars/CharForm.h"
#include "ui/chars/CharGrid.h"
#include "ui/controls/FileDialogs.h"
#include "ui/controls/IconList.h"
#include "ui/generator/GenDialog.h"
#include "ui/generator/GenRun.h"
#include "ui/generator/ParamList.h"
#include "ui/generator/ParseList.h"
#include "ui/generator/ParseModel.h"
#include "ui/generator/ResultList.h"
#include "ui/generator/ResultModel.h"
#include "ui/generator/SetPanel.h"
#include "ui/learn/LearnDialog.h"
#include "ui/library/InstallDialog.h"
#include "ui/library/PkgDialog.h"
#include "ui/main/MainFrm.h"
#include "ui/main/OptionsDialog.h"
#include "ui/main/ViewDialog.h"
#include <QElapsedTimer>
#include <QTimer>

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QToolTip>
#include <QTreeView>
#include <QTreeWidget>

namespace {

// Pumps the event loop in 20 ms slices for about ms milliseconds so that layouts, timers and
// repaints finish before a picture is taken. The pass count is ms / 20 rounded down: the default
// 400 gives 20 passes, 150 gives 7, and anything under 20 gives none.
void Settle(int ms = 400) {
  for (int i = 0; i < ms / 20; ++i) {
    QCoreApplication::processEvents();
    QThread::msleep(20);
  }
}

// Grabs the whole primary screen (window id 0) rather than one widget, so dialogs, dropped lists
// and tooltips over the main window appear too. The picture goes to OUTDIR/name.png. Callers pass
// settle false when they have already waited, or when more waiting would let a timed state change,
// such as a running generation or a tooltip.
void Save(const QString& dir, const QString& name, bool settle = true) {
  if (settle) Settle();
  QScreen* screen = QGuiApplication::primaryScreen();
  screen->grabWindow(0).save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// A collection of generated lines with ratings, check marks and hints.
void OpenSampleCollection(gs::TMainForm& window, const QString& linesFile) {
  // The new collection document comes from the main window's document list; the static_cast takes
  // for granted that New with ftCollection hands back a TColDocument.
  auto& doc = static_cast<gs::TColDocument&>(*window.Documents().New(gs::ftCollection, true));
  doc.ImportFile(linesFile);
  gs::TColFile& file = doc.Collection();
  // Every per-line change sits between BeginGroup and EndGroup of the document history, so the
  // changes are grouped together.
  doc.History().BeginGroup();
  for (int i = 0; i < file.Count(); ++i) {
    gs::TColLine& line = file.Line(i);
    // Ratings cycle through 0 to 5: for i = 0..6, (i * 7) % 6 gives 0, 1, 2, 3, 4, 5, 0. Every
    // third line, starting with the first, is checked.
    line.SetRating(quint8((i * 7) % 6));
    line.SetChecked(i % 3 == 0);
    if (i % 4 == 1) line.SetGroup(i % 8 == 1 ? QStringLiteral("Elves") : QStringLiteral("Dwarves"));
    if (i % 5 == 2) {
      gs::TLangStr hint;
      hint.SetCurrentText(QStringLiteral("A name for the ruler of the northern hold, kept for the second chapter of the campaign."));
      line.SetHint(hint);
    }
  }
  doc.History().EndGroup();
  // The title and the marks are set after the import. UpdateView then makes the frame show them.
  doc.Collection().Info().Title().SetCurrentText(QStringLiteral("Names from the samples"));
  doc.UpdateView();
}

void ShowHintTooltip(gs::TMainForm& window) {
  // Works on the frame of the active document. When that frame is not a collection frame, nothing
  // is shown.
  auto* frame = qobject_cast<gs::TColDoc*>(window.FrameOf(window.Documents().Active()));
  if (!frame) return;
  gs::TColModel& model = frame->Model();
  // Walks the rows to the first one whose HintRole text is nonempty. That row is selected and made
  // current, and its tooltip is shown at the centre of its first cell. The function returns after
  // the first hinted row and does nothing when no row has a hint.
  for (int row = 0; row < model.rowCount(); ++row) {
    if (model.index(row, 0).data(gs::TColModel::HintRole).toString().isEmpty()) continue;
    QTreeView& list = frame->List();
    list.selectionModel()->select(model.index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list.setCurrentIndex(model.index(row, 0));
    Settle(200);
    const QRect rect = list.visualRect(model.index(row, 0));
    const QPoint local = rect.center();
    // mapToGlobal turns the viewport-local cell centre into screen coordinates, which both
    // QCursor::setPos and QToolTip::showText expect.
    QCursor::setPos(list.viewport()->mapToGlobal(local));
    QToolTip::showText(list.viewport()->mapToGlobal(local), model.index(row, 0).data(Qt::ToolTipRole).toString(),
                       list.viewport());
    return;
  }
}

// The file dialogs answer with files chosen beforehand while it lives.
class TInsertAnswer : public gs::TFileDialogs {
public:
  // The object registers itself as the program's file dialogs when constructed and clears the
  // registration with nullptr when destroyed, so the preset answers hold only for its scope.
  // OpenFiles returns the preset list whatever it is asked; SaveFile and Folder return empty
  // strings.
  explicit TInsertAnswer(QStringList files) : m_files(std::move(files)) { gs::SetFileDialogs(this); }
  ~TInsertAnswer() override { gs::SetFileDialogs(nullptr); }
  QStringList OpenFiles(QWidget*, const QString&, const QString&, const QStringList&, bool) override { return m_files; }
  QString SaveFile(QWidget*, const QString&, const QString&, const QStringList&, const QString&) override { return {}; }
  QString Folder(QWidget*, const QString&, const QString&) override { return {}; }

private:
  QStringList m_files;
};

// The samples in the library, a collection of generated lines beside them, and the names
// sample as the master dictionary.
QDir SamplesFolder() {
  // The samples folder sits beside the executable. Every state that opens or installs a sample
  // reads from here.
  return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/samples"));
}

// Runs the master dictionary with count lines until the run ends (or ms have passed).
void RunAndWait(gs::TMainForm& window, gs::TShell& shell, int count, int ms) {
  Settle(40);  // the panels take a new master dictionary before the run
  // The line count is stored in the shell's fields before UpdateActions refreshes the command
  // states, and only then is GeneratorRun triggered.
  shell.Fields().SetCount(count);
  window.UpdateActions();
  window.Commands()["GeneratorRun"]->trigger();
  // Polls in 40 ms settles until the run reports it has stopped or ms milliseconds have passed.
  // With ms 0 the loop body never runs, so the call returns right after the trigger.
  QElapsedTimer clock;
  clock.start();
  while (window.Run().Running() && clock.elapsed() < ms) Settle(40);
}

void ShowGenPage(gs::TMainForm& window, gs::TShell& shell, int page) {
  // The page is kept in the shell settings, and ApplyView makes the window show it. Callers pass 1
  // in the parse states and 2 in the summary state.
  shell.Settings().genPanelPage = page;
  window.ApplyView();
}

// A parse as a dictionary with element functions leaves it: two groups and loose syllables.
void FillParse(gs::TShell& shell) {
  // Elements with an empty group name are ungrouped. Race and Gender repeat, so their texts occur
  // more than once.
  const std::pair<const char*, const char*> elements[] = {
      {"Race", "elf"}, {"Race", "elf"}, {"Race", "elf"}, {"Race", "dwarf"}, {"Race", "dwarf"}, {"Race", "human"},
      {"Gender", "f"}, {"Gender", "m"}, {"Gender", "m"}, {"", "ael"}, {"", "ael"}, {"", "ith"}, {"", "ora"},
      {"", "bel"}, {"", "  "}, {"", "12"}, {"", "7"}};
  for (int line = 0; line < 3; ++line) {
    gs::TParse parse;
    for (const auto& [group, text] : elements)
      if ((line + int(strlen(text))) % 3 != 0 || line == 0) parse.Add(QString::fromUtf8(group), QString::fromUtf8(text));
    const gs::TResultLine result{QStringLiteral("Line %1").arg(line + 1)};
    shell.Session().AddResult(&result, parse, 45000.0, 45000.0);
  }
}

void FillLibrary(gs::TShell& shell, const QString& linesFile, const QString& home) {
  const QDir samples = SamplesFolder();
  // Every .qdx and .qpc file directly in the samples folder is shown in the library.
  for (const QString& name : samples.entryList({QStringLiteral("*.qdx"), QStringLiteral("*.qpc")}, QDir::Files))
    shell.Library().ShowFile(samples.filePath(name));
  gs::TColFile collection;
  collection.Info().Title().SetEnglishText(QStringLiteral("Names for the northern hold"));
  collection.Info().SetAuthor(QStringLiteral("Ann Smith"));
  QFile lines(linesFile);
  // The collection takes one line per nonempty line of LINES.txt. If the file cannot be opened,
  // the collection is saved with no lines.
  if (lines.open(QIODevice::ReadOnly))
    for (const QByteArray& text : lines.readAll().split('\n'))
      if (!text.isEmpty()) {
        auto line = std::make_unique<gs::TColLine>();
        line->SetText(QString::fromUtf8(text));
        collection.Add(std::move(line));
      }
  // The collection is saved in the temporary home, so it is removed with the state's folder, and
  // is then shown in the library beside the samples.
  const QString file = QDir(home).filePath(QStringLiteral("northern-hold.qcu"));
  collection.SaveToFile(file);
  shell.Library().ShowFile(file);
  shell.AssignMasterDictionary(samples.filePath(QStringLiteral("names.qdx")));
}


// The names sample in the dictionary editor, fully expanded; null when it did not open.
gs::TDicDoc* OpenSampleDictionary(gs::TMainForm& window) {
  // After the open and a settle, the frame of the active document is taken to be the opened
  // dictionary. The tree is expanded only when that frame is a dictionary frame.
  window.OpenFiles({SamplesFolder().filePath(QStringLiteral("names.qdx"))});
  Settle();
  auto* frame = qobject_cast<gs::TDicDoc*>(window.FrameOf(window.Documents().Active()));
  if (frame) frame->Tree().expandAll();
  return frame;
}

// The properties of a sample dictionary on one of their pages, with the variable dialog and its
// editor options, or the link dialog, over them.
void ShowProperties(gs::TMainForm& window, gs::TShell& shell, const QString& out, const QString& name) {
  // The state name picks the sample and the page. dic-variables and variable use names.qdx on page
  // 1 with the variable list. dic-description uses titles.qdx on page 0. Every other name, link
  // included, uses titles.qdx on page 2. Pages other than 1 make the first row of the link list
  // current.
  const bool variables = name == u"dic-variables" || name == u"variable";
  window.OpenFiles({SamplesFolder().filePath(variables ? QStringLiteral("names.qdx") : QStringLiteral("titles.qdx"))});
  Settle();
  auto* frame = qobject_cast<gs::TDicDoc*>(window.FrameOf(window.Documents().Active()));
  if (!frame) return;
  gs::TDicFile& dic = frame->Document().Dictionary();
  // The dialog is a local object shown without exec, so it closes when the function returns. Each
  // picture is therefore taken inside this function, while the dialogs are still on screen.
  gs::TDicDialog dialog(&window, frame->Document().DisplayName(), SamplesFolder().path(), dic.Links(), dic.Info(), shell);
  dialog.move(40, 40);
  dialog.show();
  const int page = variables ? 1 : name == u"dic-description" ? 0 : 2;
  dialog.Pages()->setCurrentIndex(page);
  QTreeView* list = page == 1 ? dialog.VarList() : dialog.LinkList();
  list->setCurrentIndex(list->model()->index(0, 0));
  // UpdateCommands runs after the current row is set, so the dialog's commands reflect that row.
  dialog.UpdateCommands();
  if (name == u"variable") {
    // The first variable of the dialog's working copy opens in a variable dialog. Its editor
    // options open in a TEODialog over that. The const_cast lets the options dialog take the
    // variable dialog's options by non-const reference.
    const gs::TVariable& v = dialog.Working().Variables().Item(0);
    gs::TVarDialog var(&dialog, false, dialog.Working().Variables(), shell);
    var.SetVariable(v.name, v.title, *v.options, v.hint, v.isParameter);
    var.move(420, 80);
    var.show();
    gs::TEODialog options(&var, const_cast<gs::TEditorOptions&>(var.Options()), shell);
    options.move(760, 120);
    options.show();
    Save(out, name);
  } else if (name == u"link") {
    // The link dialog is given the first link of the dictionary's own links (dic.Links()), not the
    // property dialog's working copy.
    gs::TLinkDialog link(&dialog, *dic.Links().Link(0), dic.Links(), false, SamplesFolder().path(), shell);
    link.move(420, 120);
    link.show();
    Save(out, name);
  } else {
    Save(out, name);
  }
}

// The first node of a kind, depth first.
gs::TDicNode* FirstOfKind(gs::TDicNode& parent, quint8 kind) {
  // Pre-order search: each child is tested before its own subtree, and its subtree before later
  // siblings. The parent itself is never tested. Returns nullptr when nothing under parent has the
  // kind.
  for (int i = 0; i < parent.Count(); ++i) {
    if (parent.Child(i).Kind() == kind) return &parent.Child(i);
    if (gs::TDicNode* found = FirstOfKind(parent.Child(i), kind)) return found;
  }
  return nullptr;
}

// A selection of three answers, a disabled one, and the tooltip of a hint.
void ShowDictionary(gs::TDicDoc& frame) {
  gs::TDicDocument& doc = frame.Document();
  // The search starts at the root's second child. The state needs an order node there with at
  // least six children; otherwise nothing is changed.
  gs::TDicNode* order = FirstOfKind(doc.Dictionary().Root().Child(1), gs::nkOrder);
  if (!order || order->Count() < 6) return;
  // The sixth child is disabled. The selection spans children 1 to 3, from column 0 of child 1 to
  // column 2 of child 3. Child 3 is then made current with NoUpdate, so the selection stays as
  // set.
  doc.SetDisabled({&order->Child(5)}, true);
  gs::TDicModel& model = frame.Model();
  QItemSelection selection(model.IndexOf(&order->Child(1)), model.IndexOf(&order->Child(3), 2));
  frame.Tree().selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  frame.Tree().selectionModel()->setCurrentIndex(model.IndexOf(&order->Child(3)), QItemSelectionModel::NoUpdate);
  Settle(200);
  // The tooltip shown is that of the root's second child itself, placed at the centre of its cell.
  const QModelIndex hinted = model.IndexOf(&doc.Dictionary().Root().Child(1));
  const QPoint at = frame.Tree().visualRect(hinted).center();
  QCursor::setPos(frame.Tree().viewport()->mapToGlobal(at));
  QToolTip::showText(frame.Tree().viewport()->mapToGlobal(at), hinted.data(Qt::ToolTipRole).toString(), frame.Tree().viewport());
}

// A cell's editor open, its list dropped down.
void ShowPicker(gs::TDicDoc& frame, gs::TDicNode* node, int column, bool changeType) {
  // A null node does nothing. Otherwise the node is scrolled into view and its cell editor started
  // on the given column, with changeType passed through. After a short settle, every
  // TListCellEditor inside the viewport opens its list.
  if (!node) return;
  frame.Tree().scrollTo(frame.Model().IndexOf(node));
  frame.Editing().EditCell(frame.Model().IndexOf(node, column), changeType);
  Settle(200);
  for (auto* editor : frame.Tree().viewport()->findChildren<gs::TListCellEditor*>()) editor->OpenList();
}

} // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Glossmith"));
  QIcon::setFallbackThemeName(QStringLiteral("breeze"));
  gs::InitUiResources();
  QStringList args = QCoreApplication::arguments();
  // At least OUTDIR, LINES.txt and one state name are needed; otherwise the usage is printed and
  // the exit code is 2.
  if (args.size() < 4) {
    QTextStream(stderr) << "usage: glossmith_screens OUTDIR LINES.txt NAME...\n";
    return 2;
  }
  const QString out = args[1], lines = args[2];
  // mkpath creates the output folder together with any missing parents.
  QDir().mkpath(out);
  // The standard options, functions and engine stores are created once for all states. They are
  // freed in reverse order after the last state.
  gs::CreateStdOptions();
  gs::CreateStdFuncs();
  gs::CreateEngineStores();
  // This handler answers every message with No, so a state that raises one goes on without input.
  gs::SetMessageHandler([](const gs::TMsgData&, const QString&) { return gs::TMsgAnswer::No; });
  int status = 0;
  // Each state gets a fresh temporary home and shell, so no state sees another's settings or
  // files. The temporary folder is removed when home goes out of scope at the end of each pass.
  for (const QString& name : args.mid(3)) {
    QTemporaryDir home;
    gs::TShell shell({home.path(), home.path(), QStringLiteral("glossmith"), false, 1});
    // The windows in another language: GLOSSMITH_SCREEN_LANGUAGE names its file.
    if (const QString language = qEnvironmentVariable("GLOSSMITH_SCREEN_LANGUAGE"); !language.isEmpty())
      shell.SwitchLanguage(language);
    {
      // The window is declared after the shell inside an inner block, so it is destroyed before
      // the shell on every path, continue included.
      gs::TMainForm window(shell);
      window.move(0, 0);
      // The fixed position and size give every state the same frame on the screen.
      window.resize(1180, 720);
      window.show();
      Settle();
      // Each branch builds one state. Branches ending in continue take their own picture, often of
      // a dialog that lives only inside the branch, and skip the shared Save, CloseAll and
      // Shutdown at the bottom. The others fall through to that shared tail.
      if (name == u"main-left") {
        // both panels at the left, the library's place in the document area
      } else if (name == u"library") {
        FillLibrary(shell, lines, home.path());
        window.UpdateActions();
      } else if (name == u"container") {
        // The samples as the installer leaves them: a container and its files, opened.
        shell.UpdateStores([&] { shell.Packages().InstallFile(SamplesFolder().filePath(QStringLiteral("glossmith-samples.qpi")), true); });
        // The samples package is installed inside UpdateStores. The container is then opened from
        // the packages folder, not from the samples. The first child of the first top-level item
        // is made current.
        window.OpenFiles({QDir(shell.Folders().packagesDir).filePath(QStringLiteral("samples.qpc"))});
        Settle();
        if (auto* frame = qobject_cast<gs::TConDoc*>(window.FrameOf(window.Documents().Active()))) {
          frame->Tree().expandAll();
          frame->Tree().setCurrentIndex(frame->Model().index(0, 0, frame->Model().index(0, 0)));
        }
      } else if (name == u"results") {
        // The last session's lines on the Result page, some sent to a collection.
        QFile file(lines);
        // Every nonempty line of LINES.txt becomes a result with the same empty parse.
        gs::TParse parse;
        if (file.open(QIODevice::ReadOnly))
          for (const QByteArray& text : file.readAll().split('\n'))
            if (!text.isEmpty()) {
              const gs::TResultLine line{QString::fromUtf8(text)};
              shell.Session().AddResult(&line, parse, 45000.0, 45000.0);
            }
        gs::TResultList& results = window.Results();
        results.Model().Reload();
        // Rows 1, 2 and 5 (counted from zero) are selected and sent with SessionSend. Afterwards
        // only row 7 stays selected, so the sent rows are not the highlighted ones.
        for (int row : {1, 2, 5}) results.selectionModel()->select(results.model()->index(row, 0), QItemSelectionModel::Select);
        window.Commands()["SessionSend"]->trigger();
        results.selectionModel()->select(results.model()->index(7, 0), QItemSelectionModel::ClearAndSelect);
      } else if (name == u"gensettings") {
        // The master dictionary is assigned before the dialog is built, so the dialog opens with
        // names.qdx in place.
        shell.AssignMasterDictionary(SamplesFolder().filePath(QStringLiteral("names.qdx")));
        gs::TGenDialog dialog(&window, shell);
        dialog.show();
        Save(out, name);
        continue;
      } else if (name == u"options") {
        // The languages beside the one shown, else those of the (empty) program folder.
        const QString language = shell.Language().File().FileName();
        // When no language file is loaded, FileName is empty and the program's languages folder is
        // listed. Otherwise the folder that holds the current language file is listed.
        const QString folder = language.isEmpty() ? shell.Folders().languagesDir : QFileInfo(language).absolutePath();
        gs::TOptionsDialog dialog(&window, shell.Settings(), folder, language);
        dialog.show();
        Save(out, name);
        continue;
      } else if (name == u"preferences") {
        gs::TViewDialog dialog(&window, shell.Settings(), nullptr);
        dialog.show();
        Save(out, name);
        continue;
      } else if (name == u"install") {
        // The installer is only read from the samples folder; nothing is installed in this state.
        gs::TInsFile installer(SamplesFolder().filePath(QStringLiteral("glossmith-samples.qpi")));
        gs::TInstallDialog dialog(&window, installer, nullptr);
        dialog.show();
        Save(out, name);
        continue;
      } else if (name == u"packages") {
        // Installs the samples package first, so the package dialog has something to list.
        shell.UpdateStores([&] { shell.Packages().InstallFile(SamplesFolder().filePath(QStringLiteral("glossmith-samples.qpi")), true); });
        gs::TPkgDialog dialog(&window, shell, {&window.Documents(), &shell.Settings(), &shell.Recent(), &shell.AppIniFile(), &window.Commands(), {}});
        dialog.show();
        Save(out, name);
        continue;
      } else if (name == u"settings") {
        // The phrases sample as master dictionary: its parameters, one of them changed.
        shell.Library().ShowFile(SamplesFolder().filePath(QStringLiteral("phrases.qdx")));
        shell.AssignMasterDictionary(SamplesFolder().filePath(QStringLiteral("phrases.qdx")));
        // Gender is written into the dictionary's settings file, and MasterChanged makes the
        // settings panel reload. The cell at row 1, column 1 of the parameter list is made current
        // and focused.
        shell.DicIniFile().WriteValue(QStringLiteral("Gender"), QStringLiteral("m"));
        window.Settings().MasterChanged();
        window.AlignPanel(window.GenPanel(), 3);
        gs::TParamList& params = window.Settings().Params();
        params.setCurrentIndex(params.model()->index(1, 1));
        params.setFocus();
      } else if (name == u"parse") {
        FillParse(shell);
        window.AlignPanel(window.GenPanel(), 3);
        ShowGenPage(window, shell, 1);
        // The parse model is reloaded after FillParse has added to the session, so the list shows
        // those results. It is then expanded and sorted by count.
        window.Parse().Model().Reload();
        window.Parse().expandAll();
        window.Parse().SortBy(gs::pcCount);
      } else if (name == u"parse-send") {
        // The Race elements sent with Enter: a new dictionary shows their block open and selected.
        FillParse(shell);
        window.AlignPanel(window.GenPanel(), 3);
        ShowGenPage(window, shell, 1);
        gs::TParseList& list = window.Parse();
        list.Model().Reload();
        list.expandAll();
        list.SortBy(gs::pcCount);
        // Every child row of the first top-level row under the count sort is added to the
        // selection. A Return key press is then sent directly to the focused list with sendEvent.
        const QModelIndex race = list.model()->index(0, 0);
        for (int row = 0; row < list.model()->rowCount(race); ++row)
          list.selectionModel()->select(list.model()->index(row, 0, race), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        list.setFocus();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&list, &enter);
      } else if (name == u"summary") {
        shell.AssignMasterDictionary(SamplesFolder().filePath(QStringLiteral("names.qdx")));
        // Generates up to 4000 lines, waiting at most 20 s, before Analyse is triggered.
        RunAndWait(window, shell, 4000, 20000);
        // The distinct lines possible come from Generator, Analyse.
        window.UpdateActions();
        window.Commands()["GeneratorAnalyse"]->trigger();
        window.AlignPanel(window.GenPanel(), 3);
        ShowGenPage(window, shell, 2);
      } else if (name == u"progress") {
        // A long run: the progress display stands in for the rows once it is due.
        shell.AssignMasterDictionary(SamplesFolder().filePath(QStringLiteral("names.qdx")));
        // Asks for 50,000,000 lines but waits only 2.5 s, so the run is still going when the
        // picture is taken without settling.
        RunAndWait(window, shell, 50000000, 2500);
        Save(out, name, false);
        window.Commands()["GeneratorTerminate"]->trigger();
        RunAndWait(window, shell, 0, 0);
        while (window.Run().Running()) Settle(40);
        window.Documents().CloseAll();
        continue;
      } else if (name == u"error") {
        // A try fails in a condition: the error window shows the failure and the node path as
        // the editor draws it (a selector's sign, a blank answer in grey, a hint mark, the
        // condition's three columns).
        gs::TDicFile failing;
        // The built dictionary has one path: a selector on Chance with >= and a case of 100000, a
        // random order, and a blank answer with a hint. Under the answer is a condition that
        // divides 100 by 0 and compares the result with 3.
        gs::BuildDictionary(gs::ParseJson(QStringLiteral(R"({"nodes": [{"request": "Word", "children": [
            {"kind": "selector", "value": {"call": "Chance"}, "sign": ">=", "children": [
              {"kind": "case", "value": "100000", "children": [
                {"order": "Random", "children": [
                  {"kind": "answer", "value": " ", "hint": "A blank word now and then.", "children": [
                    {"kind": "condition", "value": {"call": "Divide", "args": {"Value1": "100", "Value2": "0"}},
                     "sign": "<", "value2": "3"}]}]}]}]}]}]})")),
                            home.path(), failing);
        const QString file = QDir(home.path()).filePath(QStringLiteral("failing.qdx"));
        failing.SaveToFile(file);
        shell.AssignMasterDictionary(file);
        // The timer is armed before the run because the error window is found through
        // activeModalWidget. The picture is taken 1.5 s later, and closing that window then lets
        // RunAndWait return.
        QTimer::singleShot(1500, [&] {
          Save(out, name, false);
          // Closing the window is Terminate.
          if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
        });
        // Asks for 3 lines and waits up to 10 s. The state continues without the shared tail.
        RunAndWait(window, shell, 3, 10000);
        continue;
      } else if (name == u"open-dialog") {
        // File, Open through the real dialog, in the samples' folder.
        shell.Settings().openDir = SamplesFolder().absolutePath();
        // The timer is set before FileOpen is triggered. 1.2 s later the open dialog is pictured
        // and closed through activeModalWidget.
        QTimer::singleShot(1200, [&] {
          Save(out, name, false);
          if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
        });
        window.Commands()["FileOpen"]->trigger();
        continue;
      } else if (name == u"settings-long") {
        // A parameter whose caption is longer than the panel: the boundary can be dragged.
        gs::TDicFile dic;
        // One integer parameter limited to 1 to 5 has a long caption. A fixed pick-list parameter
        // has a short one. The dictionary itself has a single answer.
        gs::BuildDictionary(gs::ParseJson(QStringLiteral(
            R"({"title": "Ship names", "variables": [)"
            R"({"name": "Syllables", "title": "Number of syllables in the family name", "options": {"style": "integer", "minimal": 1, "maximal": 5, "default": "2"}},)"
            R"({"name": "Sea", "title": "Sea", "options": {"fixed": true, "default": "north", "pickList": ["north", "south"]}}],)"
            R"("nodes": [{"request": "Line", "children": [{"kind": "answer", "value": "Wave"}]}]})")),
                            home.path(), dic);
        const QString file = QDir(home.path()).filePath(QStringLiteral("ships.qdx"));
        dic.SaveToFile(file);
        shell.AssignMasterDictionary(file);
        window.Settings().MasterChanged();
        window.AlignPanel(window.GenPanel(), 3);
      } else if (name == u"container-insert") {
        // A file new to the library inserted into an open folder: the tree stays as it was and
        // the new item is selected in view.
        window.OpenFiles({SamplesFolder().filePath(QStringLiteral("samples.qpc"))});
        Settle();
        auto* frame = qobject_cast<gs::TConDoc*>(window.FrameOf(window.Documents().Active()));
        if (frame) {
          frame->Tree().expandAll();
          const QString fresh = QDir(home.path()).filePath(QStringLiteral("fresh names.qcu"));
          // An empty collection is saved in home as fresh names.qcu. While answer lives, the open
          // dialog of InsertSibling returns that file. answer is destroyed at the end of the if
          // block, after the settle.
          gs::TColFile col;
          col.Info().Title().SetEnglishText(QStringLiteral("Fresh names"));
          col.SaveToFile(fresh);
          TInsertAnswer answer({fresh});
          frame->Tree().setCurrentIndex(frame->Model().index(0, 0, frame->Model().index(0, 0)));
          frame->Run("InsertSibling");
          Settle();
        }
      } else if (name == u"learn-dialog" || name == u"learnt") {
        // Town names typed into File, New, Dictionary from Examples..., then the dictionary it
        // learnt open in the editor.
        const QString towns = QStringLiteral("Aberaeron\nAberdare\nAbergele\nAberystwyth\nBangor\nBarmouth\nBrecon\n\n"
                                             "Caernarfon\nCardigan\nConwy\nDenbigh\nHarlech\nLlandudno\nLlanelli\nBangor\n");
        // The towns text holds one blank line and Bangor twice.
        gs::TLearnDialog dialog(&window, home.path());
        dialog.findChild<QPlainTextEdit*>(QStringLiteral("text"))->setPlainText(towns);
        dialog.findChild<QLineEdit*>(QStringLiteral("title"))->setText(QStringLiteral("Welsh towns"));
        // Check runs on the filled fields both before the dialog is shown (learn-dialog) and
        // before accept (learnt).
        dialog.Check();
        if (name == u"learn-dialog") {
          dialog.move(60, 60);
          dialog.show();
          Save(out, name);
          continue;
        }
        // After accept, the file the dialog wrote is opened and expanded four levels deep from the
        // top.
        dialog.accept();
        window.OpenFiles({dialog.ResultFile()});
        Settle();
        if (auto* frame = qobject_cast<gs::TDicDoc*>(window.FrameOf(window.Documents().Active()))) {
          frame->Tree().expandToDepth(4);
          frame->Tree().scrollToTop();
        }
        Save(out, name);
        window.Documents().CloseAll();
        continue;
      } else if (name == u"preview-error" || name == u"preview-large") {
        // The preview of a dictionary some of whose lines fail (a division by zero in a
        // condition), or of one with 100,000 answers.
        QString json;
        // Three answers in a random order; only the third carries the condition that divides 100
        // by 0.
        if (name == u"preview-error") {
          json = QStringLiteral(R"({"nodes": [{"request": "Word", "children": [{"order": "Random", "children": [
              {"kind": "answer", "value": "Ardil"}, {"kind": "answer", "value": "Belmor"},
              {"kind": "answer", "value": "Cirdan", "children": [
                {"kind": "condition", "value": {"call": "Divide", "args": {"Value1": "100", "Value2": "0"}},
                 "sign": "<", "value2": "3"}]}]}]}]})");
        } else {
          // Two blocks of 50,000: a node holds at most 65,535 children.
          QStringList blocks;
          for (int b = 0; b < 2; ++b) {
            QStringList answers;
            // Numbers run across both blocks as b * 50000 + i, so the names are Name0 to
            // Name99999.
            for (int i = 0; i < 50000; ++i) answers << QStringLiteral(R"({"kind": "answer", "value": "Name%1"})").arg(b * 50000 + i);
            blocks << QStringLiteral(R"({"order": "Random", "children": [)") + answers.join(u',') + QStringLiteral("]}");
          }
          // Both blocks go under one random order inside the Word request.
          json = QStringLiteral(R"({"nodes": [{"request": "Word", "children": [{"order": "Random", "children": [)") +
                 blocks.join(u',') + QStringLiteral("]}]}]}");
        }
        gs::TDicFile dic;
        gs::BuildDictionary(gs::ParseJson(json), home.path(), dic);
        // The dictionary is saved in home under the state's name, then opened and expanded one
        // level.
        const QString file = QDir(home.path()).filePath(name + QStringLiteral(".qdx"));
        dic.SaveToFile(file);
        window.OpenFiles({file});
        if (auto* frame = qobject_cast<gs::TDicDoc*>(window.FrameOf(window.Documents().Active()))) frame->Tree().expandToDepth(1);
        // The large preview gets 3 s to settle, the failing one 0.6 s, before the unsettled
        // picture is taken.
        Settle(name == u"preview-large" ? 3000 : 600);
        Save(out, name, false);
        window.Documents().CloseAll();
        continue;
      } else if (name == u"dictionary") {
        // When the sample does not open, no selection is made, but the picture is still taken.
        if (gs::TDicDoc* frame = OpenSampleDictionary(window)) ShowDictionary(*frame);
        Settle(150);
        Save(out, name, false);
        window.Documents().CloseAll();
        continue;
      } else if (name == u"show-origin") {
        // Session, Show Origin on a result line: its answers selected in the dictionary.
        shell.AssignMasterDictionary(SamplesFolder().filePath(QStringLiteral("names.qdx")));
        // Generates 40 lines and waits for the result sorter before making row 3 current, so the
        // row index refers to the sorted list.
        RunAndWait(window, shell, 40, 20000);
        gs::TResultList& results = window.Results();
        results.Model().WaitForSorter();
        Settle(40);
        results.selectionModel()->setCurrentIndex(results.model()->index(3, 0), QItemSelectionModel::ClearAndSelect);
        window.UpdateActions();
        window.Commands()["SessionShowOrigin"]->trigger();
        Settle(150);
        Save(out, name, false);
        window.Documents().CloseAll();
        continue;
      } else if (name == u"result-seeds") {
        // The Result page with its seed column: three lines re-rolled, each with its seed.
        shell.AssignMasterDictionary(SamplesFolder().filePath(QStringLiteral("names.qdx")));
        RunAndWait(window, shell, 40, 20000);
        gs::TResultList& results = window.Results();
        results.Model().WaitForSorter();
        Settle(40);
        // Rows 2, 5 and 8 are re-rolled and the seed column is toggled on. Row 5 is then made
        // current alone.
        for (int row : {2, 5, 8}) results.selectionModel()->select(results.model()->index(row, 0), QItemSelectionModel::Select);
        window.UpdateActions();
        window.Commands()["SessionReroll"]->trigger();
        window.Commands()["GenPanelSeedColumn"]->trigger();
        results.selectionModel()->setCurrentIndex(results.model()->index(5, 0), QItemSelectionModel::ClearAndSelect);
        Settle(100);
      } else if (name == u"dictionary-reach") {
        // Generator, Analyse on the master dictionary: its editor with the Reach column.
        shell.AssignMasterDictionary(SamplesFolder().filePath(QStringLiteral("places.qdx")));
        window.UpdateActions();
        window.Commands()["GeneratorAnalyse"]->trigger();
        if (auto* frame = qobject_cast<gs::TDicDoc*>(window.FrameOf(window.Documents().Active()))) {
          frame->Tree().expandAll();
          frame->Tree().header()->resizeSection(gs::TDicModel::cValue2, 60);
        }
        Settle(150);
        Save(out, name, false);
        window.Documents().CloseAll();
        continue;
      } else if (name.startsWith(u"picker-") || name == u"cell-text") {
        gs::TDicDoc* frame = OpenSampleDictionary(window);
        if (frame) {
          gs::TDicDocument& doc = frame->Document();
          gs::TDicNode& root = doc.Dictionary().Root();
          // answer is the first answer under the root's second child, found before any insertion.
          gs::TDicNode* answer = FirstOfKind(root.Child(1), gs::nkAnswer);
          // picker-logic and picker-requisite first insert a new child (a logic node under the
          // answer, a requisite under the root's second child) and edit that. picker-function
          // passes changeType true. cell-text and any other picker- name edit the answer's column
          // 0.
          if (name == u"picker-request") ShowPicker(*frame, &root.Child(1), 0, false);
          else if (name == u"picker-order") ShowPicker(*frame, FirstOfKind(root, gs::nkOrder), 0, false);
          else if (name == u"picker-sign") ShowPicker(*frame, FirstOfKind(root, gs::nkCondition), 1, false);
          else if (name == u"picker-function") ShowPicker(*frame, answer, 0, true);
          else if (name == u"picker-logic") ShowPicker(*frame, doc.InsertChild(*answer, gs::nkLogic), 0, false);
          else if (name == u"picker-requisite") ShowPicker(*frame, doc.InsertChild(root.Child(1), gs::nkRequisite), 0, false);
          else ShowPicker(*frame, answer, 0, false);
        }
        Settle(300);
        Save(out, name, false);
        // The dropped list is closed as a popup before the documents are closed.
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        window.Documents().CloseAll();
        continue;
      } else if (name.startsWith(u"dic-") || name == u"variable" || name == u"link") {
        ShowProperties(window, shell, out, name);
        window.Documents().CloseAll();
        continue;
      } else if (name == u"value-dialog") {
        // A call with arguments, one of them a call itself, in the value dialog.
        if (gs::TDicDoc* frame = OpenSampleDictionary(window)) {
          gs::TDicDocument& doc = frame->Document();
          gs::TDicNode* answer = FirstOfKind(doc.Dictionary().Root().Child(1), gs::nkAnswer);
          // Inside one BeginEdit/EndEdit pair, the answer's Value1 becomes a Replace call, and
          // that call's first argument becomes a Word call. Each edit result is 'F' followed by
          // the function's edit token.
          gs::TValue& value = *answer->Value1();
          doc.BeginEdit();
          doc.ApplyEditResult(value, u'F' + doc.EditToken(gs::StdFuncs().Get(gs::fnReplace)));
          doc.ApplyEditResult(value.Arg(0), u'F' + doc.EditToken(gs::StdFuncs().Get(gs::fnWord)));
          doc.EndEdit();
          // The value dialog opens on the edited value with its tree fully expanded, and the
          // picture is taken while it is shown.
          gs::TValueDialog dialog(&window, doc, value, nullptr, false);
          dialog.show();
          dialog.Tree()->expandAll();
          Save(out, name);
        }
        window.Documents().CloseAll();
        continue;
      } else if (name == u"chars") {
        // The characters window over the main window, a cell of the default set focused.
        window.Commands()["ToolsChars"]->trigger();
        Settle(200);
        window.Chars().activateWindow();
        window.Chars().Grid().setFocus();
        window.Chars().Grid().FocusPosition(13);
      } else if (name == u"panels-top-bottom") {
        // The settings panel is aligned with 2 and the generator panel with 3.
        window.AlignPanel(window.SetPanel(), 2);
        window.AlignPanel(window.GenPanel(), 3);
      } else if (name == u"collection") {
        // phrases.qdx is assigned as master before the collection opens.
        shell.AssignMasterDictionary(SamplesFolder().filePath(QStringLiteral("phrases.qdx")));
        OpenSampleCollection(window, lines);
        Settle();
        ShowHintTooltip(window);
        Settle(150);
        Save(out, name, false);
        // The first document's history is marked saved after the picture, so the sample marks made
        // by OpenSampleCollection count as saved when the documents close.
        window.Documents().Item(0).History().MarkSaved();
        window.Documents().CloseAll();
        continue;
      } else {
        // An unknown name is reported and sets the exit code to 2, but the remaining names still
        // run.
        QTextStream(stderr) << "glossmith_screens: no state named " << name << "\n";
        status = 2;
        continue;
      }
      // Shared tail for the branches that fall through: settle, picture, close every document.
      Save(out, name);
      window.Documents().CloseAll();
    }
    // Only branches that reach the end of the inner block call Shutdown; those ending in continue
    // skip it.
    shell.Shutdown();
  }
  // Freed in the reverse order of creation.
  gs::FreeEngineStores();
  gs::FreeStdFuncs();
  gs::FreeStdOptions();
  return status;
}
