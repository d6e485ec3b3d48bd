// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/generator/RunControl.h"

#include "engine/Analysis.h"
#include "engine/DicFileList.h"
#include "engine/Session.h"
#include "formats/FileFilter.h"
#include "formats/FileMessages.h"
#include "formats/LangFrm.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "shell/AnalyseCommand.h"
#include "shell/ColDocument.h"
#include "shell/DicDocument.h"
#include "shell/Docs.h"
#include "shell/Settings.h"
#include "shell/Shell.h"
#include "ui/controls/FileDialogs.h"
#include "ui/controls/Title.h"
#include "ui/generator/AnalyseRun.h"
#include "ui/generator/GenDialog.h"
#include "ui/generator/GenProgress.h"
#include "ui/generator/GenRun.h"
#include "ui/generator/ParamList.h"
#include "ui/generator/ParseList.h"
#include "ui/generator/ParseModel.h"
#include "ui/generator/ParseSend.h"
#include "ui/generator/ResultList.h"
#include "ui/generator/ResultModel.h"
#include "ui/generator/ResultReroll.h"
#include "ui/generator/RowSync.h"
#include "ui/generator/SetPanel.h"
#include "ui/generator/SummaryList.h"
#include "ui/generator/SummaryModel.h"
#include "ui/base/Commands.h"
#include "ui/base/Panels.h"
#include "ui/dictionary/DicReach.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QProgressBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <optional>
#include <QToolButton>

namespace gs {

TRunControl::TRunControl(TShell& shell, TCommands& commands, TDocuments& documents, QMainWindow& window)
    : QObject(&window), m_shell(shell), m_commands(commands), m_documents(documents), m_window(window) {
  m_run = std::make_unique<TGenRun>(shell, &window);
  m_analyse = new TAnalyseRun(&window);
  m_run->OnRefresh = [this] { Refresh(); };
  m_run->OnFinished = [this] { Finished(); };
  m_progress = new QProgressBar(&window);
  m_progress->setRange(0, 100);
  m_progress->setMaximumWidth(160);
  m_progress->hide();
  window.statusBar()->addPermanentWidget(m_progress);
  BindCommands();
}

TRunControl::~TRunControl() {
  Shutdown();
}

void TRunControl::Shutdown() {
  // The run goes before the window it reports to: the generator is stopped and the thread
  // waited for. An analysis under way is given up and tells nobody.
  m_run.reset();
  m_analyse->OnDone = nullptr;
  m_analyse->OnFailed = nullptr;
  m_analyse->Cancel();
}

bool TRunControl::Running() const {
  return m_run && m_run->Running();
}

void TRunControl::Pause() {
  if (m_run) m_run->Pause();
}

void TRunControl::Resume() {
  if (m_run) m_run->Resume();
}

void TRunControl::Terminate() {
  if (m_run) m_run->Terminate();
}

void TRunControl::BuildPages(TPanel& genPanel, TSetPanel& setPanel) {
  m_genPanel = &genPanel;
  m_setPanel = &setPanel;
  m_results = new TResultList(*new TResultModel(m_shell.Session(), this), &genPanel);
  m_results->OnSend = [this] { SendResults(); };
  m_results->OnLineMenu = [this](const QPoint& at) { ShowLineMenu(at); };
  if (m_shell.Session().ResultCount() > 0) SortResults();  // the session read at start
  // One result a list line: the Result page and the List page keep to the same row.
  new TRowSync(*m_results, setPanel.ListView(), [this] {
    if (Running()) return false;
    const TSessionStats stats = m_shell.Session().Stats();
    const int lines = m_setPanel->ListView().model()->rowCount();
    return stats.ListMode != 0 && lines > 0 && int(stats.Amount) == lines && m_shell.Session().ResultCount() == lines;
  }, this);
  connect(m_results->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { Q_EMIT StateChanged(); });
  m_reroll = new TResultReroll(m_shell, *m_results, [this] { return Running(); }, this);
  m_reroll->OnChanged = [this] {
    m_shell.StoreSessionSoon();
    Q_EMIT StateChanged();
  };
  genPanel.AddPage(1234, u"No results yet.|Press Run to generate lines.", m_results);
  m_parse = new TParseList(*new TParseModel(m_shell.Session(), this), &genPanel);
  m_parse->OnSend = [this] {
    SendParseToDictionary(m_documents, m_parse->SelectedChoices());
    Q_EMIT StateChanged();
  };
  connect(m_parse->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { Q_EMIT StateChanged(); });
  genPanel.AddPage(1235, u"Nothing parsed yet.", m_parse);
  m_summary = new TSummaryModel(m_shell.Session(), [this] { return quint32(std::max(1, m_shell.Settings().tryCount)); }, this);
  // The figure holds while the master dictionary and its parameter values are the ones analysed.
  m_summary->SetPossible([this] {
    const TJobInputs inputs = m_shell.JobInputs();
    const bool same = m_possible.file == m_shell.Generator().DicFile() &&
                      m_possible.revision == (inputs.storedRevision ? inputs.storedRevision() : 0);
    return same ? m_possible.text : QString();
  });
  genPanel.AddPage(1236, u"No summary yet.", new TSummaryList(*m_summary, &genPanel));
  connect(&genPanel.Pages(), &QStackedWidget::currentChanged, this, [this] {
    RefreshPages(false);
    UpdateTitle();
  });
  BuildTitle();
}

void TRunControl::BindCommands() {
  TCommandContext& c = m_commands.Global();
  const auto ready = [this] { return !Running() && !m_shell.Generator().DicFile().isEmpty(); };
  // A dictionary in front runs itself; the master dictionary runs otherwise.
  const auto runnable = [this, ready] { return ready() || (!Running() && FrontDictionary()); };
  c.Bind("GeneratorRun", [this] { Start(false); }, runnable);
  c.Bind("GeneratorAppend", [this] { Start(true); }, runnable);
  c.Bind("GeneratorTerminate", [this] { Terminate(); }, [this] { return Running(); });
  // Shown only while a run is under way: a greyed command beside Run says nothing.
  m_commands["GeneratorTerminate"]->setVisible(false);
  c.Bind("GeneratorAnalyse", [this] { Analyse(); }, [this, ready] { return ready() && !m_analyse->Running(); });
  // Loading would empty the session a run is writing into; saving takes a consistent snapshot.
  c.Bind("SessionLoad", [this] { LoadSession(); }, [this] { return !Running(); });
  c.Bind("SessionSave", [this] { SaveSession(); });
  c.Bind("GeneratorSettings", [this] { ShowSettings(); });
  // The result page's selection goes to a collection wherever the focus is; a page that has
  // the focus and sends something else (the parse page) binds it itself.
  c.Bind("SessionSend", [this] { SendResults(); }, [this] { return m_results->selectionModel()->hasSelection(); });
  c.Bind("SessionShowOrigin", [this] { ShowOrigin(); }, [this] { return FocusedOriginState() == TLineOrigins::TState::Kept; });
  c.Bind("SessionReroll", [this] { m_reroll->Reroll(); }, [this] { return m_reroll && m_reroll->CanReroll(); });
  c.Bind("GenPanelSeedColumn", [this] { m_results->SetSeedsShown(!m_results->SeedsShown()); },
         {}, [this] { return m_results && m_results->SeedsShown(); });
}

void TRunControl::Analyse() {
  if (Running() || m_analyse->Running() || m_shell.Generator().DicFile().isEmpty()) return;
  m_setPanel->Params().EndEdit();
  // Read again first, as a run does: a dictionary that cannot be read has told the user why.
  TJobInputs inputs = m_shell.JobInputs();
  if (inputs.assignMaster && !inputs.assignMaster()) return;
  const QString file = m_shell.Generator().DicFile();
  const quint64 revision = inputs.storedRevision ? inputs.storedRevision() : 0;
  TAnalysisOptions options;
  try {
    options = JobAnalysisOptions(m_shell, *DicFileList().Get(file));
  } catch (const std::exception& e) {
    const QString text = FileErrorText(e, file, TFileErrorContext::Opening);
    ShowMessageText(msgWrongFormat, text.isEmpty() ? QString::fromUtf8(e.what()) : text);
    return;
  }
  options.timeout = m_shell.Generator().Timeout();
  m_analyse->OnDone = [this, file, revision](const TAnalysis& analysis) {
    m_window.statusBar()->showMessage(DistinctText(analysis));
    m_possible = {file, revision, PossibleText(analysis)};
    m_summary->Refresh();
    Q_EMIT StateChanged();
    if (OnAnalysed) OnAnalysed(analysis);
  };
  m_analyse->OnFailed = [this](const QString&, const QString& failure) {
    Q_EMIT StateChanged();
    if (!failure.isEmpty()) ShowMessageText(msgWrongFormat, failure);
  };
  m_analyse->Start(file, std::move(options));
  Q_EMIT StateChanged();
}

void TRunControl::ShowSettings() {
  m_setPanel->Params().EndEdit();
  TGenDialog dialog(&m_window, m_shell, Running());
  dialog.exec();
  Q_EMIT StateChanged();
}

// ---- The generator panel's title

void TRunControl::BuildTitle() {
  TTitle& title = m_genPanel->Title();
  const auto step = [this](int delta) {
    m_shell.Settings().genPanelPage = (m_genPanel->Page() + delta + 3) % 3;
    m_genPanel->SetPage(m_shell.Settings().genPanelPage);
    Q_EMIT StateChanged();
  };
  QToolButton* previous = title.AddButton(QStringLiteral("Previous"), QIcon::fromTheme(QStringLiteral("go-previous")), {});
  if (previous->icon().isNull()) previous->setArrowType(Qt::LeftArrow);
  connect(previous, &QToolButton::clicked, this, [step] { step(-1); });
  QToolButton* next = title.AddButton(QStringLiteral("Next"), QIcon::fromTheme(QStringLiteral("go-next")), {});
  if (next->icon().isNull()) next->setArrowType(Qt::RightArrow);
  connect(next, &QToolButton::clicked, this, [step] { step(1); });
  title.OnDoubleClick = [this] { m_commands["GeneratorRun"]->trigger(); };
  m_genPanel->OnMenu = [this](const QPoint& at) {
    QMenu menu;
    AddPanelItems(menu);
    m_commands.Update();
    menu.exec(at);
  };
  UpdateTitle();
}

void TRunControl::SetWindowParts(QMenu* panelMenu, std::function<void(QAction*)> setRunButton) {
  m_panelMenu = panelMenu;
  m_setRunButton = std::move(setRunButton);
}

void TRunControl::AddPanelItems(QMenu& menu) {
  m_commands.AddItems(&menu, {"GeneratorRun", "GeneratorAppend", "GeneratorTerminate", "-", "GeneratorSettings", "-"});
  if (m_panelMenu) menu.addActions(m_panelMenu->actions());
}

// The title names the page shown.
void TRunControl::UpdateTitle() {
  static const char16_t* const kPages[] = {u"Result", u"Parse", u"Summary"};
  const int page = std::clamp(m_genPanel->Page(), 0, 2);
  m_genPanel->Title().SetText(GetLangString(TLangSection::Captions, quint16(300 + page), QString::fromUtf16(kPages[page])));
}

// ---- Runs

TDicDocument* TRunControl::FrontDictionary() const {
  TDocument* active = m_documents.Active();
  return active && active->Kind() == ftDictionary ? static_cast<TDicDocument*>(active) : nullptr;
}

void TRunControl::Start(bool append) {
  m_setPanel->Params().EndEdit();
  TDicDocument* front = FrontDictionary();
  if (front) front->FinishEditing();
  TResultModel& model = m_results->Model();
  if (!append) model.Clear();  // before the session frees the lines
  // The dictionary in front runs as it stands in the editor; a saved one becomes the master.
  const bool becomesMaster = front && !front->FileName().isEmpty() && !SamePath(front->FileName(), m_shell.Generator().DicFile());
  const bool started = front ? m_run->StartEdited(append, front->Snapshot(), front->FileName()) : m_run->Start(append);
  if (!started) return model.Reload();
  if (front) {
    const quint16 id = becomesMaster ? 181 : 182;
    m_window.statusBar()->showMessage(FormatLang(LangString(TLangSection::Strings, id), {front->Caption()}), 8000);
  }
  model.SetPresort(m_shell.Settings().sort);
  model.SetRunning(true);
  // The job holds the session now: the pages take it on the next refresh.
  if (!append) m_parse->Model().Clear();
  m_commands["GeneratorTerminate"]->setVisible(true);
  if (m_setRunButton) m_setRunButton(m_commands["GeneratorTerminate"]);
  m_progress->setValue(0);
  m_progress->show();
  Q_EMIT StateChanged();
}

void TRunControl::RefreshPages(bool always) {
  if (always || m_genPanel->Page() == 1) m_parse->Model().Refresh();
  if (always || m_genPanel->Page() == 2) m_summary->Refresh();
}

void TRunControl::Refresh() {
  m_results->Model().Refresh();
  RefreshPages(false);
  const TSessionStats stats = m_shell.Session().Stats();
  const int percent = ProgressPercent(stats);
  m_progress->setValue(percent);
  if (m_results->ProgressShown() || ProgressDisplayDue(stats, Now()))
    m_results->ShowProgress(percent, ProgressStatus(stats));
}

// With "Sort result" on, the Result page shows the lines sorted by text. A million lines take
// a while to sort: off the window's thread. Lines made from the list stay in the list's order.
void TRunControl::SortResults() {
  TResultModel& model = m_results->Model();
  if (m_shell.Settings().sort && m_shell.Session().Stats().ListMode == 0) model.SortLater(Qt::AscendingOrder);
  else model.SetPresort(false);
}

void TRunControl::Finished() {
  if (m_setRunButton) m_setRunButton(m_commands["GeneratorRun"]);
  m_commands["GeneratorTerminate"]->setVisible(false);
  m_progress->hide();
  TResultModel& model = m_results->Model();
  model.Refresh();
  SortResults();
  // After the sort has started: the rows held back come sorted.
  model.SetRunning(false);
  m_results->HideProgress();
  RefreshPages(true);
  m_setPanel->RunEnded();
  // The lines are kept at once, against a crash.
  m_shell.StoreSessionSoon();
  Q_EMIT StateChanged();
}

// ---- Origins of result lines

int TRunControl::FocusedLine() const {
  const QModelIndex current = m_results->currentIndex();
  const QItemSelection selection = m_results->selectionModel()->selection();
  if (!current.isValid() || selection.size() != 1 || selection.front().height() != 1 || selection.front().top() != current.row())
    return -1;
  return m_results->Model().LineAt(current.row());
}

TLineOrigins::TState TRunControl::FocusedOriginState() const {
  const int line = FocusedLine();
  if (line < 0) return TLineOrigins::TState::None;
  const auto lock = m_shell.Session().Lock();
  return m_shell.Session().Origins().StateOf(line);
}

void TRunControl::ShowOrigin() {
  const int line = FocusedLine();
  if (line < 0) return;
  TLineOrigins::TOrigin origin;
  {
    const auto lock = m_shell.Session().Lock();
    origin = m_shell.Session().Origins().Find(line);
  }
  if (origin.state == TLineOrigins::TState::Kept && OnShowOrigin) OnShowOrigin(origin);
}

QString TRunControl::OriginNote() const {
  const int line = FocusedLine();
  if (line < 0) return {};
  TLineOrigins::TOrigin origin;
  {
    const auto lock = m_shell.Session().Lock();
    origin = m_shell.Session().Origins().Find(line);
  }
  switch (origin.state) {
  case TLineOrigins::TState::None: return LangString(TLangSection::Strings, 130);
  case TLineOrigins::TState::NotKept: return FormatLang(LangString(TLangSection::Strings, 131), {QString::number(origin.keptLines)});
  case TLineOrigins::TState::Kept: break;
  }
  return {};
}

// Show Origin heads the menu of a line; when the line has none, the disabled note below it
// says why.
void TRunControl::ShowLineMenu(const QPoint& at) {
  QMenu menu;
  m_commands.AddItems(&menu, {"SessionShowOrigin"});
  if (const QString note = OriginNote(); !note.isEmpty()) menu.addAction(note)->setEnabled(false);
  m_commands.AddItems(&menu, {"SessionSend", "SessionReroll", "EditCopy", "-"});
  AddPanelItems(menu);
  m_commands.Update();
  menu.exec(at);
}

// ---- Sessions

void TRunControl::LoadSession() {
  TSettings& s = m_shell.Settings();
  const QStringList files = FileDialogs().OpenFiles(&m_window, LangCaption(1330, u"Load Session"), s.sessionDir,
                                                    NameFilters(BuildFileFilter({ftSession}, false, true)), false);
  if (files.isEmpty() || Running()) return;
  const QString& file = files.front();
  s.sessionDir = QFileInfo(file).absolutePath();
  // A file that is no session (or a newer one) is refused before the session is touched.
  try {
    TSession::CheckFile(file);
  } catch (const std::exception& e) {
    ShowReadFailure(e, file);
    return;
  }
  TResultModel& model = m_results->Model();
  model.Clear();  // before the session frees the lines
  const TSessionLoad loaded = m_shell.Session().LoadFromFile(file);
  model.Reload();
  SortResults();
  m_parse->Model().Reload();
  m_summary->Refresh();
  Q_EMIT StateChanged();
  // A damaged session keeps what was read before the damage.
  if (loaded == TSessionLoad::Damaged) ShowLangMessage(msgWrongStructure, {ExtractFileName(file)});
}

void TRunControl::SaveSession() {
  TSettings& s = m_shell.Settings();
  const QString start = SaveDialogStart(s.sessionDir, QStringLiteral("Session"), QStringLiteral(".qgs"));
  const QString file = FileDialogs().SaveFile(&m_window, LangCaption(1331, u"Save Session"), start,
                                              NameFilters(BuildFileFilter({ftSession}, false, false)),
                                              QStringLiteral("qgs"));
  if (file.isEmpty()) return;
  s.sessionDir = QFileInfo(file).absolutePath();
  QString reason;
  if (!m_shell.Session().SaveToFile(file, &reason)) ShowWriteFailure(file, reason);
}

void TRunControl::SendResults() {
  const std::vector<int> rows = m_results->SelectedRows();
  if (rows.empty()) return;
  // The active collection takes the lines; without one, a new collection does.
  auto* target = m_documents.Active() && m_documents.Active()->Kind() == ftCollection
                     ? static_cast<TColDocument*>(m_documents.Active())
                     : static_cast<TColDocument*>(m_documents.New(ftCollection, true));
  if (!target) return;
  TResultModel& model = m_results->Model();
  target->AddLines(model.LinesToSend(rows));
  model.MarkRowsSent(rows);
  Q_EMIT StateChanged();
}

} // namespace gs
