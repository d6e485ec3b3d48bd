// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/MainFrm.h"

#include "formats/IniFilesEx.h"
#include "formats/LangFrm.h"
#include "model/AnswerIndex.h"
#include "platform/Paths.h"
#include "shell/AppIniFile.h"
#include "shell/DicIniFile.h"
#include "shell/DocsJournal.h"
#include "shell/Fields.h"
#include "shell/Shell.h"
#include "ui/base/Commands.h"
#include "ui/base/DocFrame.h"
#include "ui/base/Panels.h"
#include "ui/base/Placement.h"
#include "ui/chars/CharForm.h"
#include "ui/controls/FileDialogs.h"
#include "ui/controls/IconList.h"
#include "ui/controls/ShellServices.h"
#include "ui/dictionary/DicFrame.h"
#include "ui/generator/ExceptionDialog.h"
#include "ui/generator/GenRun.h"
#include "ui/generator/ParamList.h"
#include "ui/generator/ParamModel.h"
#include "ui/generator/RunControl.h"
#include "ui/generator/SetPanel.h"
#include "ui/library/InstallDialog.h"
#include "ui/library/LibForm.h"
#include "ui/library/PkgDialog.h"
#include "ui/main/DocumentArea.h"
#include "ui/main/MainMenus.h"
#include "ui/main/OptionsDialog.h"
#include "ui/main/ViewDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QShowEvent>
#include <QStatusBar>
#include <utility>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>

namespace gs {
namespace {

const QString kAppTitle = QStringLiteral("Glossmith");
const char kDocsDb[] = "Docs.db";
// Help, Contents when nothing on the desktop shows HTML pages.
constexpr std::uint16_t kMsgNoHtmlViewer = 560;

} // namespace

TMainForm::TMainForm(TShell& shell, QWidget* parent) : QMainWindow(parent), TLangForm(this), m_shell(shell) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(kAppTitle);
  setWindowIcon(QIcon(QStringLiteral(":/images/glossmith.svg")));
  setMinimumSize(612, 393);
  setAcceptDrops(true);
  setDockOptions(QMainWindow::AnimatedDocks);
  m_commands = std::make_unique<TCommands>(this);
  m_context = {&m_documents, &shell.Settings(), &shell.Recent(), &shell.AppIniFile(), m_commands.get(), [this] {
                 m_shell.Settings().setPanelPage = 1;
                 ApplyView();
               }};
  SetSamplesFolder(shell.Folders().samplesDir);
  m_context.locateNode = [this](const QString& file, const std::vector<int>& indexes) { LocateNode(file, indexes); };
  m_menus = new TMainMenus(shell, *m_commands, *this);
  m_runs = new TRunControl(shell, *m_commands, m_documents, *this);
  BuildPanels();
  m_menus->Build(*m_setView);
  m_runs->SetWindowParts(m_menus->GenPanelMenu(), [this](QAction* command) { m_menus->SetRunButton(command); });
  m_runs->OnAnalysed = [this](const TAnalysis& analysis) { ShowReach(analysis); };
  m_runs->OnShowOrigin = [this](const TLineOrigins::TOrigin& origin) { ShowOrigin(origin); };
  auto* area = new QWidget(this);
  m_area = new TDocumentArea(shell, m_context, *m_menus, area);
  m_area->SetTabsMenu(m_menus->TabsMenu(), m_menus->NoDocuments());
  setCentralWidget(area);
  m_menus->OnOpenFile = [this](const QString& file) { OpenFiles({file}); };
  m_menus->ActiveFile = [this] { return m_documents.Active() ? m_documents.Active()->FileName() : QString(); };
  connect(m_area, &TDocumentArea::StateChanged, this, [this] { UpdateCaption(); UpdateActions(); });
  connect(m_runs, &TRunControl::StateChanged, this, [this] { UpdateActions(); });
  m_chars = new TCharForm(m_context, this);
  connect(m_chars, &TCharForm::VisibilityChanged, this, [this] { UpdateActions(); });
  BindViewCommands();
  BindToolCommands();
  BindShell();
  statusBar()->setSizeGripEnabled(true);
  connect(qApp, &QApplication::focusChanged, this, [this] { UpdateActions(); });
  connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { UpdateActions(); });
  // Every language switch, from the menu or the options, re-translates the window at once.
  m_languageToken = shell.Language().Subscribe([] { TLangForm::TranslateAll(); });
  RestoreDocuments();
  RestorePlacement();
  ApplyView();
  Translate();
  UpdateCaption();
  UpdateActions();
}

TMainForm::~TMainForm() {
  m_closing = true;
  m_documents.OnStoreChanged = nullptr;
  // Focus moves while the widgets below go: nothing may call back into this window then.
  QObject::disconnect(qApp, nullptr, this, nullptr);
  QObject::disconnect(QApplication::clipboard(), nullptr, this, nullptr);
  QObject::disconnect(m_area, nullptr, this, nullptr);
  QObject::disconnect(m_runs, nullptr, this, nullptr);
  m_shell.Language().Unsubscribe(m_languageToken);
  // The characters window keeps its place while the settings and the commands still exist.
  delete std::exchange(m_chars, nullptr);
  m_shell.OnOpenUrl = nullptr;
  m_shell.OnOpenDocument = nullptr;
  TExceptionDialog::OnLocate = nullptr;
  m_shell.OnMasterChanged = nullptr;
  m_shell.DicIniFile().OnChange = nullptr;
  m_shell.Fields().OnChange = nullptr;
  m_shell.AppIniFile().OnListLoaded = nullptr;
  m_shell.Packages().OnConfirm = nullptr;
  m_shell.Packages().OnOverwrite = nullptr;
  m_runs->Shutdown();
  m_area->SetClosing();
  m_area->DeleteFrames();
  // The document area goes while the commands it binds still exist.
  delete takeCentralWidget();
  m_area = nullptr;
}

QTabBar& TMainForm::Tabs() { return m_area->Tabs(); }
QToolBar& TMainForm::ToolBar() { return m_menus->ToolBar(); }
TLibForm& TMainForm::LibraryPane() { return m_area->LibraryPane(); }
TResultList& TMainForm::Results() { return m_runs->Results(); }
TParseList& TMainForm::Parse() { return m_runs->Parse(); }
TSummaryModel& TMainForm::Summary() { return m_runs->Summary(); }
TGenRun& TMainForm::Run() { return m_runs->Run(); }
TDocFrame* TMainForm::FrameOf(const TDocument* document) const { return m_area->FrameOf(document); }

void TMainForm::BuildPanels() {
  m_setPanel = new TPanel(QStringLiteral("SetPanel"), 1230, u"Settings", this);
  m_setView = new TSetPanel(m_shell, *m_setPanel, [this] { return m_runs->Running(); }, this);
  m_setView->OnPage = [this](int page) {
    m_shell.Settings().setPanelPage = page;
    ApplyView();
  };
  m_setView->OnOpenDocument = [this](const QString& file) { OpenFiles({file}); };
  m_setView->Bind(*m_commands);
  connect(m_setView->Params().selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { UpdateActions(); });
  m_genPanel = new TPanel(QStringLiteral("GenPanel"), 1233, u"Generator", this);
  m_runs->BuildPages(*m_genPanel, *m_setView);
  addDockWidget(Qt::LeftDockWidgetArea, m_setPanel);
  addDockWidget(Qt::LeftDockWidgetArea, m_genPanel);
  for (TPanel* panel : {m_setPanel, m_genPanel}) {
    connect(panel, &QDockWidget::dockLocationChanged, this, [this] { UpdateActions(); });
    connect(panel, &QDockWidget::topLevelChanged, this, [this] { UpdateActions(); });
  }
}

// ---- Commands

void TMainForm::BindViewCommands() {
  TCommandContext& c = m_commands->Global();
  TSettings& s = m_shell.Settings();
  const auto toggle = [this](bool& flag) { return [this, &flag] { flag = !flag; ApplyView(); }; };
  c.Bind("ViewToolbar", toggle(s.showToolbar), {}, [&s] { return s.showToolbar; });
  c.Bind("ViewStatusBar", toggle(s.showStatusBar), {}, [&s] { return s.showStatusBar; });
  c.Bind("ViewMainMenu", toggle(s.showMainMenu), {}, [&s] { return s.showMainMenu; });
  c.Bind("ViewPreview", toggle(s.dicShowPreview), {}, [&s] { return s.dicShowPreview; });
  const char* setPages[] = {"SetPanelPageDic", "SetPanelPageList"};
  for (int p = 0; p < 2; ++p)
    c.Bind(setPages[p], [this, p, &s] { s.setPanelPage = p; ApplyView(); }, {}, [p, &s] { return s.setPanelPage == p; });
  const char* genPages[] = {"GenPanelPageResult", "GenPanelPageParse", "GenPanelPageSummary"};
  for (int p = 0; p < 3; ++p)
    c.Bind(genPages[p], [this, p, &s] { s.genPanelPage = p; ApplyView(); }, {}, [p, &s] { return s.genPanelPage == p; });
  const char* setSides[] = {"SetPanelAlignLeft", "SetPanelAlignRight", "SetPanelAlignTop", "SetPanelAlignBottom"};
  const char* genSides[] = {"GenPanelAlignLeft", "GenPanelAlignRight", "GenPanelAlignTop", "GenPanelAlignBottom"};
  for (int side = 0; side < 4; ++side) {
    const auto docked = [this, side](TPanel* panel) {
      return [this, side, panel] { return !panel->isFloating() && TPanel::SideOf(dockWidgetArea(panel)) == side; };
    };
    c.Bind(setSides[side], [this, side] { AlignPanel(*m_setPanel, side); }, {}, docked(m_setPanel));
    c.Bind(genSides[side], [this, side] { AlignPanel(*m_genPanel, side); }, {}, docked(m_genPanel));
  }
  c.Bind("ViewPreferences", [this] {
    TViewDialog dialog(this, m_shell.Settings(), &m_shell.AppIniFile());
    if (dialog.exec() != QDialog::Accepted) return;
    dialog.Apply(m_shell.Settings());
    AlignPanel(*m_setPanel, m_shell.Settings().setPanelAlign);
    AlignPanel(*m_genPanel, m_shell.Settings().genPanelAlign);
    ApplyView();
  });
}

void TMainForm::BindToolCommands() {
  TCommandContext& c = m_commands->Global();
  c.Bind("FileExit", [this] { close(); });
  c.Bind("ToolsChars", [this] { m_chars->setVisible(!m_chars->isVisible()); }, [this] { return m_chars != nullptr; },
         [this] { return m_chars && m_chars->isVisible(); });
  c.Bind("ToolsPackages", [this] {
    TPkgDialog dialog(this, m_shell, m_context);
    dialog.exec();
  });
  c.Bind("ToolsOptions", [this] {
    TOptionsDialog dialog(this, m_shell.Settings(), m_shell.Folders().languagesDir, m_shell.Language().File().FileName());
    if (dialog.exec() != QDialog::Accepted) return;
    // The language switches even to the current one: a file edited meanwhile is read again;
    // an empty name is the built-in English.
    m_shell.SwitchLanguage(dialog.Language());
    dialog.Apply(m_shell.Settings());
  });
  c.Bind("HelpContents", [this] {
    const QString page = m_shell.HelpFileName();
    OpenLocalFileOrTell(page, this, [page] { ShowLangMessage(kMsgNoHtmlViewer, {QDir::toNativeSeparators(page)}); });
  },
         [this] { return QFileInfo(m_shell.HelpFileName()).isFile(); });
  c.Bind("HelpOnline", [this] { OpenWebAddress(m_shell.ProgramString(psHelpPage).DisplayText()); });
  c.Bind("HelpForum", [this] { OpenWebAddress(m_shell.ProgramString(psForum).DisplayText()); });
  c.Bind("HelpAbout", [this] {
    const QString version = FormatLang(LangString(TLangSection::Captions, 2601), {QStringLiteral(GLOSSMITH_VERSION), QStringLiteral("0")});
    QStringList lines{kAppTitle, version, m_shell.ProgramString(psWebSite).DisplayText()};
    for (TProgramString credit : {psCredits1, psCredits2}) lines << m_shell.ProgramString(credit).DisplayText();
    lines << m_shell.ProgramString(psLegal).DisplayText();
    lines.removeAll(QString());
    QMessageBox::about(this, FormatLang(LangString(TLangSection::Captions, 2600), {kAppTitle}), lines.join(u'\n'));
  });
}

void TMainForm::BindShell() {
  m_documents.OnVisitWebSite = [this] { OpenWebAddress(m_shell.ProgramString(psWebSite).DisplayText()); };
  m_documents.OnInstall = [this](const QString& file) {
    // The installed files come into the library: it shows them.
    if (InstallPackage(m_shell, file)) m_area->ShowLibrary();
  };
  m_shell.Packages().OnConfirm = [this](const TInsFile& installer, const TPackage* installed) {
    TInstallDialog dialog(this, installer, installed);
    return dialog.exec() == QDialog::Accepted;
  };
  m_shell.Packages().OnOverwrite = [this](const QString& path, bool& writeThis, bool& yesToAll, quint32 size, TDateTime time) {
    TOverwriteDialog::Ask(this, path, writeThis, yesToAll, size, time);
  };
  m_shell.OnOpenUrl = [](const QString& url) { OpenWebAddress(url); };
  m_shell.OnOpenDocument = [this](const QString& file) { OpenFiles({file}); };
  TExceptionDialog::OnLocate = [this](const TErrorReport& report) { LocateNode(report.file, report.indexes); };
  // A job assigns the master dictionary again on its own thread: the panel hears it here.
  m_shell.OnMasterChanged = [this] {
    QMetaObject::invokeMethod(this, [this] { m_setView->MasterChanged(); UpdateActions(); }, Qt::QueuedConnection);
  };
  m_shell.DicIniFile().OnChange = [this](TDicIniFile&) { m_setView->ParamModel().Repaint(); };
  m_shell.Fields().OnChange = [this](TFields&) { m_setView->ParamModel().Repaint(); };
  m_shell.AppIniFile().OnListLoaded = [this](TAppIniFile&) { m_setView->ListLoaded(); };
}

void TMainForm::UpdateActions() {
  if (m_closing) return;
  // What the user set is kept at once, against a crash.
  m_shell.SaveSettings();
  m_commands->Update();
  TLibForm& library = m_area->LibraryPane();
  library.UpdateMaster();
  library.SetNoDocuments(m_documents.Count() == 0);
}

void TMainForm::UpdateCaption() {
  const QString caption = m_area->Caption();
  setWindowTitle(caption.isEmpty() ? kAppTitle : kAppTitle + QStringLiteral(" - [%1]").arg(caption));
}

// ---- Files

void TMainForm::OpenFiles(const QStringList& files) {
  m_area->OpenFiles(files);
}

void TMainForm::ReceiveFiles(const QStringList& files) {
  m_received << files;
  QTimer::singleShot(0, this, [this] { FlushReceived(); });
}

void TMainForm::FlushReceived() {
  if (m_received.isEmpty() || m_closing) return;
  // A modal dialog or a document being opened: try again when the window is free.
  if (QApplication::activeModalWidget() || m_documents.Opening()) {
    QTimer::singleShot(200, this, [this] { FlushReceived(); });
    return;
  }
  const QStringList files = std::exchange(m_received, {});
  OpenFiles(files);
  raise();
  activateWindow();
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
  QStringList files;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) files << url.toLocalFile();
  event->acceptProposedAction();
  // After the drop returns: opening may show messages.
  QTimer::singleShot(0, this, [this, files] { OpenFiles(files); });
}

// ---- View and language

void TMainForm::AlignPanel(TPanel& panel, int side) {
  // A panel dragged off the window docks again.
  if (panel.isFloating()) panel.setFloating(false);
  const Qt::DockWidgetArea from = dockWidgetArea(&panel);
  const bool wasVertical = from == Qt::TopDockWidgetArea || from == Qt::BottomDockWidgetArea;
  const int extent = wasVertical ? panel.height() : panel.width();
  const Qt::DockWidgetArea to = TPanel::AreaOf(side);
  if (to != from) {
    removeDockWidget(&panel);
    addDockWidget(to, &panel);
    panel.show();
  }
  const bool vertical = to == Qt::TopDockWidgetArea || to == Qt::BottomDockWidgetArea;
  resizeDocks({&panel}, {extent}, vertical ? Qt::Vertical : Qt::Horizontal);
  TSettings& s = m_shell.Settings();
  (&panel == m_setPanel ? s.setPanelAlign : s.genPanelAlign) = side;
  UpdateActions();
}

void TMainForm::ApplyView() {
  const TSettings& s = m_shell.Settings();
  menuBar()->setVisible(s.showMainMenu);
  m_menus->ToolBar().setVisible(s.showToolbar);
  statusBar()->setVisible(s.showStatusBar);
  m_menus->SetIconSize(s.smallIcons ? 16 : 22);
  QFont font = QApplication::font();
  if (s.largeFont) font.setPointSizeF(font.pointSizeF() * 1.25);
  setFont(font);
  m_setPanel->SetPage(s.setPanelPage);
  m_genPanel->SetPage(s.genPanelPage);
  m_area->UpdateViews();
  if (m_chars) m_chars->UpdateView();
  UpdateActions();
}

void TMainForm::Translate() {
  m_commands->Translate();
  m_runs->UpdateTitle();
  m_setView->Refresh();
  m_area->Translate();
  TLangForm::Translate();
  UpdateCaption();
}

void TMainForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::ActivationChange || m_closing) return;
  if (isActiveWindow()) FlushReceived();
  // The field the user was typing in is where the characters window sends to. (A style that
  // shares activation with tool windows keeps this window "active" beside the characters window.)
  if (QApplication::activeWindow() != this && m_chars) m_chars->SetEditField(focusWidget());
}

// ---- Placement

void TMainForm::RestorePlacement() {
  const TIniFileEx& ini = m_shell.AppIniFile();
  RestoreWindowGeometry(*this, ini, QStringLiteral("MainForm"));
  const TSettings& s = m_shell.Settings();
  AlignPanel(*m_setPanel, s.setPanelAlign);
  AlignPanel(*m_genPanel, s.genPanelAlign);
  RestorePanelSize(*this, *m_setPanel, ini, u"SetPanel");
  RestorePanelSize(*this, *m_genPanel, ini, u"GenPanel");
  const QString buttons = ini.ReadString(QStringLiteral("MainForm"), u"ToolBarButtons", QStringLiteral("-"));
  if (buttons != u"-") m_menus->SetShownButtons(buttons);
}

void TMainForm::SavePlacement() {
  TIniFileEx& ini = m_shell.AppIniFile();
  SaveWindowGeometry(*this, ini, QStringLiteral("MainForm"));
  SavePanelSize(*this, *m_setPanel, ini, u"SetPanel");
  SavePanelSize(*this, *m_genPanel, ini, u"GenPanel");
  ini.WriteString(QStringLiteral("MainForm"), u"ToolBarButtons", m_menus->ShownButtons());
  m_area->SaveColumns();
}

// ---- Keeping the documents

// The documents of the last run: from the journal when the run before ended without closing
// the window (a crash), else from "Docs.db". From then on every change is journaled.
void TMainForm::RestoreDocuments() {
  const QString store = m_shell.Folders().ProgramFile(QString::fromLatin1(kDocsDb));
  const QString journal = TDocsJournal::FileBeside(store);
  m_documents.ReadStore(QFileInfo::exists(journal) ? journal : store);
  m_journal = new TDocsJournal(m_documents, journal, this);
  m_documents.OnStoreChanged = [this] { m_journal->Changed(); };
}

// ---- Closing

bool TMainForm::CloseDocuments() {
  const QString store = m_shell.Folders().ProgramFile(QString::fromLatin1(kDocsDb));
  // What is being typed belongs to the documents that are kept.
  m_documents.FinishEditing();
  if (m_shell.Settings().storeDocs && m_documents.Count() > 0) {
    // Only a written store keeps unsaved work; otherwise ask as if it were off.
    if (m_documents.WriteStore(store)) return true;
    return m_documents.CloseAll();
  }
  if (!m_documents.CloseAll()) return false;
  QFile::remove(store);
  return true;
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // The documents first: a Cancel there leaves everything as it was, the run included.
  if (!CloseDocuments()) {
    event->ignore();
    return;
  }
  // A run under way waits while the user decides; it ends when the user agrees.
  if (m_runs->Running()) {
    m_runs->Pause();
    if (ShowLangMessage(513) != TMsgAnswer::Yes) {
      m_runs->Resume();
      event->ignore();
      return;
    }
    m_runs->Terminate();
  }
  // The documents are in order: no crash can lose them any more.
  m_journal->Remove();
  m_shell.AppIniFile().SetWriteThrough(false);
  SavePlacement();
  m_chars->OwnerClosing();
  m_closing = true;
  m_area->SetClosing();
  event->accept();
}

// The failing node of a run in its dictionary, opened: selected when the document holds what
// the run read (not modified since).
// The master dictionary opens in the editor with the reach of its nodes, unless it holds
// changes that the analysis of its file did not see.
// Documents restored at start were opened while the window was hidden: the active one takes
// the keyboard once the window shows.
void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (std::exchange(m_shownOnce, true)) return;
  if (TDocFrame* frame = FrameOf(m_documents.Active())) frame->setFocus();
  // The characters window comes back as it was left, over the window once it shows.
  if (m_shell.Settings().charsVisible)
    QTimer::singleShot(0, this, [this] { if (m_chars && !m_closing) m_chars->show(); });
}

void TMainForm::ShowReach(const TAnalysis& analysis) {
  TDocument* document = Documents().Open(m_shell.Generator().DicFile(), true);
  auto* frame = qobject_cast<TDicDoc*>(FrameOf(document));
  if (!frame) return;
  if (!document->Modified()) return frame->ShowReach(analysis);
  statusBar()->showMessage(FormatLang(LangString(TLangSection::Strings, 125), {statusBar()->currentMessage()}));
}

// The numbers of the answers hold in the document's tree only while it is the tree the line
// came from: not modified, and of the same fingerprint.
void TMainForm::ShowOrigin(const TLineOrigins::TOrigin& origin) {
  TDocument* document = Documents().Open(origin.source.file, true);
  auto* frame = qobject_cast<TDicDoc*>(FrameOf(document));
  if (!frame) return;
  const TDicNode& root = frame->Document().Dictionary().Root();
  if (document->Modified() || TreeFingerprint(root) != origin.source.fingerprint) {
    statusBar()->showMessage(FormatLang(LangString(TLangSection::Strings, 132), {ExtractFileName(origin.source.file)}));
    return;
  }
  const std::vector<const TDicNode*> answers = AnswersInOrder(root);
  std::vector<const TDicNode*> nodes;
  for (quint32 number : origin.answers)
    if (number < answers.size()) nodes.push_back(answers[number]);
  frame->SelectNodes(nodes);
  frame->Tree().setFocus();
}

void TMainForm::LocateNode(const QString& file, const std::vector<int>& indexes) {
  TDocument* document = Documents().Open(file, true);
  auto* frame = qobject_cast<TDicDoc*>(FrameOf(document));
  if (!frame || document->Modified()) return;
  const TDicNode* node = &frame->Document().Dictionary().Root();
  for (int index : indexes) {
    if (index < 0 || index >= node->Count()) return;
    node = &node->Child(index);
  }
  frame->SelectNode(*node);
}

} // namespace gs
