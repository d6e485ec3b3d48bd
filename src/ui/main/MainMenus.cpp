// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/MainMenus.h"

#include "formats/LangFrm.h"
#include "platform/Paths.h"
#include "shell/LangFile.h"
#include "shell/Recent.h"
#include "shell/Shell.h"
#include "ui/base/Commands.h"
#include "ui/controls/LangForm.h"
#include "ui/generator/SetPanel.h"
#include "ui/kinds/DocKinds.h"

#include <QActionGroup>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenuBar>
#include <QSet>
#include <QToolBar>
#include <QToolButton>

namespace gs {
namespace {

// The toolbar's buttons in order; "-" is a separator. Edit and Edit in Window are hidden
// until the user shows them.
const char* const kToolButtons[] = {"New", "FileOpen", "FileSave", "-", "EditEdit", "EditEditWindow", "-", "EditCut",
                                    "EditCopy", "EditPaste", "-", "EditUndo", "EditRedo", "-", "GeneratorRun",
                                    "GeneratorSettings", "-", "ToolsChars"};


} // namespace

TMainMenus::TMainMenus(TShell& shell, TCommands& commands, QMainWindow& window)
    : QObject(&window), m_shell(shell), m_commands(commands), m_window(window) {}

// A null parent puts the menu straight in the menu bar; otherwise it becomes a submenu. SetLangId
// ties the caption to its language id.
QMenu* TMainMenus::AddMenu(QMenu* parent, quint16 id, const char16_t* caption) {
  const QString text = QString::fromUtf16(caption);
  QMenu* menu = parent ? parent->addMenu(text) : m_window.menuBar()->addMenu(text);
  SetLangId(menu, id);
  // Each menu refreshes the commands' state just before it opens, so enabled and checked marks are
  // current.
  connect(menu, &QMenu::aboutToShow, this, [this] { m_commands.Update(); });
  return menu;
}

// Menus join the bar in call order, giving File, Edit, View, the active document menu, Generator,
// Tools, Tabs and Help. The toolbar comes last because its New button drops down m_newMenu, which
// BuildFileMenu creates.
void TMainMenus::Build(TSetPanel& setPanel) {
  BuildFileMenu();
  QMenu* edit = AddMenu(nullptr, 1100, u"&Edit");
  m_commands.AddItems(edit, {"EditUndo", "EditRedo", "-", "EditEdit", "EditEditWindow", "-", "EditCut", "EditCopy",
                             "EditPaste", "EditDelete", "-", "EditSelectAll"});
  BuildViewMenu();
  // Every kind's document menu stands here; the active document's kind shows its own.
  for (const TDocKind& kind : DocKinds()) {
    // Every kind gets its own menu with the same id 3000 and caption. The object name
    // "Document<type>" tells them apart. Each one leaves the bar at once; ShowDocumentMenu puts
    // back the one that is needed.
    QMenu* menu = AddMenu(nullptr, 3000, u"&Document");
    menu->setObjectName(QStringLiteral("Document%1").arg(int(kind.type)));
    kind.buildMenu(m_commands, menu);
    m_window.menuBar()->removeAction(menu->menuAction());
    m_documentMenus[kind.type] = menu;
  }
  BuildGeneratorMenu(setPanel);
  // The last action in the bar is now the Generator menu's. Document menus are inserted before it,
  // so they sit between View and Generator.
  m_documentMenuPlace = m_window.menuBar()->actions().back();
  QMenu* tools = AddMenu(nullptr, 1400, u"&Tools");
  m_commands.AddItems(tools, {"ToolsChars", "-", "ToolsPackages", "ToolsOptions"});
  m_tabsMenu = AddMenu(nullptr, 1500, u"T&abs");
  m_commands.AddItems(m_tabsMenu, {"TabsNext", "-", "ToolsLibrary", "-"});
  // A disabled placeholder closes the Tabs menu, after the fixed commands and the last separator.
  m_noDocuments = m_tabsMenu->addAction(QStringLiteral("No Open Documents"));
  SetLangId(m_noDocuments, 1502);
  m_noDocuments->setEnabled(false);
  QMenu* help = AddMenu(nullptr, 1600, u"&Help");
  m_commands.AddItems(help, {"HelpContents", "HelpOnline", "HelpForum", "-", "HelpAbout"});
  BuildToolBar();
}

void TMainMenus::BuildFileMenu() {
  QMenu* file = AddMenu(nullptr, 1000, u"&File");
  m_newMenu = AddMenu(file, 1015, u"&New");
  for (const TDocKind& kind : DocKinds()) {
    // A kind that starts a new group gets a separator before its command, except as the first
    // item, so the New menu never opens with a separator.
    if (kind.newGroup && !m_newMenu->isEmpty()) m_newMenu->addSeparator();
    m_commands.AddItems(m_newMenu, {kind.newCommand});
    // A dictionary can also be learnt from examples.
    if (kind.type == ftDictionary) m_commands.AddItems(m_newMenu, {"NewFromExamples"});
  }
  m_commands.AddItems(file, {"FileOpen", "FileClose", "FileCloseAll", "-", "FileSave", "FileSaveAs", "FileSaveAll", "-",
                             "FileAssign", "FileShow", "-", "FileDescription", "-"});
  // It stays enabled even when empty: a disabled submenu would never fill itself again.
  QMenu* recent = AddMenu(file, 1012, u"Recent Files");
  recent->setObjectName(QStringLiteral("RecentFiles"));
  // The list is rebuilt each time the submenu opens, so it follows the current recent list and
  // active file.
  connect(recent, &QMenu::aboutToShow, this, [this, recent] { FillRecentMenu(recent); });
  file->addSeparator();
  m_commands.AddItems(file, {"FileExit"});
}

void TMainMenus::BuildViewMenu() {
  QMenu* view = AddMenu(nullptr, 1200, u"&View");
  m_commands.AddItems(view, {"ViewToolbar", "ViewStatusBar", "ViewMainMenu", "ViewPreview", "-"});
  // Builds a panel submenu holding an Align submenu and a Page submenu from the given command
  // names.
  const auto panelMenu = [&](quint16 id, const char16_t* caption, std::initializer_list<const char*> pages,
                             std::initializer_list<const char*> sides) {
    QMenu* panel = AddMenu(view, id, caption);
    m_commands.AddItems(AddMenu(panel, 1203, u"A&lign"), sides);
    m_commands.AddItems(AddMenu(panel, 1204, u"&Page"), pages);
    return panel;
  };
  m_setPanelMenu = panelMenu(1206, u"&Settings Panel", {"SetPanelPageDic", "SetPanelPageList"},
                             {"SetPanelAlignLeft", "SetPanelAlignTop", "SetPanelAlignRight", "SetPanelAlignBottom"});
  m_genPanelMenu = panelMenu(1207, u"&Generator Panel", {"GenPanelPageResult", "GenPanelPageParse", "GenPanelPageSummary"},
                             {"GenPanelAlignLeft", "GenPanelAlignTop", "GenPanelAlignRight", "GenPanelAlignBottom"});
  m_commands.AddItems(m_genPanelMenu, {"-", "GenPanelSeedColumn"});
  view->addSeparator();
  QMenu* language = AddMenu(view, 1223, u"&Language");
  language->setObjectName(QStringLiteral("Language"));
  connect(language, &QMenu::aboutToShow, this, [this, language] { FillLanguageMenu(language); });
  // Filled once now as well, so the submenu has items before its first opening.
  FillLanguageMenu(language);
  m_commands.AddItems(view, {"-", "ViewPreferences"});
}

void TMainMenus::BuildGeneratorMenu(TSetPanel& setPanel) {
  QMenu* generator = AddMenu(nullptr, 1300, u"&Generator");
  m_commands.AddItems(generator, {"GeneratorRun", "GeneratorAppend", "GeneratorTerminate", "GeneratorAnalyse", "-"});
  // Adds an empty submenu named "Recent" under a Select menu; this file puts no items in it.
  const auto recent = [this](QMenu* parent) { AddMenu(parent, 1321, u"Recent Files")->setObjectName(QStringLiteral("Recent")); };
  QMenu* dictionary = AddMenu(generator, 1305, u"&Dictionary");
  QMenu* selectDictionary = AddMenu(dictionary, 1307, u"&Select");
  m_commands.AddItems(selectDictionary, {"DicSelectBrowse", "-"});
  recent(selectDictionary);
  m_commands.AddItems(dictionary, {"DicOpen", "DicShow", "-", "DicReset", "-", "DicDescription"});
  QMenu* list = AddMenu(generator, 1306, u"&List");
  QMenu* selectList = AddMenu(list, 1307, u"&Select");
  m_commands.AddItems(selectList, {"ListSelectBrowse", "ListSelectNone", "-", "ListSelectNew", "-"});
  recent(selectList);
  m_commands.AddItems(list, {"ListOpen", "-", "ListDescription"});
  // The settings panel gets both Select menus, their parent menus and the Settings Panel menu.
  setPanel.SetMenus(selectDictionary, dictionary, selectList, list, m_setPanelMenu);
  generator->addSeparator();
  QMenu* session = AddMenu(generator, 1308, u"&Session");
  m_commands.AddItems(session, {"SessionSend", "SessionShowOrigin", "SessionReroll", "-", "SessionLoad", "SessionSave"});
  m_commands.AddItems(generator, {"-", "GeneratorSettings"});
}

// Gives null for a kind that has no menu.
QMenu* TMainMenus::DocumentMenu(TFileType kind) const {
  const auto it = m_documentMenus.find(kind);
  return it == m_documentMenus.end() ? nullptr : it->second;
}

void TMainMenus::ShowDocumentMenu(TFileType kind) {
  // Only the active kind's menu stands in the menu bar: hidden ones would keep their letter
  // (Alt+D), and the bar gives a shared letter to the first menu that has it.
  QMenuBar* bar = m_window.menuBar();
  // Every document menu is taken out first, so at most one stands in the bar. A kind without a
  // menu leaves none shown.
  for (const auto& [k, menu] : m_documentMenus) bar->removeAction(menu->menuAction());
  if (QMenu* menu = DocumentMenu(kind)) bar->insertAction(m_documentMenuPlace, menu->menuAction());
}

// ---- The toolbar

void TMainMenus::BuildToolBar() {
  // The toolbar cannot be moved and shows its own context menu. Its toggle action is hidden so it
  // does not appear in Qt's default dock menus.
  m_toolBar = m_window.addToolBar(QStringLiteral("ToolBar"));
  m_toolBar->setObjectName(QStringLiteral("ToolBar"));
  m_toolBar->setMovable(false);
  m_toolBar->setContextMenuPolicy(Qt::CustomContextMenu);
  m_toolBar->toggleViewAction()->setVisible(false);
  connect(m_toolBar, &QWidget::customContextMenuRequested, this, &TMainMenus::ShowToolBarMenu);
  for (const char* name : kToolButtons) {
    if (name[0] == '-') {
      m_toolBar->addSeparator();
      continue;
    }
    // The "New" entry uses the first kind's new command. It is not stored in m_buttons, so
    // ButtonOf cannot find it.
    const bool isNew = QByteArray(name) == "New";
    QAction* command = m_commands[isNew ? DocKinds().front().newCommand : name];
    auto* button = new QToolButton(m_toolBar);
    button->setAutoRaise(true);
    button->setDefaultAction(command);
    button->setIconSize(m_toolBar->iconSize());
    // Buttons follow later icon size changes, such as those made by SetIconSize.
    connect(m_toolBar, &QToolBar::iconSizeChanged, button, &QToolButton::setIconSize);
    if (isNew) {
      button->setObjectName(QStringLiteral("NewButton"));
      button->setMenu(m_newMenu);
      button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    QAction* place = m_toolBar->addWidget(button);
    // The widget action is named after its list entry; ShowToolBarMenu recognises the New button
    // by that name.
    place->setObjectName(QString::fromLatin1(name));
    if (!isNew) m_buttons.insert(command, place);
  }
  // Hidden at the start; ShowButton also updates the separators around them.
  ShowButton(m_commands["EditEdit"], false);
  ShowButton(m_commands["EditEditWindow"], false);
}

void TMainMenus::SetIconSize(int size) {
  m_toolBar->setIconSize(QSize(size, size));
}

void TMainMenus::ShowButton(QAction* command, bool shown) {
  ButtonOf(command)->setVisible(shown);
  UpdateSeparators();
}

// Mirrors every toolbar entry as a checkable item, separators included. Ticking or unticking an
// item shows or hides that entry's widget action and then the separators.
void TMainMenus::ShowToolBarMenu(const QPoint& at) {
  QMenu menu(&m_window);
  for (QAction* action : m_toolBar->actions()) {
    if (action->isSeparator()) {
      menu.addSeparator();
      continue;
    }
    auto* button = qobject_cast<QToolButton*>(m_toolBar->widgetForAction(action));
    // widgetForAction gives the tool button; without one, the action itself supplies the icon and
    // text.
    QAction* command = button ? button->defaultAction() : action;
    // A list of buttons to tick: the commands' letters would repeat here (Copy and Characters).
    const QString text = (action->objectName() == u"New" ? m_newMenu->title() : command->text()).remove(u'&');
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
void TMainMenus::UpdateSeparators() {
  // Example: with New shown, FileOpen and FileSave hidden, EditEdit and EditEditWindow hidden, the
  // first separator stays visible because New was shown. The second separator hides because
  // nothing in its group showed.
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

// Indexes count only non-separators, so New is 0 and ToolsChars is 12. With the defaults the
// result is "0, 1, 2, 5, 6, 7, 8, 9, 10, 11, 12".
QString TMainMenus::ShownButtons() const {
  QStringList shown;
  int index = 0;
  for (QAction* a : m_toolBar->actions()) {
    if (a->isSeparator()) continue;
    if (a->isVisible()) shown << QString::number(index);
    ++index;
  }
  return shown.join(QStringLiteral(", "));
}

void TMainMenus::SetShownButtons(const QString& buttons) {
  QSet<int> shown;
  // Parts are trimmed before toInt. An empty string yields no parts and hides every button. A part
  // that is not a number reads as 0, which shows New.
  for (const QString& part : buttons.split(u',', Qt::SkipEmptyParts)) shown.insert(part.trimmed().toInt());
  int index = 0;
  // index advances only on buttons, matching the numbering ShownButtons writes.
  for (QAction* a : m_toolBar->actions())
    if (!a->isSeparator()) a->setVisible(shown.contains(index++));
  UpdateSeparators();
}

// The button stays filed under GeneratorRun's action in m_buttons, so this lookup works however
// often the default action is swapped.
void TMainMenus::SetRunButton(QAction* command) {
  if (auto* button = qobject_cast<QToolButton*>(m_toolBar->widgetForAction(ButtonOf(m_commands["GeneratorRun"]))))
    button->setDefaultAction(command);
}

// ---- Submenus that fill themselves

void TMainMenus::FillRecentMenu(QMenu* menu) {
  // Cleared first, since this runs on every opening.
  menu->clear();
  const QString active = ActiveFile ? ActiveFile() : QString();
  int number = 0;
  for (const QString& file : m_shell.Recent().Values(QStringLiteral("DocFile"))) {
    // The active document's own file is left out of the list.
    if (!active.isEmpty() && SamePath(file, active)) continue;
    // The last digit is the letter: the tenth is "1&0", not a second "&1".
    const QString digits = QString::number(++number);
    // Example: number 3 gives "&3 title". Number 10 gives digits "10", chopped(1) "1" and right(1)
    // "0", so "1&0 title".
    QAction* item = menu->addAction(QStringLiteral("%1&%2 %3").arg(digits.chopped(1), digits.right(1), LiteralCaption(FileTitle(file))));
    item->setStatusTip(file);
    // The file path is captured by value. Nothing happens if OnOpenFile is unset.
    connect(item, &QAction::triggered, this, [this, file] { if (OnOpenFile) OnOpenFile(file); });
  }
  // Also shown when the only recent file is the active one.
  if (number == 0) menu->addAction(LangCaption(1016, u"No Recent Files"))->setEnabled(false);
}

void TMainMenus::FillLanguageMenu(QMenu* menu) {
  menu->clear();
  const QString dir = m_shell.Folders().languagesDir;
  const QString current = m_shell.Language().File().FileName();
  // The group makes the language items exclusive, so only one stays checked.
  auto* group = new QActionGroup(menu);
  for (const TLanguageEntry& entry : LanguageChoices(dir)) {
    const QString path = entry.fileName;
    QAction* item = menu->addAction(entry.title);
    item->setCheckable(true);
    item->setActionGroup(group);
    item->setChecked(IsCurrentLanguage(entry, current));
    // The captured path is the entry's file name, passed to the shell to switch the language.
    connect(item, &QAction::triggered, this, [this, path] { m_shell.SwitchLanguage(path); });
  }
}

} // namespace gs
