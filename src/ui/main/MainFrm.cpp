#include "ui/main/MainFrm.h"

#include "formats/FileFilter.h"
#include "formats/IniFilesEx.h"
#include "formats/LangFrm.h"
#include "platform/Paths.h"
#include "shell/ColDocument.h"
#include "shell/Shell.h"
#include "ui/collection/ColFrame.h"
#include "ui/main/CommandTable.h"
#include "ui/library/DescDialog.h"
#include "ui/main/DocFrame.h"
#include "ui/main/EditTarget.h"
#include "ui/controls/FileDialogs.h"
#include "ui/controls/IconList.h"
#include "ui/library/InstallDialog.h"
#include "ui/library/LibForm.h"
#include "ui/controls/LangForm.h"
#include "ui/main/OptionsDialog.h"
#include "ui/main/Panels.h"
#include "ui/generator/ParamList.h"
#include "ui/generator/ParamModel.h"
#include "ui/generator/RowSync.h"
#include "ui/generator/SetPanel.h"
#include "ui/controls/Title.h"
#include "shell/AppIniFile.h"
#include "shell/DicIniFile.h"
#include "shell/Fields.h"
#include "ui/generator/ParseList.h"
#include "ui/generator/ParseModel.h"
#include "ui/generator/SummaryList.h"
#include "ui/generator/SummaryModel.h"
#include "ui/library/PkgDialog.h"
#include "ui/generator/GenDialog.h"
#include "ui/generator/GenProgress.h"
#include "ui/generator/GenRun.h"
#include "ui/generator/ResultList.h"
#include "ui/generator/ResultModel.h"
#include "ui/controls/ShellServices.h"
#include "ui/main/ViewDialog.h"

#include <QActionGroup>
#include <QApplication>
#include <QProgressBar>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace gs {
namespace {

const QString kAppTitle = QStringLiteral("Glossmith");
const char kDocsDb[] = "Docs.db";

// The names of the toolbar's buttons in order; "-" is a separator. Edit and Edit in Window are
// hidden until the user shows them.
const char* const kToolButtons[] = {"New", "FileOpen", "FileSave", "-", "EditEdit", "EditEditWindow", "-", "EditCut",
                                    "EditCopy", "EditPaste", "-", "EditUndo", "EditRedo", "-", "GeneratorRun",
                                    "GeneratorSettings", "-", "ToolsChars"};

} // namespace

TMainForm::TMainForm(TShell& shell, QWidget* parent) : QMainWindow(parent), TLangForm(this), m_shell(shell) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(kAppTitle);
  setWindowIcon(QIcon(QStringLiteral(":/images/glossmith.svg")));
  setMinimumSize(612, 393);
  setAcceptDrops(true);
  setDockOptions(QMainWindow::AnimatedDocks);
  m_context = {&m_documents, &shell.Settings(), &shell.Recent(), &shell.AppIniFile()};
  m_commands = std::make_unique<TCommands>(this, kMainCommands, kMainCommandCount);
  m_run = std::make_unique<TGenRun>(shell, this);
  m_run->OnRefresh = [this] { RunRefresh(); };
  m_run->OnFinished = [this] { RunFinished(); };
  BuildCentral();
  BuildPanels();
  BuildMenus();
  BuildToolBar();
  BindCommands();
  BindDocuments();
  statusBar()->setSizeGripEnabled(true);
  m_progress = new QProgressBar(this);
  m_progress->setRange(0, 100);
  m_progress->setMaximumWidth(160);
  m_progress->hide();
  statusBar()->addPermanentWidget(m_progress);
  connect(qApp, &QApplication::focusChanged, this, [this] { UpdateActions(); });
  connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { UpdateActions(); });
  // Every language switch, from the menu or the options, re-translates the window at once.
  m_languageToken = shell.Language().Subscribe([] { TLangForm::TranslateAll(); });
  m_documents.ReadStore(shell.Folders().ProgramFile(QString::fromLatin1(kDocsDb)));
  RestorePlacement();
  ApplyView();
  Translate();
  UpdateCaption();
  UpdateActions();
}

TMainForm::~TMainForm() {
  m_closing = true;
  // Focus moves while the widgets below go: nothing may call back into this window then.
  QObject::disconnect(qApp, nullptr, this, nullptr);
  QObject::disconnect(QApplication::clipboard(), nullptr, this, nullptr);
  m_shell.Language().Unsubscribe(m_languageToken);
  m_shell.OnOpenUrl = nullptr;
  m_shell.OnOpenDocument = nullptr;
  m_shell.OnMasterChanged = nullptr;
  m_shell.DicIniFile().OnChange = nullptr;
  m_shell.Fields().OnChange = nullptr;
  m_shell.AppIniFile().OnListLoaded = nullptr;
  m_shell.Packages().OnConfirm = nullptr;
  m_shell.Packages().OnOverwrite = nullptr;
  // The run goes before the window it reports to: the generator is stopped and the thread
  // waited for.
  m_run.reset();
  // The frames go before the documents they show.
  for (auto& [document, frame] : m_frames) delete frame;
  m_frames.clear();
}

// ---- Building

void TMainForm::BuildCentral() {
  auto* area = new QWidget(this);
  auto* layout = new QVBoxLayout(area);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  m_tabs = new QTabBar(area);
  m_tabs->setObjectName(QStringLiteral("DocTabs"));
  m_tabs->setExpanding(false);
  m_tabs->setDocumentMode(true);
  m_tabs->setMovable(false);
  m_tabs->setContextMenuPolicy(Qt::CustomContextMenu);
  m_tabs->addTab(QIcon(QStringLiteral(":/images/library.svg")), QStringLiteral("Library"));
  m_tabs->setTabToolTip(0, QStringLiteral("Library"));
  m_stack = new QStackedWidget(area);
  m_libraryPane = new TLibForm(m_shell, m_context, m_stack);
  m_libraryPane->OnOpenFile = [this](const QString& file) { OpenFiles({file}); };
  // An entry that comes in (added, shown again, re-read) brings the library forward.
  m_libraryPane->OnShowPane = [this] {
    if (!m_closing && m_tabs->currentIndex() != 0) ShowLibrary();
  };
  m_stack->addWidget(m_libraryPane);
  layout->addWidget(m_tabs);
  layout->addWidget(m_stack, 1);
  setCentralWidget(area);
  connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
    if (m_closing) return;
    if (index <= 0) ShowLibrary();
    else if (index - 1 < m_documents.Count()) m_documents.SetActive(&m_documents.Item(index - 1));
  });
  connect(m_tabs, &QTabBar::customContextMenuRequested, this, [this](const QPoint& at) {
    const int index = m_tabs->tabAt(at);
    if (index <= 0) return;
    m_tabs->setCurrentIndex(index);
    QMenu menu(this);
    TCommands& c = *m_commands;
    for (const char* name : {"FileAssign", "FileShow", "-", "FileDescription", "-", "FileSave", "FileSaveAs", "-", "FileClose"})
      if (name[0] == '-') menu.addSeparator();
      else menu.addAction(c[name]);
    UpdateActions();
    menu.exec(m_tabs->mapToGlobal(at));
  });
}

void TMainForm::BuildPanels() {
  m_setPanel = new TPanel(QStringLiteral("SetPanel"), 1230, u"Settings", this);
  m_setView = new TSetPanel(m_shell, *m_setPanel, [this] { return m_run->Running(); }, this);
  m_setView->OnPage = [this](int page) {
    m_shell.Settings().setPanelPage = page;
    ApplyView();
  };
  m_setView->OnOpenDocument = [this](const QString& file) { OpenFiles({file}); };
  connect(m_setView->Params().selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { UpdateActions(); });
  m_genPanel = new TPanel(QStringLiteral("GenPanel"), 1233, u"Generator", this);
  m_results = new TResultList(*new TResultModel(m_shell.Session(), this), this);
  m_results->OnSend = [this] { SendResults(); };
  // One result a list line: the Result page and the List page keep to the same row.
  new TRowSync(*m_results, m_setView->ListView(), [this] {
    if (m_run->Running()) return false;
    const TSessionStats stats = m_shell.Session().Stats();
    const int lines = m_setView->ListView().model()->rowCount();
    return stats.ListMode != 0 && lines > 0 && int(stats.Amount) == lines && m_shell.Session().ResultCount() == lines;
  }, this);
  connect(m_results->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateActions(); });
  m_genPanel->AddPage(1234, u"No results yet.|Press Run to generate lines.", m_results);
  m_parse = new TParseList(*new TParseModel(m_shell.Session(), this), this);
  connect(m_parse->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateActions(); });
  m_genPanel->AddPage(1235, u"Nothing parsed yet.", m_parse);
  m_summary = new TSummaryModel(m_shell.Session(), [this] { return quint32(std::max(1, m_shell.Settings().tryCount)); }, this);
  m_genPanel->AddPage(1236, u"No summary yet.", new TSummaryList(*m_summary, this));
  connect(&m_genPanel->Pages(), &QStackedWidget::currentChanged, this, [this] {
    RefreshPages(false);
    UpdateGenTitle();
  });
  BuildGenTitle();
  addDockWidget(Qt::LeftDockWidgetArea, m_setPanel);
  addDockWidget(Qt::LeftDockWidgetArea, m_genPanel);
  for (TPanel* panel : {m_setPanel, m_genPanel})
    connect(panel, &QDockWidget::dockLocationChanged, this, [this] { UpdateActions(); });
}

QMenu* TMainForm::AddMenu(QMenu* parent, quint16 id, const char16_t* caption) {
  QMenu* menu = parent ? parent->addMenu(QString::fromUtf16(caption)) : menuBar()->addMenu(QString::fromUtf16(caption));
  SetLangId(menu, id);
  connect(menu, &QMenu::aboutToShow, this, [this] { UpdateActions(); });
  return menu;
}

void TMainForm::BuildMenus() {
  TCommands& c = *m_commands;
  const auto add = [&c](QMenu* menu, std::initializer_list<const char*> names) {
    for (const char* name : names)
      if (name[0] == '-') menu->addSeparator();
      else menu->addAction(c[name]);
  };
  QMenu* file = AddMenu(nullptr, 1000, u"&File");
  m_newMenu = AddMenu(file, 1015, u"&New");
  add(m_newMenu, {"NewCollection", "NewDictionary", "-", "NewContainer"});
  add(file, {"FileOpen", "FileClose", "FileCloseAll", "-", "FileSave", "FileSaveAs", "FileSaveAll", "-", "FileAssign",
             "FileShow", "-", "FileDescription", "-"});
  m_recentMenu = AddMenu(file, 1012, u"Recent Files");
  connect(m_recentMenu, &QMenu::aboutToShow, this, [this] { FillRecentMenu(m_recentMenu); });
  FillRecentMenu(m_recentMenu);
  file->addSeparator();
  add(file, {"FileExit"});

  QMenu* edit = AddMenu(nullptr, 1100, u"&Edit");
  add(edit, {"EditUndo", "EditRedo", "-", "EditEdit", "EditEditWindow", "-", "EditCut", "EditCopy", "EditPaste",
             "EditDelete", "-", "EditSelectAll"});

  QMenu* view = AddMenu(nullptr, 1200, u"&View");
  add(view, {"ViewToolbar", "ViewStatusBar", "ViewMainMenu", "-"});
  const auto panelMenu = [&](quint16 id, const char16_t* caption, std::initializer_list<const char*> pages,
                             std::initializer_list<const char*> sides) {
    QMenu* panel = AddMenu(view, id, caption);
    QMenu* align = AddMenu(panel, 1203, u"&Align");
    add(align, sides);
    QMenu* page = AddMenu(panel, 1204, u"&Page");
    add(page, pages);
    return panel;
  };
  m_setPanelMenu = panelMenu(1206, u"&Settings Panel", {"SetPanelPageDic", "SetPanelPageList"},
            {"SetPanelAlignLeft", "SetPanelAlignTop", "SetPanelAlignRight", "SetPanelAlignBottom"});
  m_genPanelMenu = panelMenu(1207, u"&Generator Panel", {"GenPanelPageResult", "GenPanelPageParse", "GenPanelPageSummary"},
            {"GenPanelAlignLeft", "GenPanelAlignTop", "GenPanelAlignRight", "GenPanelAlignBottom"});
  view->addSeparator();
  QMenu* language = AddMenu(view, 1223, u"&Language");
  connect(language, &QMenu::aboutToShow, this, [this, language] { FillLanguageMenu(language); });
  FillLanguageMenu(language);
  add(view, {"-", "ViewPreferences"});

  QMenu* generator = AddMenu(nullptr, 1300, u"&Generator");
  m_generatorMenu = generator->menuAction();
  add(generator, {"GeneratorRun", "GeneratorAppend", "GeneratorTerminate", "-"});
  const auto recent = [this](QMenu* parent) {
    QMenu* menu = AddMenu(parent, 1321, u"Recent Files");
    menu->setObjectName(QStringLiteral("Recent"));
  };
  QMenu* dictionary = AddMenu(generator, 1305, u"&Dictionary");
  QMenu* selectDictionary = AddMenu(dictionary, 1307, u"&Select");
  add(selectDictionary, {"DicSelectBrowse", "-"});
  recent(selectDictionary);
  add(dictionary, {"DicOpen", "DicShow", "-", "DicReset", "-", "DicDescription"});
  QMenu* list = AddMenu(generator, 1306, u"&List");
  QMenu* selectList = AddMenu(list, 1307, u"&Select");
  add(selectList, {"ListSelectBrowse", "ListSelectNone", "-", "ListSelectNew", "-"});
  recent(selectList);
  add(list, {"ListOpen", "-", "ListDescription"});
  m_setView->SetMenus(selectDictionary, dictionary, selectList, list, m_setPanelMenu);
  generator->addSeparator();
  QMenu* session = AddMenu(generator, 1308, u"&Session");
  add(session, {"SessionSend", "-", "SessionLoad", "SessionSave"});
  add(generator, {"-", "GeneratorSettings"});

  QMenu* tools = AddMenu(nullptr, 1400, u"&Tools");
  add(tools, {"ToolsChars", "-", "ToolsPackages", "ToolsOptions"});

  m_tabsMenu = AddMenu(nullptr, 1500, u"T&abs");
  add(m_tabsMenu, {"TabsNext", "-", "ToolsLibrary", "-"});
  m_noDocuments = m_tabsMenu->addAction(QStringLiteral("No Open Documents"));
  SetLangId(m_noDocuments, 1502);
  m_noDocuments->setEnabled(false);

  QMenu* help = AddMenu(nullptr, 1600, u"&Help");
  add(help, {"HelpContents", "HelpOnline", "HelpForum", "-", "HelpAbout"});
}

void TMainForm::BuildToolBar() {
  m_toolBar = addToolBar(QStringLiteral("ToolBar"));
  m_toolBar->setObjectName(QStringLiteral("ToolBar"));
  m_toolBar->setMovable(false);
  m_toolBar->setContextMenuPolicy(Qt::CustomContextMenu);
  m_toolBar->toggleViewAction()->setVisible(false);
  connect(m_toolBar, &QWidget::customContextMenuRequested, this, &TMainForm::ShowToolBarMenu);
  for (const char* name : kToolButtons) {
    if (name[0] == '-') {
      m_toolBar->addSeparator();
      continue;
    }
    if (QByteArray(name) == "New") {
      auto* button = new QToolButton(m_toolBar);
      button->setObjectName(QStringLiteral("NewButton"));
      button->setMenu(m_newMenu);
      button->setPopupMode(QToolButton::MenuButtonPopup);
      button->setDefaultAction((*m_commands)["NewCollection"]);
      button->setAutoRaise(true);
      button->setIconSize(m_toolBar->iconSize());
      connect(m_toolBar, &QToolBar::iconSizeChanged, button, &QToolButton::setIconSize);
      m_toolBar->addWidget(button)->setObjectName(QStringLiteral("New"));
      continue;
    }
    QAction* command = (*m_commands)[name];
    auto* button = new QToolButton(m_toolBar);
    button->setAutoRaise(true);
    button->setDefaultAction(command);
    button->setIconSize(m_toolBar->iconSize());
    connect(m_toolBar, &QToolBar::iconSizeChanged, button, &QToolButton::setIconSize);
    QAction* place = m_toolBar->addWidget(button);
    place->setObjectName(QString::fromLatin1(name));
    m_buttons.insert(command, place);
  }
  // Edit and Edit in Window are hidden until the user shows them.
  ShowButton((*m_commands)["EditEdit"], false);
  ShowButton((*m_commands)["EditEditWindow"], false);
}

void TMainForm::ShowButton(QAction* command, bool shown) {
  ButtonOf(command)->setVisible(shown);
  UpdateSeparators();
}

void TMainForm::ShowToolBarMenu(const QPoint& at) {
  QMenu menu(this);
  const QList<QAction*> actions = m_toolBar->actions();
  for (QAction* action : actions) {
    if (action->isSeparator()) {
      menu.addSeparator();
      continue;
    }
    auto* button = qobject_cast<QToolButton*>(m_toolBar->widgetForAction(action));
    QAction* command = button ? button->defaultAction() : action;
    const QString text = action->objectName() == u"New" ? m_newMenu->title() : command->text();
    QAction* item = menu.addAction(command->icon(), text);
    item->setCheckable(true);
    item->setChecked(action->isVisible());
    connect(item, &QAction::toggled, this, [this, action](bool on) {
      action->setVisible(on);
      UpdateSeparators();
    });
  }
  menu.exec(m_toolBar->mapToGlobal(at));
}

// A separator shows only when a button of the group before it does.
void TMainForm::UpdateSeparators() {
  bool groupShown = false;
  for (QAction* a : m_toolBar->actions()) {
    if (!a->isSeparator()) {
      groupShown = groupShown || a->isVisible();
      continue;
    }
    a->setVisible(groupShown);
    groupShown = false;
  }
}

// ---- Commands

void TMainForm::BindEdit(const char* name, TEditCommand command) {
  m_commands->Bind(name, [this, command] {
    if (TEditTarget* target = EditTarget()) target->Run(command);
  }, [this, command] {
    const TEditTarget* target = EditTarget();
    return target && target->CanRun(command);
  });
}

void TMainForm::BindCommands() {
  TCommands& c = *m_commands;
  TSettings& s = m_shell.Settings();
  const auto active = [this] { return m_documents.Active() != nullptr; };
  c.Bind("NewCollection", [this] { m_documents.New(ftCollection, true); });
  c.Bind("NewContainer", [this] { m_documents.New(ftContainer, true); });
  // Sending parse elements builds dictionary blocks: it waits for the dictionary editor.
  c.Bind("SessionSend", [this] { SendResults(); },
         [this] { return m_results->selectionModel()->hasSelection() && !m_parse->hasFocus(); });
  const auto ready = [this] { return !m_run->Running() && !m_shell.Generator().DicFile().isEmpty(); };
  c.Bind("GeneratorRun", [this] { StartRun(false); }, ready);
  c.Bind("GeneratorAppend", [this] { StartRun(true); }, ready);
  c.Bind("GeneratorTerminate", [this] { m_run->Terminate(); }, [this] { return m_run->Running(); });
  // Loading would empty the session a run is writing into; saving takes a consistent snapshot.
  c.Bind("SessionLoad", [this] { LoadSession(); }, [this] { return !m_run->Running(); });
  c.Bind("SessionSave", [this] { SaveSession(); });
  c.Bind("GeneratorSettings", [this] {
    m_setView->Params().EndEdit();
    TGenDialog dialog(this, m_shell, m_run->Running());
    dialog.exec();
    UpdateActions();
  });
  m_setView->Bind(c);
  const auto saved = [this] { return m_documents.Active() && !m_documents.Active()->FileName().isEmpty(); };
  c.Bind("FileShow", [this] { m_shell.Library().ShowFile(m_documents.Active()->FileName()); }, saved);
  c.Bind("FileDescription", [this] {
    TDocument& d = *m_documents.Active();
    TDescDialog dialog(this, d.FileName().isEmpty() ? d.DisplayName() : d.FileName(), d.FileInfo(),
                       d.FileName().isEmpty() ? nullptr : &m_shell.Library());
    dialog.exec();
  }, [this] { return m_documents.Active() != nullptr; });
  c.Bind("FileOpen", [this] { Open(); });
  c.Bind("FileClose", [this] { m_documents.Close(*m_documents.Active()); }, active);
  c.Bind("FileCloseAll", [this] { m_documents.CloseAll(); }, [this] { return m_documents.Count() > 0; });
  c.Bind("FileSave", [this] { m_documents.Save(*m_documents.Active()); },
         [this] { return m_documents.Active() && m_documents.Active()->Modified(); });
  c.Bind("FileSaveAs", [this] { m_documents.SaveAs(*m_documents.Active()); }, active);
  c.Bind("FileSaveAll", [this] { m_documents.SaveAll(); }, [this] { return m_documents.AnyUnsaved(); });
  c.Bind("FileExit", [this] { close(); });
  BindEdit("EditUndo", TEditCommand::Undo);
  BindEdit("EditRedo", TEditCommand::Redo);
  BindEdit("EditEdit", TEditCommand::Edit);
  BindEdit("EditEditWindow", TEditCommand::EditWindow);
  BindEdit("EditCut", TEditCommand::Cut);
  BindEdit("EditCopy", TEditCommand::Copy);
  BindEdit("EditPaste", TEditCommand::Paste);
  BindEdit("EditDelete", TEditCommand::Delete);
  BindEdit("EditSelectAll", TEditCommand::SelectAll);
  BindEdit("EditCopyAsLine", TEditCommand::CopyAsLine);
  const auto toggle = [this](bool& flag) { return [this, &flag] { flag = !flag; ApplyView(); }; };
  c.Bind("ViewToolbar", toggle(s.showToolbar), {}, [&s] { return s.showToolbar; });
  c.Bind("ViewStatusBar", toggle(s.showStatusBar), {}, [&s] { return s.showStatusBar; });
  c.Bind("ViewMainMenu", toggle(s.showMainMenu), {}, [&s] { return s.showMainMenu; });
  const char* setPages[] = {"SetPanelPageDic", "SetPanelPageList"};
  for (int p = 0; p < 2; ++p)
    c.Bind(setPages[p], [this, p, &s] { s.setPanelPage = p; ApplyView(); }, {}, [p, &s] { return s.setPanelPage == p; });
  const char* genPages[] = {"GenPanelPageResult", "GenPanelPageParse", "GenPanelPageSummary"};
  for (int p = 0; p < 3; ++p)
    c.Bind(genPages[p], [this, p, &s] { s.genPanelPage = p; ApplyView(); }, {}, [p, &s] { return s.genPanelPage == p; });
  const char* setSides[] = {"SetPanelAlignLeft", "SetPanelAlignRight", "SetPanelAlignTop", "SetPanelAlignBottom"};
  const char* genSides[] = {"GenPanelAlignLeft", "GenPanelAlignRight", "GenPanelAlignTop", "GenPanelAlignBottom"};
  for (int side = 0; side < 4; ++side) {
    c.Bind(setSides[side], [this, side] { AlignPanel(*m_setPanel, side); }, {},
           [this, side] { return TPanel::SideOf(dockWidgetArea(m_setPanel)) == side; });
    c.Bind(genSides[side], [this, side] { AlignPanel(*m_genPanel, side); }, {},
           [this, side] { return TPanel::SideOf(dockWidgetArea(m_genPanel)) == side; });
  }
  c.Bind("ViewPreferences", [this] {
    TViewDialog dialog(this, m_shell.Settings(), &m_shell.AppIniFile());
    if (dialog.exec() != QDialog::Accepted) return;
    dialog.Apply(m_shell.Settings());
    AlignPanel(*m_setPanel, m_shell.Settings().setPanelAlign);
    AlignPanel(*m_genPanel, m_shell.Settings().genPanelAlign);
    ApplyView();
  });
  c.Bind("ToolsPackages", [this] {
    TPkgDialog dialog(this, m_shell, m_context);
    dialog.exec();
  });
  c.Bind("ToolsOptions", [this] {
    TOptionsDialog dialog(this, m_shell.Settings(), m_shell.Folders().languagesDir, m_shell.Language().File().FileName());
    if (dialog.exec() != QDialog::Accepted) return;
    // The language switches even to the current one: a file edited meanwhile is read again.
    if (!dialog.Language().isEmpty()) m_shell.SwitchLanguage(dialog.Language());
    dialog.Apply(m_shell.Settings());
  });
  c.Bind("ToolsLibrary", [this] { ShowLibrary(); }, {}, [this] { return m_tabs->currentIndex() <= 0; });
  c.Bind("TabsNext", [this] { NextTab(); }, [this] { return m_documents.Count() >= 2; });
  c.Bind("HelpContents", [this] { OpenLocalFile(m_shell.HelpFileName()); },
         [this] { return QFileInfo(m_shell.HelpFileName()).isFile(); });
  c.Bind("HelpOnline", [this] { OpenWebAddress(m_shell.ProgramString(psHelpPage).DisplayText()); });
  c.Bind("HelpForum", [this] { OpenWebAddress(m_shell.ProgramString(psForum).DisplayText()); });
  c.Bind("HelpAbout", [this] {
    QMessageBox::about(this, FormatLang(LangString(TLangSection::Captions, 2600), {kAppTitle}),
                       kAppTitle + u'\n' + FormatLang(LangString(TLangSection::Captions, 2601), {QStringLiteral(GLOSSMITH_VERSION), QStringLiteral("0")}) +
                           u'\n' + m_shell.ProgramString(psWebSite).DisplayText() + u'\n' +
                           m_shell.ProgramString(psLegal).DisplayText());
  });
}

TEditTarget* TMainForm::EditTarget() const {
  for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
    if (auto* target = dynamic_cast<TEditTarget*>(w)) return target;
  // Without a focused target the active document takes the commands.
  return m_documents.Active() ? dynamic_cast<TEditTarget*>(FrameOf(m_documents.Active())) : nullptr;
}

void TMainForm::UpdateActions() {
  if (m_closing) return;
  m_commands->Update();
  m_libraryPane->UpdateMaster();
  m_libraryPane->SetNoDocuments(m_documents.Count() == 0);
  m_libraryPane->Commands().Update();
  // Select All also serves a focused text field.
  if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
    m_commands->Bind("EditSelectAll", [edit] { edit->selectAll(); }, [edit] { return !edit->text().isEmpty(); });
  else BindEdit("EditSelectAll", TEditCommand::SelectAll);
}

// ---- Documents and tabs

TDocFrame* TMainForm::FrameOf(const TDocument* document) const {
  for (const auto& [d, frame] : m_frames)
    if (d == document) return frame;
  return nullptr;
}

void TMainForm::BindDocuments() {
  m_documents.SetRecent(&m_shell.Recent());
  m_documents.SetFactory([this](TFileType kind) { return CreateEditedDocument(kind, m_shell); });
  m_documents.OnGetSaveName = [this](TDocument& d) { return AskSaveName(d); };
  m_documents.OnVisitWebSite = [this] { OpenWebAddress(m_shell.ProgramString(psWebSite).DisplayText()); };
  m_documents.OnAdd = [this](TDocument& d) {
    TDocFrame* frame = CreateDocFrame(d, m_shell, m_context, m_stack);
    m_frames.emplace_back(&d, frame);
    m_stack->addWidget(frame);
    frame->Translate();
    m_tabs->addTab(IconList().IconOr(d.FileInfo().Icon(), d.Kind()), d.Caption());
    QAction* item = m_tabsMenu->addAction(d.Caption());
    item->setCheckable(true);
    connect(item, &QAction::triggered, this, [this, &d] { m_documents.SetActive(&d); });
    m_tabItems.push_back(item);
    m_noDocuments->setVisible(false);
    UpdateTab(d);
    connect(&frame->ItemView(), &QWidget::customContextMenuRequested, this, [this] { UpdateActions(); });
    connect(frame->ItemView().selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateActions(); });
  };
  m_documents.OnActivate = [this](TDocument& d) {
    const int index = m_documents.IndexOf(&d);
    TDocFrame* frame = FrameOf(&d);
    m_stack->setCurrentWidget(frame);
    {
      const QSignalBlocker block(m_tabs);
      m_tabs->setCurrentIndex(index + 1);
    }
    for (int i = 0; i < m_tabItems.size(); ++i) m_tabItems[i]->setChecked(i == index);
    m_mergedMenu = frame->DocumentMenu()->menuAction();
    menuBar()->insertAction(m_generatorMenu, m_mergedMenu);
    if (isVisible()) frame->setFocus();
    QTimer::singleShot(0, this, [this] { UpdateCaption(); UpdateActions(); });
  };
  m_documents.OnDeactivate = [this](TDocument&) {
    if (m_mergedMenu) menuBar()->removeAction(m_mergedMenu);
    m_mergedMenu = nullptr;
    if (!m_closing) UpdateCaption();
  };
  m_documents.OnRemove = [this](int index) {
    TDocument& d = m_documents.Item(index);
    for (auto it = m_frames.begin(); it != m_frames.end(); ++it)
      if (it->first == &d) {
        if (m_mergedMenu == it->second->DocumentMenu()->menuAction()) {
          menuBar()->removeAction(m_mergedMenu);
          m_mergedMenu = nullptr;
        }
        if (!m_closing) it->second->SaveColumns();
        delete it->second;
        m_frames.erase(it);
        break;
      }
    if (m_closing) return;
    {
      const QSignalBlocker block(m_tabs);
      m_tabs->removeTab(index + 1);
    }
    delete m_tabItems.takeAt(index);
    m_noDocuments->setVisible(m_tabItems.isEmpty());
    if (m_documents.Count() == 1 || !m_documents.Active()) ShowLibrary();
    QTimer::singleShot(0, this, [this] { UpdateCaption(); UpdateActions(); });
  };
  m_documents.OnDocumentChange = [this](TDocument& d) { UpdateTab(d); };
  m_documents.OnDocumentSaved = [this](TDocument& d) { UpdateTab(d); };
  m_documents.OnInstall = [this](const QString& file) {
    // The installed files come into the library: it shows them.
    if (InstallPackage(m_shell, file)) ShowLibrary();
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
  // A job assigns the master dictionary again on its own thread: the panel hears it here.
  m_shell.OnMasterChanged = [this] {
    QMetaObject::invokeMethod(this, [this] { m_setView->MasterChanged(); UpdateActions(); }, Qt::QueuedConnection);
  };
  m_shell.DicIniFile().OnChange = [this](TDicIniFile&) { m_setView->ParamModel().Repaint(); };
  m_shell.Fields().OnChange = [this](TFields&) { m_setView->ParamModel().Repaint(); };
  m_shell.AppIniFile().OnListLoaded = [this](TAppIniFile&) { m_setView->ListLoaded(); };
}

void TMainForm::UpdateTab(TDocument& d) {
  const int index = m_documents.IndexOf(&d);
  if (index < 0 || m_closing) return;
  m_tabs->setTabText(index + 1, d.Caption());
  m_tabs->setTabToolTip(index + 1, d.FileName().isEmpty() ? d.DisplayName() : QDir::toNativeSeparators(d.FileName()));
  if (index < m_tabItems.size()) m_tabItems[index]->setText(d.Caption());
  if (m_documents.Active() == &d) UpdateCaption();
  UpdateActions();
}

void TMainForm::UpdateCaption() {
  const TDocument* active = m_documents.Active();
  setWindowTitle(active ? kAppTitle + QStringLiteral(" - [%1]").arg(active->Caption()) : kAppTitle);
}

void TMainForm::StartRun(bool append) {
  m_setView->Params().EndEdit();
  TResultModel& model = m_results->Model();
  if (!append) model.Clear();  // before the session frees the lines
  if (!m_run->Start(append)) return model.Reload();
  model.SetPresort(m_shell.Settings().sort);
  // The job holds the session now: the pages take it on the next refresh.
  if (!append) m_parse->Model().Clear();
  SetRunButton((*m_commands)["GeneratorTerminate"]);
  m_progress->setValue(0);
  m_progress->show();
  UpdateActions();
}

// The toolbar's Run button stands for Terminate while a run is under way.
void TMainForm::SetRunButton(QAction* command) {
  if (auto* button = qobject_cast<QToolButton*>(m_toolBar->widgetForAction(ButtonOf((*m_commands)["GeneratorRun"]))))
    button->setDefaultAction(command);
}

void TMainForm::BuildGenTitle() {
  TTitle& title = m_genPanel->Title();
  const auto step = [this](int delta) {
    m_shell.Settings().genPanelPage = (m_genPanel->Page() + delta + 3) % 3;
    ApplyView();
  };
  QToolButton* previous = title.AddButton(QStringLiteral("Previous"), QIcon::fromTheme(QStringLiteral("go-previous")), {});
  if (previous->icon().isNull()) previous->setArrowType(Qt::LeftArrow);
  connect(previous, &QToolButton::clicked, this, [step] { step(-1); });
  QToolButton* next = title.AddButton(QStringLiteral("Next"), QIcon::fromTheme(QStringLiteral("go-next")), {});
  if (next->icon().isNull()) next->setArrowType(Qt::RightArrow);
  connect(next, &QToolButton::clicked, this, [step] { step(1); });
  title.OnDoubleClick = [this] { (*m_commands)["GeneratorRun"]->trigger(); };
  m_genPanel->OnMenu = [this](const QPoint& at) {
    QMenu menu;
    TCommands& c = *m_commands;
    menu.addActions({c["GeneratorRun"], c["GeneratorAppend"], c["GeneratorTerminate"]});
    menu.addSeparator();
    menu.addAction(c["GeneratorSettings"]);
    menu.addSeparator();
    menu.addActions(m_genPanelMenu->actions());
    UpdateActions();
    menu.exec(at);
  };
  UpdateGenTitle();
}

// The title names the page shown.
void TMainForm::UpdateGenTitle() {
  static const char16_t* const kPages[] = {u"Result", u"Parse", u"Summary"};
  const int page = std::clamp(m_genPanel->Page(), 0, 2);
  m_genPanel->Title().SetText(GetLangString(TLangSection::Captions, quint16(300 + page), QString::fromUtf16(kPages[page])));
}

void TMainForm::RefreshPages(bool always) {
  if (always || m_genPanel->Page() == 1) m_parse->Model().Refresh();
  if (always || m_genPanel->Page() == 2) m_summary->Refresh();
}

void TMainForm::RunRefresh() {
  m_results->Model().Refresh();
  RefreshPages(false);
  const TSessionStats stats = m_shell.Session().Stats();
  const int percent = ProgressPercent(stats);
  m_progress->setValue(percent);
  if (m_results->ProgressShown() || ProgressDisplayDue(stats, Now()))
    m_results->ShowProgress(percent, ProgressStatus(stats));
}

void TMainForm::RunFinished() {
  SetRunButton((*m_commands)["GeneratorRun"]);
  m_progress->hide();
  TResultModel& model = m_results->Model();
  model.Refresh();
  // A million lines take a while to sort: off the window's thread.
  // Lines made from the list stay in the list's order.
  if (m_shell.Settings().sort && m_shell.Session().Stats().ListMode == 0) model.SortLater(Qt::AscendingOrder);
  else model.SetPresort(false);
  // After the sort has started: the rows held back under the display come sorted.
  m_results->HideProgress();
  RefreshPages(true);
  m_setView->RunEnded();
  UpdateActions();
}

void TMainForm::LoadSession() {
  TSettings& s = m_shell.Settings();
  const QStringList files =
      FileDialogs().OpenFiles(this, QString(), s.sessionDir, BuildFileFilter({ftSession}, false, true), false);
  if (files.isEmpty() || m_run->Running()) return;
  s.sessionDir = QFileInfo(files.front()).absolutePath();
  TResultModel& model = m_results->Model();
  model.Clear();  // before the session frees the lines
  m_shell.Session().LoadFromFile(files.front());
  model.Reload();
  m_parse->Model().Reload();
  m_summary->Refresh();
  UpdateActions();
}

void TMainForm::SaveSession() {
  TSettings& s = m_shell.Settings();
  const QString file = FileDialogs().SaveFile(this, QString(), QDir(s.sessionDir).filePath(QStringLiteral("Session.qgs")),
                                              BuildFileFilter({ftSession}, false, false), QStringLiteral("qgs"));
  if (file.isEmpty()) return;
  s.sessionDir = QFileInfo(file).absolutePath();
  if (!m_shell.Session().SaveToFile(file)) ShowLangMessage(msgFileWriteLocked, {ExtractFileName(file)});
}

void TMainForm::SendResults() {
  const std::vector<int> rows = m_results->SelectedRows();
  if (rows.empty()) return;
  // The active collection takes the lines; without one, a new collection does.
  auto* target = m_documents.Active() && m_documents.Active()->Kind() == ftCollection
                     ? static_cast<TColDocument*>(m_documents.Active())
                     : static_cast<TColDocument*>(m_documents.New(ftCollection, true));
  if (!target) return;
  TResultModel& model = m_results->Model();
  // The sent mark is the result line's own: the collection gets the lines without it.
  std::vector<std::unique_ptr<TColLine>> copies;
  {
    const auto lock = m_shell.Session().Lock();
    for (int row : rows) {
      const TColLine& line = *model.LineAt(row);
      copies.push_back(std::make_unique<TColLine>(line.Changed()));
      copies.back()->Assign(line);
      copies.back()->SetChecked(false);
    }
  }
  target->AddLines(std::move(copies));
  model.MarkRowsSent(rows);
  UpdateActions();
}

void TMainForm::ShowLibrary() {
  m_documents.SetActive(nullptr);
  {
    const QSignalBlocker block(m_tabs);
    m_tabs->setCurrentIndex(0);
  }
  for (QAction* item : m_tabItems) item->setChecked(false);
  m_stack->setCurrentWidget(m_libraryPane);
  UpdateCaption();
  UpdateActions();
}

void TMainForm::NextTab() {
  if (m_documents.Count() == 0) return;
  const int index = m_documents.IndexOf(m_documents.Active());
  m_documents.SetActive(&m_documents.Item((index + 1) % m_documents.Count()));
}

// ---- Files

void TMainForm::Open() {
  TSettings& s = m_shell.Settings();
  const QString filter = BuildFileFilter({ftCollection, ftDictionary, ftContainer}, true, true);
  const QStringList files = FileDialogs().OpenFiles(this, QString(), s.openDir, filter, true);
  if (files.isEmpty()) return;
  s.openDir = QFileInfo(files.back()).absolutePath();
  OpenFiles(files);
}

void TMainForm::OpenFiles(const QStringList& files) {
  for (const QString& file : files) m_documents.Open(QFileInfo(file).absoluteFilePath(), true);
  UpdateActions();
}

void TMainForm::ReceiveFile(const QString& file) {
  m_received.push_back(file);
  FlushReceived();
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

QString TMainForm::AskSaveName(TDocument& d) {
  TSettings& s = m_shell.Settings();
  QString start = QDir(s.saveDir).filePath(ExtractFileName(d.DefaultFileName()));
  if (QFileInfo::exists(d.FileName())) start = d.FileName();
  const QString filter = BuildFileFilter({d.Kind()}, false, false);
  const QString name = FileDialogs().SaveFile(this, QString(), start, filter, FileTypeExtension(d.Kind()));
  if (!name.isEmpty()) s.saveDir = QFileInfo(name).absolutePath();
  return name;
}

void TMainForm::FillRecentMenu(QMenu* menu) {
  menu->clear();
  const QString active = m_documents.Active() ? m_documents.Active()->FileName() : QString();
  int number = 0;
  for (const QString& file : m_shell.Recent().Values(QStringLiteral("DocFile"))) {
    if (!active.isEmpty() && SamePath(file, active)) continue;
    QAction* item = menu->addAction(QStringLiteral("&%1 %2").arg(++number).arg(FileTitle(file)));
    item->setStatusTip(QDir::toNativeSeparators(file));
    connect(item, &QAction::triggered, this, [this, file] { OpenFiles({file}); });
  }
  menu->setEnabled(number > 0);
}

void TMainForm::FillLanguageMenu(QMenu* menu) {
  menu->clear();
  const QString dir = m_shell.Folders().languagesDir;
  const QString current = m_shell.Language().File().FileName();
  auto* group = new QActionGroup(menu);
  const std::vector<TLanguageEntry> files = ListLanguageFiles(dir);
  for (const TLanguageEntry& entry : files) {
    const QString path = entry.fileName;
    QAction* item = menu->addAction(entry.title);
    item->setCheckable(true);
    item->setActionGroup(group);
    item->setChecked(!current.isEmpty() && SamePath(QFileInfo(current).absoluteFilePath(), QFileInfo(path).absoluteFilePath()));
    connect(item, &QAction::triggered, this, [this, path] { m_shell.SwitchLanguage(path); });
  }
  if (files.empty()) menu->addAction(QStringLiteral("English"))->setEnabled(false);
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
  m_toolBar->setVisible(s.showToolbar);
  statusBar()->setVisible(s.showStatusBar);
  const int icon = s.smallIcons ? 16 : 22;
  m_toolBar->setIconSize(QSize(icon, icon));
  QFont font = QApplication::font();
  if (s.largeFont) font.setPointSizeF(font.pointSizeF() * 1.25);
  setFont(font);
  m_setPanel->SetPage(s.setPanelPage);
  m_genPanel->SetPage(s.genPanelPage);
  UpdateSeparators();
  m_libraryPane->UpdateView();
  if (m_documents.Active()) m_documents.Active()->UpdateView();
  UpdateActions();
}

void TMainForm::Translate() {
  m_commands->Translate();
  UpdateGenTitle();
  m_setView->Refresh();
  for (auto& [document, frame] : m_frames) {
    frame->Translate();
    UpdateTab(*document);
  }
  m_libraryPane->Translate();
  TLangForm::Translate();
  m_tabs->setTabText(0, LangCaption(2300, u"Library"));
  UpdateCaption();
}

void TMainForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FlushReceived();
}

// ---- Placement

void TMainForm::RestorePlacement() {
  const TIniFileEx& ini = m_shell.AppIniFile();
  const QString section = QStringLiteral("MainForm");
  QRect rect(0, 0, ini.ReadInteger(section, u"Width", 1024), ini.ReadInteger(section, u"Height", 700));
  rect.setSize(rect.size().expandedTo(minimumSize()));
  // Only a place on a screen that exists now: a stored place on a screen that is gone is ignored.
  QRect screens;
  for (const QScreen* screen : QGuiApplication::screens()) screens |= screen->availableGeometry();
  if (!screens.isEmpty()) rect.setSize(rect.size().boundedTo(screens.size()));
  if (ini.ValueExists(section, u"Left")) {
    rect.moveTo(ini.ReadInteger(section, u"Left", 0), ini.ReadInteger(section, u"Top", 0));
    if (!screens.isEmpty() && !screens.intersects(rect.adjusted(0, 0, 0, -rect.height() + 40)))
      rect.moveCenter(screens.center());
    move(rect.topLeft());
  }
  resize(rect.size());
  if (ini.ReadBool(section, u"Maximized", false)) setWindowState(windowState() | Qt::WindowMaximized);
  const TSettings& s = m_shell.Settings();
  AlignPanel(*m_setPanel, s.setPanelAlign);
  AlignPanel(*m_genPanel, s.genPanelAlign);
  const auto restoreSize = [&](TPanel& panel, const char16_t* key) {
    const int size = ini.ReadInteger(key, u"Size", 250);
    if (size < 40 || size > 4000) return;  // a size that would hide the panel is no size
    const Qt::DockWidgetArea area = dockWidgetArea(&panel);
    const bool vertical = area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea;
    resizeDocks({&panel}, {size}, vertical ? Qt::Vertical : Qt::Horizontal);
  };
  restoreSize(*m_setPanel, u"SetPanel");
  restoreSize(*m_genPanel, u"GenPanel");
  const QString buttons = ini.ReadString(section, u"ToolBarButtons", QStringLiteral("-"));
  if (buttons != u"-") {
    QSet<int> shown;
    for (const QString& part : buttons.split(u',', Qt::SkipEmptyParts)) shown.insert(part.trimmed().toInt());
    int index = 0;
    for (QAction* a : m_toolBar->actions())
      if (!a->isSeparator()) a->setVisible(shown.contains(index++));
    UpdateSeparators();
  }
}

void TMainForm::SavePlacement() {
  TIniFileEx& ini = m_shell.AppIniFile();
  const QString section = QStringLiteral("MainForm");
  const QRect rect = normalGeometry();
  ini.WriteInteger(section, u"Left", rect.left());
  ini.WriteInteger(section, u"Top", rect.top());
  ini.WriteInteger(section, u"Width", rect.width());
  ini.WriteInteger(section, u"Height", rect.height());
  ini.WriteBool(section, u"Maximized", isMaximized());
  const auto saveSize = [&](TPanel& panel, const char16_t* key) {
    const Qt::DockWidgetArea area = dockWidgetArea(&panel);
    const bool vertical = area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea;
    ini.WriteInteger(key, u"Size", vertical ? panel.height() : panel.width());
  };
  saveSize(*m_setPanel, u"SetPanel");
  saveSize(*m_genPanel, u"GenPanel");
  QStringList shown;
  int index = 0;
  for (QAction* a : m_toolBar->actions()) {
    if (a->isSeparator()) continue;
    if (a->isVisible()) shown << QString::number(index);
    ++index;
  }
  ini.WriteString(section, u"ToolBarButtons", shown.join(QStringLiteral(", ")));
  for (auto& [document, frame] : m_frames) frame->SaveColumns();
  m_libraryPane->SaveLayout();
}

// ---- Closing

bool TMainForm::CloseDocuments() {
  const QString store = m_shell.Folders().ProgramFile(QString::fromLatin1(kDocsDb));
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
  // A run under way ends first, when the user agrees; the thread is waited for when the run
  // object goes.
  if (m_run->Running()) {
    if (ShowLangMessage(513) != TMsgAnswer::Yes) {
      event->ignore();
      return;
    }
    m_run->Terminate();
  }
  m_shell.AppIniFile().SetWriteThrough(false);
  SavePlacement();
  if (!CloseDocuments()) {
    event->ignore();
    return;
  }
  m_closing = true;
  event->accept();
}

} // namespace gs
