// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/generator/SetPanel.h"

#include "engine/Generator.h"
#include "formats/FileFilter.h"
#include "formats/LangFrm.h"
#include "platform/Paths.h"
#include "shell/AppIniFile.h"
#include "shell/DicIniFile.h"
#include "shell/Fields.h"
#include "shell/Shell.h"
#include "shell/Library.h"
#include "shell/Recent.h"
#include "ui/controls/HintMark.h"
#include "formats/FileMessages.h"
#include "platform/SaveFiles.h"
#include "ui/controls/Clipboard.h"
#include "ui/base/Commands.h"
#include "ui/library/DescDialog.h"
#include "ui/controls/FileDialogs.h"
#include "ui/controls/IconList.h"
#include "ui/controls/LangForm.h"
#include "ui/base/Panels.h"
#include "ui/generator/ParamList.h"
#include "ui/generator/ParamModel.h"
#include "ui/controls/ShellServices.h"
#include "ui/controls/Title.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QStackedWidget>
#include <QStringListModel>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>

namespace gs {
namespace {

// Ids of the language strings that the title shows when no dictionary or no list file is set.
constexpr std::uint16_t kNoDictionary = 3, kNoList = 10;
// Keys of the two recent-file lists. FillRecent reads the one for its page, and BrowseList and
// NewList add to the list one.
const QString kDicRecent = QStringLiteral("DicFile");
const QString kListRecent = QStringLiteral("ListFile");

// The start folder of a browse dialog. It is the current file's folder only when that path is an
// existing file; an empty path or a file that has gone falls back to the remembered folder.
QString Folder(const QString& file, const QString& remembered) {
  return QFileInfo(file).isFile() ? QFileInfo(file).absolutePath() : remembered;
}

} // namespace

// Page 0 holds the parameters and page 1 the list file's lines in a read-only view. The running
// callback is asked before any change of dictionary or list. The constructor ends with ListLoaded,
// which fills the list page and sets the title.
TSetPanel::TSetPanel(TShell& shell, TPanel& panel, std::function<bool()> running, QWidget* window)
    : QObject(&panel), m_shell(shell), m_panel(panel), m_running(std::move(running)), m_window(window) {
  m_model = new TParamModel(shell, this);
  m_params = new TParamList(shell, *m_model, &panel);
  panel.AddPage(1231, u"No parameters", m_params);
  m_lines = new QStringListModel(this);
  m_listView = new QTreeView(&panel);
  m_listView->setObjectName(QStringLiteral("ListLines"));
  m_listView->setModel(m_lines);
  m_listView->setHeaderHidden(true);
  m_listView->setRootIsDecorated(false);
  m_listView->setWordWrap(true);
  m_listView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_listView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  panel.AddPage(1232, u"No list file is loaded.", m_listView);
  // The list page copies its lines; nothing else edits them.
  m_listCommands.Attach(m_listView);
  // selectedRows comes in the order the rows were picked, so it is sorted to copy them in list
  // order. Every line ends with a newline, the last included: rows 3 then 1 copy as
  // "line1\nline3\n".
  m_listCommands.Bind("EditCopy", [this] {
    QStringList lines;
    QModelIndexList rows = m_listView->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end());
    for (const QModelIndex& row : rows) lines << row.data().toString();
    SetClipboardText(lines.join(u'\n') + u'\n');
  }, [this] { return m_listView->selectionModel()->hasSelection(); });
  m_listCommands.Bind("EditSelectAll", [this] { m_listView->selectAll(); }, [this] { return m_lines->rowCount() > 0; });

  TTitle& title = panel.Title();
  QToolButton* previous = title.AddButton(QStringLiteral("Previous"), QIcon::fromTheme(QStringLiteral("go-previous")), {});
  if (previous->icon().isNull()) previous->setArrowType(Qt::LeftArrow);
  // With two pages, 1 - Page() turns 0 into 1 and 1 into 0, so one arrow is enough to switch
  // between them.
  connect(previous, &QToolButton::clicked, this, [this] { if (OnPage) OnPage(1 - Page()); });
  QToolButton* dropDown = title.AddButton(QStringLiteral("DropDown"), {}, {});
  dropDown->setArrowType(Qt::DownArrow);
  connect(dropDown, &QToolButton::clicked, this, [this] { ShowDropDown(); });
  // A double-click opens the file of the page shown, but only if that file is set. The dictionary
  // goes through OnOpenDocument and the list through OpenLocalFile.
  title.OnDoubleClick = [this] {
    if (Page() == 0 && !m_shell.Generator().DicFile().isEmpty() && OnOpenDocument) OnOpenDocument(m_shell.Generator().DicFile());
    else if (Page() == 1 && !m_shell.AppIniFile().ListFile().isEmpty()) OpenLocalFile(m_shell.AppIniFile().ListFile());
  };
  // Describe returns at once when the page's file is empty.
  title.OnIconClick = [this] { Describe(Page() == 0 ? m_shell.Generator().DicFile() : m_shell.AppIniFile().ListFile()); };
  panel.OnMenu = [this](const QPoint& at) {
    if (m_params->Editing()) return;  // no popup while a value is edited
    QMenu menu;
    // The popup takes the actions of the shown page's menu and then those of the panel's menu.
    menu.addActions((Page() == 0 ? m_dicMenu : m_listMenu)->actions());
    menu.addSeparator();
    if (m_panelMenu) menu.addActions(m_panelMenu->actions());
    menu.exec(at);
  };
  // The title names the shown page's file, so it is redone on each page switch.
  connect(&panel.Pages(), &QStackedWidget::currentChanged, this, [this] { RefreshTitle(); });
  ListLoaded();
}

int TSetPanel::Page() const {
  return m_panel.Page();
}

// The library's display title is used, falling back to the bare file name when the file has no
// item or its title is empty.
QString TSetPanel::TitleOf(const QString& file) const {
  // The file is entered in the library, so that its title and icon can be shown.
  const TLibItem* item = m_shell.Library().RegisterFile(file, false);
  const QString title = item ? item->DisplayTitle() : QString();
  return title.isEmpty() ? ExtractFileName(file) : title;
}

void TSetPanel::RefreshTitle() {
  TTitle& title = m_panel.Title();
  if (Page() == 0) {
    const QString file = m_shell.Generator().DicFile();
    if (file.isEmpty()) {
      title.SetText(LangString(TLangSection::Strings, kNoDictionary), true);
      title.SetIcon({});
    } else {
      title.SetText(TitleOf(file));
      const TLibItem* item = m_shell.Library().FindEntry(file);
      title.SetIcon(IconList().IconOr(item ? item->Icon : QString(), ftDictionary));
    }
    title.setToolTip(file);
  } else {
    const QString file = m_shell.AppIniFile().ListFile();
    // A list counts as loaded only when a file is named and AppIniFile reports it loaded. The
    // empty text of page 1 then tells an empty list file apart from no list file at all.
    const bool loaded = !file.isEmpty() && m_shell.AppIniFile().ListLoaded();
    title.SetText(loaded ? TitleOf(file) : LangString(TLangSection::Strings, kNoList), !loaded);
    title.SetIcon({});
    title.setToolTip(loaded ? file : QString());
    if (loaded) m_panel.SetEmptyText(1, 1237, u"The list file is empty.");
    else m_panel.SetEmptyText(1, 1232, u"No list file is loaded.");
  }
}

void TSetPanel::Refresh() {
  RefreshTitle();
  m_model->Repaint();
}

void TSetPanel::MasterChanged() {
  if (m_running()) {
    // The model is not rebuilt during a run; RunEnded calls MasterChanged again once the run is
    // over.
    m_masterPending = true;  // the job walks the dictionary: taken when the run ends
    return;
  }
  m_masterPending = false;
  m_model->Rebuild();
  RefreshTitle();
}

// After a run, a master change that was held back rebuilds the parameter model; otherwise the
// title and values are only repainted.
void TSetPanel::RunEnded() {
  if (m_masterPending) MasterChanged();
  else Refresh();
}

void TSetPanel::ListLoaded() {
  QStringList lines = m_shell.AppIniFile().List();
  // Tabs are stripped from each line before it is shown.
  for (QString& line : lines) line.remove(u'\t');
  m_lines->setStringList(lines);
  Refresh();
}

// An empty file is refused here, so there is no way to clear the master dictionary through this
// call.
void TSetPanel::SelectDictionary(const QString& file) {
  if (m_running() || file.isEmpty()) return;
  m_shell.AssignMasterDictionary(file);  // the window hears of it and calls MasterChanged
  if (OnPage) OnPage(0);
}

// An empty file is allowed: ListSelectNone passes one to clear the list. The view is reloaded
// before page 1 is shown.
void TSetPanel::SelectList(const QString& file) {
  if (m_running()) return;
  m_shell.SetListFile(file);
  ListLoaded();
  if (OnPage) OnPage(1);
}

void TSetPanel::BrowseDictionary() {
  TSettings& s = m_shell.Settings();
  const QString current = m_shell.Generator().DicFile();
  const QStringList files = FileDialogs().OpenFiles(m_window, QStringLiteral("Select Dictionary"),
                                                    Folder(current, s.dicSelectDir),
                                                    NameFilters(BuildFileFilter({ftDictionary}, false, true)), false);
  if (files.isEmpty()) return;
  s.dicSelectDir = QFileInfo(files.front()).absolutePath();
  SelectDictionary(files.front());
}

void TSetPanel::BrowseList() {
  TSettings& s = m_shell.Settings();
  const QString current = m_shell.AppIniFile().ListFile();
  const QStringList files = FileDialogs().OpenFiles(m_window, QStringLiteral("Select List"), Folder(current, s.listSelectDir),
                                                    NameFilters(BuildFileFilter({ftText}, false, true)), false);
  if (files.isEmpty()) return;
  s.listSelectDir = QFileInfo(files.front()).absolutePath();
  // The list joins the recent list before it is selected.
  m_shell.Recent().Add(kListRecent, files.front());
  SelectList(files.front());
}

void TSetPanel::NewList() {
  TSettings& s = m_shell.Settings();
  // The save dialog asks before an existing file is replaced.
  const QString start = SaveDialogStart(s.listSelectDir, QStringLiteral("List"), QStringLiteral(".txt"));
  const QString file = FileDialogs().SaveFile(m_window, QString(), start, NameFilters(BuildFileFilter({ftText}, false, true)),
                                              QStringLiteral("txt"));
  if (file.isEmpty()) return;
  // A new list begins with the UTF-16 byte-order mark, so that the editor it opens in keeps
  // any script the user types.
  QString reason;
  // If the write fails, the reason is shown and nothing is selected or opened.
  if (!SaveBytes(file, QByteArray("\xFF\xFE", 2), &reason)) return ShowWriteFailure(file, reason);
  s.listSelectDir = QFileInfo(file).absolutePath();
  m_shell.Recent().Add(kListRecent, file);
  SelectList(file);
  OpenLocalFile(file);
}

void TSetPanel::Describe(const QString& file) {
  if (file.isEmpty()) return;
  TDescDialog dialog(m_window, file, &m_shell.Library());
  dialog.exec();
}

// The menu is rebuilt each time it opens. The current file is skipped, and items are disabled
// during a run. The menu itself is disabled when no other file is left.
void TSetPanel::FillRecent(QMenu* menu, int page) {
  menu->clear();
  const QString current = page == 0 ? m_shell.Generator().DicFile() : m_shell.AppIniFile().ListFile();
  for (const QString& file : m_shell.Recent().Values(page == 0 ? kDicRecent : kListRecent)) {
    if (file == current) continue;
    QAction* item = menu->addAction(LiteralCaption(TitleOf(file)));
    const TLibItem* entry = m_shell.Library().FindEntry(file);
    // The entry's description as the tip, the path in the status bar.
    const QString hint = entry ? entry->Hint.DisplayText() : QString();
    // Tabs in the description become spaces before the tip is wrapped. Without a description, the
    // path is the tip.
    item->setToolTip(hint.isEmpty() ? file : WrapHint(QString(hint).replace(u'\t', u' ')));
    item->setStatusTip(file);
    if (page == 0) item->setIcon(IconList().IconOr(entry ? entry->Icon : QString(), ftDictionary));
    item->setEnabled(!m_running());
    connect(item, &QAction::triggered, this, [this, file, page] {
      if (page == 0) SelectDictionary(file);
      else SelectList(file);
    });
  }
  menu->setEnabled(!menu->isEmpty());
  menu->setToolTipsVisible(true);
}

void TSetPanel::ShowDropDown() {
  QMenu menu(&m_panel);  // its status tips reach the window's status bar
  FillRecent(&menu, Page());
  // FillRecent may have disabled the menu when it had no other files; the Browse item added below
  // must still be reachable.
  menu.setEnabled(true);
  menu.addSeparator();
  // The item borrows the Browse command's text with the mnemonic marks removed. Before Bind has
  // run, m_commands is null and the text is empty.
  QAction* browse = menu.addAction(m_commands ? (*m_commands)[Page() == 0 ? "DicSelectBrowse" : "ListSelectBrowse"]->text().remove(u'&') : QString());
  browse->setEnabled(!m_running());
  connect(browse, &QAction::triggered, this, [this] { Page() == 0 ? BrowseDictionary() : BrowseList(); });
  // The menu is at least as wide as the title and opens just below the title's bottom-left corner.
  menu.setMinimumWidth(m_panel.Title().width());
  menu.exec(m_panel.Title().mapToGlobal(QPoint(0, m_panel.Title().height())));
}

void TSetPanel::SetMenus(QMenu* selectDictionary, QMenu* dictionary, QMenu* selectList, QMenu* list, QMenu* panel) {
  m_dicMenu = dictionary;
  m_listMenu = list;
  m_panelMenu = panel;
  QMenu* const selects[] = {selectDictionary, selectList};
  for (int page = 0; page < 2; ++page) {
    // Index 0 of selects is the dictionary menu and index 1 the list menu, matching the page
    // numbers FillRecent takes. A select menu without a child named "Recent" gets no filling.
    QMenu* recent = selects[page]->findChild<QMenu*>(QStringLiteral("Recent"));
    if (recent) connect(recent, &QMenu::aboutToShow, this, [this, recent, page] { FillRecent(recent, page); });
  }
}

void TSetPanel::Bind(TCommands& commands) {
  m_commands = &commands;
  TCommandContext& c = commands.Global();
  // Choosing a dictionary or a list needs no run under way. The commands that act on the current
  // file only need that file to be set.
  const auto idle = [this] { return !m_running(); };
  const auto master = [this] { return !m_shell.Generator().DicFile().isEmpty(); };
  const auto listSet = [this] { return !m_shell.AppIniFile().ListFile().isEmpty(); };
  c.Bind("DicSelectBrowse", [this] { BrowseDictionary(); }, idle);
  c.Bind("DicOpen", [this] { if (OnOpenDocument) OnOpenDocument(m_shell.Generator().DicFile()); }, master);
  c.Bind("DicShow", [this] { m_shell.Library().ShowFile(m_shell.Generator().DicFile()); RefreshTitle(); }, master);
  c.Bind("DicReset", [this] { m_shell.DicIniFile().ResetAll(); }, master);
  c.Bind("DicDescription", [this] { Describe(m_shell.Generator().DicFile()); }, master);
  c.Bind("ListSelectBrowse", [this] { BrowseList(); }, idle);
  // Clearing the list needs both no run and a list to clear.
  c.Bind("ListSelectNone", [this] { SelectList(QString()); }, [listSet, idle] { return idle() && listSet(); });
  c.Bind("ListSelectNew", [this] { NewList(); }, idle);
  c.Bind("ListOpen", [this] { OpenLocalFile(m_shell.AppIniFile().ListFile()); }, listSet);
  c.Bind("ListDescription", [this] { Describe(m_shell.AppIniFile().ListFile()); }, listSet);
  // The focused value is reset only when a row is focused and no value is being edited.
  c.Bind("ValueDefault", [this] { if (m_params->FocusedRow() >= 0) m_model->ResetValue(m_params->FocusedRow()); },
         [this] { return m_params->FocusedRow() >= 0 && !m_params->Editing(); });
}

} // namespace gs
