// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dictionary/DicDialog.h"

#include "formats/LangFrm.h"
#include "shell/AppIniFile.h"
#include "shell/Shell.h"
#include "ui/controls/InfoFields.h"
#include "ui/controls/TreeColumns.h"
#include "ui/dictionary/LinkDialog.h"
#include "ui/dictionary/LinkListModel.h"
#include "ui/dictionary/VarDialog.h"
#include "ui/dictionary/VarListModel.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace gs {
namespace {

// Both list layouts are saved under the same section and told apart by their last field. Each has
// two column entries, which ApplyDefaultLayout applies before any saved layout is read over them.
const TColumnLayoutDef kVarLayout = {QStringLiteral("DicDialog"), {{150, true}, {200, true}}, QStringLiteral("VarList")};
const TColumnLayoutDef kLinkLayout = {QStringLiteral("DicDialog"), {{150, true}, {250, true}}, QStringLiteral("LinkList")};

// Each list is flat, single-selection and never edited in place: every change goes through the
// named commands. The custom context menu lets BuildPopup refresh the commands before the menu
// shows.
QTreeView* NewList(QWidget* parent, QAbstractItemModel* model, bool grid) {
  auto* list = new QTreeView(parent);
  list->setRootIsDecorated(false);
  list->setItemsExpandable(false);
  list->setUniformRowHeights(true);
  list->setAllColumnsShowFocus(true);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setModel(model);
  list->setStyleSheet(ItemStyleSheet(grid));
  list->setContextMenuPolicy(Qt::CustomContextMenu);
  return list;
}

} // namespace

// The order of steps matters. The pages create the commands, the lists and m_fullNote that
// UpdateCommands uses. The lists must exist before ReadLayouts. The Blocked box's handler reads
// m_ok, which is set further down but only read on a click.
TDicDialog::TDicDialog(QWidget* parent, const QString& title, const QString& baseFolder, TLinks& links,
                       const TDicInfo& info, TShell& shell)
    : QDialog(parent), TLangForm(this), m_links(links), m_baseFolder(baseFolder), m_shell(shell) {
  // The dialog works on a copy: the caller's header stays as it was until the caller reads
  // Working() after OK.
  m_work.Assign(info);
  // Caption 3300 gets the title put into it by FormatLang.
  setWindowTitle(FormatLang(LangString(TLangSection::Captions, 3300), {title}));
  m_varModel = new TVarListModel(m_work.Variables(), this);
  m_linkModel = new TLinkListModel(links, baseFolder, this);
  m_pages = new QTabWidget(this);
  m_fields = new TInfoFields(m_pages, m_work, ftDictionary, &shell.Recent(), shell.Settings().iconDir);
  auto* description = new QWidget(m_pages);
  auto* descriptionLayout = new QVBoxLayout(description);
  descriptionLayout->addWidget(m_fields);
  m_pages->addTab(description, QStringLiteral("Description"));
  m_pages->addTab(BuildVariablesPage(), QStringLiteral("Variables"));
  m_pages->addTab(BuildLinksPage(), QStringLiteral("Links"));
  m_blocked = new QCheckBox(QStringLiteral("&Blocked"), this);
  SetLangId(m_blocked, 3310);
  m_blocked->setChecked(m_work.Blocked());
  // The handler is wired to clicked, not toggled, so the setChecked above does not run it; only
  // the user's clicks change m_work.
  connect(m_blocked, &QCheckBox::clicked, this, [this](bool blocked) {
    m_work.SetBlocked(blocked);
    Refresh();
    // A blocked dictionary is released by unchecking the box and pressing OK.
    m_ok->setEnabled(true);
  });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_pages);
  layout->addWidget(m_blocked);
  QDialogButtonBox* buttons = OkCancel(this);
  m_ok = buttons->button(QDialogButtonBox::Ok);
  layout->addWidget(buttons);
  resize(600, 480);
  ReadLayouts();
  // The page shown last time is reopened; done writes this index whether the dialog ends with OK
  // or Cancel.
  m_pages->setCurrentIndex(shell.AppIniFile().ReadInteger(u"DicDialog", u"TabIndex", 0));
  FocusPage();
  Refresh();
  // On a blocked dictionary OK starts disabled, and only a click on the Blocked box enables it.
  m_ok->setEnabled(!m_work.Blocked());
  Translate();
}

// Opened on a list page, the list takes the keys at once (Ins, Enter, Delete); on the
// description page the title takes what is typed first, never the tab bar.
void TDicDialog::FocusPage() {
  if (m_pages->currentIndex() == 1) m_varList->setFocus();
  else if (m_pages->currentIndex() == 2) m_linkList->setFocus();
  else if (auto* title = m_fields->findChild<QLineEdit*>()) title->setFocus();
}

void TDicDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Focus is set again once the dialog is visible; the call in the constructor runs before the
  // window is shown.
  FocusPage();
}

TDicDialog::~TDicDialog() {
  // Column widths and the links' sort indicator are saved on destruction, so they are kept after
  // OK and after Cancel.
  WriteLayouts();
}

// Each command is a QAction kept under its name. After its run, UpdateCommands recomputes every
// enabled state, because the run may have added, moved or removed rows. The same name added twice
// replaces the earlier map entry.
QAction* TDicDialog::AddCommand(const char* name, quint16 id, const char16_t* caption, const char16_t* hint,
                                std::function<void()> run) {
  auto* action = new QAction(QString::fromUtf16(caption), this);
  action->setToolTip(QString::fromUtf16(hint));
  action->setStatusTip(action->toolTip());
  SetLangId(action, id);
  connect(action, &QAction::triggered, this, [this, run = std::move(run)] {
    run();
    UpdateCommands();
  });
  m_commands[name] = action;
  return action;
}

QAction* TDicDialog::Command(const char* name) const {
  // An unknown name gives nullptr; the callers in this file use the result without a check, so
  // every name they pass must have been added by AddCommand.
  const auto it = m_commands.find(name);
  return it == m_commands.end() ? nullptr : it->second;
}

// The buttons mirror their actions. A click triggers the action, and the action's changed signal,
// sent when its enabled state, text or tip changes, copies these back to the button. autoDefault
// is off so that Enter never presses one of them.
QWidget* TDicDialog::CommandButtons(QWidget* page, std::initializer_list<const char*> names) {
  auto* row = new QWidget(page);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addStretch(1);
  for (const char* name : names) {
    QAction* action = Command(name);
    auto* button = new QPushButton(action->text(), row);
    button->setAutoDefault(false);
    button->setToolTip(action->toolTip());
    connect(button, &QPushButton::clicked, action, &QAction::trigger);
    connect(action, &QAction::changed, button, [button, action] {
      button->setEnabled(action->isEnabled());
      button->setText(action->text());
      button->setToolTip(action->toolTip());
    });
    layout->addWidget(button);
  }
  return row;
}

// "-" in names adds a separator. The menu is refreshed before it pops up, so its items match the
// focused row. The event filter sends the list's keys to ListKey. A double-click runs Edit only
// while that command is enabled.
void TDicDialog::BuildPopup(QTreeView* list, std::initializer_list<const char*> names) {
  auto* menu = new QMenu(list);
  for (const char* name : names) {
    if (std::string_view(name) == "-") menu->addSeparator();
    else menu->addAction(Command(name));
  }
  connect(list, &QWidget::customContextMenuRequested, this, [this, list, menu](const QPoint& at) {
    UpdateCommands();
    menu->popup(list->viewport()->mapToGlobal(at));
  });
  list->installEventFilter(this);
  connect(list, &QAbstractItemView::doubleClicked, this, [this, list] {
    if (QAction* edit = Command(list == m_varList ? "ParamEdit" : "LinkEdit"); edit->isEnabled()) edit->trigger();
  });
  // A new current row changes which commands apply, so they are recomputed.
  connect(list->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { UpdateCommands(); });
}

QWidget* TDicDialog::BuildVariablesPage() {
  auto* page = new QWidget(m_pages);
  AddCommand("ParamAdd", 3330, u"&Add...", u"Add a new parameter", [this] { AddVariable(); });
  AddCommand("ParamEdit", 3331, u"&Edit...", u"Edit the selected parameter", [this] { EditVariable(); });
  AddCommand("ParamMoveUp", 3332, u"Move &Up", u"Move the selected parameter up", [this] { MoveVariable(-1); });
  AddCommand("ParamMoveDown", 3333, u"Move Do&wn", u"Move the selected parameter down", [this] { MoveVariable(1); });
  AddCommand("ParamDelete", 3334, u"&Delete", u"Delete the selected parameter", [this] { DeleteVariable(); });
  m_varList = NewList(page, m_varModel, m_shell.Settings().dicShowGrid);
  BuildPopup(m_varList, {"ParamAdd", "ParamEdit", "-", "ParamMoveUp", "ParamMoveDown", "-", "ParamDelete"});
  m_fullNote = new QLabel(page);
  m_fullNote->setWordWrap(true);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(m_varList, 1);
  layout->addWidget(m_fullNote);
  layout->addWidget(CommandButtons(page, {"ParamAdd", "ParamEdit", "ParamDelete"}));
  return page;
}

QWidget* TDicDialog::BuildLinksPage() {
  auto* page = new QWidget(m_pages);
  AddCommand("LinkAdd", 3340, u"&Add...", u"Add a new link", [this] { AddLink(); });
  AddCommand("LinkEdit", 3341, u"&Edit...", u"Edit the selected link", [this] { EditLink(); });
  AddCommand("LinkDelete", 3342, u"&Delete", u"Delete the selected link", [this] { DeleteLink(); });
  m_linkList = NewList(page, m_linkModel, m_shell.Settings().dicShowGrid);
  QHeaderView* header = m_linkList->header();
  header->setSectionsClickable(true);
  header->setSortIndicatorShown(true);
  connect(header, &QHeaderView::sectionClicked, this, [this](int column) { SortLinks(column); });
  BuildPopup(m_linkList, {"LinkAdd", "LinkEdit", "-", "LinkDelete"});
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(m_linkList, 1);
  layout->addWidget(CommandButtons(page, {"LinkAdd", "LinkEdit", "LinkDelete"}));
  return page;
}

void TDicDialog::Refresh() {
  m_fields->SetReadOnly(m_work.Blocked());
  UpdateCommands();
}

void TDicDialog::UpdateCommands() {
  // Edit stays available on a blocked dictionary, where it opens the dialog read-only. Add, move
  // and delete need it open. Example: with 3 variables and row 2 focused, Move Down is off because
  // 2 + 1 < 3 fails.
  const bool open = !m_work.Blocked();
  const int var = FocusedRow(m_varList);
  const int vars = m_varModel->rowCount();
  // The file keeps the count of variables in one byte.
  const bool full = vars >= 255;
  Command("ParamAdd")->setEnabled(open && !full);
  Command("ParamEdit")->setEnabled(var >= 0);
  Command("ParamMoveUp")->setEnabled(open && var > 0);
  Command("ParamMoveDown")->setEnabled(open && var >= 0 && var + 1 < vars);
  Command("ParamDelete")->setEnabled(open && var >= 0);
  m_fullNote->setText(full ? FormatLang(LangString(TLangSection::Strings, 126), {QStringLiteral("255")}) : QString());
  m_fullNote->setVisible(full && open);
  const int link = FocusedRow(m_linkList);
  Command("LinkAdd")->setEnabled(open);
  Command("LinkEdit")->setEnabled(link >= 0);
  Command("LinkDelete")->setEnabled(open && link >= 0);
}

int TDicDialog::FocusedRow(const QTreeView* list) const {
  const QModelIndex current = list->currentIndex();
  // -1 stands for no current row, and every command using it checks for that.
  return current.isValid() ? current.row() : -1;
}

// A row out of range clears the current index. Example: deleting the only variable gives min(0,
// -1) = -1. Otherwise the whole row is selected and scrolled into view.
void TDicDialog::FocusRow(QTreeView* list, int row) {
  if (row < 0 || row >= list->model()->rowCount()) {
    list->setCurrentIndex({});
    return;
  }
  const QModelIndex index = list->model()->index(row, 0);
  list->setCurrentIndex(index);
  list->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  list->scrollTo(index);
}

bool TDicDialog::eventFilter(QObject* watched, QEvent* event) {
  auto* list = qobject_cast<QTreeView*>(watched);
  if (list && (list == m_varList || list == m_linkList)) {
    // Enter acts on the list while it has the focus, not on OK.
    if (event->type() == QEvent::FocusIn) m_ok->setDefault(false);
    else if (event->type() == QEvent::FocusOut) m_ok->setDefault(true);
    else if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      // A key that maps to a command is consumed here, so it never reaches the list or the dialog;
      // other keys go on as usual.
      if (ListKey(list, key->key(), key->modifiers())) return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Shift+Up and Shift+Down move rows only in the variable list. The commands are recomputed first,
// so the enabled check matches the current row. A mapped key is eaten even when its command is
// disabled, so Enter never presses OK while a list has the focus.
bool TDicDialog::ListKey(QTreeView* list, int key, Qt::KeyboardModifiers modifiers) {
  const bool vars = list == m_varList;
  const bool shift = modifiers & Qt::ShiftModifier;
  const char* name = nullptr;
  if (key == Qt::Key_Return || key == Qt::Key_Enter) name = vars ? "ParamEdit" : "LinkEdit";
  else if (key == Qt::Key_Insert) name = vars ? "ParamAdd" : "LinkAdd";
  else if (key == Qt::Key_Delete) name = vars ? "ParamDelete" : "LinkDelete";
  else if (vars && shift && key == Qt::Key_Up) name = "ParamMoveUp";
  else if (vars && shift && key == Qt::Key_Down) name = "ParamMoveDown";
  if (!name) return false;
  UpdateCommands();
  if (QAction* command = Command(name); command->isEnabled()) command->trigger();
  return true;
}

// ---- Variables

void TDicDialog::AddVariable() {
  TVarDialog dialog(this, false, m_work.Variables(), m_shell);
  if (dialog.exec() != QDialog::Accepted) return;
  // The new variable is appended, so the last row gets the focus.
  m_work.Variables().Add(dialog.Ident(), dialog.Title(), dialog.IsParameter(), dialog.Hint(), dialog.Options());
  m_varModel->Reset();
  FocusRow(m_varList, m_varModel->rowCount() - 1);
}

void TDicDialog::EditVariable() {
  const int row = FocusedRow(m_varList);
  if (row < 0) return;
  TVariables& vars = m_work.Variables();
  const TVariable& v = vars.Item(row);
  // On a blocked dictionary the dialog opens read-only, and its result is thrown away even after
  // OK.
  TVarDialog dialog(this, m_work.Blocked(), vars, m_shell);
  dialog.SetVariable(v.name, v.title, *v.options, v.hint, v.isParameter);
  if (dialog.exec() != QDialog::Accepted || m_work.Blocked()) return;
  vars.SetName(row, dialog.Ident());
  vars.SetTitle(row, dialog.Title());
  vars.SetOptions(row, dialog.Options());
  vars.SetHint(row, dialog.Hint());
  vars.SetIsParameter(row, dialog.IsParameter());
  // Only this row is redrawn, because the count and the order of the variables did not change.
  m_varModel->RowChanged(row);
}

// Delta is -1 or +1, and a move past either end does nothing. Example: row 0 with delta -1 gives
// to = -1. After the exchange the focus follows the moved variable to its new row.
void TDicDialog::MoveVariable(int delta) {
  const int row = FocusedRow(m_varList);
  const int to = row + delta;
  if (row < 0 || to < 0 || to >= m_varModel->rowCount()) return;
  m_work.Variables().Exchange(row, to);
  m_varModel->Reset();
  FocusRow(m_varList, to);
}

void TDicDialog::DeleteVariable() {
  const int row = FocusedRow(m_varList);
  if (row < 0) return;
  m_work.Variables().Delete(row);
  m_varModel->Reset();
  // The focus stays at the same row index, which now holds the next variable, or moves to the new
  // last row when the last one was deleted.
  FocusRow(m_varList, std::min(row, m_varModel->rowCount() - 1));
}

// ---- Links: acting on the dictionary's own links

void TDicDialog::AddLink() {
  // The new link is owned by the unique_ptr while the dialog fills it, so Cancel discards it. On
  // OK, m_links takes it, and RowOf finds its row in the sorted list.
  auto link = std::make_unique<TLink>();
  TLinkDialog dialog(this, *link, m_links, false, m_baseFolder, m_shell);
  dialog.OnVisitWebSite = OnVisitWebSite;
  if (dialog.exec() != QDialog::Accepted) return;
  TLink* kept = m_links.Add(std::move(link));
  m_linkModel->Reset();
  FocusRow(m_linkList, m_linkModel->RowOf(kept));
}

void TDicDialog::EditLink() {
  TLink* link = m_linkModel->LinkAt(FocusedRow(m_linkList));
  if (!link) return;
  // The dialog edits the dictionary's own link in place. After OK the model is rebuilt, because
  // the changed texts may move the link in the sorted order; RowOf then finds its new row.
  TLinkDialog dialog(this, *link, m_links, m_work.Blocked(), m_baseFolder, m_shell);
  dialog.OnVisitWebSite = OnVisitWebSite;
  if (dialog.exec() != QDialog::Accepted) return;
  m_linkModel->Reset();
  FocusRow(m_linkList, m_linkModel->RowOf(link));
}

void TDicDialog::DeleteLink() {
  const int row = FocusedRow(m_linkList);
  TLink* link = m_linkModel->LinkAt(row);
  if (!link) return;
  // The link is removed from the dictionary's own links at once, not from the copy.
  m_links.Delete(link);
  m_linkModel->Reset();
  FocusRow(m_linkList, std::min(row, m_linkModel->rowCount() - 1));
}

// The direction flips relative to the model's current order, whichever column was clicked.
// Example: sorted ascending by name, a click on the second column sorts descending by that column.
void TDicDialog::SortLinks(int column) {
  QHeaderView* header = m_linkList->header();
  // Every click turns the direction, also when the column changes.
  const Qt::SortOrder order = m_linkModel->SortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
  header->setSortIndicator(column, order);
  m_linkModel->sort(column, order);
}

// ---- Layouts, language, closing

void TDicDialog::ReadLayouts() {
  // Defaults come first, then the name column ascending as the default indicator; saved layouts
  // read afterwards override both. The model is sorted by whatever indicator the header ends up
  // showing.
  ApplyDefaultLayout(kVarLayout, *m_varList->header());
  ApplyDefaultLayout(kLinkLayout, *m_linkList->header());
  QHeaderView* header = m_linkList->header();
  header->setSortIndicator(TLinkListModel::colName, Qt::AscendingOrder);
  ReadColumnLayout(m_shell.AppIniFile(), kVarLayout, *m_varList->header());
  ReadColumnLayout(m_shell.AppIniFile(), kLinkLayout, *header);
  header->setSortIndicatorShown(true);
  m_linkModel->sort(header->sortIndicatorSection(), header->sortIndicatorOrder());
}

void TDicDialog::WriteLayouts() {
  WriteColumnLayout(m_shell.AppIniFile(), kVarLayout, *m_varList->header());
  WriteColumnLayout(m_shell.AppIniFile(), kLinkLayout, *m_linkList->header());
}

void TDicDialog::Translate() {
  TLangForm::Translate();
  // Tab captions 3320 to 3322 are looked up in that order, with the English texts as defaults. The
  // viewports are repainted so the lists redraw their texts.
  const char16_t* pages[] = {u"Description", u"Variables", u"Links"};
  for (int i = 0; i < 3; ++i)
    m_pages->setTabText(i, GetLangString(TLangSection::Captions, quint16(3320 + i), QString::fromUtf16(pages[i])));
  m_varList->viewport()->update();
  m_linkList->viewport()->update();
}

void TDicDialog::accept() {
  // The fields are collected into m_work before closing, so that Working() carries their texts.
  // The chosen icon folder goes into the settings only when it differs.
  m_fields->Collect();
  if (m_fields->IconDir() != m_shell.Settings().iconDir) m_shell.Settings().iconDir = m_fields->IconDir();
  QDialog::accept();
}

void TDicDialog::done(int result) {
  m_shell.AppIniFile().WriteInteger(u"DicDialog", u"TabIndex", m_pages->currentIndex());
  QDialog::done(result);
}

} // namespace gs
