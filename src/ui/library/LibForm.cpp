// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/library/LibForm.h"

#include "formats/FileFilter.h"
#include "formats/IniFilesEx.h"
#include "formats/LangFrm.h"
#include "platform/Paths.h"
#include "shell/Shell.h"
#include "ui/base/Commands.h"
#include "ui/base/DocumentHost.h"
#include "ui/controls/FileDialogs.h"
#include "ui/controls/ShellServices.h"
#include "ui/controls/TreeColumns.h"
#include "ui/library/DescDialog.h"
#include "ui/library/InfoPane.h"
#include "ui/library/LibModel.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

namespace gs {
namespace {

// Ids 2300 to 2320: the library pane (2300 the tab, 2301 to 2304 the columns, 2305 to 2312 the
// commands of the command table).
const TColumnLayoutDef kLibLayout = {QStringLiteral("Library"), {{300, true}, {150, true}, {120, true}, {120, true}}};

// Group rows are shaded when there are no grid lines, so that the groups stand apart.
class TLibDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Both fields are set by TLibForm::UpdateView: shading is turned off when grid lines are shown,
  // and the row height follows the chosen icon size.
  bool shadeGroups = true;
  int rowHeight = 18;

  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    // Only top-level rows, the groups, are shaded; entries inside a group keep the normal
    // background.
    if (!shadeGroups || index.parent().isValid()) return;
    option->backgroundBrush = ShadedColor(option->palette);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The height is forced whatever the content asks for, which suits the list's uniform row
    // heights.
    size.setHeight(rowHeight);
    return size;
  }
};

// The list paints the pane's empty state when the library lists nothing.
class TLibList : public QTreeView {
public:
  using QTreeView::QTreeView;
  // Set by UpdateEmptyText; "|" in it is drawn as it stands.
  QString emptyText;

protected:
  // The text is drawn after the tree has painted, centred with a 12-pixel margin, and only when
  // the model has no entry in any group.
  void paintEvent(QPaintEvent* event) override {
    QTreeView::paintEvent(event);
    if (!model() || HasEntries()) return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawText(viewport()->rect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap, emptyText);
  }

private:
  // Groups can be present with nothing in them, so the check counts the children of every group
  // rather than the top-level rows.
  bool HasEntries() const {
    for (int g = 0; g < model()->rowCount(); ++g)
      if (model()->rowCount(model()->index(g, 0)) > 0) return true;
    return false;
  }
};

} // namespace

// The order matters: the model must exist before the list, the list before the popup and commands
// that act on its current row, and the layout is restored before the view settings, master
// marking, group visibility and empty text are applied.
TLibForm::TLibForm(TShell& shell, const TUiContext& context, QWidget* parent)
    : QWidget(parent), m_shell(shell), m_context(context) {
  setObjectName(QStringLiteral("LibForm"));
  // Entries whose files went away or changed are settled before the list is made.
  m_shell.Library().RefreshAll();
  m_model = new TLibModel(m_shell.Library(), this);
  BuildList();
  BuildCommands();
  BuildPopup();
  RestoreLayout();
  UpdateView();
  UpdateMaster();
  UpdateGroups();
  Translate();
}

TLibForm::~TLibForm() = default;

void TLibForm::BuildList() {
  auto* list = new TLibList(this);
  m_list = list;
  m_list->setObjectName(QStringLiteral("List"));
  m_list->setUniformRowHeights(true);
  m_list->setAllColumnsShowFocus(true);
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The list owns the delegate, and UpdateView casts it back to TLibDelegate to change its fields.
  m_list->setItemDelegate(new TLibDelegate(m_list));
  m_list->setModel(m_model);
  m_list->setSortingEnabled(true);
  // Title ascending is the default; RestoreLayout may replace it with the saved sort.
  m_list->sortByColumn(TLibModel::colTitle, Qt::AscendingOrder);
  m_list->header()->setSectionsMovable(true);
  // The first section cannot be moved because group rows span from the first column.
  m_list->header()->setFirstSectionMovable(false);
  m_list->header()->setStretchLastSection(false);
  m_list->header()->setContextMenuPolicy(Qt::CustomContextMenu);
  m_list->setContextMenuPolicy(Qt::CustomContextMenu);
  // Every group starts expanded; RestoreLayout then applies the saved state.
  m_list->expandAll();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_list);

  connect(m_list->header(), &QHeaderView::customContextMenuRequested, this,
          [this](const QPoint& at) { ShowColumnMenu(*m_list->header(), at); });
  connect(m_list, &QTreeView::activated, this, [this](const QModelIndex& index) {
    // ItemAt returns null for a group row, so activating a group does nothing here.
    if (m_model->ItemAt(index)) Activate();
  });
  connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    const QModelIndex index = m_list->indexAt(at);
    // A right-click first makes the row under the cursor current, so the commands enable against
    // that row; a click on empty space keeps the current row.
    if (index.isValid()) m_list->setCurrentIndex(index);
    if (m_context.commands) m_context.commands->Update();
    m_popup->exec(m_list->viewport()->mapToGlobal(at));
  });
  connect(m_model, &TLibModel::EntryShown, this, [this](const QModelIndex& index) { ShowEntry(index); });
  // Adding or removing entries can empty or fill a group, so group visibility is computed again.
  connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] { UpdateGroups(); });
  connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] { UpdateGroups(); });
  connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
    // A reset collapses every row: the groups open again as the user left them.
    for (int g = 0; g < m_model->rowCount(); ++g) m_list->setExpanded(m_model->index(g, 0), !m_collapsed[size_t(g)]);
    UpdateGroups();
  });
  connect(m_list, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
    // Only top-level rows below grCount are recorded; entries and any further rows are ignored.
    if (!index.parent().isValid() && index.row() < TLibModel::grCount) m_collapsed[size_t(index.row())] = true;
  });
  connect(m_list, &QTreeView::expanded, this, [this](const QModelIndex& index) {
    if (!index.parent().isValid() && index.row() < TLibModel::grCount) m_collapsed[size_t(index.row())] = false;
  });
  connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
    if (m_context.commands) m_context.commands->Update();
  });
}

void TLibForm::BuildCommands() {
  m_commands.Attach(this);
  if (m_context.commands) m_context.commands->AttachScope(this, csLibrary);
  TCommandContext& c = m_commands;
  // Shared enabling rule: the command works only when the current row is a real entry, not a
  // group.
  const auto focused = [this] { return FocusedItem() != nullptr; };
  c.Bind("LibOpen", [this] { Open(); }, focused);
  // Assigning is offered only for a dictionary that is not already the master.
  c.Bind("LibAssign", [this] { AssignMaster(); }, [this] {
    const TLibItem* item = FocusedItem();
    return item && FileTypeOf(item->FileName) == ftDictionary && !IsMaster(*item);
  });
  c.Bind("LibHide", [this] {
    if (TLibItem* item = FocusedItem()) m_shell.Library().HideFile(item->FileName);
  }, focused);
  c.Bind("LibDescription", [this] { Describe(); }, focused);
  // Locating needs a file to show: with none focused there is nothing to locate.
  c.Bind("LibLocate", [this] {
    if (const TLibItem* item = FocusedItem()) ShowInFileManager(item->FileName);
  }, focused);
  c.Bind("LibRecycle", [this] { Recycle(); }, focused);
  // Adding files and refreshing the library are bound without an enabling condition, since neither
  // needs a current row.
  c.Bind("LibRegister", [this] { Register(); });
  c.Bind("LibUpdate", [this] { m_shell.Library().RefreshAll(); });
}

void TLibForm::BuildPopup() {
  m_popup = new QMenu(this);
  if (!m_context.commands) return;
  // The popup lists the commands in this order and uses LibOpen as its default action.
  m_context.commands->AddItems(m_popup, {"LibOpen", "LibAssign", "-", "LibHide", "LibDescription", "-", "LibLocate",
                                         "LibRecycle", "-", "LibRegister", "LibUpdate"});
  m_popup->setDefaultAction((*m_context.commands)["LibOpen"]);
}

TLibItem* TLibForm::FocusedItem() const {
  return m_model->ItemAt(m_list->currentIndex());
}

// An empty DicFile means no master is set, so nothing matches it.
bool TLibForm::IsMaster(const TLibItem& item) const {
  const QString master = m_shell.Generator().DicFile();
  return !master.isEmpty() && SamePath(item.FileName, master);
}

void TLibForm::Activate() {
  const TLibItem* item = FocusedItem();
  if (!item) return;
  // Activating a dictionary that is not the master makes it the master; activating the master
  // itself, or any other kind of file, opens it.
  if (FileTypeOf(item->FileName) == ftDictionary && !IsMaster(*item)) AssignMaster();
  else Open();
}

void TLibForm::Open() {
  const TLibItem* item = FocusedItem();
  if (!item) return;
  const QString file = item->FileName;
  // The file goes into the "LibFile" recent list before it is opened; both the recent list and the
  // document area are optional.
  if (m_context.recent) m_context.recent->Add(QStringLiteral("LibFile"), file);
  if (m_context.area) m_context.area->OpenFiles({file});
}

void TLibForm::AssignMaster() {
  const TLibItem* item = FocusedItem();
  if (!item) return;
  const QString file = item->FileName;
  if (m_context.recent) m_context.recent->Add(QStringLiteral("LibFile"), file);
  m_shell.AssignMasterDictionary(file);
  // The model is told about the new master so that its marking moves to this entry.
  UpdateMaster();
  // The user chose a master: its parameters come into view.
  if (m_context.commands) (*m_context.commands)["SetPanelPageDic"]->trigger();
}

void TLibForm::Describe() {
  const TLibItem* item = FocusedItem();
  if (!item) return;
  // The library is passed so the dialog takes the entry's icon.
  TDescDialog dialog(window(), item->FileName, &m_shell.Library());
  dialog.exec();
}

void TLibForm::Recycle() {
  TLibItem* item = FocusedItem();
  if (!item) return;
  const QString file = item->FileName;
  const QString shown = ExtractFileName(file);
  // Nothing on Linux asks before a file goes to the trash: the program does.
  if (ShowLangMessage(msgTrashFile, {shown}) != TMsgAnswer::Yes) return;
  // When the move fails, the library and the master are left as they were.
  if (!MoveToTrash(file)) {
    ShowLangMessage(msgTrashFailed, {shown});
    return;
  }
  // A trashed master is cleared so the generator no longer points at a missing file.
  if (IsMaster(*item)) m_shell.ClearMasterDictionary();
  // The entry may have gone while the question was open (a refresh): look it up again.
  if (TLibItem* entry = m_shell.Library().FindEntry(file)) m_shell.Library().DeleteEntry(entry);
  UpdateMaster();
}

void TLibForm::Register() {
  TSettings* s = m_context.settings;
  const QStringList filters = NameFilters(BuildFileFilter({ftCollection, ftDictionary, ftContainer}, true, true));
  const QStringList files = FileDialogs().OpenFiles(this, LangCaption(2313, u"Add to Library"),
                                                    s ? s->registerDir : QString(), filters, true);
  if (files.isEmpty()) return;
  // The folder of the last chosen file becomes the starting folder for the next Add.
  if (s) s->registerDir = QFileInfo(files.back()).absolutePath();
  // Each file is entered by its absolute path.
  for (const QString& file : files) m_shell.Library().ShowFile(QFileInfo(file).absoluteFilePath());
}

void TLibForm::ShowEntry(const QModelIndex& index) {
  if (!index.isValid()) return;
  // The parent group is expanded first so that the new current row can be seen and scrolled to.
  m_list->expand(index.parent());
  m_list->setCurrentIndex(index);
  m_list->scrollTo(index);
  if (OnShowPane) OnShowPane();
}

void TLibForm::UpdateGroups() {
  for (int g = 0; g < m_model->rowCount(); ++g) {
    const QModelIndex group = m_model->index(g, 0);
    // Groups with no entries are hidden, and every group row spans all the columns.
    m_list->setRowHidden(g, QModelIndex(), m_model->rowCount(group) == 0);
    m_list->setFirstColumnSpanned(g, QModelIndex(), true);
  }
  m_list->viewport()->update();
}

void TLibForm::UpdateMaster() {
  m_model->SetMasterFile(m_shell.Generator().DicFile());
}

void TLibForm::UpdateView() {
  const TSettings* s = m_context.settings;
  // With no settings the list uses small icons and no grid, so group shading stays on.
  const bool small = !s || s->libSmallIcons;
  const bool grid = s && s->libShowGrid;
  auto* delegate = static_cast<TLibDelegate*>(m_list->itemDelegate());
  delegate->rowHeight = small ? 18 : 24;
  delegate->shadeGroups = !grid;
  m_list->setIconSize(small ? QSize(16, 16) : QSize(22, 22));
  m_list->setStyleSheet(ItemStyleSheet(grid));
  // Forces a new layout so that the delegate's new row height takes effect at once.
  m_list->doItemsLayout();
}

void TLibForm::Translate() {
  m_model->Retranslate();
  UpdateEmptyText();
}

void TLibForm::SetNoDocuments(bool none) {
  // Nothing is redrawn when the state has not changed.
  if (none == m_noDocuments) return;
  m_noDocuments = none;
  UpdateEmptyText();
}

QString TLibForm::EmptyText() const {
  return static_cast<const TLibList*>(m_list)->emptyText;
}

void TLibForm::UpdateEmptyText() {
  QString text = LangCaption(2314, u"The library is empty.|Add collections, dictionaries and containers with Add... from the menu of this list.");
  // With no documents, string 9 is put first, followed by a blank line, and the library text comes
  // after it.
  if (m_noDocuments) text = LangString(TLangSection::Strings, 9) + QStringLiteral("\n\n") + text;
  static_cast<TLibList*>(m_list)->emptyText = text;
  m_list->viewport()->update();
}

void TLibForm::RestoreLayout() {
  if (m_context.ini) ReadColumnLayout(*m_context.ini, kLibLayout, *m_list->header());
  else ApplyDefaultLayout(kLibLayout, *m_list->header());
  // The list is sorted again by the restored sort column and order, so the saved sort takes
  // effect.
  m_list->sortByColumn(m_list->header()->sortIndicatorSection(), m_list->header()->sortIndicatorOrder());
  if (!m_context.ini) return;
  // The groups' expanded state: one character per group, "1" expanded.
  const QString expanded = m_context.ini->ReadString(kLibLayout.section, QStringLiteral("ListExpanded"), QStringLiteral("111"));
  for (int g = 0; g < m_model->rowCount(); ++g)
    m_list->setExpanded(m_model->index(g, 0), g >= expanded.size() || expanded[g] != u'0');
}

void TLibForm::SaveLayout() const {
  if (!m_context.ini) return;
  WriteColumnLayout(*m_context.ini, kLibLayout, *m_list->header());
  QString expanded;
  // One character per group in row order, "1" for expanded and "0" for collapsed, the same form
  // RestoreLayout reads.
  for (int g = 0; g < m_model->rowCount(); ++g) expanded += m_list->isExpanded(m_model->index(g, 0)) ? u'1' : u'0';
  m_context.ini->WriteString(kLibLayout.section, QStringLiteral("ListExpanded"), expanded);
}

} // namespace gs
